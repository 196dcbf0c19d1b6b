// flush: writes out the system's cached data for the volume of the current directory, so that a
// backup written there is on the disk before the machine is switched off or the medium removed.
// Exit code 0 when the buffers were flushed; 1 with "FLUSH Error <path> (<error>)" otherwise.
#include <cstdio>
#include <windows.h>
#include "descarga.h"

static HANDLE abre(const char* ruta)
{
    return CreateFileA(ruta, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                       OPEN_EXISTING, 0, NULL);
}
static BOOL descarga(HANDLE h) { return FlushFileBuffers(h); }
static BOOL cierra(HANDLE h) { return CloseHandle(h); }
static DWORD ultimo_error() { return GetLastError(); }

static const volumen_ops WINDOWS = {abre, descarga, cierra, ultimo_error};

int main()
{
    char directorio[MAX_PATH + 1] = "";
    GetCurrentDirectoryA(MAX_PATH, directorio);
    std::string mensaje;
    const int codigo = descarga_volumen(directorio[0], WINDOWS, mensaje);
    fputs(mensaje.c_str(), stdout);
    return codigo;
}
