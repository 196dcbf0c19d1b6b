// recupera: deletions that keep what they delete.
#pragma once

/// While set, borra_con_copia moves files into "RESPRECU" instead of deleting them.
extern short guarda_borrados;

/// Deletes `nombre` (relative to the current directory); while guarda_borrados is set the file
/// is moved into "RESPRECU" first, replacing an older copy of the same name.
void borra_con_copia(const char* nombre);
