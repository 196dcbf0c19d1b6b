// recupera: the main window (dialog 101 with menu 102) shown over the console between commands,
// its status texts and the trimming of its menu. The window does no work: choosing a command
// ends it with the command's number.
#pragma once
#include <string>
#include <windows.h>
#include "estado.h"

/// Shows the window modally over the console with `estado`; returns the chosen command's number,
/// 2 for Esc or the close box, 1 for Enter.
int muestra_ventana(estado_menu* estado);

/// muestra_ventana owned by `dueno` instead of the console window (null: no owner).
int muestra_ventana_sobre(HWND dueno, estado_menu* estado);

/// The set-up's menu changes (drive C, command prompt, "&Elevar", advanced options, the trimming
/// without configuration) applied to `menu`, from the process state and `estado`.
void arma_menu(HMENU menu, const estado_menu& estado);

/// Keeps of `menu` only what comando_sin_config allows, recursively, without leading, trailing or
/// doubled separators. True when any command or popup was kept.
bool poda_menu(HMENU menu);

/// The commands allowed without configuration (their rows' sin_config). Whether "term\\config.dta" exists (which takes
/// away 40066 and 40067) is looked at on the first need and remembered.
bool comando_sin_config(int id);

/// Forgets what comando_sin_config remembered, so that the next call looks at "term\\config.dta"
/// again (for the tests, which change the current directory between cases).
void olvida_config_term();

/// The network summary of the TCP/IP interfaces, at most `largo` characters.
std::string texto_red(size_t largo);

/// texto_red over the interface subkeys of `interfaces`, an open registry key.
std::string texto_red_de(HKEY interfaces, size_t largo);

/// Start type of the Windows service `servicio` (4: disabled); -1 when it cannot be read.
int arranque_servicio(const char* servicio);
