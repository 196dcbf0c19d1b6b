// vexo: the export of the data files as CSV for standard tools (switch /E). Each data file present
// becomes one file of the folder "exporta": UTF-8, a header row with the names of the record's
// fields, one row per record in file order, quoted as RFC 4180 says (a field with a comma, a
// double quote or a line end goes between double quotes, its double quotes doubled), lines ended
// by CR LF. Numbers are written as the views print them. A link that reads no record, and what
// else the views point out about a record, goes into the last column "errores": the export never
// stops at a damaged record. What the file holds past its last whole record, and records that
// it announces but does not hold, are said on the file's line.
//
// Each family is exported by a function over its open files (as the views walk theirs), so that
// the fuzz of the views runs the export over the same damaged files in memory.
#include <direct.h>
#include <io.h>
#include <cerrno>
#include <charconv>
#include <cstdarg>
#include <cstring>
#include <new>
#include <string>
#include <vector>
#include "exporta.h"
#include "cajas.h"
#include "comun.h"
#include "datos.h"
#include "documentos.h"
#include "enlaces_art.h"
#include "estado.h"
#include "plataforma.h"
#include "recorridos.h"
#include "textos.h"
#include "vistas.h"

static const char FUENTE[] = "_exporta";

// ------------------------------------------------------------------------------- what a row says

/// The errors of one row, joined by "; ".
struct errores_fila {
    std::string texto;
    void anota(const char* formato, ...)
    {
        char linea[200];
        va_list a;
        va_start(a, formato);
        vsnprintf(linea, sizeof linea, formato, a);
        va_end(a);
        if (!texto.empty())
            texto += "; ";
        texto += linea;
    }
    /// A link of the record into `destino` (records of `largo` bytes after `cabecera`): -1, or a
    /// whole record of that file. Not checked when the file is not there.
    void enlace(const archivo_datos& destino, long enlace, size_t largo, size_t cabecera = 0)
    {
        if (enlace != -1 && esta_abierto(destino) && !enlace_valido(destino, enlace, largo, cabecera))
            anota(FMT_ENLACE_MALO, destino.nombre, enlace);
    }
    /// The column "errores" of the row, which ends it; counts the row in `r` when it says something.
    void cierra(tabla_csv& t, resumen_exporta& r)
    {
        t.ultimo(texto.c_str());
        ++r.registros;
        if (!texto.empty())
            ++r.con_errores;
        texto.clear();
    }
};

/// What the file holds past `fin`, where its last whole record ends.
static void sobrante(const archivo_datos& a, resumen_exporta& r, long fin)
{
    if (a.tamano > fin)
        r.bytes_sobrantes = a.tamano - fin;
}

/// What a file of `largo`-byte records after `cabecera` bytes holds past its last whole record.
static void sobrante(const archivo_datos& a, resumen_exporta& r, size_t largo, size_t cabecera = 0)
{
    sobrante(a, r, a.tamano < static_cast<long>(cabecera)
                       ? 0L
                       : static_cast<long>(cabecera) + registros_en(a, largo, cabecera) * static_cast<long>(largo));
}

// ------------------------------------------------------------------------------- a family's rows

/// The column that ends the rows of a family when they say what is wrong with their record.
static const char COLUMNA_ERRORES[] = "errores";

/// The CSV of one family of records read in file order: its table, made with the family's own
/// columns ("posicion" first), the errors of the row being written, and what was done. Each
/// family's function gives its columns and what a record writes in them; the rest is here.
struct familia_csv {
    tabla_csv t;
    errores_fila err;
    resumen_exporta r;
    const bool con_errores;   ///< the last column is "errores": each row ends with what it found wrong

    familia_csv(escritor& e, std::initializer_list<const char*> columnas)
        : t(e, columnas), con_errores(strcmp(*(columnas.end() - 1), COLUMNA_ERRORES) == 0)
    {
    }

    /// Ends the row being written (its errors in the last column, when the family has it).
    void termina_fila()
    {
        if (con_errores) {
            err.cierra(t, r);
            return;
        }
        t.fin();
        ++r.registros;
    }

    /// One row for each record of `a` from where it stands to the end, read into `registro`
    /// (`largo` bytes): its offset, what `campos(t, err, offset)` writes of it, its end.
    template <typename F>
    void filas(archivo_datos& a, unsigned char* registro, size_t largo, F&& campos)
    {
        recorre_en_orden(a, registro, largo, __LINE__, [&](long posicion) -> int {
            t.entero(posicion);
            campos(t, err, posicion);
            termina_fila();
            return TECLA_NINGUNA;   // the export never waits for a key
        });
    }

