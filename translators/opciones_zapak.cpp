// zapak: the archive-creation options of the DOS edition, the words ZAPAKC receives for them,
// the exit-code map and the texts of this program (those both write are in tablas.h).
#include <cctype>
#include <cstring>
#include "tablas.h"

static const char BANNER[] =
    "ZAPAK(R) 4.00 FAST! Command Translation Utility for Windows\n"
    "Copyright (C) 1989-2001 ZAPAK Software Inc.  All Rights Reserved.\n"
    "ZAPAK(R) is a registered trademark of ZAPAK Software Inc.\n"
    "\n";

static const char PANTALLA1[] =
    "ZAPAK /h[1] for basic help   ZAPAK /h[2|3|4] for other help screens.\n"
    "\n"
    "\n"
    "\n"
    "Usage:  ZAPAK [options] zipfile [@list] [files...]\n"
    "\n"
    "Simple Usage:   ZAPAK zipfile file(s)...\n"
    "                  |      |       |\n"
    "     Program -----+      |       +------ File(s) you wish to compress\n"
    "                         |\n"
    "                         +-------------- New zipfile to create\n"
    "\n"
    "The above usage is only a very basic example of ZAPAK's capability.\n"
    "\n"
    "Press 2 for more options (including spanning & formatting), press 3 for\n"
    "advanced options, 4 for Utility notes, or any other key to quit help.\n";

static const char PANTALLA2[] =
    "\n"
    "Usage:  ZAPAK [options] zipfile [@list] [files...]\n"
    "\n"
    "  -a                 Add files\n"
    "  -b[drive]          Create temporary zipfile on another drive\n"
    "  -d                 Delete files from zipfile\n"
    "  -e[x,n,f,s,0]      Compression: eXtra, Normal (default), Fast, Super fast, 0 (none)\n"
    "  -f                 Freshen files in zipfile\n"
    "  -l                 Display software license agreement\n"
    "  -m[f,u]            Move files (with Freshen or Update)\n"
    "  -u                 Update files\n"
    "  -p|P               Store pathnames\n"
    "  -r                 Recurse subdirectories\n"
    "  -s[pwd]            Scramble with password (asked for when none is given)\n"
    "  -v[b][r][m][t]     View zipfile Brief, Reverse, More (paged), Technical\n"
    "    [c,d,e,n,o,s]      sorted by Crc, Date, Extension, Name, natural Order\n"
    "                       (default) or Size\n"
    "  -&[f|u|w]          Span disks with quick Format, Unconditional format or Wipe\n"
    "    [s[drive]]         back up an entire disk with Subdirectories\n"
    "\n"
    "*** For more information, please consult the user manual ***\n"
    "\n"
    "Press 1 for basic options, 3 for advanced options, 4 for Utility notes,\n"
    "or any other key to quit help.\n";

static const char PANTALLA3[] =
    "\n"
    "Usage:  ZAPAK [options] zipfile [@list] [files...]\n"
    "\n"
    "  -a+                Clear the archive attribute after compression\n"
    "  -c                 Comments for all files\n"
    "  -C                 Comments for new files only\n"
    "  -i[-]              Add files whose archive attribute is set ([-] do not clear it)\n"
    "  -j|J<a,h,r,s>      Mask|don't mask Archive/Hidden/System/Read-only files\n"
    "                       (default = jhrs)\n"
    "  -k                 Keep the zipfile's date\n"
    "  -o                 Set the zipfile's date from its files\n"
    "  -t[date]           Take files newer than or equal to date (default = today)\n"
    "  -T[date]           Take files older than date (default = today)\n"
    "  -w|W<a,h,s>        Include|exclude Archive/Hidden/System files (default = Whs)\n"
    "  -x<file>           Exclude file\n"
    "  -x@list            Exclude the files of a list file\n"
    "  -z                 Zipfile comment\n"
    "  -!                 Authenticity verification\n"
    "  -$[drive]          Save volume label (default = current drive)\n"
    "  -@list             Generate list file\n"
    "\n"
    "Press 1 for basic options, 2 for other options (including spanning and\n"
    "formatting), 4 for Utility notes, or any other key to quit help.\n";

static const char PANTALLA4[] =
    "\n"
    "The following ZAPAK for DOS options are not available via the ZAPAK\n"
    "Command Translation Utility\n"
    "\n"
    "  -q\n  -&v\n  -&fl\n  -&fh\n  -&f-\n  -&u-\n  -&w-\n  -&v-\n"
    "  -=\n  -3\n  -^\n  -+\n  --\n  -~\n  -)\n  -(\n"
    "\n"
    "Press 1 for basic options, 2 for other options (including spanning and\n"
    "formatting), 3 for advanced options, or any other key to quit help.\n";

