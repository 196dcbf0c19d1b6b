// fechabat: the contents of ENVDATE.BAT.
#pragma once
#include <string>
#include <windows.h>

/// The eight "SET" lines (DD, MM, YY, YY02, HH, MN, SS, MS), each ended by CR LF, for `hora`.
std::string contenido_envdate(const SYSTEMTIME& hora);
