// zapakc (stand-in): the files libzip reads and writes, through large buffers. Under Wine every
// ReadFile or WriteFile is a round trip to the server, and libzip moves 8 KB at a time.
#pragma once
#include <ctime>
#include <string>
#include <zip.h>

/// A file to add: opened only while libzip reads it, so that thousands of files never stay open
/// together, and read 1 MB at a time.
zip_source_t* fuente_archivo_leido(zip_t* za, const std::string& ruta, std::time_t fecha, zip_uint64_t tamano);

/// The archive itself, read through a 1 MB cache. A new archive is written to a temporary file
/// (in `dir_temporal`, or beside the archive when it is empty) in 1 MB writes and put in the
/// archive's place only once complete; a temporary file on another drive is first copied beside
/// the archive, so the final step is always a rename on the same drive.
zip_source_t* fuente_zip(const std::string& ruta, const std::string& dir_temporal, zip_error_t* error);

/// Files deflated ahead of libzip by worker threads, one per processor: libzip then copies the
/// finished data while the next files are being compressed. Holds at most 64 MB of results.
struct taller;
/// Files up to this size are deflated ahead; larger ones are left to libzip.
constexpr zip_uint64_t LIMITE_ADELANTO = 8u << 20;
taller* abre_taller();
/// Registers a file (before `arranca_taller`); returns its number for `fuente_adelantada`.
size_t encarga(taller* t, const std::string& ruta, std::time_t fecha, zip_uint64_t tamano, int nivel);
void arranca_taller(taller* t);
/// The registered file as already deflated data: a member whose compression is left at the
/// default takes it unchanged.
zip_source_t* fuente_adelantada(zip_t* za, taller* t, size_t numero);
/// Stops the workers and frees what is left.
void cierra_taller(taller* t);
