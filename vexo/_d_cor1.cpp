// vexo: the day's sales accumulators of "<station>.ven" as a tree from the root at offset 0,
// each beside its node of "art.dta" (the node at half the accumulator's offset), with the day
// total; F1 to F10 correct an accumulator field by field and write it back at its own offset.
// Also what both accumulator views share (_d_cor.h).
//
// It walks as the other trees do (recorre_arbol_vista); the links it follows are the ones the
// technician may have just corrected.
#include <cstring>
#include <new>
#include "_d_cor.h"
#include "comun.h"
#include "datos.h"
#include "editor.h"
#include "enlaces_art.h"
#include "estado.h"
#include "plataforma.h"
#include "recorridos.h"
#include "textos.h"
#include "vistas.h"
#include "zolmet32.h"

static const char FUENTE[] = "_d_cor1";

/// Decimals of the quantity in the tree.
static const short DECIMALES_CANT_ARBOL = 3;

// ------------------------------------------------------------------------------- shared

par_corte arma_par(long desplazamiento, const bytes_ven& r, const bytes_art* nodo)
{
    par_corte p;
    p.desplazamiento = desplazamiento;
    p.leidos = r;
    p.bytes = r;
    p.a = decodifica_acumula(r);
    p.hay_nodo = nodo != nullptr;
    if (nodo)
        p.nodo = decodifica_art(*nodo);
    return p;
}

bool par_visible(const par_corte& p)
{
    const bool borrado = p.a.noma[0] == MARCA_BORRADO || (p.hay_nodo && es_borrado(p.nodo));
    return !borrado || ver_borrados;
}

void revisa_nombres(escritor& salida, const par_corte& p)
{
    if (!p.hay_nodo)
        salida.imprime(FMT_SIN_ARTICULO, p.desplazamiento, p.a.noma);
    else if (!mismo_articulo(p.a, p.nodo))
        salida.imprime(FMT_NOMBRES_DISTINTOS, p.desplazamiento, p.a.noma, p.nodo.nombre);
}

void linea_diario(escritor& salida, const acumula& a, short decimales_cant)
{
    char cantidad[100], importe[100];
    salida.imprime(FMT_DIARIO, a.noma, texto_decimal(cantidad, a.cant, decimales_cant), texto_dinero(importe, a.prec));
}

void linea_enlaces_corte(escritor& salida, const par_corte& p)
{
    salida.imprime(FMT_ENLACES_TERM, p.desplazamiento, static_cast<long>(p.a.apad), static_cast<long>(p.a.aher),
                   static_cast<long>(p.a.ahij), p.a.term);
}

void normaliza_par(par_corte& p)
{
    verifica_double(&p.a.prec);
    verifica_double(&p.a.cant);
    pon_campo<campos_ven::prec>(p.bytes, p.a.prec);
    pon_campo<campos_ven::cant>(p.bytes, p.a.cant);
}

void corrige_par(escritor& salida, archivo_datos& ven, par_corte& p, int linea)
{
    salida.texto(TXT_EDITA_DIARIO);
    bytes_ven nuevo = p.bytes;
    if (!edita_acumula(salida, nuevo))
        return;
    escribe_registro(ven, p.desplazamiento, nuevo.data(), p.leidos.data(), nuevo.size(), linea);
    p.leidos = nuevo;
    p.bytes = nuevo;
    p.a = decodifica_acumula(nuevo);
}

bool edita_acumula(escritor& salida, bytes_ven& r)
{
    static const campo_editable<VEN_TAMANO> campos[] = {
        editable<campos_ven::noma>(IND_NOMA, VEN_LARGO_NOMA), editable<campos_ven::apad>(IND_APAD),
        editable<campos_ven::aher>(IND_AHER),                 editable<campos_ven::ahij>(IND_AHIJ),
        editable<campos_ven::term>(IND_TERM),                 editable<campos_ven::prec>(IND_PREC),
        editable<campos_ven::cant>(IND_CANT),
    };
    return edita_campos(salida, r, campos);
}

// ------------------------------------------------------------------------------- the tree

/// The accumulator at `desplazamiento` (a link that reads one) with its node, when art.dta has it.
static par_corte lee_par(archivo_datos& ven, archivo_datos& art, long desplazamiento)
{
    bytes_ven r;
    lee_registro(ven, desplazamiento, r.data(), r.size(), __LINE__);
    const long en_art = desplazamiento / 2;
    if (!enlace_al_dia(art, en_art, ART_TAMANO))
        return arma_par(desplazamiento, r, nullptr);
    bytes_art nodo;
    lee_registro(art, en_art, nodo.data(), nodo.size(), __LINE__);
    return arma_par(desplazamiento, r, &nodo);
}

static double recorre(escritor& salida, archivo_datos& ven, archivo_datos& art)
{
    double total = 0;
    recorre_arbol_vista(salida, ven, VEN_TAMANO, true, [&](long propio, int sangria) {
        par_corte p = lee_par(ven, art, propio);
        if (!par_visible(p))
            return nodo_visto{p.a.aher, -1, false, 0};   // a deleted accumulator's sibling is followed too
        revisa_nombres(salida, p);
        salida.repite(' ', sangria);
        linea_diario(salida, p.a, DECIMALES_CANT_ARBOL);
        if (modo_debug)
            linea_enlaces_corte(salida, p);
        const int tecla = pausa_registro(salida);
        normaliza_par(p);
        total += p.a.prec;
        if (es_tecla_edicion(tecla))
            corrige_par(salida, ven, p, __LINE__);
        const long hijos = p.a.term < ART_TERM_ARTICULO ? p.a.ahij : -1;
        return nodo_visto{p.a.aher, hijos, true, tecla};   // the links as corrected
    });
    return total;
}

double recorre_cortes_arbol(escritor& salida, archivo_datos& ven, archivo_datos& art)
{
    if (ven.tamano < static_cast<long>(VEN_TAMANO))   // no sales yet: not even the root
        return 0;
    try {
        return recorre(salida, ven, art);
    } catch (const std::bad_alloc&) {
        falla(ERR_MEMORIA, FUENTE, __LINE__);
    }
}

bool abre_cortes(archivo_datos& ven, archivo_datos& art, char (&nombre)[LARGO_ESTACION + 8], const char* fuente)
{
    snprintf(nombre, sizeof nombre, FMT_ARCH_VEN, nombre_estacion);
    const bool hay_ven = abre_datos(ven, nombre, fuente);
    const bool hay_art = abre_datos(art, ARCH_ART, fuente);
    return hay_ven && hay_art;
}

void muestra_cortes_arbol(escritor& salida)
{
    anota_vexo(DIA_CORTES_ARBOL, nombre_estacion, modo_debug ? TXT_MODO_DIR : "");
    char nombre_ven[LARGO_ESTACION + 8];
    archivo_datos ven, art;
    double total = 0;
    if (abre_cortes(ven, art, nombre_ven, FUENTE))
        total = recorre_cortes_arbol(salida, ven, art);
    else
        salida.texto(TXT_ERROR_ABRIR_ARCHIVOS);
    salida.imprime(FMT_TOTAL_DIARIO, total);
}
