// vexo: the consistency walk of the open accounts. Both copies (".cue" and ".cr") hold the same
// records at the same offsets; the walk reads them in step, bucket by bucket, account by account
// and line by line, and says where they differ, where a header does not sit where its links say,
// where an account is in another bucket's chain, where a line names another article than its
// pointer, and where an account's lines do not add up to its total. Then it walks both free lists.
//
// The files may be damaged: every link is checked before it is read. A link that reads no record
// of its file (the second copy's chain ending before the first's among them) ends its chain with
// one line that says so, and a chain that has read as many records as its file holds stops (its
// links go round in a cycle); the walk goes on with the next chain.
#include <cmath>
#include <cstring>
#include "comun.h"
#include "datos.h"
#include "enlaces_art.h"
#include "plataforma.h"
#include "recorridos.h"
#include "textos.h"
#include "vistas.h"

static const char FUENTE[] = "_d_cuena";
static const char CAMPANA = '\a';

/// Decimals of an account number with a fraction, and of the amounts the walk shows.
static const short DECIMALES_CUENTA = 4;
static const short DECIMALES_IMPORTE = 2;
/// How far a sum may be from its total.
static const double TOLERANCIA_TOTAL = 0.01;
/// The lines of an account are read while each sum stays below this many times its total: a
/// chain of lines that goes round in a cycle stops there.
static const double LIMITE_SUMA = 5.0;

/// What the walk keeps between its parts.
struct revision {
    escritor& salida;
    archivos_cuentas& c;
    int tecla;                  ///< the last key read
    short inconsistencias[2];   ///< accounts of each copy whose lines do not add up to the total
};

static void lee_tecla(revision& r)
{
    r.tecla = pausa_registro(r.salida);
}

/// One more account with wrong totals (the 16-bit counter stops at its largest value).
static void cuenta_inconsistencia(short& n)
{
    if (n < 0x7FFF)
        ++n;
}

/// The chains of both copies, in step, may read their records at `p` (otherwise the line that says
/// why was printed, and the walk of those chains ends).
static bool siguen_las_dos(escritor& salida, cadena (&c)[2], const long (&p)[2])
{
    return sigue_cadena(salida, c[0], p[0]) && sigue_cadena(salida, c[1], p[1]);
}

/// The chains of one file in both copies: records of `largo` bytes after the header.
static void cadenas_de(cadena (&c)[2], archivo_datos (&a)[2], size_t largo)
{
    for (int k = 0; k < 2; ++k)
        c[k] = cadena{&a[k], largo, CUENTAS_CABECERA};
}

/// The records of both copies at `p`, decoded.
template <typename R, size_t N>
static void lee_las_dos(archivo_datos (&a)[2], const long (&p)[2], R (*decodifica)(const bytes_registro<N>&), R (&r)[2])
{
    for (int k = 0; k < 2; ++k) {
        bytes_registro<N> b;
        lee_registro(a[k], p[k], b.data(), b.size(), __LINE__);
        r[k] = decodifica(b);
    }
}

int cubeta_de(double cuenta)
{
    if (!std::isfinite(cuenta))
        return -1;
    return static_cast<int>(std::fmod(cuenta, static_cast<double>(HASH_CUBETAS)));
}

// ------------------------------------------------------------------------------- the bucket tables

/// The 1000 heads of one copy. Entries that a short file does not hold are empty buckets.
static void lee_tabla(archivo_datos& a, int32_t (&tabla)[HASH_CUBETAS])
{
    bytes_registro<HASH_ENTRADA> r;
    size_t i = 0;
    for (; i < HASH_CUBETAS && lee_siguiente(a, r.data(), r.size(), __LINE__); ++i)
        tabla[i] = campo_i32<0>(r);
    for (; i < HASH_CUBETAS; ++i)
        tabla[i] = -1;
}

void lee_cubetas(escritor& salida, archivos_cuentas& c, tablas_cubetas& t)
{
    salida.texto(TXT_LEYENDO_HASH_CUE);
    lee_tabla(c.hash[0], t.cubeta[0]);
    if (!esta_abierto(c.hash[1])) {
        salida.texto(TXT_NO_EXISTE_HASH_CR);
        memcpy(t.cubeta[1], t.cubeta[0], sizeof t.cubeta[1]);
        return;
    }
    salida.texto(TXT_LEYENDO_HASH_CR);
    lee_tabla(c.hash[1], t.cubeta[1]);
}

// ------------------------------------------------------------------------------- one account

/// Two copies of a number agree when they are equal or hold the same bytes (a value that is no
/// number is not equal even to itself).
static bool mismo_numero(double a, double b)
{
    return a == b || memcmp(&a, &b, sizeof a) == 0;
}

static bool lineas_iguales(const cuentas_disco& a, const cuentas_disco& b)
{
    return mismo_numero(a.precio, b.precio) && strcmp(a.nombre, b.nombre) == 0 && mismo_numero(a.cantidad, b.cantidad) &&
           a.dir == b.dir;
}

