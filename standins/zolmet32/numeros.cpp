// zolmet32 stand-in: number texts and the check of stored doubles.
#include "zolmet32.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>

// Formats doubles with a fixed number of decimals and replaces unfit stored values by zero. bfl_st
// hands out the pool's texts in rotation, creating the pool on first use, so a returned text lasts
// until the fourth later call reuses it or free_bfl_st releases it. The pool and its index are
// shared by all callers without locking.
enum { LARGO_NUMERO = 100, TEXTOS_POOL = 4, DECIMALES_MAX = 15 };
static const double MAXIMO_GUARDADO = 1e12;

static char (*pool)[LARGO_NUMERO] = nullptr;
static int siguiente = 0;

extern "C" void init_bfl_st(void)
{
    if (!pool)
        pool = static_cast<char(*)[LARGO_NUMERO]>(calloc(TEXTOS_POOL, LARGO_NUMERO));
    siguiente = 0;
}

extern "C" void free_bfl_st(void)
{
    free(pool);
    pool = nullptr;
}

// The buffer must hold LARGO_NUMERO bytes; decimales is clamped to 0 through 15.
extern "C" char* fl_st(char* buffer, double valor, short decimales)
{
    if (!buffer)
        return buffer;
    const int maximo = DECIMALES_MAX;
    const int d = decimales < 0 ? 0 : (decimales > maximo ? maximo : decimales);
    if (snprintf(buffer, LARGO_NUMERO, "%.*f", d, valor) >= LARGO_NUMERO)
        buffer[LARGO_NUMERO - 1] = '\0';
    return buffer;
}

extern "C" char* bfl_st(char* buffer, double valor, short decimales)
{
    if (!pool)
        init_bfl_st();
    if (!pool)
        return fl_st(buffer, valor, decimales);
    char* texto = pool[siguiente];
    siguiente = (siguiente + 1) % TEXTOS_POOL;
    fl_st(texto, valor, decimales);
    if (buffer)
        fl_st(buffer, valor, decimales);
    return texto;
}

// Returns 1 when it replaced the value: 1e12 becomes 0, while 999999999999.0 stays.
extern "C" int verifica_double(double* valor)
{
    if (!valor)
        return 0;
    const double v = *valor;
    const int clase = std::fpclassify(v);
    if (clase == FP_NAN || clase == FP_INFINITE || clase == FP_SUBNORMAL || std::fabs(v) >= MAXIMO_GUARDADO) {
        *valor = 0.0;
        return 1;
    }
    return 0;
}
