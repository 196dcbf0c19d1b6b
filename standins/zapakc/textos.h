// zapakc (stand-in): every text the program writes (Windows-1252 when compiled).
#pragma once

namespace txt {
// This text and the others with a % conversion are printf formats: the number, order and type of
// the conversions must match the arguments of the call, because a mismatch can print rubbish or
// crash at run time.
constexpr char PALABRA_DESCONOCIDA[] = "ZAPAKC: opción desconocida o valor no válido: %s\n";
constexpr char NO_DISPONIBLE[] = "ZAPAKC: esta versión no puede atender la opción %s "
                                 "(discos en serie, etiquetas de volumen, impresión y autenticidad no están disponibles)\n";
constexpr char FECHA_MALA[] = "ZAPAKC: fecha no válida en %s (use mmddaa, mmddaaaa o mm-dd-aaaa)\n";
// main writes this with fputs, not as a format, so a conversion added here would be printed as it
// stands.
constexpr char SIN_ARCHIVO[] = "ZAPAKC: falta el nombre del archivo ZIP\n";
constexpr char NO_EXISTE_ZIP[] = "ZAPAKC: no se encuentra el archivo ZIP %s\n";
constexpr char NO_ES_ZIP[] = "ZAPAKC: %s no es un archivo ZIP o está dañado (%s)\n";
constexpr char LISTA_ILEGIBLE[] = "ZAPAKC: no se puede leer el archivo de lista %s\n";
constexpr char ARCHIVO_ILEGIBLE[] = "ZAPAKC: no se puede leer %s; el archivo ZIP no se modificó\n";
constexpr char OMITE_ILEGIBLE[] = "ZAPAKC: no se puede leer %s; no se guarda\n";
constexpr char OMITE_DIRECTORIO[] = "ZAPAKC: no se puede leer el directorio %s; no se guarda nada de él\n";
constexpr char NO_ENCONTRADO[] = "ZAPAKC: aviso: ningún archivo coincide con %s\n";
constexpr char NADA_COINCIDE[] = "ZAPAKC: ningún archivo coincide; no se hizo nada\n";
constexpr char AL_DIA[] = "ZAPAKC: los archivos ya están al día en %s\n";
// The first %s is the name already taken and the second the one left out; both are strings, so
// swapping them compiles and names the wrong file.
constexpr char REPETIDO[] = "ZAPAKC: aviso: %s ya se toma de otro lugar; se omite %s\n";
constexpr char NO_ESCRIBE[] = "ZAPAKC: no se pudo escribir %s (%s); el archivo anterior queda intacto\n";
constexpr char NO_MUEVE[] = "ZAPAKC: aviso: no se pudo borrar %s después de guardarlo\n";
constexpr char CAMBIO_NO_MUEVE[] = "ZAPAKC: aviso: %s cambió mientras se guardaba; no se borra\n";
constexpr char DIR_TEMPORAL[] = "ZAPAKC: no existe el directorio temporal %s\n";
constexpr char AGREGANDO[] = "  Agregando: %s\n";
constexpr char REEMPLAZANDO[] = "Reemplazando: %s\n";
constexpr char BORRANDO[] = "   Borrando: %s\n";
constexpr char EXTRAYENDO[] = "  Extrayendo: %s\n";
constexpr char CREANDO[] = "      Creando: %s\n";
constexpr char YA_EXISTE[] = "ZAPAKC: aviso: %s ya existe y no se sobrescribe (use /o para sobrescribir)\n";
constexpr char INSEGURO[] = "ZAPAKC: %s lleva una ruta fuera del directorio de destino; no se extrae\n";
constexpr char NO_CREA[] = "ZAPAKC: no se pudo crear %s\n";
// The name is padded to 50 columns so that the results line up with those of PROBANDO_MAL; a
// longer name is not cut and pushes its result to the right.
constexpr char PROBANDO_BIEN[] = "   Probando: %-50s BIEN\n";
constexpr char PROBANDO_MAL[] = "   Probando: %-50s ERROR (%s)\n";
constexpr char CAUSA_CLAVE[] = "contraseña";   // the cause in PROBANDO_MAL
constexpr char CAUSA_DATOS[] = "datos";
constexpr char PRUEBA_BIEN[] = "ZAPAKC: no se encontraron errores en %s\n";
constexpr char PRUEBA_MAL[] = "ZAPAKC: %s tiene errores\n";
constexpr char CLAVE_MALA[] = "ZAPAKC: contraseña incorrecta para %s\n";
constexpr char FALTA_CLAVE[] = "ZAPAKC: %s está cifrado; dé la contraseña con /s\n";
constexpr char DANADO[] = "ZAPAKC: %s está dañado (%s)\n";
// No line feed at the end, so that the answer is typed on the same line as the prompt.
constexpr char PIDE_CLAVE[] = "Contraseña: ";
constexpr char CONFIRMA_CLAVE[] = "Repita la contraseña: ";
constexpr char CLAVE_VACIA[] = "ZAPAKC: no se dio contraseña; no se hizo nada\n";
constexpr char CLAVES_DISTINTAS[] = "ZAPAKC: las contraseñas no coinciden; no se hizo nada\n";
constexpr char PIDE_COMENTARIO[] = "Comentario para %s: ";
constexpr char PIDE_COMENTARIO_ZIP[] = "Comentario del archivo ZIP: ";
constexpr char MAS[] = "-- Más --";
// Nine blanks for the nine characters of MAS: the first \r goes back to the start of the line, the
// second lets the next text begin there. A longer MAS needs as many more blanks, or its tail stays
// on the screen.
constexpr char BORRA_MAS[] = "\r         \r";   // blanks over MAS
constexpr char LISTA_ESCRITA[] = "ZAPAKC: %d nombres escritos en %s\n";
constexpr char ARCHIVO_VACIO[] = "ZAPAKC: el archivo ZIP quedó sin miembros y se borró\n";

// The dashes give the column widths (9, 6, 10, 5, 10, 5, 7) that VISTA_LINEA and VISTA_PIE keep,
// with two blanks between columns; change the three together.
constexpr char VISTA_CABECERA[] =
    "Archivo: %s\n\n"
    " Longitud  Método  Comprimido  Razón  Fecha       Hora   Cifrado  Nombre\n"
    "---------  ------  ----------  -----  ----------  -----  -------  ------\n";
constexpr char VISTA_LINEA[] = "%9llu  %-6s  %10llu  %4d%%  %s  %s  %-7s  %s\n";
// The method has no total, so ten blanks bridge it: two, its six columns and two more.
constexpr char VISTA_PIE[] =
    "---------          ----------  -----                              ------\n"
    "%9llu          %10llu  %4d%%                              %d miembros\n";
constexpr char METODO_GUARDADO[] = "Stored";
constexpr char METODO_DEFLATE[] = "Defl";
constexpr char CIFRADO_SI[] = "si";
constexpr char CIFRADO_NO[] = "no";
constexpr char BREVE_LINEA[] = "%9llu  %s  %s  %s\n";
// %08X keeps leading zeros, so 1A2B prints as 00001A2B. The last two %s touch because the comment
// brings its own separator, or is empty.
constexpr char DETALLE_LINEA[] = "    CRC-32 %08X  atributos %s%s\n";
constexpr char DETALLE_COMENTARIO[] = "  comentario: ";   // the last %s of DETALLE_LINEA

constexpr char LICENCIA[] =
    "ZAPAKC (sustituto de demostración)\n"
    "Archivador ZIP para pruebas del sistema de mantenimiento; no se distribuye a las tiendas.\n"
    "Usa libzip (licencia BSD de 3 cláusulas) y zlib (licencia zlib).\n";
}
