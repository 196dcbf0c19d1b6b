// recupera's main window: menu 102 as the set-up trims it (loaded from this program's own
// resources and described as text), the trimming of a menu without configuration, the commands
// allowed then, the network summary over a registry key of the test's own, the service start
// type, and the window itself, shown modally while a second thread reads it and ends it.
//
// The command-prompt item depends on whether a taskbar exists, a question of the console record:
// those cases put a record in use that answers it either way.
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <io.h>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>
#include "apoyo.h"
#include "arranque.h"
#include "consola.h"
#include "menu.h"
#include "estado.h"
#include "falla.h"
#include "recursos.h"
#include "ventana.h"
#include "ventanas.h"


// ------------------------------------------------------------------------------- menus as text

/// The menu as text: one line per entry, indented two spaces per level; a command shows its text
/// and number, a popup its text with its entries below it, a separator "-".
static void describe(HMENU menu, int nivel, std::string& texto)
{
    const int n = GetMenuItemCount(menu);
    if (n < 0) {
        texto += "(no es un menu)\n";
        return;
    }
    for (int i = 0; i < n; ++i) {
        char nombre[256] = "";
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = nombre;
        info.cch = sizeof nombre;
        GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
        texto += std::string(2 * nivel, ' ');
        if (info.fType & MFT_SEPARATOR) {
            texto += "-\n";
        } else if (info.hSubMenu) {
            texto += std::string(nombre) + "\n";
            describe(info.hSubMenu, nivel + 1, texto);
        } else {
            texto += std::string(nombre) + " " + std::to_string(info.wID) + "\n";
        }
    }
}

static std::string describe(HMENU menu)
{
    std::string texto;
    describe(menu, 0, texto);
    return texto;
}

/// Menu 102 of this program's resources, destroyed with the record.
struct menu_recurso {
    HMENU h = LoadMenuA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(MENU_RECUPERA));
    ~menu_recurso() { DestroyMenu(h); }
};

/// Menu 102 as the resource must hold it.
static const char MENU_COMPLETO[] =
    "Soporte &Remoto 40002\n"
    "&Opciones\n"
    "  Activar &MSDOS 40017\n"
    "  &Elevar 40052\n"
    "  Reconfigurar ruteador linksys 40058\n"
    "  Reconfigurar ruteador edgerouter 40068\n"
    "  CHKDSK 40015\n"
    "  CHKDSK /F 40051\n"
    "  &Finalizar soporte remoto 40053\n"
    "  -\n"
    "  PAQUEX Crear paquete internet 40012\n"
    "  ENVIOX Enviar paquete internet 40013\n"
    "  -\n"
    "  Mostrar opciones &avanzadas 40018\n"
    "&Avanzadas\n"
    "  Respaldar\n"
    "    Respaldar 40003\n"
    "    Respaldar en C 40019\n"
    "  Zips\n"
    "    Generar ZIP TODOS 40004\n"
    "    Generar ZIP datos 40005\n"
    "    Generar ZIP logs 40006\n"
    "    Generar ZIP minimo 40007\n"
    "    Generar ZIP clientes 40008\n"
    "    Generar ZIP consultoria 40056\n"
    "    -\n"
    "    Enviar ZIPs de hoy 40010\n"
    "    -\n"
    "    Copiar ZIPs de hoy a directorio 40009\n"
    "    Desmontar disco (eject) 40057\n"
    "    Enviar ZIPs de directorio 40066\n"
    "    -\n"
    "    Verificar ZIPs enviados 40067\n"
    "  Ceros\n"
    "    Regresar caja a ceros 40025\n"
    "    Regresar admin a ceros 40026\n"
    "  Folio de venta\n"
    "    Borrar folio de venta 40033\n"
    "    Cambiar folio venta 40054\n"
    "  Borrar\n"
    "    Borrar corte diario 40023\n"
    "    Borrar cuentas 40034\n"
    "    Borrar clientes domicilio 40059\n"
    "    Borrar folios 40032\n"
    "    -\n"
    "    Borrar datos sucursal 40028\n"
    "    Borrar datos term trans 40031\n"
    "    Borrar documentos 40038\n"
    "    Borrar kardex 40040\n"
    "    Borrar proveedores y clientes 40039\n"
    "    Borrar reportes wks 40037\n"
    "  Restaurar\n"
    "    Restaurar 40022\n"
    "    Recibir datos sucursal 40029\n"
    "    Recuperar datos sucursal 40030\n"
    "  Impresoras\n"
    "    Borrar todas las impresiones 40070\n"
    "  Hacer espacio en disco 40027\n"
    "&MSDOS 40049\n"
    "&Salir 40001\n";

static std::vector<std::string> lineas(const std::string& texto)
{
    std::vector<std::string> v;
    std::istringstream s(texto);
    for (std::string l; std::getline(s, l);)
        v.push_back(l);
    return v;
}

static size_t sangria(const std::string& l)
{
    return l.find_first_not_of(' ');
}

/// `menu` without the entry whose line (without indentation) is `entrada`, and without the
/// entries of its popup. The entry must be there.
static std::string sin(const std::string& menu, const std::string& entrada)
{
    std::string resto;
    bool hallada = false;
    size_t nivel = std::string::npos;   // indentation of the entry being dropped
    for (const std::string& l : lineas(menu)) {
        if (nivel != std::string::npos && sangria(l) > nivel)
            continue;
        nivel = std::string::npos;
        if (!hallada && l.substr(sangria(l)) == entrada) {
            hallada = true;
            nivel = sangria(l);
            continue;
        }
        resto += l + "\n";
    }
    EXPECT_TRUE(hallada) << entrada;
    return resto;
}

