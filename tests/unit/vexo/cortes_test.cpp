// vexo's sales views in one process, on the installation maker's fixture "ventas": the day's
// accumulators of CAJA1.ven beside art.dta as a tree and in file order, their editor writing one
// record at its own offset, the paid tables of mesper.dta and the movements of cliente.dta; each
// text byte for byte, every edited file compared whole.
//
// The fixture's sales file, one accumulator per node of art.dta (offset, name, amount):
//     0 BEBIDAS (division)      128 CALIENTES (division)   256 CAFE 75.00
//   384 @CAFE (deleted; XCAFE in art.dta)                   512 TI 37.00 (TE in art.dta)
//   640 FRIAS (division)        768 JUGO 60.25             896 REFRESCO
//  1024 ALIMENTOS (division)   1152 MOLLETES 55.50        1280 ENCHILADAS   1408 POSTRE 100.00
#include <cmath>
#include <string>
#include <vector>
#include "apoyo_ventas.h"
#include "registros.h"

/// Offsets of the fixture's accumulators.
constexpr size_t BEBIDAS = 0, CALIENTES = 128, CAFE = 256, XCAFE = 384, TE = 512, FRIAS = 640, MOLLETES = 1152,
                 POSTRE = 1408;

static const char VEN[] = "CAJA1.ven";

/// The codes of F5 and F1 as the console gives them.
static const std::deque<int> F5 = {0, 63};

/// The key script: `antes` keys of Enter, then the keys `k`.
static std::deque<int> teclas(int antes, std::deque<int> k)
{
    std::deque<int> t(static_cast<size_t>(antes), 13);
    t.insert(t.end(), k.begin(), k.end());
    return t;
}

/// The tree from FRIAS on, without the total.
static const std::string DESDE_FRIAS =
    "  Diario: FRIAS                      0.000 $       0.00\n"
    "    Diario: JUGO                       2.500 $      60.25\n"
    "    Diario: REFRESCO                   0.000 $       0.00\n"
    "Diario: ALIMENTOS                  0.000 $       0.00\n"
    "  Diario: MOLLETES                   1.000 $      55.50\n"
    "  Diario: ENCHILADAS                 0.000 $       0.00\n"
    "Diario: POSTRE                     4.000 $     100.00\n";

static const std::string ARBOL = "Diario: BEBIDAS                    0.000 $       0.00\n"
                                 "  Diario: CALIENTES                  0.000 $       0.00\n"
                                 "    Diario: CAFE                       3.000 $      75.00\n"
                                 "\n"
                                 "\t [   512] acumula(TI) != de art(TE)\n"
                                 "    Diario: TI                         2.000 $      37.00\n" +
                                 DESDE_FRIAS + "Diario    = 328\n";

static const char ARBOL_TODO[] =
    "Diario: BEBIDAS                    0.000 $       0.00\n"
    "\t\t[     0]      pad:    -1  her:  1024 hij:   128 term = 0\n"
    "  Diario: CALIENTES                  0.000 $       0.00\n"
    "\t\t[   128]      pad:     0  her:   640 hij:   256 term = 0\n"
    "    Diario: CAFE                       3.000 $      75.00\n"
    "\t\t[   256]      pad:   128  her:   384 hij:    -1 term = 2\n"
    "    Diario: @CAFE                      1.000 $      25.00\n"
    "\t\t[   384]      pad:   128  her:   512 hij:    -1 term = 2\n"
    "\n"
    "\t [   512] acumula(TI) != de art(TE)\n"
    "    Diario: TI                         2.000 $      37.00\n"
    "\t\t[   512]      pad:   128  her:    -1 hij:    -1 term = 2\n"
    "  Diario: FRIAS                      0.000 $       0.00\n"
    "\t\t[   640]      pad:     0  her:    -1 hij:   768 term = 0\n"
    "    Diario: JUGO                       2.500 $      60.25\n"
    "\t\t[   768]      pad:   640  her:   896 hij:    -1 term = 2\n"
    "    Diario: REFRESCO                   0.000 $       0.00\n"
    "\t\t[   896]      pad:   640  her:    -1 hij:    -1 term = 2\n"
    "Diario: ALIMENTOS                  0.000 $       0.00\n"
    "\t\t[  1024]      pad:    -1  her:  1408 hij:  1152 term = 0\n"
    "  Diario: MOLLETES                   1.000 $      55.50\n"
    "\t\t[  1152]      pad:  1024  her:  1280 hij:    -1 term = 2\n"
    "  Diario: ENCHILADAS                 0.000 $       0.00\n"
    "\t\t[  1280]      pad:  1024  her:    -1 hij:    -1 term = 2\n"
    "Diario: POSTRE                     4.000 $     100.00\n"
    "\t\t[  1408]      pad:    -1  her:    -1 hij:    -1 term = 2\n"
    "Diario    = 353\n";

