// qvuser32 stand-in: the list chooser dialog.
#include "dialogos.h"
#include "qvuser32.h"

// Shows a list of texts in a modal dialog and returns the zero-based position of the chosen one,
// or -1 when there is none. caja rejects an empty list, then hands it to proc_caja, which fills
// the list box and ends the dialog with the selected position.
static const char TITULO_OMISION[] = "Escoja";

static INT_PTR CALLBACK proc_caja(HWND dlg, UINT mensaje, WPARAM w, LPARAM l)
{
    switch (mensaje) {
    case WM_INITDIALOG: {
        const cajadlg* datos = reinterpret_cast<const cajadlg*>(l);
        SetWindowTextA(dlg, (datos->titulo && *datos->titulo) ? datos->titulo : TITULO_OMISION);
        // The position in the list box serves as the index into `textos`, so both must keep the
        // same order. A null text becomes an empty row, so later positions do not shift.
        for (int i = 0; i < datos->cuantos; ++i)
            SendDlgItemMessageA(dlg, ID_PRIMERO, LB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(datos->textos[i] ? datos->textos[i] : ""));
        SendDlgItemMessageA(dlg, ID_PRIMERO, LB_SETCURSEL, 0, 0);
        coloca_dialogo(dlg, nullptr);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(w) == IDOK || (LOWORD(w) == ID_PRIMERO && HIWORD(w) == LBN_DBLCLK)) {
            const LRESULT elegido = SendDlgItemMessageA(dlg, ID_PRIMERO, LB_GETCURSEL, 0, 0);
            EndDialog(dlg, elegido == LB_ERR ? -1 : elegido);
            return TRUE;
        }
        if (LOWORD(w) == IDCANCEL) {
            EndDialog(dlg, -1);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

extern "C" int caja(HWND dueno, cajadlg* datos)
{
    if (!datos || datos->cuantos <= 0 || !datos->textos)
        return -1;
    const INT_PTR r = DialogBoxParamA(instancia_qvuser32(), MAKEINTRESOURCEA(DLG_CAJA), dueno, proc_caja,
                                      reinterpret_cast<LPARAM>(datos));
    // Cancelling and a dialog that could not be created both come back as -1.
    return r < 0 || r >= datos->cuantos ? -1 : static_cast<int>(r);
}
