// Removing a file or a whole folder tree, read-only and hidden entries included: the proof's
// temporary folder in recupera, the tests' own folders. A junction or link inside is removed as
// a link: what it points to stays.
#pragma once
#include <string>
#include <windows.h>
#include "carpetas.h"

/// Removes `ruta`, a file or a folder with everything below it; what cannot be removed stays.
inline void borra_arbol(const std::string& ruta)
{
    const DWORD a = GetFileAttributesA(ruta.c_str());
    if (a == INVALID_FILE_ATTRIBUTES)
        return;
    SetFileAttributesA(ruta.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!(a & FILE_ATTRIBUTE_DIRECTORY)) {
        DeleteFileA(ruta.c_str());
        return;
    }
    if (!es_enlace(a))
        recorre_entradas(ruta + "\\*", [&](const WIN32_FIND_DATAA& d) { borra_arbol(ruta + "\\" + d.cFileName); });
    RemoveDirectoryA(ruta.c_str());
}