/// `menu` with the entry `entrada` (its line without indentation) reading `nueva`.
static std::string cambia(const std::string& menu, const std::string& entrada, const std::string& nueva)
{
    std::string resto;
    bool hallada = false;
    for (const std::string& l : lineas(menu)) {
        if (!hallada && l.substr(sangria(l)) == entrada) {
            hallada = true;
            resto += std::string(sangria(l), ' ') + nueva + "\n";
        } else {
            resto += l + "\n";
        }
    }
    EXPECT_TRUE(hallada) << entrada;
    return resto;
}

// ------------------------------------------------------------------------------- process state

/// Puts the process state that the window reads: configuration read on drive `unidad` (0 is A:)
/// with the path, mode and transaction terminal given.
static void instala(short unidad, const char* ruta, short modo = 0, short terminal = 0)
{
    config_leida = 1;
    config_registro = {};
    config_registro.campo[CAMPO_UNIDAD] = unidad;
    config_registro.campo[CAMPO_MODO] = modo;
    config_registro.campo[CAMPO_TERMINAL_TRANS] = terminal;
    snprintf(ruta_instalacion, sizeof ruta_instalacion, "%s", ruta);
}

/// The state of a configuration that could not be read.
static void sin_configuracion()
{
    config_leida = 0;
    config_registro = {};
    ruta_instalacion[0] = '\0';
}

static const short UNIDAD_C = 2, UNIDAD_D = 3;

/// Each test in its own empty current directory, with the process state put back afterwards and
/// "term\\config.dta" looked at anew.
class Ventana : public EnCarpeta {
protected:
    void SetUp() override
    {
        EnCarpeta::SetUp();
        olvida_config_term();
    }
    void TearDown() override
    {
        sin_configuracion();
        no_admin = false;
        olvida_config_term();
        EnCarpeta::TearDown();
    }
    void crea_config_term()
    {
        CreateDirectoryA("term", NULL);
        escribe_archivo("term\\config.dta", "x");
    }
};

// ------------------------------------------------------------------------------- the menu

TEST_F(Ventana, ElRecursoTieneElMenuCompleto)
{
    menu_recurso m;
    ASSERT_TRUE(m.h);
    EXPECT_EQ(describe(m.h), MENU_COMPLETO);
}

/// One set-up with the configuration read; the command prompt is locked (msdos_activo 0) in
/// all of them, which takes "&MSDOS" away.
TEST_F(Ventana, CadaComandoDeLaTablaTieneSuEntradaEnElMenu)
{
    menu_recurso m;
    const std::string menu = describe(m.h);
    for (size_t i = 0; i < num_comandos; ++i) {
        const std::string id = " " + std::to_string(comandos[i].id) + "\n";
        EXPECT_NE(std::string::npos, menu.find(id)) << comandos[i].id;
    }
}

struct caso_con_config {
    const char* nombre;
    short unidad;
    bool no_admin;
    int avanzadas;
    std::vector<std::string> quitadas;                            ///< entries removed
    std::vector<std::pair<std::string, std::string>> cambiadas;   ///< entries renamed
};

TEST_F(Ventana, MenuConConfiguracion)
{
    const caso_con_config casos[] = {
        {"avanzadas ocultas: sin el popup", UNIDAD_D, true, 0, {"&Avanzadas", "&MSDOS 40049"}, {}},
        {"avanzadas visibles: el popup y la opcion para ocultarlas",
         UNIDAD_D, true, 1, {"&MSDOS 40049"},
         {{"Mostrar opciones &avanzadas 40018", "Ocultar opciones avanzadas 40018"}}},
        {"instalacion en C: sin respaldar en C", UNIDAD_C, true, 1, {"Respaldar en C 40019", "&MSDOS 40049"},
         {{"Mostrar opciones &avanzadas 40018", "Ocultar opciones avanzadas 40018"}}},
        {"con derechos de administrador: sin elevar", UNIDAD_D, false, 0,
         {"&Avanzadas", "&MSDOS 40049", "&Elevar 40052"}, {}},
    };
    for (const caso_con_config& c : casos) {
        SCOPED_TRACE(c.nombre);
        instala(c.unidad, "\\QV");
        no_admin = c.no_admin;
        std::string esperado = MENU_COMPLETO;
        for (const std::string& q : c.quitadas)
            esperado = sin(esperado, q);
        for (const auto& [vieja, nueva] : c.cambiadas)
            esperado = cambia(esperado, vieja, nueva);
        menu_recurso m;
        arma_menu(m.h, estado_menu{0, c.avanzadas, 0});
        EXPECT_EQ(describe(m.h), esperado);
    }
}

/// Without configuration only the commands allowed then stay, in popups that keep something, with
/// no separator at either end or twice in a row.
TEST_F(Ventana, MenuSinConfiguracionConConfigDeTerminal)
{
    sin_configuracion();
    no_admin = true;
    crea_config_term();
    menu_recurso m;
    arma_menu(m.h, estado_menu{0, 0, 0});
    EXPECT_EQ(describe(m.h),
              "Soporte &Remoto 40002\n"
              "&Opciones\n"
              "  Activar &MSDOS 40017\n"
              "  &Elevar 40052\n"
              "  &Finalizar soporte remoto 40053\n"
              "&Salir 40001\n");
}

