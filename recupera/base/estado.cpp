// recupera: process-wide state.
#include "estado.h"
#include <cstdio>

// Holds the globals' values from before the configuration is read, and builds the installation
// directory and the title on request.
short config_leida = 0;
registro_config config_registro = {};
char nombre_estacion[LARGO_ESTACION + 1] = "";
char ruta_instalacion[LARGO_RUTA + 1] = "";
char ruta_respaldo[LARGO_RESPALDO + 1] = "A:\\";
char disco_config[LARGO_DISCO + 1] = "A:\\";
int serie_instalacion = 0;
char* nombres_terminales = nullptr;
char dir_windows[MAX_PATH + 1] = "C:\\WINDOWS\\";
char dir_programa[MAX_PATH + 1] = "";
bool dir_programa_distinto = false;
bool no_admin = false;
bool qvcore_cerrado = false;

char letra_instalacion()
{
    // A drive field of 2 gives 'C'; without configuration the offset is 0, hence 'A'.
    return static_cast<char>('A' + (config_leida ? config_registro.campo[CAMPO_UNIDAD] : 0));
}

std::string dir_instalacion()
{
    return std::string(1, letra_instalacion()) + ":" + (config_leida ? ruta_instalacion : "");
}

const char* titulo_recupera()
{
    static char titulo[1001] = "";
    // Built on the first call only; later calls return the same static buffer.
    if (!titulo[0])
        snprintf(titulo, sizeof titulo, "%s [R%s]", ZolmetStr(), str_version(GetModuleHandleA(NULL)));
    return titulo;
}
