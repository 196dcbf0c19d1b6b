// unzapak: the archive-extraction options of the DOS edition, the words ZAPAKC receives for
// them, the exit-code map and the texts of this program (those both write are in tablas.h).
#include <cstring>
#include "tablas.h"

// Turns one command-line argument at a time into words for ZAPAKC, and turns ZAPAKC's exit code
// back into a number of this program. The UNZAPAK record ties the two directions together with the
// texts, and corre_en_consola accepts it as its traductor. Each argument is split by lee_opcion;
// from there opcion_unzapak either puts words in the shared lista_args or gives back OPCION_ILEGAL
// or a help screen number. That number is also the position of the screen in TEXTOS, so the two
// have to change together.
static const char BANNER[] =
    "UNZAPAK(R) 4.00 FAST! Command Translation Utility for Windows\n"
    "Copyright (C) 1989-2001 ZAPAK Software Inc.  All Rights Reserved.\n"
    "UNZAPAK(R) is a registered trademark of ZAPAK Software Inc.\n"
    "\n";

static const char PANTALLA1[] =
    "Usage:  UNZAPAK [options] zipfile [@list] [files...]\n"
    "\n"
    "  -c[m]              Extract files to the Console [with More]\n"
    "  -d                 Restore/create the directory structure stored in the zipfile\n"
    "  -e[c|d|e|n|p|r|s]  Extract files sorted by Crc, Date, Extension, Name,\n"
    "                       Percentage, Reverse or Size\n"
    "  -f                 Freshen files in the destination directory\n"
    "  -j|J<a,h,r,s>      Mask|don't mask Hidden/System/Read-only files (default = jhrs)\n"
    "  -n                 Extract only newer files\n"
    "  -o                 Overwrite existing files\n"
    "  -p[a/b][c][#]      Extract to printer [Asc/Bin mode][Com port][port #]\n"
    "  -s[pwd]            Decrypt with password (asked for when none is given)\n"
    "  -t                 Test the zipfile's integrity\n"
    "  -v[b][r][m][t]     View zipfile Brief, Reverse, More (paged), Technical\n"
    "    [c,d,e,n,o,p,s]    sorted by Crc, Date, Extension, Name, natural Order\n"
    "                       (default), Percentage or Size\n"
    "  -x<filespec>       Exclude file(s) from extraction\n"
    "  -$                 Restore the volume label on the destination drive\n"
    "  -@listfile         Generate list file\n"
    "\n"
    "Press 2 for Utility notes, or any other key to quit help.\n";

static const char PANTALLA2[] =
    "\n"
    "The following UNZAPAK for DOS options are not available via the UNZAPAK\n"
    "Command Translation Utility\n"
    "\n"
    "  -q\n\n  -Q\n\n  -3\n\n  -^\n\n  -+\n\n  --\n\n  -)\n\n"
    "Press 1 for basic options, or any other key to quit help.\n";

// Filled by position: exchanging two of the messages would still compile and show the wrong text.
// The screens start with a null so that screen 1 sits at index 1; the unused places 3 and 4 stay
// null.
static const textos_traductor TEXTOS = {
    BANNER,
    "UNZAPAK: (E4) Unknown or illegal option %s. UNZAPAK -h for help",
    "UNZAPAK: Error finding ZAPAKC.EXE, make sure it is in the current directory",
    "UNZAPAK: Error Argument list too long",
    "UNZAPAK: Insufficient memory to launch ZAPAKC.EXE",
    NO_EJECUTADO,
    {nullptr, PANTALLA1, PANTALLA2, nullptr, nullptr},
    CIERRE_AYUDA,
};

// Both functions are defined further down, so their declarations have to come from the included
// header.
const traductor UNZAPAK = {"-EXTRACT", false, opcion_unzapak, salida_unzapak, &TEXTOS};

int salida_unzapak(unsigned long codigo)
{
    // Must precede the switch: an exception status such as 0xC0000005 matches no case there and
    // would leave as 0.
    if (fin_por_excepcion(codigo))
        return 9;    // as a damaged archive (ZAPAKC's 12 and 13): nothing was surely restored
    // Left and right are different scales: ZAPAKC's 9 leaves as 11, while a 9 from this function
    // stands for ZAPAKC's 12 or 13.
    switch (codigo) {
    case 9:           return 11;
    case 11:          return 50;
    case 12: case 13: return 9;
    // Codes 100 to 108 share the 4; a code with no case of its own, such as 10, becomes 0.
    default:          return codigo >= 100 && codigo <= 108 ? 4 : 0;
    }
}

