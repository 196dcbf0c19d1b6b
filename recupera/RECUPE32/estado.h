// recupera: the process-wide state read by every part of the console (filled at start-up).
#pragma once
#include <string>
#include "qvkrnl32.h"

/// Non-zero once lee_config returned a value above 0.
extern short config_leida;
/// The installation's configuration record filled by lee_config.
extern registro_config config_registro;
/// Station name (20 characters) and installation path without drive (72 characters).
extern char nombre_estacion[21];
extern char ruta_instalacion[73];

/// "%c:%s": the letter A advanced by the installation drive field, and the installation path.
/// Without configuration the drive is 0 and the path empty, which gives "A:".
std::string dir_instalacion();

/// Installation drive letter.
char letra_instalacion();
