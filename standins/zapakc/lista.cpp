// zapakc (stand-in): writing a list file (-LISTFILE=). The list holds the members of the archive
// named, or, when the first name is no archive, the files on disk that the names stand for, one
// name per line.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include "fuentes.h"
#include "textos.h"
#include "zapakc_interno.h"

// Collects every line in memory before opening the list file, so a run that finds nothing leaves
// an existing list untouched. If the first name opens as a zip, the lines are its matching
// members; otherwise, even when the file exists but will not open, the names go to a disk search.
// Exclusions are expanded first for both paths, and a nonzero code from any expansion ends the
// run.
int lista(orden_zapakc& o)
{
    std::vector<std::string> lineas;
    std::vector<std::string> nombres, excluye;
    int codigo = expande_listas(o.excluye, excluye);
    if (codigo)
        return codigo;
    zip_t* za = nullptr;
    if (!o.archivo.empty() && existe_archivo(ruta_zip(o.archivo))) {
        zip_error_t e;
        zip_error_init(&e);
        zip_source_t* s = fuente_zip(ruta_zip(o.archivo), "", &e);
        za = s ? zip_open_from_source(s, ZIP_RDONLY, &e) : nullptr;
        // A successful open hands the source over to the archive; after a failed one it still
        // belongs here.
        if (!za && s)
            zip_source_free(s);
        zip_error_fini(&e);
    }
    if (za) {
        if ((codigo = expande_listas(o.nombres, nombres))) {
            zip_discard(za);
            return codigo;
        }
        for (const fila& f : filas(za, o, nombres, excluye))
            lineas.push_back(con_barras_invertidas(f.nombre));
        zip_discard(za);
    } else {
        // The first word was no archive, so it goes back in front as an ordinary name.
        std::vector<std::string> dados = o.nombres;
        if (!o.archivo.empty())
            dados.insert(dados.begin(), o.archivo);
        if ((codigo = expande_listas(dados, nombres)))
            return codigo;
        busqueda b = {o, excluye, "", {}, 0};
        for (const std::string& n : nombres)
            busca(b, n);
        for (const hallado& h : b.hallados)
            lineas.push_back(h.ruta);
    }
    if (lineas.empty()) {
        escribe(txt::NADA_COINCIDE);
        return SALIDA_NADA_COINCIDE;
    }
    FILE* f = fopen(o.archivo_lista.c_str(), "w");
    bool bien = f != nullptr;
    for (size_t i = 0; bien && i < lineas.size(); ++i)
        bien = fprintf(f, "%s\n", lineas[i].c_str()) > 0;
    // fclose comes first in the test so that it runs even after a failed write; buffered text may
    // only fail here.
    if (f)
        bien = fclose(f) == 0 && bien;
    if (!bien) {
        escribe(txt::NO_ESCRIBE, o.archivo_lista.c_str(), strerror(errno));
        return SALIDA_ESCRITURA;
    }
    escribe(txt::LISTA_ESCRITA, static_cast<int>(lineas.size()), o.archivo_lista.c_str());
    return 0;
}
