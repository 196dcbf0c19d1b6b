// recupera: fatal failures. A fatal failure travels outward as a falla_fatal exception, so that
// the guards on its way (a database transaction, an open connection) roll back and close first;
// the outer handler then reports it through the maker's fault reporter and the program ends.
#pragma once
#include <string>
#include <type_traits>

struct falla_fatal {
    std::string mensaje;
    const char* fuente;   ///< source tag: "RECUPE32", "_qvdb", "_qvdbcor", "_upload"
    int linea;
};

/// Raises the fatal failure `mensaje` of `fuente` at `linea`; does not return.
[[noreturn]] void termina(const std::string& mensaje, const char* fuente, int linea);

/// Runs `trabajo`; a fatal failure coming out of it goes to __werr2__ (which ends the program).
int con_reporte_de_fallas(int (*trabajo)(void*), void* dato);

/// Runs `trabajo(dato)` under a guard against processor faults (an access violation, a division
/// by zero and the like) raised inside it, in our code or in the product's libraries: such a
/// fault is reported through parseexceptioninfo, the work is left where it stood and the result
/// is false. A fault outside every guard still ends the program through the fault reporter; a
/// C++ exception (a fatal failure among them) goes through the guard unchanged. Guards nest.
bool con_guarda(void (*trabajo)(void*), void* dato);

/// con_guarda of a callable.
template <class F> bool con_guarda(F&& trabajo)
{
    using T = std::remove_reference_t<F>;
    return con_guarda([](void* f) { (*static_cast<T*>(f))(); }, static_cast<void*>(&trabajo));
}
