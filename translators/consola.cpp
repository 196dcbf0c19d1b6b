// zapak and unzapak: the console and process services behind the shared core.
#include <conio.h>
#include <cstdio>
#include <cstdlib>
#include <windows.h>
#include "traductor.h"

static void escribe(const char* texto)
{
    fputs(texto, stdout);
}

/// One key without echo; a function or cursor key (two codes) as 0x100 + its second code.
static int tecla()
{
    fflush(stdout);
    const int k = _getch();
    if (k == 0 || k == 0xE0)
        return 0x100 + _getch();
    return k;
}

static bool existe(const std::string& ruta)
{
    const DWORD a = GetFileAttributesA(ruta.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

/// Starts ZAPAKC in this console with the standard handles, environment and current directory,
/// and waits for it without a time limit.
static unsigned long arranca(const std::string& programa, const std::string& linea, unsigned long* codigo)
{
    std::string copia = linea;   // CreateProcessA may write into the command line
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    fflush(stdout);
    if (!CreateProcessA(programa.c_str(), copia.data(), NULL, NULL, TRUE, 0, NULL, NULL, &si, &pi))
        return GetLastError();
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD salida = 0;
    GetExitCodeProcess(pi.hProcess, &salida);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    *codigo = salida;
    return 0;
}

static unsigned long lanza(const std::string& linea, unsigned long* codigo)
{
    return busca_y_lanza(linea, getenv("PATH"), existe, arranca, codigo);
}

int corre_en_consola(const traductor& t, int argc, char** argv)
{
    const plataforma p = {escribe, tecla, lanza};
    const int codigo = corre_traductor(t, argc - 1, argv + 1, p);
    fflush(stdout);
    return codigo;
}
