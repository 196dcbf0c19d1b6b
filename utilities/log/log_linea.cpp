// log: formatting of the stamped line.
#include "log_linea.h"
#include <cstdio>

// Only the stamp goes through the fixed buffer; the text is joined afterwards, so its length has
// no limit here.
std::string linea_log(const SYSTEMTIME& hora, const char* texto)
{
    char sello[64];
    snprintf(sello, sizeof sello, "%02i/%02i/%02i %02i:%02i:%02i ", hora.wDay, hora.wMonth,
             hora.wYear % 100, hora.wHour, hora.wMinute, hora.wSecond);
    return std::string(sello) + texto + "\n";
}
