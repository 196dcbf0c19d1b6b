// vexo's article views in one process, on "art.dta" and "cost.dta" written by the installation
// maker (tests/fixtures/vexo/catalogo.json): the layouts as both sides encode them, each view's
// text byte for byte, the keys of the tree walk, the XML catalogue read back, and what damaged
// files do to the walks.
//
// The catalogue of the fixture, in file order (offset, record):
//     0 BEBIDAS (division)         64 CALIENTES (division)     128 CAFE
//   192 @TE (deleted)             256 CHOCOLATE               320 @FRIAS (deleted division)
//   384 JUGO (inside @FRIAS)      448 AGUA                    512 POSTRES (empty division)
//   576 PAN & <MIEL>
// BEBIDAS, POSTRES and PAN & <MIEL> are the root level; CALIENTES, @FRIAS and AGUA are the
// children of BEBIDAS; CAFE, @TE and CHOCOLATE those of CALIENTES.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include <mxml.h>
#include "apoyo_vexo.h"
#include "catalogo_mxml.h"
#include "registros.h"

/// Offsets of the fixture's nodes.
enum {
    // Records of art.dta are 64 bytes, so each offset is the record's index times 64: AGUA is the
    // eighth record, 7 * 64 = 448. The two FIN values are the lengths of the files, 10 * 64 = 640
    // and 6 * 74 = 444. Used as a link, either one is the lowest offset past the last record,
    // which makes it the boundary value for the link checks.
    BEBIDAS = 0, CALIENTES = 64, CAFE = 128, TE = 192, CHOCOLATE = 256, FRIAS = 320, JUGO = 384, AGUA = 448,
    POSTRES = 512, PAN = 576, FIN_ART = 640, FIN_COST = 444
};

/// A 32-bit link of "art.dta" changed in place: the field at `campo` of the node at `nodo`.
static void cambia_enlace(int nodo, size_t campo, int32_t valor)
{
    // The change goes to the test's own copy of the catalogue, so a later copia_fijo("catalogo")
    // undoes it. Loops that damage a different field in each pass depend on that copy.
    cambia_i32("art.dta", nodo + static_cast<long>(campo), valor);
}

// Gives each view test an undamaged catalogue and two decimals. The expected texts, such as
// "25.50", hold only with that setting, so a test that changes the decimals sets them again for
// each of its cases.
class Vistas : public EnVexo {
protected:
    void SetUp() override
    {
        EnVexo::SetUp();
        copia_fijo("catalogo");
        config_vexo.campo[CAMPO_DECIMALES] = 2;
    }
};

// ------------------------------------------------------------------------------- the layouts

TEST(Registros, LosNodosQueEscribeElCreadorDeInstalaciones)
{
    // The meaning of `hij` depends on `term`. In a division it is the offset of the first child in
    // art.dta, or -1 when there is none; in an article it is the offset of its price in cost.dta.
    // CHOCOLATE has 148 because its price is the third record of 74 bytes: 2 * 74.
    struct nodo { const char* nombre; int32_t pad, her, hij; int16_t term, num_listado; int32_t clave; uint8_t caja0, caja1; };
    const nodo esperados[] = {
        {"BEBIDAS", -1, POSTRES, CALIENTES, 0, 1, 100, 255, 255},
        {"CALIENTES", BEBIDAS, FRIAS, CAFE, 0, 2, 110, 255, 255},
        {"CAFE", CALIENTES, TE, 0, 2, 3, 111, 1, 3},
        {"@TE", CALIENTES, CHOCOLATE, 74, 2, 4, 112, 255, 255},
        {"CHOCOLATE", CALIENTES, -1, 148, 2, 5, 113, 255, 255},
        {"@FRIAS", BEBIDAS, AGUA, JUGO, 0, 6, 120, 255, 255},
        {"JUGO", FRIAS, -1, 222, 2, 7, 121, 255, 255},
        {"AGUA", BEBIDAS, -1, 296, 2, 8, 130, 255, 255},
        {"POSTRES", -1, PAN, -1, 0, 9, 200, 255, 255},
        {"PAN & <MIEL>", -1, -1, 370, 2, 10, 300, 255, 255},
    };
    // Read from the fixture itself, not from a working copy: this test has no set-up, and it
    // checks what the installation maker wrote.
    const std::string art = lee_archivo(fijo("catalogo", "art.dta"));
    // Has to be an ASSERT: the loop below copies 64 bytes per expected row straight out of the
    // string, so a shorter file would be read past its end.
    ASSERT_EQ(art.size(), sizeof esperados / sizeof esperados[0] * ART_TAMANO);
    for (size_t i = 0; i < sizeof esperados / sizeof esperados[0]; ++i) {
        const nodo& e = esperados[i];
        SCOPED_TRACE(e.nombre);
        bytes_art r;
        memcpy(r.data(), art.data() + i * ART_TAMANO, ART_TAMANO);
        const art_dta a = decodifica_art(r);
        EXPECT_STREQ(a.nombre, e.nombre);
        EXPECT_EQ(a.pad, e.pad);
        EXPECT_EQ(a.her, e.her);
        EXPECT_EQ(a.hij, e.hij);
        EXPECT_EQ(a.term, e.term);
        // The type follows from a threshold, not from one value: below 2 is a division, 2 is an
        // article. The fixture holds just 0 and 2; the sign test further down covers a negative
        // `term`.
        EXPECT_EQ(es_division(a), e.term < 2);
        // Deletion has no flag of its own in the record. The leading '@' of the name is the mark,
        // and the links of a deleted record stay in place, as @FRIAS shows by still leading to
        // JUGO.
        EXPECT_EQ(es_borrado(a), e.nombre[0] == '@');
        EXPECT_EQ(a.num_listado, e.num_listado);
        EXPECT_EQ(a.clave, e.clave);
        EXPECT_EQ(a.cajas_art[0], e.caja0);
        EXPECT_EQ(a.cajas_art[1], e.caja1);
        EXPECT_EQ(a.cajas_art[7], 255);
        EXPECT_EQ(a.version_art, 3);
    }
}

