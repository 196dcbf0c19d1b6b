// recupera's tests: every write a command makes, counted, and one of them made to fail.
//
// Three kinds of calls change the installation: SQLite's file methods (write, truncate, sync,
// delete) under the "crypt" layer, the program's own file operations (the record `archivos`,
// folders included), and the commands it gives the interpreter (the console record's `corre`: a
// point before and one after each; a command that fails there, or on a full disk, ends with 1 and
// says the cause on the console as its own message would). pon_puntos_de_falla puts a counting
// layer over all three; the N-th point does one of three things:
//   CAIDA        the process ends at once (TerminateProcess on itself: nothing is cleaned up),
//                before the call is made;
//   DISCO_LLENO  that call fails as a full disk does, and so does every later write;
//   ERROR_ES     that one call fails as a failing disk does; later ones succeed.
// Point 0 never comes: the run only counts.
//
//     pon_puntos_de_falla(DISCO_LLENO, 7);
//     ... the command ...
//     puntos_contados();   // how many points the run went through
#pragma once
#include <cstdio>
#include <cstring>
#include <string>
#include <sqlite3.h>
#include <windows.h>
#include "archivos.h"
#include "consola.h"

enum tipo_falla { CAIDA, DISCO_LLENO, ERROR_ES };

/// Exit code of a process ended at a point (CAIDA).
constexpr UINT CODIGO_CAIDA = 77;

struct estado_puntos {
    tipo_falla tipo = CAIDA;
    int punto = 0;                     ///< the point that fails; 0: none
    int contados = 0;                  ///< points gone through
    bool lleno = false;                ///< the disk is full from now on
    std::string lugar;                 ///< what the failing point was ("xWrite qvcore.dta", ...)
    sqlite3_vfs* crypt = nullptr;      ///< the real "crypt" layer under ours
    const plataforma* consola = nullptr;   ///< the console record under ours
    void (*al_caer)() = nullptr;       ///< run just before a crash ends the process (it runs no atexit)
};

inline estado_puntos& puntos()
{
    static estado_puntos p;
    return p;
}

inline int puntos_contados()
{
    return puntos().contados;
}

/// The last part of a path, to name a point.
inline std::string nombre_corto(const char* ruta)
{
    if (!ruta)
        return "(temporal)";
    const char* barra = strrchr(ruta, '\\');
    return barra ? barra + 1 : ruta;
}

/// One point: counted; true when this call must fail. A crash does not come back.
inline bool en_punto(const std::string& lugar)
{
    estado_puntos& p = puntos();
    if (++p.contados != p.punto)
        return false;
    p.lugar = lugar;
    if (p.tipo == CAIDA) {
        if (p.al_caer)
            p.al_caer();
        fflush(nullptr);
        TerminateProcess(GetCurrentProcess(), CODIGO_CAIDA);
    }
    if (p.tipo == DISCO_LLENO)
        p.lleno = true;
    return true;
}

// ------------------------------------------------------------------------ SQLite's file methods

struct archivo_contado {
    sqlite3_file base;
    sqlite3_file* interno;   // the "crypt" file record just below
    std::string* nombre;
};

#define INTERNO_DE(f) (reinterpret_cast<archivo_contado*>(f)->interno)

inline int cuenta_write(sqlite3_file* f, const void* b, int n, sqlite3_int64 pos)
{
    archivo_contado* a = reinterpret_cast<archivo_contado*>(f);
    if (en_punto("xWrite " + *a->nombre))
        return puntos().tipo == DISCO_LLENO ? SQLITE_FULL : SQLITE_IOERR_WRITE;
    if (puntos().lleno)
        return SQLITE_FULL;
    return a->interno->pMethods->xWrite(a->interno, b, n, pos);
}

inline int cuenta_truncate(sqlite3_file* f, sqlite3_int64 t)
{
    archivo_contado* a = reinterpret_cast<archivo_contado*>(f);
    if (en_punto("xTruncate " + *a->nombre))
        return puntos().tipo == DISCO_LLENO ? SQLITE_FULL : SQLITE_IOERR_TRUNCATE;
    return a->interno->pMethods->xTruncate(a->interno, t);
}

inline int cuenta_sync(sqlite3_file* f, int flags)
{
    archivo_contado* a = reinterpret_cast<archivo_contado*>(f);
    if (en_punto("xSync " + *a->nombre))
        return puntos().tipo == DISCO_LLENO ? SQLITE_FULL : SQLITE_IOERR_FSYNC;
    return a->interno->pMethods->xSync(a->interno, flags);
}

