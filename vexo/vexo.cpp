// vexo: start-up and the command line.
//
// The order of the start-up matters: the pool of number texts; whether standard output is a
// console (when it is not, no view waits for keys); the arguments from left to right, the dump
// switches /A, /C and /X and the export /E acting the moment they are reached (/E with the
// station named before it); an unknown switch reported once all
// were read; the configuration and the station table; the banner; the authorization; the menu.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <io.h>
#include "ciclo.h"
#include "comun.h"
#include "estado.h"
#include "exporta.h"
#include "gardo32.h"
#include "guarda_fallas.h"
#include "mayuscula_1252.h"
#include "plataforma.h"
#include "qvkrnl32.h"
#include "textos.h"
#include "vistas.h"
#include "zolmet32.h"

/// lee_config into config_vexo, and with `completa` into the station name and the terminal list
/// too. True when read; a processor fault inside the library counts as not read.
static bool lee_configuracion(bool completa, char** terminales)
{
    char ruta[LARGO_RUTA] = "";
    char disco[LARGO_DISCO] = "A:\\";
    config_dta config = completa ? bloque_config({.estacion = nombre_estacion, .registro = &config_vexo, .ruta = ruta,
                                                  .disco = disco, .terminales = terminales})
                                 : bloque_config({.registro = &config_vexo});
    // A fault inside the library is reported and leaves the configuration unread.
    int leida = 0;
    if (!con_guarda([&] { leida = lee_config(&config); }))
        leida = 0;
    nombre_estacion[LARGO_ESTACION - 1] = '\0';
    return leida > 0;
}

/// Two station names are the same without regard to case.
static bool mismo_nombre(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        if (mayuscula_1252(static_cast<unsigned char>(*a)) != mayuscula_1252(static_cast<unsigned char>(*b)))
            return false;
        if (!*a)
            return true;
    }
}

/// The station table from the terminal list (`cuenta` names of LARGO_TERMINAL bytes; entry 0 is
/// the station itself): the other stations, each once, in order of first appearance. With
/// `lista`, one line per terminal: its name, its number from 1 and its column (0: none).
/// Sets columnas_compra, field 71 and arin.
static void arma_estaciones(const char* terminales, int cuenta, bool lista, FILE* salida)
{
    static char tabla[ESTACIONES_MAX][LARGO_ENTRADA_ESTACION];
    int en_tabla = 0;
    for (int d = 1; terminales && d < cuenta; ++d) {
        char nombre[LARGO_TERMINAL + 1] = "";
        memcpy(nombre, terminales + static_cast<size_t>(d) * LARGO_TERMINAL, LARGO_TERMINAL);
        if (mismo_nombre(nombre, nombre_estacion)) {
            if (lista)
                fprintf(salida, FMT_ESTACION, nombre, d + 1, 0);
            continue;
        }
        int h = 0;
        while (h < en_tabla && !mismo_nombre(tabla[h], nombre))
            ++h;
        if (lista)
            fprintf(salida, FMT_ESTACION, nombre, d + 1, h + 1);
        // A table already full takes no more names: the stations past 200 share its last column.
        if (h == en_tabla && en_tabla < ESTACIONES_MAX) {
            snprintf(tabla[en_tabla], LARGO_ENTRADA_ESTACION, "%s", nombre);
            ++en_tabla;
        }
    }
    columnas_compra = static_cast<short>(en_tabla + 1);
    config_vexo.campo[CAMPO_TERMINALES] = columnas_compra;
    arin = static_cast<int>(tamano_inventario());
}

/// A dump of the switches /A, /C and /X: deleted records shown, no key waited for.
static int volcado(FILE* salida, int modo_arbol, bool xml)
{
    ver_borrados = 1;
    sin_espera = 1;
    escritor e(salida);
    if (xml)
        catalogo_xml(e);
    else
        muestra_arbol_art(e, modo_arbol);
    return 0;
}

