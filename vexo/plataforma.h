// vexo: the record of console functions, and the key reader of the views.
//
// Everything vexo asks of the console and of the system goes through the record of functions
// `plataforma` (registro_plataforma.h): one key as the console gives it, a command of the
// interpreter, the Yes/No box, the menu window, the authorization, line input and the choice box.
// The program runs with the real record (plataforma_windows.cpp); the unit tests put a scripted
// one in its place (usa_plataforma), so that the start-up, the menu loop and every view run in
// one process. Views read their keys through lee_tecla_ext (teclado.cpp).
#pragma once
#include <windows.h>
#include "registro_plataforma.h"
#include "qvuser32.h"

// ------------------------------------------------------------------------------- keys

/// The key reader of every view. In no-wait mode 13 at once. Otherwise one key: a first code
/// other than 0 as a signed 8-bit value (224 gives -32, and the next call its second code); a
/// first code 0 gives the second code x 256 (F1 15104 ... F10 17408).
short lee_tecla_ext();

/// The codes _getch gives for one key event of the console (0, 1 or 2 codes into `codigos`):
/// the character when it has one; otherwise the function and grey keys as 0 or 224 and a second
/// code, by the Alt, Ctrl and Shift state; nothing for a key that gives no code (Shift alone).
int codigos_de_tecla(const KEY_EVENT_RECORD& evento, int codigos[2]);

/// Keys that views treat specially; TECLA_NINGUNA where none was read.
enum { TECLA_NINGUNA = 0, TECLA_ENTER = 13, TECLA_ESC = 27, TECLA_F1 = 15104, TECLA_F10 = 17408 };

/// True for the function keys F1 to F10, which open an editor.
inline bool es_tecla_edicion(int tecla)
{
    return tecla >= TECLA_F1 && tecla <= TECLA_F10;
}
