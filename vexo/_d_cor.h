// vexo: what the two views of the sales accumulators share (_d_cor1 the tree, _d_cor2 the file
// order): an accumulator beside its node of "art.dta", the check of their names, the record's
// line, and the correction of an accumulator written back at its own offset.
#pragma once
#include <cstdio>
#include "datos.h"
#include "escritor.h"
#include "qvkrnl32.h"
#include "registros.h"

/// One accumulator of "<station>.ven" with the node of "art.dta" at half its offset.
struct par_corte {
    long desplazamiento;   ///< the accumulator's offset in the sales file
    bytes_ven leidos;      ///< the record as it is on disk
    bytes_ven bytes;       ///< the record as read, with prec and cant normalised once checked
    acumula a;
    bool hay_nodo;         ///< false when art.dta ends before the node
    art_dta nodo;
};

/// The pair from the accumulator's bytes and, when there is one, its node's bytes.
par_corte arma_par(long desplazamiento, const bytes_ven& r, const bytes_art* nodo);

/// Shown unless the accumulator or its node is deleted (or deleted records are shown).
bool par_visible(const par_corte& p);

/// The line that says that the two names differ from their second byte on, or that the node is
/// missing; nothing when they agree.
void revisa_nombres(escritor& salida, const par_corte& p);

/// "Diario: <name> <quantity> $<amount>", the quantity with `decimales_cant` decimals.
void linea_diario(escritor& salida, const acumula& a, short decimales_cant);

/// The links line with the kind.
void linea_enlaces_corte(escritor& salida, const par_corte& p);

/// prec and cant through verifica_double, in the decoded record and in its bytes.
void normaliza_par(par_corte& p);

/// After F1 to F10: "\tDiario\n", the editor, and the record written back at its own offset
/// (nothing written when the editor was cancelled). The pair then holds what was written.
void corrige_par(escritor& salida, archivo_datos& ven, par_corte& p, int linea);

/// Opens "<station>.ven" (its name into `nombre`, which must outlive the file) and "art.dta" for
/// the view `fuente`; true when both are open.
bool abre_cortes(archivo_datos& ven, archivo_datos& art, char (&nombre)[LARGO_ESTACION + 8], const char* fuente);
