// recupera: the switches' packages /Z and /P, each built under a working name and put in place
// only once complete and proven.
#include "paquetes.h"
#include <cstdio>
#include <io.h>
#include <string>
#include <windows.h>
#include "archivos.h"
#include "corre.h"
#include "estado.h"
#include "prueba_paquete.h"
#include "subida.h"

static const char NO_SE_GENERO[] = "No se genero %s: %s\n";
static const char TEMPORAL_LOGS[] = "LOGS_NVO.ZIP";
static const char TEMPORAL_DATS[] = "DATS_NVO.ZIP";
static const char NO_PROBADO_QUEDA[] = "no paso la prueba; queda %s para revisarlo";
static const char NO_ESCRIBE_LISTA[] = "no se pudo escribir %s (%s)";

/// Deletes the working files of a switch package (a killed run of its kind may have left them).
static void borra_de_trabajo(std::initializer_list<const char*> nombres)
{
    for (const char* n : nombres)
        DeleteFileA(n);
}

/// The list file a switch package needs could not be written: said with its cause (a full disk
/// must not reach the archiver as an empty list), and no archiver runs.
static bool sin_lista(const char* paquete, const char* lista)
{
    char razon[100];
    snprintf(razon, sizeof razon, NO_ESCRIBE_LISTA, lista, causa_de_archivo(GetLastError()));
    printf(NO_SE_GENERO, paquete, razon);
    return false;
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
    } else if (!arch().mueve(temporal, paquete, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        snprintf(razon, sizeof razon, "no se pudo reemplazar (%s)", causa_de_archivo(GetLastError()));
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
    if (!escribe_includel_lst()) {
        const DWORD error = GetLastError();
        borra_de_trabajo({"includel.lst", "QV.DIR", "QV100.LOG"});
        SetLastError(error);
        return sin_lista("LOGS.ZIP", "includel.lst");
    }
    const int codigo = corre_comando(arma_linea("zapak %s @includel.lst -s%q", {TEMPORAL_LOGS, clave}));
    borra_de_trabajo({"includel.lst", "QV.DIR", "QV100.LOG"});
    return instala_paquete(TEMPORAL_LOGS, "LOGS.ZIP", codigo, clave.c_str());
}

bool opcion_p()
{
    turno_paquetes turno;
    borra_de_trabajo({TEMPORAL_DATS, "exclude.lst"});
    if (!escribe_exclude_lst()) {
        const DWORD error = GetLastError();
        borra_de_trabajo({"exclude.lst"});
        SetLastError(error);
        return sin_lista("dats.zip", "exclude.lst");
    }
    // A snapshot of the live database found here is not this run's (a killed package left it):
    // this package, made without password, never takes it.
    const int codigo = corre_comando(arma_linea("zapak /P %s *.* contrare\\*.* recetas\\*.* c:\\autoexec.bat "
                                                "c:\\config.sys %s -x@exclude.lst -xqvcore.rec",
                                                {TEMPORAL_DATS, std::string(dir_windows) + "qv.ini"}));
    DeleteFileA("exclude.lst");
    return instala_paquete(TEMPORAL_DATS, "dats.zip", codigo, nullptr);   // made without password
}
