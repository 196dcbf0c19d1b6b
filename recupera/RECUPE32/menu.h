// recupera: the command table and the menu loop.
//
// Every command of the menu is one row of `comandos[]`: its number, its group,
// the authorization it needs, the question asked before it, the journal lines written around it
// and the work function. ciclo_menu does for each row what the row says; a work function holds
// only its own work and tells the loop, through `fin_comando`, how it ended.
#pragma once
#include <cstddef>
#include "estado.h"

/// Group A runs whenever its number comes back from the window; group B only while the
/// advanced options are shown.
enum grupo_comando { GRUPO_A, GRUPO_B };

/// Who may run a command.
enum regla_permiso {
    LIBRE,               ///< anyone
    SALVO_AVANZADAS,     ///< the authorization `titulo_permiso`, unless the advanced options are shown
    SALVO_MSDOS_ACTIVO,  ///< the authorization `titulo_permiso`, unless the command prompt is unlocked
    CON_FIRMA            ///< the control user's signature (verifica_firma)
};

struct fin_comando;
typedef void (*trabajo_fn)(estado_menu& estado, fin_comando& fin);

/// How a work function ended. By default the row's journal line is written.
struct fin_comando {
    bool anota = true;                  ///< write the row's closing journal line
    const char* otra_linea = nullptr;   ///< write this line instead (with the row's pause)
    bool termina = false;               ///< the menu loop ends now, without the exit question
    void (*despues)(estado_menu& estado) = nullptr;   ///< a follow-up run after the journal line
};

/// One command of the menu (its text is the menu item's, in the resource script). A row names
/// only what differs from these defaults.
/// Whether a command stays in the menu when the configuration could not be read.
enum regla_sin_config {
    OCULTO_SIN_CONFIG,    ///< taken out of the menu
    VISIBLE_SIN_CONFIG,   ///< kept
    VISIBLE_SIN_TERM,     ///< kept only while "term\\config.dta" does not exist
};

struct comando {
    int id;
    grupo_comando grupo = GRUPO_A;
    regla_permiso permiso = LIBRE;
    const char* titulo_permiso = nullptr;   ///< title of the authorization dialog
    const char* rechazo = nullptr;          ///< refused: printed with "...\n" and journaled with a pause
    const char* pregunta = nullptr;         ///< Yes/No question (caption "Verificar") before the work, or null
    const char* anota_antes = nullptr;      ///< journal line without a pause before the work, or null
    const char* anota = nullptr;            ///< journal line after the work, or null
    bool pausa = false;                     ///< the closing journal line pauses
    bool pregunta_propia = false;           ///< the work asks the question itself, at its own point (confirma_fila)
    regla_sin_config sin_config = OCULTO_SIN_CONFIG;
    trabajo_fn trabajo = nullptr;
};

extern const comando comandos[];
extern const size_t num_comandos;

/// The row of command `id`, or null.
const comando* busca_comando(int id);

/// The question of the row `id` (caption "Verificar"), for a work that asks it at its own point;
/// true for Yes.
bool confirma_fila(int id);

/// The signature check of the maker's control user that guards the upload commands: true when a
/// user is already authorized or the typed signature is valid.
bool verifica_firma();

/// Runs the row of `id` when it is of `grupo`: authorization, question, journal lines, work.
/// Returns true when the menu loop is to end.
bool ejecuta_comando(int id, grupo_comando grupo, estado_menu& estado);

/// The menu loop: shows the window, runs the chosen command in the console, until the user
/// leaves; then "START QVCORE" when a package closed the point-of-sale program.
void ciclo_menu();
