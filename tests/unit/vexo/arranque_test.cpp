// vexo's start-up, command line, menu loop and key reader in one process, on the installation
// maker's "catalogo" fixture (station CAJA1; terminals CAJA1, caja1, BAR, Bar, COCINA; two
// decimals), with a scripted console (apoyo_vexo.h). The fatal report of a failed read runs in a
// helper process, since it ends the program.
#include <cstring>
#include <string>
#include <vector>
#include "apoyo_vexo.h"
#include "qvkrnl32.h"

static const char FIN[] = "\n\nFin, presione <ENTER>\n";

/// The banner of the fixture's station with `nombre` (the library's version as the stand-in of
/// qvkrnl32 gives it).
static std::string banner(const std::string& nombre, int arin = 1244)
{
    return "Utileria que despliega los archivos de : " + nombre + " (arin = " + std::to_string(arin) + ")\n" +
           "Version 20.15.20.0 (qvkrnl32)\n";
}

/// The articles in file order with the deleted ones, without links.
static const std::string DISCO_CON_BORRADOS = texto_esperado("disco_con_borrados");
static const std::string CLAVES = texto_esperado("claves");

class Arranque : public EnVexo {
protected:
    void SetUp() override
    {
        EnVexo::SetUp();
        copia_fijo("catalogo");
    }
};

// ------------------------------------------------------------------------------- command line

TEST_F(Arranque, ListaDeEstacionesConMinusculas)
{
    EXPECT_EQ(vexo({"/s"}), 0);
    EXPECT_EQ(texto(),
              "nombre      /s compraqv\n"
              "CAJA1        1       0\n"
              "caja1        2       0\n"
              "BAR          3       1\n"
              "Bar          4       1\n"
              "COCINA       5       2\n");
    EXPECT_TRUE(g().hechos.empty());   // neither authorization nor window
    EXPECT_TRUE(diario().empty());
    EXPECT_EQ(columnas_compra, 3);
    EXPECT_EQ(config_vexo.campo[CAMPO_TERMINALES], 3);
    EXPECT_EQ(arin, 1244);
}

TEST_F(Arranque, BannerConArinYClaveNegada)
{
    EXPECT_EQ(vexo({}), 0);
    EXPECT_EQ(texto(), banner("CAJA1"));
    EXPECT_EQ(g().hechos, std::vector<std::string>{"autoriza"});
    EXPECT_EQ(diario(), (std::vector<std::string>{"Entrando a VEXO", "Error en clave"}));
}

TEST_F(Arranque, ComentarioExtendidoConElCampo10)
{
    escribe_archivo("config.dta", lee_archivo("config.dta") + "descripcion=1\r\n");
    EXPECT_EQ(vexo({}), 0);
    EXPECT_EQ(texto(), banner("CAJA1") + "\n\tComentario extendido\n");
}

TEST_F(Arranque, NombreDeEstacionEnLaLineaDeOrdenes)
{
    struct caso { std::vector<std::string> argumentos; const char* nombre; int arin; };
    const caso casos[] = {
        {{"ABCDEFGHIJ"}, "ABCDEFG", 1552},
        {{"XY", "ABCDEFGHIJ"}, "ABCDEFG", 1552},   // the last one wins
        {{"bar"}, "bar", 1244},                    // caja1 and COCINA need a column, BAR and Bar not
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        vacia();
        EXPECT_EQ(vexo(c.argumentos), 0);
        EXPECT_EQ(texto(), banner(c.nombre, c.arin));
    }
    // The station's own name on the command line: CAJA1 now needs a column, "bar" does not.
    vacia();
    EXPECT_EQ(vexo({"/S", "bar"}), 0);
    EXPECT_EQ(texto(),
              "nombre      /s compraqv\n"
              "bar          1       0\n"
              "caja1        2       1\n"
              "BAR          3       0\n"
              "Bar          4       0\n"
              "COCINA       5       2\n");
}

TEST_F(Arranque, MuestraBorradosYUsaElNombre)
{
    // vexo /B ABC, then Articulos/Disco and Salir. Standard output is a file: nothing waits.
    g().permisos = {true};
    g().ventanas = {CMD_ARTICULOS_DISCO, CMD_SALIR};
    g().respuestas = {true};
    EXPECT_EQ(vexo({"/B", "ABC"}), 0);
    // With another name, CAJA1 and caja1 need a column too.
    EXPECT_EQ(texto(), banner("ABC", 1552) + DISCO_CON_BORRADOS + FIN);
    EXPECT_EQ(g().teclas_leidas, 0);
    EXPECT_EQ(g().hechos, (std::vector<std::string>{"autoriza", "ventana", "sistema cls", "ventana", "sistema cls",
                                                    "confirma \xBF Seguro quiere salir ?|VEXO"}));
    EXPECT_EQ(diario(), (std::vector<std::string>{"Entrando a VEXO", "Articulos disco 0", "Salir"}));
}

