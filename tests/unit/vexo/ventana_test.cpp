// vexo's menu window in one process: dialog 102 with menu 101, loaded from the resource script
// linked into this test, shown modally while a second thread reads it (menus can be read only
// from their own process) and then ends it the way a user would.
#include <atomic>
#include <cmath>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include "apoyo_vexo.h"
#include "ventanas.h"

/// The menu as text: one line per entry, indented two spaces per level; a command shows its text,
/// its number and "[x]" when checked, a popup its text with its entries below it.
static void describe(HMENU menu, int nivel, std::string& texto)
{
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char nombre[256] = "";
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING | MIIM_STATE;
        info.dwTypeData = nombre;
        info.cch = sizeof nombre;
        GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
        texto += std::string(2 * nivel, ' ') + nombre;
        if (info.hSubMenu) {
            texto += "\n";
            describe(info.hSubMenu, nivel + 1, texto);
        } else {
            texto += " " + std::to_string(info.wID) + ((info.fState & MFS_CHECKED) ? " [x]" : "") + "\n";
        }
    }
}

/// The command numbers of a menu and its popups.
static void comandos(HMENU menu, std::set<int>& ids)
{
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if (HMENU sub = GetSubMenu(menu, i))
            comandos(sub, ids);
        else
            ids.insert(static_cast<int>(GetMenuItemID(menu, i)));
    }
}

static const char MENU_101[] =
    "&Opciones\n"
    "  &Articulos\n"
    "    &Arbol 40002\n"
    "    &Disco 40003\n"
    "  &Inventarios\n"
    "    &Arbol 40007\n"
    "    &Disco 40006\n"
    "  &Recetas 40011\n"
    "  &Cortes\n"
    "    &Arbol 40013\n"
    "    &Disco 40014\n"
    "    &Mesas 40026\n"
    "    &Canc/Desc/Movs 40025\n"
    "  C&uentas\n"
    "    &Arbol 40018\n"
    "    &Disco 40017\n"
    "  &Modificadores\n"
    "    &Programados 40020\n"
    "    &Asignados 40021\n"
    "  &FF 40010\n"
    "  F&olios 40022\n"
    "  U&suarios 40023\n"
    "  &Transacciones 40027\n"
    "  &Debug 40009\n"
    "&Salir 40008\n";

/// What the second thread saw of the window.
struct observacion {
    bool vista = false;
    std::string titulo, menu, letra, controles;
    RECT marco = {}, cliente = {}, en_pixeles = {};
    int sigue_tras = 0;   ///< how many of the ignored messages left the window open
};

/// The window's children: class, id, visible or not, rectangle in dialog units, text.
static std::string describe_controles(HWND w)
{
    std::string texto;
    for (const control_visto& c : controles_de(w)) {
        char linea[300];
        snprintf(linea, sizeof linea, "%s %d %s %ld,%ld %ldx%ld %s\n", c.clase.c_str(), c.id,
                 c.visible ? "visible" : "oculto", c.x, c.y, c.ancho, c.alto, c.texto.c_str());
        texto += linea;
    }
    return texto;
}

/// A message the second thread posts to the window.
struct mensaje {
    UINT m;
    WPARAM w;
    LPARAM l;
};

/// Shows the window owned by `dueno`; the second thread observes it, posts `ignorados` one by one
/// (checking after each that the window stays), then `final`. The window's result in `resultado`.
static observacion muestra_y_observa(HWND dueno, const std::vector<mensaje>& ignorados, const mensaje& final,
                                     int& resultado)
{
    observacion o;
    std::atomic<bool> terminada{false};
    const DWORD hilo = GetCurrentThreadId();
    std::thread observador([&] {
        for (int i = 0; i < 600 && !terminada; ++i) {   // up to 30 s
            const std::vector<HWND> dialogos = dialogos_de(hilo);
            HWND w = dialogos.empty() ? NULL : dialogos[0];
            if (!w) {
                Sleep(50);
                continue;
            }
            o.vista = true;
            o.titulo = texto_de(w);
            describe(GetMenu(w), 0, o.menu);
            GetWindowRect(w, &o.marco);
            GetClientRect(w, &o.cliente);
            o.en_pixeles = {0, 0, 186, 90};
            MapDialogRect(w, &o.en_pixeles);
            LOGFONTA letra = {};
            GetObjectA(reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0)), sizeof letra, &letra);
            o.letra = std::string(letra.lfFaceName) + " " + std::to_string(letra.lfHeight);
            o.controles = describe_controles(w);
            for (const mensaje& m : ignorados) {
                PostMessageA(w, m.m, m.w, m.l);
                Sleep(150);
                if (IsWindow(w) && IsWindowVisible(w))
                    ++o.sigue_tras;
            }
            PostMessageA(w, final.m, final.w, final.l);
            return;
        }
    });
    resultado = muestra_menu_vexo(dueno);
    terminada = true;
    observador.join();
    return o;
}

