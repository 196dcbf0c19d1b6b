// Benchmark of the database layer (prints figures; not a test):
//  1. the same workload through "crypt" and through the default VFS on a ~100 MB database:
//     200,000 inserts in batches of 1,000, a full scan, 100,000 point look-ups;
//  2. the substitution alone over 100 MB of page-sized buffers in memory, against memcpy;
//  3. respalda_rec of a ~200 MB live database against a plain CopyFile of the same file.
//
//   bench_basedatos [carpeta]      (default: a new folder under %TEMP%)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <windows.h>
#include <sqlite3.h>
#include "crypt_vfs.h"
#include "estado.h"
#include "qvdb.h"

using reloj = std::chrono::steady_clock;

// Times one SQLite workload through two VFS layers, the byte substitution by itself, and a live
// backup against plain copies, then prints seconds, rates and ratios. main first moves into the
// work folder, because every database and copy is named relative to it. carga builds a fresh
// database and returns three timings. main repeats each measurement and keeps the smallest, so a
// disturbed round does not count. The last part reuses carga to build the larger database that
// respalda_rec copies.
static double segundos(reloj::time_point desde) { return std::chrono::duration<double>(reloj::now() - desde).count(); }

static void exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        fprintf(stderr, "SQL: %s\n", error);
        exit(1);
    }
}

// Seconds for each phase. main fills it by position in braces, so the field order must match those
// initialisers.
struct tiempos { double inserta, recorre, busca; };

// Deletes any earlier file first, so CREATE TABLE cannot meet an existing table; a null vfs
// selects SQLite's default. filas must be a multiple of 1000, since COMMIT runs only when a batch
// is full.
static tiempos carga(const std::string& ruta, const char* vfs, int filas)
{
    DeleteFileA(ruta.c_str());
    sqlite3* db = nullptr;
    sqlite3_open_v2(ruta.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
    exec(db, "CREATE TABLE info(in_name VARCHAR(100) PRIMARY KEY, in_value NUMERIC);"
             "CREATE TABLE venta(id INTEGER PRIMARY KEY, producto INTEGER, texto TEXT)");
    tiempos t = {};
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO venta(id, producto, texto) VALUES(?, ?, ?)", -1, &ins, nullptr);
    std::string texto(480, 'x');
    auto inicio = reloj::now();
    for (int i = 0; i < filas; ++i) {
        if (i % 1000 == 0)
            exec(db, "BEGIN");
        // Changes one character per row so that neighbouring texts differ while the length stays
        // 480: row i = 500 writes 'g' (500 % 26 = 6) at position 20.
        texto[i % 480] = static_cast<char>('a' + i % 26);
        sqlite3_bind_int(ins, 1, i + 1);
        sqlite3_bind_int(ins, 2, i % 977);
        // SQLITE_STATIC makes SQLite read this buffer without copying it, so texto may change only
        // once the step is over, as it does at the top of the next turn.
        sqlite3_bind_text(ins, 3, texto.c_str(), -1, SQLITE_STATIC);
        sqlite3_step(ins);
        sqlite3_reset(ins);
        if (i % 1000 == 999)
            exec(db, "COMMIT");
    }
    sqlite3_finalize(ins);
    t.inserta = segundos(inicio);

    // A negative cache_size counts KiB instead of pages, so this is about 2 MB whatever the page
    // size.
    exec(db, "PRAGMA cache_size=-2000");   // the scan must read from the file
    inicio = reloj::now();
    sqlite3_stmt* sel = nullptr;
    // The aggregates yield a single row, so one sqlite3_step walks the whole table; length() of a
    // text has to load its content.
    sqlite3_prepare_v2(db, "SELECT sum(length(texto)), sum(producto) FROM venta", -1, &sel, nullptr);
    sqlite3_step(sel);
    sqlite3_finalize(sel);
    t.recorre = segundos(inicio);

    inicio = reloj::now();
    sqlite3_prepare_v2(db, "SELECT producto FROM venta WHERE id = ?", -1, &sel, nullptr);
    // The fixed seed gives both layers the same sequence of keys; the unsigned arithmetic wraps by
    // definition.
    unsigned semilla = 12345;
    for (int i = 0; i < 100000; ++i) {
        semilla = semilla * 1103515245u + 12345u;
        // The remainder is taken unsigned, before the cast, so ids fall in 1..filas and every
        // look-up finds a row. With 200,000 rows the first value, 3554416254, gives id 16255.
        sqlite3_bind_int(sel, 1, static_cast<int>(semilla % filas) + 1);
        sqlite3_step(sel);
        sqlite3_reset(sel);
    }
    sqlite3_finalize(sel);
    t.busca = segundos(inicio);
    // Both statements are finalized by now, which sqlite3_close requires; the caller can then
    // measure or delete the file.
    sqlite3_close(db);
    return t;
}

// The order within a round matters: the read pass works in place on what the write pass left in
// destino.
static void sustitucion_en_memoria()
{
    // 100 MiB is exactly 25,600 pages, so the last page ends at the end of the buffers.
    const size_t pagina = 4096, total = 100u << 20;
    std::vector<unsigned char> origen(total), destino(total);
    // i * 131 alone would repeat identically in every 4096-byte page; adding the page number makes
    // page 1 start with 1 where page 0 starts with 0.
    for (size_t i = 0; i < total; ++i)
        origen[i] = static_cast<unsigned char>(i * 131 + (i >> 12));
    double mejor_lee = 1e9, mejor_esc = 1e9, mejor_copia = 1e9;
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        auto inicio = reloj::now();
        for (size_t p = 0; p < total; p += pagina)
            sustituye_copia(&destino[p], &origen[p], pagina, tabla_escritura);
        mejor_esc = std::min(mejor_esc, segundos(inicio));
        inicio = reloj::now();
        for (size_t p = 0; p < total; p += pagina)
            sustituye(&destino[p], pagina, tabla_lectura);
        mejor_lee = std::min(mejor_lee, segundos(inicio));
        inicio = reloj::now();
        for (size_t p = 0; p < total; p += pagina)
            memcpy(&destino[p], &origen[p], pagina);
        mejor_copia = std::min(mejor_copia, segundos(inicio));
    }
    if (memcmp(destino.data(), origen.data(), 64) != 0)
        puts("(comprobación de la ida y vuelta fallida)");
    // Decimal megabytes: 104.8576, so a pass of 0.05 s prints 2097 MB/s.
    const double mb = total / 1e6;
    printf("sustitución en memoria, 100 MB en páginas de 4 KiB (mejor de 3):\n");
    printf("  escritura (copia por tabla): %8.0f MB/s\n", mb / mejor_esc);
    printf("  lectura (en su lugar):       %8.0f MB/s\n", mb / mejor_lee);
    printf("  memcpy:                      %8.0f MB/s\n", mb / mejor_copia);
}

