// recupera: a branch store's catalogue, prices, keyboard and modifier boxes, received from the
// backup path, recovered from the local safety copy "resp-dat", or deleted. What is deleted goes
// to "RESPRECU" first (guarda_borrados, on for the whole work of the command).
#include <cstdio>
#include <cstdlib>
#include <string>
#include "archivos.h"
#include "borrados.h"
#include "corre.h"
#include "estado.h"
#include "menu.h"
#include "recursos.h"
#include "respaldo.h"
#include "trabajos.h"
#include "zolmet32.h"

static const char* const CATALOGO[] = {"art.dta", "art.dtr", "cost.dta", "cost.dtr", "ff.ff", "teclas.ff",
                                       "teclas.ff2"};
static const char RESP_DAT[] = "resp-dat\\";
static const int LINEA_MARCADOR_RECUPERA = 943;
static const int LINEA_MARCADOR_BORRA = 859;
static const size_t BLOQUE = 10240;
static const char NO_ESCRIBE[] = "ERROR! No se pudo escribir %s: %s\n";
static const int CAJAS = 1000;

/// Copies `origen` + `nombre` to `nombre` of the current directory without the source's first
/// byte, the local file replaced whole or not at all (escribe_entero). A source that cannot be
/// opened for reading and writing leaves the local file as it is; a copy that cannot be written
/// is said ("ERROR! No se pudo escribir ...") and leaves it as it is too.
void copia_sin_primer_byte(const char* nombre, const char* origen)
{
    const std::string fuente = std::string(origen) + nombre;
    FILE* de = fopen(fuente.c_str(), "r+b");
    if (!de)
        return;
    fgetc(de);
    std::string datos;
    if (char* bloque = static_cast<char*>(malloc(BLOQUE))) {
        size_t leidos;
        while ((leidos = fread(bloque, 1, BLOQUE, de)) > 0)
            datos.append(bloque, leidos);
        free(bloque);
    }
    fclose(de);
    if (!escribe_entero(nombre, datos.data(), static_cast<DWORD>(datos.size())))
        printf(NO_ESCRIBE, nombre, causa_de_archivo(GetLastError()));
}

/// The modifier boxes "%i.caj" / "%i.caw" from `origen`, from 0 up to the first one missing
/// there; the local box of that number is removed, those above it stay.
static void copia_cajas(const char* origen)
{
    for (int i = 0; i < CAJAS; ++i) {
        char caj[16], caw[16];
        snprintf(caj, sizeof caj, "%i.caj", i);
        snprintf(caw, sizeof caw, "%i.caw", i);
        const std::string fuente_caj = std::string(origen) + caj, fuente_caw = std::string(origen) + caw;
        FILE* f = fopen(fuente_caj.c_str(), "rt");
        if (!f) {
            borra_con_copia(caj);
            borra_con_copia(caw);
            return;
        }
        fclose(f);
        CopyFileAndDate(fuente_caj.c_str(), caj);
        CopyFileAndDate(fuente_caw.c_str(), caw);
    }
}

/// The branch's files from `origen`: catalogue and keyboard, the hash indexes and descriptions
/// when the configuration uses them, the boxes.
static void recibe_de(const char* origen)
{
    for (const char* n : CATALOGO)
        copia_sin_primer_byte(n, origen);
    if (config_leida && config_registro.campo[CAMPO_HASH]) {
        copia_sin_primer_byte("art_hash.dta", origen);
        CopyFileAndDate("art_hash.dta", "art_hash.dtr");
        copia_sin_primer_byte("hash.dta", origen);
        CopyFileAndDate("hash.dta", "hash.dtr");
    }
    if (config_leida && config_registro.campo[CAMPO_DESCRIPCION])
        copia_sin_primer_byte("descr.dta", origen);
    copia_cajas(origen);
}

/// The local catalogue, keyboard and every box file removed.
static void quita_catalogo()
{
    for (const char* n : CATALOGO)
        borra_con_copia(n);
    remove_wild("*.ca?");
}

void trabajo_recibe_sucursal(estado_menu&, fin_comando&)
{
    guardando([] { recibe_de(ruta_respaldo); });
}

void trabajo_recupera_sucursal(estado_menu&, fin_comando& fin)
{
    corre_comando("dir resp-dat /w");
    if (!confirma_fila(CMD_RECUPERAR_SUCURSAL)) {
        fin.anota = false;
        return;
    }
    fputs("\n", stdout);
    guardando([] {
        quita_catalogo();
        marcador_caj(LINEA_MARCADOR_RECUPERA);
        recibe_de(RESP_DAT);
    });
}

void trabajo_borra_sucursal(estado_menu&, fin_comando&)
{
    fputs("\n", stdout);
    guardando([] {
        // The boxes' marker follows their deletion at once: no other step between them.
        borra_con_copia("mods.dta");
        quita_catalogo();
        marcador_caj(LINEA_MARCADOR_BORRA);
    });
}
