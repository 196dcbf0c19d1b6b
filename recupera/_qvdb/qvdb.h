// _qvdb: recupera's thin layer over SQLite for the point-of-sale databases "qvcore.dta" and
// "qvdomi.dta" in the hidden data directory "_". Every database is opened through the "crypt"
// file layer; every result other than SQLITE_OK is a fatal failure (source tag "_qvdb") that
// travels outward as falla_fatal, rolling back and closing on its way.
#pragma once
#include <functional>
#include <string>
#include <sqlite3.h>

/// The installation's hidden data directory, where the live databases are.
constexpr char DIR_DATOS[] = "_";

/// "_\\nombre": the live database `nombre` inside the data directory.
std::string ruta_en_datos(const char* nombre);

/// Row callback of sqlite3_exec: target, column count, column texts, column names. FILA_SIGUE
/// goes on, FILA_DETIENE stops the statement (which then ends in SQLITE_ABORT, "query aborted").
typedef int (*fila_fn)(void* destino, int columnas, char** valores, char** nombres);
constexpr int FILA_SIGUE = 0;
constexpr int FILA_DETIENE = 4;

/// Path to open for the database `nombre`: the name itself when `en_datos` is off or it holds a
/// backslash; otherwise ruta_en_datos(nombre), moving an old database there when it is missing
/// (mueve_base_antigua), and the file's attributes made exactly hidden unless it is already
/// hidden and not read-only.
std::string ruta_base(const char* nombre, bool en_datos);

/// Creates the hidden directory "_" and moves the first of stem.DTA, stem.BAK, stem.REC found in
/// the current directory to `destino` (journaled "Mueve %s a %s"). Nothing found: nothing moved.
/// The candidate is settled first (asienta_base); a journal that stays beside it, or one already
/// waiting at `destino` without its database, is fatal with nothing moved: a database never
/// leaves its journal behind nor meets another's.
void mueve_base_antigua(const char* nombre, const char* destino);

/// Moves (renames) the database file `origen` to `destino` (journaled "Mueve %s a %s"), settled
/// first (asienta_base). False with nothing moved when a journal stays beside it or one waits at
/// `destino` without its database (said: "No se mueve ... queda pendiente el diario ..."), or
/// when the move fails.
bool mueve_base(const char* origen, const char* destino);

/// The rollback journal SQLite keeps beside the database file `ruta`.
std::string ruta_diario(const std::string& ruta);

/// Brings the database file `ruta` to a state that may be moved, renamed or copied alone: a hot
/// rollback journal beside it (left by a writer that died inside a transaction) is played back
/// through "crypt", and a dead journal that SQLite would ignore is removed. False, with the
/// journal left in place, while another program holds the database inside a transaction (for
/// longer than the busy time-out) or the journal cannot be played back.
bool asienta_base(const char* ruta);

/// Opens `nombre` (see ruta_base) through "crypt", retrying three times when it comes up
/// read-only; busy time-out 10,000 ms; foreign keys on. Every failure is fatal.
sqlite3* db_init(const char* nombre, bool en_datos);

/// Closes the connection when it is not null.
void db_close(sqlite3* db);

/// sqlite3_exec without row callback; the result code.
int db_exec(sqlite3* db, const char* sql);

/// Returns when `rc` is SQLITE_OK; otherwise the fatal "[DB] Problema en base de datos: '...'".
void db_check(sqlite3* db, int rc);

/// The fatal database failure "[DB] <formatted text>: '<sqlite3_errmsg>'"; does not return.
[[noreturn]] void db_fail(sqlite3* db, const char* formato, ...);

/// Runs the SQL text as it stands (every statement in it; a "%" is a "%") and checks it: the one
/// way to run SQL without arguments.
void db_run(sqlite3* db, const char* sql);

/// Formats the SQL with SQLite's printf (%Q, %q, %i, %lld, %%), runs and checks it: for SQL with
/// arguments.
void db_execf(sqlite3* db, const char* formato, ...);

/// As db_execf, with a row callback and its target.
void db_queryf(sqlite3* db, fila_fn fila, void* destino, const char* formato, ...);

void db_begin(sqlite3* db);      ///< "BEGIN IMMEDIATE", checked
void db_commit(sqlite3* db);     ///< "COMMIT", checked
void db_rollback(sqlite3* db);   ///< "ROLLBACK", checked
/// "ROLLBACK" with its result ignored, while a failure unwinds; returns 0.
int db_rollback_silent(sqlite3* db);

/// True when the table `tabla` exists.
bool db_table_exists(sqlite3* db, const char* tabla);

/// Row callbacks: row_int stores atoi of the first column into an int target, row_largo the
/// column as a 64-bit integer into a long long target; row_append appends the first column's
/// text to a texto_dinamico target. Each stops the statement (FILA_DETIENE) on a row without
/// columns or with a NULL first column, and on a processor fault inside it (reported).
int row_int(void* destino, int columnas, char** valores, char** nombres);
int row_largo(void* destino, int columnas, char** valores, char** nombres);
int row_append(void* destino, int columnas, char** valores, char** nombres);

/// How a guarded operation ends its transaction.
enum fin_operacion { SIN_TRANSACCION, CON_COMMIT, CON_ROLLBACK };

/// The guarded database operation: db_init(nombre, en_datos); when `tabla_clave` is given and
/// missing, prints "No se puede leer base de datos\n" and returns false with nothing changed;
/// otherwise runs `trabajo` (inside "BEGIN IMMEDIATE" ... COMMIT or ROLLBACK unless
/// SIN_TRANSACCION). On every way out the connection is closed; a failure unwinding from inside
/// the transaction rolls it back first, then goes on outward.
bool operacion_db(const char* nombre, bool en_datos, const char* tabla_clave, fin_operacion fin,
                  const std::function<void(sqlite3*)>& trabajo);

/// Snapshot name (stem + ".REC") and live path ("_\\" + stem + extension) of a database name.
void nombres_rec(const char* nombre, std::string& copia, std::string& viva);

/// The consistent stamped copy stem.REC of a live database (more than 1024 bytes), taken while
/// holding its write reservation; the live database is never changed.
void respalda_rec(const char* nombre);

/// Copies `viva` to `copia` and stamps the copy's info table with backupOrigen = `origen`,
/// backupFecha (local time) and backupFechaUTC.
void db_copia_respaldo(const char* viva, const char* copia, const char* origen);
