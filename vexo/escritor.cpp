// vexo: the buffered output of the dumps and the export (escritor.h).
#include "escritor.h"
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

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

void escritor::entrega()
{
    vacia();
    fflush(destino_);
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

/// The digits of `n` written backwards ending at `fin`, two at a time; where they begin.
static char* cifras_hacia_atras(char* fin, uint64_t n)
{
    static const char PARES[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                "8081828384858687888990919293949596979899";
    while (n >= 100) {
        const unsigned d = static_cast<unsigned>(n % 100) * 2;
        n /= 100;
        *--fin = PARES[d + 1];
        *--fin = PARES[d];
    }
    if (n >= 10) {
        const unsigned d = static_cast<unsigned>(n) * 2;
        *--fin = PARES[d + 1];
        *--fin = PARES[d];
    } else {
        *--fin = static_cast<char>('0' + n);
    }
    return fin;
}

void escritor::entero(long long v, int ancho)
{
    char t[24];
    char* fin = t + sizeof t;
    // The magnitude as unsigned, so that the lowest value has one too.
    char* p = cifras_hacia_atras(fin, v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v));
    if (v < 0)
        *--p = '-';
    const size_t n = static_cast<size_t>(fin - p);
    if (ancho > static_cast<int>(n))
        repite(' ', ancho - static_cast<int>(n));
    memcpy(reserva(n), p, n);
    usados_ += n;
}

static const double POTENCIAS_10[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

bool escritor::texto_decimal_claro(char* destino, double v, int decimales, size_t& largo)
{
    if (decimales < 0 || decimales > 15)
        return false;
    // s is v x 10^d rounded once: below 2^40 it is within 2^-14 of the exact product, so away
    // from the halves the exact product and s round to the same whole number.
    const double s = std::fabs(v * POTENCIAS_10[decimales]);
    if (!(s < 0x1p40))   // NaN too
        return false;
    const uint64_t piso = static_cast<uint64_t>(s);   // below 2^40: the whole part, exactly
    const double fraccion = s - static_cast<double>(piso);   // exact
    if (std::fabs(fraccion - 0.5) < 0x1p-10)
        return false;
    const uint64_t n = piso + (fraccion > 0.5 ? 1 : 0);
    if (n == 0 && std::signbit(v))   // "-0.00" and the like are left to the exact path
        return false;
    char cifras[24];   // the digits of n, with zeros before them up to one before the point
    char* fin = cifras + sizeof cifras;
    char* q = cifras_hacia_atras(fin, n);
    while (fin - q <= decimales)
        *--q = '0';
    char* p = destino;
    if (std::signbit(v))
        *p++ = '-';
    const size_t enteras = static_cast<size_t>(fin - q - decimales);
    memcpy(p, q, enteras);
    p += enteras;
    if (decimales > 0) {
        *p++ = '.';
        memcpy(p, q + enteras, static_cast<size_t>(decimales));
        p += decimales;
    }
    largo = static_cast<size_t>(p - destino);
    return true;
}

size_t escritor::texto_decimal(char* destino, double v, int decimales)
{
    const int d = decimales < 0 ? 0 : decimales > 15 ? 15 : decimales;
    size_t largo;
    if (texto_decimal_claro(destino, v, d, largo))
        return largo;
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

void escritor::imprime_valores(const char* formato, const valor* valores, size_t cuantos)
{
    static const valor NINGUNO = {valor::ENTERO, "", 0, 0.0};
    size_t siguiente = 0;
    auto toma = [&]() -> const valor& { return siguiente < cuantos ? valores[siguiente++] : NINGUNO; };
    auto como_entero = [](const valor& x) {
        return x.tipo == valor::ENTERO ? x.i : x.tipo == valor::REAL ? static_cast<long long>(x.d) : 0LL;
    };
    const char* p = formato;
    while (*p) {
        const char* corrida = p;   // plain text up to the next conversion
        while (*p && *p != '%')
            ++p;
        if (p > corrida)
            bytes(corrida, static_cast<size_t>(p - corrida));
        if (!*p)
            break;
        ++p;
        if (*p == '%') {
            caracter('%');
            ++p;
            continue;
        }
        bool a_la_izquierda = false, con_ceros = false;
        for (;; ++p) {
            if (*p == '-')
                a_la_izquierda = true;
            else if (*p == '0')
                con_ceros = true;
            else
                break;
        }
        int ancho = 0;
        if (*p == '*') {
            ancho = static_cast<int>(como_entero(toma()));
            if (ancho < 0) {   // as printf: a negative width is the flag '-'
                a_la_izquierda = true;
                ancho = -ancho;
            }
            ++p;
        } else {
            while (*p >= '0' && *p <= '9')
                ancho = ancho * 10 + (*p++ - '0');
        }
        int precision = -1;
        if (*p == '.') {
            ++p;
            precision = 0;
            if (*p == '*') {
                precision = static_cast<int>(como_entero(toma()));
                ++p;
            } else {
                while (*p >= '0' && *p <= '9')
                    precision = precision * 10 + (*p++ - '0');
            }
        }
        while (*p == 'h' || *p == 'l')
            ++p;
        const char conversion = *p;
        if (conversion)
            ++p;
        const valor& x = toma();
        char t[TEXTO_DECIMAL];
        const char* texto = t;
        size_t n = 0;
        switch (conversion) {
        case 's':
            texto = x.tipo == valor::TEXTO ? x.s : "";
            n = strlen(texto);
            if (precision >= 0 && static_cast<size_t>(precision) < n)
                n = static_cast<size_t>(precision);
            break;
        case 'c':
            t[0] = static_cast<char>(como_entero(x));
            n = 1;
            break;
        case 'f':
            n = texto_decimal(t, x.tipo == valor::REAL ? x.d : static_cast<double>(como_entero(x)),
                              precision < 0 ? 6 : precision);
            break;
        default: {   // i, d, u
            const std::to_chars_result r = std::to_chars(t, t + sizeof t, como_entero(x));
            n = static_cast<size_t>(r.ptr - t);
            break;
        }
        }
        if (con_ceros && !a_la_izquierda && conversion != 's' && conversion != 'c') {
            // "%05li": the zeros go after the sign
            if (n > 0 && texto[0] == '-') {
                caracter('-');
                ++texto;
                --n;
                --ancho;
            }
            repite('0', ancho - static_cast<int>(n));
        } else if (!a_la_izquierda) {
            repite(' ', ancho - static_cast<int>(n));
        }
        bytes(texto, n);
        if (a_la_izquierda)
            repite(' ', ancho - static_cast<int>(n));
    }
}
