// vexo: the walks of the views over the links of a data file, and the lines that say where a
// walk could not go on.
#include "recorridos.h"
#include <vector>
#include "datos.h"
#include "plataforma.h"
#include "textos.h"

void linea_enlace_malo(FILE* salida, const char* archivo, long desplazamiento)
{
    fprintf(salida, FMT_ENLACE_MALO, archivo, desplazamiento);
    fputc('\n', salida);
}

void linea_ciclo(FILE* salida, const char* archivo, long visitados)
{
    fprintf(salida, FMT_CICLO, archivo, visitados);
    fputc('\n', salida);
}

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

bool sigue_cadena(FILE* salida, cadena& c, long desplazamiento)
{
    if (!enlace_al_dia(*c.archivo, desplazamiento, c.largo, c.cabecera)) {
        linea_enlace_malo(salida, c.archivo->nombre, desplazamiento);
        return false;
    }
    if (c.visitados == registros_en(*c.archivo, c.largo, c.cabecera)) {
        linea_ciclo(salida, c.archivo->nombre, c.visitados);
        return false;
    }
    ++c.visitados;
    return true;
}

struct nivel_arbol {
    long desplazamiento;
    int sangria;
    int ultima_tecla;
};

/// Indentation before a line of a tree.
static void sangria(FILE* salida, int n)
{
    fprintf(salida, "%*s", n, "");
}

static void sangria(escritor& salida, int n)
{
    salida.repite(' ', n);
}

template <typename S>
static void recorre_arbol_en(S& salida, archivo_datos& a, size_t largo, bool sangra,
                             const std::function<nodo_visto(long, int)>& visita)
{
    long visitados = 0;
    std::vector<nivel_arbol> niveles = {{0, 0, 0}};
    while (!niveles.empty()) {
        nivel_arbol& n = niveles.back();
        if (n.desplazamiento == -1 || n.ultima_tecla == TECLA_ESC) {
            niveles.pop_back();
            continue;
        }
        if (!enlace_al_dia(a, n.desplazamiento, largo)) {
            if (sangra)
                sangria(salida, n.sangria);
            linea_enlace_malo(salida, a.nombre, n.desplazamiento);
            niveles.pop_back();
            continue;
        }
        if (visitados >= registros_en(a, largo)) {   // the file as it is now
            linea_ciclo(salida, a.nombre, visitados);
            return;
        }
        ++visitados;
        const int sangria = n.sangria;
        const nodo_visto v = visita(n.desplazamiento, sangria);
        n.desplazamiento = v.her;
        if (v.tecla_leida)
            n.ultima_tecla = v.tecla;
        if (v.tecla_leida && v.tecla != TECLA_ESC && v.hijos != -1)
            niveles.push_back({v.hijos, sangria + 2, 0});   // n is not used past this point
    }
}

void recorre_arbol_vista(FILE* salida, archivo_datos& a, size_t largo, bool sangra,
                         const std::function<nodo_visto(long, int)>& visita)
{
    FILE* s = salida;
    recorre_arbol_en(s, a, largo, sangra, visita);
}

void recorre_arbol_vista(escritor& salida, archivo_datos& a, size_t largo, bool sangra,
                         const std::function<nodo_visto(long, int)>& visita)
{
    recorre_arbol_en(salida, a, largo, sangra, visita);
}
