// vexo: the data files as the views and the export read them: opening, reading (one record at a
// time from the stream, read ahead in blocks, or from memory), the check of links, and the
// writing back of a corrected record.
#include "datos.h"
#include <cstring>
#include <io.h>
#include "comun.h"
#include "gardo32.h"
#include "registros.h"
#include "textos.h"

archivo_datos::~archivo_datos()
{
    if (f)
        fclose(f);
}

/// The size of the open file `a` now.
static void mide(archivo_datos& a)
{
    const long long tamano = _filelengthi64(_fileno(a.f));
    // Offsets are 32-bit: what lies past 2 GB cannot be linked to.
    a.tamano = tamano < 0 ? 0 : tamano > 0x7FFFFFFFLL ? 0x7FFFFFFFL : static_cast<long>(tamano);
}

/// The open stream `f` becomes the file of `a`, with its size.
static void toma_archivo(archivo_datos& a, FILE* f)
{
    a.f = f;
    mide(a);
    a.posicion = 0;
}

bool abre_datos(archivo_datos& a, const char* nombre, const char* fuente)
{
    a.nombre = nombre;
    a.fuente = fuente;
    FILE* f = fopen(nombre, "r+b");
    if (!f)   // a file that may not be written (read-only, or held by the point of sale) is still shown
        f = fopen(nombre, "rb");
    if (!f)
        return false;
    toma_archivo(a, f);
    return true;
}

void abre_en_memoria(archivo_datos& a, const char* nombre, const char* fuente, const unsigned char* datos, long largo)
{
    a.nombre = nombre;
    a.fuente = fuente;
    a.memoria = datos;
    a.tamano = largo;
    a.posicion = 0;
}

bool enlace_valido(const archivo_datos& a, long desplazamiento, size_t largo)
{
    return enlace_valido(a, desplazamiento, largo, 0);
}

void lee_en_bloques(archivo_datos& a)
{
    if (a.f && !a.memoria)
        a.bloque.resize(1 << 16);
    a.bloque_desde = a.bloque_hasta = 0;
}

/// The block of `a` filled from `desde` on; false when the stream reports an error.
static bool llena_bloque(archivo_datos& a, long desde, int linea)
{
    a.bloque_desde = a.bloque_hasta = 0;
    if (fseek(a.f, desde, SEEK_SET) != 0) {
        a.posicion = -1;
        falla(ERR_BUSCAR, a.fuente, linea);
    }
    const size_t leidos = fread(a.bloque.data(), 1, a.bloque.size(), a.f);
    a.bloque_desde = desde;
    a.bloque_hasta = desde + static_cast<long>(leidos);
    return !ferror(a.f);
}

/// The `largo` bytes at `desde` from the block of `a` (filled anew when it does not hold them);
/// how many of them the file holds.
static size_t lee_de_bloque(archivo_datos& a, long desde, unsigned char* destino, size_t largo, int linea)
{
    const long l = static_cast<long>(largo);
    if (a.bloque.size() < largo)
        a.bloque.resize(largo);
    if (desde < a.bloque_desde || desde > a.bloque_hasta - l) {
        if (!llena_bloque(a, desde, linea)) {
            a.posicion = -1;
            falla(ERR_LEER, a.fuente, linea);
        }
    }
    const long hay = a.bloque_hasta - desde;
    const size_t n = hay < l ? static_cast<size_t>(hay) : largo;
    memcpy(destino, a.bloque.data() + (desde - a.bloque_desde), n);
    return n;
}

void lee_registro(archivo_datos& a, long desplazamiento, unsigned char* destino, size_t largo, int linea)
{
    if (!a.memoria && !a.bloque.empty()) {
        if (desplazamiento < 0 || lee_de_bloque(a, desplazamiento, destino, largo, linea) != largo) {
            a.posicion = -1;
            falla(ERR_LEER, a.fuente, linea);
        }
        a.posicion = desplazamiento + static_cast<long>(largo);
        return;
    }
    if (a.memoria) {
        if (desplazamiento < 0 || desplazamiento > a.tamano - static_cast<long>(largo))
            falla(ERR_LEER, a.fuente, linea);
        memcpy(destino, a.memoria + desplazamiento, largo);
        a.posicion = desplazamiento + static_cast<long>(largo);
        return;
    }
    // A walk in file order reads each record where the previous one ended: no seek is needed
    // then, and the stream keeps its buffer.
    if (desplazamiento != a.posicion) {
        if (fseek(a.f, desplazamiento, SEEK_SET) != 0) {
            a.posicion = -1;
            falla(ERR_BUSCAR, a.fuente, linea);
        }
        a.posicion = desplazamiento;
    }
    const size_t leidos = fread(destino, 1, largo, a.f);
    a.posicion += static_cast<long>(leidos);
    if (leidos != largo) {
        a.posicion = -1;   // unknown: the next read seeks
        falla(ERR_LEER, a.fuente, linea);
    }
}

