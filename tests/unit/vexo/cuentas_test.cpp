// vexo's open-account views in one process, on the accounts written by the installation maker
// (tests/fixtures/vexo/cuentas.json, both copies identical): the layouts as both sides encode
// them, the file-order view and the consistency walk byte for byte, each kind of difference the
// walk reports, its keys, and what damaged files do to it.
//
// The fixture's records (offsets in their files):
//   info_c:  4 account 12 (bucket 12)        516 account 1234.5 (bucket 234, 10 % discount)
//         1028 account 1012 (bucket 12)     1540 account 1233 (bucket 233)
//         2052 and 2564 free
//   cuentas: 4 CAFE x 2 and 672 JUGO (account 12)   1340 MOLLETES x 2 (1234.5)
//         2008 JUGO x 3, factor 0.5 (1012)          2676, 3344, 4012 CAFE (1233)
//         4680 free
// art.dta: 0 BEBIDAS, 64 CAFE, 128 JUGO, 192 MOLLETES.
#include <cmath>
#include <string>
#include <vector>
#include "apoyo_vexo.h"
#include "exporta.h"
#include "registros.h"

// Offsets follow from the record size: four bytes hold the first free record's offset, then the
// headers come 512 bytes apart, so account 1012, third in the file, is at 4 + 2 * 512 = 1028. The
// tests use them both as places to patch and as the link values stored in the files.
constexpr long CUENTA_12 = 4, CUENTA_1234_5 = 516, CUENTA_1012 = 1028, CUENTA_1233 = 1540, LIBRE_1 = 2052,
               LIBRE_2 = 2564;
// Lines are 668 bytes apart after the same kind of four-byte field: the third is at 4 + 2 * 668 =
// 1340. Links such as `sig` and `cuen` hold these byte offsets, not record indexes.
constexpr long LINEA_CAFE_12 = 4, LINEA_JUGO_12 = 672, LINEA_MOLLETES = 1340, LINEA_JUGO_1012 = 2008,
               LINEA_1233_A = 2676, LINEA_1233_B = 3344, LINEA_1233_C = 4012;
// Nodes of art.dta are 64 bytes apart and start at 0, with no leading field, so the second node is
// at 64.
constexpr int32_t NODO_CAFE = 64, NODO_JUGO = 128;

/// The header field `campo` of the account at `cuenta` in both copies.
static void cambia_cabeceras_i32(long cuenta, size_t campo, int32_t valor)
{
    // Both copies get the same value, so the walk finds no difference between them and what it
    // reports comes from the value itself. A test that wants the copies to disagree patches one
    // file directly.
    cambia_i32("info_c.cue", cuenta + static_cast<long>(campo), valor);
    cambia_i32("info_c.cr", cuenta + static_cast<long>(campo), valor);
}

// The same change for a field stored as a double, such as the account number or the total. The
// width has to match the field, or neighbouring bytes would be left stale or overwritten.
static void cambia_cabeceras_f64(long cuenta, size_t campo, double valor)
{
    cambia_double("info_c.cue", cuenta + static_cast<long>(campo), valor);
    cambia_double("info_c.cr", cuenta + static_cast<long>(campo), valor);
}

// The line-file counterpart of the header helpers: the field is patched in both copies, so a
// damaged link or article pointer is not also reported as a difference between them.
static void cambia_lineas_i32(long linea, size_t campo, int32_t valor)
{
    cambia_i32("cuentas.cue", linea + static_cast<long>(campo), valor);
    cambia_i32("cuentas.cr", linea + static_cast<long>(campo), valor);
}

/// How many times `texto` holds `parte`.
static size_t veces(const std::string& texto, const std::string& parte)
{
    size_t n = 0;
    // The search resumes one character after the last match, so overlapping matches would count
    // too. The strings looked for here cannot overlap themselves, so the result is the number of
    // printed occurrences.
    for (size_t p = texto.find(parte); p != std::string::npos; p = texto.find(parte, p + 1))
        ++n;
    return n;
}

// Gives each test its own working copies of the seven files, which the cases may patch, cut or
// delete; the installed fixtures are read through `fijo` instead. `revisa` runs the walk over
// whatever state the copies are in.
class Cuentas : public EnVexo {
protected:
    void SetUp() override
    {
        EnVexo::SetUp();
        // The copies and the decimals are set after the base class has prepared its part. Expected
        // texts with two decimals, such as 80.00 in the file-order view, depend on this setting.
        copia_todo();
        config_vexo.campo[CAMPO_DECIMALES] = 2;
    }
    // Also called inside the case loops: it brings back files that the case before patched or
    // deleted, so no case sees the damage of another.
    static void copia_todo()
    {
        copia_de("cuentas", {"art.dta", "hash_c.cue", "hash_c.cr", "info_c.cue", "info_c.cr", "cuentas.cue",
                             "cuentas.cr"});
    }
    /// The walk from the start, its text.
    std::string revisa()
    {
        // Text and key count start from zero on each call, so a loop can call this repeatedly and
        // compare one walk at a time. The queue of scripted keys is left alone, since tests fill
        // it before calling.
        vacia();
        g().teclas_leidas = 0;
        revisa_cuentas(pantalla());
        return texto();
    }
};

// ------------------------------------------------------------------------------- the layouts

