// The fault matrix of recupera's commands that change store data: each command is run, in a
// process of its own on a fresh installation, once for every point where it writes (puntos_falla.h)
// and each of the three faults there, and what it leaves is checked:
//   - every database passes PRAGMA integrity_check, opened through "crypt" as the point of sale
//     opens it (a hot journal played back), and holds the whole "before" or the whole "after"
//     of the command, never a mix (every table compared);
//   - every other file of the installation is the "before" or the "after" byte for byte, and
//     none that both have is missing (the journals, ending in ".log", are left out);
//   - a full disk or an I/O error that kept the command from its end is said on the console,
//     naming the cause, with "ERROR!" or an exit code other than 0, never with "FIN OK";
//   - running the command again afterwards (after a crash; after every fault when the command
//     may be repeated) ends with exactly the "after" of a run without faults, with no working
//     file left.
//
//     matriz_fallas                      every point of every command, one table
//     matriz_fallas --cada 5             every 5th point (1, 6, 11, ... and the last)
//     matriz_fallas --solo /C            one command (its name as in the table; several: a,b)
//     matriz_fallas --prepara 2 <dir>    the installation of the third command, to look at, and
//     matriz_fallas --corre 2 1 7 <dir>  its run with fault 1 (0 crash, 1 full disk, 2 I/O error)
//                                        at point 7 (0: none) in <dir>\inst
// Exit code 0 when every point held. The suite runs a sample; tools/matriz-fallas runs it whole.
//
// To add a command: a row of `ordenes` below: its name, what its installation holds besides
// the common one (prepara), how it is run in one process (corre: the exit code the program
// would end with) and whether running it once more after it ended leaves the same (repetible);
// then, only where the command needs them (orden_matriz says each): a folder it changes outside
// the installation, the real interpreter, what runs first after a crash (the next start of
// recupera, the next backup), the rule that each folder is wholly "before" or "after", what
// differs on every run made comparable, and a rule of its own with the files it frees from the
// "before or after" rule (say why in the row).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include <windows.h>
#include "apoyo.h"
#include "arranque.h"
#include "borra_arbol.h"
#include "crypt_vfs.h"
#include "diario_caliente.h"
#include "estado.h"
#include "falla.h"
#include "gardo32.h"
#include "fixtures_demo.h"
#include "guion.h"
#include "instalacion.h"
#include "menu.h"
#include "puntos_falla.h"
#include "qvkrnl32.h"
#include "recursos.h"
#include "respaldo.h"

// ------------------------------------------------------------------------------ the installation

/// What a run leaves: each database's integrity check and content, each other file's bytes.
struct foto {
    std::map<std::string, std::string> bases;      // path -> integrity + every table's rows
    std::map<std::string, std::string> archivos;   // path -> bytes
};


static void base(const char* ruta, const char* esquema, const char* datos)
{
    const std::string r = sql_crypt(ruta, (std::string(esquema) + datos).c_str());
    if (!r.empty())
        fprintf(stderr, "no se pudo crear %s: %s\n", ruta, r.c_str());
}

static void escribe(const std::string& ruta, const std::string& datos)
{
    escribe_archivo(ruta, datos);
}

/// What every installation of the matrix holds: both databases with the demo rows, the branch's
/// catalogue and keyboard, boxes, stock cards, reports, cut files.
static void instalacion_comun()
{
    CreateDirectoryA("_", NULL);
    base("_\\qvcore.dta", ESQUEMA_QVCORE, DEMO_QVCORE);
    base("_\\qvdomi.dta", ESQUEMA_QVDOMI, DEMO_QVDOMI);
    for (const char* n : {"art.dta", "art.dtr", "cost.dta", "cost.dtr", "teclas.ff", "mods.dta", "0.caj", "0.caw",
                          "1.caj", "1.caw", "a.ka1", "ventas.wks", "ventas.csv", "cuentasx.xml", "bloq.dta"})
        escribe(n, std::string("local ") + n + std::string(300, 'x'));
    CreateDirectoryA("resp-dat", NULL);
    for (const char* n : {"art.dta", "art.dtr", "cost.dta", "cost.dtr", "ff.ff", "teclas.ff", "teclas.ff2", "0.caj",
                          "0.caw"})
        escribe((std::string("resp-dat\\") + n).c_str(), std::string("Xrespaldo ") + n + std::string(200, 'r'));
}

