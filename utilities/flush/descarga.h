// flush: writing out the cached data of a volume, over a table of device operations so that
// the outcome and the message can be checked for given failures.
#pragma once
#include <string>
#include <windows.h>

/// The device operations flush needs; the program fills them with the Windows calls.
struct volumen_ops {
    HANDLE (*abre)(const char* ruta);   // read/write, shared, existing device only
    BOOL (*descarga)(HANDLE h);          // FlushFileBuffers
    BOOL (*cierra)(HANDLE h);
    DWORD (*ultimo_error)();
};

/// "\\.\X:" for the drive letter `letra`.
std::string ruta_volumen(char letra);

/// Flushes the volume of drive `letra`. Returns 0 on success; otherwise 1 with `mensaje`
/// set to "FLUSH Error <path> (<system error>)\n".
int descarga_volumen(char letra, const volumen_ops& op, std::string& mensaje);
