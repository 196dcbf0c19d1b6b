// vexo: the folio counters of the eight folio files, each file on its "Archivo" line; F1 on a
// counter asks for its new value and writes it at once in its place.
#include <cstring>
#include "comun.h"
#include "datos.h"
#include "editor.h"
#include "plataforma.h"
#include "recorridos.h"
#include "textos.h"
#include "vistas.h"

static const char FUENTE[] = "_d_fol";

/// The longest answer to "Nuevo folio: ".
enum { LARGO_LINEA_FOLIO = 100 };

/// Asks for the counter at `posicion` (as `leido` holds it) and writes the answer there: an
/// empty line is 0; text that is not a number, or a cancelled line, writes nothing.
static void corrige_folio(escritor& salida, archivo_datos& folios, long posicion, const bytes_folio& leido)
{
    salida.entrega();
    char linea[LARGO_LINEA_FOLIO + 1] = "";
    if (!plat().linea(IND_NUEVO_FOLIO, linea, LARGO_LINEA_FOLIO)) {
        salida.texto(TXT_EDICION_CANCELADA);
        return;
    }
    linea[LARGO_LINEA_FOLIO - 1] = '\0';
    long long valor = 0;
    if (linea[0] != '\0' && !entero_de_texto(linea, valor)) {
        salida.imprime(FMT_VALOR_NO_VALIDO, linea);
        return;
    }
    bytes_folio nuevo;
    pon_i32<0>(nuevo, static_cast<int32_t>(static_cast<uint32_t>(valor)));   // the low 32 bits
    escribe_registro(folios, posicion, nuevo.data(), leido.data(), nuevo.size(), __LINE__);
}

void recorre_folios(escritor& salida, archivo_datos& folios, bool numerado)
{
    bytes_folio r;
    int i = 0;
    recorre_en_orden(folios, r.data(), r.size(), __LINE__, [&](long posicion) -> int {
        const long valor = campo_i32<0>(r);
        if (numerado) {
            if (i == 0)
                salida.caracter('\n');
            salida.imprime(FMT_FOLIO_NUMERADO, i + 1, valor);
        } else {
            salida.imprime(FMT_FOLIO, valor);   // the first lands on the "Archivo" line
        }
        const int tecla = pausa_registro(salida);
        if (tecla == TECLA_F1)
            corrige_folio(salida, folios, posicion, r);
        ++i;
        return tecla;
    });
    if (i == 0)   // a file without counters still ends its "Archivo" line
        salida.caracter('\n');
}

void muestra_folios(escritor& salida)
{
    salida.texto(TXT_FOLIOS);
    for (const char* nombre : ARCHIVOS_FOLIO) {
        salida.imprime(FMT_ARCHIVO_FOLIO, nombre);
        archivo_datos folios;
        if (!abre_datos(folios, nombre, FUENTE)) {
            salida.texto(TXT_ERROR_AL_ABRIR);
            continue;
        }
        recorre_folios(salida, folios, strcmp(nombre, ARCH_FOLIO_NUMERADO) == 0);   // Esc ends this file only
    }
}
