// recupera: the main window. Dialog 101 with menu 102 (resources/recupera.rc) is shown modally over
// the console; its set-up fills the status texts and trims the menu, and any command ends it with
// the command's number. Without administrator rights the whole window is painted red.
#include "ventana.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "consola.h"
#include "estado.h"
#include "falla.h"
#include "gardo32.h"
#include "menu.h"
#include "qvkrnl32.h"
#include "recursos.h"
#include "ventana_a_cubrir.h"

// ------------------------------------------------------------------------------- texts and names

static const char TXT_SIN_CONFIG[] = "NO SE PUDO LEER CONFIG.DTA";
static const char* const TXT_MODO[] = {"Sucursal", "Matriz", "Esclava"};   // by mode field
static const char FMT_TERMINAL_TRANS[] = " Trans #%i";
static const char TXT_WU_DESACTIVADO[] = "DESACTIVADO";
static const char TXT_WU_ACTIVADO[] = "ACTIVADO";
static const char TXT_ADVERTENCIA[] =
    "Advertencia: \n    Estas opciones sirven para diagnostico\n    y/o recuperacion de datos de El Mirvo.\n"
    "    Solo deben utilizarse a peticion expresa\n    de su distribuidor.\n\n";
static const char TXT_DESACTIVAR_MSDOS[] = "Desactivar MSDOS";
static const char TXT_OCULTAR_AVANZADAS[] = "Ocultar opciones avanzadas";
static const char TXT_POPUP_AVANZADAS[] = "Avanzadas";   // found inside "&Avanzadas"
static const char TITULO_TEAMVIEWER[] = "QV";
static const char TXT_TEAMVIEWER[] =
    "Se detecto TeamViewer QuickConnect. Hay que desactivarlo:\n"
    "Extras/Opciones/Avanzado/Mostrar las opciones avanzadas/\n"
    "Configuracion para ordenadores y contactos/Boton Quickconnect/\n"
    "Configurar/quitar marca \"Mostrar el boton QuickConnect\"";
static const char FMT_FALLA_SCM[] = "OpenSCManager failed (%d)\n";
static const char FMT_FALLA_SERVICIO[] = "OpenService failed (%d)\n";
static const char TXT_SIN_MENU[] = "Error de compilacion, no hay menu";
static const char FUENTE[] = "RECUPE32";

static const char SERVICIO_WINDOWS_UPDATE[] = "wuauserv";
static const char ARCHIVO_CONFIG_TERM[] = "term\\config.dta";
static const char CLAVE_INTERFACES[] = "SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces";

/// Size of the buffers of the status texts (mode, network summary, account).
enum { LARGO_TEXTO = 2000 };
/// Longest interface key name and longest registry value read for the network summary.
enum { LARGO_NOMBRE_INTERFAZ = 200, LARGO_VALOR_RED = 200 };
/// Start type of a disabled service.
enum { ARRANQUE_DESACTIVADO = SERVICE_DISABLED };

/// The values of an interface shown in the summary, in this order, each formatted with its text.
struct valor_red {
    const char* nombre;
    const char* formato;
};
static const valor_red VALORES_RED[] = {
    {"IPAddress", "IP %s "},       {"DhcpIPAddress", "IP %s "},    {"SubnetMask", "Mask %s "},
    {"DhcpSubnetMask", "Mask %s "}, {"DefaultGateway", "GW %s "},   {"DhcpDefaultGateway", "GW %s "},
    {"NameServer", "DNS %s "},     {"DhcpNameServer", "DNS %s "},
};
static const char VALOR_GATEWAY[] = "DefaultGateway";
static const char VALOR_GATEWAY_DHCP[] = "DhcpDefaultGateway";
static const char VALOR_DHCP[] = "EnableDHCP";
static const char FMT_DHCP[] = "DHCP %s ";
static const char SEPARADOR_INTERFACES[] = "\r\n ";

// ------------------------------------------------------------------------------- status texts

/// "%s" of `formato` with `texto`, as a std::string.
static std::string formatea(const char* formato, const char* texto)
{
    char linea[LARGO_VALOR_RED + 32];
    snprintf(linea, sizeof linea, formato, texto);
    return linea;
}

/// Operating mode (control 1005): the mode's name and the transaction terminal, or the text of
/// the configuration that could not be read.
static std::string texto_modo()
{
    if (!config_leida)
        return TXT_SIN_CONFIG;
    char texto[LARGO_TEXTO] = "";
    const int modo = config_registro.campo[CAMPO_MODO];
    if (modo >= 0 && modo < static_cast<int>(sizeof TXT_MODO / sizeof TXT_MODO[0]))
        snprintf(texto, sizeof texto, "%s", TXT_MODO[modo]);
    const int terminal = config_registro.campo[CAMPO_TERMINAL_TRANS];
    if (terminal != 0)
        snprintf(texto + strlen(texto), sizeof texto - strlen(texto), FMT_TERMINAL_TRANS, terminal);
    return texto;
}

