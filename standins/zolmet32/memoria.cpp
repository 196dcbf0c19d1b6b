// zolmet32 stand-in: growable texts and arrays. Records and storage come from the C library's
// malloc, so that a caller may give a plain array back with free().
#include "zolmet32.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

/// Makes room in `ds` for `extra` more bytes and the terminator.
static bool reserva(texto_dinamico* ds, int extra)
{
    // The extra 1 is the terminator, which largo does not count.
    const long necesario = static_cast<long>(ds->largo) + extra + 1;
    if (necesario <= ds->capacidad)
        return true;
    // Doubling from 64: a text of 60 bytes plus 10 more needs 71, so the capacity becomes 128.
    long nueva = ds->capacidad > 0 ? ds->capacidad : 64;
    while (nueva < necesario)
        nueva *= 2;
    // The result goes to a local first: a failed realloc leaves the old block valid, and ds must
    // still point to it.
    char* texto = static_cast<char*>(realloc(ds->texto, static_cast<size_t>(nueva)));
    if (!texto)
        return false;
    ds->texto = texto;
    ds->capacidad = static_cast<int>(nueva);
    return true;
}

extern "C" texto_dinamico* dsnew(void)
{
    texto_dinamico* ds = static_cast<texto_dinamico*>(calloc(1, sizeof(texto_dinamico)));
    if (!ds)
        return nullptr;
    // Even with nothing to add this allocates the first 64 bytes, so a text from dsnew has storage
    // for its terminator.
    if (!reserva(ds, 0)) {
        free(ds);
        return nullptr;
    }
    ds->texto[0] = '\0';
    return ds;
}

// Returns the whole length after appending, or -1 with the text unchanged. A negative largo means
// up to the terminator. The source must not lie inside ds, because growing may move that block.
extern "C" int dswrite(texto_dinamico* ds, const char* texto, int largo)
{
    if (!ds)
        return -1;
    if (!texto)
        return ds->largo;
    if (largo < 0)
        largo = static_cast<int>(strlen(texto));
    if (!reserva(ds, largo))
        return -1;
    memcpy(ds->texto + ds->largo, texto, static_cast<size_t>(largo));
    ds->largo += largo;
    ds->texto[ds->largo] = '\0';
    return ds->largo;
}

extern "C" int dsvprintf(texto_dinamico* ds, const char* formato, va_list argumentos)
{
    if (!ds || !formato)
        return -1;
    // The arguments are walked twice, to measure and then to write, and a va_list cannot be reused
    // after vsnprintf, hence the copy.
    va_list copia;
    va_copy(copia, argumentos);
    const int largo = vsnprintf(nullptr, 0, formato, copia);
    va_end(copia);
    if (largo < 0 || !reserva(ds, largo))
        return -1;
    vsnprintf(ds->texto + ds->largo, static_cast<size_t>(largo) + 1, formato, argumentos);
    ds->largo += largo;
    return ds->largo;
}

extern "C" int dsprintf(texto_dinamico* ds, const char* formato, ...)
{
    va_list argumentos;
    va_start(argumentos, formato);
    const int r = dsvprintf(ds, formato, argumentos);
    va_end(argumentos);
    return r;
}

extern "C" void dsfree(texto_dinamico* ds)
{
    if (!ds)
        return;
    free(ds->texto);
    free(ds);
}

extern "C" arreglo* arraynew(void)
{
    // A zero tamano means that no element size is fixed yet; the first successful arrayrealloc
    // sets it.
    return static_cast<arreglo*>(calloc(1, sizeof(arreglo)));
}

// With cuenta -1 it appends one element and returns its address; otherwise it sets the count and
// returns the start. Growth may move the block, so earlier pointers must be fetched again.
extern "C" void* arrayrealloc(arreglo* a, int tamano, int cuenta)
{
    if (!a || tamano <= 0 || cuenta < -1 || (a->tamano != 0 && a->tamano != tamano))
        return nullptr;
    const int nuevos = cuenta == -1 ? a->cuantos + 1 : cuenta;
    if (nuevos > a->capacidad) {
        int capacidad = a->capacidad > 0 ? a->capacidad : 8;
        while (capacidad < nuevos)
            capacidad *= 2;
        void* datos = realloc(a->datos, static_cast<size_t>(capacidad) * static_cast<size_t>(tamano));
        if (!datos)
            return nullptr;
        a->datos = datos;
        a->capacidad = capacidad;
    }
    a->tamano = tamano;
    char* base = static_cast<char*>(a->datos);
    // Shrinking keeps the storage, so old bytes remain there: going from 5 elements to 2 and back
    // to 5 clears elements 2 to 4 again.
    if (nuevos > a->cuantos)
        memset(base + static_cast<size_t>(a->cuantos) * tamano, 0,
               static_cast<size_t>(nuevos - a->cuantos) * tamano);
    const int antes = a->cuantos;
    a->cuantos = nuevos;
    return cuenta == -1 ? base + static_cast<size_t>(antes) * tamano : a->datos;
}

// The array must hold par_textos and own both texts of each pair. Pairs never filled in are null,
// which free ignores.
extern "C" void stringpairarrayfree(arreglo* a)
{
    if (!a)
        return;
    par_textos* pares = static_cast<par_textos*>(a->datos);
    for (int i = 0; pares && i < a->cuantos; ++i) {
        free(pares[i].primero);
        free(pares[i].segundo);
    }
    free(a->datos);
    free(a);
}
