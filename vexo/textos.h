// vexo: every text the user sees and every journal line, in one place. Windows-1252 (the sources
// are UTF-8, compiled to Windows-1252).
#pragma once

// ------------------------------------------------------------------------------- start-up
inline constexpr char TXT_USO[] = "\nError, Forma de uso : \n\t\t %s [Nombre]\n";
inline constexpr char TXT_SIN_CONFIG[] = "No se pudo abrir config.dta";
// Takes three strings, where FMT_ESTACION takes a string and two ints. Both use the widths 10, 3
// and 7, so a width changed in one has to change in the other for titles and values to stay in
// line.
inline constexpr char FMT_ESTACIONES_CABEZA[] = "%-10s %3s %7s\n";
inline constexpr char FMT_ESTACION[] = "%-10s %3i %7i\n";
inline constexpr char TXT_COL_NOMBRE[] = "nombre";
inline constexpr char TXT_COL_S[] = "/s";
inline constexpr char TXT_COL_COMPRA[] = "compraqv";
inline constexpr char FMT_BANNER[] = "Utileria que despliega los archivos de : %s (arin = %i)\n";
inline constexpr char FMT_VERSION[] = "Version %s\n";
inline constexpr char TXT_COMENTARIO_EXTENDIDO[] = "\n\tComentario extendido\n";

// ------------------------------------------------------------------------------- menu loop
inline constexpr char TITULO_VEXO[] = "VEXO";
// The opening mark lies outside ASCII: it is the single byte 0xBF in Windows-1252 but the two
// bytes 0xC2 0xBF in UTF-8, so this text shows correctly only if the compiler converts the source
// as described at the top.
inline constexpr char TXT_SEGURO_SALIR[] = "¿ Seguro quiere salir ?";
inline constexpr char TXT_FIN_VISTA[] = "\n\nFin, presione <ENTER>\n";
// In a Windows menu text the ampersand is not shown; it makes the letter after it, here D, the
// access key of the item.
inline constexpr char TXT_DEBUG[] = "&Debug";
inline constexpr char TXT_SIN_VENTANA[] = "No se pudo mostrar la ventana de vexo.\n";
// A command built into the Windows command interpreter, not a program of its own, so it has to be
// run through a shell.
inline constexpr char ORDEN_BORRA_PANTALLA[] = "cls";

// ------------------------------------------------------------------------------- journal "vexo.log"
inline constexpr char DIARIO_VEXO[] = "vexo.log";
inline constexpr char DIA_PARAMETROS[] = "Parametros incorrectos";
inline constexpr char DIA_ENTRANDO[] = "Entrando a VEXO";
inline constexpr char DIA_ERROR_CLAVE[] = "Error en clave";
inline constexpr char DIA_SALIR[] = "Salir";
inline constexpr char DIA_ARTICULOS_ARBOL[] = "Articulos arbol %i";
inline constexpr char DIA_ARTICULOS_DISCO[] = "Articulos disco %i";
// The four journal texts for inventory and sales cuts, tree or file, share one argument list: a
// string, then an int.
inline constexpr char DIA_INV_ARBOL[] = "Inv arbol %s %i";
inline constexpr char DIA_INV_ARCH[] = "Inv arch %s %i";
inline constexpr char DIA_RECETAS[] = "Recetas";
inline constexpr char DIA_CORTE_ARBOL[] = "Corte arbol %s %i";
inline constexpr char DIA_CORTE_ARCH[] = "Corte arch %s %i";
inline constexpr char DIA_VENTA_MESAS[] = "Venta mesas";
inline constexpr char DIA_CANCELACIONES[] = "Cancelaciones";
inline constexpr char DIA_CUENTAS_ARBOL[] = "Cuentas arbol";
inline constexpr char DIA_CUENTAS_ARCH[] = "Cuentas arch";
inline constexpr char DIA_MOD_PROGRAMADOS[] = "Modificadores programados";
inline constexpr char DIA_MOD_ASIGNADOS[] = "Modificadores asignados";
inline constexpr char DIA_FF[] = "Ff.ff";
inline constexpr char DIA_FOLIOS[] = "Folios";
inline constexpr char DIA_USUARIOS[] = "Usuarios";
inline constexpr char DIA_TRANSACCIONES[] = "Transacciones";
// Same words as DIA_ARTICULOS_ARBOL, but this one takes a string and that one an int. Exchanging
// them would make printf read a number as a pointer.
inline constexpr char DIA_VISTA_ARBOL_ART[] = "Articulos arbol %s";
inline constexpr char DIA_XML[] = "Articulos arbol xml";
inline constexpr char TXT_MODO_CLAVE[] = "Clave";
inline constexpr char TXT_MODO_DIR[] = "Dir";

