// The window that a program's modal window covers: its owner, the console window; or, when that
// is the hidden pseudo console of a terminal, the terminal's window that owns it.
#pragma once
#include <cstring>
#include <windows.h>

/// The window `dialogo` is to cover, as above; null when it has no owner.
inline HWND ventana_a_cubrir(HWND dialogo)
{
    static const char CLASE_PSEUDOCONSOLA[] = "PseudoConsoleWindow";
    HWND dueno = GetWindow(dialogo, GW_OWNER);
    if (!dueno)
        return NULL;
    char clase[64] = "";
    GetClassNameA(dueno, clase, sizeof clase);
    if (strcmp(clase, CLASE_PSEUDOCONSOLA) == 0)
        dueno = GetWindow(dueno, GW_OWNER);
    return dueno;
}
