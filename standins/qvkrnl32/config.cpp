// Reading of the installation's configuration file "config.dta".
#include "config.h"
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <set>

// Reads a text of "key=value" lines into a config_instalacion, and stops at the first error with a
// message that names the line where there is one. carga_config fetches the whole file and hands it
// to interpreta_config, which works line by line. Most keys are described by rows in CAMPOS and
// TEXTOS, while "unidad" and "terminal" have code of their own. The set of keys seen serves twice:
// to refuse repeats and, at the end, to find required keys that are absent.
static const char TXT_SIN_IGUAL[] = "linea %i: falta '=' en '%s'";
static const char TXT_CLAVE_DESCONOCIDA[] = "linea %i: clave desconocida '%s'";
static const char TXT_REPETIDA[] = "linea %i: clave repetida '%s'";
static const char TXT_VALOR[] = "linea %i: valor no valido para %s: '%s'";
static const char TXT_FALTA[] = "falta la clave '%s'";
static const char TXT_TERMINALES[] = "linea %i: mas de %i terminales";
static const char TXT_NO_SE_LEE[] = "no se pudo leer %s";

enum { TERMINALES_MAX = 200 };

/// A numeric key of registro_config with its range.
struct clave_campo {
    const char* nombre;
    int campo;
    int minimo, maximo;
};

// A new plain numeric key needs just a row here. Its range must stay within a short, because the
// value is cast to one when stored.
static const clave_campo CAMPOS[] = {
    {"modo", CAMPO_MODO, 0, 2},
    {"decimales", CAMPO_DECIMALES, 0, 6},
    {"lista_xml", CAMPO_LISTA_XML, SHRT_MIN, SHRT_MAX},
    {"lista_precio", CAMPO_LISTA_PRECIO, SHRT_MIN, SHRT_MAX},
    {"hash", CAMPO_HASH, SHRT_MIN, SHRT_MAX},
    {"descripcion", CAMPO_DESCRIPCION, SHRT_MIN, SHRT_MAX},
    {"terminal_trans", CAMPO_TERMINAL_TRANS, SHRT_MIN, SHRT_MAX},
};

/// A text key with its length limit (0 allowed when `minimo` is 0).
struct clave_texto {
    const char* nombre;
    // Pointer to member: it lets one loop store each text key in its own string.
    std::string config_instalacion::*destino;
    size_t minimo, maximo;
};

// A minimum of 0 lets an empty value through, so "disco=" replaces the default with an empty text.
static const clave_texto TEXTOS[] = {
    {"estacion", &config_instalacion::estacion, 1, LARGO_ESTACION - 1},
    {"ruta", &config_instalacion::ruta, 1, LARGO_RUTA - 1},
    {"disco", &config_instalacion::disco, 0, LARGO_DISCO - 1},
    {"respaldo", &config_instalacion::respaldo, 0, LARGO_RESPALDO - 1},
    {"cuenta_internet", &config_instalacion::cuenta_internet, 0, 1999},
};

// These must appear in the file; their values are checked where they are read.
static const char* const OBLIGATORIAS[] = {"estacion", "unidad", "ruta"};

static std::string recorta(const std::string& s)
{
    size_t a = 0, b = s.size();
    // The cast matters for accented Windows-1252 letters: as negative chars they would be outside
    // what isspace accepts.
    while (a < b && isspace(static_cast<unsigned char>(s[a])))
        ++a;
    while (b > a && isspace(static_cast<unsigned char>(s[b - 1])))
        --b;
    return s.substr(a, b - a);
}

static std::string minusculas(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return s;
}

/// `texto` as a whole decimal number within [minimo, maximo].
static bool numero(const std::string& texto, long long minimo, long long maximo, long long& valor)
{
    // An empty text would otherwise pass as 0. Numbers too big for long long come back from
    // strtoll as its limit, which lies outside each range in CAMPOS.
    if (texto.empty() || texto.size() > 20)
        return false;
    char* fin = nullptr;
    valor = strtoll(texto.c_str(), &fin, 10);
    // The whole text must have been used: "2x" stops at the x and is refused.
    return *fin == '\0' && valor >= minimo && valor <= maximo;
}

// For formats that take a line and one or two strings; a format with one string ignores `b`. Each
// string is cut to 80 characters to fit the buffer.
static std::string mensaje(const char* formato, int linea, const std::string& a, const std::string& b = "")
{
    char texto[300];
    snprintf(texto, sizeof texto, formato, linea, a.substr(0, 80).c_str(), b.substr(0, 80).c_str());
    return texto;
}

