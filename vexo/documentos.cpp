// vexo: the transfer documents decoded (documentos.h).
#include "documentos.h"

// Reads from wherever the file stands, so it must run before the first lee_renglon_documento,
// which continues right after these bytes. When it returns false, `c` is untouched.
bool lee_cabeza_documento(archivo_datos& documento, cabeza_documento& c)
{
    bytes_trn h;
    if (!lee_siguiente(documento, h.data(), h.size(), __LINE__))
        return false;
    c.tipo = campo_i16<TRN_TIPO>(h);
    c.numero = campo_i32<TRN_NUMERO>(h);
    c.segundo = campo_i32<TRN_SEGUNDO>(h);
    c.dia = h[TRN_DIA];
    c.mes = h[TRN_MES];
    c.anio = campo_i16<TRN_ANIO>(h);
    c.hora = h[TRN_HORA];
    c.minuto = h[TRN_MINUTO];
    c.subtotal = campo_f64<TRN_SUBTOTAL>(h);
    c.impuesto = campo_f64<TRN_IMPUESTO>(h);
    c.impuesto_esp = campo_f64<TRN_IMPUESTO_ESP>(h);
    c.total = campo_f64<TRN_TOTAL>(h);
    c.desc = campo_f64<TRN_DESC>(h);
    c.desc_cant = campo_f64<TRN_DESC_CANT>(h);
    c.renglones = campo_i16<TRN_RENGLONES>(h);
    c.de = campo_i16<TRN_DE>(h);
    c.a = campo_i16<TRN_A>(h);
    return true;
}

long renglones_documento(const archivo_datos& documento, const cabeza_documento& c)
{
    // The count by size drops an incomplete last line. An announced count is returned unchecked,
    // even if negative or more than the file holds.
    return c.renglones != 0 ? c.renglones : registros_en(documento, RENGLON_TAMANO, TRN_CABEZA);
}

bool lee_renglon_documento(archivo_datos& documento, renglon_documento& r)
{
    // Taken before the read, which moves `posicion` on; it is set even when the read then fails.
    r.posicion = documento.posicion;
    bytes_renglon b;
    if (!lee_siguiente(documento, b.data(), b.size(), __LINE__))
        return false;
    r.item = campo_i32<RENGLON_ITEM>(b);
    r.cantidad = campo_f64<RENGLON_CANTIDAD>(b);
    r.precio = campo_f64<RENGLON_PRECIO>(b);
    r.impuesto = campo_f64<RENGLON_IMPUESTO>(b);
    r.desc = campo_f64<RENGLON_DESC>(b);
    campo_texto<RENGLON_UNIDAD, RENGLON_LARGO_UNIDAD>(b, r.unidad);
    // The line does not carry the document's type, so both decodings are filled and the caller
    // picks by the header's `tipo`.
    r.total_contado = campo_f64<INVFIS_TOTAL>(b);
    // Offsets are template arguments, so a run-time index cannot replace these five reads, 8 bytes
    // apart.
    r.conteos[0] = campo_f64<INVFIS_CONTEOS>(b);
    r.conteos[1] = campo_f64<INVFIS_CONTEOS + 8>(b);
    r.conteos[2] = campo_f64<INVFIS_CONTEOS + 16>(b);
    r.conteos[3] = campo_f64<INVFIS_CONTEOS + 24>(b);
    r.conteos[4] = campo_f64<INVFIS_CONTEOS + 32>(b);
    static_assert(INVFIS_NUM_CONTEOS == 5, "the five partial counts");
    return true;
}
