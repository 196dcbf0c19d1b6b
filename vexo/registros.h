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
#include <type_traits>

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

// ------------------------------------------------------------------------------- typed fields
// A field as a type: what it holds and where, in a record of how many bytes. The readers and
// writers below take it from the type, so a field's kind is said once, where it is declared, and
// that it lies inside its record is proved there at compile time. The decoders and the field
// editor (editor.h) both go through them.

/// A text field of `LARGO` bytes (NUL-terminated inside it, or filling it).
template <size_t LARGO>
struct texto_campo {
    static constexpr size_t largo = LARGO;
};

template <typename T>
struct ancho_campo {
    static_assert(std::is_same_v<T, uint8_t> || std::is_same_v<T, int16_t> || std::is_same_v<T, int32_t> ||
                      std::is_same_v<T, double>,
                  "a field holds uint8_t, int16_t, int32_t, double or a text");
    static constexpr size_t valor = sizeof(T);
};
template <size_t LARGO>
struct ancho_campo<texto_campo<LARGO>> {
    static constexpr size_t valor = LARGO;
};

/// The field of kind `T` at `OFF` of a record of `N` bytes.
template <typename T, size_t OFF, size_t N>
struct campo {
    using tipo = T;
    static constexpr size_t desplazamiento = OFF;
    static constexpr size_t registro = N;
    static constexpr size_t ancho = ancho_campo<T>::valor;
    static_assert(OFF + ancho <= N, "the field lies inside its record");
};

/// The value of the numeric field `C` of `r`.
template <typename C>
inline typename C::tipo lee_campo(const bytes_registro<C::registro>& r)
{
    using T = typename C::tipo;
    if constexpr (std::is_same_v<T, int32_t>)
        return campo_i32<C::desplazamiento>(r);
    else if constexpr (std::is_same_v<T, int16_t>)
        return campo_i16<C::desplazamiento>(r);
    else if constexpr (std::is_same_v<T, uint8_t>)
        return r[C::desplazamiento];
    else
        return campo_f64<C::desplazamiento>(r);
}

