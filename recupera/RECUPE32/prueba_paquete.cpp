// recupera: the proof of a package.
//
// The archiver only extracts into the current directory, so the proof's extraction is a command
// line that enters the temporary folder first ("cd /d") and finds the archiver as the other
// archiver commands do, from the installation (its directory goes first in PATH while the line
// runs). Every name the archiver gets is a full path without blanks (the short name where the
// path has blanks): the translators pass names to ZAPAKC without quotes. The checksum list made
// now is written from the bytes that the archiver extracted, that is, from what the archive holds;
// it names the members in UTF-8 (the names found in the folder are in the system's code page).
//
// Once the package is extracted, its three checks read different things and run side by side:
// SQLite checks the snapshots in a thread of their own while the digests are made or compared
// and the archiver tests the archive (for a package proven later, the archiver's test runs in a
// thread too; for a new one it tests the archive after the checksum list went in).
#include "prueba_paquete.h"
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <io.h>
#include <map>
#include <set>
#include <sqlite3.h>
#include <thread>
#include <windows.h>
#include "borra_arbol.h"
#include "carpetas.h"
#include "corre.h"
#include "diario.h"
#include "nombres_utf8.h"
#include "sha256.h"

// Texts.
static const char VERIFICADO[] = "Paquete verificado: %s (miembros: %i, bases de datos: %i)\n";
static const char NO_VERIFICADO[] = "Paquete NO verificado: %s: %s\n";
static const char ANOTA_VERIFICADO[] = "Paquete verificado %s";
static const char ANOTA_NO_VERIFICADO[] = "Paquete NO verificado %s: %s";
static const char LINEA_MIEMBRO[] = "  %-4s %s%s\n";
static const char MIEMBRO_BIEN[] = "bien";
static const char MIEMBRO_MAL[] = "MAL";
static const char QUE_SUMA[] = "suma";
static const char QUE_BASE[] = "base de datos";
static const char FALTA_PAQUETE[] = "Falta el nombre del paquete: /V<paquete>\n";

static const char SIN_CARPETA[] = "no se pudo crear una carpeta temporal";
static const char SIN_CLAVE[] = "no hay clave del archivo";
static const char NO_EXISTE[] = "no existe";
static const char CON_BLANCOS[] = "su ruta lleva blancos y no tiene nombre corto";
static const char FALLA_EXTRAE[] = "el archivador no lo pudo extraer completo (codigo %i)";
static const char NO_CORRE_ARCHIVADOR[] = "no se pudo correr el archivador (codigo %i): el paquete no se reviso";
static const char NO_ES_ZIP[] = "no es un archivo ZIP: no tiene su directorio de miembros";
static const char NO_CABE[] =
    "sus miembros suman %llu bytes y la carpeta temporal tiene %llu libres (se dejan %llu de margen): no se extrae";
static const char RUTA_NO_VA[] = "su ruta lleva comillas, %% o caracteres de control y no puede ir en una linea de comandos";
static const char FALLA_SUMAS[] = "no se pudo agregar sumas.sha256 (codigo %i)";
static const char FALLA_PRUEBA[] = "el archivador no lo dio por bueno al probarlo (codigo %i: danado o de otra clave)";
static const char LINEAS_MALAS[] = "sumas.sha256 tiene %i lineas que no se entienden (la primera es la %i)";
static const char SIN_MIEMBROS[] = "no se extrajo ningun miembro";
static const char MAS_FALLAS[] = " (y %i fallas mas)";
static const char DET_SUMA[] = "no coincide con sumas.sha256";
static const char DET_FALTA[] = "no se pudo extraer";
static const char DET_SIN_SUMA[] = "no esta en sumas.sha256";
static const char DET_ILEGIBLE[] = "no se pudo leer";
static const char DET_BASE[] = "no es una base de datos sana: ";
static const char BASE_VACIA[] = "esta vacia";
static const char BASE_SIN_TABLAS[] = "no tiene tablas";

