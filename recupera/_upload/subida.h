// recupera: the upload of the archive packages to the maker's backup service.
//
// Each package file found is given a unique temporary name, held open while the upload program
// named in the stored upload command sends it, then given its own name back (or deleted). Ctrl+C,
// Ctrl+Break or closing the console gives the file being sent its name back before the program
// ends; a name that a run killed outright left behind is given back at the start of the next
// batch in that directory. A batch is bracketed by two web notifications with one identifier; the
// end carries how many files went. The stored command and every command line built from it are
// wiped right after use and never journaled.
#pragma once
#include <string>
#include "zolmet32.h"

/// Bytes of the stored upload command; longest web address kept in the settings.
enum { LARGO_COMANDO_SUBIDA = 186, LARGO_SERVIDOR = 100 };

/// The collection directory: always ends in a backslash (or is a drive like "A:").
extern char directorio_envio[261];

/// The user name of the temporary names and the web requests: the authorized user's name (24
/// characters at most) without a leading "Zolmet ", every character but an ASCII letter made "_".
/// Worked out once and then reused.
const char* usuario_envio();

/// Appends to `lista` (par_textos: current path, temporary path) every file of the collection
/// directory matching `mascara` + ".Z*" whose name does not end in a digit, printing each, and
/// with `subdirectorios` those of every subdirectory too. A path holding a character that the
/// command interpreter treats specially, and a file under a temporary name already (another run
/// is sending it), are said and left out.
void junta_envios(bool subdirectorios, arreglo* lista, const char* mascara, const char* usuario);

/// True when `nombre` (without a directory) is a temporary name exactly as junta_envios makes
/// them, "<own name>.<user>-<GUID>.<extension>": the own name ends in that same extension, the
/// user is usuario_envio's (up to 24 letters and "_"), the GUID is 8-4-4-4-12 lower-case
/// hexadecimal digits. `propio` gets the own name.
bool nombre_propio_de_temporal(const char* nombre, std::string& propio);

/// Sends every file of `lista`, each announced first with its number and size: renamed to its
/// temporary path and held open (read sharing only) while it is uploaded, then renamed back, or
/// deleted when `borra` and it went. An interruption of the console meanwhile gives the file its
/// name back and takes no other. Prints and journals the summary (the rate from a millisecond
/// clock); returns the files sent.
int envia_archivos(arreglo* lista, bool borra);

/// One batch: gives back the names that uploads cut short left in `directorio` (a file another
/// run holds is left to it, an existing file of the same name is never replaced), collects, asks
/// "Enviar %i archivos", notifies, sends, notifies the end. With `oculta` the console is hidden
/// and the program ends afterwards with exit code 0. `anota`, when given, is journaled before
/// anything is asked or sent. Null when the settings let the batch go (or nothing was found);
/// otherwise the reason nothing was sent, said on the console already, in short for a journal
/// (and `anota` is not journaled).
const char* sube_respaldos(const char* directorio, bool subdirectorios, bool borra, bool oculta, const char* mascara,
                           const char* anota = nullptr);

/// Decodes the stored block `bloque` of `largo` bytes in place (once: byte 0 marks it decoded);
/// the text starting at byte 1.
const char* decodifica_comando(unsigned char* bloque, int largo);

/// The screen "COPIAR RESPALDOS": list or send the packages of another directory or a medium,
/// with options kept until the program ends.
void copiar_respaldos();

/// The list of the files the service holds for this user, shown page by page; false (said) when
/// the listing's address is not set.
bool lista_enviados();

/// The command line that uploads `ruta`, from the decoded template `plantilla`: its one "%s"
/// becomes the path between quotes and "%%" a "%". False, with `comando` empty, when the template
/// is not like that or the line would not fit in `largo` bytes.
bool arma_comando_subida(const char* plantilla, const char* ruta, char* comando, size_t largo);

// --------------------------------------------------------------------- settings (ajustes_subida.cpp)

/// The stored upload command block into `bloque`, still encoded; false (and zeros) when it is not
/// set.
bool lee_comando_subida(unsigned char (&bloque)[LARGO_COMANDO_SUBIDA]);

/// The archive password from the installation's settings (ClaveLetra1, ClaveNumero1,
/// ClaveLetra2, ClaveNumero2; our defaults when a value is missing). Empty, the setting at fault
/// named on the console, when a letter setting is not an ASCII letter or digit or a number
/// setting is negative: then no package is made. Whoever makes or proves a package reads it once
/// and hands it on; it reaches the archiver only inside "-s" and between quotes, and is never
/// journaled.
std::string clave_paquete();

/// Base address of the batch notifications ("https://host[:port]"), empty when not set.
std::string servidor_avisos();

/// Base address of the received-files listing ("http://host:port"), empty when not set.
std::string servidor_listado();
