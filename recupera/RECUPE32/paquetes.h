// recupera: the archive packages. The five package kinds of the menu are works of the command
// table (trabajos.h, paquetes.cpp); the switches' packages are here (paquetes_opciones.cpp). Their
// pieces: names, list files and listings (listas_paquete.h), the archiver's journaled command lines,
// the manifest and the turn (archivador.h), QVCORE closed and the snapshots (datos_vivos.h).
#pragma once
#include "archivador.h"
#include "datos_vivos.h"
#include "listas_paquete.h"

/// The switches' packages for the store's batch files: /Z the log archive "LOGS.ZIP" (the
/// maker's journal and the diagnostics, under password), /P the data archive "dats.zip". Each is
/// built under a working name and replaces the package only once complete and proven
/// (prueba_paquete.h), one package at a time per installation. True when the package is there,
/// new; otherwise a console line says why and the previous package is as it was (a working
/// archive that failed its proof stays under its working name, for inspection).
bool opcion_z();
bool opcion_p();
