// unicmd: runs one command line through the command interpreter and waits for it, refusing to
// start while another unicmd runs in the same directory (any user, any case of the path).
//
//   UNICMD [programa] [parametros]*
//
// The guard is a named mutex in the global namespace whose name holds the current directory;
// its existence alone is the signal: it is never waited on. Exit code: the interpreter's, or 1
// when refused, without arguments or when the interpreter could not be started.
#include <conio.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <windows.h>
#include "corre_y_espera.h"
#include "instancia.h"

static const char YA_CORRE[] = "El programa ya se esta ejecutando.\nEspere a que termine antes de ejecutarlo de nuevo.\n\n";
static const char USO[] = "UNICMD [programa] [parametros]*\n";
static const char NO_EJECUTA[] = "No se puedo ejecutar (error %d)\n";
static const char PRESIONE[] = "Presione cualquier tecla para continuar.\n";

static int espera_tecla_y_sal()
{
    fputs(PRESIONE, stdout);
    fflush(stdout);
    _getch();
    return 1;
}

/// COMSPEC, or the system's own interpreter when it is not set.
static std::string interprete()
{
    const char* comspec = getenv("COMSPEC");
    if (comspec && *comspec)
        return comspec;
    return (LOBYTE(LOWORD(GetVersion())) >= 5) ? "CMD.EXE" : "COMMAND.COM";
}

int main(int argc, char** argv)
{
    char directorio[MAX_PATH + 1] = "";
    GetCurrentDirectoryA(sizeof directorio, directorio);
    HANDLE guardia = CreateMutexA(NULL, FALSE, nombre_instancia(directorio).c_str());
    const bool ya_existia = guardia != NULL && GetLastError() == ERROR_ALREADY_EXISTS;

    int codigo;
    if (ya_existia) {
        fputs(YA_CORRE, stdout);
        codigo = espera_tecla_y_sal();
    } else if (argc < 2) {
        fputs(USO, stdout);
        codigo = espera_tecla_y_sal();
    } else {
        const std::string linea = interprete() + " /e:3072 /c " + cola_comando(GetCommandLineA());
        unsigned long salida = 1;
        if (const unsigned long error = corre_y_espera(nullptr, linea, &salida)) {
            printf(NO_EJECUTA, static_cast<int>(error));
            codigo = espera_tecla_y_sal();
        } else {
            codigo = static_cast<int>(salida);
        }
    }
    if (guardia)
        CloseHandle(guardia);
    return codigo;
}
