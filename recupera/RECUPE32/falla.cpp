// recupera: fatal failures.
#include "falla.h"
#include "gardo32.h"

void termina(const std::string& mensaje, const char* fuente, int linea)
{
    throw falla_fatal{mensaje, fuente, linea};
}

int con_reporte_de_fallas(int (*trabajo)(void*), void* dato)
{
    try {
        return trabajo(dato);
    } catch (const falla_fatal& f) {
        __werr2__(f.mensaje.c_str(), f.fuente, f.linea, 1);
        return CODIGO_FALLA;   // not reached: the report ends the program
    }
}
