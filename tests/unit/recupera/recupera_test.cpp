// recupera in one process: the command table, the menu loop, the command runner and the
// journals, with a scripted console (guion.h).
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <windows.h>
#include "ajustes_subida.h"
#include "apoyo.h"
#include "arranque.h"
#include "consola.h"
#include "corre.h"
#include "diario.h"
#include "estado.h"
#include "fecha_empacada.h"
#include "guion.h"
#include "instalacion.h"
#include "menu.h"
#include "qvkrnl32.h"
#include "recursos.h"
#include "zolmet32.h"

/// A fresh installation directory as the current one, with the configuration read.
class Recupera : public EnCarpeta {
protected:
    // As a member it is built before SetUp and destroyed after TearDown, so it covers both of them
    // as well as the test body.
    con_guion guion_en_uso;
    // What instala_aqui returned. Tests compare it with the current directory and put the helpers'
    // output files under it, because a helper is another process and needs the whole path.
    std::string dir;
    void SetUp() override
    {
        EnCarpeta::SetUp();
        dir = instala_aqui();
        // These values belong to the process, not to the fixture, so each test sets its own start.
        // If `qvcore_cerrado` stayed true, a menu run would also expect "START QVCORE"; if an
        // authorization stayed, the signature question would not come.
        qvcore_cerrado = false;
        set_autorizacion_id(0);
        _putenv_s("MYSYSTEM", "");   // unset
    }
    void TearDown() override
    {
        // Undone here as well, since tests that do not use this fixture run in the same process.
        set_autorizacion_id(0);
        config_leida = 0;
        EnCarpeta::TearDown();
    }
    // A reference to the one script, so `el_guion() = guion()` in the middle of a test also resets
    // what g() sees.
    guion& g() { return el_guion(); }
    /// The texts of "recupera.log", one per line, without their date and time.
    std::vector<std::string> diario()
    {
        std::vector<std::string> lineas;
        // A date and time such as "07/03/24 09:05 " takes 8 + 1 + 5 + 1 = 15 characters. A line no
        // longer than that is kept whole: it then shows up in the comparison, and substr is never
        // asked to start past the end.
        for (const std::string& l : lineas_de("recupera.log"))
            lineas.push_back(l.size() > 15 ? l.substr(15) : l);
        return lineas;
    }
};

// ---------------------------------------------------------------------------------------------
// The command table

TEST(TablaDeComandos, CadaComandoDelMenuConSuPreguntaYSusLineas)
{
    // Command, group, question, journal before the work, journal after it, with pause.
    struct fila { int id; char grupo; const char* pregunta; const char* antes; const char* despues; bool pausa; };
    // A null text means that the command has no question or no line at that moment. The blank
    // after \xBF also ends the escape: a hex escape takes every hex digit that follows, so "\xBFC"
    // would be read as one number.
    const fila esperadas[] = {
        {40002, 'A', nullptr, nullptr, "Soporte Remoto", true},
        {40003, 'A', "\xBF Copiar TODO a RESPALDO ?", nullptr, "Copiar Todo a Respaldo", true},
        {40004, 'A', nullptr, nullptr, nullptr, false},
        {40005, 'A', "\xBF Generar ZIP ?", nullptr, "Generar ZIP datos", true},
        {40006, 'A', "\xBF Generar ZIP logs ?", nullptr, "Generar ZIP logs", true},
        {40007, 'A', "\xBF Generar ZIP minimo ?", nullptr, "Generar ZIP minimo", true},
        {40008, 'A', "\xBF Generar ZIP clientes ?", nullptr, "Generar ZIP clientes", true},
        {40056, 'A', "\xBF Generar ZIP consultoria ?", nullptr, "Generar ZIP consultoria OK", true},
        {40009, 'A', "\xBF Copiar ZIPs de hoy a un directorio ?", nullptr, "Copiar ZIPs a directorio", true},
        {40010, 'A', "\xBF Mandar ZIPs de hoy como respaldo ?", nullptr, "Mandar ZIPs para respaldo", false},
        {40066, 'A', nullptr, nullptr, nullptr, false},
        {40067, 'A', nullptr, nullptr, "Verificar ZIPs enviados", false},
        {40057, 'A', "\xBF Desmontar disco ?", nullptr, "Desmontar disco", true},
        {40019, 'A', "\xBF Copiar TODO a RESPALDO en C ?", nullptr, "Copiar Todo a Respaldo C", true},
        {40012, 'A', "\xBF Crear paquete internet (PAQUEX) ?", nullptr, "PAQUEX", true},
        {40013, 'A', "\xBF Correr ENVIOX ?", nullptr, "ENVIOX", true},
        {40015, 'A', "\xBF CHKDSK ?", nullptr, "CHKDSK", true},
        {40051, 'A', "\xBF CHKDSK /F ?", nullptr, "CHKDSK /F", true},
        {40058, 'A', nullptr, "Reconfigurar ruteador", nullptr, false},
        {40068, 'A', nullptr, "Reconfigurar ruteador edgerouter", nullptr, false},
        {40070, 'A', "\xBF Borrar todas las impresiones pendiente ?", nullptr, "reset spooler", true},
        {40017, 'A', nullptr, nullptr, nullptr, false},
        {40049, 'A', nullptr, nullptr, nullptr, false},
        {40053, 'A', "\xBF Finalizar soporte remoto ?", "Finalizar soporte remoto", nullptr, false},
        {40052, 'A', nullptr, nullptr, nullptr, false},
        {40018, 'A', nullptr, nullptr, "Entrando a opciones avanzadas", true},
        {40001, 'A', "\xBF Seguro quiere salir ?", nullptr, "Saliendo de recupera", false},
        {40022, 'B', "\xBF Copiar TODO de RESPALDO ?", nullptr, "Copiar Todo de Respaldo", true},
        {40023, 'B', "\xBF Borrar Corte Diario ?", nullptr, "Borrar Corte Diario", true},
        {40025, 'B', "\xBF Regresar a ceros ?", "Iniciando regresar a ceros", "Regresar caja a ceros", true},
        {40026, 'B', "\xBF Regresar a ceros ?", "Iniciando regresar a ceros", "Regresar caja a ceros", true},
        {40027, 'B', "\xBF Borrar archivos para hacer espacio ?", nullptr, "Haciendo espacio en disco", true},
        {40028, 'B', "\xBF Borrar datos sucursal (venta) ?", nullptr, "Borrar art y cost", true},
        {40029, 'B', "\xBF Recibir datos sucursal (venta) ?", nullptr, "Recibir art y cost", true},
        {40030, 'B', "\xBF Recuperar datos sucursal (venta) ?", nullptr, "Recuperar respaldo art y cost", true},
        {40031, 'B', "\xBF Borrar datos term trans ?", nullptr, "Borrar art+cost+inv", true},
        {40032, 'B', "\xBF Borrar Folios ?", nullptr, "Borrar Folios", true},
        {40033, 'B', "\xBF Borrar Folio Venta ?", nullptr, "Borrar Folio Venta", true},
        {40054, 'B', "\xBF Cambiar Folios ?", nullptr, "Cambiar Folios", true},
        {40034, 'B', "\xBF Borrar Cuentas ?", nullptr, "Borrar Cuentas", true},
        {40037, 'B', "\xBF Borrar WKS ?", nullptr, "Borrar WKS", true},
        {40038, 'B', "\xBF Borrar documentos ?", nullptr, "Borrar docs", true},
        {40039, 'B', "\xBF Borrar proveedores/clientes ?", nullptr, "Borrar personas", true},
        {40040, 'B', "\xBF Borrar kardex ?", nullptr, "Borrar kardex", true},
        {40059, 'B', "\xBF Borrar movimientos de clientes ?", "Iniciando borrar movimientos clientes",
         "Borrar movimientos clientes", true},
    };
    // Makes null comparable: the texts are compared by content instead of by address, and a
    // missing text differs from an empty one.
    auto texto = [](const char* t) { return std::string(t ? t : "(ninguna)"); };
    for (const fila& e : esperadas) {
        SCOPED_TRACE(e.id);
        const comando* c = busca_comando(e.id);
        // Ends the whole test, not just this row, because the lines below read through the
        // pointer.
        ASSERT_NE(nullptr, c);
        EXPECT_EQ(e.grupo, c->grupo == GRUPO_A ? 'A' : 'B');
        EXPECT_EQ(texto(e.pregunta), texto(c->pregunta));
        EXPECT_EQ(texto(e.antes), texto(c->anota_antes));
        EXPECT_EQ(texto(e.despues), texto(c->anota));
        // The pause goes with the line written after the work, as in anota_recupera(text, pause).
        // Without such a line the row's value says nothing, so it is not compared.
        if (e.despues) {
            EXPECT_EQ(e.pausa, c->pausa);
        }
    }
    // The rows have distinct numbers and each was found above, so equal counts mean that the table
    // and the menu match one to one. A new command fails here until it gets its row.
    EXPECT_EQ(sizeof esperadas / sizeof esperadas[0], num_comandos) << "a row without a command of the menu";
}

