// flush: the worker.
#include "descarga.h"
#include <cstdio>

// Opens the volume's device path, flushes it and closes the handle through the caller's table; a
// failed open or flush becomes code 1 and a message.
std::string ruta_volumen(char letra)
{
    char ruta[16];
    snprintf(ruta, sizeof ruta, "\\\\.\\%c:", letra);
    return ruta;
}

int descarga_volumen(char letra, const volumen_ops& op, std::string& mensaje)
{
    const std::string ruta = ruta_volumen(letra);
    HANDLE h = op.abre(ruta.c_str());
    DWORD error = 0;
    bool bien = false;
    if (h == INVALID_HANDLE_VALUE) {
        error = op.ultimo_error();
    } else {
        bien = op.descarga(h);
        // Read before op.cierra runs, since a later system call may replace the last error.
        if (!bien)
            error = op.ultimo_error();
        op.cierra(h);
    }
    if (bien)
        return 0;
    char texto[80];
    snprintf(texto, sizeof texto, "FLUSH Error %s (%i)\n", ruta.c_str(), static_cast<int>(error));
    mensaje = texto;
    return 1;
}
