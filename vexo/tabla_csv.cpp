// vexo: the CSV table of the export (tabla_csv.h).
#include "tabla_csv.h"
#include <charconv>
#include "comun.h"

/// Windows-1252 bytes 0x80 to 0x9F as Unicode (the five unassigned ones as the C1 controls, as
/// Windows maps them).
static const unsigned short CP1252_ALTO[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

tabla_csv::tabla_csv(escritor& e, std::initializer_list<const char*> columnas)
    : e_(e), columnas_(static_cast<int>(columnas.size()))
{
    for (const char* c : columnas)
        texto(c);
    fin();
}

void tabla_csv::separa()
{
    if (campos_++)
        e_.caracter(',');
}

void tabla_csv::texto(const char* s)
{
    separa();
    // Most fields are plain ASCII that needs no quotes: those go as they are, in one copy.
    const char* q = s;
    while (static_cast<unsigned char>(*q) - 1u < 0x7Fu && *q != ',' && *q != '"' && *q != '\r' && *q != '\n')
        ++q;
    if (!*q) {
        e_.bytes(s, static_cast<size_t>(q - s));
        return;
    }
    bool comillas = false;
    for (const char* p = s; *p; ++p)
        comillas = comillas || *p == ',' || *p == '"' || *p == '\r' || *p == '\n';
    if (comillas)
        e_.caracter('"');
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; ++p) {
        const unsigned c = *p < 0x80 ? *p : *p < 0xA0 ? CP1252_ALTO[*p - 0x80] : *p;
        if (c == '"')
            e_.caracter('"');
        if (c < 0x80) {
            e_.caracter(static_cast<char>(c));
        } else if (c < 0x800) {
            e_.caracter(static_cast<char>(0xC0 | (c >> 6)));
            e_.caracter(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            e_.caracter(static_cast<char>(0xE0 | (c >> 12)));
            e_.caracter(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            e_.caracter(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    if (comillas)
        e_.caracter('"');
}

void tabla_csv::entero(long long v)
{
    separa();
    e_.entero(v);
}

void tabla_csv::decimal(double v, int decimales)
{
    separa();
    e_.decimal(v, decimales);
}

void tabla_csv::dinero(double v)
{
    char t[100];
    texto(texto_dinero(t, v));
}

void tabla_csv::breve(double v)
{
    char t[40];
    const std::to_chars_result r = std::to_chars(t, t + sizeof t - 1, v);
    *r.ptr = '\0';
    texto(t);
}

void tabla_csv::vacio()
{
    separa();
}

void tabla_csv::vacios(int n)
{
    for (int i = 0; i < n; ++i)
        separa();
}

void tabla_csv::ultimo(const char* s)
{
    vacios(columnas_ - 1 - campos_);
    texto(s);
    fin();
}

void tabla_csv::fin()
{
    vacios(columnas_ - campos_);   // a row never has fewer fields than the header
    e_.bytes("\r\n", 2);
    campos_ = 0;
}
