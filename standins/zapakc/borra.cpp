// zapakc (stand-in): deleting members (-DELETE). Only the members named are deleted, never the
// whole archive for want of names; an archive left without members is removed.
#include "textos.h"
#include "zapakc_interno.h"

int borra(orden_zapakc& o)
{
    const std::string archivo = ruta_zip(o.archivo);
    std::vector<std::string> nombres, excluye;
    int codigo = expande_nombres(o, nombres, excluye);
    if (codigo)
        return codigo;
    zip_t* za = abre_zip(archivo, 0, codigo);
    if (!za)
        return codigo;
    const auto elegidas = nombres.empty() ? std::vector<fila>() : filas(za, o, nombres, excluye);
    if (elegidas.empty()) {
        zip_discard(za);
        escribe(txt::NADA_COINCIDE);
        return SALIDA_NADA_COINCIDE;
    }
    for (const fila& f : elegidas) {
        zip_delete(za, f.indice);
        escribe(txt::BORRANDO, f.nombre.c_str());
    }
    if (zip_close(za) != 0) {
        escribe(txt::NO_ESCRIBE, archivo.c_str(), zip_strerror(za));
        zip_discard(za);
        return SALIDA_ESCRITURA;
    }
    if (!existe_archivo(archivo))
        escribe(txt::ARCHIVO_VACIO);
    return 0;
}
