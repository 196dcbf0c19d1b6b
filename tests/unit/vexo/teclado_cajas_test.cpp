// vexo's keyboard and modifier-box views in one process, on the installation maker's fixture
// "ventas": the keys of ff.ff with their editor (one 32-byte key written where it was read), the
// programmed boxes 1.caw to 3.caw with their captions, and the boxes the articles' slots name.
//
// The fixture's keys (32 bytes each): CAFE on Q (type 1), a type 2 on 0, BEBIDAS on the space
// (type 4), ALIMENTOS on the backslash (type 5), a type 3 on scan code 63, a type 0 and a type 9
// (no label) on scan code 0. Its boxes: 1 "Tipo de leche" (CAFE, TE, an item JUGO NARANJA bound
// to JUGO, an unbound item), 2 "Bebidas" (the division BEBIDAS, key 100), 3 "Extras" (MOLLETES);
// there is no box 4. CAFE's slots name boxes 1 and 0 (slots 1 and 8), TE's box 2.
#include <string>
#include "apoyo_ventas.h"
#include "registros.h"

static const char FF[] = "ff.ff";

static const char TECLAS[] =
    "Art Tecla[ 16] : Q, nivel :  1, flags :  0, (0,0) CAFE\n"
    "Clr Tecla[ 10] : 0, nivel :  0, flags :  0, (1,0) \n"
    "Cat Tecla[ 11] :  , nivel :  0, flags :  3, (2,1) BEBIDAS\n"
    "CtD Tecla[ 44] : \\, nivel :  2, flags :  0, (3,1) ALIMENTOS\n"
    "Tll Tecla[ 63] :  , nivel :  0, flags :  0, (4,1) \n"
    "*** Tecla[ 30] : A, nivel :  0, flags :  0, (-1,12) \n"
    "??? Tecla[  0] : ?, nivel :  0, flags :  0, (0,0) \n";

static const char MODIFICADORES[] =
    "\n\nDesplegando modificadores\n\n"
    "[01] Tipo de leche items : 4, color : 3, [2,5]\n"
    "CAFE                                     [000128] 1.500 0.250\n"
    "TE                                       [000256] 0.000 0.000\n"
    "JUGO NARANJA                             [000384] 0.000 0.000\n"
    "\t'JUGO' != 'JUGO NARANJA'\n"
    "SIN AZUCAR                               [-00001] 0.000 0.000\n"
    "[02] Bebidas items : -1, color : 1, [0,0]\n"
    "\tAsociado a division con clave interna 100\n"
    "[03] Extras items : 1, color : 0, [0,0]\n"
    "MOLLETES                                 [000576] 0.000 0.000\n"
    "No se pudo abrir 4.caw\n";

static const char CAJAS[] =
    "\n\nDesplegando cajas descriptivas del archivo\n\n"
    "[     128]  CAFE                \n"
    "\t[1]   1 - Tipo de leche\n"
    "\t[8]   0 - Nueva/Ninguna\n"
    "[     256]  TE                  \n"
    "\t[1]   2 - Bebidas\n";

class Teclado : public EnVentas {};

// ------------------------------------------------------------------------------- keyboard

TEST_F(Teclado, LasTeclasConSuCaracterYSuArticulo)
{
    // The type 2, 3, 0 and 9 keys hold -1 as their node: a read of it would show that link, so
    // their empty names also say that art.dta was not read for them.
    muestra_ff(pantalla());
    EXPECT_EQ(texto(), TECLAS);
    EXPECT_EQ(g().teclas_leidas, 7);
    vacia();
    g().teclas = {13, 27};
    muestra_ff(pantalla());
    EXPECT_EQ(texto(), std::string(TECLAS).substr(0, std::string(TECLAS).find("Cat")));
}

TEST_F(Teclado, SinFfFfNoMuestraNada)
{
    DeleteFileA(FF);
    muestra_ff(pantalla());
    EXPECT_EQ(texto(), "");
}

