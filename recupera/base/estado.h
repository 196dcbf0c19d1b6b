// recupera: the process-wide state read by every part of the console (filled at start-up and
// not changed afterwards, but for qvcore_cerrado).
#pragma once
#include <string>
#include "qvkrnl32.h"

/// Non-zero once lee_config returned a value above 0.
extern short config_leida;
/// The installation's configuration record filled by lee_config.
extern registro_config config_registro;
/// Station name (20 characters) and installation path without drive (72 characters).
extern char nombre_estacion[LARGO_ESTACION + 1];
extern char ruta_instalacion[LARGO_RUTA + 1];
/// Backup path (initially "A:\\") and the second drive text, as lee_config leaves them.
extern char ruta_respaldo[LARGO_RESPALDO + 1];
extern char disco_config[LARGO_DISCO + 1];
/// The installation's serial number.
extern int serie_instalacion;
/// The terminal names (LARGO_TERMINAL bytes each, config field 71 of them); null when none.
extern char* nombres_terminales;

/// The Windows directory, ending in a backslash (but as read from "windir.txt").
extern char dir_windows[MAX_PATH + 1];
/// Directory of recupera's own program, without a trailing backslash.
extern char dir_programa[MAX_PATH + 1];
/// dir_programa and dir_instalacion() differ, regardless of case.
extern bool dir_programa_distinto;
/// The process runs without administrator rights.
extern bool no_admin;
/// A package closed QVCORE: the menu loop starts it again when the user leaves.
extern bool qvcore_cerrado;

/// "%c:%s": the letter A advanced by the installation drive field, and the installation path.
/// Without configuration the drive is 0 and the path empty, which gives "A:".
std::string dir_instalacion();

/// Installation drive letter.
char letra_instalacion();

/// "<product caption> [R<version of recupera>]": console title and window caption.
const char* titulo_recupera();

/// What survives from one showing of the window to the next (created by the menu loop, ciclo_menu).
struct estado_menu {
    int msdos_activo;   ///< the command prompt is unlocked for this run
    int avanzadas;      ///< the advanced options are shown
    int primera_vez;    ///< the window is being shown for the first time
};
