// recupera: archive packages.
//
// Every package is rebuilt from nothing in "zip" under today's name: its file is deleted, the
// archiver builds it through zapak in the installation directory, and the one check is whether
// the file exists afterwards. Live databases go in as consistent snapshots (stem.REC) that are
// removed again once the archiver is done. Every archiver command line is journaled to
// "zapak.log" without its password; the manifest is the package's own listing, added under
// password. Last, every package is proven (prueba_paquete.h): it gets its checksum list and is
// read back; a package that fails its proof counts as failed and stays for inspection.
#include "paquetes.h"
#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <direct.h>
#include <io.h>
#include "consola.h"
#include "corre.h"
#include "estado.h"
#include "fecha_empacada.h"
#include "prueba_paquete.h"
#include "qvdb.h"
#include "qvkrnl32.h"
#include "recursos.h"
#include "subida.h"
#include "trabajos.h"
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

// Texts.
static const char VERIFICAR[] = "Verificar";
static const char ANTIVIRUS[] = "No se pudo grabar correctamente el respaldo.\n"
                                "Probablemente es problema causado por antivirus.\n\n";
static const char CIERRA_AVISO[] = "Para respaldar hay que cerrar QVCORE.\nAl salir de recupera se va a volver a abrir\n"
                                   "Presione cualquier tecla para continuar...\n";
static const char CIERRA_PREGUNTA[] = "¿ CERRAR QVCORE ?";
static const char ESPERANDO[] = "Esperando a que cierre QVCORE...\n";
static const char SIN_CLIENTES[] = "No hay datos de clientes";
static const char CONSULT_AVISO[] = "\n\nSe van a respaldar y *BORRAR* los archivos del subdirectorio CONSULT\n"
                                    "Presione cualquier tecla para continuar\n";
static const char CONSULT_TOTAL[] = "\nTOTAL = %lli bytes\nPresione cualquier tecla para continuar\n";
static const char CONSULT_NADA[] = "No hay nada que respaldar!\n";
static const char CONSULT_GRANDE[] = "Solo se pueden respaldar 10MB\n";
static const char CONSULT_QUEDAN[] = "Los archivos de CONSULT se quedan donde estaban: %s no paso la prueba\n";
static const char CONSULT_NO_BORRADO[] = "No se borro %s: cambio despues de empacarlo o no se pudo borrar\n";


static const char ERROR_DATOS[] = "Error al generar ZIP datos\n";
static const char LINEA_DATOS[] = "Generar ZIP datos ERROR!";
static const char ERROR_LOGS[] = "Error al generar ZIP logs\n";
static const char LINEA_LOGS[] = "Generar ZIP logs ERROR!";
static const char ERROR_MINIMO[] = "Error al generar ZIP minimo\n";
static const char LINEA_MINIMO[] = "Generar ZIP minimo ERROR!";
static const char ERROR_CLIENTES[] = "Error al generar ZIP clientes\n";
static const char LINEA_CLIENTES[] = "Generar ZIP clientes ERROR!";
static const char ERROR_CONSULTORIA[] = "Error al generar ZIP consultoria\n";
static const char LINEA_CONSULTORIA[] = "Generar ZIP consultoria ERROR!";

static const char DIARIO_ARCHIVADOR[] = "zapak.log";
static const char CLASE_QVCORE[] = "QvCoreWClass";
static const char BASE_CORE[] = "qvcore.dta";
static const char BASE_DOMI[] = "qvdomi.dta";
static const long long CONSULT_MAXIMO = 10485760;   // 10 MiB, itself allowed

// ---------------------------------------------------------------------------------------------
// Names, lists, listings, password

std::string nombre_paquete()
{
    const fecha_hora hoy = desempaca(getdate(), 0);
    char nombre[16];
    snprintf(nombre, sizeof nombre, "%c%c%02i%02i%02i", nombre_estacion[0], nombre_estacion[1], hoy.anio % 100,
             hoy.mes, hoy.dia);
    return nombre;
}

