// Windows-1252 upper case, shared by the shipped programs (header only).
//
// The store's file and directory names are Windows-1252 and compare without regard to case, as
// Windows compares them: ASCII letters, the accented letters à..þ (but ÷) and š, œ, ž, ÿ have an
// upper-case form; every other byte is its own.
#pragma once
#include <string>

/// The upper-case form of one Windows-1252 byte.
constexpr unsigned char mayuscula_1252(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 0x20);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)   // à..þ except ÷
        return static_cast<unsigned char>(c - 0x20);
    switch (c) {
    case 0x9A: return 0x8A;   // š
    case 0x9C: return 0x8C;   // œ
    case 0x9E: return 0x8E;   // ž
    case 0xFF: return 0x9F;   // ÿ
    default:   return c;
    }
}

/// `texto` with every byte in its upper-case form.
inline std::string mayusculas_1252(std::string texto)
{
    for (char& c : texto)
        c = static_cast<char>(mayuscula_1252(static_cast<unsigned char>(c)));
    return texto;
}