TEST(Registros, LosPreciosQueEscribeElCreadorDeInstalaciones)
{
    // The rows are in the order of cost.dta, which is the order of the articles in art.dta,
    // deleted ones included. `porc` is in hundredths of a percent: 1650 is shown as 16.50% in the
    // views.
    struct precio { double precio, clave_publica; const char* unidad; int16_t porc; double precio_1, precio_2; };
    const precio esperados[] = {
        {25.5, 1001, "TZA", 1600, 22.0, 20.25},     {18.0, 1002, "TZA", 1600, 17.0, 16.0},
        {32.0, 1003, "TZA", 1650, 30.0, 29.5},      {30.0, 1201, "VSO", 1600, 0.0, 0.0},
        {12.0, 1301, "BOT", 0, 11.0, 10.0},         {1234567.891, 3000, "PZA", 800, 1.5, 2.5},
    };
    const std::string cost = lee_archivo(fijo("catalogo", "cost.dta"));
    ASSERT_EQ(cost.size(), sizeof esperados / sizeof esperados[0] * COST_TAMANO);
    for (size_t i = 0; i < sizeof esperados / sizeof esperados[0]; ++i) {
        SCOPED_TRACE(i);
        bytes_cost r;
        memcpy(r.data(), cost.data() + i * COST_TAMANO, COST_TAMANO);
        const cost_dta c = decodifica_cost(r);
        // Exact comparison of doubles is right here, since decoding must carry the eight bytes
        // over unchanged. 1234567.891 keeps its third decimal at this point; rounding to
        // 1234567.89 belongs to the views.
        EXPECT_EQ(c.precio, esperados[i].precio);
        EXPECT_EQ(c.clave_publica, esperados[i].clave_publica);
        EXPECT_STREQ(c.unidad, esperados[i].unidad);
        EXPECT_EQ(c.receta, -1);
        EXPECT_EQ(c.porc_impuesto, esperados[i].porc);
        EXPECT_EQ(c.precio_1, esperados[i].precio_1);
        EXPECT_EQ(c.precio_2, esperados[i].precio_2);
        EXPECT_EQ(c.rendimiento, 1.0);
    }
}

TEST(Registros, UnTextoSinTerminadorSeCortaEnSuCampo)
{
    bytes_art r;
    // With no zero byte anywhere in the record, a decoder that trusted the name to be terminated
    // would run on into the following fields. The decoded name therefore needs room for the whole
    // field plus a terminator of its own, and so does the four-character unit.
    r.fill('X');
    const art_dta a = decodifica_art(r);
    EXPECT_EQ(std::string(a.nombre), std::string(ART_LARGO_NOMBRE, 'X'));
    bytes_cost c;
    c.fill('Y');
    EXPECT_EQ(std::string(decodifica_cost(c).unidad), "YYYY");
}

TEST(Registros, LosEnterosSonLittleEndianConSigno)
{
    bytes_art r{};
    // The low byte comes first: 40 01 00 00 is 0x0140, or 320. FE FF FF FF gives -2 only if the
    // sign is kept, and 00 80 gives -32768.
    const unsigned char her[] = {0xFE, 0xFF, 0xFF, 0xFF};   // -2
    const unsigned char hij[] = {0x40, 0x01, 0x00, 0x00};   // 320
    const unsigned char term[] = {0x00, 0x80};              // -32768
    memcpy(r.data() + ART_HER, her, 4);
    memcpy(r.data() + ART_HIJ, hij, 4);
    memcpy(r.data() + ART_TERM, term, 2);
    const art_dta a = decodifica_art(r);
    EXPECT_EQ(a.her, -2);
    EXPECT_EQ(a.hij, 320);
    EXPECT_EQ(a.term, -32768);
    // Depends on the sign as well: read as unsigned, the same two bytes would be 32768, above the
    // threshold of 2, and the record would pass for an article.
    EXPECT_TRUE(es_division(a));
}

// ------------------------------------------------------------------------------- file order

static const std::string DISCO = texto_esperado("disco");

// Each record is followed by a line with its own offset in brackets and its three raw links. For
// an article, the `hij` shown is therefore an offset in cost.dta, not in art.dta.
static const char DISCO_TODO[] =
    "\n\nDesplegando articulos en orden del archivo\n\n"
    "Div : BEBIDAS               1 100\n"
    "\t\t[     0]      pad:    -1  her:   512 hij:    64\n"
    "Div : CALIENTES             2 110\n"
    "\t\t[    64]      pad:     0  her:   320 hij:   128\n"
    "Art : CAFE                 costo : $      25.50 TZA 16.00%  3 111\n"
    "\t\t[   128]      pad:    64  her:   192 hij:     0\n"
    "Art : @TE                  costo : $      18.00 TZA 16.00%  4 112\n"
    "\t\t[   192]      pad:    64  her:   256 hij:    74\n"
    "Art : CHOCOLATE            costo : $      32.00 TZA 16.50%  5 113\n"
    "\t\t[   256]      pad:    64  her:    -1 hij:   148\n"
    "Div : @FRIAS                6 120\n"
    "\t\t[   320]      pad:     0  her:   448 hij:   384\n"
    "Art : JUGO                 costo : $      30.00 VSO 16.00%  7 121\n"
    "\t\t[   384]      pad:   320  her:    -1 hij:   222\n"
    "Art : AGUA                 costo : $      12.00 BOT 0.00%  8 130\n"
    "\t\t[   448]      pad:     0  her:    -1 hij:   296\n"
    "Div : POSTRES               9 200\n"
    "\t\t[   512]      pad:    -1  her:   576 hij:    -1\n"
    "Art : PAN & <MIEL>         costo : $ 1234567.89 PZA 8.00% 10 300\n"
    "\t\t[   576]      pad:    -1  her:    -1 hij:   370\n";

TEST_F(Vistas, EnOrdenDelArchivo)
{
    // File order ignores the tree. With deleted records hidden, @TE and @FRIAS drop out and 10 - 2
    // = 8 keys remain, because JUGO is still listed although its division is deleted. The tree
    // walk hides JUGO too and reads 7.
    struct caso { short borrados; int debug; const char* esperado; int teclas; };
    const caso casos[] = {
        {0, 0, DISCO.c_str(), 8},        // the deleted ones skipped without a key
        {1, 1, DISCO_TODO, 10},  // every record with its links line
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.borrados);
        vacia();
        // The counter and the settings outlive a pass of the loop, so they are set again before
        // each view; otherwise the second case would count the first one's 8 keys as well.
        g().teclas_leidas = 0;
        ver_borrados = c.borrados;
        modo_debug = c.debug;
        muestra_art_disco(pantalla());
        EXPECT_EQ(texto(), c.esperado);
        EXPECT_EQ(g().teclas_leidas, c.teclas);
    }
}

TEST_F(Vistas, EnOrdenDelArchivoEscTermina)
{
    // The key is read after its record is printed, so the Esc given as third key still leaves CAFE
    // on the screen. 13 and 'x' both go on, which shows that any stop here comes from code 27 and
    // not from an unexpected key.
    g().teclas = {13, 'x', 27};
    muestra_art_disco(pantalla());
    EXPECT_EQ(texto(),
              "\n\nDesplegando articulos en orden del archivo\n\n"
              "Div : BEBIDAS               1 100\n"
              "Div : CALIENTES             2 110\n"
              "Art : CAFE                 costo : $      25.50 TZA 16.00%  3 111\n");
    EXPECT_EQ(g().teclas_leidas, 3);
}

TEST_F(Vistas, EnOrdenDelArchivoSinArchivosNoDiceNada)
{
    // Both files are needed before anything is written: with either one absent not even the
    // heading appears. The tree and the XML catalogue differ here, as they answer "No hay
    // articulos".
    for (const char* falta : {"art.dta", "cost.dta"}) {
        SCOPED_TRACE(falta);
        copia_fijo("catalogo");
        DeleteFileA(falta);
        vacia();
        muestra_art_disco(pantalla());
        EXPECT_EQ(texto(), "");
    }
}