TEST_F(Ventana, MenuSinConfiguracionNiConfigDeTerminal)
{
    sin_configuracion();
    no_admin = false;
    menu_recurso m;
    arma_menu(m.h, estado_menu{0, 1, 0});
    EXPECT_EQ(describe(m.h),
              "Soporte &Remoto 40002\n"
              "&Opciones\n"
              "  Activar &MSDOS 40017\n"
              "  &Finalizar soporte remoto 40053\n"
              "&Avanzadas\n"
              "  Zips\n"
              "    Enviar ZIPs de directorio 40066\n"
              "    -\n"
              "    Verificar ZIPs enviados 40067\n"
              "&Salir 40001\n");
}

static LRESULT CALLBACK procedimiento_vacio(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    return DefWindowProcA(w, m, wp, lp);
}

/// A hidden window of class `clase` (registered here when needed), owned by `dueno`.
static HWND crea_ventana(const char* clase, HWND dueno, int x, int y, int ancho, int alto)
{
    WNDCLASSA c = {};
    c.lpfnWndProc = procedimiento_vacio;
    c.hInstance = GetModuleHandleA(NULL);
    c.lpszClassName = clase;
    RegisterClassA(&c);   // fails harmlessly when already registered
    return CreateWindowExA(0, clase, "", WS_POPUP, x, y, ancho, alto, dueno, NULL, GetModuleHandleA(NULL), NULL);
}

/// The real console record, but for the taskbar: there is one (con_barra) or none (sin_barra).
struct con_barra_de_tareas {
    plataforma registro = plataforma_windows;
    explicit con_barra_de_tareas(bool hay)
    {
        registro.hay_barra_tareas = hay ? +[] { return true; } : +[] { return false; };
        usa_plataforma(&registro);
    }
    ~con_barra_de_tareas() { usa_plataforma(nullptr); }
};

struct caso_msdos {
    const char* nombre;
    bool barra, config;
    std::string esperado;
};

TEST_F(Ventana, MenuConElIndicadorDeComandosActivo)
{
    const std::string avanzadas = cambia(MENU_COMPLETO, "Mostrar opciones &avanzadas 40018",
                                         "Ocultar opciones avanzadas 40018");
    const caso_msdos casos[] = {
        {"con barra de tareas: sin activar MSDOS", true, true, sin(avanzadas, "Activar &MSDOS 40017")},
        {"sin barra de tareas: desactivar MSDOS", false, true,
         cambia(avanzadas, "Activar &MSDOS 40017", "Desactivar MSDOS 40017")},
        {"sin configuracion, con barra", true, false,
         "Soporte &Remoto 40002\n"
         "&Opciones\n"
         "  &Elevar 40052\n"
         "  &Finalizar soporte remoto 40053\n"
         "&MSDOS 40049\n"
         "&Salir 40001\n"},
        {"sin configuracion, sin barra", false, false,
         "Soporte &Remoto 40002\n"
         "&Opciones\n"
         "  Desactivar MSDOS 40017\n"
         "  &Elevar 40052\n"
         "  &Finalizar soporte remoto 40053\n"
         "&MSDOS 40049\n"
         "&Salir 40001\n"},
    };
    crea_config_term();
    for (const caso_msdos& c : casos) {
        SCOPED_TRACE(c.nombre);
        con_barra_de_tareas barra(c.barra);
        if (c.config)
            instala(UNIDAD_D, "\\QV");
        else
            sin_configuracion();
        no_admin = true;
        menu_recurso m;
        arma_menu(m.h, estado_menu{1, 1, 0});
        EXPECT_EQ(describe(m.h), c.esperado);
    }
}

// ------------------------------------------------------------------------------- trimming

/// A menu from a compact text: numbers are commands, "-" separators, "( ... )" a popup.
static HMENU construye(std::istringstream& s)
{
    HMENU menu = CreatePopupMenu();
    for (std::string t; s >> t;) {
        if (t == ")")
            break;
        if (t == "-")
            AppendMenuA(menu, MF_SEPARATOR, 0, NULL);
        else if (t == "(")
            AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(construye(s)), "P");
        else
            AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(std::stoi(t)), t.c_str());
    }
    return menu;
}

static HMENU construye(const std::string& texto)
{
    std::istringstream s(texto);
    return construye(s);
}

/// The menu in the same compact text.
static std::string compacto(HMENU menu)
{
    std::string texto;
    const int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU;
        GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
        if (!texto.empty())
            texto += " ";
        if (info.fType & MFT_SEPARATOR)
            texto += "-";
        else if (info.hSubMenu)
            texto += "( " + compacto(info.hSubMenu) + " )";
        else
            texto += std::to_string(info.wID);
    }
    return texto;
}

struct caso_poda {
    const char* entrada;
    const char* queda;
    bool algo;
};

TEST_F(Ventana, PodaDejaSoloLoPermitidoSinSeparadoresSobrantes)
{
    // Without "term\\config.dta": 40066 is allowed; 40005 and 40006 never are.
    const caso_poda casos[] = {
        {"- 40001 -", "40001", true},
        {"- - 40001 - - 40005 - 40002 -", "40001 - 40002", true},
        {"40005 40006", "", false},
        {"40001 ( 40005 - 40006 ) - 40002", "40001 - 40002", true},
        {"40001 - ( 40005 ) - 40002", "40001 - 40002", true},
        {"( - 40002 - ( 40066 ) - ) 40005", "( 40002 - ( 40066 ) )", true},
        {"40005 - ( 40006 - 40066 )", "( 40066 )", true},
    };
    for (const caso_poda& c : casos) {
        SCOPED_TRACE(c.entrada);
        HMENU m = construye(c.entrada);
        EXPECT_EQ(poda_menu(m), c.algo);
        EXPECT_EQ(compacto(m), c.queda);
        DestroyMenu(m);
    }
}