// ------------------------------------------------------------------------------- fatal reports
inline constexpr char ERR_BUSCAR[] = "Error al buscar";
inline constexpr char ERR_LEER[] = "Error al leer";
inline constexpr char ERR_ESCRIBIR[] = "Error al escribir";
inline constexpr char ERR_MEMORIA[] = "Error de memoria";

// ------------------------------------------------------------------------------- every view
inline constexpr char FMT_ENLACES[] = "\t\t[%6li]      pad:%6li  her:%6li hij:%6li\n";
/// A link that reads no record of its file (negative but not -1, not at a record's start, or
/// past the end): the walk of that level ends with this line.
inline constexpr char FMT_ENLACE_MALO[] = "Enlace no valido a %s: %li";
/// More nodes visited than the file holds records: the links form a cycle; the walk ends.
inline constexpr char FMT_CICLO[] = "Enlaces en ciclo en %s: recorrido detenido tras %li nodos";

// ------------------------------------------------------------------------------- articles
inline constexpr char ARCH_ART[] = "art.dta";
inline constexpr char ARCH_COST[] = "cost.dta";
inline constexpr char TXT_ORDEN_ARCHIVO[] = "\n\nDesplegando articulos en orden del archivo\n\n";
inline constexpr char FMT_DISCO_DIV[] = "Div : %-20s %2i %i\n";
// The amount after the $ is a string, formatted beforehand; only the percentage is passed as a
// double. The doubled %% prints one percent sign, so 16 comes out as 16.00%. FMT_ARBOL_ART takes
// the same six arguments.
inline constexpr char FMT_DISCO_ART[] = "Art : %-20s costo : $%11s %s %.2lf%% %2i %i\n";
// Ends in a blank with no line end, so whatever is printed next continues on the same line.
// FMT_ARBOL_SIN_COSTO does the same.
inline constexpr char FMT_DISCO_ART_SIN_COSTO[] = "Art : %-20s ";
inline constexpr char TXT_NO_HAY_ARTICULOS[] = "No hay articulos\n";
inline constexpr char FMT_ARBOL_DIV[] = "%-20s %2i %i\n";
inline constexpr char FMT_ARBOL_ART[] = "%-20s $%11s %s %.2lf%% %2i %i\n";
// The last value is a double printed without decimals or exponent: 7501234567890 comes out digit
// for digit. A double holds whole numbers exactly up to 2^53, which covers every key of 15 digits.
inline constexpr char FMT_ARBOL_CLAVE[] = "%-20s\t%li\t%.0lf\n";
inline constexpr char FMT_ARBOL_SIN_COSTO[] = "%-20s ";

