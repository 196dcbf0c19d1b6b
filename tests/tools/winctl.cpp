// winctl: finds a top-level window by class and/or caption and acts on it, for the end-to-end
// tests (a second Win32 process answering message boxes and dialogs of the program under test).
//
//   winctl espera  <clase|*> <titulo|*> [segundos] [id]  waits for the window; prints its caption.
//                  With id: a window that has a control with that number (a message box's
//                  button 6 or 7); with -id: one that has none (the dialog of the same caption)
//   winctl boton   <clase|*> <titulo|*> <id>         presses a button / chooses a command (WM_COMMAND id)
//   winctl escribe <clase|*> <titulo|*> <id> <texto> types into the edit control with that id
//   winctl lee     <clase|*> <titulo|*> <id>         prints the text of the control with that id
//   winctl cierra  <clase|*> <titulo|*>              sends WM_CLOSE
//   winctl sistema <clase|*> <titulo|*> <codigo>     a system command (61536: the close box)
//   winctl color   <clase|*> <titulo|*> <x> <y>      prints the colour of client pixel (x, y) as RRGGBB
//   winctl captura <clase|*> <titulo|*> <archivo>    saves the whole window as a 24-bit BMP
//
// Every command waits up to 10 s (or the given seconds) for the window; exit code 0 when done,
// 2 when the window (or the control) did not appear, 1 on a usage error, 3 when a colour or
// picture could not be read. Every end but 0 says why on standard error: an end with 1 and
// nothing said is Wine's, not winctl's (the tests start such a run again).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <windows.h>

static const char* nulo_si_comodin(const char* s) { return strcmp(s, "*") == 0 ? nullptr : s; }

/// The colour of the client pixel (x, y) of `w` as shown (a child window's own pixels where one lies
/// there and `w` does not clip its children): read from the window's DC, or, when that fails, from
/// a copy of the client area drawn by PrintWindow. CLR_INVALID when neither works.
static COLORREF color_de(HWND w, int x, int y)
{
    // A window just shown may not have been painted yet: let it paint what is pending first.
    RedrawWindow(w, NULL, NULL, RDW_UPDATENOW | RDW_ALLCHILDREN);
    HDC dc = GetDC(w);
    COLORREF c = GetPixel(dc, x, y);
    if (c == CLR_INVALID) {
        RECT r;
        GetClientRect(w, &r);
        HDC memoria = CreateCompatibleDC(dc);
        HBITMAP mapa = CreateCompatibleBitmap(dc, r.right > 0 ? r.right : 1, r.bottom > 0 ? r.bottom : 1);
        HGDIOBJ antes = SelectObject(memoria, mapa);
        if (PrintWindow(w, memoria, PW_CLIENTONLY))
            c = GetPixel(memoria, x, y);
        SelectObject(memoria, antes);
        DeleteObject(mapa);
        DeleteDC(memoria);
    }
    ReleaseDC(w, dc);
    return c;
}

/// The whole window (frame, caption and menu included) as a 24-bit BMP file; false on failure.
static bool captura(HWND w, const char* archivo)
{
    RedrawWindow(w, NULL, NULL, RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    RECT r;
    GetWindowRect(w, &r);
    const int ancho = r.right - r.left, alto = r.bottom - r.top;
    if (ancho <= 0 || alto <= 0)
        return false;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = ancho;
    info.bmiHeader.biHeight = alto;   // bottom-up, as a BMP file keeps it
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    HDC dc = GetWindowDC(w);
    HDC memoria = CreateCompatibleDC(dc);
    void* bits = nullptr;
    HBITMAP mapa = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    HGDIOBJ antes = SelectObject(memoria, mapa);
    bool bien = mapa && BitBlt(memoria, 0, 0, ancho, alto, dc, 0, 0, SRCCOPY);
    GdiFlush();
    if (bien) {
        const DWORD fila = (ancho * 3 + 3) & ~3u, datos = fila * alto;
        BITMAPFILEHEADER cabeza = {};
        cabeza.bfType = 0x4D42;
        cabeza.bfOffBits = sizeof cabeza + sizeof info.bmiHeader;
        cabeza.bfSize = cabeza.bfOffBits + datos;
        FILE* f = fopen(archivo, "wb");
        bien = f && fwrite(&cabeza, sizeof cabeza, 1, f) == 1 && fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, f) == 1 &&
               fwrite(bits, datos, 1, f) == 1;
        if (f)
            bien = fclose(f) == 0 && bien;
    }
    SelectObject(memoria, antes);
    DeleteObject(mapa);
    DeleteDC(memoria);
    ReleaseDC(w, dc);
    return bien;
}

