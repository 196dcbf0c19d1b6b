// recupera: fatal failures.
#include "falla.h"
#include <cstdio>
#include "gardo32.h"

/// The fatal failure said on the console before it is reported: the fault log may be on the very
/// disk that failed, and then nothing else would say it.
static const char ERROR_FATAL[] = "\nERROR! %s\n";

void termina(const std::string& mensaje, const char* fuente, int linea)
{
    throw falla_fatal{mensaje, fuente, linea};
}

int con_reporte_de_fallas(int (*trabajo)(void*), void* dato)
{
    try {
        return trabajo(dato);
    } catch (const falla_fatal& f) {
        printf(ERROR_FATAL, f.mensaje.c_str());
        fflush(stdout);
        __werr2__(f.mensaje.c_str(), f.fuente, f.linea, 1);
        return CODIGO_FALLA;   // not reached: the report ends the program
    }
}