/// The records of the file-order view from BEBIDAS to MOLLETES (the first ten), deleted ones too.
/// The file-order view's first three records, and the seven after the deleted @CAFE.
static const std::string DISCO_INICIO = "Diario: BEBIDAS                     0.00 $       0.00\n"
                                        "Diario: CALIENTES                   0.00 $       0.00\n"
                                        "Diario: CAFE                        3.00 $      75.00\n";
static const std::string DISCO_TI_A_MOLLETES = "\n"
                                               "\t [   512] acumula(TI) != de art(TE)\n"
                                               "Diario: TI                          2.00 $      37.00\n"
                                               "Diario: FRIAS                       0.00 $       0.00\n"
                                               "Diario: JUGO                        2.50 $      60.25\n"
                                               "Diario: REFRESCO                    0.00 $       0.00\n"
                                               "Diario: ALIMENTOS                   0.00 $       0.00\n"
                                               "Diario: MOLLETES                    1.00 $      55.50\n";

/// The first ten records, the deleted one too.
static const std::string DISCO_DIEZ =
    DISCO_INICIO + "Diario: @CAFE                       1.00 $      25.00\n" + DISCO_TI_A_MOLLETES;

/// Every record but the deleted one, and the total.
static const std::string DISCO = DISCO_INICIO + DISCO_TI_A_MOLLETES +
                                 "Diario: ENCHILADAS                  0.00 $       0.00\n"
                                 "Diario: POSTRE                      4.00 $     100.00\n"
                                 "Diario    = 328\n";

/// The prompts of the editor for CAFE as read (the typed lines are echoed by lee_string, not here).
static const char PROMPTS_CAFE[] =
    "\tDiario\n"
    "noma = CAFE                apad = 128aher = 384ahij = -1term = 2prec = 75.000000cant = 3.000000";

/// The tree after the level of CALIENTES ended at CAFE (CAFE's amount in the total).
static const std::string TRAS_CALIENTES = DESDE_FRIAS + "Diario    = 291\n";

class Cortes : public EnVentas {};

// ------------------------------------------------------------------------------- the layout

TEST_F(Cortes, ElAcumuladorQueEscribeElCreadorDeInstalaciones)
{
    const std::string ven = lee_archivo(VEN);
    ASSERT_EQ(ven.size(), 12 * VEN_TAMANO);
    ASSERT_EQ(lee_archivo("art.dta").size(), 12 * ART_TAMANO);
    bytes_ven r;
    memcpy(r.data(), ven.data() + CAFE, VEN_TAMANO);
    const acumula a = decodifica_acumula(r);
    EXPECT_STREQ(a.noma, "CAFE");
    EXPECT_EQ(a.apad, CALIENTES);
    EXPECT_EQ(a.aher, XCAFE);
    EXPECT_EQ(a.ahij, -1);
    EXPECT_EQ(a.term, 2);
    EXPECT_EQ(a.prec, 75.0);
    EXPECT_EQ(a.cant, 3.0);
    memcpy(r.data(), ven.data() + BEBIDAS, VEN_TAMANO);
    EXPECT_EQ(decodifica_acumula(r).ahij, CALIENTES);
}

// ------------------------------------------------------------------------------- the tree

TEST_F(Cortes, ElArbolConSusNombresYElTotalDelDia)
{
    struct caso { int debug; short borrados; const char* esperado; int teclas; const char* diario; };
    const caso casos[] = {
        // @CAFE is deleted (its first byte), but raises no name message beside XCAFE; TI does.
        {0, 0, ARBOL.c_str(), 11, "Cortes arbol CAJA1  "},
        {1, 1, ARBOL_TODO, 12, "Cortes arbol CAJA1 Dir "},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.debug);
        vacia();
        DeleteFileA("vexo.log");
        g().teclas_leidas = 0;
        modo_debug = c.debug;
        ver_borrados = c.borrados;
        muestra_cortes_arbol(pantalla());
        EXPECT_EQ(texto(), c.esperado);
        EXPECT_EQ(g().teclas_leidas, c.teclas);
        EXPECT_EQ(diario(), std::vector<std::string>{c.diario});
    }
}