static const char EXTENSION_BASE[] = ".rec";
/// The interpreter's exit code for a program it did not find.
static const int CODIGO_SIN_PROGRAMA = 9009;
static const char SUBCARPETA[] = "paquete";
/// What an extraction must leave free on the temporary folder's drive.
static const unsigned long long MARGEN_TEMPORAL = 64ull << 20;

// ---------------------------------------------------------------------------------------------
// The checksum list

std::string texto_sumas(const std::vector<suma_miembro>& sumas)
{
    std::string t;
    for (const suma_miembro& s : sumas)
        t += s.hex + "  " + s.nombre + "\n";
    return t;
}

static bool es_hex(const std::string& s)
{
    return s.size() == 64 && std::all_of(s.begin(), s.end(), [](char c) { return isxdigit(static_cast<unsigned char>(c)); });
}

/// A name that stays inside the folder it is extracted to.
static bool nombre_seguro(const std::string& n)
{
    if (n.empty() || n[0] == '/' || n[0] == '\\' || n.find(':') != std::string::npos)
        return false;
    size_t i = 0;
    while (i <= n.size()) {
        const size_t fin = std::min(n.find_first_of("/\\", i), n.size());
        if (n.compare(i, fin - i, "..") == 0 && fin - i == 2)
            return false;
        i = fin + 1;
    }
    return true;
}

std::vector<suma_miembro> lee_sumas(const std::string& texto, std::vector<int>& malas)
{
    std::vector<suma_miembro> sumas;
    int numero = 0;
    for (size_t i = 0; i < texto.size();) {
        size_t fin = texto.find('\n', i);
        if (fin == std::string::npos)
            fin = texto.size();
        std::string l = texto.substr(i, fin - i);
        i = fin + 1;
        ++numero;
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        // "<digest>  <name>" (text mode) or "<digest> *<name>" (binary mode)
        const bool forma = l.size() > 66 && l[64] == ' ' && (l[65] == ' ' || l[65] == '*');
        if (!forma || !es_hex(l.substr(0, 64)) || !nombre_seguro(l.substr(66))) {
            malas.push_back(numero);
            continue;
        }
        std::string hex = l.substr(0, 64);
        std::transform(hex.begin(), hex.end(), hex.begin(), [](char c) { return static_cast<char>(tolower(c)); });
        sumas.push_back({hex, l.substr(66)});
    }
    return sumas;
}

// ---------------------------------------------------------------------------------------------
// The Win32 edge: the temporary folder, names for the archiver, files and their digests