TEST_F(Teclado, ElEditorEscribeSoloSuTeclaYSigue)
{
    struct caso { const char* nombre; std::deque<std::string> lineas; size_t campo; int64_t valor; size_t ancho; };
    const caso casos[] = {
        {"todo vacio", {"", "", "", "", "", "", ""}, 0, 0, 0},
        {"scan_code 300 guarda 44", {"", "300", "", "", "", "", ""}, FF_SCAN, 44, 1},
        {"tipo -2", {"-2", "", "", "", "", "", ""}, FF_TIPO, -2, 2},
        {"dira", {"", "", "", "", "448", "", ""}, FF_DIRA, 448, 4},
        {"coord y", {"", "", "", "", "", "", "-7"}, FF_Y, -7, 2},
        {"no es numero", {"", "", "x9", "", "", "", ""}, 0, 0, 0},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        copia_instalacion("ventas");
        const std::string antes = lee_archivo(FF);
        g() = guion_vexo();
        g().teclas = {13, 0, 68};   // F10 on the second key
        g().lineas = c.lineas;
        vacia();
        muestra_ff(pantalla());
        const size_t clave = FF_TAMANO;   // the second key's offset
        EXPECT_EQ(lee_archivo(FF), c.ancho ? con_bytes(antes, clave + c.campo, c.valor, c.ancho) : antes);
        // The prompts (a refused answer said after its own), then the key after the written one.
        const std::string rechazo = std::string(c.nombre) == "no es numero" ? "Valor no valido: \"x9\", queda el anterior\n" : "";
        EXPECT_NE(texto().find("Clr Tecla[ 10] : 0, nivel :  0, flags :  0, (1,0) \n"
                               "tipo = 2scan_code = 10flags = 0" + rechazo +
                               "nivel = 0dira = -1coord x.  = 1coord y.  = 0Cat Tecla[ 11]"),
                  std::string::npos)
            << texto();
        EXPECT_EQ(g().teclas_leidas, 8);
    }
}

TEST_F(Teclado, LoImpresoEstaEnPantallaCuandoSeEspera)
{
    // The view's text is held until the technician is asked something: each key is read with its
    // record's line on the screen, each field's line with the field's prompt.
    std::vector<std::string> en_pantalla;
    g().antes_de_tecla = [&](int) { en_pantalla.push_back(texto()); };
    g().antes_de_linea = [&] { en_pantalla.push_back(texto()); };
    g().teclas = {0, 59, 27};   // F1 on the first key, then Esc
    g().lineas = {"", "", "", "", "", "", ""};
    muestra_ff(pantalla());
    const std::string linea_1 = "Art Tecla[ 16] : Q, nivel :  1, flags :  0, (0,0) CAFE\n";
    const std::vector<std::string> esperado = {
        linea_1,
        linea_1 + "tipo = 1",
        linea_1 + "tipo = 1scan_code = 16",
        linea_1 + "tipo = 1scan_code = 16flags = 0",
        linea_1 + "tipo = 1scan_code = 16flags = 0nivel = 1",
        linea_1 + "tipo = 1scan_code = 16flags = 0nivel = 1dira = 128",
        linea_1 + "tipo = 1scan_code = 16flags = 0nivel = 1dira = 128coord x.  = 0",
        linea_1 + "tipo = 1scan_code = 16flags = 0nivel = 1dira = 128coord x.  = 0coord y.  = 0",
        linea_1 + "tipo = 1scan_code = 16flags = 0nivel = 1dira = 128coord x.  = 0coord y.  = 0" +
            "Clr Tecla[ 10] : 0, nivel :  0, flags :  0, (1,0) \n",
    };
    // The first key is read in two codes (0, then 59): both with the same screen.
    ASSERT_EQ(en_pantalla.size(), esperado.size() + 1);
    en_pantalla.erase(en_pantalla.begin() + 1);
    EXPECT_EQ(en_pantalla, esperado);
}

TEST_F(Teclado, UnaTeclaQueNoSePuedeEscribirLoDice)
{
    const std::string antes = lee_archivo(FF);
    g().teclas = {0, 59};
    g().lineas = {"5", "", "", "", "", "", ""};
    falla_fatal f;
    {
        archivo_retenido retenido(FF);
        f = falla_de([&] { muestra_ff(pantalla()); });
    }
    EXPECT_EQ(f.mensaje, "Error al escribir");
    EXPECT_STREQ(f.fuente, "_d_ff");
    EXPECT_EQ(lee_archivo(FF), antes);
}

TEST_F(Teclado, UnaTeclaLigadaFueraDeArtDtaLoDice)
{
    struct caso { int32_t dira; const char* nombre; };
    const caso casos[] = {{-2, "Enlace no valido a art.dta: -2"}, {768, "Enlace no valido a art.dta: 768"},
                          {65, "Enlace no valido a art.dta: 65"}, {0x7FFFFFFF, "Enlace no valido a art.dta: 2147483647"}};
    for (const caso& c : casos) {
        SCOPED_TRACE(c.dira);
        copia_instalacion("ventas");
        cambia_bytes(FF, FF_DIRA, c.dira, 4);
        vacia();
        muestra_ff(pantalla());
        EXPECT_EQ(texto().substr(0, texto().find('\n') + 1),
                  std::string("Art Tecla[ 16] : Q, nivel :  1, flags :  0, (0,0) ") + c.nombre + "\n");
    }
}

// ------------------------------------------------------------------------------- programmed boxes

TEST_F(Teclado, LasCajasProgramadasHastaLaQueFalta)
{
    muestra_modificadores(pantalla());
    EXPECT_EQ(texto(), MODIFICADORES);
    EXPECT_EQ(g().teclas_leidas, 4);   // one per box, the missing one too
}

