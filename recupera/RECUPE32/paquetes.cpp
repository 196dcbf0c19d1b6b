// recupera: the five package kinds of the menu.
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
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <direct.h>
#include <io.h>
#include "archivos.h"
#include "carpetas.h"
#include "consola.h"
#include "corre.h"
#include "estado.h"
#include "prueba_paquete.h"
#include "qvdb.h"
#include "qvkrnl32.h"
#include "recursos.h"
#include "subida.h"
#include "trabajos.h"
#include "zolmet32.h"

// Texts.
static const char SIN_CLIENTES[] = "No hay datos de clientes";
static const char CONSULT_AVISO[] = "\n\nSe van a respaldar y *BORRAR* los archivos del subdirectorio CONSULT\n"
                                    "Presione cualquier tecla para continuar\n";
static const char CONSULT_TOTAL[] = "\nTOTAL = %lli bytes\nPresione cualquier tecla para continuar\n";
static const char CONSULT_NADA[] = "No hay nada que respaldar!\n";
static const char CONSULT_GRANDE[] = "Solo se pueden respaldar 10MB\n";
static const char CONSULT_QUEDAN[] = "Los archivos de CONSULT se quedan donde estaban: %s no paso la prueba\n";
static const char CONSULT_NO_BORRADO[] = "No se borro %s: cambio despues de empacarlo\n";
static const char CONSULT_NO_SE_BORRA[] = "ERROR! No se borro %s (%s): queda en CONSULT y en el paquete\n";
static const char CONSULT_SE_AGREGA[] = "Se agrega a %s, que ya guarda archivos de CONSULT de hoy\n";
static const char NO_SE_PREPARA[] = "ERROR! No se pudo preparar %s (%s)\n";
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
static const char BASE_CORE[] = "qvcore.dta";
static const char BASE_DOMI[] = "qvdomi.dta";
static const long long CONSULT_MAXIMO = 10485760;   // 10 MiB, itself allowed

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

/// The files under `directorio`, with their sizes and times. What a junction or link below it
/// points to is none of them: it is never deleted as one of the consultant's files.
static std::vector<archivo_visto> archivos_de(const std::string& directorio)
{
    std::vector<archivo_visto> r;
    recorre_entradas(directorio + "\\*", [&](const WIN32_FIND_DATAA& d) {
        const std::string ruta = directorio + "\\" + d.cFileName;
        if (!es_carpeta(d)) {
            r.push_back({ruta, tamano_de(d), d.ftLastWriteTime});
        } else if (es_subcarpeta(d)) {
            const std::vector<archivo_visto> debajo = archivos_de(ruta);
            r.insert(r.end(), debajo.begin(), debajo.end());
        }
    });
    return r;
}

/// Deletes the files of `vistos` that are still as they were seen (a file written since was
/// not packed as it is now: it stays, said), then the folders below `directorio` left empty.
/// False when a file could not be deleted (said with its cause): it is then in both places.
static bool borra_empacados(const std::string& directorio, const std::vector<archivo_visto>& vistos)
{
    bool borrados = true;
    for (const archivo_visto& a : vistos) {
        WIN32_FILE_ATTRIBUTE_DATA d;
        const bool igual = GetFileAttributesExA(a.ruta.c_str(), GetFileExInfoStandard, &d) &&
                           (static_cast<unsigned long long>(d.nFileSizeHigh) << 32 | d.nFileSizeLow) == a.tamano &&
                           CompareFileTime(&d.ftLastWriteTime, &a.escrito) == 0;
        if (!igual) {
            printf(CONSULT_NO_BORRADO, a.ruta.c_str());
            continue;
        }
        if (d.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
            SetFileAttributesA(a.ruta.c_str(), d.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
        if (!arch().borra(a.ruta.c_str())) {
            printf(CONSULT_NO_SE_BORRA, a.ruta.c_str(), causa_de_archivo(GetLastError()));
            borrados = false;
        }
    }
    // The folders, deepest first; one that still holds something stays.
    std::vector<std::string> carpetas;
    for (const archivo_visto& a : vistos)
        for (size_t i = a.ruta.rfind('\\'); i != std::string::npos && i > directorio.size(); i = a.ruta.rfind('\\', i - 1))
            carpetas.push_back(a.ruta.substr(0, i));
    std::sort(carpetas.begin(), carpetas.end(), [](const std::string& x, const std::string& y) { return x.size() > y.size(); });
    for (const std::string& c : carpetas)
        if (GetFileAttributesA(c.c_str()) != INVALID_FILE_ATTRIBUTES)
            arch().borra_carpeta(c.c_str());
    return borrados;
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
    fputs("\n", stdout);
    // Today's package is never rebuilt from nothing: a run stopped after its proof may have
    // deleted originals that only that package holds. The files are added to it.
    if (existe(paquete))
        printf(CONSULT_SE_AGREGA, paquete.substr(0, paquete.size() - 1).c_str());
    if (!existe("ZIP") && !arch().crea_carpeta("ZIP")) {
        printf(NO_SE_PREPARA, "ZIP", causa_de_archivo(GetLastError()));
        return falla_paquete(fin, ERROR_CONSULTORIA, LINEA_CONSULTORIA);
    }
    // The files are packed where they are and leave CONSULT only once the package holding them
    // passed its proof: a package that fails keeps every original in its place.
    const std::vector<archivo_visto> originales = archivos_de("CONSULT");
    // The archiver's word that it packed them counts: the package may be an earlier one of today.
    // So does its word on "version.txt" when the installation has one: a package without it is
    // not whole, and the originals stay until a run adds it.
    const int empacado = zip_anotadof("zapak %s -rp consult\\*.*", {paquete});
    const int version = zip_anotadof("zapak %s version.txt", {paquete});
    if (empacado != 0 || (version != 0 && existe("version.txt")) || !existe(paquete))
        return falla_paquete(fin, ERROR_CONSULTORIA, LINEA_CONSULTORIA);
    agrega_manifiesto(paquete, clave.c_str());
    prueba_o_falla(fin, paquete, clave, LINEA_CONSULTORIA);
    if (fin.otra_linea) {
        printf(CONSULT_QUEDAN, paquete.substr(0, paquete.size() - 1).c_str());   // without the archiver's dot
        return;
    }
    if (!borra_empacados("CONSULT", originales))
        fin.otra_linea = LINEA_CONSULTORIA;
}
