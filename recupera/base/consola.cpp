// recupera: the record of console and system functions in use, and the small dialogues every
// menu command uses, written over it.
#include "consola.h"
#include <cctype>
#include <cstdio>

// Wraps the console record in small dialogues that flush stdout before handing over to it, so that
// buffered text is on the screen before the program waits for an answer.
static const char PRESIONE[] = "Presione cualquier tecla para continuar...";
static const char PREGUNTA_SN[] = "%s? [s/n]: ";
static const char NO_ELEVA[] = "No se pudo correr DORODEVO con derechos de administrador.\n"
                               "Continuando ejecucion con derechos limitados.";

void pausa()
{
    fputs(PRESIONE, stdout);
    fflush(stdout);
    plat().tecla();
    fputs("\n\n", stdout);
    fflush(stdout);
}

bool confirma(const char* titulo, const char* pregunta)
{
    fflush(stdout);
    return plat().confirma(titulo, pregunta);
}

int lee_tecla()
{
    fflush(stdout);
    int c = lee_codigo(plat());
    // toupper is defined only for unsigned char values and EOF; larger codes and -1 pass
    // unchanged.
    if (c >= 0 && c < 256)
        c = toupper(static_cast<unsigned char>(c));
    if (c >= 0x20 && c < 0x7f) {
        // The backspace puts the key over the previous cell: after "x" then "s", only "S" remains.
        printf("\b%c", c);
        fflush(stdout);
    }
    return c;
}

bool pregunta_sn(const char* texto)
{
    printf(PREGUNTA_SN, texto);
    int c;
    // -1 also ends the loop and counts as no.
    do
        c = lee_tecla();
    while (c != 'S' && c != 'N' && c != -1);
    fputs("\n", stdout);
    fflush(stdout);
    return c == 'S';
}

void eleva()
{
    if (!plat().eleva())
        plat().aviso(GetDesktopWindow(), NO_ELEVA, "", MB_OK);
}
