// recupera: deletion groups and the deletion commands of the menu.
#include "borrados.h"
#include <cstdio>
#include <string>
#include "consola.h"
#include "corre.h"
#include "estado.h"
#include "falla.h"
#include "gardo32.h"
#include "qvdb.h"
#include "qvkrnl32.h"
#include "recursos.h"
#include "respaldo.h"
#include "trabajos.h"
#include "zolmet32.h"

// Deletes data by group, through wildcard lists, files removed with their copies, and SQL on the
// databases. The groups use relative paths, so the current directory decides which installation
// they act on. The trabajo_ functions fit them to the menu's signature, and the two groups that
// call borra_con_copia are run through guardando. Deleting documents leads on to the kardex
// command through fin.despues.
static const char FUENTE[] = "RECUPE32";
static const int LINEA_SIN_MEMORIA = 2375;
static const int LINEA_MARCADOR = 1227;
static const char AVISO_KARDEX[] = "\n\nIMPORTANTE: AL BORRAR DOCUMENTOS TAMBIEN HAY QUE BORRAR KARDEX...\n";
static const char NO_HEREDADO[] = "No heredado\nNo heredado\n";

static const char* const PERSONAS[] = {"prov*.*", "clie*.*", "restofol.dta"};
static const char* const DOCUMENTOS_GUARDADOS[] = {"_resto.fol", "comprasd.dta", "costosp.dta", "dcostos.dta",
                                                   "fcierre.dta"};
// Patterns with a folder empty that folder; the rest act on the current directory, where "*.bak"
// also matches "qvcore.bak", the copy that /C installs from.
static const char* const CORTES[] = {
    "cortes\\*.*", "cordta\\*.*", "resp\\*.*", "*.o*", "*.ne?", "*.bak", "*.ima", "*.tmp", "*.ca!", "*.kao",
    "cortes2\\*.*", "corwks\\*.*", "cortxt\\*.*", "folios\\*.*", "outbox\\*.*", "corted\\*.*", "outbox2\\*.*",
    "corted2\\*.*", "cordta2\\*.*", "inbox\\*.*", "tira\\*.*", "c0*.txt",
};
static const char* const TERM_DATOS[] = {"art.dta", "art.dtr", "cost.dta", "cost.dtr", "rela.dta", "rela.dtr"};
static const char* const TERM_TECLAS[] = {"ff.ff", "teclas.ff", "teclas.ff2", "mods.dta"};
// Customers stay, with their purchase history and balance reset; accounts, their lines and the
// other listed tables are emptied.
static const char* const DOMICILIO[] = {
    "UPDATE cliente SET cl_primeraCompra = '0000-00-00', cl_ultimaCompra = '0000-00-00', cl_montoUltimaCompra = 0, "
    "cl_acumuladoCompras = 0, cl_numeroCompras = 0, cl_saldo = 0",
    "DELETE FROM cuenta;", "DELETE FROM lineaCuenta", "DELETE FROM modificadorLineaCuenta",
    "DELETE FROM autorizacion", "DELETE FROM guids;",
};

// ---------------------------------------------------------------------------------------------
// Groups

void ceros_domicilio()
{
    operacion_db("_\\qvdomi.dta", true, "cliente", CON_COMMIT, [](sqlite3* db) {
        for (const char* sql : DOMICILIO)
            db_run(db, sql);
    });
}

void borra_cuentas_abiertas()
{
    // An account is open while cu_pagada is NULL; those with a value there stay.
    operacion_db("qvcore.dta", true, "info", CON_COMMIT,
                 [](sqlite3* db) { db_run(db, "DELETE FROM cuenta WHERE cu_pagada IS NULL;"); });
}

void borra_logs()
{
    // Windows refuses to delete a read-only file, so the attribute is cleared before the wildcard
    // deletion.
    corre_comando("attrib *.log -r");
    remove_wild("*.log");
}

void borra_kardex()
{
    remove_wild("*.ka?");
}

void borra_personas()
{
    for (const char* p : PERSONAS)
        remove_wild(p);
}

