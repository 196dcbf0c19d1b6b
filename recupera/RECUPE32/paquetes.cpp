// recupera: list files, diagnostics listings and the archive password of the packages.
#include "paquetes.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "corre.h"
#include "estado.h"
#include "zolmet32.h"

static const char* const INCLUDE[] = {
    "art.*", "cost.*", "mods.*", "*.ca?", "*.jnv", "*.rin", "config.dta", "*.txt", "rela.*", "*.bat", "*.cmd",
    "prov*.dta", "prov*.idx", "*.ven", "*.rve", "*.ff?", "*.cfg", "*.fol", "fol*.*", "userqv*.*", "ven*.dta",
    "ven*.dtr", "cliente.dta", "*.cue", "*.cr", "*.frm", "qvcore.rec", "unid.*", "c:\\config.sys",
    "c:\\autoexec.bat",
};
static const char* const EXCLUDE[] = {
    "*.exe", "*.o*", "*.log", "*.wks", "*.ima", "*.bak", "*.zip", "*.dll", "*.msi", "tel*.*", "qvdomi.rec",
    "*.scr", "*.sys", "*.sym", "*.lst", "*.s__", "c0*.txt", "*.tmp", "*.ima", "*.com", "*.kao", "*.ca!",
    "*.fon", "*.hlp", "nuevo.txt", "instala.txt", "c0*.txt", "*.ne?", "!!LCD!!", "*.dxx", "tmp*",
};
static const char* const INCLUDEL[] = {
    "qv*.log", "corte*.log", "enviox.log", "error.log", "audit.log", "visita.log", "qv.dir", "extrep.rpt",
    "version.txt", "crit*.log", "crash.htm", "info*.log",
};

static const char SECCION_CLAVE[] = "Paquetes";

/// Writes `lineas` (and `ultima` when given) one per line into `nombre`.
template <size_t N>
static void escribe_lista(const char* nombre, const char* const (&lineas)[N], const char* ultima = nullptr)
{
    FILE* f = fopen(nombre, "wt");
    if (!f)
        return;
    for (const char* l : lineas)
        fprintf(f, "%s\n", l);
    if (ultima)
        fprintf(f, "%s\n", ultima);
    fclose(f);
}

void escribe_include_lst()
{
    const std::string ini = std::string(dir_windows) + "qv.ini";
    escribe_lista("include.lst", INCLUDE, ini.c_str());
}

void escribe_exclude_lst()
{
    escribe_lista("exclude.lst", EXCLUDE);
}

void escribe_includel_lst()
{
    escribe_lista("includel.lst", INCLUDEL);
}

/// The second piece of `linea` split at blanks and slashes (empty pieces skipped), or null.
static const char* segunda_pieza(char* linea)
{
    static const char SEPARA[] = " /";
    char* p = linea + strspn(linea, SEPARA);
    if (!*p)
        return nullptr;
    p += strcspn(p, SEPARA);
    p += strspn(p, SEPARA);
    if (!*p)
        return nullptr;
    p[strcspn(p, SEPARA)] = '\0';
    return p;
}

bool windows_95_o_mayor()
{
    FILE* f = fopen("version.txt", "rt");
    if (!f)
        return false;
    bool resultado = false;
    char linea[100];
    while (fgets(linea, sizeof linea, f)) {
        if (!strstr(linea, "Windows"))
            continue;
        if (const char* segunda = segunda_pieza(linea))
            resultado = atof(segunda) >= 3.95;
    }
    fclose(f);
    return resultado;
}

void lista_diagnostico()
{
    if (windows_95_o_mayor())
        corre_comando("extrep /v > extrep.rpt");
    corre_comando("dir /ogen /s > qv.dir");
    corre_comando("dir \\trash\\* /ogen /s >> qv.dir");
    if (dir_programa_distinto) {
        // Quoted: a directory such as "C:\\R&D Pos" must neither split nor run anything.
        const std::string linea = std::string("dir \"") + dir_programa + "\" /ogen /s >> qv.dir";
        corre_comando(linea.c_str());
    }
    corre_comando("dir %SYSTEMROOT%\\memory.dmp >> qv.dir");
    corre_comando("dir %SYSTEMROOT%\\minidump /od >> qv.dir");
    corre_comando("dir %LOCALAPPDATA%\\crashdumps /od >> qv.dir");
}

const char* clave_paquete()
{
    static char clave[100] = "";
    if (!clave[0])
        snprintf(clave, sizeof clave, "%c%i%c%i", GetRegInt(SECCION_CLAVE, "ClaveLetra1", 'Z'),
                 GetRegInt(SECCION_CLAVE, "ClaveNumero1", 1987), GetRegInt(SECCION_CLAVE, "ClaveLetra2", 'M'),
                 GetRegInt(SECCION_CLAVE, "ClaveNumero2", 4410));
    return clave;
}
