// zapakc (stand-in): what the commands share on disk and in the archive. Names go to the archive
// in UTF-8 and come back to the file system in ANSI; "@list" operands are expanded; the names
// given stand for the files found on disk (to add or to list) or for the members chosen in an
// archive, sorted as the words ask.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "fuentes.h"
#include "textos.h"
#include "zapakc_interno.h"

// --- Names: the file system speaks ANSI, the archive UTF-8 ---------------------------------------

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
std::string a_utf8(const std::string& s) { return convierte(s, CP_ACP, CP_UTF8); }
std::string a_ansi(const std::string& s) { return convierte(s, CP_UTF8, CP_ACP); }

std::string con_barras_invertidas(std::string s)
{
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
}

std::string ruta_zip(const std::string& nombre)
{
    std::string r = nombre_archivo_zip(nombre);
    while (!r.empty() && (r.back() == '.' || r.back() == ' '))
        r.pop_back();
    return r;
}

// --- Files, dates and list files -----------------------------------------------------------------

// A FILETIME counts 100 ns intervals since 1601-01-01 UTC.
constexpr unsigned long long FILETIME_1970 = 116444736000000000ULL, FILETIME_POR_SEGUNDO = 10000000ULL;

std::time_t a_time_t(const FILETIME& ft)
{
    ULARGE_INTEGER u;
    u.LowPart = ft.dwLowDateTime;
    u.HighPart = ft.dwHighDateTime;
    return static_cast<std::time_t>((u.QuadPart - FILETIME_1970) / FILETIME_POR_SEGUNDO);
}

FILETIME a_filetime(std::time_t t)
{
    ULARGE_INTEGER u;
    u.QuadPart = static_cast<unsigned long long>(t) * FILETIME_POR_SEGUNDO + FILETIME_1970;
    FILETIME ft = {u.LowPart, u.HighPart};
    return ft;
}

bool existe_archivo(const std::string& ruta)
{
    const DWORD a = GetFileAttributesA(ruta.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool existe_directorio(const std::string& ruta)
{
    const DWORD a = GetFileAttributesA(ruta.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::string ruta_completa(const std::string& ruta)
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

int expande_listas(const std::vector<std::string>& nombres, std::vector<std::string>& salida)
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

int expande_nombres(const orden_zapakc& o, std::vector<std::string>& nombres, std::vector<std::string>& excluye)
{
    const int codigo = expande_listas(o.nombres, nombres);
    return codigo ? codigo : expande_listas(o.excluye, excluye);
}

// --- Finding the files to add --------------------------------------------------------------------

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

void busca(busqueda& b, const std::string& nombre)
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

// --- Archives and their members ------------------------------------------------------------------

zip_t* abre_zip(const std::string& ruta, int banderas, int& codigo, const std::string& temporal)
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

int razon(const fila& f)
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

std::vector<fila> filas(zip_t* za, const orden_zapakc& o, const std::vector<std::string>& nombres,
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
