// recupera: the command runner. Every outside program recupera uses is started here, through
// the command interpreter, and waited for.
#include "corre.h"
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <direct.h>
#include <utility>
#include <vector>
#include "consola.h"
#include "diario.h"
#include "estado.h"
#include "qvkrnl32.h"
#include "zolmet32.h"

static const char INTERPRETE[] = "CMD.EXE";
static const char DIARIO_COMANDOS[] = "mysystem.log";
static const char SIN_COMANDO[] = "(NULL)";
static const char NO_CORRE_CMD[] = "No se pudo correr CMD, error %i";
static const char NOMBRE_RECHAZADO[] =
    "No se corre la orden: \"%s\" lleva comillas, %% o caracteres de control y no puede ir en una linea de comandos\n";

/// COMSPEC as it was at the first command of the run.
static char ruta_comspec[MAX_PATH + 1] = "";

const char* comspec()
{
    if (!ruta_comspec[0]) {
        const char* c = getenv("COMSPEC");
        if (c)
            snprintf(ruta_comspec, sizeof ruta_comspec, "%s", c);
    }
    return ruta_comspec;
}

std::string programa_cmd()
{
    comspec();
    const char* barra = strrchr(ruta_comspec, '\\');
    if (!barra)
        return INTERPRETE;
    return std::string(ruta_comspec, static_cast<size_t>(barra + 1 - ruta_comspec)) + INTERPRETE;
}

/// The words of a command line as the C runtime splits them: runs of characters between blanks,
/// blanks inside double quotes included. Each as its start and length in `linea`.
static std::vector<std::pair<size_t, size_t>> palabras(const std::string& linea)
{
    std::vector<std::pair<size_t, size_t>> p;
    size_t i = 0;
    while (i < linea.size()) {
        while (i < linea.size() && (linea[i] == ' ' || linea[i] == '\t'))
            ++i;
        if (i == linea.size())
            break;
        const size_t inicio = i;
        for (bool comillas = false; i < linea.size() && (comillas || (linea[i] != ' ' && linea[i] != '\t')); ++i)
            if (linea[i] == '"')
                comillas = !comillas;
        p.emplace_back(inicio, i - inicio);
    }
    return p;
}

/// True when the program word `w` names one of the archiver's translators (any directory, any
/// case, with or without ".exe").
static bool es_archivador(std::string w)
{
    w.erase(std::remove(w.begin(), w.end(), '"'), w.end());
    const size_t barra = w.find_last_of("\\/:");
    if (barra != std::string::npos)
        w.erase(0, barra + 1);
    if (w.size() > 4 && _stricmp(w.c_str() + w.size() - 4, ".exe") == 0)
        w.resize(w.size() - 4);
    return _stricmp(w.c_str(), "zapak") == 0 || _stricmp(w.c_str(), "unzapak") == 0;
}

/// True for a word that joins two commands of one line ("&", "&&", "|", "||").
static bool une_comandos(const std::string& w)
{
    return w == "&" || w == "&&" || w == "|" || w == "||";
}

std::string sin_clave(const char* comando)
{
    const std::string linea = comando;
    const auto p = palabras(linea);
    std::string resultado;
    size_t copiado = 0;
    bool archivador = false;   // the words being read are a translator's arguments
    for (size_t k = 0; k < p.size(); ++k) {
        const std::string palabra = linea.substr(p[k].first, p[k].second);
        if (k == 0 || une_comandos(linea.substr(p[k - 1].first, p[k - 1].second))) {
            archivador = es_archivador(palabra);
            continue;
        }
        const char* w = palabra.c_str();
        if (!archivador || (w[0] != '-' && w[0] != '/') || (w[1] != 's' && w[1] != 'S'))
            continue;
        const size_t fin_anterior = p[k - 1].first + p[k - 1].second;
        resultado += linea.substr(copiado, fin_anterior - copiado);
        copiado = p[k].first + p[k].second;
    }
    return resultado + linea.substr(copiado);
}

bool peligroso_para_cmd(const char* texto)
{
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(texto); *p; ++p)
        if (*p < 0x20 || *p == 0x7F || strchr("\"&|<>^%", *p))
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Command lines