TEST(RegistrosCuentas, LasCabecerasYLineasQueEscribeElCreadorDeInstalaciones)
{
    const std::string info = lee_archivo(fijo("cuentas", "info_c.cue"));
    // An assertion that stops the test, because the copies below read whole records at fixed
    // offsets and would run past the end of a shorter string.
    ASSERT_EQ(info.size(), 4 + 6 * INFO_TAMANO);
    // The length 4 is given because the value holds zero bytes, at which a plain C string would
    // end. Little-endian 04 08 00 00 is 0x0804 = 2052, the first free header.
    EXPECT_EQ(info.substr(0, 4), std::string("\x04\x08\0\0", 4));   // vacio: 2052
    bytes_info b;
    memcpy(b.data(), info.data() + CUENTA_12, b.size());
    const info_cuentas_disco h = decodifica_info(b);
    EXPECT_EQ(h.cuenta, 12.0);
    EXPECT_EQ(h.total, 80.0);
    EXPECT_STREQ(h.texto_1, "MESA 12");
    EXPECT_STREQ(h.texto_2, "JUAN");
    EXPECT_EQ(h.numero, 4);
    EXPECT_EQ(h.otro_numero, 9);
    // Three links with different meanings: `cuen` leads to the account's first line in the other
    // file, `sig` to the next header of the same bucket, and `dira` repeats the header's own
    // offset, which the walk checks against where it found the record.
    EXPECT_EQ(h.cuen, LINEA_CAFE_12);
    EXPECT_EQ(h.sig, CUENTA_1012);
    EXPECT_EQ(h.dira, CUENTA_12);
    EXPECT_EQ(h.folio, 501);
    memcpy(b.data(), info.data() + CUENTA_1234_5, b.size());
    const info_cuentas_disco d = decodifica_info(b);
    EXPECT_EQ(d.porc_descuento, 10.0);
    EXPECT_EQ(d.descuento, 11.1);
    // 55.5 * 2 * 1 = 111, less 10 % is 99.90, and the 11.1 above is the part taken off. The
    // comparison of doubles is exact, so the expected value is calculated with the same factors
    // instead of being a rounded literal.
    EXPECT_EQ(d.total, 55.5 * 2 * 1 * (1 - 10.0 / 100));

    const std::string lineas = lee_archivo(fijo("cuentas", "cuentas.cue"));
    ASSERT_EQ(lineas.size(), 4 + 8 * LINEA_TAMANO);
    bytes_linea r;
    memcpy(r.data(), lineas.data() + LINEA_CAFE_12, r.size());
    const cuentas_disco l = decodifica_linea(r);
    EXPECT_EQ(l.precio, 25.0);
    EXPECT_STREQ(l.nombre, "CAFE");
    EXPECT_EQ(l.cantidad, 2.0);
    EXPECT_EQ(l.dir, NODO_CAFE);
    EXPECT_EQ(l.factor, 1.0);
    EXPECT_EQ(l.sig, LINEA_JUGO_12);
    // Slots may have gaps: 0 and 2 are used while 1 has number 0. The file-order view prints just
    // the used ones, as [00] and [02], so a reader of the slots cannot stop at the first empty
    // one.
    EXPECT_EQ(l.subentradas[0].valor, 1.5);
    EXPECT_EQ(l.subentradas[0].numero, 7);
    EXPECT_EQ(l.subentradas[1].numero, 0);
    EXPECT_EQ(l.subentradas[2].valor, 2.25);
    EXPECT_EQ(l.subentradas[2].numero, 11);
    // Price by quantity by factor, less the account's discount: 25 * 2 * 1 * (1 - 10 / 100) = 45.
    // The discount is passed in because it belongs to the header, not to the line.
    EXPECT_EQ(importe_linea(l, 10), 45.0);
    // The fixture copies must match byte for byte, or the tests that expect a walk without
    // differences would fail for a reason outside the walk.
    for (const char* copia : {"hash_c.cr", "info_c.cr", "cuentas.cr"}) {
        std::string cue = copia;
        cue.replace(cue.find(".cr"), 3, ".cue");
        EXPECT_EQ(lee_archivo(fijo("cuentas", copia)), lee_archivo(fijo("cuentas", cue))) << copia;
    }
}

TEST(RegistrosCuentas, LaCubetaEsLaParteEnteraDelResto)
{
    struct caso { double cuenta; int cubeta; };
    // The fraction is dropped toward zero: 1234.5 leaves 234.5 and gives 234, 999.999 stays in
    // 999, and -1234.5 gives -234, so a result can be negative and is not by itself a valid table
    // index. NaN and infinity have no remainder and give -1. The last expectation uses fmod
    // because a value as large as 1e300 is not an exact power of ten in a double.
    const caso casos[] = {
        {12, 12}, {1012, 12}, {1234.5, 234}, {1234, 234}, {233.99, 233}, {999.999, 999}, {1000, 0},
        {-1234.5, -234}, {std::nan(""), -1}, {HUGE_VAL, -1}, {1e300, static_cast<int>(std::fmod(1e300, 1000))},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.cuenta);
        EXPECT_EQ(cubeta_de(c.cuenta), c.cubeta);
    }
}

// ------------------------------------------------------------------------------- file order

static const char INFO_DISCO[] =
    "\n\nDesplegando info_c en orden del archivo\n\n"
    "Vacio :       2052\n\n"
    "[     4]  12.000000  9      4     MESA 12       JUAN\n"
    "Total:$     80.00 Desc:$      0.00 Cuen :     4 Sig :  1028\n"
    "[   516]  1234.500000  0      0                       \n"
    "Total:$     99.90 Desc:$     11.10 Cuen :  1340 Sig :    -1\n"
    "[  1028]  1012.000000  0      0                       \n"
    "Total:$     45.00 Desc:$      0.00 Cuen :  2008 Sig :    -1\n"
    "[  1540]  1233.000000  0      0                       \n"
    "Total:$     75.00 Desc:$      0.00 Cuen :  2676 Sig :    -1\n"
    "[  2052]  0.000000  0      0                       \n"
    "Total:$      0.00 Desc:$      0.00 Cuen :     0 Sig :  2564\n"
    "[  2564]  0.000000  0      0                       \n"
    "Total:$      0.00 Desc:$      0.00 Cuen :     0 Sig :    -1\n";

