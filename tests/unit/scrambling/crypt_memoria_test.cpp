// The "crypt" layer without memory for its write block: SQLITE_IOERR_NOMEM and nothing written.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include <windows.h>
#include <sqlite3.h>

// Swaps in an allocator that refuses one chosen size, then calls the layer's file methods directly
// to compare a write with that size refused and the same write allowed.
static sqlite3_mem_methods normal;
static int falla_tam = -1;   // an allocation of this size fails

static void* reserva(int n) { return n == falla_tam ? nullptr : normal.xMalloc(n); }

TEST(CryptMemoria, SinBloqueNoSeEscribeNada)
{
    ASSERT_EQ(SQLITE_OK, sqlite3_config(SQLITE_CONFIG_GETMALLOC, &normal));
    // Only xMalloc is replaced: its blocks come from the normal allocator, so the copied xFree and
    // xRealloc still fit them.
    sqlite3_mem_methods propio = normal;
    propio.xMalloc = reserva;
    // SQLite refuses this call once initialized, so it must precede sqlite3_initialize.
    ASSERT_EQ(SQLITE_OK, sqlite3_config(SQLITE_CONFIG_MALLOC, &propio));
    ASSERT_EQ(SQLITE_OK, sqlite3_initialize());

    char base[MAX_PATH], ruta[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    // Passing 0 creates the file empty, so the open needs no SQLITE_OPEN_CREATE and the size
    // starts at 0.
    GetTempFileNameA(base, "cm", 0, ruta);
    sqlite3_vfs* crypt = sqlite3_vfs_find("crypt");
    ASSERT_NE(nullptr, crypt);
    std::vector<char> espacio(crypt->szOsFile, 0);
    sqlite3_file* f = reinterpret_cast<sqlite3_file*>(espacio.data());
    ASSERT_EQ(SQLITE_OK, crypt->xOpen(crypt, ruta, f, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MAIN_DB, nullptr));

    char datos[800];   // a multiple of 8: SQLite rounds allocation sizes up
    memset(datos, 'a', sizeof datos);
    falla_tam = sizeof datos;
    EXPECT_EQ(SQLITE_IOERR_NOMEM, f->pMethods->xWrite(f, datos, sizeof datos, 0));
    // SQLITE_IOERR stays in the low byte: 10 + 12 * 256 = 3082.
    EXPECT_EQ(3082, SQLITE_IOERR_NOMEM);
    sqlite3_int64 tam = -1;
    ASSERT_EQ(SQLITE_OK, f->pMethods->xFileSize(f, &tam));
    EXPECT_EQ(0, tam);
    falla_tam = -1;
    EXPECT_EQ(SQLITE_OK, f->pMethods->xWrite(f, datos, sizeof datos, 0));
    ASSERT_EQ(SQLITE_OK, f->pMethods->xFileSize(f, &tam));
    EXPECT_EQ(800, tam);
    f->pMethods->xClose(f);
    DeleteFileA(ruta);
}
