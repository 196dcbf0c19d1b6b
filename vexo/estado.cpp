// vexo: the process-wide state (estado.h).
#include "estado.h"
#include <cstring>
#include "registros.h"

char nombre_estacion[LARGO_ESTACION];
registro_config config_vexo;
short columnas_compra;
int arin;
short sin_espera;
short ver_borrados;
int modo_debug;

void reinicia_estado()
{
    memset(nombre_estacion, 0, sizeof nombre_estacion);
    config_vexo = registro_config{};
    columnas_compra = 1;
    // The size for the single column set above, 320 + 308 = 628 bytes; it must change whenever
    // `columnas_compra` does.
    arin = INV_TAMANO_FIJO + INV_COLUMNA;
    sin_espera = 0;
    ver_borrados = 0;
    modo_debug = 0;
}
