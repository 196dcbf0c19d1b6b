// The views that only read their files leave them open to the point of sale: while such a view is
// on the screen, another process opens the file it shows for reading with writers denied, as the
// point of sale does. A view that held the file for update would make that open fail.
//
// The view runs in a thread of its own with its output into a pipe. Once the text read from the
// pipe shows the record named in the case, the view is blocked on the full pipe with the rest of
// its records to print, so it still has the file open: the helper process opens it then.
#include <fcntl.h>
#include <io.h>
#include <exception>
#include <functional>
#include <string>
#include <thread>
#include "apoyo_ventas.h"
#include "registros.h"

/// Helper process: opens the file for reading with other writers denied; 0 when it could, else
/// the system's error (32: another program holds it for writing).
static int abre_sin_escritores(const std::vector<std::string>& argumentos)
{
    HANDLE h = CreateFileA(argumentos.at(0).c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return static_cast<int>(GetLastError());
    CloseHandle(h);
    return 0;
}

/// What another process got while `vista` showed `archivo`: the helper's exit code once the
/// output shows `marca`, and the whole output.
struct apertura_ajena {
    DWORD codigo = STILL_ACTIVE;
    std::string texto;
    std::string falla;   ///< what the view threw, when it did not end as a view ends
};

static apertura_ajena abre_mientras_se_muestra(const std::function<void(escritor&)>& vista, const std::string& marca,
                                               const std::string& archivo)
{
    HANDLE lectura, escritura;
    EXPECT_TRUE(CreatePipe(&lectura, &escritura, NULL, 0));
    FILE* salida = _fdopen(_open_osfhandle(reinterpret_cast<intptr_t>(escritura), _O_WRONLY | _O_BINARY), "wb");
    apertura_ajena r;
    std::thread hilo([&] {
        try {
            escritor e(salida);
            vista(e);
        } catch (const std::exception& e) {
            r.falla = std::string("la vista lanzo: ") + e.what();
        } catch (...) {
            r.falla = "la vista lanzo una excepcion";
        }
        fclose(salida);
    });
    char bloque[512];
    DWORD leidos;
    bool hecho = false;
    while (ReadFile(lectura, bloque, sizeof bloque, &leidos, NULL) && leidos > 0) {
        r.texto.append(bloque, leidos);
        if (!hecho && r.texto.find(marca) != std::string::npos) {
            r.codigo = espera_ayudante(lanza_ayudante("sin_escritores", {archivo}));
            hecho = true;
        }
    }
    hilo.join();
    CloseHandle(lectura);
    return r;
}

/// `veces` copies of the `largo` bytes at `desde` of the file `ruta`, appended to it.
static void repite_registro(const char* ruta, size_t desde, size_t largo, int veces)
{
    const std::string datos = lee_archivo(ruta);
    std::string mas;
    for (int i = 0; i < veces; ++i)
        mas += datos.substr(desde, largo);
    escribe_archivo(ruta, datos + mas);
}

/// Records added to a file so that what the view prints after the marked record fills the pipe.
enum { COPIAS = 1000 };

class SoloLectura : public EnVentas {};

TEST_F(SoloLectura, OtroProgramaAbreElArchivoMientrasSeMuestra)
{
    struct caso {
        const char* archivo;
        std::function<void(escritor&)> vista;
        const char* marca;
        std::function<void()> prepara;
    };
    const caso casos[] = {
        {"userqv.dta", muestra_usuarios, "[1],PUB=9",
         [] { repite_registro("userqv.dta", 0, USU_TAMANO, COPIAS); }},
        {"TRANS\\C0000.TRN", muestra_transacciones, "TIPO_MERMA",
         [] {
             repite_registro("TRANS\\C0000.TRN", TRN_CABEZA, RENGLON_TAMANO, COPIAS);
             el_guion_vexo().escogidos = {"C0000.TRN"};
         }},
        // The programmed boxes hold art.dta for the whole view and each list while it is shown.
        {"art.dta", muestra_modificadores, "[01] Tipo de leche", [] {}},
        {"1.caw", muestra_modificadores, "[01] Tipo de leche", [] {}},
    };
    // Box 1 with many items: what follows its heading fills the pipe in both box cases.
    for (const caso& c : casos) {
        SCOPED_TRACE(c.archivo);
        copia_instalacion("ventas");
        g() = guion_vexo();
        std::string caw = lee_archivo("1.caw");
        const int16_t items = static_cast<int16_t>(4 + COPIAS);
        caw[CAW_ITEMS] = static_cast<char>(items & 0xFF);
        caw[CAW_ITEMS + 1] = static_cast<char>(items >> 8);
        for (int i = 0; i < COPIAS; ++i)
            caw += caw.substr(CAW_CABEZA, ITEM_TAMANO);
        escribe_archivo("1.caw", caw);
        c.prepara();
        const apertura_ajena r = abre_mientras_se_muestra(c.vista, c.marca, c.archivo);
        ASSERT_NE(r.texto.find(c.marca), std::string::npos) << r.texto.substr(0, 300);
        EXPECT_EQ(r.codigo, 0u);
        EXPECT_EQ("", r.falla);
        EXPECT_GT(r.texto.size() - r.texto.find(c.marca), 16384u);   // the view was still printing
    }
}

int main(int argc, char** argv)
{
    return main_de_pruebas(argc, argv, {{"sin_escritores", abre_sin_escritores}});
}