// ------------------------------------------------------------------------------- the tree

static const std::string ARBOL = texto_esperado("arbol");

// Names are indented two spaces per level, while the links lines are not. The offsets rise from 0
// to 576 without a gap because the fixture is stored in the order the tree is walked: a parent,
// its children, then its next sibling.
static const char ARBOL_ENLACES[] =
    "BEBIDAS               1 100\n"
    "\t\t[     0]      pad:    -1  her:   512 hij:    64\n"
    "  CALIENTES             2 110\n"
    "\t\t[    64]      pad:     0  her:   320 hij:   128\n"
    "    CAFE                 $      25.50 TZA 16.00%  3 111\n"
    "\t\t[   128]      pad:    64  her:   192 hij:     0\n"
    "    @TE                  $      18.00 TZA 16.00%  4 112\n"
    "\t\t[   192]      pad:    64  her:   256 hij:    74\n"
    "    CHOCOLATE            $      32.00 TZA 16.50%  5 113\n"
    "\t\t[   256]      pad:    64  her:    -1 hij:   148\n"
    "  @FRIAS                6 120\n"
    "\t\t[   320]      pad:     0  her:   448 hij:   384\n"
    "    JUGO                 $      30.00 VSO 16.00%  7 121\n"
    "\t\t[   384]      pad:   320  her:    -1 hij:   222\n"
    "  AGUA                 $      12.00 BOT 0.00%  8 130\n"
    "\t\t[   448]      pad:     0  her:    -1 hij:   296\n"
    "POSTRES               9 200\n"
    "\t\t[   512]      pad:    -1  her:   576 hij:    -1\n"
    "PAN & <MIEL>         $ 1234567.89 PZA 8.00% 10 300\n"
    "\t\t[   576]      pad:    -1  her:    -1 hij:   370\n";

static const std::string CLAVES = texto_esperado("claves");

TEST_F(Vistas, ElArbolEnSusTresModos)
{
    // The key count tells which nodes were stopped at. With deleted ones hidden it is 7: ten nodes
    // less @TE, @FRIAS and JUGO, the last lost because its division is not entered. With them
    // shown it is 10 in any of the modes, also where a division prints nothing.
    struct caso { int modo; short borrados; short decimales; const char* esperado; int teclas; const char* diario; };
    const caso casos[] = {
        // A deleted division is not descended, but its sibling follows; a deleted article
        // reads no key.
        {0, 0, 2, ARBOL.c_str(), 7, "Articulos arbol "},
        {1, 1, 2, ARBOL_ENLACES, 10, "Articulos arbol Dir"},
        // Divisions print nothing in the key list, but still read their key.
        {2, 1, 2, CLAVES.c_str(), 10, "Articulos arbol Clave"},
        {0, 1, 0, ARBOL_VOLCADO.c_str(), 10, "Articulos arbol "},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.modo);
        vacia();
        // The log has to be removed in each pass, since the check below expects exactly one line
        // in it: the one for the mode just shown.
        DeleteFileA("vexo.log");
        g().teclas_leidas = 0;
        ver_borrados = c.borrados;
        config_vexo.campo[CAMPO_DECIMALES] = c.decimales;
        muestra_arbol_art(pantalla(), c.modo);
        EXPECT_EQ(texto(), c.esperado);
        EXPECT_EQ(g().teclas_leidas, c.teclas);
        EXPECT_EQ(diario(), std::vector<std::string>{c.diario});
    }
}

TEST_F(Vistas, EscEnElArbolTerminaSoloSuNivel)
{
    // Esc ends the list of siblings it is given in, and the walk resumes with the next sibling of
    // the parent. At CAFE it drops @TE and CHOCOLATE but goes on to AGUA; at CALIENTES it drops
    // the children and AGUA, and goes on to POSTRES; at the root nothing is left above. The last
    // row gives seven codes, none of them 27, for the seven visible entries, so the tree comes out
    // whole.
    struct caso { const char* nombre; std::deque<int> teclas; const char* esperado; };
    const caso casos[] = {
        {"Esc en un articulo hondo: sigue el hermano de su division", {13, 13, 27},
         "BEBIDAS               1 100\n"
         "  CALIENTES             2 110\n"
         "    CAFE                 $      25.50 TZA 16.00%  3 111\n"
         "  AGUA                 $      12.00 BOT 0.00%  8 130\n"
         "POSTRES               9 200\n"
         "PAN & <MIEL>         $ 1234567.89 PZA 8.00% 10 300\n"},
        {"Esc en una division: no se entra y su nivel termina", {13, 27},
         "BEBIDAS               1 100\n"
         "  CALIENTES             2 110\n"
         "POSTRES               9 200\n"
         "PAN & <MIEL>         $ 1234567.89 PZA 8.00% 10 300\n"},
        {"Esc en la raiz: termina todo", {27}, "BEBIDAS               1 100\n"},
        {"otras teclas siguen; una gris da dos codigos", {'a', 224, 72, 0, 59, 13, 13}, ARBOL.c_str()},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        vacia();
        // The queue may be shorter than the walk: in the first case three keys are given and AGUA,
        // POSTRES and PAN & <MIEL> still follow, so a key read from the empty queue counts as one
        // that goes on.
        g().teclas = c.teclas;
        muestra_arbol_art(pantalla(), 0);
        EXPECT_EQ(texto(), c.esperado);
    }
}

TEST_F(Vistas, RaizSolaEsUnaLinea)
{
    copia_fijo("raiz_sola");
    muestra_arbol_art(pantalla(), 0);
    EXPECT_EQ(texto(), "UNICA                 1 7\n");
    vacia();
    catalogo_xml(pantalla());
    // Mini-XML ends the text with a line end, and the catalogue adds its own.
    EXPECT_EQ(texto(), "<catalogo><div nombre=\"UNICA\" clave=\"7\" /></catalogo>\n\n");
}

TEST_F(Vistas, SinArticulosLoDice)
{
    // One kind of damage per row. `borra` names a file to delete and `vacia` one to leave with no
    // bytes; a row with neither has art.dta cut instead.
    struct caso { const char* nombre; const char* borra; const char* vacia; };
    const caso casos[] = {
        {"sin art.dta", "art.dta", nullptr},
        {"sin cost.dta", "cost.dta", nullptr},
        {"art.dta vacio", nullptr, "art.dta"},
        {"art.dta sin un registro entero", nullptr, nullptr},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        copia_fijo("catalogo");
        if (c.borra)
            DeleteFileA(c.borra);
        if (c.vacia)
            escribe_archivo(c.vacia, "");
        // 63 bytes is one less than a record, so the file is not empty and yet holds nothing that
        // can be shown. The result must be the same as for an empty file.
        if (!c.borra && !c.vacia)
            escribe_archivo("art.dta", lee_archivo("art.dta").substr(0, 63));
        vacia();
        muestra_arbol_art(pantalla(), 0);
        catalogo_xml(pantalla());
        // The line appears twice because two views ran, the tree and then the catalogue. Both must
        // say it, and the catalogue must not open an XML document first.
        EXPECT_EQ(texto(), "No hay articulos\nNo hay articulos\n");
    }
}

