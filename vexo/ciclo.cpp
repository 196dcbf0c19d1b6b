// vexo: the menu window, the table of its commands and the menu loop.
//
// The window (dialog 102 with menu 101) carries only the menu and covers the console; choosing
// a command ends it with the command's number. The loop clears the console, writes the row's
// journal line, runs the row's view and waits for Enter, then shows the window anew.
#include <cstdarg>
#include <cstring>
#include "textos.h"
#include "ventana_a_cubrir.h"
#include "vexo.h"

static const char CAMPANA = '\a';

// ------------------------------------------------------------------------------- the table

static void vista_arbol_art(FILE* salida)
{
    muestra_arbol_art(salida, modo_debug ? 1 : 0);
}

const fila_menu filas_menu[] = {
    {CMD_ARTICULOS_ARBOL, DIA_ARTICULOS_ARBOL, CON_DEBUG, vista_arbol_art},
    {CMD_ARTICULOS_DISCO, DIA_ARTICULOS_DISCO, CON_DEBUG, muestra_art_disco},
    {CMD_INV_ARBOL, DIA_INV_ARBOL, CON_ESTACION_Y_DEBUG, vista_arbol_inv},
    {CMD_INV_DISCO, DIA_INV_ARCH, CON_ESTACION_Y_DEBUG, muestra_inv_disco},
    {CMD_RECETAS, DIA_RECETAS, SOLO_TEXTO, muestra_recetas},
    {CMD_CORTE_ARBOL, DIA_CORTE_ARBOL, CON_ESTACION_Y_DEBUG, muestra_cortes_arbol},
    {CMD_CORTE_DISCO, DIA_CORTE_ARCH, CON_ESTACION_Y_DEBUG, vista_cortes_disco},
    {CMD_VENTA_MESAS, DIA_VENTA_MESAS, SOLO_TEXTO, muestra_mesas},
    {CMD_CANCELACIONES, DIA_CANCELACIONES, SOLO_TEXTO, muestra_movimientos},
    {CMD_CUENTAS_ARBOL, DIA_CUENTAS_ARBOL, SOLO_TEXTO, revisa_cuentas},
    {CMD_CUENTAS_DISCO, DIA_CUENTAS_ARCH, SOLO_TEXTO, muestra_cuentas_disco},
    {CMD_MOD_PROGRAMADOS, DIA_MOD_PROGRAMADOS, SOLO_TEXTO, muestra_modificadores},
    {CMD_MOD_ASIGNADOS, DIA_MOD_ASIGNADOS, SOLO_TEXTO, muestra_cajas},
    {CMD_FF, DIA_FF, SOLO_TEXTO, muestra_ff},
    {CMD_FOLIOS, DIA_FOLIOS, SOLO_TEXTO, muestra_folios},
    {CMD_USUARIOS, DIA_USUARIOS, SOLO_TEXTO, muestra_usuarios},
    {CMD_TRANSACCIONES, DIA_TRANSACCIONES, SOLO_TEXTO, muestra_transacciones},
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
        if (!plat_vexo().confirma(TXT_SEGURO_SALIR, TITULO_VEXO))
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
    f->vista(salida);
    return r;
}

void ciclo_vexo(int pedido_sin_espera, const char* estacion, FILE* salida)
{
    int r;
    do {
        fflush(salida);
        r = plat_vexo().ventana();
        if (r == -1) {   // no window, nothing to choose from: the loop would never end
            fputs(TXT_SIN_VENTANA, salida);
            return;
        }
        plat_vexo().sistema(ORDEN_BORRA_PANTALLA);
        if (pedido_sin_espera)
            sin_espera = 1;
        r = despacha(r, estacion, salida);
        if (r != CMD_SALIR && r != CMD_DEBUG && r != CMD_TRANSACCIONES && r != 0) {
            fputs(TXT_FIN_VISTA, salida);
            while (pausa_registro(salida) != TECLA_ENTER) {
            }
        }
        if (pedido_sin_espera)
            sin_espera = 0;
    } while (r != CMD_SALIR);
}
