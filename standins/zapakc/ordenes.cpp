// zapakc (stand-in): reading the words, Windows name patterns, member names and dates.
#include <cctype>
#include <cstdio>
#include <cstring>
#include "mayuscula_1252.h"
#include "textos.h"
#include "zapakc.h"

// Turns the typed words into an orden_zapakc and holds the text rules that names, patterns and
// dates obey. lee_palabras walks the words once, passing attribute lists to lee_atributos and
// dates to lee_fecha, and uses formatea to quote a rejected word in its message. Matching is
// layered: excluido chooses between name and path, coincide applies the Windows dot rules, and
// glob does the comparing. nombre_miembro builds stored names through limpia_ruta, while
// nombre_inseguro tests member names. No function here keeps state between calls.
static std::string formatea(const char* formato, const std::string& a)
{
    std::string s = formato;
    const auto p = s.find("%s");
    // The word is inserted as plain text, so a "%" inside it is never read as a format; a format
    // without "%s" comes back unchanged.
    if (p != std::string::npos)
        s.replace(p, 2, a);
    return s;
}

/// The attribute names of -MASK= and -ATTRIBUTES= ("NONE" or names joined by ",").
static bool lee_atributos(const std::string& valor, unsigned& bits)
{
    // Cleared before parsing, so the result holds this word's names alone and a repeated word
    // replaces the earlier bits. After a false return, bits may hold the names read before the bad
    // one.
    bits = 0;
    if (mayusculas_1252(valor) == "NONE")
        return true;
    size_t inicio = 0;
    for (;;) {
        // "HIDDEN,SYSTEM" takes two turns and sets both bits. An empty piece matches no name, so
        // "HIDDEN," and an empty value are refused, and so is "NONE" inside a longer list.
        const size_t fin = valor.find(',', inicio);
        const std::string n = mayusculas_1252(valor.substr(inicio, fin == std::string::npos ? std::string::npos : fin - inicio));
        if (n == "READONLY") bits |= ATR_SOLO_LECTURA;
        else if (n == "HIDDEN") bits |= ATR_OCULTO;
        else if (n == "SYSTEM") bits |= ATR_SISTEMA;
        else if (n == "ARCHIVE") bits |= ATR_ARCHIVO;
        else return false;
        if (fin == std::string::npos)
            return true;
        inicio = fin + 1;
    }
}