TEST_F(Ventana, PodaDeAlgoQueNoEsMenuEsFatal)
{
    try {
        poda_menu(NULL);
        FAIL() << "no hubo falla";
    } catch (const falla_fatal& f) {
        EXPECT_EQ(f.mensaje, "Error de compilacion, no hay menu");
        EXPECT_STREQ(f.fuente, "RECUPE32");
    }
}

TEST_F(Ventana, ComandosPermitidosSinConfiguracion)
{
    for (int id : {CMD_MSDOS_ACTIVAR, CMD_SOPORTE_REMOTO, CMD_MSDOS, CMD_SALIR, CMD_FIN_SOPORTE, CMD_ELEVAR})
        EXPECT_TRUE(comando_sin_config(id)) << id;
    for (int id : {CMD_AVANZADAS, CMD_ZIP_DATOS, CMD_ENVIAR_ZIPS, CMD_RESPALDAR, CMD_PAQUEX, CMD_CHKDSK, 1, 2, 0})
        EXPECT_FALSE(comando_sin_config(id)) << id;
}

TEST_F(Ventana, LasSubidasDeDirectorioDependenDeConfigDeTerminalVistoUnaVez)
{
    EXPECT_TRUE(comando_sin_config(CMD_ENVIAR_DIRECTORIO));
    crea_config_term();
    // Remembered from the first look: the new file changes nothing yet.
    EXPECT_TRUE(comando_sin_config(CMD_ENVIAR_DIRECTORIO));
    EXPECT_TRUE(comando_sin_config(CMD_VERIFICAR_ENVIADOS));
    olvida_config_term();
    EXPECT_FALSE(comando_sin_config(CMD_ENVIAR_DIRECTORIO));
    EXPECT_FALSE(comando_sin_config(CMD_VERIFICAR_ENVIADOS));
    DeleteFileA("term\\config.dta");
    EXPECT_FALSE(comando_sin_config(CMD_VERIFICAR_ENVIADOS));
}

TEST_F(Ventana, UnDirectorioLlamadoConfigDeTerminalNoCuenta)
{
    CreateDirectoryA("term", NULL);
    CreateDirectoryA("term\\config.dta", NULL);
    EXPECT_TRUE(comando_sin_config(CMD_ENVIAR_DIRECTORIO));
}

// ------------------------------------------------------------------------------- network summary

/// A registry key of the test's own under HKEY_CURRENT_USER standing for the interfaces key,
/// removed with everything below it when the record goes.
struct claves_red {
    std::string ruta = "Software\\recupera-pruebas\\interfaces-" + std::to_string(GetCurrentProcessId());
    HKEY h = NULL;
    claves_red() { RegCreateKeyExA(HKEY_CURRENT_USER, ruta.c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &h, NULL); }
    ~claves_red()
    {
        RegCloseKey(h);
        RegDeleteTreeA(HKEY_CURRENT_USER, ruta.c_str());
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\recupera-pruebas");   // only when nothing else is left in it
    }
    /// Sets a value of the interface `interfaz` (created when new): its type and its bytes.
    void pon(const char* interfaz, const char* nombre, DWORD tipo, const std::string& datos)
    {
        HKEY k;
        ASSERT_EQ(RegCreateKeyExA(h, interfaz, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &k, NULL), ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(k, nombre, 0, tipo, reinterpret_cast<const BYTE*>(datos.data()),
                                 static_cast<DWORD>(datos.size())),
                  ERROR_SUCCESS);
        RegCloseKey(k);
    }
    void texto(const char* interfaz, const char* nombre, const std::string& t)
    {
        pon(interfaz, nombre, REG_SZ, t + std::string(1, '\0'));
    }
    /// A REG_MULTI_SZ of the texts given.
    void textos(const char* interfaz, const char* nombre, std::initializer_list<std::string> ts)
    {
        std::string datos;
        for (const std::string& t : ts)
            datos += t + std::string(1, '\0');
        pon(interfaz, nombre, REG_MULTI_SZ, datos + std::string(1, '\0'));
    }
    void numero(const char* interfaz, const char* nombre, DWORD n)
    {
        pon(interfaz, nombre, REG_DWORD, std::string(reinterpret_cast<const char*>(&n), sizeof n));
    }
};

class Red : public ::testing::Test {
protected:
    claves_red red;
};

