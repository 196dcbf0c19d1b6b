// zapak: the archive-creation options of the DOS edition, the words ZAPAKC receives for them,
// the exit-code map and the texts of this program (those both write are in tablas.h).
#include <cctype>
#include <cstring>
#include "tablas.h"

// Translates archive-creation arguments into ZAPAKC words and ZAPAKC's exit codes into those of
// this program. The ZAPAK record joins both functions and the texts for the shared core. For each
// argument, opcion_zapak has lee_opcion split it and then chooses by letter, leaving the span
// option to opcion_span, which writes straight into the same list. The result is an applied
// option, OPCION_ILEGAL or a help screen number from 1 to 4, which must agree with the order of
// the screens in TEXTOS.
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

// The order of the entries is that of the fields in textos_traductor, and the compiler won't
// notice two exchanged messages. Index 0 of the screens is null because screens are numbered from
// 1, as the -h option returns them.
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

// The -ADD given here is why a bare -a needs no word of its own in opcion_zapak.
const traductor ZAPAK = {"-ADD", true, opcion_zapak, salida_zapak, &TEXTOS};

int salida_zapak(unsigned long codigo)
{
    // Comes first because an exception status is a large number that would fall to the default
    // below and be reported as 0.
    if (fin_por_excepcion(codigo))
        return 13;   // as a damaged archive (ZAPAKC's 12): no backup was made
    // The numbers on the two sides must not be mixed up: ZAPAKC's 12 leaves as 13, while a 12 from
    // this function comes from ZAPAKC's 8, 9 or 10.
    switch (codigo) {
    case 7:                   return 1;
    case 8: case 9: case 10:  return 12;
    case 11:                  return 14;
    case 12:                  return 13;
    case 16:                  return 15;
    case 150:                 return 2;
    case 155:                 return 17;
    // Codes 100 to 108 are joined into 4. What is listed nowhere becomes 0, so a further ZAPAKC
    // code needs its own case to be told apart from 0.
    default:                  return codigo >= 100 && codigo <= 108 ? 4 : 0;
    }
}

