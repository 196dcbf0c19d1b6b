// recupera: what goes into a package besides the installation's files: today's package names, the
// list files the archiver reads, the diagnostics listings and the copy of the maker's journal.
#pragma once
#include <string>

/// Today's package name: the station name's first two characters, then yymmdd.
std::string nombre_paquete();

/// "zip\\<package name>.<ext>." (the trailing dot is part of the name the archiver gets).
std::string archivo_paquete(const char* ext);

/// The list files, written into the current directory (one pattern per line, "\r\n"). False
/// when the file could not be written whole (the cause in GetLastError): the menu packages go on
/// without it, the switches' packages stop.
bool escribe_include_lst();
bool escribe_exclude_lst();
bool escribe_includel_lst();

/// Writes the diagnostics listings "extrep.rpt" (Windows 3.95 or later) and "qv.dir".
void lista_diagnostico();

/// True when the last line of "version.txt" that names Windows shows version 3.95 or later.
bool windows_95_o_mayor();

/// Total size in bytes of the files under `directorio` (each printed with its full name).
long long tamano_arbol(const char* directorio);

/// The copy "QV100.LOG" of the maker's journal (its alternate stream when the file is empty).
void copia_diario_qv();