TEST_F(Red, CadaInterfazConGatewayEnSuLinea)
{
    // a: fixed addresses; two of them, only the first shown; an empty mask is left out.
    red.textos("a", "IPAddress", {"192.168.1.10", "192.168.1.11"});
    red.textos("a", "SubnetMask", {"255.255.255.0"});
    red.textos("a", "DefaultGateway", {"192.168.1.1"});
    red.texto("a", "NameServer", "8.8.8.8,8.8.4.4");
    red.texto("a", "DhcpSubnetMask", "");
    red.numero("a", "EnableDHCP", 0);
    // b: a DefaultGateway that is there but empty hides the interface, whatever DHCP gave.
    red.textos("b", "DefaultGateway", {});
    red.texto("b", "DhcpDefaultGateway", "10.9.9.1");
    red.texto("b", "DhcpIPAddress", "10.9.9.9");
    // c: DHCP only; DhcpDefaultGateway counts when DefaultGateway is missing.
    red.textos("c", "IPAddress", {"0.0.0.0"});
    red.texto("c", "DhcpIPAddress", "10.0.0.7");
    red.texto("c", "DhcpSubnetMask", "255.0.0.0");
    red.textos("c", "DhcpDefaultGateway", {"10.0.0.1"});
    red.texto("c", "DhcpNameServer", "10.0.0.1 10.0.0.2");
    red.numero("c", "EnableDHCP", 1);
    // d: no gateway at all.
    red.texto("d", "DhcpIPAddress", "172.16.0.4");
    red.numero("d", "EnableDHCP", 1);
    // e: a gateway but nothing else; the DHCP switch of any non-zero value reads SI.
    red.texto("e", "DefaultGateway", "192.168.5.1");
    red.numero("e", "EnableDHCP", 7);

    EXPECT_EQ(texto_red_de(red.h, 2000),
              "IP 192.168.1.10 Mask 255.255.255.0 GW 192.168.1.1 DNS 8.8.8.8,8.8.4.4 DHCP NO "
              "\r\n IP 0.0.0.0 IP 10.0.0.7 Mask 255.0.0.0 GW 10.0.0.1 DNS 10.0.0.1 10.0.0.2 DHCP SI "
              "\r\n GW 192.168.5.1 DHCP SI ");
}

TEST_F(Red, ElResumenSeCortaAlLargoDado)
{
    red.texto("a", "DefaultGateway", "192.168.1.1");
    red.texto("a", "IPAddress", "192.168.1.10");
    red.texto("b", "DefaultGateway", "10.0.0.1");
    const std::string completo = "IP 192.168.1.10 GW 192.168.1.1 \r\n GW 10.0.0.1 ";
    EXPECT_EQ(texto_red_de(red.h, 2000), completo);
    EXPECT_EQ(texto_red_de(red.h, 20), completo.substr(0, 20));
    EXPECT_EQ(texto_red_de(red.h, 0), "");
}

TEST_F(Red, UnValorDeMasDe200BytesNoSePuedeLeer)
{
    red.texto("a", "DefaultGateway", "192.168.1.1");
    red.texto("a", "NameServer", std::string(199, '1'));   // 200 bytes with its terminator
    red.texto("a", "DhcpNameServer", std::string(200, '2'));
    EXPECT_EQ(texto_red_de(red.h, 2000), "GW 192.168.1.1 DNS " + std::string(199, '1') + " ");
}

TEST_F(Red, SinInterfacesNoHayResumen)
{
    EXPECT_EQ(texto_red_de(red.h, 2000), "");
}

// ------------------------------------------------------------------------------- service

/// What `trabajo` writes to standard output (through a file in the current directory).
template <class F>
static std::string salida_de(F trabajo)
{
    fflush(stdout);
    FILE* archivo = fopen("salida.txt", "wb");
    const int copia = _dup(1);
    _dup2(_fileno(archivo), 1);
    trabajo();
    fflush(stdout);
    _dup2(copia, 1);
    _close(copia);
    fclose(archivo);
    return lee_archivo("salida.txt");
}

TEST_F(Ventana, ServicioQueNoExisteDaMenosUnoYLoDiceEnLaConsola)
{
    int arranque = 0;
    const std::string salida = salida_de([&] { arranque = arranque_servicio("recupera-no-existe"); });
    EXPECT_EQ(arranque, -1);
    EXPECT_EQ(salida, "OpenService failed (1060)\n");
}

TEST_F(Ventana, ServicioQueExisteDaSuTipoDeArranque)
{
    // Services of the test's own, one per start type, so that every row is tried wherever the
    // test runs; the numbers are the service manager's (2 automatic, 3 on demand, 4 disabled).
    SC_HANDLE administrador = OpenSCManagerA(NULL, NULL, SC_MANAGER_ALL_ACCESS);
    ASSERT_NE(nullptr, administrador) << GetLastError();
    const struct { const char* nombre; DWORD tipo; int esperado; } casos[] = {
        {"recupera-prueba-auto", SERVICE_AUTO_START, 2},
        {"recupera-prueba-demanda", SERVICE_DEMAND_START, 3},
        {"recupera-prueba-desactivado", SERVICE_DISABLED, 4},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (SC_HANDLE viejo = OpenServiceA(administrador, c.nombre, DELETE)) {   // left by a run that died
            DeleteService(viejo);
            CloseServiceHandle(viejo);
        }
        SC_HANDLE s = CreateServiceA(administrador, c.nombre, c.nombre, SERVICE_ALL_ACCESS, SERVICE_WIN32_OWN_PROCESS,
                                     c.tipo, SERVICE_ERROR_IGNORE, "C:\\windows\\system32\\no-existe.exe", NULL, NULL,
                                     NULL, NULL, NULL);
        ASSERT_NE(nullptr, s) << GetLastError();
        int arranque = 0;
        const std::string salida = salida_de([&] { arranque = arranque_servicio(c.nombre); });
        DeleteService(s);
        CloseServiceHandle(s);
        EXPECT_EQ(c.esperado, arranque);
        EXPECT_EQ("", salida);
    }
    CloseServiceHandle(administrador);
    // The one service the window asks about, as the service manager keeps it ("Start" of its key).
    DWORD start = 0, largo = sizeof start;
    ASSERT_EQ(ERROR_SUCCESS, RegGetValueA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Services\\wuauserv",
                                          "Start", RRF_RT_REG_DWORD, NULL, &start, &largo));
    EXPECT_EQ(static_cast<int>(start), arranque_servicio("wuauserv"));
}

