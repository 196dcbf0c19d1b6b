// The entries of a folder, for every walk of the programs over folders: one loop of
// FindFirstFileA / FindNextFileA / FindClose, and one rule for going down a tree: a junction or
// a symbolic link (a reparse point) is never entered, so that no walk leaves the tree it was
// given or goes round in a loop, and no deletion reaches what a link points to (removing a link
// removes the link only).
#pragma once
#include <cstring>
#include <string>
#include <windows.h>

/// Whether recorre_entradas gives the entries "." and ".." too.
enum puntos_carpeta { SIN_PUNTOS, CON_PUNTOS };

/// Calls `visita(const WIN32_FIND_DATAA&)` for each entry that `patron` finds (a folder and a
/// wildcard, "CONSULT\\*"), in the order the system gives them; nothing when it finds none.
template <typename F>
void recorre_entradas(const std::string& patron, F&& visita, puntos_carpeta puntos = SIN_PUNTOS)
{
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA(patron.c_str(), &d);
    if (h == INVALID_HANDLE_VALUE)
        return;
    do {
        if (puntos == CON_PUNTOS || (strcmp(d.cFileName, ".") != 0 && strcmp(d.cFileName, "..") != 0))
            visita(static_cast<const WIN32_FIND_DATAA&>(d));
    } while (FindNextFileA(h, &d));
    FindClose(h);
}

/// A folder entry (a junction or a link to a folder included).
inline bool es_carpeta(const WIN32_FIND_DATAA& d)
{
    return (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

/// A folder a walk goes down into: no junction or link.
inline bool es_subcarpeta(const WIN32_FIND_DATAA& d)
{
    return es_carpeta(d) && !(d.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

/// The entry's size in bytes, from its two halves.
inline unsigned long long tamano_de(const WIN32_FIND_DATAA& d)
{
    return static_cast<unsigned long long>(d.nFileSizeHigh) << 32 | d.nFileSizeLow;
}

/// Whether the attributes of a path say that it is a junction or a link.
inline bool es_enlace(DWORD atributos)
{
    return atributos != INVALID_FILE_ATTRIBUTES && (atributos & FILE_ATTRIBUTE_REPARSE_POINT);
}
