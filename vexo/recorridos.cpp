// vexo: the walks of the views over the links of a data file, and the lines that say where a
// walk could not go on.
#include "recorridos.h"
#include "datos.h"
#include "plataforma.h"
#include "textos.h"

// Prints the lines for broken links and cycles and uses them to stop two walks: a chain, whose
// caller asks sigue_cadena before each record, and a tree, where recorre_niveles drives and
// reports through a local object.
void linea_enlace_malo(escritor& salida, const char* archivo, long desplazamiento)
{
    salida.imprime(FMT_ENLACE_MALO, archivo, desplazamiento);
    salida.caracter('\n');
}

void linea_ciclo(escritor& salida, const char* archivo, long visitados)
{
    salida.imprime(FMT_CICLO, archivo, visitados);
    salida.caracter('\n');
}

bool sigue_cadena(escritor& salida, cadena& c, long desplazamiento)
{
    if (!enlace_al_dia(*c.archivo, desplazamiento, c.largo, c.cabecera)) {
        linea_enlace_malo(salida, c.archivo->nombre, desplazamiento);
        return false;
    }
    // With three records and sound links, calls pass at counts 0, 1 and 2; the fourth stops, since
    // some record would repeat.
    if (c.visitados == registros_en(*c.archivo, c.largo, c.cabecera)) {
        linea_ciclo(salida, c.archivo->nombre, c.visitados);
        return false;
    }
    // Counted before the caller reads the record, so call once per record.
    ++c.visitados;
    return true;
}

void recorre_arbol_vista(escritor& salida, archivo_datos& a, size_t largo, bool sangra,
                         const std::function<nodo_visto(long, int)>& visita)
{
    struct lineas_vista {
        escritor& salida;
        archivo_datos& a;
        bool sangra;
        void enlace_malo(long desplazamiento, int sangria)
        {
            // Indentation grows by 2 per level: a bad link two levels below the root gets 4
            // spaces.
            if (sangra)
                salida.repite(' ', sangria);
            linea_enlace_malo(salida, a.nombre, desplazamiento);
        }
        void ciclo(long visitados) { linea_ciclo(salida, a.nombre, visitados); }
        // Required by recorre_niveles, though this view prints nothing when a level ends.
        void fin_de_nivel() {}
    };
    recorre_niveles(a, largo, AL_DIA, visita, lineas_vista{salida, a, sangra});
}