// ------------------------------------------------------------------------------- the window

/// What a second thread saw of the window while it was shown.
struct observacion {
    bool vista = false;
    std::string titulo, advertencia, red, modo, path, cuenta, windows_update, menu;
    RECT marco = {};
    RECT cliente = {};
    LONG estilo = 0;
    std::string letra;                     ///< "face height" of the window's font
    RECT en_pixeles = {};                  ///< 412x210 dialog units in pixels for this window
    std::string controles;                 ///< one line per child: class, id, rectangle in dialog units
    COLORREF fondo = CLR_INVALID;          ///< a pixel of the window's own background
    COLORREF fondo_de_texto = CLR_INVALID; ///< a pixel of the path text's box, past its text
    std::vector<std::string> avisos;       ///< "caption: text" of each message box before it
};

/// How the second thread ends the window.
struct final_ventana {
    const char* nombre;
    UINT mensaje;
    WPARAM w;
    LPARAM l;
    int resultado;
};

static std::string texto_de(HWND dialogo, int id)
{
    char t[4096] = "";
    GetDlgItemTextA(dialogo, id, t, sizeof t);
    return t;
}

/// A message box's text: the longest of its static texts.
static std::string texto_de_aviso(HWND caja)
{
    std::string mayor;
    EnumChildWindows(
        caja,
        [](HWND w, LPARAM l) -> BOOL {
            std::string* m = reinterpret_cast<std::string*>(l);
            const std::string t = texto_de(w);
            if (_stricmp(clase_de(w).c_str(), "Static") == 0 && t.size() > m->size())
                *m = t;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&mayor));
    return mayor;
}

/// The colour of pixel (x, y) of `w`'s client area.
static COLORREF pixel(HWND w, int x, int y)
{
    HDC dc = GetDC(w);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(w, dc);
    return c;
}

/// The window's children in order, one line each: class, id, the rectangle in dialog units and,
/// for a label, its text.
static std::string describe_controles(HWND w)
{
    std::string texto;
    for (const control_visto& c : controles_de(w)) {
        char linea[300];
        snprintf(linea, sizeof linea, "%s %d %ld,%ld %ldx%ld%s%s\n", c.clase.c_str(), c.id, c.x, c.y, c.ancho, c.alto,
                 c.id == -1 ? " " : "", c.id == -1 ? c.texto.c_str() : "");
        texto += linea;
    }
    return texto;
}

static void observa(HWND w, observacion& o)
{
    o.vista = true;
    o.titulo = texto_de(w);
    o.advertencia = texto_de(w, IDC_ADVERTENCIA);
    o.red = texto_de(w, IDC_RED);
    o.modo = texto_de(w, IDC_MODO);
    o.path = texto_de(w, IDC_PATH);
    o.cuenta = texto_de(w, IDC_CUENTA);
    o.windows_update = texto_de(w, IDC_WINDOWS_UPDATE);
    o.menu = describe(GetMenu(w));
    GetWindowRect(w, &o.marco);
    GetClientRect(w, &o.cliente);
    o.estilo = GetWindowLongA(w, GWL_STYLE);
    LOGFONTA letra = {};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0)), sizeof letra, &letra);
    o.letra = std::string(letra.lfFaceName) + " " + std::to_string(letra.lfHeight);
    o.en_pixeles = {0, 0, 412, 210};
    MapDialogRect(w, &o.en_pixeles);
    o.controles = describe_controles(w);
    RedrawWindow(w, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    o.fondo = pixel(w, 2, 2);
    HWND path = GetDlgItem(w, IDC_PATH);
    RECT r;
    GetClientRect(path, &r);
    o.fondo_de_texto = pixel(path, r.right - 3, r.bottom / 2);
}

/// Shows the window owned by `dueno` with `estado`; a second thread answers the message boxes
/// that come first (OK), observes the window and ends it with `fin`. The window's result goes to
/// `resultado`.
static observacion muestra_y_observa(HWND dueno, estado_menu& estado, const final_ventana& fin, int& resultado)
{
    observacion o;
    std::atomic<bool> terminada{false};
    const DWORD hilo = GetCurrentThreadId();
    std::thread observador([&] {
        std::set<HWND> contestadas;
        for (int i = 0; i < 600 && !terminada; ++i) {   // up to 30 s
            for (HWND w : dialogos_de(hilo)) {
                if (contestadas.count(w))
                    continue;
                if (texto_de(w) == "QV") {
                    o.avisos.push_back("QV: " + texto_de_aviso(w));
                    contestadas.insert(w);
                    PostMessageA(w, WM_COMMAND, IDOK, 0);
                    continue;
                }
                observa(w, o);
                PostMessageA(w, fin.mensaje, fin.w, fin.l);
                return;
            }
            Sleep(50);
        }
    });
    resultado = muestra_ventana_sobre(dueno, &estado);
    terminada = true;
    observador.join();
    return o;
}

static const final_ventana SALIR = {"menu Salir", WM_COMMAND, CMD_SALIR, 0, CMD_SALIR};

