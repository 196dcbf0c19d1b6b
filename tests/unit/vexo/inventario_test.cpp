// vexo's inventory and recipe views in one process, on the files written by the installation
// maker (tests/fixtures/vexo/recetas.json, three inventory columns: 1244-byte records): the
// layouts as both sides encode them, each view's text byte for byte, their keys, and what damaged
// files do to them; and the menu commands of the accounts, the inventory and the recipes.
//
// "CAJA1.jnv" (offsets): 0 INSUMOS (division)  1244 CAFE GRANO  2488 @HARINA (deleted)  3732 LECHE
//   4976 VIEJOS (division with layout mark 9)  6220 OCULTO (inside VIEJOS)  7464 VASOS
// "art.dta": 0 BEBIDAS  64 CAFE (recipe, yield 2)  128 AZUCAR (kind 3 without recipe)
//   192 @FLAN (deleted, recipe)  256 CAPUCHINO (layout 2, yield 4)  320 TE (layout 2, yield 0)
//   384 AGUA (no recipe)
// "rela.dta": CAFE 0 (CAFE GRANO 18 in unit 2), 28 (LECHE 0.25 in unit 7), 56 (the article AZUCAR);
//   @FLAN 84; CAPUCHINO 112 (LECHE 1 in unit 1, whose factor is 0); TE 140 (CAFE GRANO 1 in unit 0)
#include <string>
#include <vector>
#include "apoyo_vexo.h"
#include "registros.h"

// Byte offsets of records in CAJA1.jnv: with 1244 bytes a record they are records 0, 1, 3 and 4.
// ARIN_3 is the record size itself, equal to CAFE_GRANO only because that record comes second. A
// layout change must move the offsets and the size together.
constexpr long INSUMOS = 0, CAFE_GRANO = 1244, LECHE = 3732, VIEJOS = 4976, ARIN_3 = 1244;
constexpr long NODO_CAFE = 64, NODO_AZUCAR = 128, NODO_CAPUCHINO = 256;
// Offsets of CAFE's three recipe lines, 28 bytes apart. The damage cases add a field offset such
// as RELA_DIR to them to reach one field of one line.
constexpr long LINEA_CAFE_1 = 0, LINEA_CAFE_2 = 28, LINEA_CAFE_3 = 56;

// Gives each test its own copies of the recipe files and the station whose inventory is CAJA1.jnv.
// A test may damage those copies, run a view with corre() and compare the text; the originals stay
// reachable through fijo().
class Inventario : public EnVexo {
protected:
    void SetUp() override
    {
        EnVexo::SetUp();
        copia_todo();
        config_vexo.campo[CAMPO_DECIMALES] = 2;
        // This value makes tamano_inventario() give 1244, the record size of the fixture. With
        // another value the views would step through CAJA1.jnv at the wrong offsets.
        config_vexo.campo[CAMPO_TERMINALES] = 3;   // columnas_compra as the start-up leaves it
        snprintf(nombre_estacion, sizeof nombre_estacion, "CAJA1");
    }
    void TearDown() override
    {
        // The station name is a global that outlives the fixture, so it is emptied here and does
        // not carry over to a later test.
        nombre_estacion[0] = '\0';
        EnVexo::TearDown();
    }
    // Besides SetUp, loops that damage or delete a file call this at the start of each case, so
    // that the damage of one case is not still there in the next.
    static void copia_todo() { copia_de("recetas", {"art.dta", "cost.dta", "rela.dta", "CAJA1.jnv"}); }
    /// A view from the start, its text.
    std::string corre(vista_fn vista)
    {
        // The old text and the key count are cleared first, so both describe this run alone. The
        // scripted keys in g().teclas are left as they are: a test fills them before the call.
        // With none scripted the view still reads its keys, which are counted, and goes on to its
        // end.
        vacia();
        g().teclas_leidas = 0;
        vista(pantalla());
        return texto();
    }
};

// ------------------------------------------------------------------------------- the layouts