TEST_F(Cortes, EscEnElArbolTerminaSuNivel)
{
    g().teclas = {13, 13, 27};   // Esc on CAFE: TI is not shown, FRIAS follows
    muestra_cortes_arbol(pantalla());
    EXPECT_EQ(texto(), std::string("Diario: BEBIDAS                    0.000 $       0.00\n"
                                   "  Diario: CALIENTES                  0.000 $       0.00\n"
                                   "    Diario: CAFE                       3.000 $      75.00\n") +
                           TRAS_CALIENTES);
}

TEST_F(Cortes, SinArchivosLoDice)
{
    struct caso { const char* borra; vista_fn vista; const char* esperado; };
    const caso casos[] = {
        {VEN, muestra_cortes_arbol, "\nError al abrir archivos\nDiario    = 0\n"},
        {"art.dta", muestra_cortes_arbol, "\nError al abrir archivos\nDiario    = 0\n"},
        {VEN, vista_cortes_disco, "\nError al abrir archivo\n"},
        {"art.dta", vista_cortes_disco, "\nError al abrir archivo\n"},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.borra);
        copia_instalacion("ventas");
        DeleteFileA(c.borra);
        vacia();
        c.vista(pantalla());
        EXPECT_EQ(texto(), c.esperado);
    }
}

// ------------------------------------------------------------------------------- the editor

TEST_F(Cortes, EditarAherAMenosUnoTerminaElNivel)
{
    const std::string antes = lee_archivo(VEN);
    g().teclas = teclas(2, F5);
    g().lineas = {"", "", "-1", "", "", "", ""};
    muestra_cortes_arbol(pantalla());
    EXPECT_EQ(texto(), std::string("Diario: BEBIDAS                    0.000 $       0.00\n"
                                   "  Diario: CALIENTES                  0.000 $       0.00\n"
                                   "    Diario: CAFE                       3.000 $      75.00\n") +
                           PROMPTS_CAFE + TRAS_CALIENTES);
    EXPECT_EQ(lee_archivo(VEN), con_bytes(antes, CAFE + VEN_AHER, -1, 4));   // the one field, nothing else
    EXPECT_EQ(std::count(g().hechos.begin(), g().hechos.end(), "linea "), 7);
}

TEST_F(Cortes, RespuestasVaciasReescribenElRegistroIgual)
{
    // In both views F5 on CAFE with seven empty answers: the file stays byte for byte. A NaN in
    // its amount is what verifica_double normalises: that field alone comes back as 0.
    struct caso { const char* nombre; vista_fn vista; int antes; };
    const caso casos[] = {
        {"arbol", muestra_cortes_arbol, 2},
        {"disco", vista_cortes_disco, 2},
    };
    for (const caso& c : casos) {
        for (bool nan : {false, true}) {
            SCOPED_TRACE(std::string(c.nombre) + (nan ? " con NaN" : ""));
            copia_instalacion("ventas");
            if (nan)
                cambia_double(VEN, CAFE + VEN_PREC, std::nan(""));
            const std::string antes = lee_archivo(VEN);
            g() = guion_vexo();
            g().teclas = teclas(c.antes, F5);
            g().lineas = {"", "", "", "", "", "", ""};
            vacia();
            c.vista(pantalla());
            EXPECT_EQ(lee_archivo(VEN), nan ? con_bytes(antes, CAFE + VEN_PREC, 0, 8) : antes);
            // The editor shows the value as normalised before it.
            EXPECT_NE(texto().find(nan ? "prec = 0.000000cant" : "prec = 75.000000cant"), std::string::npos) << texto();
        }
    }
}

TEST_F(Cortes, CadaCampoEditadoVaASuLugar)
{
    const std::string antes = lee_archivo(VEN);
    g().teclas = teclas(2, F5);
    g().lineas = {"CAFE OLLA", "129", "384", "-1", "3", "80.5", "3.25"};
    muestra_cortes_arbol(pantalla());
    std::string esperado = con_bytes(antes, CAFE + VEN_APAD, 129, 4);
    esperado = con_bytes(esperado, CAFE + VEN_TERM, 3, 2);
    double prec = 80.5, cant = 3.25;
    int64_t p, q;
    memcpy(&p, &prec, 8);
    memcpy(&q, &cant, 8);
    esperado = con_bytes(con_bytes(esperado, CAFE + VEN_PREC, p, 8), CAFE + VEN_CANT, q, 8);
    esperado.replace(CAFE + VEN_NOMA, 10, std::string("CAFE OLLA\0", 10));
    EXPECT_EQ(lee_archivo(VEN), esperado);
}

