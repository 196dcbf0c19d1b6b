// vexo: the modifier boxes. The programmed boxes: each list "<n>.caw" with the caption in the
// first line of "<n>.caj" and its items, each checked against the node of "art.dta" it is bound
// to. The boxes assigned to the articles: each node of "art.dta" with the boxes its eight slots
// name and their captions.
#include <cstring>
#include <memory>
#include <new>
#include "cajas.h"
#include "comun.h"
#include "datos.h"
#include "estado.h"
#include "plataforma.h"
#include "recorridos.h"
#include "textos.h"
#include "vistas.h"

static const char FUENTE[] = "_d_caj";

/// Box numbers: 0 (none) and the files 1 to 999.
enum { CAJA_PRIMERA = 1, CAJA_ULTIMA = 999, LARGO_NOMBRE_CAJA = 16 };
/// Longest caption of each view, with its terminator.
enum { LARGO_TITULO_PROGRAMADA = 40, LARGO_TITULO_ASIGNADA = 99 };

/// The first line of the text file `nombre` into `titulo` (at most `largo` - 1 characters, no
/// line end); false when the file cannot be opened. A read error is fatal.
static bool primera_linea(const char* nombre, char* titulo, int largo, int linea)
{
    titulo[0] = '\0';
    const std::unique_ptr<FILE, int (*)(FILE*)> f(fopen(nombre, "rt"), fclose);
    if (!f)
        return false;
    if (!fgets(titulo, largo, f.get())) {
        titulo[0] = '\0';
        if (ferror(f.get()))
            falla(ERR_LEER, FUENTE, linea);
    }
    titulo[strcspn(titulo, "\r\n")] = '\0';
    return true;
}

// ------------------------------------------------------------------------------- programmed boxes

/// The line that says a list ends before what it announces.
static void lista_incompleta(escritor& salida, const archivo_datos& caw)
{
    salida.imprime(FMT_LISTA_INCOMPLETA, caw.nombre);
}

/// One item's line, and what is wrong with its link into art.dta.
static void linea_item(escritor& salida, const item_caja& it)
{
    salida.imprime(FMT_ITEM, it.nombre, static_cast<long>(it.articulo), it.valor_1, it.valor_2);
    if (it.estado == ITEM_ENLACE_MALO) {
        salida.caracter('\t');
        salida.imprime(FMT_ENLACE_MALO, ARCH_ART, static_cast<long>(it.articulo));
        salida.caracter('\n');
    } else if (it.estado == ITEM_DISTINTO) {
        salida.imprime(FMT_ITEM_DISTINTO, it.nombre_articulo, it.nombre);
    }
}

void muestra_lista_caja(escritor& salida, int n, const char* titulo, archivo_datos& caw, archivo_datos& art)
{
    cabeza_caja c;
    if (!lee_cabeza_caja(caw, c)) {
        lista_incompleta(salida, caw);
        return;
    }
    salida.imprime(FMT_CAJA, n, titulo, c.items, c.color, c.par_1, c.par_2);
    if (c.items == -1) {   // the articles of a division
        int32_t clave;
        if (!lee_clave_caja(caw, clave)) {
            lista_incompleta(salida, caw);
            return;
        }
        salida.imprime(FMT_CAJA_DIVISION, static_cast<long>(clave));
        return;
    }
    for (int i = 0; i < c.items; ++i) {
        item_caja it;
        if (!lee_item_caja(caw, art, AL_DIA, it)) {
            lista_incompleta(salida, caw);
            return;
        }
        linea_item(salida, it);
    }
}

void muestra_modificadores(escritor& salida)
{
    salida.texto(TXT_MODIFICADORES);
    archivo_datos art;
    if (!abre_lectura(art, ARCH_ART, FUENTE))   // only read: the point of sale may open it meanwhile
        return;
    int tecla = 0;
    for (int n = CAJA_PRIMERA; n <= CAJA_ULTIMA && tecla != TECLA_ESC; ++n) {
        char nombre_caw[LARGO_NOMBRE_CAJA], nombre_caj[LARGO_NOMBRE_CAJA], titulo[LARGO_TITULO_PROGRAMADA];
        snprintf(nombre_caw, sizeof nombre_caw, FMT_ARCH_CAW, n);
        snprintf(nombre_caj, sizeof nombre_caj, FMT_ARCH_CAJ, n);
        bool hay_lista;
        const bool hay_titulo = primera_linea(nombre_caj, titulo, sizeof titulo, __LINE__);
        {
            archivo_datos caw;
            hay_lista = abre_lectura(caw, nombre_caw, FUENTE);
            if (hay_lista)
                muestra_lista_caja(salida, n, titulo, caw, art);
            else
                salida.imprime(FMT_NO_SE_PUDO_ABRIR, nombre_caw);
        }
        tecla = pausa_registro(salida);
        if (!hay_lista && !hay_titulo)   // the first number with neither file ends the boxes
            break;
    }
}

// ------------------------------------------------------------------------------- assigned boxes

std::vector<std::string> titulos_cajas()
{
    std::vector<std::string> titulos(CAJA_ULTIMA + 1);
    titulos[0] = TXT_CAJA_NINGUNA;
    for (int n = CAJA_PRIMERA; n <= CAJA_ULTIMA; ++n) {
        char nombre[LARGO_NOMBRE_CAJA], titulo[LARGO_TITULO_ASIGNADA];
        snprintf(nombre, sizeof nombre, FMT_ARCH_CAJ, n);
        titulos[n] = primera_linea(nombre, titulo, sizeof titulo, __LINE__) ? titulo : TXT_CAJA_SIN_USO;
    }
    return titulos;
}

void recorre_cajas(escritor& salida, archivo_datos& art, const std::vector<std::string>& titulos)
{
    salida.texto(TXT_CAJAS);
    bytes_art r;
    recorre_en_orden(art, r.data(), r.size(), __LINE__, [&](long propio) -> int {
        const art_dta a = decodifica_art(r);
        if (es_borrado(a) && !ver_borrados)
            return TECLA_NINGUNA;
        bool alguna = false;
        for (uint8_t v : a.cajas_art)
            alguna = alguna || v != CAJA_VACIA;
        if (!alguna)
            return TECLA_NINGUNA;
        salida.imprime(FMT_CAJAS_NODO, propio, a.nombre);
        for (size_t s = 0; s < ART_NUM_CAJAS; ++s) {
            const int v = a.cajas_art[s];
            if (v == CAJA_VACIA)
                continue;
            const int caja = v - 1;   // a slot of 0 names no box
            const char* titulo = caja >= 0 && static_cast<size_t>(caja) < titulos.size() ? titulos[caja].c_str()
                                                                                         : TXT_CAJA_NO_VALIDA;
            salida.imprime(FMT_CAJAS_RANURA, static_cast<int>(s + 1), caja, titulo);
        }
        return pausa_registro(salida);
    });
}

void muestra_cajas(escritor& salida)
{
    std::vector<std::string> titulos;
    try {
        titulos = titulos_cajas();
    } catch (const std::bad_alloc&) {
        falla(ERR_MEMORIA, FUENTE, __LINE__);
    }
    archivo_datos art;
    if (abre_datos(art, ARCH_ART, FUENTE))
        recorre_cajas(salida, art, titulos);
}
