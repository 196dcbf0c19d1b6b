// qvuser32 stand-in: console line input.
#include <conio.h>
#include <cstdio>
#include <cstring>
#include <io.h>
#include "qvuser32.h"

// Reads one line into the caller's buffer and returns 1, or returns 0 with the buffer emptied when
// the entry is cancelled. At a console, lee_string takes the keys one by one and does its own echo
// and erasing; redirected input goes to lee_de_entrada instead, since _getch does not read
// standard input.
enum { TECLA_ENTER = 13, TECLA_ESC = 27, TECLA_RETROCESO = 8, PREFIJO_0 = 0, PREFIJO_E0 = 224 };

/// The line from standard input when it is not a console; end of input or Esc cancels.
static int lee_de_entrada(char* buffer, int largo)
{
    char linea[4096];
    if (!fgets(linea, sizeof linea, stdin) || strchr(linea, TECLA_ESC))
        return 0;
    linea[strcspn(linea, "\r\n")] = '\0';
    snprintf(buffer, static_cast<size_t>(largo), "%s", linea);
    return 1;
}

extern "C" int lee_string(const char* indicacion, char* buffer, int largo)
{
    if (!buffer || largo <= 0)
        return 0;
    buffer[0] = '\0';
    if (indicacion && *indicacion) {
        fputs(indicacion, stdout);
    }
    fflush(stdout);
    if (!_isatty(_fileno(stdin))) {
        const int r = lee_de_entrada(buffer, largo);
        if (!r)
            buffer[0] = '\0';
        return r;
    }
    int n = 0;
    for (;;) {
        const int tecla = _getch();
        if (tecla == TECLA_ENTER) {
            _putch('\r');
            _putch('\n');
            return 1;
        }
        if (tecla == TECLA_ESC || tecla < 0) {
            buffer[0] = '\0';
            _putch('\r');
            _putch('\n');
            return 0;
        }
        // Such keys arrive as two codes, and the second must be consumed too: F1 sends 0 and 59,
        // and the 59 would otherwise be entered as ";".
        if (tecla == PREFIJO_0 || tecla == PREFIJO_E0) {
            _getch();   // function and grey keys are ignored
            continue;
        }
        if (tecla == TECLA_RETROCESO) {
            if (n > 0) {
                buffer[--n] = '\0';
                _cputs("\b \b");
            }
            continue;
        }
        // The last byte is kept for the closing zero: `largo` 5 takes 4 characters, and further
        // ones are dropped without echo.
        if (tecla >= 32 && n < largo - 1) {
            buffer[n++] = static_cast<char>(tecla);
            buffer[n] = '\0';
            _putch(tecla);
        }
    }
}
