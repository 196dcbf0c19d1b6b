// recupera: the command prompt's lock as the menu loop finds it (soporte.cpp, beside remote
// support and the prompt's commands).
#pragma once
#include "estado.h"

/// Start of the menu loop: whether the command prompt is unlocked today, the journal line
/// "Entrando a recupera", and the lock when it is not.
void prepara_bloqueo(estado_menu& estado);
