// vexo: the export of the data files as CSV (switch /E), one function per family over its open
// files; exporta.cpp says what the files hold.
#pragma once
#include <string>
#include "escritor.h"
#include "tabla_csv.h"
#include "datos.h"
#include "registros.h"

/// What the export of one data file did.
struct resumen_exporta {
    long registros = 0;         ///< rows written
    long con_errores = 0;       ///< rows with something in their column "errores"
    long faltantes = 0;         ///< records the file announces but does not hold
    long bytes_sobrantes = 0;   ///< bytes at the end that make no whole record (not exported)
};

resumen_exporta exporta_art(escritor& e, archivo_datos& art, archivo_datos& cost, archivo_datos& rela);
resumen_exporta exporta_rela(escritor& e, archivo_datos& rela, archivo_datos& art, archivo_datos& jnv);
resumen_exporta exporta_inventario(escritor& e, archivo_datos& jnv);
resumen_exporta exporta_ventas(escritor& e, archivo_datos& ven, archivo_datos& art);
resumen_exporta exporta_cubetas(escritor& e, archivo_datos& hash, archivo_datos& info);
resumen_exporta exporta_info(escritor& e, archivo_datos& info, archivo_datos& lineas);
resumen_exporta exporta_lineas(escritor& e, archivo_datos& lineas, archivo_datos& art);
resumen_exporta exporta_mesas(escritor& e, archivo_datos& mesas);
/// The movements as records of 256 bytes in file order (the export itself reads "cliente.dta"
/// through lee_devolucion).
resumen_exporta exporta_movimientos(escritor& e, archivo_datos& cliente);
void fila_movimiento(tabla_csv& t, long posicion, const bytes_dev& r);
resumen_exporta exporta_ff(escritor& e, archivo_datos& ff, archivo_datos& art);
resumen_exporta exporta_caja(escritor& e, archivo_datos& caw, const char* titulo, archivo_datos& art);
resumen_exporta exporta_folios(escritor& e, archivo_datos& folios);
/// The users without their keys.
resumen_exporta exporta_usuarios(escritor& e, archivo_datos& usuarios);
resumen_exporta exporta_documento(escritor& e, archivo_datos& documento);

/// The name of the CSV of a data file: "art.dta" gives "art.csv", a name of any other extension
/// keeps it after an underscore ("CAJA1.jnv" gives "CAJA1_jnv.csv").
std::string nombre_csv(const std::string& archivo);

/// Switch /E: every data file present exported into the folder "exporta" of the current
/// directory, one line on `salida` per file written; the exit code (1 when a file could not be
/// written).
int exporta_todo(escritor& salida);
