// vexo: the modifier boxes "<n>.caw" decoded (cajas.cpp), for the view that shows them and for the
// export: the header, a division box's key, and each item with what is wrong with it against the
// node of "art.dta" it is bound to. The file is read in order from where it stands.
#pragma once
#include <cstdint>
#include "datos.h"
#include "registros.h"

/// The header of a box.
struct cabeza_caja {
    int16_t items;   ///< items that follow; -1: the box lists a division's articles (its key follows)
    int16_t color, par_1, par_2;
};

/// What an item's link into "art.dta" says.
enum estado_item {
    ITEM_SIN_REVISAR,   ///< no link (-1), or no "art.dta" to check it against
    ITEM_BIEN,          ///< the node it names has the item's name
    ITEM_ENLACE_MALO,   ///< the link reads no node
    ITEM_DISTINTO       ///< the node has another name (`nombre_articulo`)
};

/// One item of a box, decoded and checked.
struct item_caja {
    long posicion;   ///< its offset in the file
    char nombre[ITEM_LARGO_NOMBRE + 1];
    int32_t articulo;
    double valor_1, valor_2;
    estado_item estado;
    char nombre_articulo[ART_LARGO_NOMBRE + 1];   ///< ITEM_DISTINTO: the node's own name
};

/// The header; false when the file does not hold it whole.
bool lee_cabeza_caja(archivo_datos& caw, cabeza_caja& c);

/// A division box's key, right after the header; false when the file does not hold it.
bool lee_clave_caja(archivo_datos& caw, int32_t& clave);

/// The next item, its link checked against `art` (measured as `medida` says; a closed "art.dta"
/// checks nothing); false when the file does not hold it whole.
bool lee_item_caja(archivo_datos& caw, archivo_datos& art, medida_enlace medida, item_caja& it);