// Amounts here are stored unit prices, not line totals: the JUGO line at 2008 shows 30.00 although
// 3 * 30 * 0.5 = 45 is what it adds to its account. The free record at 4680 is printed with its
// zeros.
static const char LINEAS_DISCO[] =
    "\n\nDesplegando cuentas en orden del archivo [20]\n\n"
    "Vacio :       4680\n\n"
    "[     4]    2.000 CAFE                      $     25.00 1.000 [     672]\n"
    "\t\t[00] - [     7] 1.500\n"
    "\t\t[02] - [    11] 2.250\n"
    "[   672]    1.000 JUGO                      $     30.00 1.000 [      -1]\n"
    "[  1340]    2.000 MOLLETES                  $     55.50 1.000 [      -1]\n"
    "[  2008]    3.000 JUGO                      $     30.00 0.500 [      -1]\n"
    "[  2676]    1.000 CAFE                      $     25.00 1.000 [    3344]\n"
    "[  3344]    1.000 CAFE                      $     25.00 1.000 [    4012]\n"
    "[  4012]    1.000 CAFE                      $     25.00 1.000 [      -1]\n"
    "[  4680]    0.000                           $      0.00 0.000 [      -1]\n";

TEST_F(Cuentas, EnOrdenDelArchivo)
{
    // This view reads the .cue copies from front to back and does not follow links, which is why
    // account 1234.5 comes before 1012 here and after it in the walk.
    muestra_cuentas_disco(pantalla());
    EXPECT_EQ(texto(), std::string(INFO_DISCO) + LINEAS_DISCO);
    EXPECT_EQ(g().teclas_leidas, 6 + 8);   // free records are shown and paused on like the others
}

TEST_F(Cuentas, EnOrdenDelArchivoEscTerminaSuParte)
{
    // Enter passes the header at 4 and Esc at 516 ends the header part, so nothing from 1028 on is
    // shown. The second part still starts: `x` passes the line at 4, and Esc at 672 ends it before
    // 1340. Esc is read after its record is printed.
    g().teclas = {13, 27, 'x', 27};
    muestra_cuentas_disco(pantalla());
    const std::string info(INFO_DISCO), lineas(LINEAS_DISCO);
    EXPECT_EQ(texto(), info.substr(0, info.find("[  1028]")) + lineas.substr(0, lineas.find("[  1340]")));
    EXPECT_EQ(g().teclas_leidas, 4);
}

TEST_F(Cuentas, EnOrdenDelArchivoSinUnArchivo)
{
    struct caso { const char* falta; std::string esperado; };
    // The error message takes the place of the whole part, heading included, and the other part is
    // shown complete: one file that cannot be opened does not stop the view.
    const caso casos[] = {
        {"info_c.cue", std::string("\nError al abrir archivo\n") + LINEAS_DISCO},
        {"cuentas.cue", std::string(INFO_DISCO) + "\nError al abrir archivo\n"},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.falta);
        copia_todo();
        DeleteFileA(c.falta);
        vacia();
        muestra_cuentas_disco(pantalla());
        EXPECT_EQ(texto(), c.esperado);
    }
}

TEST_F(Cuentas, EnOrdenDelArchivoCortado)
{
    // Shorter than its first field: the heading only. Cut inside a record: the whole ones.
    escribe_archivo("info_c.cue", "\xFF\xFF");
    // The cut falls 100 bytes into the third line, so those at 4 and 672 remain whole. The leading
    // field survives too, and its 4680 is still printed although it now points past the end.
    escribe_archivo("cuentas.cue", lee_archivo("cuentas.cue").substr(0, LINEA_MOLLETES + 100));
    muestra_cuentas_disco(pantalla());
    const std::string lineas(LINEAS_DISCO);
    EXPECT_EQ(texto(), "\n\nDesplegando info_c en orden del archivo\n\n" + lineas.substr(0, lineas.find("[  1340]")));
}

// ------------------------------------------------------------------------------- the walk

static const char CUENTA_12_TEXTO[] =
    "Desplegando cuenta 12 $       80.00 [       4] [       4] FOL 501\n"
    "[      4] CAFE                 $      25.00      2.00 dir[     64] sig[    672]\n"
    "[    672] JUGO                 $      30.00      1.00 dir[    128] sig[     -1]\n"
    "Fin de cuenta [      -1] [      -1]\n\n";
// The factor is not printed, so the amounts seem not to add up: 30.00 * 3 * 0.5 gives the 45.00 of
// the heading. The cases that change this line depend on that hidden 0.5.
static const char CUENTA_1012_TEXTO[] =
    "Desplegando cuenta 1012 $       45.00 [    2008] [    2008] FOL 503\n"
    "[   2008] JUGO                 $      30.00      3.00 dir[    128] sig[     -1]\n"
    "Fin de cuenta [      -1] [      -1]\n\n";
// Three equal lines of 25.00 chained 2676, 3344, 4012, which makes 75.00. Equal amounts make it
// easy to tell from a sum how many lines were read.
static const char CUENTA_1233_TEXTO[] =
    "Desplegando cuenta 1233 $       75.00 [    2676] [    2676] FOL 504\n"
    "[   2676] CAFE                 $      25.00      1.00 dir[     64] sig[   3344]\n"
    "[   3344] CAFE                 $      25.00      1.00 dir[     64] sig[   4012]\n"
    "[   4012] CAFE                 $      25.00      1.00 dir[     64] sig[     -1]\n"
    "Fin de cuenta [      -1] [      -1]\n\n";