void borra_documentos()
{
    for (int d = 0; d <= 9; ++d)
        for (const char* forma : {"*.i%i?", "*.j%i?", "*.m%i?"}) {
            char patron[16];
            snprintf(patron, sizeof patron, forma, d);
            remove_wild(patron);
        }
    // Without a configuration that was read, or without the name table, the count is zero and no
    // terminal file is looked for.
    const int terminales = config_leida && nombres_terminales ? config_registro.campo[CAMPO_TERMINALES] : 0;
    for (int i = 0; i < terminales; ++i) {
        // The names lie in one block of slots of LARGO_TERMINAL bytes, so name i starts at i *
        // LARGO_TERMINAL. The cut to LARGO_TERMINAL - 1 keeps a name that fills its slot from
        // running into the next one.
        const std::string nombre = std::string(nombres_terminales + i * LARGO_TERMINAL).substr(0, LARGO_TERMINAL - 1);
        borra_con_copia((nombre + ".fol").c_str());
    }
    for (const char* n : DOCUMENTOS_GUARDADOS)
        borra_con_copia(n);
    remove_wild("cierre?.dta");
}

void borra_cortes()
{
    for (const char* p : CORTES)
        remove_wild(p);
}

void borra_reportes()
{
    corre_comando("attrib *.wks -r");
    remove_wild("*.wks");
    remove_wild("*.csv");
}

void borra_usuarios_marcados()
{
    const arreglo_propio propio(libera_arreglo);
    arreglo* marcados = propio.a;
    if (!marcados)
        termina("Error de memoria", FUENTE, LINEA_SIN_MEMORIA);
    // Collected first, deleted afterwards: the list is not changed while it is walked.
    const lista_usuarios* lista = carga_usuarios();
    for (int i = 0; i < lista->cuantos; ++i)
        if (lista->usuarios[i]->flags & USUARIO_MARCADO_BORRAR)
            if (int* id = static_cast<int*>(arrayrealloc(marcados, sizeof(int), -1)))
                *id = lista->usuarios[i]->numero;
    // User numbers were collected, not list positions or pointers, so each entry still names the
    // right user after earlier ones are deleted.
    for (int i = 0; i < marcados->cuantos; ++i)
        borra_usuario(static_cast<int*>(marcados->datos)[i]);
}

// Mode "w+t" empties an existing "0.caj", so it ends up with just the two lines of NO_HEREDADO.
// The caller's linea goes to __critfopen with FUENTE to identify where the open was asked for.
void marcador_caj(int linea)
{
    FILE* f = __critfopen("0.caj", "w+t", FUENTE, linea);
    fputs(NO_HEREDADO, f);
    fclose(f);
}

void borra_term_trans()
{
    for (const char* n : TERM_DATOS)
        borra_con_copia(n);
    remove_wild("*.jnv");
    remove_wild("*.rin");
    for (const char* n : TERM_TECLAS)
        borra_con_copia(n);
    remove_wild("*.ca?");
    remove_wild("userqv*.dta");
    // Has to come after the wildcards: "*.ca?" matches "0.caj" and would delete a marker written
    // earlier.
    marcador_caj(LINEA_MARCADOR);
}

// ---------------------------------------------------------------------------------------------
// Menu commands

/// A group run after the blank line the deletion commands print first.
static void en_linea_nueva(void (*grupo)())
{
    fputs("\n", stdout);
    grupo();
}

void trabajo_borra_cuentas(estado_menu&, fin_comando&) { en_linea_nueva(borra_cuentas_abiertas); }
void trabajo_borra_domicilio(estado_menu&, fin_comando&) { ceros_domicilio(); }
void trabajo_borra_kardex(estado_menu&, fin_comando&) { en_linea_nueva(borra_kardex); }
void trabajo_borra_personas(estado_menu&, fin_comando&) { en_linea_nueva(borra_personas); }
void trabajo_borra_reportes(estado_menu&, fin_comando&) { en_linea_nueva(borra_reportes); }

void trabajo_borra_term_trans(estado_menu&, fin_comando&)
{
    fputs("\n", stdout);
    guardando(borra_term_trans);
}

/// After "Borrar docs" is journaled: the stock cards go with the documents, with their own question.
static void despues_de_documentos(estado_menu& estado)
{
    fputs(AVISO_KARDEX, stdout);
    plat().tecla();
    ejecuta_comando(CMD_BORRAR_KARDEX, GRUPO_B, estado);
}

void trabajo_borra_documentos(estado_menu&, fin_comando& fin)
{
    fputs("\n", stdout);
    guardando(borra_documentos);
    // Handed to the menu instead of called here, so the kardex question comes once this command is
    // finished and journaled; a direct call would put it ahead of that line.
    fin.despues = despues_de_documentos;
}

void trabajo_espacio_disco(estado_menu&, fin_comando&)
{
    diskfree(GetConsoleWindow(), "DORODEVO");
}
