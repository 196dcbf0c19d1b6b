// qvkrnl32: the point-of-sale kernel library (installation configuration, the installation
// journal, users and authorizations, product texts), declared as this system calls it.
// Texts are Windows-1252; "int" is 32-bit, "short" 16-bit. Every function is cdecl with C names.
#pragma once
#include <cstddef>
#include <cstdio>
#include <windows.h>

extern "C" {

// ---------------------------------------------------------------------------------------------
// Configuration

/// Sizes of the destination buffers that a caller hands to lee_config through config_dta.
enum {
    LARGO_ESTACION = 20,    ///< station name
    LARGO_RUTA = 72,        ///< installation path without its drive
    LARGO_DISCO = 65,       ///< second drive text
    LARGO_RESPALDO = 65,    ///< backup path
    LARGO_TERMINAL = 7,     ///< one terminal name with its terminator (at most 6 characters)
    CAMPOS_CONFIG = 128     ///< 16-bit fields of registro_config
};

/// Slots of config_dta: the byte offset of the 32-bit block divided by 4. A slot left empty
/// (null) is not filled. Only these are ever set: the library may write anything, of any size,
/// through the others.
enum ranura_config {
    CONFIG_ESTACION = 0,    ///< +0  char[LARGO_ESTACION]: station name
    CONFIG_REGISTRO = 1,    ///< +4  registro_config
    CONFIG_RUTA = 4,        ///< +16 char[LARGO_RUTA]: installation path without the drive
    CONFIG_DISCO = 5,       ///< +20 char[LARGO_DISCO]: second drive text (caller sets "A:\\")
    CONFIG_RESPALDO = 6,    ///< +24 char[LARGO_RESPALDO]: backup path ruta_respaldo
    CONFIG_TEXTO = 8,       ///< +32 a text buffer that is never written
    CONFIG_TERMINALES = 11  ///< +44 char*: receives a malloc'ed block of LARGO_TERMINAL-byte names
};

#pragma pack(push, 2)
/// The block of destination addresses given to lee_config: pointer-sized slots addressed by byte
/// offset / 4 (exactly 70 bytes on the 32-bit build). The caller zero-fills it, then sets slots.
struct config_dta {
    void* ranura[17];
    short resto;
};
#pragma pack(pop)
static_assert(sizeof(config_dta) == 17 * sizeof(void*) + sizeof(short), "17 slots and a short");
static_assert(offsetof(config_dta, ranura[CONFIG_TERMINALES]) == CONFIG_TERMINALES * sizeof(void*),
              "slots follow one another without padding");
#if defined(__i386__)
static_assert(sizeof(config_dta) == 70, "config_dta is the 70-byte block on 32 bits");
static_assert(offsetof(config_dta, ranura[CONFIG_TERMINALES]) == 44, "the terminal names at +44");
#endif

/// Indices of the 16-bit fields of registro_config that the programs read.
enum campo_config {
    CAMPO_LISTA_XML = 5,       ///< non-zero: the XML catalogue takes the price list of field 72
    CAMPO_HASH = 9,            ///< hash option of the branch data
    CAMPO_DESCRIPCION = 10,    ///< description option (extended comment)
    CAMPO_UNIDAD = 50,         ///< installation drive, 0 for A:
    CAMPO_DECIMALES = 60,      ///< decimals of money amounts
    CAMPO_MODO = 70,           ///< 0 "Sucursal", 1 "Matriz", 2 "Esclava"
    CAMPO_TERMINALES = 71,     ///< number of terminal names
    CAMPO_LISTA_PRECIO = 72,   ///< price list 1 or 2
    CAMPO_TERMINAL_TRANS = 73  ///< transaction-terminal number, 0 for none
};

/// The installation's configuration record, an array of 16-bit signed fields.
struct registro_config {
    short campo[CAMPOS_CONFIG];
};

static_assert(sizeof(short) == 2 && offsetof(registro_config, campo[CAMPO_TERMINAL_TRANS]) == 2 * CAMPO_TERMINAL_TRANS &&
                  static_cast<int>(CAMPO_TERMINAL_TRANS) < static_cast<int>(CAMPOS_CONFIG),
              "registro_config is an array of 16-bit fields holding every field read");

/// What a caller wants lee_config to fill, each where it wants it; a null destination leaves its
/// slot empty. With designated initializers a caller names only what it wants:
///     config_dta config = bloque_config({.registro = &registro, .ruta = ruta});
struct destinos_config {
    char* estacion = nullptr;                 ///< char[LARGO_ESTACION]
    registro_config* registro = nullptr;
    char* ruta = nullptr;                     ///< char[LARGO_RUTA]
    char* disco = nullptr;                    ///< char[LARGO_DISCO], set to "A:\\" by the caller
    char* respaldo = nullptr;                 ///< char[LARGO_RESPALDO]
    char* texto = nullptr;                    ///< never written
    char** terminales = nullptr;              ///< receives the malloc'ed block of names
};

/// The zero-filled block with the slots of `d` set.
inline config_dta bloque_config(const destinos_config& d)
{
    config_dta c = {};
    c.ranura[CONFIG_ESTACION] = d.estacion;
    c.ranura[CONFIG_REGISTRO] = d.registro;
    c.ranura[CONFIG_RUTA] = d.ruta;
    c.ranura[CONFIG_DISCO] = d.disco;
    c.ranura[CONFIG_RESPALDO] = d.respaldo;
    c.ranura[CONFIG_TEXTO] = d.texto;
    c.ranura[CONFIG_TERMINALES] = d.terminales;
    return c;
}

/// Reads "config.dta" of the current directory into the destinations of `config`.
/// Returns 1 when read; 0 when the file is missing, -1 when it is malformed (the installation
/// journal then says why and nothing is filled).
int lee_config(config_dta* config);

// ---------------------------------------------------------------------------------------------
// Installation journal and product texts

/// Appends one stamped line, formatted like printf, to the installation journal (bname).
/// Returns non-zero when the line was written.
int bitacora(const char* formato, ...);

/// Full path of the installation journal: "qv.log" in the current directory.
const char* bname(void);

/// The product caption text.
const char* ZolmetStr(void);

/// Version text ("20.15.20") of the module's version record; null module: the program itself.
const char* str_version(HMODULE modulo);

/// Version text of the kernel library, four parts; with `completo`, its build date too.
const char* str_version_long(int completo);

/// Copies the installation's internet account (setting "cuenta_internet" of config.dta, empty
/// when absent) into `buffer` of `largo` bytes; returns `buffer`.
char* cuentainternet(char* buffer, int largo);

/// Non-zero locks the command prompt for the current user, zero unlocks it. Returns non-zero
/// when the setting was changed.
int block_exes(int bloquear);

/// Frees disk space in the installation after asking the user (owner window `dueno`): deletes
/// the packages of "zip" older than 7 days and the temporary files "*.tmp", says what it freed
/// and journals it with the caller's name `quien`. Returns the number of files deleted.
int diskfree(HWND dueno, const char* quien);

// ---------------------------------------------------------------------------------------------
// Users and authorizations

/// The maker's control user (technical support).
enum { USUARIO_CONTROL = 0x7FFFFFFE };

/// Flag bits of a user (usuario_qv::flags, the `flags` of "userqv.dta").
enum {
    USUARIO_BORRADO = 0x1,         ///< deleted
    USUARIO_MARCADO_BORRAR = 0x200 ///< marked by the point-of-sale program to be deleted
};

/// A user as the library hands it out. The record stays the library's.
struct usuario_qv {
    int numero;         ///< user number
    short PUB;          ///< public level
    int PRIV;           ///< private rights
    char nombre[26];    ///< user name
    int flags;          ///< flag word (USUARIO_*)
};

static_assert(sizeof(int) == 4 && offsetof(usuario_qv, numero) == 0, "a user record begins with its int number");
static_assert(sizeof(usuario_qv::flags) == 4, "the flag word is an int");

/// The user list of carga_usuarios.
struct lista_usuarios {
    short cuantos;
    usuario_qv** usuarios;
};

/// Number of the user authorized in this process, 0 when none.
int get_autorizacion_id(void);

/// Makes `usuario` the authorized user of this process (0: none).
void set_autorizacion_id(int usuario);

/// Non-zero when `firma` is the key of `usuario` (a whole number of up to 15 digits) and the
/// user exists and is not deleted.
int usuario_firma(int usuario, double firma);

/// The record of the maker's control user (number USUARIO_CONTROL), valid until the next call.
usuario_qv* carga_usuario_zolmetcontrol(void);

/// Name of `usuario`, empty when unknown; valid until the next call.
const char* nombre_usuario(int usuario);

/// The users of "userqv.dta" that are not deleted, in file order; valid until the next call.
/// Never null: an unreadable store gives an empty list.
lista_usuarios* carga_usuarios(void);

/// Deletes `usuario` (marks the record deleted and wipes its key). Non-zero when done.
int borra_usuario(int usuario);

// ---------------------------------------------------------------------------------------------
// Movements of the cut

#pragma pack(push, 1)
/// One entry of "cliente.dta": a sale by a seller, or a movement (first byte 255).
struct devolucion {
    union {
        char vendedor[30];           ///< seller
        struct {
            unsigned char marca;     ///< 255 for a movement
            char libre;
            int numero1;             ///< first number of the movement
            int numero2;             ///< second number
            unsigned short banderas; ///< 1 cancellation, 2 return, 4 discount
            short porcentaje;        ///< percentage in hundredths
        } movimiento;
    };
    char articulo[26];               ///< +30
    double cantidad;                 ///< +56
    double precio;                   ///< +64
    double mesa;                     ///< +72
    char libre2[6];
    char concepto[170];              ///< +86
};
#pragma pack(pop)
// "cliente.dta" is read straight into this record: its layout is the file's, on every build.
static_assert(sizeof(devolucion) == 256, "devolucion is 256 bytes");
static_assert(offsetof(devolucion, vendedor) == 0 && offsetof(devolucion, movimiento.marca) == 0, "+0");
static_assert(offsetof(devolucion, movimiento.numero1) == 2, "+2");
static_assert(offsetof(devolucion, movimiento.numero2) == 6, "+6");
static_assert(offsetof(devolucion, movimiento.banderas) == 10, "+10");
static_assert(offsetof(devolucion, movimiento.porcentaje) == 12, "+12");
static_assert(offsetof(devolucion, articulo) == 30, "+30");
static_assert(offsetof(devolucion, cantidad) == 56 && sizeof(double) == 8, "+56");
static_assert(offsetof(devolucion, precio) == 64, "+64");
static_assert(offsetof(devolucion, mesa) == 72, "+72");
static_assert(offsetof(devolucion, concepto) == 86 && offsetof(devolucion, concepto) + 170 == 256, "+86 to the end");

enum { MARCA_MOVIMIENTO = 255 };

/// Reads the next entry of the open "cliente.dta" into `registro`. Non-zero when one was read,
/// 0 at the end. "cliente.dta" is a sequence of 256-byte entries in exactly this layout
/// (little-endian, no header); a short last entry counts as the end.
int lee_devolucion(devolucion* registro, FILE* archivo);

}  // extern "C"