// ---------------------------------------------------------------------------------------------
// The menu loop

TEST_F(Recupera, EscYNoVuelveALaVentanaYSalirConSiTermina)
{
    // Answers are used up in the order the questions come: the No belongs to IDCANCEL, the Yes to
    // CMD_SALIR. Both window results lead to the same question.
    g().ventanas = {IDCANCEL, CMD_SALIR};
    g().respuestas = {false, true};
    ciclo_menu();
    const std::vector<std::string> esperado = {
        "ventana", "sistema cls", "confirma \xBF Seguro quiere salir ?",
        "ventana", "sistema cls", "confirma \xBF Seguro quiere salir ?", "sistema cls"};
    EXPECT_EQ(esperado, g().hechos);
    // The refused exit leaves no trace: "Saliendo de recupera" is written once although the
    // question came twice.
    EXPECT_EQ((std::vector<std::string>{"Entrando a recupera", "Saliendo de recupera"}), diario());
}

TEST_F(Recupera, AlSalirAbreQvcoreSiUnPaqueteLoCerro)
{
    qvcore_cerrado = true;
    g().ventanas = {CMD_SALIR};
    g().respuestas = {true};
    ciclo_menu();
    // Guards the index below: size() is unsigned, so with fewer than two entries "size() - 2"
    // would wrap to a huge number.
    ASSERT_GE(g().hechos.size(), 2u);
    // The start command is the last thing done before the screen is cleared for the last time.
    EXPECT_EQ("sistema START QVCORE", g().hechos[g().hechos.size() - 2]);
    EXPECT_EQ("sistema cls", g().hechos.back());
}

TEST_F(Recupera, UnaVentanaQueNoSePuedeMostrarTerminaElCiclo)
{
    testing::internal::CaptureStdout();
    ciclo_menu();   // no window results: the window fails at once
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("No se pudo mostrar la ventana"));
    // The loop ends by itself here, with no question asked, and still writes both its opening and
    // its closing line.
    EXPECT_EQ((std::vector<std::string>{"Entrando a recupera", "Saliendo de recupera"}), diario());
}

/// One run of the menu loop: the windows given, then Salir answered Yes.
struct caso_menu {
    const char* nombre;
    // What each showing of the window returns, in order. The test adds CMD_SALIR at the end, so a
    // case never lists it.
    std::vector<int> ventanas;
    std::vector<bool> respuestas;   // before the final Salir
    // Outcomes of the authorizations, in the order they are asked. With none left the
    // authorization is refused, which LosRechazosSeDicenEnLaConsola relies on.
    std::vector<bool> permisos;
    std::vector<std::string> hechos;   // only confirma, corre, autoriza, numero and tecla
    std::vector<std::string> diario;   // between "Entrando" and "Saliendo"
    // Numbers typed at the console, in order. The default lets the rows that type none leave it
    // out.
    std::vector<double> numeros = {};
};

