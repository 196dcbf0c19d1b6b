// eco_zapakc: a double of ZAPAKC. Appends its raw command line and a line end to the file named by
// ECO_ARGS (default eco_args.txt) and, when ECO_PROGRAMA is set, its own program file's name to
// that file (full path); exits with the code in ECO_CODIGO (default 0; any 32-bit value, so that
// it can also end as a crashed process would, e.g. 0xC0000005).
#include <cstdio>
#include <cstdlib>
#include <windows.h>

static void anota(const char* archivo, const char* texto)
{
    FILE* f = fopen(archivo, "ab");
    if (f) {
        fprintf(f, "%s\n", texto);
        fclose(f);
    }
}

int main()
{
    const char* args = getenv("ECO_ARGS");
    anota(args ? args : "eco_args.txt", GetCommandLineA());
    if (const char* programa = getenv("ECO_PROGRAMA")) {
        char nombre[MAX_PATH] = "";
        GetModuleFileNameA(NULL, nombre, sizeof nombre);
        anota(programa, nombre);
    }
    const char* codigo = getenv("ECO_CODIGO");
    fflush(NULL);
    ExitProcess(codigo ? static_cast<UINT>(strtoul(codigo, nullptr, 0)) : 0);
}
