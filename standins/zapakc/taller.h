// zapakc (stand-in): files deflated ahead of libzip by worker threads, one per processor: libzip
// then copies the finished data while the next files are being compressed. Holds at most 64 MB
// of results.
#pragma once
#include <ctime>
#include <string>
#include <zip.h>

/// The workers and the files registered with them.
struct taller;
/// Files up to this size are deflated ahead; larger ones are left to libzip.
constexpr zip_uint64_t LIMITE_ADELANTO = 8u << 20;
taller* abre_taller();
/// Registers a file (before `arranca_taller`); returns its number for `fuente_adelantada`.
size_t encarga(taller* t, const std::string& ruta, std::time_t fecha, int nivel);
void arranca_taller(taller* t);
/// The registered file as already deflated data, or stored when deflating saves nothing: a member
/// whose compression is left at the default takes it unchanged. Once libzip has taken all of
/// it, `aviso` is written with the member's name.
zip_source_t* fuente_adelantada(zip_t* za, taller* t, size_t numero, const char* aviso, const std::string& miembro);
/// Stops the workers and frees what is left.
void cierra_taller(taller* t);
