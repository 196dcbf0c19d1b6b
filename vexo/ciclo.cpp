// vexo: the menu window, the table of its commands and the menu loop.
//
// The window (dialog 102 with menu 101) carries only the menu and covers the console; choosing
// a command ends it with the command's number. The loop clears the console, writes the row's
// journal line, runs the row's view and waits for Enter, then shows the window anew.
#include <cstdarg>
#include <cstring>
#include "ciclo.h"
#include "comun.h"
#include "estado.h"
#include "plataforma.h"
#include "textos.h"
#include "ventana_a_cubrir.h"
#include "vistas.h"

static const char CAMPANA = '\a';

// ------------------------------------------------------------------------------- the table

static void vista_arbol_art(escritor& salida)
{
    muestra_arbol_art(salida, modo_debug ? 1 : 0);
}

// The commands of the menu that run a view. To add one:
//  1. Write its view, `void muestra_<...>(escritor& salida)`, in a source of its own
//     ("_d_<...>.cpp", with its FUENTE for the fatal reports; add it to VEXO_VISTAS in
//     CMakeLists.txt) and declare it with the others in vistas.h. It prints through `salida`,
//     reads its keys through pausa_registro after each record (which puts the text on the
//     screen first; anything else that waits for the user calls salida.entrega() before) and
//     ends at Esc.
//  2. Give it a command number CMD_<...> in resources/recursos.h and its item in the menu of
//     resources/vexo.rc.
//  3. Put its journal line DIA_<...> in textos.h with the rest of the program's texts.
//  4. Add its row below: the number, the journal line and what that line carries after its text
//     (datos_diario), the view, and what the loop does once the view ends (fin_vista: nearly
//     always ESPERA_ENTER; VUELVE_MENU only for a view that has an end of its own).
//  5. Add the row to the expected ones of the test TablaDelMenu (arranque_test.cpp).
// Salir and Debug are the loop's own (despacha), not rows.
const fila_menu filas_menu[] = {
    {CMD_ARTICULOS_ARBOL, DIA_ARTICULOS_ARBOL, CON_DEBUG, vista_arbol_art, ESPERA_ENTER},
    {CMD_ARTICULOS_DISCO, DIA_ARTICULOS_DISCO, CON_DEBUG, muestra_art_disco, ESPERA_ENTER},
    {CMD_INV_ARBOL, DIA_INV_ARBOL, CON_ESTACION_Y_DEBUG, vista_arbol_inv, ESPERA_ENTER},
    {CMD_INV_DISCO, DIA_INV_ARCH, CON_ESTACION_Y_DEBUG, muestra_inv_disco, ESPERA_ENTER},
    {CMD_RECETAS, DIA_RECETAS, SOLO_TEXTO, muestra_recetas, ESPERA_ENTER},
    {CMD_CORTE_ARBOL, DIA_CORTE_ARBOL, CON_ESTACION_Y_DEBUG, muestra_cortes_arbol, ESPERA_ENTER},
    {CMD_CORTE_DISCO, DIA_CORTE_ARCH, CON_ESTACION_Y_DEBUG, vista_cortes_disco, ESPERA_ENTER},
    {CMD_VENTA_MESAS, DIA_VENTA_MESAS, SOLO_TEXTO, muestra_mesas, ESPERA_ENTER},
    {CMD_CANCELACIONES, DIA_CANCELACIONES, SOLO_TEXTO, muestra_movimientos, ESPERA_ENTER},
    {CMD_CUENTAS_ARBOL, DIA_CUENTAS_ARBOL, SOLO_TEXTO, revisa_cuentas, ESPERA_ENTER},
    {CMD_CUENTAS_DISCO, DIA_CUENTAS_ARCH, SOLO_TEXTO, muestra_cuentas_disco, ESPERA_ENTER},
    {CMD_MOD_PROGRAMADOS, DIA_MOD_PROGRAMADOS, SOLO_TEXTO, muestra_modificadores, ESPERA_ENTER},
    {CMD_MOD_ASIGNADOS, DIA_MOD_ASIGNADOS, SOLO_TEXTO, muestra_cajas, ESPERA_ENTER},
    {CMD_FF, DIA_FF, SOLO_TEXTO, muestra_ff, ESPERA_ENTER},
    {CMD_FOLIOS, DIA_FOLIOS, SOLO_TEXTO, muestra_folios, ESPERA_ENTER},
    {CMD_USUARIOS, DIA_USUARIOS, SOLO_TEXTO, muestra_usuarios, ESPERA_ENTER},
    {CMD_TRANSACCIONES, DIA_TRANSACCIONES, SOLO_TEXTO, muestra_transacciones, VUELVE_MENU},
};
const size_t num_filas_menu = sizeof filas_menu / sizeof filas_menu[0];

