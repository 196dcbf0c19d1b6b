// Stand-ins: a processor fault on request, so that the tests reach the fault guards of the
// callers. The environment variable FALLA_STANDIN names the function that faults (for example
// "lee_config" or "ext_mkdir"); that function then writes to an address no program owns, as a
// damaged library would.
#pragma once
#include <cstdint>
#include <cstring>
#include <windows.h>

inline void falla_si_se_pide(const char* funcion)
{
    char pedida[64] = "";
    const DWORD largo = GetEnvironmentVariableA("FALLA_STANDIN", pedida, sizeof pedida);
    if (largo == 0 || largo >= sizeof pedida || strcmp(pedida, funcion) != 0)
        return;
    static volatile uintptr_t nadie = 0x10;   // read at run time: the compiler sees no constant
    *reinterpret_cast<volatile int*>(nadie) = 1;
}
