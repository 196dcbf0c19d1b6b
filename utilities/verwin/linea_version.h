// verwin: the Windows version line built from an extended version record.
#pragma once
#include <string>
#include <windows.h>

/// Release name of the exact (major, minor, build) triple, or "?" when no row lists it.
const char* nombre_version(DWORD mayor, DWORD menor, DWORD compilacion);

/// Names of the set bits of `mascara`, lowest bit first, separated by single spaces; a bit
/// without a name appears as its value in lower-case hexadecimal. No set bit gives "".
std::string nombres_suite(DWORD mascara);

/// The whole line (with its line end):
/// "major.minor.build,release,SPa.b(text),platform(name),suite(names),type(name),bits bits".
std::string linea_version(const OSVERSIONINFOEXA& v, const char* bits);
