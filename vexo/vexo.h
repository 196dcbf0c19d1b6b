// vexo: the conventions every view shares (the state they read is estado.h's).
//
// Everything vexo asks of the console and of the system goes through one record of functions,
// `plataforma_vexo`: one key as the console gives it, a command of the interpreter, the Yes/No
// box, the menu window and the authorization. The program runs with the real record; the unit
// tests put a scripted one in its place, so that the start-up, the menu loop and every view run
// in one process. Views print to the FILE* they are given and read their keys through
// lee_tecla_ext. A fatal failure inside a view travels out as a falla_vexo (closing the files
// on its way) and is reported through the maker's fault reporter at the top.
#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>
#include "escritor.h"
#include "estado.h"
#include "qvkrnl32.h"
#include "qvuser32.h"
#include "recursos.h"
#include "registros.h"

// ------------------------------------------------------------------------------- platform

struct plataforma_vexo {
    /// One code of a key without echo, as the C library's _getch gives it: 0 or 224 announce a
    /// second code that the next call returns. Enter (13) when there is no console to read.
    int (*tecla)();
    /// The C library's system() ("cls").
    int (*sistema)(const char* orden);
    /// Yes/No box with a question icon owned by the console window; true for Yes.
    bool (*confirma)(const char* pregunta, const char* titulo);
    /// The menu window (dialog 102) over the console: the chosen command, -1 when it could not
    /// be shown.
    int (*ventana)();
    /// verifica_autorizacion with the console window, the configuration, an empty rectangle,
    /// -1, level 406 and an empty title; true when granted.
    bool (*autoriza)();
    /// lee_string: one line typed into `buffer` (at most `largo` - 1 characters) after
    /// `indicacion`; non-zero when confirmed, 0 when cancelled (buffer empty).
    int (*linea)(const char* indicacion, char* buffer, int largo);
    /// caja with the console window as owner: the 0-based index of the chosen item, negative
    /// when none.
    int (*escoge)(cajadlg* datos);
};

/// The real console, dialogs and authorization.
extern const plataforma_vexo plataforma_vexo_windows;

/// The record in use (plataforma_vexo_windows unless a test put another one).
const plataforma_vexo& plat_vexo();

/// Puts `p` in use; null puts plataforma_vexo_windows back.
void usa_plataforma_vexo(const plataforma_vexo* p);

// ------------------------------------------------------------------------------- start-up, loop

/// The whole program after the fault reporter: start-up steps, switches, the session; prints to
/// `salida` (standard output in the program). Returns the exit code.
int arranca_vexo(int argc, char** argv, FILE* salida);

/// The menu loop until "Salir" is confirmed. `pedido_sin_espera`: the no-wait request.
void ciclo_vexo(int pedido_sin_espera, const char* estacion, FILE* salida);

/// The menu window over `dueno` (null: none): the chosen command, -1 when it could not be shown.
int muestra_menu_vexo(HWND dueno);

/// A view: prints to `salida`, reads its keys through lee_tecla_ext.
typedef void (*vista_fn)(FILE* salida);

/// What the journal line of a menu row carries after its text.
enum datos_diario {
    SOLO_TEXTO,            ///< nothing
    CON_DEBUG,             ///< "%i": modo_debug
    CON_ESTACION_Y_DEBUG   ///< "%s %i": the station name and modo_debug
};

/// What the loop does once a row's view has ended.
enum fin_vista {
    ESPERA_ENTER,   ///< the end line (TXT_FIN_VISTA), then Enter before the window comes back
    VUELVE_MENU     ///< the window at once: the view waits for its own end (the documents' list)
};

/// One command of the menu that runs a view: its number, the journal line written before the
/// view, the view, and what follows it.
struct fila_menu {
    int id;
    const char* diario;
    datos_diario datos;
    vista_fn vista;
    fin_vista fin;
};

extern const fila_menu filas_menu[];
extern const size_t num_filas_menu;

/// The row of command `id`, or null.
const fila_menu* busca_fila(int id);

// ------------------------------------------------------------------------------- conventions

/// The key reader of every view. In no-wait mode 13 at once. Otherwise one key: a first code
/// other than 0 as a signed 8-bit value (224 gives -32, and the next call its second code); a
/// first code 0 gives the second code x 256 (F1 15104 ... F10 17408).
short lee_tecla_ext();

