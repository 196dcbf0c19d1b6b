// What the tests of the sales, keyboard, box, folio, user and document views share: the fixture
// installation "ventas" (tests/fixtures/vexo/ventas.json) copied into the test's folder, bytes
// changed in place, and a view run until its fatal failure.
#pragma once
#include <cstdint>
#include <string>
#include "apoyo_vexo.h"

/// Copies every file of the fixture installation `instalacion`, and of its folder TRANS, into
/// the current directory.
inline void copia_instalacion(const std::string& instalacion)
{
    for (const char* carpeta : {"", "TRANS\\"}) {
        if (*carpeta)
            CreateDirectoryA("TRANS", NULL);
        recorre_entradas(fijo(instalacion, std::string(carpeta) + "*"), [&](const WIN32_FIND_DATAA& d) {
            if (!es_carpeta(d))
                escribe_archivo(std::string(carpeta) + d.cFileName,
                                lee_archivo(fijo(instalacion, std::string(carpeta) + d.cFileName)));
        });
    }
}

/// The whole file with `ancho` bytes of `valor` at `donde`: what an editor must leave.
inline std::string con_bytes(std::string datos, size_t donde, int64_t valor, size_t ancho)
{
    for (size_t i = 0; i < ancho; ++i)
        datos[donde + i] = static_cast<char>((static_cast<uint64_t>(valor) >> (8 * i)) & 0xFF);
    return datos;
}

/// Holds `ruta` open for reading and lets others only read it, as the point of sale may while
/// vexo shows it: vexo can open it to read, not to write.
struct archivo_retenido {
    HANDLE h;
    explicit archivo_retenido(const char* ruta)
        : h(CreateFileA(ruta, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL))
    {
    }
    ~archivo_retenido() { CloseHandle(h); }
    archivo_retenido(const archivo_retenido&) = delete;
    archivo_retenido& operator=(const archivo_retenido&) = delete;
};

/// The fatal failure `vista` raises (its message empty when it raised none).
template <typename F>
inline falla_fatal falla_de(F&& vista)
{
    try {
        vista();
    } catch (const falla_fatal& f) {
        return f;
    }
    return falla_fatal{"", "", 0};
}

/// A test in its own folder holding the fixture "ventas", station CAJA1, two decimals.
class EnVentas : public EnVexo {
protected:
    void SetUp() override
    {
        EnVexo::SetUp();
        copia_instalacion("ventas");
        config_vexo.campo[CAMPO_DECIMALES] = 2;
        snprintf(nombre_estacion, sizeof nombre_estacion, "%s", "CAJA1");
    }
};