/// What a window must be to be found.
struct busqueda {
    const char* clase;
    const char* titulo;
    int control;   ///< > 0: it has that control; < 0: it has not -control; 0: either
    HWND hallada;
};

static BOOL CALLBACK prueba_ventana(HWND w, LPARAM l)
{
    busqueda& b = *reinterpret_cast<busqueda*>(l);
    char clase[256] = "", titulo[1024] = "";
    GetClassNameA(w, clase, sizeof clase);
    GetWindowTextA(w, titulo, sizeof titulo);
    if (!IsWindowVisible(w) || (b.clase && strcmp(clase, b.clase) != 0) || (b.titulo && strcmp(titulo, b.titulo) != 0))
        return TRUE;
    if (b.control > 0 && !GetDlgItem(w, b.control))
        return TRUE;
    if (b.control < 0 && GetDlgItem(w, -b.control))
        return TRUE;
    b.hallada = w;
    return FALSE;
}

static HWND busca(const char* clase, const char* titulo, int segundos, int control)
{
    for (int i = 0; i < segundos * 10; ++i) {
        busqueda b = {nulo_si_comodin(clase), nulo_si_comodin(titulo), control, NULL};
        EnumWindows(prueba_ventana, reinterpret_cast<LPARAM>(&b));
        if (b.hallada)
            return b.hallada;
        Sleep(100);
    }
    return NULL;
}

static int sin_control(const char* id)
{
    fprintf(stderr, "winctl: la ventana no tiene el control %s\n", id);
    return 2;
}

int main(int argc, char** argv)
{
    if (argc < 4) {
        fputs("uso: winctl espera|boton|escribe|lee|cierra|sistema|color|captura <clase|*> <titulo|*> ...\n", stderr);
        return 1;
    }
    const char* orden = argv[1];
    const bool espera = strcmp(orden, "espera") == 0;
    const int segundos = (espera && argc > 4) ? atoi(argv[4]) : 10;
    const int control = (espera && argc > 5) ? atoi(argv[5]) : 0;
    HWND w = busca(argv[2], argv[3], segundos, control);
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
            return sin_control(argv[4]);
        SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[5]));
    } else if (strcmp(orden, "lee") == 0 && argc > 4) {
        HWND control = GetDlgItem(w, atoi(argv[4]));
        if (!control)
            return sin_control(argv[4]);
        SendMessageA(control, WM_GETTEXT, sizeof texto, reinterpret_cast<LPARAM>(texto));
        puts(texto);
    } else if (strcmp(orden, "color") == 0 && argc > 5) {
        const COLORREF c = color_de(w, atoi(argv[4]), atoi(argv[5]));
        if (c == CLR_INVALID) {
            fputs("winctl: no se pudo leer el color\n", stderr);
            return 3;
        }
        printf("%02X%02X%02X\n", GetRValue(c), GetGValue(c), GetBValue(c));
    } else if (strcmp(orden, "captura") == 0 && argc > 4) {
        if (!captura(w, argv[4])) {
            fputs("winctl: no se pudo capturar la ventana\n", stderr);
            return 3;
        }
    } else if (strcmp(orden, "cierra") == 0) {
        PostMessageA(w, WM_CLOSE, 0, 0);
    } else if (strcmp(orden, "sistema") == 0 && argc > 4) {
        PostMessageA(w, WM_SYSCOMMAND, static_cast<WPARAM>(strtoul(argv[4], NULL, 10)), 0);
    } else {
        fprintf(stderr, "winctl: orden desconocida o incompleta: %s\n", orden);
        return 1;
    }
    return 0;
}
