// vexo: the start-up, the menu window, the table of its commands and the menu loop (vexo.cpp
// and ciclo.cpp), with the menu's command numbers (recursos.h).
#pragma once
#include <cstddef>
#include <cstdio>
#include <windows.h>
#include "escritor.h"
#include "recursos.h"

/// The whole program after the fault reporter: start-up steps, switches, the session; prints to
/// `salida` (standard output in the program). Returns the exit code.
int arranca_vexo(int argc, char** argv, FILE* salida);

/// The menu loop until "Salir" is confirmed. `pedido_sin_espera`: the no-wait request.
void ciclo_vexo(int pedido_sin_espera, const char* estacion, FILE* salida);

/// The menu window over `dueno` (null: none): the chosen command, -1 when it could not be shown.
int muestra_menu_vexo(HWND dueno);

/// A view: prints through `salida`, reads its keys through lee_tecla_ext.
typedef void (*vista_fn)(escritor& salida);

/// What the journal line of a menu row carries after its text.
enum datos_diario {
    SOLO_TEXTO,            ///< nothing
    CON_DEBUG,             ///< "%i": modo_debug
    CON_ESTACION_Y_DEBUG   ///< "%s %i": the station name and modo_debug
};

/// What the loop does once a row's view has ended.
enum fin_vista {
    ESPERA_ENTER,   ///< the end line (TXT_FIN_VISTA), then Enter before the window comes back
    VUELVE_MENU     ///< the window at once: the view waits for its own end (the documents' list)
};

/// One command of the menu that runs a view: its number, the journal line written before the
/// view, the view, and what follows it.
struct fila_menu {
    int id;
    const char* diario;
    datos_diario datos;
    vista_fn vista;
    fin_vista fin;
};

extern const fila_menu filas_menu[];
extern const size_t num_filas_menu;

/// The row of command `id`, or null.
const fila_menu* busca_fila(int id);