// Applies the words from left to right, so a later word overrides an earlier one that sets the
// same field. Returns 0, or an exit code with mensaje filled at the first word refused; o then
// keeps whatever the words before it had set.
int lee_palabras(int argc, const char* const* argv, std::time_t hoy, orden_zapakc& o, std::string& mensaje)
{
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.empty())
            continue;
        if (a[0] != '-') {
            if (o.archivo.empty())
                o.archivo = a;
            else
                o.nombres.push_back(a);
            continue;
        }
        // Only the first "=" splits the word, so "-TEMP=C:\a=b" gives the value "C:\a=b". Without
        // one, igual is npos and substr takes the whole word as the key.
        const auto igual = a.find('=');
        const std::string clave = mayusculas_1252(a.substr(0, igual));
        const bool con_valor = igual != std::string::npos;
        // valor keeps the case as typed, for paths, patterns and the password; v is the folded
        // copy used to compare keywords.
        const std::string valor = con_valor ? a.substr(igual + 1) : "";
        const std::string v = mayusculas_1252(valor);
        bool bien = true;

        if (clave == "-SPAN" || clave == "-VOLUME" || clave == "-PRINT" || clave == "-AUTHENTICITY" ||
            clave == "-INCLUDE") {
            mensaje = formatea(txt::NO_DISPONIBLE, a);
            return SALIDA_NO_DISPONIBLE;
        } else if (clave == "-ADD") {
            o.que = accion::AGREGA;
            // A bare "-ADD" and "-ADD=" differ: the second has a value, an empty one, which
            // matches no mode and is refused.
            if (!con_valor) o.agrega = modo_agrega::TODOS;
            else if (v == "UPDATE") o.agrega = modo_agrega::ACTUALIZA;
            else if (v == "FRESHEN") o.agrega = modo_agrega::REFRESCA;
            else if (v == "INCREMENTAL") o.agrega = modo_agrega::INCREMENTAL;
            else if (v == "-INCREMENTAL") o.agrega = modo_agrega::INCREMENTAL_CONSERVA;
            else if (v == "ARCHIVE") o.agrega = modo_agrega::LIMPIA_ARCHIVO;
            else bien = false;
        } else if (clave == "-EXTRACT") {
            o.que = accion::EXTRAE;
            if (!con_valor) o.extrae = modo_extrae::TODOS;
            else if (v == "FRESHEN") o.extrae = modo_extrae::REFRESCA;
            else if (v == "UPDATE") o.extrae = modo_extrae::ACTUALIZA;
            else bien = false;
        } else if (clave == "-DELETE" && !con_valor) {
            o.que = accion::BORRA;
        } else if (clave == "-TEST" && !con_valor) {
            o.que = accion::PRUEBA;
        } else if (clave == "-LICENSE" && !con_valor) {
            o.que = accion::LICENCIA;
        } else if (clave == "-VIEW") {
            o.que = accion::VISTA;
            o.vista = con_valor ? v : "NORMAL";
            bien = o.vista == "NORMAL" || o.vista == "BRIEF" || o.vista == "DETAILS";
        } else if (clave == "-SORT" && con_valor) {
            // "-SORT=-DATE" gives orden_inverso true and clave_orden "DATE". An empty key matches
            // nothing in CLAVES, so "-SORT=" and "-SORT=-" are refused.
            o.orden_inverso = !v.empty() && v[0] == '-';
            o.clave_orden = o.orden_inverso ? v.substr(1) : v;
            static const char* const CLAVES[] = {"NATURAL", "NAME", "EXTENSION", "DATE", "SIZE", "RATIO", "CRC"};
            bien = false;
            for (const char* c : CLAVES)
                bien = bien || o.clave_orden == c;
        } else if (clave == "-MORE" && !con_valor) {
            o.pagina = true;
        } else if (clave == "-LISTFILE" && con_valor && !valor.empty()) {
            o.que = accion::LISTA;
            o.archivo_lista = valor;
        } else if (clave == "-PATH" && con_valor) {
            if (v == "SPECIFY") o.ruta = modo_ruta::ESPECIFICADA;
            else if (v == "NONE") o.ruta = modo_ruta::NINGUNA;
            else if (v == "RELATIVE") o.ruta = modo_ruta::RELATIVA;
            else if (v == "FULL") o.ruta = modo_ruta::COMPLETA;
            else bien = false;
        } else if (clave == "-DIRECTORIES") {
            o.con_directorios = true;   // extraction: restore the stored paths
            if (con_valor) {
                // Only the form with a value turns on recursion and changes the path mode; the
                // bare word just sets con_directorios.
                o.recursivo = true;
                if (v == "SPECIFY") o.ruta = modo_ruta::ESPECIFICADA;
                else if (v == "RELATIVE") o.ruta = modo_ruta::RELATIVA;
                else if (v == "FULL") o.ruta = modo_ruta::COMPLETA;
                else bien = false;
            }
        } else if (clave == "-RECURSE" && !con_valor) {
            o.recursivo = true;
        } else if (clave == "--RECURSE" && !con_valor) {
            o.recursivo = false;
        } else if (clave == "-EXCLUDE" && con_valor) {
            if (!valor.empty())
                o.excluye.push_back(valor);
        } else if (clave == "-MOVE" && !con_valor) {
            o.mueve = true;
        } else if (clave == "-PASSWORD") {
            o.cifra = true;
            o.clave = valor;
        } else if (clave == "-OVERWRITE" && con_valor) {
            if (v == "ALL") o.sobrescribe = sobrescritura::TODOS;
            else if (v == "NEVER") o.sobrescribe = sobrescritura::NUNCA;
            else bien = false;
        } else if (clave == "-CONSOLE" && !con_valor) {
            o.a_consola = true;
        } else if (clave == "-MASK" && con_valor) {
            bien = lee_atributos(valor, o.mascara);
        } else if (clave == "-ATTRIBUTES" && con_valor) {
            // Shares the parser with -MASK, but READONLY makes this word invalid even beside
            // accepted names.
            bien = lee_atributos(valor, o.atributos) && !(o.atributos & ATR_SOLO_LECTURA);
        } else if (clave == "-ZIPDATE" && con_valor) {
            if (v == "RETAIN") o.fecha = fecha_zip::CONSERVA;
            else if (v == "NONE") o.fecha = fecha_zip::NUEVA;
            else if (v == "OLDEST") o.fecha = fecha_zip::ANTIGUA;
            else bien = false;
        } else if ((clave == "-BEFORE" || clave == "-AFTER") && con_valor) {
            // An empty value, as in "-BEFORE=", means the date the caller passed in hoy; without
            // the "=" the word is refused.
            std::time_t f = hoy;
            if (!valor.empty() && !lee_fecha(valor, f)) {
                mensaje = formatea(txt::FECHA_MALA, a);
                return SALIDA_PALABRA_MALA;
            }
            if (clave == "-BEFORE") { o.hay_antes = true; o.antes = f; }
            else { o.hay_despues = true; o.despues = f; }
        } else if (clave == "-COMMENT" && con_valor) {
            if (v == "ALL") o.comenta = comentarios::TODOS;
            else if (v == "ADD") o.comenta = comentarios::NUEVOS;
            else if (v == "UPDATE") o.comenta = comentarios::ACTUALIZADOS;
            else bien = false;
        } else if (clave == "-HEADER" && !con_valor) {
            o.comentario_archivo = true;
        } else if (clave == "-TEMP" && con_valor) {
            o.temporal = valor;
        } else if (clave == "-MAXIMUM" && !con_valor) {
            // The level words also reset metodo, so that "-STORE -FAST" ends with method -1 and
            // level 3 instead of staying at method 0.
            o.metodo = -1; o.nivel = 9;
        } else if (clave == "-NORMAL" && !con_valor) {
            o.metodo = -1; o.nivel = 6;
        } else if (clave == "-FAST" && !con_valor) {
            o.metodo = -1; o.nivel = 3;
        } else if (clave == "-SPEED" && !con_valor) {
            o.metodo = -1; o.nivel = 1;
        } else if (clave == "-STORE" && !con_valor) {
            o.metodo = 0;
        } else {
            // Also reached by known words in the wrong form, such as "-TEST=x" or a bare "-SORT",
            // because their branches test con_valor.
            bien = false;
        }
        if (!bien) {
            mensaje = formatea(txt::PALABRA_DESCONOCIDA, a);
            return SALIDA_PALABRA_MALA;
        }
    }
    return 0;
}

