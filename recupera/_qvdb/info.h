// _qvdb: the settings table `info` of "qvcore.dta" (name/value rows), on an open connection.
#pragma once
#include <sqlite3.h>

/// in_value of `clave` as a 32-bit integer; 0 when the row is missing (a NULL value is fatal).
int info_get(sqlite3* db, const char* clave);
/// info_get, with 0 or below returned as 1.
int info_get_min1(sqlite3* db, const char* clave);
/// in_value of `clave` as a 64-bit integer (a folio stored beyond 32 bits reads as it is); 0
/// when the row is missing (a NULL value is fatal).
long long info_get_largo(sqlite3* db, const char* clave);
/// INSERT OR REPLACE of `clave` = `valor`.
void info_set(sqlite3* db, const char* clave, long long valor);
/// Sets "folturno" to 1 when it is 0 or below and says so (true).
bool asegura_folturno(sqlite3* db);
