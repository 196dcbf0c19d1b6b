// recupera: the plain backup of the installation directory and its restore, the copy of today's
// packages to another directory, the eject of a drive, and deletions that keep what they delete.
//
// A backup or a restore stopped at any moment (a kill, a power cut) loses nothing. The backup is
// copied whole into a working folder beside its target ("respaldo.nvo"), stamped, then swapped in:
// the old folder renamed aside ("respaldo.ant"), the new one renamed in, the old one's sub-folders
// (never part of the flat copy: a technician's own) moved into it, the old one removed. The
// restore cannot swap the installation as one folder (its programs run from it): it copies the
// backup into "restaura.nvo", then moves each file of the installation aside into "restaura.ant"
// and the restored one into its place, and removes the old files only once the new set is whole
// in place; "restaura.fase" records how far it went and which files the backup brought. The next
// backup, restore or start of recupera finishes or undoes what it finds, and says so. The
// copies and moves are the program's own file calls, each result checked; the outside programs
// and the listings stay command lines of the interpreter, run in the installation directory.
#include "respaldo.h"
#include <cctype>
#include <cstdio>
#include <cstring>
#include <direct.h>
#include <initializer_list>
#include <io.h>
#include <string>
#include <vector>
#include "archivos.h"
#include "carpetas.h"
#include "consola.h"
#include "corre.h"
#include "diario.h"
#include "estado.h"
#include "falla.h"
#include "fecha_empacada.h"
#include "menu.h"
#include "paquetes.h"
#include "prueba_paquete.h"
#include "qvdb.h"
#include "recursos.h"
#include "trabajos.h"
#include "zolmet32.h"

static const char NO_BORRA[] = "ERROR! No se pudo borrar %s (%s)\n";
static const char NO_GUARDA[] = "ERROR! No se pudo guardar %s en RESPRECU (%s): no se borra\n";
static const char SELLO[] = "respaldo\\respaldo.txt";
static const char HECHO_EN[] = "El respaldo se hizo en:\n";
static const char MAS_RECIENTES[] = "Estos son los archivos mas recientes del respaldo:\n";
static const char PRESIONE[] = "\nPresione una tecla para continuar...";
static const char PIDE_DESTINO[] = "Directorio de destino: ";
static const char CREAR_DIRECTORIO[] = "¿ Crear directorio ?";
static const char NO_SE_COPIO[] = "No se pudo copiar el respaldo.";
static const char DESTINO_INVALIDO[] =
    "El directorio de destino no puede llevar comillas, & | < > ^ %% ni caracteres de control: %s\n";
static const char PIDE_DISCO[] = "Disco a demontar (A-Z): ";
static const char DISCO_INCORRECTO[] = "Disco incorrecto.\nPresione cualquier tecla para continuar...\n";
static const char NO_RESTAURA[] = "No se restaura: queda pendiente el diario de %s\n";
static const char NO_RESTAURA_SIN_CONFIG[] = "No se restaura: el respaldo no tiene config.dta\n";
static const char BASE_RESTAURADA[] = "Base restaurada verificada: %s\n";
static const char BASE_RESTAURADA_MAL[] = "La base restaurada %s no paso la prueba: %s\n";
static const char RESTAURAR_ERROR[] = "Copiar Todo de Respaldo ERROR!";
static const char RESPALDAR_ERROR[] = "Copiar Todo a Respaldo ERROR!";
static const char RESPALDAR_C_ERROR[] = "Copiar Todo a Respaldo C ERROR!";
static const char NO_COPIA_ARCHIVO[] = "ERROR! No se pudo copiar %s a %s (%s)\n";
static const char NO_MUEVE_ARCHIVO[] = "ERROR! No se pudo mover %s a %s (%s)\n";
static const char NO_CREA_CARPETA[] = "ERROR! No se pudo crear %s (%s)\n";
static const char NO_ESCRIBE[] = "ERROR! No se pudo escribir %s (%s)\n";
static const char RESPALDO_SIGUE[] = "No se cambio el respaldo: queda el anterior en %s\n";
static const char RESPALDO_TERMINA[] = "El cambio del respaldo %s quedo a medias: se termina\n";
static const char RESPALDO_DESCARTA[] = "La copia del respaldo %s quedo a medias: se descarta, queda el anterior\n";
static const char RESTAURACION_TERMINA[] = "La restauracion quedo a medias: se termina\n";
static const char RESTAURACION_DESCARTA[] =
    "La copia de la restauracion quedo a medias: se descarta, la instalacion no se habia tocado\n";