// --- Names and patterns ------------------------------------------------------------------

std::string pliega_nombre(const std::string& nombre)
{
    std::string r = nombre;
    for (char& c : r)
        c = static_cast<char>(mayuscula_1252(static_cast<unsigned char>(c)));
    return r;
}

/// "*" any run of characters, "?" one character; no regard to case.
static bool glob(const char* p, const char* n)
{
    // The last "*" seen, and the place in the name where the text after it was last tried.
    // Remembering only the last one is enough, since an earlier "*" has already matched as little
    // as it could.
    const char* estrella = nullptr;
    const char* reanuda = nullptr;
    while (*n) {
        if (*p == '*') {
            estrella = p++;
            reanuda = n;
        } else if (*p == '?' || (*p && mayuscula_1252(static_cast<unsigned char>(*p)) == mayuscula_1252(static_cast<unsigned char>(*n)))) {
            ++p;
            ++n;
        } else if (estrella) {
            // Lets the "*" swallow one more character and tries again. With "*ab" against "aab",
            // the first "a" fits but "b" meets "a"; the retry starts at the second "a" and
            // matches.
            p = estrella + 1;
            n = ++reanuda;
        } else {
            return false;
        }
    }
    // The name is used up, so what remains of the pattern may only be stars: "abc*" accepts "abc".
    while (*p == '*')
        ++p;
    return !*p;
}

