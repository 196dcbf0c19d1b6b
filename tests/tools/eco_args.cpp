// eco_args: appends its raw command line and a line end to the file named by the environment
// variable ECO_ARGS (default eco_args.txt), then exits with the code in ECO_CODIGO (default 0).
// A stand-in for an interpreter or a program whose exact command line a test wants to see.
#include <cstdio>
#include <cstdlib>
#include <windows.h>

int main()
{
    const char* archivo = getenv("ECO_ARGS");
    FILE* f = fopen(archivo ? archivo : "eco_args.txt", "ab");
    if (f) {
        fprintf(f, "%s\n", GetCommandLineA());
        fclose(f);
    }
    const char* codigo = getenv("ECO_CODIGO");
    return codigo ? atoi(codigo) : 0;
}
