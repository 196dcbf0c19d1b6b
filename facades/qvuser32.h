// qvuser32: the point-of-sale user-interface library (authorization, numeric entry, list chooser,
// console line input), declared as this system calls it. Every function is cdecl with C names.
// Dialogs are owned by the given window (null is allowed).
#pragma once
#include <cstddef>
#include <windows.h>
#include "qvkrnl32.h"

extern "C" {

#pragma pack(push, 1)
/// The list chooser's record: 18 bytes on the 32-bit build, zero-filled by the caller first.
struct cajadlg {
    short cuantos;         ///< number of items
    char** textos;         ///< the item texts
    const char* titulo;    ///< title of the chooser
    char reservado[8];     ///< stays 0
};
#pragma pack(pop)
static_assert(offsetof(cajadlg, textos) == 2 && offsetof(cajadlg, titulo) == 2 + sizeof(char*) &&
                  sizeof(cajadlg) == 2 + 2 * sizeof(char*) + 8,
              "a short count, the two pointers, 8 zero bytes");
#if defined(__i386__)
static_assert(sizeof(cajadlg) == 18, "cajadlg is 18 bytes on 32 bits");
#endif

/// Authorization levels the system asks for.
enum { NIVEL_RECUPERA = 405, NIVEL_VEXO = 406 };

/// Asks for a user number and key in a dialog titled `titulo` and checks that the user may pass
/// `nivel`: the maker's control user passes every level; any other user that is not deleted
/// passes when its PUB is 9 or more, or when its PUB is at least nivel / 100 and bit
/// (nivel % 100) of its PRIV is set. Non-zero when granted; the user then becomes the
/// authorized user of the process. A wrong key or a cancelled dialog gives 0.
/// `config`, `rect` (all zero: centred on the owner) and `reservado` (-1) are accepted as given.
int verifica_autorizacion(HWND dueno, registro_config* config, const RECT* rect, int reservado,
                          int nivel, const char* titulo);

/// Numeric entry dialog titled `titulo`, starting at `inicial`: at most `digitos` digits before
/// the point and `decimales` after it; with `oculta` the digits typed are not shown. Returns the
/// number typed (0 or more), or -1 when cancelled. `reservado1`, `reservado2`, `texto`, `rect`
/// and `reservado3` are accepted as the callers pass them.
double calculadora(HWND dueno, const char* titulo, double inicial, short digitos, short decimales,
                   short oculta, short reservado1, int reservado2, const char* texto,
                   const RECT* rect, int reservado3);

/// Prints `indicacion` and reads one line from the console into `buffer`, at most `largo` - 1
/// characters, with echo and Backspace. Enter confirms (non-zero), Esc cancels (0, buffer empty).
/// With standard input not a console, the line is read from it (end of input cancels).
int lee_string(const char* indicacion, char* buffer, int largo);

/// List chooser dialog: returns the 0-based index of the chosen item, or -1 when none was
/// chosen (cancelled, or an empty list).
int caja(HWND dueno, cajadlg* datos);

}  // extern "C"
