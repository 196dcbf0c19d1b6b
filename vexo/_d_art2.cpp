// vexo: the article tree of "art.dta" from its root at offset 0 (plain, with links, or as a key
// list), and the same tree as the XML catalogue.
//
// Both walk the tree by levels with a stack of their own, so that no depth of the tree can
// exhaust the program's stack. The links come from a file that may be damaged, so every walk
// checks them: a link that reads no record of its file ends its level with one line that says
// so, and a walk that has visited as many nodes as the file holds records stops (more would
// mean that the links form a cycle).
#include <cstdlib>
#include <new>
#include <vector>
#include <mxml.h>
#include "textos.h"
#include "vexo.h"

static const char FUENTE[] = "_d_art2";

/// Modes of the tree view.
enum { MODO_SIMPLE = 0, MODO_ENLACES = 1, MODO_CLAVES = 2 };

// ------------------------------------------------------------------------------- the tree view

/// An article's line with its price record, or the link to it that reads none.
static void linea_articulo(FILE* salida, archivo_datos& cost, const art_dta& a, int modo)
{
    if (!enlace_al_dia(cost, a.hij, COST_TAMANO)) {
        fprintf(salida, FMT_ARBOL_SIN_COSTO, a.nombre);
        linea_enlace_malo(salida, ARCH_COST, a.hij);
        return;
    }
    bytes_cost r;
    lee_registro(cost, a.hij, r.data(), r.size(), __LINE__);
    const cost_dta c = decodifica_cost(r);
    if (modo == MODO_CLAVES) {
        fprintf(salida, FMT_ARBOL_CLAVE, a.nombre, static_cast<long>(a.clave), c.clave_publica);
        return;
    }
    char precio[100];
    fprintf(salida, FMT_ARBOL_ART, a.nombre, texto_dinero(precio, c.precio), c.unidad, c.porc_impuesto / 100.0,
            a.num_listado, a.clave);
}

/// The walk from the root; the files hold at least one record.
static void recorre_arbol(FILE* salida, archivo_datos& art, archivo_datos& cost, int modo)
{
    recorre_arbol_vista(salida, art, ART_TAMANO, modo != MODO_CLAVES, [&](long propio, int sangria) {
        bytes_art r;
        lee_registro(art, propio, r.data(), r.size(), __LINE__);
        const art_dta a = decodifica_art(r);
        if (es_borrado(a) && !ver_borrados)
            return nodo_visto{a.her, -1, false, 0};   // a deleted node's sibling is followed too
        if (modo != MODO_CLAVES)
            fprintf(salida, "%*s", sangria, "");
        if (es_division(a)) {
            if (modo != MODO_CLAVES)
                fprintf(salida, FMT_ARBOL_DIV, a.nombre, a.num_listado, a.clave);
            if (modo == MODO_ENLACES)
                linea_enlaces(salida, propio, a.pad, a.her, a.hij);
            return nodo_visto{a.her, a.hij, true, pausa_registro(salida)};
        }
        linea_articulo(salida, cost, a, modo);
        if (modo == MODO_ENLACES)
            linea_enlaces(salida, propio, a.pad, a.her, a.hij);
        return nodo_visto{a.her, -1, true, pausa_registro(salida)};
    });
}

void muestra_arbol_art(FILE* salida, int modo)
{
    anota_vexo(DIA_VISTA_ARBOL_ART, modo == MODO_CLAVES ? TXT_MODO_CLAVE : modo == MODO_ENLACES ? TXT_MODO_DIR : "");
    archivo_datos art, cost;
    const bool hay_art = abre_datos(art, ARCH_ART, FUENTE);
    const bool hay_cost = abre_datos(cost, ARCH_COST, FUENTE);
    if (!hay_art || !hay_cost) {
        fputs(TXT_NO_HAY_ARTICULOS, salida);
        return;
    }
    recorre_arbol_art(salida, art, cost, modo);
}

void recorre_arbol_art(FILE* salida, archivo_datos& art, archivo_datos& cost, int modo)
{
    if (art.tamano < static_cast<long>(ART_TAMANO)) {   // not even the root
        fputs(TXT_NO_HAY_ARTICULOS, salida);
        return;
    }
    try {
        recorre_arbol(salida, art, cost, modo);
    } catch (const std::bad_alloc&) {
        falla(ERR_MEMORIA, FUENTE, __LINE__);
    }
}

// ------------------------------------------------------------------------------- the XML catalogue

/// The document's tree, deleted with the record.
struct documento_xml {
    mxml_node_t* raiz;
    ~documento_xml() { mxmlDelete(raiz); }
};

/// One level of the catalogue: the element it goes under and where it goes on.
struct nivel_xml {
    mxml_node_t* padre;
    long desplazamiento;
};

static mxml_node_t* elemento(mxml_node_t* padre, const char* nombre, int linea)
{
    mxml_node_t* e = mxmlNewElement(padre, nombre);
    if (!e)
        falla(ERR_MEMORIA, FUENTE, linea);
    return e;
}

