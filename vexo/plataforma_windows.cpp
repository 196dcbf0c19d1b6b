// vexo: the console record of a real run: keys from the console's input events, the command
// interpreter, the Yes/No box and the menu window owned by the console window, the maker's
// authorization.
#include <cstdlib>
#include <deque>
#include <windows.h>
#include "ciclo.h"
#include "estado.h"
#include "plataforma.h"
#include "qvuser32.h"

/// Codes of keys already read that the next calls return (the second code of a function key,
/// the repeats of a held key).
static std::deque<int> pendientes;

/// The console's keyboard, as _getch reads it whatever standard input is: INVALID_HANDLE_VALUE
/// when the process has no console.
static HANDLE entrada_consola()
{
    static HANDLE h = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                  OPEN_EXISTING, 0, NULL);
    return h;
}

static int tecla_windows()
{
    if (!pendientes.empty()) {
        const int c = pendientes.front();
        pendientes.pop_front();
        return c;
    }
    HANDLE h = entrada_consola();
    DWORD modo = 0;
    if (h == INVALID_HANDLE_VALUE || !GetConsoleMode(h, &modo))
        return TECLA_ENTER;   // no keyboard to wait for: nothing waits
    SetConsoleMode(h, 0);     // raw keys, as _getch reads them
    int primero = TECLA_ENTER;
    for (;;) {
        INPUT_RECORD evento;
        DWORD leidos = 0;
        if (!ReadConsoleInputA(h, &evento, 1, &leidos) || leidos == 0)
            break;
        if (evento.EventType != KEY_EVENT)
            continue;
        int codigos[2];
        const int n = codigos_de_tecla(evento.Event.KeyEvent, codigos);
        if (n == 0)
            continue;
        primero = codigos[0];
        const int veces = evento.Event.KeyEvent.wRepeatCount > 0 ? evento.Event.KeyEvent.wRepeatCount : 1;
        for (int v = 0; v < veces; ++v)
            for (int i = (v == 0 ? 1 : 0); i < n; ++i)
                pendientes.push_back(codigos[i]);
        break;
    }
    SetConsoleMode(h, modo);
    return primero;
}

static int sistema_windows(const char* orden)
{
    fflush(stdout);
    return system(orden);
}

static bool confirma_windows(const char* titulo, const char* pregunta)
{
    return MessageBoxA(GetConsoleWindow(), pregunta, titulo, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

static int ventana_windows(estado_menu*)
{
    return muestra_menu_vexo(GetConsoleWindow());
}

static bool autoriza_windows(const char* titulo)
{
    const RECT vacio = {0, 0, 0, 0};
    return verifica_autorizacion(GetConsoleWindow(), &config_vexo, &vacio, -1, NIVEL_VEXO, titulo) != 0;
}

static bool linea_windows(const char* indicacion, char* buffer, int largo)
{
    fflush(stdout);
    return lee_string(indicacion, buffer, largo) != 0;
}

static int escoge_windows(cajadlg* datos)
{
    return caja(GetConsoleWindow(), datos);
}

const plataforma plataforma_windows = {
    .tecla = tecla_windows,
    .confirma = confirma_windows,
    .linea = linea_windows,
    .autoriza = autoriza_windows,
    .escoge = escoge_windows,
    .ventana = ventana_windows,
    .sistema = sistema_windows,
};
