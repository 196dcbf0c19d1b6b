// vexo: the recipes. The articles of "art.dta" are read in file order; each one of kind 3 shows
// its yield and the lines of its recipe in "rela.dta": an inventory item of the station's
// "<station>.jnv" with the cost of the quantity used, or another article. The scan then goes on
// after the recipe's owner.
//
// The links are checked before they are read: a line that reads no record ends its recipe with a
// line that says so, a recipe that has read as many lines as "rela.dta" holds stops (its lines go
// round in a cycle), and an ingredient that reads no record is named on its line.
#include <cstring>
#include "comun.h"
#include "datos.h"
#include "enlaces_art.h"
#include "estado.h"
#include "plataforma.h"
#include "recorridos.h"
#include "textos.h"
#include "vistas.h"

static const char FUENTE[] = "_d_rec";

/// Decimals of an ingredient's quantity.
static const short DECIMALES_CANTIDAD = 2;

/// The files of the view.
struct archivos_recetas {
    archivo_datos& art;
    archivo_datos& cost;
    archivo_datos& rela;
    archivo_datos& jnv;
};

/// The factor that converts the quantity of a line into the item's unit: the item's factor of
/// unit `num_unidad` (0 to 4), otherwise 1; a factor of 0 counts as 1.
static double factor_de(const inventario& v, int num_unidad)
{
    const double f = num_unidad >= 0 && num_unidad < static_cast<int>(INV_NUM_FACTORES) ? v.factores[num_unidad] : 1.0;
    return f == 0 ? 1.0 : f;
}

/// One ingredient's line: an inventory item with its cost, or an article.
static void muestra_ingrediente(escritor& salida, archivos_recetas& a, const rela_dta& l, long propio, double rendimiento)
{
    const destino_linea destino = destino_de(l);
    if (destino == LINEA_SIN_DESTINO) {   // no ingredient to read
        salida.texto(TXT_APUNTADOR_MENOS_1);
        return;
    }
    char cantidad[100];
    texto_decimal(cantidad, l.cantidad, DECIMALES_CANTIDAD);
    if (destino == LINEA_INVENTARIO) {
        if (!enlace_al_dia(a.jnv, l.dir, static_cast<size_t>(tamano_inventario()))) {
            linea_enlace_malo(salida, a.jnv.nombre, l.dir);
            return;
        }
        bytes_inv b;
        lee_registro(a.jnv, l.dir, b.data(), b.size(), __LINE__);
        const inventario v = decodifica_inv(b);
        const double costo = v.costo * l.cantidad / factor_de(v, l.num_unidad) / (rendimiento == 0 ? 1.0 : rendimiento);
        salida.imprime(FMT_RECETA_INV, propio, cantidad, l.num_unidad, costo, v.nombre, static_cast<long>(l.dir));
        return;
    }
    art_dta ingrediente;
    if (!lee_nodo(a.art, l.dir, AL_DIA, ingrediente)) {
        linea_enlace_malo(salida, ARCH_ART, l.dir);
        return;
    }
    salida.imprime(FMT_RECETA_ART, propio, cantidad, ingrediente.nombre, static_cast<long>(l.dir));
}

/// The recipe of the article `articulo` (at `propio`), from its heading to its end; the last key
/// read.
static int muestra_receta(escritor& salida, archivos_recetas& a, const art_dta& articulo, long propio)
{
    int tecla = 0;
    cost_dta c;
    if (!lee_precio(a.cost, articulo, AL_DIA, c)) {
        linea_enlace_malo(salida, ARCH_COST, articulo.hij);
        return pausa_registro(salida);
    }
    const double rendimiento = rendimiento_receta(articulo, c);
    salida.imprime(FMT_RECETA_DE, propio, articulo.nombre, rendimiento);
    if (c.receta == -1) {
        salida.imprime(FMT_NO_HAY_RECETA, articulo.nombre);
        tecla = pausa_registro(salida);
    }
    cadena lineas = {&a.rela, RELA_TAMANO, 0};
    for (long l = c.receta; l != -1 && tecla != TECLA_ESC && sigue_cadena(salida, lineas, l);) {
        bytes_rela r;
        lee_registro(a.rela, l, r.data(), r.size(), __LINE__);
        const rela_dta linea = decodifica_rela(r);
        muestra_ingrediente(salida, a, linea, l, rendimiento);
        l = linea.sig;
        tecla = pausa_registro(salida);
    }
    salida.texto(TXT_FIN_RECETA);
    return pausa_registro(salida);
}

void muestra_recetas(escritor& salida)
{
    anota_vexo("%s", DIA_RECETAS);
    const std::string inventario = archivo_inventario();
    archivo_datos art, cost, rela, jnv;
    if (!abre_datos(art, ARCH_ART, FUENTE) || !abre_datos(cost, ARCH_COST, FUENTE) ||
        !abre_datos(rela, ARCH_RELA, FUENTE) || !abre_datos(jnv, inventario.c_str(), FUENTE)) {
        salida.texto(TXT_NO_SE_PUEDEN_ABRIR);
        return;
    }
    recorre_recetas(salida, art, cost, rela, jnv);
}

void recorre_recetas(escritor& salida, archivo_datos& art, archivo_datos& cost, archivo_datos& rela, archivo_datos& jnv)
{
    archivos_recetas a = {art, cost, rela, jnv};
    bytes_art b;
    recorre_en_orden(art, b.data(), b.size(), __LINE__, [&](long propio) -> int {
        const art_dta articulo = decodifica_art(b);
        if ((es_borrado(articulo) && !ver_borrados) || articulo.term != ART_TERM_RECETA)
            return TECLA_NINGUNA;
        const int tecla = muestra_receta(salida, a, articulo, propio);
        situa(art, propio + static_cast<long>(ART_TAMANO), __LINE__);   // the scan goes on after the recipe's owner
        return tecla;
    });
}