// ------------------------------------------------------------------------------- XML

/// The XML read back by Mini-XML, one element a line (comments too), attributes in order.
static void describe_xml(mxml_node_t* nodo, int nivel, std::string& texto)
{
    texto += std::string(2 * nivel, ' ') + mxmlGetElement(nodo);
    for (int i = 0; i < mxmlElementGetAttrCount(nodo); ++i) {
        const char* nombre = nullptr;
        // The value comes back with its entities already resolved, so "PAN &amp; &lt;MIEL&gt;" in
        // the file reads as PAN & <MIEL> here. Whether the characters were escaped at all has to
        // be checked on the raw text.
        const char* valor = mxmlElementGetAttrByIndex(nodo, i, &nombre);
        texto += std::string(" ") + nombre + "=" + valor;
    }
    texto += "\n";
    // Nodes that are not elements are skipped. The catalogue wraps its lines, and with the opaque
    // callback the white space between two tags may come back as nodes of its own, which would
    // break the comparison.
    for (mxml_node_t* h = mxmlGetFirstChild(nodo); h; h = mxmlGetNextSibling(h))
        if (mxmlGetType(h) == MXML_ELEMENT)
            describe_xml(h, nivel + 1, texto);
}

static std::string lee_xml(const std::string& texto)
{
    // A null result means the text could not be parsed. It is turned into a marker string so that
    // a failed comparison shows it, and so that tests interested only in well-formedness can
    // compare against the marker.
    mxml_node_t* raiz = mxmlLoadString(nullptr, texto.c_str(), MXML_OPAQUE_CALLBACK);
    if (!raiz)
        return "(no es XML)";
    std::string d;
    describe_xml(raiz, 0, d);
    // Deleting the root frees its whole tree. This can be done now because the description was
    // copied into a string of its own.
    mxmlDelete(raiz);
    return d;
}

TEST_F(Vistas, CatalogoXmlConLaListaDePrecios)
{
    // `lista_xml` decides whether the list number counts at all. When it is on, lists 1 and 2 take
    // the record's two extra prices, 22.0 and 20.25 for CAFE; list 3 gives 0.00 and list 0 the
    // main price. When it is off, list 2 still gives 25.50.
    struct caso { short lista_xml, lista; const char* cafe; const char* agua; const char* pan; };
    const caso casos[] = {
        {0, 2, "25.50", "12.00", "1234567.89"},   // field 5 off: the price itself, whatever field 72
        {1, 1, "22.00", "11.00", "1.50"},
        {1, 2, "20.25", "10.00", "2.50"},
        {1, 3, "0.00", "0.00", "0.00"},
        {1, 0, "25.50", "12.00", "1234567.89"},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.lista);
        vacia();
        DeleteFileA("vexo.log");
        config_vexo.campo[CAMPO_LISTA_XML] = c.lista_xml;
        config_vexo.campo[CAMPO_LISTA_PRECIO] = c.lista;
        catalogo_xml(pantalla());
        const std::string x = texto();
        ASSERT_FALSE(x.empty());
        EXPECT_EQ(x.back(), '\n');
        // Neither @TE nor @FRIAS is there, and JUGO is missing along with its division. POSTRES
        // stays as a `div` without children.
        EXPECT_EQ(lee_xml(x), std::string("catalogo\n"
                                          "  div nombre=BEBIDAS clave=100\n"
                                          "    div nombre=CALIENTES clave=110\n"
                                          "      item nombre=CAFE clave=111 clave_publica=1001 precio=") +
                                  c.cafe + " porc_impuesto=16.00\n" +
                                  "      item nombre=CHOCOLATE clave=113 clave_publica=1003 precio=" +
                                  (c.lista_xml && c.lista == 1   ? "30.00"
                                   : c.lista_xml && c.lista == 2 ? "29.50"
                                   : c.lista_xml && c.lista == 3 ? "0.00"
                                                                 : "32.00") +
                                  " porc_impuesto=16.50\n"
                                  "    item nombre=AGUA clave=130 clave_publica=1301 precio=" +
                                  c.agua + " porc_impuesto=0.00\n" +
                                  "  div nombre=POSTRES clave=200\n"
                                  "  item nombre=PAN & <MIEL> clave=300 clave_publica=3000 precio=" +
                                  c.pan + " porc_impuesto=8.00\n");
        // Looks at the raw text, since reading it back undoes the escaping and would not show
        // which form was written.
        EXPECT_NE(x.find("nombre=\"PAN &amp; &lt;MIEL&gt;\""), std::string::npos) << x;
        EXPECT_EQ(diario(), std::vector<std::string>{"Articulos arbol xml"});
    }
}

/// A catalogue built in memory: records of art.dta and cost.dta in the order they are added.
struct catalogo_armado {
    // Images of the two files, zero bytes included. A record's offset is the length of its string
    // just before it is appended, so records can only be added at the end and the offsets already
    // handed out remain good.
    std::string art, cost;
    /// A node; returns its offset. Its links are set later with enlaza.
    long nodo(const char* nombre, int16_t term, int32_t clave)
    {
        const long propio = static_cast<long>(art.size());
        std::string r(ART_TAMANO, '\0');
        // Cut at the field's 20 characters. A name of exactly that length fills the field and
        // leaves no terminator in the record, a case the views must cope with too.
        memcpy(&r[ART_NOMBRE], nombre, std::min(strlen(nombre), static_cast<size_t>(ART_LARGO_NOMBRE)));
        // -1 means "none" in all three links, so a node that is never linked is a complete tree by
        // itself, and the last of a row of siblings needs no special care.
        for (size_t campo : {ART_PAD, ART_HER, ART_HIJ})
            pon(r, campo, int32_t{-1});
        pon(r, ART_TERM, term);
        pon(r, ART_CLAVE, clave);
        art += r;
        return propio;
    }
    long division(const char* nombre, int32_t clave) { return nodo(nombre, 0, clave); }
    /// An article with its price record.
    long articulo(const char* nombre, int32_t clave, double precio, double clave_publica, int16_t porc,
                  double precio_1, double precio_2)
    {
        const long propio = nodo(nombre, ART_TERM_ARTICULO, clave);
        std::string c(COST_TAMANO, '\0');
        pon(c, COST_PRECIO, precio);
        pon(c, COST_CLAVE_PUBLICA, clave_publica);
        pon(c, COST_PORC_IMPUESTO, porc);
        pon(c, COST_PRECIO_1, precio_1);
        pon(c, COST_PRECIO_2, precio_2);
        pon(c, COST_RECETA, int32_t{-1});
        // Must come before the record is appended: at this moment the length of `cost` is the
        // offset the record is about to get. The first article links to 0, the second to 74.
        enlace(propio, ART_HIJ, static_cast<int32_t>(cost.size()));
        cost += c;
        return propio;
    }
    void enlace(long nodo, size_t campo, int32_t valor) { pon(art, static_cast<size_t>(nodo) + campo, valor); }
    /// `hijos` under `padre` (-1: the top level), in order.
    void bajo(long padre, std::initializer_list<long> hijos)
    {
        // The parent points to its first child only; the others hang from one another. For
        // children A, B and C under P the links are P to A, A to B and B to C, C keeps its -1, and
        // all three have P as `pad`. Using -1 for "no previous one" cannot clash with a node,
        // since offsets start at 0.
        long anterior = -1;
        for (long h : hijos) {
            // At the top level there is no record to hold the link to the first child. The walk
            // begins at offset 0, so the first root node has to be the first one added.
            if (anterior == -1 && padre != -1)
                enlace(padre, ART_HIJ, static_cast<int32_t>(h));
            if (anterior != -1)
                enlace(anterior, ART_HER, static_cast<int32_t>(h));
            enlace(h, ART_PAD, static_cast<int32_t>(padre));
            anterior = h;
        }
    }
    // Writes as many bytes as the type of `v` has, so the caller must pass the field's exact type,
    // hence `int32_t{-1}` and the int16_t parameters. A plain int for a 16-bit field would also
    // overwrite the two bytes after it. The bytes go in the machine's own order, which has to be
    // little-endian to match the files.
    template <typename T>
    static void pon(std::string& r, size_t donde, T v) { memcpy(&r[donde], &v, sizeof v); }
};

