// vexo: the transfer and inventory-movement documents "TRANS\*.TRN" decoded (documentos.cpp), for
// the view that shows one and for the export: the header, how many lines it holds, each line.
// The file is read in order from where it stands.
#pragma once
#include <cstdint>
#include "datos.h"
#include "registros.h"

/// A document's header, decoded.
struct cabeza_documento {
    int16_t tipo;   ///< 0 to 16 (16: a physical inventory); other values as the file holds them
    int32_t numero, segundo;
    uint8_t dia, mes;
    int16_t anio;
    uint8_t hora, minuto;
    double subtotal, impuesto, impuesto_esp, total;
    double desc;        ///< as a fraction
    double desc_cant;
    int16_t renglones;  ///< lines announced; 0: as many as the file holds
    int16_t de, a;
};

/// One detail line, decoded both ways: a physical inventory's (type 16) counts, or an item's
/// quantity and amounts.
struct renglon_documento {
    long posicion;   ///< its offset in the file
    int32_t item;
    double cantidad, precio;
    double impuesto;   ///< as a fraction
    double desc;
    char unidad[RENGLON_LARGO_UNIDAD + 1];
    double total_contado;
    double conteos[INVFIS_NUM_CONTEOS];
};

/// The header; false when the file does not hold it whole.
bool lee_cabeza_documento(archivo_datos& documento, cabeza_documento& c);

/// The lines the document has: those its header announces, or as many as the file holds.
long renglones_documento(const archivo_datos& documento, const cabeza_documento& c);

/// The next line; false when the file does not hold it whole.
bool lee_renglon_documento(archivo_datos& documento, renglon_documento& r);
