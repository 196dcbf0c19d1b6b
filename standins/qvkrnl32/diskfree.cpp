// qvkrnl32 stand-in: freeing disk space in the installation. After the user agrees, it deletes
// the packages in "zip" last written more than 7 days ago and the temporary files "*.tmp" of the
// installation directory (files only; read-only files stay), then says how much it freed.
#include <cstdio>
#include <string>
#include "qvkrnl32.h"

static const char TITULO[] = "Espacio en disco";
static const char TXT_PREGUNTA[] =
    "¿ Borrar los paquetes de mas de 7 dias de ZIP y los archivos temporales (*.tmp) ?";
static const char TXT_LIBERADO[] = "Se borraron %i archivos.\nEspacio liberado: %llu bytes.";
static const char TXT_BITACORA[] = "%s: espacio en disco, %i archivos borrados, %llu bytes";
static const char TXT_CANCELADO[] = "%s: espacio en disco cancelado";
static const char PATRON_PAQUETES[] = "zip\\*.*";
static const char PATRON_TEMPORALES[] = "*.tmp";
static const unsigned long long DIAS_PAQUETES = 7;
static const unsigned long long UNIDADES_POR_DIA = 24ULL * 3600 * 10000000;   // 100 ns

static unsigned long long como_entero(const FILETIME& t)
{
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

/// Deletes the files matching `patron` last written before `limite` (0: any date); adds to the
/// counters.
static void borra_antiguos(const char* patron, unsigned long long limite, int& archivos, unsigned long long& bytes)
{
    const std::string texto = patron;
    const size_t corte = texto.find_last_of('\\');
    const std::string carpeta = corte == std::string::npos ? std::string() : texto.substr(0, corte + 1);
    WIN32_FIND_DATAA hallado;
    HANDLE busqueda = FindFirstFileA(patron, &hallado);
    if (busqueda == INVALID_HANDLE_VALUE)
        return;
    do {
        if (hallado.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
            continue;
        if (limite && como_entero(hallado.ftLastWriteTime) >= limite)
            continue;
        if (DeleteFileA((carpeta + hallado.cFileName).c_str())) {
            ++archivos;
            bytes += (static_cast<unsigned long long>(hallado.nFileSizeHigh) << 32) | hallado.nFileSizeLow;
        }
    } while (FindNextFileA(busqueda, &hallado));
    FindClose(busqueda);
}

extern "C" int diskfree(HWND dueno, const char* quien)
{
    quien = quien ? quien : "";
    if (MessageBoxA(dueno, TXT_PREGUNTA, TITULO, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        bitacora(TXT_CANCELADO, quien);
        return 0;
    }
    FILETIME ahora;
    GetSystemTimeAsFileTime(&ahora);
    const unsigned long long limite = como_entero(ahora) - DIAS_PAQUETES * UNIDADES_POR_DIA;
    int archivos = 0;
    unsigned long long bytes = 0;
    borra_antiguos(PATRON_PAQUETES, limite, archivos, bytes);
    borra_antiguos(PATRON_TEMPORALES, 0, archivos, bytes);
    bitacora(TXT_BITACORA, quien, archivos, bytes);
    char texto[200];
    snprintf(texto, sizeof texto, TXT_LIBERADO, archivos, bytes);
    MessageBoxA(dueno, texto, TITULO, MB_OK | MB_ICONINFORMATION);
    return archivos;
}
