// Journal lines shared by the stand-in libraries: stamped, appended whole, never lost when
// several processes write the same file at once.
#pragma once
#include <cstdarg>
#include <string>
#include <windows.h>

/// "dd/mm/yyyy hh:mm:ss programa: texto" for the local time `hora` and the program name.
std::string linea_sellada(const SYSTEMTIME& hora, const char* programa, const char* texto);

/// The text of a printf format and its arguments.
std::string formatea(const char* formato, va_list argumentos);

/// Base name of the running program without its extension ("recupera").
std::string nombre_programa();

/// Appends `linea` and CR LF to the file `ruta` (created when missing) as one write, under a
/// named mutex of the file's full path; retries for up to 5 s while the file is busy.
bool anexa_linea(const char* ruta, const std::string& linea);

/// Appends to `ruta` the stamped line of a printf format and its arguments; non-zero when written.
int anexa_formateada(const char* ruta, const char* formato, va_list argumentos);
