// The XML catalogue as vexo wrote it up to version 20.15 (the whole tree built with Mini-XML,
// then saved as one string), kept for the tests as the measure of the text the catalogue must
// still give byte for byte now that it is written as the walk goes.
#pragma once
#include <cstdlib>
#include <string>
#include <vector>
#include <mxml.h>
#include "textos.h"
#include "datos.h"
#include "estado.h"

namespace catalogo_mxml {

// One open level of the walk: the element that receives its records, and the offset of the next
// sibling to read, -1 once the level is used up.
struct nivel {
    mxml_node_t* padre;
    long desplazamiento;
};

// The message becomes the name of an empty element, so it is saved at the point of the walk where
// it arose. Longer text is cut to fit the buffers.
inline void nota(mxml_node_t* padre, const char* formato, const char* archivo, long numero)
{
    char texto[120], nombre[140];
    snprintf(texto, sizeof texto, formato, archivo, numero);
    snprintf(nombre, sizeof nombre, FMT_XML_NOTA, texto);
    mxmlNewElement(padre, nombre);
}

inline double precio_de_lista(const cost_dta& c, int lista)
{
    switch (lista) {
    case 0: return c.precio;
    case 1: return c.precio_1;
    case 2: return c.precio_2;
    default: return 0.0;
    }
}

// Walks depth first with its own stack instead of recursion, so deep or damaged links cannot
// exhaust the call stack.
inline void construye(mxml_node_t* raiz, archivo_datos& art, archivo_datos& cost)
{
    const int lista = config_vexo.campo[CAMPO_LISTA_XML] ? config_vexo.campo[CAMPO_LISTA_PRECIO] : 0;
    const long maximo = registros_en(art, ART_TAMANO);
    long visitados = 0;
    std::vector<nivel> niveles = {{raiz, 0}};
    while (!niveles.empty()) {
        nivel& n = niveles.back();
        if (n.desplazamiento == -1) {
            niveles.pop_back();
            continue;
        }
        if (!enlace_valido(art, n.desplazamiento, ART_TAMANO)) {
            nota(n.padre, FMT_ENLACE_MALO, ARCH_ART, n.desplazamiento);
            niveles.pop_back();
            continue;
        }
        // Without a cycle no record is reached twice, so one more valid link after `maximo` visits
        // means a repeat: with 12 records, the thirteenth stops the whole walk and keeps the tree
        // built so far.
        if (visitados == maximo) {
            nota(n.padre, FMT_CICLO, ARCH_ART, visitados);
            return;
        }
        ++visitados;
        mxml_node_t* padre = n.padre;
        bytes_art r;
        lee_registro(art, n.desplazamiento, r.data(), r.size(), __LINE__);
        const art_dta a = decodifica_art(r);
        // Must come before each `continue`, or the same record would be read again, and before
        // `push_back`, which may move the vector and leave `n` dangling.
        n.desplazamiento = a.her;
        if (es_borrado(a) && !ver_borrados)
            continue;
        if (es_division(a)) {
            mxml_node_t* e = mxmlNewElement(padre, XML_DIV);
            mxmlElementSetAttr(e, XML_NOMBRE, a.nombre);
            mxmlElementSetAttrf(e, XML_CLAVE, FMT_XML_ENTERO, a.clave);
            // The child level goes on top, so it is finished before the division's next sibling.
            if (a.hij != -1)
                niveles.push_back({e, a.hij});
            continue;
        }
        // In an article `hij` is an offset into the cost file. A bad one loses only this article;
        // a bad art link ends its level.
        if (!enlace_al_dia(cost, a.hij, COST_TAMANO)) {
            nota(padre, FMT_ENLACE_MALO, ARCH_COST, a.hij);
            continue;
        }
        bytes_cost rc;
        lee_registro(cost, a.hij, rc.data(), rc.size(), __LINE__);
        const cost_dta c = decodifica_cost(rc);
        mxml_node_t* e = mxmlNewElement(padre, XML_ITEM);
        mxmlElementSetAttr(e, XML_NOMBRE, a.nombre);
        mxmlElementSetAttrf(e, XML_CLAVE, FMT_XML_ENTERO, a.clave);
        mxmlElementSetAttrf(e, XML_CLAVE_PUBLICA, FMT_XML_CLAVE_PUBLICA, c.clave_publica);
        mxmlElementSetAttrf(e, XML_PRECIO, FMT_XML_IMPORTE, precio_de_lista(c, lista));
        mxmlElementSetAttrf(e, XML_PORC_IMPUESTO, FMT_XML_IMPORTE, c.porc_impuesto / 100.0);
    }
}

/// What escribe_catalogo_xml wrote for the open files (at least one record of art.dta).
inline std::string texto(archivo_datos& art, archivo_datos& cost)
{
    mxml_node_t* raiz = mxmlNewElement(MXML_NO_PARENT, XML_CATALOGO);
    construye(raiz, art, cost);
    std::string t;
    // The string is allocated by Mini-XML and freed here after copying; on null the result stays
    // empty.
    if (char* s = mxmlSaveAllocString(raiz, MXML_NO_CALLBACK)) {
        t = s;
        t += '\n';
        free(s);
    }
    mxmlDelete(raiz);
    return t;
}

}  // namespace catalogo_mxml
