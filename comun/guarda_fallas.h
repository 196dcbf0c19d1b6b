// The guard of a call into the product's libraries: a processor fault raised inside it (an
// access violation, a division by zero and the like), in our code or in the library, is reported
// through the maker's fault reporter (parseexceptioninfo of gardo32.h: the program links gardo32)
// and the work is left where it stood, instead of ending the program. Under MinGW `catch (...)`
// never sees such a fault: only this guard does. One thread.
//
// How it works: a vectored handler sees a processor fault first. Inside a guard it keeps a copy
// of the fault for the report and resumes the thread in salta_a_la_guarda, on the faulting
// stack a little below the fault; from there __builtin_longjmp returns to the guard's own frame,
// which reports and answers false. Frames between the guard and the fault are abandoned (their
// destructors do not run: after a fault nothing in them is to be trusted). On 32 bits the chain
// of exception frames in fs:[0] is put back as it was when the guard began, since frames of the
// abandoned code may have been registered there.
#pragma once
#include <type_traits>
#include <windows.h>
#include <intrin.h>
#include "gardo32.h"

namespace guarda_interna {

struct guarda {
    void* salto[5];   // the __builtin_setjmp buffer
    guarda* anterior;
    EXCEPTION_RECORD registro;
    CONTEXT contexto;
#if defined(__i386__)
    DWORD cadena;     // fs:[0] when the guard began
#endif
};

inline guarda* guarda_actual = nullptr;   // the innermost guard; one thread
inline PVOID manejador = nullptr;

inline bool es_falla_de_procesador(DWORD codigo)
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

[[noreturn]] inline void salta_a_la_guarda()
{
    __builtin_longjmp(guarda_actual->salto, 1);
}

inline LONG CALLBACK atrapa_falla(EXCEPTION_POINTERS* e)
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

}  // namespace guarda_interna

/// Runs `trabajo(dato)` under the guard: a processor fault raised inside it is reported through
/// parseexceptioninfo, the work is left where it stood and the result is false; true when the
/// work ended. A fault outside every guard still ends the program through the fault reporter; a
/// C++ exception goes through the guard unchanged. Guards nest.
inline bool con_guarda(void (*trabajo)(void*), void* dato)
{
    using namespace guarda_interna;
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

/// con_guarda of a callable.
template <class F> bool con_guarda(F&& trabajo)
{
    using T = std::remove_reference_t<F>;
    return con_guarda([](void* f) { (*static_cast<T*>(f))(); }, static_cast<void*>(&trabajo));
}
