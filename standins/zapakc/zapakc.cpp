// zapakc (stand-in): the archive work on disk through libzip. The words are read by ordenes.cpp;
// the exit codes are listed in zapakc.h.
//
//   ZAPAKC [words] zipfile [@list] [files...]
//
// An archive is never left half-written: libzip writes a new file beside it and puts it in place
// only when everything was written; extracted files are written under a temporary name first.
#include <algorithm>
#include <conio.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <memory>
#include <set>
#include <windows.h>
#include <zip.h>
#include <zlib.h>
#include "fuentes.h"
#include "textos.h"
#include "zapakc.h"

// --- Console ---------------------------------------------------------------------------------

static bool paginar = false;
static int lineas_escritas = 0;

static void escribe(const char* formato, ...)
{
    va_list a;
    va_start(a, formato);
    vprintf(formato, a);
    va_end(a);
    if (paginar && std::strchr(formato, '\n') && ++lineas_escritas >= 22) {
        fputs(txt::MAS, stdout);
        fflush(stdout);
        _getch();
        fputs("\r         \r", stdout);
        lineas_escritas = 0;
    }
}

/// Writes a prompt on the console itself, so that it shows while standard output is redirected.
static void avisa_en_consola(const char* aviso)
{
    HANDLE h = CreateFileA("CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        fputs(aviso, stdout);
        fflush(stdout);
        return;
    }
    DWORD n;
    WriteFile(h, aviso, static_cast<DWORD>(strlen(aviso)), &n, nullptr);
    CloseHandle(h);
}

/// Keys typed without echo until Enter; the end of input ends it too.
static std::string lee_oculto(const char* aviso)
{
    fflush(stdout);
    avisa_en_consola(aviso);
    std::string s;
    for (;;) {
        const int k = _getch();
        if (k == '\r' || k == '\n' || k < 0)
            break;
        if (k == 0 || k == 0xE0) {
            _getch();
        } else if (k == 8) {
            if (!s.empty())
                s.pop_back();
        } else {
            s += static_cast<char>(k);
        }
    }
    avisa_en_consola("\n");
    return s;
}

static std::string lee_linea(const char* aviso)
{
    fputs(aviso, stdout);
    fflush(stdout);
    char b[512] = "";
    if (!fgets(b, sizeof b, stdin))
        return "";
    b[strcspn(b, "\r\n")] = 0;
    return b;
}

// --- Names: the file system speaks ANSI, the archive UTF-8 ------------------------------------