TEST_F(Vistas, CatalogoXmlIgualAlDeAntesByteAByte)
{
    // Names with every character the XML escapes and of every length up to the field's 20, so
    // that the lines wrap at every column; numbers at their edges: negative, zero, below a cent,
    // the halves of the rounding, large and enormous, and keys at the ends of their range.
    catalogo_armado k;
    const long raiz = k.division("TODO \"&\" <>", 1);
    // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an int,
    // so its negative cannot be written as a plain int literal.
    const long sin_hijos = k.division("VACIA", -2147483647 - 1);
    const long borrada = k.division("@BORRADA", 2147483647);
    const long dentro = k.articulo("@DENTRO", 9, 1.0, 2.0, 100, 3.0, 4.0);
    std::vector<long> articulos;
    // The index runs over this array and reads `nombres` with it, so both must have the same
    // length, 20 at present. A price added here needs a name added there.
    const double precios[] = {0.0, -0.0, -0.004, -0.005, -0.006, 0.005, 0.015, 0.125, 0.375, 2.675, 1.005, -2.5,
                              1234567.885, 1e12 - 0.005, 1e15, -1e15, 9.87654321e17, 1e300, -1e-300, 0.1 + 0.2};
    const char* nombres[] = {"A", "<B>", "C&D", "\"E\"", "F'G", "HHHHHHHHHHHHHHHHHHHH", "&&&&&&&&&&&&&&&&&&&&",
                             "\"\"\"\"\"\"\"\"\"\"", "a b", "", "ZZZZZZZZZZZZZZZZZZZ", "<", ">", "&", "PAN & <MIEL>",
                             "1", "22", "333", "4444", "55555"};
    // Keys run from -10 to 9. The tax takes both ends of its 16 bits: 32767 - i where i is a
    // multiple of 3, otherwise -1 - 1637 * i, which at i = 19 is -31104 and still fits. The two
    // extra prices are taken from the same array, 1 and 7 places further on and wrapping round, so
    // the lists also meet the awkward amounts.
    for (size_t i = 0; i < std::size(precios); ++i)
        articulos.push_back(k.articulo(nombres[i], static_cast<int32_t>(i) - 10, precios[i],
                                       i % 2 ? -precios[i] * 1000 : precios[i] * 1e6,
                                       static_cast<int16_t>(i % 3 ? -1 - 1637 * static_cast<int>(i) : 32767 - static_cast<int>(i)),
                                       precios[(i + 1) % std::size(precios)], precios[(i + 7) % std::size(precios)]));
    k.bajo(-1, {raiz});
    k.bajo(raiz, {sin_hijos, borrada, articulos[0], articulos[1]});
    k.bajo(borrada, {dentro});
    std::vector<long> resto(articulos.begin() + 2, articulos.end());
    // Chained by hand because @DENTRO is already in place as first child: the first of these hangs
    // from it and the rest from one another. These 18 articles are therefore reached only when
    // deleted records are shown; the other pass covers the short tree.
    for (size_t i = 0; i < resto.size(); ++i)   // the rest under the deleted division, after @DENTRO
        k.enlace(i ? resto[i - 1] : dentro, ART_HER, static_cast<int32_t>(resto[i]));
    for (short borrados : {1, 0})
        for (short lista : {0, 1, 2, 3}) {
            SCOPED_TRACE("ver_borrados " + std::to_string(borrados) + ", lista " + std::to_string(lista));
            ver_borrados = borrados;
            config_vexo.campo[CAMPO_LISTA_XML] = static_cast<short>(lista != 0);
            config_vexo.campo[CAMPO_LISTA_PRECIO] = lista;
            // Taken once the catalogue is complete. Appending another record could move the
            // string's buffer and leave these pointers behind.
            const auto* a = reinterpret_cast<const unsigned char*>(k.art.data());
            const auto* c = reinterpret_cast<const unsigned char*>(k.cost.data());
            std::string antes;
            {
                // Each writer gets a pair of archives opened for it alone, in a scope of its own,
                // so the second starts from the beginning and not from wherever the first one
                // stopped reading.
                archivo_datos art, cost;
                abre_en_memoria(art, ARCH_ART, "prueba", a, static_cast<long>(k.art.size()));
                abre_en_memoria(cost, ARCH_COST, "prueba", c, static_cast<long>(k.cost.size()));
                antes = catalogo_mxml::texto(art, cost);
            }
            vacia();
            {
                archivo_datos art, cost;
                abre_en_memoria(art, ARCH_ART, "prueba", a, static_cast<long>(k.art.size()));
                abre_en_memoria(cost, ARCH_COST, "prueba", c, static_cast<long>(k.cost.size()));
                escribe_catalogo_xml(pantalla(), art, cost);
            }
            EXPECT_EQ(texto(), antes);
            // These two checks keep the equality above from passing on an uninteresting text. The
            // root's name must appear escaped, and the text must really wrap.
            EXPECT_NE(antes.find("&quot;&amp;&quot; &lt;&gt;"), std::string::npos) << antes;
            // The catalogue ends in two line ends, so in a text that did not wrap the first '\n'
            // would be at size - 2. Finding it elsewhere means that there is an earlier one.
            EXPECT_NE(antes.find('\n'), antes.size() - 2) << "the lines wrap: " << antes;
        }
    // The fixture and its damaged forms: every note, in the place the walk puts it.
    ver_borrados = 1;
    const std::string fijo_art = lee_archivo("art.dta"), fijo_cost = lee_archivo("cost.dta");
    // Pairs of byte offset and new value. Offset 0 stands for the undamaged file, which is
    // possible because a name starts there and not a link. The others are a child link that starts
    // no record, a sibling link back to the parent, and two price links, one negative and one past
    // the 444 bytes of cost.dta.
    for (const auto& [campo, valor] : std::vector<std::pair<long, int32_t>>{
             {0L, 0}, {CALIENTES + long{ART_HIJ}, 7}, {CAFE + long{ART_HER}, CALIENTES}, {AGUA + long{ART_HIJ}, -2},
             {PAN + long{ART_HIJ}, 9999}}) {
        SCOPED_TRACE(std::to_string(campo) + " <- " + std::to_string(valor));
        std::string art = fijo_art;
        if (campo)
            catalogo_armado::pon(art, static_cast<size_t>(campo), valor);
        const auto* a = reinterpret_cast<const unsigned char*>(art.data());
        const auto* c = reinterpret_cast<const unsigned char*>(fijo_cost.data());
        archivo_datos x1, y1, x2, y2;
        abre_en_memoria(x1, ARCH_ART, "prueba", a, static_cast<long>(art.size()));
        abre_en_memoria(y1, ARCH_COST, "prueba", c, static_cast<long>(fijo_cost.size()));
        const std::string antes = catalogo_mxml::texto(x1, y1);
        abre_en_memoria(x2, ARCH_ART, "prueba", a, static_cast<long>(art.size()));
        abre_en_memoria(y2, ARCH_COST, "prueba", c, static_cast<long>(fijo_cost.size()));
        vacia();
        escribe_catalogo_xml(pantalla(), x2, y2);
        EXPECT_EQ(texto(), antes);
    }
}

