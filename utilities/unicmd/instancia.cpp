// unicmd: instance name and command tail.
#include "instancia.h"

static const char PREFIJO[] = "Global\\{99D540F3-3224-4e9d-BBDE-CBF1BE90E0EB}!";

unsigned char mayuscula_1252(unsigned char c)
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

std::string nombre_instancia(const char* directorio)
{
    std::string nombre = PREFIJO;
    for (const char* p = directorio; *p; ++p)
        nombre += *p == '\\' ? '!' : static_cast<char>(mayuscula_1252(static_cast<unsigned char>(*p)));
    if (nombre.size() > LARGO_INSTANCIA)
        nombre.resize(LARGO_INSTANCIA);
    return nombre;
}

const char* cola_comando(const char* linea)
{
    bool entre_comillas = false;
    const char* p = linea;
    for (; *p; ++p) {
        if (*p == '"')
            entre_comillas = !entre_comillas;
        else if (*p == ' ' && !entre_comillas)
            break;
    }
    while (*p == ' ')
        ++p;
    return p;
}
