// vexo: the station's inventory tree from its root at offset 0, each division's items and
// divisions under it, indented by two spaces a level.
//
// It walks as the article tree does (recorre_arbol_vista), every link checked. A record whose
// layout mark is not the current one is shown as an item: neither its children nor the siblings
// after it are followed.
#include <new>
#include "comun.h"
#include "datos.h"
#include "estado.h"
#include "recorridos.h"
#include "textos.h"
#include "vistas.h"

static const char FUENTE[] = "_d_inv2";

/// The walk from the root; the file holds at least one record of `largo` bytes.
static void recorre_arbol(escritor& salida, archivo_datos& jnv, long largo)
{
    recorre_arbol_vista(salida, jnv, static_cast<size_t>(largo), true, [&](long propio, int sangria) {
        bytes_inv b;
        lee_registro(jnv, propio, b.data(), b.size(), __LINE__);
        inventario v = decodifica_inv(b);
        if (es_borrado(v) && !ver_borrados)
            return nodo_visto{v.her, -1, false, 0};   // a deleted record's sibling is followed too
        if (avisa_version(salida, v)) {
            v.hij = -1;
            v.her = -1;
        }
        salida.repite(' ', sangria);
        if (es_item(v))
            linea_item_inv(salida, FMT_INV_ARBOL_ITEM, v);
        else
            salida.imprime(FMT_INV_ARBOL_DIV, v.nombre);
        if (modo_debug)
            linea_enlaces(salida, propio, v.pad, v.her, v.hij);
        return nodo_visto{v.her, v.hij, true, pausa_registro(salida)};
    });
}

void muestra_arbol_inv(escritor& salida, archivo_datos& jnv)
{
    const long largo = tamano_inventario();
    if (jnv.tamano < largo) {   // not even the root
        salida.texto(TXT_NO_HAY_INVENTARIOS);
        return;
    }
    try {
        recorre_arbol(salida, jnv, largo);
    } catch (const std::bad_alloc&) {
        falla(ERR_MEMORIA, FUENTE, __LINE__);
    }
}

void vista_arbol_inv(escritor& salida)
{
    const std::string nombre = archivo_inventario();
    archivo_datos jnv;
    if (!abre_datos(jnv, nombre.c_str(), FUENTE)) {
        salida.texto(TXT_NO_HAY_INVENTARIOS);
        return;
    }
    muestra_arbol_inv(salida, jnv);
}