TEST_F(Vistas, CatalogoXmlConBorradosLlevaSuArroba)
{
    // With deleted records shown the catalogue holds all ten nodes: @TE among the articles, and
    // @FRIAS entered like any other division, which brings JUGO back.
    ver_borrados = 1;
    catalogo_xml(pantalla());
    EXPECT_EQ(lee_xml(texto()),
              "catalogo\n"
              "  div nombre=BEBIDAS clave=100\n"
              "    div nombre=CALIENTES clave=110\n"
              "      item nombre=CAFE clave=111 clave_publica=1001 precio=25.50 porc_impuesto=16.00\n"
              "      item nombre=@TE clave=112 clave_publica=1002 precio=18.00 porc_impuesto=16.00\n"
              "      item nombre=CHOCOLATE clave=113 clave_publica=1003 precio=32.00 porc_impuesto=16.50\n"
              "    div nombre=@FRIAS clave=120\n"
              "      item nombre=JUGO clave=121 clave_publica=1201 precio=30.00 porc_impuesto=16.00\n"
              "    item nombre=AGUA clave=130 clave_publica=1301 precio=12.00 porc_impuesto=0.00\n"
              "  div nombre=POSTRES clave=200\n"
              "  item nombre=PAN & <MIEL> clave=300 clave_publica=3000 precio=1234567.89 porc_impuesto=8.00\n");
    EXPECT_EQ(g().teclas_leidas, 0);   // the catalogue reads no keys
}

// ------------------------------------------------------------------------------- damaged files

TEST_F(Vistas, UnEnlaceFueraDelArchivoTerminaSuNivelConUnaLinea)
{
    // Each row damages one link. A bad child or sibling link leaves its note at that level's
    // indent, and the walk goes on with the level above. A bad price link replaces only the price:
    // after CAFE's note CHOCOLATE still follows. -1 is the normal end of a list, so -2 is the
    // nearest negative that is an error.
    struct caso { const char* nombre; int nodo; size_t campo; int32_t valor; const char* arbol; const char* nota_xml; };
    const caso casos[] = {
        {"hermano -2", CALIENTES, ART_HER, -2,
         "BEBIDAS               1 100\n"
         "  CALIENTES             2 110\n"
         "    CAFE                 $      25.50 TZA 16.00%  3 111\n"
         "    CHOCOLATE            $      32.00 TZA 16.50%  5 113\n"
         "  Enlace no valido a art.dta: -2\n"
         "POSTRES               9 200\n"
         "PAN & <MIEL>         $ 1234567.89 PZA 8.00% 10 300\n",
         "Enlace no valido a art.dta: -2"},
        {"hijo en el fin del archivo", CALIENTES, ART_HIJ, FIN_ART,
         "BEBIDAS               1 100\n"
         "  CALIENTES             2 110\n"
         "    Enlace no valido a art.dta: 640\n"
         "  AGUA                 $      12.00 BOT 0.00%  8 130\n"
         "POSTRES               9 200\n"
         "PAN & <MIEL>         $ 1234567.89 PZA 8.00% 10 300\n",
         "Enlace no valido a art.dta: 640"},
        {"hermano mas alla del fin", POSTRES, ART_HER, 0x7FFFFFC0,
         "BEBIDAS               1 100\n"
         "  CALIENTES             2 110\n"
         "    CAFE                 $      25.50 TZA 16.00%  3 111\n"
         "    CHOCOLATE            $      32.00 TZA 16.50%  5 113\n"
         "  AGUA                 $      12.00 BOT 0.00%  8 130\n"
         "POSTRES               9 200\n"
         "Enlace no valido a art.dta: 2147483584\n",
         "Enlace no valido a art.dta: 2147483584"},
        {"hermano a mitad de un registro", CAFE, ART_HER, TE + 1,
         "BEBIDAS               1 100\n"
         "  CALIENTES             2 110\n"
         "    CAFE                 $      25.50 TZA 16.00%  3 111\n"
         "    Enlace no valido a art.dta: 193\n"
         "  AGUA                 $      12.00 BOT 0.00%  8 130\n"
         "POSTRES               9 200\n"
         "PAN & <MIEL>         $ 1234567.89 PZA 8.00% 10 300\n",
         "Enlace no valido a art.dta: 193"},
        {"precio en el fin de cost.dta", CAFE, ART_HIJ, FIN_COST,
         "BEBIDAS               1 100\n"
         "  CALIENTES             2 110\n"
         "    CAFE                 Enlace no valido a cost.dta: 444\n"
         "    CHOCOLATE            $      32.00 TZA 16.50%  5 113\n"
         "  AGUA                 $      12.00 BOT 0.00%  8 130\n"
         "POSTRES               9 200\n"
         "PAN & <MIEL>         $ 1234567.89 PZA 8.00% 10 300\n",
         "Enlace no valido a cost.dta: 444"},
        {"precio negativo", AGUA, ART_HIJ, -74,
         "BEBIDAS               1 100\n"
         "  CALIENTES             2 110\n"
         "    CAFE                 $      25.50 TZA 16.00%  3 111\n"
         "    CHOCOLATE            $      32.00 TZA 16.50%  5 113\n"
         "  AGUA                 Enlace no valido a cost.dta: -74\n"
         "POSTRES               9 200\n"
         "PAN & <MIEL>         $ 1234567.89 PZA 8.00% 10 300\n",
         "Enlace no valido a cost.dta: -74"},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Undoes the previous row's damage; without it the errors would add up and the first one
        // would hide the later ones.
        copia_fijo("catalogo");
        cambia_enlace(c.nodo, c.campo, c.valor);
        vacia();
        muestra_arbol_art(pantalla(), 0);
        EXPECT_EQ(texto(), c.arbol);
        vacia();
        catalogo_xml(pantalla());
        const std::string x = texto();
        // In the catalogue the note is an XML comment, so the document around it must still parse;
        // the next check makes sure of that.
        EXPECT_NE(x.find(std::string("<!-- ") + c.nota_xml + " -->"), std::string::npos) << x;
        EXPECT_NE(lee_xml(x), "(no es XML)") << x;
    }
}

