// zapakc (stand-in): what the commands share on disk and in the archive. Names go to the archive
// in UTF-8 and come back to the file system in ANSI; "@list" operands are expanded; the names
// given stand for the files found on disk (to add or to list) or for the members chosen in an
// archive, sorted as the words ask.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "textos.h"
#include "zapakc_interno.h"

// --- Names: the file system speaks ANSI, the archive UTF-8 ---------------------------------------

static std::wstring a_ancho(const std::string& s, UINT de = CP_ACP)
{
    const int n = MultiByteToWideChar(de, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(n, L'\0');
    MultiByteToWideChar(de, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

static std::string de_ancho(const std::wstring& w, UINT a = CP_ACP)
{
    const int n = WideCharToMultiByte(a, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string r(n, '\0');
    WideCharToMultiByte(a, 0, w.data(), static_cast<int>(w.size()), r.data(), n, nullptr, nullptr);
    return r;
}

static std::string convierte(const std::string& s, UINT de, UINT a)
{
    return s.empty() ? s : de_ancho(a_ancho(s, de), a);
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

/// The full path, "" when the system cannot make it.
static std::wstring completa_ancha(const std::wstring& ruta)
{
    const DWORD n = GetFullPathNameW(ruta.c_str(), 0, nullptr, nullptr);
    std::wstring r(n, L'\0');
    r.resize(n ? GetFullPathNameW(ruta.c_str(), n, r.data(), nullptr) : 0);
    return r;
}

std::string ruta_completa(const std::string& ruta)
{
    const std::wstring r = completa_ancha(a_ancho(ruta));
    return r.empty() ? ruta : de_ancho(r);
}

std::wstring ruta_ancha(const std::string& ruta)
{
    const std::wstring w = a_ancho(ruta);
    if (w.rfind(L"\\\\?\\", 0) == 0)
        return w;
    // Room is left for the "\*" of a search and for the 8.3 name a new directory must fit.
    const std::wstring c = completa_ancha(w);
    if (c.size() < MAX_PATH - 12)
        return w;
    return c.rfind(L"\\\\", 0) == 0 ? L"\\\\?\\UNC\\" + c.substr(2) : L"\\\\?\\" + c;
}

HANDLE abre_para_leer(const std::string& ruta, DWORD banderas)
{
    return CreateFileW(ruta_ancha(ruta).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, banderas, nullptr);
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
    HANDLE h = abre_para_leer(ruta, FILE_ATTRIBUTE_NORMAL);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(h);
    return true;
}

/// Decides on one file found: exclusions, the attribute, date and incremental selections (these
/// only for files found by a pattern), then the member name. An empty directory (`carpeta`)
/// becomes a member of its own, its name ending in "/".
static void considera(busqueda& b, const std::string& dir, const std::string& subdir, const std::string& nombre,
                      DWORD atributos, std::time_t fecha, zip_uint64_t tamano, bool por_patron, bool carpeta = false)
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
    if (!carpeta && !legible(ruta)) {
        escribe(txt::OMITE_ILEGIBLE, ruta.c_str());
        b.codigo = SALIDA_ARCHIVO_MALO;
        return;
    }
    b.hallados.push_back({ruta, nombre_miembro(o.ruta, dir, subdir, nombre, completa) + (carpeta ? "/" : ""),
                          atributos, fecha, tamano, carpeta});
}

/// The files of one directory that match `patron`, and with recursion those of its
/// subdirectories. Directories nested past MAX_PATH are reached through the wide calls; one that
/// cannot be read is reported. Returns true when the directory holds nothing at all.
static bool recorre(busqueda& b, const std::string& dir, const std::string& subdir, const std::string& patron)
{
    WIN32_FIND_DATAW d;
    HANDLE h = FindFirstFileW(ruta_ancha(dir + subdir + "*").c_str(), &d);
    if (h == INVALID_HANDLE_VALUE) {
        if (!subdir.empty()) {
            escribe(txt::OMITE_DIRECTORIO, (dir + subdir).c_str());
            b.codigo = SALIDA_ARCHIVO_MALO;
        }
        return false;
    }
    struct carpeta { std::string nombre; DWORD atributos; std::time_t fecha; };
    std::vector<carpeta> subdirs;
    bool vacio = true;
    do {
        const std::string nombre = de_ancho(d.cFileName);
        if (nombre == "." || nombre == "..")
            continue;
        vacio = false;
        if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            subdirs.push_back({nombre, d.dwFileAttributes, a_time_t(d.ftLastWriteTime)});
        else if (coincide(patron.c_str(), nombre.c_str()))
            considera(b, dir, subdir, nombre, d.dwFileAttributes, a_time_t(d.ftLastWriteTime),
                      tamano_archivo(d.nFileSizeHigh, d.nFileSizeLow), tiene_comodines(patron));
    } while (FindNextFileW(h, &d));
    FindClose(h);
    // When the whole tree is taken with its directories, empty ones are kept as members, so that
    // a restore brings every folder back.
    const bool carpetas = b.o.ruta != modo_ruta::NINGUNA && (patron == "*.*" || patron == "*");
    if (b.o.recursivo)
        for (const carpeta& s : subdirs)
            if (recorre(b, dir, subdir + s.nombre + "\\", patron) && carpetas)
                considera(b, dir, subdir, s.nombre, s.atributos, s.fecha, 0, true, true);
    return vacio;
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
                      tamano_archivo(d.nFileSizeHigh, d.nFileSizeLow), false);
        return;
    }
    recorre(b, dir, "", patron);
}

// --- Archives and their members ------------------------------------------------------------------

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

std::vector<std::string> carpetas(zip_t* za, const std::vector<std::string>& nombres,
                                  const std::vector<std::string>& excluye)
{
    std::vector<std::string> r;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const std::string nombre = nombre_ansi(za, i);
        if (nombre.size() > 1 && nombre.back() == '/' && elegido(nombre.substr(0, nombre.size() - 1), nombres, excluye))
            r.push_back(nombre);
    }
    return r;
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