TEST_F(Recupera, ComandosSegunSuFila)
{
    const std::string cmd = programa_cmd();
    // In the support case, 0 is not accepted and the question is repeated; 7.9 is cut to 7 and
    // gives 5700 + 7 = 5707. A negative number cancels, and nothing is journaled. In the case of
    // the hidden options, CMD_AVANZADAS asks for authorization only the first time; the second
    // time it hides group B again, silently, so one permission and one No are enough for four
    // windows.
    const caso_menu casos[] = {
        {"CHKDSK con No no corre nada", {CMD_CHKDSK}, {false}, {}, {"confirma \xBF CHKDSK ?"}, {}},
        {"CHKDSK con Si", {CMD_CHKDSK}, {true}, {},
         {"confirma \xBF CHKDSK ?", "corre " + cmd + "|/c chkdsk", "tecla"}, {"CHKDSK"}},
        {"ENVIOX", {CMD_ENVIOX}, {true}, {}, {"confirma \xBF Correr ENVIOX ?", "corre " + cmd + "|/c ENVIOX.EXE", "tecla"},
         {"ENVIOX"}},
        {"grupo B sin opciones avanzadas", {CMD_BORRAR_FOLIOS}, {}, {}, {}, {}},
        {"opciones avanzadas negadas", {CMD_AVANZADAS, CMD_BORRAR_FOLIOS}, {}, {false},
         {"autoriza Opciones avanzadas", "tecla"}, {"Error en clave"}},
        {"opciones avanzadas, luego ocultas", {CMD_AVANZADAS, CMD_BORRAR_FOLIOS, CMD_AVANZADAS, CMD_BORRAR_FOLIOS},
         {false}, {true},
         {"autoriza Opciones avanzadas", "tecla", "confirma \xBF Borrar Folios ?"}, {"Entrando a opciones avanzadas"}},
        {"ruteador autorizado: anota y luego corre", {CMD_RUTEADOR_LINKSYS}, {}, {true},
         {"autoriza Reconfigurar ruteador", "corre " + cmd + "|/c wrt54gl"}, {"Reconfigurar ruteador"}},
        {"ruteador negado", {CMD_RUTEADOR_EDGEROUTER}, {}, {false}, {"autoriza Reconfigurar ruteador", "tecla"},
         {"Error en clave reconfigurar ruteador"}},
        {"ruteador con opciones avanzadas no pide clave", {CMD_AVANZADAS, CMD_RUTEADOR_EDGEROUTER}, {}, {true},
         {"autoriza Opciones avanzadas", "tecla", "corre " + cmd + "|/c erx"},
         {"Entrando a opciones avanzadas", "Reconfigurar ruteador edgerouter"}},
        {"ZIP TODOS pregunta cada paso en orden, sin consultoria", {CMD_ZIP_TODOS},
         {false, false, false, false, false, false}, {},
         {"confirma \xBF Generar ZIP ?", "confirma \xBF Generar ZIP logs ?", "confirma \xBF Generar ZIP minimo ?",
          "confirma \xBF Generar ZIP clientes ?", "confirma \xBF Copiar ZIPs de hoy a un directorio ?",
          "confirma \xBF Mandar ZIPs de hoy como respaldo ?"},
         {}},
        {"firma equivocada no deja enviar", {CMD_VERIFICAR_ENVIADOS}, {}, {}, {"numero Firma", "tecla"}, {}},
        {"un numero sin fila no hace nada", {40099, 40011}, {}, {}, {}, {}},
        {"soporte remoto: 0 pregunta otra vez, 7 da 5707", {CMD_SOPORTE_REMOTO}, {}, {},
         {"numero Numero de circuito", "numero Numero de circuito", "corre " + cmd + "|/c RSUPX -over RSUPB.BAT",
          "corre " + cmd + "|/c RSUPB 5707", "tecla"},
         {"Soporte Remoto"}, {0, 7.9}},
        {"soporte remoto cancelado no se anota", {CMD_SOPORTE_REMOTO}, {}, {}, {"numero Numero de circuito"}, {},
         {-1}},
    };
    for (const caso_menu& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The journal is left read-only after each write, and DeleteFileA refuses a read-only
        // file. Without this the lines of the former case would stay in the comparison. On the
        // first pass there is no file, and both calls simply fail.
        SetFileAttributesA("recupera.log", FILE_ATTRIBUTE_NORMAL);
        DeleteFileA("recupera.log");
        // Drops what the former case did and any answers it did not use.
        el_guion() = guion();
        g().ventanas.assign(c.ventanas.begin(), c.ventanas.end());
        g().ventanas.push_back(CMD_SALIR);
        g().respuestas.assign(c.respuestas.begin(), c.respuestas.end());
        // The Yes for Salir must come last. A case therefore lists exactly as many answers as it
        // expects questions: an unexpected question would take this Yes and leave Salir without
        // one.
        g().respuestas.push_back(true);
        g().permisos.assign(c.permisos.begin(), c.permisos.end());
        g().numeros.assign(c.numeros.begin(), c.numeros.end());
        testing::internal::CaptureStdout();
        ciclo_menu();
        const std::string salida = testing::internal::GetCapturedStdout();
        std::vector<std::string> hechos;
        // rfind with position 0 tests whether the text starts so. The windows, the screen clearing
        // and the exit question are the same in every case and are checked by the first menu test,
        // so they are left out here.
        for (const std::string& h : g().hechos)
            if (h.rfind("ventana", 0) != 0 && h.rfind("sistema", 0) != 0 && h != "confirma \xBF Seguro quiere salir ?")
                hechos.push_back(h);
        EXPECT_EQ(c.hechos, hechos);
        std::vector<std::string> esperado = {"Entrando a recupera"};
        esperado.insert(esperado.end(), c.diario.begin(), c.diario.end());
        esperado.push_back("Saliendo de recupera");
        // The captured console text is shown only when the journals differ.
        EXPECT_EQ(esperado, diario()) << salida;
    }
}

TEST_F(Recupera, LosRechazosSeDicenEnLaConsola)
{
    // No permissions are given, so both authorizations are refused. The only answer is for Salir,
    // as neither command asks a question of its own.
    g().ventanas = {CMD_AVANZADAS, CMD_RUTEADOR_LINKSYS, CMD_SALIR};
    g().respuestas = {true};
    testing::internal::CaptureStdout();
    ciclo_menu();
    const std::string salida = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, salida.find("Error en clave...\n"));
    EXPECT_NE(std::string::npos, salida.find("Error en clave reconfigurar ruteador...\n"));
}

