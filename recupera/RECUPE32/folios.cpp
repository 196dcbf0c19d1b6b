// recupera: the folio counters of "qvcore.dta" (rows "fol..." of the settings table), each
// operation on its own guarded connection, and the work of the three folio commands of the menu.
#include "folios.h"
#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <cstdlib>
#include <cstring>
#include <io.h>
#include "consola.h"
#include "diario.h"
#include "info.h"
#include "qvdb.h"
#include "trabajos.h"

static const char BASE[] = "qvcore.dta";
static const char PIDE_TICKET[] = "¿Con que folio ticket quiere iniciar (default = %li)? ";
static const char PIDE_NOTA[] = "¿Con que folio nota consumo quiere iniciar (default = %li)? ";
static const char FOLIO_GUARDADO_NO_NUMERO[] = "No se cambio el folio porque folcuenta no es un numero: %s\n";

void lee_folios(int* ticket, int* nota)
{
    *ticket = *nota = 0;
    operacion_db(BASE, true, "info", CON_COMMIT, [&](sqlite3* db) {
        *ticket = info_get_min1(db, "folcuenta");
        *nota = info_get_min1(db, "folnotac");
    });
}

void anota_folio(const char* clave, long long valor)
{
    const std::string linea = std::string("folio ") + clave + " = " + std::to_string(valor);
    anota_recupera(linea.c_str(), false);
}

bool pon_folio(const char* clave, int valor)
{
    if (!operacion_db(BASE, true, "info", CON_COMMIT, [&](sqlite3* db) { info_set(db, clave, valor); }))
        return false;
    anota_folio(clave, valor);
    return true;
}

/// Whether the stored value of a settings key is no number (text or bytes), and that value, to
/// say so; a number, a NULL or a missing row leave no_numero false.
struct valor_guardado {
    bool no_numero = false;
    std::string texto;
};

static int fila_no_numero(void* destino, int columnas, char** valores, char**)
{
    valor_guardado& v = *static_cast<valor_guardado*>(destino);
    try {   // nothing may be thrown through SQLite
        if (columnas >= 2 && valores[0] && valores[1]) {
            v.no_numero = strcmp(valores[0], "text") == 0 || strcmp(valores[0], "blob") == 0;
            v.texto = valores[1];
        }
    } catch (...) {
        return FILA_DETIENE;
    }
    return FILA_SIGUE;
}

bool mueve_folio_ticket(long long n)
{
    long long nuevo = 1;
    valor_guardado guardado;
    const bool abierta = operacion_db(BASE, true, "info", CON_COMMIT, [&](sqlite3* db) {
        if (n != 0) {
            // A folio stored as text would read as 0: moved from 1, it would repeat tickets.
            db_queryf(db, fila_no_numero, &guardado,
                      "SELECT typeof(in_value), in_value FROM info WHERE in_name = 'folcuenta'");
            if (guardado.no_numero)
                return;
            const long long actual = std::max(1LL, info_get_largo(db, "folcuenta"));
            long long suma;
            if (__builtin_add_overflow(actual, n, &suma))
                suma = n > 0 ? LLONG_MAX : LLONG_MIN;
            nuevo = std::clamp<long long>(suma, 1, INT_MAX);
            if (n > 0 && nuevo < actual)
                nuevo = actual;
        }
        info_set(db, "folcuenta", nuevo);
        if (n == 0)
            info_set(db, "folnotac", nuevo);
    });
    if (!abierta)
        return false;
    if (guardado.no_numero) {
        printf(FOLIO_GUARDADO_NO_NUMERO, guardado.texto.c_str());
        return false;
    }
    anota_folio("folcuenta", nuevo);
    if (n == 0)
        anota_folio("folnotac", nuevo);
    return true;
}

void borra_folio_venta()
{
    operacion_db(BASE, true, "info", CON_COMMIT, [](sqlite3* db) {
        db_run(db, "DELETE FROM info WHERE in_name = 'folcuenta'");
        db_run(db, "DELETE FROM info WHERE in_name = 'folnotac'");
    });
}

void borra_folios_en(sqlite3* db)
{
    db_run(db, "DELETE FROM info WHERE in_name LIKE 'fol%' AND in_name <> 'folclientetrans'");
    db_run(db, "DELETE FROM info WHERE in_name = 'primerturno'");
}

void borra_folios()
{
    operacion_db(BASE, true, "info", CON_COMMIT, borra_folios_en);
}

int ultima_cuenta()
{
    int cuenta = 0;
    operacion_db(BASE, true, "info", SIN_TRANSACCION, [&](sqlite3* db) {
        db_queryf(db, row_int, &cuenta, "SELECT seq FROM sqlite_sequence WHERE name='cuenta'");
    });
    return cuenta;
}

/// Asks for a folio with `indicacion` (default `actual`): the answer read as a number, 1 when
/// that is 0 or below; the current value when cancelled or left empty.
static int pide_folio(const char* indicacion, int actual)
{
    char texto[300], respuesta[11] = "";
    snprintf(texto, sizeof texto, indicacion, static_cast<long>(actual));
    if (plat().linea(texto, respuesta, 10) && respuesta[0]) {
        const long valor = atol(respuesta);
        return valor <= 0 ? 1 : static_cast<int>(valor);
    }
    return actual;
}

void cambia_folios()
{
    if (_access(ruta_en_datos(BASE).c_str(), 0) != 0)
        return;
    int ticket, nota;
    lee_folios(&ticket, &nota);
    // Both asked first, then set in one transaction: a run stopped half-way never leaves one
    // folio new and the other old.
    ticket = pide_folio(PIDE_TICKET, ticket);
    nota = pide_folio(PIDE_NOTA, nota);
    if (!operacion_db(BASE, true, "info", CON_COMMIT, [&](sqlite3* db) {
            info_set(db, "folcuenta", ticket);
            info_set(db, "folnotac", nota);
        }))
        return;
    anota_folio("folcuenta", ticket);
    anota_folio("folnotac", nota);
}

void trabajo_borra_folio_venta(estado_menu&, fin_comando&)
{
    borra_folio_venta();
}

void trabajo_cambia_folios(estado_menu&, fin_comando&)
{
    cambia_folios();
}

void trabajo_borra_folios(estado_menu&, fin_comando&)
{
    borra_folios();
}