static const char FASE_ILEGIBLE[] = "No se entiende %s: no se toca nada, hay que revisar la restauracion a mano\n";
static const char RESTAURACION_DESHECHA[] = "No se restauro: la instalacion queda como estaba\n";
static const char RESTAURACION_PENDIENTE[] =
    "La restauracion queda a medias: se termina al volver a entrar a recupera o a Restaurar\n";
static const char QUEDAN_APARTADOS[] =
    "Quedan archivos en uso en %s: se borran la proxima vez que se entre a recupera\n";
static const char QUEDAN_SIN_BORRAR[] =
    "ERROR! Quedan archivos en %s (%s): se borran la proxima vez que se entre a recupera\n";
static const char VERIFICAR[] = "Verificar";
static const char ALMACEN[] = "RESPRECU";
static const char BASE_CORE[] = "qvcore.dta";
static const char BASE_DOMI[] = "qvdomi.dta";
static const char RESPALDO[] = "Respaldo";
static const char RESPALDO_C[] = "c:\\mirvo\\respaldo";
static const char NUEVO[] = ".nvo";      // a backup's working copy beside its folder
static const char ANTERIOR[] = ".ant";   // the old backup, renamed aside during the swap
static const char RESTAURADOS[] = "restaura.nvo";
static const char APARTADOS[] = "restaura.ant";
static const char FASE[] = "restaura.fase";
static const char FASE_NUEVA[] = "restaura.fase.nva";
// The phases of a restore, the first line of FASE; the names the backup brought follow, one a line.
static const char CAMBIA[] = "cambia";   // restaura.nvo whole: the files are being swapped
static const char FECHA[] = "fecha";     // the restored set whole in place: datefix still to run
static const char LIMPIA[] = "limpia";   // all done but removing the old files

short guarda_borrados = 0;
std::function<void(const char* paso)> antes_de_cada_paso;

// ---------------------------------------------------------------------------------------------
// File steps

static void paso(const std::string& que)
{
    if (antes_de_cada_paso)
        antes_de_cada_paso(que.c_str());
}

static bool hay(const std::string& ruta)
{
    return GetFileAttributesA(ruta.c_str()) != INVALID_FILE_ATTRIBUTES;
}

/// The restore's own working files in the installation, never copied nor moved as its files.
static bool de_trabajo(const std::string& nombre)
{
    return _stricmp(nombre.c_str(), FASE) == 0 || _stricmp(nombre.c_str(), FASE_NUEVA) == 0;
}

