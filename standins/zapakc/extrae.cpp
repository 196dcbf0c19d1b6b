// zapakc (stand-in): extracting members (-EXTRACT, =FRESHEN, =UPDATE; -CONSOLE) and testing them
// (-TEST). Both read every chosen member whole, so that libzip checks its CRC; extraction writes
// it under a temporary name beside its destination and renames it only once complete, then gives
// it the member's date and attributes; restoring paths also creates the directory members. The
// first failure's exit code is returned, after the other members were tried.
#include <fcntl.h>
#include <io.h>
#include "textos.h"
#include "zapakc_interno.h"

/// Reads one member whole into `destino` (a file handle, or standard output); its CRC is checked
/// by libzip at the end. Returns 0 or the exit code of the failure, after reporting it.
static int lee_miembro(zip_t* za, const fila& f, const orden_zapakc& o, HANDLE destino)
{
    const bool cifrado = f.st.encryption_method != ZIP_EM_NONE;
    if (cifrado && o.clave.empty()) {
        escribe(txt::FALTA_CLAVE, f.nombre.c_str());
        return SALIDA_CLAVE;
    }
    zip_file_t* z = cifrado ? zip_fopen_index_encrypted(za, f.indice, 0, o.clave.c_str()) : zip_fopen_index(za, f.indice, 0);
    if (!z) {
        const int e = zip_error_code_zip(zip_get_error(za));
        if (e == ZIP_ER_WRONGPASSWD || e == ZIP_ER_NOPASSWD) {
            escribe(txt::CLAVE_MALA, f.nombre.c_str());
            return SALIDA_CLAVE;
        }
        escribe(txt::DANADO, f.nombre.c_str(), zip_strerror(za));
        return SALIDA_ARCHIVO_MALO;
    }
    static char bufer[1 << 16];
    int codigo = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(z, bufer, sizeof bufer);
        if (n < 0) {
            const int e = zip_error_code_zip(zip_file_get_error(z));
            // With traditional encryption a wrong password passes its check byte once in 256
            // tries and then shows as bad data.
            if (cifrado && (e == ZIP_ER_CRC || e == ZIP_ER_COMPRESSED_DATA || e == ZIP_ER_ZLIB)) {
                escribe(txt::CLAVE_MALA, f.nombre.c_str());
                codigo = SALIDA_CLAVE;
            } else {
                escribe(txt::DANADO, f.nombre.c_str(), zip_file_strerror(z));
                codigo = SALIDA_ARCHIVO_MALO;
            }
            break;
        }
        if (n == 0)
            break;
        if (destino != INVALID_HANDLE_VALUE) {
            DWORD escritos = 0;
            if (!WriteFile(destino, bufer, static_cast<DWORD>(n), &escritos, nullptr) || escritos != n) {
                codigo = SALIDA_ESCRITURA;
                break;
            }
        }
    }
    zip_fclose(z);
    return codigo;
}

static bool crea_directorios(const std::string& ruta)
{
    for (size_t p = ruta.find('\\'); p != std::string::npos; p = ruta.find('\\', p + 1)) {
        const std::string d = ruta.substr(0, p);
        if (!d.empty() && !existe_directorio(d) && !CreateDirectoryA(d.c_str(), nullptr))
            return false;
    }
    return true;
}

/// A directory member, with the directories above it, where paths are restored.
static int crea_carpeta(const std::string& miembro)
{
    if (nombre_inseguro(miembro)) {
        escribe(txt::INSEGURO, miembro.c_str());
        return SALIDA_ARCHIVO_MALO;
    }
    const std::string destino = con_barras_invertidas(miembro);
    if (existe_directorio(destino))
        return 0;
    if (!crea_directorios(destino)) {
        escribe(txt::NO_CREA, destino.c_str());
        return SALIDA_ESCRITURA;
    }
    escribe(txt::CREANDO, destino.c_str());
    return 0;
}

