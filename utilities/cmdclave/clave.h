// cmdclave: reading the key typed at the console.
#pragma once
#include <string>

/// Most characters of a typed key; further keys are ignored.
constexpr std::size_t LARGO_CLAVE = 60;

/// Reads keys from `tecla` until Enter (13) or the end of input (-1): Backspace (8) removes the
/// last character and echoes "\b \b"; any other code is kept with a "*" echoed while fewer than
/// LARGO_CLAVE are held. Nothing typed is ever echoed.
std::string lee_clave(int (*tecla)(), void (*eco)(const char*));
