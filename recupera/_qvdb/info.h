// _qvdb: the settings table `info` of "qvcore.dta" and the folio counters kept in it.
#pragma once
#include <sqlite3.h>

/// in_value of `clave` as a 32-bit integer; 0 when the row is missing (a NULL value is fatal).
int info_get(sqlite3* db, const char* clave);
/// info_get, with 0 or below returned as 1.
int info_get_min1(sqlite3* db, const char* clave);
/// INSERT OR REPLACE of `clave` = `valor`.
void info_set(sqlite3* db, const char* clave, int valor);
/// Sets "folturno" to 1 when it is 0 or below and says so (true).
bool asegura_folturno(sqlite3* db);

/// Ticket folio (folcuenta) and consumption-note folio (folnotac), each at least 1; both 0
/// when the database is not usable.
void lee_folios(int* ticket, int* nota);
/// Sets the folio `clave` to `valor` and journals "folio <clave> = <valor>".
void pon_folio(const char* clave, int valor);
/// Deletes folcuenta and folnotac.
void borra_folio_venta();
/// Deletes every "fol..." key but folclientetrans, and primerturno.
void borra_folios();
/// The highest account number ever assigned (sqlite_sequence 'cuenta'); 0 when none.
int ultima_cuenta();
/// Asks at the console for the new ticket and note folios (default: the current ones) and
/// writes both. Does nothing without "_\\qvcore.dta".
void cambia_folios();

/// Menu commands "Borrar folio de venta", "Cambiar folio venta" and "Borrar folios": a
/// confirmation, the operation and the journal entry with a pause.
void menu_borra_folio_venta();
void menu_cambia_folios();
void menu_borra_folios();
