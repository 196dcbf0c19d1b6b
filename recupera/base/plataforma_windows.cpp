// recupera: the console record of a real run: message boxes owned by the console window, keys
// through _getch, commands through _spawnl and system(), the maker's dialogs, the console's
// control handler, GetTickCount64, the maker's restart with administrator rights and the lookup
// of the taskbar. The main window is not here: the program puts it in
// (recupera.cpp), so that what links this record does not link the window.
#include <conio.h>
#include <cstdlib>
#include <process.h>
#include "consola.h"
#include "estado.h"
#include "qvuser32.h"
#include "zolmet32.h"

static bool confirma_windows(const char* titulo, const char* pregunta)
{
    return MessageBoxA(GetConsoleWindow(), pregunta, titulo, MB_ICONQUESTION | MB_YESNO) == IDYES;
}

static int tecla_windows()
{
    return _getch();
}

static int corre_windows(const char* programa, const char* argumento)
{
    return static_cast<int>(_spawnl(_P_WAIT, programa, programa, argumento, static_cast<const char*>(nullptr)));
}

static int sistema_windows(const char* orden)
{
    fflush(stdout);
    return system(orden);
}

static int aviso_windows(HWND dueno, const char* texto, const char* titulo, unsigned tipo)
{
    return MessageBoxA(dueno, texto, titulo, tipo);
}

static bool autoriza_windows(const char* titulo)
{
    const RECT vacio = {0, 0, 0, 0};
    return verifica_autorizacion(GetConsoleWindow(), &config_registro, &vacio, -1, NIVEL_RECUPERA, titulo) != 0;
}

static double numero_windows(const char* titulo, short digitos, short decimales, short oculta, short r1, int r2)
{
    const RECT vacio = {0, 0, 0, 0};
    return calculadora(GetConsoleWindow(), titulo, 0.0, digitos, decimales, oculta, r1, r2, nullptr, &vacio, -1);
}

static bool linea_windows(const char* indicacion, char* buffer, int largo)
{
    fflush(stdout);
    return lee_string(indicacion, buffer, largo) != 0;
}

static void abre_windows(const char* programa, const char* parametros)
{
    if (HANDLE p = RunShell("open", 5, programa, parametros))
        CloseHandle(p);
}

static void oculta_consola_windows()
{
    if (HWND consola = GetConsoleWindow())
        ShowWindow(consola, SW_HIDE);
}

[[noreturn]] static void sale_windows(int codigo)
{
    fflush(stdout);
    exit(codigo);
}

/// What runs when the console interrupts the program (al_interrumpir), or null.
static void (*volatile accion_interrupcion)() = nullptr;

/// The console's control handler: the system runs it in a thread of its own.
static BOOL WINAPI control_consola(DWORD evento)
{
    void (*accion)() = accion_interrupcion;
    if (accion && (evento == CTRL_C_EVENT || evento == CTRL_BREAK_EVENT || evento == CTRL_CLOSE_EVENT ||
                   evento == CTRL_LOGOFF_EVENT || evento == CTRL_SHUTDOWN_EVENT))
        accion();
    return FALSE;   // the next handler, the system's own, ends the program
}

static void al_interrumpir_windows(void (*accion)())
{
    if (accion) {
        accion_interrupcion = accion;
        SetConsoleCtrlHandler(control_consola, TRUE);
    } else {
        SetConsoleCtrlHandler(control_consola, FALSE);
        accion_interrupcion = nullptr;
    }
}

static unsigned long long milisegundos_windows()
{
    return GetTickCount64();
}

static bool eleva_windows()
{
    if (IsUserAdmin())
        return true;
    if (HANDLE copia = RunElevated(nullptr, "")) {
        CloseHandle(copia);
        fflush(stdout);
        ExitProcess(0);
    }
    return false;
}

static bool hay_barra_tareas_windows()
{
    static const bool hay = FindWindowA("Shell_TrayWnd", NULL) != NULL;
    return hay;
}

const plataforma plataforma_windows = {
    .tecla = tecla_windows,
    .confirma = confirma_windows,
    .aviso = aviso_windows,
    .linea = linea_windows,
    .autoriza = autoriza_windows,
    .numero = numero_windows,
    .ventana = nullptr,
    .oculta_consola = oculta_consola_windows,
    .corre = corre_windows,
    .sistema = sistema_windows,
    .abre = abre_windows,
    .sale = sale_windows,
    .al_interrumpir = al_interrumpir_windows,
    .milisegundos = milisegundos_windows,
    .eleva = eleva_windows,
    .hay_barra_tareas = hay_barra_tareas_windows,
};