// The XML catalogue: element and attribute names, number formats.
inline constexpr char XML_CATALOGO[] = "catalogo";
// Element and attribute names are part of the catalogue's format, not just display text: XML names
// are case-sensitive and admit no blanks, and a program reading the catalogue looks them up by
// exact spelling.
inline constexpr char XML_DIV[] = "div";
inline constexpr char XML_ITEM[] = "item";
inline constexpr char XML_NOMBRE[] = "nombre";
inline constexpr char XML_CLAVE[] = "clave";
inline constexpr char XML_CLAVE_PUBLICA[] = "clave_publica";
inline constexpr char XML_PRECIO[] = "precio";
inline constexpr char XML_PORC_IMPUESTO[] = "porc_impuesto";
inline constexpr char FMT_XML_ENTERO[] = "%i";
inline constexpr char FMT_XML_CLAVE_PUBLICA[] = "%.0lf";
// Two decimals at all times: 12.5 becomes 12.50. The decimal sign follows the C locale in force,
// so a locale with a decimal comma would change the numbers in the XML.
inline constexpr char FMT_XML_IMPORTE[] = "%.2lf";
/// A note inside the catalogue (Mini-XML writes an element named so as a comment).
inline constexpr char FMT_XML_NOTA[] = "!-- %s --";

// ------------------------------------------------------------------------------- open accounts
inline constexpr char ARCH_HASH_CUE[] = "hash_c.cue";
// The account files come in pairs with one base name, ending in .cue and .cr; the checking texts
// further down compare the two members of a pair.
inline constexpr char ARCH_HASH_CR[] = "hash_c.cr";
inline constexpr char ARCH_INFO_CUE[] = "info_c.cue";
inline constexpr char ARCH_INFO_CR[] = "info_c.cr";
inline constexpr char ARCH_CUENTAS_CUE[] = "cuentas.cue";
inline constexpr char ARCH_CUENTAS_CR[] = "cuentas.cr";
// The b matters on Windows: in text mode the C library turns CR LF into LF and takes byte 0x1A as
// the end of the file, which would shift or cut binary records. With r a file that does not exist
// is not created.
inline constexpr char MODO_SOLO_LECTURA[] = "rb";

// The accounts in file order ("\nError al abrir archivo\n" is TXT_ERROR_ABRIR_ARCHIVO, below).
inline constexpr char TXT_INFO_EN_ORDEN[] = "\n\nDesplegando info_c en orden del archivo\n\n";
inline constexpr char FMT_VACIO[] = "Vacio : %10li\n\n";
// Ten arguments over two printed lines: long, double, long, int, four strings, two longs. The
// double has no precision, so it gets six decimals: 12 prints as 12.000000, already wider than the
// 5 asked for.
inline constexpr char FMT_INFO_DISCO[] =
    "[%6li]  %5lf  %li  %5i  %10s %10s\nTotal:$%10s Desc:$%10s Cuen : %5li Sig : %5li\n";
inline constexpr char FMT_CUENTAS_EN_ORDEN[] = "\n\nDesplegando cuentas en orden del archivo [%i]\n\n";
// Here as elsewhere %li needs a long, which on Windows has 32 bits even in a 64-bit program; a
// 64-bit value needs %lli instead.
inline constexpr char FMT_LINEA_DISCO[] = "[%6li] %8s %-25s $%10s %5s [%8li]\n";
inline constexpr char FMT_SUBENTRADA[] = "\t\t[%02i] - [%6li] %.3lf\n";

// The consistency walk of both copies.
inline constexpr char TXT_LEYENDO_HASH_CUE[] = "Leyendo hash_c.cue...\n";
inline constexpr char TXT_LEYENDO_HASH_CR[] = "Leyendo hash_c.cr...\n";
inline constexpr char TXT_NO_EXISTE_HASH_CR[] = "No existe hash_c.cr...\n";
inline constexpr char FMT_HASH_DIFERENTES[] = "Hash %i [%8li] [%8li] diferentes\n";
// The four longs go copy by copy, not field by field: dira and dir of the first, then dira and dir
// of the second.
inline constexpr char FMT_DIRA_DIFERENTES[] =
    "info1.dira [%8li] dir1 [%8li] info2.dira [%8li] dir2 [%8li] diferentes\n";
