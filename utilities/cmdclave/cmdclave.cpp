// cmdclave: asks for a key at the keyboard and opens a command prompt in the same console only
// when it equals the key given on the command line (compared exactly, case-sensitively).
//
//   cmdclave <clave>
//
// Exit code 0 when the command prompt was started, 1 on a wrong key, without an argument or when
// the prompt could not be started. There is no second try.
#include <conio.h>
#include <cstdio>
#include <string>
#include <windows.h>
#include "clave.h"

static const char USO1[] = "CMDCLAVE - pide clave para entrar a CMD\n";
static const char USO2[] = "%s [clave numerica de hasta 14 digitos]\n";
static const char PRESIONE[] = "\nPresione cualquier tecla...\n";
static const char PIDE[] = "Clave: ";
static const char INCORRECTA[] = "Clave incorrecta\n";
static const char NO_INICIA[] = "No se pudo iniciar cmd.exe\n";

static int tecla() { return _getch(); }
static void eco(const char* texto) { fputs(texto, stdout); fflush(stdout); }

static int espera_tecla_y_sal()
{
    fputs(PRESIONE, stdout);
    fflush(stdout);
    _getch();
    return 1;
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        fputs(USO1, stdout);
        printf(USO2, argv[0]);
        return espera_tecla_y_sal();
    }
    eco(PIDE);
    const std::string clave = lee_clave(tecla, eco);
    eco("\n");
    if (clave != argv[1]) {
        fputs(INCORRECTA, stdout);
        return espera_tecla_y_sal();
    }
    char linea[] = "cmd.exe";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(NULL, linea, NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi)) {
        fputs(NO_INICIA, stdout);
        return 1;
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return 0;
}