TEST_F(Arranque, VolcadosDeUnaVez)
{
    struct caso { std::vector<std::string> argumentos; const char* esperado; const char* diario; };
    const caso casos[] = {
        {{"/A"}, ARBOL_VOLCADO.c_str(), "Articulos arbol "},
        {{"/A", "/Z"}, ARBOL_VOLCADO.c_str(), "Articulos arbol "},   // the unknown switch is never reached
        {{"/Z", "/A"}, ARBOL_VOLCADO.c_str(), "Articulos arbol "},   // /A acts before the usage error
        {{"/a", "/S"}, ARBOL_VOLCADO.c_str(), "Articulos arbol "},
        {{"/c"}, CLAVES.c_str(), "Articulos arbol Clave"},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.argumentos[0] + (c.argumentos.size() > 1 ? " " + c.argumentos[1] : ""));
        vacia();
        DeleteFileA("vexo.log");
        EXPECT_EQ(vexo(c.argumentos), 0);
        EXPECT_EQ(texto(), c.esperado);
        EXPECT_EQ(diario(), std::vector<std::string>{c.diario});
        EXPECT_TRUE(g().hechos.empty());
        EXPECT_EQ(g().teclas_leidas, 0);
    }
}

TEST_F(Arranque, CatalogoXmlLeeLaConfiguracion)
{
    escribe_archivo("config.dta", lee_archivo("config.dta") + "lista_xml=1\r\nlista_precio=3\r\n");
    EXPECT_EQ(vexo({"/x"}), 0);
    const std::string x = texto();
    EXPECT_NE(x.find("nombre=\"@TE\""), std::string::npos) << x;   // deleted records shown
    EXPECT_EQ(x.find("precio=\"2"), std::string::npos) << x;
    EXPECT_NE(x.find("precio=\"0.00\""), std::string::npos) << x;
    EXPECT_EQ(diario(), std::vector<std::string>{"Articulos arbol xml"});
}

TEST_F(Arranque, SwitchDesconocidoDaLaFormaDeUso)
{
    for (const std::vector<std::string>& argumentos :
         {std::vector<std::string>{"/Z", "ABC"}, {"ABC", "/"}, {"/B", "/Q"}}) {
        SCOPED_TRACE(argumentos[0] + " " + argumentos[1]);
        vacia();
        DeleteFileA("vexo.log");
        EXPECT_EQ(vexo(argumentos), 0);
        EXPECT_EQ(texto(), "\nError, Forma de uso : \n\t\t vexo [Nombre]\n");
        EXPECT_EQ(diario(), std::vector<std::string>{"Parametros incorrectos"});
        EXPECT_TRUE(g().hechos.empty());
    }
}

TEST_F(Arranque, SinConfiguracion)
{
    DeleteFileA("config.dta");
    for (const std::vector<std::string>& argumentos :
         {std::vector<std::string>{}, {"/X"}, {"/S"}, {"ABC"}}) {
        SCOPED_TRACE(argumentos.empty() ? "(nada)" : argumentos[0]);
        vacia();
        EXPECT_EQ(vexo(argumentos), 1);
        EXPECT_EQ(texto(), "No se pudo abrir config.dta");
        EXPECT_TRUE(diario().empty());
        EXPECT_TRUE(g().hechos.empty());
    }
    // The tree dumps do not read it.
    vacia();
    EXPECT_EQ(vexo({"/A"}), 0);
    EXPECT_EQ(texto(), ARBOL_VOLCADO);
}

TEST_F(Arranque, SalidaAUnaConsolaEsperaTeclasSalvoConW)
{
    // NUL is a character device: standard output "is a console", so the views wait for keys.
    fclose(salida);
    salida = fopen("NUL", "w");
    ASSERT_NE(salida, nullptr);
    struct caso { std::vector<std::string> argumentos; int teclas; };
    const caso casos[] = {
        {{}, 10 + 1},    // one per record (deleted ones too: /B), then the end prompt
        {{"/W"}, 0},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.teclas);
        g() = guion_vexo();
        g().permisos = {true};
        g().ventanas = {CMD_ARTICULOS_DISCO, CMD_SALIR};
        g().respuestas = {true};
        std::vector<std::string> argumentos = c.argumentos;
        argumentos.push_back("/B");
        EXPECT_EQ(vexo(argumentos), 0);
        EXPECT_EQ(g().teclas_leidas, c.teclas);
        EXPECT_EQ(sin_espera, 0);
    }
}