TEST_F(Cortes, UnaRespuestaQueNoEsNumeroSeRechazaYNoSePierdeNada)
{
    const std::string antes = lee_archivo(VEN);
    g().teclas = teclas(2, F5);
    g().lineas = {"", "12x", "", "abc", "", "1e400", "nan"};   // apad, ahij, prec and cant refused
    muestra_cortes_arbol(pantalla());
    const std::string t = texto();
    for (const char* malo : {"\"12x\"", "\"abc\"", "\"1e400\"", "\"nan\""})
        EXPECT_NE(t.find(std::string("Valor no valido: ") + malo + ", queda el anterior\n"), std::string::npos) << t;
    EXPECT_EQ(lee_archivo(VEN), antes);   // written back as it was
}

TEST_F(Cortes, EscEnUnaRespuestaNoEscribeNada)
{
    const std::string antes = lee_archivo(VEN);
    g().teclas = teclas(2, F5);
    g().lineas = {"OTRO", "\x1b"};   // the name typed, then Esc at apad
    muestra_cortes_arbol(pantalla());
    EXPECT_NE(texto().find("Edicion cancelada: no se escribio nada\n"), std::string::npos);
    EXPECT_EQ(lee_archivo(VEN), antes);
    EXPECT_NE(texto().find("Diario    = 328\n"), std::string::npos);   // the walk went on as it was
}

TEST_F(Cortes, UnaEscrituraNegadaLoDiceYDejaElArchivoComoEstaba)
{
    // The point of sale holds the sales file letting others only read it: the view still shows
    // it (opened for reading), and the correction fails as a whole, reported, the file untouched.
    const std::string antes = lee_archivo(VEN);
    struct caso { const char* nombre; vista_fn vista; const char* fuente; };
    const caso casos[] = {{"arbol", muestra_cortes_arbol, "_d_cor1"}, {"disco", vista_cortes_disco, "_d_cor2"}};
    for (const caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        g() = guion_vexo();
        g().teclas = teclas(2, F5);
        g().lineas = {"NUEVO", "", "", "", "", "1", "1"};
        falla_fatal f;
        {
            archivo_retenido retenido(VEN);
            ASSERT_NE(retenido.h, INVALID_HANDLE_VALUE);
            vacia();
            f = falla_de([&] { c.vista(pantalla()); });
        }
        EXPECT_EQ(f.mensaje, "Error al escribir");
        EXPECT_STREQ(f.fuente, c.fuente);
        EXPECT_NE(texto().find("Diario: CAFE"), std::string::npos);   // shown before
        EXPECT_EQ(lee_archivo(VEN), antes);
    }
}

// ------------------------------------------------------------------------------- file order

TEST_F(Cortes, EnOrdenDelArchivoConLoQueQuedaSinLeer)
{
    struct caso { const char* nombre; size_t ven, art; short borrados; std::deque<int> teclas; std::string esperado; };
    const caso casos[] = {
        {"completo", 12, 12, 0, {}, DISCO},
        // 10 accumulators beside 12 nodes: the day total counts each record once.
        {"10 ventas y 12 articulos", 10, 12, 1, {},
         DISCO_DIEZ + "Articulos No llego al fin !\nDiario    = 253\n"},
        // The eleventh accumulator has no node beside it: it is not shown; the twelfth was not read.
        {"12 ventas y 10 articulos", 12, 10, 1, {},
         DISCO_DIEZ + "Diario No llego al fin !\nDiario    = 253\n"},
        // The last accumulator has no node beside it, and nothing follows it: neither file holds
        // a record past the last one read.
        {"11 ventas y 10 articulos", 11, 10, 1, {}, DISCO_DIEZ + "Diario    = 253\n"},
        {"Esc en CAFE", 12, 12, 0, {13, 13, 27},
         DISCO_INICIO + "Diario No llego al fin !\nArticulos No llego al fin !\nDiario    = 75\n"},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        copia_instalacion("ventas");
        escribe_archivo(VEN, lee_archivo(VEN).substr(0, c.ven * VEN_TAMANO));
        escribe_archivo("art.dta", lee_archivo("art.dta").substr(0, c.art * ART_TAMANO));
        g() = guion_vexo();
        g().teclas = c.teclas;
        ver_borrados = c.borrados;
        vacia();
        vista_cortes_disco(pantalla());
        EXPECT_EQ(texto(), c.esperado);
    }
}

