// recupera: fatal failures.
#include "falla.h"
#include <cstdio>

/// The fatal failure said on the console before it is reported: the fault log may be on the very
/// disk that failed, and then nothing else would say it.
static const char ERROR_FATAL[] = "\nERROR! %s\n";

int con_reporte_de_fallas(int (*trabajo)(void*), void* dato)
{
    return con_reporte_de_fallas(trabajo, dato, stdout, ERROR_FATAL);
}
