// Removing a file or a whole folder tree, read-only and hidden entries included: the proof's
// temporary folder in recupera, the tests' own folders.
#pragma once
#include <cstring>
#include <string>
#include <windows.h>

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
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA((ruta + "\\*").c_str(), &d);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            if (strcmp(d.cFileName, ".") != 0 && strcmp(d.cFileName, "..") != 0)
                borra_arbol(ruta + "\\" + d.cFileName);
        } while (FindNextFileA(h, &d));
        FindClose(h);
    }
    RemoveDirectoryA(ruta.c_str());
}