/// /C's installation: the backup ".\\qvcore.bak" and the cut folio, no live database.
static void instalacion_c()
{
    instalacion_comun();
    DeleteFileA("_\\qvcore.dta");
    base("qvcore.bak", ESQUEMA_QVCORE, DEMO_QVCORE);
    escribe("fol_cor.dta", std::string("\x2a\x00\x00\x00", 4));
}


/// A backup as an earlier run left it in `carpeta`: an older catalogue, a file the installation
/// no longer has, an older snapshot of the point of sale's database, its stamp when `con_sello`,
/// and a folder of the technician's own that every backup keeps as it is.
static void respaldo_viejo(const std::string& carpeta, bool con_sello)
{
    CreateDirectoryA(carpeta.c_str(), NULL);
    CreateDirectoryA((carpeta + "\\fotos").c_str(), NULL);
    escribe(carpeta + "\\fotos\\foto1.txt", "una foto del tecnico");
    for (const char* n : {"art.dta", "config.dta", "viejo.dta"})
        escribe(carpeta + "\\" + n, std::string("respaldado ") + n + std::string(250, 'v'));
    base((carpeta + "\\qvcore.rec").c_str(), ESQUEMA_QVCORE, "");
    if (con_sello)
        escribe(carpeta + "\\respaldo.txt", "01/02/2026 10:30");
}

/// "Respaldar": the installation, its configuration, and the backup of an earlier day.
static void instalacion_respaldo()
{
    instalacion_comun();
    escribe("config.dta", std::string("configuracion") + std::string(100, 'c'));
    respaldo_viejo("Respaldo", true);
}

/// "Respaldar en C": the same, the earlier backup in c:\\mirvo\\respaldo (outside the installation).
static void instalacion_respaldo_c()
{
    instalacion_comun();
    escribe("config.dta", std::string("configuracion") + std::string(100, 'c'));
    borra_arbol("c:\\mirvo");
    CreateDirectoryA("c:\\mirvo", NULL);
    respaldo_viejo("c:\\mirvo\\respaldo", false);
}

/// "Restaurar": the installation of today and the backup of an earlier day to put back (its
/// configuration, its catalogue, both snapshots, a file the installation no longer has).
static void instalacion_restaura()
{
    instalacion_comun();
    escribe("config.dta", std::string("configuracion de hoy") + std::string(100, 'c'));
    respaldo_viejo("Respaldo", true);
    base("Respaldo\\qvdomi.rec", ESQUEMA_QVDOMI, DEMO_QVDOMI);
}

/// "Generar ZIP consultoria": the consultant's files in CONSULT and below, no "zip" folder yet.
static void instalacion_consult()
{
    instalacion_comun();
    escribe("version.txt", "Microsoft Windows 10.0\r\n");
    CreateDirectoryA("CONSULT", NULL);
    CreateDirectoryA("CONSULT\\sub", NULL);
    escribe("CONSULT\\informe.txt", "informe de consultoria\r\n" + std::string(500, 'i'));
    escribe("CONSULT\\sub\\tabla.csv", "a;b;c\r\n" + std::string(800, 't'));
    escribe("CONSULT\\sub\\nota.dat", std::string(300, 'n'));
}

/// The stamps of a backup hold the time it was made (its file "respaldo.txt", the settings
/// backupFecha and backupFechaUTC of each snapshot): any stamp counts as the same.
static void sin_sello(foto& f)
{
    for (auto& [ruta, valor] : f.bases) {
        std::string limpio;
        for (size_t i = 0; i < valor.size();) {
            size_t fin = valor.find('\n', i);
            if (fin == std::string::npos)
                fin = valor.size();
            std::string linea = valor.substr(i, fin - i);
            if (linea.rfind("backupFecha", 0) == 0)
                linea = linea.substr(0, linea.find_first_not_of("backupFechaUTC"));
            limpio += linea + "\n";
            i = fin + 1;
        }
        valor = limpio;
    }
    for (auto& [ruta, valor] : f.archivos) {
        const size_t l = ruta.size();
        if (l >= 13 && _stricmp(ruta.c_str() + l - 13, "\\respaldo.txt") == 0 && valor.size() == 16 && valor[2] == '/')
            valor = "(sello de fecha y hora)";
    }
}

static unsigned leu(const std::string& b, size_t i, int n)
{
    unsigned v = 0;
    for (int k = n - 1; k >= 0; --k)
        v = v << 8 | static_cast<unsigned char>(b[i + k]);
    return v;
}

