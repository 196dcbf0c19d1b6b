// _qvdb: database connection, guarded operations and stamped copies.
#include "qvdb.h"
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <io.h>
#include <windows.h>
#include "archivos.h"
#include "falla.h"
#include "qvkrnl32.h"
#include "zolmet32.h"

// Fatal failures of this source: the source tag and the line each failure reports.
static const char FUENTE[] = "_qvdb";
static const int LINEA_DB = 32;                 // a failed statement or check (db_fail)
static const int LINEA_NO_RENOMBRA = 841;       // an old database could not be moved into "_"
static const int LINEA_NO_HILOS = 888;          // SQLite built without thread safety
static const int LINEA_SIN_MEMORIA = 899;
static const int LINEA_NO_ABRE = 905;
static const int LINEA_SOLO_LECTURA = 922;      // still read-only after every retry
static const int LINEA_NO_RESPALDA = 950;       // the stamped copy could not be made

static const char NO_SE_PUEDE_LEER[] = "No se puede leer base de datos\n";
static const char DIARIO_PENDIENTE[] = "No se mueve %s a %s: queda pendiente el diario %s\n";
static const int BUSY_MS = 10000;
static const int INTENTOS_SOLO_LECTURA = 3;

// ------------------------------------------------------------------------------ paths

void mueve_base_antigua(const char* nombre, const char* destino)
{
    CreateDirectoryA(DIR_DATOS, NULL);
    SetFileAttributesA(DIR_DATOS, FILE_ATTRIBUTE_HIDDEN);
    std::string tallo = nombre;
    const size_t barra = tallo.find_last_of("\\/:");
    if (barra != std::string::npos)
        tallo.erase(0, barra + 1);
    const size_t punto = tallo.rfind('.');
    if (punto != std::string::npos)
        tallo.erase(punto);
    for (const char* ext : {".DTA", ".BAK", ".REC"}) {
        const std::string candidato = tallo + ext;
        if (_access(candidato.c_str(), 0) != 0)
            continue;
        if (!mueve_base(candidato.c_str(), destino))
            termina("No se pudo renombrar base de datos", FUENTE, LINEA_NO_RENOMBRA);
        return;
    }
}

bool mueve_base(const char* origen, const char* destino)
{
    // Settled, the database leaves no journal behind; a journal already at the target, without
    // its own database, would be played back into the moved one.
    const std::string diario = ruta_diario(asienta_base(origen) ? destino : origen);
    if (_access(diario.c_str(), 0) == 0) {
        printf(DIARIO_PENDIENTE, origen, destino, diario.c_str());
        fflush(stdout);
        return false;
    }
    bitacora("Mueve %s a %s", origen, destino);
    return arch().mueve(origen, destino, MOVEFILE_COPY_ALLOWED) != 0;
}

std::string ruta_diario(const std::string& ruta)
{
    return ruta + "-journal";
}

bool asienta_base(const char* ruta)
{
    const std::string diario = ruta_diario(ruta);
    if (_access(diario.c_str(), 0) != 0)
        return true;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(ruta, &db, SQLITE_OPEN_READWRITE, "crypt") == SQLITE_OK) {
        sqlite3_busy_timeout(db, BUSY_MS);
        // The first read takes the shared lock, and with it SQLite plays a hot journal back. The
        // write reservation then shows that no other program is inside a transaction: a journal
        // still there is a dead one, which SQLite itself passes over, and it goes.
        if (db_exec(db, "SELECT count(*) FROM sqlite_master") == SQLITE_OK &&
            db_exec(db, "BEGIN IMMEDIATE") == SQLITE_OK) {
            arch().borra(diario.c_str());
            db_exec(db, "ROLLBACK");
        }
    }
    sqlite3_close(db);
    return _access(diario.c_str(), 0) != 0;
}

std::string ruta_en_datos(const char* nombre)
{
    return std::string(DIR_DATOS) + "\\" + nombre;
}