inline constexpr char FMT_LUGAR_EQUIVOCADO[] = "Info %lf esta en lugar equivocado\n";
// A precision point without digits counts as zero, so 7 prints as 7 here, while the %lf of
// FMT_LUGAR_EQUIVOCADO gives 7.000000.
inline constexpr char FMT_INCONSISTENCIA_INFO[] = "Inconsistencia en datos de info_cuentas_disco %.lf %.lf\n";
inline constexpr char FMT_DESPLEGANDO_CUENTA[] = "Desplegando cuenta %s $%12s [%8li] [%8li] FOL %li\n";
inline constexpr char FMT_CUEN_DIFERENTES[] = "cuen_ptr diferentes [%8li] [%8li]\n";
inline constexpr char FMT_LINEA_CUENTA_1[] = "[%7li] %-20s $%11s %9s dir[%7li] sig[%7li]\n";
// Differs from FMT_LINEA_CUENTA_1 only in its first character. Arguments and widths are the same,
// so the two lines can be compared column by column.
inline constexpr char FMT_LINEA_CUENTA_2[] = ">%7li] %-20s $%11s %9s dir[%7li] sig[%7li]\n";
inline constexpr char FMT_APUNTADOR_ART[] = "Apuntador a Art [%6li] -> '%s' != '%s'\n";
inline constexpr char TXT_INCONSISTENCIA_TOTALES[] = "Inconsistencia en totales\n";
inline constexpr char FMT_TOTALES_1[] = "Info1 = $%12s Total1 = $%12s\n";
inline constexpr char FMT_TOTALES_2[] = "Info2 = $%12s Total2 = $%12s\n";
inline constexpr char FMT_FIN_CUENTA[] = "Fin de cuenta [%8li] [%8li]\n\n";
inline constexpr char FMT_VACIO_INFO[] = "Recorriendo vacio info  [%8li] [%8li]\n";
inline constexpr char FMT_FIN_VACIO_INFO[] = "Fin vacio info [%8li] [%8li]\n\n";
inline constexpr char FMT_VACIO_CUENTAS[] = "Recorriendo vacio cuentas  [%8li] [%8li]\n";
inline constexpr char FMT_FIN_VACIO_CUENTAS[] = "Fin vacio cuentas [%8li] [%8li]\n\n";
inline constexpr char FMT_VACIO_DIFERENTES[] = "vacio diferentes [%8li] [%8li]\n";
// Two steps side by side, each a pair of longs: both values of step 1 come first, then both of
// step 2.
inline constexpr char FMT_PASO_VACIO[] = "1 - [%8li] -> [%8li]    2 - [%8li] -> [%8li]\n";
inline constexpr char FMT_INCONSISTENCIAS_CUE[] = "Inconsistencias en *.cue %i\n";
// The second blank before the count makes up for .cr being one letter shorter than .cue, so both
// counts start in the same column.
inline constexpr char FMT_INCONSISTENCIAS_CR[] = "Inconsistencias en *.cr  %i\n";

// ------------------------------------------------------------------------------- inventory, recipes
inline constexpr char FMT_ARCH_INVENTARIO[] = "%s.jnv";
inline constexpr char FMT_VERSION_EQUIVOCADA[] = "\nversion equivocada (%i)\n";
// Unlike FMT_INV_DISCO_DIV this has no line end, so more can follow on the line and the caller has
// to close it. The same holds for FMT_INV_ARBOL_ITEM and FMT_INV_ARBOL_DIV.
inline constexpr char FMT_INV_DISCO_ITEM[] = "Art: %-20s $%11s %-3s %li";
inline constexpr char FMT_INV_DISCO_DIV[] = "Div: %-20s \n";
inline constexpr char FMT_INV_ARBOL_ITEM[] = "%-20s $%11s %-3s %li";
inline constexpr char FMT_INV_ARBOL_DIV[] = "%-20s \n";
inline constexpr char TXT_NO_HAY_INVENTARIOS[] = "No hay inventarios\n";