// ------------------------------------------------------------------------------- the menu loop

TEST(TablaDelMenu, CadaComandoConSuLineaDeDiario)
{
    struct fila { int id; const char* diario; datos_diario datos; };
    const fila esperadas[] = {
        {40002, "Articulos arbol %i", CON_DEBUG},     {40003, "Articulos disco %i", CON_DEBUG},
        {40007, "Inv arbol %s %i", CON_ESTACION_Y_DEBUG}, {40006, "Inv arch %s %i", CON_ESTACION_Y_DEBUG},
        {40011, "Recetas", SOLO_TEXTO},
        {40013, "Corte arbol %s %i", CON_ESTACION_Y_DEBUG}, {40014, "Corte arch %s %i", CON_ESTACION_Y_DEBUG},
        {40026, "Venta mesas", SOLO_TEXTO},           {40025, "Cancelaciones", SOLO_TEXTO},
        {40018, "Cuentas arbol", SOLO_TEXTO},         {40017, "Cuentas arch", SOLO_TEXTO},
        {40020, "Modificadores programados", SOLO_TEXTO}, {40021, "Modificadores asignados", SOLO_TEXTO},
        {40010, "Ff.ff", SOLO_TEXTO},                 {40022, "Folios", SOLO_TEXTO},
        {40023, "Usuarios", SOLO_TEXTO},              {40027, "Transacciones", SOLO_TEXTO},
    };
    for (const fila& e : esperadas) {
        SCOPED_TRACE(e.id);
        const fila_menu* f = busca_fila(e.id);
        ASSERT_NE(f, nullptr);
        EXPECT_STREQ(f->diario, e.diario);
        EXPECT_EQ(f->datos, e.datos);
        EXPECT_NE(f->vista, nullptr);
    }
    EXPECT_EQ(num_filas_menu, sizeof esperadas / sizeof esperadas[0]);
    EXPECT_EQ(busca_fila(CMD_SALIR), nullptr);   // leaving and Debug are the loop's own
    EXPECT_EQ(busca_fila(CMD_DEBUG), nullptr);
}

class Ciclo : public Arranque {
protected:
    void SetUp() override
    {
        Arranque::SetUp();
        config_vexo.campo[CAMPO_DECIMALES] = 2;
    }
};

TEST_F(Ciclo, DebugDosVecesQuedaComoEstaba)
{
    g().ventanas = {CMD_DEBUG, CMD_DEBUG, CMD_ARTICULOS_ARBOL, CMD_DEBUG, CMD_ARTICULOS_ARBOL, CMD_INV_ARBOL, CMD_SALIR};
    g().respuestas = {true};
    ciclo_vexo(1, "CAJA1", salida);
    EXPECT_EQ(modo_debug, 1);
    EXPECT_EQ(diario(), (std::vector<std::string>{"Articulos arbol 0", "Articulos arbol ", "Articulos arbol 1",
                                                  "Articulos arbol Dir", "Inv arbol CAJA1 1", "Salir"}));
    const std::string t = texto();
    size_t fines = 0;
    for (size_t p = t.find(FIN); p != std::string::npos; p = t.find(FIN, p + 1))
        ++fines;
    EXPECT_EQ(fines, 3u);   // after the three views, never after Debug
    EXPECT_NE(t.find("\t\t[   128]      pad:    64  her:   192 hij:     0\n"), std::string::npos);
    EXPECT_NE(t.find("No hay inventarios\n"), std::string::npos);   // no inventory in the test's folder
}

TEST_F(Ciclo, SalirConNoVuelveALaVentanaSinFin)
{
    g().ventanas = {CMD_SALIR, CMD_SALIR};
    g().respuestas = {false, true};
    ciclo_vexo(1, "CAJA1", salida);
    EXPECT_EQ(g().hechos, (std::vector<std::string>{"ventana", "sistema cls", "confirma \xBF Seguro quiere salir ?|VEXO",
                                                    "ventana", "sistema cls",
                                                    "confirma \xBF Seguro quiere salir ?|VEXO"}));
    EXPECT_EQ(texto(), "");
    EXPECT_EQ(diario(), std::vector<std::string>{"Salir"});
}

