// recupera: what the archive packages are made of: the list files the archiver reads, the
// diagnostics listings packed with the logs, and the archive password.
#pragma once

/// The list files, written in text mode into the current directory (one pattern per line).
/// A file that cannot be created is skipped.
void escribe_include_lst();
void escribe_exclude_lst();
void escribe_includel_lst();

/// Writes the diagnostics listings "extrep.rpt" (Windows 3.95 or later) and "qv.dir".
void lista_diagnostico();

/// True when the last line of "version.txt" that names Windows shows version 3.95 or later.
bool windows_95_o_mayor();

/// The archive password, built once from the installation's settings (the maker's registry,
/// section "Paquetes": ClaveLetra1, ClaveNumero1, ClaveLetra2, ClaveNumero2; our defaults when
/// a value is missing). It reaches the archiver only inside "-s" and is never journaled.
const char* clave_paquete();