TEST_F(Cortes, EnOrdenDelArchivoConEnlaces)
{
    modo_debug = 1;
    escribe_archivo(VEN, lee_archivo(VEN).substr(0, 3 * VEN_TAMANO));
    vista_cortes_disco(pantalla());
    EXPECT_EQ(texto(),
              "Diario: BEBIDAS                     0.00 $       0.00\n"
              "\t\t[     0]      pad:    -1  her:  1024 hij:   128 term = 0\n"
              "Diario: CALIENTES                   0.00 $       0.00\n"
              "\t\t[   128]      pad:     0  her:   640 hij:   256 term = 0\n"
              "Diario: CAFE                        3.00 $      75.00\n"
              "\t\t[   256]      pad:   128  her:   384 hij:    -1 term = 2\n"
              "Articulos No llego al fin !\n"
              "Diario    = 75\n");
}

TEST_F(Cortes, EnOrdenDelArchivoLaCorreccionVaASuLugarYSigue)
{
    // F1 on TI (after the hidden @CAFE): its name becomes TE; the walk reads FRIAS next.
    const std::string antes = lee_archivo(VEN);
    g().teclas = teclas(3, {0, 59});
    g().lineas = {"TE", "", "", "", "", "", ""};
    vista_cortes_disco(pantalla());
    std::string esperado = antes;
    esperado.replace(TE + VEN_NOMA, 3, std::string("TE\0", 3));
    EXPECT_EQ(lee_archivo(VEN), esperado);
    const std::string t = texto();
    EXPECT_NE(t.find("cant = 2.000000Diario: FRIAS"), std::string::npos) << t;
    EXPECT_NE(t.find("Diario    = 328\n"), std::string::npos) << t;
}

// ------------------------------------------------------------------------------- damaged files

TEST_F(Cortes, EnlacesDanadosTerminanElRecorrido)
{
    struct caso { const char* nombre; size_t nodo; size_t campo; int32_t valor; const char* linea; };
    const caso casos[] = {
        {"ciclo", POSTRE, VEN_AHER, BEBIDAS, "Enlaces en ciclo en CAJA1.ven: recorrido detenido tras 12 nodos\n"},
        {"hijo en si mismo", CALIENTES, VEN_AHIJ, CALIENTES, "Enlaces en ciclo en CAJA1.ven: recorrido detenido tras 12 nodos\n"},
        {"hermano -2", CAFE, VEN_AHER, -2, "    Enlace no valido a CAJA1.ven: -2\n"},
        {"hijo en el fin", FRIAS, VEN_AHIJ, 12 * 128, "    Enlace no valido a CAJA1.ven: 1536\n"},
        {"a mitad de un registro", MOLLETES, VEN_AHER, 1281, "  Enlace no valido a CAJA1.ven: 1281\n"},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        copia_instalacion("ventas");
        cambia_bytes(VEN, c.nodo + c.campo, c.valor, 4);
        g() = guion_vexo();
        g().limite_teclas = 40;
        ver_borrados = 1;
        vacia();
        EXPECT_NO_THROW(muestra_cortes_arbol(pantalla()));
        const std::string t = texto();
        EXPECT_NE(t.find(c.linea), std::string::npos) << t;
        EXPECT_NE(t.find("Diario    = "), std::string::npos) << t;
    }
}

TEST_F(Cortes, UnArticuloQueFaltaSeNombra)
{
    // art.dta ends before the last node: the tree names the accumulator that has none.
    escribe_archivo("art.dta", lee_archivo("art.dta").substr(0, 11 * ART_TAMANO));
    muestra_cortes_arbol(pantalla());
    EXPECT_NE(texto().find("\n\t [  1408] acumula(POSTRE) sin articulo en art.dta\nDiario: POSTRE"), std::string::npos)
        << texto();
}

