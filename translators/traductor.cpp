// zapak and unzapak: scanning, help, launch and failure reports shared by both translators.
#include "traductor.h"
#include <cctype>
#include <cstring>
#include <new>
#include <string_view>
#include <windef.h>
#include <winerror.h>

// The program's own exit codes when ZAPAKC gives none.
constexpr int SALIDA_ERROR = 4;         // an unknown option, or no memory to launch ZAPAKC
constexpr int SALIDA_NO_LANZADO = -1;   // ZAPAKC not found, or not started for another cause

// The first pass through the arguments builds the word list, and each option may append words or
// replace word 1. An unknown option empties the list and keeps the argument for the message, while
// a help option keeps the screen number, so the list-file rule below runs for neither.
escaneo escanea(const traductor& t, int argc, const char* const* argv)
{
    escaneo e;
    e.lista.palabras = {"zapakc", t.comando_inicial};
    for (int i = 0; i < argc; ++i) {
        const char* a = argv[i];
        if (a[0] == '-' || a[0] == '/') {
            const int r = t.opcion(a, e.lista);
            if (r == OPCION_ILEGAL) {
                e.fin = escaneo::ILEGAL;
                e.argumento = a;
                e.lista = {};
                return e;
            }
            if (r > 0) {
                e.fin = escaneo::AYUDA;
                e.pantalla = r;
                return e;
            }
        } else {
            e.lista.palabras.push_back(a);
            // Records the index that the new operand has just taken. For "-x arc.zip b.txt", where
            // -x adds no word, the list is zapakc, command, arc.zip, b.txt and marca is 2. Words
            // appended later do not shift it.
            if (t.regla_listfile && e.lista.marca < 0 && a[0] != '@')
                e.lista.marca = static_cast<int>(e.lista.palabras.size()) - 1;
        }
    }
    // List-file rule: ZAPAKC lists the files named after the archive name, so the archive name
    // becomes an empty word (two adjacent spaces on the command line).
    static constexpr std::string_view LISTFILE = "-LISTFILE";
    // Applied after the loop because the option that sets the command word may come after the
    // archive name.
    if (t.regla_listfile && e.lista.palabras[1].starts_with(LISTFILE) && e.lista.marca >= 0)
        e.lista.palabras[e.lista.marca].clear();
    return e;
}

// An empty word still gets its separator: "zapakc", "-LISTFILE", "", "a.txt" gives two spaces
// before a.txt. Words that need quotes must arrive already quoted.
std::string une_palabras(const std::vector<std::string>& palabras)
{
    std::string linea;
    for (size_t i = 0; i < palabras.size(); ++i) {
        if (i)
            linea += ' ';
        linea += palabras[i];
    }
    return linea;
}

// `pantalla` indexes the table unchecked, so it must be 1 to 4 and name a screen that is not null.
void muestra_ayuda(const traductor& t, int pantalla, const plataforma& p)
{
    const textos_traductor& x = *t.textos;
    p.escribe(x.banner);
    p.escribe(x.pantallas[pantalla]);
    for (;;) {
        const int k = lee_codigo(p);
        if (k == '1') {
            p.escribe(x.banner);
            p.escribe(x.pantallas[1]);
        } else if (k >= '2' && k <= '4' && x.pantallas[k - '0']) {
            // Unlike screen 1, these come without the banner. A null screen falls through to the
            // closing block, as does a key outside 1 to 4.
            p.escribe(x.pantallas[k - '0']);
        } else {
            p.escribe(x.cierre);
            return;
        }
    }
}

/// The start of the word that gives ZAPAKC the archive's password (palabra_clave).
static constexpr std::string_view CON_CLAVE = "-PASSWORD=";

/// A word as the console may show it: the archive's password is never shown.
static const char* palabra_visible(const std::string& w)
{
    return w.compare(0, CON_CLAVE.size(), CON_CLAVE) == 0 ? "-PASSWORD=********" : w.c_str();
}

// Prints the words one by one instead of the joined line, so that palabra_visible can mask the
// password word. A null `causa` leaves out the cause line.
static void informa_fallo(const textos_traductor& x, const char* causa, const std::vector<std::string>& palabras,
                          const plataforma& p)
{
    p.escribe(x.banner);
    if (causa) {
        p.escribe(causa);
        p.escribe("\n");
    }
    p.escribe(x.no_ejecutado);
    p.escribe("\n");
    for (const auto& w : palabras) {
        p.escribe(palabra_visible(w));
        p.escribe(" ");
    }
    p.escribe("\n");
}

static bool error_memoria(unsigned long e)
{
    return e == ERROR_ARENA_TRASHED || e == ERROR_NOT_ENOUGH_MEMORY || e == ERROR_INVALID_BLOCK ||
           e == ERROR_NOT_ENOUGH_QUOTA;
}

