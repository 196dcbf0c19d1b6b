// vexo: the process-wide state that the start-up sets and the views read: the station, the
// installation's configuration and the inventory's record size drawn from it, and the switches
// of the session (no-wait, deleted records, Debug). arranca_vexo puts it back to its start
// (reinicia_estado) before every run: the tests run vexo many times in one process.
#pragma once
#include "qvkrnl32.h"

/// Station name: from the configuration, or the command line's name (its first 7 characters).
extern char nombre_estacion[LARGO_ESTACION];
/// The installation's configuration record (all zero when it was not read).
extern registro_config config_vexo;
/// Inventory columns: the other stations of the station table + 1 (also in field 71).
extern short columnas_compra;
/// Size in bytes of one inventory record: 320 + 308 x columnas_compra.
extern int arin;
/// No-wait mode: every key read is Enter.
extern short sin_espera;
/// Records marked as deleted are shown.
extern short ver_borrados;
/// The Debug toggle: views add positions and links.
extern int modo_debug;

/// Most terminals the station table holds.
enum { ESTACIONES_MAX = 200, LARGO_ENTRADA_ESTACION = 10, LARGO_NOMBRE_ARGUMENTO = 7 };

/// Every variable above as it is before the start-up: no station, no configuration, one
/// inventory column, every switch off.
void reinicia_estado();
