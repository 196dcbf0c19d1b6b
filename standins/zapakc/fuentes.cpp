// zapakc (stand-in): buffered sources for libzip over Win32 files.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>
#include <windows.h>
#include "fuentes.h"
#include "textos.h"
#include "zapakc_interno.h"

// Feeds libzip with bytes from Win32 files through two callbacks, each keeping its state in a heap
// struct that libzip hands back on every call. The first callback reads a file to be added, from
// start to end, through one shared 1 MiB buffer. The second stands for the archive itself: it
// reads through a movable cache, writes a new archive to a temporary file, and on commit closes
// both handles before the new file replaces the old. A callback that fails stores the cause in its
// struct and returns -1, and libzip then fetches it with ZIP_SOURCE_ERROR. The struct lives until
// ZIP_SOURCE_FREE. Opening an archive ties this together and turns failures into messages and exit
// codes.
constexpr size_t TAMANO_BUFER = 1 << 20;

// libzip reads the files to add one after another, never two at once: one buffer serves them all.
static char bufer_lectura[TAMANO_BUFER];

// State of one file to add, owned by libzip once the source is made. `fecha` and `tamano` come
// from the caller and are what STAT reports, while `tope` is measured again at each open and
// limits the reading.
struct fuente_archivo {
    std::string ruta;
    std::time_t fecha;
    zip_uint64_t tamano;
    // Held as a bare pointer, so the text must outlive the source. It is used as the format of the
    // message written on CLOSE, with `miembro` as its argument.
    const char* aviso;
    std::string miembro;
    HANDLE h = INVALID_HANDLE_VALUE;
    // The bytes of `bufer_lectura` not yet handed over are those from `inicio` up to, but not
    // including, `fin`; when the two are equal the buffer must be refilled.
    size_t inicio = 0, fin = 0;
    zip_uint64_t tope = 0, dados = 0;   // the size when opened, and how much of it was given
    bool entero = false;                // libzip has taken all of it
    zip_error_t error;
};