TEST(RegistrosInventario, LoQueEscribeElCreadorDeInstalaciones)
{
    const std::string jnv = lee_archivo(fijo("recetas", "CAJA1.jnv"));
    // An assertion that stops the test, because the copies below read at fixed offsets without
    // checking bounds: a shorter file would be read past its end.
    ASSERT_EQ(jnv.size(), 7u * ARIN_3);
    // The links are byte offsets in the same file, with -1 for none: pad is the parent, her the
    // next sibling and hij the first child. CAFE GRANO's her is 2488, the deleted @HARINA, so a
    // deleted record stays in the chain that leads to LECHE.
    struct item { long donde; const char* nombre; int32_t pad, her, hij; double costo; const char* unidad;
                  double factor_2; int32_t numero; int marca; };
    const item esperados[] = {
        {INSUMOS, "INSUMOS", -1, VIEJOS, CAFE_GRANO, 0, "", 0, 0, 10},
        {CAFE_GRANO, "CAFE GRANO", INSUMOS, 2488, -1, 300, "KG", 1000, 5, 10},
        {LECHE, "LECHE", INSUMOS, -1, -1, 22, "LT", 0, 6, 10},
        {VIEJOS, "VIEJOS", -1, 7464, 6220, 0, "", 0, 0, 9},
    };
    for (const item& e : esperados) {
        SCOPED_TRACE(e.nombre);
        bytes_inv b;
        memcpy(b.data(), jnv.data() + e.donde, b.size());
        const inventario v = decodifica_inv(b);
        EXPECT_STREQ(v.nombre, e.nombre);
        EXPECT_EQ(v.pad, e.pad);
        EXPECT_EQ(v.her, e.her);
        EXPECT_EQ(v.hij, e.hij);
        // What makes a record an item is having no child. VIEJOS therefore still decodes as a
        // division, links included, in spite of its mark 9; it is the tree view that shows it
        // without links.
        EXPECT_EQ(es_item(v), e.hij == -1);
        EXPECT_EQ(v.costo, e.costo);
        EXPECT_STREQ(v.unidad, e.unidad);
        EXPECT_EQ(v.factores[2], e.factor_2);
        EXPECT_EQ(v.numero, e.numero);
        EXPECT_EQ(v.marca_version, e.marca);
    }

    const std::string rela = lee_archivo(fijo("recetas", "rela.dta"));
    ASSERT_EQ(rela.size(), 6 * RELA_TAMANO);
    struct linea { long donde; int16_t tipo; int32_t dir, sig; double cantidad; int16_t unidad; };
    // The line type chooses the file that dir points into: 1 is an offset in CAJA1.jnv, 2 an
    // offset in art.dta. sig is the offset of the recipe's next line, and -1 ends the list.
    const linea lineas[] = {
        {LINEA_CAFE_1, 1, CAFE_GRANO, LINEA_CAFE_2, 18, 2},
        {LINEA_CAFE_2, 1, LECHE, LINEA_CAFE_3, 0.25, 7},
        {LINEA_CAFE_3, 2, NODO_AZUCAR, -1, 1, 0},
    };
    for (const linea& e : lineas) {
        SCOPED_TRACE(e.donde);
        bytes_rela b;
        memcpy(b.data(), rela.data() + e.donde, b.size());
        const rela_dta l = decodifica_rela(b);
        EXPECT_EQ(l.tipo_linea, e.tipo);
        EXPECT_EQ(l.dir, e.dir);
        EXPECT_EQ(l.sig, e.sig);
        EXPECT_EQ(l.cantidad, e.cantidad);
        EXPECT_EQ(l.num_unidad, e.unidad);
    }

    // The yield: in the price record from layout 3 on, in the node itself before.
    const std::string art = lee_archivo(fijo("recetas", "art.dta"));
    const std::string cost = lee_archivo(fijo("recetas", "cost.dta"));
    for (auto [nodo, version, rendimiento] : {std::tuple<long, int, double>{NODO_CAFE, 3, 2}, {NODO_CAPUCHINO, 2, 4}}) {
        SCOPED_TRACE(nodo);
        bytes_art a;
        memcpy(a.data(), art.data() + nodo, a.size());
        const art_dta n = decodifica_art(a);
        bytes_cost c;
        // The node has to be decoded first: its hij locates the price record in cost.dta. Both are
        // then handed to rendimiento_receta, which picks the source of the yield by the node's
        // version.
        memcpy(c.data(), cost.data() + n.hij, c.size());
        EXPECT_EQ(n.version_art, version);
        EXPECT_EQ(rendimiento_receta(n, decodifica_cost(c)), rendimiento);
    }
}

