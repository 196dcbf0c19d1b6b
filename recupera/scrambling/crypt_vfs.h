/*
** crypt_vfs.h: the "crypt" file layer of the point-of-sale databases.
**
** Every byte SQLite writes to disk passes through tabla_escritura and every byte it reads back
** through tabla_lectura (its inverse). The layer is registered by sqlite3_initialize through
** SQLITE_EXTRA_INIT and is used only by connections that name the VFS "crypt".
*/
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/** Substitution of the bytes read from disk (256 entries, a permutation). */
extern const unsigned char tabla_lectura[256];
/** Substitution of the bytes written to disk: the inverse permutation of tabla_lectura. */
extern const unsigned char tabla_escritura[256];

/** SQLite's extra-init hook: registers "crypt" over the default VFS, not as the default.
** The argument is not used; returns SQLite's result code of the registration. */
int sqlite3_register_vfscrypt(const char* argumento);

/** Replaces each of the `largo` bytes of `datos` by tabla[byte]. */
void sustituye(unsigned char* datos, long long largo, const unsigned char* tabla);

/** Copies `largo` bytes from `origen` to `destino` through tabla. */
void sustituye_copia(unsigned char* destino, const unsigned char* origen, long long largo,
                     const unsigned char* tabla);

#ifdef __cplusplus
}
#endif