static const textos_traductor TEXTOS = {
    BANNER,
    "ZAPAK: (E4) Unknown or illegal option %s.  ZAPAK -h for help.",
    "ZAPAK: Error finding ZAPAKC.EXE, make sure it is in the current directory",
    "ZAPAK: Error Argument list too long",
    "ZAPAK: Insufficient memory to launch ZAPAKC.EXE",
    NO_EJECUTADO,
    {nullptr, PANTALLA1, PANTALLA2, PANTALLA3, PANTALLA4},
    CIERRE_AYUDA,
};

const traductor ZAPAK = {"-ADD", true, opcion_zapak, salida_zapak, &TEXTOS};

int salida_zapak(unsigned long codigo)
{
    if (fin_por_excepcion(codigo))
        return 13;   // as a damaged archive (ZAPAKC's 12): no backup was made
    switch (codigo) {
    case 7:                   return 1;
    case 8: case 9: case 10:  return 12;
    case 11:                  return 14;
    case 12:                  return 13;
    case 16:                  return 15;
    case 150:                 return 2;
    case 155:                 return 17;
    default:                  return codigo >= 100 && codigo <= 108 ? 4 : 0;
    }
}

static bool es_letra(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

/// The span option "-&" (whole argument at most 5 characters; sub-letters in lower case).
static int opcion_span(const char* cola, lista_args& lista)
{
    auto& w = lista.palabras;
    auto palabra_span = [](char c) -> const char* {
        switch (c) {
        case 'f': return "-SPAN=QUICK";
        case 'u': return "-SPAN=FORMAT";
        case 'w': return "-SPAN=WIPE";
        default:  return nullptr;
        }
    };
    auto incluye = [](char unidad) { return std::string("-INCLUDE=") + unidad + ":\\*.*"; };
    if (!cola[0]) {
        w.push_back("-SPAN");
        return OPCION_APLICADA;
    }
    if (const char* span = palabra_span(cola[0])) {
        if (!cola[1]) {
            w.push_back(span);
            return OPCION_APLICADA;
        }
        if (cola[1] != 's' || (cola[2] && !es_letra(cola[2])))
            return OPCION_ILEGAL;
        w.push_back(span);
        w.push_back("-DIRECTORIES=FULL");
        if (cola[2])
            w.push_back(incluye(cola[2]));
        return OPCION_APLICADA;
    }
    if (cola[0] != 's' || std::strlen(cola) > 2)
        return OPCION_ILEGAL;
    if (!cola[1]) {
        w.push_back("-DIRECTORIES=FULL");
        w.push_back("-SPAN");
        return OPCION_APLICADA;
    }
    if (const char* span = palabra_span(cola[1])) {
        w.push_back("-DIRECTORIES=FULL");
        w.push_back(span);
        return OPCION_APLICADA;
    }
    if (!es_letra(cola[1]))
        return OPCION_ILEGAL;
    // A whole drive with its subdirectories: spanned like every other form of the option.
    w.push_back("-DIRECTORIES=FULL");
    w.push_back("-SPAN");
    w.push_back(incluye(cola[1]));
    return OPCION_APLICADA;
}

int opcion_zapak(const char* argumento, lista_args& lista)
{
    const size_t largo = std::strlen(argumento);
    const char letra = argumento[1];
    const char* cola = largo > 1 ? argumento + 2 : "";
    auto& w = lista.palabras;
    auto agrega = [&](std::string p) { w.push_back(std::move(p)); return OPCION_APLICADA; };
    auto comando = [&](const char* p) { w[1] = p; return OPCION_APLICADA; };
    std::string palabra;

    switch (letra) {
    case '!':
        return largo == 2 ? agrega("-AUTHENTICITY") : OPCION_ILEGAL;
    case '$':
        return agrega(std::string("-VOLUME=") + cola);
    case '&':
        return largo <= 5 ? opcion_span(cola, lista) : OPCION_ILEGAL;
    case '@':
        return comando(("-LISTFILE=" + std::string(cola)).c_str());
    case 'a': case 'A':
        if (largo > 3)
            return OPCION_ILEGAL;
        if (!*cola)
            return OPCION_APLICADA;
        if (!std::strcmp(cola, "+"))
            return comando("-ADD=ARCHIVE");
        if (!std::strcmp(cola, "c"))
            return agrega("-COMMENT=UPDATE");
        return OPCION_ILEGAL;
    case 'b': case 'B':
        return agrega(std::string("-TEMP=") + cola);
    case 'C':
        return largo == 2 ? agrega("-COMMENT=ADD") : OPCION_ILEGAL;
    case 'c':
        return largo == 2 ? agrega("-COMMENT=ALL") : OPCION_ILEGAL;
    case 'd': case 'D':
        return largo == 2 ? comando("-DELETE") : OPCION_ILEGAL;
    case 'e': case 'E':
        switch (cola[0]) {   // only the character after the letter counts
        case 'x': return agrega("-MAXIMUM");
        case 'n': return agrega("-NORMAL");
        case 'f': return agrega("-FAST");
        case 's': return agrega("-SPEED");
        case '0': return agrega("-STORE");
        default:  return OPCION_ILEGAL;
        }
    case 'f': case 'F':
        return largo == 2 ? comando("-ADD=FRESHEN") : OPCION_ILEGAL;
    case 'h': case 'H':
        if (!std::strcmp(cola, "2")) return 2;
        if (!std::strcmp(cola, "3")) return 3;
        if (!std::strcmp(cola, "4")) return 4;
        return 1;
    case 'i': case 'I':
        if (largo > 3)
            return OPCION_ILEGAL;
        if (!*cola)
            return comando("-ADD=INCREMENTAL");
        return !std::strcmp(cola, "-") ? comando("-ADD=-INCREMENTAL") : OPCION_ILEGAL;
    case 'J':
        if (largo > 6 || !complemento_atributos("-MASK=", cola, "ahrs", "rhsa", palabra))
            return OPCION_ILEGAL;
        return agrega(palabra);
    case 'j':
        if (largo > 6 || !lista_atributos("-MASK=", cola, "ahrs", palabra))
            return OPCION_ILEGAL;
        return agrega(palabra);
    case 'k': case 'K':
        if (largo > 3)
            return OPCION_ILEGAL;
        if (!*cola)
            return agrega("-ZIPDATE=RETAIN");
        return !std::strcmp(cola, "-") ? agrega("-ZIPDATE=NONE") : OPCION_ILEGAL;
    case 'l': case 'L':
        return largo <= 2 ? comando("-LICENSE") : OPCION_ILEGAL;
    case 'm': case 'M':
        if (largo > 3)
            return OPCION_ILEGAL;
        if (!*cola)
            return agrega("-MOVE");
        if (!std::strcmp(cola, "u")) {
            agrega("-MOVE");
            return comando("-ADD=UPDATE");
        }
        if (!std::strcmp(cola, "f")) {
            agrega("-MOVE");
            return comando("-ADD=FRESHEN");
        }
        return OPCION_ILEGAL;
    case 'o': case 'O':
        if (largo > 3)
            return OPCION_ILEGAL;
        if (!*cola)
            return agrega("-ZIPDATE=OLDEST");
        return !std::strcmp(cola, "-") ? agrega("-ZIPDATE=NONE") : OPCION_ILEGAL;
    case 'P':
        if (largo > 3)
            return OPCION_ILEGAL;
        if (!*cola)
            return agrega("-PATH=SPECIFY");
        return !std::strcmp(cola, "-") ? agrega("-PATH=NONE") : OPCION_ILEGAL;
    case 'r': case 'R':
        if (largo > 3)
            return OPCION_ILEGAL;
        if (!*cola)
            return agrega("-RECURSE");
        if (!std::strcmp(cola, "-"))
            return agrega("--RECURSE");
        if (!std::strcmp(cola, "P"))
            return agrega("-DIRECTORIES=SPECIFY");
        if (!std::strcmp(cola, "p"))
            return agrega("-DIRECTORIES=RELATIVE");
        return OPCION_ILEGAL;
    case 's': case 'S':
        return agrega(palabra_clave(cola));
    case 'T':
        return agrega(std::string("-BEFORE=") + cola);
    case 't':
        return agrega(std::string("-AFTER=") + cola);
    case 'u': case 'U':
        return largo == 2 ? comando("-ADD=UPDATE") : OPCION_ILEGAL;
    case 'v': case 'V':
        palabra = "-VIEW=NORMAL";
        if (!lee_orden(cola, &palabra, lista))
            return OPCION_ILEGAL;
        return comando(palabra.c_str());
    case 'W':
        if (largo > 5 || !complemento_atributos("-ATTRIBUTES=", cola, "ahs", "hsa", palabra))
            return OPCION_ILEGAL;
        return agrega(palabra);
    case 'w':
        if (largo > 5 || !lista_atributos("-ATTRIBUTES=", cola, "ahs", palabra))
            return OPCION_ILEGAL;
        return agrega(palabra);
    case 'x': case 'X':
        return agrega(std::string("-EXCLUDE=") + cola);
    case 'z': case 'Z':
        return largo == 2 ? agrega("-HEADER") : OPCION_ILEGAL;
    default:
        return OPCION_ILEGAL;
    }
}
