// recupera: start-up, command-line switches, the interactive session and the end of the program.
#pragma once

/// The whole program: start-up, the session or the switches, the end. Returns the exit code
/// (some refusals end the process with exit code 1 on their own).
int arranca_recupera(int argc, char** argv);

/// Fills the process state: configuration (lee_config, after finishing a restore stopped
/// half-way in the current directory), own directory, administrator rights, Windows directory.
/// Start-up steps 6 to 9.
void lee_estado_inicial();

/// Handles the switches one after another, in the order given. The program's exit code: 0, or 1
/// when a package of /Z or /P was not made or the package of /V did not pass its proof.
int corre_opciones(int argc, char** argv);

/// The interactive session: red console without administrator rights, "y.txt", the path check,
/// the console title, then the menu loop until the user leaves.
void inicia_menu();

