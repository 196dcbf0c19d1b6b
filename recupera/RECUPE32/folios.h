// recupera: the folio counters of "qvcore.dta" and the folio commands of the menu.
#pragma once
#include <sqlite3.h>

/// Ticket folio (folcuenta) and consumption-note folio (folnotac), each at least 1; both 0
/// when the database is not usable.
void lee_folios(int* ticket, int* nota);
/// The journal line of a folio set: "folio <clave> = <valor>".
void anota_folio(const char* clave, long long valor);
/// Sets the folio `clave` to `valor` and journals "folio <clave> = <valor>"; false (nothing set,
/// nothing journaled) when the database is not usable.
bool pon_folio(const char* clave, int valor);
/// Moves the ticket folio by `n`, or with `n` 0 puts the ticket and note folios back to 1, in
/// one transaction: runs at the same time never lose a step. The sum is worked out in 64 bits
/// and kept between 1 and the largest int, but a forward move never lowers the folio (one
/// stored beyond that stays). Journals each folio set. False, with nothing changed, when the
/// database is not usable ("No se puede leer base de datos") or a move would start from a ticket
/// folio stored as no number (said: "No se cambio el folio porque folcuenta no es un numero: ...").
bool mueve_folio_ticket(long long n);
/// Deletes folcuenta and folnotac.
void borra_folio_venta();
/// Deletes every "fol..." key but folclientetrans, and primerturno.
void borra_folios();
/// borra_folios on `db`, inside the caller's transaction.
void borra_folios_en(sqlite3* db);
/// The highest account number ever assigned (sqlite_sequence 'cuenta'); 0 when none.
int ultima_cuenta();
/// Asks at the console for the new ticket and note folios (default: the current ones), then
/// writes both in one transaction. Does nothing without "_\\qvcore.dta".
void cambia_folios();