inline constexpr char ARCH_RELA[] = "rela.dta";
inline constexpr char TXT_NO_SE_PUEDEN_ABRIR[] = "No se pueden abrir archivos\n";
inline constexpr char FMT_RECETA_DE[] = "receta de : [%li] %-20s - %.3lf\n";
inline constexpr char FMT_NO_HAY_RECETA[] = "\tError NO HAY receta de %s.\n";
inline constexpr char TXT_APUNTADOR_MENOS_1[] = "\tError apuntador a -1\n";
// Positions are filled with zeros to six characters, sign included: 42 prints as 000042 and -1 as
// -00001.
inline constexpr char FMT_RECETA_INV[] = "\t[%06li] Inv: %11s(%i)$%10.2lf %-20s [%06li]\n";
// The run of blanks takes the place of the (%i)$%10.2lf and blank in FMT_RECETA_INV. With a
// one-digit number that part is 3 + 1 + 10 + 1 = 15 characters, which keeps the names of both
// kinds of line in one column.
inline constexpr char FMT_RECETA_ART[] = "\t[%06li] Art: %11s               %-20s [%06li]\n";
inline constexpr char TXT_FIN_RECETA[] = "\tFin de receta\n";
// =============================================================================== sales, keys, folios
// ------------------------------------------------------------------------------- editors
/// An answer that is not a number of the field: the field keeps its value.
inline constexpr char FMT_VALOR_NO_VALIDO[] = "Valor no valido: \"%s\", queda el anterior\n";
/// The editor left with Esc: the record on disk is not touched.
inline constexpr char TXT_EDICION_CANCELADA[] = "Edicion cancelada: no se escribio nada\n";

// ------------------------------------------------------------------------------- sales
inline constexpr char FMT_ARCH_VEN[] = "%s.ven";
inline constexpr char DIA_CORTES_ARBOL[] = "Cortes arbol %s %s ";
inline constexpr char TXT_ERROR_ABRIR_ARCHIVOS[] = "\nError al abrir archivos\n";
inline constexpr char TXT_ERROR_ABRIR_ARCHIVO[] = "\nError al abrir archivo\n";
inline constexpr char FMT_NOMBRES_DISTINTOS[] = "\n\t [%6li] acumula(%s) != de art(%s)\n";
/// The accumulator's node lies past the end of art.dta.
inline constexpr char FMT_SIN_ARTICULO[] = "\n\t [%6li] acumula(%s) sin articulo en art.dta\n";
inline constexpr char FMT_DIARIO[] = "Diario: %-20s %11s $%11s\n";
// FMT_ENLACES with an int added at the end for term; keep the common part equal so that the links
// look the same in all views.
inline constexpr char FMT_ENLACES_TERM[] = "\t\t[%6li]      pad:%6li  her:%6li hij:%6li term = %i\n";
inline constexpr char TXT_EDITA_DIARIO[] = "\tDiario\n";
inline constexpr char FMT_TOTAL_DIARIO[] = "Diario    = %1.0lf\n";
inline constexpr char TXT_DIARIO_SIN_FIN[] = "Diario No llego al fin !\n";
inline constexpr char TXT_ARTICULOS_SIN_FIN[] = "Articulos No llego al fin !\n";
// Each IND_ text with a conversion shows a value after its label, and the conversion must match
// the type passed: %li a long, %i an int, %lf a double, %s a string.
inline constexpr char IND_NOMA[] = "noma = %-20s";
inline constexpr char IND_APAD[] = "apad = %li";
inline constexpr char IND_AHER[] = "aher = %li";
inline constexpr char IND_AHIJ[] = "ahij = %li";
inline constexpr char IND_TERM[] = "term = %i";
inline constexpr char IND_PREC[] = "prec = %lf";
inline constexpr char IND_CANT[] = "cant = %lf";

inline constexpr char ARCH_MESPER[] = "mesper.dta";
inline constexpr char TXT_MESAS[] = "\n\nDesplegando mesas pagadas del archivo mesper.dta\n\n";
inline constexpr char FMT_MESA[] = "[%8li] %8.0lf %3i %5i $%13s\n";