const fila_menu* busca_fila(int id)
{
    for (const fila_menu& f : filas_menu)
        if (f.id == id)
            return &f;
    return nullptr;
}

// ------------------------------------------------------------------------------- the window

static INT_PTR CALLBACK procedimiento(HWND dialogo, UINT mensaje, WPARAM w, LPARAM)
{
    switch (mensaje) {
    case WM_INITDIALOG: {
        RECT r;
        HWND dueno = ventana_a_cubrir(dialogo);
        if (dueno && GetWindowRect(dueno, &r))
            MoveWindow(dialogo, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
        ModifyMenuA(GetMenu(dialogo), CMD_DEBUG, MF_BYCOMMAND | MF_STRING | (modo_debug ? MF_CHECKED : MF_UNCHECKED),
                    CMD_DEBUG, TXT_DEBUG);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(w) != IDCANCEL)   // Esc does nothing
            EndDialog(dialogo, LOWORD(w));
        return TRUE;
    case WM_SYSCOMMAND:
        if (w == SC_CLOSE) {   // the close box asks the same question as "&Salir"
            EndDialog(dialogo, CMD_SALIR);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

int muestra_menu_vexo(HWND dueno)
{
    return static_cast<int>(
        DialogBoxParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(DLG_VEXO), dueno, procedimiento, 0));
}

// ------------------------------------------------------------------------------- the loop

/// The row's journal line with what it carries.
static void anota_fila(const fila_menu& f, const char* estacion)
{
    switch (f.datos) {
    case SOLO_TEXTO: anota_vexo("%s", f.diario); break;
    case CON_DEBUG: anota_vexo(f.diario, modo_debug); break;
    case CON_ESTACION_Y_DEBUG: anota_vexo(f.diario, estacion, modo_debug); break;
    }
}

/// Runs the window's result `r`; returns it as the loop goes on with it (0: nothing was done).
static int despacha(int r, const char* estacion, FILE* salida)
{
    if (r == CMD_SALIR) {
        fflush(salida);
        if (!plat().confirma(TITULO_VEXO, TXT_SEGURO_SALIR))
            return 0;
        anota_vexo("%s", DIA_SALIR);
        return CMD_SALIR;
    }
    if (r == CMD_DEBUG) {
        modo_debug = !modo_debug;
        return r;
    }
    const fila_menu* f = busca_fila(r);
    if (!f) {
        fputc(CAMPANA, salida);
        return r;
    }
    anota_fila(*f, estacion);
    escritor e(salida);
    f->vista(e);
    return r;
}

/// Whether the loop waits for Enter once `r` ran: after a view unless its row says it ends on
/// its own, and after the bell of a command without a row; not after Salir, Debug or nothing (0).
static bool espera_enter(int r)
{
    if (r == CMD_SALIR || r == CMD_DEBUG || r == 0)
        return false;
    const fila_menu* f = busca_fila(r);
    return !f || f->fin == ESPERA_ENTER;
}

void ciclo_vexo(int pedido_sin_espera, const char* estacion, FILE* salida)
{
    int r;
    do {
        fflush(salida);
        r = plat().ventana(nullptr);
        if (r == -1) {   // no window, nothing to choose from: the loop would never end
            fputs(TXT_SIN_VENTANA, salida);
            return;
        }
        plat().sistema(ORDEN_BORRA_PANTALLA);
        if (pedido_sin_espera)
            sin_espera = 1;
        r = despacha(r, estacion, salida);
        if (espera_enter(r)) {
            fputs(TXT_FIN_VISTA, salida);
            fflush(salida);
            while (lee_tecla_ext() != TECLA_ENTER) {
            }
        }
        if (pedido_sin_espera)
            sin_espera = 0;
    } while (r != CMD_SALIR);
}
