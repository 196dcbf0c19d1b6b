// recupera: the proof of a package. Every package recupera makes is read back at once: the
// archiver extracts all of it to a temporary folder, the checksum list "sumas.sha256" is written
// from those bytes and added to the package, the archiver tests the whole archive with its
// password, and every database snapshot (".rec") is opened through "crypt" and must pass
// SQLite's integrity check. /V runs the same proof later on any package, checking the list that
// the package carries instead of writing one.
#pragma once
#include <string>
#include <vector>

/// The checksum list's member, in the format `sha256sum -c` reads.
constexpr char MIEMBRO_SUMAS[] = "sumas.sha256";

/// One line of the checksum list: the digest (64 lower-case hex digits) and the member's name
/// as stored ("/" between directories).
struct suma_miembro {
    std::string hex;
    std::string nombre;
};

/// The checksum list's text: "<digest>  <name>\n" per member, in the order given.
std::string texto_sumas(const std::vector<suma_miembro>& sumas);

/// Reads a checksum list as sha256sum writes it: "<digest>  <name>" or "<digest> *<name>", line
/// ends "\n" or "\r\n", the digest in either case. The numbers (from 1) of the lines that are not
/// such a line, empty lines but the last one included, go to `malas`.
std::vector<suma_miembro> lee_sumas(const std::string& texto, std::vector<int>& malas);

/// How one member came out of the proof.
enum class estado_miembro {
    BIEN,            ///< everything asked of it holds
    SUMA_DISTINTA,   ///< its bytes do not give the digest of the list
    FALTA,           ///< named by the list, but the archiver did not extract it
    SIN_SUMA,        ///< extracted, but the list (when there is one) does not name it
    BASE_MALA,       ///< a snapshot that is no sound database
};

struct miembro_probado {
    std::string nombre;   ///< as stored
    bool con_suma = false;   ///< checked against the list (or listed, when the list was made now)
    bool es_base = false;    ///< a database snapshot, checked by SQLite
    estado_miembro estado = estado_miembro::BIEN;
    std::string detalle;     ///< what failed, in words (empty when BIEN)
};

/// Everything the proof found. The archiver's codes are those of zapak and unzapak (0: done).
struct prueba_hecha {
    std::string falla_previa;      ///< the proof could not start (no temporary folder, no password...)
    int codigo_extraccion = 0;
    int codigo_prueba = 0;         ///< the archiver's test of the whole archive
    bool hay_sumas = false;        ///< the package carries a checksum list (or got one now)
    int codigo_sumas = 0;          ///< adding the list made now
    std::vector<int> lineas_malas; ///< of the list carried
    std::vector<miembro_probado> miembros;
};

/// What is asked of the proof.
struct pedido_prueba {
    std::string paquete;     ///< the package file (relative to the installation or absolute)
    const char* clave;       ///< the archive password; null for a package made without one
    bool recien_hecho;       ///< made now: the checksum list is written and added, not read
};

/// The proof (the one worker): extraction of the whole package into a new temporary folder,
/// the checksum list written and added under the package's password (made now) or checked
/// (carried, when there is one), the archiver's test of the final archive, and the integrity
/// check of every ".rec" member. Each step runs whatever the one before found, so that the result
/// tells all that is wrong. The archiver's commands run through corre_comando with their output
/// sent to NUL; the temporary folder is gone on every way out.
prueba_hecha prueba_paquete(const pedido_prueba& pedido);

/// Empty when the proof holds; otherwise what failed first, in words, and how many more.
std::string falla_de_prueba(const prueba_hecha& p);

/// The bytes that extracting the ZIP archive `ruta` writes, added up from its directory (ZIP64
/// sizes included); false when the file has no readable directory, that is, is no ZIP archive.
bool tamano_extraido(const std::string& ruta, unsigned long long& total);

/// Empty when the database file `ruta` opens through "crypt", holds tables and SQLite's
/// integrity check answers "ok"; otherwise why not, in words. The file is never changed.
std::string falla_de_base(const std::string& ruta);

/// The proof of a package just made: one console line and one journal line say the result,
/// naming the package `como` when given (a switch's package, proven under its working name
/// before it takes its own). True when it holds; a package that fails stays where it is.
bool prueba_paquete_nuevo(const std::string& paquete, const char* clave, const char* como = nullptr);

/// /V<package>: the proof of an existing package under the installation's password `clave` (null
/// when its settings are unusable: the proof does not start), one line per member and the verdict
/// last. True only when everything holds.
bool opcion_v(const char* paquete, const char* clave);
