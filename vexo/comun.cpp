// vexo: what every view shares in what it prints: the pause after a record, the links line,
// money texts, the journal; and the fatal failures.
#include "comun.h"
#include <cmath>
#include <cstdarg>
#include "estado.h"
#include "gardo32.h"
#include "plataforma.h"
#include "textos.h"
#include "zolmet32.h"

/// Money texts: at most this many decimals, and amounts below this magnitude through fl_st.
static const short DECIMALES_MAX = 15;
static const double DINERO_MAXIMO = 1e50;

int pausa_registro(escritor& salida)
{
    if (!sin_espera)
        salida.entrega();
    return lee_tecla_ext();
}

void linea_enlaces(escritor& salida, long propio, long pad, long her, long hij)
{
    salida.imprime(FMT_ENLACES, propio, pad, her, hij);
}

const char* texto_dinero(char (&buffer)[100], double valor)
{
    return texto_decimal(buffer, valor, config_vexo.campo[CAMPO_DECIMALES]);
}

const char* texto_decimal(char (&buffer)[100], double valor, short decimales)
{
    const short d = decimales < 0 ? 0 : decimales > DECIMALES_MAX ? DECIMALES_MAX : decimales;
    // A damaged record can hold any bit pattern: what would not fit the 100 bytes the number
    // texts are given (or is no number at all) is written here in exponent form instead.
    if (!std::isfinite(valor) || std::fabs(valor) >= DINERO_MAXIMO) {
        snprintf(buffer, sizeof buffer, "%.*e", d, valor);
        return buffer;
    }
    // Every amount goes through the product's own formatter: the text is the library's, as the
    // point of sale prints it, whatever form the installed library gives it.
    return fl_st(buffer, valor, d);
}

void anota_vexo(const char* formato, ...)
{
    char linea[512];
    va_list argumentos;
    va_start(argumentos, formato);
    vsnprintf(linea, sizeof linea, formato, argumentos);
    va_end(argumentos);
    bitacora_arch(DIARIO_VEXO, "%s", linea);
}

