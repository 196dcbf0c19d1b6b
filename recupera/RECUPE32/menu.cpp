// recupera: the menu loop and the dispatch of one command through its row.
#include "menu.h"
#include <cstdio>
#include "consola.h"
#include "corre.h"
#include "diario.h"
#include "estado.h"
#include "qvkrnl32.h"
#include "recursos.h"
#include "bloqueo.h"

static const char VERIFICAR[] = "Verificar";
static const char ABRE_QVCORE[] = "START QVCORE";
static const char BORRA_PANTALLA[] = "cls";
static const char SIN_VENTANA[] = "No se pudo mostrar la ventana de recupera.\n";
static const char FIRMA[] = "Firma";
static const char FIRMA_MALA_DIARIO[] = "firma incorrecta en recupera sin config.dta";
static const char FIRMA_MALA[] = "Firma incorrecta\n";

const comando* busca_comando(int id)
{
    for (size_t i = 0; i < num_comandos; ++i)
        if (comandos[i].id == id)
            return &comandos[i];
    return nullptr;
}

bool confirma_fila(int id)
{
    // The id must belong to a row of the table, since the lookup is not tested for null here.
    return confirma(VERIFICAR, busca_comando(id)->pregunta);
}

bool verifica_firma()
{
    // An id set by an earlier signature or login is enough, so the signature is asked once and
    // later commands of the run pass straight through.
    if (get_autorizacion_id())
        return true;
    const double firma = plat().numero(FIRMA, 15, 0, 1, 2, 0);
    if (!usuario_firma(USUARIO_CONTROL, firma)) {
        bitacora("%s", FIRMA_MALA_DIARIO);
        fputs(FIRMA_MALA, stdout);
        pausa();
        return false;
    }
    set_autorizacion_id(carga_usuario_zolmetcontrol()->numero);
    return true;
}

/// The row's authorization: true when the command may run.
static bool permitido(const comando& c, const estado_menu& estado)
{
    // In the two rules with an exception the state is tested first, so the authorization dialog
    // appears only when that state does not already allow the command.
    switch (c.permiso) {
    case LIBRE:
        return true;
    case SALVO_AVANZADAS:
        return estado.avanzadas || plat().autoriza(c.titulo_permiso);
    case SALVO_MSDOS_ACTIVO:
        return estado.msdos_activo || plat().autoriza(c.titulo_permiso);
    case CON_FIRMA:
        return verifica_firma();
    }
    return false;
}

bool ejecuta_comando(int id, grupo_comando grupo, estado_menu& estado)
{
    const comando* c = busca_comando(id);
    // The loop may offer one number to both groups; the group test makes a row run only in its
    // own. False here means only that the menu goes on.
    if (!c || c->grupo != grupo || !c->trabajo)
        return false;
    if (!permitido(*c, estado)) {
        if (c->rechazo) {
            printf("%s...\n", c->rechazo);
            anota_recupera(c->rechazo, true);
        }
        return false;
    }
    // A row with pregunta_propia is skipped because its work calls confirma_fila later, as the
    // consultancy package does after showing the total size.
    if (c->pregunta && !c->pregunta_propia && !confirma(VERIFICAR, c->pregunta))
        return false;
    if (c->anota_antes)
        anota_recupera(c->anota_antes, false);
    fin_comando fin;
    c->trabajo(estado, fin);
    // A line set by the work wins even when anota is false; with neither, nothing is journaled.
    const char* linea = fin.otra_linea ? fin.otra_linea : fin.anota ? c->anota : nullptr;
    if (linea)
        anota_recupera(linea, c->pausa);
    if (fin.despues)
        fin.despues(estado);
    return fin.termina;
}

void ciclo_menu()
{
    const comando& salir = *busca_comando(CMD_SALIR);
    estado_menu estado = {0, 0, 1};
    prepara_bloqueo(estado);
    int resultado;
    do {
        resultado = plat().ventana(&estado);
        sistema(BORRA_PANTALLA);
        bool termina = false;
        if (resultado == -1) {   // the window could not be made: nothing to choose from
            fputs(SIN_VENTANA, stdout);
            termina = true;
        } else if (resultado > CMD_SALIR) {
            termina = ejecuta_comando(resultado, GRUPO_A, estado);
        } else if (resultado == CMD_SALIR || resultado == IDCANCEL) {
            // Answering No turns the choice into 0, which keeps the loop going and shows the
            // window again.
            resultado = confirma(VERIFICAR, salir.pregunta) ? CMD_SALIR : 0;
        }
        // Tested after group A has run, so the state that command left behind decides. Numbers
        // below CMD_SALIR, other than IDCANCEL, can only run through here.
        if (!termina && estado.avanzadas)
            termina = ejecuta_comando(resultado, GRUPO_B, estado);
        if (termina)
            resultado = CMD_SALIR;
    } while (resultado != CMD_SALIR);
    // Reached by every way out of the loop, including a window that could not be made, so the exit
    // line is journaled in each case.
    anota_recupera(salir.anota, false);
    // Done once after the loop, so several packages in a row do not restart the program between
    // them.
    if (qvcore_cerrado)
        sistema(ABRE_QVCORE);
    sistema(BORRA_PANTALLA);
}
