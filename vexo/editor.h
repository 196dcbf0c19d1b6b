// vexo: the field editor of the views that correct a record in place (editor.cpp). A record's
// fields are edited through their typed descriptors (registros.h): each row names the field and
// its prompt, and the field's kind, place and width come from the descriptor.
#pragma once
#include <cstddef>
#include <type_traits>
#include "escritor.h"
#include "registros.h"

/// The longest line any field asks for.
enum { LINEA_EDITOR = 100 };

/// The whole text `t` as a decimal integer (blanks around it allowed) into `v`; false otherwise.
bool entero_de_texto(const char* t, long long& v);

/// The whole text `t` as a number that the point of sale stores as it is (verifica_double would
/// not change it), blanks after it allowed, into `v`; false otherwise.
bool numero_de_texto(const char* t, double& v);

/// One field that an editor asks for in a record of `N` bytes: its prompt (a printf format of the
/// current value), the longest line lee_string takes for it, and how its value is shown and set.
template <size_t N>
struct campo_editable {
    const char* indicacion;
    int largo_linea;
    void (*muestra)(escritor& salida, const char* indicacion, const bytes_registro<N>& r);
    /// The typed line into the field; false when it is not a value of the field.
    bool (*pon)(bytes_registro<N>& r, const char* linea);
};

/// The prompt of the field `C` with the value it holds in `r`.
template <typename C>
void muestra_campo(escritor& salida, const char* indicacion, const bytes_registro<C::registro>& r)
{
    using T = typename C::tipo;
    if constexpr (std::is_same_v<T, texto_campo<C::ancho>>) {
        char texto[C::ancho + 1];
        lee_texto<C>(r, texto);
        salida.imprime(indicacion, texto);
    } else if constexpr (std::is_same_v<T, double>) {
        salida.imprime(indicacion, lee_campo<C>(r));
    } else if constexpr (std::is_same_v<T, int32_t>) {
        salida.imprime(indicacion, static_cast<long>(lee_campo<C>(r)));   // long is 32-bit here
    } else {
        salida.imprime(indicacion, static_cast<int>(lee_campo<C>(r)));
    }
}

/// The typed line `t` into the field `C` of `r`: a text as it is (cut to the field), a number of
/// the field's kind (an integer keeps the low bits of the field's width); false otherwise.
template <typename C>
bool pon_linea(bytes_registro<C::registro>& r, const char* t)
{
    using T = typename C::tipo;
    if constexpr (std::is_same_v<T, texto_campo<C::ancho>>) {
        pon_texto<C>(r, t);
        return true;
    } else if constexpr (std::is_same_v<T, double>) {
        double d;
        if (!numero_de_texto(t, d))
            return false;
        pon_campo<C>(r, d);
        return true;
    } else {
        long long v;
        if (!entero_de_texto(t, v))
            return false;
        using U = std::make_unsigned_t<T>;
        pon_campo<C>(r, static_cast<T>(static_cast<U>(v)));
        return true;
    }
}

/// The row of the field `C` with its prompt.
template <typename C>
constexpr campo_editable<C::registro> editable(const char* indicacion, int largo_linea = 100)
{
    return {indicacion, largo_linea, &muestra_campo<C>, &pon_linea<C>};
}

/// Asks for one line of at most `largo_linea` characters into `linea` (after the prompt already
/// shown); false when the user cancelled it, which is said on its line.
bool pide_linea(escritor& salida, char* linea, int largo_linea);

/// Says that `linea` is not a value of its field.
void valor_no_valido(escritor& salida, const char* linea);

/// Asks for each field in turn: the prompt with the current value (no line end), then a line.
/// An empty line keeps the field; a value of the field's kind replaces it; other text says so in
/// one line and keeps the field. False when the user cancelled a line: `registro` is then as it
/// was; nothing reaches it until every line was typed.
template <size_t N, size_t K>
bool edita_campos(escritor& salida, bytes_registro<N>& registro, const campo_editable<N> (&campos)[K])
{
    bytes_registro<N> nuevo = registro;
    for (const campo_editable<N>& c : campos) {
        c.muestra(salida, c.indicacion, nuevo);
        char linea[LINEA_EDITOR + 1] = "";
        if (!pide_linea(salida, linea, c.largo_linea))
            return false;
        if (linea[0] != '\0' && !c.pon(nuevo, linea))
            valor_no_valido(salida, linea);
    }
    registro = nuevo;
    return true;
}