/// A top-level window of class `clase` at (x, y, ancho, alto), owned by `dueno`.
static HWND ventana_de_prueba(const char* clase, HWND dueno, int x, int y, int ancho, int alto)
{
    WNDCLASSA c = {};
    c.lpfnWndProc = DefWindowProcA;
    c.hInstance = GetModuleHandleA(NULL);
    c.lpszClassName = clase;
    RegisterClassA(&c);   // a second registration of the same class fails harmlessly
    HWND w = CreateWindowExA(0, clase, "consola", WS_POPUP | WS_VISIBLE, x, y, ancho, alto, dueno, NULL,
                             GetModuleHandleA(NULL), NULL);
    return w;
}

class Ventana : public EnVexo {};

static const mensaje COMANDO_DISCO = {WM_COMMAND, CMD_ARTICULOS_DISCO, 0};

TEST_F(Ventana, ElRecursoConSuMenuYSuEtiquetaOculta)
{
    for (int debug : {0, 1}) {
        SCOPED_TRACE(debug);
        modo_debug = debug;
        int resultado = 0;
        const observacion o = muestra_y_observa(NULL, {}, COMANDO_DISCO, resultado);
        ASSERT_TRUE(o.vista);
        EXPECT_EQ(resultado, CMD_ARTICULOS_DISCO);
        EXPECT_EQ(o.titulo, "VEXO");
        std::string menu = MENU_101;
        if (debug)
            menu.replace(menu.find("&Debug 40009"), 12, "&Debug 40009 [x]");
        EXPECT_EQ(o.menu, menu);
        EXPECT_EQ(o.controles, "Static -1 oculto 12,24 19x8 Static\n");
        EXPECT_EQ(o.cliente.right, o.en_pixeles.right);   // 186 x 90 dialog units: not moved without an owner
        EXPECT_EQ(o.cliente.bottom, o.en_pixeles.bottom);
        HDC pantalla = GetDC(NULL);
        EXPECT_EQ(o.letra, "MS Shell Dlg " + std::to_string(-MulDiv(8, GetDeviceCaps(pantalla, LOGPIXELSY), 72)));
        ReleaseDC(NULL, pantalla);
    }
}

TEST_F(Ventana, CadaComandoDelMenuTieneSuFila)
{
    HMENU menu = LoadMenuA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(MENU_VEXO));
    ASSERT_NE(menu, nullptr);
    std::set<int> del_menu, de_la_tabla = {CMD_SALIR, CMD_DEBUG};
    comandos(menu, del_menu);
    DestroyMenu(menu);
    for (size_t i = 0; i < num_filas_menu; ++i)
        de_la_tabla.insert(filas_menu[i].id);
    EXPECT_EQ(del_menu, de_la_tabla);
}

TEST_F(Ventana, CubreLaVentanaDeLaConsola)
{
    HWND consola = ventana_de_prueba("ConsolaDePrueba", NULL, 40, 30, 640, 420);
    // A terminal's hidden pseudo console, owned by the terminal's window.
    HWND terminal = ventana_de_prueba("TerminalDePrueba", NULL, 120, 90, 500, 300);
    HWND pseudo = ventana_de_prueba("PseudoConsoleWindow", terminal, 0, 0, 10, 10);
    ASSERT_TRUE(consola && terminal && pseudo);
    struct caso { const char* nombre; HWND dueno; RECT esperado; };
    const caso casos[] = {
        {"consola", consola, {40, 30, 680, 450}},
        {"pseudo consola de una terminal", pseudo, {120, 90, 620, 390}},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        int resultado = 0;
        const observacion o = muestra_y_observa(c.dueno, {}, COMANDO_DISCO, resultado);
        ASSERT_TRUE(o.vista);
        EXPECT_EQ(o.marco.left, c.esperado.left);
        EXPECT_EQ(o.marco.top, c.esperado.top);
        EXPECT_EQ(o.marco.right, c.esperado.right);
        EXPECT_EQ(o.marco.bottom, c.esperado.bottom);
    }
    DestroyWindow(pseudo);
    DestroyWindow(terminal);
    DestroyWindow(consola);
}

TEST_F(Ventana, EscNoHaceNadaYLaCajaDeCierreEsSalir)
{
    const std::vector<mensaje> ignorados = {
        {WM_COMMAND, IDCANCEL, 0},
        {WM_KEYDOWN, VK_ESCAPE, 0x00010001},
        {WM_CLOSE, 0, 0},   // what the system makes of it is IDCANCEL too
    };
    struct caso { const char* nombre; mensaje final; int resultado; };
    const caso casos[] = {
        {"caja de cierre", {WM_SYSCOMMAND, SC_CLOSE, 0}, CMD_SALIR},
        {"Enter", {WM_KEYDOWN, VK_RETURN, 0x001C0001}, IDOK},
        {"Salir del menu", {WM_COMMAND, CMD_SALIR, 0}, CMD_SALIR},
        {"Debug", {WM_COMMAND, CMD_DEBUG, 0}, CMD_DEBUG},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        int resultado = 0;
        const observacion o = muestra_y_observa(NULL, ignorados, c.final, resultado);
        ASSERT_TRUE(o.vista);
        EXPECT_EQ(o.sigue_tras, 3);
        EXPECT_EQ(resultado, c.resultado);
    }
}
