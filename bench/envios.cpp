// envios: the two halves of bench/subida_bench.py (never a test). Prints seconds.
//   envios recupera DIR          sube_respaldos of every package in DIR, as recupera sends them
//                                (rename, the upload command through the interpreter, rename
//                                back, the journal), the question answered Yes
//   envios directo URL KEY DIR   the same files sent by one plain HTTP client loop in this
//                                process: what this machine's loopback and server allow
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <windows.h>
#include "consola.h"
#include "falla.h"
#include "http_cliente.h"
#include "subida.h"

static double ahora()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

static int directo(const char* url, const char* clave, const std::string& dir)
{
    WIN32_FIND_DATAA e;
    HANDLE h = FindFirstFileA((dir + "\\*.Z*").c_str(), &e);
    if (h == INVALID_HANDLE_VALUE)
        return 1;
    do {
        FILE* f = fopen((dir + "\\" + e.cFileName).c_str(), "rb");
        if (!f)
            return 1;
        std::string datos(e.nFileSizeLow, '\0');
        const size_t leidos = fread(&datos[0], 1, datos.size(), f);
        fclose(f);
        datos.resize(leidos);
        respuesta_http r;
        if (!pide_http(std::string(url) + "/" + e.cFileName + ".directo", "PUT", datos,
                       std::string("X-Clave: ") + clave + "\r\n", r) || r.estado / 100 != 2)
            return 1;
    } while (FindNextFileA(h, &e));
    FindClose(h);
    return 0;
}

int main(int argc, char** argv)
{
    const double inicio = ahora();
    int r = 2;
    if (argc == 3 && strcmp(argv[1], "recupera") == 0) {
        plataforma p = plataforma_windows;
        p.tecla = [] { return static_cast<int>('S'); };   // "Enviar %i archivos": yes
        usa_plataforma(&p);
        try {
            sube_respaldos(argv[2], false, false, false, "*");
            r = 0;
        } catch (const falla_fatal& f) {
            fprintf(stderr, "%s\n", f.mensaje.c_str());
            r = 1;
        }
    } else if (argc == 5 && strcmp(argv[1], "directo") == 0) {
        r = directo(argv[2], argv[3], argv[4]);
    } else {
        fputs("uso: envios recupera DIR | envios directo URL CLAVE DIR\n", stderr);
        return 2;
    }
    fprintf(stderr, "segundos %.3f\n", ahora() - inicio);
    return r;
}
