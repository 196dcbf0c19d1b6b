// vexo: what every view shares: the record of console functions in use, the pause after a record,
// the links line, money texts, the journal, fatal failures and the reading of the data files.
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <io.h>
#include <vector>
#include "escritor.h"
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

int pausa_registro(escritor& salida)
{
    if (!sin_espera)
        salida.vacia();
    return pausa_registro(salida.destino());
}

void linea_enlaces(FILE* salida, long propio, long pad, long her, long hij)
{
    fprintf(salida, FMT_ENLACES, propio, pad, her, hij);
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
    return enlace_valido(a, desplazamiento, largo, 0);
}

void lee_en_bloques(archivo_datos& a)
{
    if (a.f && !a.memoria)
        a.bloque.resize(1 << 16);
    a.bloque_desde = a.bloque_hasta = 0;
}

/// The block of `a` filled from `desde` on; false when the stream reports an error.
static bool llena_bloque(archivo_datos& a, long desde, int linea)
{
    a.bloque_desde = a.bloque_hasta = 0;
    if (fseek(a.f, desde, SEEK_SET) != 0) {
        a.posicion = -1;
        falla(ERR_BUSCAR, a.fuente, linea);
    }
    const size_t leidos = fread(a.bloque.data(), 1, a.bloque.size(), a.f);
    a.bloque_desde = desde;
    a.bloque_hasta = desde + static_cast<long>(leidos);
    return !ferror(a.f);
}

/// The `largo` bytes at `desde` from the block of `a` (filled anew when it does not hold them);
/// how many of them the file holds.
static size_t lee_de_bloque(archivo_datos& a, long desde, unsigned char* destino, size_t largo, int linea)
{
    const long l = static_cast<long>(largo);
    if (a.bloque.size() < largo)
        a.bloque.resize(largo);
    if (desde < a.bloque_desde || desde > a.bloque_hasta - l) {
        if (!llena_bloque(a, desde, linea)) {
            a.posicion = -1;
            falla(ERR_LEER, a.fuente, linea);
        }
    }
    const long hay = a.bloque_hasta - desde;
    const size_t n = hay < l ? static_cast<size_t>(hay) : largo;
    memcpy(destino, a.bloque.data() + (desde - a.bloque_desde), n);
    return n;
}