/// A ZIP archive as what it holds: each member's name, CRC and size, one a line, sorted; the
/// package's own listing and checksum list left out (they list what the package held when they
/// were made, dates included). "(no es ZIP)" when there is no readable directory.
static std::string miembros_zip(const std::string& b)
{
    const size_t fin = b.rfind(std::string("PK\x05\x06", 4));
    if (fin == std::string::npos || fin + 22 > b.size())
        return "(no es ZIP)";
    std::vector<std::string> m;
    size_t i = leu(b, fin + 16, 4);
    for (unsigned n = leu(b, fin + 10, 2); n > 0 && i + 46 <= b.size() && leu(b, i, 4) == 0x02014b50; --n) {
        const unsigned largo_nombre = leu(b, i + 28, 2);
        const std::string nombre = b.substr(i + 46, largo_nombre);
        if (_stricmp(nombre.c_str(), "manifest.txt") != 0 && _stricmp(nombre.c_str(), "sumas.sha256") != 0)
            m.push_back(nombre + " crc " + std::to_string(leu(b, i + 16, 4)) + " largo " + std::to_string(leu(b, i + 24, 4)));
        i += 46 + largo_nombre + leu(b, i + 30, 2) + leu(b, i + 32, 2);
    }
    std::sort(m.begin(), m.end());
    std::string r;
    for (const std::string& l : m)
        r += l + "\n";
    return r;
}

/// The consultant's package compared by what it holds; the installation's copy of its listing
/// ("MANIFEST.TXT", dates of the run) left out.
static void paquete_por_miembros(foto& f)
{
    for (auto i = f.archivos.begin(); i != f.archivos.end();) {
        const std::string& r = i->first;
        if (_stricmp(r.c_str(), "manifest.txt") == 0) {
            i = f.archivos.erase(i);
            continue;
        }
        if (r.size() > 4 && _stricmp(r.c_str() + r.size() - 4, ".zia") == 0)
            i->second = miembros_zip(i->second);
        ++i;
    }
}

/// No consultant's file is lost: each one CONSULT had is still there as it was, or the package
/// holds it as the package of a run without faults does (the package that passed its proof).
static std::string ningun_consult_perdido(const foto& hay, const foto& antes, const foto& despues)
{
    std::string paquete_bien;
    for (const auto& [ruta, valor] : despues.archivos)
        if (ruta.size() > 4 && _stricmp(ruta.c_str() + ruta.size() - 4, ".zia") == 0)
            paquete_bien = ruta;
    const auto p = hay.archivos.find(paquete_bien);
    const bool paquete_entero = !paquete_bien.empty() && p != hay.archivos.end() &&
                                p->second == despues.archivos.at(paquete_bien);
    std::string mal;
    for (const auto& [ruta, valor] : antes.archivos) {
        if (_strnicmp(ruta.c_str(), "CONSULT\\", 8) != 0)
            continue;
        const auto h = hay.archivos.find(ruta);
        if (!(h != hay.archivos.end() && h->second == valor) && !paquete_entero)
            mal += "se perdio " + ruta + " (no esta en CONSULT ni en un paquete entero); ";
    }
    return mal;
}

// ------------------------------------------------------------------------------ the commands

/// A command of the menu by its number, as the menu loop runs its work (without its question).
/// A command of the menu by its number, as the menu loop runs its work (without its question):
/// 1 when its journal line says it failed ("... ERROR!"), as the menu would journal it.
static int trabajo_de(int id)
{
    estado_menu estado = {1, 1, 0};
    fin_comando fin = {};
    qvcore_cerrado = true;   // no point-of-sale program runs here: nothing to wait for
    busca_comando(id)->trabajo(estado, fin);
    const std::string linea = fin.otra_linea ? fin.otra_linea : "";
    return linea.size() >= 6 && linea.compare(linea.size() - 6, 6, "ERROR!") == 0 ? 1 : 0;
}

static int opcion(const char* a)
{
    char programa[] = "recupera", argumento[32];
    snprintf(argumento, sizeof argumento, "%s", a);
    char* argv[] = {programa, argumento, nullptr};
    return corre_opciones(2, argv);
}

struct foto;

