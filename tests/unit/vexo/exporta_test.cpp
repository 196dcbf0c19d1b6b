// The pieces of the export and the dumps that stand in for the C library: the number texts of the
// buffered output against printf's, the CSV fields against the system's own conversion from
// Windows-1252 to UTF-8, and the names of the exported files.
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include "apoyo_vexo.h"
#include "exporta.h"

class Exporta : public EnVexo {};

TEST_F(Exporta, LosNumerosSonLosDePrintf)
{
    // Random bit patterns (every exponent, NaN, infinities, subnormal numbers), amounts of cents
    // and exact halves (the ties of the rounding), each with every number of decimals and a width.
    std::mt19937_64 azar(20261215);
    std::vector<double> valores = {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, 1e15, 1e16, 1e22, 1e300, -1e300,
                                   5e-324, 2.2250738585072014e-308, INFINITY, -INFINITY, NAN, -NAN, 1234567.885};
    for (int i = 0; i < 20000; ++i) {
        uint64_t bits = azar();
        double d;
        memcpy(&d, &bits, sizeof d);
        valores.push_back(d);
        valores.push_back(static_cast<double>(static_cast<int64_t>(azar() % 2000000000) - 1000000000) / 100.0);
        valores.push_back(static_cast<double>(static_cast<int64_t>(azar() % 20000) - 10000) / 8.0);
    }
    std::string esperado;
    char t[2000];
    for (double v : valores)
        for (int decimales : {0, 1, 2, 3, 6, 15}) {
            snprintf(t, sizeof t, "%*.*f|", decimales + 3, decimales, v);
            esperado += t;
        }
    for (long long n : {0LL, -1LL, 7LL, -2147483648LL, 2147483647LL, 9223372036854775807LL}) {
        snprintf(t, sizeof t, "%6lli|%lli|%-8s|%11s|", n, n, "AB", "12.50");
        esperado += t;
    }
    {
        escritor e(salida);
        for (double v : valores)
            for (int decimales : {0, 1, 2, 3, 6, 15}) {
                e.decimal(v, decimales, decimales + 3);
                e.caracter('|');
            }
        for (long long n : {0LL, -1LL, 7LL, -2147483648LL, 2147483647LL, 9223372036854775807LL}) {
            e.entero(n, 6);
            e.caracter('|');
            e.entero(n);
            e.caracter('|');
            e.izquierda("AB", 8);
            e.caracter('|');
            e.derecha("12.50", 11);
            e.caracter('|');
        }
    }
    EXPECT_EQ(texto(), esperado);
}

TEST_F(Exporta, LosTextosVanEnUtf8YEntreComillasCuandoHaceFalta)
{
    // Every byte of Windows-1252 but NUL, against the system's conversion to UTF-8.
    std::string todos;
    for (int c = 1; c < 256; ++c)
        todos += static_cast<char>(c);
    wchar_t ancho[512];
    const int n = MultiByteToWideChar(1252, 0, todos.data(), static_cast<int>(todos.size()), ancho, 512);
    char utf8[1024];
    const int m = WideCharToMultiByte(CP_UTF8, 0, ancho, n, utf8, sizeof utf8, NULL, NULL);
    std::string esperado(utf8, static_cast<size_t>(m));
    for (size_t p = esperado.find('"'); p != std::string::npos; p = esperado.find('"', p + 2))
        esperado.insert(p, 1, '"');
    {
        escritor e(salida);
        tabla_csv t(e, {"a", "b", "c"});
        t.texto(todos.c_str());   // holds a comma, a quote, CR and LF: quoted
        t.texto("sin comillas");
        t.fin();   // the third field empty
        t.texto("PAN, \"MIEL\"");
        t.ultimo("x");
    }
    EXPECT_EQ(texto(), "a,b,c\r\n\"" + esperado + "\",sin comillas,\r\n\"PAN, \"\"MIEL\"\"\",,x\r\n");
}

TEST_F(Exporta, CadaArchivoDaSuNombre)
{
    struct caso { const char* archivo; const char* csv; };
    const caso casos[] = {
        {"art.dta", "art.csv"},           {"fol_com.dta", "fol_com.csv"},   {"USERQV.DTA", "USERQV.csv"},
        {"CAJA1.jnv", "CAJA1_jnv.csv"},   {"CAJA1.ven", "CAJA1_ven.csv"},   {"info_c.cue", "info_c_cue.csv"},
        {"info_c.cr", "info_c_cr.csv"},   {"ff.ff", "ff_ff.csv"},           {"12.caw", "12_caw.csv"},
        {"TRANS\\E0001.TRN", "TRANS\\E0001_TRN.csv"}, {"TRANS.D\\SIN", "TRANS.D\\SIN.csv"},
    };
    for (const caso& c : casos)
        EXPECT_EQ(nombre_csv(c.archivo), c.csv) << c.archivo;
}