TEST_F(Ciclo, EnterEnLaVentanaSuenaYEsperaEnter)
{
    // IDOK: no view, the bell, then the end prompt reads keys until Enter; then the window can
    // no longer be shown: the loop ends saying so.
    g().ventanas = {IDOK};
    g().teclas = {'x', 27, 0, 59, 13, 'y'};
    ciclo_vexo(0, "CAJA1", salida);
    EXPECT_EQ(texto(), std::string("\a") + FIN + "No se pudo mostrar la ventana de vexo.\n");
    EXPECT_EQ(g().teclas_leidas, 5);
    EXPECT_TRUE(diario().empty());
}

TEST_F(Ciclo, ComandosSinVistaYTransacciones)
{
    struct caso { int id; const char* salida; const char* diario; };
    const caso casos[] = {
        {0, "\a", nullptr},                                                              // no end prompt for 0
        {12345, "\a\n\nFin, presione <ENTER>\n", nullptr},
        {CMD_TRANSACCIONES, "", "Transacciones"},   // no document to pick: no end prompt either
        {CMD_USUARIOS, "\n\nFin, presione <ENTER>\n", "Usuarios"},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.id);
        vacia();
        DeleteFileA("vexo.log");
        g() = guion_vexo();
        g().ventanas = {c.id, CMD_SALIR};
        g().respuestas = {true};
        ciclo_vexo(1, "CAJA1", salida);
        EXPECT_EQ(texto(), c.salida);
        std::vector<std::string> esperado;
        if (c.diario)
            esperado.push_back(c.diario);
        esperado.push_back("Salir");
        EXPECT_EQ(diario(), esperado);
    }
}

TEST_F(Ciclo, SinEsperaSoloMientrasCorreLaVista)
{
    g().ventanas = {CMD_ARTICULOS_DISCO, CMD_ARTICULOS_DISCO, CMD_SALIR};
    g().respuestas = {true};
    ciclo_vexo(1, "CAJA1", salida);
    EXPECT_EQ(g().teclas_leidas, 0);
    EXPECT_EQ(sin_espera, 0);
    // Without the request the same views wait: one key per record shown, and Enter at the end.
    g() = guion_vexo();
    g().ventanas = {CMD_ARTICULOS_DISCO, CMD_SALIR};
    g().respuestas = {true};
    ciclo_vexo(0, "CAJA1", salida);
    EXPECT_EQ(g().teclas_leidas, 8 + 1);
}

// ------------------------------------------------------------------------------- keys

TEST_F(EnVexo, LeeTeclaExtDaLosCodigosDeLasVistas)
{
    g().teclas = {'a', 13, 27, 224, 72, 0, 59, 0, 68, 0, 84, 200, 255, 8};
    const std::vector<short> esperado = {'a', 13, 27, -32, 72, 15104, 17408, 21504, -56, -1, 8};
    std::vector<short> leido;
    for (size_t i = 0; i < esperado.size(); ++i)
        leido.push_back(lee_tecla_ext());
    EXPECT_EQ(leido, esperado);
    sin_espera = 1;
    const int antes = g().teclas_leidas;
    EXPECT_EQ(lee_tecla_ext(), 13);
    EXPECT_EQ(g().teclas_leidas, antes);   // nothing read
}

TEST(Teclado, CodigosComoLosDaGetch)
{
    struct caso { const char* nombre; WORD vk, escaneo; char caracter; DWORD estado; std::vector<int> codigos; };
    const caso casos[] = {
        {"a", 'A', 30, 'a', 0, {'a'}},
        {"Enter", VK_RETURN, 28, '\r', 0, {13}},
        {"Esc", VK_ESCAPE, 1, 27, 0, {27}},
        {"Backspace", VK_BACK, 14, 8, 0, {8}},
        {"ñ (Windows-1252)", 0xC0, 39, '\xF1', 0, {0xF1}},
        {"F1", VK_F1, 59, 0, 0, {0, 59}},
        {"F10", VK_F10, 68, 0, 0, {0, 68}},
        {"Shift+F1", VK_F1, 59, 0, SHIFT_PRESSED, {0, 84}},
        {"Ctrl+F5", VK_F5, 63, 0, LEFT_CTRL_PRESSED, {0, 98}},
        {"Alt+F10", VK_F10, 68, 0, RIGHT_ALT_PRESSED, {0, 113}},
        {"F11", VK_F11, 87, 0, 0, {224, 133}},
        {"F12", VK_F12, 88, 0, 0, {224, 134}},
        {"flecha arriba", VK_UP, 72, 0, ENHANCED_KEY, {224, 72}},
        {"Supr", VK_DELETE, 83, 0, ENHANCED_KEY, {224, 83}},
        {"Ctrl+Inicio", VK_HOME, 71, 0, ENHANCED_KEY | LEFT_CTRL_PRESSED, {224, 119}},
        {"Alt+Fin", VK_END, 79, 0, ENHANCED_KEY | LEFT_ALT_PRESSED, {0, 159}},
        {"teclado numerico 8 sin Bloq Num", VK_UP, 72, 0, 0, {0, 72}},
        {"Shift solo", VK_SHIFT, 42, 0, SHIFT_PRESSED, {}},
        {"Ctrl solo", VK_CONTROL, 29, 0, LEFT_CTRL_PRESSED, {}},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        KEY_EVENT_RECORD e = {};
        e.bKeyDown = TRUE;
        e.wRepeatCount = 1;
        e.wVirtualKeyCode = c.vk;
        e.wVirtualScanCode = c.escaneo;
        e.uChar.AsciiChar = c.caracter;
        e.dwControlKeyState = c.estado;
        int codigos[2] = {-1, -1};
        const int n = codigos_de_tecla(e, codigos);
        EXPECT_EQ(std::vector<int>(codigos, codigos + n), c.codigos);
        e.bKeyDown = FALSE;   // a key let go gives nothing
        EXPECT_EQ(codigos_de_tecla(e, codigos), 0);
    }
}