struct orden_matriz {
    const char* nombre;
    void (*prepara)();
    int (*corre)();
    bool repetible;
    /// A folder outside the installation that the command changes (prepared by `prepara`,
    /// put back before each run and photographed with the installation), or null.
    const char* fuera = nullptr;
    /// The commands given the interpreter really run (the archiver), instead of the script.
    bool interprete = false;
    /// After a crash, what comes first the next time (a start of recupera, the next backup), run
    /// in a process of its own before what is left is checked; null: nothing.
    void (*recobra)() = nullptr;
    /// Each folder holds the whole "before" or the whole "after", never files of both.
    bool enteras = false;
    /// What differs on every run, made comparable (a time stamp, an archive's dates); or null.
    void (*normaliza)(foto& f) = nullptr;
    /// The command's own rule, checked after every fault besides the common ones; or null. Empty
    /// when it holds.
    std::string (*revisa)(const foto& hay, const foto& antes, const foto& despues) = nullptr;
    /// Files under this folder may be left neither "before" nor "after" by a fault (the command
    /// run again must still end with the "after"); or null.
    const char* libre = nullptr;
    /// A sample (--cada K) tries every (K x escala)-th point of this row: more for a slow row.
    int escala = 1;
};

static const orden_matriz ordenes[] = {
    {"/F5", instalacion_comun, [] { return opcion("/F5"); }, false},
    {"/FZ", instalacion_comun, [] { return opcion("/FZ"); }, true},
    {"/C", instalacion_c, [] { return opcion("/C"); }, false},   // once done, /C refuses: the live database is there
    {"Borrar Corte Diario", instalacion_comun, [] { return trabajo_de(CMD_BORRAR_CORTE); }, true},
    {"Borrar Cuentas", instalacion_comun, [] { return trabajo_de(CMD_BORRAR_CUENTAS); }, true},
    {"Borrar movimientos clientes", instalacion_comun, [] { return trabajo_de(CMD_BORRAR_DOMICILIO); }, true},
    {"Borrar Folios", instalacion_comun, [] { return trabajo_de(CMD_BORRAR_FOLIOS); }, true},
    {"Borrar Folio Venta", instalacion_comun, [] { return trabajo_de(CMD_BORRAR_FOLIO_VENTA); }, true},
    {"Regresar admin a ceros", instalacion_comun, [] { return trabajo_de(CMD_CEROS_ADMIN); }, true},
    {"Regresar caja a ceros", instalacion_comun, [] { return trabajo_de(CMD_CEROS_CAJA); }, true},
    {"Borrar datos sucursal", instalacion_comun, [] { return trabajo_de(CMD_BORRAR_SUCURSAL); }, true},
    // The backups: the backup folder wholly the earlier one or wholly the new one; a crash
    // leaves the swap to the next backup or restore, which finishes it first (recobra).
    {"Respaldar", instalacion_respaldo, [] { return trabajo_de(CMD_RESPALDAR); }, true, nullptr, false,
     [] { recobra_respaldo("Respaldo"); }, true, sin_sello, nullptr, nullptr, 3},
    {"Respaldar en C", instalacion_respaldo_c, [] { return trabajo_de(CMD_RESPALDAR_C); }, true, "c:\\mirvo", false,
     [] { recobra_respaldo("c:\\mirvo\\respaldo"); }, true, sin_sello, nullptr, nullptr, 3},
    // The restore: the installation wholly as it was or wholly the backup's; a crash is
    // finished or undone by the next start of recupera (recobra), then Restaurar runs again.
    {"Restaurar", instalacion_restaura, [] { return trabajo_de(CMD_RESTAURAR); }, true, nullptr, false,
     [] { termina_restauracion_pendiente(); }, true, sin_sello, nullptr, nullptr, 3},
    // The consultant's package: the archiver really runs. The package is new on success and a
    // fault may leave one that did not pass its proof (zip\\ is free); what counts is that no
    // file of CONSULT is lost: each is still there or in a package as whole as a run without
    // faults leaves it. Compared by its members (its dates are the run's).
    {"Generar ZIP consultoria", instalacion_consult, [] { return trabajo_de(CMD_ZIP_CONSULTORIA); }, true, nullptr,
     true, nullptr, false, paquete_por_miembros, ningun_consult_perdido, "zip\\", 4},
};

// ------------------------------------------------------------------------------ one run (child)

static std::string carpeta_corrida;
static std::string programa;

/// The run of `recobra` (in place of a fault) in --corre.
constexpr int RECOBRA = 3;

static void escribe_puntos()
{
    const std::string r = carpeta_corrida + "\\puntos.txt";
    FILE* f = fopen(r.c_str(), "w");
    if (f) {
        fprintf(f, "%i\n%s\n", puntos_contados(), puntos().lugar.c_str());
        fclose(f);
    }
}

struct datos_corrida {
    const orden_matriz* orden;
};

