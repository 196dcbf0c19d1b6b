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

void ir_a_instalacion()
{
    if (config_leida)
        _chdir(dir_instalacion().c_str());
}

int corre_comando(const char* comando, bool se_anota)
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
