// recupera: the work functions of the command table, one family per source file. Each holds its
// command's own work only: the question, the authorization and the journal lines are the row's.
#pragma once
#include "menu.h"

// menu.cpp's own commands (comandos.cpp)
void trabajo_avanzadas(estado_menu& estado, fin_comando& fin);   ///< shows or hides the advanced options
void trabajo_elevar(estado_menu& estado, fin_comando& fin);      ///< eleva
void trabajo_zip_todos(estado_menu& estado, fin_comando& fin);   ///< the four packages, copy and upload
void trabajo_borra_corte(estado_menu& estado, fin_comando& fin);  ///< the cut deletion of "qvcore.dta"

// folios.cpp
void trabajo_borra_folio_venta(estado_menu& estado, fin_comando& fin);
void trabajo_cambia_folios(estado_menu& estado, fin_comando& fin);
void trabajo_borra_folios(estado_menu& estado, fin_comando& fin);

// sistema.cpp
void trabajo_chkdsk(estado_menu& estado, fin_comando& fin);
void trabajo_chkdsk_f(estado_menu& estado, fin_comando& fin);
void trabajo_paquex(estado_menu& estado, fin_comando& fin);
void trabajo_enviox(estado_menu& estado, fin_comando& fin);
void trabajo_borra_impresiones(estado_menu& estado, fin_comando& fin);
void trabajo_ruteador_linksys(estado_menu& estado, fin_comando& fin);
void trabajo_ruteador_edgerouter(estado_menu& estado, fin_comando& fin);

// soporte.cpp (the lock itself, which the menu loop prepares first, in bloqueo.h)
void trabajo_soporte_remoto(estado_menu& estado, fin_comando& fin);   ///< the circuit number, RSUPX, RSUPB
void trabajo_msdos_activar(estado_menu& estado, fin_comando& fin);    ///< unlocks and opens, or locks
void trabajo_msdos(estado_menu& estado, fin_comando& fin);            ///< opens the prompt when unlocked
void trabajo_fin_soporte(estado_menu& estado, fin_comando& fin);      ///< ends remote support and locks

// paquetes.cpp
void trabajo_zip_datos(estado_menu& estado, fin_comando& fin);
void trabajo_zip_logs(estado_menu& estado, fin_comando& fin);
void trabajo_zip_minimo(estado_menu& estado, fin_comando& fin);
void trabajo_zip_clientes(estado_menu& estado, fin_comando& fin);
void trabajo_zip_consultoria(estado_menu& estado, fin_comando& fin);   ///< asks after the size check

// respaldo.cpp
void trabajo_respaldar(estado_menu& estado, fin_comando& fin);     ///< "respaldo" with its time stamp
void trabajo_respaldar_c(estado_menu& estado, fin_comando& fin);   ///< "c:\\mirvo\\respaldo"
void trabajo_restaurar(estado_menu& estado, fin_comando& fin);     ///< asks after showing the backup's date
void trabajo_copiar_zips(estado_menu& estado, fin_comando& fin);
void trabajo_eject(estado_menu& estado, fin_comando& fin);         ///< asks after the drive letter

// borrados.cpp
void trabajo_borra_cuentas(estado_menu& estado, fin_comando& fin);
void trabajo_borra_domicilio(estado_menu& estado, fin_comando& fin);
void trabajo_borra_kardex(estado_menu& estado, fin_comando& fin);
void trabajo_borra_personas(estado_menu& estado, fin_comando& fin);
void trabajo_borra_documentos(estado_menu& estado, fin_comando& fin);   ///< then the stock cards, asked
void trabajo_borra_reportes(estado_menu& estado, fin_comando& fin);
void trabajo_borra_term_trans(estado_menu& estado, fin_comando& fin);
void trabajo_espacio_disco(estado_menu& estado, fin_comando& fin);

// ceros.cpp
void trabajo_ceros_caja(estado_menu& estado, fin_comando& fin);
void trabajo_ceros_admin(estado_menu& estado, fin_comando& fin);

// sucursal.cpp
void trabajo_recibe_sucursal(estado_menu& estado, fin_comando& fin);
void trabajo_recupera_sucursal(estado_menu& estado, fin_comando& fin);   ///< asks after listing "resp-dat"
void trabajo_borra_sucursal(estado_menu& estado, fin_comando& fin);
/// Copies `origen` + `nombre` to `nombre` without the source's first byte.
void copia_sin_primer_byte(const char* nombre, const char* origen);

// _upload/subida.cpp
void trabajo_enviar_zips(estado_menu& estado, fin_comando& fin);         ///< today's packages to the service
void trabajo_enviar_directorio(estado_menu& estado, fin_comando& fin);   ///< "COPIAR RESPALDOS"
void trabajo_verificar_enviados(estado_menu& estado, fin_comando& fin);  ///< the received-files listing