    /// What the export did, with what the file holds past its last whole record of `largo` bytes
    /// after `cabecera`.
    resumen_exporta cierra(const archivo_datos& a, size_t largo, size_t cabecera = 0)
    {
        sobrante(a, r, largo, cabecera);
        return r;
    }
};

// ------------------------------------------------------------------------------- art.dta, cost.dta

resumen_exporta exporta_art(escritor& e, archivo_datos& art, archivo_datos& cost, archivo_datos& rela)
{
    familia_csv f(e, {"posicion", "nombre", "pad", "her", "hij", "term", "cajas_art", "num_listado", "clave",
                      "version_art", "precio", "clave_publica", "unidad", "receta", "porc_impuesto", "precio_2",
                      "precio_1", "rendimiento", "errores"});
    bytes_art b;
    f.filas(art, b.data(), b.size(), [&](tabla_csv& t, errores_fila& err, long) {
        const art_dta a = decodifica_art(b);
        t.texto(a.nombre);
        t.entero(a.pad);
        t.entero(a.her);
        t.entero(a.hij);
        t.entero(a.term);
        char cajas[ART_NUM_CAJAS * 5 + 1];   // the box each slot names, "-" for an empty slot
        char* p = cajas;
        for (size_t s = 0; s < ART_NUM_CAJAS; ++s) {
            if (s)
                *p++ = ' ';
            if (a.cajas_art[s] == CAJA_VACIA)
                *p++ = '-';
            else
                p = std::to_chars(p, p + 4, a.cajas_art[s] - 1).ptr;
        }
        *p = '\0';
        t.texto(cajas);
        t.entero(a.num_listado);
        t.entero(a.clave);
        t.entero(a.version_art);
        err.enlace(art, a.pad, ART_TAMANO);
        err.enlace(art, a.her, ART_TAMANO);
        if (es_division(a)) {
            err.enlace(art, a.hij, ART_TAMANO);
            t.vacios(8);
            return;
        }
        cost_dta c;
        if (!lee_precio(cost, a, AL_ABRIR, c)) {
            err.anota(FMT_ENLACE_MALO, ARCH_COST, static_cast<long>(a.hij));
            t.vacios(8);
        } else {
            t.dinero(c.precio);
            t.decimal(c.clave_publica, 0);
            t.texto(c.unidad);
            t.entero(c.receta);
            t.decimal(c.porc_impuesto / 100.0, 2);
            t.dinero(c.precio_2);
            t.dinero(c.precio_1);
            t.decimal(rendimiento_receta(a, c), 3);
            err.enlace(rela, c.receta, RELA_TAMANO);
        }
    });
    return f.cierra(art, ART_TAMANO);
}

// ------------------------------------------------------------------------------- rela.dta

resumen_exporta exporta_rela(escritor& e, archivo_datos& rela, archivo_datos& art, archivo_datos& jnv)
{
    familia_csv f(e, {"posicion", "tipo_linea", "dir", "sig", "cantidad", "num_unidad", "errores"});
    bytes_rela b;
    f.filas(rela, b.data(), b.size(), [&](tabla_csv& t, errores_fila& err, long) {
        const rela_dta l = decodifica_rela(b);
        t.entero(l.tipo_linea);
        t.entero(l.dir);
        t.entero(l.sig);
        t.decimal(l.cantidad, 2);
        t.entero(l.num_unidad);
        switch (destino_de(l)) {
        case LINEA_SIN_DESTINO: err.anota("%s", TXT_CSV_APUNTADOR_MENOS_1); break;
        case LINEA_INVENTARIO: err.enlace(jnv, l.dir, static_cast<size_t>(tamano_inventario())); break;
        case LINEA_ARTICULO: err.enlace(art, l.dir, ART_TAMANO); break;
        }
        err.enlace(rela, l.sig, RELA_TAMANO);
    });
    return f.cierra(rela, RELA_TAMANO);
}

// ------------------------------------------------------------------------------- <station>.jnv

resumen_exporta exporta_inventario(escritor& e, archivo_datos& jnv)
{
    familia_csv f(e, {"posicion", "nombre", "pad", "her", "hij", "costo", "unidad", "factores", "numero",
                      "marca_version", "errores"});
    const size_t largo = static_cast<size_t>(tamano_inventario());
    std::vector<unsigned char> registro(largo);
    f.filas(jnv, registro.data(), largo, [&](tabla_csv& t, errores_fila& err, long) {
        bytes_inv b;
        memcpy(b.data(), registro.data(), b.size());
        const inventario v = decodifica_inv(b);
        t.texto(v.nombre);
        t.entero(v.pad);
        t.entero(v.her);
        t.entero(v.hij);
        t.dinero(v.costo);
        t.texto(v.unidad);
        char factores[INV_NUM_FACTORES * 32];   // each as the shortest text that reads back the same
        char* p = factores;
        for (size_t u = 0; u < INV_NUM_FACTORES; ++u) {
            if (u)
                *p++ = ' ';
            p = std::to_chars(p, p + 30, v.factores[u]).ptr;
        }
        *p = '\0';
        t.texto(factores);
        t.entero(v.numero);
        t.entero(v.marca_version);
        if (v.marca_version != INV_VERSION_ACTUAL)
            err.anota(FMT_CSV_VERSION, v.marca_version);
        err.enlace(jnv, v.pad, largo);
        err.enlace(jnv, v.her, largo);
        err.enlace(jnv, v.hij, largo);
    });
    return f.cierra(jnv, largo);
}