/// The codes _getch gives for one key event of the console (0, 1 or 2 codes into `codigos`):
/// the character when it has one; otherwise the function and grey keys as 0 or 224 and a second
/// code, by the Alt, Ctrl and Shift state; nothing for a key that gives no code (Shift alone).
int codigos_de_tecla(const KEY_EVENT_RECORD& evento, int codigos[2]);

/// Keys that views treat specially; TECLA_NINGUNA where none was read.
enum { TECLA_NINGUNA = 0, TECLA_ENTER = 13, TECLA_ESC = 27, TECLA_F1 = 15104, TECLA_F10 = 17408 };

/// After a record: what was printed reaches the screen, then one key (convention 1).
int pausa_registro(FILE* salida);
/// The same for a view that prints through an escritor: what it holds goes to its stream first.
int pausa_registro(escritor& salida);

/// The links line of a node (convention 3).
void linea_enlaces(FILE* salida, long propio, long pad, long her, long hij);
void linea_enlaces(escritor& salida, long propio, long pad, long her, long hij);

/// A money amount as text with the decimals of field 60 (convention 4).
const char* texto_dinero(char (&buffer)[100], double valor);

/// One line of the journal "vexo.log", formatted like printf.
void anota_vexo(const char* formato, ...);

// ------------------------------------------------------------------------------- fatal failures

struct falla_vexo {
    std::string mensaje;
    const char* fuente;   ///< the view's source name: "_d_art1", "_d_art2", ...
    int linea;
};

/// Raises the fatal failure `mensaje` of `fuente` at `linea`; does not return.
[[noreturn]] void falla(const char* mensaje, const char* fuente, int linea);

// ------------------------------------------------------------------------------- data files

/// A data file open for a view, with its size when it was opened. Closed with the record. The
/// walks read it through the functions below only, so that they read bytes already in memory the
/// same way (abre_en_memoria).
struct archivo_datos {
    FILE* f = nullptr;
    const unsigned char* memoria = nullptr;   ///< the file's bytes, when it is read from memory
    const char* nombre = "";
    const char* fuente = "";   ///< the view's source name, for its fatal reports
    long tamano = 0;
    long posicion = 0;         ///< where the next read starts
    /// Read ahead (lee_en_bloques): the bytes of the file from `bloque_desde` to `bloque_hasta`.
    std::vector<unsigned char> bloque;
    long bloque_desde = 0, bloque_hasta = 0;
    archivo_datos() = default;
    archivo_datos(const archivo_datos&) = delete;
    archivo_datos& operator=(const archivo_datos&) = delete;
    ~archivo_datos();
};

/// From now on the records of the open file `a` are read from blocks of 64 KB read ahead of
/// them, not one by one through the stream: for the walks that run without pauses (the dumps and
/// the export), which read millions of records. A record is then as it was when its block was
/// read; records past the block (those the point of sale appends meanwhile too) are read anew.
void lee_en_bloques(archivo_datos& a);

/// Opens `nombre` for update ("r+b", never written by the views). False when it cannot.
bool abre_datos(archivo_datos& a, const char* nombre, const char* fuente);

/// The file `nombre` as the bytes `datos` (`largo` of them) already in memory.
void abre_en_memoria(archivo_datos& a, const char* nombre, const char* fuente, const unsigned char* datos, long largo);

/// True when `desplazamiento` is the start of a whole record of `largo` bytes inside the file:
/// not negative, a whole number of records from the start, the record ending within the file.
bool enlace_valido(const archivo_datos& a, long desplazamiento, size_t largo);

/// Reads the record at `desplazamiento` (one enlace_valido accepted). A failed seek is "Error al
/// buscar", a short read "Error al leer" (fatal, with the view's source name and `linea`).
void lee_registro(archivo_datos& a, long desplazamiento, unsigned char* destino, size_t largo, int linea);

/// Reads the next record in file order. False at the end (a short read at the end of the file);
/// a read error is "Error al leer".
bool lee_siguiente(archivo_datos& a, unsigned char* destino, size_t largo, int linea);

/// Records that the file holds whole.
inline long registros_en(const archivo_datos& a, size_t largo)
{
    return a.tamano / static_cast<long>(largo);
}

// ------------------------------------------------------------------------------- the views
// Each view opens its files and then shows them through its walk, which works on the open files.

/// Articles in file order (_d_art1). Menu 40003.
void muestra_art_disco(FILE* salida);
void recorre_art_disco(FILE* salida, archivo_datos& art, archivo_datos& cost);

