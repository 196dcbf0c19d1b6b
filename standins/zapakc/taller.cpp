// zapakc (stand-in): the worker pool of taller.h. Workers take the registered files in order and
// deflate each whole into memory (keeping the file itself when that saves nothing), waiting
// while 64 MB of results are not yet taken; a file's data is freed as soon as libzip has copied
// it, and a file no worker has started yet is compressed by the thread that asks for it.
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>
#include <windows.h>
#include <zlib.h>
#include "taller.h"
#include "zapakc_interno.h"

struct compresion {
    std::string ruta;
    std::time_t fecha = 0;
    int nivel = 6;
    int estado = 0;                 // 0 waiting, 1 being compressed, 2 done
    std::vector<char> datos;        // raw deflate data, or the file's own bytes when `guardado`
    bool guardado = false;
    zip_uint64_t leidos = 0;        // the file's size as read
    zip_uint32_t crc = 0;
    int error = 0;                  // ZIP_ER_OPEN or ZIP_ER_READ
    DWORD error_sistema = 0;
};

struct taller {
    std::vector<compresion> trabajos;
    std::mutex m;
    std::condition_variable cv;
    size_t siguiente = 0;
    size_t en_memoria = 0;
    bool fin = false;
    std::vector<std::thread> hilos;
};

constexpr size_t PRESUPUESTO = 64u << 20;

static void comprime(compresion& c)
{
    HANDLE h = abre_para_leer(c.ruta, FILE_FLAG_SEQUENTIAL_SCAN);
    if (h == INVALID_HANDLE_VALUE) {
        c.error = ZIP_ER_OPEN;
        c.error_sistema = GetLastError();
        return;
    }
    // A file that grows while it is read (a log being written) is taken as it was when opened;
    // one that shrinks, as far as it goes.
    LARGE_INTEGER tamano = {};
    std::vector<char> crudo;
    if (GetFileSizeEx(h, &tamano))
        crudo.resize(static_cast<size_t>(tamano.QuadPart));
    else
        c.error = ZIP_ER_READ;
    uLong crc = crc32(0, nullptr, 0);
    while (!c.error && c.leidos < crudo.size()) {
        DWORD n = 0;
        char* destino = crudo.data() + c.leidos;
        if (!ReadFile(h, destino, static_cast<DWORD>(std::min<zip_uint64_t>(crudo.size() - c.leidos, 1 << 20)), &n, nullptr))
            c.error = ZIP_ER_READ;
        if (!n)
            break;
        crc = crc32(crc, reinterpret_cast<const Bytef*>(destino), n);
        c.leidos += n;
    }
    if (c.error)
        c.error_sistema = GetLastError();
    CloseHandle(h);
    if (c.error)
        return;
    crudo.resize(static_cast<size_t>(c.leidos));
    c.crc = static_cast<zip_uint32_t>(crc);

    z_stream z = {};
    deflateInit2(&z, c.nivel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    c.datos.resize(static_cast<size_t>(deflateBound(&z, static_cast<uLong>(crudo.size()))));
    z.next_in = reinterpret_cast<Bytef*>(crudo.data());
    z.avail_in = static_cast<uInt>(crudo.size());
    z.next_out = reinterpret_cast<Bytef*>(c.datos.data());
    z.avail_out = static_cast<uInt>(c.datos.size());
    const bool hecho = deflate(&z, Z_FINISH) == Z_STREAM_END;
    c.datos.resize(z.total_out);
    deflateEnd(&z);
    if (!hecho) {
        c.error = ZIP_ER_INTERNAL;
        return;
    }
    // Stored when deflating saves nothing (tiny files, files already compressed).
    if (c.datos.size() >= crudo.size()) {
        c.datos.swap(crudo);
        c.guardado = true;
    }
    c.datos.shrink_to_fit();
}

/// Compresses a waiting file, with the lock `l` released meanwhile, and counts its data.
static void comprime_tomado(taller* t, compresion& c, std::unique_lock<std::mutex>& l)
{
    c.estado = 1;
    l.unlock();
    comprime(c);
    l.lock();
    c.estado = 2;
    t->en_memoria += c.datos.size();
}

static void trabaja(taller* t)
{
    std::unique_lock<std::mutex> l(t->m);
    for (;;) {
        t->cv.wait(l, [t] { return t->fin || t->siguiente >= t->trabajos.size() || t->en_memoria < PRESUPUESTO; });
        while (t->siguiente < t->trabajos.size() && t->trabajos[t->siguiente].estado != 0)
            ++t->siguiente;
        if (t->fin || t->siguiente >= t->trabajos.size())
            return;
        comprime_tomado(t, t->trabajos[t->siguiente++], l);
        t->cv.notify_all();
    }
}

taller* abre_taller()
{
    return new taller();
}

size_t encarga(taller* t, const std::string& ruta, std::time_t fecha, int nivel)
{
    compresion c;
    c.ruta = ruta;
    c.fecha = fecha;
    c.nivel = nivel;
    t->trabajos.push_back(std::move(c));
    return t->trabajos.size() - 1;
}

void arranca_taller(taller* t)
{
    const unsigned n = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < n && i < t->trabajos.size(); ++i)
        t->hilos.emplace_back(trabaja, t);
}