// ------------------------------------------------------------------------------- <station>.ven

resumen_exporta exporta_ventas(escritor& e, archivo_datos& ven, archivo_datos& art)
{
    familia_csv f(e, {"posicion", "noma", "apad", "aher", "ahij", "term", "prec", "cant", "errores"});
    bytes_ven b;
    f.filas(ven, b.data(), b.size(), [&](tabla_csv& t, errores_fila& err, long posicion) {
        const acumula a = decodifica_acumula(b);
        t.texto(a.noma);
        t.entero(a.apad);
        t.entero(a.aher);
        t.entero(a.ahij);
        t.entero(a.term);
        t.dinero(a.prec);
        t.decimal(a.cant, 3);
        err.enlace(ven, a.apad, VEN_TAMANO);
        err.enlace(ven, a.aher, VEN_TAMANO);
        err.enlace(ven, a.ahij, VEN_TAMANO);
        art_dta nodo;   // the node at half the accumulator's offset
        if (!esta_abierto(art))
            return;
        if (!lee_nodo(art, posicion / 2, AL_ABRIR, nodo))
            err.anota(FMT_CSV_SIN_ARTICULO, a.noma);
        else if (!mismo_articulo(a, nodo))
            err.anota(FMT_CSV_NOMBRES_DISTINTOS, a.noma, nodo.nombre);
    });
    return f.cierra(ven, VEN_TAMANO);
}

// ------------------------------------------------------------------------------- open accounts

resumen_exporta exporta_cubetas(escritor& e, archivo_datos& hash, archivo_datos& info)
{
    familia_csv f(e, {"posicion", "cubeta", "cabeza", "errores"});
    bytes_registro<HASH_ENTRADA> b;
    f.filas(hash, b.data(), b.size(), [&](tabla_csv& t, errores_fila& err, long posicion) {
        const int32_t cabeza = campo_i32<0>(b);
        t.entero(posicion / static_cast<long>(HASH_ENTRADA));
        t.entero(cabeza);
        err.enlace(info, cabeza, INFO_TAMANO, CUENTAS_CABECERA);
    });
    return f.cierra(hash, HASH_ENTRADA);
}

/// The first row of "info_c" and "cuentas", but for its end: the field `vacio` before their
/// records. False when the file is shorter than that field.
static bool fila_vacio(familia_csv& f, archivo_datos& a, size_t largo)
{
    int32_t vacio;
    if (!lee_vacio(a, vacio, __LINE__))
        return false;
    f.t.entero(0);
    f.t.entero(vacio);
    f.err.enlace(a, vacio, largo, CUENTAS_CABECERA);
    situa(a, static_cast<long>(CUENTAS_CABECERA), __LINE__);
    return true;
}

/// The records of the free list of "info_c" or "cuentas" (from `vacio`, chained through the int32
/// at `sig` of each record), by record number: their other links mean nothing. The walk stops
/// where a link reads no record or after as many records as the file holds.
static std::vector<bool> libres_de(archivo_datos& a, size_t largo, size_t sig)
{
    const long registros = registros_en(a, largo, CUENTAS_CABECERA);
    std::vector<bool> libres(static_cast<size_t>(registros));
    int32_t p;
    if (!lee_vacio(a, p, __LINE__))
        return libres;
    std::vector<unsigned char> r(largo);
    for (long vistos = 0; vistos < registros && p != -1 && enlace_valido(a, p, largo, CUENTAS_CABECERA); ++vistos) {
        libres[static_cast<size_t>((p - static_cast<long>(CUENTAS_CABECERA)) / static_cast<long>(largo))] = true;
        lee_registro(a, p, r.data(), largo, __LINE__);
        memcpy(&p, r.data() + sig, sizeof p);   // little-endian, as every target of vexo
    }
    situa(a, 0, __LINE__);
    return libres;
}

/// Whether the record at `posicion` is on the free list.
static bool es_libre(const std::vector<bool>& libres, long posicion, size_t largo)
{
    const size_t k = static_cast<size_t>((posicion - static_cast<long>(CUENTAS_CABECERA)) / static_cast<long>(largo));
    return k < libres.size() && libres[k];
}

