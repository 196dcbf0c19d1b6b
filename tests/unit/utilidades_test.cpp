// The workers of the batch utilities, checked as functions for what Wine cannot show: fixed
// clocks, given version records and given device failures.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>
#include <winioctl.h>
#include "clave.h"
#include "descarga.h"
#include "envdate.h"
#include "expulsa.h"
#include "instancia.h"
#include "linea_version.h"
#include "log_linea.h"

// Builds a fixed clock. The day of the week stays 0, so the expected texts cannot depend on it.
static SYSTEMTIME hora(int anio, int mes, int dia, int h, int m, int s, int ms)
{
    SYSTEMTIME t = {};
    t.wYear = anio; t.wMonth = mes; t.wDay = dia;
    t.wHour = h; t.wMinute = m; t.wSecond = s; t.wMilliseconds = ms;
    return t;
}

// The stamp is day/month/year with two digits each, so the year 2000 is written 00. One space
// separates it from the text, whose own leading and trailing spaces are kept.
TEST(Log, LineaConSelloYTextoSinTocar)
{
    EXPECT_EQ("05/03/24 09:07:03 hola\n", linea_log(hora(2024, 3, 5, 9, 7, 3, 0), "hola"));
    EXPECT_EQ("05/03/24 09:07:03 \n", linea_log(hora(2024, 3, 5, 9, 7, 3, 0), ""));
    EXPECT_EQ("31/12/00 23:59:59   dos  espacios \n", linea_log(hora(2000, 12, 31, 23, 59, 59, 0), "  dos  espacios "));
}

// YY02 is the last two digits of the year and keeps its zeros: 2100 gives 00. Milliseconds are
// padded to three digits, so 45 becomes 045. Each line ends in CR LF, the last one too.
TEST(Fechabat, OchoLineasExactas)
{
    EXPECT_EQ("SET DD=05\r\nSET MM=03\r\nSET YY=2024\r\nSET YY02=24\r\n"
              "SET HH=09\r\nSET MN=07\r\nSET SS=03\r\nSET MS=045\r\n",
              contenido_envdate(hora(2024, 3, 5, 9, 7, 3, 45)));
    EXPECT_EQ("SET DD=31\r\nSET MM=12\r\nSET YY=2100\r\nSET YY02=00\r\n"
              "SET HH=23\r\nSET MN=59\r\nSET SS=59\r\nSET MS=999\r\n",
              contenido_envdate(hora(2100, 12, 31, 23, 59, 59, 999)));
}

static const std::string PREFIJO = "Global\\{99D540F3-3224-4e9d-BBDE-CBF1BE90E0EB}!";

// The directory is put in capitals, accented letters included, so that two spellings of one path
// give one name. Its backslashes become ! because Windows allows none in the name after the
// namespace prefix.
TEST(Unicmd, NombreDeInstancia)
{
    EXPECT_EQ(PREFIJO + "C:!POS!DATOS", nombre_instancia("C:\\Pos\\Datos"));
    EXPECT_EQ(nombre_instancia("C:\\Pos\\Datos"), nombre_instancia("c:\\POS\\datos"));
    EXPECT_EQ(PREFIJO + "C:!A\xD1O!\xC9XITO", nombre_instancia("c:\\a\xF1o\\\xE9xito"));   // año, éxito
    EXPECT_NE(nombre_instancia("C:\\Pos\\Datos"), nombre_instancia("C:\\Pos\\Otros"));
    // Long enough to pass the limit. The cut falls at the end of the name, so the prefix survives
    // whole; the 3 subtracted below is the length of "C:!".
    const std::string largo(400, 'x');
    const std::string nombre = nombre_instancia(("C:\\" + largo).c_str());
    EXPECT_EQ(LARGO_INSTANCIA, nombre.size());
    EXPECT_EQ(PREFIJO + "C:!" + std::string(LARGO_INSTANCIA - PREFIJO.size() - 3, 'X'), nombre);
}

