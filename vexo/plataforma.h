// vexo: the record of console functions, and the key reader of the views.
//
// Everything vexo asks of the console and of the system goes through one record of functions,
// `plataforma_vexo`: one key as the console gives it, a command of the interpreter, the Yes/No
// box, the menu window and the authorization. The program runs with the real record
// (plataforma_windows.cpp); the unit tests put a scripted one in its place, so that the
// start-up, the menu loop and every view run in one process. Views read their keys through
// lee_tecla_ext (teclado.cpp).
#pragma once
#include <windows.h>
#include "qvuser32.h"

struct plataforma_vexo {
    /// One code of a key without echo, as the C library's _getch gives it: 0 or 224 announce a
    /// second code that the next call returns. Enter (13) when there is no console to read.
    int (*tecla)();
    /// The C library's system() ("cls").
    int (*sistema)(const char* orden);
    /// Yes/No box with a question icon owned by the console window; true for Yes (the same
    /// order of arguments as recupera's).
    bool (*confirma)(const char* titulo, const char* pregunta);
    /// The menu window (dialog 102) over the console: the chosen command, -1 when it could not
    /// be shown.
    int (*ventana)();
    /// verifica_autorizacion with the console window, the configuration, an empty rectangle,
    /// -1, level 406 and an empty title; true when granted.
    bool (*autoriza)();
    /// lee_string: one line typed into `buffer` (at most `largo` - 1 characters) after
    /// `indicacion`; non-zero when confirmed, 0 when cancelled (buffer empty).
    int (*linea)(const char* indicacion, char* buffer, int largo);
    /// caja with the console window as owner: the 0-based index of the chosen item, negative
    /// when none.
    int (*escoge)(cajadlg* datos);
};

/// The real console, dialogs and authorization.
extern const plataforma_vexo plataforma_vexo_windows;

/// The record in use (plataforma_vexo_windows unless a test put another one).
const plataforma_vexo& plat_vexo();

/// Puts `p` in use; null puts plataforma_vexo_windows back.
void usa_plataforma_vexo(const plataforma_vexo* p);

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
