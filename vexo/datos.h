// vexo: the data files as the views and the export read them (datos.cpp): the open file with
// its size, its opening, the reading of its records (from the disk, read ahead in blocks, or
// from memory), the check of a link against it, and the writing back of a corrected record.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>
#include "escritor.h"

/// A data file open for a view, with its size when it was opened. Closed with the record. The
/// walks read it through the functions below only, so that they read bytes already in memory the
/// same way (abre_en_memoria).
struct archivo_datos {
    FILE* f = nullptr;
    const unsigned char* memoria = nullptr;   ///< the file's bytes, when it is read from memory
    const char* nombre = "";
    const char* fuente = "";   ///< the view's source name, for its fatal reports
    long tamano = 0;
    long posicion = 0;         ///< where the next read starts
    /// Read ahead (lee_en_bloques): the bytes of the file from `bloque_desde` to `bloque_hasta`.
    std::vector<unsigned char> bloque;
    long bloque_desde = 0, bloque_hasta = 0;
    archivo_datos() = default;
    archivo_datos(const archivo_datos&) = delete;
    archivo_datos& operator=(const archivo_datos&) = delete;
    ~archivo_datos();
};

// ------------------------------------------------------------------------------- opening

/// Opens `nombre` for update ("r+b", never written by the views). False when it cannot.
bool abre_datos(archivo_datos& a, const char* nombre, const char* fuente);

/// Opens `nombre` for reading only ("rb"). False when it cannot.
bool abre_lectura(archivo_datos& a, const char* nombre, const char* fuente);

/// Opens `nombre` for reading only through the fault reporter's critical open (__critfopen): a
/// file that cannot be opened is reported there as fatal, and the call does not come back (the
/// program ends there, unwinding nothing: what the view's `salida` holds is put on the screen
/// first).
void abre_critico(escritor& salida, archivo_datos& a, const char* nombre, const char* fuente, int linea);

/// abre_datos for a file the view cannot go without: one that cannot be opened is reported by
/// __critfopen with `fuente` and `linea`, and the program ends (after what `salida` holds).
void abre_datos_critico(escritor& salida, archivo_datos& a, const char* nombre, const char* fuente, int linea);

/// The file `nombre` as the bytes `datos` (`largo` of them) already in memory.
void abre_en_memoria(archivo_datos& a, const char* nombre, const char* fuente, const unsigned char* datos, long largo);

/// True when `a` holds a file (on disk or in memory).
bool esta_abierto(const archivo_datos& a);

/// From now on the records of the open file `a` are read from blocks of 64 KB read ahead of
/// them, not one by one through the stream: for the walks that run without pauses (the dumps and
/// the export), which read millions of records. A record is then as it was when its block was
/// read; records past the block (those the point of sale appends meanwhile too) are read anew.
void lee_en_bloques(archivo_datos& a);

// ------------------------------------------------------------------------------- links

/// True when `desplazamiento` is the start of a whole record of `largo` bytes inside the file:
/// not negative, a whole number of records from the start, the record ending within the file.
bool enlace_valido(const archivo_datos& a, long desplazamiento, size_t largo);

/// enlace_valido for a file whose records follow a header of `cabecera` bytes.
bool enlace_valido(const archivo_datos& a, long desplazamiento, size_t largo, size_t cabecera);

/// enlace_valido against the file as it is now: a link past the size the file had when it was
/// opened measures it again (the point of sale goes on writing while vexo shows its files).
bool enlace_al_dia(archivo_datos& a, long desplazamiento, size_t largo);

/// enlace_al_dia for a file whose records follow a header of `cabecera` bytes.
bool enlace_al_dia(archivo_datos& a, long desplazamiento, size_t largo, size_t cabecera);

/// How a link is checked: against the size the file had when it was opened (the export and the
/// catalogue, which read a file from end to end at once), or against the file as it is now (the
/// views on the screen, while the point of sale goes on writing).
enum medida_enlace { AL_ABRIR, AL_DIA };

/// enlace_valido or enlace_al_dia, as `medida` says.
inline bool enlace_medido(archivo_datos& a, long desplazamiento, size_t largo, medida_enlace medida,
                          size_t cabecera = 0)
{
    return medida == AL_DIA ? enlace_al_dia(a, desplazamiento, largo, cabecera)
                            : enlace_valido(a, desplazamiento, largo, cabecera);
}

/// Records that the file holds whole.
inline long registros_en(const archivo_datos& a, size_t largo)
{
    return a.tamano / static_cast<long>(largo);
}

/// Records that a file holds whole after its header of `cabecera` bytes.
inline long registros_en(const archivo_datos& a, size_t largo, size_t cabecera)
{
    const long c = static_cast<long>(cabecera);
    return a.tamano < c ? 0 : (a.tamano - c) / static_cast<long>(largo);
}

// ------------------------------------------------------------------------------- reading and writing

/// Reads the record at `desplazamiento` (one enlace_valido accepted). A failed seek is "Error al
/// buscar", a short read "Error al leer" (fatal, with the view's source name and `linea`).
void lee_registro(archivo_datos& a, long desplazamiento, unsigned char* destino, size_t largo, int linea);

/// Reads the next record in file order. False at the end (a short read at the end of the file);
/// a read error is "Error al leer".
bool lee_siguiente(archivo_datos& a, unsigned char* destino, size_t largo, int linea);

/// The next lee_siguiente reads from `desplazamiento`. A failed seek is "Error al buscar".
void situa(archivo_datos& a, long desplazamiento, int linea);

/// Writes the record `datos` (`largo` bytes) at `desplazamiento` in one write and flushes it to
/// the disk; the stream then stands after it. A record the system refuses is "Error al escribir"
/// (fatal, with the view's source name and `linea`): when only part of it went, `anterior` (the
/// record as it was read) is written back first, so the file never keeps half a record.
void escribe_registro(archivo_datos& a, long desplazamiento, const unsigned char* datos, const unsigned char* anterior,
                      size_t largo, int linea);

/// The first free record of "info_c" or "cuentas" (the int32 `vacio` before their records) into
/// `vacio`; false when the file is shorter than that field.
bool lee_vacio(archivo_datos& a, int32_t& vacio, int linea);
