// _qvdbcor: the cut deletion.
#include "qvdbcor.h"
#include "falla.h"
#include "info.h"
#include "qvdb.h"
#include "qvkrnl32.h"
#include "zolmet32.h"

// Settles the blocked-product counters, purges paid accounts and the rows they leave orphaned,
// then runs the stored hooks, all as SQL in a fixed order. borra_corte does this on a connection
// whose transaction belongs to its caller; the two wrappers get theirs from operacion_db. The
// spool and time clock functions stand apart and empty one table each.
static const char FUENTE[] = "_qvdbcor";
static const int LINEA_SIN_MEMORIA = 34;
static const int BLOQUEADO = 268435456;   // 0x10000000: a blocked product that sold out

/// The statements of the cut, in order, each run as it stands.
static const char* const DESPUES_DEL_BLOQUEO[] = {
    "DELETE FROM cuenta WHERE cu_pagada IS NOT NULL;",
};
// The first three statements find orphans by looking for their account, so they remove nothing
// extra unless the paid rows of cuenta are already gone.
static const char* const LIMPIEZA[] = {
    "DELETE FROM lineacuenta WHERE NOT EXISTS (SELECT cu_id FROM cuenta WHERE cu_id=lc_cuenta);",
    "DELETE FROM logcuenta WHERE NOT EXISTS (SELECT cu_id FROM cuenta WHERE cu_id=lc_cuenta);",
    "DELETE FROM pago WHERE NOT EXISTS (SELECT cu_id FROM cuenta WHERE cu_id=pa_cuenta);",
    "DELETE FROM spool WHERE sp_printed IS NOT NULL OR sp_impresora='NUL';",
    "UPDATE spool SET sp_notaslog=1;",
    "DELETE FROM info WHERE in_name in ('folturno', 'fecha', 'folini', 'folinip', 'corteInicioUTC');",
    "DELETE FROM movimiento;",
    "DELETE FROM movimientoCaja;",
    "DELETE FROM relojChecador WHERE re_fechaFin IS NOT NULL;",
    "DELETE FROM cuentaXml;",
    "DELETE FROM notaConsumo;",
    "DELETE FROM info WHERE in_name LIKE 'turno%';",
    "DELETE FROM logQv;",
    "DELETE FROM logQvCuenta;",
    "DELETE FROM cliente;",
    "DELETE FROM direccion;",
    "DELETE FROM telefono;",
};

/// The post-cut hooks: every value of "post_corte_hook..." joined as it stands, run as one text.
static void corre_ganchos(sqlite3* db)
{
    struct texto_propio {
        texto_dinamico* t = dsnew();
        ~texto_propio()
        {
            if (t)
                dsfree(t);
        }
    } ganchos;
    if (!ganchos.t)
        termina("Error de memoria", FUENTE, LINEA_SIN_MEMORIA);
    // The doubled %% reaches SQL as one %. Without an ORDER BY, hooks must not depend on each
    // other's order.
    db_queryf(db, row_append, ganchos.t, "SELECT in_value FROM info WHERE in_name LIKE 'post_corte_hook%%'");
    if (ganchos.t->largo > 0)
        db_run(db, ganchos.t->texto);
}

void borra_corte(sqlite3* db, const char* guid_conserva)
{
    bitacora("%s", "borrando corte");
    // ifnull matters: a product without sales has a NULL sum, which would wipe its counter. For
    // example, -5 with 3 sold becomes -2; with 7 sold it becomes 2, which the next statement turns
    // into 268435456.
    db_run(db, "UPDATE producto SET pr_bloqueado=pr_bloqueado+ifnull((SELECT SUM(cantidad) FROM lineaventa L where "
                "L.pr_id=producto.pr_id),0) WHERE pr_bloqueado IS NOT NULL;");
    db_execf(db, "UPDATE producto SET pr_bloqueado=%i WHERE pr_bloqueado IS NOT NULL AND pr_bloqueado > 0 AND "
                 "pr_bloqueado <> %i;", BLOQUEADO, BLOQUEADO);
    for (const char* sql : DESPUES_DEL_BLOQUEO)
        db_run(db, sql);
    db_execf(db, "DELETE FROM guids WHERE guid<>%Q", guid_conserva);
    for (const char* sql : LIMPIEZA)
        db_run(db, sql);
    // The underscore is a LIKE wildcard too: at least one character must follow "corteenproceso".
    db_run(db, "DELETE FROM info WHERE in_name LIKE 'corteenproceso_%'");
    corre_ganchos(db);
    // Must follow LIMPIEZA, which deletes the "folturno" row.
    if (asegura_folturno(db))
        info_set(db, "primerturno", 1);
}

bool borra_corte_base(const char* nombre)
{
    const bool hecho = operacion_db(nombre, true, "info", CON_COMMIT, [](sqlite3* db) { borra_corte(db, ""); });
    remove_wild("cuentasx.xml");
    return hecho;
}

bool borra_corte_y_pon(const char* nombre, const char* clave, int valor)
{
    const bool hecho = operacion_db(nombre, true, "info", CON_COMMIT, [&](sqlite3* db) {
        borra_corte(db, "");
        // Set after the cut, whose deletions from info could otherwise take this key.
        info_set(db, clave, valor);
    });
    remove_wild("cuentasx.xml");
    return hecho;
}

void borra_spool()
{
    // Unlike the cut, this also drops jobs not yet printed.
    operacion_db("qvcore.dta", true, "info", CON_COMMIT, [](sqlite3* db) { db_run(db, "DELETE FROM spool;"); });
}

void borra_reloj()
{
    // Entries with no re_fechaFin go too; the cut keeps them.
    operacion_db("qvcore.dta", true, "info", CON_COMMIT, [](sqlite3* db) { db_run(db, "DELETE FROM relojChecador;"); });
}
