// vexo: the views, one per menu command or switch, and what the views of one family share.
// Each view opens its files and then shows them through its walk, which works on the open
// files (so that the tests and the fuzz run the walks on files in memory).
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>
#include "datos.h"
#include "escritor.h"
#include "registros.h"

// ------------------------------------------------------------------------------- articles

/// Articles in file order (_d_art1). Menu 40003.
void muestra_art_disco(escritor& salida);
void recorre_art_disco(escritor& salida, archivo_datos& art, archivo_datos& cost);

/// The article tree (_d_art2): mode 0 plain, 1 with the links, 2 the key list. Menu 40002, /A, /C.
void muestra_arbol_art(escritor& salida, int modo);
void recorre_arbol_art(escritor& salida, archivo_datos& art, archivo_datos& cost, int modo);

/// The XML catalogue of the articles (_d_art2). Switch /X.
void catalogo_xml(escritor& salida);
void escribe_catalogo_xml(escritor& salida, archivo_datos& art, archivo_datos& cost);

// ------------------------------------------------------------------------------- open accounts

/// The open accounts in file order (_d_cuen): the headers of "info_c.cue", then the lines of
/// "cuentas.cue". Menu 40017.
void muestra_cuentas_disco(escritor& salida);
void recorre_info_disco(escritor& salida, archivo_datos& info);
void recorre_lineas_disco(escritor& salida, archivo_datos& lineas);

/// The files of the accounts' consistency walk: index 0 the live copy (".cue"), 1 the second
/// copy (".cr"); hash[1] stays closed when "hash_c.cr" is missing.
struct archivos_cuentas {
    archivo_datos art;
    archivo_datos hash[2], info[2], lineas[2];
};

/// The bucket tables of both copies.
struct tablas_cubetas {
    int32_t cubeta[2][HASH_CUBETAS];
};

/// The consistency walk of both copies of the open accounts (_d_cuena). Menu 40018.
void revisa_cuentas(escritor& salida);
/// Its first part: both bucket tables read (the second copy's from the first when its file is
/// closed), each with its line.
void lee_cubetas(escritor& salida, archivos_cuentas& c, tablas_cubetas& t);
/// The rest: the buckets, accounts and lines of both copies in step, then both free lists.
void recorre_cuentas(escritor& salida, archivos_cuentas& c, const tablas_cubetas& t);

/// The bucket of an account number: the whole part of its remainder divided by 1000 (with the
/// sign of the number); -1 for a value that is no number.
int cubeta_de(double cuenta);

// ------------------------------------------------------------------------------- inventory, recipes

/// arin as the inventory views compute it from field 71 of the configuration.
long tamano_inventario();

/// The name of the station's inventory file, "<station>.jnv".
std::string archivo_inventario();

/// When the layout mark of an inventory record is not the current one: says so and waits for a
/// key, which is not kept. True when it said so.
bool avisa_version(escritor& salida, const inventario& v);

/// An inventory item's line in `formato` (name, cost, unit, number), with its line end.
void linea_item_inv(escritor& salida, const char* formato, const inventario& v);

/// The inventory in file order (_d_inv1). Menu 40006.
void muestra_inv_disco(escritor& salida);
void recorre_inv_disco(escritor& salida, archivo_datos& jnv);

/// The inventory tree of the open "<station>.jnv" from its root (_d_inv2).
void muestra_arbol_inv(escritor& salida, archivo_datos& jnv);
/// Menu 40007: opens the station's inventory and shows its tree, or says there is none.
void vista_arbol_inv(escritor& salida);

/// The recipes of the articles (_d_rec). Menu 40011.
void muestra_recetas(escritor& salida);
void recorre_recetas(escritor& salida, archivo_datos& art, archivo_datos& cost, archivo_datos& rela, archivo_datos& jnv);

// ------------------------------------------------------------------------------- sales, keys, boxes, folios, users, documents

/// The sales accumulators as a tree (_d_cor1). Menu 40013.
void muestra_cortes_arbol(escritor& salida);
/// The walk from the root; returns the day total.
double recorre_cortes_arbol(escritor& salida, archivo_datos& ven, archivo_datos& art);

/// The accumulators in file order beside art.dta (_d_cor2), on the open files. Menu 40014.
void muestra_cortes_disco(escritor& salida, archivo_datos& ven, archivo_datos& art);
/// Menu 40014: opens "<station>.ven" and "art.dta" and shows them in file order.
void vista_cortes_disco(escritor& salida);

/// Asks for each field of an accumulator (`r`, as read and normalised); false when cancelled.
bool edita_acumula(escritor& salida, bytes_ven& r);

/// The paid tables of "mesper.dta". Menu 40026.
void muestra_mesas(escritor& salida);
void recorre_mesas(escritor& salida, archivo_datos& mesas);

/// Cancellations, returns and discounts of "cliente.dta", through lee_devolucion. Menu 40025.
void muestra_movimientos(escritor& salida);

/// The keyboard keys of "ff.ff" with their editor (_d_ff). Menu 40010.
void muestra_ff(escritor& salida);
void recorre_ff(escritor& salida, archivo_datos& ff, archivo_datos& art);

/// The programmed modifier boxes "<n>.caw" with their captions "<n>.caj" (_d_caj). Menu 40020.
void muestra_modificadores(escritor& salida);
/// One box's list (open) with its caption, its items checked against art.dta.
void muestra_lista_caja(escritor& salida, int n, const char* titulo, archivo_datos& caw, archivo_datos& art);

/// The boxes each article names in its slots (_d_caj). Menu 40021.
void muestra_cajas(escritor& salida);
/// The captions of boxes 0 to 999 ("Nueva/Ninguna", the first line of each "<n>.caj", "Sin Uso").
std::vector<std::string> titulos_cajas();
void recorre_cajas(escritor& salida, archivo_datos& art, const std::vector<std::string>& titulos);

/// The folio counters of the eight folio files, each editable with F1. Menu 40022.
void muestra_folios(escritor& salida);
/// The counters of one open folio file (`numerado`: fol_com.dta's form).
void recorre_folios(escritor& salida, archivo_datos& folios, bool numerado);

/// The users of "userqv.dta". Menu 40023.
void muestra_usuarios(escritor& salida);
void recorre_usuarios(escritor& salida, archivo_datos& usuarios);

/// Fills `resultado` (`tamano` bytes) with the path of the document the user picks among the
/// entries matching `patron`, or with an empty text.
void escoge_documento(const char* patron, char* resultado, size_t tamano);
/// The transfer documents of "TRANS", one at a time as the user picks them. Menu 40027.
void muestra_transacciones(escritor& salida);
/// One open document: its header and its lines.
void muestra_documento(escritor& salida, archivo_datos& documento);
/// The label of a movement's flags: "CANC", "DEVO", "DESC" or "????".
const char* etiqueta_movimiento(unsigned banderas);
/// One entry of "cliente.dta" as lee_devolucion gives it: a movement or a sale, its line.
void linea_movimiento(escritor& salida, const bytes_dev& r);
