// log: appends one line stamped with the local date and time to a text log file and leaves the
// file read-only between calls.
//
//   LOG <archivo> "<texto>"
//
// Several log processes may write to the same file at once: each opens it for appending with
// writers excluded, writes its one line and closes it; a process that finds it busy waits a
// random 0-999 ms and tries again, ten times at most. Exit code is always 0.
#include <cstdio>
#include <cstdlib>
#include <share.h>
#include <windows.h>
#include "log_linea.h"
#include "solo_lectura.h"

static const char USO[] = "Error... forma de uso LOG <archivo> \"<texto>\"\n";
static const int INTENTOS = 10;

/// Appends `texto` stamped with the local time to `ruta`; returns false when the file stayed busy.
static bool anota(const char* ruta, const char* texto)
{
    for (int intento = 0; intento < INTENTOS; ++intento) {
        pon_solo_lectura(ruta, false);
        FILE* f = _fsopen(ruta, "at", _SH_DENYWR);
        if (f) {
            SYSTEMTIME hora;
            GetLocalTime(&hora);
            fputs(linea_log(hora, texto).c_str(), f);
            fclose(f);
            return true;
        }
        Sleep(static_cast<DWORD>(rand() % 1000));
    }
    return false;
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        fputs(USO, stdout);
        return 0;
    }
    srand(GetTickCount() ^ (GetCurrentProcessId() << 16));
    anota(argv[1], argv[2]);
    pon_solo_lectura(argv[1], true);
    return 0;
}
