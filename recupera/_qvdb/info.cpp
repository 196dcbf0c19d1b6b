// _qvdb: access to the settings table `info` on an open connection.
#include "info.h"
#include "qvdb.h"

// Reads and writes settings rows through the checked SQL helpers, so a failed statement ends in
// the fatal failure instead of a return value.
int info_get(sqlite3* db, const char* clave)
{
    // Stays 0 when no row matches, because row_int then never runs.
    int valor = 0;
    db_queryf(db, row_int, &valor, "SELECT in_value FROM info WHERE in_name = %Q", clave);
    return valor;
}

long long info_get_largo(sqlite3* db, const char* clave)
{
    long long valor = 0;
    db_queryf(db, row_largo, &valor, "SELECT in_value FROM info WHERE in_name = %Q", clave);
    return valor;
}

int info_get_min1(sqlite3* db, const char* clave)
{
    const int valor = info_get(db, clave);
    return valor <= 0 ? 1 : valor;
}

void info_set(sqlite3* db, const char* clave, long long valor)
{
    db_execf(db, "INSERT OR REPLACE INTO info(in_name, in_value) VALUES(%Q, %lld)", clave, valor);
}

bool asegura_folturno(sqlite3* db)
{
    // A missing row reads as 0 and becomes 1; a stored 7 is left alone.
    if (info_get(db, "folturno") > 0)
        return false;
    info_set(db, "folturno", 1);
    return true;
}