/// The printer option: "-p" and at most three letters (port digit, COM, text or binary mode).
static int opcion_impresora(const char* cola, lista_args& lista)
{
    // LPT and 1 are the defaults, so a bare -p gives -PRINT=LPT1. The letters may come in either
    // order: -pc2 and -p2c both give -PRINT=COM2.
    const char* puerto = "LPT";
    char digito = '1';
    for (const char* l = cola; *l; ++l) {
        switch (*l) {
        // A later digit replaces an earlier one: -p12 prints to LPT2.
        case '1': case '2': case '3': case '4': digito = *l; break;
        case 'c': case 'C': puerto = "COM"; break;
        // The mode letters are accepted, but leave no trace in the word sent on.
        case 'a': case 'b': case 'A': case 'B': break;
        default: return OPCION_ILEGAL;
        }
    }
    // Reached only when every letter was valid, so a rejected option adds no word here.
    lista.palabras.push_back(std::string("-PRINT=") + puerto + digito);
    return OPCION_APLICADA;
}

// Returns OPCION_ILEGAL, a help screen number, or the result of applying the option. Words that
// choose the operation, such as -TEST, go through o.comando; modifiers such as -OVERWRITE=ALL go
// through o.agrega. A largo of 2 means the dash and the letter with nothing behind them.
int opcion_unzapak(const char* argumento, lista_args& lista)
{
    const opcion_leida o = lee_opcion(argumento, lista);
    std::string palabra;

    switch (o.letra) {
    case '$':
        return o.agrega(std::string("-VOLUME=") + o.cola);
    case '@':
        return o.comando("-LISTFILE=" + std::string(o.cola));
    case 'c': case 'C':
        if (o.largo > 3)
            return OPCION_ILEGAL;
        if (!*o.cola)
            return o.agrega("-CONSOLE");
        // Checked before the first word is added, so -cx leaves no lone -CONSOLE behind; -cm adds
        // two words.
        if (*o.cola != 'm' && *o.cola != 'M')
            return OPCION_ILEGAL;
        o.agrega("-CONSOLE");
        return o.agrega("-MORE");
    case 'd': case 'D':
        return o.largo == 2 ? o.agrega("-DIRECTORIES") : OPCION_ILEGAL;
    case 'e': case 'E':
        // Sorting has no word of its own to build on, hence the null where -v passes its view
        // word.
        return lee_orden(o.cola, nullptr, lista) ? OPCION_APLICADA : OPCION_ILEGAL;
    case 'f': case 'F':
        return o.largo == 2 ? o.comando("-EXTRACT=FRESHEN") : OPCION_ILEGAL;
    case 'h': case 'H':
        // Only an exact 2 opens the second screen; -h, -h1 and -h3 all show the first.
        return !std::strcmp(o.cola, "2") ? 2 : 1;
    case 'J':
        // Case matters for this letter, unlike most others here. Six characters are the dash, the
        // letter and one place for each of the four attributes.
        if (o.largo > 6 || !complemento_atributos("-MASK=", o.cola, "ahrs", "rhsa", palabra))
            return OPCION_ILEGAL;
        return o.agrega(palabra);
    case 'j':
        if (o.largo > 6 || !lista_atributos("-MASK=", o.cola, "ahrs", palabra))
            return OPCION_ILEGAL;
        return o.agrega(palabra);
    case 'l': case 'L':
        return o.largo <= 2 ? o.comando("-LICENSE") : OPCION_ILEGAL;
    case 'n': case 'N':
        return o.largo <= 2 ? o.comando("-EXTRACT=UPDATE") : OPCION_ILEGAL;
    case 'o': case 'O':
        if (o.largo > 3)
            return OPCION_ILEGAL;
        if (!*o.cola)
            return o.agrega("-OVERWRITE=ALL");
        return !std::strcmp(o.cola, "-") ? o.agrega("-OVERWRITE=NEVER") : OPCION_ILEGAL;
    case 'p': case 'P':
        return o.largo <= 5 ? opcion_impresora(o.cola, lista) : OPCION_ILEGAL;
    case 's': case 'S':
        return o.agrega(palabra_clave(o.cola));
    case 't': case 'T':
        return o.largo <= 2 ? o.comando("-TEST") : OPCION_ILEGAL;
    case 'v': case 'V':
        palabra = "-VIEW=NORMAL";
        // The word is handed over by address, so it is sent only after lee_orden has accepted the
        // tail.
        if (!lee_orden(o.cola, &palabra, lista))
            return OPCION_ILEGAL;
        return o.comando(palabra);
    case 'x': case 'X':
        return o.agrega(std::string("-EXCLUDE=") + o.cola);
    default:
        return OPCION_ILEGAL;
    }
}
