// recupera: the program's own changes to the installation's files (copy, move, delete, write of a
// whole data file) as the rest of the program sees them.
//
// Every such change goes through one record of functions, `archivos`, as the console's requests
// go through `plataforma` (consola.h): the program runs with `archivos_windows`; a test puts
// another record in its place (usa_archivos), to count these changes or to make one of them fail
// as a full disk or a failing disk would. Each function answers as the Win32 call it stands for:
// non-zero when done, otherwise zero with the cause in GetLastError.
#pragma once
#include <string>
#include <windows.h>

struct archivos {
    /// CopyFileA: `origen` to `destino`, replaced unless `falla_si_existe`.
    BOOL (*copia)(const char* origen, const char* destino, BOOL falla_si_existe);
    /// MoveFileExA with `banderas` (MOVEFILE_REPLACE_EXISTING, MOVEFILE_WRITE_THROUGH).
    BOOL (*mueve)(const char* origen, const char* destino, DWORD banderas);
    /// DeleteFileA.
    BOOL (*borra)(const char* ruta);
    /// Creates `ruta` (or empties it) and writes the `largo` bytes of `datos` as its whole
    /// content, flushed to the disk; on a failure the file may hold part of them.
    BOOL (*escribe)(const char* ruta, const void* datos, DWORD largo);
    /// CreateDirectoryA (ERROR_ALREADY_EXISTS when it is there).
    BOOL (*crea_carpeta)(const char* ruta);
    /// RemoveDirectoryA: an empty folder.
    BOOL (*borra_carpeta)(const char* ruta);
};

/// The real file operations of the system.
extern const archivos archivos_windows;

/// The record in use (archivos_windows unless a test put another one).
const archivos& arch();

/// Puts `a` in use; null puts archivos_windows back.
void usa_archivos(const archivos* a);

/// The cause of the last failed file operation (GetLastError) in the system's words: "disco
/// lleno", "error de escritura en el disco", "acceso denegado", or "error de Windows <n>".
const char* causa_de_archivo(DWORD error);

/// Removes `ruta`, a file or a folder with everything below it (read-only entries too), through
/// the record in use; what cannot be removed stays. True when nothing of it is left.
bool borra_todo(const std::string& ruta);

/// Writes `datos` as the whole new content of `ruta` without the file ever being seen half
/// written: first "<ruta>.nv~", then that name takes the place of `ruta`. False when a step
/// failed: `ruta` is then as it was, and the working file is gone unless the failure kept it from
/// being deleted (the next write of the same file replaces it).
bool escribe_entero(const char* ruta, const void* datos, DWORD largo);