/// Installation directory (control 1006), or the text of the configuration that could not be read.
static std::string texto_path()
{
    return config_leida ? dir_instalacion() : TXT_SIN_CONFIG;
}

/// The installation's internet account (control 1007) from the kernel library.
static std::string texto_cuenta()
{
    char cuenta[LARGO_TEXTO] = "";
    cuentainternet(cuenta, sizeof cuenta);
    cuenta[sizeof cuenta - 1] = '\0';
    return cuenta;
}

/// Windows Update (control 1008): disabled only when its service's start type says so; a start
/// type that cannot be read counts as enabled.
static const char* texto_windows_update()
{
    return arranque_servicio(SERVICIO_WINDOWS_UPDATE) == ARRANQUE_DESACTIVADO ? TXT_WU_DESACTIVADO : TXT_WU_ACTIVADO;
}

// ------------------------------------------------------------------------------- network summary

/// Reads the value `nombre` of `clave` into `datos` (LARGO_VALOR_RED bytes at most, zero-filled
/// first, always terminated). False when it cannot be read: a longer value cannot either.
static bool lee_valor(HKEY clave, const char* nombre, char (&datos)[LARGO_VALOR_RED + 1])
{
    memset(datos, 0, sizeof datos);
    DWORD largo = LARGO_VALOR_RED;
    return RegQueryValueExA(clave, nombre, NULL, NULL, reinterpret_cast<BYTE*>(datos), &largo) == ERROR_SUCCESS;
}

/// The value's first text, when it can be read and that text is not empty.
static bool lee_texto(HKEY clave, const char* nombre, std::string& texto)
{
    char datos[LARGO_VALOR_RED + 1];
    if (!lee_valor(clave, nombre, datos) || datos[0] == '\0')
        return false;
    texto = datos;
    return true;
}

/// An interface is listed when it has a gateway: "DefaultGateway" when that value can be read
/// (even empty), otherwise "DhcpDefaultGateway"; the value read must begin with a text.
static bool tiene_gateway(HKEY interfaz)
{
    char datos[LARGO_VALOR_RED + 1];
    if (lee_valor(interfaz, VALOR_GATEWAY, datos) || lee_valor(interfaz, VALOR_GATEWAY_DHCP, datos))
        return datos[0] != '\0';
    return false;
}

/// One interface's share of the summary: its addresses, masks, gateways, name servers and DHCP.
static std::string texto_interfaz(HKEY interfaz)
{
    std::string linea, texto;
    for (const valor_red& v : VALORES_RED)
        if (lee_texto(interfaz, v.nombre, texto))
            linea += formatea(v.formato, texto.c_str());
    DWORD dhcp = 0, largo = sizeof dhcp;
    if (RegQueryValueExA(interfaz, VALOR_DHCP, NULL, NULL, reinterpret_cast<BYTE*>(&dhcp), &largo) == ERROR_SUCCESS)
        linea += formatea(FMT_DHCP, dhcp ? "SI" : "NO");
    return linea;
}

std::string texto_red_de(HKEY interfaces, size_t largo)
{
    std::string resumen;
    bool primera = true;
    for (DWORD i = 0;; ++i) {
        char nombre[LARGO_NOMBRE_INTERFAZ + 1];
        DWORD largo_nombre = sizeof nombre;
        const LONG r = RegEnumKeyExA(interfaces, i, nombre, &largo_nombre, NULL, NULL, NULL, NULL);
        if (r == ERROR_MORE_DATA)
            continue;   // a name too long to read: skipped
        if (r != ERROR_SUCCESS)
            break;      // the end of the list (or a key that cannot be listed)
        HKEY interfaz;
        if (RegOpenKeyExA(interfaces, nombre, 0, KEY_READ, &interfaz) != ERROR_SUCCESS)
            continue;
        if (tiene_gateway(interfaz)) {
            if (!primera)
                resumen += SEPARADOR_INTERFACES;
            primera = false;
            resumen += texto_interfaz(interfaz);
        }
        RegCloseKey(interfaz);
    }
    if (resumen.size() > largo)
        resumen.resize(largo);
    return resumen;
}

std::string texto_red(size_t largo)
{
    HKEY interfaces;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, CLAVE_INTERFACES, 0, KEY_READ, &interfaces) != ERROR_SUCCESS)
        return "";
    std::string resumen = texto_red_de(interfaces, largo);
    RegCloseKey(interfaces);
    return resumen;
}

// ------------------------------------------------------------------------------- service, taskbar

