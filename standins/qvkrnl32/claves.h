// User keys and the user store "userqv.dta".
//
// "userqv.dta": 768-byte records, no header (little-endian):
//   +0 int32 user number, +4 int16 PUB, +6 int32 PRIV, +10 char[26] name, +36 int16 flags
//   (1 deleted, 2 and 8 shown as h and P by the viewer, 0x200 marked to be deleted),
//   +38 2 bytes zero, then the key: +40 "QVK1", +44 int32 iterations, +48 16 bytes of salt,
//   +64 32 bytes PBKDF2-HMAC-SHA256 of the key text; every other byte zero. A record without
//   "QVK1" has no key and never passes.
// A key is a whole number of 1 to 15 digits; its text is the number without leading zeros
// ("%.0f" of the signature). The control user's key lives in "clavectl.dta" of the installation:
// one line "QVK1 <iterations> <salt in hex> <hash in hex>".
#pragma once
#include <cstdint>
#include <string>

enum {
    LARGO_USUARIO = 768, POS_PUB = 4, POS_PRIV = 6, POS_NOMBRE = 10, LARGO_NOMBRE = 26, POS_FLAGS = 36,
    POS_CLAVE = 40, POS_ITERACIONES = 44, POS_SAL = 48, LARGO_SAL = 16, POS_HASH = 64, LARGO_HASH = 32,
    ITERACIONES_CLAVE = 20000
};
static_assert(POS_NOMBRE + LARGO_NOMBRE == POS_FLAGS && POS_FLAGS + 2 + 2 == POS_CLAVE, "fields in a row");
static_assert(POS_SAL + LARGO_SAL == POS_HASH && POS_HASH + LARGO_HASH <= LARGO_USUARIO, "the key fits the record");

/// A key as stored: iterations, salt and hash.
struct clave_guardada {
    uint32_t iteraciones = 0;
    unsigned char sal[LARGO_SAL] = {};
    unsigned char hash[LARGO_HASH] = {};
};

/// The key text of a signature: the whole number 0 to 999999999999999 without decimals; false
/// for a negative, fractional, too large or non-finite signature.
bool texto_firma(double firma, std::string& texto);

/// PBKDF2-HMAC-SHA256 of `texto` with the salt and iterations of `clave` into its hash.
bool calcula_hash(const std::string& texto, clave_guardada& clave);

/// A new key for `texto` with a random salt.
bool nueva_clave(const std::string& texto, clave_guardada& clave);

/// True when `texto` is the key (the comparison takes the same time for any text).
bool clave_correcta(const clave_guardada& clave, const std::string& texto);

/// The key of a user record (768 bytes); false when it has none.
bool lee_clave_registro(const unsigned char* registro, clave_guardada& clave);

/// Writes `clave` into a user record (768 bytes).
void escribe_clave_registro(unsigned char* registro, const clave_guardada& clave);

/// A user record with the given fields and, unless `texto_clave` is empty, its key.
std::string registro_usuario(int numero, short pub, int priv, const char* nombre, short flags,
                             const std::string& texto_clave);

/// The line of "clavectl.dta" for a key, and back.
std::string linea_clave(const clave_guardada& clave);
bool interpreta_linea_clave(const std::string& linea, clave_guardada& clave);