TEST_F(Recupera, ElRuteadorSeAnotaAntesDeCorrer)
{
    g().ventanas = {CMD_RUTEADOR_LINKSYS, CMD_SALIR};
    g().permisos = {true};
    g().respuestas = {true};
    ciclo_menu();
    ASSERT_EQ(1u, g().lineas_diario.size());
    // `lineas_diario` holds how many journal lines existed when each program was run. A line
    // written after the program would make this 1.
    EXPECT_EQ(2u, g().lineas_diario[0]) << "\"Entrando a recupera\" and \"Reconfigurar ruteador\" before the program";
}

TEST_F(Recupera, FirmaYaAutorizadaNoSePideOtraVez)
{
    // The signature counts as given when the authorization in force is already this user's; no
    // number is scripted, so a question would show up among the events.
    set_autorizacion_id(USUARIO_CONTROL);
    // The address is this same machine's, so the check does not depend on any outside server. What
    // it prints is captured and thrown away, because only the question and the journal matter
    // here.
    pon_servidor("ServidorListado", "http://127.0.0.1:7");
    g().ventanas = {CMD_VERIFICAR_ENVIADOS, CMD_SALIR};
    g().respuestas = {true};
    testing::internal::CaptureStdout();
    ciclo_menu();
    testing::internal::GetCapturedStdout();
    for (const std::string& h : g().hechos)
        EXPECT_NE("numero Firma", h);
    EXPECT_EQ((std::vector<std::string>{"Entrando a recupera", "Verificar ZIPs enviados", "Saliendo de recupera"}),
              diario());
    // The checks above are all EXPECT, which go on after a failure, so the server setting is
    // removed in either case.
    quita_ajustes_subida();
}

TEST_F(Recupera, FirmaEquivocadaLoDiceYQuedaEnLaBitacora)
{
    // Called without the menu: a wrong number must give false, a message on the console and an
    // entry in the program's own log, which is not the journal "recupera.log".
    g().numeros = {12345};
    testing::internal::CaptureStdout();
    EXPECT_FALSE(verifica_firma());
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("Firma incorrecta\n"));
    EXPECT_NE(std::string::npos, lee_archivo(bname()).find("firma incorrecta en recupera sin config.dta"));
}

TEST_F(Recupera, SoporteRemotoDesactivadoNoConecta)
{
    // The presence of this file turns remote support off, and its text is what the user is shown,
    // through the interpreter's "more".
    escribe_archivo("novnc.txt", "Sin soporte remoto en esta sucursal\r\n");
    g().ventanas = {CMD_SOPORTE_REMOTO, CMD_SALIR};
    g().respuestas = {true};
    testing::internal::CaptureStdout();
    ciclo_menu();
    const std::string salida = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, salida.find("La opcion de soporte remoto esta desactivada"));
    // The whole list is compared, to show what is absent: no circuit number is asked for and no
    // connection program is run.
    const std::vector<std::string> esperado = {
        "ventana", "sistema cls", "corre " + programa_cmd() + "|/c more < novnc.txt", "tecla",
        "ventana", "sistema cls", "confirma \xBF Seguro quiere salir ?", "sistema cls"};
    EXPECT_EQ(esperado, g().hechos);
    EXPECT_EQ((std::vector<std::string>{"Entrando a recupera", "Soporte Remoto desactivado", "Saliendo de recupera"}),
              diario());
}

/// The day's unlock mark of the command prompt.
static int marca_msdos() { return GetRegInt("resto", "TimerDelayNS", -1); }

/// The command prompt's lock as the maker's library keeps it (the current user's policy).
static bool prompt_bloqueado()
{
    DWORD valor = 0, largo = sizeof valor;
    // A missing value, or one that is not a DWORD, makes the call fail and counts as unlocked, as
    // does a stored 0.
    return RegGetValueA(HKEY_CURRENT_USER, "Software\\Policies\\Microsoft\\Windows\\System", "DisableCMD",
                        RRF_RT_REG_DWORD, NULL, &valor, &largo) == ERROR_SUCCESS && valor != 0;
}

TEST_F(Recupera, ConBarraDeTareasElPromptNuncaSeBloquea)
{
    // The rule under test depends on the taskbar, so on a desktop without one the expectations
    // below would not apply.
    ASSERT_TRUE(plataforma_windows.hay_barra_tareas()) << "Wine's desktop has a taskbar";
    // The policy and the mark are in the registry and outlive a process, so both are put in a
    // known state first.
    block_exes(0);
    WriteRegInt("resto", "TimerDelayNS", 0);
    g().ventanas = {CMD_MSDOS_ACTIVAR, CMD_MSDOS, CMD_SALIR};   // unlocked: 40017 locks, then &MSDOS does nothing
    g().respuestas = {true};
    ciclo_menu();
    EXPECT_EQ((std::vector<std::string>{"ventana", "sistema cls", "ventana", "sistema cls", "ventana", "sistema cls",
                                        "confirma \xBF Seguro quiere salir ?", "sistema cls"}),
              g().hechos);
    EXPECT_NE(std::string::npos, lee_archivo(bname()).find("Desactivando MSDOS"));
    // With a taskbar, switching the prompt off only changes what the menu allows. The log has the
    // "Desactivando" line but no locking, and the policy stays clear.
    EXPECT_EQ(std::string::npos, lee_archivo(bname()).find("Bloqueando MSDOS"));
    EXPECT_FALSE(prompt_bloqueado());

    // Only the script is new; the registry stays as the first run left it.
    el_guion() = guion();
    g().ventanas = {CMD_MSDOS, CMD_SALIR};   // a new start: unlocked again, &MSDOS opens the prompt
    g().respuestas = {true};
    ciclo_menu();
    // Opening the prompt ends the loop without the exit question: the Yes goes to the shell
    // question and CMD_SALIR is never used.
    EXPECT_EQ((std::vector<std::string>{"ventana", "sistema cls", "confirma \xBF MS-DOS Shell ?",
                                        "abre " + std::string(comspec()) + "|", "sistema cls"}),
              g().hechos);
}

