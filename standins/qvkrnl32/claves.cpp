// User keys: salted PBKDF2-HMAC-SHA256 through Windows' CNG.
#include "claves.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include <windows.h>
#include <bcrypt.h>

// Turns a numeric signature into key text, hashes it with a salt, and stores or checks the result.
// nueva_clave and clave_correcta both go through calcula_hash, which takes salt and iterations
// from the clave_guardada it is given and fills in the hash. The same three values travel in two
// forms: bytes in a user record, or one line of text with salt and hash in hex.
static const char MARCA_CLAVE[4] = {'Q', 'V', 'K', '1'};
// Below 2^53, so a double holds each whole number up to here exactly.
static const double FIRMA_MAXIMA = 999999999999999.0;

// 12345.0 gives "12345"; 12.5, -1 and 1e15 are refused and leave `texto` unchanged.
bool texto_firma(double firma, std::string& texto)
{
    if (!std::isfinite(firma) || firma < 0 || firma > FIRMA_MAXIMA || std::floor(firma) != firma)
        return false;
    char numero[32];
    snprintf(numero, sizeof numero, "%.0f", firma);
    texto = numero;
    return true;
}

bool calcula_hash(const std::string& texto, clave_guardada& clave)
{
    BCRYPT_ALG_HANDLE algoritmo = NULL;
    // PBKDF2 needs the provider opened in HMAC mode.
    if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&algoritmo, BCRYPT_SHA256_ALGORITHM, NULL,
                                                    BCRYPT_ALG_HANDLE_HMAC_FLAG)))
        return false;
    const NTSTATUS r = BCryptDeriveKeyPBKDF2(
        algoritmo, reinterpret_cast<PUCHAR>(const_cast<char*>(texto.data())), static_cast<ULONG>(texto.size()),
        clave.sal, LARGO_SAL, clave.iteraciones, clave.hash, LARGO_HASH, 0);
    BCryptCloseAlgorithmProvider(algoritmo, 0);
    return BCRYPT_SUCCESS(r);
}

bool nueva_clave(const std::string& texto, clave_guardada& clave)
{
    // The count is kept with the key, so changing the constant later leaves stored keys checkable.
    clave.iteraciones = ITERACIONES_CLAVE;
    if (!BCRYPT_SUCCESS(BCryptGenRandom(NULL, clave.sal, LARGO_SAL, BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
        return false;
    return calcula_hash(texto, clave);
}

bool clave_correcta(const clave_guardada& clave, const std::string& texto)
{
    // Zero iterations is the state of an empty clave_guardada: no key, so no text passes.
    if (clave.iteraciones == 0)
        return false;
    // The copy brings the stored salt and iterations to the new hash and leaves the stored key
    // untouched.
    clave_guardada prueba = clave;
    if (!calcula_hash(texto, prueba))
        return false;
    // One differing bit in any byte leaves this non-zero; the loop does not stop early.
    unsigned char diferencia = 0;
    for (int i = 0; i < LARGO_HASH; ++i)
        diferencia |= static_cast<unsigned char>(prueba.hash[i] ^ clave.hash[i]);
    return diferencia == 0;
}

bool lee_clave_registro(const unsigned char* registro, clave_guardada& clave)
{
    if (memcmp(registro + POS_CLAVE, MARCA_CLAVE, sizeof MARCA_CLAVE) != 0)
        return false;
    memcpy(&clave.iteraciones, registro + POS_ITERACIONES, 4);
    memcpy(clave.sal, registro + POS_SAL, LARGO_SAL);
    memcpy(clave.hash, registro + POS_HASH, LARGO_HASH);
    // A marked record with zero iterations is refused too, though `clave` has been overwritten by
    // then.
    return clave.iteraciones > 0;
}

// Touches only bytes 40 to 95; the user's other fields stay as they were.
void escribe_clave_registro(unsigned char* registro, const clave_guardada& clave)
{
    memcpy(registro + POS_CLAVE, MARCA_CLAVE, sizeof MARCA_CLAVE);
    memcpy(registro + POS_ITERACIONES, &clave.iteraciones, 4);
    memcpy(registro + POS_SAL, clave.sal, LARGO_SAL);
    memcpy(registro + POS_HASH, clave.hash, LARGO_HASH);
}

std::string registro_usuario(int numero, short pub, int priv, const char* nombre, short flags,
                             const std::string& texto_clave)
{
    // The zeroed buffer ends the name, since at most 25 of its 26 bytes are copied, and leaves
    // unused bytes zero.
    unsigned char r[LARGO_USUARIO] = {};
    memcpy(r, &numero, 4);
    memcpy(r + POS_PUB, &pub, 2);
    // Offset 6 is not aligned for an int, hence memcpy.
    memcpy(r + POS_PRIV, &priv, 4);
    strncpy(reinterpret_cast<char*>(r + POS_NOMBRE), nombre ? nombre : "", LARGO_NOMBRE - 1);
    memcpy(r + POS_FLAGS, &flags, 2);
    clave_guardada clave;
    // If the key cannot be made, the record goes out without its mark and counts as having no key.
    if (!texto_clave.empty() && nueva_clave(texto_clave, clave))
        escribe_clave_registro(r, clave);
    return std::string(reinterpret_cast<char*>(r), sizeof r);
}

static std::string hex(const unsigned char* datos, size_t largo)
{
    std::string texto;
    char par[3];
    for (size_t i = 0; i < largo; ++i) {
        snprintf(par, sizeof par, "%02x", datos[i]);
        texto += par;
    }
    return texto;
}

static bool desde_hex(const std::string& texto, unsigned char* datos, size_t largo)
{
    // The exact length, 32 digits for the 16-byte salt, keeps the loop inside `texto`.
    if (texto.size() != largo * 2)
        return false;
    for (size_t i = 0; i < largo; ++i) {
        unsigned valor = 0;
        if (sscanf(texto.c_str() + 2 * i, "%2x", &valor) != 1)
            return false;
        datos[i] = static_cast<unsigned char>(valor);
    }
    return true;
}

std::string linea_clave(const clave_guardada& clave)
{
    return "QVK1 " + std::to_string(clave.iteraciones) + " " + hex(clave.sal, LARGO_SAL) + " " +
           hex(clave.hash, LARGO_HASH);
}

bool interpreta_linea_clave(const std::string& linea, clave_guardada& clave)
{
    // The widths in the format leave room for the terminating zero; 32 salt digits and 64 hash
    // digits fit well. %s stops at blanks, so a line ending does not get into the hash.
    char marca[8] = "", sal[80] = "", hash[80] = "";
    unsigned iteraciones = 0;
    if (sscanf(linea.c_str(), "%7s %u %79s %79s", marca, &iteraciones, sal, hash) != 4)
        return false;
    if (strcmp(marca, "QVK1") != 0 || iteraciones == 0)
        return false;
    clave.iteraciones = iteraciones;
    // `clave` may be partly filled when this is false; use it only after true.
    return desde_hex(sal, clave.sal, LARGO_SAL) && desde_hex(hash, clave.hash, LARGO_HASH);
}
