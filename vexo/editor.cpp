// vexo: the field editor of the views that correct a record (sales accumulators, keyboard keys):
// each field's prompt with its value, one typed line per field, the line turned into the field's
// bytes. Nothing reaches the record until every line was typed: a cancelled line leaves it as it
// was, and a line that is not a number of the field is refused and the field keeps its value.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "editor.h"
#include "plataforma.h"
#include "textos.h"
#include "zolmet32.h"

/// The longest line any field asks for.
enum { LINEA_MAXIMA = 100 };

bool entero_de_texto(const char* t, long long& v)
{
    char* fin = nullptr;
    errno = 0;
    const long long n = strtoll(t, &fin, 10);
    if (fin == t || errno == ERANGE)
        return false;
    while (*fin == ' ' || *fin == '\t')
        ++fin;
    if (*fin != '\0')
        return false;
    v = n;
    return true;
}

/// The whole text `t` as a number that the point of sale stores as it is (verifica_double would
/// not change it); false otherwise.
static bool numero_de_texto(const char* t, double& v)
{
    char* fin = nullptr;
    const double n = strtod(t, &fin);
    if (fin == t)
        return false;
    while (*fin == ' ' || *fin == '\t')
        ++fin;
    double normalizado = n;
    if (*fin != '\0' || verifica_double(&normalizado) != 0)
        return false;
    v = n;
    return true;
}

/// The little-endian integer of `ancho` bytes at `p`, with its sign (a byte has none).
static long long lee_entero(const unsigned char* p, size_t ancho)
{
    uint32_t u = 0;
    for (size_t i = 0; i < ancho; ++i)
        u |= static_cast<uint32_t>(p[i]) << (8 * i);
    switch (ancho) {
    case 1: return static_cast<uint8_t>(u);
    case 2: return static_cast<int16_t>(u);
    default: return static_cast<int32_t>(u);
    }
}

/// The low `ancho` bytes of `v` at `p`, little-endian.
static void pon_entero(unsigned char* p, size_t ancho, long long v)
{
    const uint64_t u = static_cast<uint64_t>(v);
    for (size_t i = 0; i < ancho; ++i)
        p[i] = static_cast<unsigned char>((u >> (8 * i)) & 0xFF);
}

static size_t ancho_de(tipo_campo tipo)
{
    switch (tipo) {
    case CAMPO_U8: return 1;
    case CAMPO_I16: return 2;
    case CAMPO_I32: return 4;
    case CAMPO_F64: return 8;
    default: return 0;
    }
}

/// The prompt of `c` with the value it holds in `r`.
static void muestra_indicacion(FILE* salida, const unsigned char* r, const campo_editable& c)
{
    const unsigned char* p = r + c.desplazamiento;
    if (c.tipo == CAMPO_TEXTO) {
        char texto[LINEA_MAXIMA + 1];
        const size_t n = c.largo_texto < static_cast<size_t>(LINEA_MAXIMA) ? c.largo_texto : static_cast<size_t>(LINEA_MAXIMA);
        size_t i = 0;
        for (; i < n && p[i]; ++i)
            texto[i] = static_cast<char>(p[i]);
        texto[i] = '\0';
        fprintf(salida, c.indicacion, texto);
    } else if (c.tipo == CAMPO_F64) {
        double d;
        uint64_t u = 0;
        for (size_t i = 0; i < 8; ++i)
            u |= static_cast<uint64_t>(p[i]) << (8 * i);
        memcpy(&d, &u, sizeof d);
        fprintf(salida, c.indicacion, d);
    } else if (c.tipo == CAMPO_I32) {
        fprintf(salida, c.indicacion, static_cast<long>(lee_entero(p, 4)));   // long is 32-bit here
    } else {
        fprintf(salida, c.indicacion, static_cast<int>(lee_entero(p, ancho_de(c.tipo))));
    }
}

/// The typed line `t` into the field `c` of `r`; false when it is not a value of the field.
static bool pon_campo(unsigned char* r, const campo_editable& c, const char* t)
{
    unsigned char* p = r + c.desplazamiento;
    if (c.tipo == CAMPO_TEXTO) {
        const size_t n = strlen(t) < c.largo_texto ? strlen(t) : c.largo_texto - 1;
        memset(p, 0, c.largo_texto);
        memcpy(p, t, n);
        return true;
    }
    if (c.tipo == CAMPO_F64) {
        double d;
        if (!numero_de_texto(t, d))
            return false;
        uint64_t u;
        memcpy(&u, &d, sizeof u);
        pon_entero(p, 8, static_cast<long long>(u));
        return true;
    }
    long long v;
    if (!entero_de_texto(t, v))
        return false;
    pon_entero(p, ancho_de(c.tipo), v);
    return true;
}

bool edita_campos(FILE* salida, unsigned char* registro, size_t largo, const campo_editable* campos, size_t cuantos)
{
    std::vector<unsigned char> nuevo(registro, registro + largo);
    for (size_t i = 0; i < cuantos; ++i) {
        const campo_editable& c = campos[i];
        muestra_indicacion(salida, nuevo.data(), c);
        fflush(salida);
        char linea[LINEA_MAXIMA + 1] = "";
        const int largo_linea = c.largo_linea < LINEA_MAXIMA ? c.largo_linea : LINEA_MAXIMA;
        if (!plat().linea("", linea, largo_linea)) {
            fputs(TXT_EDICION_CANCELADA, salida);
            return false;
        }
        linea[largo_linea - 1] = '\0';
        if (linea[0] != '\0' && !pon_campo(nuevo.data(), c, linea))
            fprintf(salida, FMT_VALOR_NO_VALIDO, linea);
    }
    memcpy(registro, nuevo.data(), largo);
    return true;
}
