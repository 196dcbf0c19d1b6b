// recupera: deletions that keep what they delete.
#pragma once

/// While set, borra_con_copia moves files into "RESPRECU" instead of deleting them.
extern short guarda_borrados;

/// Runs `trabajo` with guarda_borrados on, and off again however it ends.
template <typename F>
void guardando(F trabajo)
{
    struct en_marcha {
        en_marcha() { guarda_borrados = 1; }
        ~en_marcha() { guarda_borrados = 0; }
    } guardado;
    trabajo();
}

/// Deletes `nombre` (relative to the current directory); while guarda_borrados is set the file
/// is moved into "RESPRECU" first, replacing an older copy of the same name.
void borra_con_copia(const char* nombre);