// The heading has the discounted total, 99.90, while the line shows the full price, 55.50 * 2 =
// 111. The walk's own sum must apply the discount too, or this account would get a totals report.
static const char CUENTA_1234_5_TEXTO[] =
    "Desplegando cuenta 1234.5000 $       99.90 [    1340] [    1340] FOL 502\n"
    "[   1340] MOLLETES             $      55.50      2.00 dir[    192] sig[     -1]\n"
    "Fin de cuenta [      -1] [      -1]\n\n";
// Columns 1 and 2 are the two copies, followed in step from the offset in each file's leading
// field until the link is -1. The closing line shows the links on which the walk stopped.
static const char VACIOS[] =
    "Recorriendo vacio info  [    2052] [    2052]\n"
    "1 - [    2052] -> [    2564]    2 - [    2052] -> [    2564]\n"
    "1 - [    2564] -> [      -1]    2 - [    2564] -> [      -1]\n"
    "Fin vacio info [      -1] [      -1]\n\n"
    "Recorriendo vacio cuentas  [    4680] [    4680]\n"
    "1 - [    4680] -> [      -1]    2 - [    4680] -> [      -1]\n"
    "Fin vacio cuentas [      -1] [      -1]\n\n";
// Printed once art.dta is open and before the header and line files are opened, so it is also the
// exact output expected when one of those is missing.
static const std::string LEYENDO = "Leyendo hash_c.cue...\nLeyendo hash_c.cr...\n";
/// Keys of the identical copies: per account its heading, its lines, its end and the step to the
/// next header; then one per free record.
static const int TECLAS_IGUALES = (1 + 2 + 1 + 1) + (1 + 1 + 1 + 1) + (1 + 3 + 1 + 1) + (1 + 1 + 1 + 1) + 2 + 1;

// Account order comes from the buckets, 12, 233 and 234, with 12 and 1012 chained in the first;
// the free lists follow. There are no counters at the end, because those lines appear when a
// totals difference has been counted.
static std::string sin_cambios()
{
    return LEYENDO + CUENTA_12_TEXTO + CUENTA_1012_TEXTO + CUENTA_1233_TEXTO + CUENTA_1234_5_TEXTO + VACIOS;
}

TEST_F(Cuentas, CopiasIgualesNoDanDiferencias)
{
    // Buckets in order (12 holds 12 and then 1012), accounts in the order of their chain; 1234.5
    // is in bucket 234 and is shown with its four decimals.
    // The walk's amounts have 2 decimals whatever the money decimals of the configuration.
    config_vexo.campo[CAMPO_DECIMALES] = 3;
    EXPECT_EQ(revisa(), sin_cambios());
    // The count is 5 + 4 + 6 + 4 for the accounts plus 2 + 1 for the free records, 22 in total.
    // Other tests state their keys as a difference from this number.
    EXPECT_EQ(g().teclas_leidas, TECLAS_IGUALES);
}