// Answers libzip's commands for a file to add. SEEK is not among the commands declared under
// SUPPORTS, so the data can be taken just in sequence; a new OPEN starts again from the first
// byte.
static zip_int64_t lee_fuente(void* estado, void* datos, zip_uint64_t largo, zip_source_cmd_t orden)
{
    fuente_archivo* f = static_cast<fuente_archivo*>(estado);
    switch (orden) {
    case ZIP_SOURCE_OPEN:
        f->h = abre_para_leer(f->ruta, FILE_FLAG_SEQUENTIAL_SCAN);
        if (f->h == INVALID_HANDLE_VALUE) {
            zip_error_set(&f->error, ZIP_ER_OPEN, static_cast<int>(GetLastError()));
            return -1;
        }
        // A file that grows while it is read (a log being written) is taken as it was now; one
        // that shrinks, as far as it goes.
        LARGE_INTEGER tamano;
        if (!GetFileSizeEx(f->h, &tamano)) {
            zip_error_set(&f->error, ZIP_ER_READ, static_cast<int>(GetLastError()));
            CloseHandle(f->h);
            f->h = INVALID_HANDLE_VALUE;
            return -1;
        }
        f->tope = static_cast<zip_uint64_t>(tamano.QuadPart);
        // Drops whatever the shared buffer holds: those bytes may belong to the file read before
        // this one.
        f->inicio = f->fin = 0;
        f->dados = 0;
        f->entero = false;
        return 0;
    case ZIP_SOURCE_READ: {
        zip_uint64_t dado = 0;
        char* destino = static_cast<char*>(datos);
        // Never goes past the size seen at opening. With `tope` 1000 and requests of 8192 bytes,
        // the first read is cut to 1000 and the next to 0, even if the file has since grown to
        // 1500.
        largo = std::min(largo, f->tope - f->dados);
        while (dado < largo) {
            if (f->inicio == f->fin) {
                DWORD leidos = 0;
                if (!ReadFile(f->h, bufer_lectura, TAMANO_BUFER, &leidos, nullptr)) {
                    zip_error_set(&f->error, ZIP_ER_READ, static_cast<int>(GetLastError()));
                    return -1;
                }
                // The file ended before `tope`, so what was gathered so far is returned as a short
                // read.
                if (leidos == 0)
                    break;
                f->inicio = 0;
                f->fin = leidos;
            }
            const size_t n = static_cast<size_t>(std::min<zip_uint64_t>(largo - dado, f->fin - f->inicio));
            std::memcpy(destino + dado, bufer_lectura + f->inicio, n);
            f->inicio += n;
            dado += n;
        }
        f->dados += dado;
        // A read that yields nothing marks the end of the data. If libzip stops earlier, or a read
        // fails before that, the flag stays false and CLOSE writes no message for the member.
        f->entero = dado == 0;
        return static_cast<zip_int64_t>(dado);
    }
    case ZIP_SOURCE_CLOSE:
        CloseHandle(f->h);
        f->h = INVALID_HANDLE_VALUE;
        if (f->entero)
            escribe(f->aviso, f->miembro.c_str());
        return 0;
    case ZIP_SOURCE_STAT: {
        zip_stat_t* st = static_cast<zip_stat_t*>(datos);
        zip_stat_init(st);
        st->size = f->tamano;
        st->mtime = f->fecha;
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof *st;
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&f->error, datos, largo);
    case ZIP_SOURCE_FREE:
        // The source can be freed while still open, so the handle is closed here too.
        if (f->h != INVALID_HANDLE_VALUE)
            CloseHandle(f->h);
        zip_error_fini(&f->error);
        delete f;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&f->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// Makes the source for a file to add without opening it; the file is opened when libzip sends
// OPEN. On success the struct belongs to the source and goes away on FREE; on failure no source
// exists to do that, so it is released here and null is returned.
zip_source_t* fuente_archivo_leido(zip_t* za, const std::string& ruta, std::time_t fecha, zip_uint64_t tamano,
                                   const char* aviso, const std::string& miembro)
{
    fuente_archivo* f = new fuente_archivo();
    f->ruta = ruta;
    f->fecha = fecha;
    f->tamano = tamano;
    f->aviso = aviso;
    f->miembro = miembro;
    zip_error_init(&f->error);
    zip_source_t* s = zip_source_function(za, lee_fuente, f);
    if (!s) {
        zip_error_fini(&f->error);
        delete f;
    }
    return s;
}

// State of the archive on disk. The reading side (`h`, `pos`, `cache`) and the writing side (`w`,
// `temporal`, `salida`) are independent, because libzip copies old members out of the archive
// while the new one is being written.
struct zip_en_disco {
    std::string ruta, dir_temporal;
    bool existe = false;
    zip_uint64_t tamano = 0;
    std::time_t fecha = 0;
    HANDLE h = INVALID_HANDLE_VALUE;   // the archive, while libzip reads it
    zip_uint64_t pos = 0;
    std::vector<char> cache;
    // The cache holds the archive's bytes from `cache_inicio` on, `cache_largo` of them. A length
    // of 0 means it is empty, whatever `cache_inicio` says.
    zip_uint64_t cache_inicio = 0;
    size_t cache_largo = 0;
    HANDLE w = INVALID_HANDLE_VALUE;   // the new archive being written
    // Name of the temporary file still to be deleted if the write is abandoned; empty when there
    // is none.
    std::string temporal;
    std::vector<char> salida;
    zip_uint64_t pos_archivo = 0;      // where `salida` goes in the new file
    zip_error_t error;
};

// Takes existence, size and date from the disk. It runs when the source is made and again after a
// commit, since READ, SEEK and STAT rely on these stored values. A directory of that name counts
// as not existing.
static void mira_archivo(zip_en_disco* z)
{
    WIN32_FILE_ATTRIBUTE_DATA d;
    z->existe = GetFileAttributesExA(z->ruta.c_str(), GetFileExInfoStandard, &d) &&
                !(d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    if (z->existe) {
        z->tamano = (static_cast<zip_uint64_t>(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
        z->fecha = a_time_t(d.ftLastWriteTime);
    }
}

// Call it straight after the Win32 call that failed, before another one can change GetLastError.
static zip_int64_t falla_zip(zip_en_disco* z, int codigo)
{
    zip_error_set(&z->error, codigo, static_cast<int>(GetLastError()));
    return -1;
}

// Writes all the pending bytes at the file's current position, going on after partial writes; a
// write of 0 bytes counts as failure, or the loop would not end. `pos_archivo` advances after
// everything is out, so it matches the file pointer again.
static bool vacia_salida(zip_en_disco* z)
{
    size_t hecho = 0;
    while (hecho < z->salida.size()) {
        DWORD n = 0;
        if (!WriteFile(z->w, z->salida.data() + hecho, static_cast<DWORD>(z->salida.size() - hecho), &n, nullptr) || !n)
            return false;
        hecho += n;
    }
    z->pos_archivo += z->salida.size();
    z->salida.clear();
    return true;
}

// Ends the writing side, deleting the temporary file if `borra`. The handle is closed first
// because it was opened without sharing, which would block the deletion. Calling it again does
// nothing, so ROLLBACK and FREE may both do so. The swap gives the buffer's memory back, which
// clear() would not.
static void cierra_escritura(zip_en_disco* z, bool borra)
{
    if (z->w != INVALID_HANDLE_VALUE)
        CloseHandle(z->w);
    z->w = INVALID_HANDLE_VALUE;
    if (borra && !z->temporal.empty())
        DeleteFileA(z->temporal.c_str());
    z->temporal.clear();
    std::vector<char>().swap(z->salida);
}

// Can be repeated without effect: COMMIT and REMOVE call it early, and libzip's own CLOSE may
// follow.
static void cierra_lectura(zip_en_disco* z)
{
    if (z->h != INVALID_HANDLE_VALUE)
        CloseHandle(z->h);
    z->h = INVALID_HANDLE_VALUE;
    std::vector<char>().swap(z->cache);
    z->cache_largo = 0;
}

// Keeps the final separator: "C:\a\b.zip" gives "C:\a\", "C:b.zip" gives "C:", and "b.zip" gives
// "", which BEGIN_WRITE turns into ".".
static std::string directorio_de(const std::string& ruta)
{
    const auto p = ruta.find_last_of("\\/:");
    return p == std::string::npos ? "" : ruta.substr(0, p + 1);
}

/// The finished new archive takes the old one's place.
static bool pon_en_su_lugar(zip_en_disco* z)
{
    if (z->dir_temporal.empty())
        return MoveFileExA(z->temporal.c_str(), z->ruta.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    // The temporary directory may be on another drive, where a move is really a copy. That long
    // step goes to a name beside the archive, such as "D:\a.zip.zk~", so the old archive stays
    // whole until the final rename within its own directory.
    const std::string junto = z->ruta + ".zk~";
    if (!MoveFileExA(z->temporal.c_str(), junto.c_str(),
                     MOVEFILE_COPY_ALLOWED | MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileA(junto.c_str());
        return false;
    }
    if (!MoveFileExA(junto.c_str(), z->ruta.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileA(junto.c_str());
        return false;
    }
    return true;
}

// Answers libzip's commands for the archive, both to read it and to rewrite it. A rewrite runs
// from BEGIN_WRITE through WRITE and SEEK_WRITE to either COMMIT_WRITE or ROLLBACK_WRITE; until
// the commit the archive at `ruta` is not touched.
static zip_int64_t zip_disco(void* estado, void* datos, zip_uint64_t largo, zip_source_cmd_t orden)
{
    zip_en_disco* z = static_cast<zip_en_disco*>(estado);
    switch (orden) {
    case ZIP_SOURCE_OPEN:
        // Others may read, rename or delete the archive meanwhile, but not open it for writing.
        z->h = CreateFileA(z->ruta.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (z->h == INVALID_HANDLE_VALUE)
            return falla_zip(z, ZIP_ER_OPEN);
        z->pos = 0;
        z->cache.resize(TAMANO_BUFER);
        z->cache_largo = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        char* destino = static_cast<char*>(datos);
        zip_uint64_t dado = 0;
        while (dado < largo && z->pos < z->tamano) {
            // Refills the cache from `pos` when that byte lies outside it. SEEK just changes
            // `pos`, so short jumps inside the cached stretch need no disk access.
            if (z->pos < z->cache_inicio || z->pos >= z->cache_inicio + z->cache_largo) {
                LARGE_INTEGER p;
                p.QuadPart = static_cast<LONGLONG>(z->pos);
                DWORD n = 0;
                if (!SetFilePointerEx(z->h, p, nullptr, FILE_BEGIN) ||
                    !ReadFile(z->h, z->cache.data(), static_cast<DWORD>(z->cache.size()), &n, nullptr))
                    return falla_zip(z, ZIP_ER_READ);
                z->cache_inicio = z->pos;
                z->cache_largo = n;
                if (!n)
                    break;
            }
            const size_t desde = static_cast<size_t>(z->pos - z->cache_inicio);
            // Takes what the cache still has and loops for the rest: with bytes 0 to 1048575
            // cached, a request for 10 at 1048570 copies 6, refills from 1048576 and copies 4.
            const size_t n = static_cast<size_t>(std::min<zip_uint64_t>(largo - dado, z->cache_largo - desde));
            std::memcpy(destino + dado, z->cache.data() + desde, n);
            dado += n;
            z->pos += n;
        }
        return static_cast<zip_int64_t>(dado);
    }
    case ZIP_SOURCE_CLOSE:
        cierra_lectura(z);
        return 0;
    case ZIP_SOURCE_SEEK: {
        const zip_int64_t p = zip_source_seek_compute_offset(z->pos, z->tamano, datos, largo, &z->error);
        if (p < 0)
            return -1;
        z->pos = static_cast<zip_uint64_t>(p);
        return 0;
    }
    case ZIP_SOURCE_TELL:
        return static_cast<zip_int64_t>(z->pos);
    case ZIP_SOURCE_STAT: {
        if (!z->existe) {
            // This pair of codes is how libzip recognises an archive that does not exist yet,
            // which ZIP_CREATE accepts; another error would make the opening fail.
            zip_error_set(&z->error, ZIP_ER_READ, ENOENT);
            return -1;
        }
        zip_stat_t* st = static_cast<zip_stat_t*>(datos);
        zip_stat_init(st);
        st->size = z->tamano;
        st->mtime = z->fecha;
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof *st;
    }
    case ZIP_SOURCE_BEGIN_WRITE: {
        const std::string dir = z->dir_temporal.empty() ? directorio_de(z->ruta) : z->dir_temporal;
        char nombre[MAX_PATH];
        // With 0 as its number, the call also creates the file to reserve the name, hence the
        // deletion below if it cannot be opened.
        if (!GetTempFileNameA(dir.empty() ? "." : dir.c_str(), "zk", 0, nombre))
            return falla_zip(z, ZIP_ER_TMPOPEN);
        z->temporal = nombre;
        z->w = CreateFileA(nombre, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (z->w == INVALID_HANDLE_VALUE) {
            DeleteFileA(nombre);
            z->temporal.clear();
            return falla_zip(z, ZIP_ER_TMPOPEN);
        }
        z->salida.reserve(TAMANO_BUFER);
        z->pos_archivo = 0;
        return 0;
    }
    case ZIP_SOURCE_WRITE: {
        const char* d = static_cast<const char*>(datos);
        z->salida.insert(z->salida.end(), d, d + largo);
        // Small writes gather in memory until they reach 1 MiB: 700000 bytes wait, and 400000 more
        // make 1100000, which go out together.
        if (z->salida.size() >= TAMANO_BUFER && !vacia_salida(z))
            return falla_zip(z, ZIP_ER_WRITE);
        return static_cast<zip_int64_t>(largo);
    }
    case ZIP_SOURCE_TELL_WRITE:
        // Pending bytes count as written, since libzip uses this position for the offsets it
        // records.
        return static_cast<zip_int64_t>(z->pos_archivo + z->salida.size());
    case ZIP_SOURCE_SEEK_WRITE: {
        // Pending bytes belong at the old position and must go out before the pointer moves; they
        // also have to be in the file for its size, the limit of the seek, to be right.
        if (!vacia_salida(z))
            return falla_zip(z, ZIP_ER_WRITE);
        LARGE_INTEGER fin;
        if (!GetFileSizeEx(z->w, &fin))
            return falla_zip(z, ZIP_ER_SEEK);
        const zip_int64_t p = zip_source_seek_compute_offset(z->pos_archivo, static_cast<zip_uint64_t>(fin.QuadPart),
                                                             datos, largo, &z->error);
        if (p < 0)
            return -1;
        LARGE_INTEGER q;
        q.QuadPart = p;
        if (!SetFilePointerEx(z->w, q, nullptr, FILE_BEGIN))
            return falla_zip(z, ZIP_ER_SEEK);
        z->pos_archivo = static_cast<zip_uint64_t>(p);
        return 0;
    }
    case ZIP_SOURCE_COMMIT_WRITE:
        // The order matters: pending bytes go out first, then both handles are closed, since
        // Windows would refuse to move or replace the files while they are open this way.
        if (!vacia_salida(z))
            return falla_zip(z, ZIP_ER_WRITE);
        CloseHandle(z->w);
        z->w = INVALID_HANDLE_VALUE;
        cierra_lectura(z);
        if (!pon_en_su_lugar(z)) {
            // Saved before the cleanup, whose own calls may change it.
            const DWORD e = GetLastError();
            cierra_escritura(z, true);
            zip_error_set(&z->error, ZIP_ER_RENAME, static_cast<int>(e));
            return -1;
        }
        // The file has been moved, so the name is forgotten and later cleanup has nothing to
        // delete.
        z->temporal.clear();
        std::vector<char>().swap(z->salida);
        mira_archivo(z);
        return 0;
    case ZIP_SOURCE_ROLLBACK_WRITE:
        cierra_escritura(z, true);
        return 0;
    case ZIP_SOURCE_REMOVE:
        cierra_lectura(z);
        if (!DeleteFileA(z->ruta.c_str()))
            return falla_zip(z, ZIP_ER_REMOVE);
        z->existe = false;
        return 0;
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&z->error, datos, largo);
    case ZIP_SOURCE_FREE:
        // Freeing the source in the middle of a write discards the unfinished archive.
        cierra_lectura(z);
        cierra_escritura(z, true);
        zip_error_fini(&z->error);
        delete z;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(
            ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_STAT,
            ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_WRITE,
            ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_COMMIT_WRITE, ZIP_SOURCE_ROLLBACK_WRITE,
            ZIP_SOURCE_REMOVE, -1);
    default:
        zip_error_set(&z->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// Makes the source for an archive, which need not exist yet. An empty `dir_temporal` puts the
// temporary file beside the archive. Ownership of the struct passes to the source, or it is
// released here if none could be made.
zip_source_t* fuente_zip(const std::string& ruta, const std::string& dir_temporal, zip_error_t* error)
{
    zip_en_disco* z = new zip_en_disco();
    z->ruta = ruta;
    z->dir_temporal = dir_temporal;
    zip_error_init(&z->error);
    mira_archivo(z);
    zip_source_t* s = zip_source_function_create(zip_disco, z, error);
    if (!s) {
        zip_error_fini(&z->error);
        delete z;
    }
    return s;
}

// --- Opening an archive through its source -----------------------------------------------------

zip_t* abre_zip(const std::string& ruta, int banderas, int& codigo, const std::string& temporal)
{
    if (!(banderas & ZIP_CREATE) && !existe_archivo(ruta)) {
        escribe(txt::NO_EXISTE_ZIP, ruta.c_str());
        codigo = SALIDA_ARCHIVO_MALO;
        return nullptr;
    }
    zip_error_t e;
    zip_error_init(&e);
    // libzip takes an empty file for an empty archive; to read, it is a truncated copy.
    WIN32_FILE_ATTRIBUTE_DATA d;
    const bool cero = !(banderas & ZIP_CREATE) && GetFileAttributesExA(ruta.c_str(), GetFileExInfoStandard, &d) &&
                      d.nFileSizeHigh == 0 && d.nFileSizeLow == 0;
    // libzip is not called in this case, so the error is set by hand to give the message below its
    // text.
    if (cero)
        zip_error_set(&e, ZIP_ER_NOZIP, 0);
    zip_source_t* s = cero ? nullptr : fuente_zip(ruta, temporal, &e);
    zip_t* za = s ? zip_open_from_source(s, banderas, &e) : nullptr;
    if (!za) {
        // A failed opening does not take the source over, so it is still ours to free.
        if (s)
            zip_source_free(s);
        // If the archive was to be created and there is still no file, the failure is one of
        // writing; otherwise the file is there but could not be opened as an archive.
        if ((banderas & ZIP_CREATE) && !existe_archivo(ruta)) {
            escribe(txt::NO_ESCRIBE, ruta.c_str(), zip_error_strerror(&e));
            codigo = SALIDA_ESCRITURA;
        } else {
            escribe(txt::NO_ES_ZIP, ruta.c_str(), zip_error_strerror(&e));
            codigo = SALIDA_ARCHIVO_MALO;
        }
    }
    zip_error_fini(&e);
    return za;
}