// Skips the program's own name and the blanks after it, and returns the rest with its quotes
// untouched. Spaces inside quotes do not end the name, even when the quote opens in the middle of
// a word, as in uni"cmd x"y. With nothing after the name the result is an empty string, not a null
// pointer.
TEST(Unicmd, ColaDelComando)
{
    struct { const char* linea; const char* cola; } casos[] = {
        {"unicmd copy a.txt b.txt", "copy a.txt b.txt"},
        {"unicmd    dir /b", "dir /b"},
        {"unicmd", ""},
        {"unicmd   ", ""},
        {"\"C:\\Program Files\\unicmd.exe\" \"C:\\Mi Prog\\x.exe\" /a \"b c\"", "\"C:\\Mi Prog\\x.exe\" /a \"b c\""},
        {"uni\"cmd x\"y  eco  \"hola\"", "eco  \"hola\""},
    };
    for (const auto& c : casos)
        EXPECT_STREQ(c.cola, cola_comando(c.linea)) << c.linea;
}

// Scripted keyboard for the key loop.
static std::vector<int> teclas;
// Next key to hand out, and after a call the number of keys that lee_clave read.
static size_t siguiente;
static std::string pantalla;
static int tecla() { return siguiente < teclas.size() ? teclas[siguiente++] : -1; }
static void eco(const char* t) { pantalla += t; }

// Reads one key sequence with a fresh keyboard and an empty screen, so pantalla holds the echo of
// that sequence alone.
static std::string teclea(std::vector<int> ts)
{
    teclas = std::move(ts);
    siguiente = 0;
    pantalla.clear();
    return lee_clave(tecla, eco);
}

TEST(Cmdclave, LeeLaClaveSinMostrarla)
{
    EXPECT_EQ("1234", teclea({'1', '2', '3', '4', '\r', '9'}));
    EXPECT_EQ("****", pantalla);
    EXPECT_EQ(5u, siguiente);   // nothing read after Enter

    // 8 is backspace: it removes the 7 from the key, and on the screen steps back, writes a blank
    // over the asterisk and steps back again.
    EXPECT_EQ("1234", teclea({'1', '7', 8, '2', '3', '4', '\r'}));
    EXPECT_EQ("**\b \b***", pantalla);

    EXPECT_EQ("", teclea({8, 8, '\r'}));   // nothing to erase: no echo
    EXPECT_EQ("", pantalla);

    // The codes are stored as ordinary characters: 59 is ;, 224 is \xE0 and 72 is H. The explicit
    // length 4 is needed because the string starts with a zero, which would otherwise end it.
    EXPECT_EQ(std::string("\0;\xE0H", 4), teclea({0, 59, 224, 72, '\r'}));   // F1 and an arrow: two codes each
    EXPECT_EQ("12", teclea({'1', '2'}));   // end of input ends the key
}

// Of the 70 keys the first 60 are taken and the other ten are dropped with no echo. The backspace
// then removes the sixtieth, leaving 59, and not one of the dropped keys.
TEST(Cmdclave, TopeDeSesentaCaracteres)
{
    std::vector<int> ts(70, '5');
    ts.push_back(8);
    ts.push_back('\r');
    EXPECT_EQ(std::string(59, '5'), teclea(ts));
    EXPECT_EQ(std::string(60, '*') + "\b \b", pantalla);
}

