// instantaneas: the two database snapshots of the data package, alone, in the current
// installation; prints their time (a part of bench/paquete_datos_bench.py, never a test).
// With "deja" the snapshots stay for the archiver line that packs them; "borra" only removes them.
#include <chrono>
#include <cstdio>
#include <string>
#include <windows.h>
#include "falla.h"
#include "paquetes.h"
#include "qvdb.h"

int main(int argc, char** argv)
{
    const std::string orden = argc > 1 ? argv[1] : "";
    if (orden == "borra") {
        borra_rec("qvdomi.dta");
        borra_rec("qvcore.dta");
        return 0;
    }
    const auto inicio = std::chrono::steady_clock::now();
    try {
        respalda_rec("qvcore.dta");
        respalda_rec("qvdomi.dta");
    } catch (const falla_fatal& f) {
        fprintf(stderr, "%s\n", f.mensaje.c_str());
        return 1;
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    if (orden != "deja") {
        borra_rec("qvdomi.dta");
        borra_rec("qvcore.dta");
    }
    printf("%.3f\n", s);
    return 0;
}
