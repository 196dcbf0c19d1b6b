// The record of console and system functions of a program, and the record in use.
//
// Everything a program's logic asks of the console, the maker's dialogs and the system goes
// through one record of functions, `plataforma`, so that the logic stays plain functions. Each
// program fills in what it uses in its Windows file as `plataforma_windows` (recupera,
// vexo, zapak and unzapak) and leaves the rest null; the unit tests fill a record with fakes and
// put it in use with usa_plataforma, so that a whole run happens in one process.
#pragma once
#include <string>
#include <windows.h>
#include "codigo_extendido.h"

struct cajadlg;
struct estado_menu;

struct plataforma {
    // ---------------------------------------------------------------- the console and the dialogs

    /// Writes `texto` to standard output unchanged (zapak, unzapak).
    void (*escribe)(const char* texto) = nullptr;
    /// One code of a key without echo, as the C library's _getch gives it: 0 or 224 announce a
    /// function or grey key whose scan code the next call returns (lee_codigo joins the two).
    /// vexo's gives Enter (13) when there is no console to read.
    int (*tecla)() = nullptr;
    /// Yes/No message box owned by the console window with a question-mark icon; true for Yes.
    bool (*confirma)(const char* titulo, const char* pregunta) = nullptr;
    /// A message box; its result.
    int (*aviso)(HWND dueno, const char* texto, const char* titulo, unsigned tipo) = nullptr;
    /// lee_string: prints `indicacion` and reads one line into `buffer` (at most `largo` - 1
    /// characters); false when cancelled (buffer empty).
    bool (*linea)(const char* indicacion, char* buffer, int largo) = nullptr;
    /// verifica_autorizacion with the console window, the configuration record, an empty
    /// rectangle, -1, the program's level (recupera 405, vexo 406) and `titulo`; true when granted.
    bool (*autoriza)(const char* titulo) = nullptr;
    /// calculadora with the console window, `titulo`, 0.0 and the fixed arguments given, no
    /// text, an empty rectangle and -1: the number typed.
    double (*numero)(const char* titulo, short digitos, short decimales, short oculta, short r1, int r2) = nullptr;
    /// caja with the console window as owner: the 0-based index of the chosen item, negative
    /// when none.
    int (*escoge)(cajadlg* datos) = nullptr;
    /// The program's main window over the console (recupera's shows `estado`, vexo's takes
    /// none): the chosen command's number, -1 when it could not be shown.
    int (*ventana)(estado_menu* estado) = nullptr;
    /// Hides the console window for the rest of the run.
    void (*oculta_consola)() = nullptr;

    // ---------------------------------------------------------------- programs and the process

    /// Starts `programa` with the single further argument `argumento` (none when null) in this
    /// console and waits for it: its exit code, or -1 when it could not be started (errno set).
    int (*corre)(const char* programa, const char* argumento) = nullptr;
    /// Finds ZAPAKC and runs it with `linea`, waiting for it. Returns 0 and its exit code in
    /// `codigo`, or the system error of the failed launch.
    unsigned long (*lanza)(const std::string& linea, unsigned long* codigo) = nullptr;
    /// The C library's system(): "cls", "START QVCORE", "QVCORE /U".
    int (*sistema)(const char* orden) = nullptr;
    /// Opens `programa` with `parametros` in its own window through the maker's shell start
    /// (RunShell "open", show mode 5) without waiting for it.
    void (*abre)(const char* programa, const char* parametros) = nullptr;
    /// Ends the whole program with `codigo` (the C library's exit); does not come back.
    void (*sale)(int codigo) = nullptr;
    /// From now on, when Ctrl+C or Ctrl+Break is pressed or the console is closed (or the session
    /// ends), `accion` runs, in a thread of its own, before the program ends as it would without
    /// it; null takes it off again.
    void (*al_interrumpir)(void (*accion)()) = nullptr;
    /// Milliseconds of a steady clock (GetTickCount64), for measuring how long work took.
    unsigned long long (*milisegundos)() = nullptr;

    // ---------------------------------------------------------------- the machine

    /// True when this program has administrator rights. Otherwise it is started again with them
    /// and, when that copy started, this process ends with exit code 0 (no return); false when it
    /// could not be started.
    bool (*eleva)() = nullptr;
    /// True when the Windows taskbar (a window of class "Shell_TrayWnd") exists; looked up once
    /// per process.
    bool (*hay_barra_tareas)() = nullptr;
};

/// The program's real console, dialogs and system (its Windows file).
extern const plataforma plataforma_windows;

namespace plataforma_interna {
inline const plataforma* en_uso = nullptr;   // null: plataforma_windows
}

/// The record in use (plataforma_windows unless a test put another one).
inline const plataforma& plat()
{
    return plataforma_interna::en_uso ? *plataforma_interna::en_uso : plataforma_windows;
}

/// Puts `p` in use; null puts plataforma_windows back.
inline void usa_plataforma(const plataforma* p)
{
    plataforma_interna::en_uso = p;
}

/// One key of `p` as one code: a function or grey key (a lead code 0 or 224, then its scan code)
/// as codigo_extendido of its scan code, so that it is never taken for a character.
inline int lee_codigo(const plataforma& p)
{
    const int c = p.tecla();
    if (c == 0 || c == 0xE0)
        return codigo_extendido(p.tecla());
    return c;
}