inline constexpr char ARCH_CLIENTE[] = "cliente.dta";
inline constexpr char TXT_ERROR_AL_ABRIR[] = "\t Error al abrir\n";
// Six strings, in the order of the titles below. In %-20.20s the first 20 pads and the second
// cuts, so a long article name cannot move the columns after it; %-30s only pads, and a longer
// text pushes the rest to the right.
inline constexpr char FMT_MOV_CABEZA[] = "%-30s %-20.20s %10s $%10s %s\n%s\n";
inline constexpr char TXT_MOV_VENDEDOR[] = "VENDEDOR";
inline constexpr char TXT_MOV_ARTICULO[] = "ARTICULO";
inline constexpr char TXT_MOV_CANT[] = "CANT";
inline constexpr char TXT_MOV_PREC[] = "PREC";
inline constexpr char TXT_MOV_MESA[] = "MESA";
inline constexpr char TXT_MOV_CONCEPTO[] = "CONCEPTO";
// The part before the article is as wide as the %-30s and blank of FMT_MOV_CABEZA: 4 + 1 + 4 + 1 +
// 5 + 1 + 5 characters plus 10 blanks make 31. The columns line up while the numbers fit their
// widths; 100.00 in the %5.2lf already moves them by one.
inline constexpr char FMT_MOVIMIENTO[] = "%4li %4li %5.5s %5.2lf          %-20.20s %10s $%10s %.0lf\n%s\n";
// Laid out like FMT_MOV_CABEZA, but the fifth argument is a double here and a string there, so the
// two formats cannot share one argument list.
inline constexpr char FMT_VENTA[] = "%-30s %-20.20s %10s $%10s %.0lf\n%s\n";
inline constexpr char TXT_MOV_CANC[] = "CANC";
inline constexpr char TXT_MOV_DEVO[] = "DEVO";
inline constexpr char TXT_MOV_DESC[] = "DESC";
inline constexpr char TXT_MOV_OTRO[] = "????";

// ------------------------------------------------------------------------------- keyboard
inline constexpr char ARCH_FF[] = "ff.ff";
inline constexpr char FMT_TECLA[] = "%-3s Tecla[%3i] : %c, nivel : %2i, flags : %2i, (%i,%i) %s\n";
/// Labels of the key types 0 to 5, and of any other value.
inline constexpr const char* ETIQUETAS_TECLA[] = {"***", "Art", "Clr", "Tll", "Cat", "CtD"};
// Three characters, like the labels in ETIQUETAS_TECLA, so it fills the %-3s of FMT_TECLA exactly.
inline constexpr char TXT_TECLA_OTRA[] = "???";
/// The character of scan codes 1 to 63; any other code shows as TECLA_SIN_CARACTER.
inline constexpr char CARACTERES_TECLA[] = "1234567890     QWERTYUIOP[]  ASDFGHJKL;'`  \\ZXCVBNM,./         ";
// A single char, not a string: it suits the %c of FMT_TECLA and cannot be passed to a %s.
inline constexpr char TECLA_SIN_CARACTER = '?';
inline constexpr char IND_TIPO[] = "tipo = %i";
inline constexpr char IND_SCAN[] = "scan_code = %i";
inline constexpr char IND_FLAGS[] = "flags = %i";
inline constexpr char IND_NIVEL[] = "nivel = %i";
inline constexpr char IND_DIRA[] = "dira = %i";
inline constexpr char IND_X[] = "coord x.  = %i";
inline constexpr char IND_Y[] = "coord y.  = %i";

