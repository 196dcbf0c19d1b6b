/*
** crypt_vfs.cpp: the "crypt" SQLite VFS, a shim over the default VFS that scrambles data.
**
** What: the point-of-sale databases are stored with a fixed byte substitution, so that the files
** on disk are not plain SQLite databases. Every file SQLite opens through "crypt" (the database,
** its rollback and statement journals, temporary files) is scrambled alike.
**
** How: the VFS record is a version-1 sqlite3_vfs followed by a pointer to the inner (default)
** VFS. Each open file is a crypt_file: SQLite's base record, a pointer to the inner file and the
** inner VFS's own file record right after. Reads pass the inner result through tabla_lectura
** only when the inner read returned SQLITE_OK (a short read is left as the inner layer gave it,
** its missing tail zero-filled); writes copy the caller's bytes through tabla_escritura into a
** private zero-filled block, so the caller's buffer is never changed. Every other method is
** forwarded unchanged: locking, syncing and file names are entirely the inner layer's.
*/
#include "crypt_vfs.h"
#include <sqlite3.h>
#include <cstdlib>
#include <cstring>

constexpr unsigned char tabla_lectura[256] = {
    0xF8, 0x9D, 0x0D, 0xD3, 0xA0, 0xDA, 0x4A, 0x55, 0xB3, 0x5E, 0xE0, 0x69, 0xDC, 0x8B, 0xE6, 0xC8,
    0x0E, 0xE2, 0xAF, 0x5D, 0x00, 0x53, 0xCD, 0x34, 0x87, 0xCF, 0x6A, 0x9B, 0xB2, 0x6D, 0x75, 0xB5,
    0xEF, 0x88, 0x3B, 0xEC, 0x77, 0x79, 0xAA, 0x54, 0x9E, 0xC6, 0x51, 0x57, 0x6E, 0x46, 0x93, 0xA1,
    0xA2, 0x72, 0x78, 0x5B, 0xC5, 0x1D, 0xC7, 0x42, 0x0A, 0xD5, 0x02, 0x21, 0x11, 0x49, 0xAD, 0xBF,
    0x31, 0x2E, 0xA4, 0x99, 0x70, 0x96, 0x8C, 0xA3, 0xD9, 0x36, 0xFA, 0xB7, 0xE5, 0x0F, 0xA7, 0x2C,
    0x40, 0xC1, 0x1B, 0xED, 0x8D, 0x1C, 0x2D, 0xDF, 0x1A, 0x85, 0x38, 0xDE, 0x6B, 0xFF, 0x81, 0xE4,
    0xEE, 0xF4, 0x5A, 0x15, 0x8A, 0x08, 0x28, 0xB8, 0x50, 0xE9, 0xD1, 0xD8, 0x94, 0x12, 0xA8, 0x5C,
    0x26, 0xB0, 0x74, 0xB9, 0x3A, 0xBA, 0x9C, 0x7B, 0x01, 0x84, 0xB6, 0xAB, 0x7D, 0x14, 0xDD, 0x3D,
    0xFE, 0xD0, 0xF1, 0x59, 0x33, 0x64, 0xA9, 0x0B, 0x06, 0xD4, 0x8F, 0x4E, 0x91, 0x4B, 0x13, 0x2F,
    0x43, 0x1E, 0x66, 0xC4, 0x5F, 0xEB, 0x67, 0x29, 0x8E, 0xD6, 0x98, 0xF3, 0x6F, 0x89, 0xF6, 0x03,
    0xB1, 0xC9, 0x7C, 0x9A, 0xF0, 0x44, 0x18, 0xEA, 0xFC, 0x95, 0x04, 0x58, 0xD2, 0x60, 0xC0, 0xBC,
    0xE3, 0x71, 0x73, 0x63, 0x92, 0xE8, 0x3E, 0x0C, 0xC2, 0xBD, 0x1F, 0x30, 0x2B, 0x24, 0x3C, 0xCB,
    0xF2, 0x7F, 0x39, 0x3F, 0x45, 0x09, 0x90, 0x16, 0xCC, 0x9F, 0x17, 0x41, 0x37, 0x65, 0xCA, 0x23,
    0x19, 0x52, 0xA5, 0xAC, 0xBB, 0xA6, 0x4F, 0xC3, 0xF7, 0xAE, 0x2A, 0xE7, 0xBE, 0x82, 0x35, 0xF5,
    0x32, 0x4C, 0x47, 0x97, 0xCE, 0xE1, 0x20, 0x83, 0x80, 0xFD, 0x68, 0x4D, 0xB4, 0x05, 0x27, 0x62,
    0x48, 0x6C, 0xF9, 0x10, 0x7E, 0x22, 0xD7, 0x61, 0x7A, 0x56, 0x25, 0x86, 0x76, 0xDB, 0x07, 0xFB,
};

