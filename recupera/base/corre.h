// recupera: running command lines through the command interpreter, in the installation
// directory, and the command journal "mysystem.log".
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

/// A command line written whole in the program: only a string literal (or a constant text of
/// the program) makes one, never a text put together at run time.
struct orden_fija {
    const char* texto;
    template <size_t N>
    consteval orden_fija(const char (&literal)[N]) : texto(literal)
    {
    }
};

/// A command line put together at run time: only arma_linea makes one, so that every path or
/// name it carries went through cita_para_cmd.
class linea_cmd {
public:
    const std::string& texto() const { return texto_; }
    /// False when a name could not be put on the line (then the line is empty).
    bool vale() const { return rechazado_.empty(); }
    /// The name that could not be put on the line.
    const std::string& rechazado() const { return rechazado_; }
    /// Wipes the line (one that carried a secret, once run).
    void borra();
    ~linea_cmd() { borra(); }
    linea_cmd(const linea_cmd&) = default;
    linea_cmd(linea_cmd&&) = default;
    linea_cmd& operator=(const linea_cmd&) = default;

private:
    linea_cmd() = default;
    std::string texto_;
    std::string rechazado_;
    friend linea_cmd arma_linea(const char* formato, const std::vector<std::string_view>& nombres);
    friend linea_cmd linea_de_ajuste(const char* orden);
};

/// `nombre` as one word of a command line for the interpreter: between double quotes when it
/// holds a blank or a character that the interpreter reads (& | < > ^ ( ) ! , ; = and the like),
/// or always when `siempre`; as it is otherwise, so that the usual lines stay as they were (the
/// interpreter's copy, for one, does not take a quoted target everywhere). False when no quoting
/// protects it: a double quote, a "%" (expanded even between quotes) or a control character.
bool cita_para_cmd(std::string_view nombre, bool siempre, std::string& palabra);

/// The one maker of command lines with names in them: `formato` with each "%s" replaced by the
/// next of `nombres` quoted as needed, each "%q" by the next always quoted, and "%%" by "%". A
/// name that cannot be quoted safely refuses the whole line (vale() is false).
linea_cmd arma_linea(const char* formato, const std::vector<std::string_view>& nombres);

/// A command line taken whole from the installation's own settings (the stored upload command,
/// whose running is the job): the caller has put its one path in with cita_para_cmd.
linea_cmd linea_de_ajuste(const char* orden);

/// The console line that says a command was not run because a name could not go on it.
void avisa_rechazo(const linea_cmd& linea);

/// Runs `comando` with "CMD.EXE /c" (the interpreter of COMSPEC's directory) in the installation
/// directory and waits: the interpreter's exit code, or -1 when it could not be started. An
/// empty command opens an interactive prompt in the console. While MYSYSTEM is set the
/// command is journaled to "mysystem.log", unless `se_anota` is false (a command that may carry a
/// secret: its copy made here is wiped after the run); the journal never holds the archive
/// password (sin_clave). A refused line is not run: avisa_rechazo says so, and the result is -1.
int corre_comando(orden_fija comando, bool se_anota = true);
int corre_comando(const linea_cmd& comando, bool se_anota = true);

/// The C library's system() (through the console record) of a line written in the program or
/// made by arma_linea; a refused line is said and not run (-1).
int sistema(orden_fija orden);
int sistema(const linea_cmd& orden);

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