std::string ruta_base(const char* nombre, bool en_datos)
{
    if (!en_datos || strchr(nombre, '\\'))
        return nombre;
    const std::string ruta = ruta_en_datos(nombre);
    if (_access(ruta.c_str(), 0) != 0)
        mueve_base_antigua(nombre, ruta.c_str());
    const DWORD a = GetFileAttributesA(ruta.c_str());
    if (!(a & FILE_ATTRIBUTE_HIDDEN) || (a & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesA(ruta.c_str(), FILE_ATTRIBUTE_HIDDEN);
    return ruta;
}

// ------------------------------------------------------------------------------ connection

/// True when an open of `ruta` that failed may well succeed a moment later: the file is there
/// and is no directory (another program holds it without sharing it), or its deletion is pending
/// under another program's handle.
static bool apertura_pasajera(const std::string& ruta)
{
    const DWORD a = GetFileAttributesA(ruta.c_str());
    if (a == INVALID_FILE_ATTRIBUTES)
        return GetLastError() == ERROR_ACCESS_DENIED;
    return !(a & FILE_ATTRIBUTE_DIRECTORY);
}

sqlite3* db_init(const char* nombre, bool en_datos)
{
    if (sqlite3_threadsafe() == 0)
        termina("Hay un problema con la libreria de base de datos", FUENTE, LINEA_NO_HILOS);
    const std::string ruta = ruta_base(nombre, en_datos);
    const DWORD inicio = GetTickCount();
    for (int i = 0, pasajeras = 0; i < INTENTOS_SOLO_LECTURA; ++i) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(ruta.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "crypt") != SQLITE_OK) {
            // Another program's passing hold on the file is waited for as a lock is, within the
            // busy time-out; only a failure that lasts is fatal.
            if (apertura_pasajera(ruta) && GetTickCount() - inicio < static_cast<DWORD>(BUSY_MS)) {
                if (pasajeras++ == 0)
                    bitacora("db_init %s no abre (%s), se reintenta", ruta.c_str(), sqlite3_errmsg(db));
                sqlite3_close(db);
                Sleep(50 + rand() % 100);
                --i;
                continue;
            }
            char* texto = sqlite3_mprintf("No se pudo abrir la base de datos (%s)", sqlite3_errmsg(db));
            sqlite3_close(db);
            if (!texto)
                termina("Error de memoria", FUENTE, LINEA_SIN_MEMORIA);
            const std::string mensaje = texto;
            sqlite3_free(texto);
            termina(mensaje, FUENTE, LINEA_NO_ABRE);
        }
        if (sqlite3_db_readonly(db, "main") == 0) {
            db_check(db, sqlite3_busy_timeout(db, BUSY_MS));
            db_run(db, "PRAGMA foreign_keys=ON");
            return db;
        }
        bitacora("db_init %s readonly, retry %i", ruta.c_str(), i);
        sqlite3_close(db);
        Sleep(500 + rand() % 500);
    }
    termina("No se pudo abrir la base de datos, demasiados retries", FUENTE, LINEA_SOLO_LECTURA);
}

void db_close(sqlite3* db)
{
    if (db)
        sqlite3_close(db);
}

int db_exec(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

void db_fail(sqlite3* db, const char* formato, ...)
{
    va_list args;
    va_start(args, formato);
    char* causa = sqlite3_vmprintf(formato, args);
    va_end(args);
    char* mensaje = sqlite3_mprintf("[DB] %s: '%s'", causa ? causa : "", sqlite3_errmsg(db));
    const std::string texto = mensaje ? mensaje : "[DB]";
    sqlite3_free(causa);
    sqlite3_free(mensaje);
    termina(texto, FUENTE, LINEA_DB);
}

void db_check(sqlite3* db, int rc)
{
    if (rc != SQLITE_OK)
        db_fail(db, "%s", "Problema en base de datos");
}

/// Runs an SQL text made by sqlite3_vmprintf (null: out of memory), frees it and checks the result.
static void corre_formateado(sqlite3* db, char* sql, fila_fn fila, void* destino)
{
    if (!sql)
        termina("Error de memoria", FUENTE, LINEA_SIN_MEMORIA);
    const int rc = sqlite3_exec(db, sql, fila, destino, nullptr);
    sqlite3_free(sql);
    db_check(db, rc);
}

void db_execf(sqlite3* db, const char* formato, ...)
{
    va_list args;
    va_start(args, formato);
    char* sql = sqlite3_vmprintf(formato, args);
    va_end(args);
    corre_formateado(db, sql, nullptr, nullptr);
}

void db_queryf(sqlite3* db, fila_fn fila, void* destino, const char* formato, ...)
{
    va_list args;
    va_start(args, formato);
    char* sql = sqlite3_vmprintf(formato, args);
    va_end(args);
    corre_formateado(db, sql, fila, destino);
}

void db_run(sqlite3* db, const char* sql)
{
    db_check(db, db_exec(db, sql));
}

void db_begin(sqlite3* db) { db_run(db, "BEGIN IMMEDIATE"); }
void db_commit(sqlite3* db) { db_run(db, "COMMIT"); }
void db_rollback(sqlite3* db) { db_run(db, "ROLLBACK"); }

int db_rollback_silent(sqlite3* db)
{
    db_exec(db, "ROLLBACK");
    return 0;
}

// ------------------------------------------------------------------------------ row callbacks
// They run inside sqlite3_exec: nothing may be thrown through SQLite, and a processor fault is
// caught by a guard and reported. Any failure of theirs stops the statement, which then ends in
// the fatal "query aborted".

/// Runs the row work `trabajo` (which says FILA_SIGUE or FILA_DETIENE) under the fault guard;
/// FILA_DETIENE when it failed in any way.
template <class F> static int fila_guardada(F trabajo)
{
    int resultado = FILA_DETIENE;
    try {
        con_guarda([&] { resultado = trabajo(); });
    } catch (...) {
        return FILA_DETIENE;
    }
    return resultado;
}

int row_int(void* destino, int columnas, char** valores, char**)
{
    return fila_guardada([&] {
        if (columnas < 1 || !valores || !valores[0])
            return FILA_DETIENE;
        *static_cast<int*>(destino) = atoi(valores[0]);
        return FILA_SIGUE;
    });
}

int row_largo(void* destino, int columnas, char** valores, char**)
{
    return fila_guardada([&] {
        if (columnas < 1 || !valores || !valores[0])
            return FILA_DETIENE;
        *static_cast<long long*>(destino) = strtoll(valores[0], nullptr, 10);
        return FILA_SIGUE;
    });
}

int row_append(void* destino, int columnas, char** valores, char**)
{
    return fila_guardada([&] {
        if (columnas < 1 || !valores || !valores[0])
            return FILA_DETIENE;
        dswrite(static_cast<texto_dinamico*>(destino), valores[0], -1);
        return FILA_SIGUE;
    });
}

bool db_table_exists(sqlite3* db, const char* tabla)
{
    sqlite3_stmt* consulta = nullptr;
    db_check(db, sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND tbl_name=?1", -1,
                                    &consulta, nullptr));
    sqlite3_bind_text(consulta, 1, tabla, -1, SQLITE_STATIC);
    const int paso = sqlite3_step(consulta);
    const int cuenta = paso == SQLITE_ROW ? sqlite3_column_int(consulta, 0) : 0;
    const int fin = sqlite3_finalize(consulta);
    db_check(db, paso == SQLITE_ROW ? SQLITE_OK : fin);
    return cuenta > 0;
}

