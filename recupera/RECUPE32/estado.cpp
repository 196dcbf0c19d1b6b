// recupera: process-wide state.
#include "estado.h"

// Holds the configuration state and builds the installation's drive and path from it.
short config_leida = 0;
registro_config config_registro = {};
char nombre_estacion[21] = "";
char ruta_instalacion[73] = "";

char letra_instalacion()
{
    // Counts from zero: a drive field of 2 gives 'C'.
    return static_cast<char>('A' + (config_leida ? config_registro.campo[CAMPO_UNIDAD] : 0));
}

std::string dir_instalacion()
{
    return std::string(1, letra_instalacion()) + ":" + (config_leida ? ruta_instalacion : "");
}