void lee_registro(archivo_datos& a, long desplazamiento, unsigned char* destino, size_t largo, int linea)
{
    if (!a.memoria && !a.bloque.empty()) {
        if (desplazamiento < 0 || lee_de_bloque(a, desplazamiento, destino, largo, linea) != largo) {
            a.posicion = -1;
            falla(ERR_LEER, a.fuente, linea);
        }
        a.posicion = desplazamiento + static_cast<long>(largo);
        return;
    }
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
    if (!a.bloque.empty()) {
        if (a.posicion < 0)
            falla(ERR_LEER, a.fuente, linea);
        const size_t leidos = lee_de_bloque(a, a.posicion, destino, largo, linea);
        a.posicion += static_cast<long>(leidos);
        return leidos == largo;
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
    return enlace_al_dia(a, desplazamiento, largo, 0);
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
    a.bloque_desde = a.bloque_hasta = 0;   // what was read ahead no longer holds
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

// ------------------------------------------------------------------------------- files read only,
// records after a header, chains of links

bool abre_lectura(archivo_datos& a, const char* nombre, const char* fuente)
{
    a.nombre = nombre;
    a.fuente = fuente;
    FILE* f = fopen(nombre, MODO_SOLO_LECTURA);
    if (!f)
        return false;
    toma_archivo(a, f);
    return true;
}

void abre_critico(archivo_datos& a, const char* nombre, const char* fuente, int linea)
{
    a.nombre = nombre;
    a.fuente = fuente;
    toma_archivo(a, __critfopen(nombre, MODO_SOLO_LECTURA, fuente, linea));   // reports a missing file and ends
}

bool esta_abierto(const archivo_datos& a)
{
    return a.f || a.memoria;
}

bool enlace_valido(const archivo_datos& a, long desplazamiento, size_t largo, size_t cabecera)
{
    const long l = static_cast<long>(largo), c = static_cast<long>(cabecera);
    return desplazamiento >= c && (desplazamiento - c) % l == 0 && desplazamiento <= a.tamano - l;
}

bool enlace_al_dia(archivo_datos& a, long desplazamiento, size_t largo, size_t cabecera)
{
    if (enlace_valido(a, desplazamiento, largo, cabecera))
        return true;
    if (a.memoria || !a.f)
        return false;
    mide(a);   // the point of sale may have written more since the file was opened
    return enlace_valido(a, desplazamiento, largo, cabecera);
}

void situa(archivo_datos& a, long desplazamiento, int linea)
{
    if (!a.memoria && desplazamiento != a.posicion && fseek(a.f, desplazamiento, SEEK_SET) != 0) {
        a.posicion = -1;
        falla(ERR_BUSCAR, a.fuente, linea);
    }
    a.posicion = desplazamiento;
}

void linea_enlace_malo(FILE* salida, const char* archivo, long desplazamiento)
{
    fprintf(salida, FMT_ENLACE_MALO, archivo, desplazamiento);
    fputc('\n', salida);
}

void linea_ciclo(FILE* salida, const char* archivo, long visitados)
{
    fprintf(salida, FMT_CICLO, archivo, visitados);
    fputc('\n', salida);
}

void linea_enlace_malo(escritor& salida, const char* archivo, long desplazamiento)
{
    salida.imprime(FMT_ENLACE_MALO, archivo, desplazamiento);
    salida.caracter('\n');
}

void linea_ciclo(escritor& salida, const char* archivo, long visitados)
{
    salida.imprime(FMT_CICLO, archivo, visitados);
    salida.caracter('\n');
}

bool sigue_cadena(FILE* salida, cadena& c, long desplazamiento)
{
    if (!enlace_al_dia(*c.archivo, desplazamiento, c.largo, c.cabecera)) {
        linea_enlace_malo(salida, c.archivo->nombre, desplazamiento);
        return false;
    }
    if (c.visitados == registros_en(*c.archivo, c.largo, c.cabecera)) {
        linea_ciclo(salida, c.archivo->nombre, c.visitados);
        return false;
    }
    ++c.visitados;
    return true;
}

bool lee_vacio(archivo_datos& a, int32_t& vacio, int linea)
{
    bytes_registro<CUENTAS_CABECERA> r;
    if (a.tamano < static_cast<long>(r.size()))
        return false;
    lee_registro(a, 0, r.data(), r.size(), linea);
    vacio = campo_i32<0>(r);
    return true;
}

/// One level of a tree walk: where it goes on, its indentation and the last key read on it.
struct nivel_arbol {
    long desplazamiento;
    int sangria;
    int ultima_tecla;
};

/// Indentation before a line of a tree.
static void sangria(FILE* salida, int n)
{
    fprintf(salida, "%*s", n, "");
}

static void sangria(escritor& salida, int n)
{
    salida.repite(' ', n);
}

template <typename S>
static void recorre_arbol_en(S& salida, archivo_datos& a, size_t largo, bool sangra,
                             const std::function<nodo_visto(long, int)>& visita)
{
    long visitados = 0;
    std::vector<nivel_arbol> niveles = {{0, 0, 0}};
    while (!niveles.empty()) {
        nivel_arbol& n = niveles.back();
        if (n.desplazamiento == -1 || n.ultima_tecla == TECLA_ESC) {
            niveles.pop_back();
            continue;
        }
        if (!enlace_al_dia(a, n.desplazamiento, largo)) {
            if (sangra)
                sangria(salida, n.sangria);
            linea_enlace_malo(salida, a.nombre, n.desplazamiento);
            niveles.pop_back();
            continue;
        }
        if (visitados >= registros_en(a, largo)) {   // the file as it is now
            linea_ciclo(salida, a.nombre, visitados);
            return;
        }
        ++visitados;
        const int sangria = n.sangria;
        const nodo_visto v = visita(n.desplazamiento, sangria);
        n.desplazamiento = v.her;
        if (v.tecla_leida)
            n.ultima_tecla = v.tecla;
        if (v.tecla_leida && v.tecla != TECLA_ESC && v.hijos != -1)
            niveles.push_back({v.hijos, sangria + 2, 0});   // n is not used past this point
    }
}

void recorre_arbol_vista(FILE* salida, archivo_datos& a, size_t largo, bool sangra,
                         const std::function<nodo_visto(long, int)>& visita)
{
    FILE* s = salida;
    recorre_arbol_en(s, a, largo, sangra, visita);
}

void recorre_arbol_vista(escritor& salida, archivo_datos& a, size_t largo, bool sangra,
                         const std::function<nodo_visto(long, int)>& visita)
{
    recorre_arbol_en(salida, a, largo, sangra, visita);
}
