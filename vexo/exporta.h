// vexo: the export of the data files as CSV (switch /E), one function per family over its open
// files; exporta.cpp says what the files hold.
#pragma once
#include <initializer_list>
#include <string>
#include "escritor.h"
#include "datos.h"
#include "registros.h"

/// One CSV table written through an escritor: the header row when it is made, then each row's
/// fields in order. Texts are Windows-1252 and are written as UTF-8, quoted when they need it.
class tabla_csv {
public:
    tabla_csv(escritor& e, std::initializer_list<const char*> columnas);
    void texto(const char* s);
    void entero(long long v);
    /// The number with `decimales` decimals ("%.*f").
    void decimal(double v, int decimales);
    /// A money amount as the views print it.
    void dinero(double v);
    /// The shortest text that reads back as the same number (fields no view prints).
    void breve(double v);
    void vacio();
    void vacios(int n);
    /// The last column, after empty fields for those not given; ends the row.
    void ultimo(const char* s);
    /// Ends the row (empty fields for those not given).
    void fin();

private:
    void separa();
    escritor& e_;
    int columnas_;
    int campos_ = 0;
};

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
int exporta_todo(FILE* salida);
