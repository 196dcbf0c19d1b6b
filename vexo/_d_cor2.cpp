// vexo: the sales accumulators of "<station>.ven" in file order beside "art.dta" (record k of one
// beside record k of the other) with the day total, and what is left unread of either file; F1
// to F10 correct an accumulator as in the tree. Also the paid tables of "mesper.dta" and the
// cancellations, returns and discounts of "cliente.dta".
#include <cstring>
#include <memory>
#include "_d_cor.h"
#include "comun.h"
#include "datos.h"
#include "estado.h"
#include "plataforma.h"
#include "recorridos.h"
#include "textos.h"
#include "vistas.h"

static const char FUENTE[] = "_d_cor2";

/// Decimals of the quantity in file order.
static const short DECIMALES_CANT_DISCO = 2;

// ------------------------------------------------------------------------------- file order

void muestra_cortes_disco(escritor& salida, archivo_datos& ven, archivo_datos& art)
{
    double total = 0;
    long desplazamiento = 0;
    int tecla = 0;
    bool fin_ven = false, fin_art = false;
    while (tecla != TECLA_ESC) {
        bytes_ven r;
        bytes_art nodo;
        if (!lee_siguiente(ven, r.data(), r.size(), __LINE__)) {
            fin_ven = true;
            break;
        }
        if (!lee_siguiente(art, nodo.data(), nodo.size(), __LINE__)) {
            fin_art = true;   // the accumulator read has no node beside it: it is not shown
            break;
        }
        par_corte p = arma_par(desplazamiento, r, &nodo);
        if (par_visible(p)) {
            revisa_nombres(salida, p);
            linea_diario(salida, p.a, DECIMALES_CANT_DISCO);
            normaliza_par(p);
            total += p.a.prec;
            if (modo_debug)
                linea_enlaces_corte(salida, p);
            tecla = pausa_registro(salida);
            if (es_tecla_edicion(tecla))
                corrige_par(salida, ven, p, __LINE__);
        }
        desplazamiento += static_cast<long>(VEN_TAMANO);
    }
    // What either file still holds past the last record read from it (read now: a file may have
    // grown).
    bytes_ven resto_ven;
    bytes_art resto_art;
    if (!fin_ven && lee_siguiente(ven, resto_ven.data(), resto_ven.size(), __LINE__))
        salida.texto(TXT_DIARIO_SIN_FIN);
    if (!fin_art && lee_siguiente(art, resto_art.data(), resto_art.size(), __LINE__))
        salida.texto(TXT_ARTICULOS_SIN_FIN);
    salida.imprime(FMT_TOTAL_DIARIO, total);
}

void vista_cortes_disco(escritor& salida)
{
    char nombre_ven[LARGO_ESTACION + 8];
    archivo_datos ven, art;
    if (!abre_cortes(ven, art, nombre_ven, FUENTE)) {
        salida.texto(TXT_ERROR_ABRIR_ARCHIVO);
        return;
    }
    muestra_cortes_disco(salida, ven, art);
}

// ------------------------------------------------------------------------------- paid tables

void muestra_mesas(escritor& salida)
{
    archivo_datos mesas;
    if (!abre_datos(mesas, ARCH_MESPER, FUENTE)) {
        salida.texto(TXT_ERROR_ABRIR_ARCHIVO);
        return;
    }
    recorre_mesas(salida, mesas);
}

void recorre_mesas(escritor& salida, archivo_datos& mesas)
{
    salida.texto(TXT_MESAS);
    bytes_mesa r;
    recorre_en_orden(mesas, r.data(), r.size(), __LINE__, [&](long propio) -> int {
        const double numero = campo_f64<MESA_NUMERO>(r);
        if (numero == 0)   // an empty record
            return TECLA_NINGUNA;
        char importe[100];
        salida.imprime(FMT_MESA, propio, numero, campo_i16<MESA_TRES>(r), campo_i16<MESA_CINCO>(r),
                       texto_dinero(importe, campo_f64<MESA_IMPORTE>(r)));
        return pausa_registro(salida);
    });
}

// ------------------------------------------------------------------------------- movements

const char* etiqueta_movimiento(unsigned banderas)
{
    if (banderas & MOV_CANCELACION)
        return TXT_MOV_CANC;
    if (banderas & MOV_DEVOLUCION)
        return TXT_MOV_DEVO;
    if (banderas & MOV_DESCUENTO)
        return TXT_MOV_DESC;
    return TXT_MOV_OTRO;
}

void linea_movimiento(escritor& salida, const bytes_dev& r)
{
    char articulo[DEV_LARGO_ARTICULO + 1], concepto[DEV_LARGO_CONCEPTO + 1];
    campo_texto<DEV_ARTICULO, DEV_LARGO_ARTICULO>(r, articulo);
    campo_texto<DEV_CONCEPTO, DEV_LARGO_CONCEPTO>(r, concepto);
    char cantidad[100], precio[100];
    texto_decimal(cantidad, campo_f64<DEV_CANTIDAD>(r), 3);
    texto_decimal(precio, campo_f64<DEV_PRECIO>(r), 2);
    const double mesa = campo_f64<DEV_MESA>(r);
    if (r[DEV_VENDEDOR] == DEV_MARCA_MOVIMIENTO) {
        const unsigned banderas = static_cast<uint16_t>(campo_i16<DEV_BANDERAS>(r));
        salida.imprime(FMT_MOVIMIENTO, static_cast<long>(campo_i32<DEV_NUMERO_1>(r)),
                       static_cast<long>(campo_i32<DEV_NUMERO_2>(r)), etiqueta_movimiento(banderas),
                       campo_i16<DEV_PORCENTAJE>(r) / 100.0, articulo, cantidad, precio, mesa, concepto);
        return;
    }
    char vendedor[DEV_LARGO_VENDEDOR + 1];
    campo_texto<DEV_VENDEDOR, DEV_LARGO_VENDEDOR>(r, vendedor);
    salida.imprime(FMT_VENTA, vendedor, articulo, cantidad, precio, mesa, concepto);
}

void muestra_movimientos(escritor& salida)
{
    const std::unique_ptr<FILE, int (*)(FILE*)> cliente(fopen(ARCH_CLIENTE, "rb"), fclose);
    if (!cliente) {
        salida.texto(TXT_ERROR_AL_ABRIR);
        return;
    }
    salida.imprime(FMT_MOV_CABEZA, TXT_MOV_VENDEDOR, TXT_MOV_ARTICULO, TXT_MOV_CANT, TXT_MOV_PREC, TXT_MOV_MESA,
                   TXT_MOV_CONCEPTO);
    devolucion d;
    int tecla = 0;
    while (tecla != TECLA_ESC && lee_devolucion(&d, cliente.get())) {
        // The library fills its record; its fields are taken from the bytes at their offsets.
        bytes_dev r;
        static_assert(sizeof d == DEV_TAMANO, "the library's record is the 256 bytes of the layout");
        memcpy(r.data(), &d, r.size());
        linea_movimiento(salida, r);
        tecla = pausa_registro(salida);
    }
}