TEST_F(Vistas, EnlacesEnCicloDetienenElRecorrido)
{
    // The limit is the number of records, 10. A tree without cycles visits a record at most once,
    // so an eleventh visit proves a cycle. Here eight nodes lead up to AGUA, then BEBIDAS and
    // CALIENTES come round again as the ninth and tenth, and the walk stops as a whole: POSTRES
    // and PAN & <MIEL> are not shown.
    cambia_enlace(AGUA, ART_HER, BEBIDAS);   // the last child of BEBIDAS leads back to it
    ver_borrados = 1;
    muestra_arbol_art(pantalla(), 0);
    EXPECT_EQ(texto(),
              "BEBIDAS               1 100\n"
              "  CALIENTES             2 110\n"
              "    CAFE                 $      25.50 TZA 16.00%  3 111\n"
              "    @TE                  $      18.00 TZA 16.00%  4 112\n"
              "    CHOCOLATE            $      32.00 TZA 16.50%  5 113\n"
              "  @FRIAS                6 120\n"
              "    JUGO                 $      30.00 VSO 16.00%  7 121\n"
              "  AGUA                 $      12.00 BOT 0.00%  8 130\n"
              "  BEBIDAS               1 100\n"
              "    CALIENTES             2 110\n"
              "Enlaces en ciclo en art.dta: recorrido detenido tras 10 nodos\n");
    // One key per node shown; the note about the cycle does not wait for one.
    EXPECT_EQ(g().teclas_leidas, 10);
    vacia();
    catalogo_xml(pantalla());
    const std::string x = texto();
    EXPECT_NE(x.find("<!-- Enlaces en ciclo en art.dta: recorrido detenido tras 10 nodos -->"), std::string::npos) << x;
    EXPECT_NE(lee_xml(x), "(no es XML)") << x;
    // A division that is its own child ends the same way, in every mode.
    copia_fijo("catalogo");
    // Eight nodes come before POSTRES, which is then visited as the ninth and, as its own child,
    // as the tenth. In the key list divisions print nothing, so the missing PAN and the note are
    // what show where the walk ended.
    cambia_enlace(POSTRES, ART_HIJ, POSTRES);
    vacia();
    muestra_arbol_art(pantalla(), 2);
    const std::string t = texto();
    EXPECT_EQ(t.find("PAN"), std::string::npos) << t;   // the walk stopped before the next sibling
    EXPECT_NE(t.find("Enlaces en ciclo en art.dta: recorrido detenido tras 10 nodos\n"), std::string::npos) << t;
}

/// One record of "art.dta" written by this test.
static std::string nodo(const char* nombre, int32_t pad, int32_t her, int32_t hij, int16_t term)
{
    // The record starts as zeros and at most 19 characters are copied, so the name always keeps a
    // terminator, unlike the names of catalogo_armado, which may fill the field. The links are
    // written low byte first by shifting, whatever the machine's order: 320 becomes 40 01 00 00.
    std::string r(ART_TAMANO, '\0');
    strncpy(&r[ART_NOMBRE], nombre, ART_LARGO_NOMBRE - 1);
    for (auto [campo, valor] : {std::pair<size_t, int32_t>{ART_PAD, pad}, {ART_HER, her}, {ART_HIJ, hij}})
        for (int i = 0; i < 4; ++i)
            r[campo + i] = static_cast<char>((static_cast<uint32_t>(valor) >> (8 * i)) & 0xFF);
    // Writes the low byte alone and leaves the high one at zero, which is enough for the 0 and 2
    // passed in this file.
    r[ART_TERM] = static_cast<char>(term);
    return r;
}

TEST_F(Vistas, UnArbolMuyHondoNoAgotaLaPila)
{
    // 100,000 divisions, each the only child of the one before, and an article at the bottom.
    const int hondo = 100000;
    std::string art;
    art.reserve(static_cast<size_t>(hondo) * ART_TAMANO);
    for (int i = 0; i < hondo - 1; ++i)
        art += nodo("D", (i - 1) * 64, -1, (i + 1) * 64, 0);
    // The article's price link is 0, the first record of the fixture's cost.dta. That is CAFE's,
    // and it is where the 1001 and the 25.50 expected below come from.
    art += nodo("FONDO", (hondo - 2) * 64, -1, 0, 2);
    escribe_archivo("art.dta", art);
    muestra_arbol_art(pantalla(), 2);   // the key list: divisions print nothing
    EXPECT_EQ(texto(), "FONDO               \t0\t1001\n");
    // Every division on the way down reads its key although it prints nothing, so the count proves
    // that all 100,000 levels were visited, which the single line of text cannot.
    EXPECT_EQ(g().teclas_leidas, hondo);
    vacia();
    catalogo_xml(pantalla());
    const std::string x = texto();
    EXPECT_NE(x.find("<item nombre=\"FONDO\""), std::string::npos);
    EXPECT_NE(x.find("precio=\"25.50\""), std::string::npos);
    size_t cierres = 0;
    // The closing tags are counted in the text and not read back through lee_xml, because
    // describe_xml calls itself once per level and this tree has 100,000. Each division has a
    // child and so needs a closing tag: hondo - 1 of them.
    for (size_t p = x.find("</div>"); p != std::string::npos; p = x.find("</div>", p + 6))
        ++cierres;
    EXPECT_EQ(cierres, static_cast<size_t>(hondo - 1));
}

TEST_F(Vistas, UnArchivoCortadoMuestraLoQueTiene)
{
    // Leaves 596 bytes: nine whole records and 20 bytes of the tenth. The link 576 points inside
    // the file, yet the tree calls it not valid, so a link is good only if its whole record fits.
    escribe_archivo("art.dta", lee_archivo("art.dta").substr(0, PAN + 20));   // inside the last record
    muestra_arbol_art(pantalla(), 0);
    EXPECT_EQ(texto(),
              "BEBIDAS               1 100\n"
              "  CALIENTES             2 110\n"
              "    CAFE                 $      25.50 TZA 16.00%  3 111\n"
              "    CHOCOLATE            $      32.00 TZA 16.50%  5 113\n"
              "  AGUA                 $      12.00 BOT 0.00%  8 130\n"
              "POSTRES               9 200\n"
              "Enlace no valido a art.dta: 576\n");
    vacia();
    muestra_art_disco(pantalla());   // file order ends at the short read
    // Here nothing is said about the cut. The expected text is the normal list up to the last
    // record's line.
    EXPECT_EQ(texto(), std::string(DISCO).substr(0, std::string(DISCO).find("Art : PAN")));
}

