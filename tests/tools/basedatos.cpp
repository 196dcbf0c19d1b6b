// basedatos: runs SQL against a point-of-sale database through the "crypt" scrambling layer, for
// the tests and the demo installation (never shipped).
//
//   basedatos <base> "<sql>"        runs the statements, prints each row as a|b|c
//   basedatos <base> @archivo.sql   runs the statements of a file
//
// Exit code 0 on success; 1 with SQLite's message on standard error otherwise.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <sqlite3.h>

static int fila(void*, int columnas, char** valores, char**)
{
    for (int i = 0; i < columnas; ++i)
        printf("%s%s", i ? "|" : "", valores[i] ? valores[i] : "NULL");
    putchar('\n');
    return 0;
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        fputs("uso: basedatos <base> \"<sql>\" | @archivo.sql\n", stderr);
        return 1;
    }
    std::string sql = argv[2];
    if (sql[0] == '@') {
        std::ifstream f(sql.substr(1), std::ios::binary);
        if (!f) {
            fprintf(stderr, "basedatos: no se puede leer %s\n", sql.c_str() + 1);
            return 1;
        }
        sql.assign(std::istreambuf_iterator<char>(f), {});
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "crypt") != SQLITE_OK) {
        fprintf(stderr, "basedatos: %s\n", sqlite3_errmsg(db));
        sqlite3_close(db);
        return 1;
    }
    sqlite3_busy_timeout(db, 10000);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), fila, nullptr, &error);
    if (rc != SQLITE_OK)
        fprintf(stderr, "basedatos: %s\n", error ? error : sqlite3_errstr(rc));
    sqlite3_free(error);
    sqlite3_close(db);
    return rc == SQLITE_OK ? 0 : 1;
}