// ------------------------------------------------------------------------------- the fatal report

/// Helper process: vexo on a console-like output (NUL) through a scripted console that chooses
/// Articulos/Disco and then Salir, and that cuts "cost.dta" to one record before the third key, as
/// another program would. The read that comes up short is fatal: the process ends there.
static int vexo_con_archivo_cortado(const std::vector<std::string>&)
{
    static int ventanas = 0, teclas = 0;
    static const plataforma p = {
        .tecla =
            [] {
                if (teclas++ == 2)
                    corta_archivo("cost.dta", 74);
                return 13;
            },
        .confirma = [](const char*, const char*) { return true; },
        .linea = [](const char*, char* buffer, int) { return buffer[0] = '\0', false; },
        .autoriza = [](const char*) { return true; },
        .escoge = [](cajadlg*) { return -1; },
        .ventana = [](estado_menu*) { return ventanas++ == 0 ? CMD_ARTICULOS_DISCO : CMD_SALIR; },
        .sistema = [](const char*) { return 0; },
    };
    usa_plataforma(&p);
    char nombre[] = "vexo";
    char* argv[] = {nombre, nullptr};
    return arranca_vexo(1, argv, fopen("NUL", "w"));
}

TEST_F(Arranque, UnaLecturaFallidaSeReportaYTerminaElPrograma)
{
    // The line of the failed read, as the view reports it in this process.
    config_vexo.campo[CAMPO_DECIMALES] = 2;
    g().antes_de_tecla = [](int n) {
        if (n == 2)
            corta_archivo("cost.dta", 74);
    };
    int linea = 0;
    try {
        muestra_art_disco(pantalla());
    } catch (const falla_fatal& f) {
        linea = f.linea;
    }
    ASSERT_GT(linea, 0);
    copia_fijo("catalogo");
    EXPECT_EQ(espera_ayudante(lanza_ayudante("vexo", {})), 3u);
    EXPECT_NE(lee_archivo("error.log").find("Error: Error al leer (_d_art1, linea " + std::to_string(linea) + ")"),
              std::string::npos)
        << lee_archivo("error.log");
    EXPECT_EQ(diario(), (std::vector<std::string>{"Entrando a VEXO", "Articulos disco 0"}));
}

/// Helper process without a console: three keys from the real key reader; 0 when each was Enter.
static int teclas_sin_consola(const std::vector<std::string>&)
{
    for (int i = 0; i < 3; ++i)
        if (plataforma_windows.tecla() != 13)
            return 1;
    return 0;
}

TEST(Teclado, SinConsolaNadaEsperaUnaTecla)
{
    // A run without a console (a scheduled task writing to NUL) has no keyboard: the end prompt
    // and the views must not wait for ever.
    std::string linea = "\"" + programa_propio() + "\" --sin_consola";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(CreateProcessA(NULL, linea.data(), NULL, NULL, FALSE, DETACHED_PROCESS, NULL, NULL, &si, &pi));
    CloseHandle(pi.hThread);
    EXPECT_EQ(espera_ayudante(pi.hProcess, 30000), 0u);
}

int main(int argc, char** argv)
{
    return main_de_pruebas(argc, argv, {{"vexo", vexo_con_archivo_cortado}, {"sin_consola", teclas_sin_consola},
                                        {"revisa_cuentas", revisa_cuentas_ayudante}});
}