TEST_F(Vistas, UnArchivoAlAzarTerminaSinFalla)
{
    // The seed is fixed, and the standard defines the generator's sequence, so a failure in some
    // pass can be repeated with the same bytes.
    std::mt19937 azar(14);
    for (int vuelta = 0; vuelta < 20; ++vuelta) {
        SCOPED_TRACE(vuelta);
        // One to seven whole records and zero to two stray bytes, so that the ends of the files
        // fall both on and off a record boundary.
        std::string art(64 * (1 + vuelta % 7) + vuelta % 3, '\0'), cost(74 * 5, '\0');
        for (char& c : art)
            c = static_cast<char>(azar());
        for (char& c : cost)
            c = static_cast<char>(azar());
        escribe_archivo("art.dta", art);
        escribe_archivo("cost.dta", cost);
        g().teclas_leidas = 0;
        g().limite_teclas = 64;
        ver_borrados = vuelta % 2;
        modo_debug = 1;
        // Checks only that no exception comes out, falla_fatal included; with random links the
        // texts cannot be predicted. The tree takes its three modes in turn.
        EXPECT_NO_THROW({
            muestra_arbol_art(pantalla(), vuelta % 3);
            muestra_art_disco(pantalla());
            catalogo_xml(pantalla());
        });
    }
}

TEST_F(Vistas, UnArchivoQueSeAcortaMientrasSeVeEsFatal)
{
    // Another program cuts the file while the technician reads the view. The stream still holds
    // what it had read; the first read that goes to the disk (after a seek past a skipped record)
    // comes up short.
    struct caso { const char* nombre; vista_fn vista; const char* archivo; int tecla; long largo; const char* fuente; };
    // Keys are numbered from 0, and hidden records read none. In the first row keys 0 to 3 belong
    // to BEBIDAS, CALIENTES, CAFE and CHOCOLATE; at key 3 art.dta is cut to 384 bytes, @FRIAS is
    // skipped and AGUA at 448 is gone. In the other two, cost.dta is cut to 74 bytes at CAFE's
    // key, and CHOCOLATE's price at 148 is missing.
    const caso casos[] = {
        {"arbol, art.dta antes de AGUA", [](escritor& s) { muestra_arbol_art(s, 0); }, "art.dta", 3, FRIAS + 64, "_d_art2"},
        {"arbol, el precio de CHOCOLATE", [](escritor& s) { muestra_arbol_art(s, 0); }, "cost.dta", 2, 74, "_d_art2"},
        {"disco, el precio de CHOCOLATE", muestra_art_disco, "cost.dta", 2, 74, "_d_art1"},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        copia_fijo("catalogo");
        // Runs before the key is handed over, when the node's line is already on the screen, so
        // the cut falls between two reads of the view. `c` is captured by reference and the hook
        // is replaced in each pass.
        g().antes_de_tecla = [&c](int n) {
            if (n == c.tecla)
                corta_archivo(c.archivo, c.largo);
        };
        g().teclas_leidas = 0;
        // Needed because a view that ended normally would skip the checks in the catch block, and
        // the test would pass without having seen the failure.
        bool fallo = false;
        try {
            c.vista(pantalla());
        } catch (const falla_fatal& f) {
            fallo = true;
            EXPECT_EQ(f.mensaje, "Error al leer");
            EXPECT_STREQ(f.fuente, c.fuente);
            EXPECT_GT(f.linea, 0);
        }
        EXPECT_TRUE(fallo);
        // Keys are numbered from 0, so the one at which the file was cut is number tecla + 1 in
        // the count. An equal count means the view failed before it asked for another.
        EXPECT_EQ(g().teclas_leidas, c.tecla + 1);
    }
}

TEST_F(Vistas, UnPrecioQueLlegaMientrasSeVeSeMuestra)
{
    // The point of sale writes AGUA's price record while the technician reads the list: by the
    // time AGUA is reached its link reads it.
    struct caso { const char* nombre; vista_fn vista; const char* linea; };
    const caso casos[] = {
        {"disco", muestra_art_disco, "Art : AGUA                 costo : $      12.00 BOT 0.00%  8 130\n"},
        {"arbol", [](escritor& s) { muestra_arbol_art(s, 0); }, "  AGUA                 $      12.00 BOT 0.00%  8 130\n"},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        copia_fijo("catalogo");
        const std::string costos = lee_archivo("cost.dta");
        // 296 is 4 * 74, so four price records remain and AGUA's link points exactly at the end of
        // the file. Left like that, the link would be reported as not valid.
        corta_archivo("cost.dta", 296);   // AGUA's record and those after it not written yet
        // The whole file is back at the second key, CALIENTES's, well before AGUA is reached. This
        // passes only if the view judges a price link by the file's length at that moment and not
        // by the length it had when opened.
        g().antes_de_tecla = [&costos](int n) {
            if (n == 1)
                escribe_archivo("cost.dta", costos);
        };
        vacia();
        g().teclas_leidas = 0;
        c.vista(pantalla());
        EXPECT_NE(texto().find(c.linea), std::string::npos) << texto();
    }
}

TEST_F(Vistas, ImportesQueNoCabenNoDesbordan)
{
    // The setting is brought into the range 0 to 15 before use: 40 decimals give 15 and -3 give
    // none, so the last row has the same text as the one with 0.
    struct caso { double valor; short decimales; const char* esperado; };
    // Through the number texts of the utility library: at most 15 decimals, none below 0.
    const caso casos[] = {
        {25.5, 2, "25.50"}, {25.5, 0, "26"}, {-3.26, 1, "-3.3"}, {123456789.0, 0, "123456789"},
        {25.5, 40, "25.500000000000000"}, {25.5, -3, "26"},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.valor);
        config_vexo.campo[CAMPO_DECIMALES] = c.decimales;
        char buffer[100];
        EXPECT_STREQ(texto_dinero(buffer, c.valor), c.esperado);
    }
    // What a damaged record may hold: written in exponent form, within the 100 bytes.
    config_vexo.campo[CAMPO_DECIMALES] = 15;
    // Written out in full, 1e300 would need 301 digits and overrun the buffer. The exponent form
    // starts well before that point: 1e50 with 15 decimals would take 67 characters and fit, but
    // it too must come out in under 40.
    for (double v : {1e300, -1e60, 1e50, std::nan(""), HUGE_VAL}) {
        SCOPED_TRACE(v);
        char buffer[100];
        const std::string t = texto_dinero(buffer, v);
        EXPECT_LT(t.size(), 40u);
        EXPECT_TRUE(t.find('e') != std::string::npos || t.find("nan") != std::string::npos ||
                    t.find("inf") != std::string::npos) << t;
    }
}
