// recupera: the archiver as the packages use it: every command line journaled to "zapak.log"
// without its password, the package's own listing added under password, and one package at a
// time per installation.
#pragma once
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>
#include "corre.h"

/// Journals the archiver command line to "zapak.log" without its password and runs all of it.
int zip_anotado(orden_fija linea);
int zip_anotado(const linea_cmd& linea);

/// zip_anotado of the line arma_linea makes of `formato` and `nombres`.
int zip_anotadof(const char* formato, const std::vector<std::string_view>& nombres);

/// Adds the package's own listing "manifest.txt" to it, under the password `clave`; warns when either step
/// failed.
void agrega_manifiesto(const std::string& paquete, const char* clave);

/// The turn to make packages in the current installation (which it makes the current directory):
/// a named mutex per directory, held from construction to destruction. Waited for with a console
/// line; a killed holder frees it.
struct turno_paquetes {
    HANDLE mutex;
    turno_paquetes();
    ~turno_paquetes();
    turno_paquetes(const turno_paquetes&) = delete;
    turno_paquetes& operator=(const turno_paquetes&) = delete;
};