/// A line of one copy: "[offset] ..." for the first, ">offset] ..." for the second.
static void muestra_linea(escritor& salida, const char* formato, long desplazamiento, const cuentas_disco& l)
{
    char precio[100], cantidad[100];
    salida.imprime(formato, desplazamiento, l.nombre, texto_decimal(precio, l.precio, DECIMALES_IMPORTE),
                   texto_decimal(cantidad, l.cantidad, DECIMALES_IMPORTE), static_cast<long>(l.dir),
                   static_cast<long>(l.sig));
}

/// The article node that a line points to carries the line's name.
static void revisa_apuntador(revision& r, const cuentas_disco& l)
{
    art_dta a;
    if (!lee_nodo(r.c.art, l.dir, AL_DIA, a)) {
        linea_enlace_malo(r.salida, ARCH_ART, l.dir);
        return;
    }
    if (strcmp(a.nombre, l.nombre) != 0)
        r.salida.imprime(FMT_APUNTADOR_ART, static_cast<long>(l.dir), a.nombre, l.nombre);
}

/// The sums are still below five times their totals (or a total is 0).
static bool sumas_en_limites(const double (&suma)[2], const info_cuentas_disco (&h)[2])
{
    return (suma[0] < LIMITE_SUMA * h[0].total && suma[1] < LIMITE_SUMA * h[1].total) || h[0].total == 0 ||
           h[1].total == 0;
}

/// The report of an account whose lines do not add up: its totals and sums, the bell, and the
/// counters of the copies whose sum is not exactly their total.
static void revisa_totales(revision& r, const double (&suma)[2], const info_cuentas_disco (&h)[2])
{
    if (suma[0] == suma[1] && std::fabs(suma[0] - h[0].total) <= TOLERANCIA_TOTAL &&
        std::fabs(suma[1] - h[1].total) <= TOLERANCIA_TOTAL)
        return;
    char total[2][100], sumado[2][100];
    r.salida.texto(TXT_INCONSISTENCIA_TOTALES);
    r.salida.imprime(FMT_TOTALES_1, texto_decimal(total[0], h[0].total, DECIMALES_IMPORTE),
                     texto_decimal(sumado[0], suma[0], DECIMALES_IMPORTE));
    r.salida.imprime(FMT_TOTALES_2, texto_decimal(total[1], h[1].total, DECIMALES_IMPORTE),
                     texto_decimal(sumado[1], suma[1], DECIMALES_IMPORTE));
    r.salida.caracter(CAMPANA);
    for (int k = 0; k < 2; ++k)
        if (suma[k] != h[k].total)
            cuenta_inconsistencia(r.inconsistencias[k]);
}

/// One account whose two headers agree: its lines in step, each line's article pointer, and its
/// totals.
static void revisa_cuenta(revision& r, const info_cuentas_disco (&h)[2])
{
    long q[2] = {h[0].cuen, h[1].cuen};
    double suma[2] = {0, 0};
    char numero[100], total[100];
    const short decimales = std::trunc(h[0].cuenta) != h[0].cuenta ? DECIMALES_CUENTA : 0;
    r.salida.imprime(FMT_DESPLEGANDO_CUENTA, texto_decimal(numero, h[0].cuenta, decimales),
                     texto_decimal(total, h[0].total, DECIMALES_IMPORTE), q[0], q[1], static_cast<long>(h[0].folio));
    lee_tecla(r);
    cadena lineas[2];
    cadenas_de(lineas, r.c.lineas, LINEA_TAMANO);
    while (q[0] != -1 && q[1] != -1 && r.tecla != TECLA_ESC && sumas_en_limites(suma, h)) {
        if (q[0] != q[1])
            r.salida.imprime(FMT_CUEN_DIFERENTES, q[0], q[1]);
        if (!siguen_las_dos(r.salida, lineas, q))
            break;
        cuentas_disco l[2];
        lee_las_dos(r.c.lineas, q, decodifica_linea, l);
        for (int k = 0; k < 2; ++k)
            suma[k] += importe_linea(l[k], h[k].porc_descuento);
        muestra_linea(r.salida, FMT_LINEA_CUENTA_1, q[0], l[0]);
        if (lineas_iguales(l[0], l[1])) {
            revisa_apuntador(r, l[0]);
        } else {
            muestra_linea(r.salida, FMT_LINEA_CUENTA_2, q[1], l[1]);
            r.salida.caracter(CAMPANA);
        }
        q[0] = l[0].sig;
        q[1] = l[1].sig;
        lee_tecla(r);
    }
    if (r.tecla != TECLA_ESC)
        revisa_totales(r, suma, h);
    r.salida.imprime(FMT_FIN_CUENTA, q[0], q[1]);
    lee_tecla(r);
}

// ------------------------------------------------------------------------------- the buckets

static bool cabeceras_iguales(const info_cuentas_disco& a, const info_cuentas_disco& b)
{
    return mismo_numero(a.cuenta, b.cuenta) && mismo_numero(a.total, b.total) && a.dira == b.dira && a.sig == b.sig;
}