TEST_F(Cuentas, CadaDiferenciaConSuLinea)
{
    // Both of these cases spoil the second copy alone, so its counter is 1 and the first stays at
    // 0.
    const std::string solo_cr = "Inconsistencias en *.cue 0\nInconsistencias en *.cr  1\n";
    struct caso {
        const char* nombre;
        void (*cambia)();
        std::string antes;        ///< the text of the identical copies that the case changes...
        std::string ahora;        ///< ...and what the walk shows in its place
        std::string contadores;   ///< the counters' lines at the end
        int teclas;               ///< keys read, against the identical copies
    };
    // Sums behind the expected texts: account 1012 has a line of 30 * 3 * 0.5 = 45; factor 1.0
    // makes it 90, and quantity 4 makes it 60. With the first line moved to 3344, the second copy
    // has two lines left, the walk stops when either chain ends, and both sums are 50. An account
    // rejected before its lines saves keys: 1233 normally takes 6, and 2 when it is in the wrong
    // bucket.
    const caso casos[] = {
        {"una cuenta de 1234 en la cadena de la cubeta 233",
         [] { cambia_cabeceras_f64(CUENTA_1233, INFO_CUENTA, 1234); }, CUENTA_1233_TEXTO,
         "Info 1234.000000 esta en lugar equivocado\n", "", -4},
        // Both copies alike: no difference, but no bucket holds a value that is no number.
        {"un numero de cuenta que no es numero en las dos copias",
         [] { cambia_cabeceras_f64(CUENTA_1233, INFO_CUENTA, std::nan("")); }, CUENTA_1233_TEXTO,
         "Info nan esta en lugar equivocado\n", "", -4},
        {"un apuntador a otro articulo: una linea, las sumas igual",
         [] { cambia_lineas_i32(LINEA_1233_C, LINEA_DIR, NODO_JUGO); },
         "[   4012] CAFE                 $      25.00      1.00 dir[     64] sig[     -1]\n",
         "[   4012] CAFE                 $      25.00      1.00 dir[    128] sig[     -1]\n"
         "Apuntador a Art [   128] -> 'JUGO' != 'CAFE'\n", "", 0},
        {"lineas que solo difieren en factor: ninguna linea de la segunda copia, el informe de totales",
         [] { cambia_double("cuentas.cr", LINEA_JUGO_1012 + LINEA_FACTOR, 1.0); },
         "Fin de cuenta [      -1] [      -1]\n\nDesplegando cuenta 1233",
         "Inconsistencia en totales\n"
         "Info1 = $       45.00 Total1 = $       45.00\n"
         "Info2 = $       45.00 Total2 = $       90.00\n"
         "\a"
         "Fin de cuenta [      -1] [      -1]\n\nDesplegando cuenta 1233", solo_cr, 1},
        {"una linea distinta en la segunda copia",
         [] { cambia_double("cuentas.cr", LINEA_JUGO_1012 + LINEA_CANTIDAD, 4); },
         "[   2008] JUGO                 $      30.00      3.00 dir[    128] sig[     -1]\n"
         "Fin de cuenta [      -1] [      -1]\n\nDesplegando cuenta 1233",
         "[   2008] JUGO                 $      30.00      3.00 dir[    128] sig[     -1]\n"
         ">   2008] JUGO                 $      30.00      4.00 dir[    128] sig[     -1]\n"
         "\a"
         "Inconsistencia en totales\n"
         "Info1 = $       45.00 Total1 = $       45.00\n"
         "Info2 = $       45.00 Total2 = $       60.00\n"
         "\a"
         "Fin de cuenta [      -1] [      -1]\n\nDesplegando cuenta 1233", solo_cr, 1},
        {"cabeceras que no coinciden", [] { cambia_double("info_c.cr", CUENTA_1012 + INFO_TOTAL, 45.01); },
         CUENTA_1012_TEXTO, "Inconsistencia en datos de info_cuentas_disco 1012 1012\n", "", -2},
        {"una cabecera que no esta donde dice", [] { cambia_i32("info_c.cr", CUENTA_1233 + INFO_DIRA, 9999); },
         CUENTA_1233_TEXTO,
         "info1.dira [    1540] dir1 [    1540] info2.dira [    9999] dir2 [    1540] diferentes\n"
         "Inconsistencia en datos de info_cuentas_disco 1233 1233\n", "", -3},
        {"la primera linea de otro lugar en la segunda copia",
         [] { cambia_i32("info_c.cr", CUENTA_1233 + INFO_CUEN, LINEA_1233_B); }, CUENTA_1233_TEXTO,
         "Desplegando cuenta 1233 $       75.00 [    2676] [    3344] FOL 504\n"
         "cuen_ptr diferentes [    2676] [    3344]\n"
         "[   2676] CAFE                 $      25.00      1.00 dir[     64] sig[   3344]\n"
         "cuen_ptr diferentes [    3344] [    4012]\n"
         "[   3344] CAFE                 $      25.00      1.00 dir[     64] sig[   4012]\n"
         "Inconsistencia en totales\n"
         "Info1 = $       75.00 Total1 = $       50.00\n"
         "Info2 = $       75.00 Total2 = $       50.00\n"
         "\a"
         "Fin de cuenta [    4012] [      -1]\n\n",
         "Inconsistencias en *.cue 1\nInconsistencias en *.cr  1\n", -1 + 1},
        {"una cubeta vacia en la primera copia y no en la segunda",
         [] { cambia_i32("hash_c.cr", 5 * HASH_ENTRADA, CUENTA_1012); }, "Desplegando cuenta 12 ",
         "Hash 5 [      -1] [    1028] diferentes\nDesplegando cuenta 12 ", "", 1},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        copia_todo();
        c.cambia();
        std::string esperado = sin_cambios();
        // The first match is the one replaced, so `antes` has to be unique enough. The closing
        // line of account 1012 also ends other accounts, which is why those cases include the
        // heading of 1233 that follows it.
        const size_t donde = esperado.find(c.antes);
        // Stops the test if the base text no longer holds the passage; `replace` at npos would
        // throw instead of naming the case.
        ASSERT_NE(donde, std::string::npos);
        esperado.replace(donde, c.antes.size(), c.ahora);
        EXPECT_EQ(revisa(), esperado + c.contadores);
        // Key counts catch a pause added or lost even when the text is right. In the moved first
        // line case, one line less and one totals report more cancel out, hence -1 + 1.
        EXPECT_EQ(g().teclas_leidas, TECLAS_IGUALES + c.teclas);
    }
}

TEST_F(Cuentas, EscEnLaRevision)
{
    // Esc at the first free header: it has already been printed, and the closing line shows 2564,
    // the link that was not followed.
    const std::string vacio_info_con_esc =
        "Recorriendo vacio info  [    2052] [    2052]\n"
        "1 - [    2052] -> [    2564]    2 - [    2052] -> [    2564]\n"
        "Fin vacio info [    2564] [    2564]\n\n";
    struct caso { const char* nombre; std::deque<int> teclas; std::string esperado; int leidas; };
    // For account 12 the keys are heading, two lines, end and step to the next header, so a fifth
    // key of Esc stops the buckets and 3 free records follow: 5 + 3 = 8. A sixth key of Esc falls
    // on the first free header. When the script runs out, the keys that follow let the walk
    // continue. Esc at the heading skips the two line pauses, hence 22 - 2.
    const caso casos[] = {
        {"Esc en las cubetas: las dos listas de libres se recorren igual", {13, 13, 13, 13, 27},
         LEYENDO + CUENTA_12_TEXTO + VACIOS, 5 + 3},
        {"Esc en la lista de libres de info: la de cuentas no se recorre", {13, 13, 13, 13, 27, 27},
         LEYENDO + CUENTA_12_TEXTO + vacio_info_con_esc, 6},
        // The key read at the account's end takes the place of the Esc read at its heading.
        {"Esc en el encabezado de una cuenta: sin sus lineas ni sus totales", {27},
         LEYENDO + "Desplegando cuenta 12 $       80.00 [       4] [       4] FOL 501\n"
                   "Fin de cuenta [       4] [       4]\n\n" + CUENTA_1012_TEXTO + CUENTA_1233_TEXTO +
             CUENTA_1234_5_TEXTO + VACIOS,
         TECLAS_IGUALES - 2},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        g().teclas = c.teclas;
        EXPECT_EQ(revisa(), c.esperado);
        EXPECT_EQ(g().teclas_leidas, c.leidas);
    }
}

