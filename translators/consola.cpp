// zapak and unzapak: the console and process services behind the shared core.
#include <conio.h>
#include <cstdio>
#include <cstdlib>
#include <windows.h>
#include "corre_y_espera.h"
#include "traductor.h"

static void escribe(const char* texto)
{
    fputs(texto, stdout);
}

/// One code of a key without echo (_getch): a function or cursor key gives two.
static int tecla()
{
    fflush(stdout);
    return _getch();
}

static bool existe(const std::string& ruta)
{
    const DWORD a = GetFileAttributesA(ruta.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

/// Starts ZAPAKC in this console with the standard handles, environment and current directory,
/// and waits for it without a time limit.
static unsigned long arranca(const std::string& programa, const std::string& linea, unsigned long* codigo)
{
    return corre_y_espera(programa.c_str(), linea, codigo);
}

static unsigned long lanza(const std::string& linea, unsigned long* codigo)
{
    return busca_y_lanza(linea, getenv("PATH"), existe, arranca, codigo);
}

const plataforma plataforma_windows = {.escribe = escribe, .tecla = tecla, .lanza = lanza};

int corre_en_consola(const traductor& t, int argc, char** argv)
{
    const int codigo = corre_traductor(t, argc - 1, argv + 1, plataforma_windows);
    fflush(stdout);
    return codigo;
}
