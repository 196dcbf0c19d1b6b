// vexo: the walks of the views over the links of a data file (recorridos.cpp): a chain of
// links, a tree by levels, the records in file order; and the lines that say where a walk
// could not go on. The links come from a file that may be damaged: every walk checks them.
#pragma once
#include <cstddef>
#include <cstdio>
#include <functional>
#include <vector>
#include "datos.h"
#include "escritor.h"
#include "plataforma.h"

/// "Enlace no valido a <archivo>: <offset>" on its line: the link reads no record of its file.
void linea_enlace_malo(escritor& salida, const char* archivo, long desplazamiento);

/// "Enlaces en ciclo en <archivo>: ..." on its line: a walk stopped after `visitados` records.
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
bool sigue_cadena(escritor& salida, cadena& c, long desplazamiento);

/// What a tree view did with one node (recorre_arbol_vista).
struct nodo_visto {
    long her;           ///< where the node's level goes on, -1 where it ends
    long hijos;         ///< the level to walk under the node now, -1 for none
    bool tecla_leida;   ///< a key was read on the node (a node not shown reads none)...
    int tecla;          ///< ...and this was the key
};

/// One level of a tree walk: where it goes on, its indentation and the last key read on it.
struct nivel_arbol {
    long desplazamiento;
    int sangria;
    int ultima_tecla;
};

/// Walks the tree of `largo`-byte records of `a` from its root at offset 0, level by level with a
/// stack of its own, so that no depth of the tree can exhaust the program's stack (out of memory:
/// std::bad_alloc). `visita(offset, indentation)` reads the node there, shows it and says what it
/// did (nodo_visto). A level ends at -1 or once the key read on one of its nodes was Esc (an Esc
/// ends that level only), and `avisos.fin_de_nivel()` is called as each level ends, the root's
/// too. The links come from a file that may be damaged, and are measured as `medida` says: a
/// link that reads no record ends its level after `avisos.enlace_malo(offset, indentation)`, and
/// once the walk has visited as many nodes as the file holds records (more would mean that the
/// links form a cycle) it stops after `avisos.ciclo(visited)`, leaving the levels it was in.
template <typename V, typename A>
void recorre_niveles(archivo_datos& a, size_t largo, medida_enlace medida, V&& visita, A&& avisos)
{
    long visitados = 0;
    std::vector<nivel_arbol> niveles = {{0, 0, 0}};
    while (!niveles.empty()) {
        nivel_arbol& n = niveles.back();
        if (n.desplazamiento == -1 || n.ultima_tecla == TECLA_ESC) {
            niveles.pop_back();
            avisos.fin_de_nivel();
            continue;
        }
        if (!enlace_medido(a, n.desplazamiento, largo, medida)) {
            avisos.enlace_malo(n.desplazamiento, n.sangria);
            niveles.pop_back();
            avisos.fin_de_nivel();
            continue;
        }
        // The file measured now, which may have shrunk since the walk began: never fewer visits
        // than the records it holds, however it changed.
        if (visitados >= registros_en(a, largo)) {
            avisos.ciclo(visitados);
            return;
        }
        ++visitados;
        const int sangria = n.sangria;
        const nodo_visto v = visita(n.desplazamiento, sangria);
        n.desplazamiento = v.her;
        if (v.tecla_leida)
            n.ultima_tecla = v.tecla;
        if (v.tecla_leida && v.tecla != TECLA_ESC && v.hijos != -1)
            niveles.push_back({v.hijos, sangria + 2, 0});   // n is not used past this point
    }
}

/// The walk of a tree view, which prints through an escritor: a link that reads no record (the
/// file as it is now) ends its level with one line that says so (indented when `sangra`), a
/// cycle stops the walk with one line.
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
