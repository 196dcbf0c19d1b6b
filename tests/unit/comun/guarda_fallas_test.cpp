// comun/guarda_fallas.h: the guard around the calls into the product's libraries. A processor
// fault inside it (in our code or in a library) is reported once through the fault reporter
// (the stand-in writes a line to error.log of the current directory) and leaves the work where it
// stood; the process goes on, nested guards answer for their own work, and a C++ exception goes
// through unchanged.
#include <stdexcept>
#include <string>
#include <vector>
#include "apoyo.h"
#include "guarda_fallas.h"
#include "qvkrnl32.h"

namespace {

volatile uintptr_t direccion_de_nadie = 0x10;   // read at run time: the compiler sees no constant
volatile int cero = 0;

void viola_acceso() { *reinterpret_cast<volatile int*>(direccion_de_nadie) = 1; }
void divide_entre_cero() { cero = 10 / cero; }

/// The fault lines of error.log, without their stamp.
std::vector<std::string> fallas()
{
    std::vector<std::string> lineas;
    for (const std::string& l : lineas_de("error.log")) {
        const size_t p = l.find("Falla: ");
        lineas.push_back(p == std::string::npos ? l : l.substr(p, l.find(" en ") - p));
    }
    return lineas;
}

}  // namespace

class GuardaFallas : public EnCarpeta {};

TEST_F(GuardaFallas, LaFallaSeReportaYElTrabajoQuedaDondeIba)
{
    const struct { const char* nombre; void (*falla)(); bool termina; const char* linea; } casos[] = {
        {"sin falla", nullptr, true, nullptr},
        {"acceso indebido", viola_acceso, false, "Falla: excepcion C0000005"},
        {"division entera entre cero", divide_entre_cero, false, "Falla: excepcion C0000094"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        DeleteFileA("error.log");
        int pasos = 0;
        const bool termino = con_guarda([&] {
            ++pasos;
            if (c.falla)
                c.falla();
            ++pasos;
        });
        EXPECT_EQ(c.termina, termino);
        EXPECT_EQ(c.termina ? 2 : 1, pasos);
        EXPECT_EQ(c.linea ? std::vector<std::string>{c.linea} : std::vector<std::string>{}, fallas());
    }
}

TEST_F(GuardaFallas, LaGuardaDeDentroRespondeDeLoSuyo)
{
    bool interior = true, despues = false;
    const bool exterior = con_guarda([&] {
        interior = con_guarda([] { viola_acceso(); });
        despues = true;
    });
    EXPECT_FALSE(interior);
    EXPECT_TRUE(despues);
    EXPECT_TRUE(exterior);
    EXPECT_EQ(std::vector<std::string>{"Falla: excepcion C0000005"}, fallas());
}

TEST_F(GuardaFallas, UnaExcepcionPasaYLaGuardaSiguienteAunAtrapa)
{
    EXPECT_THROW(con_guarda([] { throw std::runtime_error("falla fatal"); }), std::runtime_error);
    EXPECT_TRUE(fallas().empty());
    // The guard left by the exception is no longer the current one: the next fault is its own.
    EXPECT_FALSE(con_guarda([] { viola_acceso(); }));
    EXPECT_EQ(std::vector<std::string>{"Falla: excepcion C0000005"}, fallas());
}

TEST_F(GuardaFallas, FallaDentroDeLaBiblioteca)
{
    SetEnvironmentVariableA("FALLA_STANDIN", "lee_config");   // the stand-in faults inside lee_config
    int leida = 5;
    config_dta config = {};
    const bool termino = con_guarda([&] { leida = lee_config(&config); });
    SetEnvironmentVariableA("FALLA_STANDIN", nullptr);
    EXPECT_FALSE(termino);
    EXPECT_EQ(5, leida);
    const std::vector<std::string> lineas = lineas_de("error.log");
    ASSERT_EQ(1u, lineas.size());
    EXPECT_NE(std::string::npos, lineas[0].find("Falla: excepcion C0000005")) << lineas[0];
    EXPECT_NE(std::string::npos, lineas[0].find("(qvkrnl32.dll+0x")) << lineas[0];
}