TEST_F(Inventario, ElTamanoDelRegistroSaleDelCampo71)
{
    // The sizes follow 320 + 308 per column: 3 columns give 320 + 924 = 1244, and 200 give 320 +
    // 61600 = 61920. A negative count is taken as 0 columns, so -4 gives 320 rather than a size
    // below the fixed part.
    for (auto [columnas, tamano] : {std::pair<short, long>{3, 1244}, {1, 628}, {0, 320}, {-4, 320}, {200, 61920}}) {
        SCOPED_TRACE(columnas);
        config_vexo.campo[CAMPO_TERMINALES] = columnas;
        EXPECT_EQ(tamano_inventario(), tamano);
    }
}

// ------------------------------------------------------------------------------- file order

static const char INV_DISCO[] =
    "Div: INSUMOS              \n"
    "Art: CAFE GRANO           $     300.00 KG  5\n"
    "Art: LECHE                $      22.00 LT  6\n"
    "\nversion equivocada (9)\n"
    "Div: VIEJOS               \n"
    "Art: OCULTO               $       1.00 PZA 0\n"
    "Art: VASOS                $       1.50 PZA 7\n";

// The same records with the deleted one included and a line of links after each: its own offset in
// brackets, then parent, sibling and child. VIEJOS keeps its links 7464 and 6220 here, because
// this view reads by position and does not need to follow them.
static const char INV_DISCO_TODO[] =
    "Div: INSUMOS              \n"
    "\t\t[     0]      pad:    -1  her:  4976 hij:  1244\n"
    "Art: CAFE GRANO           $     300.00 KG  5\n"
    "\t\t[  1244]      pad:     0  her:  2488 hij:    -1\n"
    "Art: @HARINA              $      18.00 KG  8\n"
    "\t\t[  2488]      pad:     0  her:  3732 hij:    -1\n"
    "Art: LECHE                $      22.00 LT  6\n"
    "\t\t[  3732]      pad:     0  her:    -1 hij:    -1\n"
    "\nversion equivocada (9)\n"
    "Div: VIEJOS               \n"
    "\t\t[  4976]      pad:    -1  her:  7464 hij:  6220\n"
    "Art: OCULTO               $       1.00 PZA 0\n"
    "\t\t[  6220]      pad:  4976  her:    -1 hij:    -1\n"
    "Art: VASOS                $       1.50 PZA 7\n"
    "\t\t[  7464]      pad:    -1  her:    -1 hij:    -1\n";

TEST_F(Inventario, EnOrdenDelArchivo)
{
    struct caso { short borrados; int debug; const char* esperado; int teclas; };
    const caso casos[] = {
        {0, 0, INV_DISCO, 6 + 1},       // a key per record shown, and one after the version message
        {1, 1, INV_DISCO_TODO, 7 + 1},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.debug);
        // Both switches are globals read by the view, so each case sets the two of them and
        // inherits nothing from the case before.
        ver_borrados = c.borrados;
        modo_debug = c.debug;
        EXPECT_EQ(corre(muestra_inv_disco), c.esperado);
        EXPECT_EQ(g().teclas_leidas, c.teclas);
    }
}

TEST_F(Inventario, EnOrdenDelArchivoDeRegistroEnRegistro)
{
    // Three columns: 1244 bytes a record, whatever is cut off after the last whole one.
    const std::string disco(INV_DISCO);
    // The expected text ends before LECHE, since two whole records hold just INSUMOS and CAFE
    // GRANO. Lengths 2488 and 2588 must print the same: the 100 bytes left over are no record.
    const std::string dos = disco.substr(0, disco.find("Art: LECHE"));
    for (long largo : {2 * ARIN_3, 2 * ARIN_3 + 100}) {
        SCOPED_TRACE(largo);
        escribe_archivo("CAJA1.jnv", lee_archivo(fijo("recetas", "CAJA1.jnv")).substr(0, static_cast<size_t>(largo)));
        EXPECT_EQ(corre(muestra_inv_disco), dos);
    }
    // Esc ends the view; the key after the version message is not kept.
    copia_todo();
    // The first three keys answer INSUMOS, CAFE GRANO and LECHE. The first 27 answers the version
    // message and is dropped, so VIEJOS is still shown; the second 27 answers VIEJOS and ends the
    // view before OCULTO.
    g().teclas = {13, 13, 13, 27, 27};
    EXPECT_EQ(corre(muestra_inv_disco), disco.substr(0, disco.find("Art: OCULTO")));
    EXPECT_EQ(g().teclas_leidas, 5);
    DeleteFileA("CAJA1.jnv");
    EXPECT_EQ(corre(muestra_inv_disco), "");
}

