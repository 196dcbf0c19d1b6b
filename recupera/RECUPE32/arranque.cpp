// recupera: start-up and end of the program, the command-line switches and the interactive
// session.
//
// The order of the start-up matters: the fault reporter first; the console loses its title bar
// (given back at the end); PATH gets recupera's own directory in front so that the programs
// beside it are found first; the command journal of the previous run is deleted; then the
// configuration (a restore stopped half-way in the current directory finished first: it may have
// left no configuration in place), the own directory, the rights and the Windows directory are
// read. Without switches the menu loop runs; with switches each job runs in the order typed. The
// end writes the missing configuration to the maker's journal and puts PATH back.
#include "arranque.h"
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <direct.h>
#include <io.h>
#include <string>
#include "archivos.h"
#include "consola.h"
#include "corre.h"
#include "diario.h"
#include "estado.h"
#include "falla.h"
#include "folios.h"
#include "gardo32.h"
#include "info.h"
#include "menu.h"
#include "paquetes.h"
#include "prueba_paquete.h"
#include "qvdb.h"
#include "qvdbcor.h"
#include "qvkrnl32.h"
#include "respaldo.h"
#include "subida.h"
#include "zolmet32.h"

// Texts of the start-up and the switches.
static const char SIN_MEMORIA[] = "Error de memoria";
static const char SIN_CONFIG[] = "DORODEVO: No se pudo abrir config.dta";
static const char ENTRANDO[] = "Entrando a recupera... Espere un momento...\n";
static const char ERROR_PATH[] = "Error en Path";
static const char CEROS_AVISO[] = "Se va a poner en ceros corte en qvcore.bak y se va a integrar fol_cor.dta.\n"
                                  "Esto sirve para reinstalar con respaldo de internet.\n\n";
static const char CEROS_HAY_BASE[] = "No se puede poner en ceros el corte porque existe _\\qvcore.dta\n"
                                     "ESTO ES UN MENSAJE DE ERROR, NO SE PUEDE IGNORAR.\n";
static const char CEROS_SIN_BAK[] = "No se puede poner en ceros el corte porque no existe .\\qvcore.bak\n"
                                    "ESTO ES UN MENSAJE DE ERROR, NO SE PUEDE IGNORAR.\n";
static const char CEROS_HAY_DTA[] = "No se puede poner en ceros el corte porque existe .\\qvcore.dta junto a .\\qvcore.bak\n"
                                    "ESTO ES UN MENSAJE DE ERROR, NO SE PUEDE IGNORAR.\n";
static const char CEROS_FOLIO_MALO[] = "No se puede poner en ceros el corte porque fol_cor.dta %s\n"
                                       "ESTO ES UN MENSAJE DE ERROR, NO SE PUEDE IGNORAR.\n";
static const char CEROS_BAK_MALO[] = "No se puede poner en ceros el corte porque .\\qvcore.bak no es una base de datos "
                                     "utilizable\nESTO ES UN MENSAJE DE ERROR, NO SE PUEDE IGNORAR.\n";
static const char CEROS_SIN_VIVA[] = "No se pudo instalar .\\qvcore.bak como _\\qvcore.dta\n"
                                     "ESTO ES UN MENSAJE DE ERROR, NO SE PUEDE IGNORAR.\n";
static const char CEROS_BAK_DIARIO[] = "No se puede poner en ceros el corte porque .\\qvcore.bak tiene pendiente el "
                                       "diario .\\qvcore.bak-journal\nESTO ES UN MENSAJE DE ERROR, NO SE PUEDE IGNORAR.\n";
static const char CEROS_NO_COPIA[] = "No se pudo copiar .\\qvcore.bak a _\\qvcore.nvo (%s)\n"
                                     "ESTO ES UN MENSAJE DE ERROR, NO SE PUEDE IGNORAR.\n";
static const char CEROS_LISTA_PENDIENTE[] = "No se pudo instalar _\\qvcore.lis como _\\qvcore.dta (%s): /C lo termina la "
                                            "proxima vez\nESTO ES UN MENSAJE DE ERROR, NO SE PUEDE IGNORAR.\n";
static const char CEROS_NO_RENOMBRA[] = "No se pudo renombrar _\\qvcore.nvo a _\\qvcore.lis (%s): /C empieza de nuevo "
                                        "la proxima vez\nESTO ES UN MENSAJE DE ERROR, NO SE PUEDE IGNORAR.\n";
