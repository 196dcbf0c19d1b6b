// instantaneas: the two database snapshots of the data package, alone, in the current
// installation; prints their time (a part of bench/paquete_datos_bench.py, never a test). With
// /conserva the snapshots stay, for the archiver's lines timed after it.
#include <chrono>
#include <cstdio>
#include <windows.h>
#include "falla.h"
#include "paquetes.h"
#include "qvdb.h"

int main(int argc, char** argv)
{
    const bool conserva = argc > 1 && _stricmp(argv[1], "/conserva") == 0;
    const auto inicio = std::chrono::steady_clock::now();
    try {
        respalda_rec("qvcore.dta");
        respalda_rec("qvdomi.dta");
    } catch (const falla_fatal& f) {
        fprintf(stderr, "%s\n", f.mensaje.c_str());
        return 1;
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    if (!conserva) {
        borra_rec("qvdomi.dta");
        borra_rec("qvcore.dta");
    }
    printf("%.3f\n", s);
    return 0;
}
