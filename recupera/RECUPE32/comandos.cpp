// recupera: the command table. One row per menu command, in menu order; ciclo_menu (menu.cpp)
// reads each row: who may run it, the question asked first, the journal lines around the work.
#include <cstdio>
#include "arranque.h"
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

// id, menu text, group, who, authorization title, refusal, question, journal before, journal
// after, pause, question asked by the work itself, work
const comando comandos[] = {
    {CMD_SOPORTE_REMOTO, "Soporte &Remoto", GRUPO_A, LIBRE, nullptr, nullptr, nullptr, nullptr,
     "Soporte Remoto", true, false, trabajo_soporte_remoto},
    {CMD_MSDOS_ACTIVAR, "Activar &MSDOS", GRUPO_A, SALVO_MSDOS_ACTIVO, "MSDOS", CLAVE_MALA, nullptr, nullptr,
     nullptr, false, false, trabajo_msdos_activar},
    {CMD_ELEVAR, "&Elevar", GRUPO_A, LIBRE, nullptr, nullptr, nullptr, nullptr, nullptr, false, false, trabajo_elevar},
    {CMD_RUTEADOR_LINKSYS, "Reconfigurar ruteador linksys", GRUPO_A, SALVO_AVANZADAS, RUTEADOR, CLAVE_MALA_RUTEADOR,
     nullptr, "Reconfigurar ruteador", nullptr, false, false, trabajo_ruteador_linksys},
    {CMD_RUTEADOR_EDGEROUTER, "Reconfigurar ruteador edgerouter", GRUPO_A, SALVO_AVANZADAS, RUTEADOR,
     CLAVE_MALA_RUTEADOR, nullptr, "Reconfigurar ruteador edgerouter", nullptr, false, false, trabajo_ruteador_edgerouter},
    {CMD_CHKDSK, "CHKDSK", GRUPO_A, LIBRE, nullptr, nullptr, "¿ CHKDSK ?", nullptr, "CHKDSK", true, false, trabajo_chkdsk},
    {CMD_CHKDSK_F, "CHKDSK /F", GRUPO_A, LIBRE, nullptr, nullptr, "¿ CHKDSK /F ?", nullptr, "CHKDSK /F", true, false, trabajo_chkdsk_f},
    {CMD_FIN_SOPORTE, "&Finalizar soporte remoto", GRUPO_A, LIBRE, nullptr, nullptr, "¿ Finalizar soporte remoto ?",
     "Finalizar soporte remoto", nullptr, false, false, trabajo_fin_soporte},
    {CMD_PAQUEX, "PAQUEX Crear paquete internet", GRUPO_A, LIBRE, nullptr, nullptr,
     "¿ Crear paquete internet (PAQUEX) ?", nullptr, "PAQUEX", true, false, trabajo_paquex},
    {CMD_ENVIOX, "ENVIOX Enviar paquete internet", GRUPO_A, LIBRE, nullptr, nullptr, "¿ Correr ENVIOX ?", nullptr,
     "ENVIOX", true, false, trabajo_enviox},
    {CMD_AVANZADAS, "Mostrar opciones &avanzadas", GRUPO_A, SALVO_AVANZADAS, "Opciones avanzadas", CLAVE_MALA,
     nullptr, nullptr, "Entrando a opciones avanzadas", true, false, trabajo_avanzadas},
    {CMD_RESPALDAR, "Respaldar", GRUPO_A, LIBRE, nullptr, nullptr, "¿ Copiar TODO a RESPALDO ?", nullptr,
     "Copiar Todo a Respaldo", true, false, trabajo_respaldar},
    {CMD_RESPALDAR_C, "Respaldar en C", GRUPO_A, LIBRE, nullptr, nullptr, "¿ Copiar TODO a RESPALDO en C ?", nullptr,
     "Copiar Todo a Respaldo C", true, false, trabajo_respaldar_c},
    {CMD_ZIP_TODOS, "Generar ZIP TODOS", GRUPO_A, LIBRE, nullptr, nullptr, nullptr, nullptr, nullptr, false, false, trabajo_zip_todos},
    {CMD_ZIP_DATOS, "Generar ZIP datos", GRUPO_A, LIBRE, nullptr, nullptr, "¿ Generar ZIP ?", nullptr,
     "Generar ZIP datos", true, false, trabajo_zip_datos},
    {CMD_ZIP_LOGS, "Generar ZIP logs", GRUPO_A, LIBRE, nullptr, nullptr, "¿ Generar ZIP logs ?", nullptr,
     "Generar ZIP logs", true, false, trabajo_zip_logs},
    {CMD_ZIP_MINIMO, "Generar ZIP minimo", GRUPO_A, LIBRE, nullptr, nullptr, "¿ Generar ZIP minimo ?", nullptr,
     "Generar ZIP minimo", true, false, trabajo_zip_minimo},
    {CMD_ZIP_CLIENTES, "Generar ZIP clientes", GRUPO_A, LIBRE, nullptr, nullptr, "¿ Generar ZIP clientes ?", nullptr,
     "Generar ZIP clientes", true, false, trabajo_zip_clientes},
    {CMD_ZIP_CONSULTORIA, "Generar ZIP consultoria", GRUPO_A, LIBRE, nullptr, nullptr,
     "¿ Generar ZIP consultoria ?", nullptr, "Generar ZIP consultoria OK", true, true, trabajo_zip_consultoria},
    {CMD_ENVIAR_ZIPS, "Enviar ZIPs de hoy", GRUPO_A, LIBRE, nullptr, nullptr, "¿ Mandar ZIPs de hoy como respaldo ?",
     nullptr, "Mandar ZIPs para respaldo", false, false, trabajo_enviar_zips},
    {CMD_COPIAR_ZIPS, "Copiar ZIPs de hoy a directorio", GRUPO_A, LIBRE, nullptr, nullptr,
     "¿ Copiar ZIPs de hoy a un directorio ?", nullptr, "Copiar ZIPs a directorio", true, false, trabajo_copiar_zips},
    {CMD_EJECT, "Desmontar disco (eject)", GRUPO_A, LIBRE, nullptr, nullptr, "¿ Desmontar disco ?", nullptr,
     "Desmontar disco", true, true, trabajo_eject},
    {CMD_ENVIAR_DIRECTORIO, "Enviar ZIPs de directorio", GRUPO_A, CON_FIRMA, nullptr, nullptr, nullptr, nullptr,
     nullptr, false, false, trabajo_enviar_directorio},
    {CMD_VERIFICAR_ENVIADOS, "Verificar ZIPs enviados", GRUPO_A, CON_FIRMA, nullptr, nullptr, nullptr, nullptr,
     "Verificar ZIPs enviados", false, false, trabajo_verificar_enviados},
    {CMD_CEROS_CAJA, "Regresar caja a ceros", GRUPO_B, LIBRE, nullptr, nullptr, "¿ Regresar a ceros ?", INICIA_CEROS,
     CEROS, true, false, trabajo_ceros_caja},
    {CMD_CEROS_ADMIN, "Regresar admin a ceros", GRUPO_B, LIBRE, nullptr, nullptr, "¿ Regresar a ceros ?",
     INICIA_CEROS, CEROS, true, false, trabajo_ceros_admin},
    {CMD_BORRAR_FOLIO_VENTA, "Borrar folio de venta", GRUPO_B, LIBRE, nullptr, nullptr, "¿ Borrar Folio Venta ?",
     nullptr, "Borrar Folio Venta", true, false, trabajo_borra_folio_venta},
    {CMD_CAMBIAR_FOLIO_VENTA, "Cambiar folio venta", GRUPO_B, LIBRE, nullptr, nullptr, "¿ Cambiar Folios ?", nullptr,
     "Cambiar Folios", true, false, trabajo_cambia_folios},
    {CMD_BORRAR_CORTE, "Borrar corte diario", GRUPO_B, LIBRE, nullptr, nullptr, "¿ Borrar Corte Diario ?", nullptr,
     "Borrar Corte Diario", true, false, trabajo_borra_corte},
    {CMD_BORRAR_CUENTAS, "Borrar cuentas", GRUPO_B, LIBRE, nullptr, nullptr, "¿ Borrar Cuentas ?", nullptr,
     "Borrar Cuentas", true, false, trabajo_borra_cuentas},
    {CMD_BORRAR_DOMICILIO, "Borrar clientes domicilio", GRUPO_B, LIBRE, nullptr, nullptr,
     "¿ Borrar movimientos de clientes ?", "Iniciando borrar movimientos clientes", "Borrar movimientos clientes",
     true, false, trabajo_borra_domicilio},
    {CMD_BORRAR_FOLIOS, "Borrar folios", GRUPO_B, LIBRE, nullptr, nullptr, "¿ Borrar Folios ?", nullptr,
     "Borrar Folios", true, false, trabajo_borra_folios},
    {CMD_BORRAR_SUCURSAL, "Borrar datos sucursal", GRUPO_B, LIBRE, nullptr, nullptr,
     "¿ Borrar datos sucursal (venta) ?", nullptr, "Borrar art y cost", true, false, trabajo_borra_sucursal},
    {CMD_BORRAR_TERM_TRANS, "Borrar datos term trans", GRUPO_B, LIBRE, nullptr, nullptr,
     "¿ Borrar datos term trans ?", nullptr, "Borrar art+cost+inv", true, false, trabajo_borra_term_trans},
    {CMD_BORRAR_DOCUMENTOS, "Borrar documentos", GRUPO_B, LIBRE, nullptr, nullptr, "¿ Borrar documentos ?", nullptr,
     "Borrar docs", true, false, trabajo_borra_documentos},
    {CMD_BORRAR_KARDEX, "Borrar kardex", GRUPO_B, LIBRE, nullptr, nullptr, "¿ Borrar kardex ?", nullptr,
     "Borrar kardex", true, false, trabajo_borra_kardex},
    {CMD_BORRAR_PERSONAS, "Borrar proveedores y clientes", GRUPO_B, LIBRE, nullptr, nullptr,
     "¿ Borrar proveedores/clientes ?", nullptr, "Borrar personas", true, false, trabajo_borra_personas},
    {CMD_BORRAR_WKS, "Borrar reportes wks", GRUPO_B, LIBRE, nullptr, nullptr, "¿ Borrar WKS ?", nullptr,
     "Borrar WKS", true, false, trabajo_borra_reportes},
    {CMD_RESTAURAR, "Restaurar", GRUPO_B, LIBRE, nullptr, nullptr, "¿ Copiar TODO de RESPALDO ?", nullptr,
     "Copiar Todo de Respaldo", true, true, trabajo_restaurar},
    {CMD_RECIBIR_SUCURSAL, "Recibir datos sucursal", GRUPO_B, LIBRE, nullptr, nullptr,
     "¿ Recibir datos sucursal (venta) ?", nullptr, "Recibir art y cost", true, false, trabajo_recibe_sucursal},
    {CMD_RECUPERAR_SUCURSAL, "Recuperar datos sucursal", GRUPO_B, LIBRE, nullptr, nullptr,
     "¿ Recuperar datos sucursal (venta) ?", nullptr, "Recuperar respaldo art y cost", true, true, trabajo_recupera_sucursal},
    {CMD_BORRAR_IMPRESIONES, "Borrar todas las impresiones", GRUPO_A, LIBRE, nullptr, nullptr,
     "¿ Borrar todas las impresiones pendiente ?", nullptr, "reset spooler", true, false, trabajo_borra_impresiones},
    {CMD_ESPACIO_DISCO, "Hacer espacio en disco", GRUPO_B, LIBRE, nullptr, nullptr,
     "¿ Borrar archivos para hacer espacio ?", nullptr, "Haciendo espacio en disco", true, false, trabajo_espacio_disco},
    {CMD_MSDOS, "&MSDOS", GRUPO_A, LIBRE, nullptr, nullptr, nullptr, nullptr, nullptr, false, false, trabajo_msdos},
    // Leaving is the loop's own: its question and its journal line.
    {CMD_SALIR, "&Salir", GRUPO_A, LIBRE, nullptr, nullptr, "¿ Seguro quiere salir ?", nullptr,
     "Saliendo de recupera", false, false, nullptr},
};
const size_t num_comandos = sizeof comandos / sizeof comandos[0];
