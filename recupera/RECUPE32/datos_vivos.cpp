// recupera: QVCORE closed for a job on live data; the snapshots' removal.
#include "datos_vivos.h"
#include <cstdio>
#include <string>
#include <windows.h>
#include "consola.h"
#include "corre.h"
#include "estado.h"

// Gets QVCORE out of the way before live data is touched, asking the user first and then polling
// until its window is gone, and removes a snapshot's files afterwards.
static const char VERIFICAR[] = "Verificar";
static const char CIERRA_AVISO[] = "Para respaldar hay que cerrar QVCORE.\nAl salir de recupera se va a volver a abrir\n"
                                   "Presione cualquier tecla para continuar...\n";
static const char CIERRA_PREGUNTA[] = "¿ CERRAR QVCORE ?";
static const char ESPERANDO[] = "Esperando a que cierre QVCORE...\n";
static const char CLASE_QVCORE[] = "QvCoreWClass";

bool cierra_qvcore()
{
    // With no window found the flag stays unset, so leaving does not start a QVCORE that was not
    // running.
    if (qvcore_cerrado || !FindWindowA(CLASE_QVCORE, NULL))
        return true;
    fputs(CIERRA_AVISO, stdout);
    plat().tecla();
    if (!confirma(VERIFICAR, CIERRA_PREGUNTA))
        return false;
    sistema("QVCORE /U");
    // Checks about once a second, with no time limit.
    do {
        fputs(ESPERANDO, stdout);
        fflush(stdout);
        Sleep(1000);
    } while (FindWindowA(CLASE_QVCORE, NULL));
    qvcore_cerrado = true;
    return true;
}

bool con_qvcore_cerrado(fin_comando& fin)
{
    if (!cierra_qvcore()) {
        fin.anota = false;
        return false;
    }
    ir_a_instalacion();
    return true;
}

void borra_rec(const char* nombre)
{
    std::string copia, viva;
    nombres_rec(nombre, copia, viva);
    // Only the copy and its own journal go; the live name is not used.
    DeleteFileA(copia.c_str());
    DeleteFileA(ruta_diario(copia).c_str());
}