int arranque_servicio(const char* servicio)
{
    SC_HANDLE administrador = OpenSCManagerA(NULL, NULL, GENERIC_READ);
    if (!administrador) {
        printf(FMT_FALLA_SCM, static_cast<int>(GetLastError()));
        fflush(stdout);
        return -1;
    }
    SC_HANDLE s = OpenServiceA(administrador, servicio, GENERIC_READ);
    if (!s) {
        printf(FMT_FALLA_SERVICIO, static_cast<int>(GetLastError()));
        fflush(stdout);
        CloseServiceHandle(administrador);
        return -1;
    }
    int arranque = -1;
    DWORD necesario = 0;
    QueryServiceConfigA(s, NULL, 0, &necesario);   // fails, giving the size
    QUERY_SERVICE_CONFIGA* config =
        necesario ? static_cast<QUERY_SERVICE_CONFIGA*>(calloc(1, necesario)) : nullptr;
    if (config && QueryServiceConfigA(s, config, necesario, &necesario))
        arranque = static_cast<int>(config->dwStartType);
    free(config);
    CloseServiceHandle(s);
    CloseServiceHandle(administrador);
    return arranque;
}

// ------------------------------------------------------------------------------- menu

/// Whether "term\\config.dta" exists: -1 not looked at yet, else 0 or 1.
static int config_term = -1;

void olvida_config_term()
{
    config_term = -1;
}

static bool hay_config_term()
{
    if (config_term < 0) {
        const DWORD a = GetFileAttributesA(ARCHIVO_CONFIG_TERM);
        config_term = (a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY)) ? 1 : 0;
    }
    return config_term == 1;
}

bool comando_sin_config(int id)
{
    const comando* c = busca_comando(id);
    switch (c ? c->sin_config : OCULTO_SIN_CONFIG) {
    case VISIBLE_SIN_CONFIG:
        return true;
    case VISIBLE_SIN_TERM:
        return !hay_config_term();
    default:
        return false;
    }
}

/// What poda_menu needs of one entry.
struct entrada_menu {
    bool separador;
    HMENU submenu;   ///< null for a command or a separator
    UINT id;
};

static entrada_menu lee_entrada(HMENU menu, int posicion)
{
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU;
    GetMenuItemInfoA(menu, static_cast<UINT>(posicion), TRUE, &info);
    return {(info.fType & MFT_SEPARATOR) != 0, info.hSubMenu, info.wID};
}

bool poda_menu(HMENU menu)
{
    const int n = GetMenuItemCount(menu);
    if (n < 0)
        termina(TXT_SIN_MENU, FUENTE, __LINE__);
    std::vector<entrada_menu> entradas;
    std::vector<bool> queda(static_cast<size_t>(n));
    bool algo = false;
    for (int i = 0; i < n; ++i) {
        const entrada_menu e = lee_entrada(menu, i);
        entradas.push_back(e);
        if (e.separador)
            queda[i] = true;
        else
            queda[i] = e.submenu ? poda_menu(e.submenu) : comando_sin_config(static_cast<int>(e.id));
        algo = algo || (queda[i] && !e.separador);
    }
    if (algo) {
        // A separator kept is dropped when nothing kept stands before it since the last one.
        bool tras_entrada = false;
        for (int i = 0; i < n; ++i) {
            if (entradas[i].separador && queda[i] && !tras_entrada)
                queda[i] = false;
            if (queda[i])
                tras_entrada = !entradas[i].separador;
        }
    }
    for (int i = n - 1; i >= 0; --i)
        if (!queda[i])
            DeleteMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
    const int quedan = GetMenuItemCount(menu);
    if (quedan > 0 && lee_entrada(menu, quedan - 1).separador)
        DeleteMenu(menu, static_cast<UINT>(quedan - 1), MF_BYPOSITION);
    return algo;
}

/// Removes the command `id`, wherever it lies in `menu`.
static void quita_comando(HMENU menu, UINT id)
{
    DeleteMenu(menu, id, MF_BYCOMMAND);
}

/// Gives the command `id`, wherever it lies in `menu`, the text `texto`.
static void renombra_comando(HMENU menu, UINT id, const char* texto)
{
    ModifyMenuA(menu, id, MF_BYCOMMAND | MF_STRING, id, texto);
}

/// Removes the first top-level entry whose text holds `texto` (case counts), with its popup.
static void quita_popup(HMENU menu, const char* texto)
{
    const int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        char nombre[256] = "";
        GetMenuStringA(menu, static_cast<UINT>(i), nombre, sizeof nombre, MF_BYPOSITION);
        if (strstr(nombre, texto)) {
            DeleteMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
            return;
        }
    }
}