static const char CEROS_DESCARTA[] = "Se descarta _\\qvcore.nvo de un /C interrumpido: se empieza de nuevo desde "
                                     ".\\qvcore.bak";
static const char CEROS_TERMINA[] = "Se termina un /C interrumpido: _\\qvcore.lis ya tiene el corte en ceros y el "
                                    "folio de corte %li";
static const char CEROS_INICIO[] = "INICIO /c poner corte en ceros";
static const char CEROS_FIN[] = "FIN OK /c poner corte en ceros";
static const char FOLIO_LEIDO[] = "FOLIO = %li\n";
static const char DELTA[] = "Delta auto";
static const char DELTA_NO_NUMERO[] = "El valor de /F no es un numero: %s\n";
static const char DELTA_SIN_BASE[] = "No se cambio el folio porque no existe _\\qvcore.dta\n";
static const char DELTA_BASE_ANTIGUA[] = "No se cambio el folio porque no existe _\\qvcore.dta "
                                         "(.\\qvcore.dta esta junto a los programas)\n";
static const char ENTRAR[] = "Entrar";

static const char DIARIO_COMANDOS[] = "mysystem.log";
static const char BASE_VIVA[] = "_\\qvcore.dta";
static const char BASE_COPIA[] = ".\\qvcore.bak";
static const char COPIA_SUELTA[] = ".\\qvcore.dta";
static const char FOLIO_CORTE[] = "fol_cor.dta";
// /C makes the zeroed copy with its cut folio under the first name, gives it the second when it
// is complete, and only then the live name: a run killed at any step leaves the first (made
// again), the second (installed) or the live database.
static const char COPIA_EN_CURSO[] = "_\\qvcore.nvo";
static const char COPIA_LISTA[] = "_\\qvcore.lis";
/// The largest cut folio taken over: eight digits, far beyond any store's cuts, far below what
/// four bytes of text read as a number give.
static const int FOLIO_CORTE_MAXIMO = 99999999;
static const char SECCION_AJUSTES[] = "Paquetes";
static const char AJUSTE_SERIE[] = "SerieInstalacion";

/// The console window's style when recupera started (0: none to give back).
static LONG estilo_guardado = 0;
/// The console's colours when the session turned them red.
static WORD atributos_guardados = 0x07;
/// PATH as it was at the start.
static char* path_guardado = nullptr;

// ---------------------------------------------------------------------------------------------
// Start-up

static void devuelve_estilo()
{
    HWND consola = GetConsoleWindow();
    if (estilo_guardado && consola)
        SetWindowLongA(consola, GWL_STYLE, estilo_guardado);
}

/// The console without its title bar for the run (given back at every end).
static void quita_titulo_consola()
{
    HWND consola = GetConsoleWindow();
    if (!consola)
        return;
    estilo_guardado = GetWindowLongA(consola, GWL_STYLE);
    SetWindowLongA(consola, GWL_STYLE, estilo_guardado & 0xFF3FFFFF);
    atexit(devuelve_estilo);
}

/// PATH with recupera's own directory in front; the old one kept to give back.
static void prepara_path()
{
    const char* path = getenv("PATH");
    path_guardado = strdup(path ? path : "");
    if (!path_guardado)
        termina(SIN_MEMORIA, "RECUPE32", __LINE__);
    char propio[MAX_PATH + 1] = "";
    GetModuleDir(propio, MAX_PATH);
    const std::string nuevo = std::string(propio) + ";" + path_guardado;
    _putenv_s("PATH", nuevo.c_str());
}

