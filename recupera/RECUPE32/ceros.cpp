// recupera: the return to zero of the register ("Regresar caja a ceros") and of the back office
// ("Regresar admin a ceros"). The point-of-sale programs are stopped first; each database is put
// to zero in one transaction of its own, so a fatal error part-way leaves each database whole,
// before or after, and running the command again finishes it.
#include <cstdio>
#include <io.h>
#include <string>
#include "borrados.h"
#include "consola.h"
#include "corre.h"
#include "estado.h"
#include "folios.h"
#include "info.h"
#include "qvdb.h"
#include "qvdbcor.h"
#include "qvkrnl32.h"
#include "recursos.h"
#include "respaldo.h"
#include "trabajos.h"
#include "zolmet32.h"

static const char AUTORIZADO[] = "Poner en ceros autorizado por %s";
static const char LINEA_RETROX[] = "REGRESAR CAJA A CEROS, serie %i, mirvoId %i\n";
static const char AVISO_PAQUEX[] = "\n\nIMPORTANTE: SI TIENE SERVICIO DE INTERNET, DEBE CORRER PAQUEX/ENVIOX...\n";
static const char* const SUELTOS[] = {"bloq.dta", "pruebas.txt", "version.txt"};
static const char* const DIRECTORIOS[] = {"resprecu\\*.*", "resp-cor\\*.*", "resp-dat\\*.*", "contrare\\*.*"};

enum variante_ceros { CEROS_CAJA, CEROS_ADMIN };

/// "qvcore.dta" back to zero in one transaction: the folios, the open accounts, the cut, the
/// print spool and the time clock go together or not at all, so that a run stopped half-way
/// leaves the database as it was and the next run does it whole. The register's variant starts
/// the ticket and note folios at 1 in the same transaction (what the question after it offers).
static void ceros_qvcore(variante_ceros variante)
{
    operacion_db("qvcore.dta", true, "info", CON_COMMIT, [variante](sqlite3* db) {
        borra_folios_en(db);
        db_run(db, "DELETE FROM cuenta WHERE cu_pagada IS NULL;");
        borra_corte(db, "");
        db_run(db, "DELETE FROM spool;");
        db_run(db, "DELETE FROM relojChecador;");
        if (variante == CEROS_CAJA) {
            info_set(db, "folcuenta", 1);
            info_set(db, "folnotac", 1);
        }
    });
    remove_wild("cuentasx.xml");
}

/// The steps both variants share, from "stopall" to the cut's folio file.
static void ceros_comun(const std::string& usuario, variante_ceros variante)
{
    corre_comando("stopall");
    fputs("\n", stdout);
    if (_access("_\\qvcore.dta", 0) == 0)
        ceros_qvcore(variante);
    if (_access("_\\qvdomi.dta", 0) == 0)
        ceros_domicilio();
    borra_reportes();
    borra_cortes();
    borra_logs();
    bitacora(AUTORIZADO, usuario.c_str());
    borra_documentos();
    borra_kardex();
    borra_usuarios_marcados();
    for (const char* n : SUELTOS)
        borra_con_copia(n);
    for (const char* d : DIRECTORIOS)
        remove_wild(d);
    borra_con_copia("contrare.fol");
}

/// The register's own end: new folios, the XML backups, "retrox.log", the internet package.
static void fin_caja(estado_menu& estado)
{
    cambia_folios();
    char xml[MAX_PATH + 1] = "";
    GetPPString("qvcore", "backupxml", "", xml, MAX_PATH, "QV.CFG");
    if (xml[0]) {
        const std::string patron = std::string(xml) + "\\*.*";
        remove_wild(patron.c_str());
    }
    if (FILE* f = fopen("retrox.log", "at")) {
        fprintf(f, LINEA_RETROX, serie_instalacion, ultima_cuenta());
        fclose(f);
    }
    fputs(AVISO_PAQUEX, stdout);
    plat().tecla();
    ejecuta_comando(CMD_PAQUEX, GRUPO_A, estado);
    ejecuta_comando(CMD_ENVIOX, GRUPO_A, estado);
}

static void regresa_ceros(variante_ceros variante, estado_menu& estado)
{
    const std::string usuario = nombre_usuario(get_autorizacion_id());
    ceros_comun(usuario, variante);
    if (variante == CEROS_CAJA)
        fin_caja(estado);
    else
        ejecuta_comando(CMD_BORRAR_DOCUMENTOS, GRUPO_B, estado);
}

void trabajo_ceros_caja(estado_menu& estado, fin_comando&) { regresa_ceros(CEROS_CAJA, estado); }
void trabajo_ceros_admin(estado_menu& estado, fin_comando&) { regresa_ceros(CEROS_ADMIN, estado); }
