// recupera: the command table. One row per menu command, in menu order; ciclo_menu (menu.cpp)
// reads each row: who may run it, the question asked first, the journal lines around the work.
#include <cstdio>
#include "consola.h"
#include "qvdbcor.h"
#include "recursos.h"
#include "trabajos.h"

static const char CLAVE_MALA[] = "Error en clave";
static const char CLAVE_MALA_RUTEADOR[] = "Error en clave reconfigurar ruteador";
static const char RUTEADOR[] = "Reconfigurar ruteador";
static const char INICIA_CEROS[] = "Iniciando regresar a ceros";
static const char CEROS[] = "Regresar caja a ceros";

/// What "Generar ZIP TODOS" runs, in this order (never the consulting package).
static const int PASOS_TODOS[] = {CMD_ZIP_DATOS, CMD_ZIP_LOGS, CMD_ZIP_MINIMO, CMD_ZIP_CLIENTES,
                                  CMD_COPIAR_ZIPS, CMD_ENVIAR_ZIPS};

void trabajo_borra_corte(estado_menu&, fin_comando&)
{
    fputs("\n", stdout);
    borra_corte_base("qvcore.dta");
}

void trabajo_avanzadas(estado_menu& estado, fin_comando& fin)
{
    if (estado.avanzadas) {
        estado.avanzadas = 0;
        fin.anota = false;
    } else {
        estado.avanzadas = 1;
    }
}

void trabajo_elevar(estado_menu&, fin_comando&)
{
    eleva();
}

void trabajo_zip_todos(estado_menu& estado, fin_comando& fin)
{
    for (int id : PASOS_TODOS)
        if (ejecuta_comando(id, GRUPO_A, estado))
            fin.termina = true;
}

