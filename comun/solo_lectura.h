// The read-only attribute of a journal kept read-only between entries: taken off to append a
// line, put back after. Every other attribute of the file stays as it is.
#pragma once
#include <windows.h>

/// Sets or clears the read-only attribute of `ruta`; a missing file is left alone.
inline void pon_solo_lectura(const char* ruta, bool solo_lectura)
{
    DWORD atributos = GetFileAttributesA(ruta);
    if (atributos == INVALID_FILE_ATTRIBUTES)
        return;
    if (solo_lectura)
        atributos |= FILE_ATTRIBUTE_READONLY;
    else
        atributos &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    SetFileAttributesA(ruta, atributos);
}
