// recupera's tests: a database left as a writer killed inside a large transaction leaves it. The
// database file already holds part of the change and its hot rollback journal the pages from
// before; only the two together are the database.
//
//     crea_diario_caliente("qvcore.bak");                 // qvcore.bak + qvcore.bak-journal
//     EXPECT_EQ(ANTES_DEL_DIARIO, estado_base("_\\qvcore.dta"));
//
// The test program registers the helper: main_de_pruebas(argc, argv, {{"muere", muere_en_transaccion}}).
#pragma once
#include <cstdio>
#include <string>
#include <vector>
#include <sqlite3.h>
#include <windows.h>
#include "apoyo.h"

/// What estado_base reads of a database made by crea_diario_caliente, before the transaction.
constexpr char ANTES_DEL_DIARIO[] = "ok\n2001000|7\n";

/// Runs `sql` straight through "crypt" on `ruta` (no other layer of ours); the rows joined with
/// "|" and "\n", or "ERROR: <SQLite's text>".
inline std::string sql_crypt(const std::string& ruta, const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(ruta.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "crypt");
    std::string filas;
    char* error = nullptr;
    auto fila = [](void* p, int n, char** v, char**) {
        std::string* s = static_cast<std::string*>(p);
        for (int i = 0; i < n; ++i)
            *s += std::string(i ? "|" : "") + (v[i] ? v[i] : "NULL");
        *s += "\n";
        return 0;
    };
    if (sqlite3_exec(db, sql, fila, &filas, &error) != SQLITE_OK)
        filas = std::string("ERROR: ") + (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    return filas;
}

/// The integrity check, the sum of the rows' numbers and the folio "folcuenta" of `ruta`.
inline std::string estado_base(const std::string& ruta)
{
    return sql_crypt(ruta, "PRAGMA integrity_check; SELECT (SELECT sum(n) FROM fila),"
                           " (SELECT in_value FROM info WHERE in_name = 'folcuenta');");
}

/// Helper process: opens the database args[0], changes every row in one transaction with a small
/// page cache (so that changed pages reach the file before the commit), and dies inside it: exit
/// code 9, or the SQLite code of a step that failed (SQLite's text on the standard error).
inline int muere_en_transaccion(const std::vector<std::string>& args)
{
    sqlite3* db = nullptr;
    int r = sqlite3_open_v2(args.at(0).c_str(), &db, SQLITE_OPEN_READWRITE, "crypt");
    if (r == SQLITE_OK)
        r = sqlite3_exec(db, "PRAGMA cache_size=8; BEGIN IMMEDIATE; UPDATE fila SET n = -n, dato = zeroblob(700);"
                             "UPDATE info SET in_value = 99 WHERE in_name = 'folcuenta';",
                         nullptr, nullptr, nullptr);
    if (r != SQLITE_OK)
        fprintf(stderr, "muere %s: %s\n", args.at(0).c_str(), db ? sqlite3_errmsg(db) : "sin memoria");
    fflush(stderr);
    TerminateProcess(GetCurrentProcess(), r == SQLITE_OK ? 9 : static_cast<UINT>(r));
    return 9;
}

/// Writes the database `ruta` (a settings table with folcuenta 7, and 2,000 rows of 600 bytes),
/// then kills a writer inside a transaction on it: `ruta` and its hot journal stay. True when the
/// journal is there and the file alone no longer reads as before; otherwise what went wrong is on
/// the standard error.
inline bool crea_diario_caliente(const std::string& ruta)
{
    const auto falla = [&ruta](const std::string& porque) {
        fprintf(stderr, "crea_diario_caliente %s: %s\n", ruta.c_str(), porque.c_str());
        return false;
    };
    const std::string creada = sql_crypt(ruta, "CREATE TABLE info(in_name VARCHAR(100) PRIMARY KEY, in_value NUMERIC);"
                    "INSERT INTO info VALUES('folcuenta', 7);"
                    "CREATE TABLE fila(n INTEGER, dato BLOB);"
                    "WITH RECURSIVE s(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM s WHERE v < 2000)"
                    " INSERT INTO fila SELECT v, randomblob(600) FROM s;");
    if (!creada.empty())
        return falla(creada);
    HANDLE h = lanza_ayudante("muere", {ruta});
    if (!h)
        return falla("no arranca el ayudante (" + std::to_string(GetLastError()) + ")");
    const DWORD codigo = espera_ayudante(h);
    if (codigo != 9)
        return falla("el ayudante termino con " + std::to_string(codigo));
    const std::string diario = ruta + "-journal";
    if (!existe(diario) || lee_archivo(diario).empty())
        return falla("no quedo el diario");
    // The file alone, without its journal, is not the database from before.
    const std::string sola = ruta + ".sola";
    CopyFileA(ruta.c_str(), sola.c_str(), FALSE);
    const std::string estado = estado_base(sola);
    DeleteFileA(sola.c_str());
    if (estado == ANTES_DEL_DIARIO)
        return falla("la base sola se lee como antes");
    return true;
}