static int extrae_uno(zip_t* za, const fila& f, const orden_zapakc& o)
{
    if (o.a_consola) {
        fflush(stdout);
        return lee_miembro(za, f, o, GetStdHandle(STD_OUTPUT_HANDLE));
    }
    if (o.con_directorios && nombre_inseguro(f.nombre)) {
        escribe(txt::INSEGURO, f.nombre.c_str());
        return SALIDA_ARCHIVO_MALO;
    }
    const std::string destino = o.con_directorios ? con_barras_invertidas(f.nombre) : parte_nombre(con_barras_invertidas(f.nombre));
    WIN32_FILE_ATTRIBUTE_DATA d;
    const bool existe = GetFileAttributesExA(destino.c_str(), GetFileExInfoStandard, &d) != 0;
    if (existe && (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        escribe(txt::NO_CREA, destino.c_str());
        return SALIDA_ESCRITURA;
    }
    const bool mas_nuevo = !existe || f.st.mtime > a_time_t(d.ftLastWriteTime) + 1;
    if (o.extrae == modo_extrae::REFRESCA && (!existe || !mas_nuevo))
        return 0;
    if (o.extrae == modo_extrae::ACTUALIZA && !mas_nuevo)
        return 0;
    if (existe && o.extrae == modo_extrae::TODOS && o.sobrescribe != sobrescritura::TODOS) {
        if (o.sobrescribe == sobrescritura::NO_DICHO)
            escribe(txt::YA_EXISTE, destino.c_str());
        return 0;
    }
    if (o.con_directorios && !crea_directorios(destino)) {
        escribe(txt::NO_CREA, destino.c_str());
        return SALIDA_ESCRITURA;
    }
    const std::string temporal = parte_directorio(destino) + "~zk" + std::to_string(GetCurrentProcessId()) + ".tmp";
    HANDLE h = CreateFileA(temporal.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        escribe(txt::NO_CREA, destino.c_str());
        return SALIDA_ESCRITURA;
    }
    int codigo = lee_miembro(za, f, o, h);
    if (codigo == 0) {
        const FILETIME ft = a_filetime(f.st.mtime);
        SetFileTime(h, nullptr, nullptr, &ft);
    }
    CloseHandle(h);
    if (codigo == 0) {
        if (existe)
            SetFileAttributesA(destino.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (!MoveFileExA(temporal.c_str(), destino.c_str(), MOVEFILE_REPLACE_EXISTING))
            codigo = SALIDA_ESCRITURA;
    }
    if (codigo) {
        if (codigo == SALIDA_ESCRITURA)
            escribe(txt::NO_CREA, destino.c_str());
        DeleteFileA(temporal.c_str());
        return codigo;
    }
    if (f.sistema == ZIP_OPSYS_DOS || f.sistema == ZIP_OPSYS_WINDOWS_NTFS) {
        const DWORD atr = (f.atributos & ATR_MIEMBRO) & ~o.mascara;
        SetFileAttributesA(destino.c_str(), atr ? atr : FILE_ATTRIBUTE_NORMAL);
    }
    escribe(txt::EXTRAYENDO, destino.c_str());
    return 0;
}

/// Extraction and the test: every chosen member, the first failure's code at the end.
static int recorre_miembros(orden_zapakc& o, bool prueba)
{
    const std::string archivo = ruta_zip(o.archivo);
    std::vector<std::string> nombres, excluye;
    int codigo = expande_nombres(o, nombres, excluye);
    if (codigo)
        return codigo;
    zip_t* za = abre_zip(archivo, ZIP_RDONLY | (prueba ? ZIP_CHECKCONS : 0), codigo);
    if (!za)
        return codigo;
    const auto elegidas = filas(za, o, nombres, excluye);
    // Restoring paths also restores the directories stored as members, empty ones included.
    const bool con_carpetas = !prueba && o.con_directorios && !o.a_consola && o.extrae != modo_extrae::REFRESCA;
    const auto dirs = con_carpetas ? carpetas(za, nombres, excluye) : std::vector<std::string>();
    if (elegidas.empty() && dirs.empty()) {
        zip_discard(za);
        escribe(txt::NADA_COINCIDE);
        return SALIDA_NADA_COINCIDE;
    }
    bool hay_cifrados = false;
    for (const fila& f : elegidas)
        hay_cifrados = hay_cifrados || f.st.encryption_method != ZIP_EM_NONE;
    if (hay_cifrados && (codigo = pide_clave(o, false))) {
        zip_discard(za);
        return codigo;
    }
    if (o.a_consola)
        _setmode(_fileno(stdout), _O_BINARY);
    int primero = 0;
    for (const std::string& d : dirs) {
        const int c = crea_carpeta(d);
        if (!primero)
            primero = c;
    }
    for (const fila& f : elegidas) {
        int c;
        if (prueba) {
            c = lee_miembro(za, f, o, INVALID_HANDLE_VALUE);
            if (c == 0)
                escribe(txt::PROBANDO_BIEN, f.nombre.c_str());
            else
                escribe(txt::PROBANDO_MAL, f.nombre.c_str(), c == SALIDA_CLAVE ? txt::CAUSA_CLAVE : txt::CAUSA_DATOS);
        } else {
            c = extrae_uno(za, f, o);
        }
        if (!primero)
            primero = c;
    }
    zip_discard(za);
    if (prueba)
        escribe(primero ? txt::PRUEBA_MAL : txt::PRUEBA_BIEN, archivo.c_str());
    return primero;
}

int extrae(orden_zapakc& o)
{
    return recorre_miembros(o, false);
}

int prueba(orden_zapakc& o)
{
    return recorre_miembros(o, true);
}
