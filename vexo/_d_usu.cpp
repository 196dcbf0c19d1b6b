// vexo: the users of "userqv.dta": number, public level, private rights, name and the letters
// of their flags (B deleted, P, h); deleted users only when deleted records are shown.
#include "comun.h"
#include "datos.h"
#include "estado.h"
#include "plataforma.h"
#include "recorridos.h"
#include "textos.h"
#include "vistas.h"

static const char FUENTE[] = "_d_usu";

void muestra_usuarios(escritor& salida)
{
    archivo_datos usuarios;
    if (!abre_lectura(usuarios, ARCH_USUARIOS, FUENTE))
        return;
    recorre_usuarios(salida, usuarios);
}

void recorre_usuarios(escritor& salida, archivo_datos& usuarios)
{
    salida.texto(TXT_USUARIOS);
    bytes_usuario r;
    recorre_en_orden(usuarios, r.data(), r.size(), __LINE__, [&](long) -> int {
        const int flags = campo_i16<USU_FLAGS>(r);
        if ((flags & USU_BORRADO) && !ver_borrados)
            return TECLA_NINGUNA;
        char nombre[USU_LARGO_NOMBRE + 1];
        campo_texto<USU_NOMBRE, USU_LARGO_NOMBRE>(r, nombre);
        salida.imprime(FMT_USUARIO, static_cast<long>(campo_i32<USU_NUMERO>(r)), campo_i16<USU_PUB>(r),
                       static_cast<long>(campo_i32<USU_PRIV>(r)), nombre, (flags & USU_BORRADO) ? 'B' : ' ',
                       (flags & USU_P) ? 'P' : ' ', (flags & USU_OCULTO) ? 'h' : ' ');
        return pausa_registro(salida);
    });
}
