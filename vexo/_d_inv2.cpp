// vexo: the station's inventory tree from its root at offset 0, each division's items and
// divisions under it, indented by two spaces a level.
//
// As the article tree, it walks by levels with a stack of its own, and checks every link: one
// that reads no whole record ends its level with a line that says so, and the walk stops once it
// has visited as many records as the file holds. A record whose layout mark is not the current
// one is shown as an item: neither its children nor the siblings after it are followed.
#include <new>
#include <vector>
#include "textos.h"
#include "vexo.h"

static const char FUENTE[] = "_d_inv2";

/// One level of the walk: where it goes on, its indentation and the last key read on it.
struct nivel_inv {
    long desplazamiento;
    int sangria;
    int ultima_tecla;
};

/// The walk from the root; the file holds at least one record of `largo` bytes.
static void recorre_arbol(FILE* salida, archivo_datos& jnv, long largo)
{
    const long maximo = registros_en(jnv, static_cast<size_t>(largo));
    long visitados = 0;
    std::vector<nivel_inv> niveles = {{0, 0, 0}};
    while (!niveles.empty()) {
        nivel_inv& n = niveles.back();
        if (n.desplazamiento == -1 || n.ultima_tecla == TECLA_ESC) {
            niveles.pop_back();
            continue;
        }
        if (!enlace_valido(jnv, n.desplazamiento, static_cast<size_t>(largo))) {
            fprintf(salida, "%*s", n.sangria, "");
            linea_enlace_malo(salida, jnv.nombre, n.desplazamiento);
            niveles.pop_back();
            continue;
        }
        if (visitados == maximo) {
            linea_ciclo(salida, jnv.nombre, visitados);
            return;
        }
        ++visitados;
        const long propio = n.desplazamiento;
        const int sangria = n.sangria;
        bytes_inv b;
        lee_registro(jnv, propio, b.data(), b.size(), __LINE__);
        inventario v = decodifica_inv(b);
        n.desplazamiento = v.her;   // a deleted record's sibling is followed too
        if (es_borrado(v) && !ver_borrados)
            continue;
        if (avisa_version(salida, v)) {
            v.hij = -1;
            v.her = -1;
            n.desplazamiento = -1;
        }
        fprintf(salida, "%*s", sangria, "");
        if (es_item(v)) {
            linea_item_inv(salida, FMT_INV_ARBOL_ITEM, v);
            if (modo_debug)
                linea_enlaces(salida, propio, v.pad, v.her, v.hij);
            n.ultima_tecla = pausa_registro(salida);
            continue;
        }
        fprintf(salida, FMT_INV_ARBOL_DIV, v.nombre);
        if (modo_debug)
            linea_enlaces(salida, propio, v.pad, v.her, v.hij);
        const int tecla = pausa_registro(salida);
        n.ultima_tecla = tecla;
        if (tecla != TECLA_ESC)
            niveles.push_back({v.hij, sangria + 2, 0});   // n is not used past this point
    }
}

void muestra_arbol_inv(FILE* salida, archivo_datos& jnv)
{
    const long largo = tamano_inventario();
    if (jnv.tamano < largo) {   // not even the root
        fputs(TXT_NO_HAY_INVENTARIOS, salida);
        return;
    }
    try {
        recorre_arbol(salida, jnv, largo);
    } catch (const std::bad_alloc&) {
        falla(ERR_MEMORIA, FUENTE, __LINE__);
    }
}

void vista_arbol_inv(FILE* salida)
{
    const std::string nombre = archivo_inventario();
    archivo_datos jnv;
    if (!abre_datos(jnv, nombre.c_str(), FUENTE)) {
        fputs(TXT_NO_HAY_INVENTARIOS, salida);
        return;
    }
    muestra_arbol_inv(salida, jnv);
}
