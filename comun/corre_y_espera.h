// Starting a program in this console and waiting for its end: the standard handles, the
// environment and the current directory are inherited; there is no time limit.
#pragma once
#include <cstdio>
#include <string>
#include <windows.h>

/// Starts `linea` (`programa` when not null, else the first word of `linea`) and waits for it.
/// 0 with its exit code in `codigo`; otherwise the Windows error of the start.
inline unsigned long corre_y_espera(const char* programa, const std::string& linea, unsigned long* codigo)
{
    std::string copia = linea;   // CreateProcessA may write into the command line
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    fflush(stdout);
    if (!CreateProcessA(programa, copia.data(), NULL, NULL, TRUE, 0, NULL, NULL, &si, &pi))
        return GetLastError();
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD salida = 0;
    GetExitCodeProcess(pi.hProcess, &salida);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    *codigo = salida;
    return 0;
}