// All three numbers must match an entry: 9600 is 8.1 U1 under 6.3 but unknown under 6.2. For 98
// the whole build value counts, including its high half: 0x040A08AE is found, while its low half
// alone, 2222, is not.
TEST(Verwin, NombresDeVersion)
{
    struct { DWORD a, b, c; const char* nombre; } casos[] = {
        {4, 10, 0x040A08AE, "98"}, {5, 1, 2600, "XP"}, {6, 0, 6001, "Server 2008?"},
        {6, 3, 9200, "8.1"}, {6, 3, 9600, "8.1 U1"}, {10, 0, 19045, "10 22H2"},
        {10, 0, 22631, "11 23H2"}, {10, 0, 26100, "?"}, {6, 2, 9600, "?"}, {4, 10, 2222, "?"},
    };
    for (const auto& c : casos)
        EXPECT_STREQ(c.nombre, nombre_version(c.a, c.b, c.c)) << c.a << "." << c.b << "." << c.c;
}

// Names come out from the lowest bit to the highest, separated by spaces. A bit without a name is
// written as its hexadecimal value, so 0x8001 gives SMALLBUSINESS 8000 and no bit is lost.
TEST(Verwin, NombresDeSuite)
{
    EXPECT_EQ("", nombres_suite(0));
    EXPECT_EQ("SINGLEUSERTS", nombres_suite(0x100));
    EXPECT_EQ("SINGLEUSERTS PERSONAL", nombres_suite(0x300));
    EXPECT_EQ("SMALLBUSINESS 8000", nombres_suite(0x8001));
    EXPECT_EQ("TERMINAL 10000 WORKSTATION NT SERVER NT", nombres_suite(0xC0010010));
}

TEST(Verwin, LineaCompleta)
{
    OSVERSIONINFOEXA v = {};
    v.dwMajorVersion = 10; v.dwMinorVersion = 0; v.dwBuildNumber = 19045; v.dwPlatformId = 2;
    v.wSuiteMask = 0x100; v.wProductType = 1;
    EXPECT_EQ("10.0.19045,10 22H2,SP0.0(),2(NT),100(SINGLEUSERTS),1(WORKSTATION),64 bits\n", linea_version(v, "64"));

    // The same record is reused, so fields not set again carry over, such as the minor service
    // pack number, which stays 0.
    v.dwMajorVersion = 5; v.dwMinorVersion = 1; v.dwBuildNumber = 2600; v.dwPlatformId = 7;
    v.wServicePackMajor = 1; strcpy(v.szCSDVersion, "Service Pack 1");
    v.wSuiteMask = 0x8300; v.wProductType = 9;
    // Unknown platform and product types keep their number and get ? as their name. The suite mask
    // is printed in hexadecimal, and the bits argument is copied as given.
    EXPECT_EQ("5.1.2600,XP,SP1.0(Service Pack 1),7(?),8300(SINGLEUSERTS PERSONAL 8000),9(?),? bits\n",
              linea_version(v, "?"));
    v.dwPlatformId = 0; v.wProductType = 3; v.wSuiteMask = 0;
    EXPECT_EQ("5.1.2600,XP,SP1.0(Service Pack 1),0(32s),0(),3(SERVER),32 bits\n", linea_version(v, "32"));
}

// Scripted device for flush and eject: each call takes the next planned result.
struct dispositivo {
    // The defaults describe a device on which everything works, so a test sets only what should
    // fail.
    UINT tipo = DRIVE_REMOVABLE;
    bool abre = true;
    DWORD error = 0;
    // How many lock attempts fail before one succeeds; a number above the attempts made means the
    // lock is never obtained.
    int bloqueos_fallidos = 0;
    bool desmonta = true, permite = true, expulsa = true, descarga = true, cierra = true;
    // what happened
    std::string ruta, raiz;
    DWORD acceso = 0;
    int pausas = 0, bloqueos = 0;
    std::vector<DWORD> controles;
    bool cerrado = false;
};
// Holds both the plan and the record of what happened, so each scenario must start with d = {}.
static dispositivo d;
// A made-up handle: it is compared and passed around but never reaches the system.
static const HANDLE MANEJADOR = reinterpret_cast<HANDLE>(0x1234);