// Help and an unknown option return before anything is launched. After that, a system error of 0
// is the one case in which `codigo` holds an answer to map; the other errors choose a message and
// one of the two exit codes above.
int corre_traductor(const traductor& t, int argc, const char* const* argv, const plataforma& p)
{
    const textos_traductor& x = *t.textos;
    if (argc == 0) {
        muestra_ayuda(t, 1, p);
        return 0;
    }
    escaneo e = escanea(t, argc, argv);
    if (e.fin == escaneo::AYUDA) {
        muestra_ayuda(t, e.pantalla, p);
        return 0;
    }
    if (e.fin == escaneo::ILEGAL) {
        p.escribe(x.banner);
        static constexpr std::string_view HUECO = "%s";
        std::string mensaje = x.ilegal;
        // The argument replaces the mark as plain text, so a "%" typed in it is not read as a
        // format. The text must contain "%s": without it find gives npos and replace throws.
        mensaje.replace(mensaje.find(HUECO), HUECO.size(), e.argumento);
        p.escribe(mensaje.c_str());
        return SALIDA_ERROR;
    }
    unsigned long error;
    unsigned long codigo = 0;
    try {
        error = p.lanza(une_palabras(e.lista.palabras), &codigo);
    } catch (const std::bad_alloc&) {
        // Running out of memory here is reported like the system's own shortage, with the
        // sin_memoria text and exit code 4.
        error = ERROR_NOT_ENOUGH_MEMORY;   // while preparing the launch
    }
    if (error == 0)
        return t.mapea_salida(codigo);
    if (error_no_encontrado(error)) {
        informa_fallo(x, x.no_encontrado, e.lista.palabras, p);
        return SALIDA_NO_LANZADO;
    }
    if (error == ERROR_BAD_ENVIRONMENT) {   // the C library's "argument list too long"
        informa_fallo(x, x.lista_larga, e.lista.palabras, p);
        return SALIDA_NO_LANZADO;
    }
    if (error_memoria(error)) {
        informa_fallo(x, x.sin_memoria, e.lista.palabras, p);
        return SALIDA_ERROR;
    }
    // No known cause, so the report shows the command alone.
    informa_fallo(x, nullptr, e.lista.palabras, p);
    return SALIDA_NO_LANZADO;
}

// --- Option helpers -------------------------------------------------------------------------

static const char* nombre_atributo(char letra)
{
    switch (std::tolower(static_cast<unsigned char>(letra))) {
    case 'r': return "READONLY";
    case 'h': return "HIDDEN";
    case 's': return "SYSTEM";
    case 'a': return "ARCHIVE";
    default:  return nullptr;
    }
}

static bool admitida(char letra, const char* admitidas)
{
    // The test for zero comes first because strchr also finds the ending zero of `admitidas`. The
    // letter is lowered before the search, so `admitidas` must be written in lower case.
    return letra && std::strchr(admitidas, std::tolower(static_cast<unsigned char>(letra))) != nullptr;
}

// With prefix "-MASK=" the letters "rH" give "-MASK=READONLY,HIDDEN"; a repeated letter repeats
// its name. After a false return `palabra` may hold a partial word. `admitidas` must stay within
// a, h, r and s, since nombre_atributo gives null for others.
bool lista_atributos(const char* prefijo, const char* letras, const char* admitidas, std::string& palabra)
{
    if (!*letras)
        return false;
    palabra = prefijo;
    for (const char* l = letras; *l; ++l) {
        if (!admitida(*l, admitidas))
            return false;
        if (l != letras)
            palabra += ',';
        palabra += nombre_atributo(*l);
    }
    return true;
}

// Strikes the typed letters out of `completo` and names what is left: "rhsa" less "hs" leaves
// "ra", giving READONLY,ARCHIVE. `palabra` is untouched until all the letters have been accepted.
bool complemento_atributos(const char* prefijo, const char* letras, const char* admitidas,
                           const char* completo, std::string& palabra)
{
    if (!*letras)
        return false;
    std::string quedan = completo;
    for (const char* l = letras; *l; ++l) {
        if (!admitida(*l, admitidas))
            return false;
        const auto pos = quedan.find(static_cast<char>(std::tolower(static_cast<unsigned char>(*l))));
        // A letter typed twice, or absent from `completo`, is no longer found; erasing at npos
        // would throw.
        if (pos != std::string::npos)
            quedan.erase(pos, 1);
    }
    palabra = prefijo;
    if (quedan.empty())
        palabra += "NONE";
    for (size_t i = 0; i < quedan.size(); ++i) {
        if (i)
            palabra += ',';
        palabra += nombre_atributo(quedan[i]);
    }
    return true;
}

