// vexo: output gathered in a large buffer and written to its stream in big blocks, with the
// number texts made here rather than through the C library's printf (which writes a stream one
// character at a time). Each function gives the text of one printf conversion, byte for byte:
// izquierda is "%-*s", derecha "%*s", entero "%*li" and decimal "%*.*f". The dumps print
// millions of lines through it.
#pragma once
#include <cstddef>
#include <cstdio>
#include <cstring>

class escritor {
public:
    explicit escritor(FILE* destino);
    ~escritor();
    escritor(const escritor&) = delete;
    escritor& operator=(const escritor&) = delete;

    /// Writes what is held to the stream (fwrite) and holds nothing; the stream is not flushed.
    void vacia();

    void bytes(const char* s, size_t n)
    {
        if (n > LIBRE_MAXIMO) {   // larger than the buffer: straight to the stream
            vacia();
            fwrite(s, 1, n, destino_);
            return;
        }
        memcpy(reserva(n), s, n);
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

private:
    enum : size_t { CAPACIDAD = 1 << 16, LIBRE_MAXIMO = 1 << 12 };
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
