// recupera: the command prompt's lock (bloqueo.h).
#include "bloqueo.h"
#include <windows.h>
#include "consola.h"
#include "diario.h"
#include "qvkrnl32.h"
#include "zolmet32.h"

// Ties the lock to a dated registry mark, so that an unlock lapses when the date changes and
// prepara_bloqueo locks again at the next start of the menu; the other two functions change mark
// and block together.
static const char SECCION_BLOQUEO[] = "resto";
static const char VALOR_BLOQUEO[] = "TimerDelayNS";
static const char ENTRANDO[] = "Entrando a recupera";
static const char BLOQUEANDO[] = "Bloqueando MSDOS (automatico)";

void prepara_bloqueo(estado_menu& estado)
{
    // Yesterday's mark differs from getdate() and counts as locked; a taskbar counts as unlocked
    // whatever the mark.
    estado.msdos_activo = GetRegInt(SECCION_BLOQUEO, VALOR_BLOQUEO, 0) == getdate() || plat().hay_barra_tareas();
    anota_recupera(ENTRANDO, false);
    if (estado.msdos_activo)
        return;
    bitacora("%s", BLOQUEANDO);
    // The stale mark is cleared even when Ctrl is held.
    WriteRegInt(SECCION_BLOQUEO, VALOR_BLOQUEO, 0);
    if (!(GetKeyState(VK_CONTROL) & 0x8000))   // Ctrl held: left unlocked for this start
        block_exes(1);
}

void bloquea_prompt()
{
    WriteRegInt(SECCION_BLOQUEO, VALOR_BLOQUEO, 0);
    if (!plat().hay_barra_tareas())
        block_exes(1);
}

void desbloquea_prompt()
{
    WriteRegInt(SECCION_BLOQUEO, VALOR_BLOQUEO, getdate());
    if (!plat().hay_barra_tareas())
        block_exes(0);
}
