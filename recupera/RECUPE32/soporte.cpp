// recupera: remote support and the command prompt's commands (the lock itself is bloqueo.cpp).
// Opening the prompt or ending remote support ends recupera.
#include <cstdio>
#include <io.h>
#include "consola.h"
#include "corre.h"
#include "diario.h"
#include "estado.h"
#include "qvkrnl32.h"
#include "bloqueo.h"
#include "trabajos.h"
#include "zolmet32.h"

static const char VERIFICAR[] = "Verificar";
static const char PREGUNTA_MSDOS[] = "¿ MS-DOS Shell ?";
static const char ACTIVANDO[] = "Activando MSDOS";
static const char DESACTIVANDO[] = "Desactivando MSDOS";
static const char PROMPT_ROJO[] = "/k color c0";
static const char SIN_VNC[] = "novnc.txt";
static const char SOPORTE_DESACTIVADO[] = "\n\nLa opcion de soporte remoto esta desactivada\n\n";
static const char DIARIO_DESACTIVADO[] = "Soporte Remoto desactivado";
static const char SOPORTE_AVISO[] =
    "\n\nEsta opcion solo debe utilizarse a peticion de soporte tecnico de EL MIRVO\n\n"
    "Para recibir soporte remoto necesita una conexion activa a internet\n\n"
    "*** UTILICE EL NUMERO DE CIRCUITO QUE LE INDIQUE SOPORTE TECNICO ***\n\n";
static const char CIRCUITO[] = "Numero de circuito";
static const int PUERTO_BASE = 5700;

/// Asks, then opens a command prompt in its own window (red without administrator rights) and
/// does not wait for it. True when the menu loop is to end (whether or not the prompt started).
static bool abre_msdos()
{
    if (!confirma(VERIFICAR, PREGUNTA_MSDOS))
        return false;
    plat().abre(comspec(), no_admin ? PROMPT_ROJO : "");
    return true;
}

void trabajo_msdos_activar(estado_menu& estado, fin_comando& fin)
{
    if (estado.msdos_activo) {
        bitacora("%s", DESACTIVANDO);
        estado.msdos_activo = 0;
        bloquea_prompt();
        return;
    }
    // The row asked for the authorization "MSDOS" already.
    bitacora("%s", ACTIVANDO);
    desbloquea_prompt();
    estado.msdos_activo = 1;
    fin.termina = abre_msdos();
}

void trabajo_msdos(estado_menu& estado, fin_comando& fin)
{
    fin.termina = estado.msdos_activo && abre_msdos();
}

void trabajo_fin_soporte(estado_menu&, fin_comando& fin)
{
    corre_comando("taskkill /im winvnc4.exe /f");
    corre_comando("taskkill /im cmd.exe /f");
    bloquea_prompt();
    fin.termina = true;
}

void trabajo_soporte_remoto(estado_menu&, fin_comando& fin)
{
    if (_access(SIN_VNC, 0) == 0) {
        fputs(SOPORTE_DESACTIVADO, stdout);
        corre_comando("more < novnc.txt");
        fin.otra_linea = DIARIO_DESACTIVADO;
        return;
    }
    fputs(SOPORTE_AVISO, stdout);
    short circuito;
    do
        circuito = static_cast<short>(static_cast<int>(plat().numero(CIRCUITO, 2, 0, 0, 2, 0)));
    while (circuito == 0);
    if (circuito < 0) {   // cancelled
        fin.anota = false;
        return;
    }
    corre_comando("RSUPX -over RSUPB.BAT");
    corre_comando(arma_linea("RSUPB %s", {std::to_string(PUERTO_BASE + circuito)}));
}
