// log: the stamped line that the program appends to a text log file.
#pragma once
#include <string>
#include <windows.h>

/// The line for `texto` stamped with `hora`: "dd/mm/yy hh:mm:ss " then the text unchanged.
/// The line end is added by the text-mode stream (a line feed is written as CR LF).
std::string linea_log(const SYSTEMTIME& hora, const char* texto);