bool coincide(const char* patron, const char* nombre)
{
    const size_t lp = std::strlen(patron);
    const bool con_punto = std::strchr(nombre, '.') != nullptr;
    // A final ".*" also accepts a name with no dot: "*.*" fails in glob against "LEEME", then is
    // tried as "*" and matches.
    if (lp >= 2 && patron[lp - 2] == '.' && patron[lp - 1] == '*') {
        if (glob(patron, nombre))
            return true;
        return !con_punto && glob(std::string(patron, lp - 2).c_str(), nombre);
    }
    // A final "." asks for no extension: "LEE*." accepts "LEEME" but not "LEEME.TXT".
    if (lp >= 1 && patron[lp - 1] == '.')
        return !con_punto && glob(std::string(patron, lp - 1).c_str(), nombre);
    return glob(patron, nombre);
}

bool tiene_comodines(const std::string& s)
{
    return s.find_first_of("*?") != std::string::npos;
}

std::string parte_directorio(const std::string& nombre)
{
    // The separator stays with the directory, so this part followed by parte_nombre gives back the
    // whole text: "C:x.txt" splits into "C:" and "x.txt".
    const auto p = nombre.find_last_of("\\/:");
    return p == std::string::npos ? "" : nombre.substr(0, p + 1);
}

std::string parte_nombre(const std::string& nombre)
{
    const auto p = nombre.find_last_of("\\/:");
    return p == std::string::npos ? nombre : nombre.substr(p + 1);
}

std::string nombre_archivo_zip(const std::string& nombre)
{
    // Only the last component is searched for a dot: "v1.2\copia" becomes "v1.2\copia.zip", while
    // "copia.bak" stays as it is.
    if (parte_nombre(nombre).find('.') == std::string::npos)
        return nombre + ".zip";
    return nombre;
}

/// Components joined by "/", without drive, leading separators, "." and "..".
static std::string limpia_ruta(const std::string& ruta)
{
    std::string r = ruta;
    if (r.size() >= 2 && r[1] == ':')
        r.erase(0, 2);
    std::string salida, parte;
    // Runs one step past the end so that the last component is added too. A ".." is dropped
    // without removing the component before it: "C:\a\..\b" gives "a/b".
    for (size_t i = 0; i <= r.size(); ++i) {
        if (i == r.size() || r[i] == '\\' || r[i] == '/') {
            if (!parte.empty() && parte != "." && parte != "..") {
                if (!salida.empty())
                    salida += '/';
                salida += parte;
            }
            parte.clear();
        } else {
            parte += r[i];
        }
    }
    return salida;
}

std::string nombre_miembro(modo_ruta modo, const std::string& dir_escrito, const std::string& subdir,
                           const std::string& nombre, const std::string& completo)
{
    switch (modo) {
    // With "docs\", "sub\" and "x.txt" this gives "docs/sub/x.txt", RELATIVA gives "sub/x.txt" and
    // NINGUNA just "x.txt". dir_escrito and subdir must bring their own final separator, as none
    // is added between the parts.
    case modo_ruta::ESPECIFICADA: return limpia_ruta(dir_escrito + subdir + nombre);
    case modo_ruta::RELATIVA:     return limpia_ruta(subdir + nombre);
    case modo_ruta::COMPLETA:     return limpia_ruta(completo);
    case modo_ruta::NINGUNA:
    default:                      return nombre;
    }
}

