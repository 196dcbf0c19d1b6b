// The pieces of the export and the dumps that stand in for the C library: the number texts of the
// buffered output against printf's, the CSV fields against the system's own conversion from
// Windows-1252 to UTF-8, and the names of the exported files.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "apoyo_vexo.h"
#include "exporta.h"
#include "textos.h"
#include "zolmet32.h"

class Exporta : public EnVexo {};

/// `veces` times: a random bit pattern (any exponent, NaN, infinities, subnormal numbers), an
/// amount of cents and an amount of eighths (exact ties of the rounding).
static void agrega_al_azar(std::mt19937_64& azar, int veces, std::vector<double>& valores)
{
    for (int i = 0; i < veces; ++i) {
        uint64_t bits = azar();
        double d;
        memcpy(&d, &bits, sizeof d);
        valores.push_back(d);
        valores.push_back(static_cast<double>(static_cast<int64_t>(azar() % 2000000000) - 1000000000) / 100.0);
        valores.push_back(static_cast<double>(static_cast<int64_t>(azar() % 20000) - 10000) / 8.0);
    }
}

TEST_F(Exporta, LosNumerosSonLosDePrintf)
{
    // Random bit patterns (every exponent, NaN, infinities, subnormal numbers), amounts of cents
    // and exact halves (the ties of the rounding), each with every number of decimals and a width.
    std::mt19937_64 azar(20261215);
    std::vector<double> valores = {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, 1e15, 1e16, 1e22, 1e300, -1e300,
                                   5e-324, 2.2250738585072014e-308, INFINITY, -INFINITY, NAN, -NAN, 1234567.885,
                                   -0.004, -0.005, -0.006, 0.005, 1.005, 2.675, 0.1 + 0.2, 1e12 - 0.005,
                                   1099511627775.5, 1099511627776.0, 109951162777.55, -1099511627775.49};
    // Where the writer makes the text itself: either side of 2^40 and of the halves it leaves to
    // the exact conversion, for every number of decimals.
    for (int d = 0; d <= 15; ++d) {
        const double escala = std::pow(10.0, d);
        for (double base : {0x1p40 / escala, 0.5 / escala, 12.5 / escala, 0.0625, 3.0 / escala})
            for (double v = base, k = 0; k < 6; ++k, v = std::nextafter(v, 0.0)) {
                valores.push_back(v);
                valores.push_back(-v);
                valores.push_back(std::nextafter(base, 1e300) + base * 1e-13 * k);
                valores.push_back(base * (1 + 0x1p-10 * (k - 3)));
            }
    }
    agrega_al_azar(azar, 20000, valores);
    std::string esperado;
    char t[2000];
    for (double v : valores)
        for (int decimales : {0, 1, 2, 3, 4, 6, 9, 12, 15}) {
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
            for (int decimales : {0, 1, 2, 3, 4, 6, 9, 12, 15}) {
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

TEST_F(Exporta, ElDineroEsElDeFlSt)
{
    // Every amount of the dumps and the export reads as fl_st writes it, for every number of
    // decimals (amounts of cents, exact halves, random bit patterns).
    std::mt19937_64 azar(20261216);
    std::vector<double> valores = {0.0, -0.0, -0.004, -0.005, 0.005, 2.675, 1.005, 0.125, -2.25, 1e12, -1e15, 1e49};
    agrega_al_azar(azar, 5000, valores);
    init_bfl_st();
    for (double v : valores)
        for (short decimales = 0; decimales <= 15; ++decimales) {
            if (!std::isfinite(v) || std::fabs(v) >= 1e50)
                continue;   // written in exponent form, never through fl_st
            char nuestro[100], suyo[100];
            ASSERT_STREQ(texto_decimal(nuestro, v, decimales), fl_st(suyo, v, decimales)) << v << " con " << decimales;
        }
    free_bfl_st();
}

TEST_F(Exporta, LasFormasDeLasVistasSonLasDePrintf)
{
    // The formats of the dumps through imprime against snprintf: names shorter and longer than
    // their width, empty ones, integers at their ends, reals at the halves, widths from '*'.
    struct caso { const char* formato; const char* s1; const char* s2; long long i1, i2; double d; };
    const caso casos[] = {
        {FMT_ARBOL_DIV, "BEBIDAS", "", 1, 100, 0},
        {FMT_ARBOL_DIV, "NOMBRE DE VEINTE LET", "", -32768, -2147483647LL - 1, 0},
        {FMT_ARBOL_SIN_COSTO, "", "", 0, 0, 0},
        {FMT_ENLACE_MALO, "cost.dta", "", -2, 0, 0},
        {FMT_CICLO, "art.dta", "", 2147483647, 0, 0},
        {"%-20s\t%li\t%.0lf\n", "CAFE", "", -7, 0, 2.5},
        {"%-20s\t%li\t%.0lf\n", "MUY LARGO PARA VEINTE", "", 0, 0, -1e300},
        {"%-20s $%11s %s %.2lf%% %2i %i\n", "PAN & <MIEL>", "1234567.89", 10, 300, 0.125},
        {"%-20s $%11s %s %.2lf%% %2i %i\n", "X", "-0.01", -5, -1, -327.68},
        {"%-20s $%11s %s %.2lf%% %2i %i\n", "", "123456789012345", 123, 0, 1e-9},
        {"%*s|%-*s|%5.3s|%c%%", "abcdef", "xy", 7, -4, 0},
        {"[%6li]  %5lf  %li  %5i  %10s %10s\n", "A", "B", 123456789, -99999, 3.0 / 7},
        {"sin conversiones", "", "", 0, 0, 0},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.formato);
        char esperado[2000];
        std::string obtenido;
        const std::string f = c.formato;
        if (f.rfind("%-20s\t", 0) == 0)
            snprintf(esperado, sizeof esperado, c.formato, c.s1, static_cast<long>(c.i1), c.d);
        else if (f.rfind("%-20s $", 0) == 0)
            snprintf(esperado, sizeof esperado, c.formato, c.s1, c.s2, "PZA", c.d, static_cast<int>(c.i1),
                     static_cast<int>(c.i2));
        else if (f.rfind("%*s", 0) == 0)
            snprintf(esperado, sizeof esperado, c.formato, static_cast<int>(c.i1), c.s1, static_cast<int>(c.i2), c.s2,
                     c.s1, 'Q');
        else if (f.rfind("[%6li]", 0) == 0)
            snprintf(esperado, sizeof esperado, c.formato, static_cast<long>(c.i1), c.d, static_cast<long>(c.i2),
                     static_cast<int>(c.i2), c.s1, c.s2);
        else if (f == FMT_ARBOL_DIV)
            snprintf(esperado, sizeof esperado, c.formato, c.s1, static_cast<int>(c.i1), static_cast<int>(c.i2));
        else if (f == FMT_ARBOL_SIN_COSTO)
            snprintf(esperado, sizeof esperado, c.formato, c.s1);
        else if (f == "sin conversiones")
            snprintf(esperado, sizeof esperado, "%s", c.formato);
        else
            snprintf(esperado, sizeof esperado, c.formato, c.s1, static_cast<long>(c.i1));
        {
            escritor e(salida);
            if (f.rfind("%-20s\t", 0) == 0)
                e.imprime(c.formato, c.s1, c.i1, c.d);
            else if (f.rfind("%-20s $", 0) == 0)
                e.imprime(c.formato, c.s1, c.s2, "PZA", c.d, static_cast<short>(c.i1), static_cast<int32_t>(c.i2));
            else if (f.rfind("%*s", 0) == 0)
                e.imprime(c.formato, c.i1, c.s1, c.i2, c.s2, c.s1, 'Q');
            else if (f.rfind("[%6li]", 0) == 0)
                e.imprime(c.formato, c.i1, c.d, c.i2, c.i2, c.s1, c.s2);
            else if (f == FMT_ARBOL_DIV)
                e.imprime(c.formato, c.s1, c.i1, c.i2);
            else if (f == FMT_ARBOL_SIN_COSTO)
                e.imprime(c.formato, c.s1);
            else if (f == "sin conversiones")
                e.imprime(c.formato);
            else
                e.imprime(c.formato, c.s1, c.i1);
        }
        EXPECT_EQ(texto(), esperado);
        vacia();
    }
}

TEST_F(Exporta, LosCerosALaIzquierdaSonLosDePrintf)
{
    // The flag '0' of the dates and the folio numbers, against snprintf: zeros after the sign,
    // none when the number already fills the width, '-' winning over '0'.
    struct caso { const char* formato; long long valor; };
    const caso casos[] = {
        {"%02i", 7},        {"%02i", 0},   {"%02i", 123},  {"%02i", -3},       {"%06li", 42},
        {"%06li", -42},     {"%06li", 0},  {"%06li", -2147483647LL - 1},       {"%-06li|", 42},
        {"[%02i/%02i]", 5},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.formato);
        char esperado[100];
        snprintf(esperado, sizeof esperado, c.formato, static_cast<long>(c.valor), static_cast<long>(c.valor));
        {
            escritor e(salida);
            e.imprime(c.formato, c.valor, c.valor);
        }
        EXPECT_EQ(texto(), esperado);
        vacia();
    }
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

TEST_F(Exporta, LaLecturaEnBloquesDaLosMismosBytes)
{
    // A file of several blocks, read with records of three sizes (the largest, an inventory of
    // 201 columns, almost a block) in file order and at offsets on both sides of the blocks'
    // edges, then after the file grew: the bytes and positions of the reading one by one.
    std::string datos(300000, '\0');
    for (size_t i = 0; i < datos.size(); ++i)
        datos[i] = static_cast<char>(i * 7 + i / 251);
    escribe_archivo("datos.bin", datos);
    for (size_t largo : {size_t{64}, size_t{74}, size_t{62228}}) {
        SCOPED_TRACE(largo);
        archivo_datos uno, bloques;
        ASSERT_TRUE(abre_lectura(uno, "datos.bin", "prueba"));
        ASSERT_TRUE(abre_lectura(bloques, "datos.bin", "prueba"));
        lee_en_bloques(bloques);
        std::vector<unsigned char> r1(largo), r2(largo);
        long registros = 0;
        for (;;) {
            const bool hay1 = lee_siguiente(uno, r1.data(), largo, __LINE__);
            const bool hay2 = lee_siguiente(bloques, r2.data(), largo, __LINE__);
            ASSERT_EQ(hay1, hay2);
            ASSERT_EQ(uno.posicion, bloques.posicion);
            if (!hay1)
                break;
            ASSERT_EQ(r1, r2) << registros;
            ++registros;
        }
        EXPECT_EQ(registros, static_cast<long>(datos.size() / largo));
        const long l = static_cast<long>(largo);
        std::vector<long> desplazamientos = {0, 65536 - l, 65536 - l + 1, 65535, 65536, 131072 - 3, 1, 200000};
        desplazamientos.push_back(static_cast<long>(datos.size()) - l);
        for (long d : desplazamientos) {
            lee_registro(bloques, d, r2.data(), largo, __LINE__);
            ASSERT_EQ(std::string(r2.begin(), r2.end()), datos.substr(static_cast<size_t>(d), largo)) << d;
            EXPECT_EQ(bloques.posicion, d + l);
        }
        for (archivo_datos* a : {&uno, &bloques})
            EXPECT_THROW(lee_registro(*a, static_cast<long>(datos.size()) - l + 1, r2.data(), largo, __LINE__), falla_fatal);
        // A record written past the end after the block was read: read from the file.
        lee_registro(bloques, static_cast<long>(datos.size()) - l, r2.data(), largo, __LINE__);
        const long nuevo = (registros + 1) * l;   // the first whole record past the old end
        const std::string mas(largo, 'N');
        FILE* f = fopen("datos.bin", "ab");
        ASSERT_NE(f, nullptr);
        fwrite(std::string(static_cast<size_t>(nuevo) - datos.size(), 'P').data(), 1, static_cast<size_t>(nuevo) - datos.size(), f);
        fwrite(mas.data(), 1, mas.size(), f);
        fclose(f);
        ASSERT_FALSE(enlace_valido(bloques, nuevo, largo));
        ASSERT_TRUE(enlace_al_dia(bloques, nuevo, largo));
        lee_registro(bloques, nuevo, r2.data(), largo, __LINE__);
        EXPECT_EQ(std::string(r2.begin(), r2.end()), mas);
        escribe_archivo("datos.bin", datos);
    }
}
