// vexo: what every view shares: the record of console functions in use, the pause after a record,
// the links line, money texts, the journal, fatal failures and the reading of the data files.
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <io.h>
#include "gardo32.h"
#include "textos.h"
#include "vexo.h"
#include "zolmet32.h"

// ------------------------------------------------------------------------------- platform

static const plataforma_vexo* en_uso = &plataforma_vexo_windows;

const plataforma_vexo& plat_vexo()
{
    return *en_uso;
}

void usa_plataforma_vexo(const plataforma_vexo* p)
{
    en_uso = p ? p : &plataforma_vexo_windows;
}

// ------------------------------------------------------------------------------- conventions

/// Money texts: at most this many decimals, and amounts below this magnitude through fl_st.
static const short DECIMALES_MAX = 15;
static const double DINERO_MAXIMO = 1e50;

int pausa_registro(FILE* salida)
{
    if (!sin_espera)
        fflush(salida);
    return lee_tecla_ext();
}

void linea_enlaces(FILE* salida, long propio, long pad, long her, long hij)
{
    fprintf(salida, FMT_ENLACES, propio, pad, her, hij);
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

void falla(const char* mensaje, const char* fuente, int linea)
{
    throw falla_vexo{mensaje, fuente, linea};
}

// ------------------------------------------------------------------------------- data files

archivo_datos::~archivo_datos()
{
    if (f)
        fclose(f);
}

/// The size of the open file `a` now.
static void mide(archivo_datos& a)
{
    const long long tamano = _filelengthi64(_fileno(a.f));
    // Offsets are 32-bit: what lies past 2 GB cannot be linked to.
    a.tamano = tamano < 0 ? 0 : tamano > 0x7FFFFFFFLL ? 0x7FFFFFFFL : static_cast<long>(tamano);
}

/// The open stream `f` becomes the file of `a`, with its size.
static void toma_archivo(archivo_datos& a, FILE* f)
{
    a.f = f;
    mide(a);
    a.posicion = 0;
}

bool abre_datos(archivo_datos& a, const char* nombre, const char* fuente)
{
    a.nombre = nombre;
    a.fuente = fuente;
    FILE* f = fopen(nombre, "r+b");
    if (!f)   // a file that may not be written (read-only, or held by the point of sale) is still shown
        f = fopen(nombre, "rb");
    if (!f)
        return false;
    toma_archivo(a, f);
    return true;
}

void abre_en_memoria(archivo_datos& a, const char* nombre, const char* fuente, const unsigned char* datos, long largo)
{
    a.nombre = nombre;
    a.fuente = fuente;
    a.memoria = datos;
    a.tamano = largo;
    a.posicion = 0;
}

bool enlace_valido(const archivo_datos& a, long desplazamiento, size_t largo)
{
    const long l = static_cast<long>(largo);
    return desplazamiento >= 0 && desplazamiento % l == 0 && desplazamiento <= a.tamano - l;
}

void lee_registro(archivo_datos& a, long desplazamiento, unsigned char* destino, size_t largo, int linea)
{
    if (a.memoria) {
        if (desplazamiento < 0 || desplazamiento > a.tamano - static_cast<long>(largo))
            falla(ERR_LEER, a.fuente, linea);
        memcpy(destino, a.memoria + desplazamiento, largo);
        a.posicion = desplazamiento + static_cast<long>(largo);
        return;
    }
    // A walk in file order reads each record where the previous one ended: no seek is needed
    // then, and the stream keeps its buffer.
    if (desplazamiento != a.posicion) {
        if (fseek(a.f, desplazamiento, SEEK_SET) != 0) {
            a.posicion = -1;
            falla(ERR_BUSCAR, a.fuente, linea);
        }
        a.posicion = desplazamiento;
    }
    const size_t leidos = fread(destino, 1, largo, a.f);
    a.posicion += static_cast<long>(leidos);
    if (leidos != largo) {
        a.posicion = -1;   // unknown: the next read seeks
        falla(ERR_LEER, a.fuente, linea);
    }
}

bool lee_siguiente(archivo_datos& a, unsigned char* destino, size_t largo, int linea)
{
    if (a.memoria) {
        if (a.posicion > a.tamano - static_cast<long>(largo)) {
            a.posicion = a.tamano;
            return false;
        }
        memcpy(destino, a.memoria + a.posicion, largo);
        a.posicion += static_cast<long>(largo);
        return true;
    }
    const size_t leidos = fread(destino, 1, largo, a.f);
    a.posicion += static_cast<long>(leidos);
    if (leidos == largo)
        return true;
    if (ferror(a.f))
        falla(ERR_LEER, a.fuente, linea);
    return false;
}

// ------------------------------------------------------------------------------- writing a record

bool enlace_al_dia(archivo_datos& a, long desplazamiento, size_t largo)
{
    if (enlace_valido(a, desplazamiento, largo))
        return true;
    if (a.memoria || !a.f)
        return false;
    mide(a);   // the point of sale may have written more since the file was opened
    return enlace_valido(a, desplazamiento, largo);
}

void abre_datos_critico(archivo_datos& a, const char* nombre, const char* fuente, int linea)
{
    if (abre_datos(a, nombre, fuente))
        return;
    toma_archivo(a, __critfopen(nombre, "r+b", fuente, linea));   // reports a missing file and ends
}

void escribe_registro(archivo_datos& a, long desplazamiento, const unsigned char* datos, const unsigned char* anterior,
                      size_t largo, int linea)
{
    if (a.memoria)   // bytes lent by the caller are only read
        falla(ERR_ESCRIBIR, a.fuente, linea);
    // The record goes in one write of the descriptor, not through the stream's buffer, which could
    // send it in two parts; the stream is left with nothing pending and told where it stands after.
    const int fd = _fileno(a.f);
    const unsigned int n = static_cast<unsigned int>(largo);
    if (fflush(a.f) != 0 || fseek(a.f, desplazamiento, SEEK_SET) != 0) {
        a.posicion = -1;
        falla(ERR_BUSCAR, a.fuente, linea);
    }
    const int escritos = _write(fd, datos, n);
    if (escritos != static_cast<int>(n)) {
        if (escritos > 0 && _lseek(fd, desplazamiento, SEEK_SET) == desplazamiento)
            _write(fd, anterior, n);   // the part that went is put back as it was
        a.posicion = -1;
        falla(ERR_ESCRIBIR, a.fuente, linea);
    }
    if (_commit(fd) != 0) {
        a.posicion = -1;
        falla(ERR_ESCRIBIR, a.fuente, linea);
    }
    if (fseek(a.f, desplazamiento + static_cast<long>(largo), SEEK_SET) != 0) {
        a.posicion = -1;
        falla(ERR_BUSCAR, a.fuente, linea);
    }
    a.posicion = desplazamiento + static_cast<long>(largo);
}