/// A note in the catalogue where the walk could not go on (an XML comment).
static void nota_xml(mxml_node_t* padre, const char* formato, const char* archivo, long numero)
{
    char texto[120], nombre[140];
    snprintf(texto, sizeof texto, formato, archivo, numero);
    snprintf(nombre, sizeof nombre, FMT_XML_NOTA, texto);
    elemento(padre, nombre, __LINE__);
}

/// The price the catalogue gives: the list named by field 72 when field 5 is set, else the
/// price itself; a list other than 1 or 2 gives 0.
static double precio_de_lista(const cost_dta& c, int lista)
{
    switch (lista) {
    case 0: return c.precio;
    case 1: return c.precio_1;
    case 2: return c.precio_2;
    default: return 0.0;
    }
}

static void construye_catalogo(mxml_node_t* raiz, archivo_datos& art, archivo_datos& cost)
{
    const int lista = config_vexo.campo[CAMPO_LISTA_XML] ? config_vexo.campo[CAMPO_LISTA_PRECIO] : 0;
    const long maximo = registros_en(art, ART_TAMANO);
    long visitados = 0;
    std::vector<nivel_xml> niveles = {{raiz, 0}};
    while (!niveles.empty()) {
        nivel_xml& n = niveles.back();
        if (n.desplazamiento == -1) {
            niveles.pop_back();
            continue;
        }
        if (!enlace_valido(art, n.desplazamiento, ART_TAMANO)) {
            nota_xml(n.padre, FMT_ENLACE_MALO, ARCH_ART, n.desplazamiento);
            niveles.pop_back();
            continue;
        }
        if (visitados == maximo) {
            nota_xml(n.padre, FMT_CICLO, ARCH_ART, visitados);
            return;
        }
        ++visitados;
        mxml_node_t* padre = n.padre;
        bytes_art r;
        lee_registro(art, n.desplazamiento, r.data(), r.size(), __LINE__);
        const art_dta a = decodifica_art(r);
        n.desplazamiento = a.her;
        if (es_borrado(a) && !ver_borrados)
            continue;
        if (es_division(a)) {
            mxml_node_t* e = elemento(padre, XML_DIV, __LINE__);
            mxmlElementSetAttr(e, XML_NOMBRE, a.nombre);
            mxmlElementSetAttrf(e, XML_CLAVE, FMT_XML_ENTERO, a.clave);
            if (a.hij != -1)
                niveles.push_back({e, a.hij});   // n is not used past this point
            continue;
        }
        if (!enlace_al_dia(cost, a.hij, COST_TAMANO)) {   // an item without its price is left out
            nota_xml(padre, FMT_ENLACE_MALO, ARCH_COST, a.hij);
            continue;
        }
        bytes_cost rc;
        lee_registro(cost, a.hij, rc.data(), rc.size(), __LINE__);
        const cost_dta c = decodifica_cost(rc);
        mxml_node_t* e = elemento(padre, XML_ITEM, __LINE__);
        mxmlElementSetAttr(e, XML_NOMBRE, a.nombre);
        mxmlElementSetAttrf(e, XML_CLAVE, FMT_XML_ENTERO, a.clave);
        mxmlElementSetAttrf(e, XML_CLAVE_PUBLICA, FMT_XML_CLAVE_PUBLICA, c.clave_publica);
        mxmlElementSetAttrf(e, XML_PRECIO, FMT_XML_IMPORTE, precio_de_lista(c, lista));
        mxmlElementSetAttrf(e, XML_PORC_IMPUESTO, FMT_XML_IMPORTE, c.porc_impuesto / 100.0);
    }
}

void catalogo_xml(FILE* salida)
{
    anota_vexo("%s", DIA_XML);
    archivo_datos art, cost;
    const bool hay_art = abre_datos(art, ARCH_ART, FUENTE);
    const bool hay_cost = abre_datos(cost, ARCH_COST, FUENTE);
    if (!hay_art || !hay_cost) {
        fputs(TXT_NO_HAY_ARTICULOS, salida);
        return;
    }
    escribe_catalogo_xml(salida, art, cost);
}

void escribe_catalogo_xml(FILE* salida, archivo_datos& art, archivo_datos& cost)
{
    if (art.tamano < static_cast<long>(ART_TAMANO)) {   // not even the root
        fputs(TXT_NO_HAY_ARTICULOS, salida);
        return;
    }
    documento_xml documento = {elemento(MXML_NO_PARENT, XML_CATALOGO, __LINE__)};
    try {
        construye_catalogo(documento.raiz, art, cost);
    } catch (const std::bad_alloc&) {
        falla(ERR_MEMORIA, FUENTE, __LINE__);
    }
    if (char* texto = mxmlSaveAllocString(documento.raiz, MXML_NO_CALLBACK)) {
        fputs(texto, salida);
        fputc('\n', salida);
        free(texto);
    }
}
