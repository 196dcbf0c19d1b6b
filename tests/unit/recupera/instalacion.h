// recupera's tests: the current directory as the configured installation.
#pragma once
#include <cstdio>
#include <cstring>
#include <string>
#include <windows.h>
#include "estado.h"

/// Makes the current directory the installation that the configuration names (its drive and its
/// path), with the configuration read; returns the directory.
inline std::string instala_aqui()
{
    char actual[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, actual);
    config_leida = 1;
    config_registro.campo[CAMPO_UNIDAD] = static_cast<short>(actual[0] - 'A');
    snprintf(ruta_instalacion, sizeof ruta_instalacion, "%s", actual + 2);
    return actual;
}

/// Today's package name of the station "CAJA1", worked out here.
inline std::string paquete_de_hoy()
{
    SYSTEMTIME hoy;
    GetLocalTime(&hoy);
    char n[16];
    snprintf(n, sizeof n, "CA%02u%02u%02u", hoy.wYear % 100u, hoy.wMonth, hoy.wDay);
    return n;
}
