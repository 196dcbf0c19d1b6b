// recupera: the system tools of the menu: one outside program each, run in the installation
// directory and waited for; their results are not examined.
#include <cstdio>
#include "corre.h"
#include "trabajos.h"

/// A plain tool: a blank line after the question, then its command line.
static void herramienta(orden_fija comando)
{
    fputs("\n", stdout);
    corre_comando(comando);
}

void trabajo_chkdsk(estado_menu&, fin_comando&) { herramienta("chkdsk"); }
void trabajo_chkdsk_f(estado_menu&, fin_comando&) { herramienta("chkdsk /f"); }
void trabajo_paquex(estado_menu&, fin_comando&) { herramienta("paquex"); }
void trabajo_enviox(estado_menu&, fin_comando&) { herramienta("ENVIOX.EXE"); }
void trabajo_borra_impresiones(estado_menu&, fin_comando&) { herramienta("resetprinters"); }

// The router set-ups ask nothing: their rows journal before the program runs.
void trabajo_ruteador_linksys(estado_menu&, fin_comando&) { corre_comando("wrt54gl"); }
void trabajo_ruteador_edgerouter(estado_menu&, fin_comando&) { corre_comando("erx"); }
