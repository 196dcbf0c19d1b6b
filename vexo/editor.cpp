// vexo: the field editor of the views that correct a record (sales accumulators, keyboard keys):
// each field's prompt with its value, one typed line per field, the line turned into the field's
// bytes through the field's descriptor (editor.h). Nothing reaches the record until every line was
// typed: a cancelled line leaves it as it was, and a line that is not a number of the field is
// refused and the field keeps its value.
#include <cerrno>
#include <cstdlib>
#include "editor.h"
#include "plataforma.h"
#include "textos.h"
#include "zolmet32.h"

bool entero_de_texto(const char* t, long long& v)
{
    char* fin = nullptr;
    errno = 0;
    const long long n = strtoll(t, &fin, 10);
    if (fin == t || errno == ERANGE)
        return false;
    while (*fin == ' ' || *fin == '\t')
        ++fin;
    if (*fin != '\0')
        return false;
    v = n;
    return true;
}

bool numero_de_texto(const char* t, double& v)
{
    char* fin = nullptr;
    const double n = strtod(t, &fin);
    if (fin == t)
        return false;
    while (*fin == ' ' || *fin == '\t')
        ++fin;
    double normalizado = n;
    if (*fin != '\0' || verifica_double(&normalizado) != 0)
        return false;
    v = n;
    return true;
}

bool pide_linea(escritor& salida, char* linea, int largo_linea)
{
    salida.entrega();
    const int largo = largo_linea < LINEA_EDITOR ? largo_linea : LINEA_EDITOR;
    if (!plat().linea("", linea, largo)) {
        salida.texto(TXT_EDICION_CANCELADA);
        return false;
    }
    linea[largo - 1] = '\0';
    return true;
}

void valor_no_valido(escritor& salida, const char* linea)
{
    salida.imprime(FMT_VALOR_NO_VALIDO, linea);
}
