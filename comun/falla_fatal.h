// Fatal failures (for programs that link gardo32). A fatal failure travels outward as a
// falla_fatal exception, so that what holds something open on its way (a database transaction, a
// connection, an open file) lets go of it first; the outer handler then reports it through the
// maker's fault reporter, which ends the program.
#pragma once
#include <cstdio>
#include <string>
#include "gardo32.h"

struct falla_fatal {
    std::string mensaje;
    const char* fuente;   ///< the source tag: "RECUPE32", "_qvdb", "_d_art1", ...
    int linea;
};

/// Raises the fatal failure `mensaje` of `fuente` at `linea`; does not return.
[[noreturn]] inline void termina(const std::string& mensaje, const char* fuente, int linea)
{
    throw falla_fatal{mensaje, fuente, linea};
}

/// Runs `trabajo(dato)`: its result. A fatal failure coming out of it is said on `salida` through
/// `aviso` (a printf format with one %s, the message; nothing when null), `salida` is flushed (the
/// fault log may be on the very disk that failed, and then nothing else would say it), and it goes
/// to __werr2__, which ends the program.
inline int con_reporte_de_fallas(int (*trabajo)(void*), void* dato, FILE* salida, const char* aviso)
{
    try {
        return trabajo(dato);
    } catch (const falla_fatal& f) {
        if (aviso)
            fprintf(salida, aviso, f.mensaje.c_str());
        fflush(salida);
        __werr2__(f.mensaje.c_str(), f.fuente, f.linea, 1);
        return CODIGO_FALLA;   // not reached: the report ends the program
    }
}