// ------------------------------------------------------------------------------- modifier boxes
inline constexpr char FMT_ARCH_CAW[] = "%i.caw";
// The file name is just the number, without zeros in front: 7 gives 7.caj, and 7.caw with
// FMT_ARCH_CAW.
inline constexpr char FMT_ARCH_CAJ[] = "%i.caj";
inline constexpr char TXT_MODIFICADORES[] = "\n\nDesplegando modificadores\n\n";
inline constexpr char FMT_CAJA[] = "[%02i] %s items : %i, color : %i, [%i,%i]\n";
inline constexpr char FMT_CAJA_DIVISION[] = "\tAsociado a division con clave interna %li\n";
inline constexpr char FMT_ITEM[] = "%-40s [%06li] %.3lf %.3lf\n";
inline constexpr char FMT_ITEM_DISTINTO[] = "\t'%s' != '%s'\n";
inline constexpr char FMT_NO_SE_PUDO_ABRIR[] = "No se pudo abrir %s\n";
/// A list that ends before its header or before the items it announces.
inline constexpr char FMT_LISTA_INCOMPLETA[] = "\tLista %s incompleta\n";
inline constexpr char TXT_CAJAS[] = "\n\nDesplegando cajas descriptivas del archivo\n\n";
inline constexpr char FMT_CAJAS_NODO[] = "[%8li]  %-20s\n";
inline constexpr char FMT_CAJAS_RANURA[] = "\t[%i] %3i - %s\n";
inline constexpr char TXT_CAJA_NINGUNA[] = "Nueva/Ninguna";
inline constexpr char TXT_CAJA_SIN_USO[] = "Sin Uso";
/// A slot of value 0 names no box.
inline constexpr char TXT_CAJA_NO_VALIDA[] = "No valida";

// ------------------------------------------------------------------------------- folios
inline constexpr const char* ARCHIVOS_FOLIO[] = {"fol.dta",     "fol_cor.dta", "fol_ini.dta", "fol_inip.dta",
                                                 "fol_not.dta", "fol_tot.dta", "fol_fac.dta", "fol_com.dta"};
/// The one folio file shown with its counters numbered.
inline constexpr char ARCH_FOLIO_NUMERADO[] = "fol_com.dta";
inline constexpr char TXT_FOLIOS[] = "\n\nDesplegando folios \n\n";
// Leaves the line open after the colon, so a number printed next with FMT_FOLIO lands beside the
// name. The longest name in ARCHIVOS_FOLIO, fol_inip.dta, has 12 characters and fits the 15.
inline constexpr char FMT_ARCHIVO_FOLIO[] = "Archivo %-15s : ";
inline constexpr char FMT_FOLIO[] = "%li\n";
inline constexpr char FMT_FOLIO_NUMERADO[] = "\t\t[%i] %li\n";
inline constexpr char IND_NUEVO_FOLIO[] = "Nuevo folio: ";

// ------------------------------------------------------------------------------- users
inline constexpr char ARCH_USUARIOS[] = "userqv.dta";
inline constexpr char TXT_USUARIOS[] = "\n\nDesplegando usuarios\n\n";
// The three values in parentheses are printed as characters; a zero there writes a zero byte, not
// an empty place.
inline constexpr char FMT_USUARIO[] = "[%li],PUB=%i,PRIV=%li,%s (%c%c%c)\n";

// ------------------------------------------------------------------------------- transfer documents
inline constexpr char PATRON_DOCUMENTOS[] = "TRANS\\*.TRN";
inline constexpr char TXT_ESCOJA_DOCUMENTO[] = "Escoja documento";
// Labels are found by position, so the order is part of the meaning: 0 is TIPO_ENTRADA, 6 is
// TIPO_CORTE, 16 is TIPO_INVFIS. A label inserted in the middle would rename all types after it.
// Valid indexes run from 0 to 17, and a number read from a document has to be checked against that
// before use.
inline constexpr const char* ETIQUETAS_TRN[] = {
    "TIPO_ENTRADA",    "TIPO_TRANSFERENCIA", "TIPO_MERMA",       "TIPO_AJUSTE",      "TIPO_ENTRADAACUM",
    "TIPO_MERMAACUM",  "TIPO_CORTE",         "TIPO_SALIDA_",     "TIPO_CIERRE",      "TIPO_TRANSF_ENT",
    "TIPO_TRANSF_SAL", "TIPO_ENTRADADIR",    "TIPO_EXPMP",       "TIPO_ORDENPROD",   "TIPO_ORDENCOMPRA",
    "TIPO_DEVOLUCION", "TIPO_INVFIS",        ""};