/// The article tree (_d_art2): mode 0 plain, 1 with the links, 2 the key list. Menu 40002, /A, /C.
void muestra_arbol_art(FILE* salida, int modo);
void recorre_arbol_art(FILE* salida, archivo_datos& art, archivo_datos& cost, int modo);

/// The XML catalogue of the articles (_d_art2). Switch /X.
void catalogo_xml(FILE* salida);
void escribe_catalogo_xml(FILE* salida, archivo_datos& art, archivo_datos& cost);

// ------------------------------------------------------------------------------- accounts, inventory, recipes
// What the views of the open accounts, the inventory and the recipes add to the shared reading.

/// Opens `nombre` for reading only ("rb"). False when it cannot.
bool abre_lectura(archivo_datos& a, const char* nombre, const char* fuente);

/// Opens `nombre` for reading only through the fault reporter's critical open (__critfopen): a
/// file that cannot be opened is reported there as fatal, and the call does not come back.
void abre_critico(archivo_datos& a, const char* nombre, const char* fuente, int linea);

/// True when `a` holds a file (on disk or in memory).
bool esta_abierto(const archivo_datos& a);

/// enlace_valido for a file whose records follow a header of `cabecera` bytes.
bool enlace_valido(const archivo_datos& a, long desplazamiento, size_t largo, size_t cabecera);

/// enlace_al_dia for a file whose records follow a header of `cabecera` bytes.
bool enlace_al_dia(archivo_datos& a, long desplazamiento, size_t largo, size_t cabecera);

/// Records that a file holds whole after its header of `cabecera` bytes.
inline long registros_en(const archivo_datos& a, size_t largo, size_t cabecera)
{
    const long c = static_cast<long>(cabecera);
    return a.tamano < c ? 0 : (a.tamano - c) / static_cast<long>(largo);
}

/// The next lee_siguiente reads from `desplazamiento`. A failed seek is "Error al buscar".
void situa(archivo_datos& a, long desplazamiento, int linea);

/// "Enlace no valido a <archivo>: <offset>" on its line: the link reads no record of its file.
void linea_enlace_malo(FILE* salida, const char* archivo, long desplazamiento);
void linea_enlace_malo(escritor& salida, const char* archivo, long desplazamiento);

/// "Enlaces en ciclo en <archivo>: ..." on its line: a walk stopped after `visitados` records.
void linea_ciclo(FILE* salida, const char* archivo, long visitados);
void linea_ciclo(escritor& salida, const char* archivo, long visitados);

/// A chain of links through one file (a bucket's accounts, an account's lines, a free list, a
/// recipe's lines), for sigue_cadena.
struct cadena {
    archivo_datos* archivo;
    size_t largo;          ///< bytes of one record
    size_t cabecera;       ///< bytes before the first record
    long visitados = 0;    ///< records read along the chain so far
};

/// True when the chain may read the record at `desplazamiento`. Otherwise one line says why
/// (the link reads no whole record, or the chain has already read as many records as the file
/// holds, so that its links go round in a cycle) and the chain must end there.
bool sigue_cadena(FILE* salida, cadena& c, long desplazamiento);

/// What a tree view did with one node (recorre_arbol_vista).
struct nodo_visto {
    long her;           ///< where the node's level goes on, -1 where it ends
    long hijos;         ///< the level to walk under the node now, -1 for none
    bool tecla_leida;   ///< a key was read on the node (a node not shown reads none)...
    int tecla;          ///< ...and this was the key
};

/// Walks the tree of `largo`-byte records of `a` from its root at offset 0, level by level with a
/// stack of its own, so that no depth of the tree can exhaust the program's stack (out of memory:
/// std::bad_alloc). `visita(offset, indentation)` reads the node there and shows it. A level ends
/// at -1 or once the key read on one of its nodes was Esc; an Esc ends that level only. The
/// links come from a file that may be damaged: a link that reads no record (enlace_al_dia: the
/// file as it is now) ends its level with one line that says so (indented when `sangra`), and
/// once the walk has visited as many nodes as the file holds records it stops with one line (more
/// would mean that the links form a cycle).
void recorre_arbol_vista(FILE* salida, archivo_datos& a, size_t largo, bool sangra,
                         const std::function<nodo_visto(long, int)>& visita);
/// The same walk for a view that prints through an escritor (the walk's own lines go there too).
void recorre_arbol_vista(escritor& salida, archivo_datos& a, size_t largo, bool sangra,
                         const std::function<nodo_visto(long, int)>& visita);

