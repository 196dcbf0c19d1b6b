// zapakc (stand-in): the files libzip reads and writes, through large buffers. Under Wine every
// ReadFile or WriteFile is a round trip to the server, and libzip moves 8 KB at a time.
#pragma once
#include <ctime>
#include <string>
#include <zip.h>

/// A file to add: opened only while libzip reads it, so that thousands of files never stay open
/// together, and read 1 MB at a time. Once libzip has taken all of it, `aviso` is written with
/// the member's name.
zip_source_t* fuente_archivo_leido(zip_t* za, const std::string& ruta, std::time_t fecha, zip_uint64_t tamano,
                                   const char* aviso, const std::string& miembro);

/// The archive itself, read through a 1 MB cache. A new archive is written to a temporary file
/// (in `dir_temporal`, or beside the archive when it is empty) in 1 MB writes and put in the
/// archive's place only once complete; a temporary file on another drive is first copied beside
/// the archive, so the final step is always a rename on the same drive.
zip_source_t* fuente_zip(const std::string& ruta, const std::string& dir_temporal, zip_error_t* error);