TEST_F(Cuentas, LasLineasSeLeenMientrasLasSumasNoPasanDeCincoVecesElTotal)
{
    // Account 1233: three lines of 25.00.
    struct caso { const char* nombre; double total; bool en_ciclo; size_t lineas; std::string final; };
    // The limit is five times the header's total, and reaching it is enough: 5 * 10 = 50 is met
    // after two lines of 25, 5 * 20 = 100 after four. A total of 0 sets no limit. The closing
    // offsets are the next unread line: in the cycle, four lines read are 2676, 3344, 4012, 2676,
    // so 3344 comes next; after eight, it is 4012.
    const caso casos[] = {
        {"total 10: se detiene al llegar a 50", 10, false, 2,
         "Inconsistencia en totales\n"
         "Info1 = $       10.00 Total1 = $       50.00\n"
         "Info2 = $       10.00 Total2 = $       50.00\n"
         "\aFin de cuenta [    4012] [    4012]\n\n"},
        {"total 0: hasta el final de sus lineas", 0, false, 3,
         "Inconsistencia en totales\n"
         "Info1 = $        0.00 Total1 = $       75.00\n"
         "Info2 = $        0.00 Total2 = $       75.00\n"
         "\aFin de cuenta [      -1] [      -1]\n\n"},
        {"lineas en ciclo, total 20: se detiene al llegar a 100", 20, true, 4,
         "Inconsistencia en totales\n"
         "Info1 = $       20.00 Total1 = $      100.00\n"
         "Info2 = $       20.00 Total2 = $      100.00\n"
         "\aFin de cuenta [    3344] [    3344]\n\n"},
        // Once the chain has read as many lines as the file holds (8) it goes round in a cycle:
        // it stops there, before its sums would (at 375), and whatever its total (no sum bounds
        // a total of 0).
        {"lineas en ciclo, total 75", 75, true, 8,
         "Enlaces en ciclo en cuentas.cue: recorrido detenido tras 8 nodos\n"
         "Inconsistencia en totales\n"
         "Info1 = $       75.00 Total1 = $      200.00\n"
         "Info2 = $       75.00 Total2 = $      200.00\n"
         "\aFin de cuenta [    4012] [    4012]\n\n"},
        {"lineas en ciclo con total 0", 0, true, 8,
         "Enlaces en ciclo en cuentas.cue: recorrido detenido tras 8 nodos\n"
         "Inconsistencia en totales\n"
         "Info1 = $        0.00 Total1 = $      200.00\n"
         "Info2 = $        0.00 Total2 = $      200.00\n"
         "\aFin de cuenta [    4012] [    4012]\n\n"},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        copia_todo();
        // The total changes in both headers, so they still agree; a difference between them would
        // make the walk skip the lines this test counts.
        cambia_cabeceras_f64(CUENTA_1233, INFO_TOTAL, c.total);
        // The last line of 1233 now links back to its first, which makes a ring of three that has
        // no -1 to end it.
        if (c.en_ciclo)
            cambia_lineas_i32(LINEA_1233_C, LINEA_SIG, LINEA_1233_A);
        g().limite_teclas = 1000;
        const std::string t = revisa();
        // The text is cut to this account, from its heading to that of 1234.5, because account 12
        // also has a CAFE line that would upset the count.
        const size_t inicio = t.find("Desplegando cuenta 1233"), fin = t.find("Desplegando cuenta 1234.5");
        ASSERT_NE(inicio, std::string::npos);
        ASSERT_NE(fin, std::string::npos);
        const std::string cuenta = t.substr(inicio, fin - inicio);
        EXPECT_EQ(veces(cuenta, "] CAFE "), c.lineas) << cuenta;
        // The smaller of the two sizes is taken because a text shorter than the ending would make
        // the unsigned subtraction wrap and `substr` throw. This way the comparison fails and
        // shows the text.
        EXPECT_EQ(cuenta.substr(cuenta.size() - std::min(cuenta.size(), c.final.size())), c.final);
        const std::string contadores = "Inconsistencias en *.cue 1\nInconsistencias en *.cr  1\n";
        // Both counters are 1 since the two copies have the same wrong total, and each one's sum
        // is compared with its own header.
        EXPECT_EQ(t.substr(t.size() - std::min(t.size(), contadores.size())), contadores);
    }
}

TEST_F(Cuentas, LaSegundaCopiaTerminaAntesQueLaPrimera)
{
    // The second copy's chain of bucket 12 ends after account 12, while the first goes on to 1012:
    // the difference is reported, and the walk goes on with the next bucket.
    cambia_i32("info_c.cr", CUENTA_12 + INFO_SIG, -1);
    // Account 12 has its lines skipped because the headers disagree on `sig`. Account 1012 is not
    // shown either, although the first copy's link to it is good: headers are read in pairs, and
    // the second link, -1, leads to no record.
    EXPECT_EQ(revisa(), LEYENDO +
                            "Inconsistencia en datos de info_cuentas_disco 12 12\n"
                            "Hash 12 [    1028] [      -1] diferentes\n"
                            "Enlace no valido a info_c.cr: -1\n" +
                            CUENTA_1233_TEXTO + CUENTA_1234_5_TEXTO + VACIOS);
}