// ------------------------------------------------------------------------------- the tree

static const char INV_ARBOL[] =
    "INSUMOS              \n"
    "  CAFE GRANO           $     300.00 KG  5\n"
    "  LECHE                $      22.00 LT  6\n"
    "\nversion equivocada (9)\n"
    "VIEJOS               $       0.00     0\n";

TEST_F(Inventario, ElArbol)
{
    // The division of mark 9 is shown as an item: neither its children nor VASOS after it.
    EXPECT_EQ(corre(vista_arbol_inv), INV_ARBOL);
    // One key for each of the four records shown and one after the version message.
    EXPECT_EQ(g().teclas_leidas, 5);
    ver_borrados = 1;
    modo_debug = 1;
    EXPECT_EQ(corre(vista_arbol_inv),
              "INSUMOS              \n"
              "\t\t[     0]      pad:    -1  her:  4976 hij:  1244\n"
              "  CAFE GRANO           $     300.00 KG  5\n"
              "\t\t[  1244]      pad:     0  her:  2488 hij:    -1\n"
              "  @HARINA              $      18.00 KG  8\n"
              "\t\t[  2488]      pad:     0  her:  3732 hij:    -1\n"
              "  LECHE                $      22.00 LT  6\n"
              "\t\t[  3732]      pad:     0  her:    -1 hij:    -1\n"
              "\nversion equivocada (9)\n"
              "VIEJOS               $       0.00     0\n"
              "\t\t[  4976]      pad:    -1  her:    -1 hij:    -1\n");
}

TEST_F(Inventario, ElArbolConEscYSinArchivo)
{
    g().teclas = {13, 27};   // Esc on CAFE GRANO ends its level; the root goes on
    EXPECT_EQ(corre(vista_arbol_inv), "INSUMOS              \n"
                                      "  CAFE GRANO           $     300.00 KG  5\n"
                                      "\nversion equivocada (9)\n"
                                      "VIEJOS               $       0.00     0\n");
    // Esc on a division of the root stops both ways on: its children are not entered and its
    // siblings are not shown.
    g().teclas = {27};
    EXPECT_EQ(corre(vista_arbol_inv), "INSUMOS              \n");
    // An empty file and one of five bytes are both shorter than a record, and get the same message
    // as a file that does not exist.
    for (const char* contenido : {"", "corto"}) {
        escribe_archivo("CAJA1.jnv", contenido);
        EXPECT_EQ(corre(vista_arbol_inv), "No hay inventarios\n");
    }
    DeleteFileA("CAJA1.jnv");
    EXPECT_EQ(corre(vista_arbol_inv), "No hay inventarios\n");
}

TEST_F(Inventario, ElArbolConEnlacesDanados)
{
    // donde is a record's offset plus that of the link field, and valor the link written there. A
    // link must fall inside the file and on a record boundary: 99999 is past the 8708 bytes, and
    // 628 is inside but no multiple of 1244. Such a link ends only its own level, so VIEJOS is
    // still shown.
    struct caso { const char* nombre; long donde; int32_t valor; const char* esperado; };
    // The cycle is stopped by a count, and the limit matches the file's 7 records. The walk goes
    // through INSUMOS, CAFE GRANO, @HARINA, LECHE, CAFE GRANO, @HARINA and LECHE: hidden @HARINA
    // counts although it is not printed. Unlike a bad link, this stops the whole walk, and VIEJOS
    // is not reached.
    const caso casos[] = {
        {"hermano fuera del archivo", CAFE_GRANO + INV_HER, 99999,
         "INSUMOS              \n"
         "  CAFE GRANO           $     300.00 KG  5\n"
         "  Enlace no valido a CAJA1.jnv: 99999\n"
         "\nversion equivocada (9)\n"
         "VIEJOS               $       0.00     0\n"},
        {"hijo a mitad de un registro", INSUMOS + INV_HIJ, 628,
         "INSUMOS              \n"
         "  Enlace no valido a CAJA1.jnv: 628\n"
         "\nversion equivocada (9)\n"
         "VIEJOS               $       0.00     0\n"},
        {"hermano en ciclo", LECHE + INV_HER, CAFE_GRANO,
         "INSUMOS              \n"
         "  CAFE GRANO           $     300.00 KG  5\n"
         "  LECHE                $      22.00 LT  6\n"
         "  CAFE GRANO           $     300.00 KG  5\n"
         "  LECHE                $      22.00 LT  6\n"
         "Enlaces en ciclo en CAJA1.jnv: recorrido detenido tras 7 nodos\n"},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        copia_todo();
        cambia_i32("CAJA1.jnv", c.donde, c.valor);
        EXPECT_EQ(corre(vista_arbol_inv), c.esperado);
    }
}

