// zolmet32: the point-of-sale utility library (dates, named journals, processes, registry and
// profile settings, files, growable texts and arrays, number texts), declared as this system
// calls it. Every function is cdecl with C names.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdlib>
#include <windows.h>

extern "C" {

// ---------------------------------------------------------------------------------------------
// Dates

/// Today's local date packed: day in bits 0-7, month in bits 8-15, four-digit year in 16-31.
int getdate(void);

/// The local time packed: minute in bits 0-7, hour in bits 8-15.
int gettime(void);

// ---------------------------------------------------------------------------------------------
// Named journals

/// Appends one stamped line, formatted like printf, to the text file `archivo` (created when
/// missing). Lines of processes writing at once are never lost. Non-zero when written.
int bitacora_arch(const char* archivo, const char* formato, ...);

// ---------------------------------------------------------------------------------------------
// Processes

/// Non-zero when the process runs with administrator rights.
int IsUserAdmin(void);

/// Starts `programa` (null: this program) with administrator rights and `parametros`; the
/// process handle, or null when refused or failed. The caller closes the handle.
HANDLE RunElevated(const char* programa, const char* parametros);

/// Starts `programa` with `parametros` through the shell with `verbo` and show mode `mostrar`,
/// without waiting; the process handle or null. The caller closes the handle.
HANDLE RunShell(const char* verbo, int mostrar, const char* programa, const char* parametros);

/// Copies into `buffer` (`largo` bytes) the directory of the running program, without a trailing
/// backslash; returns `buffer`.
char* GetModuleDir(char* buffer, int largo);

// ---------------------------------------------------------------------------------------------
// Settings

/// The maker's registry integer `nombre` of `seccion` (the key Software\\Zolmet\\QV\\<seccion>
/// of HKEY_CURRENT_USER; section names without regard to case), or `omision` when absent.
int GetRegInt(const char* seccion, const char* nombre, int omision);

/// Writes the maker's registry integer; non-zero when written.
int WriteRegInt(const char* seccion, const char* nombre, int valor);

/// The text of `clave` in `seccion` of the profile file `archivo` (a bare name is taken from the
/// current directory), or `omision`, into `buffer` of `largo` bytes. Returns the text's length.
int GetPPString(const char* seccion, const char* clave, const char* omision, char* buffer,
                int largo, const char* archivo);

// ---------------------------------------------------------------------------------------------
// Files

/// Copies `origen` to `destino`, replacing it (even when read-only) and keeping the date of the
/// source. Non-zero on success.
int CopyFileAndDate(const char* origen, const char* destino);

/// Size in bytes of the file at `ruta`, 0 for a missing file. (Declared below as an overload of
/// the Windows function of the same name, so that both can be used in one source.)
unsigned long zolmet_GetFileSize(const char* ruta)
#if defined(__i386__)
    __asm__("_GetFileSize");
#else
    __asm__("zolmet_GetFileSize");
#endif

/// Creates the directory `ruta` and its missing parents. Non-zero when it exists afterwards.
int ext_mkdir(const char* ruta);

/// Deletes every file matching `patron` ("*.log", "cortes\\*.*"): files only, never
/// directories; a read-only file is left. Returns the number of files deleted.
int remove_wild(const char* patron);

// ---------------------------------------------------------------------------------------------
// Growable texts and arrays (their records and storage come from the C library's malloc)

/// A growable text: `texto` always ends with a terminator, `largo` excludes it.
struct texto_dinamico {
    char* texto;
    int largo;
    int capacidad;
};
static_assert(offsetof(texto_dinamico, texto) == 0 && offsetof(texto_dinamico, largo) == sizeof(char*),
              "the record begins with the text pointer and the length");

/// A new empty text, or null when out of memory.
texto_dinamico* dsnew(void);

/// Appends the printf-formatted text. Returns the new length, -1 when out of memory.
int dsprintf(texto_dinamico* ds, const char* formato, ...);

/// As dsprintf with an argument list.
int dsvprintf(texto_dinamico* ds, const char* formato, va_list argumentos);

/// Appends `largo` bytes of `texto` (-1: up to its terminator). The new length, -1 when out of
/// memory.
int dswrite(texto_dinamico* ds, const char* texto, int largo);

/// Frees the text and its record (null is allowed).
void dsfree(texto_dinamico* ds);

/// A growable array of elements of one size.
struct arreglo {
    int cuantos;       ///< number of elements
    void* datos;       ///< storage of the elements
    int capacidad;     ///< elements that fit in the storage
    int tamano;        ///< size of one element, fixed by the first arrayrealloc
};
static_assert(offsetof(arreglo, cuantos) == 0 && offsetof(arreglo, datos) == sizeof(void*),
              "the record begins with the count and the storage pointer");

/// One element of an array of text pairs (both texts from malloc).
struct par_textos {
    char* primero;
    char* segundo;
};

/// A new empty array, or null when out of memory.
arreglo* arraynew(void);

/// With `cuenta` -1: appends one zero-filled element of `tamano` bytes and returns its address.
/// With `cuenta` 0 or more: sets the number of elements (new ones zero-filled) and returns the
/// storage. Null when out of memory or when `tamano` differs from the array's element size;
/// the array is then unchanged. A plain array is given back by free() of `datos` and of the
/// record.
void* arrayrealloc(arreglo* a, int tamano, int cuenta);

/// Frees an array of par_textos with both texts of every pair (null is allowed).
void stringpairarrayfree(arreglo* a);

/// Gives back a plain array (elements without storage of their own): `datos`, then the record.
inline void libera_arreglo(arreglo* a)
{
    if (a)
        free(a->datos);
    free(a);
}

/// A new array owned for one scope and given back on every way out by `libera` (libera_arreglo
/// for plain elements, stringpairarrayfree for text pairs). `a` is null when out of memory.
struct arreglo_propio {
    arreglo* a;
    void (*libera)(arreglo*);
    explicit arreglo_propio(void (*como)(arreglo*)) : a(arraynew()), libera(como) {}
    ~arreglo_propio() { libera(a); }
    arreglo_propio(const arreglo_propio&) = delete;
    arreglo_propio& operator=(const arreglo_propio&) = delete;
};

// ---------------------------------------------------------------------------------------------
// Numbers

/// Prepares / releases the pool of number texts of bfl_st.
void init_bfl_st(void);
void free_bfl_st(void);

/// `valor` as text with `decimales` decimals (0 to 15; "%.*f", point as separator) written into
/// `buffer` (at least 100 bytes); returns `buffer`.
char* fl_st(char* buffer, double valor, short decimales);

/// As fl_st, but returns a text of the pool: the last three results stay valid together even
/// when the same buffer is passed each time.
char* bfl_st(char* buffer, double valor, short decimales);

/// Makes `*valor` fit to add and store back: NaN, infinities, subnormal values and magnitudes
/// of 1e12 or more (beyond what the point of sale stores) become 0. Non-zero when changed.
int verifica_double(double* valor);

}  // extern "C"

/// GetFileSize of the utility library: size in bytes of the file at `ruta`, 0 for a missing file.
inline unsigned long GetFileSize(const char* ruta)
{
    return zolmet_GetFileSize(ruta);
}