/// The plain files of `carpeta` (no folders), as found. Without `ocultos`, what "copy" takes from
/// a folder: no hidden or system files either.
static std::vector<std::string> archivos_de(const std::string& carpeta, bool ocultos)
{
    std::vector<std::string> nombres;
    const DWORD fuera = FILE_ATTRIBUTE_DIRECTORY | (ocultos ? 0 : FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    recorre_entradas(carpeta + "\\*", [&](const WIN32_FIND_DATAA& d) {
        if (!(d.dwFileAttributes & fuera) && !de_trabajo(d.cFileName))
            nombres.push_back(d.cFileName);
    });
    return nombres;
}

/// The sub-folders of `carpeta` (junctions and links included: they are moved as links), as
/// found.
static std::vector<std::string> carpetas_de(const std::string& carpeta)
{
    std::vector<std::string> nombres;
    recorre_entradas(carpeta + "\\*", [&](const WIN32_FIND_DATAA& d) {
        if (es_carpeta(d))
            nombres.push_back(d.cFileName);
    });
    return nombres;
}

static bool esta_en(const std::vector<std::string>& nombres, const std::string& nombre)
{
    for (const std::string& n : nombres)
        if (_stricmp(n.c_str(), nombre.c_str()) == 0)
            return true;
    return false;
}

/// `origen` copied over `destino`; a failure is said.
static bool copia_archivo(const std::string& origen, const std::string& destino)
{
    paso("copia " + origen);
    if (arch().copia(origen.c_str(), destino.c_str(), FALSE))
        return true;
    const DWORD error = GetLastError();
    printf(NO_COPIA_ARCHIVO, origen.c_str(), destino.c_str(), causa_de_archivo(error));
    return false;
}

/// `origen` (a file or a folder) renamed to `destino`, which must not exist; a failure is said.
static bool mueve(const std::string& origen, const std::string& destino)
{
    paso("mueve " + origen + " a " + destino);
    if (arch().mueve(origen.c_str(), destino.c_str(), 0))
        return true;
    const DWORD error = GetLastError();
    printf(NO_MUEVE_ARCHIVO, origen.c_str(), destino.c_str(), causa_de_archivo(error));
    return false;
}

static bool crea_carpeta(const std::string& ruta)
{
    paso("crea " + ruta);
    if (arch().crea_carpeta(ruta.c_str()))
        return true;
    const DWORD error = GetLastError();
    printf(NO_CREA_CARPETA, ruta.c_str(), causa_de_archivo(error));
    return false;
}

/// Removes a working folder and all it holds; what cannot be removed stays, said with its
/// cause. True when nothing of it is left.
static bool borra_carpeta(const std::string& ruta)
{
    if (!hay(ruta))
        return true;
    paso("borra " + ruta);
    if (borra_todo(ruta))
        return true;
    printf(NO_BORRA, ruta.c_str(), causa_de_archivo(GetLastError()));
    return false;
}

// ---------------------------------------------------------------------------------------------
// Backups

/// The old backup `anterior` gone once the new one is in `destino`. The copy is flat: a backup's
/// sub-folders (a technician's own) are never part of it, so each is moved into the new backup
/// first. When one cannot be moved, the swap is undone (the folders moved so far go back, the new
/// copy to `nuevo` and then away, the old backup into its place) and false is returned, said.
static bool deja_anterior(const std::string& anterior, const std::string& destino, const std::string& nuevo)
{
    std::vector<std::string> llevadas;
    for (const std::string& c : carpetas_de(anterior)) {
        if (mueve(anterior + "\\" + c, destino + "\\" + c)) {
            llevadas.push_back(c);
            continue;
        }
        for (const std::string& l : llevadas)
            mueve(destino + "\\" + l, anterior + "\\" + l);
        if (mueve(destino, nuevo) && mueve(anterior, destino))
            borra_carpeta(nuevo);
        printf(RESPALDO_SIGUE, destino.c_str());
        return false;
    }
    borra_carpeta(anterior);
    return true;
}

/// What a stopped backup left beside `destino`, before anything else: with the old backup renamed
/// aside the new copy was whole, so the swap is finished; a working copy alone may be partial and
/// is removed. Said on the console. False when the swap could not be finished (said).
bool recobra_respaldo(const std::string& destino)
{
    const std::string nuevo = destino + NUEVO, anterior = destino + ANTERIOR;
    if (hay(anterior)) {
        printf(RESPALDO_TERMINA, destino.c_str());
        if (!hay(destino) && !mueve(hay(nuevo) ? nuevo : anterior, destino))
            return false;
        if (!deja_anterior(anterior, destino, nuevo))
            return false;
    } else if (hay(nuevo)) {
        printf(RESPALDO_DESCARTA, destino.c_str());
    }
    borra_carpeta(nuevo);
    return true;
}

/// The stamp of a backup: its date and time, one line without line end. False, said, when it
/// cannot be written: the new copy is then not whole.
static bool escribe_sello(const std::string& ruta)
{
    paso("sella " + ruta);
    const fecha_hora ahora = desempaca(getdate(), gettime());
    char sello[32];
    const int largo = snprintf(sello, sizeof sello, "%02i/%02i/%04i %02i:%02i", ahora.dia, ahora.mes, ahora.anio,
                               ahora.hora, ahora.minuto);
    if (arch().escribe(ruta.c_str(), sello, static_cast<DWORD>(largo)))
        return true;
    printf(NO_ESCRIBE, ruta.c_str(), causa_de_archivo(GetLastError()));
    return false;
}

/// A flat copy of the installation in place of the backup `destino`, the live databases as their
/// snapshots, stamped when `con_sello`: copied whole into the working folder, then swapped in.
/// False, the failure said and the previous backup left as it was, when anything failed.
static bool copia_todo(const std::string& destino, bool con_sello)
{
    if (!recobra_respaldo(destino))
        return false;
    const std::string nuevo = destino + NUEVO, anterior = destino + ANTERIOR;
    if (!crea_carpeta(nuevo))
        return false;
    bool copiado = true;
    {
        instantaneas copias{BASE_CORE, BASE_DOMI};
        for (const std::string& a : archivos_de(".", false))
            if (!(copiado = copia_archivo(a, nuevo + "\\" + a)))
                break;
    }
    if (copiado && con_sello)
        copiado = escribe_sello(nuevo + "\\respaldo.txt");
    const bool habia = hay(destino);
    if (!copiado || (habia && !mueve(destino, anterior))) {
        borra_carpeta(nuevo);
        printf(RESPALDO_SIGUE, destino.c_str());
        return false;
    }
    if (!mueve(nuevo, destino)) {
        if (habia)
            mueve(anterior, destino);
        borra_carpeta(nuevo);
        printf(RESPALDO_SIGUE, destino.c_str());
        return false;
    }
    return deja_anterior(anterior, destino, nuevo);
}

void trabajo_respaldar(estado_menu&, fin_comando& fin)
{
    if (!con_qvcore_cerrado(fin))
        return;
    fputs("\n", stdout);
    if (!copia_todo(RESPALDO, true))
        fin.otra_linea = RESPALDAR_ERROR;
}

void trabajo_respaldar_c(estado_menu&, fin_comando& fin)
{
    if (!con_qvcore_cerrado(fin))
        return;
    fputs("\n", stdout);
    arch().crea_carpeta("c:\\mirvo");   // it may be there already; copia_todo says what it cannot create
    if (!copia_todo(RESPALDO_C, false))
        fin.otra_linea = RESPALDAR_C_ERROR;
}

// ---------------------------------------------------------------------------------------------
// Restore

/// Records the phase of the restore and the names the backup brought, in one step: written aside,
/// then put in place of the previous record. False, said, when it cannot be.
static bool escribe_fase(const char* fase, const std::vector<std::string>& nombres)
{
    paso(std::string("fase ") + fase);
    std::string texto = std::string(fase) + "\r\n";
    for (const std::string& n : nombres)
        texto += n + "\r\n";
    if (arch().escribe(FASE_NUEVA, texto.data(), static_cast<DWORD>(texto.size())) &&
        arch().mueve(FASE_NUEVA, FASE, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    const DWORD error = GetLastError();
    printf(NO_ESCRIBE, FASE, causa_de_archivo(error));
    arch().borra(FASE_NUEVA);
    return false;
}

/// The phase and the names of the record; false when there is none.
static bool lee_fase(std::string& fase, std::vector<std::string>& nombres)
{
    FILE* f = fopen(FASE, "rt");
    if (!f)
        return false;
    char linea[MAX_PATH + 2];
    fase.clear();
    nombres.clear();
    while (fgets(linea, sizeof linea, f)) {
        linea[strcspn(linea, "\r\n")] = '\0';
        if (fase.empty())
            fase = linea;
        else if (linea[0])
            nombres.push_back(linea);
    }
    fclose(f);
    return true;
}

/// The record of the restore removed; false, said with its cause, when it stays (the next start
/// then finds the restore done and only cleans up).
static bool borra_fase()
{
    paso("borra " + std::string(FASE));
    if (arch().borra(FASE))
        return true;
    printf(NO_BORRA, FASE, causa_de_archivo(GetLastError()));
    return false;
}

/// The backup copied into the working folder, its snapshots renamed stem.dta (a snapshot whose
/// .dta is there already keeps its name, as "ren" leaves it). False, said and the folder
/// removed, when a copy failed.
static bool copia_respaldo()
{
    if (!crea_carpeta(RESTAURADOS))
        return false;
    const std::string respaldo = RESPALDO;
    for (const std::string& a : archivos_de(respaldo, false)) {
        if (!copia_archivo(respaldo + "\\" + a, std::string(RESTAURADOS) + "\\" + a)) {
            borra_carpeta(RESTAURADOS);
            return false;
        }
    }
    for (const std::string& a : archivos_de(RESTAURADOS, true)) {
        const size_t punto = a.rfind('.');
        if (punto != std::string::npos && _stricmp(a.c_str() + punto, ".rec") == 0) {
            const std::string base = std::string(RESTAURADOS) + "\\" + a.substr(0, punto);
            if (!hay(base + ".dta") && !mueve(base + a.substr(punto), base + ".dta")) {
                borra_carpeta(RESTAURADOS);
                return false;
            }
        }
    }
    return true;
}

/// Each restored file of the working folder into its place, the installation's file of that name
/// put aside first, then the installation's files the backup did not bring put aside too. Taken
/// up again after a stop, it goes on where it was: a name still in the working folder has its
/// installation file still to put aside, a name no longer there is in place. True when the
/// restored set is whole in place.
static bool mete_restaurados(const std::vector<std::string>& nuevos)
{
    if (!hay(APARTADOS) && !crea_carpeta(APARTADOS))
        return false;
    const std::string restaurados = std::string(RESTAURADOS) + "\\", apartados = std::string(APARTADOS) + "\\";
    for (const std::string& n : nuevos) {
        if (!hay(restaurados + n))
            continue;
        if (hay(n) && !mueve(n, apartados + n))
            return false;
        if (!mueve(restaurados + n, n))
            return false;
    }
    for (const std::string& a : archivos_de(".", false))
        if (!esta_en(nuevos, a) && !mueve(a, apartados + a))
            return false;
    return true;
}

/// The installation put back as it was before the swap: each restored file in place back into
/// the working folder, each file put aside back in its place. True when all went back.
static bool saca_restaurados(const std::vector<std::string>& nuevos)
{
    const std::string restaurados = std::string(RESTAURADOS) + "\\", apartados = std::string(APARTADOS) + "\\";
    for (const std::string& n : nuevos)
        if (!hay(restaurados + n) && hay(n) && !mueve(n, restaurados + n))
            return false;
    bool todos = true;
    for (const std::string& a : archivos_de(APARTADOS, true))
        todos = mueve(apartados + a, a) && todos;
    return todos;
}

/// The live databases settled before the interpreter's datefix renames them; false, said, while
/// one cannot be.
static bool asienta_bases(std::initializer_list<const char*> bases)
{
    for (const char* base : bases) {
        if (!asienta_base(base)) {
            printf(NO_RESTAURA, base);
            return false;
        }
    }
    return true;
}

/// The restore from its recorded phase `fase` to its end: the files swapped, "datefix", the old
/// files removed. A swap that cannot go on is undone (the installation as it was, said); what
/// could not be undone either stays recorded for the next run. True when the restored set is in
/// place and datefix ran.
static bool sigue_restauracion(std::string fase, const std::vector<std::string>& nuevos)
{
    if (fase == CAMBIA) {
        if (!mete_restaurados(nuevos)) {
            // The record goes first: while it says "cambia" and the working folder is whole, the
            // next run would swap again.
            if (saca_restaurados(nuevos) && borra_fase()) {
                borra_carpeta(RESTAURADOS);
                borra_carpeta(APARTADOS);
                fputs(RESTAURACION_DESHECHA, stdout);
            } else {
                fputs(RESTAURACION_PENDIENTE, stdout);
            }
            return false;
        }
        if (!escribe_fase(FECHA, nuevos))
            return false;
        fase = FECHA;
    }
    if (fase == FECHA) {
        if (!asienta_bases({"_\\qvcore.dta", "_\\qvdomi.dta"}))
            return false;
        corre_comando("datefix _\\*.dta /ebak");
        if (!escribe_fase(LIMPIA, nuevos))
            return false;
    }
    // The old files go only now; one that cannot (a program still running from it, which is
    // usual: recupera itself) stays, with the record, for the next run to remove. Any other
    // cause is said as the failure it is.
    DWORD error = 0;
    for (const char* carpeta : {APARTADOS, RESTAURADOS}) {
        if (!hay(carpeta))
            continue;
        paso(std::string("borra ") + carpeta);
        if (!borra_todo(carpeta) && !error)
            error = GetLastError();
    }
    if (!error)
        borra_fase();
    else if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION)
        printf(QUEDAN_APARTADOS, APARTADOS);
    else
        printf(QUEDAN_SIN_BORRAR, hay(APARTADOS) ? APARTADOS : RESTAURADOS, causa_de_archivo(error));
    return true;
}

bool termina_restauracion_pendiente()
{
    std::string fase;
    std::vector<std::string> nuevos;
    if (!lee_fase(fase, nuevos)) {
        if (hay(FASE_NUEVA))
            arch().borra(FASE_NUEVA);
        if (hay(RESTAURADOS)) {
            fputs(RESTAURACION_DESCARTA, stdout);
            borra_carpeta(RESTAURADOS);
        }
        return !hay(RESTAURADOS);
    }
    if (fase != CAMBIA && fase != FECHA && fase != LIMPIA) {
        printf(FASE_ILEGIBLE, FASE);
        return false;
    }
    fputs(RESTAURACION_TERMINA, stdout);
    if (fase != LIMPIA)
        corre_comando("stopall");
    return sigue_restauracion(fase, nuevos);
}

/// The databases the restore put back (each snapshot of the backup, renamed to stem.DTA in the
/// installation) must open through "crypt" and pass the integrity check: one line each. True
/// when all hold.
static bool prueba_bases_restauradas()
{
    bool todas = true;
    recorre_entradas("respaldo\\*.rec", [&](const WIN32_FIND_DATAA& d) {
        std::string base = d.cFileName;
        const size_t punto = base.rfind('.');
        if (punto == std::string::npos || _stricmp(base.c_str() + punto, ".rec") != 0)
            return;
        base = base.substr(0, punto) + ".dta";
        const std::string falla = falla_de_base(base);
        if (falla.empty()) {
            printf(BASE_RESTAURADA, base.c_str());
        } else {
            printf(BASE_RESTAURADA_MAL, base.c_str(), falla.c_str());
            todas = false;
        }
    });
    return todas;
}

void trabajo_restaurar(estado_menu&, fin_comando& fin)
{
    ir_a_instalacion();
    // A backup or a restore stopped half-way is finished or undone before anything is shown.
    if (!recobra_respaldo(RESPALDO) || !termina_restauracion_pendiente()) {
        fin.otra_linea = RESTAURAR_ERROR;
        return;
    }
    if (_access(SELLO, 0) == 0) {
        fputs(HECHO_EN, stdout);
        corre_comando("type respaldo\\respaldo.txt");
    } else {
        fputs(MAS_RECIENTES, stdout);
        corre_comando("dir respaldo /od | tail -n 10");
    }
    fputs(PRESIONE, stdout);
    plat().tecla();
    if (!confirma_fila(CMD_RESTAURAR)) {
        fin.anota = false;
        return;
    }
    fputs("\n", stdout);
    // Without its configuration the installation could not even be entered again.
    if (!hay("respaldo\\config.dta")) {
        fputs(NO_RESTAURA_SIN_CONFIG, stdout);
        fin.otra_linea = RESTAURAR_ERROR;
        return;
    }
    corre_comando("stopall");
    // The live databases are renamed by datefix and the snapshots copied: each is settled first,
    // or nothing of the installation is touched.
    if (!asienta_bases({"_\\qvcore.dta", "_\\qvdomi.dta", "respaldo\\qvcore.rec", "respaldo\\qvdomi.rec"})) {
        fin.otra_linea = RESTAURAR_ERROR;
        return;
    }
    if (!copia_respaldo()) {
        fputs(RESTAURACION_DESHECHA, stdout);
        fin.otra_linea = RESTAURAR_ERROR;
        return;
    }
    const std::vector<std::string> nuevos = archivos_de(RESTAURADOS, true);
    if (!escribe_fase(CAMBIA, nuevos)) {
        borra_carpeta(RESTAURADOS);
        fputs(RESTAURACION_DESHECHA, stdout);
        fin.otra_linea = RESTAURAR_ERROR;
        return;
    }
    if (!sigue_restauracion(CAMBIA, nuevos) || !prueba_bases_restauradas())
        fin.otra_linea = RESTAURAR_ERROR;
}

// ---------------------------------------------------------------------------------------------
// Media

/// The target of the copy: the directory with one trailing backslash (the files keep their
/// names).
static std::string carpeta_destino(const char* destino)
{
    std::string d = destino;
    while (!d.empty() && (d.back() == '\\' || d.back() == '/'))
        d.pop_back();
    return d + '\\';
}

void trabajo_copiar_zips(estado_menu&, fin_comando&)
{
    char destino[261] = "";
    if (!plat().linea(PIDE_DESTINO, destino, sizeof destino) || !destino[0])
        return;
    fputs("\n", stdout);
    if (peligroso_para_cmd(destino)) {
        printf(DESTINO_INVALIDO, destino);
        return;
    }
    const DWORD a = GetFileAttributesA(destino);
    if ((a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_DIRECTORY)) && !confirma(VERIFICAR, CREAR_DIRECTORIO))
        return;
    // A fault in the library, an exception or a processor fault alike, is said and the command
    // goes on to its journal line.
    bool copiado = false;
    try {
        copiado = con_guarda([&] {
            ext_mkdir(destino);
            const std::string paquete = nombre_paquete();
            corre_comando(arma_linea("copy %s %s", {"zip\\" + paquete + ".z??", carpeta_destino(destino)}));
            const std::string nota = "copiando " + paquete + " a " + destino;
            anota_recupera(nota.c_str(), false);
        });
    } catch (...) {
    }
    if (!copiado)
        fputs(NO_SE_COPIO, stdout);
}

void trabajo_eject(estado_menu&, fin_comando& fin)
{
    char disco[3] = "";
    if (!plat().linea(PIDE_DISCO, disco, 2) || !disco[0]) {
        fin.anota = false;
        return;
    }
    if (!isalpha(static_cast<unsigned char>(disco[0]))) {
        fputs(DISCO_INCORRECTO, stdout);
        plat().tecla();
        fin.anota = false;
        return;
    }
    if (!confirma_fila(CMD_EJECT)) {
        fin.anota = false;
        return;
    }
    corre_comando(arma_linea(".\\eject %s", {disco}));
}

// ---------------------------------------------------------------------------------------------
// Deletions

void borra_con_copia(const char* nombre)
{
    // Nothing to delete: a copy kept by an earlier run stays as it is.
    if (_access(nombre, 0) != 0)
        return;
    if (guarda_borrados) {
        // It may be there already; a store that cannot be made keeps the file, said with the cause.
        if (!arch().crea_carpeta(ALMACEN)) {
            const DWORD error = GetLastError();
            if (error != ERROR_ALREADY_EXISTS) {
                printf(NO_GUARDA, nombre, causa_de_archivo(error));
                fflush(stdout);
                return;
            }
        }
        const std::string copia = std::string(ALMACEN) + "\\" + nombre;
        SetFileAttributesA(copia.c_str(), FILE_ATTRIBUTE_NORMAL);
        // The file takes the old copy's place in one step; when it cannot, it stays.
        if (!arch().mueve(nombre, copia.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) {
            printf(NO_GUARDA, nombre, causa_de_archivo(GetLastError()));
            fflush(stdout);
        }
        return;
    }
    if (!arch().borra(nombre) && _access(nombre, 0) == 0) {
        printf(NO_BORRA, nombre, causa_de_archivo(GetLastError()));
        fflush(stdout);
    }
}
