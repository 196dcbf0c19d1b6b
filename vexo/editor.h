// vexo: the field editor of the views that correct a record in place (editor.cpp).
#pragma once
#include <cstddef>
#include <cstdio>

/// How a field is typed in and stored.
enum tipo_campo { CAMPO_TEXTO, CAMPO_U8, CAMPO_I16, CAMPO_I32, CAMPO_F64 };

/// One field that an editor asks for: its prompt (a printf format of the current value), its
/// place in the record, its kind, its width (texts) and the longest line lee_string takes for it.
struct campo_editable {
    const char* indicacion;
    size_t desplazamiento;
    tipo_campo tipo;
    size_t largo_texto;
    int largo_linea;
};

/// Asks for each field in turn: the prompt with the current value (no line end), then a line.
/// An empty line keeps the field; a number of the field's kind replaces it (an integer keeps the
/// low bits of the field's width); other text says so in one line and keeps the field. Works on
/// `registro` (`largo` bytes). False when the user cancelled a line: the record is then as it was.
bool edita_campos(FILE* salida, unsigned char* registro, size_t largo, const campo_editable* campos, size_t cuantos);

/// The whole text `t` as a decimal integer (blanks around it allowed) into `v`; false otherwise.
bool entero_de_texto(const char* t, long long& v);