static int corre_orden(void* d)
{
    try {
        return static_cast<datos_corrida*>(d)->orden->corre();
    } catch (const programa_terminado& t) {
        return t.codigo;
    }
}

/// --corre <command> <fault> <point> <folder>: the command in <folder>\inst, its console in
/// <folder>\salida.txt and <folder>\errores.txt, its points in <folder>\puntos.txt.
static int corrida_hija(int indice, int tipo, int punto, const std::string& carpeta)
{
    carpeta_corrida = carpeta;
    freopen((carpeta + "\\salida.txt").c_str(), "w", stdout);
    freopen((carpeta + "\\errores.txt").c_str(), "w", stderr);
    SetCurrentDirectoryA((carpeta + "\\inst").c_str());
    instala_aqui();
    con_guion guion;
    el_guion().respuestas.assign(20, true);
    el_guion().permisos.assign(20, true);
    snprintf(nombre_estacion, sizeof nombre_estacion, "CAJA1");   // the packages' names begin with it
    static plataforma con_interprete;
    if (ordenes[indice].interprete) {   // the archiver of this build, found through PATH
        con_interprete = plat();
        con_interprete.corre = plataforma_windows.corre;
        usa_plataforma(&con_interprete);
        char propio[MAX_PATH] = "";
        GetModuleFileNameA(NULL, propio, sizeof propio);
        const std::string bin = std::string(propio).substr(0, std::string(propio).find_last_of('\\'));
        const char* ruta = getenv("PATH");
        _putenv_s("PATH", (bin + ";" + (ruta ? ruta : "")).c_str());   // the C library's copy, which recupera reads
    }
    puntos();   // made before the handler is registered, so that it is still there when it runs
    atexit(escribe_puntos);
    puntos().al_caer = escribe_puntos;   // a crash runs no atexit handler
    if (tipo == RECOBRA) {   // what comes first the next time, without faults
        pon_puntos_de_falla(CAIDA, 0);
        ordenes[indice].recobra();
        fflush(stdout);
        return 0;
    }
    pon_puntos_de_falla(static_cast<tipo_falla>(tipo), punto);
    datos_corrida d = {&ordenes[indice]};
    const int codigo = con_reporte_de_fallas(corre_orden, &d);
    fflush(stdout);
    return codigo;
}

// ------------------------------------------------------------------------------ the matrix (parent)

static DWORD lanza(int indice, int tipo, int punto, const std::string& carpeta)
{
    std::string linea = "\"" + programa + "\" --corre " + std::to_string(indice) + " " + std::to_string(tipo) + " " +
                        std::to_string(punto) + " \"" + carpeta + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    for (int intento = 0; !CreateProcessA(NULL, linea.data(), NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi); ++intento)
        if (intento == 2)
            return 0xFFFFFFFF;
    CloseHandle(pi.hThread);
    WaitForSingleObject(pi.hProcess, 120000);
    DWORD codigo = 0;
    GetExitCodeProcess(pi.hProcess, &codigo);
    CloseHandle(pi.hProcess);
    return codigo;
}

static bool es_base(const std::string& ruta)
{
    static const char FIRMA[] = "EL MIRVO   (MR)";
    const std::string cabeza = lee_archivo(ruta).substr(0, 16);
    if (cabeza.size() < 16)
        return false;
    for (size_t i = 0; i < 16; ++i)
        if (tabla_lectura[static_cast<unsigned char>(cabeza[i])] != static_cast<unsigned char>(FIRMA[i]))
            return false;
    return true;
}