resumen_exporta exporta_info(escritor& e, archivo_datos& info, archivo_datos& lineas)
{
    const std::vector<bool> libres = libres_de(info, INFO_TAMANO, INFO_SIG);
    familia_csv f(e, {"posicion", "vacio", "cuenta", "total", "descuento", "texto_1", "texto_2", "numero", "cuen",
                      "sig", "dira", "porc_descuento", "folio", "otro_numero", "errores"});
    if (!fila_vacio(f, info, INFO_TAMANO))
        return f.cierra(info, INFO_TAMANO, CUENTAS_CABECERA);
    f.termina_fila();
    bytes_info b;
    f.filas(info, b.data(), b.size(), [&](tabla_csv& t, errores_fila& err, long posicion) {
        const info_cuentas_disco i = decodifica_info(b);
        t.vacio();
        t.decimal(i.cuenta, 6);
        t.dinero(i.total);
        t.dinero(i.descuento);
        t.texto(i.texto_1);
        t.texto(i.texto_2);
        t.entero(i.numero);
        t.entero(i.cuen);
        t.entero(i.sig);
        t.entero(i.dira);
        t.breve(i.porc_descuento);
        t.entero(i.folio);
        t.entero(i.otro_numero);
        if (!es_libre(libres, posicion, INFO_TAMANO))
            err.enlace(lineas, i.cuen, LINEA_TAMANO, CUENTAS_CABECERA);
        err.enlace(info, i.sig, INFO_TAMANO, CUENTAS_CABECERA);
    });
    return f.cierra(info, INFO_TAMANO, CUENTAS_CABECERA);
}

resumen_exporta exporta_lineas(escritor& e, archivo_datos& lineas, archivo_datos& art)
{
    const std::vector<bool> libres = libres_de(lineas, LINEA_TAMANO, LINEA_SIG);
    familia_csv f(e, {"posicion", "vacio", "precio", "nombre", "cantidad", "dir", "factor", "sig", "subentradas",
                      "errores"});
    if (!fila_vacio(f, lineas, LINEA_TAMANO))
        return f.cierra(lineas, LINEA_TAMANO, CUENTAS_CABECERA);
    f.termina_fila();
    bytes_linea b;
    f.filas(lineas, b.data(), b.size(), [&](tabla_csv& t, errores_fila& err, long posicion) {
        const cuentas_disco l = decodifica_linea(b);
        t.vacio();
        t.dinero(l.precio);
        t.texto(l.nombre);
        t.decimal(l.cantidad, 3);
        t.entero(l.dir);
        t.decimal(l.factor, 3);
        t.entero(l.sig);
        std::string subentradas;   // "[k] number value" of each used sub-entry, as the view prints them
        for (int k = 0; k < static_cast<int>(LINEA_NUM_SUBENTRADAS); ++k)
            if (l.subentradas[k].numero != 0) {
                char una[120];
                snprintf(una, sizeof una, "%s[%02i] %li %.3f", subentradas.empty() ? "" : " ", k,
                         static_cast<long>(l.subentradas[k].numero), l.subentradas[k].valor);
                subentradas += una;
            }
        t.texto(subentradas.c_str());
        // A line in use names its article in art.dta, as the consistency walk checks it.
        if (!es_libre(libres, posicion, LINEA_TAMANO) && l.dir != -1 && esta_abierto(art)) {
            art_dta nodo;
            if (!lee_nodo(art, l.dir, AL_ABRIR, nodo))
                err.anota(FMT_ENLACE_MALO, art.nombre, static_cast<long>(l.dir));
            else if (strcmp(nodo.nombre, l.nombre) != 0)
                err.anota(FMT_CSV_ITEM_DISTINTO, nodo.nombre, l.nombre);
        }
        err.enlace(lineas, l.sig, LINEA_TAMANO, CUENTAS_CABECERA);
    });
    return f.cierra(lineas, LINEA_TAMANO, CUENTAS_CABECERA);
}

// ------------------------------------------------------------------------------- mesper.dta, cliente.dta

resumen_exporta exporta_mesas(escritor& e, archivo_datos& mesas)
{
    familia_csv f(e, {"posicion", "mesa", "numero_1", "numero_2", "importe"});
    bytes_mesa b;
    f.filas(mesas, b.data(), b.size(), [&](tabla_csv& t, errores_fila&, long) {
        t.decimal(campo_f64<MESA_NUMERO>(b), 0);
        t.entero(campo_i16<MESA_CINCO>(b));
        t.entero(campo_i16<MESA_TRES>(b));
        t.dinero(campo_f64<MESA_IMPORTE>(b));
    });
    return f.cierra(mesas, MESA_TAMANO);
}

