// recupera: the console, the dialogs and the command runner as the rest of the program sees them.
//
// Everything recupera's work asks of the console and of the system goes through the record of
// functions `plataforma` (registro_plataforma.h): the Yes/No box, one key, running a program and waiting
// for it, the C library's `system`, a message box, the authorization, numeric entry and line
// input of the maker's libraries, a program opened in its own window, the main window, hiding the
// console, ending the program, the console's interruptions, a millisecond clock, the restart with
// administrator rights and whether there is a taskbar. The program runs with `plataforma_windows`
// (plataforma_windows.cpp, the main window put in by recupera.cpp); the unit tests put a
// scripted record in its place (usa_plataforma), so that every command runs in one process.
#pragma once
#include "registro_plataforma.h"

/// "Presione cualquier tecla para continuar...", one key without echo, then "\n\n".
void pausa();

/// Yes/No question with the caption `titulo` (every caller passes "Verificar"); true for Yes.
bool confirma(const char* titulo, const char* pregunta);

/// One key without echo, in upper case; a printable one is shown as "\b%c". A function or grey
/// key (two codes from the console) comes back as codigo_extendido of its scan code, so that it is
/// never taken for a letter (Delete would otherwise read as "S").
int lee_tecla();

/// "%s? [s/n]: ", then keys until "S" or "N" (any case), then "\n"; true for "S".
bool pregunta_sn(const char* texto);

/// Restarts recupera with administrator rights when it has none: this process then ends with
/// exit code 0. A refused restart says so in a message box and returns.
void eleva();