namespace {

/// A byte substitution: byte b becomes b_[b].
struct sustitucion {
    unsigned char b_[256];
};

/// The substitution that undoes `t` (a permutation).
constexpr sustitucion inversa(const unsigned char (&t)[256])
{
    sustitucion s{};
    for (int b = 0; b < 256; ++b)
        s.b_[t[b]] = static_cast<unsigned char>(b);
    return s;
}

/// True when `t` takes no two bytes to the same one (so that it can be undone).
constexpr bool es_permutacion(const unsigned char (&t)[256])
{
    bool visto[256] = {};
    for (int b = 0; b < 256; ++b) {
        if (visto[t[b]])
            return false;
        visto[t[b]] = true;
    }
    return true;
}

static_assert(es_permutacion(tabla_lectura), "the read table must be a permutation");
constexpr sustitucion ESCRITURA = inversa(tabla_lectura);

}   // namespace

const unsigned char (&tabla_escritura)[256] = ESCRITURA.b_;

void sustituye(unsigned char* datos, long long largo, const unsigned char* tabla)
{
    for (long long i = 0; i < largo; ++i)
        datos[i] = tabla[datos[i]];
}

void sustituye_copia(unsigned char* destino, const unsigned char* origen, long long largo,
                     const unsigned char* tabla)
{
    for (long long i = 0; i < largo; ++i)
        destino[i] = tabla[origen[i]];
}

/* ------------------------------------------------------------------ records */

struct crypt_vfs_t {
    sqlite3_vfs base;
    sqlite3_vfs* interno;   /* the default VFS found at registration */
};

struct crypt_file {
    sqlite3_file base;       /* methods: crypt_io_methods once the inner open succeeded, else null */
    sqlite3_file* interno;   /* always the address of the inner record just below */
    /* the inner VFS's own file record follows (szOsFile bytes) */
};

#define INTERNO(f) (reinterpret_cast<crypt_file*>(f)->interno)
#define VFS_INTERNO (reinterpret_cast<crypt_vfs_t*>(vfs)->interno)

/* ------------------------------------------------------------ file methods */

static int crypt_close(sqlite3_file* f)
{
    sqlite3_file* in = INTERNO(f);
    return in->pMethods ? in->pMethods->xClose(in) : SQLITE_OK;
}

static int crypt_read(sqlite3_file* f, void* buf, int largo, sqlite3_int64 pos)
{
    sqlite3_file* in = INTERNO(f);
    int rc = in->pMethods->xRead(in, buf, largo, pos);
    if (rc == SQLITE_OK)
        sustituye(static_cast<unsigned char*>(buf), largo, tabla_lectura);
    return rc;
}

static int crypt_write(sqlite3_file* f, const void* buf, int largo, sqlite3_int64 pos)
{
    sqlite3_file* in = INTERNO(f);
    unsigned char* bloque = static_cast<unsigned char*>(sqlite3_malloc64(largo > 0 ? largo : 1));
    if (!bloque)
        return SQLITE_IOERR_NOMEM;
    memset(bloque, 0, largo > 0 ? largo : 1);
    sustituye_copia(bloque, static_cast<const unsigned char*>(buf), largo, tabla_escritura);
    int rc = in->pMethods->xWrite(in, bloque, largo, pos);
    sqlite3_free(bloque);
    return rc;
}

static int crypt_truncate(sqlite3_file* f, sqlite3_int64 tam) { return INTERNO(f)->pMethods->xTruncate(INTERNO(f), tam); }
static int crypt_sync(sqlite3_file* f, int flags) { return INTERNO(f)->pMethods->xSync(INTERNO(f), flags); }
static int crypt_file_size(sqlite3_file* f, sqlite3_int64* tam) { return INTERNO(f)->pMethods->xFileSize(INTERNO(f), tam); }
static int crypt_lock(sqlite3_file* f, int nivel) { return INTERNO(f)->pMethods->xLock(INTERNO(f), nivel); }
static int crypt_unlock(sqlite3_file* f, int nivel) { return INTERNO(f)->pMethods->xUnlock(INTERNO(f), nivel); }
static int crypt_check_reserved(sqlite3_file* f, int* res) { return INTERNO(f)->pMethods->xCheckReservedLock(INTERNO(f), res); }
static int crypt_file_control(sqlite3_file* f, int op, void* arg) { return INTERNO(f)->pMethods->xFileControl(INTERNO(f), op, arg); }
static int crypt_sector_size(sqlite3_file* f) { return INTERNO(f)->pMethods->xSectorSize(INTERNO(f)); }
static int crypt_device_chars(sqlite3_file* f) { return INTERNO(f)->pMethods->xDeviceCharacteristics(INTERNO(f)); }