/// What the interpreter reads in a word outside quotes: blanks, the joining and redirecting
/// signs, its escape, the parentheses of its blocks, the delayed expansion's sign and the
/// separators of its own commands' parameters.
static const char PIDE_COMILLAS[] = " \t&|<>^()!,;='`";

bool cita_para_cmd(std::string_view nombre, bool siempre, std::string& palabra)
{
    bool comillas = siempre || nombre.empty();
    for (const char c : nombre) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '"' || c == '%')
            return false;
        if (strchr(PIDE_COMILLAS, c))
            comillas = true;
    }
    palabra.assign(nombre);
    if (comillas) {
        // Backslashes just before the closing quote are doubled, so that a program's C runtime
        // does not read the last one as an escaped quote ("C:\dir\\" is still C:\dir\).
        size_t barras = 0;
        while (barras < palabra.size() && palabra[palabra.size() - 1 - barras] == '\\')
            ++barras;
        palabra = "\"" + palabra + std::string(barras, '\\') + "\"";
    }
    return true;
}

void linea_cmd::borra()
{
    if (!texto_.empty())
        SecureZeroMemory(&texto_[0], texto_.size());
    texto_.clear();
}

linea_cmd arma_linea(const char* formato, const std::vector<std::string_view>& nombres)
{
    linea_cmd l;
    auto siguiente = nombres.begin();
    std::string palabra;
    for (const char* f = formato; *f; ++f) {
        if (f[0] != '%' || !f[1]) {
            l.texto_ += *f;
        } else if (f[1] == '%') {
            l.texto_ += '%';
            ++f;
        } else if ((f[1] == 's' || f[1] == 'q') && siguiente != nombres.end()) {
            if (!cita_para_cmd(*siguiente, f[1] == 'q', palabra)) {
                l.rechazado_.assign(*siguiente);
                l.borra();
                SecureZeroMemory(&palabra[0], palabra.size());
                return l;
            }
            l.texto_ += palabra;
            ++siguiente;
            ++f;
        } else {
            l.texto_ += *f;
        }
    }
    if (!palabra.empty())
        SecureZeroMemory(&palabra[0], palabra.size());
    return l;
}

linea_cmd linea_de_ajuste(const char* orden)
{
    linea_cmd l;
    l.texto_ = orden;
    return l;
}

void avisa_rechazo(const linea_cmd& linea)
{
    printf(NOMBRE_RECHAZADO, linea.rechazado().c_str());
    fflush(stdout);
}

void ir_a_instalacion()
{
    if (config_leida)
        _chdir(dir_instalacion().c_str());
}

/// The run of one line: see corre_comando.
static int corre_texto(const char* comando, bool se_anota)
{
    const std::string programa = programa_cmd();
    ir_a_instalacion();
    const bool hay_comando = comando && *comando;
    std::string argumento = hay_comando ? std::string("/c ") + comando : std::string();
    fflush(stdout);
    const int resultado = plat().corre(programa.c_str(), hay_comando ? argumento.c_str() : nullptr);
    if (!se_anota)   // a command kept out of the journal may carry a secret: no copy is left behind
        SecureZeroMemory(&argumento[0], argumento.size());
    if (resultado == -1)
        bitacora(NO_CORRE_CMD, errno);
    else if (getenv("MYSYSTEM") && se_anota)
        bitacora_arch(DIARIO_COMANDOS, "%s %s [%i]", programa.c_str(),
                      hay_comando ? sin_clave(comando).c_str() : SIN_COMANDO, resultado);
    ir_a_instalacion();
    return resultado;
}

int corre_comando(orden_fija comando, bool se_anota)
{
    return corre_texto(comando.texto, se_anota);
}

int corre_comando(const linea_cmd& comando, bool se_anota)
{
    if (!comando.vale()) {
        avisa_rechazo(comando);
        return -1;
    }
    return corre_texto(comando.texto().c_str(), se_anota);
}

int sistema(orden_fija orden)
{
    return plat().sistema(orden.texto);
}

int sistema(const linea_cmd& orden)
{
    if (!orden.vale()) {
        avisa_rechazo(orden);
        return -1;
    }
    return plat().sistema(orden.texto().c_str());
}