static void campos_movimiento(tabla_csv& t, const bytes_dev& r);

/// The columns of "cliente.csv".
static const std::initializer_list<const char*> COLUMNAS_MOVIMIENTOS = {
    "posicion", "vendedor", "movimiento", "numero_1", "numero_2", "banderas", "porcentaje", "articulo", "cantidad",
    "precio", "mesa", "concepto"};

void fila_movimiento(tabla_csv& t, long posicion, const bytes_dev& r)
{
    t.entero(posicion);
    campos_movimiento(t, r);
    t.fin();
}

/// The fields of a movement's row after its position, without the row's end.
static void campos_movimiento(tabla_csv& t, const bytes_dev& r)
{
    char articulo[DEV_LARGO_ARTICULO + 1], concepto[DEV_LARGO_CONCEPTO + 1];
    campo_texto<DEV_ARTICULO, DEV_LARGO_ARTICULO>(r, articulo);
    campo_texto<DEV_CONCEPTO, DEV_LARGO_CONCEPTO>(r, concepto);
    if (r[DEV_VENDEDOR] == DEV_MARCA_MOVIMIENTO) {
        const unsigned banderas = static_cast<uint16_t>(campo_i16<DEV_BANDERAS>(r));
        t.vacio();
        t.texto(etiqueta_movimiento(banderas));
        t.entero(campo_i32<DEV_NUMERO_1>(r));
        t.entero(campo_i32<DEV_NUMERO_2>(r));
        t.entero(banderas);
        t.decimal(campo_i16<DEV_PORCENTAJE>(r) / 100.0, 2);
    } else {
        char vendedor[DEV_LARGO_VENDEDOR + 1];
        campo_texto<DEV_VENDEDOR, DEV_LARGO_VENDEDOR>(r, vendedor);
        t.texto(vendedor);
        t.vacios(5);
    }
    t.texto(articulo);
    t.decimal(campo_f64<DEV_CANTIDAD>(r), 3);
    t.decimal(campo_f64<DEV_PRECIO>(r), 2);
    t.decimal(campo_f64<DEV_MESA>(r), 0);
    t.texto(concepto);
}

/// The movements of the open "cliente.dta", read through lee_devolucion as the view reads them.
static resumen_exporta exporta_movimientos(escritor& e, FILE* cliente)
{
    tabla_csv t(e, COLUMNAS_MOVIMIENTOS);
    resumen_exporta r;
    devolucion d;
    for (long posicion = ftell(cliente); lee_devolucion(&d, cliente); posicion = ftell(cliente)) {
        bytes_dev b;
        static_assert(sizeof d == DEV_TAMANO, "the library's record is the 256 bytes of the layout");
        memcpy(b.data(), &d, b.size());
        fila_movimiento(t, posicion, b);
        ++r.registros;
    }
    return r;
}

resumen_exporta exporta_movimientos(escritor& e, archivo_datos& cliente)
{
    familia_csv f(e, COLUMNAS_MOVIMIENTOS);
    bytes_dev b;
    f.filas(cliente, b.data(), b.size(), [&](tabla_csv& t, errores_fila&, long) {
        campos_movimiento(t, b);
    });
    return f.cierra(cliente, DEV_TAMANO);
}

// ------------------------------------------------------------------------------- ff.ff, boxes

resumen_exporta exporta_ff(escritor& e, archivo_datos& ff, archivo_datos& art)
{
    familia_csv f(e, {"posicion", "tipo", "scan_code", "flags", "nivel", "dira", "coord_x", "coord_y", "articulo",
                      "errores"});
    bytes_ff b;
    f.filas(ff, b.data(), b.size(), [&](tabla_csv& t, errores_fila& err, long) {
        const tecla_ff k = decodifica_tecla(b);
        t.entero(k.tipo);
        t.entero(k.scan_code);
        t.entero(k.flags);
        t.entero(k.nivel);
        t.entero(k.dira);
        t.entero(k.coord_x);
        t.entero(k.coord_y);
        char nombre[ART_LARGO_NOMBRE + 1];
        const estado_tecla_ff estado = articulo_de_tecla(art, k, AL_ABRIR, nombre);
        t.texto(nombre);   // empty unless the key names a node
        if (estado == TECLA_ENLACE_MALO)
            err.anota(FMT_ENLACE_MALO, ARCH_ART, static_cast<long>(k.dira));
    });
    return f.cierra(ff, FF_TAMANO);
}