bool lee_siguiente(archivo_datos& a, unsigned char* destino, size_t largo, int linea)
{
    if (a.memoria) {
        if (a.posicion > a.tamano - static_cast<long>(largo)) {
            a.posicion = a.tamano;
            return false;
        }
        memcpy(destino, a.memoria + a.posicion, largo);
        a.posicion += static_cast<long>(largo);
        return true;
    }
    if (!a.bloque.empty()) {
        if (a.posicion < 0)
            falla(ERR_LEER, a.fuente, linea);
        const size_t leidos = lee_de_bloque(a, a.posicion, destino, largo, linea);
        a.posicion += static_cast<long>(leidos);
        return leidos == largo;
    }
    const size_t leidos = fread(destino, 1, largo, a.f);
    a.posicion += static_cast<long>(leidos);
    if (leidos == largo)
        return true;
    if (ferror(a.f))
        falla(ERR_LEER, a.fuente, linea);
    return false;
}

bool enlace_al_dia(archivo_datos& a, long desplazamiento, size_t largo)
{
    return enlace_al_dia(a, desplazamiento, largo, 0);
}

void abre_datos_critico(escritor& salida, archivo_datos& a, const char* nombre, const char* fuente, int linea)
{
    if (abre_datos(a, nombre, fuente))
        return;
    salida.entrega();
    toma_archivo(a, __critfopen(nombre, "r+b", fuente, linea));   // reports a missing file and ends
}

void escribe_registro(archivo_datos& a, long desplazamiento, const unsigned char* datos, const unsigned char* anterior,
                      size_t largo, int linea)
{
    if (a.memoria)   // bytes lent by the caller are only read
        falla(ERR_ESCRIBIR, a.fuente, linea);
    a.bloque_desde = a.bloque_hasta = 0;   // what was read ahead no longer holds
    // The record goes in one write of the descriptor, not through the stream's buffer, which could
    // send it in two parts; the stream is left with nothing pending and told where it stands after.
    const int fd = _fileno(a.f);
    const unsigned int n = static_cast<unsigned int>(largo);
    if (fflush(a.f) != 0 || fseek(a.f, desplazamiento, SEEK_SET) != 0) {
        a.posicion = -1;
        falla(ERR_BUSCAR, a.fuente, linea);
    }
    const int escritos = _write(fd, datos, n);
    if (escritos != static_cast<int>(n)) {
        if (escritos > 0 && _lseek(fd, desplazamiento, SEEK_SET) == desplazamiento)
            _write(fd, anterior, n);   // the part that went is put back as it was
        a.posicion = -1;
        falla(ERR_ESCRIBIR, a.fuente, linea);
    }
    if (_commit(fd) != 0) {
        a.posicion = -1;
        falla(ERR_ESCRIBIR, a.fuente, linea);
    }
    if (fseek(a.f, desplazamiento + static_cast<long>(largo), SEEK_SET) != 0) {
        a.posicion = -1;
        falla(ERR_BUSCAR, a.fuente, linea);
    }
    a.posicion = desplazamiento + static_cast<long>(largo);
}

// ------------------------------------------------------------------------------- files read only

bool abre_lectura(archivo_datos& a, const char* nombre, const char* fuente)
{
    a.nombre = nombre;
    a.fuente = fuente;
    FILE* f = fopen(nombre, MODO_SOLO_LECTURA);
    if (!f)
        return false;
    toma_archivo(a, f);
    return true;
}

void abre_critico(escritor& salida, archivo_datos& a, const char* nombre, const char* fuente, int linea)
{
    salida.entrega();
    a.nombre = nombre;
    a.fuente = fuente;
    toma_archivo(a, __critfopen(nombre, MODO_SOLO_LECTURA, fuente, linea));   // reports a missing file and ends
}

bool esta_abierto(const archivo_datos& a)
{
    return a.f || a.memoria;
}

bool enlace_valido(const archivo_datos& a, long desplazamiento, size_t largo, size_t cabecera)
{
    const long l = static_cast<long>(largo), c = static_cast<long>(cabecera);
    return desplazamiento >= c && (desplazamiento - c) % l == 0 && desplazamiento <= a.tamano - l;
}

bool enlace_al_dia(archivo_datos& a, long desplazamiento, size_t largo, size_t cabecera)
{
    if (enlace_valido(a, desplazamiento, largo, cabecera))
        return true;
    if (a.memoria || !a.f)
        return false;
    mide(a);   // the point of sale may have written more since the file was opened
    return enlace_valido(a, desplazamiento, largo, cabecera);
}

void situa(archivo_datos& a, long desplazamiento, int linea)
{
    if (!a.memoria && desplazamiento != a.posicion && fseek(a.f, desplazamiento, SEEK_SET) != 0) {
        a.posicion = -1;
        falla(ERR_BUSCAR, a.fuente, linea);
    }
    a.posicion = desplazamiento;
}

bool lee_vacio(archivo_datos& a, int32_t& vacio, int linea)
{
    bytes_registro<CUENTAS_CABECERA> r;
    if (a.tamano < static_cast<long>(r.size()))
        return false;
    lee_registro(a, 0, r.data(), r.size(), linea);
    vacio = campo_i32<0>(r);
    return true;
}