// Ten arguments: a string, two longs, five ints for date and time, two ints for the branches. Date
// and time parts get a leading zero, as in 05/03/24 09:07; the width is a minimum, so a year
// passed as 2024 prints in full.
inline constexpr char FMT_TRN_CABEZA[] = "%s %li\t[%li]\n%02i/%02i/%02i %02i:%02i\nSucursales: %i -> %i\n";
inline constexpr char FMT_TRN_IMPORTES[] = "Subtotal: %.2lf\nImpuesto: %.2lf\nImpuesto esp: %.2lf\nTotal: %.2lf\n";
inline constexpr char FMT_TRN_DESCUENTO[] = "Desc %%: %.2lf\nDesc cant: %.2lf\n";
// Opens a line that FMT_INVFIS_CONTEO continues, one blank and one number per call; neither ends
// it, so a line end must be printed after the last count.
inline constexpr char FMT_INVFIS[] = "[%6li] %5.2lf =";
inline constexpr char FMT_INVFIS_CONTEO[] = " %5.2lf";
// In I%%%5.2lf the first two signs print one percent sign and the third starts the conversion: 16
// gives I%16.00.
inline constexpr char FMT_RENGLON[] = "[%6li] %5.2lf%3s P$%5.2lf I%%%5.2lf D$%5.2lf\n";
/// A document shorter than its header.
inline constexpr char FMT_TRN_SIN_CABEZA[] = "%s: el documento no tiene encabezado completo\n";
/// A header that announces more lines than the file holds.
inline constexpr char FMT_TRN_FALTAN[] = "Faltan %li de %li renglones\n";

// ------------------------------------------------------------------------------- export (/E)
inline constexpr char DIA_EXPORTA[] = "Exporta CSV";
inline constexpr char CARPETA_EXPORTA[] = "exporta";
// PATRON_DOCUMENTOS spells this folder again inside its search pattern; renaming one without the
// other would make the view and the export look in different places.
inline constexpr char CARPETA_DOCUMENTOS[] = "TRANS";
// No line end here: the three texts below start with a comma so that they can be added to the same
// line, as in "3 registros, 1 con errores". The line end has to be printed after the last of them.
inline constexpr char FMT_EXPORTADO[] = "%s -> %s: %li registros";
inline constexpr char FMT_EXPORTADO_ERRORES[] = ", %li con errores";
inline constexpr char FMT_EXPORTADO_FALTANTES[] = ", faltan %li registros que anuncia el archivo";
inline constexpr char FMT_EXPORTADO_SOBRANTE[] = ", %li bytes al final sin exportar";
inline constexpr char FMT_NO_SE_PUDO_ESCRIBIR[] = "No se pudo escribir %s\n";
inline constexpr char TXT_NADA_QUE_EXPORTAR[] = "No hay archivos que exportar\n";
// The column "errores": what the views point out about a record, on one line.
inline constexpr char TXT_CSV_APUNTADOR_MENOS_1[] = "apuntador a -1";
// The words of FMT_VERSION_EQUIVOCADA without its line ends. A line break inside a field would
// make tabla_csv::texto quote it and spread one row over several lines.
inline constexpr char FMT_CSV_VERSION[] = "version equivocada (%i)";
inline constexpr char FMT_CSV_SIN_ARTICULO[] = "acumula(%s) sin articulo en art.dta";
// Takes only the two names; FMT_NOMBRES_DISTINTOS wants a long before them, so the arguments
// cannot be passed on unchanged.
inline constexpr char FMT_CSV_NOMBRES_DISTINTOS[] = "acumula(%s) != de art(%s)";
// The single quotes do not make tabla_csv::texto quote the field; only a comma, a double quote or
// a line break inside one of the names does.
inline constexpr char FMT_CSV_ITEM_DISTINTO[] = "'%s' != '%s'";
