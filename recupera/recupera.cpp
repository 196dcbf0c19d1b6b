// recupera: the store technicians' maintenance console. See RECUPE32/arranque.cpp for the run.
#include "arranque.h"
#include "consola.h"
#include "ventana.h"

int main(int argc, char** argv)
{
    // The real console and system, with the main window shown between commands.
    static plataforma real = plataforma_windows;
    real.ventana = muestra_ventana;
    usa_plataforma(&real);
    return arranca_recupera(argc, argv);
}