int main(int argc, char** argv)
{
    char base[MAX_PATH] = "";
    if (argc > 1) {
        snprintf(base, sizeof base, "%s", argv[1]);
    } else {
        char tmp[MAX_PATH];
        GetTempPathA(MAX_PATH, tmp);
        // GetTempPathA ends its result with a backslash, so none is added.
        snprintf(base, sizeof base, "%sbench_basedatos", tmp);
    }
    CreateDirectoryA(base, NULL);
    SetCurrentDirectoryA(base);
    sqlite3_initialize();

    const int FILAS = 200000;
    printf("carga de %d filas (lotes de 1000), recorrido completo, 100000 búsquedas por clave:\n", FILAS);
    // Interleaved and best of two, so that neither layer pays alone for the first file's growth.
    tiempos c = {1e9, 1e9, 1e9}, d = {1e9, 1e9, 1e9};
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        const tiempos td = carga("defecto.db", nullptr, FILAS);
        const tiempos tc = carga("crypt.db", "crypt", FILAS);
        // Each figure takes its own minimum, so the three may come from different rounds.
        d = {std::min(d.inserta, td.inserta), std::min(d.recorre, td.recorre), std::min(d.busca, td.busca)};
        c = {std::min(c.inserta, tc.inserta), std::min(c.recorre, tc.recorre), std::min(c.busca, tc.busca)};
    }
    WIN32_FILE_ATTRIBUTE_DATA info;
    GetFileAttributesExA("crypt.db", GetFileExInfoStandard, &info);
    printf("  tamaño de la base: %.1f MB\n", info.nFileSizeLow / 1e6);
    printf("  %-10s %10s %10s %8s\n", "", "crypt", "defecto", "razón");
    // The ratio is crypt over default: 1.100 means crypt took 10% longer.
    printf("  %-10s %9.2fs %9.2fs %8.3f\n", "inserta", c.inserta, d.inserta, c.inserta / d.inserta);
    printf("  %-10s %9.2fs %9.2fs %8.3f\n", "recorre", c.recorre, d.recorre, c.recorre / d.recorre);
    printf("  %-10s %9.2fs %9.2fs %8.3f\n", "busca", c.busca, d.busca, c.busca / d.busca);
    DeleteFileA("defecto.db");

    sustitucion_en_memoria();

    // respalda_rec of a ~200 MB live database against CopyFile of the same file.
    CreateDirectoryA("_", NULL);
    DeleteFileA("_\\qvcore.dta");
    // Only the file matters here; the timings are dropped. 400,000 rows still fill whole batches.
    carga("_\\qvcore.dta", "crypt", 2 * FILAS);
    GetFileAttributesExA("_\\qvcore.dta", GetFileExInfoStandard, &info);
    config_leida = 0;
    double mejor_rec = 1e9, mejor_copia = 1e9, mejor_durable = 1e9;
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        // Earlier results are deleted before the clock starts, so deletion is not timed.
        DeleteFileA("qvcore.REC");
        auto inicio = reloj::now();
        respalda_rec("qvcore.dta");
        mejor_rec = std::min(mejor_rec, segundos(inicio));
        DeleteFileA("copia.dta");
        inicio = reloj::now();
        CopyFileA("_\\qvcore.dta", "copia.dta", FALSE);
        mejor_copia = std::min(mejor_copia, segundos(inicio));
        // The stamped copy is committed, which puts it on the disk: compare with a copy that is too.
        DeleteFileA("copia.dta");
        inicio = reloj::now();
        CopyFileA("_\\qvcore.dta", "copia.dta", FALSE);
        // FlushFileBuffers needs a handle with write access, hence the reopening; its cost belongs
        // to the durable copy's time.
        HANDLE h = CreateFileA("copia.dta", GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
        FlushFileBuffers(h);
        CloseHandle(h);
        mejor_durable = std::min(mejor_durable, segundos(inicio));
    }
    printf("respalda_rec de %.1f MB (mejor de 3): %.2fs; CopyFile: %.2fs, razón %.3f; CopyFile + "
           "FlushFileBuffers: %.2fs, razón %.3f\n", info.nFileSizeLow / 1e6, mejor_rec, mejor_copia,
           mejor_rec / mejor_copia, mejor_durable, mejor_rec / mejor_durable);
    DeleteFileA("qvcore.REC");
    DeleteFileA("copia.dta");
    DeleteFileA("crypt.db");
    DeleteFileA("_\\qvcore.dta");
    return 0;
}