void cierra_taller(taller* t)
{
    {
        std::lock_guard<std::mutex> l(t->m);
        t->fin = true;
    }
    t->cv.notify_all();
    for (auto& h : t->hilos)
        h.join();
    delete t;
}

/// Waits for a file's data; compresses it here when no worker has taken it yet.
static compresion& listo(taller* t, size_t i)
{
    std::unique_lock<std::mutex> l(t->m);
    compresion& c = t->trabajos[i];
    if (c.estado == 0)
        comprime_tomado(t, c, l);
    t->cv.wait(l, [&c] { return c.estado == 2; });
    return c;
}

struct lectura_adelantada {
    taller* t;
    size_t i;
    size_t pos = 0;
    const char* aviso;
    std::string miembro;
    bool entero = false;            // libzip has taken all of the data
    zip_error_t error;
};

static zip_int64_t lee_adelantada(void* estado, void* datos, zip_uint64_t largo, zip_source_cmd_t orden)
{
    lectura_adelantada* a = static_cast<lectura_adelantada*>(estado);
    switch (orden) {
    case ZIP_SOURCE_OPEN: {
        compresion& c = listo(a->t, a->i);
        if (c.error) {
            zip_error_set(&a->error, c.error, static_cast<int>(c.error_sistema));
            return -1;
        }
        a->pos = 0;
        return 0;
    }
    case ZIP_SOURCE_READ: {
        compresion& c = a->t->trabajos[a->i];
        const size_t n = static_cast<size_t>(std::min<zip_uint64_t>(largo, c.datos.size() - a->pos));
        std::memcpy(datos, c.datos.data() + a->pos, n);
        a->pos += n;
        a->entero = n == 0;
        return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_CLOSE: {
        {
            std::lock_guard<std::mutex> l(a->t->m);
            compresion& c = a->t->trabajos[a->i];
            a->t->en_memoria -= c.datos.size();
            std::vector<char>().swap(c.datos);
        }
        a->t->cv.notify_all();
        if (a->entero)   // outside the lock: with -MORE the line may wait for a key
            escribe(a->aviso, a->miembro.c_str());
        return 0;
    }
    case ZIP_SOURCE_STAT: {
        compresion& c = listo(a->t, a->i);
        zip_stat_t* st = static_cast<zip_stat_t*>(datos);
        zip_stat_init(st);
        st->mtime = c.fecha;
        st->valid |= ZIP_STAT_MTIME;
        if (!c.error) {
            st->size = c.leidos;
            st->comp_size = c.guardado ? c.leidos : c.datos.size();
            st->crc = c.crc;
            // libzip takes the data as it is only from a source that says it is compressed the
            // member's way (deflate unless told otherwise), and writes the method of the last
            // answer, after the data: a stored file says so only once it has been read.
            st->comp_method = c.guardado && a->entero ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
            st->valid |= ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD;
        }
        return sizeof *st;
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&a->error, datos, largo);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&a->error);
        delete a;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&a->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

zip_source_t* fuente_adelantada(zip_t* za, taller* t, size_t numero, const char* aviso, const std::string& miembro)
{
    lectura_adelantada* a = new lectura_adelantada();
    a->t = t;
    a->i = numero;
    a->aviso = aviso;
    a->miembro = miembro;
    zip_error_init(&a->error);
    zip_source_t* s = zip_source_function(za, lee_adelantada, a);
    if (!s) {
        zip_error_fini(&a->error);
        delete a;
    }
    return s;
}