inline int cuenta_close(sqlite3_file* f)
{
    archivo_contado* a = reinterpret_cast<archivo_contado*>(f);
    const int r = a->interno->pMethods ? a->interno->pMethods->xClose(a->interno) : SQLITE_OK;
    delete a->nombre;
    a->nombre = nullptr;
    return r;
}

inline int cuenta_read(sqlite3_file* f, void* b, int n, sqlite3_int64 p) { return INTERNO_DE(f)->pMethods->xRead(INTERNO_DE(f), b, n, p); }
inline int cuenta_size(sqlite3_file* f, sqlite3_int64* t) { return INTERNO_DE(f)->pMethods->xFileSize(INTERNO_DE(f), t); }
inline int cuenta_lock(sqlite3_file* f, int n) { return INTERNO_DE(f)->pMethods->xLock(INTERNO_DE(f), n); }
inline int cuenta_unlock(sqlite3_file* f, int n) { return INTERNO_DE(f)->pMethods->xUnlock(INTERNO_DE(f), n); }
inline int cuenta_reserved(sqlite3_file* f, int* r) { return INTERNO_DE(f)->pMethods->xCheckReservedLock(INTERNO_DE(f), r); }
inline int cuenta_control(sqlite3_file* f, int op, void* a) { return INTERNO_DE(f)->pMethods->xFileControl(INTERNO_DE(f), op, a); }
inline int cuenta_sector(sqlite3_file* f) { return INTERNO_DE(f)->pMethods->xSectorSize(INTERNO_DE(f)); }
inline int cuenta_device(sqlite3_file* f) { return INTERNO_DE(f)->pMethods->xDeviceCharacteristics(INTERNO_DE(f)); }

