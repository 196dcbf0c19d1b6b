// unicmd: instance name and command tail.
#include "instancia.h"

// Maps a directory to a mutex name, so that equal paths in different case share one name, and
// finds where the arguments start in a raw command line.
static const char PREFIJO[] = "Global\\{99D540F3-3224-4e9d-BBDE-CBF1BE90E0EB}!";

std::string nombre_instancia(const char* directorio)
{
    std::string nombre = PREFIJO;
    // A backslash may only end the namespace prefix: C:\Tmp becomes C:!TMP.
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
