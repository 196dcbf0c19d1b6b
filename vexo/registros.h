// vexo: the record layouts of the point-of-sale data files, written once.
//
// Every file is a sequence of fixed-length records without a header, little-endian, with texts
// NUL-terminated Windows-1252 inside their field. A record is read as its bytes and each field
// is taken out of them by its offset, byte by byte: nothing relies on how the compiler packs a
// struct, and the same code reads the files on the 32-bit and the 64-bit build. Every offset is
// a named constant below, and a static_assert checks that each field lies inside its record.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

// ------------------------------------------------------------------------------- field readers

/// The bytes of one record of `N` bytes.
template <size_t N>
using bytes_registro = std::array<unsigned char, N>;

/// 32-bit signed integer at `OFF`.
template <size_t OFF, size_t N>
inline int32_t campo_i32(const bytes_registro<N>& r)
{
    static_assert(OFF + 4 <= N, "the field lies inside its record");
    const uint32_t v = static_cast<uint32_t>(r[OFF]) | static_cast<uint32_t>(r[OFF + 1]) << 8 |
                       static_cast<uint32_t>(r[OFF + 2]) << 16 | static_cast<uint32_t>(r[OFF + 3]) << 24;
    return static_cast<int32_t>(v);
}

/// 16-bit signed integer at `OFF`.
template <size_t OFF, size_t N>
inline int16_t campo_i16(const bytes_registro<N>& r)
{
    static_assert(OFF + 2 <= N, "the field lies inside its record");
    return static_cast<int16_t>(static_cast<uint16_t>(r[OFF] | r[OFF + 1] << 8));
}

/// IEEE 754 64-bit number at `OFF`.
template <size_t OFF, size_t N>
inline double campo_f64(const bytes_registro<N>& r)
{
    static_assert(OFF + 8 <= N, "the field lies inside its record");
    uint64_t v = 0;
    for (size_t i = 0; i < 8; ++i)
        v |= static_cast<uint64_t>(r[OFF + i]) << (8 * i);
    double d;
    static_assert(sizeof d == sizeof v, "double is 64-bit");
    memcpy(&d, &v, sizeof d);
    return d;
}

/// The text of the `LARGO`-byte field at `OFF` into `destino` (`LARGO` + 1 bytes): up to its
/// terminator, or the whole field when it has none; always terminated.
template <size_t OFF, size_t LARGO, size_t N>
inline void campo_texto(const bytes_registro<N>& r, char (&destino)[LARGO + 1])
{
    static_assert(OFF + LARGO <= N, "the field lies inside its record");
    size_t i = 0;
    for (; i < LARGO && r[OFF + i] != 0; ++i)
        destino[i] = static_cast<char>(r[OFF + i]);
    destino[i] = '\0';
}

// ------------------------------------------------------------------------------- art.dta

/// "art.dta": the article tree. 64-byte records; the record at offset 0 is the root.
enum : size_t {
    ART_TAMANO = 64,
    ART_NOMBRE = 0,            ///< text: division or article name; "@" first marks it deleted
    ART_LARGO_NOMBRE = 20,
    ART_PAD = 20,              ///< int32: parent's offset, -1 for none
    ART_HER = 24,              ///< int32: next sibling's offset, -1 at the end of the level
    ART_HIJ = 28,              ///< int32: division: first child, -1 when empty; article: its cost.dta record
    ART_TERM = 32,             ///< int16: kind, below 2 a division, 2 or more an article (3: with a recipe)
    ART_CAJAS = 36,            ///< 8 x uint8: modifier-box slots, 255 empty, v names box v - 1
    ART_NUM_CAJAS = 8,
    ART_NUM_LISTADO = 44,      ///< int16: number shown in the listings
    ART_RENDIMIENTO_V2 = 46,   ///< double: recipe yield, layout versions below 3
    ART_LLEVADO_V2 = 54,       ///< int32: value carried to cost.dta +56, layout versions below 3
    ART_CLAVE = 58,            ///< int32: internal key of the node
    ART_VERSION = 62           ///< int16: layout version of the record
};
static_assert(ART_NOMBRE + ART_LARGO_NOMBRE <= ART_PAD, "the name ends before the links");
static_assert(ART_PAD + 4 <= ART_HER && ART_HER + 4 <= ART_HIJ && ART_HIJ + 4 <= ART_TERM, "the three links");
static_assert(ART_TERM + 2 <= ART_CAJAS && ART_CAJAS + ART_NUM_CAJAS <= ART_NUM_LISTADO, "kind, boxes");
static_assert(ART_NUM_LISTADO + 2 <= ART_RENDIMIENTO_V2 && ART_RENDIMIENTO_V2 + 8 <= ART_LLEVADO_V2 &&
                  ART_LLEVADO_V2 + 4 <= ART_CLAVE && ART_CLAVE + 4 <= ART_VERSION && ART_VERSION + 2 <= ART_TAMANO,
              "every field of art.dta inside its 64 bytes");