TEST_F(Cuentas, EnlacesDanadosTerminanSuCadena)
{
    struct caso { const char* nombre; void (*cambia)(); const char* linea; };
    // A link must fall on the start of a record inside its file. 5 is inside the header at 4, and
    // 6400 is a multiple of 64 but past the four nodes of art.dta. Cycles in info_c stop after 6
    // nodes, the number of records it holds, free ones included, so a chain without repeats cannot
    // reach the limit by mistake.
    const caso casos[] = {
        {"cubeta a mitad de un registro", [] { for (const char* h : {"hash_c.cue", "hash_c.cr"}) cambia_i32(h, 12 * HASH_ENTRADA, 5); },
         "Enlace no valido a info_c.cue: 5\n"},
        {"cubeta mas alla del fin", [] { for (const char* h : {"hash_c.cue", "hash_c.cr"}) cambia_i32(h, 12 * HASH_ENTRADA, 0x7FFFFFFF); },
         "Enlace no valido a info_c.cue: 2147483647\n"},
        {"cubeta negativa", [] { cambia_i32("hash_c.cue", 233 * HASH_ENTRADA, -512); },
         "Enlace no valido a info_c.cue: -512\n"},
        {"cuenta que se sigue a si misma", [] { cambia_cabeceras_i32(CUENTA_1012, INFO_SIG, CUENTA_1012); },
         "Enlaces en ciclo en info_c.cue: recorrido detenido tras 6 nodos\n"},
        {"primera linea fuera del archivo", [] { cambia_cabeceras_i32(CUENTA_12, INFO_CUEN, 99999); },
         "Enlace no valido a cuentas.cue: 99999\n"},
        {"articulo fuera de art.dta", [] { cambia_lineas_i32(LINEA_1233_C, LINEA_DIR, 6400); },
         "Enlace no valido a art.dta: 6400\n"},
        {"libres de info en ciclo", [] { cambia_cabeceras_i32(LIBRE_2, INFO_SIG, LIBRE_1); },
         "Enlaces en ciclo en info_c.cue: recorrido detenido tras 6 nodos\nFin vacio info [    2052] [    2052]\n"},
        {"primer libre de cuentas fuera del archivo", [] { cambia_i32("cuentas.cue", 0, 6000); },
         "vacio diferentes [    6000] [    4680]\nEnlace no valido a cuentas.cue: 6000\n"},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        copia_todo();
        c.cambia();
        g().limite_teclas = 1000;
        const std::string t = revisa();
        // Exactly one message: a bad link is reported when it is met and its chain ends there,
        // without another attempt on the same link.
        EXPECT_EQ(veces(t, c.linea), 1u) << t;
        EXPECT_NE(t.find("Fin vacio info"), std::string::npos) << t;   // the walk reached its end
    }
}

TEST_F(Cuentas, SinTablaDeCubetas)
{
    struct caso { const char* nombre; void (*cambia)(); std::string esperado; };
    // The two tables are not treated alike: without the first there is nothing to walk, while the
    // second can be replaced by the first. Cut at 100 bytes, the first table keeps bucket 12 and
    // loses 233 and 234, which then differ from the second copy and are reported without showing
    // their accounts.
    const caso casos[] = {
        {"sin hash_c.cue no muestra nada", [] { DeleteFileA("hash_c.cue"); }, ""},
        {"sin hash_c.cr la primera tabla vale por las dos", [] { DeleteFileA("hash_c.cr"); },
         "Leyendo hash_c.cue...\nNo existe hash_c.cr...\n" + sin_cambios().substr(LEYENDO.size())},
        // The buckets that a short table does not hold are empty.
        {"hash_c.cue corto", [] { escribe_archivo("hash_c.cue", lee_archivo("hash_c.cue").substr(0, 100)); },
         LEYENDO + CUENTA_12_TEXTO + CUENTA_1012_TEXTO + "Hash 233 [      -1] [    1540] diferentes\n" +
             "Hash 234 [      -1] [     516] diferentes\n" + VACIOS},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        copia_todo();
        c.cambia();
        EXPECT_EQ(revisa(), c.esperado);
    }
}

/// Helper process: the walk in the current directory, its text to "salida.txt". A file that the
/// walk must have is reported by the critical open, which ends the process.
int revisa_cuentas_ayudante(const std::vector<std::string>&)
{
    usa_plataforma(&plataforma_guion_vexo());
    sin_espera = 1;
    FILE* salida = fopen("salida.txt", "wb");
    {
        // The inner block ends the writer's life before `fclose`, so its destructor runs while the
        // file is still open.
        escritor e(salida);
        revisa_cuentas(e);
    }
    fclose(salida);
    return 0;
}

TEST_F(Cuentas, SinUnArchivoDeLaRevisionElProgramaTermina)
{
    struct caso { const char* falta; std::string escrito; };
    // The text tells how far the walk got: art.dta is opened before the bucket tables are
    // announced, so its absence leaves the output empty, while the other four are opened after
    // both announcements.
    const caso casos[] = {
        {"art.dta", ""}, {"info_c.cue", LEYENDO}, {"info_c.cr", LEYENDO}, {"cuentas.cue", LEYENDO}, {"cuentas.cr", LEYENDO},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.falta);
        copia_todo();
        // The old log is removed so that the checks below cannot pass on a message left by the
        // case before.
        DeleteFileA("error.log");
        DeleteFileA(c.falta);
        // The run takes place in a separate process because the failed open ends it; exit code 3
        // marks that ending, and 0 a complete walk.
        EXPECT_EQ(espera_ayudante(lanza_ayudante("revisa_cuentas", {})), 3u);
        EXPECT_EQ(lee_archivo("salida.txt"), c.escrito);
        const std::string error = lee_archivo("error.log");
        EXPECT_NE(error.find(std::string("No se pudo abrir ") + c.falta), std::string::npos) << error;
        EXPECT_NE(error.find("(_d_cuena, linea "), std::string::npos) << error;
    }
    // The same helper with its files restored must finish and write the full text, which shows
    // that the endings above came from the missing file and not from the helper itself.
    copia_todo();
    EXPECT_EQ(espera_ayudante(lanza_ayudante("revisa_cuentas", {})), 0u);
    EXPECT_EQ(lee_archivo("salida.txt"), sin_cambios());
}