std::string archivo_paquete(const char* ext)
{
    return std::string("zip\\") + nombre_paquete() + "." + ext + ".";
}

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
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA((base + "*.*").c_str(), &d);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    long long total = 0;
    do {
        const std::string nombre = base + d.cFileName;
        if ((d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && d.cFileName[0] != '.') {
            total += tamano_arbol(nombre.c_str());
        } else {
            printf("%s\n", nombre.c_str());
            if (!(d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                total += static_cast<long long>(d.nFileSizeHigh) << 32 | d.nFileSizeLow;
        }
    } while (FindNextFileA(h, &d));
    FindClose(h);
    return total;
}

// ---------------------------------------------------------------------------------------------
// Steps shared by the packages

int zip_anotado(const linea_cmd& linea)
{
    if (linea.vale())
        bitacora_arch(DIARIO_ARCHIVADOR, "%s", sin_clave(linea.texto().c_str()).c_str());
    return corre_comando(linea);
}

int zip_anotado(orden_fija linea)
{
    bitacora_arch(DIARIO_ARCHIVADOR, "%s", sin_clave(linea.texto).c_str());
    return corre_comando(linea);
}

/// zip_anotado of the line arma_linea makes of `formato` and `nombres`.
static int zip_anotadof(const char* formato, const std::vector<std::string_view>& nombres)
{
    return zip_anotado(arma_linea(formato, nombres));
}

void agrega_manifiesto(const std::string& paquete, const char* clave)
{
    DeleteFileA("manifest.txt");
    const bool listado_bien = corre_comando(arma_linea("unzapak /v %s > MANIFEST.TXT", {paquete})) == 0;
    const bool agregado_bien = zip_anotadof("zapak %s manifest.txt -s%q", {paquete, clave}) == 0;
    DeleteFileA("manifest.txt");
    if (!listado_bien || !agregado_bien) {
        fputs(ANTIVIRUS, stdout);
        plat().tecla();
    }
}

bool cierra_qvcore()
{
    if (qvcore_cerrado || !FindWindowA(CLASE_QVCORE, NULL))
        return true;
    fputs(CIERRA_AVISO, stdout);
    plat().tecla();
    if (!confirma(VERIFICAR, CIERRA_PREGUNTA))
        return false;
    sistema("QVCORE /U");
    do {
        fputs(ESPERANDO, stdout);
        fflush(stdout);
        Sleep(1000);
    } while (FindWindowA(CLASE_QVCORE, NULL));
    qvcore_cerrado = true;
    return true;
}

bool con_qvcore_cerrado(fin_comando& fin)
{
    if (!cierra_qvcore()) {
        fin.anota = false;
        return false;
    }
    ir_a_instalacion();
    return true;
}

void borra_rec(const char* nombre)
{
    std::string copia, viva;
    nombres_rec(nombre, copia, viva);
    DeleteFileA(copia.c_str());
    DeleteFileA(ruta_diario(copia).c_str());
}

static bool existe(const std::string& ruta)
{
    return _access(ruta.c_str(), 0) == 0;
}

/// A package's error: "Error al generar <kind>\n" on the console, "<journal> ERROR!" as the
/// command's journal line.
static void falla_paquete(fin_comando& fin, const char* mensaje, const char* linea)
{
    fputs(mensaje, stdout);
    fin.otra_linea = linea;
}

/// The password into `clave`, before a package's first step: without it (a setting unusable, said
/// by clave_paquete) the package fails at once and no archiver command runs.
static bool con_clave(fin_comando& fin, std::string& clave, const char* mensaje, const char* linea)
{
    clave = clave_paquete();
    if (!clave.empty())
        return true;
    falla_paquete(fin, mensaje, linea);
    return false;
}

/// The program's own batch and form files, when the program lies outside the installation.
static void agrega_dir_programa(const std::string& paquete)
{
    if (!dir_programa_distinto)
        return;
    zip_anotadof("zapak -rP %s %q", {paquete, std::string(dir_programa) + "\\*.bat"});
    zip_anotadof("zapak -rP %s %q", {paquete, std::string(dir_programa) + "\\*.frm"});
}

/// The proof of a package just made: when it fails, the package counts as failed (its journal
/// line `linea`) and stays for inspection.
static void prueba_o_falla(fin_comando& fin, const std::string& paquete, const std::string& clave, const char* linea)
{
    if (!prueba_paquete_nuevo(paquete, clave.c_str()))
        fin.otra_linea = linea;
}

static const char ESPERA_TURNO[] = "Esperando a que termine otro paquete de esta instalacion...\n";

/// The turn to make packages in the current installation: a named mutex per directory, held
/// from construction to destruction. Waited for with a console line; a killed holder frees it.
struct turno_paquetes {
    HANDLE mutex;
    turno_paquetes()
    {
        ir_a_instalacion();
        char dir[MAX_PATH + 1] = "";
        GetCurrentDirectoryA(sizeof dir, dir);
        std::string nombre = std::string("recupera paquetes ") + dir;
        for (char& c : nombre)
            c = c == '\\' ? '/' : static_cast<char>(toupper(static_cast<unsigned char>(c)));
        mutex = CreateMutexA(NULL, FALSE, ("Global\\" + nombre).c_str());
        if (!mutex)   // no right to the global namespace: the session's
            mutex = CreateMutexA(NULL, FALSE, nombre.c_str());
        if (mutex && WaitForSingleObject(mutex, 0) == WAIT_TIMEOUT) {
            fputs(ESPERA_TURNO, stdout);
            fflush(stdout);
            WaitForSingleObject(mutex, INFINITE);
        }
    }
    ~turno_paquetes()
    {
        if (mutex) {
            ReleaseMutex(mutex);
            CloseHandle(mutex);
        }
    }
};

// ---------------------------------------------------------------------------------------------
// The five kinds

void trabajo_zip_datos(estado_menu&, fin_comando& fin)
{
    std::string clave;
    if (!con_clave(fin, clave, ERROR_DATOS, LINEA_DATOS))
        return;
    turno_paquetes turno;
    if (!con_qvcore_cerrado(fin))
        return;
    const std::string paquete = archivo_paquete("zid");
    escribe_exclude_lst();
    fputs("\n", stdout);
    _mkdir("ZIP");
    instantaneas copias{BASE_CORE, BASE_DOMI};
    DeleteFileA(paquete.c_str());
    static const char LINEA[] = "zapak /P %s *.* c:\\autoexec.bat c:\\config.sys %s -x@exclude.lst";
    const std::string con_x = std::string(LINEA) + " -x*.";
    const std::string ini = std::string(dir_windows) + "qv.ini";
    zip_anotadof(con_x.c_str(), {paquete, ini});
    if (!existe(paquete))
        zip_anotadof(LINEA, {paquete, ini});
    copias.borra();
    if (!existe(paquete))
        return falla_paquete(fin, ERROR_DATOS, LINEA_DATOS);
    zip_anotado("zapak /P zip\\contrare contrare\\*.*");
    zip_anotado("zapak /P zip\\recetas recetas\\*.*");
    zip_anotado("zapak /rP zip\\terms terms\\*.* -x*.exe -x*.eee");
    zip_anotadof("zapak %s /m zip\\terms.zip zip\\contrare.zip zip\\recetas.zip", {paquete});
    agrega_dir_programa(paquete);
    zip_anotadof("zapak %s \\config.sys", {paquete});
    agrega_manifiesto(paquete, clave.c_str());
    prueba_o_falla(fin, paquete, clave, LINEA_DATOS);
}

void trabajo_zip_logs(estado_menu&, fin_comando& fin)
{
    std::string clave;
    if (!con_clave(fin, clave, ERROR_LOGS, LINEA_LOGS))
        return;
    turno_paquetes turno;
    ir_a_instalacion();
    const std::string paquete = archivo_paquete("zil");
    DeleteFileA(paquete.c_str());
    copia_diario_qv();
    lista_diagnostico();
    fputs("\n", stdout);
    _mkdir("ZIP");
    zip_anotadof("zapak %s *.log -xqv.log -xcorte.log -xqv100.log -xconsole.log", {paquete});
    if (!existe(paquete))
        return falla_paquete(fin, ERROR_LOGS, LINEA_LOGS);
    zip_anotadof("zapak %s version.txt qv.dir extrep.rpt crash.htm *.cfg  c:\\autoexec.bat c:\\config.sys %s",
                 {paquete, std::string(dir_windows) + "qv.ini"});
    zip_anotadof("zapak %s /rp qv.log corte.log error.log", {paquete});
    zip_anotadof("zapak %s qv100.log -s%q", {paquete, clave});
    agrega_manifiesto(paquete, clave.c_str());
    DeleteFileA("QV.DIR");
    DeleteFileA("QV100.LOG");
    prueba_o_falla(fin, paquete, clave, LINEA_LOGS);
}

void trabajo_zip_minimo(estado_menu&, fin_comando& fin)
{
    std::string clave;
    if (!con_clave(fin, clave, ERROR_MINIMO, LINEA_MINIMO))
        return;
    turno_paquetes turno;
    if (!con_qvcore_cerrado(fin))
        return;
    const std::string paquete = archivo_paquete("zim");
    fputs("\n", stdout);
    _mkdir("ZIP");
    escribe_include_lst();
    escribe_exclude_lst();
    DeleteFileA(paquete.c_str());
    instantaneas copia{BASE_CORE};
    zip_anotadof("zapak %s @include.lst -x@exclude.lst -x*. -xprovpags.*", {paquete});
    if (!existe(paquete))
        zip_anotadof("zapak %s @include.lst -x@exclude.lst -xprovpags.*", {paquete});
    copia.borra();
    if (!existe(paquete))
        return falla_paquete(fin, ERROR_MINIMO, LINEA_MINIMO);
    zip_anotado("zapak /rP zip\\terms terms\\*.* -x*.exe -x*.eee");
    zip_anotadof("zapak %s /m zip\\terms.zip", {paquete});
    zip_anotadof("zapak %s \\config.sys", {paquete});
    agrega_dir_programa(paquete);
    agrega_manifiesto(paquete, clave.c_str());
    prueba_o_falla(fin, paquete, clave, LINEA_MINIMO);
}

void trabajo_zip_clientes(estado_menu&, fin_comando& fin)
{
    std::string clave;
    if (!con_clave(fin, clave, ERROR_CLIENTES, LINEA_CLIENTES))
        return;
    turno_paquetes turno;
    if (!con_qvcore_cerrado(fin))
        return;
    const std::string paquete = archivo_paquete("zic");
    DeleteFileA(paquete.c_str());
    instantaneas copia{BASE_DOMI};
    if (!existe("qvdomi.rec")) {
        bitacora("%s", SIN_CLIENTES);
        printf("%s\n", SIN_CLIENTES);
        return;
    }
    fputs("\n", stdout);
    _mkdir("ZIP");
    zip_anotadof("zapak %s qvdomi.rec version.txt", {paquete});
    copia.borra();   // the snapshot of live data does not stay behind
    if (!existe(paquete))
        return falla_paquete(fin, ERROR_CLIENTES, LINEA_CLIENTES);
    agrega_manifiesto(paquete, clave.c_str());
    prueba_o_falla(fin, paquete, clave, LINEA_CLIENTES);
}

/// A file of a tree as it was seen: its path, size and time of last write.
struct archivo_visto {
    std::string ruta;
    unsigned long long tamano;
    FILETIME escrito;
};

/// The files under `directorio`, with their sizes and times.
static std::vector<archivo_visto> archivos_de(const std::string& directorio)
{
    std::vector<archivo_visto> r;
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA((directorio + "\\*").c_str(), &d);
    if (h == INVALID_HANDLE_VALUE)
        return r;
    do {
        const std::string ruta = directorio + "\\" + d.cFileName;
        if (!(d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            r.push_back({ruta, static_cast<unsigned long long>(d.nFileSizeHigh) << 32 | d.nFileSizeLow, d.ftLastWriteTime});
        } else if (strcmp(d.cFileName, ".") != 0 && strcmp(d.cFileName, "..") != 0) {
            const std::vector<archivo_visto> debajo = archivos_de(ruta);
            r.insert(r.end(), debajo.begin(), debajo.end());
        }
    } while (FindNextFileA(h, &d));
    FindClose(h);
    return r;
}

/// Deletes the files of `vistos` that are still as they were seen (a file written since was
/// not packed as it is now: it stays, said), then the folders below `directorio` left empty.
static void borra_empacados(const std::string& directorio, const std::vector<archivo_visto>& vistos)
{
    for (const archivo_visto& a : vistos) {
        WIN32_FILE_ATTRIBUTE_DATA d;
        const bool igual = GetFileAttributesExA(a.ruta.c_str(), GetFileExInfoStandard, &d) &&
                           (static_cast<unsigned long long>(d.nFileSizeHigh) << 32 | d.nFileSizeLow) == a.tamano &&
                           CompareFileTime(&d.ftLastWriteTime, &a.escrito) == 0;
        if (!igual || !(SetFileAttributesA(a.ruta.c_str(), FILE_ATTRIBUTE_NORMAL), DeleteFileA(a.ruta.c_str())))
            printf(CONSULT_NO_BORRADO, a.ruta.c_str());
    }
    // The folders, deepest first; one that still holds something stays.
    std::vector<std::string> carpetas;
    for (const archivo_visto& a : vistos)
        for (size_t i = a.ruta.rfind('\\'); i != std::string::npos && i > directorio.size(); i = a.ruta.rfind('\\', i - 1))
            carpetas.push_back(a.ruta.substr(0, i));
    std::sort(carpetas.begin(), carpetas.end(), [](const std::string& x, const std::string& y) { return x.size() > y.size(); });
    for (const std::string& c : carpetas)
        RemoveDirectoryA(c.c_str());
}

void trabajo_zip_consultoria(estado_menu&, fin_comando& fin)
{
    std::string clave;
    if (!con_clave(fin, clave, ERROR_CONSULTORIA, LINEA_CONSULTORIA))
        return;
    turno_paquetes turno;
    ir_a_instalacion();
    fputs(CONSULT_AVISO, stdout);
    plat().tecla();
    const long long total = tamano_arbol("CONSULT");
    printf(CONSULT_TOTAL, total);
    plat().tecla();
    if (total == 0) {
        fputs(CONSULT_NADA, stdout);
        fin.otra_linea = "Generar ZIP consultoria NOK cero";
        return;
    }
    if (total > CONSULT_MAXIMO) {
        fputs(CONSULT_GRANDE, stdout);
        fin.otra_linea = "Generar ZIP consultoria NOK grande";
        return;
    }
    if (!confirma_fila(CMD_ZIP_CONSULTORIA)) {
        fin.anota = false;
        return;
    }
    const std::string paquete = archivo_paquete("zia");
    DeleteFileA(paquete.c_str());
    fputs("\n", stdout);
    _mkdir("ZIP");
    // The files are packed where they are and leave CONSULT only once the package holding them
    // passed its proof: a package that fails keeps every original in its place.
    const std::vector<archivo_visto> originales = archivos_de("CONSULT");
    zip_anotadof("zapak %s -rp consult\\*.*", {paquete});
    zip_anotadof("zapak %s version.txt", {paquete});
    if (!existe(paquete))
        return falla_paquete(fin, ERROR_CONSULTORIA, LINEA_CONSULTORIA);
    agrega_manifiesto(paquete, clave.c_str());
    prueba_o_falla(fin, paquete, clave, LINEA_CONSULTORIA);
    if (fin.otra_linea) {
        printf(CONSULT_QUEDAN, paquete.substr(0, paquete.size() - 1).c_str());   // without the archiver's dot
        return;
    }
    borra_empacados("CONSULT", originales);
}

// ---------------------------------------------------------------------------------------------
// The switches' packages

static const char NO_SE_GENERO[] = "No se genero %s: %s\n";
static const char TEMPORAL_LOGS[] = "LOGS_NVO.ZIP";
static const char TEMPORAL_DATS[] = "DATS_NVO.ZIP";
static const char NO_PROBADO_QUEDA[] = "no paso la prueba; queda %s para revisarlo";

void copia_diario_qv()
{
    std::string diario = bname();
    if (GetFileSize(diario.c_str()) == 0)
        diario += ":SummaryInformationA";
    CopyFileAndDate(diario.c_str(), "QV100.LOG");
}

/// Deletes the working files of a switch package (a killed run of its kind may have left them).
static void borra_de_trabajo(std::initializer_list<const char*> nombres)
{
    for (const char* n : nombres)
        DeleteFileA(n);
}

/// Puts the package built as `temporal` in the place of `paquete` when the archiver ended well
/// (`codigo` 0), wrote it and the proof (under `clave`) holds; otherwise says why and leaves the
/// previous package as it was. The working archive is removed, but for one that failed its
/// proof: that one stays for inspection (until the next run of its kind).
static bool instala_paquete(const char* temporal, const char* paquete, int codigo, const char* clave)
{
    char razon[100] = "";
    if (codigo != 0)
        snprintf(razon, sizeof razon, "el archivador termino con el codigo %i", codigo);
    else if (_access(temporal, 0) != 0)
        snprintf(razon, sizeof razon, "el archivador no escribio el archivo");
    else if (!prueba_paquete_nuevo(temporal, clave, paquete)) {
        snprintf(razon, sizeof razon, NO_PROBADO_QUEDA, temporal);
        printf(NO_SE_GENERO, paquete, razon);
        return false;
    } else if (!MoveFileExA(temporal, paquete, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        snprintf(razon, sizeof razon, "no se pudo reemplazar (error %lu)", GetLastError());
    if (!razon[0])
        return true;
    DeleteFileA(temporal);
    printf(NO_SE_GENERO, paquete, razon);
    return false;
}

bool opcion_z()
{
    turno_paquetes turno;
    const std::string clave = clave_paquete();
    if (clave.empty())
        return false;
    borra_de_trabajo({TEMPORAL_LOGS, "QV100.LOG", "includel.lst", "QV.DIR"});
    copia_diario_qv();
    lista_diagnostico();
    escribe_includel_lst();
    const int codigo = corre_comando(arma_linea("zapak %s @includel.lst -s%q", {TEMPORAL_LOGS, clave}));
    borra_de_trabajo({"includel.lst", "QV.DIR", "QV100.LOG"});
    return instala_paquete(TEMPORAL_LOGS, "LOGS.ZIP", codigo, clave.c_str());
}

bool opcion_p()
{
    turno_paquetes turno;
    borra_de_trabajo({TEMPORAL_DATS, "exclude.lst"});
    escribe_exclude_lst();
    // A snapshot of the live database found here is not this run's (a killed package left it):
    // this package, made without password, never takes it.
    const int codigo = corre_comando(arma_linea("zapak /P %s *.* contrare\\*.* recetas\\*.* c:\\autoexec.bat "
                                                "c:\\config.sys %s -x@exclude.lst -xqvcore.rec",
                                                {TEMPORAL_DATS, std::string(dir_windows) + "qv.ini"}));
    DeleteFileA("exclude.lst");
    return instala_paquete(TEMPORAL_DATS, "dats.zip", codigo, nullptr);   // made without password
}