resumen_exporta exporta_caja(escritor& e, archivo_datos& caw, const char* titulo, archivo_datos& art)
{
    tabla_csv t(e, {"posicion", "titulo", "items", "color", "par_1", "par_2", "clave", "nombre", "articulo", "valor_1",
                    "valor_2", "errores"});
    resumen_exporta r;
    errores_fila err;
    cabeza_caja c;
    if (!lee_cabeza_caja(caw, c)) {
        sobrante(caw, r, 0L);
        r.faltantes = 1;   // not even the header
        return r;
    }
    t.entero(0);
    t.texto(titulo);
    t.entero(c.items);
    t.entero(c.color);
    t.entero(c.par_1);
    t.entero(c.par_2);
    if (c.items == -1) {   // the articles of a division: its key follows the header
        int32_t clave;
        if (lee_clave_caja(caw, clave))
            t.entero(clave);
        else
            r.faltantes = 1;
    }
    err.cierra(t, r);
    long fin = caw.posicion;
    for (int i = 0; i < c.items; ++i) {
        item_caja it;
        if (!lee_item_caja(caw, art, AL_ABRIR, it)) {
            r.faltantes = c.items - i;
            break;
        }
        fin = caw.posicion;
        t.entero(it.posicion);
        t.vacios(6);
        t.texto(it.nombre);
        t.entero(it.articulo);
        t.decimal(it.valor_1, 3);
        t.decimal(it.valor_2, 3);
        if (it.estado == ITEM_ENLACE_MALO)
            err.anota(FMT_ENLACE_MALO, ARCH_ART, static_cast<long>(it.articulo));
        else if (it.estado == ITEM_DISTINTO)
            err.anota(FMT_CSV_ITEM_DISTINTO, it.nombre_articulo, it.nombre);
        err.cierra(t, r);
    }
    sobrante(caw, r, fin);
    return r;
}

// ------------------------------------------------------------------------------- folios, users, documents

resumen_exporta exporta_folios(escritor& e, archivo_datos& folios)
{
    familia_csv f(e, {"posicion", "numero", "valor"});
    bytes_folio b;
    f.filas(folios, b.data(), b.size(), [&](tabla_csv& t, errores_fila&, long) {
        t.entero(f.r.registros + 1);
        t.entero(campo_i32<0>(b));
    });
    return f.cierra(folios, FOLIO_TAMANO);
}

resumen_exporta exporta_usuarios(escritor& e, archivo_datos& usuarios)
{
    // Only the fields the view shows: the rest of the record holds the user's key, which never
    // leaves the file.
    familia_csv f(e, {"posicion", "numero", "PUB", "PRIV", "nombre", "flags"});
    bytes_usuario b;
    f.filas(usuarios, b.data(), b.size(), [&](tabla_csv& t, errores_fila&, long) {
        char nombre[USU_LARGO_NOMBRE + 1];
        campo_texto<USU_NOMBRE, USU_LARGO_NOMBRE>(b, nombre);
        t.entero(campo_i32<USU_NUMERO>(b));
        t.entero(campo_i16<USU_PUB>(b));
        t.entero(campo_i32<USU_PRIV>(b));
        t.texto(nombre);
        t.entero(campo_i16<USU_FLAGS>(b));
    });
    return f.cierra(usuarios, USU_TAMANO);
}

resumen_exporta exporta_documento(escritor& e, archivo_datos& documento)
{
    tabla_csv t(e, {"posicion", "tipo", "numero", "segundo", "fecha", "hora", "subtotal", "impuesto", "impuesto_esp",
                    "total", "desc", "desc_cant", "renglones", "de", "a", "item", "cantidad", "unidad", "precio",
                    "impuesto_renglon", "descuento", "total_contado", "conteos"});
    resumen_exporta r;
    cabeza_documento h;
    if (!lee_cabeza_documento(documento, h)) {
        sobrante(documento, r, 0L);
        r.faltantes = 1;   // not even the header
        return r;
    }
    char fecha[40], hora[20];
    snprintf(fecha, sizeof fecha, "%02i/%02i/%02i", h.dia, h.mes, h.anio);
    snprintf(hora, sizeof hora, "%02i:%02i", h.hora, h.minuto);
    t.entero(0);
    t.entero(h.tipo);
    t.entero(h.numero);
    t.entero(h.segundo);
    t.texto(fecha);
    t.texto(hora);
    t.decimal(h.subtotal, 2);
    t.decimal(h.impuesto, 2);
    t.decimal(h.impuesto_esp, 2);
    t.decimal(h.total, 2);
    t.decimal(h.desc * 100, 2);
    t.decimal(h.desc_cant, 2);
    t.entero(h.renglones);
    t.entero(h.de);
    t.entero(h.a);
    t.fin();
    ++r.registros;
    const long renglones = renglones_documento(documento, h);
    long fin = documento.posicion;
    for (long i = 0; i < renglones; ++i) {
        renglon_documento b;
        if (!lee_renglon_documento(documento, b)) {
            r.faltantes = renglones - i;
            break;
        }
        fin = documento.posicion;
        t.entero(b.posicion);
        t.vacios(14);
        t.entero(b.item);
        if (h.tipo == TRN_TIPO_INVFIS) {
            t.vacios(5);
            t.decimal(b.total_contado, 2);
            std::string conteos;
            for (size_t k = 0; k < INVFIS_NUM_CONTEOS; ++k) {
                char n[escritor::TEXTO_DECIMAL];
                if (k)
                    conteos.push_back(' ');
                conteos.append(n, escritor::texto_decimal(n, b.conteos[k], 2));
            }
            t.texto(conteos.c_str());
        } else {
            t.decimal(b.cantidad, 2);
            t.texto(b.unidad);
            t.decimal(b.precio, 2);
            t.decimal(b.impuesto * 100, 2);
            t.decimal(b.desc, 2);
        }
        t.fin();
        ++r.registros;
    }
    sobrante(documento, r, fin);
    return r;
}