/// Kinds of `term` and the deleted mark.
enum { ART_TERM_ARTICULO = 2, ART_TERM_RECETA = 3 };
static const char MARCA_BORRADO = '@';

using bytes_art = bytes_registro<ART_TAMANO>;

/// One node of "art.dta", decoded.
struct art_dta {
    char nombre[ART_LARGO_NOMBRE + 1];
    int32_t pad, her, hij;
    int16_t term;
    uint8_t cajas_art[ART_NUM_CAJAS];
    int16_t num_listado;
    double rendimiento_v2;
    int32_t llevado_v2;
    int32_t clave;
    int16_t version_art;
};

inline art_dta decodifica_art(const bytes_art& r)
{
    art_dta a;
    campo_texto<ART_NOMBRE, ART_LARGO_NOMBRE>(r, a.nombre);
    a.pad = campo_i32<ART_PAD>(r);
    a.her = campo_i32<ART_HER>(r);
    a.hij = campo_i32<ART_HIJ>(r);
    a.term = campo_i16<ART_TERM>(r);
    for (size_t i = 0; i < ART_NUM_CAJAS; ++i)
        a.cajas_art[i] = r[ART_CAJAS + i];
    a.num_listado = campo_i16<ART_NUM_LISTADO>(r);
    a.rendimiento_v2 = campo_f64<ART_RENDIMIENTO_V2>(r);
    a.llevado_v2 = campo_i32<ART_LLEVADO_V2>(r);
    a.clave = campo_i32<ART_CLAVE>(r);
    a.version_art = campo_i16<ART_VERSION>(r);
    return a;
}

inline bool es_borrado(const art_dta& a)
{
    return a.nombre[0] == MARCA_BORRADO;
}

inline bool es_division(const art_dta& a)
{
    return a.term < ART_TERM_ARTICULO;
}

// ------------------------------------------------------------------------------- cost.dta

/// "cost.dta": one price record per article, reached only through the article's `hij`.
enum : size_t {
    COST_TAMANO = 74,
    COST_PRECIO = 0,           ///< double: price
    COST_CLAVE_PUBLICA = 8,    ///< double: public key number, shown without decimals
    COST_UNIDAD = 16,          ///< text: unit, at most 3 characters
    COST_LARGO_UNIDAD = 4,
    COST_RECETA = 20,          ///< int32: first recipe line in rela.dta, -1 for none
    COST_PORC_IMPUESTO = 24,   ///< int16: tax percentage in hundredths (1600 is 16.00 %)
    COST_PRECIO_2 = 28,        ///< double: alternative price 2
    COST_PRECIO_1 = 36,        ///< double: alternative price 1
    COST_RENDIMIENTO = 48,     ///< double: recipe yield, layout version 3 and above
    COST_LLEVADO = 56          ///< int32: carried value, layout version 3 and above
};
static_assert(COST_PRECIO + 8 <= COST_CLAVE_PUBLICA && COST_CLAVE_PUBLICA + 8 <= COST_UNIDAD &&
                  COST_UNIDAD + COST_LARGO_UNIDAD <= COST_RECETA && COST_RECETA + 4 <= COST_PORC_IMPUESTO,
              "price, public key, unit, recipe");
static_assert(COST_PORC_IMPUESTO + 2 <= COST_PRECIO_2 && COST_PRECIO_2 + 8 <= COST_PRECIO_1 &&
                  COST_PRECIO_1 + 8 <= COST_RENDIMIENTO && COST_RENDIMIENTO + 8 <= COST_LLEVADO &&
                  COST_LLEVADO + 4 <= COST_TAMANO,
              "every field of cost.dta inside its 74 bytes");

using bytes_cost = bytes_registro<COST_TAMANO>;

/// One price record of "cost.dta", decoded.
struct cost_dta {
    double precio;
    double clave_publica;
    char unidad[COST_LARGO_UNIDAD + 1];
    int32_t receta;
    int16_t porc_impuesto;
    double precio_2;
    double precio_1;
    double rendimiento;
    int32_t llevado;
};

inline cost_dta decodifica_cost(const bytes_cost& r)
{
    cost_dta c;
    c.precio = campo_f64<COST_PRECIO>(r);
    c.clave_publica = campo_f64<COST_CLAVE_PUBLICA>(r);
    campo_texto<COST_UNIDAD, COST_LARGO_UNIDAD>(r, c.unidad);
    c.receta = campo_i32<COST_RECETA>(r);
    c.porc_impuesto = campo_i16<COST_PORC_IMPUESTO>(r);
    c.precio_2 = campo_f64<COST_PRECIO_2>(r);
    c.precio_1 = campo_f64<COST_PRECIO_1>(r);
    c.rendimiento = campo_f64<COST_RENDIMIENTO>(r);
    c.llevado = campo_i32<COST_LLEVADO>(r);
    return c;
}
