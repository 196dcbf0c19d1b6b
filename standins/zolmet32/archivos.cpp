// zolmet32 stand-in: files.
#include "zolmet32.h"
#include <string>
#include "falla_pedida.h"

/// Clears the read-only attribute of `ruta` when it is set.
static void quita_solo_lectura(const char* ruta)
{
    const DWORD atributos = GetFileAttributesA(ruta);
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing file would
    // pass as read-only.
    if (atributos != INVALID_FILE_ATTRIBUTES && (atributos & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesA(ruta, atributos & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
}

// Returns 1 once the contents are copied; failing to set the date afterwards does not change that.
extern "C" int CopyFileAndDate(const char* origen, const char* destino)
{
    if (!origen || !destino)
        return 0;
    // CopyFileA refuses to overwrite a read-only file, even with FALSE as its last argument.
    quita_solo_lectura(destino);
    if (!CopyFileA(origen, destino, FALSE))
        return 0;
    // CopyFile keeps the date already; set it again so that it holds on every file system.
    WIN32_FILE_ATTRIBUTE_DATA datos;
    if (GetFileAttributesExA(origen, GetFileExInfoStandard, &datos)) {
        // The copy takes over the source's attributes and may be read-only now;
        // FILE_WRITE_ATTRIBUTES can still open it, where write access to the data would be
        // refused.
        HANDLE f = CreateFileA(destino, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
        if (f != INVALID_HANDLE_VALUE) {
            SetFileTime(f, NULL, NULL, &datos.ftLastWriteTime);
            CloseHandle(f);
        }
    }
    return 1;
}

// 0 stands for an empty file as well as for a missing one, a directory or a null path.
extern "C" unsigned long zolmet_GetFileSize(const char* ruta)
{
    WIN32_FILE_ATTRIBUTE_DATA datos;
    if (!ruta || !GetFileAttributesExA(ruta, GetFileExInfoStandard, &datos))
        return 0;
    if (datos.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return 0;
    return datos.nFileSizeLow;
}

extern "C" int ext_mkdir(const char* ruta)
{
    falla_si_se_pide("ext_mkdir");
    if (!ruta || !*ruta)
        return 0;
    std::string parcial;
    const std::string completa = ruta;
    // Runs one step past the last character so that the last level is made without a trailing
    // separator. For C:\a\b, `parcial` is C: (skipped), then C:\a, then C:\a\b.
    for (size_t i = 0; i <= completa.size(); ++i) {
        if (i == completa.size() || completa[i] == '\\' || completa[i] == '/') {
            // Skip the drive ("C:") and the root; create every other level that is missing.
            if (!parcial.empty() && parcial.back() != ':' && parcial != "\\" && parcial != "\\\\")
                CreateDirectoryA(parcial.c_str(), NULL);
        }
        if (i < completa.size())
            parcial += completa[i];
    }
    // The result comes from the directory itself, since CreateDirectoryA also fails on a level
    // that already exists.
    const DWORD atributos = GetFileAttributesA(ruta);
    return atributos != INVALID_FILE_ATTRIBUTES && (atributos & FILE_ATTRIBUTE_DIRECTORY);
}

extern "C" int remove_wild(const char* patron)
{
    if (!patron || !*patron)
        return 0;
    const std::string texto = patron;
    const size_t corte = texto.find_last_of("\\/:");
    // The search returns bare names, so the folder is kept with its separator to rebuild each
    // path: C:\tmp\*.bak gives C:\tmp\.
    const std::string carpeta = corte == std::string::npos ? std::string() : texto.substr(0, corte + 1);
    WIN32_FIND_DATAA hallado;
    HANDLE busqueda = FindFirstFileA(patron, &hallado);
    if (busqueda == INVALID_HANDLE_VALUE)
        return 0;
    int borrados = 0;
    do {
        // Here `continue` jumps to the loop's condition, so the search still advances past the
        // skipped entry.
        if (hallado.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
            continue;
        if (DeleteFileA((carpeta + hallado.cFileName).c_str()))
            ++borrados;
    } while (FindNextFileA(busqueda, &hallado));
    FindClose(busqueda);
    return borrados;
}
