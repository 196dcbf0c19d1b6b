// qvuser32 stand-in: the numeric entry dialog.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "dialogos.h"
#include "qvuser32.h"
#include "zolmet32.h"

// Asks for a number in a modal dialog and returns it, or -1 when there is none. calculadora brings
// the limits into range and passes its data to proc_calculadora, which checks the entry with
// interpreta_numero on OK and stays open until it is valid or cancelled. No sign is accepted in
// the entry, so -1 cannot be confused with a typed number.
static const char TITULO_OMISION[] = "Numero";
static const char TXT_VACIO[] = "Escriba un numero.";
static const char TXT_NO_NUMERO[] = "Solo se admiten digitos y un punto decimal.";
static const char TXT_DIGITOS[] = "A lo mas %i digitos enteros y %i decimales.";
static const double CANCELADO = -1.0;
static const int DIGITOS_MAX = 15, DECIMALES_MAX = 6;

// Lives on calculadora's stack while the modal dialog runs. The pointers are borrowed from the
// caller, and `valor` carries the result back.
struct datos_calculadora {
    const char* titulo;
    const char* texto;
    const RECT* rect;
    double inicial;
    int digitos, decimales;
    bool oculta;
    double valor;
};

/// Reads `texto` as a number of at most `digitos` whole digits and `decimales` decimals; a
/// Spanish reason in `aviso` when it is not one.
static bool interpreta_numero(const char* texto, int digitos, int decimales, double& valor, char* aviso, size_t largo)
{
    // Digits are counted on each side of the point: "12.50" gives 2 and 2. Leading zeros count
    // too, so "007" uses three whole digits, and a second point is refused as a stray character.
    int enteros = 0, fraccion = 0;
    bool punto = false;
    for (const char* c = texto; *c; ++c) {
        if (*c == '.' && !punto) {
            punto = true;
        } else if (*c >= '0' && *c <= '9') {
            (punto ? fraccion : enteros)++;
        } else {
            snprintf(aviso, largo, "%s", TXT_NO_NUMERO);
            return false;
        }
    }
    // Catches a lone "." as well as an empty text.
    if (enteros + fraccion == 0) {
        snprintf(aviso, largo, "%s", TXT_VACIO);
        return false;
    }
    if (enteros > digitos || fraccion > decimales) {
        snprintf(aviso, largo, TXT_DIGITOS, digitos, decimales);
        return false;
    }
    valor = atof(texto);
    return true;
}

static INT_PTR CALLBACK proc_calculadora(HWND dlg, UINT mensaje, WPARAM w, LPARAM l)
{
    datos_calculadora* datos = reinterpret_cast<datos_calculadora*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (mensaje) {
    case WM_INITDIALOG: {
        datos = reinterpret_cast<datos_calculadora*>(l);
        SetWindowLongPtrA(dlg, DWLP_USER, l);
        SetWindowTextA(dlg, datos->titulo);
        // The extra character is the point: 8 digits and 2 decimals allow 11 characters.
        SendDlgItemMessageA(dlg, ID_PRIMERO, EM_LIMITTEXT, datos->digitos + datos->decimales + 1, 0);
        if (datos->oculta)
            SendDlgItemMessageA(dlg, ID_PRIMERO, EM_SETPASSWORDCHAR, '*', 0);
        // A starting value of zero or less leaves the field empty.
        if (datos->inicial > 0) {
            char numero[100];
            SetDlgItemTextA(dlg, ID_PRIMERO, fl_st(numero, datos->inicial, static_cast<short>(datos->decimales)));
        }
        if (datos->texto && *datos->texto)
            SetDlgItemTextA(dlg, ID_AVISO, datos->texto);
        coloca_dialogo(dlg, datos->rect);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(w) == IDOK) {
            // The widest entry is 15 + 1 + 6 = 22 characters, well within `texto`.
            char texto[64] = "", aviso[120] = "";
            GetDlgItemTextA(dlg, ID_PRIMERO, texto, sizeof texto);
            if (!interpreta_numero(texto, datos->digitos, datos->decimales, datos->valor, aviso, sizeof aviso)) {
                SetDlgItemTextA(dlg, ID_AVISO, aviso);
                return TRUE;
            }
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        if (LOWORD(w) == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

extern "C" double calculadora(HWND dueno, const char* titulo, double inicial, short digitos, short decimales,
                              short oculta, short reservado1, int reservado2, const char* texto,
                              const RECT* rect, int reservado3)
{
    datos_calculadora datos = {};
    datos.titulo = (titulo && *titulo) ? titulo : TITULO_OMISION;
    datos.texto = texto;
    datos.rect = rect;
    datos.inicial = inicial;
    // Limits out of range are brought to the nearest allowed one instead of failing: 20 digits
    // become 15 and 0 become 1.
    datos.digitos = digitos < 1 ? 1 : (digitos > DIGITOS_MAX ? DIGITOS_MAX : digitos);
    datos.decimales = decimales < 0 ? 0 : (decimales > DECIMALES_MAX ? DECIMALES_MAX : decimales);
    datos.oculta = oculta != 0;
    const INT_PTR r = DialogBoxParamA(instancia_qvuser32(), MAKEINTRESOURCEA(DLG_CALCULADORA), dueno,
                                      proc_calculadora, reinterpret_cast<LPARAM>(&datos));
    // Any ending other than OK, a dialog that failed to open included, counts as cancelled.
    return r == IDOK ? datos.valor : CANCELADO;
}