TEST_F(Cortes, UnAcumuladorQueLlegaMientrasSeVeSeMuestra)
{
    // The point of sale links POSTRE to an accumulator it has not written yet, and writes it (with
    // its node) while the technician reads the tree: the link reads it by the time it is reached.
    cambia_bytes(VEN, POSTRE + VEN_AHER, 12 * VEN_TAMANO, 4);
    std::string nuevo = lee_archivo(VEN).substr(POSTRE, VEN_TAMANO), nodo = lee_archivo("art.dta").substr(704, 64);
    nuevo.replace(VEN_NOMA, 6, std::string("NUEVO\0", 6));
    nuevo = con_bytes(nuevo, VEN_AHER, -1, 4);
    nodo.replace(ART_NOMBRE, 6, std::string("NUEVO\0", 6));
    g().antes_de_tecla = [&](int n) {
        if (n == 3) {
            escribe_archivo(VEN, lee_archivo(VEN) + nuevo);
            escribe_archivo("art.dta", lee_archivo("art.dta") + nodo);
        }
    };
    muestra_cortes_arbol(pantalla());
    EXPECT_NE(texto().find("Diario: POSTRE                     4.000 $     100.00\n"
                           "Diario: NUEVO                      4.000 $     100.00\n"
                           "Diario    = 428\n"),
              std::string::npos)
        << texto();
}

TEST_F(Cortes, UnArchivoDeVentasVacioNoMuestraNada)
{
    escribe_archivo(VEN, "");
    muestra_cortes_arbol(pantalla());
    vista_cortes_disco(pantalla());
    EXPECT_EQ(texto(), "Diario    = 0\nArticulos No llego al fin !\nDiario    = 0\n");
}

// ------------------------------------------------------------------------------- paid tables

TEST_F(Cortes, MesasPagadasSinLasVacias)
{
    muestra_mesas(pantalla());
    EXPECT_EQ(texto(),
              "\n\nDesplegando mesas pagadas del archivo mesper.dta\n\n"
              "[       0]        4   1     2 $       150.00\n"
              "[      40]       12   7     3 $        99.50\n");
    EXPECT_EQ(g().teclas_leidas, 2);   // the empty record reads no key
    // A file of empty records shows the heading alone; a missing one says so.
    escribe_archivo("mesper.dta", lee_archivo("mesper.dta").substr(20, 20));
    vacia();
    muestra_mesas(pantalla());
    EXPECT_EQ(texto(), "\n\nDesplegando mesas pagadas del archivo mesper.dta\n\n");
    DeleteFileA("mesper.dta");
    vacia();
    muestra_mesas(pantalla());
    EXPECT_EQ(texto(), "\nError al abrir archivo\n");
}

// ------------------------------------------------------------------------------- movements

TEST_F(Cortes, CancelacionesDevolucionesYDescuentos)
{
    muestra_movimientos(pantalla());
    EXPECT_EQ(texto(),
              "VENDEDOR                       ARTICULO                   CANT $      PREC MESA\n"
              "CONCEPTO\n"
              "JUAN                           CAFE                      1.000 $     25.00 4\n"
              "venta\n"
              "   7    8  CANC  0.00          JUGO                      1.000 $     30.00 4\n"
              "se cancelo\n"
              "   9   10  DEVO  0.00          TE                        2.000 $     18.50 12\n"
              "devuelto\n"
              "  11   12  DESC 10.50          MOLLETES                  1.000 $     55.50 12\n"
              "cortesia\n"
              "  13   14  DEVO  0.00          POSTRE                    0.000 $      0.00 0\n"
              "dos banderas\n"
              "  15   16  ????  0.00          POSTRE                    0.000 $      0.00 0\n"
              "sin bandera\n");
    vacia();
    g().teclas = {13, 27};
    muestra_movimientos(pantalla());
    const std::string dos = texto();
    EXPECT_EQ(std::count(dos.begin(), dos.end(), '\n'), 2 + 4);   // Esc after the second entry
    DeleteFileA("cliente.dta");
    vacia();
    muestra_movimientos(pantalla());
    EXPECT_EQ(texto(), "\t Error al abrir\n");
}

TEST_F(Cortes, UnMovimientoSinTerminadoresNoSaleDeSuRegistro)
{
    bytes_dev r;
    r.fill('A');
    r[0] = 'V';
    linea_movimiento(pantalla(), r);
    const std::string t = texto();
    EXPECT_NE(t.find(std::string("V") + std::string(29, 'A') + " " + std::string(20, 'A')), std::string::npos) << t;
    EXPECT_NE(t.find("\n" + std::string(170, 'A') + "\n"), std::string::npos) << t;   // the concept, to the end
}