namespace {

/// The proof's working folders: "<prefix>XXXX.tmp.d" in the system's temporary directory, each
/// beside its lock "<prefix>XXXX.tmp", the unique name the system reserves, held open without
/// delete sharing while the proof runs. A folder whose lock can be deleted (or is gone) belongs
/// to no running proof: a killed one left it, and the next proof removes it.
const char PREFIJO_CARPETA[] = "rpq";
const char FIN_CARPETA[] = ".d";

/// Removes the working folders that no running proof holds.
void limpia_carpetas_viejas(const std::string& base)
{
    recorre_entradas(base + PREFIJO_CARPETA + "*.tmp" + FIN_CARPETA, [&](const WIN32_FIND_DATAA& d) {
        if (!es_carpeta(d))
            return;
        const std::string carpeta = base + d.cFileName;
        const std::string cerrojo = carpeta.substr(0, carpeta.size() - (sizeof FIN_CARPETA - 1));
        if (DeleteFileA(cerrojo.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND)
            borra_arbol(carpeta);
    });
}

/// A new folder of the proof under the system's temporary directory, named without blanks; it
/// goes, with all it holds, when the record goes. `ruta` is empty when it could not be made.
struct carpeta_de_prueba {
    std::string ruta;
    std::string nombre;   ///< as made (ruta may be its short form)
    std::string cerrojo;
    HANDLE retenido = INVALID_HANDLE_VALUE;
    carpeta_de_prueba()
    {
        char base[MAX_PATH + 1] = "", unico[MAX_PATH + 1] = "", corto[MAX_PATH + 1] = "";
        if (!GetTempPathA(sizeof base, base))
            return;
        limpia_carpetas_viejas(base);
        if (!GetTempFileNameA(base, PREFIJO_CARPETA, 0, unico))
            return;
        cerrojo = unico;
        retenido = CreateFileA(unico, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, NULL);
        nombre = cerrojo + FIN_CARPETA;
        if (retenido == INVALID_HANDLE_VALUE || !CreateDirectoryA(nombre.c_str(), NULL))
            return;
        ruta = nombre;
        const DWORD n = GetShortPathNameA(nombre.c_str(), corto, sizeof corto);
        if (n > 0 && n < sizeof corto)
            ruta = corto;
        if (ruta.find(' ') != std::string::npos)   // no short names on that volume
            ruta.clear();
    }
    ~carpeta_de_prueba()
    {
        borra_arbol(nombre);
        if (retenido != INVALID_HANDLE_VALUE)
            CloseHandle(retenido);
        if (!cerrojo.empty())
            DeleteFileA(cerrojo.c_str());
    }
    carpeta_de_prueba(const carpeta_de_prueba&) = delete;
    carpeta_de_prueba& operator=(const carpeta_de_prueba&) = delete;
};

/// The package's full path as the archiver can take it (without blanks), or empty with `razon`.
std::string ruta_para_archivador(const std::string& paquete, std::string& razon)
{
    char completa[MAX_PATH + 1] = "", corta[MAX_PATH + 1] = "";
    DWORD n = GetFullPathNameA(paquete.c_str(), sizeof completa, completa, NULL);
    const DWORD a = GetFileAttributesA(paquete.c_str());
    if (n == 0 || n >= sizeof completa || a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_DIRECTORY)) {
        razon = NO_EXISTE;
        return "";
    }
    std::string ruta = completa;
    if (ruta.find(' ') == std::string::npos)
        return ruta;
    n = GetShortPathNameA(completa, corta, sizeof corta);
    if (n == 0 || n >= sizeof corta || strchr(corta, ' ')) {
        razon = CON_BLANCOS;
        return "";
    }
    return corta;
}

/// The files under `carpeta`, by their names relative to it with "/" between directories.
void lista_archivos(const std::string& carpeta, const std::string& prefijo, std::vector<std::string>& nombres)
{
    recorre_entradas(carpeta + "\\*", [&](const WIN32_FIND_DATAA& d) {
        if (es_subcarpeta(d))
            lista_archivos(carpeta + "\\" + d.cFileName, prefijo + d.cFileName + "/", nombres);
        else if (!es_carpeta(d))
            nombres.push_back(prefijo + d.cFileName);
    });
}

/// The path of a member below `carpeta`.
std::string ruta_de(const std::string& carpeta, std::string nombre)
{
    std::replace(nombre.begin(), nombre.end(), '/', '\\');
    return carpeta + "\\" + nombre;
}

/// The digest of a whole file in hex; empty when it cannot be read.
std::string suma_de_archivo(const std::string& ruta)
{
    FILE* f = fopen(ruta.c_str(), "rb");
    if (!f)
        return "";
    static char bufer[1 << 20];
    sha256 s;
    size_t n;
    while ((n = fread(bufer, 1, sizeof bufer, f)) > 0)
        s.agrega(bufer, n);
    const bool bien = !ferror(f);
    fclose(f);
    return bien ? s.hex() : "";
}

std::string en_mayusculas(std::string n)
{
    std::transform(n.begin(), n.end(), n.begin(), [](char c) { return static_cast<char>(toupper(static_cast<unsigned char>(c))); });
    return n;
}

bool mismo_nombre(const std::string& a, const std::string& b)
{
    return _stricmp(a.c_str(), b.c_str()) == 0;
}

/// A member's name as the folder tells names apart: any case, either separator.
std::string clave_de_miembro(std::string nombre)
{
    std::replace(nombre.begin(), nombre.end(), '\\', '/');
    return en_mayusculas(nombre);
}

/// Work run in a thread of its own from construction to `espera` (or the record's end); an
/// empty function runs nothing.
struct en_paralelo {
    std::thread hilo;
    explicit en_paralelo(const std::function<void()>& trabajo)
    {
        if (trabajo)
            hilo = std::thread(trabajo);
    }
    void espera()
    {
        if (hilo.joinable())
            hilo.join();
    }
    ~en_paralelo() { espera(); }
    en_paralelo(const en_paralelo&) = delete;
    en_paralelo& operator=(const en_paralelo&) = delete;
};

bool es_base(const std::string& nombre)
{
    const size_t n = sizeof EXTENSION_BASE - 1;
    return nombre.size() > n && _stricmp(nombre.c_str() + nombre.size() - n, EXTENSION_BASE) == 0;
}

/// An archiver's command: `orden` ("unzapak -d", "zapak"...) with the names given, the password
/// option last when there is one, its output to NUL. With `carpeta`, the line enters that folder
/// first and finds the archiver as from the installation: the installation directory goes first
/// in PATH while the line runs. The line that held the password is wiped once run. A name that
/// cannot go on a command line gives -1 and runs nothing (the caller said so before).
int corre_archivador(const std::string& carpeta, const char* orden, const std::vector<std::string_view>& nombres,
                     const char* clave)
{
    std::string formato = carpeta.empty() ? "" : "cd /d %q && ";
    formato += orden;
    std::vector<std::string_view> todos;
    if (!carpeta.empty())
        todos.push_back(carpeta);
    for (const std::string_view n : nombres) {
        formato += " %s";
        todos.push_back(n);
    }
    if (clave) {
        formato += " -s%q";
        todos.push_back(clave);
    }
    formato += " > NUL";
    const linea_cmd linea = arma_linea(formato.c_str(), todos);
    if (!linea.vale())
        return -1;
    if (carpeta.empty())
        return corre_comando(linea);
    ir_a_instalacion();
    char actual[MAX_PATH + 1] = "";
    GetCurrentDirectoryA(sizeof actual, actual);
    const char* path = getenv("PATH");
    const std::string antes = path ? path : "";
    // An entry that holds ";" goes between quotes, which the interpreter's search and the
    // translators' both read.
    const std::string entrada = strchr(actual, ';') ? std::string("\"") + actual + "\"" : std::string(actual);
    _putenv_s("PATH", (entrada + ";" + antes).c_str());
    const int codigo = corre_comando(linea);
    _putenv_s("PATH", antes.c_str());
    return codigo;
}

/// A 16-, 32- or 64-bit little-endian number at `p`.
unsigned long long numero_le(const unsigned char* p, int bytes)
{
    unsigned long long v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

}   // namespace

// ---------------------------------------------------------------------------------------------
// The archive's directory

bool tamano_extraido(const std::string& ruta, unsigned long long& total)
{
    total = 0;
    FILE* f = fopen(ruta.c_str(), "rb");
    if (!f)
        return false;
    std::vector<unsigned char> cola;
    bool bien = false;
    do {
        // The end record (22 bytes and a comment of up to 65,535) closes the file.
        if (_fseeki64(f, 0, SEEK_END) != 0)
            break;
        const long long largo = _ftelli64(f);
        const long long leer = std::min<long long>(largo, 22 + 65535);
        if (leer < 22 || _fseeki64(f, largo - leer, SEEK_SET) != 0)
            break;
        cola.resize(static_cast<size_t>(leer));
        if (fread(cola.data(), 1, cola.size(), f) != cola.size())
            break;
        long long fin = -1;
        for (long long i = leer - 22; i >= 0 && fin < 0; --i)
            if (numero_le(&cola[i], 4) == 0x06054b50 && i + 22 + static_cast<long long>(numero_le(&cola[i + 20], 2)) == leer)
                fin = i;
        if (fin < 0)
            break;
        unsigned long long miembros = numero_le(&cola[fin + 10], 2);
        unsigned long long tamano = numero_le(&cola[fin + 12], 4);
        unsigned long long inicio = numero_le(&cola[fin + 16], 4);
        if (miembros == 0xFFFF || tamano == 0xFFFFFFFF || inicio == 0xFFFFFFFF) {
            // ZIP64: its locator lies just before the end record and names its own end record.
            const long long localizador = fin - 20;
            unsigned char r[56];
            if (localizador < 0 || numero_le(&cola[localizador], 4) != 0x07064b50 ||
                _fseeki64(f, static_cast<long long>(numero_le(&cola[localizador + 8], 8)), SEEK_SET) != 0 ||
                fread(r, 1, sizeof r, f) != sizeof r || numero_le(r, 4) != 0x06064b50)
                break;
            miembros = numero_le(r + 32, 8);
            tamano = numero_le(r + 40, 8);
            inicio = numero_le(r + 48, 8);
        }
        if (tamano > 256ull << 20 || _fseeki64(f, static_cast<long long>(inicio), SEEK_SET) != 0)
            break;
        std::vector<unsigned char> dir(static_cast<size_t>(tamano));
        if (fread(dir.data(), 1, dir.size(), f) != dir.size())
            break;
        size_t i = 0;
        unsigned long long vistos = 0;
        bien = true;
        for (; vistos < miembros && bien; ++vistos) {
            if (i + 46 > dir.size() || numero_le(&dir[i], 4) != 0x02014b50) {
                bien = false;
                break;
            }
            unsigned long long extraido = numero_le(&dir[i + 24], 4);
            const size_t nombre = numero_le(&dir[i + 28], 2), extra = numero_le(&dir[i + 30], 2),
                         comentario = numero_le(&dir[i + 32], 2);
            if (i + 46 + nombre + extra + comentario > dir.size()) {
                bien = false;
                break;
            }
            if (extraido == 0xFFFFFFFF) {   // the real size in the ZIP64 field of the extras
                bool hallado = false;
                for (size_t e = i + 46 + nombre; e + 4 <= i + 46 + nombre + extra;) {
                    const size_t largo_e = numero_le(&dir[e + 2], 2);
                    if (numero_le(&dir[e], 2) == 0x0001 && largo_e >= 8 && e + 4 + 8 <= dir.size()) {
                        extraido = numero_le(&dir[e + 4], 8);
                        hallado = true;
                        break;
                    }
                    e += 4 + largo_e;
                }
                bien = hallado;
            }
            total = total + extraido < total ? ~0ull : total + extraido;
            i += 46 + nombre + extra + comentario;
        }
    } while (false);
    fclose(f);
    return bien;
}

// ---------------------------------------------------------------------------------------------
// The proof

std::string falla_de_base(const std::string& ruta)
{
    WIN32_FILE_ATTRIBUTE_DATA d;
    if (!GetFileAttributesExA(ruta.c_str(), GetFileExInfoStandard, &d))
        return NO_EXISTE;
    if (d.nFileSizeHigh == 0 && d.nFileSizeLow == 0)   // SQLite would take it for a new database
        return BASE_VACIA;
    sqlite3* db = nullptr;
    std::string falla;
    if (sqlite3_open_v2(utf8_de_ansi(ruta).c_str(), &db, SQLITE_OPEN_READONLY, "crypt") != SQLITE_OK) {
        falla = db ? sqlite3_errmsg(db) : "sin memoria";
        sqlite3_close(db);
        return falla;
    }
    sqlite3_busy_timeout(db, 10000);
    // A large page cache: the check visits each page once instead of reading it again.
    sqlite3_exec(db, "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);
    struct respuesta { std::vector<std::string> filas; } r;
    auto fila = [](void* p, int n, char** v, char**) {
        static_cast<respuesta*>(p)->filas.push_back(n > 0 && v[0] ? v[0] : "");
        return 0;
    };
    if (sqlite3_exec(db, "PRAGMA integrity_check", fila, &r, nullptr) != SQLITE_OK) {
        falla = sqlite3_errmsg(db);
    } else if (r.filas.size() != 1 || r.filas[0] != "ok") {
        falla = r.filas.empty() ? "" : r.filas[0];
        for (size_t i = 1; i < r.filas.size() && falla.size() < 200; ++i)
            falla += "; " + r.filas[i];
    } else {
        r.filas.clear();
        if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table'", fila, &r, nullptr) != SQLITE_OK)
            falla = sqlite3_errmsg(db);
        else if (r.filas.empty() || atoi(r.filas[0].c_str()) == 0)
            falla = BASE_SIN_TABLAS;
    }
    sqlite3_close(db);
    return falla;
}

prueba_hecha prueba_paquete(const pedido_prueba& pedido)
{
    prueba_hecha p;
    ir_a_instalacion();
    const std::string archivo = ruta_para_archivador(pedido.paquete, p.falla_previa);
    if (archivo.empty())
        return p;
    std::string palabra;
    if (!cita_para_cmd(archivo, false, palabra)) {
        p.falla_previa = RUTA_NO_VA;
        return p;
    }
    // What the archiver would write, from the archive's own directory, before it writes anything:
    // a file without one is no package, and one that would fill the temporary folder's drive (a
    // package made to expand without end) is not extracted.
    unsigned long long extraido = 0;
    if (!tamano_extraido(archivo, extraido)) {
        p.falla_previa = NO_ES_ZIP;
        return p;
    }
    const carpeta_de_prueba temporal;
    if (temporal.ruta.empty() || !cita_para_cmd(temporal.ruta, true, palabra)) {
        p.falla_previa = SIN_CARPETA;
        return p;
    }
    ULARGE_INTEGER libre;
    if (GetDiskFreeSpaceExA(temporal.ruta.c_str(), &libre, NULL, NULL) &&
        (libre.QuadPart < MARGEN_TEMPORAL || extraido > libre.QuadPart - MARGEN_TEMPORAL)) {
        char t[300];
        snprintf(t, sizeof t, NO_CABE, extraido, static_cast<unsigned long long>(libre.QuadPart), MARGEN_TEMPORAL);
        p.falla_previa = t;
        return p;
    }
    const std::string dentro = temporal.ruta + "\\" + SUBCARPETA;
    CreateDirectoryA(dentro.c_str(), NULL);

    // 1. The whole package, with its directories, into the folder.
    p.codigo_extraccion = corre_archivador(dentro, "unzapak -d", {archivo}, pedido.clave);
    std::vector<std::string> extraidos;
    lista_archivos(dentro, "", extraidos);
    std::sort(extraidos.begin(), extraidos.end());
    std::set<std::string> claves_extraidas;
    for (const std::string& n : extraidos)
        claves_extraidas.insert(clave_de_miembro(n));

    // The snapshots' integrity, beside the rest (by the member's name as a key of the folder).
    std::map<std::string, std::string> fallas_de_bases;
    en_paralelo bases([&] {
        for (const std::string& n : extraidos)
            if (es_base(n))
                fallas_de_bases[clave_de_miembro(n)] = falla_de_base(ruta_de(dentro, n));
    });
    // The archiver's own test of the archive as it stands now, under its password: for a package
    // proven later, beside the rest; for a new one, once the checksum list is in.
    const auto prueba_archivo = [&] { p.codigo_prueba = corre_archivador("", "unzapak -t", {archivo}, pedido.clave); };
    en_paralelo examen(pedido.recien_hecho ? std::function<void()>() : prueba_archivo);

    // 2. The checksum list: made now from what was extracted, or the one the package carries.
    const auto es_lista = [](const std::string& n) { return mismo_nombre(n, MIEMBRO_SUMAS); };
    if (pedido.recien_hecho) {
        std::vector<suma_miembro> sumas;
        for (const std::string& n : extraidos) {
            if (es_lista(n))   // a file of that name packed from the installation: replaced
                continue;
            miembro_probado m;
            m.nombre = n;
            m.con_suma = true;
            const std::string hex = suma_de_archivo(ruta_de(dentro, n));
            if (hex.empty()) {
                m.estado = estado_miembro::FALTA;
                m.detalle = DET_ILEGIBLE;
            } else {
                sumas.push_back({hex, utf8_de_ansi(n)});
            }
            p.miembros.push_back(m);
        }
        const std::string lista = temporal.ruta + "\\" + MIEMBRO_SUMAS;
        const std::string texto = texto_sumas(sumas);
        FILE* f = fopen(lista.c_str(), "wb");
        bool escrita = f && fwrite(texto.data(), 1, texto.size(), f) == texto.size();
        if (f && fclose(f) != 0)
            escrita = false;
        // Under the package's password, as its manifest: the digests of members kept under the
        // password are no one's business without it.
        p.codigo_sumas = escrita ? corre_archivador("", "zapak", {archivo, lista}, pedido.clave) : -1;
        p.hay_sumas = true;
    } else {
        const auto lista = std::find_if(extraidos.begin(), extraidos.end(), es_lista);
        p.hay_sumas = lista != extraidos.end();
        std::vector<suma_miembro> sumas;
        if (p.hay_sumas) {
            std::string texto;
            if (FILE* f = fopen(ruta_de(dentro, *lista).c_str(), "rb")) {
                char b[4096];
                size_t n;
                while ((n = fread(b, 1, sizeof b, f)) > 0)
                    texto.append(b, n);
                fclose(f);
            }
            sumas = lee_sumas(texto, p.lineas_malas);
        }
        std::set<std::string> listados;
        for (const suma_miembro& s : sumas) {
            miembro_probado m;
            m.nombre = ansi_de_utf8(s.nombre);
            m.con_suma = true;
            listados.insert(en_mayusculas(m.nombre));
            // Only a member the archive gave counts: a name such as NUL or CON would open a
            // device, which reads as an empty file.
            const std::string ruta = ruta_de(dentro, m.nombre);
            if (!claves_extraidas.count(clave_de_miembro(m.nombre))) {
                m.estado = estado_miembro::FALTA;
                m.detalle = DET_FALTA;
            } else if (suma_de_archivo(ruta) != s.hex) {
                m.estado = estado_miembro::SUMA_DISTINTA;
                m.detalle = DET_SUMA;
            }
            p.miembros.push_back(m);
        }
        for (const std::string& n : extraidos) {
            if (es_lista(n) || listados.count(en_mayusculas(n)))
                continue;
            miembro_probado m;
            m.nombre = n;
            if (p.hay_sumas) {
                m.estado = estado_miembro::SIN_SUMA;
                m.detalle = DET_SIN_SUMA;
            }
            p.miembros.push_back(m);
        }
    }

    // 3. The archiver's test.
    if (pedido.recien_hecho)
        prueba_archivo();
    examen.espera();

    // 4. Every database snapshot through "crypt" and SQLite's integrity check.
    bases.espera();
    for (miembro_probado& m : p.miembros) {
        const auto revisada = fallas_de_bases.find(clave_de_miembro(m.nombre));
        if (revisada == fallas_de_bases.end() || m.estado == estado_miembro::FALTA)
            continue;
        m.es_base = true;
        const std::string& falla = revisada->second;
        if (!falla.empty() && m.estado == estado_miembro::BIEN) {
            m.estado = estado_miembro::BASE_MALA;
            m.detalle = DET_BASE + falla;
        }
    }
    return p;
}

std::string falla_de_prueba(const prueba_hecha& p)
{
    std::vector<std::string> fallas;
    char t[200];
    if (!p.falla_previa.empty())
        fallas.push_back(p.falla_previa);
    // The interpreter did not find the archiver (9009), or it could not be started: nothing was
    // checked, and the rest would only blame the package.
    for (const int codigo : {p.codigo_extraccion, p.codigo_prueba})
        if (codigo == CODIGO_SIN_PROGRAMA || codigo == -1) {
            snprintf(t, sizeof t, NO_CORRE_ARCHIVADOR, codigo);
            return t;
        }
    if (p.codigo_extraccion != 0) {
        snprintf(t, sizeof t, FALLA_EXTRAE, p.codigo_extraccion);
        fallas.push_back(t);
    }
    if (p.codigo_sumas != 0) {
        snprintf(t, sizeof t, FALLA_SUMAS, p.codigo_sumas);
        fallas.push_back(t);
    }
    if (!p.lineas_malas.empty()) {
        snprintf(t, sizeof t, LINEAS_MALAS, static_cast<int>(p.lineas_malas.size()), p.lineas_malas[0]);
        fallas.push_back(t);
    }
    if (p.codigo_prueba != 0) {
        snprintf(t, sizeof t, FALLA_PRUEBA, p.codigo_prueba);
        fallas.push_back(t);
    }
    for (const miembro_probado& m : p.miembros)
        if (m.estado != estado_miembro::BIEN)
            fallas.push_back(m.nombre + " " + m.detalle);
    if (p.falla_previa.empty() && p.miembros.empty())
        fallas.push_back(SIN_MIEMBROS);
    if (fallas.empty())
        return "";
    std::string r = fallas[0];
    if (fallas.size() > 1) {
        snprintf(t, sizeof t, MAS_FALLAS, static_cast<int>(fallas.size() - 1));
        r += t;
    }
    return r;
}

/// The package's name as a person reads it (without the trailing dot the archiver gets).
static std::string nombre_visible(std::string paquete)
{
    if (!paquete.empty() && paquete.back() == '.')
        paquete.pop_back();
    return paquete;
}

/// The verdict: one console line and one journal line. True when the proof holds.
static bool informa(const std::string& paquete, const prueba_hecha& p)
{
    const std::string nombre = nombre_visible(paquete);
    const std::string falla = falla_de_prueba(p);
    std::string nota(nombre.size() + falla.size() + 100, '\0');
    if (falla.empty()) {
        const int bases = static_cast<int>(std::count_if(p.miembros.begin(), p.miembros.end(),
                                                         [](const miembro_probado& m) { return m.es_base; }));
        printf(VERIFICADO, nombre.c_str(), static_cast<int>(p.miembros.size()), bases);
        snprintf(&nota[0], nota.size(), ANOTA_VERIFICADO, nombre.c_str());
    } else {
        printf(NO_VERIFICADO, nombre.c_str(), falla.c_str());
        snprintf(&nota[0], nota.size(), ANOTA_NO_VERIFICADO, nombre.c_str(), falla.c_str());
    }
    fflush(stdout);
    anota_recupera(nota.c_str(), false);
    return falla.empty();
}

bool prueba_paquete_nuevo(const std::string& paquete, const char* clave, const char* como)
{
    return informa(como ? como : paquete, prueba_paquete({paquete, clave, true}));
}

bool opcion_v(const char* paquete, const char* clave)
{
    if (!*paquete) {
        fputs(FALTA_PAQUETE, stdout);
        return false;
    }
    prueba_hecha p;
    if (clave)
        p = prueba_paquete({paquete, clave, false});
    else
        p.falla_previa = SIN_CLAVE;
    for (const miembro_probado& m : p.miembros) {
        std::string que;
        if (m.estado != estado_miembro::BIEN)
            que = ": " + m.detalle;
        else if (m.con_suma || m.es_base)
            que = std::string(" (") + (m.con_suma ? QUE_SUMA : "") + (m.con_suma && m.es_base ? ", " : "") +
                  (m.es_base ? QUE_BASE : "") + ")";
        printf(LINEA_MIEMBRO, m.estado == estado_miembro::BIEN ? MIEMBRO_BIEN : MIEMBRO_MAL, m.nombre.c_str(),
               que.c_str());
    }
    return informa(paquete, p);
}
