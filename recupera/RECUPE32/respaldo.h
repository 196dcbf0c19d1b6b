// recupera: deletions that keep what they delete; a restore stopped half-way; the backups' and
// the restore's test seam.
#pragma once
#include <functional>
#include <string>

/// When set, called before each step that changes files in a backup, a restore or the completion
/// of one left half-done, with what it is about to do: the tests stop a run there, as a kill
/// would. Empty in the program.
extern std::function<void(const char* paso)> antes_de_cada_paso;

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
/// is moved into "RESPRECU" instead, replacing an older copy of the same name in one step, and a
/// file that cannot be moved stays, said ("ERROR! No se pudo guardar ... en RESPRECU (...)"). A
/// missing file changes nothing: the copy an earlier run kept stays.
void borra_con_copia(const char* nombre);

/// A backup into `destino` stopped half-way ("<destino>.nvo", "<destino>.ant" beside it) finished
/// or discarded, said on the console; the next backup and the restore run it first. False when
/// the swap could not be finished (said).
bool recobra_respaldo(const std::string& destino);

/// A restore stopped half-way in the current directory (its record "restaura.fase", its working
/// folders "restaura.nvo" and "restaura.ant") finished, or undone when its copy of the backup was
/// not whole, saying so; nothing when there is none. Run at start-up, before the configuration
/// is read (a stopped restore may have left none in place), and by "Restaurar". True when nothing
/// of one is left.
bool termina_restauracion_pendiente();