/// Switch /E: the whole configuration (the station's files, the size of its inventory records,
/// the decimals of money), the station named before the switch when one was, then the export.
static int exportacion(FILE* salida, const char* nombre)
{
    char* terminales = nullptr;
    if (!lee_configuracion(true, &terminales)) {
        free(terminales);
        fputs(TXT_SIN_CONFIG, salida);
        return 1;
    }
    if (nombre)
        snprintf(nombre_estacion, sizeof nombre_estacion, "%s", nombre);
    arma_estaciones(terminales, config_vexo.campo[CAMPO_TERMINALES], false, salida);
    free(terminales);
    escritor e(salida);
    return exporta_todo(e);
}

/// Start-up steps 2 to 14 (the pool of number texts is the caller's).
static int corrida(int argc, char** argv, FILE* salida)
{
    int pedido_sin_espera = _isatty(_fileno(salida)) ? 0 : 1;
    bool lista = false, uso_malo = false;
    char nombre_argumento[LARGO_NOMBRE_ARGUMENTO + 1] = "";
    bool hay_nombre = false;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (a[0] != '/') {
            snprintf(nombre_argumento, sizeof nombre_argumento, "%s", a);   // the last one wins
            hay_nombre = true;
            continue;
        }
        switch (toupper(static_cast<unsigned char>(a[1]))) {
        case 'A':
            return volcado(salida, 0, false);
        case 'B':
            ver_borrados = 1;
            break;
        case 'C':
            return volcado(salida, 2, false);
        case 'E':
            return exportacion(salida, hay_nombre ? nombre_argumento : nullptr);
        case 'S':
            lista = true;
            break;
        case 'W':
            pedido_sin_espera = 1;
            break;
        case 'X':
            if (!lee_configuracion(false, nullptr)) {
                fputs(TXT_SIN_CONFIG, salida);
                return 1;
            }
            return volcado(salida, 0, true);
        default:
            uso_malo = true;
            break;
        }
    }
    if (uso_malo) {
        fprintf(salida, TXT_USO, argc > 0 ? argv[0] : "");
        anota_vexo("%s", DIA_PARAMETROS);
        return 0;
    }

    char* terminales = nullptr;
    if (!lee_configuracion(true, &terminales)) {
        free(terminales);
        fputs(TXT_SIN_CONFIG, salida);
        return 1;
    }
    if (hay_nombre)
        snprintf(nombre_estacion, sizeof nombre_estacion, "%s", nombre_argumento);
    if (lista) {
        fprintf(salida, FMT_ESTACIONES_CABEZA, TXT_COL_NOMBRE, TXT_COL_S, TXT_COL_COMPRA);
        fprintf(salida, FMT_ESTACION, nombre_estacion, 1, 0);
    }
    arma_estaciones(terminales, config_vexo.campo[CAMPO_TERMINALES], lista, salida);
    free(terminales);
    if (lista)
        return 0;

    fprintf(salida, FMT_BANNER, nombre_estacion, arin);
    fprintf(salida, FMT_VERSION, str_version_long(0));
    if (config_vexo.campo[CAMPO_DESCRIPCION])
        fputs(TXT_COMENTARIO_EXTENDIDO, salida);
    anota_vexo("%s", DIA_ENTRANDO);
    fflush(salida);
    if (plat().autoriza(""))
        ciclo_vexo(pedido_sin_espera, nombre_estacion, salida);
    else
        anota_vexo("%s", DIA_ERROR_CLAVE);
    return 0;
}

struct argumentos {
    int argc;
    char** argv;
    FILE* salida;
};

int arranca_vexo(int argc, char** argv, FILE* salida)
{
    init_bfl_st();
    reinicia_estado();
    argumentos a = {argc, argv, salida};
    const int codigo = con_reporte_de_fallas(
        [](void* dato) {
            const argumentos& a = *static_cast<const argumentos*>(dato);
            return corrida(a.argc, a.argv, a.salida);
        },
        &a, salida, nullptr);
    fflush(salida);
    free_bfl_st();
    return codigo;
}
