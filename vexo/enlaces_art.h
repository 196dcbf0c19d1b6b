// vexo: what the links into "art.dta" and from it say, read once for the views that show them
// and for the export (enlaces_art.cpp): an article's price record in "cost.dta", the node a link
// names (a key of "ff.ff", an item of a box, a recipe line, an account's line), the article an
// accumulator of the sales stands beside, and what a recipe line names. A link comes from a
// file that may be damaged: each function checks it before it reads, against the file as it is
// now (AL_DIA, the views) or its size when it was opened (AL_ABRIR, the export).
#pragma once
#include "datos.h"
#include "registros.h"

/// The price record that the article's `hij` names in "cost.dta", decoded into `c`; false when
/// the link reads no record.
bool lee_precio(archivo_datos& cost, const art_dta& a, medida_enlace medida, cost_dta& c);

/// The node of "art.dta" at `dir`, decoded into `nodo`; false when the link reads none.
bool lee_nodo(archivo_datos& art, long dir, medida_enlace medida, art_dta& nodo);

/// What a key of "ff.ff" names in "art.dta".
enum estado_tecla_ff {
    TECLA_SIN_ARTICULO,   ///< its type names no node, or there is no "art.dta" to read it in
    TECLA_LIGADA,         ///< the node's name is in `nombre`
    TECLA_ENLACE_MALO     ///< its `dira` reads no node
};
/// The node the key `t` names, its name into `nombre` (empty unless TECLA_LIGADA).
estado_tecla_ff articulo_de_tecla(archivo_datos& art, const tecla_ff& t, medida_enlace medida,
                                  char (&nombre)[ART_LARGO_NOMBRE + 1]);

/// Whether an accumulator and the node beside it name the same article: their names agree from
/// their second byte on (the first is the deleted mark of either).
bool mismo_articulo(const acumula& a, const art_dta& nodo);

/// What a recipe line of "rela.dta" names with its `dir`.
enum destino_linea {
    LINEA_SIN_DESTINO,   ///< -1: nothing
    LINEA_INVENTARIO,    ///< an item of the station's inventory "<station>.jnv"
    LINEA_ARTICULO       ///< a node of "art.dta"
};
destino_linea destino_de(const rela_dta& l);