void arma_menu(HMENU menu, const estado_menu& estado)
{
    if (letra_instalacion() == 'C')
        quita_comando(menu, CMD_RESPALDAR_C);
    if (!estado.msdos_activo)
        quita_comando(menu, CMD_MSDOS);
    else if (plat().hay_barra_tareas())
        quita_comando(menu, CMD_MSDOS_ACTIVAR);
    else
        renombra_comando(menu, CMD_MSDOS_ACTIVAR, TXT_DESACTIVAR_MSDOS);
    if (!no_admin)
        quita_comando(menu, CMD_ELEVAR);
    if (estado.avanzadas || !config_leida)
        renombra_comando(menu, CMD_AVANZADAS, TXT_OCULTAR_AVANZADAS);
    else
        quita_popup(menu, TXT_POPUP_AVANZADAS);
    if (!config_leida)
        poda_menu(menu);
}

// ------------------------------------------------------------------------------- the window

/// Moves the window to the top-left corner of the console, at least as large as the console, so
/// that it covers it; without repainting. Left where it is when there is no console window.
static void cubre_consola(HWND dialogo)
{
    HWND dueno = ventana_a_cubrir(dialogo);
    RECT d, propio;
    if (!dueno || !GetWindowRect(dueno, &d) || !GetWindowRect(dialogo, &propio))
        return;
    const LONG ancho = std::max(d.right - d.left, propio.right - propio.left);
    const LONG alto = std::max(d.bottom - d.top, propio.bottom - propio.top);
    MoveWindow(dialogo, d.left, d.top, ancho, alto, FALSE);
}

/// Red brush of the window, kept in its DWLP_USER slot.
static HBRUSH pincel(HWND dialogo)
{
    return reinterpret_cast<HBRUSH>(GetWindowLongPtrA(dialogo, DWLP_USER));
}

/// The set-up, in order: texts, position, warning, menu, brush, the TeamViewer warning once.
static void prepara_ventana(HWND dialogo, estado_menu* estado)
{
    SetWindowTextA(dialogo, titulo_recupera());
    SetDlgItemTextA(dialogo, IDC_MODO, texto_modo().c_str());
    SetDlgItemTextA(dialogo, IDC_RED, texto_red(LARGO_TEXTO).c_str());
    SetDlgItemTextA(dialogo, IDC_PATH, texto_path().c_str());
    SetDlgItemTextA(dialogo, IDC_CUENTA, texto_cuenta().c_str());
    SetDlgItemTextA(dialogo, IDC_WINDOWS_UPDATE, texto_windows_update());
    cubre_consola(dialogo);
    SetDlgItemTextA(dialogo, IDC_ADVERTENCIA, TXT_ADVERTENCIA);
    arma_menu(GetMenu(dialogo), *estado);
    DrawMenuBar(dialogo);
    SetWindowLongPtrA(dialogo, DWLP_USER, reinterpret_cast<LONG_PTR>(CreateSolidBrush(RGB(255, 0, 0))));
    if (estado->primera_vez && detectteamviewer())
        plat().aviso(NULL, TXT_TEAMVIEWER, TITULO_TEAMVIEWER, MB_OK | MB_ICONERROR);
    estado->primera_vez = 0;
}

/// The dialog procedure. A fatal failure of the set-up is reported here: it must not unwind
/// through the system's dialog code.
static INT_PTR CALLBACK procedimiento(HWND dialogo, UINT mensaje, WPARAM w, LPARAM l)
{
    switch (mensaje) {
    case WM_INITDIALOG:
        try {
            prepara_ventana(dialogo, reinterpret_cast<estado_menu*>(l));
        } catch (const falla_fatal& f) {
            __werr2__(f.mensaje.c_str(), f.fuente, f.linea, 1);
        }
        return TRUE;
    case WM_ERASEBKGND:
        if (!no_admin)
            return FALSE;
        {
            RECT r;
            GetClientRect(dialogo, &r);
            FillRect(reinterpret_cast<HDC>(w), &r, pincel(dialogo));
        }
        SetWindowLongPtrA(dialogo, DWLP_MSGRESULT, TRUE);
        return TRUE;
    case WM_CTLCOLORSTATIC:
        if (!no_admin)
            return FALSE;
        SetBkMode(reinterpret_cast<HDC>(w), TRANSPARENT);
        return reinterpret_cast<INT_PTR>(pincel(dialogo));
    case WM_COMMAND:
        EndDialog(dialogo, LOWORD(w));
        return TRUE;
    case WM_DESTROY:
        DeleteObject(pincel(dialogo));
        SetWindowLongPtrA(dialogo, DWLP_USER, 0);
        return FALSE;
    default:
        return FALSE;
    }
}

int muestra_ventana_sobre(HWND dueno, estado_menu* estado)
{
    return static_cast<int>(DialogBoxParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(DLG_RECUPERA), dueno,
                                            procedimiento, reinterpret_cast<LPARAM>(estado)));
}

int muestra_ventana(estado_menu* estado)
{
    return muestra_ventana_sobre(GetConsoleWindow(), estado);
}