static const char ADVERTENCIA[] =
    "Advertencia: \n    Estas opciones sirven para diagnostico\n    y/o recuperacion de datos de El Mirvo.\n"
    "    Solo deben utilizarse a peticion expresa\n    de su distribuidor.\n\n";

TEST_F(Ventana, CadaFormaDeTerminarDaSuResultado)
{
    instala(UNIDAD_D, "\\QV", 1);
    const final_ventana finales[] = {
        {"comando del menu", WM_COMMAND, CMD_ZIP_DATOS, 0, CMD_ZIP_DATOS},
        SALIR,
        {"caja de cierre", WM_CLOSE, 0, 0, IDCANCEL},
        {"Esc", WM_KEYDOWN, VK_ESCAPE, 0x00010001, IDCANCEL},
        {"Enter", WM_KEYDOWN, VK_RETURN, 0x001C0001, IDOK},
    };
    for (const final_ventana& f : finales) {
        SCOPED_TRACE(f.nombre);
        estado_menu estado{0, 0, 1};
        int resultado = -1;
        const observacion o = muestra_y_observa(NULL, estado, f, resultado);
        ASSERT_TRUE(o.vista);
        EXPECT_EQ(resultado, f.resultado);
        EXPECT_EQ(estado.primera_vez, 0);
    }
}

TEST_F(Ventana, LosTextosDeLaVentana)
{
    escribe_archivo("config.dta", "estacion=CAJA1\nunidad=C\nruta=\\QV\ncuenta_internet=tienda@ejemplo.mx\n");
    instala(UNIDAD_C, "\\QV", 1);
    no_admin = false;
    estado_menu estado{0, 0, 1};
    int resultado = -1;
    const observacion o = muestra_y_observa(NULL, estado, SALIR, resultado);
    ASSERT_TRUE(o.vista);
    EXPECT_EQ(o.titulo, "ZOLMET QV Restaurante [R?]");   // a test program has no version record of its own
    EXPECT_EQ(o.advertencia, ADVERTENCIA);
    EXPECT_EQ(o.path, "C:\\QV");
    EXPECT_EQ(o.modo, "Matriz");
    EXPECT_EQ(o.cuenta, "tienda@ejemplo.mx");
    EXPECT_EQ(o.red, texto_red(2000));
    EXPECT_EQ(o.windows_update, arranque_servicio("wuauserv") == 4 ? "DESACTIVADO" : "ACTIVADO");
    EXPECT_EQ(o.menu, sin(sin(sin(MENU_COMPLETO, "&Avanzadas"), "&MSDOS 40049"), "&Elevar 40052"));
    EXPECT_TRUE(o.avisos.empty());
}

TEST_F(Ventana, LaVentanaDelRecurso)
{
    instala(UNIDAD_D, "\\QV");
    estado_menu estado{0, 0, 0};
    int resultado = -1;
    const observacion o = muestra_y_observa(NULL, estado, SALIR, resultado);
    ASSERT_TRUE(o.vista);
    const LONG estilo = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    EXPECT_EQ(o.estilo & estilo, estilo);
    EXPECT_EQ(o.cliente.right, o.en_pixeles.right);    // 412x210 dialog units: not moved without an owner
    EXPECT_EQ(o.cliente.bottom, o.en_pixeles.bottom);
    HDC pantalla = GetDC(NULL);
    EXPECT_EQ(o.letra, "MS Shell Dlg " + std::to_string(-MulDiv(8, GetDeviceCaps(pantalla, LOGPIXELSY), 72)));
    ReleaseDC(NULL, pantalla);
    EXPECT_EQ(o.controles,
              "Static 1001 6,6 246x48\n"
              "Static -1 6,72 18x8 Path:\n"
              "Static 1006 65,72 337x8\n"
              "Static -1 6,84 21x8 Modo:\n"
              "Static 1005 65,84 337x8\n"
              "Static -1 6,96 27x8 Cuenta:\n"
              "Static 1007 65,96 337x8\n"
              "Static -1 6,108 56x8 WindowsUpdate:\n"
              "Static 1008 65,108 337x8\n"
              "Static -1 6,120 10x8 IP:\n"
              "Static 1003 65,120 337x72\n");
}

struct caso_modo {
    const char* nombre;
    bool config;
    short modo, terminal;
    const char* texto_modo;
    const char* texto_path;
};

TEST_F(Ventana, ModoYPath)
{
    const caso_modo casos[] = {
        {"sin configuracion", false, 1, 3, "NO SE PUDO LEER CONFIG.DTA", "NO SE PUDO LEER CONFIG.DTA"},
        {"matriz", true, 1, 0, "Matriz", "D:\\POS\\QV"},
        {"sucursal con terminal de transacciones", true, 0, 3, "Sucursal Trans #3", "D:\\POS\\QV"},
        {"esclava", true, 2, 0, "Esclava", "D:\\POS\\QV"},
        {"modo desconocido", true, 7, 12, " Trans #12", "D:\\POS\\QV"},
        {"terminal negativa", true, 2, -1, "Esclava Trans #-1", "D:\\POS\\QV"},
    };
    for (const caso_modo& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.config)
            instala(UNIDAD_D, "\\POS\\QV", c.modo, c.terminal);
        else
            sin_configuracion();
        estado_menu estado{0, 0, 0};
        int resultado = -1;
        const observacion o = muestra_y_observa(NULL, estado, SALIR, resultado);
        ASSERT_TRUE(o.vista);
        EXPECT_EQ(o.modo, c.texto_modo);
        EXPECT_EQ(o.path, c.texto_path);
    }
}