// ------------------------------------------------------------------------------- the folder

std::string nombre_csv(const std::string& archivo)
{
    const size_t barra = archivo.find_last_of('\\');
    const size_t punto = archivo.find_last_of('.');
    if (punto == std::string::npos || (barra != std::string::npos && punto < barra))
        return archivo + ".csv";
    const std::string extension = archivo.substr(punto + 1);
    if (_stricmp(extension.c_str(), "dta") == 0)
        return archivo.substr(0, punto) + ".csv";
    return archivo.substr(0, punto) + "_" + extension + ".csv";
}

/// The run of /E: the files written, the exit code.
struct exportacion {
    escritor& salida;
    int escritos = 0;
    int codigo = 0;

    /// Writes the CSV of `archivo` with `exporta` and says so on its line.
    template <typename F>
    void escribe(const std::string& archivo, F&& exporta)
    {
        const std::string destino = std::string(CARPETA_EXPORTA) + "\\" + nombre_csv(archivo);
        FILE* f = fopen(destino.c_str(), "wb");
        if (!f) {
            salida.imprime(FMT_NO_SE_PUDO_ESCRIBIR, destino.c_str());
            codigo = 1;
            return;
        }
        resumen_exporta r;
        {
            escritor e(f);
            r = exporta(e);
        }
        const bool bien = !ferror(f);
        if (fclose(f) != 0 || !bien) {
            salida.imprime(FMT_NO_SE_PUDO_ESCRIBIR, destino.c_str());
            codigo = 1;
            return;
        }
        salida.imprime(FMT_EXPORTADO, archivo.c_str(), destino.c_str(), r.registros);
        if (r.con_errores)
            salida.imprime(FMT_EXPORTADO_ERRORES, r.con_errores);
        if (r.faltantes)
            salida.imprime(FMT_EXPORTADO_FALTANTES, r.faltantes);
        if (r.bytes_sobrantes)
            salida.imprime(FMT_EXPORTADO_SOBRANTE, r.bytes_sobrantes);
        salida.caracter('\n');
        salida.entrega();   // each file's line as soon as it is written
        ++escritos;
    }
};

/// The names of the files that match `patron`, in the order the directory gives them.
static std::vector<std::string> archivos_de(const char* patron)
{
    std::vector<std::string> nombres;
    _finddata_t d;
    const intptr_t h = _findfirst(patron, &d);
    if (h == -1)
        return nombres;
    do
        if (!(d.attrib & _A_SUBDIR))
            nombres.push_back(d.name);
    while (_findnext(h, &d) == 0);
    _findclose(h);
    return nombres;
}

/// The text of the first line of the text file `nombre` (at most 98 characters), or empty.
static std::string primera_linea_de(const char* nombre)
{
    char linea[99] = "";   // as long as the assigned boxes' view takes it
    if (FILE* f = fopen(nombre, "rt")) {
        if (!fgets(linea, sizeof linea, f))
            linea[0] = '\0';
        fclose(f);
    }
    linea[strcspn(linea, "\r\n")] = '\0';
    return linea;
}

/// abre_lectura for the export, which reads each file from end to end: in blocks.
static bool abre_export(archivo_datos& a, const char* nombre)
{
    if (!abre_lectura(a, nombre, FUENTE))
        return false;
    lee_en_bloques(a);
    return true;
}

