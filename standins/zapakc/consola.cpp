// zapakc (stand-in): the console. What the commands write goes to standard output, paged on
// -MORE; a password is typed without echo after a prompt written on the console itself, so that
// the prompt shows while standard output is redirected.
#include <conio.h>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "textos.h"
#include "zapakc_interno.h"

static bool paginando = false;
static int lineas_escritas = 0;

void pagina_salida(bool si)
{
    paginando = si;
}

void escribe(const char* formato, ...)
{
    va_list a;
    va_start(a, formato);
    vprintf(formato, a);
    va_end(a);
    if (paginando && std::strchr(formato, '\n') && ++lineas_escritas >= 22) {
        fputs(txt::MAS, stdout);
        fflush(stdout);
        _getch();
        fputs(txt::BORRA_MAS, stdout);
        lineas_escritas = 0;
    }
}

/// Writes a prompt on the console itself, so that it shows while standard output is redirected.
static void avisa_en_consola(const char* aviso)
{
    HANDLE h = CreateFileA("CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        fputs(aviso, stdout);
        fflush(stdout);
        return;
    }
    DWORD n;
    WriteFile(h, aviso, static_cast<DWORD>(strlen(aviso)), &n, nullptr);
    CloseHandle(h);
}

/// Keys typed without echo until Enter; the end of input ends it too.
static std::string lee_oculto(const char* aviso)
{
    fflush(stdout);
    avisa_en_consola(aviso);
    std::string s;
    for (;;) {
        const int k = _getch();
        if (k == '\r' || k == '\n' || k < 0)
            break;
        if (k == 0 || k == 0xE0) {
            _getch();
        } else if (k == 8) {
            if (!s.empty())
                s.pop_back();
        } else {
            s += static_cast<char>(k);
        }
    }
    avisa_en_consola("\n");
    return s;
}

std::string lee_linea(const char* aviso)
{
    fputs(aviso, stdout);
    fflush(stdout);
    char b[512] = "";
    if (!fgets(b, sizeof b, stdin))
        return "";
    b[strcspn(b, "\r\n")] = 0;
    return b;
}

int pide_clave(orden_zapakc& o, bool confirma)
{
    if (!o.cifra || !o.clave.empty())
        return 0;
    o.clave = lee_oculto(txt::PIDE_CLAVE);
    if (o.clave.empty()) {
        escribe(txt::CLAVE_VACIA);
        return confirma ? SALIDA_PALABRA_MALA : SALIDA_CLAVE;
    }
    if (confirma && lee_oculto(txt::CONFIRMA_CLAVE) != o.clave) {
        escribe(txt::CLAVES_DISTINTAS);
        return SALIDA_PALABRA_MALA;
    }
    return 0;
}