static const sqlite3_io_methods crypt_io_methods = {
    1,                      /* iVersion: no shared memory, no memory mapping */
    crypt_close,
    crypt_read,
    crypt_write,
    crypt_truncate,
    crypt_sync,
    crypt_file_size,
    crypt_lock,
    crypt_unlock,
    crypt_check_reserved,
    crypt_file_control,
    crypt_sector_size,
    crypt_device_chars,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

/* ------------------------------------------------------------- VFS methods */

static int crypt_open(sqlite3_vfs* vfs, const char* nombre, sqlite3_file* f, int flags, int* flags_salida)
{
    crypt_file* cf = reinterpret_cast<crypt_file*>(f);
    cf->interno = reinterpret_cast<sqlite3_file*>(cf + 1);
    cf->interno->pMethods = nullptr;
    int rc = VFS_INTERNO->xOpen(VFS_INTERNO, nombre, cf->interno, flags, flags_salida);
    if (rc == SQLITE_OK) {
        f->pMethods = &crypt_io_methods;
        return rc;
    }
    /* A failed inner open that left its methods set still wants its close; ours must read null,
    ** or SQLite would call crypt_close on a file that never opened. */
    if (cf->interno->pMethods)
        cf->interno->pMethods->xClose(cf->interno);
    f->pMethods = nullptr;
    return rc;
}

static int crypt_delete(sqlite3_vfs* vfs, const char* n, int sync) { return VFS_INTERNO->xDelete(VFS_INTERNO, n, sync); }
static int crypt_access(sqlite3_vfs* vfs, const char* n, int flags, int* res) { return VFS_INTERNO->xAccess(VFS_INTERNO, n, flags, res); }
static int crypt_full_path(sqlite3_vfs* vfs, const char* n, int largo, char* salida) { return VFS_INTERNO->xFullPathname(VFS_INTERNO, n, largo, salida); }
static void* crypt_dl_open(sqlite3_vfs* vfs, const char* n) { return VFS_INTERNO->xDlOpen(VFS_INTERNO, n); }
static void crypt_dl_error(sqlite3_vfs* vfs, int largo, char* msj) { VFS_INTERNO->xDlError(VFS_INTERNO, largo, msj); }
static void (*crypt_dl_sym(sqlite3_vfs* vfs, void* h, const char* s))(void) { return VFS_INTERNO->xDlSym(VFS_INTERNO, h, s); }
static void crypt_dl_close(sqlite3_vfs* vfs, void* h) { VFS_INTERNO->xDlClose(VFS_INTERNO, h); }
static int crypt_randomness(sqlite3_vfs* vfs, int largo, char* salida) { return VFS_INTERNO->xRandomness(VFS_INTERNO, largo, salida); }
static int crypt_sleep(sqlite3_vfs* vfs, int micro) { return VFS_INTERNO->xSleep(VFS_INTERNO, micro); }
static int crypt_current_time(sqlite3_vfs* vfs, double* t) { return VFS_INTERNO->xCurrentTime(VFS_INTERNO, t); }
static int crypt_last_error(sqlite3_vfs* vfs, int largo, char* msj) { return VFS_INTERNO->xGetLastError(VFS_INTERNO, largo, msj); }

static crypt_vfs_t crypt_vfs = {
    {
        1,                      /* iVersion */
        0,                      /* szOsFile: set at registration */
        1024,                   /* mxPathname */
        nullptr,                /* pNext */
        "crypt",                /* zName */
        nullptr,                /* pAppData */
        crypt_open,
        crypt_delete,
        crypt_access,
        crypt_full_path,
        crypt_dl_open,
        crypt_dl_error,
        crypt_dl_sym,
        crypt_dl_close,
        crypt_randomness,
        crypt_sleep,
        crypt_current_time,
        crypt_last_error,
        nullptr, nullptr, nullptr, nullptr,
    },
    nullptr,
};

int sqlite3_register_vfscrypt(const char*)
{
    if (sqlite3_vfs_find(crypt_vfs.base.zName) == &crypt_vfs.base)
        return SQLITE_OK;   /* already registered: keep its inner VFS */
    crypt_vfs.interno = sqlite3_vfs_find(nullptr);
    if (!crypt_vfs.interno)
        return SQLITE_ERROR;
    crypt_vfs.base.szOsFile = crypt_vfs.interno->szOsFile + static_cast<int>(sizeof(crypt_file));
    return sqlite3_vfs_register(&crypt_vfs.base, 0);
}
