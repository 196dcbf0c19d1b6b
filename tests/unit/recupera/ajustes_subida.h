// recupera's tests: the upload settings written the way a technician stores them, through the
// utility library's registry section "Paquetes", and taken out again.
#pragma once
#include <cstdio>
#include <string>
#include <vector>
#include <windows.h>
#include "zolmet32.h"

/// The key that the stand-in utility library keeps the section "Paquetes" under.
inline constexpr char CLAVE_PAQUETES[] = "Software\\Zolmet\\QV\\Paquetes";

/// `bytes` as the row of DWORD values "<nombre>00", "<nombre>01", ... (four bytes each, the
/// first in the low byte).
inline void pon_bytes(const char* nombre, const std::vector<unsigned char>& bytes)
{
    for (size_t i = 0; i * 4 < bytes.size(); ++i) {
        unsigned v = 0;
        for (size_t b = 0; b < 4 && i * 4 + b < bytes.size(); ++b)
            v |= static_cast<unsigned>(bytes[i * 4 + b]) << (8 * b);
        char completo[64];
        snprintf(completo, sizeof completo, "%s%02u", nombre, static_cast<unsigned>(i));
        WriteRegInt("Paquetes", completo, static_cast<int>(v));
    }
}

/// The stored form of the upload command `plantilla`: 186 bytes, byte 0 zero, then each
/// character as its difference from the one before.
inline std::vector<unsigned char> codifica_comando(const std::string& plantilla)
{
    std::vector<unsigned char> b(186, 0);
    unsigned char anterior = 0;
    for (size_t i = 0; i < plantilla.size() && i + 1 < 185; ++i) {
        const unsigned char c = static_cast<unsigned char>(plantilla[i]);
        b[i + 1] = static_cast<unsigned char>(c - anterior);
        anterior = c;
    }
    // The zeros after the text decode to the text's last character: its difference ends it.
    if (plantilla.size() + 1 < 185)
        b[plantilla.size() + 1] = static_cast<unsigned char>(0 - anterior);
    return b;
}

inline void pon_comando_subida(const std::string& plantilla)
{
    pon_bytes("ComandoSubida", codifica_comando(plantilla));
}

/// A web address setting ("ServidorAvisos", "ServidorListado").
inline void pon_servidor(const char* nombre, const std::string& direccion)
{
    std::vector<unsigned char> b(direccion.begin(), direccion.end());
    b.push_back(0);
    pon_bytes(nombre, b);
}

/// Takes every upload setting out of the section.
inline void quita_ajustes_subida()
{
    for (const char* nombre : {"ComandoSubida", "ServidorAvisos", "ServidorListado"})
        for (int i = 0; i < 64; ++i) {
            char completo[64];
            snprintf(completo, sizeof completo, "%s%02d", nombre, i);
            RegDeleteKeyValueA(HKEY_CURRENT_USER, CLAVE_PAQUETES, completo);
        }
}
