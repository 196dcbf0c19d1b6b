// recupera: operations journal.
#include "diario.h"
#include "consola.h"
#include <cstdio>
#include <windows.h>
#include "estado.h"
#include "fecha_empacada.h"
#include "solo_lectura.h"
#include "qvkrnl32.h"
#include "zolmet32.h"

// Stamps a text with its packed date and time and appends it to a journal kept read-only between
// writes; day 5, month 3, 2024 at 14:07 gives "05/03/24 14:07 " before the text.
std::string linea_recupera(int fecha, int hora, const char* texto)
{
    const fecha_hora f = desempaca(fecha, hora);
    char sello[32];
    snprintf(sello, sizeof sello, "%02i/%02i/%02i %02i:%02i ", f.dia, f.mes, f.anio % 100, f.hora, f.minuto);
    return std::string(sello) + texto + "\n";
}

/// Appends `linea` to the journal at `ruta`; false when it cannot be opened.
static bool agrega(const char* ruta, const std::string& linea)
{
    // Opening a read-only file for appending fails, so the mark comes off first.
    pon_solo_lectura(ruta, false);
    FILE* f = fopen(ruta, "at");
    if (!f)
        return false;
    fputs(linea.c_str(), f);
    fclose(f);
    pon_solo_lectura(ruta, true);
    return true;
}

void anota_recupera(const char* texto, bool con_pausa)
{
    const int fecha = getdate(), hora = gettime();
    // Without configuration nothing is written and `con_pausa` is ignored.
    if (!config_leida)
        return;
    const std::string linea = linea_recupera(fecha, hora, texto);
    const std::string ruta = dir_instalacion() + "\\recupera.log";
    // Falls back to the current directory when the installation's journal cannot be opened.
    if (!agrega(ruta.c_str(), linea))
        agrega("recupera.log", linea);
    bitacora("%s", texto);
    if (con_pausa)
        pausa();
}