static bool es_letra(char c)
{
    // isalpha is undefined for negative values other than EOF, and a plain char above 127 can be
    // negative; the cast keeps the argument in range.
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

/// The span option "-&" (whole argument at most 5 characters; sub-letters in lower case).
static int opcion_span(const char* cola, lista_args& lista)
{
    // A reference, so that the words land in the caller's list and not in a copy.
    auto& w = lista.palabras;
    // Null means that the character is no format letter, which lets the tests below both ask and
    // fetch the word in one step. Capitals give null too.
    auto palabra_span = [](char c) -> const char* {
        switch (c) {
        case 'f': return "-SPAN=QUICK";
        case 'u': return "-SPAN=FORMAT";
        case 'w': return "-SPAN=WIPE";
        default:  return nullptr;
        }
    };
    // For the drive c this builds -INCLUDE=c:\*.*, the whole drive from its root.
    auto incluye = [](char unidad) { return std::string("-INCLUDE=") + unidad + ":\\*.*"; };
    if (!cola[0]) {
        w.push_back("-SPAN");
        return OPCION_APLICADA;
    }
    // Form with the format first: f, u or w, then optionally s, then optionally a drive. For
    // example, -&fsa gives -SPAN=QUICK, -DIRECTORIES=FULL and -INCLUDE=a:\*.*.
    if (const char* span = palabra_span(cola[0])) {
        if (!cola[1]) {
            w.push_back(span);
            return OPCION_APLICADA;
        }
        // A drive is accepted only behind the s, so -&fa is illegal. The order of the tests
        // matters: cola[2] is read only once cola[1] is known to be s, and so not the end of the
        // string. Nothing has been added yet when this fails.
        if (cola[1] != 's' || (cola[2] && !es_letra(cola[2])))
            return OPCION_ILEGAL;
        w.push_back(span);
        w.push_back("-DIRECTORIES=FULL");
        if (cola[2])
            w.push_back(incluye(cola[2]));
        return OPCION_APLICADA;
    }
    // Form with the s first, which takes one more character at most: -&sfa is illegal although its
    // length passes the caller's limit.
    if (cola[0] != 's' || std::strlen(cola) > 2)
        return OPCION_ILEGAL;
    if (!cola[1]) {
        w.push_back("-DIRECTORIES=FULL");
        w.push_back("-SPAN");
        return OPCION_APLICADA;
    }
    // Tried before the drive, so a lower-case f, u or w after the s is a format and not a drive:
    // -&sf gives -SPAN=QUICK. A capital is not a format letter, so -&sF goes on to mean drive F.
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

// Either case is accepted for most letters, but C, J, T and W mean something else than c, j, t and
// w, so those cases must stay apart. Letters behind the first are compared exactly, mostly in
// lower case: -mu is valid and -MU is not. Words that choose the operation go through o.comando,
// modifiers through o.agrega.
int opcion_zapak(const char* argumento, lista_args& lista)
{
    const opcion_leida o = lee_opcion(argumento, lista);
    std::string palabra;

    switch (o.letra) {
    case '!':
        return o.largo == 2 ? o.agrega("-AUTHENTICITY") : OPCION_ILEGAL;
    case '$':
        return o.agrega(std::string("-VOLUME=") + o.cola);
    case '&':
        // Five characters leave three for the tail, enough for the longest form: format, s and
        // drive.
        return o.largo <= 5 ? opcion_span(o.cola, lista) : OPCION_ILEGAL;
    case '@':
        return o.comando("-LISTFILE=" + std::string(o.cola));
    case 'a': case 'A':
        if (o.largo > 3)
            return OPCION_ILEGAL;
        // Valid, yet adds nothing to the list.
        if (!*o.cola)
            return OPCION_APLICADA;
        if (!std::strcmp(o.cola, "+"))
            return o.comando("-ADD=ARCHIVE");
        if (!std::strcmp(o.cola, "c"))
            return o.agrega("-COMMENT=UPDATE");
        return OPCION_ILEGAL;
    case 'b': case 'B':
        return o.agrega(std::string("-TEMP=") + o.cola);
    case 'C':
        return o.largo == 2 ? o.agrega("-COMMENT=ADD") : OPCION_ILEGAL;
    case 'c':
        return o.largo == 2 ? o.agrega("-COMMENT=ALL") : OPCION_ILEGAL;
    case 'd': case 'D':
        return o.largo == 2 ? o.comando("-DELETE") : OPCION_ILEGAL;
    case 'e': case 'E':
        switch (o.cola[0]) {   // only the character after the letter counts
        case 'x': return o.agrega("-MAXIMUM");
        case 'n': return o.agrega("-NORMAL");
        case 'f': return o.agrega("-FAST");
        case 's': return o.agrega("-SPEED");
        case '0': return o.agrega("-STORE");
        // A bare -e ends here as well, since its first tail character is the end of the string.
        default:  return OPCION_ILEGAL;
        }
    case 'f': case 'F':
        return o.largo == 2 ? o.comando("-ADD=FRESHEN") : OPCION_ILEGAL;
    case 'h': case 'H':
        if (!std::strcmp(o.cola, "2")) return 2;
        if (!std::strcmp(o.cola, "3")) return 3;
        if (!std::strcmp(o.cola, "4")) return 4;
        // Whatever is not exactly 2, 3 or 4 falls back to the first screen, so -h, -h1 and -h22
        // are the same.
        return 1;
    case 'i': case 'I':
        if (o.largo > 3)
            return OPCION_ILEGAL;
        if (!*o.cola)
            return o.comando("-ADD=INCREMENTAL");
        // The minus moves inside the value: -i- becomes -ADD=-INCREMENTAL.
        return !std::strcmp(o.cola, "-") ? o.comando("-ADD=-INCREMENTAL") : OPCION_ILEGAL;
    case 'J':
        // The length is tested first, and palabra is used only if the helper accepts the tail. The
        // limit of 6 allows four attribute letters after the option letter.
        if (o.largo > 6 || !complemento_atributos("-MASK=", o.cola, "ahrs", "rhsa", palabra))
            return OPCION_ILEGAL;
        return o.agrega(palabra);
    case 'j':
        if (o.largo > 6 || !lista_atributos("-MASK=", o.cola, "ahrs", palabra))
            return OPCION_ILEGAL;
        return o.agrega(palabra);
    case 'k': case 'K':
        if (o.largo > 3)
            return OPCION_ILEGAL;
        if (!*o.cola)
            return o.agrega("-ZIPDATE=RETAIN");
        // -k- and -o- send the same word, -ZIPDATE=NONE.
        return !std::strcmp(o.cola, "-") ? o.agrega("-ZIPDATE=NONE") : OPCION_ILEGAL;
    case 'l': case 'L':
        return o.largo <= 2 ? o.comando("-LICENSE") : OPCION_ILEGAL;
    case 'm': case 'M':
        if (o.largo > 3)
            return OPCION_ILEGAL;
        if (!*o.cola)
            return o.agrega("-MOVE");
        if (!std::strcmp(o.cola, "u")) {
            // Two words of different kinds: -MOVE is a modifier and the update is the operation,
            // so each goes through its own call. The result returned is that of the second.
            o.agrega("-MOVE");
            return o.comando("-ADD=UPDATE");
        }
        if (!std::strcmp(o.cola, "f")) {
            o.agrega("-MOVE");
            return o.comando("-ADD=FRESHEN");
        }
        return OPCION_ILEGAL;
    case 'o': case 'O':
        if (o.largo > 3)
            return OPCION_ILEGAL;
        if (!*o.cola)
            return o.agrega("-ZIPDATE=OLDEST");
        return !std::strcmp(o.cola, "-") ? o.agrega("-ZIPDATE=NONE") : OPCION_ILEGAL;
    case 'P':
        if (o.largo > 3)
            return OPCION_ILEGAL;
        if (!*o.cola)
            return o.agrega("-PATH=SPECIFY");
        return !std::strcmp(o.cola, "-") ? o.agrega("-PATH=NONE") : OPCION_ILEGAL;
    case 'r': case 'R':
        if (o.largo > 3)
            return OPCION_ILEGAL;
        if (!*o.cola)
            return o.agrega("-RECURSE");
        // The leading dash is doubled on purpose of the syntax sent on: -r- gives --RECURSE,
        // against -RECURSE for a bare -r.
        if (!std::strcmp(o.cola, "-"))
            return o.agrega("--RECURSE");
        // The one tail where case selects the word: P stores paths as SPECIFY, p as RELATIVE.
        if (!std::strcmp(o.cola, "P"))
            return o.agrega("-DIRECTORIES=SPECIFY");
        if (!std::strcmp(o.cola, "p"))
            return o.agrega("-DIRECTORIES=RELATIVE");
        return OPCION_ILEGAL;
    case 's': case 'S':
        return o.agrega(palabra_clave(o.cola));
    case 'T':
        // The date is passed on as typed, without a check here; with no date the word ends at the
        // equals sign.
        return o.agrega(std::string("-BEFORE=") + o.cola);
    case 't':
        return o.agrega(std::string("-AFTER=") + o.cola);
    case 'u': case 'U':
        return o.largo == 2 ? o.comando("-ADD=UPDATE") : OPCION_ILEGAL;
    case 'v': case 'V':
        palabra = "-VIEW=NORMAL";
        // palabra holds the plain view beforehand and goes in by address; if the tail is refused,
        // the view word is not sent.
        if (!lee_orden(o.cola, &palabra, lista))
            return OPCION_ILEGAL;
        return o.comando(palabra);
    case 'W':
        // One character less than for the mask, because this table has three attributes: r is not
        // among them.
        if (o.largo > 5 || !complemento_atributos("-ATTRIBUTES=", o.cola, "ahs", "hsa", palabra))
            return OPCION_ILEGAL;
        return o.agrega(palabra);
    case 'w':
        if (o.largo > 5 || !lista_atributos("-ATTRIBUTES=", o.cola, "ahs", palabra))
            return OPCION_ILEGAL;
        return o.agrega(palabra);
    case 'x': case 'X':
        return o.agrega(std::string("-EXCLUDE=") + o.cola);
    case 'z': case 'Z':
        return o.largo == 2 ? o.agrega("-HEADER") : OPCION_ILEGAL;
    default:
        return OPCION_ILEGAL;
    }
}