// Without a taskbar: this helper runs the menu loop on a desktop of its own (which has none) in
// the installation `args[0]`, the mark "TimerDelayNS" set to `args[1]` first ("hoy", "ayer", or 0;
// "ctrl": 0 with Ctrl held down), with
// the window results of `args[2]` (comma separated) and every authorization and answer granted.
// It writes what was asked, then the mark and the lock, to `args[3]`.
static int msdos_sin_barra(const std::vector<std::string>& args)
{
    // The process number keeps the desktops of two helpers apart: CreateDesktopA opens an existing
    // desktop when the name is already taken.
    const std::string nombre = "recupera-sin-barra-" + std::to_string(GetCurrentProcessId());
    HDESK escritorio = CreateDesktopA(nombre.c_str(), NULL, NULL, 0, GENERIC_ALL, NULL);
    // SetThreadDesktop fails once the thread has a window or a hook, so this comes before anything
    // else. The 2 reaches the test as the exit code and fails it there, instead of giving results
    // from the wrong desktop.
    if (!escritorio || !SetThreadDesktop(escritorio) || plataforma_windows.hay_barra_tareas())
        return 2;
    // instala_aqui works on the current directory, so the change must come first.
    SetCurrentDirectoryA(args.at(0).c_str());
    instala_aqui();
    con_guion guion_en_uso;
    int marca = 0;
    if (args.at(1) == "hoy") {
        // The mark is a packed date, year << 16 | month << 8 | day: 7 March 2024 is 0x07E80307.
        marca = getdate();
    } else if (args[1] == "ayer") {
        // Yesterday is worked out in FILETIME and not on the packed date, where one less than the
        // first of a month would be day 0.
        SYSTEMTIME t;
        GetLocalTime(&t);
        FILETIME f;
        SystemTimeToFileTime(&t, &f);
        ULARGE_INTEGER u = {{f.dwLowDateTime, f.dwHighDateTime}};
        // FILETIME counts units of 100 ns, so a day is 24 * 3600 * 10000000 = 864000000000 of
        // them. The "ull" makes the product 64 bits wide; it does not fit in 32.
        u.QuadPart -= 24ull * 3600 * 10000000;
        f = {u.LowPart, u.HighPart};
        FileTimeToSystemTime(&f, &t);
        marca = (t.wYear << 16) | (t.wMonth << 8) | t.wDay;
    } else if (args[1] == "ctrl") {   // Ctrl held down while the loop starts
        BYTE teclas[256] = {};
        // The high bit means that the key is down. SetKeyboardState changes only the key table of
        // the calling thread, so this must run on the thread that runs the loop. The mark stays 0,
        // which leaves Ctrl as the only difference from the plain case.
        teclas[VK_CONTROL] = 0x80;
        SetKeyboardState(teclas);
    }
    // Written before ciclo_menu, which decides on entering whether to lock. For "0" and "ctrl" the
    // mark is 0.
    WriteRegInt("resto", "TimerDelayNS", marca);
    // atoi stops at the comma. With "40017,40001" the first turn takes 40017, finds the comma at 5
    // and goes on at 6 with 40001. The break is needed: with no comma left, find gives npos, and
    // npos + 1 is 0, which would start the list again for ever.
    for (size_t i = 0; i < args.at(2).size(); i = args[2].find(',', i) + 1) {
        el_guion().ventanas.push_back(atoi(args[2].c_str() + i));
        if (args[2].find(',', i) == std::string::npos)
            break;
    }
    // More than any case uses, so what ends a run is the window results and the commands
    // themselves.
    el_guion().permisos = {true, true, true};
    el_guion().respuestas = {true, true, true};
    ciclo_menu();
    std::string texto;
    for (const std::string& h : el_guion().hechos)
        texto += h + "\n";
    // Today's mark is written as a word, so the expected texts do not depend on the day the tests
    // run.
    texto += "marca " + std::string(marca_msdos() == getdate() ? "hoy" : std::to_string(marca_msdos())) + "\n";
    texto += std::string("bloqueado ") + (prompt_bloqueado() ? "si" : "no") + "\n";
    escribe_archivo(args.at(3), texto);
    return 0;
}

