// fechabat: formatting of ENVDATE.BAT.
#include "envdate.h"
#include <cstdio>

// Fills one fixed format with zero-padded fields; the two-digit year is the remainder by 100, so
// 2007 gives YY=2007 and YY02=07.
std::string contenido_envdate(const SYSTEMTIME& h)
{
    char texto[256];
    snprintf(texto, sizeof texto,
             "SET DD=%02i\r\nSET MM=%02i\r\nSET YY=%04i\r\nSET YY02=%02i\r\n"
             "SET HH=%02i\r\nSET MN=%02i\r\nSET SS=%02i\r\nSET MS=%03i\r\n",
             h.wDay, h.wMonth, h.wYear, h.wYear % 100, h.wHour, h.wMinute, h.wSecond,
             h.wMilliseconds);
    return texto;
}
