// pregunta: recupera's console yes/no prompt on its own, for the end-to-end tests that type keys
// into it through a pseudo-terminal. Prints the prompt for the text given, then "respuesta=S" or
// "respuesta=N"; the exit code is 1 for yes.
#include <cstdio>
#include "consola.h"

int main(int argc, char** argv)
{
    const bool si = pregunta_sn(argc > 1 ? argv[1] : "Seguir");
    printf("respuesta=%c\n", si ? 'S' : 'N');
    return si ? 1 : 0;
}
