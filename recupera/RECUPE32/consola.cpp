// recupera: pause and confirmation.
#include "consola.h"
#include <conio.h>
#include <cstdio>
#include <windows.h>

static const char PRESIONE[] = "Presione cualquier tecla para continuar...";

void pausa()
{
    fputs(PRESIONE, stdout);
    fflush(stdout);
    _getch();
    fputs("\n\n", stdout);
    fflush(stdout);
}

bool confirma(const char* titulo, const char* pregunta)
{
    fflush(stdout);
    return MessageBoxA(GetConsoleWindow(), pregunta, titulo, MB_ICONQUESTION | MB_YESNO) == IDYES;
}
