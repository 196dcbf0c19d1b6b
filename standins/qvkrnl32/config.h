// The installation's configuration file "config.dta": a text file (Windows-1252) of lines
// "clave=valor"; blank lines and lines beginning with "#" are ignored, keys are read without
// regard to case, blanks around keys and values are dropped. Every key may appear once, except
// "terminal".
//
//   estacion=CAJA1          station name, 1 to 19 characters (required)
//   unidad=C                installation drive letter (required; field 50, 0 for A:)
//   ruta=\QV                installation path without the drive, up to 71 characters (required)
//   disco=A:\               second drive text, up to 64 characters (default "A:\")
//   respaldo=D:\RESP\       backup path, up to 64 characters (default "A:\")
//   modo=0                  0 Sucursal, 1 Matriz, 2 Esclava (field 70)
//   decimales=2             decimals of money amounts, 0 to 6 (field 60; default 2)
//   lista_xml=0             field 5       lista_precio=1      field 72
//   hash=0                  field 9       descripcion=0       field 10
//   terminal_trans=0        field 73 (transaction-terminal number, 0 for none)
//   terminal=CAJA1          one terminal name, 1 to 6 characters; repeated, in order, the
//                           station itself first; their count is field 71 (at most 200)
//   cuenta_internet=...     the internet account text, up to 1999 characters
//
// Numeric fields without a stated range take any 16-bit signed value.
#pragma once
#include <string>
#include <vector>
#include "qvkrnl32.h"

/// Everything that "config.dta" holds.
struct config_instalacion {
    std::string estacion, ruta, disco = "A:\\", respaldo = "A:\\", cuenta_internet;
    registro_config registro = {};
    std::vector<std::string> terminales;
};

/// Reads the text of "config.dta" into `config`. False with a Spanish reason in `error`
/// ("linea 3: valor no valido para decimales: 'x'") when the text is malformed.
bool interpreta_config(const std::string& texto, config_instalacion& config, std::string& error);

/// Reads the file "config.dta" at `ruta`: 1 read, 0 missing, -1 malformed (`error` says why).
int carga_config(const char* ruta, config_instalacion& config, std::string& error);
