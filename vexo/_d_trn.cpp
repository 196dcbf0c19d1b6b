// vexo: the transfer and inventory-movement documents of "TRANS", one file each. The technician
// picks a document from a list; its header and all its lines are shown; Enter brings the list
// back, until the list is left without a choice.
#include <climits>
#include <cstring>
#include <io.h>
#include <new>
#include <string>
#include <vector>
#include "comun.h"
#include "datos.h"
#include "documentos.h"
#include "plataforma.h"
#include "textos.h"
#include "vistas.h"

static const char FUENTE[] = "_d_trn";

/// The longest path of a picked document, with its terminator.
enum { LARGO_RUTA_DOCUMENTO = 260 };

/// The names of the directory entries that match `patron`, as many as the chooser's 16-bit
/// count takes.
static std::vector<std::string> entradas(const char* patron)
{
    std::vector<std::string> nombres;
    _finddata_t d;
    const intptr_t h = _findfirst(patron, &d);
    if (h == -1)
        return nombres;
    do
        nombres.push_back(d.name);
    while (nombres.size() < SHRT_MAX && _findnext(h, &d) == 0);
    _findclose(h);
    return nombres;
}

void escoge_documento(const char* patron, char* resultado, size_t tamano)
{
    memset(resultado, 0, tamano);
    std::vector<std::string> nombres;
    std::vector<char*> textos;
    try {
        nombres = entradas(patron);
        for (std::string& n : nombres)
            textos.push_back(n.data());
    } catch (const std::bad_alloc&) {
        falla(ERR_MEMORIA, FUENTE, __LINE__);
    }
    if (nombres.empty())
        return;
    cajadlg datos = {};
    datos.cuantos = static_cast<short>(nombres.size());
    datos.textos = textos.data();
    datos.titulo = TXT_ESCOJA_DOCUMENTO;
    const int elegido = plat().escoge(&datos);
    if (elegido < 0 || static_cast<size_t>(elegido) >= nombres.size())
        return;
    const char* barra = strrchr(patron, '\\');
    const std::string carpeta = barra ? std::string(patron, static_cast<size_t>(barra - patron)) + "\\" : "";
    snprintf(resultado, tamano, "%s%s", carpeta.c_str(), nombres[static_cast<size_t>(elegido)].c_str());
}

/// One detail line: a physical inventory's counts, or an item with its quantity and amounts.
static void linea_renglon(escritor& salida, const renglon_documento& r, int tipo)
{
    const long item = r.item;
    if (tipo == TRN_TIPO_INVFIS) {
        salida.imprime(FMT_INVFIS, item, r.total_contado);
        for (double conteo : r.conteos)
            salida.imprime(FMT_INVFIS_CONTEO, conteo);
        salida.caracter('\n');
        return;
    }
    salida.imprime(FMT_RENGLON, item, r.cantidad, r.unidad, r.precio, r.impuesto * 100, r.desc);
}

void muestra_documento(escritor& salida, archivo_datos& documento)
{
    cabeza_documento h;
    if (!lee_cabeza_documento(documento, h)) {
        salida.imprime(FMT_TRN_SIN_CABEZA, documento.nombre);
        return;
    }
    int tipo = h.tipo;
    tipo = tipo < 0 ? 0 : tipo > TRN_TIPO_INVFIS ? TRN_TIPO_SIN_NOMBRE : tipo;
    salida.imprime(FMT_TRN_CABEZA, ETIQUETAS_TRN[tipo], static_cast<long>(h.numero), static_cast<long>(h.segundo),
                   h.dia, h.mes, h.anio, h.hora, h.minuto, h.de, h.a);
    salida.imprime(FMT_TRN_IMPORTES, h.subtotal, h.impuesto, h.impuesto_esp, h.total);
    salida.imprime(FMT_TRN_DESCUENTO, h.desc * 100, h.desc_cant);
    const long renglones = renglones_documento(documento, h);
    for (long i = 0; i < renglones; ++i) {
        renglon_documento r;
        if (!lee_renglon_documento(documento, r)) {
            salida.imprime(FMT_TRN_FALTAN, renglones - i, renglones);
            return;
        }
        linea_renglon(salida, r, tipo);
    }
}

void muestra_transacciones(escritor& salida)
{
    for (;;) {
        char ruta[LARGO_RUTA_DOCUMENTO];
        salida.entrega();   // the list's box and the clearing of the screen come after it
        escoge_documento(PATRON_DOCUMENTOS, ruta, sizeof ruta);
        if (!ruta[0])
            return;
        {
            archivo_datos documento;
            if (!abre_lectura(documento, ruta, FUENTE))
                continue;   // the list again
            plat().sistema(ORDEN_BORRA_PANTALLA);
            muestra_documento(salida, documento);
        }
        salida.texto(TXT_FIN_VISTA);
        while (pausa_registro(salida) != TECLA_ENTER) {
        }
    }
}