// ------------------------------------------------------------------------------- recipes

static const std::string RECETAS = texto_esperado("recetas");

TEST_F(Inventario, LasRecetas)
{
    // CAFE GRANO 18 in unit 2 (factor 1000) with yield 2: 300 x 18 / 1000 / 2. LECHE in unit 7:
    // factor 1. AZUCAR, named by CAFE's last line, is shown after CAFE: the scan goes on after
    // the owner. CAPUCHINO (layout 2) takes its yield 4 from its node, and LECHE's factor of unit
    // 1 is 0, which counts as 1. TE's yield 0 shows as such but divides by 1.
    EXPECT_EQ(corre(muestra_recetas), RECETAS);
    // CAFE takes four keys, for its three lines and its end; AZUCAR, CAPUCHINO and TE take two
    // each.
    EXPECT_EQ(g().teclas_leidas, 4 + 2 + 2 + 2);
    // Checked before the second run, since each run of the view adds its own entry to the diary.
    EXPECT_EQ(diario(), std::vector<std::string>{"Recetas"});
    ver_borrados = 1;
    const std::string t = corre(muestra_recetas);
    // The fragment includes the end of the recipe before and the heading of the one after, which
    // proves that @FLAN comes in file order, between offsets 128 and 256. Its cost is 22 x 0.50 /
    // 1 = 11.00.
    EXPECT_NE(t.find("\tFin de receta\n"
                     "receta de : [192] @FLAN                - 1.000\n"
                     "\t[000084] Inv:        0.50(0)$     11.00 LECHE                [003732]\n"
                     "\tFin de receta\n"
                     "receta de : [256] CAPUCHINO"),
              std::string::npos)
        << t;
}

TEST_F(Inventario, LasRecetasConEsc)
{
    const std::string todo(RECETAS);
    struct caso { const char* nombre; std::deque<int> teclas; std::string esperado; };
    // In the first case Esc answers the line at 28: the line at 56 is skipped, but the recipe's
    // end is still printed and the next recipes follow. Both searches find CAFE's text because it
    // is the first recipe. In the second case the fourth key answers CAFE's end, and there Esc
    // ends the whole view.
    const caso casos[] = {
        {"Esc en una linea termina la receta", {13, 27},
         todo.substr(0, todo.find("\t[000056]")) + todo.substr(todo.find("\tFin de receta\n"))},
        {"Esc en su fin termina la vista", {13, 13, 13, 27}, todo.substr(0, todo.find("receta de : [128]"))},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        g().teclas = c.teclas;
        EXPECT_EQ(corre(muestra_recetas), c.esperado);
    }
}

TEST_F(Inventario, SinLosArchivosDeLasRecetas)
{
    for (const char* falta : {"art.dta", "cost.dta", "rela.dta", "CAJA1.jnv"}) {
        SCOPED_TRACE(falta);
        // Brings back the file deleted in the case before, so that exactly one of the four is
        // absent each time.
        copia_todo();
        DeleteFileA(falta);
        EXPECT_EQ(corre(muestra_recetas), "No se pueden abrir archivos\n");
    }
}

