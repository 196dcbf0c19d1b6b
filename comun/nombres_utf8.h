// File names between the system's code page and UTF-8. The programs take and find file names in
// the system's code page (the "A" calls); SQLite takes them in UTF-8, and the checksum list of a
// package names its members in UTF-8, as the archive stores them and as any system's sha256sum
// finds them after a standard extraction.
#pragma once
#include <string>
#include <windows.h>

/// `texto` from code page `de` to code page `a` (through UTF-16); empty when `texto` is not valid
/// in `de` (MB_ERR_INVALID_CHARS), or when it is empty.
inline std::string convierte_pagina(const std::string& texto, UINT de, UINT a)
{
    if (texto.empty())
        return "";
    const int n = MultiByteToWideChar(de, MB_ERR_INVALID_CHARS, texto.data(), static_cast<int>(texto.size()), NULL, 0);
    if (n <= 0)
        return "";
    std::wstring ancho(n, L'\0');
    MultiByteToWideChar(de, MB_ERR_INVALID_CHARS, texto.data(), static_cast<int>(texto.size()), &ancho[0], n);
    const int m = WideCharToMultiByte(a, 0, ancho.data(), n, NULL, 0, NULL, NULL);
    if (m <= 0)
        return "";
    std::string r(m, '\0');
    WideCharToMultiByte(a, 0, ancho.data(), n, &r[0], m, NULL, NULL);
    return r;
}

/// A name of the system's code page in UTF-8 (as it is when it cannot be converted).
inline std::string utf8_de_ansi(const std::string& nombre)
{
    const std::string r = convierte_pagina(nombre, CP_ACP, CP_UTF8);
    return r.empty() ? nombre : r;
}

/// A name in UTF-8 in the system's code page; a name that is not valid UTF-8 (written in the
/// system's code page by an earlier version) stays as it is.
inline std::string ansi_de_utf8(const std::string& nombre)
{
    const std::string r = convierte_pagina(nombre, CP_UTF8, CP_ACP);
    return r.empty() ? nombre : r;
}
