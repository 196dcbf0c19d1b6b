// zapak and unzapak: the two programs as records of the shared core.
#pragma once
#include "traductor.h"

extern const traductor ZAPAK;     // option table and texts in opciones_zapak.cpp
extern const traductor UNZAPAK;   // option table and texts in opciones_unzapak.cpp

/// The texts both programs write word for word.
inline constexpr char NO_EJECUTADO[] = "The following command could not be executed:";
inline constexpr char CIERRE_AYUDA[] =   // closing block of help
    "\n"
    "ZAPAK Software Inc.  P.O. Box 1989, Springfield, U.S.A.\n"
    "Voice: (555) 010-1989   Fax: (555) 010-1990\n"
    "Internet: www.zapak.example   E-mail: support@zapak.example\n";

/// One option of each program (the whole argument, introducer included).
int opcion_zapak(const char* argumento, lista_args& lista);
int opcion_unzapak(const char* argumento, lista_args& lista);

/// ZAPAKC's exit code turned into the code of the archiver's DOS edition; a ZAPAKC ended by an
/// exception gives the code of a damaged archive.
int salida_zapak(unsigned long codigo);
int salida_unzapak(unsigned long codigo);