static std::string convierte(const std::string& s, UINT de, UINT a)
{
    if (s.empty())
        return s;
    const int n = MultiByteToWideChar(de, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(n, L'\0');
    MultiByteToWideChar(de, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    const int m = WideCharToMultiByte(a, 0, w.data(), n, nullptr, 0, nullptr, nullptr);
    std::string r(m, '\0');
    WideCharToMultiByte(a, 0, w.data(), n, r.data(), m, nullptr, nullptr);
    return r;
}
static std::string a_utf8(const std::string& s) { return convierte(s, CP_ACP, CP_UTF8); }
static std::string a_ansi(const std::string& s) { return convierte(s, CP_UTF8, CP_ACP); }

static std::string con_barras_invertidas(std::string s)
{
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
}

/// The archive's file: ".zip" when no extension was given, and without the trailing dots and
/// blanks that the platform drops from file names anyway.
static std::string ruta_zip(const std::string& nombre)
{
    std::string r = nombre_archivo_zip(nombre);
    while (!r.empty() && (r.back() == '.' || r.back() == ' '))
        r.pop_back();
    return r;
}

static std::time_t a_time_t(const FILETIME& ft)
{
    ULARGE_INTEGER u;
    u.LowPart = ft.dwLowDateTime;
    u.HighPart = ft.dwHighDateTime;
    return static_cast<std::time_t>((u.QuadPart - 116444736000000000ULL) / 10000000ULL);
}

static FILETIME a_filetime(std::time_t t)
{
    ULARGE_INTEGER u;
    u.QuadPart = static_cast<unsigned long long>(t) * 10000000ULL + 116444736000000000ULL;
    FILETIME ft = {u.LowPart, u.HighPart};
    return ft;
}

static bool existe_archivo(const std::string& ruta)
{
    const DWORD a = GetFileAttributesA(ruta.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

static bool existe_directorio(const std::string& ruta)
{
    const DWORD a = GetFileAttributesA(ruta.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

static std::string ruta_completa(const std::string& ruta)
{
    char b[MAX_PATH * 2];
    const DWORD n = GetFullPathNameA(ruta.c_str(), sizeof b, b, nullptr);
    return n && n < sizeof b ? std::string(b, n) : ruta;
}

static bool lee_texto(const std::string& ruta, std::string& texto)
{
    FILE* f = fopen(ruta.c_str(), "rb");
    if (!f)
        return false;
    char b[4096];
    size_t n;
    while ((n = fread(b, 1, sizeof b, f)) > 0)
        texto.append(b, n);
    const bool bien = !ferror(f);
    fclose(f);
    return bien;
}

/// The names with every "@list" replaced by the lines of that list file.
static int expande_listas(const std::vector<std::string>& nombres, std::vector<std::string>& salida)
{
    for (const std::string& n : nombres) {
        if (n.size() > 1 && n[0] == '@') {
            std::string texto;
            if (!lee_texto(n.substr(1), texto)) {
                escribe(txt::LISTA_ILEGIBLE, n.c_str() + 1);
                return SALIDA_ARCHIVO_MALO;
            }
            for (const std::string& l : lineas_lista(texto))
                salida.push_back(l);
        } else {
            salida.push_back(n);
        }
    }
    return 0;
}

// --- Finding the files to add ------------------------------------------------------------------

struct hallado {
    std::string ruta;      // the path as found, to open
    std::string miembro;   // the member name (ANSI, "/" between directories)
    DWORD atributos;
    std::time_t fecha;
    zip_uint64_t tamano;
};

struct busqueda {
    const orden_zapakc& o;
    const std::vector<std::string>& excluye;
    std::string zip_completo;      // the archive itself is never added to itself
    std::vector<hallado> hallados;
    int codigo = 0;                // SALIDA_ARCHIVO_MALO when a file could not be read
};

static bool legible(const std::string& ruta)
{
    HANDLE h = CreateFileA(ruta.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(h);
    return true;
}

/// Decides on one file found: exclusions, the attribute, date and incremental selections (these
/// only for files found by a pattern), then the member name.
static void considera(busqueda& b, const std::string& dir, const std::string& subdir, const std::string& nombre,
                      DWORD atributos, std::time_t fecha, zip_uint64_t tamano, bool por_patron)
{
    const orden_zapakc& o = b.o;
    const std::string ruta = dir + subdir + nombre;
    if (excluido(b.excluye, nombre, ruta))
        return;
    if (por_patron) {
        if ((atributos & FILE_ATTRIBUTE_HIDDEN) && !(o.atributos & ATR_OCULTO))
            return;
        if ((atributos & FILE_ATTRIBUTE_SYSTEM) && !(o.atributos & ATR_SISTEMA))
            return;
        if ((atributos & FILE_ATTRIBUTE_ARCHIVE) && !(o.atributos & ATR_ARCHIVO))
            return;
    }
    if (o.hay_despues && fecha < o.despues)
        return;
    if (o.hay_antes && fecha >= o.antes)
        return;
    if ((o.agrega == modo_agrega::INCREMENTAL || o.agrega == modo_agrega::INCREMENTAL_CONSERVA) &&
        !(atributos & FILE_ATTRIBUTE_ARCHIVE))
        return;
    const std::string completa = ruta_completa(ruta);
    if (lstrcmpiA(completa.c_str(), b.zip_completo.c_str()) == 0)
        return;
    if (!legible(ruta)) {
        escribe(txt::OMITE_ILEGIBLE, ruta.c_str());
        b.codigo = SALIDA_ARCHIVO_MALO;
        return;
    }
    b.hallados.push_back({ruta, nombre_miembro(o.ruta, dir, subdir, nombre, completa), atributos, fecha, tamano});
}

static void recorre(busqueda& b, const std::string& dir, const std::string& subdir, const std::string& patron)
{
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA((dir + subdir + "*").c_str(), &d);
    if (h == INVALID_HANDLE_VALUE)
        return;
    std::vector<std::string> subdirs;
    do {
        if (!std::strcmp(d.cFileName, ".") || !std::strcmp(d.cFileName, ".."))
            continue;
        if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            subdirs.push_back(d.cFileName);
        else if (coincide(patron.c_str(), d.cFileName))
            considera(b, dir, subdir, d.cFileName, d.dwFileAttributes, a_time_t(d.ftLastWriteTime),
                      (static_cast<zip_uint64_t>(d.nFileSizeHigh) << 32) | d.nFileSizeLow, tiene_comodines(patron));
    } while (FindNextFileA(h, &d));
    FindClose(h);
    if (b.o.recursivo)
        for (const std::string& s : subdirs)
            recorre(b, dir, subdir + s + "\\", patron);
}

/// The files one name stands for: a file, a directory (all its files), or a pattern.
static void busca(busqueda& b, const std::string& nombre)
{
    std::string dir = parte_directorio(nombre);
    std::string patron = parte_nombre(nombre);
    if (!tiene_comodines(nombre) && !patron.empty() && existe_directorio(nombre)) {
        dir = nombre + "\\";
        patron = "*.*";
    }
    if (patron.empty())
        patron = "*.*";
    if (!tiene_comodines(patron) && !b.o.recursivo) {
        WIN32_FILE_ATTRIBUTE_DATA d;
        if (GetFileAttributesExA(nombre.c_str(), GetFileExInfoStandard, &d) && !(d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            considera(b, dir, "", patron, d.dwFileAttributes, a_time_t(d.ftLastWriteTime),
                      (static_cast<zip_uint64_t>(d.nFileSizeHigh) << 32) | d.nFileSizeLow, false);
        return;
    }
    recorre(b, dir, "", patron);
}

/// Whether a file looks already compressed (pictures, archives): a fast trial on its first
/// 16 KB saves under 3 %. Such files are stored rather than deflated again for nothing.
static bool ya_comprimido(const std::string& ruta)
{
    static unsigned char entrada[16384], salida[16384 + 1024];
    FILE* f = fopen(ruta.c_str(), "rb");
    if (!f)
        return false;
    const size_t n = fread(entrada, 1, sizeof entrada, f);
    fclose(f);
    if (n < 4096)
        return false;
    uLongf largo = sizeof salida;
    if (compress2(salida, &largo, entrada, static_cast<uLong>(n), Z_BEST_SPEED) != Z_OK)
        return false;
    return largo * 100 >= n * 97;
}

// --- Opening archives ----------------------------------------------------------------------

/// Opens an existing archive for reading (or for changes with `escribir`); reports why not.
static zip_t* abre_zip(const std::string& ruta, int banderas, int& codigo, const std::string& temporal = "")
{
    if (!(banderas & ZIP_CREATE) && !existe_archivo(ruta)) {
        escribe(txt::NO_EXISTE_ZIP, ruta.c_str());
        codigo = SALIDA_ARCHIVO_MALO;
        return nullptr;
    }
    zip_error_t e;
    zip_error_init(&e);
    zip_source_t* s = fuente_zip(ruta, temporal, &e);
    zip_t* za = s ? zip_open_from_source(s, banderas, &e) : nullptr;
    if (!za) {
        if (s)
            zip_source_free(s);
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

static std::string nombre_ansi(zip_t* za, zip_uint64_t i)
{
    const char* n = zip_get_name(za, i, ZIP_FL_ENC_GUESS);
    return n ? a_ansi(n) : "";
}

/// Whether a member is chosen by the names given (all when none) and not excluded.
static bool elegido(const std::string& miembro, const std::vector<std::string>& nombres,
                    const std::vector<std::string>& excluye)
{
    const std::string ruta = con_barras_invertidas(miembro);
    const std::string nombre = parte_nombre(ruta);
    if (excluido(excluye, nombre, ruta))
        return false;
    if (nombres.empty())
        return true;
    for (const std::string& n : nombres) {
        if (n.find_first_of("\\/") == std::string::npos ? coincide(n.c_str(), nombre.c_str())
                                                        : coincide(con_barras_invertidas(n).c_str(), ruta.c_str()))
            return true;
    }
    return false;
}

struct fila {
    zip_uint64_t indice;
    std::string nombre;
    zip_stat_t st;
    zip_uint8_t sistema;
    zip_uint32_t atributos;
};

static int razon(const fila& f)
{
    if (!f.st.size)
        return 0;
    return static_cast<int>(100 - (f.st.comp_size * 100) / f.st.size);
}

static std::string extension(const std::string& n)
{
    const std::string nombre = parte_nombre(con_barras_invertidas(n));
    const auto p = nombre.rfind('.');
    return p == std::string::npos ? "" : nombre.substr(p + 1);
}

/// The chosen members (not directories) in the order the words ask for.
static std::vector<fila> filas(zip_t* za, const orden_zapakc& o, const std::vector<std::string>& nombres,
                               const std::vector<std::string>& excluye)
{
    std::vector<fila> r;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        fila f = {static_cast<zip_uint64_t>(i), nombre_ansi(za, i), {}, 0, 0};
        if (f.nombre.empty() || f.nombre.back() == '/' || !elegido(f.nombre, nombres, excluye))
            continue;
        zip_stat_index(za, i, 0, &f.st);
        zip_file_get_external_attributes(za, i, 0, &f.sistema, &f.atributos);
        r.push_back(f);
    }
    const std::string& k = o.clave_orden;
    auto menor = [&](const fila& a, const fila& b) {
        if (k == "NAME") return lstrcmpiA(a.nombre.c_str(), b.nombre.c_str()) < 0;
        if (k == "EXTENSION") return lstrcmpiA(extension(a.nombre).c_str(), extension(b.nombre).c_str()) < 0;
        if (k == "DATE") return a.st.mtime < b.st.mtime;
        if (k == "SIZE") return a.st.size < b.st.size;
        if (k == "RATIO") return razon(a) < razon(b);
        if (k == "CRC") return a.st.crc < b.st.crc;
        return a.indice < b.indice;
    };
    std::stable_sort(r.begin(), r.end(), menor);
    if (o.orden_inverso)
        std::reverse(r.begin(), r.end());
    return r;
}

// --- The commands --------------------------------------------------------------------------

/// The password of -PASSWORD without a value, asked at the console (twice when it will encrypt).
static int pide_clave(orden_zapakc& o, bool confirma)
{
    if (!o.cifra || !o.clave.empty())
        return 0;
    o.clave = lee_oculto(txt::PIDE_CLAVE);
    if (o.clave.empty()) {
        escribe(txt::CLAVE_VACIA);
        return confirma ? SALIDA_PALABRA_MALA : SALIDA_CLAVE;
    }
    if (confirma && lee_oculto(txt::CONFIRMA_CLAVE) != o.clave) {
        escribe(txt::CLAVES_DISTINTAS);
        return SALIDA_PALABRA_MALA;
    }
    return 0;
}

static std::time_t fecha_mas_antigua(const std::string& ruta)
{
    int codigo = 0;
    zip_t* za = abre_zip(ruta, ZIP_RDONLY, codigo);
    std::time_t r = 0;
    if (!za)
        return r;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(za, i, 0, &st) == 0 && (r == 0 || st.mtime < r))
            r = st.mtime;
    }
    zip_discard(za);
    return r;
}

static void pon_fecha(const std::string& ruta, std::time_t t)
{
    HANDLE h = CreateFileA(ruta.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return;
    const FILETIME ft = a_filetime(t);
    SetFileTime(h, nullptr, nullptr, &ft);
    CloseHandle(h);
}

/// The order's names and exclusions with their "@list" operands expanded; 0 or the exit code.
static int expande_nombres(const orden_zapakc& o, std::vector<std::string>& nombres,
                           std::vector<std::string>& excluye)
{
    const int codigo = expande_listas(o.nombres, nombres);
    return codigo ? codigo : expande_listas(o.excluye, excluye);
}

static int agrega(orden_zapakc& o)
{
    const std::string archivo = ruta_zip(o.archivo);
    std::vector<std::string> nombres, excluye;
    int codigo = expande_nombres(o, nombres, excluye);
    if (codigo)
        return codigo;
    if (!o.temporal.empty() && !existe_directorio(o.temporal)) {
        escribe(txt::DIR_TEMPORAL, o.temporal.c_str());
        return SALIDA_PALABRA_MALA;
    }

    busqueda b = {o, excluye, ruta_completa(archivo), {}, 0};
    for (const std::string& n : nombres) {
        const size_t antes = b.hallados.size();
        busca(b, n);
        if (b.hallados.size() == antes)
            escribe(txt::NO_ENCONTRADO, n.c_str());
    }
    if (b.hallados.empty() && !o.comentario_archivo) {
        escribe(txt::NADA_COINCIDE);
        return b.codigo ? b.codigo : SALIDA_NADA_COINCIDE;
    }
    if ((codigo = pide_clave(o, true)))
        return codigo;

    const bool existia = existe_archivo(archivo);
    WIN32_FILE_ATTRIBUTE_DATA antes = {};
    if (existia)
        GetFileAttributesExA(archivo.c_str(), GetFileExInfoStandard, &antes);
    zip_t* za = abre_zip(archivo, ZIP_CREATE, codigo, o.temporal);
    if (!za)
        return codigo;

    std::unique_ptr<taller, void (*)(taller*)> obrero(abre_taller(), cierra_taller);
    std::vector<const hallado*> escritos;
    std::set<std::string> tomados;
    for (const hallado& h : b.hallados) {
        const std::string miembro = a_utf8(h.miembro);
        if (!tomados.insert(pliega_nombre(h.miembro)).second) {
            escribe(txt::REPETIDO, h.miembro.c_str(), h.ruta.c_str());
            continue;
        }
        const zip_int64_t previo = zip_name_locate(za, miembro.c_str(), ZIP_FL_NOCASE);
        if (previo >= 0 && (o.agrega == modo_agrega::ACTUALIZA || o.agrega == modo_agrega::REFRESCA)) {
            zip_stat_t st;
            // DOS times keep even seconds: a file is newer only past that rounding.
            if (zip_stat_index(za, previo, 0, &st) == 0 && h.fecha <= st.mtime + 1)
                continue;
        }
        if (previo < 0 && o.agrega == modo_agrega::REFRESCA)
            continue;
        // Deflated ahead by the workers unless stored or too large to hold in memory.
        const bool guarda = o.metodo == 0 || ya_comprimido(h.ruta);
        const bool adelanta = !guarda && h.tamano <= LIMITE_ADELANTO;
        zip_source_t* s = adelanta ? fuente_adelantada(za, obrero.get(), encarga(obrero.get(), h.ruta, h.fecha, h.tamano, o.nivel))
                                   : fuente_archivo_leido(za, h.ruta, h.fecha, h.tamano);
        zip_int64_t i = -1;
        if (s) {
            if (previo >= 0)
                i = zip_file_replace(za, previo, s, 0) == 0 ? previo : -1;
            else
                i = zip_file_add(za, miembro.c_str(), s, ZIP_FL_ENC_UTF_8);
            if (i < 0)
                zip_source_free(s);
        }
        if (i < 0) {
            escribe(txt::ARCHIVO_ILEGIBLE, h.ruta.c_str());
            zip_discard(za);
            return SALIDA_ARCHIVO_MALO;
        }
        zip_file_set_mtime(za, i, h.fecha, 0);
        if (!adelanta)
            zip_set_file_compression(za, i, guarda ? ZIP_CM_STORE : ZIP_CM_DEFLATE, o.nivel);
        if (o.cifra)
            zip_file_set_encryption(za, i, ZIP_EM_TRAD_PKWARE, o.clave.c_str());
        zip_file_set_external_attributes(za, i, 0, ZIP_OPSYS_DOS, (h.atributos & 0x27) & ~o.mascara);
        if (o.comenta == comentarios::TODOS || (o.comenta == comentarios::NUEVOS && previo < 0) ||
            (o.comenta == comentarios::ACTUALIZADOS && previo >= 0)) {
            const std::string c = a_utf8(lee_linea(std::string(txt::PIDE_COMENTARIO).replace(
                std::string(txt::PIDE_COMENTARIO).find("%s"), 2, h.miembro).c_str()));
            zip_file_set_comment(za, i, c.c_str(), static_cast<zip_uint16_t>(c.size()), ZIP_FL_ENC_UTF_8);
        }
        escribe(previo >= 0 ? txt::REEMPLAZANDO : txt::AGREGANDO, h.miembro.c_str());
        escritos.push_back(&h);
    }
    if (o.comentario_archivo) {
        const std::string c = a_utf8(lee_linea(txt::PIDE_COMENTARIO_ZIP));
        zip_set_archive_comment(za, c.c_str(), static_cast<zip_uint16_t>(c.size()));
    } else if (escritos.empty()) {
        zip_discard(za);
        escribe(txt::AL_DIA, archivo.c_str());
        return b.codigo;
    }

    arranca_taller(obrero.get());
    if (zip_close(za) != 0) {
        const int e = zip_error_code_zip(zip_get_error(za));
        escribe(txt::NO_ESCRIBE, archivo.c_str(), zip_strerror(za));
        zip_discard(za);
        return e == ZIP_ER_OPEN || e == ZIP_ER_READ ? SALIDA_ARCHIVO_MALO : SALIDA_ESCRITURA;
    }
    if (o.fecha == fecha_zip::CONSERVA && existia)
        pon_fecha(archivo, a_time_t(antes.ftLastWriteTime));
    else if (o.fecha == fecha_zip::ANTIGUA)
        pon_fecha(archivo, fecha_mas_antigua(archivo));

    for (const hallado* h : escritos) {
        if (o.mueve) {
            SetFileAttributesA(h->ruta.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (!DeleteFileA(h->ruta.c_str()))
                escribe(txt::NO_MUEVE, h->ruta.c_str());
        } else if (o.agrega == modo_agrega::INCREMENTAL || o.agrega == modo_agrega::LIMPIA_ARCHIVO) {
            SetFileAttributesA(h->ruta.c_str(), (h->atributos & ~FILE_ATTRIBUTE_ARCHIVE) | FILE_ATTRIBUTE_NORMAL);
        }
    }
    return b.codigo;
}

static int borra(orden_zapakc& o)
{
    const std::string archivo = ruta_zip(o.archivo);
    std::vector<std::string> nombres, excluye;
    int codigo = expande_nombres(o, nombres, excluye);
    if (codigo)
        return codigo;
    zip_t* za = abre_zip(archivo, 0, codigo);
    if (!za)
        return codigo;
    const auto elegidas = nombres.empty() ? std::vector<fila>() : filas(za, o, nombres, excluye);
    if (elegidas.empty()) {
        zip_discard(za);
        escribe(txt::NADA_COINCIDE);
        return SALIDA_NADA_COINCIDE;
    }
    for (const fila& f : elegidas) {
        zip_delete(za, f.indice);
        escribe(txt::BORRANDO, f.nombre.c_str());
    }
    if (zip_close(za) != 0) {
        escribe(txt::NO_ESCRIBE, archivo.c_str(), zip_strerror(za));
        zip_discard(za);
        return SALIDA_ESCRITURA;
    }
    if (!existe_archivo(archivo))
        escribe(txt::ARCHIVO_VACIO);
    return 0;
}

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
        const DWORD atr = (f.atributos & 0x27) & ~o.mascara;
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
    if (elegidas.empty()) {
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
    for (const fila& f : elegidas) {
        int c;
        if (prueba) {
            c = lee_miembro(za, f, o, INVALID_HANDLE_VALUE);
            if (c == 0)
                escribe(txt::PROBANDO_BIEN, f.nombre.c_str());
            else
                escribe(txt::PROBANDO_MAL, f.nombre.c_str(), c == SALIDA_CLAVE ? "contraseña" : "datos");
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

/// The local time `t` with the strftime `formato`, or `sin_fecha` when it cannot be converted.
static std::string tiempo_texto(std::time_t t, const char* formato, const char* sin_fecha)
{
    char b[32];
    const std::tm* l = localtime(&t);
    if (!l)
        return sin_fecha;
    strftime(b, sizeof b, formato, l);
    return b;
}

static std::string metodo_texto(zip_uint16_t m)
{
    switch (m) {
    case ZIP_CM_STORE:   return "Stored";
    case ZIP_CM_DEFLATE: return "Defl";
    default:             return std::to_string(m);
    }
}

static int vista(orden_zapakc& o)
{
    const std::string archivo = ruta_zip(o.archivo);
    std::vector<std::string> nombres, excluye;
    int codigo = expande_nombres(o, nombres, excluye);
    if (codigo)
        return codigo;
    zip_t* za = abre_zip(archivo, ZIP_RDONLY, codigo);
    if (!za)
        return codigo;
    const auto elegidas = filas(za, o, nombres, excluye);
    paginar = o.pagina;
    if (elegidas.empty() && !nombres.empty()) {
        zip_discard(za);
        escribe(txt::NADA_COINCIDE);
        return SALIDA_NADA_COINCIDE;
    }
    const bool breve = o.vista == "BRIEF";
    if (!breve)
        escribe(txt::VISTA_CABECERA, archivo.c_str());
    unsigned long long total = 0, comprimido = 0;
    for (const fila& f : elegidas) {
        const std::string fecha = tiempo_texto(f.st.mtime, "%d/%m/%Y", "00/00/0000"),
                          hora = tiempo_texto(f.st.mtime, "%H:%M", "00:00");
        total += f.st.size;
        comprimido += f.st.comp_size;
        if (breve) {
            escribe(txt::BREVE_LINEA, static_cast<unsigned long long>(f.st.size), fecha.c_str(), hora.c_str(),
                    f.nombre.c_str());
            continue;
        }
        escribe(txt::VISTA_LINEA, static_cast<unsigned long long>(f.st.size), metodo_texto(f.st.comp_method).c_str(),
                static_cast<unsigned long long>(f.st.comp_size), razon(f), fecha.c_str(), hora.c_str(),
                f.st.encryption_method != ZIP_EM_NONE ? "si" : "no", f.nombre.c_str());
        if (o.vista == "DETAILS") {
            std::string atr;
            if (f.sistema == ZIP_OPSYS_DOS || f.sistema == ZIP_OPSYS_WINDOWS_NTFS) {
                atr += f.atributos & ATR_SOLO_LECTURA ? 'R' : '-';
                atr += f.atributos & ATR_OCULTO ? 'H' : '-';
                atr += f.atributos & ATR_SISTEMA ? 'S' : '-';
                atr += f.atributos & ATR_ARCHIVO ? 'A' : '-';
            } else {
                atr = "----";
            }
            zip_uint32_t largo = 0;
            const char* c = zip_file_get_comment(za, f.indice, &largo, ZIP_FL_ENC_GUESS);
            const std::string comentario = c && largo ? "  comentario: " + a_ansi(std::string(c, largo)) : "";
            escribe(txt::DETALLE_LINEA, f.st.crc, atr.c_str(), comentario.c_str());
        }
    }
    if (!breve) {
        const int r = total ? static_cast<int>(100 - comprimido * 100 / total) : 0;
        escribe(txt::VISTA_PIE, total, comprimido, r, static_cast<int>(elegidas.size()));
    }
    zip_discard(za);
    return 0;
}

/// -LISTFILE=: the members of the archive named, or, when the first name is no archive, the files
/// that the names stand for, one per line.
static int lista(orden_zapakc& o)
{
    std::vector<std::string> lineas;
    std::vector<std::string> nombres, excluye;
    int codigo = expande_listas(o.excluye, excluye);
    if (codigo)
        return codigo;
    zip_t* za = nullptr;
    if (!o.archivo.empty() && existe_archivo(ruta_zip(o.archivo))) {
        zip_error_t e;
        zip_error_init(&e);
        zip_source_t* s = fuente_zip(ruta_zip(o.archivo), "", &e);
        za = s ? zip_open_from_source(s, ZIP_RDONLY, &e) : nullptr;
        if (!za && s)
            zip_source_free(s);
        zip_error_fini(&e);
    }
    if (za) {
        if ((codigo = expande_listas(o.nombres, nombres))) {
            zip_discard(za);
            return codigo;
        }
        for (const fila& f : filas(za, o, nombres, excluye))
            lineas.push_back(con_barras_invertidas(f.nombre));
        zip_discard(za);
    } else {
        std::vector<std::string> dados = o.nombres;
        if (!o.archivo.empty())
            dados.insert(dados.begin(), o.archivo);
        if ((codigo = expande_listas(dados, nombres)))
            return codigo;
        busqueda b = {o, excluye, "", {}, 0};
        for (const std::string& n : nombres)
            busca(b, n);
        for (const hallado& h : b.hallados)
            lineas.push_back(h.ruta);
    }
    if (lineas.empty()) {
        escribe(txt::NADA_COINCIDE);
        return SALIDA_NADA_COINCIDE;
    }
    FILE* f = fopen(o.archivo_lista.c_str(), "w");
    bool bien = f != nullptr;
    for (size_t i = 0; bien && i < lineas.size(); ++i)
        bien = fprintf(f, "%s\n", lineas[i].c_str()) > 0;
    if (f)
        bien = fclose(f) == 0 && bien;
    if (!bien) {
        escribe(txt::NO_ESCRIBE, o.archivo_lista.c_str(), strerror(errno));
        return SALIDA_ESCRITURA;
    }
    escribe(txt::LISTA_ESCRITA, static_cast<int>(lineas.size()), o.archivo_lista.c_str());
    return 0;
}

static std::time_t medianoche_de_hoy()
{
    std::time_t t = std::time(nullptr);
    std::tm l = *localtime(&t);
    l.tm_hour = l.tm_min = l.tm_sec = 0;
    return mktime(&l);
}

int main(int argc, char** argv)
{
    orden_zapakc o;
    std::string mensaje;
    int codigo = lee_palabras(argc - 1, argv + 1, medianoche_de_hoy(), o, mensaje);
    if (codigo) {
        fputs(mensaje.c_str(), stdout);
        return codigo;
    }
    if (o.que == accion::LICENCIA) {
        fputs(txt::LICENCIA, stdout);
        return 0;
    }
    if (o.que != accion::LISTA && o.archivo.empty()) {
        fputs(txt::SIN_ARCHIVO, stdout);
        return SALIDA_PALABRA_MALA;
    }
    switch (o.que) {
    case accion::AGREGA: codigo = agrega(o); break;
    case accion::BORRA:  codigo = borra(o); break;
    case accion::EXTRAE: codigo = recorre_miembros(o, false); break;
    case accion::PRUEBA: codigo = recorre_miembros(o, true); break;
    case accion::VISTA:  codigo = vista(o); break;
    case accion::LISTA:  codigo = lista(o); break;
    default: break;
    }
    fflush(stdout);
    return codigo;
}