/// Bucket `i`: the chain of account headers of both copies from the heads of their tables.
static void recorre_cubeta(revision& r, int i, long cabeza_1, long cabeza_2)
{
    if (cabeza_1 != cabeza_2 && cabeza_1 == -1) {
        r.salida.imprime(FMT_HASH_DIFERENTES, i, cabeza_1, cabeza_2);
        lee_tecla(r);
    }
    long p[2] = {cabeza_1, cabeza_2};
    cadena cabeceras[2];
    cadenas_de(cabeceras, r.c.info, INFO_TAMANO);
    while (p[0] != -1 && r.tecla != TECLA_ESC) {
        if (p[0] != p[1]) {
            r.salida.imprime(FMT_HASH_DIFERENTES, i, p[0], p[1]);
            lee_tecla(r);
        }
        if (!siguen_las_dos(r.salida, cabeceras, p))
            return;
        info_cuentas_disco h[2];
        lee_las_dos(r.c.info, p, decodifica_info, h);
        if (h[0].dira != p[0] || h[1].dira != p[1]) {
            r.salida.imprime(FMT_DIRA_DIFERENTES, static_cast<long>(h[0].dira), p[0], static_cast<long>(h[1].dira),
                             p[1]);
            lee_tecla(r);
        }
        if (!cabeceras_iguales(h[0], h[1])) {
            r.salida.imprime(FMT_INCONSISTENCIA_INFO, h[0].cuenta, h[1].cuenta);
            lee_tecla(r);
        } else if (cubeta_de(h[0].cuenta) == i) {
            revisa_cuenta(r, h);
        } else {
            r.salida.imprime(FMT_LUGAR_EQUIVOCADO, h[0].cuenta);
            lee_tecla(r);
        }
        p[0] = h[0].sig;
        p[1] = h[1].sig;
        lee_tecla(r);
    }
}

// ------------------------------------------------------------------------------- the free lists

/// The free list of one file of both copies, in step: records decoded by `decodifica`, chained
/// through their `sig`.
template <typename R, size_t N>
static void recorre_vacios(revision& r, archivo_datos (&a)[2], R (*decodifica)(const bytes_registro<N>&),
                           const char* inicio, const char* fin)
{
    long f[2];
    for (int k = 0; k < 2; ++k) {
        int32_t vacio;
        f[k] = lee_vacio(a[k], vacio, __LINE__) ? vacio : -1;   // a file without the field has no free list
    }
    r.salida.imprime(inicio, f[0], f[1]);
    cadena libres[2];
    cadenas_de(libres, a, N);
    while (f[0] != -1 && f[1] != -1 && r.tecla != TECLA_ESC) {
        if (f[0] != f[1])
            r.salida.imprime(FMT_VACIO_DIFERENTES, f[0], f[1]);
        if (!siguen_las_dos(r.salida, libres, f))
            break;
        R libre[2];
        lee_las_dos(a, f, decodifica, libre);
        r.salida.imprime(FMT_PASO_VACIO, f[0], static_cast<long>(libre[0].sig), f[1], static_cast<long>(libre[1].sig));
        f[0] = libre[0].sig;
        f[1] = libre[1].sig;
        lee_tecla(r);
    }
    r.salida.imprime(fin, f[0], f[1]);
}

// ------------------------------------------------------------------------------- the walk

void recorre_cuentas(escritor& salida, archivos_cuentas& c, const tablas_cubetas& t)
{
    revision r = {salida, c, 0, {0, 0}};
    for (size_t i = 0; i < HASH_CUBETAS && r.tecla != TECLA_ESC; ++i)
        recorre_cubeta(r, static_cast<int>(i), t.cubeta[0][i], t.cubeta[1][i]);
    r.tecla = 0;   // the free lists are walked even after an Esc
    recorre_vacios(r, c.info, decodifica_info, FMT_VACIO_INFO, FMT_FIN_VACIO_INFO);
    if (r.tecla != TECLA_ESC)
        recorre_vacios(r, c.lineas, decodifica_linea, FMT_VACIO_CUENTAS, FMT_FIN_VACIO_CUENTAS);
    if (r.inconsistencias[0] || r.inconsistencias[1]) {
        salida.imprime(FMT_INCONSISTENCIAS_CUE, r.inconsistencias[0]);
        salida.imprime(FMT_INCONSISTENCIAS_CR, r.inconsistencias[1]);
        lee_tecla(r);
    }
}

void revisa_cuentas(escritor& salida)
{
    archivos_cuentas c;
    if (!abre_lectura(c.hash[0], ARCH_HASH_CUE, FUENTE))
        return;   // no accounts: nothing is shown
    abre_critico(salida, c.art, ARCH_ART, FUENTE, __LINE__);
    abre_lectura(c.hash[1], ARCH_HASH_CR, FUENTE);
    tablas_cubetas t;
    lee_cubetas(salida, c, t);
    abre_critico(salida, c.info[0], ARCH_INFO_CUE, FUENTE, __LINE__);
    abre_critico(salida, c.info[1], ARCH_INFO_CR, FUENTE, __LINE__);
    abre_critico(salida, c.lineas[0], ARCH_CUENTAS_CUE, FUENTE, __LINE__);
    abre_critico(salida, c.lineas[1], ARCH_CUENTAS_CR, FUENTE, __LINE__);
    recorre_cuentas(salida, c, t);
}
