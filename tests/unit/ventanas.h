// Tests of the programs' windows: reading a window that another thread of the test shows, as a
// person would see it (texts, classes, the controls' places in dialog units, the dialogs shown).
#pragma once
#include <cmath>
#include <string>
#include <vector>
#include <windows.h>

inline std::string texto_de(HWND w)
{
    char t[4096] = "";
    GetWindowTextA(w, t, sizeof t);
    return t;
}

inline std::string clase_de(HWND w)
{
    char c[64] = "";
    GetClassNameA(w, c, sizeof c);
    return c;
}

/// The visible dialog windows of thread `hilo`, in the order Windows gives them.
inline std::vector<HWND> dialogos_de(DWORD hilo)
{
    std::vector<HWND> v;
    EnumThreadWindows(
        hilo,
        [](HWND w, LPARAM l) -> BOOL {
            if (IsWindowVisible(w) && clase_de(w) == "#32770")
                reinterpret_cast<std::vector<HWND>*>(l)->push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&v));
    return v;
}

/// One child of a window as a person finds it: its rectangle in dialog units, from pixels through
/// the window's own base units.
struct control_visto {
    HWND w;
    std::string clase;
    int id;
    bool visible;
    long x, y, ancho, alto;
    std::string texto;
};

/// The window's children in order.
inline std::vector<control_visto> controles_de(HWND w)
{
    RECT base = {0, 0, 4 * 1000, 8 * 1000};   // 1000 base units each way
    MapDialogRect(w, &base);
    const double ux = base.right / 1000.0, uy = base.bottom / 1000.0;
    std::vector<control_visto> v;
    for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(c, &r);
        MapWindowPoints(NULL, w, reinterpret_cast<POINT*>(&r), 2);
        v.push_back({c, clase_de(c), static_cast<int>(GetWindowLongPtrA(c, GWLP_ID)), IsWindowVisible(c) != FALSE,
                     std::lround(r.left * 4 / ux), std::lround(r.top * 8 / uy), std::lround((r.right - r.left) * 4 / ux),
                     std::lround((r.bottom - r.top) * 8 / uy), texto_de(c)});
    }
    return v;
}