TEST_F(Inventario, RecetasConEnlacesDanados)
{
    // antes is the part of the undamaged text that the damage changes, and ahora what stands in
    // its place; the rest must stay the same, later recipes included. Thus 6400 falls on a 64-byte
    // boundary but past art.dta's seven nodes and costs one line, while a bad price link costs
    // CAFE's whole recipe, heading included. The line cycle goes twice through 0, 28 and 56, and
    // stops at 6, the number of lines in rela.dta.
    struct caso { const char* nombre; const char* archivo; long donde; int32_t valor; std::string antes; std::string ahora; };
    const caso casos[] = {
        // Nothing to read at -1: the line says so and the recipe goes on.
        {"ingrediente en -1", "rela.dta", LINEA_CAFE_2 + RELA_DIR, -1,
         "\t[000028] Inv:        0.25(7)$      2.75 LECHE                [003732]\n", "\tError apuntador a -1\n"},
        {"insumo fuera del inventario", "rela.dta", LINEA_CAFE_1 + RELA_DIR, 99999,
         "\t[000000] Inv:       18.00(2)$      2.70 CAFE GRANO           [001244]\n",
         "Enlace no valido a CAJA1.jnv: 99999\n"},
        {"articulo fuera de art.dta", "rela.dta", LINEA_CAFE_3 + RELA_DIR, 6400,
         "\t[000056] Art:        1.00               AZUCAR               [000128]\n",
         "Enlace no valido a art.dta: 6400\n"},
        {"lineas en ciclo", "rela.dta", LINEA_CAFE_3 + RELA_SIG, LINEA_CAFE_1,
         "\t[000056] Art:        1.00               AZUCAR               [000128]\n",
         "\t[000056] Art:        1.00               AZUCAR               [000128]\n"
         "\t[000000] Inv:       18.00(2)$      2.70 CAFE GRANO           [001244]\n"
         "\t[000028] Inv:        0.25(7)$      2.75 LECHE                [003732]\n"
         "\t[000056] Art:        1.00               AZUCAR               [000128]\n"
         "Enlaces en ciclo en rela.dta: recorrido detenido tras 6 nodos\n"},
        {"primera linea a mitad de un registro", "cost.dta", COST_RECETA, 5,
         "\t[000000] Inv:       18.00(2)$      2.70 CAFE GRANO           [001244]\n"
         "\t[000028] Inv:        0.25(7)$      2.75 LECHE                [003732]\n"
         "\t[000056] Art:        1.00               AZUCAR               [000128]\n",
         "Enlace no valido a rela.dta: 5\n"},
        {"precio fuera de cost.dta", "art.dta", NODO_CAFE + ART_HIJ, 9999,
         "receta de : [64] CAFE                 - 2.000\n"
         "\t[000000] Inv:       18.00(2)$      2.70 CAFE GRANO           [001244]\n"
         "\t[000028] Inv:        0.25(7)$      2.75 LECHE                [003732]\n"
         "\t[000056] Art:        1.00               AZUCAR               [000128]\n"
         "\tFin de receta\n",
         "Enlace no valido a cost.dta: 9999\n"},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        copia_todo();
        cambia_i32(c.archivo, c.donde, c.valor);
        std::string esperado = RECETAS;
        // If antes is not in RECETAS, find gives npos and replace throws, so a case that no longer
        // matches the expected text fails instead of comparing against undamaged output.
        esperado.replace(esperado.find(c.antes), c.antes.size(), c.ahora);
        EXPECT_EQ(corre(muestra_recetas), esperado);
    }
}

// ------------------------------------------------------------------------------- the menu

TEST_F(Inventario, LosComandosDelMenu)
{
    // The account files are added to the recipe files already copied by SetUp, because a single
    // run of the menu goes through both groups of views.
    copia_de("cuentas", {"hash_c.cue", "hash_c.cr", "info_c.cue", "info_c.cr", "cuentas.cue", "cuentas.cr"});
    // The menu choices in the order they are taken. CMD_SALIR has to be the last, as it ends the
    // cycle.
    g().ventanas = {CMD_CUENTAS_DISCO, CMD_CUENTAS_ARBOL, CMD_INV_DISCO, CMD_INV_ARBOL, CMD_RECETAS, CMD_SALIR};
    g().respuestas = {true};
    ciclo_vexo(1, "CAJA1", salida);
    // "Recetas" is there twice because the view writes that entry itself, as it does when run
    // without the menu, in addition to the one for the command.
    EXPECT_EQ(diario(), (std::vector<std::string>{"Cuentas arch", "Cuentas arbol", "Inv arch CAJA1 0", "Inv arbol CAJA1 0",
                                                  "Recetas", "Recetas", "Salir"}));
    const std::string t = texto();
    size_t p = 0;
    for (const char* vista : {"Desplegando info_c en orden del archivo", "Leyendo hash_c.cue...", "Art: CAFE GRANO",
                              "  CAFE GRANO", "receta de : [64] CAFE"}) {
        SCOPED_TRACE(vista);
        // Each search starts where the last one ended: first the view's own text, then the prompt
        // that closes it. The views must therefore appear in menu order, each finished before the
        // next begins. A miss stops the test, since there would be no position to go on from.
        p = t.find(vista, p);
        ASSERT_NE(p, std::string::npos) << t;
        p = t.find("\n\nFin, presione <ENTER>\n", p);
        ASSERT_NE(p, std::string::npos) << t;
    }
}
