// recupera: package names, the archiver's list files, the diagnostics listings and the copy of the
// maker's journal.
#include "listas_paquete.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <windows.h>
#include "archivos.h"
#include "carpetas.h"
#include "corre.h"
#include "estado.h"
#include "fecha_empacada.h"
#include "qvkrnl32.h"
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

std::string nombre_paquete()
{
    // The zero passed as the time leaves only the date to matter. A station name starting "A1" on
    // 5 March 2024 gives "A1240305". Two packages of one kind on the same day therefore share a
    // name.
    const fecha_hora hoy = desempaca(getdate(), 0);
    char nombre[16];
    snprintf(nombre, sizeof nombre, "%c%c%02i%02i%02i", nombre_estacion[0], nombre_estacion[1], hoy.anio % 100,
             hoy.mes, hoy.dia);
    return nombre;
}

std::string archivo_paquete(const char* ext)
{
    // With "zid" that is "zip\A1240305.zid."; Windows drops a trailing dot when it opens a path,
    // so existence checks and deletions with this name reach the file without it.
    return std::string("zip\\") + nombre_paquete() + "." + ext + ".";
}

/// Writes `lineas` (and `ultima` when given) one per line into `nombre`; false when it could not.
template <size_t N>
static bool escribe_lista(const char* nombre, const char* const (&lineas)[N], const char* ultima = nullptr)
{
    // N is deduced from the array, so a pattern can be added to a list without touching a count.
    std::string texto;
    for (const char* l : lineas)
        texto += std::string(l) + "\r\n";
    if (ultima)
        texto += std::string(ultima) + "\r\n";
    return arch().escribe(nombre, texto.data(), static_cast<DWORD>(texto.size())) != 0;
}

bool escribe_include_lst()
{
    // This line is added at run time because the Windows directory differs between machines;
    // dir_windows must already end in a backslash.
    const std::string ini = std::string(dir_windows) + "qv.ini";
    return escribe_lista("include.lst", INCLUDE, ini.c_str());
}

bool escribe_exclude_lst()
{
    return escribe_lista("exclude.lst", EXCLUDE);
}

bool escribe_includel_lst()
{
    return escribe_lista("includel.lst", INCLUDEL);
}

/// The second piece of `linea` split at blanks and slashes (empty pieces skipped), or null.
static const char* segunda_pieza(char* linea)
{
    // Cuts the piece inside the caller's buffer, so the result lives only as long as that buffer.
    // "Windows 4.10/2222" gives "4.10"; a line with a single piece gives null.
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
        // Each later match overwrites the result, so the last one decides. A second piece that is
        // not a number reads as 0 and gives false.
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
    // This first listing must keep its single ">": it starts qv.dir afresh, and those after it
    // append.
    corre_comando("dir /ogen /s > qv.dir");
    corre_comando("dir \\trash\\* /ogen /s >> qv.dir");
    if (dir_programa_distinto) {
        // Quoted: a directory such as "C:\\R&D Pos" must neither split nor run anything.
        corre_comando(arma_linea("dir %q /ogen /s >> qv.dir", {dir_programa}));
    }
    corre_comando("dir %SYSTEMROOT%\\memory.dmp >> qv.dir");
    corre_comando("dir %SYSTEMROOT%\\minidump /od >> qv.dir");
    corre_comando("dir %LOCALAPPDATA%\\crashdumps /od >> qv.dir");
}

long long tamano_arbol(const char* directorio)
{
    std::string base = directorio;
    if (base.empty() || base.back() != '\\')
        base += '\\';
    long long total = 0;
    // A junction or link is listed as an entry, not walked: a loop of them would never end.
    recorre_entradas(base + "*.*", [&](const WIN32_FIND_DATAA& d) {
        const std::string nombre = base + d.cFileName;
        // The dot test keeps "." and ".." from being walked, which would recurse without end.
        if (es_subcarpeta(d) && d.cFileName[0] != '.') {
            total += tamano_arbol(nombre.c_str());
        } else {
            printf("%s\n", nombre.c_str());
            // Folders and links are printed but add no bytes, so a tree holding only empty folders
            // totals 0, which trabajo_zip_consultoria takes as nothing to pack.
            if (!es_carpeta(d))
                total += static_cast<long long>(tamano_de(d));
        }
    }, CON_PUNTOS);
    return total;
}

void copia_diario_qv()
{
    // The suffix names an NTFS alternate stream of the same file, whose content the plain size of
    // 0 does not count.
    std::string diario = bname();
    if (GetFileSize(diario.c_str()) == 0)
        diario += ":SummaryInformationA";
    CopyFileAndDate(diario.c_str(), "QV100.LOG");
}
