// recupera: fatal failures. A fatal failure travels outward as a falla_fatal exception, so that
// the guards on its way (a database transaction, an open connection) roll back and close first;
// the outer handler then reports it through the maker's fault reporter and the program ends.
#pragma once
#include <string>
// con_guarda, the guard of the calls into the product's libraries (shared with vexo): a processor
// fault inside it is reported and the guard answers false; a fatal failure goes through it unchanged.
#include "guarda_fallas.h"

struct falla_fatal {
    std::string mensaje;
    const char* fuente;   ///< source tag: "RECUPE32", "_qvdb", "_qvdbcor", "_upload"
    int linea;
};

/// Raises the fatal failure `mensaje` of `fuente` at `linea`; does not return.
[[noreturn]] void termina(const std::string& mensaje, const char* fuente, int linea);

/// Runs `trabajo`; a fatal failure coming out of it goes to __werr2__ (which ends the program).
int con_reporte_de_fallas(int (*trabajo)(void*), void* dato);