TEST_F(Recupera, SinBarraDeTareasElPromptSeBloqueaHastaQueSeActiva)
{
    const std::string abre = "abre " + std::string(comspec()) + "|\n";
    // In the first case activating asks for the authorization, opens the prompt and ends the loop,
    // so its 40001 is left over. In the second, the mark of today keeps the prompt unlocked on
    // entering, and the same command 40017 then locks it and sets the mark to 0. Yesterday's mark
    // is treated like none and is also cleared.
    const struct { const char* nombre; const char* marca; const char* ventanas; std::string esperado; } casos[] = {
        {"al entrar se bloquea; activar pide clave, abre y termina", "0", "40017,40001",
         "ventana\nsistema cls\nautoriza MSDOS\nconfirma \xBF MS-DOS Shell ?\n" + abre +
             "sistema cls\nmarca hoy\nbloqueado no\n"},
        {"activado hoy sigue activo; desactivar bloquea", "hoy", "40017,40001",
         "ventana\nsistema cls\nventana\nsistema cls\nconfirma \xBF Seguro quiere salir ?\nsistema cls\n"
         "marca 0\nbloqueado si\n"},
        {"solo bloqueado al entrar", "0", "40001",
         "ventana\nsistema cls\nconfirma \xBF Seguro quiere salir ?\nsistema cls\nmarca 0\nbloqueado si\n"},
        {"la marca de ayer ya no vale: se bloquea", "ayer", "40001",
         "ventana\nsistema cls\nconfirma \xBF Seguro quiere salir ?\nsistema cls\nmarca 0\nbloqueado si\n"},
        {"con Ctrl al entrar no se bloquea", "ctrl", "40001",
         "ventana\nsistema cls\nconfirma \xBF Seguro quiere salir ?\nsistema cls\nmarca 0\nbloqueado no\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The lock belongs to the user, not to the process, so one case would pass it on to the
        // next. The Ctrl case in particular follows one that ends locked, and must end unlocked.
        block_exes(0);
        const std::string salida = dir + "\\sin_barra.txt";
        // The helper works in this test's own installation, so the log read after the loop is the
        // one the helpers wrote to.
        ASSERT_EQ(0u, espera_ayudante(lanza_ayudante("msdos_sin_barra", {dir, c.marca, c.ventanas, salida})));
        EXPECT_EQ(c.esperado, lee_archivo(salida));
    }
    // The policy would outlast the tests and leave this user without a command prompt.
    block_exes(0);
    const std::string bitacora = lee_archivo(bname());
    EXPECT_NE(std::string::npos, bitacora.find("Bloqueando MSDOS (automatico)"));
    EXPECT_NE(std::string::npos, bitacora.find("Activando MSDOS"));
    EXPECT_NE(std::string::npos, bitacora.find("Desactivando MSDOS"));
}

TEST_F(Recupera, FinalizarSoporteTerminaSinPreguntarSalir)
{
    // Marked as activated today, so that the 0 checked below can only come from the command.
    WriteRegInt("resto", "TimerDelayNS", getdate());
    // CMD_SALIR is never reached: the one Yes answers the support question, and the command itself
    // ends the loop.
    g().ventanas = {CMD_FIN_SOPORTE, CMD_SALIR};
    g().respuestas = {true};
    ciclo_menu();
    // The order matters to the test: the remote server is stopped first and the interpreters after
    // it, since the second order also names the program that runs these lines.
    const std::vector<std::string> esperado = {
        "ventana", "sistema cls", "confirma \xBF Finalizar soporte remoto ?",
        "corre " + programa_cmd() + "|/c taskkill /im winvnc4.exe /f",
        "corre " + programa_cmd() + "|/c taskkill /im cmd.exe /f", "sistema cls"};
    EXPECT_EQ(esperado, g().hechos);
    EXPECT_EQ(0, marca_msdos());
    EXPECT_EQ((std::vector<std::string>{"Entrando a recupera", "Finalizar soporte remoto", "Saliendo de recupera"}),
              diario());
}

// ---------------------------------------------------------------------------------------------
// Command runner

TEST_F(Recupera, ComandoVacioAbreElInterpreteYSeAnotaNull)
{
    // Turns on the command journal "mysystem.log", which SetUp leaves off.
    _putenv_s("MYSYSTEM", "1");
    corre_comando("");
    ASSERT_EQ(1u, g().hechos.size());
    // An empty line becomes a null argument, not "/c" with nothing after it, so the interpreter
    // opens for the user. The script shows the null as "(ninguno)" and the journal as "(NULL)".
    EXPECT_EQ("corre " + programa_cmd() + "|(ninguno)", g().hechos[0]);
    const std::string log = lee_archivo("mysystem.log");
    EXPECT_NE(std::string::npos, log.find(programa_cmd() + " (NULL) [0]")) << log;
}

TEST_F(Recupera, LaClaveDelArchivadorNoLlegaAlDiarioDeComandos)
{
    _putenv_s("MYSYSTEM", "1");
    corre_comando("zapak LOGS.ZIP @includel.lst -sSECRETO");
    corre_comando("zapak x.zip manifest.txt -sOTRA y mas");
    // The key is taken out only of the journaled copy; the interpreter must still get the whole
    // line, or the archiver would work without its key.
    EXPECT_EQ("corre " + programa_cmd() + "|/c zapak LOGS.ZIP @includel.lst -sSECRETO", g().hechos.at(0));
    const std::string log = lee_archivo("mysystem.log");
    EXPECT_NE(std::string::npos, log.find(programa_cmd() + " zapak LOGS.ZIP @includel.lst [0]")) << log;
    EXPECT_EQ(std::string::npos, log.find("SECRETO"));
    EXPECT_EQ(std::string::npos, log.find("OTRA"));
    // Not even the option itself remains, so the journal does not show that a key was given.
    EXPECT_EQ(std::string::npos, log.find("-s"));
}

TEST(Diarios, SoloLaClaveDelArchivadorSaleDeLaLinea)
{
    // The option is recognized with "-" or "/" and in either case, so in the fourth row all three
    // go; a quoted key is one piece, blanks and doubled quotes included. It must begin a word,
    // which leaves "bin-sur" alone, and the program must be the archiver, which leaves curl's "-s"
    // and dir's "/s". The program is recognized with a path, an extension or capitals.
    const struct { const char* linea; const char* anotada; } casos[] = {
        {"zapak LOGS.ZIP @includel.lst -s\"Z1987M4410\"", "zapak LOGS.ZIP @includel.lst"},
        {"zapak x.zip manifest.txt -sOTRA y mas", "zapak x.zip manifest.txt y mas"},
        {"zapak x.zip a.txt -s\"con -s y blancos\" b.txt", "zapak x.zip a.txt b.txt"},
        {"zapak x.zip a.txt -s\"a\"\"b\" /SDOS -S\"tres\"", "zapak x.zip a.txt"},
        {"C:\\Pos\\UNZAPAK.EXE -sX -t x.zip", "C:\\Pos\\UNZAPAK.EXE -t x.zip"},
        {"\"C:\\bin-sur\\zapak\" /P C:\\bin-sur\\d.zip *.*", "\"C:\\bin-sur\\zapak\" /P C:\\bin-sur\\d.zip *.*"},
        {"curl -s https://www.example/cgi-bin/respaldos.pl?usuario=JUAN;id=5;serie=7",
         "curl -s https://www.example/cgi-bin/respaldos.pl?usuario=JUAN;id=5;serie=7"},
        {"dir C:\\bin-sur /s > qv.dir", "dir C:\\bin-sur /s > qv.dir"},
        {"zapak", "zapak"},
        // Joined to other commands: each command's own program word decides.
        {"cd /d \"C:\\T\\pq1.tmp\" && unzapak -d C:\\Pos\\x.zid -s\"Z1987M4410\" > NUL",
         "cd /d \"C:\\T\\pq1.tmp\" && unzapak -d C:\\Pos\\x.zid > NUL"},
        {"curl -s http://x/ | zapak y.zip -sS & dir /s && zapak z.zip /sOTRA",
         "curl -s http://x/ | zapak y.zip & dir /s && zapak z.zip"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.anotada, sin_clave(c.linea)) << c.linea;
}

// Names that carry what the interpreter reads, each put on a line by arma_linea and run by the
// real interpreter: the command finds the file by its whole name, and nothing the name says runs
// (a name that would delete "vivo.dta" or write "hecho.txt").
TEST(LineasDeComandos, CadaNombreLlegaEnteroYNadaDeLoQueDiceCorre)
{
    const carpeta_temporal t;
    char antes[MAX_PATH];
    // Kept to go back at the end: Windows does not remove a directory that is some process's
    // current one, and `t` is destroyed when the test returns.
    GetCurrentDirectoryA(MAX_PATH, antes);
    SetCurrentDirectoryA(t.ruta.c_str());
    // This test needs the real interpreter: a scripted console would only record the line, without
    // showing how it is read.
    usa_plataforma(nullptr);
    // All are names that Windows accepts for a file or a folder. The interpreter takes a comma as
    // a blank between arguments, so "del,vivo.dta" would work as a command if the "&" before it
    // were not protected.
    const char* const nombres[] = {
        "R&D.txt", "a^b^^c.txt", "(x) y.txt", "it's.txt", "a!b!.txt", "a,b;c=d.txt", "con  dos blancos.txt",
        "x&del,vivo.dta&.txt", "x&copy vivo.dta hecho.txt&.txt", "fin\\",
    };
    for (const char* n : nombres) {
        SCOPED_TRACE(n);
        // Written again for each name, so that damage done by one is not charged to the next.
        escribe_archivo("vivo.dta", "vivo");
        const bool carpeta = n[strlen(n) - 1] == '\\';
        // The content carries the name, so a "salida.txt" left by the former name cannot pass for
        // this one's.
        const std::string contenido = std::string("dentro de ") + n;
        if (carpeta) {   // a directory named with its closing backslash
            CreateDirectoryA("fin", NULL);
            escribe_archivo("fin\\dentro.txt", contenido);
        } else {
            escribe_archivo(n, contenido);
        }
        // For the folder the rest of the path follows %s directly, so the name and the fixed text
        // must still be read as one argument.
        const linea_cmd l = carpeta ? arma_linea("type %sdentro.txt > salida.txt", {n})
                                    : arma_linea("type %s > salida.txt", {n});
        ASSERT_TRUE(l.vale());
        EXPECT_EQ(0, corre_comando(l)) << l.texto();
        EXPECT_EQ(contenido, lee_archivo("salida.txt")) << l.texto();
        EXPECT_EQ("vivo", lee_archivo("vivo.dta"));
        EXPECT_FALSE(existe("hecho.txt"));
    }
    SetCurrentDirectoryA(antes);
}

// What no quoting protects refuses the whole line, which is then not run: a "%" (expanded even
// between quotes), a double quote, a control character. Names that need nothing stay as they
// are, so that the usual lines do not change; "%q" always quotes.
TEST_F(Recupera, LoQueNoSePuedeCitarNoCorreYSeDice)
{
    for (const char* n : {"50%.zip", "%OS%.zip", "a\"b.zip", "tab\t.zip", "linea\n.zip"}) {
        SCOPED_TRACE(n);
        // The key comes after the bad name, so the checks below also show that the refusal does
        // not print the other values of the line.
        const linea_cmd l = arma_linea("unzapak -t %s -s%q", {n, "Z1987M4410"});
        EXPECT_FALSE(l.vale());
        // A refused line has no text at all, so no half-built command can be run by mistake; the
        // name at fault is kept apart for the message.
        EXPECT_EQ("", l.texto());
        EXPECT_EQ(n, l.rechazado());
        testing::internal::CaptureStdout();
        // The same result as an interpreter that could not be started, so a caller that checks for
        // -1 covers both.
        EXPECT_EQ(-1, corre_comando(l));
        const std::string salida = testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos, salida.find("No se corre la orden")) << salida;
        EXPECT_EQ(std::string::npos, salida.find("Z1987M4410")) << salida;
    }
    EXPECT_TRUE(g().hechos.empty());
    // The name has nothing to protect and stays bare, the key is quoted although "Z1" does not
    // need it, and "%%" in the pattern gives one "%".
    EXPECT_EQ("zapak zip\\CA240101.zid. -s\"Z1\" 100%", arma_linea("zapak %s -s%q 100%%", {"zip\\CA240101.zid.", "Z1"}).texto());
    // The "&" makes the first name need quotes, and its last backslash is then doubled: programs
    // that follow the usual Windows rules would otherwise read \" as a quote that belongs to the
    // name. "D:\" needs no quotes and keeps its single backslash.
    EXPECT_EQ("copy \"C:\\R&D\\\\\" D:\\", arma_linea("copy %s %s", {"C:\\R&D\\", "D:\\"}).texto());
}

TEST_F(Recupera, SinMysystemOMarcadoNoSeAnota)
{
    corre_comando("dir");
    _putenv_s("MYSYSTEM", "1");
    // The second argument keeps this line out of the journal even with MYSYSTEM set. One check is
    // enough for both calls, since either one would have created the file.
    corre_comando("curl secreto", false);
    EXPECT_FALSE(existe("mysystem.log"));
}

TEST_F(Recupera, ElComandoCorreEnLaInstalacion)
{
    CreateDirectoryA("otra", NULL);
    SetCurrentDirectoryA("otra");
    // Any value other than 0 would do: it shows that the program's exit code reaches the caller
    // unchanged.
    g().codigo = 7;
    EXPECT_EQ(7, corre_comando("dir"));
    ASSERT_EQ(1u, g().carpetas.size());
    // `carpetas` holds the directory in which each program was run. Windows paths do not
    // distinguish capitals, so the comparison does not either.
    EXPECT_EQ(0, _stricmp(dir.c_str(), g().carpetas[0].c_str())) << g().carpetas[0];
    char actual[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, actual);
    EXPECT_EQ(0, _stricmp(dir.c_str(), actual)) << "and the caller goes on there";
}

TEST_F(Recupera, InterpreteQueNoArrancaQuedaEnLaBitacora)
{
    // -1 stands for an interpreter that did not start, with the reason in errno, as the C
    // library's spawn functions leave it.
    g().codigo = -1;
    errno = ENOENT;
    _putenv_s("MYSYSTEM", "1");
    EXPECT_EQ(-1, corre_comando("dir"));
    EXPECT_NE(std::string::npos, lee_archivo(bname()).find("No se pudo correr CMD, error "));
    // A command that never ran is not journaled as one, even with MYSYSTEM set.
    EXPECT_FALSE(existe("mysystem.log"));
}

// The interpreter comes from COMSPEC's directory, read once per process: each case is a process.
static int interprete_de(const std::vector<std::string>& args)
{
    // Must come before the first corre_comando of the process, which reads the variable and keeps
    // the result.
    _putenv_s("COMSPEC", args.at(0).c_str());
    // Static so that the lambda can use it without a capture; a lambda with captures does not
    // convert to the plain function pointer the record holds.
    static std::string programa;
    // Only `corre` is filled in; the other members are null, so this helper can do nothing that
    // calls them.
    static const plataforma anota = {
        .corre =
            [](const char* p, const char*) {
                programa = p;
                return 0;
            },
    };
    usa_plataforma(&anota);
    corre_comando("dir");
    _putenv_s("COMSPEC", "D:\\cambiado\\cmd.exe");   // later changes are not seen
    // The second run overwrites `programa`, so what is written below is the program used after the
    // change.
    corre_comando("dir");
    escribe_archivo(args.at(1), programa);
    return 0;
}

TEST_F(Recupera, ElInterpreteEsCmdDelDirectorioDeComspec)
{
    // Only the directory of COMSPEC counts: whatever file it names is replaced by CMD.EXE. With no
    // directory, as in "tcc.exe", the bare name is left.
    const struct { const char* comspec; const char* programa; } casos[] = {
        {"Y:\\otro dir\\command.com", "Y:\\otro dir\\CMD.EXE"},
        {"tcc.exe", "CMD.EXE"},
        {"C:\\windows\\system32\\cmd.exe", "C:\\windows\\system32\\CMD.EXE"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.comspec);
        const std::string salida = dir + "\\interprete.txt";
        EXPECT_EQ(0u, espera_ayudante(lanza_ayudante("interprete", {c.comspec, salida})));
        EXPECT_EQ(c.programa, lee_archivo(salida));
    }
}

// ---------------------------------------------------------------------------------------------
// Journals and console dialogues

TEST(Diario, LineaConFechaYHoraDeDosCifras)
{
    // The arguments are day, month, year. One-digit numbers get a leading zero, and the year keeps
    // its last two digits, so 2000 below gives "00".
    EXPECT_EQ("07/03/24 09:05 Generar ZIP datos\n",
              linea_recupera(empaca_fecha(7, 3, 2024), empaca_hora(9, 5), "Generar ZIP datos"));
    EXPECT_EQ("31/12/00 23:59 x\n", linea_recupera(empaca_fecha(31, 12, 2000), empaca_hora(23, 59), "x"));
}

TEST_F(Recupera, DiarioDeSoloLecturaSigueCreciendo)
{
    anota_recupera("uno", false);
    EXPECT_TRUE(GetFileAttributesA("recupera.log") & FILE_ATTRIBUTE_READONLY);
    // The first call left the file read-only, so this one has to lift the attribute to add its
    // line and then set it again.
    anota_recupera("dos", false);
    EXPECT_EQ((std::vector<std::string>{"uno", "dos"}), diario());
    EXPECT_TRUE(GetFileAttributesA("recupera.log") & FILE_ATTRIBUTE_READONLY);
}

TEST_F(Recupera, DiarioConPausaEsperaUnaTecla)
{
    testing::internal::CaptureStdout();
    anota_recupera("con pausa", true);
    // The journaled text itself is not shown on the console, only the request for a key.
    EXPECT_EQ("Presione cualquier tecla para continuar...\n\n", testing::internal::GetCapturedStdout());
    EXPECT_EQ((std::vector<std::string>{"tecla"}), g().hechos);
}

TEST_F(Recupera, SinConfiguracionNiDiarioNiPausa)
{
    // Without a configuration the whole call is skipped, the pause included, although it is asked
    // for here.
    config_leida = 0;
    anota_recupera("nada", true);
    EXPECT_TRUE(g().hechos.empty());
    EXPECT_FALSE(existe("recupera.log"));
}

TEST_F(Recupera, PreguntaSnSoloAceptaSoN)
{
    // Function keys arrive as two codes, 0 or 0xE0 and then a second one that may equal a letter:
    // 83 is "S" and 110 is "n". The second must be read and dropped, or Delete would answer yes.
    // In the last case "q" is refused and the next read finds the end, hence two reads and a No.
    const struct { std::vector<int> teclas; bool si; size_t leidas; } casos[] = {
        {{'x', 13, 's'}, true, 3},
        {{'N'}, false, 1},
        {{0, 59, 0xE0, 83, 'n'}, false, 5},    // F1, then Delete (224, 83 = "S"): not an answer
        {{0, 110, 'S'}, true, 3},              // Alt+F7 (0, 110 = "n"): not an answer
        {{'q'}, false, 2},                     // end of input: no
    };
    for (const auto& c : casos) {
        el_guion() = guion();
        g().teclas.assign(c.teclas.begin(), c.teclas.end());
        testing::internal::CaptureStdout();
        EXPECT_EQ(c.si, pregunta_sn("Seguir"));
        const std::string salida = testing::internal::GetCapturedStdout();
        EXPECT_EQ(0u, salida.rfind("Seguir? [s/n]: ", 0)) << salida;
        EXPECT_EQ('\n', salida.back());
        // Each key read leaves one event, so the size tells how many codes were used: reading
        // stops at the answer and takes nothing after it.
        EXPECT_EQ(c.leidas, g().hechos.size());
    }
}

int main(int argc, char** argv)
{
    // The names by which lanza_ayudante asks for a helper; each must match the text used in the
    // test that starts it.
    return main_de_pruebas(argc, argv, {{"interprete", interprete_de}, {"msdos_sin_barra", msdos_sin_barra}});
}
