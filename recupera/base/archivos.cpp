// recupera: the record of file operations in use, the real one, and the whole-file write.
#include "archivos.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "carpetas.h"

// Routes file changes through a replaceable table of functions whose default entries call Win32
// directly, and builds on it a recursive delete and a write that swaps in a finished file. Failure
// travels as a zero or false result with the cause in GetLastError, so cleanup steps here save
// that code first and put it back after. A caller reads it at once, before another system call,
// and can turn it into text with causa_de_archivo.
static const char SUFIJO_NUEVO[] = ".nv~";
static const char CAUSA_LLENO[] = "disco lleno";
static const char CAUSA_ESCRITURA[] = "error de escritura en el disco";
static const char CAUSA_ACCESO[] = "acceso denegado";
static const char CAUSA_OTRA[] = "error de Windows %lu";

static BOOL copia_windows(const char* origen, const char* destino, BOOL falla_si_existe)
{
    return CopyFileA(origen, destino, falla_si_existe);
}

static BOOL mueve_windows(const char* origen, const char* destino, DWORD banderas)
{
    return MoveFileExA(origen, destino, banderas);
}

static BOOL borra_windows(const char* ruta)
{
    return DeleteFileA(ruta);
}

static BOOL escribe_windows(const char* ruta, const void* datos, DWORD largo)
{
    HANDLE h = CreateFileA(ruta, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return FALSE;
    DWORD escritos = 0;
    // Success needs all `largo` bytes taken and flushed: 60 of 100 written is a failure even if
    // WriteFile itself returned non-zero.
    BOOL bien = WriteFile(h, datos, largo, &escritos, NULL) && escritos == largo && FlushFileBuffers(h);
    // Taken before CloseHandle, which may change the last error.
    const DWORD error = GetLastError();
    CloseHandle(h);
    if (!bien)
        SetLastError(error ? error : ERROR_WRITE_FAULT);
    return bien;
}

static BOOL crea_carpeta_windows(const char* ruta)
{
    return CreateDirectoryA(ruta, NULL);
}

static BOOL borra_carpeta_windows(const char* ruta)
{
    return RemoveDirectoryA(ruta);
}

const archivos archivos_windows = {copia_windows,   mueve_windows,        borra_windows,
                                   escribe_windows, crea_carpeta_windows, borra_carpeta_windows};

// Held by address, not copied, so a record given to usa_archivos must outlive its use.
static const archivos* en_uso = &archivos_windows;

const archivos& arch()
{
    return *en_uso;
}

void usa_archivos(const archivos* a)
{
    en_uso = a ? a : &archivos_windows;
}

const char* causa_de_archivo(DWORD error)
{
    // Shared by all calls: the text for one unlisted code is overwritten by the next.
    static char otra[48];
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return CAUSA_LLENO;
    case ERROR_WRITE_FAULT: return CAUSA_ESCRITURA;
    case ERROR_ACCESS_DENIED: return CAUSA_ACCESO;
    default:
        snprintf(otra, sizeof otra, CAUSA_OTRA, static_cast<unsigned long>(error));
        return otra;
    }
}

bool borra_todo(const std::string& ruta)
{
    const DWORD a = GetFileAttributesA(ruta.c_str());
    if (a == INVALID_FILE_ATTRIBUTES)
        return true;
    // Windows refuses to delete a file or folder while it is marked read-only.
    if (a & FILE_ATTRIBUTE_READONLY)
        SetFileAttributesA(ruta.c_str(), a & ~FILE_ATTRIBUTE_READONLY);
    if (!(a & FILE_ATTRIBUTE_DIRECTORY))
        return arch().borra(ruta.c_str()) != 0;
    // The cause said is the first failure's: the folder that then stays not empty is its effect.
    // A junction or link goes as a link: what it points to is no part of this tree.
    DWORD primera = 0;
    if (!es_enlace(a))
        recorre_entradas(ruta + "\\*", [&](const WIN32_FIND_DATAA& d) {
            if (!borra_todo(ruta + "\\" + d.cFileName) && !primera)
                primera = GetLastError();
        });
    if (arch().borra_carpeta(ruta.c_str()) && !primera)
        return true;
    // With no failure below, the code left by borra_carpeta stands.
    if (primera)
        SetLastError(primera);
    return false;
}

bool escribe_entero(const char* ruta, const void* datos, DWORD largo)
{
    // The working name lies in the same directory as `ruta`, so the move is a rename and not a
    // copy between volumes.
    const std::string nuevo = std::string(ruta) + SUFIJO_NUEVO;
    if (arch().escribe(nuevo.c_str(), datos, largo) &&
        arch().mueve(nuevo.c_str(), ruta, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    const DWORD error = GetLastError();
    arch().borra(nuevo.c_str());
    SetLastError(error);
    return false;
}
