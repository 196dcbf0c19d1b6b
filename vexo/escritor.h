// vexo: the one way every view and the export print: output gathered in a large buffer and
// written to its stream in big blocks, with the number texts made here rather than through the C
// library's printf (which writes a stream one character at a time). Each function gives the text
// of one printf conversion, byte for byte: izquierda is "%-*s", derecha "%*s", entero "%*li" and
// decimal "%*.*f"; imprime takes one of the formats of textos.h with its values, as fprintf
// would. The dumps print millions of lines through it.
//
// A view gets its escritor from the menu loop or the switch that runs it (one per view, over
// standard output). What it holds reaches the screen when a key is waited for (pausa_registro),
// before anything else that waits for the user or writes to the console by another way (entrega),
// and when the view ends or a fatal failure unwinds it.
#pragma once
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <type_traits>

class escritor {
public:
    explicit escritor(FILE* destino);
    ~escritor();
    escritor(const escritor&) = delete;
    escritor& operator=(const escritor&) = delete;

    /// Writes what is held to the stream (fwrite) and holds nothing; the stream is not flushed.
    void vacia();
    /// Writes what is held and flushes the stream, so that it is on the screen: before anything
    /// waits for the user or writes to the console by another way.
    void entrega();
    /// The stream written to.
    FILE* destino() const { return destino_; }

    void bytes(const char* s, size_t n)
    {
        if (n > LIBRE_MAXIMO) {   // larger than the buffer: straight to the stream
            vacia();
            fwrite(s, 1, n, destino_);
            return;
        }
        char* d = reserva(n);
        // The short texts of a line (most of what is written) in two fixed-size copies that
        // overlap, which the compiler makes plain moves, rather than a call of memcpy each.
        if (n >= 8 && n <= 16) {
            memcpy(d, s, 8);
            memcpy(d + n - 8, s + n - 8, 8);
        } else if (n >= 4 && n < 8) {
            memcpy(d, s, 4);
            memcpy(d + n - 4, s + n - 4, 4);
        } else if (n < 4) {
            for (size_t i = 0; i < n; ++i)
                d[i] = s[i];
        } else {
            memcpy(d, s, n);
        }
        usados_ += n;
    }
    void texto(const char* s) { bytes(s, strlen(s)); }
    void caracter(char c)
    {
        *reserva(1) = c;
        ++usados_;
    }
    /// `n` copies of `c` (none when `n` is 0 or less).
    void repite(char c, int n);
    /// "%-*s": `s` and then spaces up to `ancho` characters.
    void izquierda(const char* s, int ancho);
    /// "%*s": spaces up to `ancho` characters and then `s`.
    void derecha(const char* s, int ancho);
    /// "%*lli": the integer, right-aligned in `ancho` characters.
    void entero(long long v, int ancho = 0);
    /// "%*.*f": the number with `decimales` decimals (0 to 15), right-aligned in `ancho` characters.
    void decimal(double v, int decimales, int ancho = 0);

    /// What "%.*f" gives for `v` into `destino` (at least TEXTO_DECIMAL bytes); its length.
    static size_t texto_decimal(char* destino, double v, int decimales);
    enum : size_t { TEXTO_DECIMAL = 400 };

    /// The text of "%.*f" for `v` (`decimales` 0 to 15) into `destino` (at least TEXTO_CLARO
    /// bytes) when no rounding question arises: v x 10^decimales below 2^40 in magnitude and not
    /// within 2^-10 of a half between two whole numbers, and not a negative value that rounds to
    /// zero. Every correct "%.*f" gives that same text, whatever way it settles the ties. False
    /// (nothing written) otherwise; `largo` gets the length.
    static bool texto_decimal_claro(char* destino, double v, int decimales, size_t& largo);
    enum : size_t { TEXTO_CLARO = 40 };

    /// One value for imprime.
    struct valor {
        enum tipo_valor { TEXTO, ENTERO, REAL } tipo;
        const char* s;
        long long i;
        double d;
    };
    /// The format `formato` (text, "%%" and the conversions s, i, d, u, c and f with the flags '-'
    /// and '0' (zeros after the sign, numbers only), a width, a precision, '*' for either, and the
    /// size letters h, l, ll, which change nothing here) with its values, as fprintf would write them. The values are texts, integers and
    /// reals, in the order of the conversions; a value of another kind than its conversion is
    /// converted to it, a missing one counts as 0 or "". "%f" takes at most 15 decimals (as the
    /// money texts); the formats of the views ask for 3 at most.
    template <typename... T>
    void imprime(const char* formato, const T&... valores)
    {
        const valor v[] = {a_valor(valores)..., valor{valor::ENTERO, "", 0, 0.0}};
        imprime_valores(formato, v, sizeof...(T));
    }
    void imprime_valores(const char* formato, const valor* valores, size_t cuantos);

private:
    static valor a_valor(const char* s) { return {valor::TEXTO, s ? s : "", 0, 0.0}; }
    static valor a_valor(char* s) { return a_valor(static_cast<const char*>(s)); }
    template <size_t N>
    static valor a_valor(const char (&s)[N]) { return a_valor(static_cast<const char*>(s)); }
    template <size_t N>
    static valor a_valor(char (&s)[N]) { return a_valor(static_cast<const char*>(s)); }
    static valor a_valor(double d) { return {valor::REAL, "", 0, d}; }
    static valor a_valor(float d) { return {valor::REAL, "", 0, d}; }
    template <typename E, typename = std::enable_if_t<std::is_integral_v<E>>>
    static valor a_valor(E i) { return {valor::ENTERO, "", static_cast<long long>(i), 0.0}; }

    enum : size_t { CAPACIDAD = 1 << 18, LIBRE_MAXIMO = 1 << 12 };
    /// Room for `n` more bytes (at most LIBRE_MAXIMO); where they go.
    char* reserva(size_t n)
    {
        if (usados_ + n > CAPACIDAD)
            vacia();
        return buffer_ + usados_;
    }
    FILE* destino_;
    char* buffer_;
    size_t usados_ = 0;
    friend class escritor_prueba;
};