static void exporta_carpeta(exportacion& x)
{
    const std::string inventario = archivo_inventario();
    char nombre_ven[LARGO_ESTACION + 8];
    snprintf(nombre_ven, sizeof nombre_ven, FMT_ARCH_VEN, nombre_estacion);
    archivo_datos art, cost, rela, jnv;
    abre_export(art, ARCH_ART);
    abre_export(cost, ARCH_COST);
    abre_export(rela, ARCH_RELA);
    abre_export(jnv, inventario.c_str());
    if (esta_abierto(art))
        x.escribe(ARCH_ART, [&](escritor& e) { return exporta_art(e, art, cost, rela); });
    if (esta_abierto(rela))
        x.escribe(ARCH_RELA, [&](escritor& e) { return exporta_rela(e, rela, art, jnv); });
    if (esta_abierto(jnv))
        x.escribe(inventario, [&](escritor& e) { return exporta_inventario(e, jnv); });
    {
        archivo_datos ven;
        if (abre_export(ven, nombre_ven))
            x.escribe(nombre_ven, [&](escritor& e) { return exporta_ventas(e, ven, art); });
    }
    const char* const copias[2][3] = {{ARCH_HASH_CUE, ARCH_INFO_CUE, ARCH_CUENTAS_CUE},
                                      {ARCH_HASH_CR, ARCH_INFO_CR, ARCH_CUENTAS_CR}};
    for (const auto& copia : copias) {
        archivo_datos hash, info, lineas;
        abre_export(hash, copia[0]);
        abre_export(info, copia[1]);
        abre_export(lineas, copia[2]);
        if (esta_abierto(hash))
            x.escribe(copia[0], [&](escritor& e) { return exporta_cubetas(e, hash, info); });
        if (esta_abierto(info))
            x.escribe(copia[1], [&](escritor& e) { return exporta_info(e, info, lineas); });
        if (esta_abierto(lineas))
            x.escribe(copia[2], [&](escritor& e) { return exporta_lineas(e, lineas, art); });
    }
    {
        archivo_datos mesas;
        if (abre_export(mesas, ARCH_MESPER))
            x.escribe(ARCH_MESPER, [&](escritor& e) { return exporta_mesas(e, mesas); });
    }
    if (FILE* cliente = fopen(ARCH_CLIENTE, "rb")) {
        x.escribe(ARCH_CLIENTE, [&](escritor& e) { return exporta_movimientos(e, cliente); });
        fclose(cliente);
    }
    {
        archivo_datos ff;
        if (abre_export(ff, ARCH_FF))
            x.escribe(ARCH_FF, [&](escritor& e) { return exporta_ff(e, ff, art); });
    }
    for (int n = 1; n <= 999; ++n) {
        char nombre_caw[16], nombre_caj[16];
        snprintf(nombre_caw, sizeof nombre_caw, FMT_ARCH_CAW, n);
        snprintf(nombre_caj, sizeof nombre_caj, FMT_ARCH_CAJ, n);
        archivo_datos caw;
        if (!abre_export(caw, nombre_caw))
            continue;
        const std::string titulo = primera_linea_de(nombre_caj);
        x.escribe(nombre_caw, [&](escritor& e) { return exporta_caja(e, caw, titulo.c_str(), art); });
    }
    for (const char* nombre : ARCHIVOS_FOLIO) {
        archivo_datos folios;
        if (abre_export(folios, nombre))
            x.escribe(nombre, [&](escritor& e) { return exporta_folios(e, folios); });
    }
    {
        archivo_datos usuarios;
        if (abre_export(usuarios, ARCH_USUARIOS))
            x.escribe(ARCH_USUARIOS, [&](escritor& e) { return exporta_usuarios(e, usuarios); });
    }
    const std::vector<std::string> documentos = archivos_de(PATRON_DOCUMENTOS);
    if (!documentos.empty())
        _mkdir((std::string(CARPETA_EXPORTA) + "\\" + CARPETA_DOCUMENTOS).c_str());
    for (const std::string& d : documentos) {
        const std::string ruta = std::string(CARPETA_DOCUMENTOS) + "\\" + d;
        archivo_datos documento;
        if (abre_export(documento, ruta.c_str()))
            x.escribe(ruta, [&](escritor& e) { return exporta_documento(e, documento); });
    }
}

int exporta_todo(escritor& salida)
{
    anota_vexo("%s", DIA_EXPORTA);
    if (_mkdir(CARPETA_EXPORTA) != 0 && errno != EEXIST) {
        salida.imprime(FMT_NO_SE_PUDO_ESCRIBIR, CARPETA_EXPORTA);
        return 1;
    }
    exportacion x{salida};
    try {
        exporta_carpeta(x);
    } catch (const std::bad_alloc&) {
        falla(ERR_MEMORIA, FUENTE, __LINE__);
    }
    if (x.escritos == 0 && x.codigo == 0)
        salida.texto(TXT_NADA_QUE_EXPORTAR);
    return x.codigo;
}
