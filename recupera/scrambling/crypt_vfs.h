/*
** crypt_vfs.h: the "crypt" file layer of the point-of-sale databases.
**
** Every byte SQLite writes to disk passes through tabla_escritura and every byte it reads back
** through tabla_lectura (its inverse). The layer is used only by connections that name the VFS
** "crypt" (sqlite3_open_v2(..., "crypt")); the default VFS stays SQLite's own.
**
** Building: crypt_vfs.cpp is compiled into the SQLite library itself (target sqlite3 of this
** directory's CMakeLists.txt, with the amalgamation), together with the product's file signature
** SQLITE_FILE_HEADER. Registering: SQLITE_EXTRA_INIT names sqlite3_register_vfscrypt, which
** sqlite3_initialize calls once the default VFS exists; it may also be called by hand, and a
** second registration does nothing.
*/
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/** Substitution of the bytes read from disk (256 entries, a permutation). */
extern const unsigned char tabla_lectura[256];
/** SQLite's extra-init hook: registers "crypt" over the default VFS, not as the default.
** Once registered, a further call changes nothing and returns SQLITE_OK. The argument is not
** used; returns SQLite's result code of the registration. */
int sqlite3_register_vfscrypt(const char* argumento);

/** Replaces each of the `largo` bytes of `datos` by tabla[byte]. */
void sustituye(unsigned char* datos, long long largo, const unsigned char* tabla);

/** Copies `largo` bytes from `origen` to `destino` through tabla. */
void sustituye_copia(unsigned char* destino, const unsigned char* origen, long long largo,
                     const unsigned char* tabla);

#ifdef __cplusplus
}

/** Substitution of the bytes written to disk: the inverse permutation of tabla_lectura, computed
** from it when the program is compiled. */
extern const unsigned char (&tabla_escritura)[256];
#endif
