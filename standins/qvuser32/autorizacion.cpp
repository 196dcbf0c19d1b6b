// qvuser32 stand-in: the authorization dialog and the rule of levels (see qvuser32.h), and the
// helpers the dialogs share.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "dialogos.h"
#include "qvuser32.h"

// Asks for a user number and a key in a modal dialog and decides whether that user may pass a
// level. verifica_autorizacion keeps the dialog's data on its own stack and passes the address to
// proc_autorizacion, which stores it in the window and writes the typed texts there. After OK the
// level is checked against the user list, then the key through usuario_firma. A grant sets the
// process's authorized user, a refusal leaves it as it was, and both go to the journal.
static const char TITULO_OMISION[] = "Autorizacion";
static const char TXT_USUARIO_MAL[] = "El usuario debe ser un numero.";
static const char TXT_CLAVE_MAL[] = "La clave debe ser un numero de hasta 15 digitos.";
static const char TXT_CONCEDIDA[] = "Autorizacion %i concedida al usuario %i";
static const char TXT_NEGADA[] = "Autorizacion %i negada al usuario %s";
static const int DIGITOS_USUARIO = 10, DIGITOS_CLAVE = 15;
static const short PUB_TOTAL = 9;

HINSTANCE instancia_qvuser32()
{
    // The dialog templates are looked up in the module that holds this function, which need not be
    // the executable.
    HMODULE modulo = NULL;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&instancia_qvuser32), &modulo);
    return modulo;
}

void coloca_dialogo(HWND dialogo, const RECT* rect)
{
    RECT propio;
    GetWindowRect(dialogo, &propio);
    const int ancho = propio.right - propio.left, alto = propio.bottom - propio.top;
    // Four zeros count as no rectangle, but 0, 0, 640, 480 still places the dialog at the corner
    // 0, 0. Only the corner is used; the dialog keeps its size.
    if (rect && (rect->left || rect->top || rect->right || rect->bottom)) {
        SetWindowPos(dialogo, NULL, rect->left, rect->top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        return;
    }
    RECT base;
    HWND dueno = GetWindow(dialogo, GW_OWNER);
    // `base` is the owner's rectangle when the owner is visible, otherwise the screen's work area,
    // which leaves out the taskbar.
    if (!dueno || !IsWindowVisible(dueno) || !GetWindowRect(dueno, &base))
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &base, 0);
    // Half the spare space goes before the dialog: 400 wide over a base from 100 to 1100 gives 100
    // + 300 = 400.
    SetWindowPos(dialogo, NULL, base.left + (base.right - base.left - ancho) / 2,
                 base.top + (base.bottom - base.top - alto) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

bool solo_digitos(const char* texto, int maximo)
{
    const size_t largo = strlen(texto);
    if (largo == 0 || largo > static_cast<size_t>(maximo))
        return false;
    for (const char* c = texto; *c; ++c)
        if (*c < '0' || *c > '9')
            return false;
    return true;
}

/// What the authorization dialog works with.
struct datos_autorizacion {
    const char* titulo;
    const RECT* rect;
    // Room for 10 digits here and 15 in `clave`, each with its closing zero.
    char usuario[16];
    char clave[20];
};

static INT_PTR CALLBACK proc_autorizacion(HWND dlg, UINT mensaje, WPARAM w, LPARAM l)
{
    // This is null until WM_INITDIALOG stores the pointer, so that case takes it from `l` instead.
    datos_autorizacion* datos = reinterpret_cast<datos_autorizacion*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (mensaje) {
    case WM_INITDIALOG:
        datos = reinterpret_cast<datos_autorizacion*>(l);
        SetWindowLongPtrA(dlg, DWLP_USER, l);
        SetWindowTextA(dlg, datos->titulo);
        SendDlgItemMessageA(dlg, ID_PRIMERO, EM_LIMITTEXT, DIGITOS_USUARIO, 0);
        SendDlgItemMessageA(dlg, ID_SEGUNDO, EM_LIMITTEXT, DIGITOS_CLAVE, 0);
        coloca_dialogo(dlg, datos->rect);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(w) == IDOK) {
            GetDlgItemTextA(dlg, ID_PRIMERO, datos->usuario, sizeof datos->usuario);
            GetDlgItemTextA(dlg, ID_SEGUNDO, datos->clave, sizeof datos->clave);
            // A bad entry shows its reason and leaves the dialog open for another try.
            if (!solo_digitos(datos->usuario, DIGITOS_USUARIO)) {
                SetDlgItemTextA(dlg, ID_AVISO, TXT_USUARIO_MAL);
                return TRUE;
            }
            if (!solo_digitos(datos->clave, DIGITOS_CLAVE)) {
                SetDlgItemTextA(dlg, ID_AVISO, TXT_CLAVE_MAL);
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

/// True when user `u` may pass `nivel` by the rule of levels.
static bool pasa_nivel(const usuario_qv& u, int nivel)
{
    if (u.PUB >= PUB_TOTAL)
        return true;
    // The hundreds of `nivel` are the least PUB and the last two digits a bit of PRIV: 305 needs
    // PUB 3 or more and bit 5 set. A bit number outside 0 to 31 is refused, which also keeps the
    // shift defined.
    const int bit = nivel % 100;
    return u.PUB >= nivel / 100 && bit >= 0 && bit < 32 && (static_cast<unsigned>(u.PRIV) >> bit) & 1u;
}

/// True when the user numbered `numero` exists (not deleted) and may pass `nivel`.
static bool usuario_pasa(int numero, int nivel)
{
    // The control user passes any level without being looked up in the list; its key is still
    // checked by the caller.
    if (numero == USUARIO_CONTROL)
        return true;
    const lista_usuarios* lista = carga_usuarios();
    for (int i = 0; i < lista->cuantos; ++i)
        if (lista->usuarios[i]->numero == numero)
            return pasa_nivel(*lista->usuarios[i], nivel);
    return false;
}

extern "C" int verifica_autorizacion(HWND dueno, registro_config* config, const RECT* rect, int reservado,
                                     int nivel, const char* titulo)
{
    datos_autorizacion datos = {};
    datos.titulo = (titulo && *titulo) ? titulo : TITULO_OMISION;
    datos.rect = rect;
    const INT_PTR r = DialogBoxParamA(instancia_qvuser32(), MAKEINTRESOURCEA(DLG_AUTORIZACION), dueno,
                                      proc_autorizacion, reinterpret_cast<LPARAM>(&datos));
    const bool aceptado = r == IDOK;
    // Ten digits can exceed an int, as 9999999999 does, so the number is read wide and its range
    // checked before the casts below.
    const long long numero = aceptado ? atoll(datos.usuario) : 0;
    const bool concedida = aceptado && numero > 0 && numero <= 0x7FFFFFFF &&
                           usuario_pasa(static_cast<int>(numero), nivel) &&
                           usuario_firma(static_cast<int>(numero), atof(datos.clave));
    // The typed key is wiped before either return; SecureZeroMemory is used because a plain memset
    // of a dying buffer may be optimized away.
    SecureZeroMemory(datos.clave, sizeof datos.clave);
    if (!concedida) {
        bitacora(TXT_NEGADA, nivel, aceptado ? datos.usuario : "(cancelado)");
        return 0;
    }
    set_autorizacion_id(static_cast<int>(numero));
    bitacora(TXT_CONCEDIDA, nivel, static_cast<int>(numero));
    return 1;
}