/// The command journal starts empty at every run.
static void borra_diario_comandos()
{
    SetFileAttributesA(DIARIO_COMANDOS, FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(DIARIO_COMANDOS);
}

/// lee_config into the process state.
static void lee_configuracion()
{
    char texto_sin_uso[LARGO_RESPALDO + 1] = "";
    config_dta config = bloque_config({.estacion = nombre_estacion, .registro = &config_registro,
                                       .ruta = ruta_instalacion, .disco = disco_config, .respaldo = ruta_respaldo,
                                       .texto = texto_sin_uso, .terminales = &nombres_terminales});
    // A fault inside the library leaves the configuration unread: the reduced menu follows.
    int leida = 0;
    if (!con_guarda([&] { leida = lee_config(&config); }))
        leida = 0;
    config_leida = leida > 0 ? 1 : 0;
}

/// dir_programa from the program's own path; dir_programa_distinto.
static void lee_dir_programa()
{
    char ruta[MAX_PATH + 1] = "";
    GetModuleFileNameA(NULL, ruta, MAX_PATH);
    char* barra = strrchr(ruta, '\\');
    if (barra)
        *barra = '\0';
    snprintf(dir_programa, sizeof dir_programa, "%s", barra ? ruta : "");
    dir_programa_distinto = _stricmp(dir_programa, dir_instalacion().c_str()) != 0;
}

/// dir_windows from "windir" (a backslash added), else the first line of "windir.txt" as it
/// stands but for its line end, else the default.
static void lee_dir_windows()
{
    const char* windir = getenv("windir");
    if (windir && *windir && strlen(windir) <= MAX_PATH - 1) {
        snprintf(dir_windows, sizeof dir_windows, "%s%s", windir, windir[strlen(windir) - 1] == '\\' ? "" : "\\");
        return;
    }
    if (FILE* f = fopen("windir.txt", "rt")) {
        char linea[MAX_PATH] = "";
        if (fgets(linea, sizeof linea, f)) {
            linea[strcspn(linea, "\r\n")] = '\0';   // a line end would cut the command lines it goes into
            snprintf(dir_windows, sizeof dir_windows, "%s", linea);
        }
        fclose(f);
    }
}

void lee_estado_inicial()
{
    termina_restauracion_pendiente();
    lee_configuracion();
    serie_instalacion = GetRegInt(SECCION_AJUSTES, AJUSTE_SERIE, 0);
    lee_dir_programa();
    no_admin = !IsUserAdmin();
    lee_dir_windows();
}

// ---------------------------------------------------------------------------------------------
// Switches

/// The cut folio of "fol_cor.dta": its first 32-bit counter, between 1 and FOLIO_CORTE_MAXIMO.
/// Empty when it is that; otherwise what is wrong with the file, to complete "fol_cor.dta ...".
static std::string lee_folio_corte(int& folio)
{
    const DWORD a = GetFileAttributesA(FOLIO_CORTE);
    if (a == INVALID_FILE_ATTRIBUTES)
        return "no existe";
    if (a & FILE_ATTRIBUTE_DIRECTORY)
        return "es un directorio";
    FILE* f = fopen(FOLIO_CORTE, "rb");
    if (!f)
        return "no se puede leer";
    unsigned char b[4] = {0, 0, 0, 0};
    const size_t leidos = fread(b, 1, sizeof b, f);
    fclose(f);
    if (leidos < sizeof b)
        return "tiene menos de 4 bytes";
    folio = static_cast<int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
    if (folio < 1 || folio > FOLIO_CORTE_MAXIMO)
        return "tiene el folio " + std::to_string(folio) + ", fuera de 1 a " + std::to_string(FOLIO_CORTE_MAXIMO);
    return "";
}

/// A refusal of /C, or a step of it that failed: its message, and the program ends with exit
/// code 1 before anything else.
[[noreturn]] static void rechaza_c(const char* mensaje)
{
    fputs(mensaje, stdout);
    plat().sale(1);
    abort();   // sale does not come back
}

/// A line of /C said on the console and journaled.
static void avisa_c(const char* texto)
{
    printf("%s\n", texto);
    anota_recupera(texto, false);
}

/// Deletes a database file's rollback journal, then the file, whatever their attributes (a
/// journal never outlives its database). The system's error when the database file is still
/// there, 0 when it is gone.
static DWORD borra_base(const char* ruta)
{
    DWORD error = 0;
    for (const std::string& archivo : {ruta_diario(ruta), std::string(ruta)}) {
        SetFileAttributesA(archivo.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (!arch().borra(archivo.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND)
            error = GetLastError();
    }
    return _access(ruta, 0) == 0 ? (error ? error : ERROR_WRITE_FAULT) : 0;
}

/// A step of /C that failed with the system's `error`: `formato` with its cause, and the end
/// of rechaza_c.
[[noreturn]] static void rechaza_c_por(const char* formato, DWORD error)
{
    char mensaje[400];
    snprintf(mensaje, sizeof mensaje, formato, causa_de_archivo(error));
    rechaza_c(mensaje);
}

/// The complete copy COPIA_LISTA takes the place of the backup: the backup goes, then the copy
/// becomes the live database.
static void instala_copia_lista()
{
    if (const DWORD error = borra_base(BASE_COPIA))
        rechaza_c_por(CEROS_LISTA_PENDIENTE, error);
    if (!mueve_base(COPIA_LISTA, BASE_VIVA))
        rechaza_c_por(CEROS_LISTA_PENDIENTE, GetLastError());
    SetFileAttributesA(BASE_VIVA, FILE_ATTRIBUTE_HIDDEN);
}

/// /C after a run killed once its copy was complete: the copy is installed.
static void termina_c_interrumpido()
{
    int folio = 0;
    operacion_db(COPIA_LISTA, false, "info", SIN_TRANSACCION, [&](sqlite3* db) { folio = info_get(db, "folcor"); });
    anota_recupera(CEROS_INICIO, true);
    char texto[200];
    snprintf(texto, sizeof texto, CEROS_TERMINA, static_cast<long>(folio));
    avisa_c(texto);
    instala_copia_lista();
    anota_recupera(CEROS_FIN, false);
}

/// /C: the cut of the database copy ".\\qvcore.bak" to zero, the copy made the live database
/// and the cut folio of "fol_cor.dta" taken over, to reinstall from an internet backup. Every
/// check comes before the first change: refused (exit code 1), it leaves every file as it was.
/// The backup is not touched until a copy of it, zeroed and holding the cut folio, is complete;
/// the live name comes last. It ends well only with that copy live as "_\\qvcore.dta".
static void opcion_c()
{
    fputs(CEROS_AVISO, stdout);
    if (_access(BASE_VIVA, 0) == 0)
        rechaza_c(CEROS_HAY_BASE);
    if (_access(COPIA_LISTA, 0) == 0) {
        termina_c_interrumpido();
        return;
    }
    if (_access(BASE_COPIA, 0) != 0)
        rechaza_c(CEROS_SIN_BAK);
    // The open of the live database would take this file before the copy.
    if (_access(COPIA_SUELTA, 0) == 0)
        rechaza_c(CEROS_HAY_DTA);
    int folio = 0;
    const std::string falla_folio = lee_folio_corte(folio);
    if (!falla_folio.empty()) {
        char mensaje[300];
        snprintf(mensaje, sizeof mensaje, CEROS_FOLIO_MALO, falla_folio.c_str());
        rechaza_c(mensaje);
    }
    if (!operacion_db(BASE_COPIA, true, "info", SIN_TRANSACCION, [](sqlite3*) {}))
        rechaza_c(CEROS_BAK_MALO);
    if (!asienta_base(BASE_COPIA))
        rechaza_c(CEROS_BAK_DIARIO);
    anota_recupera(CEROS_INICIO, true);
    if (_access(COPIA_EN_CURSO, 0) == 0 || _access(ruta_diario(COPIA_EN_CURSO).c_str(), 0) == 0) {
        avisa_c(CEROS_DESCARTA);
        borra_base(COPIA_EN_CURSO);
    }
    CreateDirectoryA(DIR_DATOS, NULL);
    SetFileAttributesA(DIR_DATOS, FILE_ATTRIBUTE_HIDDEN);
    if (!arch().copia(BASE_COPIA, COPIA_EN_CURSO, FALSE)) {
        const DWORD error = GetLastError();
        borra_base(COPIA_EN_CURSO);
        rechaza_c_por(CEROS_NO_COPIA, error);
    }
    SetFileAttributesA(COPIA_EN_CURSO, FILE_ATTRIBUTE_HIDDEN);
    printf(FOLIO_LEIDO, static_cast<long>(folio));
    if (!borra_corte_y_pon(COPIA_EN_CURSO, "folcor", folio))
        rechaza_c(CEROS_SIN_VIVA);
    if (!mueve_base(COPIA_EN_CURSO, COPIA_LISTA))
        rechaza_c_por(CEROS_NO_RENOMBRA, GetLastError());
    anota_folio("folcor", folio);
    instala_copia_lista();
    anota_recupera(CEROS_FIN, false);
}

/// The value of /F: a whole number with an optional sign and nothing else; one beyond 64 bits is
/// held at the nearest end. False when the text is no number.
static bool lee_delta(const char* texto, long long& n)
{
    const char* cifras = texto + (*texto == '+' || *texto == '-');
    if (!isdigit(static_cast<unsigned char>(*cifras)))
        return false;
    char* fin = nullptr;
    const long long valor = strtoll(texto, &fin, 10);
    if (*fin != '\0')
        return false;
    n = valor;
    return true;
}

/// /F<n>: the ticket folio moved by n (at least 1); /FZ: ticket and note folios back to 1. True
/// when it did that, or had nothing to move (/F0, /F); otherwise it says why and nothing changes:
/// a value that is no number (/FZ25 too), no "_\\qvcore.dta", a database not usable, or a move
/// from a ticket folio stored as no number.
static bool opcion_f(const char* valor)
{
    const bool z = (valor[0] == 'Z' || valor[0] == 'z') && valor[1] == '\0';
    long long n = 0;
    bool hecho = false;
    if (!z && *valor && !lee_delta(valor, n))
        printf(DELTA_NO_NUMERO, valor);
    else if (n == 0 && !z)
        hecho = true;
    else if (_access(BASE_VIVA, 0) != 0)
        fputs(_access(COPIA_SUELTA, 0) == 0 ? DELTA_BASE_ANTIGUA : DELTA_SIN_BASE, stdout);
    else
        hecho = mueve_folio_ticket(n);
    anota_recupera(DELTA, false);
    return hecho;
}

/// /V: the proof of `paquete` under the installation's password, read once the package is named.
static bool prueba_con_clave(const char* paquete)
{
    if (!*paquete)
        return opcion_v(paquete, nullptr);   // says that the name is missing
    const std::string clave = clave_paquete();
    return opcion_v(paquete, clave.empty() ? nullptr : clave.c_str());
}

int corre_opciones(int argc, char** argv)
{
    int codigo = 0;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (a[0] != '/')
            continue;
        switch (toupper(static_cast<unsigned char>(a[1]))) {
        case 'C': opcion_c(); break;
        case 'E': eleva(); inicia_menu(); break;
        case 'F': codigo = opcion_f(a + 2) ? codigo : 1; break;
        case 'P': codigo = opcion_p() ? codigo : 1; break;
        case 'X':
            if (plat().autoriza(ENTRAR))
                inicia_menu();
            break;
        case 'V': codigo = prueba_con_clave(a + 2) ? codigo : 1; break;
        case 'Z': codigo = opcion_z() ? codigo : 1; break;
        default: break;
        }
    }
    return codigo;
}

// ---------------------------------------------------------------------------------------------
// Session

static void devuelve_colores()
{
    SetConsoleTextAttribute(GetStdHandle(STD_OUTPUT_HANDLE), atributos_guardados);
    sistema("cls");
}

/// Without administrator rights the console turns black on bright red for the session.
static void consola_roja()
{
    static bool registrado = false;
    CONSOLE_SCREEN_BUFFER_INFO info;
    HANDLE salida = GetStdHandle(STD_OUTPUT_HANDLE);
    if (GetConsoleScreenBufferInfo(salida, &info))
        atributos_guardados = info.wAttributes;
    SetConsoleTextAttribute(salida, 0xC0);
    sistema("cls");
    if (!registrado) {
        registrado = true;
        atexit(devuelve_colores);
    }
}

void inicia_menu()
{
    if (no_admin)
        consola_roja();
    fputs(ENTRANDO, stdout);
    const size_t largo = strlen(ruta_respaldo);
    if ((largo == 0 || ruta_respaldo[largo - 1] != '\\') && largo < LARGO_RESPALDO)
        strcat(ruta_respaldo, "\\");
    if (FILE* y = fopen("y.txt", "wt")) {
        fputs("y\ns\n", y);
        fclose(y);
    }
    if (config_leida) {
        char actual[MAX_PATH + 1] = "";
        if (!_getcwd(actual, MAX_PATH))
            actual[0] = '\0';
        if (_chdir(ruta_instalacion) != 0) {
            printf("\n%s\n%s\n", actual, ruta_instalacion);
            fputs(ERROR_PATH, stdout);
            plat().sale(1);
        }
        _chdir(actual);
    }
    SetConsoleTitleA(titulo_recupera());
    ciclo_menu();
}

// ---------------------------------------------------------------------------------------------
// The whole run

struct argumentos {
    int argc;
    char** argv;
};

static int corrida(void* dato)
{
    const argumentos& a = *static_cast<const argumentos*>(dato);
    srand(static_cast<unsigned>(time(nullptr)));
    quita_titulo_consola();
    prepara_path();
    borra_diario_comandos();
    lee_estado_inicial();
    int codigo = 0;
    if (a.argc <= 1)
        inicia_menu();
    else
        codigo = corre_opciones(a.argc, a.argv);
    if (!config_leida)
        bitacora("%s", SIN_CONFIG);
    _putenv_s("PATH", path_guardado);
    free(path_guardado);
    path_guardado = nullptr;
    return codigo;
}

int arranca_recupera(int argc, char** argv)
{
    InitGPFConsole();
    argumentos a = {argc, argv};
    return con_reporte_de_fallas(corrida, &a);
}