static UINT f_tipo(const char* raiz) { d.raiz = raiz; return d.tipo; }
static HANDLE f_abre(const char* ruta, DWORD acceso)
{
    d.ruta = ruta; d.acceso = acceso;
    return d.abre ? MANEJADOR : INVALID_HANDLE_VALUE;
}
// The device codes eject sends are the system's own, as its headers define them.
static_assert(CTL_BLOQUEA == FSCTL_LOCK_VOLUME, "FSCTL_LOCK_VOLUME");
static_assert(CTL_DESMONTA == FSCTL_DISMOUNT_VOLUME, "FSCTL_DISMOUNT_VOLUME");
static_assert(CTL_PERMITE_RETIRO == IOCTL_STORAGE_MEDIA_REMOVAL, "IOCTL_STORAGE_MEDIA_REMOVAL");
static_assert(CTL_EXPULSA == IOCTL_STORAGE_EJECT_MEDIA, "IOCTL_STORAGE_EJECT_MEDIA");

// This table's open function takes no access mode, so 0 is passed just to share f_abre.
static HANDLE f_abre_volumen(const char* ruta) { return f_abre(ruta, 0); }
static BOOL f_control(HANDLE h, DWORD codigo, void* entrada, DWORD largo)
{
    EXPECT_EQ(MANEJADOR, h);
    d.controles.push_back(codigo);
    switch (codigo) {
    // Counts first and compares afterwards: with two planned failures, attempts 1 and 2 return
    // false and attempt 3 is the first that succeeds.
    case CTL_BLOQUEA: return ++d.bloqueos > d.bloqueos_fallidos;
    case CTL_DESMONTA: return d.desmonta;
    case CTL_PERMITE_RETIRO:
        // The request carries a single byte, and 0 in it means that removal is no longer
        // prevented.
        EXPECT_EQ(1u, largo);
        EXPECT_EQ(0, *static_cast<BYTE*>(entrada));
        return d.permite;
    case CTL_EXPULSA: return d.expulsa;
    }
    return FALSE;
}
// Notes the call even when the planned result is a failure, so a close that fails still counts as
// made.
static BOOL f_cierra(HANDLE) { d.cerrado = true; return d.cierra; }
static void f_pausa(DWORD ms) { EXPECT_EQ(500u, ms); ++d.pausas; }
static DWORD f_error() { return d.error; }
static BOOL f_descarga(HANDLE) { return d.descarga; }

// The functions are matched to the table's fields by position, so their order here must follow the
// order of the structure.
static const dispositivo_ops FALSO = {f_tipo, f_abre, f_control, f_cierra, f_pausa, f_error};
static const volumen_ops FALSO_VOLUMEN = {f_abre_volumen, f_descarga, f_cierra, f_error};

TEST(Flush, DescargaElVolumenDelDirectorio)
{
    std::string mensaje;
    d = {};
    EXPECT_EQ(0, descarga_volumen('C', FALSO_VOLUMEN, mensaje));
    EXPECT_EQ("\\\\.\\C:", d.ruta);
    EXPECT_EQ("", mensaje);
    EXPECT_TRUE(d.cerrado);

    d = {}; d.abre = false; d.error = 5;
    EXPECT_EQ(1, descarga_volumen('C', FALSO_VOLUMEN, mensaje));
    EXPECT_EQ("FLUSH Error \\\\.\\C: (5)\n", mensaje);

    d = {}; d.descarga = false; d.error = 1;
    // The message of the previous case is still in mensaje; the comparison below therefore also
    // proves that it is replaced and not added to.
    EXPECT_EQ(1, descarga_volumen('\\', FALSO_VOLUMEN, mensaje));   // a network path
    EXPECT_EQ("FLUSH Error \\\\.\\\\: (1)\n", mensaje);
    EXPECT_TRUE(d.cerrado);
}

