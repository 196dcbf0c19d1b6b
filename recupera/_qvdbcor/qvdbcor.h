// _qvdbcor: the cut deletion of the point-of-sale database: the finished business of the current
// cut (paid accounts and what hangs on them, movements, printed jobs, logs, the cut's settings)
// removed in one transaction; open accounts stay. The post-cut hooks stored in the settings
// table run last, inside the same transaction.
#pragma once
#include <sqlite3.h>

/// The cut deletion on `db`, inside the caller's transaction; `guid_conserva` is the guid row
/// to keep. Every failure is fatal (the caller's guard rolls back).
void borra_corte(sqlite3* db, const char* guid_conserva);

/// The cut deletion of the database `nombre` ("qvcore.dta" in "_", or a path such as
/// ".\\qvcore.bak") in its own transaction; then "cuentasx.xml" is removed, whether or not the
/// database was usable. False when it was not ("info" missing): nothing changed.
bool borra_corte_base(const char* nombre);

/// borra_corte_base with the settings key `clave` set to `valor` in the same transaction: the
/// database holds both or neither.
bool borra_corte_y_pon(const char* nombre, const char* clave, int valor);

/// Empties the print spool / the time clock of "qvcore.dta", each in its own transaction.
void borra_spool();
void borra_reloj();
