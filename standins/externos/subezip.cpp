// TEST FIXTURE: subezip, the upload program that the stored upload command of the tests and the
// demo names. Never shipped.
//
//     subezip -u URL -k KEY [-q] FILE
//
// Sends the bytes of FILE with PUT to URL/<name of FILE, escaped>, with the header "X-Clave: KEY", and
// ends with 0 only when the server answered 2xx (1 for another answer, 2 when there was none or
// the file could not be read). Says what happened in one line, without the key; -q says nothing
// on success.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include "http_cliente.h"

static const char USO[] = "uso: subezip -u URL -k CLAVE [-q] ARCHIVO\n";

/// `texto` with every byte but a letter, a digit and - . _ ~ as %XX.
static std::string escapa(const char* texto)
{
    std::string r;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(texto); *p; ++p) {
        if (isalnum(*p) || strchr("-._~", *p)) {
            r += static_cast<char>(*p);
        } else {
            char x[4];
            snprintf(x, sizeof x, "%%%02X", *p);
            r += x;
        }
    }
    return r;
}

static bool lee_todo(const char* ruta, std::string& datos)
{
    FILE* f = fopen(ruta, "rb");
    if (!f)
        return false;
    char bloque[65536];
    size_t n;
    while ((n = fread(bloque, 1, sizeof bloque, f)) > 0)
        datos.append(bloque, n);
    const bool bien = !ferror(f);
    fclose(f);
    return bien;
}

int main(int argc, char** argv)
{
    const char *url = nullptr, *clave = nullptr, *archivo = nullptr;
    bool callado = false;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "-u") == 0 && i + 1 < argc)
            url = argv[++i];
        else if (strcmp(argv[i], "-k") == 0 && i + 1 < argc)
            clave = argv[++i];
        else if (strcmp(argv[i], "-q") == 0)
            callado = true;
        else
            archivo = argv[i];
    }
    if (!url || !clave || !archivo) {
        fputs(USO, stderr);
        return 2;
    }
    std::string datos;
    if (!lee_todo(archivo, datos)) {
        fprintf(stderr, "subezip: no se pudo leer %s\n", archivo);
        return 2;
    }
    const char* nombre = archivo;
    for (const char* p = archivo; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':')
            nombre = p + 1;
    std::string destino = url;
    if (destino.empty() || destino.back() != '/')
        destino += '/';
    respuesta_http r;
    if (!pide_http(destino + escapa(nombre), "PUT", datos, std::string("X-Clave: ") + clave + "\r\n", r)) {
        fprintf(stderr, "subezip: %s: sin respuesta (%s)\n", nombre, r.error.c_str());
        return 2;
    }
    const bool bien = r.estado >= 200 && r.estado < 300;
    if (!bien || !callado)
        fprintf(bien ? stdout : stderr, "subezip: %s %i\n", nombre, r.estado);
    return bien ? 0 : 1;
}
