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
//     matriz_fallas --solo /C            one command (its name as in the table)
//     matriz_fallas --prepara 2 <dir>    the installation of the third command, to look at, and
//     matriz_fallas --corre 2 1 7 <dir>  its run with fault 1 (0 crash, 1 full disk, 2 I/O error)
//                                        at point 7 (0: none) in <dir>\inst
// Exit code 0 when every point held. The suite runs a sample; tools/matriz-fallas runs it whole.
//
// To add a command: a row of `ordenes` below: its name, what its installation holds besides
// the common one (prepara), how it is run in one process (corre: the exit code the program
// would end with) and whether running it once more after it ended leaves the same (repetible).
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

// ------------------------------------------------------------------------------ the installation

static void base(const char* ruta, const char* esquema, const char* datos)
{
    const std::string r = sql_crypt(ruta, (std::string(esquema) + datos).c_str());
    if (!r.empty())
        fprintf(stderr, "no se pudo crear %s: %s\n", ruta, r.c_str());
}

static void escribe(const char* ruta, const std::string& datos)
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

// ------------------------------------------------------------------------------ the commands

/// A command of the menu by its number, as the menu loop runs its work (without its question).
static int trabajo_de(int id)
{
    estado_menu estado = {1, 1, 0};
    fin_comando fin = {};
    busca_comando(id)->trabajo(estado, fin);
    return 0;
}

static int opcion(const char* a)
{
    char programa[] = "recupera", argumento[32];
    snprintf(argumento, sizeof argumento, "%s", a);
    char* argv[] = {programa, argumento, nullptr};
    return corre_opciones(2, argv);
}

struct orden_matriz {
    const char* nombre;
    void (*prepara)();
    int (*corre)();
    bool repetible;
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
};

// ------------------------------------------------------------------------------ one run (child)

static std::string carpeta_corrida;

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
    puntos();   // made before the handler is registered, so that it is still there when it runs
    atexit(escribe_puntos);
    pon_puntos_de_falla(static_cast<tipo_falla>(tipo), punto);
    datos_corrida d = {&ordenes[indice]};
    const int codigo = con_reporte_de_fallas(corre_orden, &d);
    fflush(stdout);
    return codigo;
}

// ------------------------------------------------------------------------------ the matrix (parent)

static std::string programa;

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

/// What a run leaves: each database's integrity check and content, each other file's bytes.
struct foto {
    std::map<std::string, std::string> bases;      // path -> integrity + every table's rows
    std::map<std::string, std::string> archivos;   // path -> bytes
};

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
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA((raiz + "\\" + rel + "*").c_str(), &d);
    if (h == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string n = d.cFileName;
        if (n == "." || n == "..")
            continue;
        const std::string r = rel + n;
        if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            recorre(raiz, r + "\\", f);
            continue;
        }
        std::string minus = n;
        for (char& c : minus)
            c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        const size_t l = minus.size();
        if ((l > 4 && minus.compare(l - 4, 4, ".log") == 0) || (l > 8 && minus.compare(l - 8, 8, "-journal") == 0))
            continue;
        const std::string completa = raiz + "\\" + r;
        if (es_base(completa))
            f.bases[r] = contenido_base(completa);
        else
            f.archivos[r] = lee_archivo(completa);
    } while (FindNextFileA(h, &d));
    FindClose(h);
}

static foto toma_foto(const std::string& raiz)
{
    foto f;
    recorre(raiz, "", f);
    return f;
}

/// The differences of `hay` against `antes` and `despues`; empty when each database and each
/// file is one of the two whole and nothing both had is missing. With `exacto`, only "after"
/// counts, and nothing else may be there.
static std::string compara(const foto& hay, const foto& antes, const foto& despues, bool exacto)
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
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA((de + "\\*").c_str(), &d);
    if (h == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string n = d.cFileName;
        if (n == "." || n == "..")
            continue;
        if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            copia_arbol(de + "\\" + n, a + "\\" + n);
        else
            CopyFileA((de + "\\" + n).c_str(), (a + "\\" + n).c_str(), FALSE);
    } while (FindNextFileA(h, &d));
    FindClose(h);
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

/// One run at `punto` with `tipo` on a fresh copy of the installation `base_ins`; empty when it held.
static std::string prueba_punto(int indice, int tipo, int punto, const std::string& base_ins, const std::string& trabajo,
                                const foto& antes, const foto& despues)
{
    const orden_matriz& o = ordenes[indice];
    borra_arbol(trabajo);
    CreateDirectoryA(trabajo.c_str(), NULL);
    copia_arbol(base_ins, trabajo + "\\inst");
    const DWORD codigo = lanza(indice, tipo, punto, trabajo);
    std::string lugar;
    puntos_de(trabajo, &lugar);
    const foto hay = toma_foto(trabajo + "\\inst");
    std::string mal = compara(hay, antes, despues, false);
    const bool termino = compara(hay, antes, despues, true).empty();
    const std::string salida = lee_archivo(trabajo + "\\salida.txt");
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
        const std::string dif = compara(toma_foto(trabajo + "\\inst"), antes, despues, true);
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
        if (!solo.empty() && solo != o.nombre)
            continue;
        const std::string base_ins = tmp.ruta + "\\base", trabajo = tmp.ruta + "\\corrida";
        borra_arbol(base_ins);
        CreateDirectoryA(base_ins.c_str(), NULL);
        SetCurrentDirectoryA(base_ins.c_str());
        instala_aqui();
        o.prepara();
        SetCurrentDirectoryA(tmp.ruta.c_str());
        const foto antes = toma_foto(base_ins);
        // The run without faults: the "after", and how many points there are.
        borra_arbol(trabajo);
        CreateDirectoryA(trabajo.c_str(), NULL);
        copia_arbol(base_ins, trabajo + "\\inst");
        const DWORD codigo = lanza(static_cast<int>(i), CAIDA, 0, trabajo);
        const int total = puntos_de(trabajo);
        const foto despues = toma_foto(trabajo + "\\inst");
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
            for (int punto = 1; punto <= total; punto += cada)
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
