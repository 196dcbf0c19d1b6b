// verwin: tables of release, platform, suite and product-type names and the line itself.
#include "linea_version.h"
#include <cstdio>
#include <cstring>

// Turns a version record into one line of text, with a name from the tables beside each number.
// The line builder looks up the release by its exact triple, expands the suite mask bit by bit and
// indexes the platform and product-type names directly. What the tables don't cover shows as "?",
// or in hexadecimal for a suite bit, so an unknown system still gives a complete line.
struct version_conocida { DWORD mayor, menor, compilacion; const char* nombre; };

static const version_conocida VERSIONES[] = {
    {4, 10, 0x040A08AE, "98"},   // on 9x the build number carries the version in its upper half
    {5, 1, 2600, "XP"},
    {5, 2, 3790, "2003"},
    {6, 0, 6000, "Vista RTM"},
    {6, 0, 6001, "Server 2008?"},
    {6, 0, 6002, "Vista SP2"},
    {6, 1, 7600, "7 RTM"},
    {6, 1, 7601, "7 SP1"},
    {6, 2, 9200, "8 RTM"},
    {6, 3, 9200, "8.1"},
    {6, 3, 9600, "8.1 U1"},
    {10, 0, 10240, "10 1507"},
    {10, 0, 10586, "10 1511"},
    {10, 0, 14393, "10 1607"},
    {10, 0, 15063, "10 1703"},
    {10, 0, 16299, "10 1709"},
    {10, 0, 17134, "10 1803"},
    {10, 0, 17763, "10 1809"},
    {10, 0, 18362, "10 1903"},
    {10, 0, 18363, "10 1909"},
    {10, 0, 19041, "10 2004"},
    {10, 0, 19042, "10 20H2"},
    {10, 0, 19043, "10 21H1"},
    {10, 0, 19044, "10 21H2"},
    {10, 0, 19045, "10 22H2"},
    {10, 0, 22000, "11 21H2"},
    {10, 0, 22621, "11 22H2"},
    {10, 0, 22631, "11 23H2"},
};

struct nombre_bit { DWORD bit; const char* nombre; };

static const nombre_bit SUITES[] = {
    {0x80000000, "SERVER NT"},
    {0x40000000, "WORKSTATION NT"},
    {0x1, "SMALLBUSINESS"},
    {0x2, "ENTERPRISE"},
    {0x4, "BACKOFFICE"},
    {0x8, "COMMUNICATIONS"},
    {0x10, "TERMINAL"},
    {0x20, "SMALLBUSINESS RESTRICTED"},
    {0x40, "EMBEDDEDNT"},
    {0x80, "DATACENTER"},
    {0x100, "SINGLEUSERTS"},
    {0x200, "PERSONAL"},
    {0x400, "BLADE"},
    {0x800, "EMBEDDED RESTRICTED"},
    {0x1000, "SECURITY APPLIANCE"},
    {0x2000, "STORAGE SERVER"},
    {0x4000, "COMPUTE SERVER"},
};

// Indexed by the platform and product-type numbers themselves, so the order of the names matters
// and the range checks in linea_version must follow their count.
static const char* const PLATAFORMAS[] = {"32s", "9x", "NT"};
static const char* const TIPOS[] = {"?", "WORKSTATION", "DOMAIN CONTROLLER", "SERVER"};

const char* nombre_version(DWORD mayor, DWORD menor, DWORD compilacion)
{
    // All three numbers must match: 6.3.9600 gives "8.1 U1", but 6.3.9601 gives "?", not the
    // nearest release.
    for (const version_conocida& v : VERSIONES)
        if (v.mayor == mayor && v.menor == menor && v.compilacion == compilacion)
            return v.nombre;
    return "?";
}

std::string nombres_suite(DWORD mascara)
{
    char nombres[1000] = "";
    for (int i = 0; i < 32; ++i) {
        // The one is unsigned so that shifting it up to bit 31 is well defined.
        const DWORD bit = DWORD{1} << i;
        if (!(mascara & bit))
            continue;
        // Declared outside the if below because nombre may point to it until the append; the
        // largest value, 80000000, needs only eight digits.
        char propio[16];
        const char* nombre = nullptr;
        for (const nombre_bit& s : SUITES)
            if (s.bit == bit)
                nombre = s.nombre;
        // Mask 0x8100 gives "SINGLEUSERTS 8000", as no row lists 0x8000.
        if (!nombre) {
            snprintf(propio, sizeof propio, "%lx", static_cast<unsigned long>(bit));
            nombre = propio;
        }
        const size_t usado = strlen(nombres);
        snprintf(nombres + usado, sizeof nombres - usado, "%s ", nombre);
    }
    const size_t largo = strlen(nombres);
    // Drops the blank left after the last name; with an empty mask there is none, and largo - 1
    // would wrap around.
    if (largo > 0)
        nombres[largo - 1] = '\0';
    return nombres;
}

std::string linea_version(const OSVERSIONINFOEXA& v, const char* bits)
{
    // The number is unsigned, so the upper bound alone keeps the index inside the table.
    const char* plataforma = v.dwPlatformId < 3 ? PLATAFORMAS[v.dwPlatformId] : "?";
    const char* tipo = v.wProductType <= 3 ? TIPOS[v.wProductType] : "?";
    char linea[1600];
    // For example "10.0.19045,10 22H2,SP0.0(),2(NT),100(SINGLEUSERTS),1(WORKSTATION),64 bits"; the
    // suite mask is printed in hexadecimal, the other numbers in decimal.
    snprintf(linea, sizeof linea, "%i.%i.%i,%s,SP%i.%i(%s),%i(%s),%x(%s),%i(%s),%s bits\n",
             static_cast<int>(v.dwMajorVersion), static_cast<int>(v.dwMinorVersion),
             static_cast<int>(v.dwBuildNumber),
             nombre_version(v.dwMajorVersion, v.dwMinorVersion, v.dwBuildNumber),
             v.wServicePackMajor, v.wServicePackMinor, v.szCSDVersion,
             static_cast<int>(v.dwPlatformId), plataforma, static_cast<unsigned>(v.wSuiteMask),
             nombres_suite(v.wSuiteMask).c_str(), v.wProductType, tipo, bits);
    return linea;
}
