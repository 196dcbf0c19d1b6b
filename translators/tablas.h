// zapak and unzapak: the two programs as records of the shared core.
#pragma once
#include "traductor.h"

extern const traductor ZAPAK;     // option table and texts in opciones_zapak.cpp
extern const traductor UNZAPAK;   // option table and texts in opciones_unzapak.cpp

/// One option of each program (the whole argument, introducer included).
int opcion_zapak(const char* argumento, lista_args& lista);
int opcion_unzapak(const char* argumento, lista_args& lista);

/// ZAPAKC's exit code turned into the code of the archiver's DOS edition.
int salida_zapak(unsigned long codigo);
int salida_unzapak(unsigned long codigo);