// The table of the menu's commands, in menu order. Each row says, besides the command's number,
// only what differs from the plain command (group A, anyone may run it, no question, no journal
// line, no pause, out of the menu without configuration): its group, who may run it (with the title of the authorization and the text of
// a refusal), the question asked first, the journal lines before and after the work (and whether
// the one after pauses), whether the work asks the question itself, whether it stays in the menu without configuration, and the work.
//
// To add a command:
//   1. give it a number in recupera/resources/recursos.h and its item in the menu of
//      recupera/resources/recupera.rc (the text the user sees lives there);
//   2. write its work, trabajo_<name>(estado_menu&, fin_comando&), with the other works of its
//      family, and declare it in trabajos.h;
//   3. add its row here, in menu order;
//   4. when it must stay in the menu without configuration, say so in its row (.sin_config).
// The tests check that every row has its item in the menu.
const comando comandos[] = {
    {.id = CMD_SOPORTE_REMOTO, .anota = "Soporte Remoto", .pausa = true, .sin_config = VISIBLE_SIN_CONFIG,
     .trabajo = trabajo_soporte_remoto},
    {.id = CMD_MSDOS_ACTIVAR, .permiso = SALVO_MSDOS_ACTIVO, .titulo_permiso = "MSDOS", .rechazo = CLAVE_MALA,
     .sin_config = VISIBLE_SIN_CONFIG, .trabajo = trabajo_msdos_activar},
    {.id = CMD_ELEVAR, .sin_config = VISIBLE_SIN_CONFIG, .trabajo = trabajo_elevar},
    {.id = CMD_RUTEADOR_LINKSYS, .permiso = SALVO_AVANZADAS, .titulo_permiso = RUTEADOR,
     .rechazo = CLAVE_MALA_RUTEADOR, .anota_antes = "Reconfigurar ruteador", .trabajo = trabajo_ruteador_linksys},
    {.id = CMD_RUTEADOR_EDGEROUTER, .permiso = SALVO_AVANZADAS, .titulo_permiso = RUTEADOR,
     .rechazo = CLAVE_MALA_RUTEADOR, .anota_antes = "Reconfigurar ruteador edgerouter",
     .trabajo = trabajo_ruteador_edgerouter},
    {.id = CMD_CHKDSK, .pregunta = "¿ CHKDSK ?", .anota = "CHKDSK", .pausa = true, .trabajo = trabajo_chkdsk},
    {.id = CMD_CHKDSK_F, .pregunta = "¿ CHKDSK /F ?", .anota = "CHKDSK /F", .pausa = true,
     .trabajo = trabajo_chkdsk_f},
    {.id = CMD_FIN_SOPORTE, .pregunta = "¿ Finalizar soporte remoto ?", .anota_antes = "Finalizar soporte remoto",
     .sin_config = VISIBLE_SIN_CONFIG, .trabajo = trabajo_fin_soporte},
    {.id = CMD_PAQUEX, .pregunta = "¿ Crear paquete internet (PAQUEX) ?", .anota = "PAQUEX", .pausa = true,
     .trabajo = trabajo_paquex},
    {.id = CMD_ENVIOX, .pregunta = "¿ Correr ENVIOX ?", .anota = "ENVIOX", .pausa = true, .trabajo = trabajo_enviox},
    {.id = CMD_AVANZADAS, .permiso = SALVO_AVANZADAS, .titulo_permiso = "Opciones avanzadas", .rechazo = CLAVE_MALA,
     .anota = "Entrando a opciones avanzadas", .pausa = true, .trabajo = trabajo_avanzadas},
    {.id = CMD_RESPALDAR, .pregunta = "¿ Copiar TODO a RESPALDO ?", .anota = "Copiar Todo a Respaldo", .pausa = true,
     .trabajo = trabajo_respaldar},
    {.id = CMD_RESPALDAR_C, .pregunta = "¿ Copiar TODO a RESPALDO en C ?", .anota = "Copiar Todo a Respaldo C",
     .pausa = true, .trabajo = trabajo_respaldar_c},
    {.id = CMD_ZIP_TODOS, .trabajo = trabajo_zip_todos},
    {.id = CMD_ZIP_DATOS, .pregunta = "¿ Generar ZIP ?", .anota = "Generar ZIP datos", .pausa = true,
     .trabajo = trabajo_zip_datos},
    {.id = CMD_ZIP_LOGS, .pregunta = "¿ Generar ZIP logs ?", .anota = "Generar ZIP logs", .pausa = true,
     .trabajo = trabajo_zip_logs},
    {.id = CMD_ZIP_MINIMO, .pregunta = "¿ Generar ZIP minimo ?", .anota = "Generar ZIP minimo", .pausa = true,
     .trabajo = trabajo_zip_minimo},
    {.id = CMD_ZIP_CLIENTES, .pregunta = "¿ Generar ZIP clientes ?", .anota = "Generar ZIP clientes", .pausa = true,
     .trabajo = trabajo_zip_clientes},
    {.id = CMD_ZIP_CONSULTORIA, .pregunta = "¿ Generar ZIP consultoria ?", .anota = "Generar ZIP consultoria OK",
     .pausa = true, .pregunta_propia = true, .trabajo = trabajo_zip_consultoria},
    {.id = CMD_ENVIAR_ZIPS, .pregunta = "¿ Mandar ZIPs de hoy como respaldo ?", .anota = "Mandar ZIPs para respaldo",
     .trabajo = trabajo_enviar_zips},
    {.id = CMD_COPIAR_ZIPS, .pregunta = "¿ Copiar ZIPs de hoy a un directorio ?",
     .anota = "Copiar ZIPs a directorio", .pausa = true, .trabajo = trabajo_copiar_zips},
    {.id = CMD_EJECT, .pregunta = "¿ Desmontar disco ?", .anota = "Desmontar disco", .pausa = true,
     .pregunta_propia = true, .trabajo = trabajo_eject},
    {.id = CMD_ENVIAR_DIRECTORIO, .permiso = CON_FIRMA, .sin_config = VISIBLE_SIN_TERM, .trabajo = trabajo_enviar_directorio},
    {.id = CMD_VERIFICAR_ENVIADOS, .permiso = CON_FIRMA, .anota = "Verificar ZIPs enviados",
     .sin_config = VISIBLE_SIN_TERM, .trabajo = trabajo_verificar_enviados},
    {.id = CMD_CEROS_CAJA, .grupo = GRUPO_B, .pregunta = "¿ Regresar a ceros ?", .anota_antes = INICIA_CEROS,
     .anota = CEROS, .pausa = true, .trabajo = trabajo_ceros_caja},
    {.id = CMD_CEROS_ADMIN, .grupo = GRUPO_B, .pregunta = "¿ Regresar a ceros ?", .anota_antes = INICIA_CEROS,
     .anota = CEROS, .pausa = true, .trabajo = trabajo_ceros_admin},
    {.id = CMD_BORRAR_FOLIO_VENTA, .grupo = GRUPO_B, .pregunta = "¿ Borrar Folio Venta ?",
     .anota = "Borrar Folio Venta", .pausa = true, .trabajo = trabajo_borra_folio_venta},
    {.id = CMD_CAMBIAR_FOLIO_VENTA, .grupo = GRUPO_B, .pregunta = "¿ Cambiar Folios ?", .anota = "Cambiar Folios",
     .pausa = true, .trabajo = trabajo_cambia_folios},
    {.id = CMD_BORRAR_CORTE, .grupo = GRUPO_B, .pregunta = "¿ Borrar Corte Diario ?", .anota = "Borrar Corte Diario",
     .pausa = true, .trabajo = trabajo_borra_corte},
    {.id = CMD_BORRAR_CUENTAS, .grupo = GRUPO_B, .pregunta = "¿ Borrar Cuentas ?", .anota = "Borrar Cuentas",
     .pausa = true, .trabajo = trabajo_borra_cuentas},
    {.id = CMD_BORRAR_DOMICILIO, .grupo = GRUPO_B, .pregunta = "¿ Borrar movimientos de clientes ?",
     .anota_antes = "Iniciando borrar movimientos clientes", .anota = "Borrar movimientos clientes", .pausa = true,
     .trabajo = trabajo_borra_domicilio},
    {.id = CMD_BORRAR_FOLIOS, .grupo = GRUPO_B, .pregunta = "¿ Borrar Folios ?", .anota = "Borrar Folios",
     .pausa = true, .trabajo = trabajo_borra_folios},
    {.id = CMD_BORRAR_SUCURSAL, .grupo = GRUPO_B, .pregunta = "¿ Borrar datos sucursal (venta) ?",
     .anota = "Borrar art y cost", .pausa = true, .trabajo = trabajo_borra_sucursal},
    {.id = CMD_BORRAR_TERM_TRANS, .grupo = GRUPO_B, .pregunta = "¿ Borrar datos term trans ?",
     .anota = "Borrar art+cost+inv", .pausa = true, .trabajo = trabajo_borra_term_trans},
    {.id = CMD_BORRAR_DOCUMENTOS, .grupo = GRUPO_B, .pregunta = "¿ Borrar documentos ?", .anota = "Borrar docs",
     .pausa = true, .trabajo = trabajo_borra_documentos},
    {.id = CMD_BORRAR_KARDEX, .grupo = GRUPO_B, .pregunta = "¿ Borrar kardex ?", .anota = "Borrar kardex",
     .pausa = true, .trabajo = trabajo_borra_kardex},
    {.id = CMD_BORRAR_PERSONAS, .grupo = GRUPO_B, .pregunta = "¿ Borrar proveedores/clientes ?",
     .anota = "Borrar personas", .pausa = true, .trabajo = trabajo_borra_personas},
    {.id = CMD_BORRAR_WKS, .grupo = GRUPO_B, .pregunta = "¿ Borrar WKS ?", .anota = "Borrar WKS", .pausa = true,
     .trabajo = trabajo_borra_reportes},
    {.id = CMD_RESTAURAR, .grupo = GRUPO_B, .pregunta = "¿ Copiar TODO de RESPALDO ?",
     .anota = "Copiar Todo de Respaldo", .pausa = true, .pregunta_propia = true, .trabajo = trabajo_restaurar},
    {.id = CMD_RECIBIR_SUCURSAL, .grupo = GRUPO_B, .pregunta = "¿ Recibir datos sucursal (venta) ?",
     .anota = "Recibir art y cost", .pausa = true, .trabajo = trabajo_recibe_sucursal},
    {.id = CMD_RECUPERAR_SUCURSAL, .grupo = GRUPO_B, .pregunta = "¿ Recuperar datos sucursal (venta) ?",
     .anota = "Recuperar respaldo art y cost", .pausa = true, .pregunta_propia = true,
     .trabajo = trabajo_recupera_sucursal},
    {.id = CMD_BORRAR_IMPRESIONES, .pregunta = "¿ Borrar todas las impresiones pendiente ?",
     .anota = "reset spooler", .pausa = true, .trabajo = trabajo_borra_impresiones},
    {.id = CMD_ESPACIO_DISCO, .grupo = GRUPO_B, .pregunta = "¿ Borrar archivos para hacer espacio ?",
     .anota = "Haciendo espacio en disco", .pausa = true, .trabajo = trabajo_espacio_disco},
    {.id = CMD_MSDOS, .sin_config = VISIBLE_SIN_CONFIG, .trabajo = trabajo_msdos},
    // Leaving is the loop's own: its question and its journal line.
    {.id = CMD_SALIR, .pregunta = "¿ Seguro quiere salir ?", .anota = "Saliendo de recupera",
     .sin_config = VISIBLE_SIN_CONFIG},
};
const size_t num_comandos = sizeof comandos / sizeof comandos[0];
