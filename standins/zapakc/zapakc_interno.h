// zapakc (stand-in): what the command files share: the console, names and files on disk, the
// files that names stand for, opening archives and choosing their members, and each command's
// worker. Private to the program; the rules that can be tested as functions are in zapakc.h.
#pragma once
#include <ctime>
#include <string>
#include <vector>
#include <windows.h>
#include <zip.h>
#include "zapakc.h"

// The DOS attribute bits are the same bits as Win32's, so a file's attributes and a member's
// external attributes mix freely.
static_assert(ATR_SOLO_LECTURA == FILE_ATTRIBUTE_READONLY && ATR_OCULTO == FILE_ATTRIBUTE_HIDDEN &&
              ATR_SISTEMA == FILE_ATTRIBUTE_SYSTEM && ATR_ARCHIVO == FILE_ATTRIBUTE_ARCHIVE);
/// The attributes a member carries from its file and gives back to it on extraction.
constexpr unsigned ATR_MIEMBRO = ATR_SOLO_LECTURA | ATR_OCULTO | ATR_SISTEMA | ATR_ARCHIVO;
static_assert(ATR_MIEMBRO == 0x27);

// --- Console (consola.cpp) -----------------------------------------------------------------------

/// printf to standard output; with paging on, waits for a key every 22 lines.
void escribe(const char* formato, ...);
/// Paging of `escribe` (-MORE), off until asked for.
void pagina_salida(bool si);
/// One line typed at standard input after the prompt `aviso` ("" at the end of input).
std::string lee_linea(const char* aviso);
/// The password of -PASSWORD without a value, asked at the console (twice when it will encrypt).
int pide_clave(orden_zapakc& o, bool confirma);

// --- Names, files and dates (comun_zip.cpp) ------------------------------------------------------

/// Names: the file system speaks ANSI, the archive UTF-8.
std::string a_utf8(const std::string& s);
std::string a_ansi(const std::string& s);
std::string con_barras_invertidas(std::string s);
/// The archive's file: ".zip" when no extension was given, and without the trailing dots and
/// blanks that the platform drops from file names anyway.
std::string ruta_zip(const std::string& nombre);

/// A file's size from the two halves Win32 gives it in.
inline zip_uint64_t tamano_archivo(DWORD alto, DWORD bajo) { return (static_cast<zip_uint64_t>(alto) << 32) | bajo; }

/// A file time as time_t (whole seconds) and back.
std::time_t a_time_t(const FILETIME& ft);
FILETIME a_filetime(std::time_t t);

bool existe_archivo(const std::string& ruta);
bool existe_directorio(const std::string& ruta);
std::string ruta_completa(const std::string& ruta);
/// A path for the wide calls (UTF-16): past MAX_PATH, the "\\?\" form of its full path, which
/// the ANSI calls cannot reach.
std::wstring ruta_ancha(const std::string& ruta);
/// A file opened to read, shared with readers and writers (INVALID_HANDLE_VALUE when not).
HANDLE abre_para_leer(const std::string& ruta, DWORD banderas);

/// The names with every "@list" replaced by the lines of that list file; 0 or the exit code.
int expande_listas(const std::vector<std::string>& nombres, std::vector<std::string>& salida);
/// The order's names and exclusions with their "@list" operands expanded; 0 or the exit code.
int expande_nombres(const orden_zapakc& o, std::vector<std::string>& nombres, std::vector<std::string>& excluye);

// --- Finding the files to add (comun_zip.cpp) ----------------------------------------------------

struct hallado {
    std::string ruta;      // the path as found, to open
    std::string miembro;   // the member name (ANSI, "/" between directories)
    DWORD atributos;
    std::time_t fecha;
    zip_uint64_t tamano;
    bool carpeta = false;  // an empty directory, kept as a member "name/"
};

struct busqueda {
    const orden_zapakc& o;
    const std::vector<std::string>& excluye;
    std::string zip_completo;      // the archive itself is never added to itself
    std::vector<hallado> hallados;
    int codigo = 0;                // SALIDA_ARCHIVO_MALO when a file could not be read
};

/// The files one name stands for (a file, a directory: all its files, or a pattern), added to
/// `b.hallados`; with recursion and paths kept, also the empty directories of a whole tree.
void busca(busqueda& b, const std::string& nombre);

// --- Archives and their members (comun_zip.cpp) --------------------------------------------------

/// Opens an existing archive for reading (or for changes), or a new one with ZIP_CREATE; reports
/// why not and leaves the exit code in `codigo`.
zip_t* abre_zip(const std::string& ruta, int banderas, int& codigo, const std::string& temporal = "");

struct fila {
    zip_uint64_t indice;
    std::string nombre;            // ANSI, "/" between directories
    zip_stat_t st;
    zip_uint8_t sistema;
    zip_uint32_t atributos;
};

/// The percentage a member saves.
int razon(const fila& f);
/// The chosen members (not directories) in the order the words ask for.
std::vector<fila> filas(zip_t* za, const orden_zapakc& o, const std::vector<std::string>& nombres,
                        const std::vector<std::string>& excluye);
/// The chosen directory members ("name/"), in the archive's order.
std::vector<std::string> carpetas(zip_t* za, const std::vector<std::string>& nombres,
                                  const std::vector<std::string>& excluye);

// --- The commands: 0 or the exit code ------------------------------------------------------------

int agrega(orden_zapakc& o);   // agrega.cpp
int borra(orden_zapakc& o);    // borra.cpp
int extrae(orden_zapakc& o);   // extrae.cpp
int prueba(orden_zapakc& o);   // extrae.cpp
int vista(orden_zapakc& o);    // vista.cpp
int lista(orden_zapakc& o);    // lista.cpp