// Letters may come in any order and the last sort key wins: "nsr" gives "-SORT=-SIZE", and no
// letters give "-SORT=NATURAL". On a false return a "-MORE" already added stays in the list;
// escanea discards the list when the option is reported as illegal.
bool lee_orden(const char* letras, std::string* vista, lista_args& lista)
{
    const char* clave = "NATURAL";
    bool inversa = false;
    for (const char* l = letras; *l; ++l) {
        switch (std::tolower(static_cast<unsigned char>(*l))) {
        case 'c': clave = "CRC"; break;
        case 'd': clave = "DATE"; break;
        case 'e': clave = "EXTENSION"; break;
        case 'n': clave = "NAME"; break;
        case 'o': clave = "NATURAL"; break;
        case 'p': clave = "RATIO"; break;
        case 's': clave = "SIZE"; break;
        case 'r': inversa = true; break;
        case 'm': lista.palabras.push_back("-MORE"); break;
        case 'b':
            if (!vista)
                return false;
            *vista = "-VIEW=BRIEF";
            break;
        case 't':
            if (!vista)
                return false;
            *vista = "-VIEW=DETAILS";
            break;
        default:
            return false;
        }
    }
    lista.palabras.push_back(std::string("-SORT=") + (inversa ? "-" : "") + clave);
    return true;
}

std::string entre_comillas(const char* texto)
{
    // The C runtime reads 2n backslashes before a quote as n backslashes and the quote as a
    // delimiter, 2n+1 of them as n backslashes and a literal quote; other backslashes are literal.
    std::string r = "\"";
    size_t barras = 0;
    // The loop has no end condition because the ending zero must also pass through the body, to
    // write out the backslashes still counted.
    for (const char* c = texto;; ++c) {
        if (*c == '\\') {
            ++barras;
            continue;
        }
        // Typed a\"b has one backslash before the quote: it is doubled to two and the quote gets
        // its own, giving "a\\\"b". A final backslash, as in c:\, becomes "c:\\" so that it does
        // not escape the closing quote.
        if (*c == '"' || !*c)
            barras *= 2;   // before an inner quote (then escaped) or the closing one
        r.append(barras, '\\');
        barras = 0;
        if (!*c)
            break;
        if (*c == '"')
            r += '\\';
        r += *c;
    }
    return r + "\"";
}

std::string palabra_clave(const char* cola)
{
    if (!*cola)
        return "-PASSWORD";
    return std::string(CON_CLAVE) + entre_comillas(cola);
}

// --- Finding ZAPAKC -------------------------------------------------------------------------

std::vector<std::string> directorios_busqueda(const char* path)
{
    std::vector<std::string> dirs = {""};
    if (!path)
        return dirs;
    std::string entrada;
    bool comillas = false;
    for (const char* c = path;; ++c) {
        if (*c == '"') {
            comillas = !comillas;
        } else if (*c == '\0' || (*c == ';' && !comillas)) {
            // Empty entries, as from ";;", are skipped; back() also needs at least one character.
            if (!entrada.empty()) {
                if (entrada.back() != '\\')
                    entrada += '\\';
                dirs.push_back(entrada);
            }
            entrada.clear();
            if (!*c)
                break;
        } else {
            entrada += *c;
        }
    }
    return dirs;
}

bool error_no_encontrado(unsigned long e)
{
    switch (e) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_NO_MORE_FILES:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
        return true;
    default:
        return false;
    }
}

unsigned long busca_y_lanza(const std::string& linea, const char* path,
                            bool (*existe)(const std::string& ruta),
                            unsigned long (*arranca)(const std::string& programa, const std::string& linea,
                                                     unsigned long* codigo),
                            unsigned long* codigo)
{
    static const char* const TERMINACIONES[] = {".com", ".exe", ".bat", ".cmd"};
    static constexpr std::string_view CANDIDATO = "zapakc.com";   // every candidate's name is as long
    unsigned long error = ERROR_FILE_NOT_FOUND;
    for (const std::string& dir : directorios_busqueda(path)) {
        // The name takes 10 characters and MAX_PATH is 260, so a directory of 249 still fits and
        // one of 250 ends the whole search with the error held so far.
        if (dir.size() + CANDIDATO.size() >= MAX_PATH)   // with its ending zero it would not fit
            return error;
        error = ERROR_FILE_NOT_FOUND;   // no candidate in this directory
        for (const char* t : TERMINACIONES) {
            const std::string ruta = dir + "zapakc" + t;
            if (existe(ruta)) {
                // One candidate per directory is started: if the .com file exists, the .exe beside
                // it is not tried, even when the start fails.
                error = arranca(ruta, linea, codigo);
                break;
            }
        }
        // Success leaves here too, since 0 is not among the "not found" errors. Any other failure
        // also ends the search, so it is not hidden by a later directory.
        if (!error_no_encontrado(error))
            return error;
    }
    return error;
}
