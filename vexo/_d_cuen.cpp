// vexo: the open accounts of the live copy in file order: the account headers of "info_c.cue",
// then the account lines of "cuentas.cue" with their sub-entries, free records shown like the
// others. Esc ends the part it is read in; the lines are shown after an Esc in the headers too.
#include "comun.h"
#include "datos.h"
#include "recorridos.h"
#include "textos.h"
#include "vistas.h"

static const char FUENTE[] = "_d_cuen";

/// Decimals of a line's quantity and factor, and of a sub-entry's value.
static const short DECIMALES_LINEA = 3;

/// The file's first free record ("Vacio"); false when the file is shorter than the field.
static bool muestra_vacio(escritor& salida, archivo_datos& a)
{
    int32_t vacio;
    if (!lee_vacio(a, vacio, __LINE__))
        return false;
    salida.imprime(FMT_VACIO, static_cast<long>(vacio));
    return true;
}

void muestra_cuentas_disco(escritor& salida)
{
    {
        archivo_datos info;
        if (abre_lectura(info, ARCH_INFO_CUE, FUENTE))
            recorre_info_disco(salida, info);
        else
            salida.texto(TXT_ERROR_ABRIR_ARCHIVO);
    }
    archivo_datos lineas;
    if (!abre_lectura(lineas, ARCH_CUENTAS_CUE, FUENTE)) {
        salida.texto(TXT_ERROR_ABRIR_ARCHIVO);
        return;
    }
    recorre_lineas_disco(salida, lineas);
}

void recorre_info_disco(escritor& salida, archivo_datos& info)
{
    salida.texto(TXT_INFO_EN_ORDEN);
    if (!muestra_vacio(salida, info))
        return;
    bytes_info r;
    recorre_en_orden(info, r.data(), r.size(), __LINE__, [&](long propio) -> int {
        const info_cuentas_disco i = decodifica_info(r);
        char total[100], descuento[100];
        salida.imprime(FMT_INFO_DISCO, propio, i.cuenta, static_cast<long>(i.otro_numero), i.numero, i.texto_1,
                       i.texto_2, texto_dinero(total, i.total), texto_dinero(descuento, i.descuento),
                       static_cast<long>(i.cuen), static_cast<long>(i.sig));
        return pausa_registro(salida);
    });
}

void recorre_lineas_disco(escritor& salida, archivo_datos& lineas)
{
    salida.imprime(FMT_CUENTAS_EN_ORDEN, static_cast<int>(LINEA_NUM_SUBENTRADAS));
    if (!muestra_vacio(salida, lineas))
        return;
    bytes_linea r;
    recorre_en_orden(lineas, r.data(), r.size(), __LINE__, [&](long propio) -> int {
        const cuentas_disco l = decodifica_linea(r);
        char cantidad[100], precio[100], factor[100];
        salida.imprime(FMT_LINEA_DISCO, propio, texto_decimal(cantidad, l.cantidad, DECIMALES_LINEA), l.nombre,
                       texto_dinero(precio, l.precio), texto_decimal(factor, l.factor, DECIMALES_LINEA),
                       static_cast<long>(l.sig));
        for (int k = 0; k < static_cast<int>(LINEA_NUM_SUBENTRADAS); ++k)
            if (l.subentradas[k].numero != 0)
                salida.imprime(FMT_SUBENTRADA, k, static_cast<long>(l.subentradas[k].numero),
                               l.subentradas[k].valor);
        return pausa_registro(salida);
    });
}
