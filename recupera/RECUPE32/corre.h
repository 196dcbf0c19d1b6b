// recupera: running command lines through the command interpreter, in the installation
// directory, and the command journal "mysystem.log".
#pragma once
#include <string>

/// Runs `comando` with "CMD.EXE /c" (the interpreter of COMSPEC's directory) in the installation
/// directory and waits: the interpreter's exit code, or -1 when it could not be started. An
/// empty or null command opens an interactive prompt in the console. While MYSYSTEM is set the
/// command is journaled to "mysystem.log", unless `se_anota` is false (a command that may carry a
/// secret: its copy made here is wiped after the run); the journal never holds the archive
/// password (sin_clave).
int corre_comando(const char* comando, bool se_anota = true);

/// COMSPEC as read at its first use in the run (empty when not set).
const char* comspec();

/// The interpreter corre_comando starts: COMSPEC's directory (read once) with "CMD.EXE".
std::string programa_cmd();

/// `comando` whole but for the archive password: in a command of the archiver's translators
/// (zapak, unzapak), alone or joined to others on the line by & && | or ||, every password option ("-s" or "/s", either case, with its value, quoted or
/// not) and the blank before it are left out; any other command stays as it is. What a journal
/// may show of a command line.
std::string sin_clave(const char* comando);

/// True when `texto` holds a character that the command interpreter would take as more than part
/// of a path: quotes, & | < > ^ %, or a control character.
bool peligroso_para_cmd(const char* texto);

/// Makes the installation directory (and its drive) current; without configuration nothing.
void ir_a_instalacion();
