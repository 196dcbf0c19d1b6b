// vexo: the keys of the sales keyboard in "ff.ff", in file order, each with its type, position,
// level, flags, co-ordinates and the name of the node of "art.dta" it is bound to; F1 to F10
// correct a key field by field and write it back where it was read.
#include "comun.h"
#include "datos.h"
#include "editor.h"
#include "enlaces_art.h"
#include "plataforma.h"
#include "recorridos.h"
#include "textos.h"
#include "vistas.h"

static const char FUENTE[] = "_d_ff";

/// Room for a node's name or the line that names a link that reads none.
enum { LARGO_LIGADO = 64 };

static const char* etiqueta_tecla(int16_t tipo)
{
    const int n = static_cast<int>(sizeof ETIQUETAS_TECLA / sizeof ETIQUETAS_TECLA[0]);
    return tipo >= 0 && tipo < n ? ETIQUETAS_TECLA[tipo] : TXT_TECLA_OTRA;
}

static char caracter_tecla(uint8_t scan_code)
{
    const size_t n = sizeof CARACTERES_TECLA - 1;
    return scan_code >= 1 && scan_code <= n ? CARACTERES_TECLA[scan_code - 1] : TECLA_SIN_CARACTER;
}

/// The name of the node a key of type 1, 4 or 5 is bound to; empty for the other types, and the
/// link itself when it reads no node.
static void nombre_ligado(archivo_datos& art, const tecla_ff& t, char (&nombre)[LARGO_LIGADO])
{
    char articulo[ART_LARGO_NOMBRE + 1];
    if (articulo_de_tecla(art, t, AL_DIA, articulo) == TECLA_ENLACE_MALO)
        snprintf(nombre, sizeof nombre, FMT_ENLACE_MALO, ARCH_ART, static_cast<long>(t.dira));
    else
        snprintf(nombre, sizeof nombre, "%s", articulo);
}

/// The key's fields asked for one by one; the key written back at `posicion` unless cancelled.
static void corrige_tecla(escritor& salida, archivo_datos& ff, long posicion, const bytes_ff& leida)
{
    static const campo_editable<FF_TAMANO> campos[] = {
        editable<campos_ff::tipo>(IND_TIPO),   editable<campos_ff::scan>(IND_SCAN), editable<campos_ff::flags>(IND_FLAGS),
        editable<campos_ff::nivel>(IND_NIVEL), editable<campos_ff::dira>(IND_DIRA), editable<campos_ff::x>(IND_X),
        editable<campos_ff::y>(IND_Y),
    };
    bytes_ff nueva = leida;
    if (!edita_campos(salida, nueva, campos))
        return;
    escribe_registro(ff, posicion, nueva.data(), leida.data(), nueva.size(), __LINE__);
}

void muestra_ff(escritor& salida)
{
    archivo_datos ff, art;
    if (!abre_datos(ff, ARCH_FF, FUENTE))
        return;
    abre_datos_critico(salida, art, ARCH_ART, FUENTE, __LINE__);
    recorre_ff(salida, ff, art);
}

void recorre_ff(escritor& salida, archivo_datos& ff, archivo_datos& art)
{
    bytes_ff r;
    recorre_en_orden(ff, r.data(), r.size(), __LINE__, [&](long posicion) -> int {
        const tecla_ff t = decodifica_tecla(r);
        char nombre[LARGO_LIGADO];
        nombre_ligado(art, t, nombre);
        salida.imprime(FMT_TECLA, etiqueta_tecla(t.tipo), t.scan_code, caracter_tecla(t.scan_code), t.nivel, t.flags,
                       t.coord_x, t.coord_y, nombre);
        const int tecla = pausa_registro(salida);
        if (es_tecla_edicion(tecla))
            corrige_tecla(salida, ff, posicion, r);
        return tecla;
    });
}