inline const sqlite3_io_methods* metodos_contados()
{
    static const sqlite3_io_methods m = {
        1, cuenta_close, cuenta_read, cuenta_write, cuenta_truncate, cuenta_sync, cuenta_size, cuenta_lock,
        cuenta_unlock, cuenta_reserved, cuenta_control, cuenta_sector, cuenta_device,
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &m;
}

inline int cuenta_open(sqlite3_vfs*, const char* nombre, sqlite3_file* f, int flags, int* salida)
{
    sqlite3_vfs* crypt = puntos().crypt;
    archivo_contado* a = reinterpret_cast<archivo_contado*>(f);
    a->interno = reinterpret_cast<sqlite3_file*>(a + 1);
    a->interno->pMethods = nullptr;
    a->nombre = nullptr;
    const int r = crypt->xOpen(crypt, nombre, a->interno, flags, salida);
    if (r != SQLITE_OK) {
        if (a->interno->pMethods)
            a->interno->pMethods->xClose(a->interno);
        f->pMethods = nullptr;
        return r;
    }
    a->nombre = new std::string(nombre_corto(nombre));
    f->pMethods = metodos_contados();
    return r;
}

inline int cuenta_delete(sqlite3_vfs*, const char* nombre, int sync)
{
    if (en_punto("xDelete " + nombre_corto(nombre)))
        return SQLITE_IOERR_DELETE;
    return puntos().crypt->xDelete(puntos().crypt, nombre, sync);
}

/// The counting layer, registered as "crypt" in place of the real one (which it calls).
inline void pon_vfs_contado()
{
    static sqlite3_vfs contado;
    sqlite3_initialize();
    sqlite3_vfs* actual = sqlite3_vfs_find("crypt");
    if (actual == &contado)
        return;
    puntos().crypt = actual;
    contado = *actual;
    contado.szOsFile = actual->szOsFile + static_cast<int>(sizeof(archivo_contado));
    contado.pAppData = nullptr;
    contado.xOpen = cuenta_open;
    contado.xDelete = cuenta_delete;
    // The real layer's other methods find their own record through the one they are given: each
    // is called with it.
    contado.xAccess = [](sqlite3_vfs*, const char* n, int f, int* r) { return puntos().crypt->xAccess(puntos().crypt, n, f, r); };
    contado.xFullPathname = [](sqlite3_vfs*, const char* n, int l, char* o) { return puntos().crypt->xFullPathname(puntos().crypt, n, l, o); };
    contado.xDlOpen = [](sqlite3_vfs*, const char* n) { return puntos().crypt->xDlOpen(puntos().crypt, n); };
    contado.xDlError = [](sqlite3_vfs*, int l, char* m) { puntos().crypt->xDlError(puntos().crypt, l, m); };
    contado.xDlSym = [](sqlite3_vfs*, void* h, const char* n) { return puntos().crypt->xDlSym(puntos().crypt, h, n); };
    contado.xDlClose = [](sqlite3_vfs*, void* h) { puntos().crypt->xDlClose(puntos().crypt, h); };
    contado.xRandomness = [](sqlite3_vfs*, int l, char* o) { return puntos().crypt->xRandomness(puntos().crypt, l, o); };
    contado.xSleep = [](sqlite3_vfs*, int m) { return puntos().crypt->xSleep(puntos().crypt, m); };
    contado.xCurrentTime = [](sqlite3_vfs*, double* t) { return puntos().crypt->xCurrentTime(puntos().crypt, t); };
    contado.xGetLastError = [](sqlite3_vfs*, int l, char* m) { return puntos().crypt->xGetLastError(puntos().crypt, l, m); };
    sqlite3_vfs_unregister(actual);
    sqlite3_vfs_register(&contado, 0);
}

// ------------------------------------------------------------------- the program's file operations

/// A failed file operation at a point: the error a full disk or a failing disk gives.
inline BOOL falla_archivo()
{
    SetLastError(puntos().tipo == DISCO_LLENO ? ERROR_DISK_FULL : ERROR_WRITE_FAULT);
    return FALSE;
}

inline const archivos& archivos_contados()
{
    static const archivos a = {
        [](const char* o, const char* d, BOOL f) -> BOOL {
            if (en_punto("copia " + nombre_corto(o) + " a " + nombre_corto(d)) || puntos().lleno)
                return falla_archivo();
            return archivos_windows.copia(o, d, f);
        },
        [](const char* o, const char* d, DWORD b) -> BOOL {
            if (en_punto("mueve " + nombre_corto(o) + " a " + nombre_corto(d)))
                return falla_archivo();
            return archivos_windows.mueve(o, d, b);
        },
        [](const char* r) -> BOOL {
            if (en_punto("borra " + nombre_corto(r)))
                return falla_archivo();
            return archivos_windows.borra(r);
        },
        [](const char* r, const void* datos, DWORD largo) -> BOOL {
            if (en_punto("escribe " + nombre_corto(r)))
                return falla_archivo();
            if (puntos().lleno) {   // what a full disk leaves: the file made, nothing in it
                archivos_windows.escribe(r, "", 0);
                return falla_archivo();
            }
            return archivos_windows.escribe(r, datos, largo);
        },
        [](const char* r) -> BOOL {
            if (en_punto("crea carpeta " + nombre_corto(r)) || puntos().lleno)
                return falla_archivo();
            return archivos_windows.crea_carpeta(r);
        },
        [](const char* r) -> BOOL {
            if (en_punto("borra carpeta " + nombre_corto(r)))
                return falla_archivo();
            return archivos_windows.borra_carpeta(r);
        },
    };
    return a;
}

// ------------------------------------------------------------- the commands given the interpreter

/// A command given the interpreter that fails at a point, or on a full disk: it ends with 1 and
/// its own message names the cause on the console, as the archiver's and the interpreter's do
/// ("disco lleno", "error de escritura en el disco"); recupera never reads it.
inline int falla_orden(const std::string& orden)
{
    printf("%s: %s\n", orden.c_str(),
           causa_de_archivo(puntos().tipo == DISCO_LLENO ? ERROR_DISK_FULL : ERROR_WRITE_FAULT));
    fflush(stdout);
    return 1;
}

inline const plataforma& consola_contada()
{
    static plataforma p;
    p = *puntos().consola;
    p.corre = [](const char* programa, const char* argumento) {
        const std::string orden = argumento ? argumento : "(ninguno)";
        if (en_punto("antes de " + orden) || puntos().lleno)
            return falla_orden(orden);
        const int r = puntos().consola->corre(programa, argumento);
        if (en_punto("despues de " + orden))
            return falla_orden(orden);
        return r;
    };
    return p;
}

/// The counting layer over SQLite's file methods, the file operations and the console record in
/// use (the test's own, put in use before); point `punto` does `tipo`.
inline void pon_puntos_de_falla(tipo_falla tipo, int punto)
{
    estado_puntos& p = puntos();
    p.tipo = tipo;
    p.punto = punto;
    p.contados = 0;
    p.lleno = false;
    p.lugar.clear();
    pon_vfs_contado();
    usa_archivos(&archivos_contados());
    p.consola = &plat();
    usa_plataforma(&consola_contada());
}