/// The text field `C` of `r` into `destino`, always terminated.
template <typename C>
inline void lee_texto(const bytes_registro<C::registro>& r, char (&destino)[C::ancho + 1])
{
    campo_texto<C::desplazamiento, C::ancho>(r, destino);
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

// ------------------------------------------------------------------------------- open accounts
// Three files, each present twice: the live copy ".cue" and the second copy ".cr", which holds the
// same records at the same offsets. Every link is an offset into its own file, -1 for none.

/// "hash_c": the bucket table, 1000 int32 heads of the chains of "info_c" (-1: empty bucket). The
/// bucket of an account is the whole part of the remainder of its number divided by 1000.
enum : size_t { HASH_CUBETAS = 1000, HASH_ENTRADA = 4 };

/// "info_c" and "cuentas" begin with the int32 `vacio` (first free record, -1 for none); their
/// records follow it. Free records are chained through `sig` like the others.
enum : size_t { CUENTAS_CABECERA = 4 };

/// "info_c": one header per account.
enum : size_t {
    INFO_TAMANO = 512,
    INFO_CUENTA = 0,           ///< double: account number
    INFO_TOTAL = 8,            ///< double: total of the account (money)
    INFO_DESCUENTO = 24,       ///< double: discount amount (money)
    INFO_TEXTO_1 = 120,        ///< text: first short text
    INFO_LARGO_TEXTO_1 = 9,
    INFO_TEXTO_2 = 129,        ///< text: second short text
    INFO_LARGO_TEXTO_2 = 7,
    INFO_NUMERO = 136,         ///< int16: number shown in 5 columns
    INFO_CUEN = 140,           ///< int32: the account's first line in "cuentas", -1 for none
    INFO_SIG = 144,            ///< int32: next header of the bucket, or next free record
    INFO_DIRA = 148,           ///< int32: the record's own offset
    INFO_PORC_DESCUENTO = 188, ///< double: discount percentage applied to every line
    INFO_FOLIO = 196,          ///< int32: folio of the account
    INFO_OTRO_NUMERO = 272     ///< int32: number shown after the account number
};
static_assert(INFO_CUENTA + 8 <= INFO_TOTAL && INFO_TOTAL + 8 <= INFO_DESCUENTO && INFO_DESCUENTO + 8 <= INFO_TEXTO_1 &&
                  INFO_TEXTO_1 + INFO_LARGO_TEXTO_1 <= INFO_TEXTO_2 && INFO_TEXTO_2 + INFO_LARGO_TEXTO_2 <= INFO_NUMERO,
              "number, total, discount, the two texts");
static_assert(INFO_NUMERO + 2 <= INFO_CUEN && INFO_CUEN + 4 <= INFO_SIG && INFO_SIG + 4 <= INFO_DIRA &&
                  INFO_DIRA + 4 <= INFO_PORC_DESCUENTO && INFO_PORC_DESCUENTO + 8 <= INFO_FOLIO &&
                  INFO_FOLIO + 4 <= INFO_OTRO_NUMERO && INFO_OTRO_NUMERO + 4 <= INFO_TAMANO,
              "every field of info_c inside its 512 bytes");

using bytes_info = bytes_registro<INFO_TAMANO>;

/// One account header of "info_c", decoded.
struct info_cuentas_disco {
    double cuenta, total, descuento;
    char texto_1[INFO_LARGO_TEXTO_1 + 1];
    char texto_2[INFO_LARGO_TEXTO_2 + 1];
    int16_t numero;
    int32_t cuen, sig, dira;
    double porc_descuento;
    int32_t folio;
    int32_t otro_numero;
};

inline info_cuentas_disco decodifica_info(const bytes_info& r)
{
    info_cuentas_disco i;
    i.cuenta = campo_f64<INFO_CUENTA>(r);
    i.total = campo_f64<INFO_TOTAL>(r);
    i.descuento = campo_f64<INFO_DESCUENTO>(r);
    campo_texto<INFO_TEXTO_1, INFO_LARGO_TEXTO_1>(r, i.texto_1);
    campo_texto<INFO_TEXTO_2, INFO_LARGO_TEXTO_2>(r, i.texto_2);
    i.numero = campo_i16<INFO_NUMERO>(r);
    i.cuen = campo_i32<INFO_CUEN>(r);
    i.sig = campo_i32<INFO_SIG>(r);
    i.dira = campo_i32<INFO_DIRA>(r);
    i.porc_descuento = campo_f64<INFO_PORC_DESCUENTO>(r);
    i.folio = campo_i32<INFO_FOLIO>(r);
    i.otro_numero = campo_i32<INFO_OTRO_NUMERO>(r);
    return i;
}

/// "cuentas": the account lines.
enum : size_t {
    LINEA_TAMANO = 668,
    LINEA_PRECIO = 0,          ///< double: unit price (money)
    LINEA_NOMBRE = 8,          ///< text: the article's name, as its node in "art.dta" has it
    LINEA_LARGO_NOMBRE = 20,
    LINEA_CANTIDAD = 28,       ///< double: quantity
    LINEA_DIR = 38,            ///< int32: the article's node in "art.dta"
    LINEA_FACTOR = 42,         ///< double: third factor of the line's amount
    LINEA_SIG = 50,            ///< int32: next line of the account, or next free record
    LINEA_SUBENTRADAS = 68,    ///< 20 sub-entries of 30 bytes: a double at +0, an int32 at +8 (0: empty)
    LINEA_NUM_SUBENTRADAS = 20,
    LINEA_SUBENTRADA = 30,
    SUBENTRADA_VALOR = 0,
    SUBENTRADA_NUMERO = 8
};
static_assert(LINEA_PRECIO + 8 <= LINEA_NOMBRE && LINEA_NOMBRE + LINEA_LARGO_NOMBRE <= LINEA_CANTIDAD &&
                  LINEA_CANTIDAD + 8 <= LINEA_DIR && LINEA_DIR + 4 <= LINEA_FACTOR && LINEA_FACTOR + 8 <= LINEA_SIG &&
                  LINEA_SIG + 4 <= LINEA_SUBENTRADAS,
              "price, name, quantity, article, factor, next");
static_assert(SUBENTRADA_VALOR + 8 <= SUBENTRADA_NUMERO && SUBENTRADA_NUMERO + 4 <= LINEA_SUBENTRADA &&
                  LINEA_SUBENTRADAS + LINEA_NUM_SUBENTRADAS * LINEA_SUBENTRADA == LINEA_TAMANO,
              "the sub-entries fill the 668 bytes");

using bytes_linea = bytes_registro<LINEA_TAMANO>;

/// One sub-entry of an account line.
struct subentrada_cuenta {
    double valor;
    int32_t numero;
};

/// One account line of "cuentas", decoded.
struct cuentas_disco {
    double precio;
    char nombre[LINEA_LARGO_NOMBRE + 1];
    double cantidad;
    int32_t dir;
    double factor;
    int32_t sig;
    subentrada_cuenta subentradas[LINEA_NUM_SUBENTRADAS];
};

/// Sub-entry `k` of a line's bytes (the offsets are fixed at compile time by the index).
template <size_t K>
inline void decodifica_subentradas(const bytes_linea& r, subentrada_cuenta* s)
{
    if constexpr (K < LINEA_NUM_SUBENTRADAS) {
        s[K].valor = campo_f64<LINEA_SUBENTRADAS + K * LINEA_SUBENTRADA + SUBENTRADA_VALOR>(r);
        s[K].numero = campo_i32<LINEA_SUBENTRADAS + K * LINEA_SUBENTRADA + SUBENTRADA_NUMERO>(r);
        decodifica_subentradas<K + 1>(r, s);
    }
}

inline cuentas_disco decodifica_linea(const bytes_linea& r)
{
    cuentas_disco l;
    l.precio = campo_f64<LINEA_PRECIO>(r);
    campo_texto<LINEA_NOMBRE, LINEA_LARGO_NOMBRE>(r, l.nombre);
    l.cantidad = campo_f64<LINEA_CANTIDAD>(r);
    l.dir = campo_i32<LINEA_DIR>(r);
    l.factor = campo_f64<LINEA_FACTOR>(r);
    l.sig = campo_i32<LINEA_SIG>(r);
    decodifica_subentradas<0>(r, l.subentradas);
    return l;
}

/// The amount of a line in an account with `porc_descuento` percent of discount.
inline double importe_linea(const cuentas_disco& l, double porc_descuento)
{
    return l.precio * l.cantidad * l.factor * (1 - porc_descuento / 100);
}

// ------------------------------------------------------------------------------- inventory, recipes

/// "<station>.jnv": the station's inventory tree. Records of `arin` bytes (320 + 308 per inventory
/// column); the record at offset 0 is the root. The viewer reads the fixed first 320 bytes.
enum : size_t {
    INV_TAMANO_FIJO = 320,
    INV_COLUMNA = 308,         ///< one block per inventory column after the fixed part
    INV_NOMBRE = 0,            ///< text: name; "@" first marks it deleted
    INV_LARGO_NOMBRE = 20,
    INV_PAD = 20,              ///< int32: parent
    INV_HER = 24,              ///< int32: next sibling, -1 at the end of the level
    INV_HIJ = 28,              ///< int32: -1: an inventory item; otherwise a division's first child
    INV_COSTO = 32,            ///< double: cost of the item (money)
    INV_UNIDAD = 40,           ///< text: unit, up to the factors
    INV_LARGO_UNIDAD = 48,
    INV_FACTORES = 88,         ///< 5 units of 12 bytes: the double at the start of each is its factor
    INV_NUM_FACTORES = 5,
    INV_FACTOR = 12,
    INV_NUMERO = 144,          ///< int32: number shown after the unit
    INV_MARCA_VERSION = 246    ///< int8: layout mark, 10 in the current layout
};
static_assert(INV_NOMBRE + INV_LARGO_NOMBRE <= INV_PAD && INV_PAD + 4 <= INV_HER && INV_HER + 4 <= INV_HIJ &&
                  INV_HIJ + 4 <= INV_COSTO && INV_COSTO + 8 <= INV_UNIDAD &&
                  INV_UNIDAD + INV_LARGO_UNIDAD <= INV_FACTORES,
              "name, links, cost, unit");
static_assert(INV_FACTORES + (INV_NUM_FACTORES - 1) * INV_FACTOR + 8 <= INV_NUMERO &&
                  INV_NUMERO + 4 <= INV_MARCA_VERSION && INV_MARCA_VERSION + 1 <= INV_TAMANO_FIJO,
              "every field of the inventory record inside its first 320 bytes");

/// The mark of the current layout.
enum { INV_VERSION_ACTUAL = 10 };

using bytes_inv = bytes_registro<INV_TAMANO_FIJO>;

/// One inventory record, decoded (its fixed part).
struct inventario {
    char nombre[INV_LARGO_NOMBRE + 1];
    int32_t pad, her, hij;
    double costo;
    char unidad[INV_LARGO_UNIDAD + 1];
    double factores[INV_NUM_FACTORES];
    int32_t numero;
    int8_t marca_version;
};

inline inventario decodifica_inv(const bytes_inv& r)
{
    inventario v;
    campo_texto<INV_NOMBRE, INV_LARGO_NOMBRE>(r, v.nombre);
    v.pad = campo_i32<INV_PAD>(r);
    v.her = campo_i32<INV_HER>(r);
    v.hij = campo_i32<INV_HIJ>(r);
    v.costo = campo_f64<INV_COSTO>(r);
    campo_texto<INV_UNIDAD, INV_LARGO_UNIDAD>(r, v.unidad);
    v.factores[0] = campo_f64<INV_FACTORES>(r);
    v.factores[1] = campo_f64<INV_FACTORES + INV_FACTOR>(r);
    v.factores[2] = campo_f64<INV_FACTORES + 2 * INV_FACTOR>(r);
    v.factores[3] = campo_f64<INV_FACTORES + 3 * INV_FACTOR>(r);
    v.factores[4] = campo_f64<INV_FACTORES + 4 * INV_FACTOR>(r);
    v.numero = campo_i32<INV_NUMERO>(r);
    v.marca_version = static_cast<int8_t>(r[INV_MARCA_VERSION]);
    return v;
}

inline bool es_borrado(const inventario& v)
{
    return v.nombre[0] == MARCA_BORRADO;
}

inline bool es_item(const inventario& v)
{
    return v.hij == -1;
}

/// "rela.dta": the recipe lines, reached from `receta` of a price record and chained through `sig`.
enum : size_t {
    RELA_TAMANO = 28,
    RELA_TIPO = 0,             ///< int16: 1 an inventory item of "<station>.jnv", otherwise an article
    RELA_DIR = 10,             ///< int32: the ingredient in its file, -1 for none
    RELA_SIG = 14,             ///< int32: next line of the recipe, -1 at the end
    RELA_CANTIDAD = 18,        ///< double: quantity of the ingredient
    RELA_NUM_UNIDAD = 26       ///< int16: 0 to 4 the item's factor, other values factor 1
};
static_assert(RELA_TIPO + 2 <= RELA_DIR && RELA_DIR + 4 <= RELA_SIG && RELA_SIG + 4 <= RELA_CANTIDAD &&
                  RELA_CANTIDAD + 8 <= RELA_NUM_UNIDAD && RELA_NUM_UNIDAD + 2 <= RELA_TAMANO,
              "every field of rela.dta inside its 28 bytes");

enum { RELA_TIPO_INVENTARIO = 1 };

using bytes_rela = bytes_registro<RELA_TAMANO>;

/// One recipe line, decoded.
struct rela_dta {
    int16_t tipo_linea;
    int32_t dir, sig;
    double cantidad;
    int16_t num_unidad;
};

inline rela_dta decodifica_rela(const bytes_rela& r)
{
    rela_dta l;
    l.tipo_linea = campo_i16<RELA_TIPO>(r);
    l.dir = campo_i32<RELA_DIR>(r);
    l.sig = campo_i32<RELA_SIG>(r);
    l.cantidad = campo_f64<RELA_CANTIDAD>(r);
    l.num_unidad = campo_i16<RELA_NUM_UNIDAD>(r);
    return l;
}

/// Article nodes of layout versions below 3 carry the recipe yield themselves (at ART_RENDIMIENTO_V2);
/// from version 3 on it lives in the price record (COST_RENDIMIENTO).
enum { ART_VERSION_RENDIMIENTO_EN_COSTO = 3 };

inline double rendimiento_receta(const art_dta& a, const cost_dta& c)
{
    return a.version_art < ART_VERSION_RENDIMIENTO_EN_COSTO ? a.rendimiento_v2 : c.rendimiento;
}
// =============================================================================== sales, keys, folios
// The sales accumulators, paid tables, keyboard keys, modifier boxes, folio counters, users and
// transfer documents. The editors change a record's bytes field by field with the writers below,
// so that the bytes they do not edit go back to the file as they were read.

// ------------------------------------------------------------------------------- field writers

/// 16-bit integer written at `OFF` (its low 16 bits, little-endian).
template <size_t OFF, size_t N>
inline void pon_i16(bytes_registro<N>& r, int16_t v)
{
    static_assert(OFF + 2 <= N, "the field lies inside its record");
    const uint16_t u = static_cast<uint16_t>(v);
    r[OFF] = static_cast<unsigned char>(u & 0xFF);
    r[OFF + 1] = static_cast<unsigned char>(u >> 8);
}

/// 32-bit integer written at `OFF` (little-endian).
template <size_t OFF, size_t N>
inline void pon_i32(bytes_registro<N>& r, int32_t v)
{
    static_assert(OFF + 4 <= N, "the field lies inside its record");
    const uint32_t u = static_cast<uint32_t>(v);
    for (size_t i = 0; i < 4; ++i)
        r[OFF + i] = static_cast<unsigned char>((u >> (8 * i)) & 0xFF);
}

/// IEEE 754 64-bit number written at `OFF` (little-endian).
template <size_t OFF, size_t N>
inline void pon_f64(bytes_registro<N>& r, double d)
{
    static_assert(OFF + 8 <= N, "the field lies inside its record");
    uint64_t v;
    memcpy(&v, &d, sizeof v);
    for (size_t i = 0; i < 8; ++i)
        r[OFF + i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

/// `v` written into the numeric field `C` of `r` (an integer field keeps its low bytes).
template <typename C>
inline void pon_campo(bytes_registro<C::registro>& r, typename C::tipo v)
{
    using T = typename C::tipo;
    if constexpr (std::is_same_v<T, int32_t>)
        pon_i32<C::desplazamiento>(r, v);
    else if constexpr (std::is_same_v<T, int16_t>)
        pon_i16<C::desplazamiento>(r, v);
    else if constexpr (std::is_same_v<T, uint8_t>)
        r[C::desplazamiento] = v;
    else
        pon_f64<C::desplazamiento>(r, v);
}

/// The text `t` into the text field `C` of `r`: as much of it as leaves room for the terminator
/// when it does not fit, the rest of the field zeros.
template <typename C>
inline void pon_texto(bytes_registro<C::registro>& r, const char* t)
{
    const size_t largo = strlen(t);
    const size_t n = largo < C::ancho ? largo : C::ancho - 1;
    memset(r.data() + C::desplazamiento, 0, C::ancho);
    memcpy(r.data() + C::desplazamiento, t, n);
}

// ------------------------------------------------------------------------------- %s.ven

/// "<station>.ven": the day's sales per node of "art.dta", record for record: the accumulator at
/// k x 128 belongs to the node at k x 64. 128-byte records; the record at offset 0 is the root.
enum : size_t {
    VEN_TAMANO = 128,
    VEN_NOMA = 0,              ///< text: the node's name from its second byte on; "@" first marks it deleted
    VEN_LARGO_NOMA = 20,
    VEN_APAD = 20,             ///< int32: parent's offset in the sales file
    VEN_AHER = 24,             ///< int32: next sibling, -1 at the end of the level
    VEN_AHIJ = 28,             ///< int32: a division's first child, -1 for none
    VEN_TERM = 32,             ///< int16: kind, as in art.dta: below 2 a division
    VEN_PREC = 112,            ///< double: amount sold (money)
    VEN_CANT = 120             ///< double: quantity sold
};
static_assert(VEN_NOMA + VEN_LARGO_NOMA <= VEN_APAD && VEN_APAD + 4 <= VEN_AHER && VEN_AHER + 4 <= VEN_AHIJ &&
                  VEN_AHIJ + 4 <= VEN_TERM && VEN_TERM + 2 <= VEN_PREC && VEN_PREC + 8 <= VEN_CANT &&
                  VEN_CANT + 8 <= VEN_TAMANO,
              "every field of the sales file inside its 128 bytes");
/// An accumulator's node in "art.dta" is at half its offset.
static_assert(VEN_TAMANO == 2 * ART_TAMANO, "the sales file mirrors art.dta");

using bytes_ven = bytes_registro<VEN_TAMANO>;

/// The fields of an accumulator as the decoder reads them and the editor corrects them.
namespace campos_ven {
using noma = campo<texto_campo<VEN_LARGO_NOMA>, VEN_NOMA, VEN_TAMANO>;
using apad = campo<int32_t, VEN_APAD, VEN_TAMANO>;
using aher = campo<int32_t, VEN_AHER, VEN_TAMANO>;
using ahij = campo<int32_t, VEN_AHIJ, VEN_TAMANO>;
using term = campo<int16_t, VEN_TERM, VEN_TAMANO>;
using prec = campo<double, VEN_PREC, VEN_TAMANO>;
using cant = campo<double, VEN_CANT, VEN_TAMANO>;
}   // namespace campos_ven

/// One accumulator, decoded.
struct acumula {
    char noma[VEN_LARGO_NOMA + 1];
    int32_t apad, aher, ahij;
    int16_t term;
    double prec, cant;
};

inline acumula decodifica_acumula(const bytes_ven& r)
{
    acumula a;
    lee_texto<campos_ven::noma>(r, a.noma);
    a.apad = lee_campo<campos_ven::apad>(r);
    a.aher = lee_campo<campos_ven::aher>(r);
    a.ahij = lee_campo<campos_ven::ahij>(r);
    a.term = lee_campo<campos_ven::term>(r);
    a.prec = lee_campo<campos_ven::prec>(r);
    a.cant = lee_campo<campos_ven::cant>(r);
    return a;
}

// ------------------------------------------------------------------------------- mesper.dta

/// "mesper.dta": the paid tables, 20-byte records.
enum : size_t {
    MESA_TAMANO = 20,
    MESA_NUMERO = 0,           ///< double: table number, 0 marks an empty record
    MESA_CINCO = 8,            ///< int16: number shown in 5 columns
    MESA_TRES = 10,            ///< int16: number shown in 3 columns
    MESA_IMPORTE = 12          ///< double: amount paid (money)
};
static_assert(MESA_NUMERO + 8 <= MESA_CINCO && MESA_CINCO + 2 <= MESA_TRES && MESA_TRES + 2 <= MESA_IMPORTE &&
                  MESA_IMPORTE + 8 <= MESA_TAMANO,
              "every field of mesper.dta inside its 20 bytes");

using bytes_mesa = bytes_registro<MESA_TAMANO>;

// ------------------------------------------------------------------------------- cliente.dta

/// The `devolucion` record that lee_devolucion fills from "cliente.dta", 256 bytes: a sale by a
/// seller, or a movement when its first byte is 255.
enum : size_t {
    DEV_TAMANO = 256,
    DEV_VENDEDOR = 0,          ///< text: the seller; a first byte 255 marks a movement instead
    DEV_LARGO_VENDEDOR = 30,
    DEV_NUMERO_1 = 2,          ///< int32: a movement's first number
    DEV_NUMERO_2 = 6,          ///< int32: its second number
    DEV_BANDERAS = 10,         ///< uint16: 1 cancellation, 2 return, 4 discount
    DEV_PORCENTAJE = 12,       ///< int16: percentage in hundredths
    DEV_ARTICULO = 30,         ///< text
    DEV_LARGO_ARTICULO = 26,
    DEV_CANTIDAD = 56,         ///< double
    DEV_PRECIO = 64,           ///< double
    DEV_MESA = 72,             ///< double
    DEV_CONCEPTO = 86,         ///< text, to the end of the record
    DEV_LARGO_CONCEPTO = 170
};
static_assert(DEV_NUMERO_1 + 4 <= DEV_NUMERO_2 && DEV_NUMERO_2 + 4 <= DEV_BANDERAS &&
                  DEV_BANDERAS + 2 <= DEV_PORCENTAJE && DEV_PORCENTAJE + 2 <= DEV_ARTICULO &&
                  DEV_VENDEDOR + DEV_LARGO_VENDEDOR <= DEV_ARTICULO,
              "the seller or the movement's numbers before the article");
static_assert(DEV_ARTICULO + DEV_LARGO_ARTICULO <= DEV_CANTIDAD && DEV_CANTIDAD + 8 <= DEV_PRECIO &&
                  DEV_PRECIO + 8 <= DEV_MESA && DEV_MESA + 8 <= DEV_CONCEPTO &&
                  DEV_CONCEPTO + DEV_LARGO_CONCEPTO == DEV_TAMANO,
              "every field of a movement inside its 256 bytes");
enum { DEV_MARCA_MOVIMIENTO = 255 };
/// Movement flags.
enum { MOV_CANCELACION = 1, MOV_DEVOLUCION = 2, MOV_DESCUENTO = 4 };

using bytes_dev = bytes_registro<DEV_TAMANO>;

// ------------------------------------------------------------------------------- ff.ff

/// "ff.ff": the keys of the sales keyboard, 32-byte records.
enum : size_t {
    FF_TAMANO = 32,
    FF_TIPO = 0,               ///< int16: key type 0 to 5
    FF_SCAN = 2,               ///< uint8: key position number
    FF_FLAGS = 3,              ///< uint8: flags of the key
    FF_NIVEL = 4,              ///< int16: level
    FF_DIRA = 6,               ///< int32: types 1, 4 and 5: the bound node in art.dta
    FF_X = 14,                 ///< int16: x co-ordinate
    FF_Y = 16                  ///< int16: y co-ordinate
};
static_assert(FF_TIPO + 2 <= FF_SCAN && FF_SCAN + 1 <= FF_FLAGS && FF_FLAGS + 1 <= FF_NIVEL &&
                  FF_NIVEL + 2 <= FF_DIRA && FF_DIRA + 4 <= FF_X && FF_X + 2 <= FF_Y && FF_Y + 2 <= FF_TAMANO,
              "every field of ff.ff inside its 32 bytes");

using bytes_ff = bytes_registro<FF_TAMANO>;

/// The fields of a key as the decoder reads them and the editor corrects them.
namespace campos_ff {
using tipo = campo<int16_t, FF_TIPO, FF_TAMANO>;
using scan = campo<uint8_t, FF_SCAN, FF_TAMANO>;
using flags = campo<uint8_t, FF_FLAGS, FF_TAMANO>;
using nivel = campo<int16_t, FF_NIVEL, FF_TAMANO>;
using dira = campo<int32_t, FF_DIRA, FF_TAMANO>;
using x = campo<int16_t, FF_X, FF_TAMANO>;
using y = campo<int16_t, FF_Y, FF_TAMANO>;
}   // namespace campos_ff

/// One key, decoded.
struct tecla_ff {
    int16_t tipo;
    uint8_t scan_code, flags;
    int16_t nivel;
    int32_t dira;
    int16_t coord_x, coord_y;
};

inline tecla_ff decodifica_tecla(const bytes_ff& r)
{
    tecla_ff t;
    t.tipo = lee_campo<campos_ff::tipo>(r);
    t.scan_code = lee_campo<campos_ff::scan>(r);
    t.flags = lee_campo<campos_ff::flags>(r);
    t.nivel = lee_campo<campos_ff::nivel>(r);
    t.dira = lee_campo<campos_ff::dira>(r);
    t.coord_x = lee_campo<campos_ff::x>(r);
    t.coord_y = lee_campo<campos_ff::y>(r);
    return t;
}

/// Key types bound to a node of art.dta.
inline bool tecla_con_articulo(int16_t tipo)
{
    return tipo == 1 || tipo == 4 || tipo == 5;
}

// ------------------------------------------------------------------------------- %i.caw

/// "<n>.caw": a modifier box, a header and then `items` items.
enum : size_t {
    CAW_CABEZA = 8,            ///< the four int16 fields
    CAW_ITEMS = 0,             ///< int16: items that follow; -1: the box lists a division's articles
    CAW_COLOR = 2,             ///< int16: colour
    CAW_PAR_1 = 4,             ///< int16: first number of the pair
    CAW_PAR_2 = 6,             ///< int16: second number of the pair
    ITEM_TAMANO = 66,
    ITEM_NOMBRE = 0,           ///< text: item name, the bound article's
    ITEM_LARGO_NOMBRE = 44,
    ITEM_ART = 44,             ///< int32: the article's offset in art.dta, -1 for none
    ITEM_VALOR_1 = 48,         ///< double
    ITEM_VALOR_2 = 56          ///< double
};
static_assert(CAW_ITEMS + 2 <= CAW_COLOR && CAW_COLOR + 2 <= CAW_PAR_1 && CAW_PAR_1 + 2 <= CAW_PAR_2 &&
                  CAW_PAR_2 + 2 <= CAW_CABEZA,
              "the box header");
static_assert(ITEM_NOMBRE + ITEM_LARGO_NOMBRE <= ITEM_ART && ITEM_ART + 4 <= ITEM_VALOR_1 &&
                  ITEM_VALOR_1 + 8 <= ITEM_VALOR_2 && ITEM_VALOR_2 + 8 <= ITEM_TAMANO,
              "every field of an item inside its 66 bytes");
/// A division box (`items` -1): the division's key, one int32 right after the header.
enum : size_t { CAW_LARGO_CLAVE = 4 };
/// A slot of `cajas_art` that names no box.
enum { CAJA_VACIA = 255 };

using bytes_caw = bytes_registro<CAW_CABEZA>;
using bytes_clave_caw = bytes_registro<CAW_LARGO_CLAVE>;
using bytes_item = bytes_registro<ITEM_TAMANO>;

// ------------------------------------------------------------------------------- folios

/// A folio file: int32 counters, no header.
enum : size_t { FOLIO_TAMANO = 4 };
using bytes_folio = bytes_registro<FOLIO_TAMANO>;

// ------------------------------------------------------------------------------- userqv.dta

/// "userqv.dta": the users, 768-byte records.
enum : size_t {
    USU_TAMANO = 768,
    USU_NUMERO = 0,            ///< int32: user number
    USU_PUB = 4,               ///< int16: public level
    USU_PRIV = 6,              ///< int32: private rights
    USU_NOMBRE = 10,           ///< text: user name
    USU_LARGO_NOMBRE = 26,
    USU_FLAGS = 36             ///< int16: 1 deleted (B), 8 shown as P, 2 shown as h
};
static_assert(USU_NUMERO + 4 <= USU_PUB && USU_PUB + 2 <= USU_PRIV && USU_PRIV + 4 <= USU_NOMBRE &&
                  USU_NOMBRE + USU_LARGO_NOMBRE <= USU_FLAGS && USU_FLAGS + 2 <= USU_TAMANO,
              "every field of userqv.dta inside its 768 bytes");
enum { USU_BORRADO = 1, USU_OCULTO = 2, USU_P = 8 };

using bytes_usuario = bytes_registro<USU_TAMANO>;

// ------------------------------------------------------------------------------- TRANS\*.TRN

/// A transfer document: a 256-byte header, then 64-byte detail lines.
enum : size_t {
    TRN_CABEZA = 256,
    TRN_TIPO = 0,              ///< int16: document type 0 to 16
    TRN_NUMERO = 2,            ///< int32: document number
    TRN_SEGUNDO = 8,           ///< int32: second number, shown in brackets
    TRN_DIA = 12,              ///< uint8
    TRN_MES = 13,              ///< uint8
    TRN_ANIO = 14,             ///< int16
    TRN_MINUTO = 16,           ///< uint8
    TRN_HORA = 17,             ///< uint8
    TRN_SUBTOTAL = 18,         ///< double
    TRN_IMPUESTO = 26,         ///< double
    TRN_IMPUESTO_ESP = 34,     ///< double
    TRN_TOTAL = 42,            ///< double
    TRN_DESC = 50,             ///< double: discount as a fraction
    TRN_DESC_CANT = 58,        ///< double: discount amount
    TRN_RENGLONES = 84,        ///< int16: detail lines; 0: as many as the file holds
    TRN_DE = 86,               ///< int16: sending branch
    TRN_A = 88,                ///< int16: receiving branch
    RENGLON_TAMANO = 64,
    RENGLON_ITEM = 0,          ///< int32: item number (every type)
    RENGLON_PRECIO = 12,       ///< double
    RENGLON_IMPUESTO = 20,     ///< double: tax as a fraction
    RENGLON_DESC = 28,         ///< double: discount amount
    RENGLON_CANTIDAD = 36,     ///< double
    RENGLON_UNIDAD = 44,       ///< text
    RENGLON_LARGO_UNIDAD = 20,
    INVFIS_TOTAL = 4,          ///< double: type 16, the total counted
    INVFIS_CONTEOS = 12,       ///< 5 x double: type 16, the partial counts
    INVFIS_NUM_CONTEOS = 5
};
static_assert(TRN_TIPO + 2 <= TRN_NUMERO && TRN_NUMERO + 4 <= TRN_SEGUNDO && TRN_SEGUNDO + 4 <= TRN_DIA &&
                  TRN_DIA + 1 <= TRN_MES && TRN_MES + 1 <= TRN_ANIO && TRN_ANIO + 2 <= TRN_MINUTO &&
                  TRN_MINUTO + 1 <= TRN_HORA && TRN_HORA + 1 <= TRN_SUBTOTAL,
              "type, numbers, date and time");
static_assert(TRN_SUBTOTAL + 8 <= TRN_IMPUESTO && TRN_IMPUESTO + 8 <= TRN_IMPUESTO_ESP &&
                  TRN_IMPUESTO_ESP + 8 <= TRN_TOTAL && TRN_TOTAL + 8 <= TRN_DESC && TRN_DESC + 8 <= TRN_DESC_CANT &&
                  TRN_DESC_CANT + 8 <= TRN_RENGLONES && TRN_RENGLONES + 2 <= TRN_DE && TRN_DE + 2 <= TRN_A &&
                  TRN_A + 2 <= TRN_CABEZA,
              "every field of a document header inside its 256 bytes");
static_assert(RENGLON_ITEM + 4 <= RENGLON_PRECIO && RENGLON_PRECIO + 8 <= RENGLON_IMPUESTO &&
                  RENGLON_IMPUESTO + 8 <= RENGLON_DESC && RENGLON_DESC + 8 <= RENGLON_CANTIDAD &&
                  RENGLON_CANTIDAD + 8 <= RENGLON_UNIDAD && RENGLON_UNIDAD + RENGLON_LARGO_UNIDAD <= RENGLON_TAMANO,
              "every field of a detail line inside its 64 bytes");
static_assert(RENGLON_ITEM + 4 <= INVFIS_TOTAL && INVFIS_TOTAL + 8 <= INVFIS_CONTEOS &&
                  INVFIS_CONTEOS + 8 * INVFIS_NUM_CONTEOS <= RENGLON_TAMANO,
              "every field of a physical-inventory line inside its 64 bytes");
/// The physical inventory's type, and the label index of every type above it.
enum { TRN_TIPO_INVFIS = 16, TRN_TIPO_SIN_NOMBRE = 17 };

using bytes_trn = bytes_registro<TRN_CABEZA>;
using bytes_renglon = bytes_registro<RENGLON_TAMANO>;
