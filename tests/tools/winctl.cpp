// winctl: finds a top-level window by class and/or caption and acts on it, for the end-to-end
// tests (a second Win32 process answering message boxes and dialogs of the program under test).
//
//   winctl espera  <clase|*> <titulo|*> [segundos]   waits for the window; prints its caption
//   winctl boton   <clase|*> <titulo|*> <id>         presses a button / chooses a command (WM_COMMAND id)
//   winctl escribe <clase|*> <titulo|*> <id> <texto> types into the edit control with that id
//   winctl lee     <clase|*> <titulo|*> <id>         prints the text of the control with that id
//   winctl cierra  <clase|*> <titulo|*>              sends WM_CLOSE
//
// Every command waits up to 10 s (or the given seconds) for the window; exit code 0 when done,
// 2 when the window did not appear, 1 on a usage error.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <windows.h>

static const char* nulo_si_comodin(const char* s) { return strcmp(s, "*") == 0 ? nullptr : s; }

static HWND busca(const char* clase, const char* titulo, int segundos)
{
    for (int i = 0; i < segundos * 10; ++i) {
        HWND w = FindWindowA(nulo_si_comodin(clase), nulo_si_comodin(titulo));
        if (w && IsWindowVisible(w))
            return w;
        Sleep(100);
    }
    return NULL;
}

int main(int argc, char** argv)
{
    if (argc < 4) {
        fputs("uso: winctl espera|boton|escribe|lee|cierra <clase|*> <titulo|*> ...\n", stderr);
        return 1;
    }
    const char* orden = argv[1];
    const int segundos = (strcmp(orden, "espera") == 0 && argc > 4) ? atoi(argv[4]) : 10;
    HWND w = busca(argv[2], argv[3], segundos);
    if (!w) {
        fprintf(stderr, "winctl: no aparece la ventana %s / %s\n", argv[2], argv[3]);
        return 2;
    }
    char texto[1024] = "";
    if (strcmp(orden, "espera") == 0) {
        GetWindowTextA(w, texto, sizeof texto);
        puts(texto);
    } else if (strcmp(orden, "boton") == 0 && argc > 4) {
        PostMessageA(w, WM_COMMAND, MAKEWPARAM(atoi(argv[4]), BN_CLICKED), 0);
    } else if (strcmp(orden, "escribe") == 0 && argc > 5) {
        HWND control = GetDlgItem(w, atoi(argv[4]));
        if (!control)
            return 2;
        SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[5]));
    } else if (strcmp(orden, "lee") == 0 && argc > 4) {
        HWND control = GetDlgItem(w, atoi(argv[4]));
        if (!control)
            return 2;
        SendMessageA(control, WM_GETTEXT, sizeof texto, reinterpret_cast<LPARAM>(texto));
        puts(texto);
    } else if (strcmp(orden, "cierra") == 0) {
        PostMessageA(w, WM_CLOSE, 0, 0);
    } else {
        return 1;
    }
    return 0;
}
