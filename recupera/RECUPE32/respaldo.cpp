// recupera: the plain backup of the installation directory and its restore, the copy of today's
// packages to another directory, the eject of a drive, and deletions that keep what they delete.
// Every copy and deletion is a command line of the command interpreter, run in the installation
// directory.
#include "respaldo.h"
#include <cctype>
#include <cstdio>
#include <cstring>
#include <direct.h>
#include <io.h>
#include <string>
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
static const char BASE_RESTAURADA[] = "Base restaurada verificada: %s\n";
static const char BASE_RESTAURADA_MAL[] = "La base restaurada %s no paso la prueba: %s\n";
static const char RESTAURAR_ERROR[] = "Copiar Todo de Respaldo ERROR!";
static const char VERIFICAR[] = "Verificar";
static const char ALMACEN[] = "RESPRECU";
static const char BASE_CORE[] = "qvcore.dta";
static const char BASE_DOMI[] = "qvdomi.dta";

short guarda_borrados = 0;
std::function<void(const char* paso)> antes_de_cada_paso;

// ---------------------------------------------------------------------------------------------
// Backups

/// A flat copy of the installation into `destino` (emptied first), the live databases as
/// their snapshots.
static void copia_todo(const std::string& destino)
{
    corre_comando(("attrib -r " + destino + "\\*.*").c_str());
    corre_comando(("del " + destino + "\\*.*").c_str());
    instantaneas copias{BASE_CORE, BASE_DOMI};
    corre_comando(("copy . " + destino).c_str());
}

void trabajo_respaldar(estado_menu&, fin_comando& fin)
{
    if (!con_qvcore_cerrado(fin))
        return;
    fputs("\n", stdout);
    _mkdir("Respaldo");
    copia_todo("respaldo");
    if (FILE* f = fopen(SELLO, "wt")) {
        const fecha_hora ahora = desempaca(getdate(), gettime());
        fprintf(f, "%02i/%02i/%04i %02i:%02i", ahora.dia, ahora.mes, ahora.anio, ahora.hora, ahora.minuto);
        fclose(f);
    }
}

void trabajo_respaldar_c(estado_menu&, fin_comando& fin)
{
    if (!con_qvcore_cerrado(fin))
        return;
    fputs("\n", stdout);
    _mkdir("c:\\mirvo");
    _mkdir("c:\\mirvo\\respaldo");
    copia_todo("c:\\mirvo\\respaldo");
}

/// The databases the restore put back (each snapshot of the backup, renamed to stem.DTA in the
/// installation) must open through "crypt" and pass the integrity check: one line each. True
/// when all hold.
static bool prueba_bases_restauradas()
{
    bool todas = true;
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA("respaldo\\*.rec", &d);
    if (h == INVALID_HANDLE_VALUE)
        return true;
    do {
        std::string base = d.cFileName;
        const size_t punto = base.rfind('.');
        if (punto == std::string::npos || _stricmp(base.c_str() + punto, ".rec") != 0)
            continue;
        base = base.substr(0, punto) + ".dta";
        const std::string falla = falla_de_base(base);
        if (falla.empty()) {
            printf(BASE_RESTAURADA, base.c_str());
        } else {
            printf(BASE_RESTAURADA_MAL, base.c_str(), falla.c_str());
            todas = false;
        }
    } while (FindNextFileA(h, &d));
    FindClose(h);
    return todas;
}

void trabajo_restaurar(estado_menu&, fin_comando& fin)
{
    ir_a_instalacion();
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
    corre_comando("stopall");
    // The live databases are renamed and the snapshots copied and renamed by the command
    // interpreter, which knows nothing of their journals: each is settled first, or nothing of
    // the installation is touched.
    for (const char* base : {"_\\qvcore.dta", "_\\qvdomi.dta", "respaldo\\qvcore.rec", "respaldo\\qvdomi.rec"}) {
        if (!asienta_base(base)) {
            printf(NO_RESTAURA, base);
            fin.otra_linea = RESTAURAR_ERROR;
            return;
        }
    }
    for (const char* paso : {"attrib -r .\\*.*", "del .\\*.*", "datefix _\\*.dta /ebak", "copy respaldo", "ren *.rec *.dta"})
        corre_comando(paso);
    if (!prueba_bases_restauradas())
        fin.otra_linea = RESTAURAR_ERROR;
}

// ---------------------------------------------------------------------------------------------
// Media

/// The target of the copy as the command line names it: the directory with one trailing
/// backslash (the files keep their names), between quotes when it holds a blank.
static std::string carpeta_destino(const char* destino)
{
    std::string d = destino;
    while (!d.empty() && (d.back() == '\\' || d.back() == '/'))
        d.pop_back();
    d += '\\';
    return d.find(' ') == std::string::npos ? d : "\"" + d + "\"";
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
            const std::string linea = "copy zip\\" + paquete + ".z?? " + carpeta_destino(destino);
            corre_comando(linea.c_str());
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
    const std::string linea = std::string(".\\eject ") + disco;
    corre_comando(linea.c_str());
}

// ---------------------------------------------------------------------------------------------
// Deletions

void borra_con_copia(const char* nombre)
{
    if (guarda_borrados) {
        _mkdir(ALMACEN);
        const std::string copia = std::string(ALMACEN) + "\\" + nombre;
        SetFileAttributesA(copia.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(copia.c_str());
        MoveFileA(nombre, copia.c_str());
    }
    remove(nombre);
}
