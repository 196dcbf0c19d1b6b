// recupera: the record of console and system functions in use, and the small dialogues every
// menu command uses, written over it.
#include "consola.h"
#include <cctype>
#include <cstdio>
#include "codigo_extendido.h"

static const char PRESIONE[] = "Presione cualquier tecla para continuar...";
static const char PREGUNTA_SN[] = "%s? [s/n]: ";

static const plataforma* en_uso = &plataforma_windows;

const plataforma& plat()
{
    return *en_uso;
}

void usa_plataforma(const plataforma* p)
{
    en_uso = p ? p : &plataforma_windows;
}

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
    int c = plat().tecla();
    if (c == 0 || c == 0xE0)
        return codigo_extendido(plat().tecla());   // a function or grey key: never a letter
    if (c >= 0 && c < 256)
        c = toupper(static_cast<unsigned char>(c));
    if (c >= 0x20 && c < 0x7f) {
        printf("\b%c", c);
        fflush(stdout);
    }
    return c;
}

bool pregunta_sn(const char* texto)
{
    printf(PREGUNTA_SN, texto);
    int c;
    do
        c = lee_tecla();
    while (c != 'S' && c != 'N' && c != -1);
    fputs("\n", stdout);
    fflush(stdout);
    return c == 'S';
}
