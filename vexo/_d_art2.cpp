// vexo: the article tree of "art.dta" from its root at offset 0 (plain, with links, or as a key
// list), and the same tree as the XML catalogue.
//
// Both walk the tree by levels with a stack of their own, so that no depth of the tree can
// exhaust the program's stack. The links come from a file that may be damaged, so every walk
// checks them: a link that reads no record of its file ends its level with one line that says
// so, and a walk that has visited as many nodes as the file holds records stops (more would
// mean that the links form a cycle).
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>
#include "comun.h"
#include "datos.h"
#include "enlaces_art.h"
#include "estado.h"
#include "plataforma.h"
#include "recorridos.h"
#include "textos.h"
#include "vistas.h"

static const char FUENTE[] = "_d_art2";

/// Modes of the tree view.
enum { MODO_SIMPLE = 0, MODO_ENLACES = 1, MODO_CLAVES = 2 };

// ------------------------------------------------------------------------------- the tree view

/// An article's line with its price record, or the link to it that reads none.
static void linea_articulo(escritor& salida, archivo_datos& cost, const art_dta& a, int modo)
{
    cost_dta c;
    if (!lee_precio(cost, a, AL_DIA, c)) {
        salida.imprime(FMT_ARBOL_SIN_COSTO, a.nombre);
        linea_enlace_malo(salida, ARCH_COST, a.hij);
        return;
    }
    if (modo == MODO_CLAVES) {
        salida.imprime(FMT_ARBOL_CLAVE, a.nombre, a.clave, c.clave_publica);
        return;
    }
    char precio[100];
    salida.imprime(FMT_ARBOL_ART, a.nombre, texto_dinero(precio, c.precio), c.unidad, c.porc_impuesto / 100.0,
                   a.num_listado, a.clave);
}

