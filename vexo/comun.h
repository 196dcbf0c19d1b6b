// vexo: what every view shares in what it prints (comun.cpp): the pause after a record, the
// links line, number and money texts, the journal; and the fatal failures. Views print through
// the escritor they are given (escritor.h), which holds their text until a key is waited for. A fatal failure inside a view travels out as a
// falla_fatal (falla_fatal.h, closing the files on its way) and is reported through the maker's
// fault reporter at the top (arranca_vexo, con_reporte_de_fallas).
#pragma once
#include <cstdio>
#include <string>
#include "escritor.h"
#include "falla_fatal.h"

/// After a record: what was printed reaches the screen, then one key (convention 1).
int pausa_registro(escritor& salida);

/// The links line of a node (convention 3).
void linea_enlaces(escritor& salida, long propio, long pad, long her, long hij);

/// A money amount as text with the decimals of field 60 (convention 4).
const char* texto_dinero(char (&buffer)[100], double valor);

/// A number as text with `decimales` decimals (at most 15, none below 0), through fl_st; what
/// would not fit its 100 bytes in exponent form.
const char* texto_decimal(char (&buffer)[100], double valor, short decimales);

/// One line of the journal "vexo.log", formatted like printf.
void anota_vexo(const char* formato, ...);

// ------------------------------------------------------------------------------- fatal failures

/// Raises the fatal failure `mensaje` of the view `fuente` ("_d_art1", "_d_art2", ...) at `linea`
/// (termina); does not return.
[[noreturn]] inline void falla(const char* mensaje, const char* fuente, int linea)
{
    termina(mensaje, fuente, linea);
}
