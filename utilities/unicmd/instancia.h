// unicmd: the name of a directory's instance mutex and the command tail of the raw command line.
#pragma once
#include <string>
#include "mayuscula_1252.h"

/// Longest mutex name unicmd uses (characters, without the terminating NUL).
constexpr std::size_t LARGO_INSTANCIA = 259;

/// "Global\\{99D540F3-...}!" followed by `directorio` in upper case (Windows-1252 letters
/// included) with every backslash replaced by "!", cut to LARGO_INSTANCIA characters.
std::string nombre_instancia(const char* directorio);

/// The raw command line without the program's own name: skips characters up to the first space
/// outside double quotes, then the spaces after it. The rest is kept exactly, quotes included.
const char* cola_comando(const char* linea);
