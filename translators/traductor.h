// zapak and unzapak: the shared core of the two archiver command translators.
//
// Each program is a record `traductor` (its option table, its exit-code map and its texts) run by
// `corre_traductor`: scan the DOS-style arguments into ZAPAKC's argument list, show help, report an
// unknown option, or launch ZAPAKC and map its exit code. Everything the console or the system
// does reaches the core through a `plataforma` record (registro_plataforma.h: escribe, tecla and
// lanza), so the whole run is a plain function.
#pragma once
#include <cstring>
#include <string>
#include <vector>
#include "registro_plataforma.h"

/// ZAPAKC's argument list: element 0 "zapakc", element 1 the command word, then the translated
/// words and the operands in the order the arguments produced them.
struct lista_args {
    std::vector<std::string> palabras;
    int marca = -1;   // zapak: index of the first operand not beginning with "@" (the archive name)
};

/// What an option did: applied, rejected (E4), or asked for help starting at screen N (N >= 1).
constexpr int OPCION_APLICADA = 0;
constexpr int OPCION_ILEGAL = -1;

/// One option as each program's option function reads it: the whole argument's length, its letter
/// (the character after the introducer), what follows the letter, and the list it changes.
struct opcion_leida {
    size_t largo;
    char letra;
    const char* cola;
    lista_args& lista;

    /// Adds a word to ZAPAKC's list.
    int agrega(std::string palabra) const
    {
        lista.palabras.push_back(std::move(palabra));
        return OPCION_APLICADA;
    }
    /// Sets ZAPAKC's command word (the list's second).
    int comando(const std::string& palabra) const
    {
        lista.palabras[1] = palabra;
        return OPCION_APLICADA;
    }
};

inline opcion_leida lee_opcion(const char* argumento, lista_args& lista)
{
    const size_t largo = std::strlen(argumento);
    return {largo, argumento[1], largo > 1 ? argumento + 2 : "", lista};
}

/// One program's fixed texts (Windows-1252), in the program's option table file (those both
/// programs write word for word in tablas.h).
struct textos_traductor {
    const char* banner;             // three lines and an empty line
    const char* ilegal;             // E4 message, printf format with one %s, no line end
    const char* no_encontrado;      // launch failures, each without its line end
    const char* lista_larga;
    const char* sin_memoria;
    const char* no_ejecutado;       // "The following command could not be executed:"
    const char* pantallas[5];       // help screens 1..4 (index 0 unused, missing ones null)
    const char* cierre;             // closing block of help
};

struct traductor {
    const char* comando_inicial;                             // "-ADD" or "-EXTRACT"
    bool regla_listfile;                                     // zapak: archive-name mark and list-file rule
    int (*opcion)(const char* argumento, lista_args& lista); // OPCION_APLICADA, OPCION_ILEGAL or a help screen
    int (*mapea_salida)(unsigned long codigo);               // ZAPAKC's exit code -> the program's
    const textos_traductor* textos;
};

/// Result of scanning the arguments.
struct escaneo {
    enum { LANZA, AYUDA, ILEGAL } fin = LANZA;
    int pantalla = 0;           // AYUDA: first screen
    const char* argumento = nullptr;   // ILEGAL: the offending argument as typed
    lista_args lista;
};

/// Scans the arguments (without the program name) into ZAPAKC's argument list and applies the
/// list-file rule. Stops at the first bad option or at the help option.
escaneo escanea(const traductor& t, int argc, const char* const* argv);

/// The command line given to ZAPAKC: the words joined by single spaces, nothing quoted.
std::string une_palabras(const std::vector<std::string>& palabras);

/// Shows help from screen `pantalla`: banner, screen, then keys choose screens until one that
/// names none ends help with the closing block.
void muestra_ayuda(const traductor& t, int pantalla, const plataforma& p);

/// One whole run (argv without the program name): returns the program's exit code.
int corre_traductor(const traductor& t, int argc, const char* const* argv, const plataforma& p);

/// The run in this process's console with _getch, CreateProcessA and the PATH (consola.cpp,
/// plataforma_windows).
int corre_en_consola(const traductor& t, int argc, char** argv);

// Helpers shared by the two option tables.

/// "-MASK=" or "-ATTRIBUTES=" followed by the names of `letras` (a, h, r, s in either case) in
/// the order typed. Returns false for no letter or a letter outside `admitidas`.
bool lista_atributos(const char* prefijo, const char* letras, const char* admitidas, std::string& palabra);
/// The same prefix followed by the names of `completo` (fixed order) minus those of `letras`,
/// or NONE when none remain. Returns false for no letter or a letter outside `admitidas`.
bool complemento_atributos(const char* prefijo, const char* letras, const char* admitidas,
                           const char* completo, std::string& palabra);
/// The sort word of the view and sort options: reads the letters of `letras`; "m" appends a
/// "-MORE" word, "b" and "t" set the view word when `vista` is given. Returns false for any other
/// letter. Appends the "-SORT=" word last.
bool lee_orden(const char* letras, std::string* vista, lista_args& lista);
/// "-PASSWORD" alone, or "-PASSWORD=" and the password between double quotes, quoted so that
/// ZAPAKC's C runtime reads back exactly the typed characters (entre_comillas).
std::string palabra_clave(const char* cola);
/// `texto` between double quotes as one argument of a command line, by the C runtime's rules:
/// each inner quote and the backslashes just before it, and the backslashes just before the
/// closing quote, are escaped; every other character stays as it is.
std::string entre_comillas(const char* texto);

/// ZAPAKC's place in the system: the directories tried in order (the current one as "", then each
/// PATH entry with its quotes removed and a "\\" added) and the launch of the first candidate.
std::vector<std::string> directorios_busqueda(const char* path);
/// Tries "zapakc" with ".com", ".exe", ".bat", ".cmd" in each directory: the first existing file is
/// started by `arranca`. Moves to the next directory only while the result is "file not found".
/// Returns 0 when ZAPAKC ran (its exit code in `codigo`) or the system error of the search.
unsigned long busca_y_lanza(const std::string& linea, const char* path,
                            bool (*existe)(const std::string& ruta),
                            unsigned long (*arranca)(const std::string& programa, const std::string& linea,
                                                     unsigned long* codigo),
                            unsigned long* codigo);
/// True for the exit code of a process ended by an exception (0xC0000000 and above, e.g.
/// 0xC0000005): ZAPAKC gave no answer of its own, so the maps must not take it for success.
constexpr bool fin_por_excepcion(unsigned long codigo) { return (codigo & 0xC0000000ul) == 0xC0000000ul; }

/// System errors that count as "file not found" for the search and its message.
bool error_no_encontrado(unsigned long error);
