// qvuser32 stand-in: dialog and control numbers of its resources, shared helpers.
#pragma once

#define DLG_AUTORIZACION 100
#define DLG_CALCULADORA 101
#define DLG_CAJA 102

#define ID_PRIMERO 1001   // user number / number / list
#define ID_SEGUNDO 1002   // key
#define ID_AVISO 1003     // message line

#ifndef RC_INVOKED
#include <windows.h>

/// This library's module (the owner of the dialog resources).
HINSTANCE instancia_qvuser32();

/// Puts the dialog at the rectangle's top-left corner when the rectangle is not empty; otherwise
/// centres it on its owner (or on the screen).
void coloca_dialogo(HWND dialogo, const RECT* rect);

/// True when `texto` is 1 to `maximo` decimal digits.
bool solo_digitos(const char* texto, int maximo);
#endif