/// The walk from the root; the files hold at least one record. The lines go through an escritor
/// (a dump prints millions of them); each pause sends what it holds to the screen first.
static void recorre_arbol(escritor& salida, archivo_datos& art, archivo_datos& cost, int modo)
{
    recorre_arbol_vista(salida, art, ART_TAMANO, modo != MODO_CLAVES, [&](long propio, int sangria) {
        bytes_art r;
        lee_registro(art, propio, r.data(), r.size(), __LINE__);
        const art_dta a = decodifica_art(r);
        if (es_borrado(a) && !ver_borrados)
            return nodo_visto{a.her, -1, false, 0};   // a deleted node's sibling is followed too
        if (modo != MODO_CLAVES)
            salida.repite(' ', sangria);
        if (es_division(a)) {
            if (modo != MODO_CLAVES)
                salida.imprime(FMT_ARBOL_DIV, a.nombre, a.num_listado, a.clave);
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

void muestra_arbol_art(escritor& salida, int modo)
{
    anota_vexo(DIA_VISTA_ARBOL_ART, modo == MODO_CLAVES ? TXT_MODO_CLAVE : modo == MODO_ENLACES ? TXT_MODO_DIR : "");
    archivo_datos art, cost;
    const bool hay_art = abre_datos(art, ARCH_ART, FUENTE);
    const bool hay_cost = abre_datos(cost, ARCH_COST, FUENTE);
    if (!hay_art || !hay_cost) {
        salida.texto(TXT_NO_HAY_ARTICULOS);
        return;
    }
    if (sin_espera) {   // nothing stops the walk: the files are read ahead
        lee_en_bloques(art);
        lee_en_bloques(cost);
    }
    recorre_arbol_art(salida, art, cost, modo);
}

void recorre_arbol_art(escritor& salida, archivo_datos& art, archivo_datos& cost, int modo)
{
    if (art.tamano < static_cast<long>(ART_TAMANO)) {   // not even the root
        salida.texto(TXT_NO_HAY_ARTICULOS);
        return;
    }
    try {
        recorre_arbol(salida, art, cost, modo);
    } catch (const std::bad_alloc&) {
        falla(ERR_MEMORIA, FUENTE, __LINE__);
    }
}

// ------------------------------------------------------------------------------- the XML catalogue
//
// The catalogue is written as the walk goes, element by element, never held whole. Its text is
// the one the program has always given (the form Mini-XML saves a tree in when it is given no
// whitespace callback), byte for byte:
//  - no line ends and no indentation of their own; an attribute that would take the line past
//    column 72 starts a new line instead of following a blank ("the wrap margin"). The column
//    counts the attribute's raw value, not its escaped text, and only those line ends set it
//    back to 0;
//  - & < > and " in a value are written &amp; &lt; &gt; &quot;;
//  - an element with no children is closed as "<div ... />", a note as "<!-- ... -->";
//  - the document ends with two line ends.

/// The wrap margin (Mini-XML's default) and a note's longest text.
enum { XML_MARGEN = 72, XML_LARGO_NOTA = 120, XML_LARGO_NOMBRE_NOTA = 140 };

/// The elements of the catalogue written as they are opened and closed.
class xml_en_flujo {
public:
    explicit xml_en_flujo(escritor& e) : e_(e) {}

    /// Opens the element `nombre` (a literal that lives as long as the writer) inside the one
    /// open now; its attributes follow.
    void abre(const char* nombre)
    {
        antes_de_hijo();
        e_.caracter('<');
        const size_t largo = strlen(nombre);
        e_.bytes(nombre, largo);
        columna_ += static_cast<long>(largo) + 1;
        abiertos_.push_back(nombre);
        etiqueta_abierta_ = true;
    }

    /// One attribute of the element just opened.
    void atributo(const char* nombre, const char* valor, size_t largo_valor)
    {
        const size_t largo_nombre = strlen(nombre);
        const long ancho = static_cast<long>(largo_nombre + largo_valor + 3);
        if (columna_ + ancho > XML_MARGEN) {
            e_.caracter('\n');
            columna_ = 0;
        } else {
            e_.caracter(' ');
            ++columna_;
        }
        e_.bytes(nombre, largo_nombre);
        e_.bytes("=\"", 2);
        escapa(valor, largo_valor);
        e_.caracter('"');
        columna_ += ancho;
    }
    void atributo(const char* nombre, const char* valor) { atributo(nombre, valor, strlen(valor)); }
    void atributo_entero(const char* nombre, long long v)
    {
        char t[24];
        const std::to_chars_result r = std::to_chars(t, t + sizeof t, v);
        atributo(nombre, t, static_cast<size_t>(r.ptr - t));
    }
    /// "%.*f" of `v`.
    void atributo_decimal(const char* nombre, double v, int decimales)
    {
        char t[escritor::TEXTO_DECIMAL];
        atributo(nombre, t, escritor::texto_decimal(t, v, decimales));
    }

    /// Closes the innermost open element.
    void cierra()
    {
        const char* nombre = abiertos_.back();
        abiertos_.pop_back();
        if (etiqueta_abierta_) {   // no children
            e_.bytes(" />", 3);
            columna_ += 3;
            etiqueta_abierta_ = false;
            return;
        }
        const size_t largo = strlen(nombre);
        e_.bytes("</", 2);
        e_.bytes(nombre, largo);
        e_.caracter('>');
        columna_ += static_cast<long>(largo) + 3;
    }

    /// A note (an XML comment) inside the element open now.
    void nota(const char* texto)
    {
        char nombre[XML_LARGO_NOMBRE_NOTA];
        const int n = snprintf(nombre, sizeof nombre, FMT_XML_NOTA, texto);
        const size_t largo = n < 0 ? 0 : n >= static_cast<int>(sizeof nombre) ? sizeof nombre - 1 : static_cast<size_t>(n);
        antes_de_hijo();
        e_.caracter('<');
        e_.bytes(nombre, largo);
        e_.caracter('>');
        columna_ += static_cast<long>(largo) + 2;
    }

    bool hay_abiertos() const { return !abiertos_.empty(); }

    /// The end of the document, after its last element was closed.
    void termina()
    {
        if (columna_ > 0)
            e_.caracter('\n');
        e_.caracter('\n');
    }

private:
    /// The start tag of the element open now gets its '>' before its first child.
    void antes_de_hijo()
    {
        if (etiqueta_abierta_) {
            e_.caracter('>');
            ++columna_;
            etiqueta_abierta_ = false;
        }
    }
    void escapa(const char* s, size_t largo)
    {
        const char* corrida = s;
        const char* fin = s + largo;
        for (const char* p = s; p < fin; ++p) {
            const char* entidad;
            switch (*p) {
            case '&': entidad = "&amp;"; break;
            case '<': entidad = "&lt;"; break;
            case '>': entidad = "&gt;"; break;
            case '"': entidad = "&quot;"; break;
            default: continue;
            }
            e_.bytes(corrida, static_cast<size_t>(p - corrida));
            e_.texto(entidad);
            corrida = p + 1;
        }
        e_.bytes(corrida, static_cast<size_t>(fin - corrida));
    }

    escritor& e_;
    long columna_ = 0;
    std::vector<const char*> abiertos_;
    bool etiqueta_abierta_ = false;   ///< the last start tag still waits for '>' or " />"
};

/// A note in the catalogue where the walk could not go on.
static void nota_xml(xml_en_flujo& x, const char* formato, const char* archivo, long numero)
{
    char texto[XML_LARGO_NOTA];
    snprintf(texto, sizeof texto, formato, archivo, numero);
    x.nota(texto);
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

/// The catalogue's walk of the tree (recorre_niveles), every link measured against the files as
/// they were opened (the catalogue reads them from end to end at once): each level but the root's
/// belongs to the division opened before it, and closes it when it ends; where the walk could not
/// go on, a note says so.
static void escribe_catalogo(xml_en_flujo& x, archivo_datos& art, archivo_datos& cost)
{
    const int lista = config_vexo.campo[CAMPO_LISTA_XML] ? config_vexo.campo[CAMPO_LISTA_PRECIO] : 0;
    struct notas_catalogo {
        xml_en_flujo& x;
        void enlace_malo(long desplazamiento, int) { nota_xml(x, FMT_ENLACE_MALO, ARCH_ART, desplazamiento); }
        void ciclo(long visitados) { nota_xml(x, FMT_CICLO, ARCH_ART, visitados); }
        void fin_de_nivel() { x.cierra(); }
    };
    recorre_niveles(art, ART_TAMANO, AL_ABRIR, [&](long propio, int) {
        bytes_art r;
        lee_registro(art, propio, r.data(), r.size(), __LINE__);
        const art_dta a = decodifica_art(r);
        if (es_borrado(a) && !ver_borrados)
            return nodo_visto{a.her, -1, false, 0};   // a deleted node's sibling is followed too
        if (es_division(a)) {
            x.abre(XML_DIV);
            x.atributo(XML_NOMBRE, a.nombre);
            x.atributo_entero(XML_CLAVE, a.clave);
            if (a.hij == -1)
                x.cierra();
            return nodo_visto{a.her, a.hij, true, TECLA_NINGUNA};
        }
        cost_dta c;
        if (!lee_precio(cost, a, AL_DIA, c)) {   // an item without its price is left out
            nota_xml(x, FMT_ENLACE_MALO, ARCH_COST, a.hij);
            return nodo_visto{a.her, -1, true, TECLA_NINGUNA};
        }
        x.abre(XML_ITEM);
        x.atributo(XML_NOMBRE, a.nombre);
        x.atributo_entero(XML_CLAVE, a.clave);
        x.atributo_decimal(XML_CLAVE_PUBLICA, c.clave_publica, 0);
        x.atributo_decimal(XML_PRECIO, precio_de_lista(c, lista), 2);
        x.atributo_decimal(XML_PORC_IMPUESTO, c.porc_impuesto / 100.0, 2);
        x.cierra();
        return nodo_visto{a.her, -1, true, TECLA_NINGUNA};
    }, notas_catalogo{x});
}

void catalogo_xml(escritor& salida)
{
    anota_vexo("%s", DIA_XML);
    archivo_datos art, cost;
    const bool hay_art = abre_datos(art, ARCH_ART, FUENTE);
    const bool hay_cost = abre_datos(cost, ARCH_COST, FUENTE);
    if (!hay_art || !hay_cost) {
        salida.texto(TXT_NO_HAY_ARTICULOS);
        return;
    }
    lee_en_bloques(art);   // the catalogue never waits for a key
    lee_en_bloques(cost);
    escribe_catalogo_xml(salida, art, cost);
}

void escribe_catalogo_xml(escritor& salida, archivo_datos& art, archivo_datos& cost)
{
    if (art.tamano < static_cast<long>(ART_TAMANO)) {   // not even the root
        salida.texto(TXT_NO_HAY_ARTICULOS);
        return;
    }
    try {
        xml_en_flujo x(salida);
        x.abre(XML_CATALOGO);
        escribe_catalogo(x, art, cost);
        while (x.hay_abiertos())   // after a cycle the walk stops with its elements open
            x.cierra();
        x.termina();
    } catch (const std::bad_alloc&) {
        falla(ERR_MEMORIA, FUENTE, __LINE__);
    }
}
