// eject: locks and dismounts a removable disk or optical disc and asks the drive to eject it.
//
//   eject <letra de disco>
//
// Only the first character of the argument is used. Exit code is always 0: the outcome is
// told by the messages (the maintenance console reads the screen, not the code).
#include <cstdio>
#include <windows.h>
#include "expulsa.h"

static const char USO[] = "Forma de uso: Eject <letra de disco>\n\n";

static HANDLE abre(const char* ruta, DWORD acceso)
{
    return CreateFileA(ruta, acceso, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
}
static BOOL control(HANDLE h, DWORD codigo, void* entrada, DWORD largo)
{
    DWORD devueltos = 0;
    return DeviceIoControl(h, codigo, entrada, largo, NULL, 0, &devueltos, NULL);
}
static UINT tipo_unidad(const char* raiz) { return GetDriveTypeA(raiz); }
static BOOL cierra(HANDLE h) { return CloseHandle(h); }
static void pausa(DWORD milisegundos) { Sleep(milisegundos); }
static DWORD ultimo_error() { return GetLastError(); }

static const dispositivo_ops WINDOWS = {tipo_unidad, abre, control, cierra, pausa, ultimo_error};

int main(int argc, char** argv)
{
    if (argc != 2 || argv[1][0] == '\0') {
        fputs(USO, stdout);
        return 0;
    }
    fputs(expulsa_disco(argv[1][0], WINDOWS).c_str(), stdout);
    return 0;
}