static std::string contenido_base(const std::string& ruta)
{
    std::string todo = "integridad: " + sql_crypt(ruta, "PRAGMA integrity_check");
    std::string tablas = sql_crypt(ruta, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name");
    for (size_t i = 0; i < tablas.size();) {
        size_t fin = tablas.find('\n', i);
        const std::string t = tablas.substr(i, fin - i);
        i = fin + 1;
        std::string filas = sql_crypt(ruta, ("SELECT * FROM \"" + t + "\"").c_str());
        std::vector<std::string> lineas;
        for (size_t j = 0; j < filas.size();) {
            size_t f = filas.find('\n', j);
            lineas.push_back(filas.substr(j, f - j));
            j = f + 1;
        }
        std::sort(lineas.begin(), lineas.end());
        todo += "[" + t + "]\n";
        for (const std::string& l : lineas)
            todo += l + "\n";
    }
    return todo;
}

static void recorre(const std::string& raiz, const std::string& rel, foto& f)
{
    recorre_entradas(raiz + "\\" + rel + "*", [&](const WIN32_FIND_DATAA& d) {
        const std::string n = d.cFileName;
        const std::string r = rel + n;
        if (es_carpeta(d)) {
            recorre(raiz, r + "\\", f);
            return;
        }
        std::string minus = n;
        for (char& c : minus)
            c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        const size_t l = minus.size();
        if ((l > 4 && minus.compare(l - 4, 4, ".log") == 0) || (l > 8 && minus.compare(l - 8, 8, "-journal") == 0))
            return;
        const std::string completa = raiz + "\\" + r;
        if (es_base(completa))
            f.bases[r] = contenido_base(completa);
        else
            f.archivos[r] = lee_archivo(completa);
    });
}

/// The installation `raiz` and the command's folder outside it (its paths whole), made
/// comparable as the command's row says.
static foto toma_foto(const std::string& raiz, const orden_matriz& o)
{
    foto f;
    recorre(raiz, "", f);
    if (o.fuera) {
        foto g;
        recorre(o.fuera, "", g);
        for (const auto& [r, v] : g.bases)
            f.bases[std::string(o.fuera) + "\\" + r] = v;
        for (const auto& [r, v] : g.archivos)
            f.archivos[std::string(o.fuera) + "\\" + r] = v;
    }
    if (o.normaliza)
        o.normaliza(f);
    return f;
}

static void copia_arbol(const std::string& de, const std::string& a);

/// The command's folder outside the installation put back as it was prepared (kept in `base`).
static void pon_fuera(const orden_matriz& o, const std::string& base)
{
    if (!o.fuera)
        return;
    borra_arbol(o.fuera);
    copia_arbol(base, o.fuera);
}

static std::string carpeta_de(const std::string& ruta)
{
    const size_t b = ruta.rfind('\\');
    return b == std::string::npos ? "." : ruta.substr(0, b);
}

/// The folders that hold files of both the "before" and the "after" (working files, which
/// neither has, aside): each folder must be one of the two whole.
static std::string carpetas_mezcladas(const foto& hay, const foto& antes, const foto& despues)
{
    std::map<std::string, int> puede;   // folder -> 1 "before" possible, 2 "after" possible
    auto mira = [&](const std::map<std::string, std::string>& h, const std::map<std::string, std::string>& a,
                    const std::map<std::string, std::string>& d) {
        std::map<std::string, int> rutas;
        for (const auto* m : {&h, &a, &d})
            for (const auto& [r, v] : *m)
                rutas[r] = 0;
        for (const auto& [r, cero] : rutas) {
            const auto ih = h.find(r), ia = a.find(r), id = d.find(r);
            if (ia == a.end() && id == d.end())
                continue;
            const bool es_a = (ih == h.end()) == (ia == a.end()) && (ih == h.end() || ih->second == ia->second);
            const bool es_d = (ih == h.end()) == (id == d.end()) && (ih == h.end() || ih->second == id->second);
            auto c = puede.emplace(carpeta_de(r), 3).first;
            c->second &= (es_a ? 1 : 0) | (es_d ? 2 : 0);
        }
    };
    mira(hay.bases, antes.bases, despues.bases);
    mira(hay.archivos, antes.archivos, despues.archivos);
    std::string mal;
    for (const auto& [c, p] : puede)
        if (p == 0)
            mal += "la carpeta " + c + " mezcla el antes y el despues; ";
    return mal;
}

/// The differences of `hay` against `antes` and `despues`; empty when each database and each
/// file is one of the two whole and nothing both had is missing. With `exacto`, only "after"
/// counts, and nothing else may be there.
static std::string compara(const foto& hay, const foto& antes, const foto& despues, bool exacto,
                           const char* libre = nullptr)
{
    std::string mal;
    auto revisa = [&](const std::map<std::string, std::string>& h, const std::map<std::string, std::string>& a,
                      const std::map<std::string, std::string>& d, const char* que) {
        for (const auto& [ruta, valor] : h) {
            if (valor.rfind("integridad: ", 0) == 0 && valor.rfind("integridad: ok\n", 0) != 0) {
                mal += std::string(que) + " " + ruta + " no pasa integrity_check; ";
                continue;
            }
            const auto ea = a.find(ruta), ed = d.find(ruta);
            const bool es_antes = !exacto && ea != a.end() && ea->second == valor;
            const bool es_despues = ed != d.end() && ed->second == valor;
            if (es_antes || es_despues)
                continue;
            if (ea == a.end() && ed == d.end()) {
                if (exacto)
                    mal += "queda " + ruta + "; ";
                continue;   // a working file: the run after must take it away
            }
            if (!exacto && libre && _strnicmp(ruta.c_str(), libre, strlen(libre)) == 0)
                continue;
            mal += std::string(que) + " " + ruta + " no es ni el antes ni el despues; ";
        }
        for (const auto& [ruta, valor] : d)
            if (!h.count(ruta) && (exacto || a.count(ruta)))
                mal += "falta " + ruta + "; ";
    };
    revisa(hay.bases, antes.bases, despues.bases, "base");
    revisa(hay.archivos, antes.archivos, despues.archivos, "archivo");
    return mal;
}

static bool iguales(const foto& a, const foto& b)
{
    return a.bases == b.bases && a.archivos == b.archivos;
}

static void copia_arbol(const std::string& de, const std::string& a)
{
    CreateDirectoryA(a.c_str(), NULL);
    recorre_entradas(de + "\\*", [&](const WIN32_FIND_DATAA& d) {
        const std::string n = d.cFileName;
        if (es_carpeta(d))
            copia_arbol(de + "\\" + n, a + "\\" + n);
        else
            CopyFileA((de + "\\" + n).c_str(), (a + "\\" + n).c_str(), FALSE);
    });
}

static int puntos_de(const std::string& carpeta, std::string* lugar = nullptr)
{
    const std::vector<std::string> l = lineas_de(carpeta + "\\puntos.txt");
    if (lugar)
        *lugar = l.size() > 1 ? l[1] : "";
    return l.empty() ? -1 : atoi(l[0].c_str());
}

static const char* const FALLAS[] = {"caida", "disco lleno", "error E/S"};

struct resultado {
    int probados = 0, sostenidos = 0;
    std::string primera;
};

/// True when the console names a full disk or a failing disk as the cause, in SQLite's words
/// or the system's.
static bool nombra_causa(const std::string& salida)
{
    for (const char* causa : {"disk is full", "disk I/O error", "disco lleno", "error de escritura"})
        if (salida.find(causa) != std::string::npos)
            return true;
    return false;
}

/// Where the command's folder outside the installation is kept as prepared.
static std::string base_fuera;

/// One run at `punto` with `tipo` on a fresh copy of the installation `base_ins`; empty when it held.
static std::string prueba_punto(int indice, int tipo, int punto, const std::string& base_ins, const std::string& trabajo,
                                const foto& antes, const foto& despues)
{
    const orden_matriz& o = ordenes[indice];
    borra_arbol(trabajo);
    CreateDirectoryA(trabajo.c_str(), NULL);
    copia_arbol(base_ins, trabajo + "\\inst");
    pon_fuera(o, base_fuera);
    const DWORD codigo = lanza(indice, tipo, punto, trabajo);
    std::string lugar;
    puntos_de(trabajo, &lugar);
    const std::string salida = lee_archivo(trabajo + "\\salida.txt");
    std::string mal;
    if (tipo == CAIDA && o.recobra) {
        const DWORD r = lanza(indice, RECOBRA, 0, trabajo);
        if (r != 0)
            mal += "lo que sigue a la caida termino con " + std::to_string(r) + ": " +
                   lee_archivo(trabajo + "\\salida.txt").substr(0, 300) + "; ";
    }
    const foto hay = toma_foto(trabajo + "\\inst", o);
    mal += compara(hay, antes, despues, false, o.libre);
    if (o.enteras)
        mal += carpetas_mezcladas(hay, antes, despues);
    if (o.revisa)
        mal += o.revisa(hay, antes, despues);
    const bool termino = compara(hay, antes, despues, true).empty();
    if (tipo != CAIDA) {
        if (codigo == CODIGO_CAIDA)
            mal += "termino como caida; ";
        if (!termino && codigo == 0 && salida.find("ERROR!") == std::string::npos)
            mal += "no termino y no lo dijo (codigo 0, sin ERROR!); ";
        if (!termino && !nombra_causa(salida))
            mal += "la consola no dice la causa: \"" + salida.substr(0, 200) + "\"; ";
        if (!termino && salida.find("FIN OK") != std::string::npos)
            mal += "dijo FIN OK sin terminar; ";
    } else if (codigo != CODIGO_CAIDA) {
        mal += "no llego al punto (codigo " + std::to_string(codigo) + "); ";
    }
    if (o.repetible || !termino) {
        const DWORD otra = lanza(indice, CAIDA, 0, trabajo);
        const std::string dif = compara(toma_foto(trabajo + "\\inst", o), antes, despues, true);
        if (otra != 0 || !dif.empty())
            mal += "corrida siguiente (codigo " + std::to_string(otra) + "): " + (dif.empty() ? "" : dif) +
                   lee_archivo(trabajo + "\\salida.txt").substr(0, 300) + "; ";
    }
    if (!mal.empty())
        mal = "punto " + std::to_string(punto) + " (" + lugar + "): " + mal;
    return mal;
}

static int matriz(int cada, const std::string& solo)
{
    const carpeta_temporal tmp;
    bool todo_bien = true;
    printf("%-30s %-12s %7s %9s  %s\n", "comando", "falla", "puntos", "sostienen", "primer punto que falla");
    for (size_t i = 0; i < sizeof ordenes / sizeof ordenes[0]; ++i) {
        const orden_matriz& o = ordenes[i];
        if (!solo.empty() && ("," + solo + ",").find("," + std::string(o.nombre) + ",") == std::string::npos)
            continue;
        const std::string base_ins = tmp.ruta + "\\base", trabajo = tmp.ruta + "\\corrida";
        borra_arbol(base_ins);
        CreateDirectoryA(base_ins.c_str(), NULL);
        SetCurrentDirectoryA(base_ins.c_str());
        instala_aqui();
        o.prepara();
        SetCurrentDirectoryA(tmp.ruta.c_str());
        base_fuera = tmp.ruta + "\\fuera";
        borra_arbol(base_fuera);
        if (o.fuera)
            copia_arbol(o.fuera, base_fuera);
        const foto antes = toma_foto(base_ins, o);
        // The run without faults: the "after", and how many points there are.
        borra_arbol(trabajo);
        CreateDirectoryA(trabajo.c_str(), NULL);
        copia_arbol(base_ins, trabajo + "\\inst");
        pon_fuera(o, base_fuera);
        const DWORD codigo = lanza(static_cast<int>(i), CAIDA, 0, trabajo);
        const int total = puntos_de(trabajo);
        const foto despues = toma_foto(trabajo + "\\inst", o);
        if (codigo != 0 || total <= 0) {
            printf("%-30s sin faltas termina con %lu y %i puntos: %s\n", o.nombre, codigo, total,
                   lee_archivo(trabajo + "\\salida.txt").c_str());
            todo_bien = false;
            continue;
        }
        if (iguales(antes, despues))
            printf("%-30s (no cambia nada en esta instalacion)\n", o.nombre);
        for (int tipo = CAIDA; tipo <= ERROR_ES; ++tipo) {
            resultado r;
            std::vector<int> elegidos;
            const int paso = cada > 1 ? cada * o.escala : 1;
            for (int punto = 1; punto <= total; punto += paso)
                elegidos.push_back(punto);
            if (elegidos.back() != total)
                elegidos.push_back(total);
            for (int punto : elegidos) {
                ++r.probados;
                const std::string mal = prueba_punto(static_cast<int>(i), tipo, punto, base_ins, trabajo, antes, despues);
                if (mal.empty())
                    ++r.sostenidos;
                else if (r.primera.empty())
                    r.primera = mal;
            }
            if (r.sostenidos != r.probados)
                todo_bien = false;
            printf("%-30s %-12s %7i %9i  %s\n", o.nombre, FALLAS[tipo], r.probados, r.sostenidos,
                   r.primera.empty() ? "-" : r.primera.substr(0, 600).c_str());
            fflush(stdout);
        }
    }
    return todo_bien ? 0 : 1;
}

int main(int argc, char** argv)
{
    programa = argv[0];
    if (argc == 6 && strcmp(argv[1], "--corre") == 0) {
        InitGPFConsole();   // a processor fault ends the run, reported, instead of waiting for a debugger
        return corrida_hija(atoi(argv[2]), atoi(argv[3]), atoi(argv[4]), argv[5]);
    }
    if (argc == 4 && strcmp(argv[1], "--prepara") == 0) {   // the installation of a command, to look at
        CreateDirectoryA(argv[3], NULL);
        SetCurrentDirectoryA(argv[3]);
        instala_aqui();
        ordenes[atoi(argv[2])].prepara();
        return 0;
    }
    int cada = 1;
    std::string solo;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (strcmp(argv[i], "--cada") == 0)
            cada = std::max(1, atoi(argv[i + 1]));
        else if (strcmp(argv[i], "--solo") == 0)
            solo = argv[i + 1];
    }
    return matriz(cada, solo);
}
