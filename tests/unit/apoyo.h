// What every unit-test program shares: whole-file helpers, a temporary folder that is gone once
// the test ends, and the "start this same program again as a helper process" launcher.
//
//     class MiPrueba : public EnCarpeta {};        // each test in a new empty current directory
//     int main(int argc, char** argv)
//     {
//         return main_de_pruebas(argc, argv, {{"bloquea", bloqueador}});
//     }
//     HANDLE h = lanza_ayudante("bloquea", {ruta, "500"});   // runs bloqueador(args) in a new process
//
// Header only: each test program is one source or two, and they link nothing else of ours for it.
#pragma once
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>
#include <windows.h>
#include "borra_arbol.h"

/// The whole file as bytes; empty when it cannot be read.
inline std::string lee_archivo(const std::string& ruta)
{
    std::ifstream f(ruta, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

/// The lines of a text file without their line ends ("\r\n" or "\n"); none when it cannot be read.
inline std::vector<std::string> lineas_de(const std::string& ruta)
{
    std::vector<std::string> lineas;
    const std::string t = lee_archivo(ruta);
    for (size_t i = 0; i < t.size();) {
        size_t fin = t.find('\n', i);
        if (fin == std::string::npos)
            fin = t.size();
        std::string l = t.substr(i, fin - i);
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        lineas.push_back(l);
        i = fin + 1;
    }
    return lineas;
}

/// Writes `datos` as the whole file (created or truncated).
inline void escribe_archivo(const std::string& ruta, const std::string& datos)
{
    std::ofstream(ruta, std::ios::binary | std::ios::trunc) << datos;
}

/// True when a file or a directory of that name exists.
inline bool existe(const std::string& ruta)
{
    return GetFileAttributesA(ruta.c_str()) != INVALID_FILE_ATTRIBUTES;
}

/// The first value of a test's scripted queue, taken out; `omision` when the queue is empty.
template <typename T>
inline T saca(std::deque<T>& cola, T omision)
{
    if (cola.empty())
        return omision;
    T v = cola.front();
    cola.pop_front();
    return v;
}

/// A new empty folder under the system's temporary directory, removed with all it holds when the
/// record goes. `ruta` has no trailing backslash.
struct carpeta_temporal {
    std::string ruta;
    carpeta_temporal()
    {
        char base[MAX_PATH], nombre[MAX_PATH];
        GetTempPathA(MAX_PATH, base);
        GetTempFileNameA(base, "rp", 0, nombre);   // reserves a unique name as a file
        DeleteFileA(nombre);
        CreateDirectoryA(nombre, NULL);
        ruta = nombre;
    }
    ~carpeta_temporal() { borra_arbol(ruta); }
    carpeta_temporal(const carpeta_temporal&) = delete;
    carpeta_temporal& operator=(const carpeta_temporal&) = delete;
    /// A path inside the folder.
    std::string operator/(const std::string& nombre) const { return ruta + "\\" + nombre; }
};

/// Each test in a new empty folder that is the current directory while it runs; the previous
/// current directory comes back and the folder is removed when the test ends.
class EnCarpeta : public ::testing::Test {
protected:
    carpeta_temporal temporal;
    const std::string& carpeta = temporal.ruta;
    void SetUp() override
    {
        GetCurrentDirectoryA(sizeof anterior, anterior);
        SetCurrentDirectoryA(carpeta.c_str());
    }
    void TearDown() override { SetCurrentDirectoryA(anterior); }

private:
    char anterior[MAX_PATH] = "";
};

// ---------------------------------------------------------------------------- helper processes

/// A helper process's work: its arguments (after its name) and its exit code.
typedef int (*ayudante_fn)(const std::vector<std::string>& argumentos);
struct ayudante {
    const char* nombre;
    ayudante_fn trabajo;
};

/// This test program's own path, set by main_de_pruebas.
inline std::string& programa_propio()
{
    static std::string ruta;
    return ruta;
}

/// The test program's main: "--<name> args..." runs the helper of that name and ends with its
/// code; anything else runs the tests.
inline int main_de_pruebas(int argc, char** argv, std::initializer_list<ayudante> ayudantes = {})
{
    programa_propio() = argv[0];
    if (argc >= 2 && strncmp(argv[1], "--", 2) == 0) {
        for (const ayudante& a : ayudantes)
            if (strcmp(argv[1] + 2, a.nombre) == 0)
                return a.trabajo(std::vector<std::string>(argv + 2, argv + argc));
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

/// Starts this program again as the helper `nombre` with `argumentos` (each quoted; none may hold
/// a double quote). Returns the process handle, to wait for and close; NULL when it cannot start.
inline HANDLE lanza_ayudante(const std::string& nombre, const std::vector<std::string>& argumentos)
{
    std::string linea = "\"" + programa_propio() + "\" --" + nombre;
    for (const std::string& a : argumentos)
        linea += " \"" + a + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    // On a busy machine Wine now and then fails to start one of many programs: a failed start
    // (no process was made) is tried once more, saying so.
    for (int intento = 1; !CreateProcessA(NULL, linea.data(), NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi);
         ++intento) {
        fprintf(stderr, "no se pudo lanzar el ayudante %s: error %lu%s\n", nombre.c_str(), GetLastError(),
                intento == 1 ? "; se lanza otra vez" : "");
        if (intento == 2)
            return NULL;
    }
    CloseHandle(pi.hThread);
    return pi.hProcess;
}

/// Waits up to `ms` for a helper, closes its handle and returns its exit code (STILL_ACTIVE when
/// it had not ended: it is then killed).
inline DWORD espera_ayudante(HANDLE proceso, DWORD ms = 60000)
{
    DWORD codigo = STILL_ACTIVE;
    if (WaitForSingleObject(proceso, ms) != WAIT_OBJECT_0)
        TerminateProcess(proceso, STILL_ACTIVE);
    else
        GetExitCodeProcess(proceso, &codigo);
    WaitForSingleObject(proceso, ms);
    CloseHandle(proceso);
    return codigo;
}

/// Waits up to `ms` until a file exists (a helper's "ready" mark).
inline bool espera_archivo(const std::string& ruta, DWORD ms = 30000)
{
    for (DWORD t = 0; !existe(ruta); t += 50) {
        if (t >= ms)
            return false;
        Sleep(50);
    }
    return true;
}
