// recupera: fatal failures. The record, its raising (termina) and its handler are the programs'
// shared ones (falla_fatal.h): a fatal failure travels outward as a falla_fatal exception, so that
// the guards on its way (a database transaction, an open connection) roll back and close first;
// the outer handler then says it on the console and reports it through the maker's fault
// reporter, and the program ends.
#pragma once
#include "falla_fatal.h"
// con_guarda, the guard of the calls into the product's libraries (shared with vexo): a processor
// fault inside it is reported and the guard answers false; a fatal failure goes through it unchanged.
#include "guarda_fallas.h"

/// Runs `trabajo`; a fatal failure coming out of it is said on the console ("ERROR! ...") and
/// goes to __werr2__ (which ends the program).
int con_reporte_de_fallas(int (*trabajo)(void*), void* dato);