/// Walks the records of `a` in file order from where it stands to its end, each of `largo` bytes
/// read into `registro` (a read error is "Error al leer" at the caller's `linea`).
/// `visita(offset)` shows the record read from that offset and gives the key read on it
/// (TECLA_NINGUNA for a record it does not show); the walk ends after a key Esc. Returns the
/// records read.
template <typename F>
long recorre_en_orden(archivo_datos& a, unsigned char* registro, size_t largo, int linea, F&& visita)
{
    long leidos = 0;
    int tecla = TECLA_NINGUNA;
    while (tecla != TECLA_ESC) {
        const long propio = a.posicion;
        if (!lee_siguiente(a, registro, largo, linea))
            break;
        ++leidos;
        tecla = visita(propio);
    }
    return leidos;
}

/// The first free record of "info_c" or "cuentas" (the int32 `vacio` before their records) into
/// `vacio`; false when the file is shorter than that field.
bool lee_vacio(archivo_datos& a, int32_t& vacio, int linea);

/// The open accounts in file order (_d_cuen): the headers of "info_c.cue", then the lines of
/// "cuentas.cue". Menu 40017.
void muestra_cuentas_disco(FILE* salida);
void recorre_info_disco(FILE* salida, archivo_datos& info);
void recorre_lineas_disco(FILE* salida, archivo_datos& lineas);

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
void revisa_cuentas(FILE* salida);
/// Its first part: both bucket tables read (the second copy's from the first when its file is
/// closed), each with its line.
void lee_cubetas(FILE* salida, archivos_cuentas& c, tablas_cubetas& t);
/// The rest: the buckets, accounts and lines of both copies in step, then both free lists.
void recorre_cuentas(FILE* salida, archivos_cuentas& c, const tablas_cubetas& t);

/// The bucket of an account number: the whole part of its remainder divided by 1000 (with the
/// sign of the number); -1 for a value that is no number.
int cubeta_de(double cuenta);

/// arin as the inventory views compute it from field 71 of the configuration.
long tamano_inventario();

/// The name of the station's inventory file, "<station>.jnv".
std::string archivo_inventario();

/// When the layout mark of an inventory record is not the current one: says so and waits for a
/// key, which is not kept. True when it said so.
bool avisa_version(FILE* salida, const inventario& v);

/// An inventory item's line in `formato` (name, cost, unit, number), with its line end.
void linea_item_inv(FILE* salida, const char* formato, const inventario& v);

/// The inventory in file order (_d_inv1). Menu 40006.
void muestra_inv_disco(FILE* salida);
void recorre_inv_disco(FILE* salida, archivo_datos& jnv);

/// The inventory tree of the open "<station>.jnv" from its root (_d_inv2).
void muestra_arbol_inv(FILE* salida, archivo_datos& jnv);
/// Menu 40007: opens the station's inventory and shows its tree, or says there is none.
void vista_arbol_inv(FILE* salida);

/// The recipes of the articles (_d_rec). Menu 40011.
void muestra_recetas(FILE* salida);
void recorre_recetas(FILE* salida, archivo_datos& art, archivo_datos& cost, archivo_datos& rela, archivo_datos& jnv);
// =============================================================================== sales, keys, folios

// ------------------------------------------------------------------------------- writing a record

/// enlace_valido against the file as it is now: a link past the size the file had when it was
/// opened measures it again (the point of sale goes on writing while vexo shows its files).
bool enlace_al_dia(archivo_datos& a, long desplazamiento, size_t largo);

/// abre_datos for a file the view cannot go without: one that cannot be opened is reported by
/// __critfopen with `fuente` and `linea`, and the program ends.
void abre_datos_critico(archivo_datos& a, const char* nombre, const char* fuente, int linea);

/// Writes the record `datos` (`largo` bytes) at `desplazamiento` in one write and flushes it to
/// the disk; the stream then stands after it. A record the system refuses is "Error al escribir"
/// (fatal, with the view's source name and `linea`): when only part of it went, `anterior` (the
/// record as it was read) is written back first, so the file never keeps half a record.
void escribe_registro(archivo_datos& a, long desplazamiento, const unsigned char* datos, const unsigned char* anterior,
                      size_t largo, int linea);

/// A number as text with `decimales` decimals (at most 15, none below 0), through fl_st; what
/// would not fit its 100 bytes in exponent form.
const char* texto_decimal(char (&buffer)[100], double valor, short decimales);

// ------------------------------------------------------------------------------- the editors