TEST_F(Cuentas, UnArchivoQueCambiaMientrasSeRevisa)
{
    // The point of sale opens account 2012 while the walk runs: its header goes at the end of both
    // copies and joins the chain of bucket 12 after 1012. The walk, which opened the files before,
    // follows the new link and reads it.
    g().antes_de_tecla = [](int n) {
        // The hook runs before each key, and key 0 is the pause at the heading of account 12. The
        // header of 1012 has not been shown yet, so its new link is there in time. Without this
        // check every pause would append another account.
        if (n != 0)
            return;
        std::string h(INFO_TAMANO, '\0');
        for (const char* info : {"info_c.cue", "info_c.cr"}) {
            // The end of the file is the new record's offset, 4 + 6 * 512 = 3076, and it is also
            // on a record boundary, as a link needs.
            const long nueva = static_cast<long>(lee_archivo(info).size());
            escribe_archivo(info, lee_archivo(info) + h);
            cambia_double(info, static_cast<size_t>(nueva) + INFO_CUENTA, 2012);
            // -1 means no lines, and in the next field the end of the chain; the zeros left by the
            // blank record would be links to offset 0, which is not a record.
            cambia_i32(info, nueva + static_cast<long>(INFO_CUEN), -1);
            cambia_i32(info, nueva + static_cast<long>(INFO_SIG), -1);
            // The header must state its own offset, or the walk would report it as being somewhere
            // other than where it says.
            cambia_i32(info, nueva + static_cast<long>(INFO_DIRA), nueva);
            // The link from 1012 is written last, when the record it leads to is complete. 2012
            // leaves 12 on division by 1000, so it belongs to this chain.
            cambia_i32(info, CUENTA_1012 + static_cast<long>(INFO_SIG), nueva);
        }
    };
    std::string esperado = sin_cambios();
    esperado.insert(esperado.find(CUENTA_1012_TEXTO) + strlen(CUENTA_1012_TEXTO),
                    "Desplegando cuenta 2012 $        0.00 [      -1] [      -1] FOL 0\n"
                    "Fin de cuenta [      -1] [      -1]\n\n");
    EXPECT_EQ(revisa(), esperado);
    // An account without lines takes three more keys: its heading, its end and the step to the
    // next header.
    EXPECT_EQ(g().teclas_leidas, TECLAS_IGUALES + 3);
    g().antes_de_tecla = nullptr;
    // Cut by another program: the first read that goes to the disk comes up short, and that is
    // fatal, as for every view.
    copia_todo();
    // The file is cut at 1028 - 100 = 928, inside the record of 1234.5, so the header of account
    // 12, already on screen, is whole and the one of 1012 is gone.
    g().antes_de_tecla = [](int n) {
        if (n == 0)
            corta_archivo("info_c.cue", CUENTA_1012 - 100);
    };
    try {
        revisa();
        // Reached when the walk returns normally, which would mean that the short read went
        // unnoticed.
        ADD_FAILURE() << "la revision no fallo";
    } catch (const falla_fatal& f) {
        EXPECT_EQ(f.mensaje, "Error al leer");
        EXPECT_STREQ(f.fuente, "_d_cuena");
    }
}

TEST_F(Cuentas, LaExportacionDiceLoQueLaRevisionDiceDeUnApuntador)
{
    // A line whose pointer reads another article than the line's: the walk says so, and the
    // export says it in the line's row as well, beside a pointer that reads no article.
    cambia_lineas_i32(LINEA_1233_C, LINEA_DIR, NODO_JUGO);
    // A second kind of fault, on another line: this pointer is past the end of art.dta, so there
    // is no article name to compare and the row must carry the link message.
    cambia_lineas_i32(LINEA_1233_B, LINEA_DIR, 6400);
    archivo_datos lineas, art;
    ASSERT_TRUE(abre_lectura(lineas, "cuentas.cue", "prueba"));
    ASSERT_TRUE(abre_lectura(art, "art.dta", "prueba"));
    vacia();
    exporta_lineas(pantalla(), lineas, art);
    const std::string csv = texto();
    auto errores_de = [&csv](long posicion) {
        // A row is found by its line break, offset and comma together, so the same digits in
        // another column, such as the `sig` of the line before, do not match.
        const size_t inicio = csv.find("\r\n" + std::to_string(posicion) + ",");
        // The text returned for a missing row equals none of the expected values, so a lost row
        // also fails the check that expects an empty error.
        if (inicio == std::string::npos)
            return std::string("(no hay fila)");
        const size_t fin = csv.find("\r\n", inicio + 2);
        const std::string fila = csv.substr(inicio + 2, fin - inicio - 2);
        // The error is the last column, taken after the last comma of the row. This works while
        // the messages contain no comma themselves.
        return fila.substr(fila.rfind(',') + 1);
    };
    EXPECT_EQ(errores_de(LINEA_1233_C), "'JUGO' != 'CAFE'");
    EXPECT_EQ(errores_de(LINEA_1233_B), "Enlace no valido a art.dta: 6400");
    // An undamaged line in the same account has an empty last column: the faults of its neighbours
    // stay in their own rows.
    EXPECT_EQ(errores_de(LINEA_1233_A), "");
}
