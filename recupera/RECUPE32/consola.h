// recupera: the console, the dialogs and the command runner as the rest of the program sees them.
//
// Everything recupera's work asks of the console and of the system goes through one record of
// functions, `plataforma`: the Yes/No box, one key, running a program and waiting for it, the C
// library's `system`, a message box, the authorization, numeric entry and line input of the
// maker's libraries, a program opened in its own window, the main window, hiding the console,
// ending the program, the console's interruptions and a millisecond clock. The program runs with `plataforma_windows`; the unit tests put a scripted
// record in its place (usa_plataforma), so that every command runs in one process.
#pragma once
#include <windows.h>

struct estado_menu;

struct plataforma {
    /// Yes/No message box owned by the console window with a question-mark icon; true for Yes.
    bool (*confirma)(const char* titulo, const char* pregunta);
    /// One key without echo (the C library's _getch).
    int (*tecla)();
    /// Starts `programa` with the single further argument `argumento` (none when null) in this
    /// console and waits for it: its exit code, or -1 when it could not be started (errno set).
    int (*corre)(const char* programa, const char* argumento);
    /// The C library's system(): "cls", "START QVCORE", "QVCORE /U".
    int (*sistema)(const char* orden);
    /// A message box; its result.
    int (*aviso)(HWND dueno, const char* texto, const char* titulo, unsigned tipo);
    /// verifica_autorizacion with the console window, the configuration record, an empty
    /// rectangle, -1, level 405 and `titulo`; true when granted.
    bool (*autoriza)(const char* titulo);
    /// calculadora with the console window, `titulo`, 0.0 and the fixed arguments given, no
    /// text, an empty rectangle and -1: the number typed.
    double (*numero)(const char* titulo, short digitos, short decimales, short oculta, short r1, int r2);
    /// lee_string: prints `indicacion` and reads one line into `buffer` (`largo` bytes); false
    /// when cancelled.
    bool (*linea)(const char* indicacion, char* buffer, int largo);
    /// Opens `programa` with `parametros` in its own window through the maker's shell start
    /// (RunShell "open", show mode 5) without waiting for it.
    void (*abre)(const char* programa, const char* parametros);
    /// The main window (ventana.h): the chosen command's number. Null in plataforma_windows:
    /// the program fills it in (recupera.cpp).
    int (*ventana)(estado_menu* estado);
    /// Hides the console window for the rest of the run.
    void (*oculta_consola)();
    /// Ends the whole program with `codigo` (the C library's exit); does not come back.
    void (*sale)(int codigo);
    /// From now on, when Ctrl+C or Ctrl+Break is pressed or the console is closed (or the session
    /// ends), `accion` runs, in a thread of its own, before the program ends as it would without
    /// it; null takes it off again.
    void (*al_interrumpir)(void (*accion)());
    /// Milliseconds of a steady clock (GetTickCount64), for measuring how long work took.
    unsigned long long (*milisegundos)();
};

/// The real console, dialogs and processes.
extern const plataforma plataforma_windows;

/// The record in use (plataforma_windows unless a test put another one).
const plataforma& plat();

/// Puts `p` in use; null puts plataforma_windows back.
void usa_plataforma(const plataforma* p);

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