TEST_F(Teclado, UnaListaQueFaltaConSuTituloNoDetieneLasCajas)
{
    DeleteFileA("2.caw");   // 2.caj stays: the scan goes on with box 3
    muestra_modificadores(pantalla());
    EXPECT_EQ(texto(), std::string(MODIFICADORES).substr(0, std::string(MODIFICADORES).find("[02]")) +
                           "No se pudo abrir 2.caw\n" +
                           std::string(MODIFICADORES).substr(std::string(MODIFICADORES).find("[03]")));
}

TEST_F(Teclado, LasCajasProgramadasSinTituloEscYSinArticulos)
{
    DeleteFileA("3.caj");   // a list without its caption: an empty caption
    g().teclas = {13, 13, 13, 13};
    muestra_modificadores(pantalla());
    EXPECT_NE(texto().find("[03]  items : 1, color : 0, [0,0]\n"), std::string::npos) << texto();
    vacia();
    g().teclas = {27};   // Esc after box 1
    muestra_modificadores(pantalla());
    EXPECT_EQ(texto(), std::string(MODIFICADORES).substr(0, std::string(MODIFICADORES).find("[02]")));
    DeleteFileA("art.dta");
    vacia();
    muestra_modificadores(pantalla());
    EXPECT_EQ(texto(), "\n\nDesplegando modificadores\n\n");
}

TEST_F(Teclado, UnaListaCortaODanadaLoDice)
{
    struct caso { const char* nombre; const char* lista; size_t largo; int64_t valor; size_t donde; const char* linea; };
    const caso casos[] = {
        {"cabecera cortada", "1.caw", 5, 0, 0, "\tLista 1.caw incompleta\n"},
        {"sin la clave de la division", "2.caw", 10, 0, 0, "\tLista 2.caw incompleta\n"},
        {"anuncia 30 items", "3.caw", 0, 30, CAW_ITEMS, "MOLLETES                                 [000576] 0.000 0.000\n"
                                                       "\tLista 3.caw incompleta\n"},
        {"item fuera de art.dta", "3.caw", 0, 7680, CAW_CABEZA + ITEM_ART, "\tEnlace no valido a art.dta: 7680\n"},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        copia_instalacion("ventas");
        if (c.largo)
            escribe_archivo(c.lista, lee_archivo(c.lista).substr(0, c.largo));
        else
            cambia_bytes(c.lista, c.donde, c.valor, c.donde == CAW_ITEMS ? 2 : 4);
        vacia();
        muestra_modificadores(pantalla());
        EXPECT_NE(texto().find(c.linea), std::string::npos) << texto();
        EXPECT_NE(texto().find("No se pudo abrir 4.caw\n"), std::string::npos) << texto();
    }
}

// ------------------------------------------------------------------------------- assigned boxes

TEST_F(Teclado, LasCajasDeCadaArticulo)
{
    muestra_cajas(pantalla());
    EXPECT_EQ(texto(), CAJAS);
    EXPECT_EQ(g().teclas_leidas, 2);   // nodes without boxes read no key
    // A slot that names a box without its caption file, and a slot of 0 (no box).
    cambia_bytes("art.dta", 128 + ART_CAJAS + 1, 6, 1);
    cambia_bytes("art.dta", 128 + ART_CAJAS + 2, 0, 1);
    vacia();
    muestra_cajas(pantalla());
    EXPECT_NE(texto().find("\t[1]   1 - Tipo de leche\n\t[2]   5 - Sin Uso\n\t[3]  -1 - No valida\n"), std::string::npos)
        << texto();
}

TEST_F(Teclado, LasCajasDeArticulosBorradosSoloConB)
{
    cambia_bytes("art.dta", 256, '@', 1);   // TE deleted
    muestra_cajas(pantalla());
    EXPECT_EQ(texto().find("TE"), std::string::npos) << texto();
    ver_borrados = 1;
    vacia();
    muestra_cajas(pantalla());
    EXPECT_NE(texto().find("[     256]  @E                  \n\t[1]   2 - Bebidas\n"), std::string::npos) << texto();
    DeleteFileA("art.dta");
    vacia();
    muestra_cajas(pantalla());
    EXPECT_EQ(texto(), "");
}

TEST_F(Teclado, LosTitulosDeLasCajas)
{
    escribe_archivo("7.caj", std::string(120, 'T') + "\r\nsegunda\r\n");
    escribe_archivo("8.caj", "");
    const std::vector<std::string> t = titulos_cajas();
    ASSERT_EQ(t.size(), 1000u);
    EXPECT_EQ(t[0], "Nueva/Ninguna");
    EXPECT_EQ(t[1], "Tipo de leche");
    EXPECT_EQ(t[4], "Sin Uso");
    EXPECT_EQ(t[7], std::string(98, 'T'));   // at most 98 characters
    EXPECT_EQ(t[8], "");
    EXPECT_EQ(t[999], "Sin Uso");
}