/// How a field is typed in and stored.
enum tipo_campo { CAMPO_TEXTO, CAMPO_U8, CAMPO_I16, CAMPO_I32, CAMPO_F64 };

/// One field that an editor asks for: its prompt (a printf format of the current value), its
/// place in the record, its kind, its width (texts) and the longest line lee_string takes for it.
struct campo_editable {
    const char* indicacion;
    size_t desplazamiento;
    tipo_campo tipo;
    size_t largo_texto;
    int largo_linea;
};

/// Asks for each field in turn: the prompt with the current value (no line end), then a line.
/// An empty line keeps the field; a number of the field's kind replaces it (an integer keeps the
/// low bits of the field's width); other text says so in one line and keeps the field. Works on
/// `registro` (`largo` bytes). False when the user cancelled a line: the record is then as it was.
bool edita_campos(FILE* salida, unsigned char* registro, size_t largo, const campo_editable* campos, size_t cuantos);

/// The whole text `t` as a decimal integer (blanks around it allowed) into `v`; false otherwise.
bool entero_de_texto(const char* t, long long& v);

/// True for the function keys F1 to F10, which open an editor.
inline bool es_tecla_edicion(int tecla)
{
    return tecla >= TECLA_F1 && tecla <= TECLA_F10;
}

// ------------------------------------------------------------------------------- the views

/// The sales accumulators as a tree (_d_cor1). Menu 40013.
void muestra_cortes_arbol(FILE* salida);
/// The walk from the root; returns the day total.
double recorre_cortes_arbol(FILE* salida, archivo_datos& ven, archivo_datos& art);

/// The accumulators in file order beside art.dta (_d_cor2), on the open files. Menu 40014.
void muestra_cortes_disco(FILE* salida, archivo_datos& ven, archivo_datos& art);
/// Menu 40014: opens "<station>.ven" and "art.dta" and shows them in file order.
void vista_cortes_disco(FILE* salida);

/// Asks for each field of an accumulator (`r`, as read and normalised); false when cancelled.
bool edita_acumula(FILE* salida, bytes_ven& r);

/// The paid tables of "mesper.dta". Menu 40026.
void muestra_mesas(FILE* salida);
void recorre_mesas(FILE* salida, archivo_datos& mesas);

/// Cancellations, returns and discounts of "cliente.dta", through lee_devolucion. Menu 40025.
void muestra_movimientos(FILE* salida);

/// The keyboard keys of "ff.ff" with their editor (_d_ff). Menu 40010.
void muestra_ff(FILE* salida);
void recorre_ff(FILE* salida, archivo_datos& ff, archivo_datos& art);

/// The programmed modifier boxes "<n>.caw" with their captions "<n>.caj" (_d_caj). Menu 40020.
void muestra_modificadores(FILE* salida);
/// One box's list (open) with its caption, its items checked against art.dta.
void muestra_lista_caja(FILE* salida, int n, const char* titulo, archivo_datos& caw, archivo_datos& art);

/// The boxes each article names in its slots (_d_caj). Menu 40021.
void muestra_cajas(FILE* salida);
/// The captions of boxes 0 to 999 ("Nueva/Ninguna", the first line of each "<n>.caj", "Sin Uso").
std::vector<std::string> titulos_cajas();
void recorre_cajas(FILE* salida, archivo_datos& art, const std::vector<std::string>& titulos);

/// The folio counters of the eight folio files, each editable with F1. Menu 40022.
void muestra_folios(FILE* salida);
/// The counters of one open folio file (`numerado`: fol_com.dta's form).
void recorre_folios(FILE* salida, archivo_datos& folios, bool numerado);

/// The users of "userqv.dta". Menu 40023.
void muestra_usuarios(FILE* salida);
void recorre_usuarios(FILE* salida, archivo_datos& usuarios);

/// Fills `resultado` (`tamano` bytes) with the path of the document the user picks among the
/// entries matching `patron`, or with an empty text.
void escoge_documento(const char* patron, char* resultado, size_t tamano);
/// The transfer documents of "TRANS", one at a time as the user picks them. Menu 40027.
void muestra_transacciones(FILE* salida);
/// One open document: its header and its lines.
void muestra_documento(FILE* salida, archivo_datos& documento);
/// The label of a movement's flags: "CANC", "DEVO", "DESC" or "????".
const char* etiqueta_movimiento(unsigned banderas);
/// One entry of "cliente.dta" as lee_devolucion gives it: a movement or a sale, its line.
void linea_movimiento(FILE* salida, const bytes_dev& r);
