// gardo32: the point-of-sale fault-report library, declared as this system calls it.
// Reports go to the console (standard error) and to the fault log "error.log" of the current
// directory. Every function is cdecl with C names.
#pragma once
#include <cstdio>
#include <windows.h>

extern "C" {

/// Exit code of a program ended by a fatal report.
enum { CODIGO_FALLA = 3 };

/// Installs the fault reporting of a console program: a processor fault that nobody handles is
/// reported through parseexceptioninfo and ends the program. Call it first.
void InitGPFConsole(void);

/// Reports `mensaje` with its source tag and line; with `fatal` the program ends with
/// CODIGO_FALLA (the C library's exit handlers run), otherwise the call returns.
void __werr2__(const char* mensaje, const char* fuente, int linea, int fatal);

/// Opens `nombre` with the C open mode `modo`; when it cannot, reports it as fatal through
/// __werr2__ with `fuente` and `linea` and does not return.
FILE* __critfopen(const char* nombre, const char* modo, const char* fuente, int linea);

/// Reports a caught processor fault (code, address and module). The result is always 0.
int parseexceptioninfo(EXCEPTION_POINTERS* info);

/// Non-zero when TeamViewer QuickConnect is switched on: the value "QuickConnect" (non-zero
/// DWORD) under Software\TeamViewer of the current user or of the machine.
int detectteamviewer(void);

}  // extern "C"
