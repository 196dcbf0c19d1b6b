// vexo: the key reader of the views, and the codes of a console key as the C library's _getch
// gives them on Windows.
//
// The keys are read from the console's input events rather than through _getch, so that the
// function keys reach the views wherever vexo runs (some consoles give _getch no code at all
// for F1 to F10); codigos_de_tecla builds from each event the same one or two codes that _getch
// builds from it.
#include <windows.h>
#include "estado.h"
#include "plataforma.h"
#include "codigo_extendido.h"

short lee_tecla_ext()
{
    if (sin_espera)
        return TECLA_ENTER;
    const int primero = plat().tecla();
    if (primero == 0)
        return static_cast<short>(codigo_extendido(plat().tecla()));
    return static_cast<signed char>(primero);
}

/// The codes of a function or grey key with each state: lead and second code without modifier,
/// with Shift, with Ctrl, with Alt (lead 0 or 224).
struct codigos_extendidos {
    unsigned char normal[2], mayusculas[2], control[2], alterna[2];
};

/// One row of a table: the key's scan code and its codes.
struct tecla_extendida {
    WORD escaneo;
    codigos_extendidos codigos;
};

/// Keys of the grey block (the event says "enhanced"): Home, arrows, Page Up/Down, End, Insert,
/// Delete.
static const tecla_extendida GRISES[] = {
    {71, {{224, 71}, {224, 71}, {224, 119}, {0, 151}}},
    {72, {{224, 72}, {224, 72}, {224, 141}, {0, 152}}},
    {73, {{224, 73}, {224, 73}, {224, 134}, {0, 153}}},
    {75, {{224, 75}, {224, 75}, {224, 115}, {0, 155}}},
    {77, {{224, 77}, {224, 77}, {224, 116}, {0, 157}}},
    {79, {{224, 79}, {224, 79}, {224, 117}, {0, 159}}},
    {80, {{224, 80}, {224, 80}, {224, 145}, {0, 160}}},
    {81, {{224, 81}, {224, 81}, {224, 118}, {0, 161}}},
    {82, {{224, 82}, {224, 82}, {224, 146}, {0, 162}}},
    {83, {{224, 83}, {224, 83}, {224, 147}, {0, 163}}},
};

/// Other keys without a character: F1 to F12, and the numeric keypad without Num Lock.
static const tecla_extendida NORMALES[] = {
    {59, {{0, 59}, {0, 84}, {0, 94}, {0, 104}}},
    {60, {{0, 60}, {0, 85}, {0, 95}, {0, 105}}},
    {61, {{0, 61}, {0, 86}, {0, 96}, {0, 106}}},
    {62, {{0, 62}, {0, 87}, {0, 97}, {0, 107}}},
    {63, {{0, 63}, {0, 88}, {0, 98}, {0, 108}}},
    {64, {{0, 64}, {0, 89}, {0, 99}, {0, 109}}},
    {65, {{0, 65}, {0, 90}, {0, 100}, {0, 110}}},
    {66, {{0, 66}, {0, 91}, {0, 101}, {0, 111}}},
    {67, {{0, 67}, {0, 92}, {0, 102}, {0, 112}}},
    {68, {{0, 68}, {0, 93}, {0, 103}, {0, 113}}},
    {87, {{224, 133}, {224, 135}, {224, 137}, {224, 139}}},
    {88, {{224, 134}, {224, 136}, {224, 138}, {224, 140}}},
    {71, {{0, 71}, {0, 71}, {0, 119}, {0, 0}}},
    {72, {{0, 72}, {0, 72}, {0, 141}, {0, 0}}},
    {73, {{0, 73}, {0, 73}, {0, 132}, {0, 0}}},
    {75, {{0, 75}, {0, 75}, {0, 115}, {0, 0}}},
    {76, {{0, 76}, {0, 76}, {0, 143}, {0, 0}}},
    {77, {{0, 77}, {0, 77}, {0, 116}, {0, 0}}},
    {79, {{0, 79}, {0, 79}, {0, 117}, {0, 0}}},
    {80, {{0, 80}, {0, 80}, {0, 145}, {0, 0}}},
    {81, {{0, 81}, {0, 81}, {0, 118}, {0, 0}}},
    {82, {{0, 82}, {0, 82}, {0, 146}, {0, 0}}},
    {83, {{0, 83}, {0, 83}, {0, 147}, {0, 0}}},
};

template <size_t N>
static const codigos_extendidos* busca(const tecla_extendida (&tabla)[N], WORD escaneo)
{
    for (const tecla_extendida& t : tabla)
        if (t.escaneo == escaneo)
            return &t.codigos;
    return nullptr;
}

int codigos_de_tecla(const KEY_EVENT_RECORD& evento, int codigos[2])
{
    if (!evento.bKeyDown)
        return 0;
    if (evento.uChar.AsciiChar != 0) {
        codigos[0] = static_cast<unsigned char>(evento.uChar.AsciiChar);
        return 1;
    }
    const codigos_extendidos* c = (evento.dwControlKeyState & ENHANCED_KEY)
                                      ? busca(GRISES, evento.wVirtualScanCode)
                                      : busca(NORMALES, evento.wVirtualScanCode);
    if (!c)
        return 0;   // Shift, Ctrl, Alt, Caps Lock alone and the like
    const DWORD estado = evento.dwControlKeyState;
    const unsigned char* par = (estado & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED))     ? c->alterna
                               : (estado & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) ? c->control
                               : (estado & SHIFT_PRESSED)                            ? c->mayusculas
                                                                                     : c->normal;
    if (par[0] == 0 && par[1] == 0)
        return 0;   // a combination that gives no code
    codigos[0] = par[0];
    codigos[1] = par[1];
    return 2;
}