// ------------------------------------------------------------------------------ guarded operation

bool operacion_db(const char* nombre, bool en_datos, const char* tabla_clave, fin_operacion fin,
                  const std::function<void(sqlite3*)>& trabajo)
{
    sqlite3* db = db_init(nombre, en_datos);
    struct cierre {
        sqlite3* db;
        ~cierre() { db_close(db); }
    } al_salir{db};

    if (tabla_clave && !db_table_exists(db, tabla_clave)) {
        fputs(NO_SE_PUEDE_LEER, stdout);
        return false;
    }
    if (fin == SIN_TRANSACCION) {
        trabajo(db);
        return true;
    }
    db_begin(db);
    // Until it is ended here, a failure unwinding through the work rolls the transaction back
    // (before the connection closes).
    struct transaccion {
        sqlite3* db;
        bool abierta = true;
        ~transaccion()
        {
            if (abierta)
                db_rollback_silent(db);
        }
    } en_curso{db};
    trabajo(db);
    en_curso.abierta = false;
    if (fin == CON_COMMIT)
        db_commit(db);
    else
        db_rollback(db);
    return true;
}

// ------------------------------------------------------------------------------ stamped copies

void nombres_rec(const char* nombre, std::string& copia, std::string& viva)
{
    std::string tallo = nombre, ext;
    const size_t punto = tallo.rfind('.');
    if (punto != std::string::npos) {
        ext = tallo.substr(punto);
        tallo.erase(punto);
    }
    copia = tallo + ".REC";
    viva = ruta_en_datos((tallo + ext).c_str());
}

void db_copia_respaldo(const char* viva, const char* copia, const char* origen)
{
    // A journal left beside an earlier copy of that name belongs to other bytes: played back
    // into the new copy it would corrupt it.
    DeleteFileA(ruta_diario(copia).c_str());
    if (!CopyFileAndDate(viva, copia))
        termina("No se pudo respaldar base de datos", FUENTE, LINEA_NO_RESPALDA);
    // The copy takes the live file's attributes; a snapshot is a plain file, or the archiver
    // would leave it out of the packages.
    SetFileAttributesA(copia, FILE_ATTRIBUTE_NORMAL);
    operacion_db(copia, false, nullptr, CON_COMMIT, [origen](sqlite3* db) {
        db_execf(db, "DELETE FROM info WHERE in_name IN (%Q,%Q,%Q)", "backupOrigen", "backupFecha", "backupFechaUTC");
        db_execf(db, "INSERT INTO info(in_name, in_value) VALUES (%Q,%Q)", "backupOrigen", origen);
        db_execf(db, "INSERT INTO info(in_name, in_value) VALUES (%Q, strftime(%Q, 'now', 'localtime'))",
                 "backupFecha", "%Y-%m-%d %H:%M:%S");
        db_execf(db, "INSERT OR IGNORE INTO info(in_name, in_value) VALUES(%Q, datetime('now'))", "backupFechaUTC");
    });
}

void respalda_rec(const char* nombre)
{
    std::string copia, viva;
    nombres_rec(nombre, copia, viva);
    if (_access(viva.c_str(), 0) != 0 || GetFileSize(viva.c_str()) <= 1024)
        return;
    operacion_db(nombre, true, "info", CON_ROLLBACK, [&](sqlite3*) {
        db_copia_respaldo(viva.c_str(), copia.c_str(), "recupera");
    });
}