// Three endings are possible. A complete run reports a dismounted disk. If only the permission or
// the ejection fails, the disk is already dismounted and may be taken out by hand. Any other
// failure, even one when closing, ends with the error line.
TEST(Eject, MensajesSegunLoQuePasa)
{
    struct caso {
        const char* nombre;
        // The lambdas capture nothing, so they convert to this plain function pointer and change
        // the device they are given.
        void (*prepara)(dispositivo&);
        const char* salida;
    } casos[] = {
        {"expulsado", [](dispositivo&) {}, "Se desmonto disco e en forma segura.\n"},
        {"disco fijo", [](dispositivo& x) { x.tipo = DRIVE_FIXED; },
         "No se puede remover. Tipo de disco incorrecto.\nError al remover disco e.\n"},
        {"unidad de red", [](dispositivo& x) { x.tipo = DRIVE_REMOTE; },
         "No se puede remover. Tipo de disco incorrecto.\nError al remover disco e.\n"},
        {"no abre", [](dispositivo& x) { x.abre = false; x.error = 21; },
         "Error 21: CreateFile\nError al remover disco e.\n"},
        {"archivo abierto", [](dispositivo& x) { x.bloqueos_fallidos = 99; },
         "No se puede bloquear disco e:. Revise que no haya archivos abiertos.\nError al remover disco e.\n"},
        {"bloquea al tercer intento", [](dispositivo& x) { x.bloqueos_fallidos = 2; },
         "Se desmonto disco e en forma segura.\n"},
        {"no desmonta", [](dispositivo& x) { x.desmonta = false; },
         "No se puede desmontar drive e:. Revise que no haya archivos abiertos.\nError al remover disco e.\n"},
        {"no permite retiro", [](dispositivo& x) { x.permite = false; },
         "Se puede retirar el disco e en forma segura.\n"},
        {"no expulsa", [](dispositivo& x) { x.expulsa = false; },
         "Se puede retirar el disco e en forma segura.\n"},
        {"no cierra", [](dispositivo& x) { x.cierra = false; }, "Error al remover disco e.\n"},
        {"cd-rom", [](dispositivo& x) { x.tipo = DRIVE_CDROM; }, "Se desmonto disco e en forma segura.\n"},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        d = {};
        c.prepara(d);
        EXPECT_EQ(c.salida, expulsa_disco('e', FALSO));
        EXPECT_EQ("e:\\", d.raiz);
        if (d.tipo == DRIVE_REMOVABLE || d.tipo == DRIVE_CDROM) {
            EXPECT_EQ("\\\\.\\e:", d.ruta);
            // The handle is closed exactly when it was opened, whatever step failed in between.
            EXPECT_EQ(d.abre, d.cerrado);
            // A CD-ROM drive is opened for reading only; a removable disk needs writing as well.
            EXPECT_EQ(d.tipo == DRIVE_CDROM ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE, d.acceso);
        } else {
            // Other drive types are refused before anything is opened.
            EXPECT_EQ("", d.ruta);
        }
    }
}

TEST(Eject, VeinteIntentosDeBloqueoYNadaDesmontado)
{
    d = {};
    d.bloqueos_fallidos = 99;
    expulsa_disco('F', FALSO);
    EXPECT_EQ(20, d.bloqueos);
    EXPECT_EQ(20, d.pausas);   // a pause follows every failed attempt, the last one included
    // Only lock requests were sent: without the lock the volume is neither dismounted nor ejected.
    EXPECT_EQ(std::vector<DWORD>(20, CTL_BLOQUEA), d.controles);

    d = {};
    d.bloqueos_fallidos = 2;
    expulsa_disco('F', FALSO);
    EXPECT_EQ(2, d.pausas);
    // The order matters: the lock comes before the dismount, and removal is allowed before the
    // ejection is asked for.
    EXPECT_EQ((std::vector<DWORD>{CTL_BLOQUEA, CTL_BLOQUEA, CTL_BLOQUEA, CTL_DESMONTA, CTL_PERMITE_RETIRO, CTL_EXPULSA}),
              d.controles);
}
