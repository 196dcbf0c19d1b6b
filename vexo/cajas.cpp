// vexo: the modifier boxes decoded (cajas.h).
#include "cajas.h"
#include <cstring>
#include "enlaces_art.h"

// The fields are filled only after the whole record has been read, so on false `c` keeps what it
// held.
bool lee_cabeza_caja(archivo_datos& caw, cabeza_caja& c)
{
    bytes_caw r;
    if (!lee_siguiente(caw, r.data(), r.size(), __LINE__))
        return false;
    c.items = campo_i16<CAW_ITEMS>(r);
    c.color = campo_i16<CAW_COLOR>(r);
    c.par_1 = campo_i16<CAW_PAR_1>(r);
    c.par_2 = campo_i16<CAW_PAR_2>(r);
    return true;
}

// Call it only when the header's `items` is -1; in any other box it would consume bytes of the
// first item.
bool lee_clave_caja(archivo_datos& caw, int32_t& clave)
{
    bytes_clave_caw r;
    if (!lee_siguiente(caw, r.data(), r.size(), __LINE__))
        return false;
    clave = campo_i32<0>(r);
    return true;
}

bool lee_item_caja(archivo_datos& caw, archivo_datos& art, medida_enlace medida, item_caja& it)
{
    // Taken before the read, while the file still stands at this item's start.
    it.posicion = caw.posicion;
    bytes_item r;
    if (!lee_siguiente(caw, r.data(), r.size(), __LINE__))
        return false;
    campo_texto<ITEM_NOMBRE, ITEM_LARGO_NOMBRE>(r, it.nombre);
    it.articulo = campo_i32<ITEM_ART>(r);
    it.valor_1 = campo_f64<ITEM_VALOR_1>(r);
    it.valor_2 = campo_f64<ITEM_VALOR_2>(r);
    it.nombre_articulo[0] = '\0';
    it.estado = ITEM_SIN_REVISAR;
    // A closed `art` is accepted only under AL_ABRIR; with another measure the link still goes to
    // lee_nodo.
    if (it.articulo == -1 || (medida == AL_ABRIR && !esta_abierto(art)))
        return true;
    art_dta nodo;
    if (!lee_nodo(art, it.articulo, medida, nodo)) {
        it.estado = ITEM_ENLACE_MALO;
        // A bad link still returns true: the item itself was read whole, and false would tell the
        // caller that the items had run out.
        return true;
    }
    memcpy(it.nombre_articulo, nodo.nombre, sizeof it.nombre_articulo);
    // The comparison is exact, so "Cafe" against "CAFE" gives ITEM_DISTINTO.
    it.estado = strcmp(it.nombre_articulo, it.nombre) != 0 ? ITEM_DISTINTO : ITEM_BIEN;
    return true;
}
