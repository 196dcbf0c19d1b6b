// vexo: the walks of the views over the links of a data file (recorridos.cpp): a chain of
// links, a tree by levels, the records in file order; and the lines that say where a walk
// could not go on. The links come from a file that may be damaged: every walk checks them.
#pragma once
#include <cstddef>
#include <cstdio>
#include <functional>
#include "datos.h"
#include "escritor.h"
#include "plataforma.h"

/// "Enlace no valido a <archivo>: <offset>" on its line: the link reads no record of its file.
void linea_enlace_malo(FILE* salida, const char* archivo, long desplazamiento);
void linea_enlace_malo(escritor& salida, const char* archivo, long desplazamiento);

/// "Enlaces en ciclo en <archivo>: ..." on its line: a walk stopped after `visitados` records.
void linea_ciclo(FILE* salida, const char* archivo, long visitados);
void linea_ciclo(escritor& salida, const char* archivo, long visitados);

/// A chain of links through one file (a bucket's accounts, an account's lines, a free list, a
/// recipe's lines), for sigue_cadena.
struct cadena {
    archivo_datos* archivo;
    size_t largo;          ///< bytes of one record
    size_t cabecera;       ///< bytes before the first record
    long visitados = 0;    ///< records read along the chain so far
};

/// True when the chain may read the record at `desplazamiento`. Otherwise one line says why
/// (the link reads no whole record, or the chain has already read as many records as the file
/// holds, so that its links go round in a cycle) and the chain must end there.
bool sigue_cadena(FILE* salida, cadena& c, long desplazamiento);

/// What a tree view did with one node (recorre_arbol_vista).
struct nodo_visto {
    long her;           ///< where the node's level goes on, -1 where it ends
    long hijos;         ///< the level to walk under the node now, -1 for none
    bool tecla_leida;   ///< a key was read on the node (a node not shown reads none)...
    int tecla;          ///< ...and this was the key
};

/// Walks the tree of `largo`-byte records of `a` from its root at offset 0, level by level with a
/// stack of its own, so that no depth of the tree can exhaust the program's stack (out of memory:
/// std::bad_alloc). `visita(offset, indentation)` reads the node there and shows it. A level ends
/// at -1 or once the key read on one of its nodes was Esc; an Esc ends that level only. The
/// links come from a file that may be damaged: a link that reads no record (enlace_al_dia: the
/// file as it is now) ends its level with one line that says so (indented when `sangra`), and
/// once the walk has visited as many nodes as the file holds records it stops with one line (more
/// would mean that the links form a cycle).
void recorre_arbol_vista(FILE* salida, archivo_datos& a, size_t largo, bool sangra,
                         const std::function<nodo_visto(long, int)>& visita);
/// The same walk for a view that prints through an escritor (the walk's own lines go there too).
void recorre_arbol_vista(escritor& salida, archivo_datos& a, size_t largo, bool sangra,
                         const std::function<nodo_visto(long, int)>& visita);

/// Walks the records of `a` in file order from where it stands to its end, each of `largo` bytes
/// read into `registro` (a read error is "Error al leer" at the caller's `linea`).
/// `visita(offset)` shows the record read from that offset and gives the key read on it
/// (TECLA_NINGUNA for a record it does not show); the walk ends after a key Esc. Returns the
/// records read.
template <typename F>
long recorre_en_orden(archivo_datos& a, unsigned char* registro, size_t largo, int linea, F&& visita)
{
    long leidos = 0;
    int tecla = TECLA_NINGUNA;
    while (tecla != TECLA_ESC) {
        const long propio = a.posicion;
        if (!lee_siguiente(a, registro, largo, linea))
            break;
        ++leidos;
        tecla = visita(propio);
    }
    return leidos;
}
