// vexo: the buffered output of the dumps and the export (escritor.h).
#include "escritor.h"
#include <charconv>
#include <cmath>

escritor::escritor(FILE* destino) : destino_(destino), buffer_(new char[CAPACIDAD]) {}

escritor::~escritor()
{
    vacia();
    delete[] buffer_;
}

void escritor::vacia()
{
    if (usados_)
        fwrite(buffer_, 1, usados_, destino_);
    usados_ = 0;
}

void escritor::repite(char c, int n)
{
    while (n > 0) {
        const size_t k = n > static_cast<int>(LIBRE_MAXIMO) ? LIBRE_MAXIMO : static_cast<size_t>(n);
        memset(reserva(k), c, k);
        usados_ += k;
        n -= static_cast<int>(k);
    }
}

void escritor::izquierda(const char* s, int ancho)
{
    const size_t n = strlen(s);
    bytes(s, n);
    repite(' ', ancho - static_cast<int>(n));
}

void escritor::derecha(const char* s, int ancho)
{
    const size_t n = strlen(s);
    repite(' ', ancho - static_cast<int>(n));
    bytes(s, n);
}

void escritor::entero(long long v, int ancho)
{
    char t[24];
    const std::to_chars_result r = std::to_chars(t, t + sizeof t, v);
    const size_t n = static_cast<size_t>(r.ptr - t);
    repite(' ', ancho - static_cast<int>(n));
    bytes(t, n);
}

size_t escritor::texto_decimal(char* destino, double v, int decimales)
{
    const int d = decimales < 0 ? 0 : decimales > 15 ? 15 : decimales;
    if (!std::isfinite(v)) {   // what the C library writes for these
        const int n = snprintf(destino, TEXTO_DECIMAL, "%.*f", d, v);
        return n < 0 ? 0 : static_cast<size_t>(n);
    }
    // The exact decimal value rounded to `d` places, ties to even: the text of "%.*f".
    const std::to_chars_result r = std::to_chars(destino, destino + TEXTO_DECIMAL, v, std::chars_format::fixed, d);
    return static_cast<size_t>(r.ptr - destino);
}

void escritor::decimal(double v, int decimales, int ancho)
{
    char t[TEXTO_DECIMAL];
    const size_t n = texto_decimal(t, v, decimales);
    repite(' ', ancho - static_cast<int>(n));
    bytes(t, n);
}
