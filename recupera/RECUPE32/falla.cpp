// recupera: fatal failures.
#include "falla.h"
#include <cstdio>
#include <windows.h>
#include <intrin.h>
#include "gardo32.h"

/// The fatal failure said on the console before it is reported: the fault log may be on the very
/// disk that failed, and then nothing else would say it.
static const char ERROR_FATAL[] = "\nERROR! %s\n";

void termina(const std::string& mensaje, const char* fuente, int linea)
{
    throw falla_fatal{mensaje, fuente, linea};
}

int con_reporte_de_fallas(int (*trabajo)(void*), void* dato)
{
    try {
        return trabajo(dato);
    } catch (const falla_fatal& f) {
        printf(ERROR_FATAL, f.mensaje.c_str());
        fflush(stdout);
        __werr2__(f.mensaje.c_str(), f.fuente, f.linea, 1);
        return CODIGO_FALLA;   // not reached: the report ends the program
    }
}

// ------------------------------------------------------------------------------ fault guard
//
// How it works: a vectored handler sees a processor fault first. Inside a guard it keeps a copy
// of the fault for the report and resumes the thread in salta_a_la_guarda, on the faulting
// stack a little below the fault; from there __builtin_longjmp returns to the guard's own frame,
// which reports and answers false. Frames between the guard and the fault are abandoned (their
// destructors do not run: after a fault nothing in them is to be trusted). On 32 bits the chain
// of exception frames in fs:[0] is put back as it was when the guard began, since frames of the
// abandoned code may have been registered there.

namespace {

struct guarda {
    void* salto[5];   // the __builtin_setjmp buffer
    guarda* anterior;
    EXCEPTION_RECORD registro;
    CONTEXT contexto;
#if defined(__i386__)
    DWORD cadena;     // fs:[0] when the guard began
#endif
};

guarda* guarda_actual = nullptr;   // one thread
PVOID manejador = nullptr;

bool es_falla_de_procesador(DWORD codigo)
{
    switch (codigo) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_OVERFLOW:
    case EXCEPTION_FLT_UNDERFLOW:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_PRIV_INSTRUCTION:
        return true;
    default:   // a stack overflow among them: there is no stack left to go back on
        return false;
    }
}

[[noreturn]] void salta_a_la_guarda()
{
    __builtin_longjmp(guarda_actual->salto, 1);
}

LONG CALLBACK atrapa_falla(EXCEPTION_POINTERS* e)
{
    if (!guarda_actual || !es_falla_de_procesador(e->ExceptionRecord->ExceptionCode))
        return EXCEPTION_CONTINUE_SEARCH;
    guarda_actual->registro = *e->ExceptionRecord;
    guarda_actual->contexto = *e->ContextRecord;
    CONTEXT& c = *e->ContextRecord;
#if defined(_WIN64)
    c.Rsp = ((c.Rsp - 512) & ~static_cast<DWORD64>(15)) - 8;   // as if called: a return address's room
    c.Rip = reinterpret_cast<DWORD64>(&salta_a_la_guarda);
#else
    c.Esp = ((c.Esp - 512) & ~static_cast<DWORD>(15)) - 4;
    c.Eip = reinterpret_cast<DWORD>(&salta_a_la_guarda);
#endif
    return EXCEPTION_CONTINUE_EXECUTION;
}

}  // namespace

bool con_guarda(void (*trabajo)(void*), void* dato)
{
    if (!manejador)
        manejador = AddVectoredExceptionHandler(1, atrapa_falla);
    guarda g = {};
    g.anterior = guarda_actual;
#if defined(__i386__)
    g.cadena = __readfsdword(0);
#endif
    // The guard is known to the handler before the jump point: what the handler writes into it
    // is read back from memory after the jump.
    guarda* volatile esta = &g;
    guarda_actual = esta;
    if (__builtin_setjmp(g.salto)) {
        guarda* const yo = esta;
        guarda_actual = yo->anterior;
#if defined(__i386__)
        __writefsdword(0, yo->cadena);
#endif
        EXCEPTION_POINTERS falla = {&yo->registro, &yo->contexto};
        parseexceptioninfo(&falla);
        return false;
    }
    try {
        trabajo(dato);
    } catch (...) {
        guarda_actual = g.anterior;
        throw;
    }
    guarda_actual = g.anterior;
    return true;
}
