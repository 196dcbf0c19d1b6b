// vexo: the station's inventory "<station>.jnv" in file order, one division or item a line. Its
// records are `arin` bytes long, as many as the installation has inventory columns make them;
// the viewer reads their fixed first part. Also what the inventory tree shares with this view.
#include <new>
#include <vector>
#include "comun.h"
#include "datos.h"
#include "estado.h"
#include "plataforma.h"
#include "recorridos.h"
#include "textos.h"
#include "vistas.h"

static const char FUENTE[] = "_d_inv1";

long tamano_inventario()
{
    const short columnas = config_vexo.campo[CAMPO_TERMINALES];
    return static_cast<long>(INV_TAMANO_FIJO + INV_COLUMNA * (columnas > 0 ? columnas : 0));
}

std::string archivo_inventario()
{
    char nombre[LARGO_ESTACION + sizeof FMT_ARCH_INVENTARIO];
    snprintf(nombre, sizeof nombre, FMT_ARCH_INVENTARIO, nombre_estacion);
    return nombre;
}

bool avisa_version(escritor& salida, const inventario& v)
{
    if (v.marca_version == INV_VERSION_ACTUAL)
        return false;
    salida.imprime(FMT_VERSION_EQUIVOCADA, v.marca_version);
    pausa_registro(salida);
    return true;
}

void linea_item_inv(escritor& salida, const char* formato, const inventario& v)
{
    char costo[100];
    salida.imprime(formato, v.nombre, texto_dinero(costo, v.costo), v.unidad, static_cast<long>(v.numero));
    salida.caracter('\n');
}

void muestra_inv_disco(escritor& salida)
{
    const std::string nombre = archivo_inventario();
    archivo_datos jnv;
    if (!abre_datos(jnv, nombre.c_str(), FUENTE))
        return;
    recorre_inv_disco(salida, jnv);
}

/// Room for one whole record of `largo` bytes.
static std::vector<unsigned char> registro_de(long largo)
{
    try {
        return std::vector<unsigned char>(static_cast<size_t>(largo));
    } catch (const std::bad_alloc&) {
        falla(ERR_MEMORIA, FUENTE, __LINE__);
    }
}

void recorre_inv_disco(escritor& salida, archivo_datos& jnv)
{
    const long largo = tamano_inventario();
    std::vector<unsigned char> registro = registro_de(largo);
    recorre_en_orden(jnv, registro.data(), registro.size(), __LINE__, [&](long propio) -> int {
        bytes_inv b;
        memcpy(b.data(), registro.data(), b.size());
        const inventario v = decodifica_inv(b);
        if (es_borrado(v) && !ver_borrados)
            return TECLA_NINGUNA;
        avisa_version(salida, v);
        if (es_item(v))
            linea_item_inv(salida, FMT_INV_DISCO_ITEM, v);
        else
            salida.imprime(FMT_INV_DISCO_DIV, v.nombre);
        if (modo_debug)
            linea_enlaces(salida, propio, v.pad, v.her, v.hij);
        return pausa_registro(salida);
    });
}
