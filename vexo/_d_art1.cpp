// vexo: the articles in the order of "art.dta", each division and article on its line, an
// article with the price record its `hij` points to in "cost.dta".
#include "comun.h"
#include "datos.h"
#include "enlaces_art.h"
#include "estado.h"
#include "plataforma.h"
#include "recorridos.h"
#include "textos.h"
#include "vistas.h"

static const char FUENTE[] = "_d_art1";

/// An article's line: its price record when its link reads one, otherwise the link that does not.
static void linea_articulo(escritor& salida, archivo_datos& cost, const art_dta& a)
{
    cost_dta c;
    if (!lee_precio(cost, a, AL_DIA, c)) {
        salida.imprime(FMT_DISCO_ART_SIN_COSTO, a.nombre);
        linea_enlace_malo(salida, ARCH_COST, a.hij);
        return;
    }
    char precio[100];
    salida.imprime(FMT_DISCO_ART, a.nombre, texto_dinero(precio, c.precio), c.unidad, c.porc_impuesto / 100.0,
                   a.num_listado, a.clave);
}

void muestra_art_disco(escritor& salida)
{
    archivo_datos art, cost;
    if (!abre_datos(art, ARCH_ART, FUENTE) || !abre_datos(cost, ARCH_COST, FUENTE))
        return;
    recorre_art_disco(salida, art, cost);
}

void recorre_art_disco(escritor& salida, archivo_datos& art, archivo_datos& cost)
{
    salida.texto(TXT_ORDEN_ARCHIVO);
    bytes_art r;
    recorre_en_orden(art, r.data(), r.size(), __LINE__, [&](long propio) -> int {
        const art_dta a = decodifica_art(r);
        if (es_borrado(a) && !ver_borrados)
            return TECLA_NINGUNA;
        if (es_division(a))
            salida.imprime(FMT_DISCO_DIV, a.nombre, a.num_listado, a.clave);
        else
            linea_articulo(salida, cost, a);
        if (modo_debug)
            linea_enlaces(salida, propio, a.pad, a.her, a.hij);
        return pausa_registro(salida);
    });
}
