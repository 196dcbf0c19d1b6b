// zapakc (stand-in): a ZIP archiver with the command-line words of ZAPAKC, built on libzip, so
// that zapak and unzapak produce and read real ZIP archives on a demo installation.
//
// Exit codes (zapak's and unzapak's maps turn each failure into a non-zero code of theirs):
//
//   code  meaning                                                      zapak  unzapak
//      0  done (also: every matched file already up to date)              0      0
//      9  no file or member matched the names given                      12     11
//     11  write failure: the archive, an extracted file or a list file   14     50
//     12  archive not found, not a ZIP or damaged (a member failing      13      9
//         its test included, an empty file too); a list file, a file
//         to add or a directory to search unreadable
//     13  wrong or missing password for an encrypted member              (0)     9
//         (only when extracting or testing, which zapak never asks for)
//    100  unknown word or bad value (date, password typed twice...)       4      4
//    101  word understood but not available here (spanning, volume        4      4
//         labels, printing, authenticity)
#pragma once
#include <ctime>
#include <string>
#include <vector>

enum codigo_salida {
    SALIDA_BIEN = 0,
    SALIDA_NADA_COINCIDE = 9,
    SALIDA_ESCRITURA = 11,
    SALIDA_ARCHIVO_MALO = 12,
    SALIDA_CLAVE = 13,
    SALIDA_PALABRA_MALA = 100,
    SALIDA_NO_DISPONIBLE = 101,
};

enum class accion { AGREGA, BORRA, EXTRAE, PRUEBA, VISTA, LISTA, LICENCIA };
enum class modo_agrega { TODOS, ACTUALIZA, REFRESCA, INCREMENTAL, INCREMENTAL_CONSERVA, LIMPIA_ARCHIVO };
enum class modo_extrae { TODOS, REFRESCA, ACTUALIZA };
enum class modo_ruta { NINGUNA, ESPECIFICADA, RELATIVA, COMPLETA };
enum class sobrescritura { NO_DICHO, TODOS, NUNCA };
enum class fecha_zip { NUEVA, CONSERVA, ANTIGUA };
enum class comentarios { NINGUNO, TODOS, NUEVOS, ACTUALIZADOS };

// DOS attribute bits as stored in a member's external attributes.
constexpr unsigned ATR_SOLO_LECTURA = 0x01, ATR_OCULTO = 0x02, ATR_SISTEMA = 0x04, ATR_ARCHIVO = 0x20;

/// Everything the words of one command line ask for.
struct orden_zapakc {
    accion que = accion::AGREGA;
    modo_agrega agrega = modo_agrega::TODOS;
    modo_extrae extrae = modo_extrae::TODOS;
    std::string vista = "NORMAL";        // NORMAL, BRIEF, DETAILS
    std::string clave_orden = "NATURAL"; // NATURAL, NAME, EXTENSION, DATE, SIZE, RATIO, CRC
    bool orden_inverso = false;
    bool pagina = false;                 // -MORE
    std::string archivo_lista;           // -LISTFILE=
    modo_ruta ruta = modo_ruta::NINGUNA;
    bool recursivo = false;
    bool con_directorios = false;        // extraction: restore the stored paths
    std::vector<std::string> excluye;    // patterns and "@list" references
    bool mueve = false;
    bool cifra = false;                  // -PASSWORD given
    std::string clave;                   // empty: ask at the console
    sobrescritura sobrescribe = sobrescritura::NO_DICHO;
    bool a_consola = false;
    unsigned mascara = ATR_SOLO_LECTURA | ATR_OCULTO | ATR_SISTEMA;   // attributes not kept
    unsigned atributos = ATR_ARCHIVO;    // attributes a file found by a pattern may carry
    fecha_zip fecha = fecha_zip::NUEVA;
    bool hay_antes = false, hay_despues = false;
    std::time_t antes = 0, despues = 0;  // local midnight of the -BEFORE= and -AFTER= dates
    comentarios comenta = comentarios::NINGUNO;
    bool comentario_archivo = false;     // -HEADER
    std::string temporal;                // -TEMP=
    int metodo = -1;                     // -1 deflate at the default level, 0 store
    int nivel = 6;                       // deflate level 1..9; 6 is the normal one
    std::string archivo;                 // the archive name as given
    std::vector<std::string> nombres;    // the other operands
};

/// Reads the words (argv without the program name). On a bad or unavailable word returns its
/// exit code and fills `mensaje`; otherwise returns 0. `hoy` is the local midnight used for an
/// empty date.
int lee_palabras(int argc, const char* const* argv, std::time_t hoy, orden_zapakc& o, std::string& mensaje);

/// Matches a name against a pattern without regard to case (Windows-1252 letters included):
/// "*" and "?" as usual, "*.*" every name, a final "." only names without an extension, and a
/// final ".*" also names without one.
bool coincide(const char* patron, const char* nombre);
bool tiene_comodines(const std::string& s);
/// A name in upper case (Windows-1252 letters included), to compare names without regard to case.
std::string pliega_nombre(const std::string& nombre);

/// The archive file name: ".zip" added when the last component has no "."; a trailing dot is
/// left for the platform to drop.
std::string nombre_archivo_zip(const std::string& nombre);

/// The directory part of a file name as typed ("" when none, else ending in "\\" or ":").
std::string parte_directorio(const std::string& nombre);
/// The last component of a name ("\\", "/" and ":" separate).
std::string parte_nombre(const std::string& nombre);

/// A member name: `dir_escrito` is the directory as typed in the name, `subdir` the directories
/// found below it by recursion (with "\\" after each), `completo` the full path of the file.
/// Drive, leading separators and "." and ".." components never reach the archive; "/" separates.
std::string nombre_miembro(modo_ruta modo, const std::string& dir_escrito, const std::string& subdir,
                           const std::string& nombre, const std::string& completo);

/// True when a stored member name could write outside the destination directory (absolute,
/// drive-qualified or with a ".." component).
bool nombre_inseguro(const std::string& miembro);

/// Whether a file (its name and the path as found, with "\\") is excluded by one of `patrones`:
/// a pattern without a directory matches the name, one with a directory the whole path.
bool excluido(const std::vector<std::string>& patrones, const std::string& nombre, const std::string& ruta);

/// The patterns of a list file's text: one per line, blanks around them and empty lines dropped.
std::vector<std::string> lineas_lista(const std::string& texto);

/// A date as typed ("mmddyy", "mmddyyyy", or month, day and year separated by "-", "/" or ".")
/// into local midnight. Returns false when it is no valid date.
bool lee_fecha(const std::string& texto, std::time_t& fecha);
