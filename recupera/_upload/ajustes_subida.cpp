// recupera: the settings of the upload and the archive password, kept in the product's registry
// section "Paquetes", where no package, backup or journal copies them.
//
// The registry section holds numbers only (GetRegInt), so a setting of bytes is a row of DWORD
// values "<name>00", "<name>01", ...: each holds four bytes of the setting, the first in its low
// byte. The upload command is kept as its encoded block (decodifica_comando undoes it); the two
// web addresses are plain text ended by a zero byte or by the last value.
#include <cctype>
#include <cstdio>
#include <cstring>
#include "subida.h"

static const char SECCION[] = "Paquetes";
static const char COMANDO[] = "ComandoSubida";
static const char AVISOS[] = "ServidorAvisos";
static const char LISTADO[] = "ServidorListado";
static const char CLAVE_MALA[] = "El ajuste %s de la seccion Paquetes no es valido: no se genera el paquete.\n";

/// Value `i` of the row `nombre` into `valor`; false when it is not set. GetRegInt gives its
/// default for a missing value: asked with two defaults, only a missing value gives both.
static bool valor_de(const char* nombre, int i, unsigned* valor)
{
    char completo[64];
    snprintf(completo, sizeof completo, "%s%02d", nombre, i);
    const int a = GetRegInt(SECCION, completo, 0), b = GetRegInt(SECCION, completo, -1);
    if (a == 0 && b == -1)
        return false;
    *valor = static_cast<unsigned>(a);
    return true;
}

/// The bytes of the row `nombre` into `destino` (`largo` bytes, the rest zero): how many values
/// were set, from the first on.
static size_t lee_bytes(const char* nombre, unsigned char* destino, size_t largo)
{
    memset(destino, 0, largo);
    size_t i = 0;
    for (unsigned valor; i * 4 < largo && valor_de(nombre, static_cast<int>(i), &valor); ++i)
        for (size_t b = 0; b < 4 && i * 4 + b < largo; ++b)
            destino[i * 4 + b] = static_cast<unsigned char>(valor >> (8 * b));
    return i;
}

bool lee_comando_subida(unsigned char (&bloque)[LARGO_COMANDO_SUBIDA])
{
    const size_t valores = (LARGO_COMANDO_SUBIDA + 3) / 4;
    if (lee_bytes(COMANDO, bloque, LARGO_COMANDO_SUBIDA) == valores)
        return true;
    SecureZeroMemory(bloque, sizeof bloque);
    return false;
}

/// The web address of the row `nombre`: empty when it is not set or is not an address that a
/// command line may carry ("http://" or "https://", then letters, digits and . - _ : / [ ]).
static std::string direccion(const char* nombre)
{
    unsigned char texto[LARGO_SERVIDOR + 1];
    lee_bytes(nombre, texto, LARGO_SERVIDOR);
    texto[LARGO_SERVIDOR] = '\0';
    std::string d = reinterpret_cast<const char*>(texto);
    if (d.rfind("http://", 0) != 0 && d.rfind("https://", 0) != 0)
        return "";
    for (char c : d)
        if (!isalnum(static_cast<unsigned char>(c)) && !strchr(".-_:/[]", c))
            return "";
    while (!d.empty() && d.back() == '/')
        d.pop_back();
    return d;
}

std::string servidor_avisos()
{
    return direccion(AVISOS);
}

std::string servidor_listado()
{
    return direccion(LISTADO);
}

std::string clave_paquete()
{
    static const struct { const char* nombre; int omision; bool letra; } AJUSTES[] = {
        {"ClaveLetra1", 'Z', true}, {"ClaveNumero1", 1987, false},
        {"ClaveLetra2", 'M', true}, {"ClaveNumero2", 4410, false},
    };
    char pieza[4][12];
    for (int i = 0; i < 4; ++i) {
        const int v = GetRegInt(SECCION, AJUSTES[i].nombre, AJUSTES[i].omision);
        const bool bien = AJUSTES[i].letra ? (v >= '0' && v <= '9') || (v >= 'A' && v <= 'Z') || (v >= 'a' && v <= 'z')
                                           : v >= 0;
        if (!bien) {
            SecureZeroMemory(pieza, sizeof pieza);
            printf(CLAVE_MALA, AJUSTES[i].nombre);
            return "";
        }
        snprintf(pieza[i], sizeof pieza[i], AJUSTES[i].letra ? "%c" : "%i", v);
    }
    std::string clave = std::string(pieza[0]) + pieza[1] + pieza[2] + pieza[3];
    SecureZeroMemory(pieza, sizeof pieza);
    return clave;
}