bool interpreta_config(const std::string& texto, config_instalacion& config, std::string& error)
{
    // Starts from the defaults, so nothing of an earlier load survives. After an error `config`
    // holds whatever was read up to that line.
    config = config_instalacion();
    std::set<std::string> vistas;
    int linea = 0;
    size_t inicio = 0;
    // With <= a last line without a line break is still read. A text that ends in one gets an
    // extra empty pass, which is skipped: "a=1\n" runs with `inicio` 0, then 4, and ends at 5.
    while (inicio <= texto.size()) {
        size_t fin = texto.find('\n', inicio);
        if (fin == std::string::npos)
            fin = texto.size();
        // Trimming also drops the "\r" of Windows line ends, which the binary read leaves in.
        const std::string renglon = recorta(texto.substr(inicio, fin - inicio));
        inicio = fin + 1;
        ++linea;
        if (renglon.empty() || renglon[0] == '#')
            continue;
        // Only the first '=' separates, so a value may contain more: "cuenta_internet=a=b" stores
        // "a=b".
        const size_t igual = renglon.find('=');
        if (igual == std::string::npos) {
            error = mensaje(TXT_SIN_IGUAL, linea, renglon);
            return false;
        }
        const std::string clave = minusculas(recorta(renglon.substr(0, igual)));
        const std::string valor = recorta(renglon.substr(igual + 1));
        // insert reports false in `second` when the key was already there; "terminal" is left out
        // because it may repeat.
        if (clave != "terminal" && !vistas.insert(clave).second) {
            error = mensaje(TXT_REPETIDA, linea, clave);
            return false;
        }
        // Stays false when no table row and no branch below takes the key, which makes it an
        // error.
        bool conocida = false;
        for (const clave_texto& t : TEXTOS) {
            if (clave != t.nombre)
                continue;
            conocida = true;
            if (valor.size() < t.minimo || valor.size() > t.maximo) {
                error = mensaje(TXT_VALOR, linea, clave, valor);
                return false;
            }
            config.*t.destino = valor;
        }
        for (const clave_campo& c : CAMPOS) {
            if (clave != c.nombre)
                continue;
            conocida = true;
            long long n = 0;
            if (!numero(valor, c.minimo, c.maximo, n)) {
                error = mensaje(TXT_VALOR, linea, clave, valor);
                return false;
            }
            config.registro.campo[c.campo] = static_cast<short>(n);
        }
        if (clave == "unidad") {
            conocida = true;
            // Accepts "C" and "C:" alike; "C:\" keeps its three characters and is refused below.
            const std::string letra = valor.size() == 2 && valor[1] == ':' ? valor.substr(0, 1) : valor;
            if (letra.size() != 1 || !isalpha(static_cast<unsigned char>(letra[0]))) {
                error = mensaje(TXT_VALOR, linea, clave, valor);
                return false;
            }
            // Stored as a number from A: "c" gives 2.
            config.registro.campo[CAMPO_UNIDAD] = static_cast<short>(toupper(letra[0]) - 'A');
        } else if (clave == "terminal") {
            conocida = true;
            if (valor.empty() || valor.size() > LARGO_TERMINAL - 1) {
                error = mensaje(TXT_VALOR, linea, clave, valor);
                return false;
            }
            // Checked before adding, so the 200th terminal is accepted and the 201st is refused.
            if (config.terminales.size() >= TERMINALES_MAX) {
                char texto_error[100];
                snprintf(texto_error, sizeof texto_error, TXT_TERMINALES, linea, TERMINALES_MAX);
                error = texto_error;
                return false;
            }
            config.terminales.push_back(valor);
        }
        if (!conocida) {
            error = mensaje(TXT_CLAVE_DESCONOCIDA, linea, clave);
            return false;
        }
    }
    for (const char* obligatoria : OBLIGATORIAS) {
        if (!vistas.count(obligatoria)) {
            char texto_error[100];
            // Built apart from mensaje(), because an absent key has no line number.
            snprintf(texto_error, sizeof texto_error, TXT_FALTA, obligatoria);
            error = texto_error;
            return false;
        }
    }
    // The count comes from the list itself; no key sets this field.
    config.registro.campo[CAMPO_TERMINALES] = static_cast<short>(config.terminales.size());
    return true;
}

int carga_config(const char* ruta, config_instalacion& config, std::string& error)
{
    FILE* f = fopen(ruta, "rb");
    // A file that cannot be opened gives 0 and leaves `error` and `config` untouched.
    if (!f)
        return 0;
    std::string texto;
    char bloque[4096];
    size_t leidos;
    while ((leidos = fread(bloque, 1, sizeof bloque, f)) > 0)
        texto.append(bloque, leidos);
    // Must be asked before fclose, after which the stream can no longer be used.
    const bool fallo = ferror(f) != 0;
    fclose(f);
    if (fallo) {
        char texto_error[300];
        snprintf(texto_error, sizeof texto_error, TXT_NO_SE_LEE, ruta);
        error = texto_error;
        return -1;
    }
    return interpreta_config(texto, config, error) ? 1 : -1;
}
