// vexo: what the links into "art.dta" and from it say (enlaces_art.h).
#include "enlaces_art.h"
#include <cstring>

// The link is checked before the read; on false `c` keeps what it held, so callers must test the
// result.
bool lee_precio(archivo_datos& cost, const art_dta& a, medida_enlace medida, cost_dta& c)
{
    if (!enlace_medido(cost, a.hij, COST_TAMANO, medida))
        return false;
    bytes_cost r;
    lee_registro(cost, a.hij, r.data(), r.size(), __LINE__);
    c = decodifica_cost(r);
    return true;
}

bool lee_nodo(archivo_datos& art, long dir, medida_enlace medida, art_dta& nodo)
{
    if (!enlace_medido(art, dir, ART_TAMANO, medida))
        return false;
    bytes_art r;
    lee_registro(art, dir, r.data(), r.size(), __LINE__);
    nodo = decodifica_art(r);
    return true;
}

estado_tecla_ff articulo_de_tecla(archivo_datos& art, const tecla_ff& t, medida_enlace medida,
                                  char (&nombre)[ART_LARGO_NOMBRE + 1])
{
    // Emptied before any return: the export writes the name whatever the state.
    nombre[0] = '\0';
    if (!tecla_con_articulo(t.tipo) || !esta_abierto(art))
        return TECLA_SIN_ARTICULO;
    art_dta nodo;
    if (!lee_nodo(art, t.dira, medida, nodo))
        return TECLA_ENLACE_MALO;
    // Copies the full array, terminator included, so `nodo.nombre` must be at least as large.
    memcpy(nombre, nodo.nombre, sizeof nombre);
    return TECLA_LIGADA;
}

/// A name from its second byte on (an empty name stays empty).
static const char* desde_segundo(const char* nombre)
{
    return nombre[0] ? nombre + 1 : nombre;
}

bool mismo_articulo(const acumula& a, const art_dta& nodo)
{
    // "*PAN" and "APAN" agree, both compared as "PAN"; an empty name also agrees with a
    // one-character name, since both leave "".
    return strcmp(desde_segundo(a.noma), desde_segundo(nodo.nombre)) == 0;
}

destino_linea destino_de(const rela_dta& l)
{
    // Tested before the type, so -1 names nothing even on an inventory line.
    if (l.dir == -1)
        return LINEA_SIN_DESTINO;
    // Every type but RELA_TIPO_INVENTARIO counts as an article.
    return l.tipo_linea == RELA_TIPO_INVENTARIO ? LINEA_INVENTARIO : LINEA_ARTICULO;
}