bool nombre_inseguro(const std::string& miembro)
{
    // True for an empty name, a leading separator or a colon anywhere, which covers drive letters.
    if (miembro.empty() || miembro[0] == '/' || miembro[0] == '\\' || miembro.find(':') != std::string::npos)
        return true;
    std::string parte;
    for (size_t i = 0; i <= miembro.size(); ++i) {
        if (i == miembro.size() || miembro[i] == '/' || miembro[i] == '\\') {
            // Compared as a whole component, so "a/../b" is reported but "a..b" is not. The loop
            // goes one step past the end to test a final "..".
            if (parte == "..")
                return true;
            parte.clear();
        } else {
            parte += miembro[i];
        }
    }
    return false;
}

static std::string barras_invertidas(std::string s)
{
    for (char& c : s)
        if (c == '/')
            c = '\\';
    return s;
}

bool excluido(const std::vector<std::string>& patrones, const std::string& nombre, const std::string& ruta)
{
    for (const std::string& p : patrones) {
        // A pattern without a separator is tested on the name alone and so applies in every
        // directory; one with a separator must match the whole path, after "/" becomes "\" on both
        // sides.
        if (p.find_first_of("\\/:") == std::string::npos) {
            if (coincide(p.c_str(), nombre.c_str()))
                return true;
        } else if (coincide(barras_invertidas(p).c_str(), barras_invertidas(ruta).c_str())) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> lineas_lista(const std::string& texto)
{
    std::vector<std::string> lineas;
    size_t inicio = 0;
    while (inicio < texto.size()) {
        size_t fin = texto.find('\n', inicio);
        if (fin == std::string::npos)
            fin = texto.size();
        size_t a = inicio, b = fin;
        // Trimming also removes the "\r" of Windows line ends. Spaces inside a line stay, so names
        // may contain them, and lines left empty are skipped.
        while (a < b && std::isspace(static_cast<unsigned char>(texto[a])))
            ++a;
        while (b > a && std::isspace(static_cast<unsigned char>(texto[b - 1])))
            --b;
        if (b > a)
            lineas.push_back(texto.substr(a, b - a));
        inicio = fin + 1;
    }
    return lineas;
}

// Takes month, day and year, as "030524", "03052024" or "3/5/24", and gives local midnight. fecha
// is written only on success, so the caller's value survives a false return.
bool lee_fecha(const std::string& texto, std::time_t& fecha)
{
    int mes = 0, dia = 0, anio = 0;
    int n = 0;
    if (texto.find_first_not_of("0123456789") == std::string::npos && (texto.size() == 6 || texto.size() == 8)) {
        mes = std::stoi(texto.substr(0, 2));
        dia = std::stoi(texto.substr(2, 2));
        anio = std::stoi(texto.substr(4));
        n = texto.size() == 6 ? 2 : 4;
    } else {
        char s1, s2;
        int largo = 0;
        // "%n" stores how much was read without adding to the count, hence 4. Both separators must
        // be the same, so "3/5-24" is refused.
        if (std::sscanf(texto.c_str(), "%2d%c%2d%c%n", &mes, &s1, &dia, &s2, &largo) != 4 ||
            std::strchr("-/.", s1) == nullptr || s1 != s2)
            return false;
        const std::string resto = texto.substr(largo);
        if ((resto.size() != 2 && resto.size() != 4) || resto.find_first_not_of("0123456789") != std::string::npos)
            return false;
        anio = std::stoi(resto);
        n = static_cast<int>(resto.size());
    }
    if (n == 2)
        anio += anio < 80 ? 2000 : 1900;
    std::tm t = {};
    t.tm_year = anio - 1900;
    t.tm_mon = mes - 1;
    t.tm_mday = dia;
    // Lets mktime decide whether summer time applies on that date; a fixed 0 could move the result
    // by an hour.
    t.tm_isdst = -1;
    const std::time_t r = std::mktime(&t);
    // mktime normalises impossible dates instead of failing: 02/30/2023 comes back as March 2, so
    // any changed field means the date does not exist.
    if (r == static_cast<std::time_t>(-1) || t.tm_mday != dia || t.tm_mon != mes - 1 || t.tm_year != anio - 1900)
        return false;
    fecha = r;
    return true;
}
