// zapakc (stand-in): a ZIP archiver on libzip with the command-line words of ZAPAKC. This file
// reads the words (ordenes.cpp does the reading) and hands the order to the worker of its
// command, one file each; the exit codes are listed in zapakc.h.
//
//   ZAPAKC [words] zipfile [@list] [files...]
//
// An archive is never left half-written: libzip writes a new file beside it and puts it in place
// only when everything was written; extracted files are written under a temporary name first.
#include <cstdio>
#include <ctime>
#include "textos.h"
#include "zapakc_interno.h"

/// Each command and its worker.
struct trabajo {
    accion que;
    int (*hace)(orden_zapakc& o);
};

static const trabajo TRABAJOS[] = {
    {accion::AGREGA, agrega},   // agrega.cpp
    {accion::BORRA, borra},     // borra.cpp
    {accion::EXTRAE, extrae},   // extrae.cpp
    {accion::PRUEBA, prueba},   // extrae.cpp
    {accion::VISTA, vista},     // vista.cpp
    {accion::LISTA, lista},     // lista.cpp
};

static std::time_t medianoche_de_hoy()
{
    std::time_t t = std::time(nullptr);
    std::tm l = *localtime(&t);
    l.tm_hour = l.tm_min = l.tm_sec = 0;
    return mktime(&l);
}

int main(int argc, char** argv)
{
    orden_zapakc o;
    std::string mensaje;
    int codigo = lee_palabras(argc - 1, argv + 1, medianoche_de_hoy(), o, mensaje);
    if (codigo) {
        fputs(mensaje.c_str(), stdout);
        return codigo;
    }
    if (o.que == accion::LICENCIA) {
        fputs(txt::LICENCIA, stdout);
        return 0;
    }
    if (o.que != accion::LISTA && o.archivo.empty()) {
        fputs(txt::SIN_ARCHIVO, stdout);
        return SALIDA_PALABRA_MALA;
    }
    for (const trabajo& t : TRABAJOS) {
        if (t.que == o.que) {
            codigo = t.hace(o);
            break;
        }
    }
    fflush(stdout);
    return codigo;
}