TEST_F(Ventana, SinConfiguracionElMenuReducido)
{
    sin_configuracion();
    no_admin = false;
    crea_config_term();
    estado_menu estado{0, 0, 0};
    int resultado = -1;
    const observacion o = muestra_y_observa(NULL, estado, SALIR, resultado);
    ASSERT_TRUE(o.vista);
    EXPECT_EQ(o.menu,
              "Soporte &Remoto 40002\n"
              "&Opciones\n"
              "  Activar &MSDOS 40017\n"
              "  &Finalizar soporte remoto 40053\n"
              "&Salir 40001\n");
}

TEST_F(Ventana, RojaSoloSinDerechosDeAdministrador)
{
    instala(UNIDAD_D, "\\QV");
    for (bool sin_derechos : {true, false}) {
        SCOPED_TRACE(sin_derechos ? "sin derechos" : "con derechos");
        no_admin = sin_derechos;
        estado_menu estado{0, 0, 0};
        int resultado = -1;
        const observacion o = muestra_y_observa(NULL, estado, SALIR, resultado);
        ASSERT_TRUE(o.vista);
        const COLORREF esperado = sin_derechos ? RGB(255, 0, 0) : GetSysColor(COLOR_BTNFACE);
        EXPECT_EQ(o.fondo, esperado);
        EXPECT_EQ(o.fondo_de_texto, esperado);
    }
}

TEST_F(Ventana, CubreLaVentanaDeLaConsola)
{
    instala(UNIDAD_D, "\\QV");
    estado_menu estado{0, 0, 0};
    int resultado = -1;
    // Its own size first, with no owner (it is not moved then).
    const observacion suelta = muestra_y_observa(NULL, estado, SALIR, resultado);
    ASSERT_TRUE(suelta.vista);
    const LONG ancho = suelta.marco.right - suelta.marco.left, alto = suelta.marco.bottom - suelta.marco.top;
    ASSERT_GT(ancho, 300);
    ASSERT_GT(alto, 200);

    struct caso {
        const char* nombre;
        RECT consola;        ///< the owner's rectangle
        bool pseudoconsola;  ///< the owner is a pseudo console owned by the console's window
        RECT esperado;
    };
    const caso casos[] = {
        {"consola grande", {40, 30, 940, 650}, false, {40, 30, 940, 650}},
        {"consola chica", {70, 50, 370, 250}, false, {70, 50, 70 + ancho, 50 + alto}},
        {"consola mas ancha que alta", {10, 20, 1000, 120}, false, {10, 20, 1000, 20 + alto}},
        {"pseudoconsola de una terminal", {60, 40, 960, 700}, true, {60, 40, 960, 700}},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        HWND consola = crea_ventana("ConsolaDePrueba", NULL, c.consola.left, c.consola.top,
                                    c.consola.right - c.consola.left, c.consola.bottom - c.consola.top);
        HWND dueno = consola;
        if (c.pseudoconsola)
            dueno = crea_ventana("PseudoConsoleWindow", consola, 0, 0, 5, 5);
        const observacion o = muestra_y_observa(dueno, estado, SALIR, resultado);
        ASSERT_TRUE(o.vista);
        EXPECT_EQ(o.marco.left, c.esperado.left);
        EXPECT_EQ(o.marco.top, c.esperado.top);
        EXPECT_EQ(o.marco.right, c.esperado.right);
        EXPECT_EQ(o.marco.bottom, c.esperado.bottom);
        if (dueno != consola)
            DestroyWindow(dueno);
        DestroyWindow(consola);
    }
}

TEST_F(Ventana, AvisoDeTeamViewerSoloLaPrimeraVez)
{
    // The fault-report library sees QuickConnect in this value; one that was there comes back.
    HKEY tv;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\TeamViewer", 0, NULL, 0, KEY_ALL_ACCESS, NULL, &tv, NULL),
              ERROR_SUCCESS);
    DWORD antes = 0, largo = sizeof antes;
    const bool habia = RegQueryValueExA(tv, "QuickConnect", NULL, NULL, reinterpret_cast<BYTE*>(&antes), &largo) ==
                       ERROR_SUCCESS;
    const DWORD uno = 1;
    RegSetValueExA(tv, "QuickConnect", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&uno), sizeof uno);
    instala(UNIDAD_D, "\\QV");
    estado_menu estado{0, 0, 1};
    int resultado = -1;
    const observacion primera = muestra_y_observa(NULL, estado, SALIR, resultado);
    const observacion segunda = muestra_y_observa(NULL, estado, SALIR, resultado);
    if (habia)
        RegSetValueExA(tv, "QuickConnect", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&antes), sizeof antes);
    else
        RegDeleteValueA(tv, "QuickConnect");
    RegCloseKey(tv);
    ASSERT_TRUE(primera.vista);
    ASSERT_TRUE(segunda.vista);
    ASSERT_EQ(primera.avisos.size(), 1u);
    EXPECT_EQ(primera.avisos[0],
              "QV: Se detecto TeamViewer QuickConnect. Hay que desactivarlo:\n"
              "Extras/Opciones/Avanzado/Mostrar las opciones avanzadas/\n"
              "Configuracion para ordenadores y contactos/Boton Quickconnect/\n"
              "Configurar/quitar marca \"Mostrar el boton QuickConnect\"");
    EXPECT_TRUE(segunda.avisos.empty());
}

int main(int argc, char** argv)
{
    return main_de_pruebas(argc, argv);
}
