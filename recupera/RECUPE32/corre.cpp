// recupera: the command runner. Every outside program recupera uses is started here, through
// the command interpreter, and waited for.
#include "corre.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <direct.h>
#include "consola.h"
#include "diario.h"
#include "estado.h"
#include "qvkrnl32.h"
#include "zolmet32.h"

static const char INTERPRETE[] = "CMD.EXE";
static const char DIARIO_COMANDOS[] = "mysystem.log";
static const char SIN_COMANDO[] = "(NULL)";
static const char NO_CORRE_CMD[] = "No se pudo correr CMD, error %i";
static const char VERIFICAR[] = "Verificar";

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

std::string hasta_clave(const char* comando)
{
    const char* clave = strstr(comando, "-s");
    return clave ? std::string(comando, static_cast<size_t>(clave - comando)) : std::string(comando);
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
                      hay_comando ? hasta_clave(comando).c_str() : SIN_COMANDO, resultado);
    ir_a_instalacion();
    return resultado;
}

void comando_confirmado(const char* pregunta, const char* comando, const char* texto)
{
    if (!confirma(VERIFICAR, pregunta))
        return;
    fputs("\n", stdout);
    corre_comando(comando);
    anota_recupera(texto, true);
}
