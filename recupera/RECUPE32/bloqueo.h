// recupera: the command prompt's lock (bloqueo.cpp). The prompt is unlocked for one day at a
// time: the maker's registry value "TimerDelayNS" in section "resto" holds the date (getdate) of
// the day it was unlocked, 0 when locked; while locked, block_exes keeps the prompt and other
// programs from starting. A machine with the Windows taskbar is never locked.
#pragma once
#include "estado.h"

/// Start of the menu loop: whether the command prompt is unlocked today, the journal line
/// "Entrando a recupera", and the lock when it is not (unless Ctrl is held).
void prepara_bloqueo(estado_menu& estado);

/// Locks the prompt again: the mark back to 0, and block_exes unless there is a taskbar.
void bloquea_prompt();

/// Unlocks the prompt for today: the mark set to today's date, and block_exes lifted unless
/// there is a taskbar.
void desbloquea_prompt();
