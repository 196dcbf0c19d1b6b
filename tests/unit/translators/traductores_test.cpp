// The translators' core as functions, for what Wine cannot show: every system error of a failed
// launch, a failed allocation, and the search of ZAPAKC over given directories.
#include <gtest/gtest.h>
#include <new>
#include <set>
#include <string>
#include <vector>
#include "tablas.h"

// --- A scripted console and launcher ---

static std::string salida;
static std::vector<int> teclas;
static size_t siguiente_tecla;
static unsigned long error_lanzamiento;
static bool lanzamiento_sin_memoria;
static std::string linea_lanzada;

static void escribe(const char* t) { salida += t; }
static int tecla() { return siguiente_tecla < teclas.size() ? teclas[siguiente_tecla++] : -1; }
static unsigned long lanza(const std::string& linea, unsigned long* codigo)
{
    if (lanzamiento_sin_memoria)
        throw std::bad_alloc();
    linea_lanzada = linea;
    *codigo = 0;
    return error_lanzamiento;
}
static const plataforma PRUEBA = {escribe, tecla, lanza};

static int corre(const traductor& t, std::vector<const char*> args, unsigned long error = 0, std::vector<int> ts = {})
{
    salida.clear();
    linea_lanzada.clear();
    teclas = std::move(ts);
    siguiente_tecla = 0;
    error_lanzamiento = error;
    lanzamiento_sin_memoria = false;
    return corre_traductor(t, static_cast<int>(args.size()), args.data(), PRUEBA);
}

static const std::string BANNER_ZAPAK = ZAPAK.textos->banner;
static const std::string BANNER_UNZAPAK = UNZAPAK.textos->banner;

TEST(Lanzamiento, CausaYCodigoSegunElErrorDelSistema)
{
    const std::string no_encontrado = "ZAPAK: Error finding ZAPAKC.EXE, make sure it is in the current directory\n";
    const std::string larga = "ZAPAK: Error Argument list too long\n";
    const std::string memoria = "ZAPAK: Insufficient memory to launch ZAPAKC.EXE\n";
    struct { unsigned long error; std::string causa; int codigo; } casos[] = {
        {2, no_encontrado, -1}, {3, no_encontrado, -1}, {15, no_encontrado, -1}, {18, no_encontrado, -1},
        {53, no_encontrado, -1}, {67, no_encontrado, -1}, {161, no_encontrado, -1}, {206, no_encontrado, -1},
        {10, larga, -1},
        {7, memoria, 4}, {8, memoria, 4}, {9, memoria, 4}, {1816, memoria, 4},
        {5, "", -1}, {193, "", -1}, {87, "", -1},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(c.codigo, corre(ZAPAK, {"a.zip", "-P"}, c.error)) << c.error;
        EXPECT_EQ(BANNER_ZAPAK + c.causa + "The following command could not be executed:\nzapakc -ADD a.zip -PATH=SPECIFY \n",
                  salida) << c.error;
    }
}

TEST(Lanzamiento, UnzapakConSuPropioNombre)
{
    EXPECT_EQ(-1, corre(UNZAPAK, {"a.zip"}, 2));
    EXPECT_EQ(BANNER_UNZAPAK + "UNZAPAK: Error finding ZAPAKC.EXE, make sure it is in the current directory\n"
                               "The following command could not be executed:\nzapakc -EXTRACT a.zip \n",
              salida);
    EXPECT_EQ(4, corre(UNZAPAK, {"a.zip"}, 1816));
    EXPECT_NE(std::string::npos, salida.find("UNZAPAK: Insufficient memory to launch ZAPAKC.EXE\n"));
}

TEST(Lanzamiento, MemoriaAgotadaAlPrepararlo)
{
    salida.clear();
    lanzamiento_sin_memoria = true;
    const char* args[] = {"a.zip"};
    EXPECT_EQ(4, corre_traductor(ZAPAK, 1, args, PRUEBA));
    EXPECT_EQ(BANNER_ZAPAK + "ZAPAK: Insufficient memory to launch ZAPAKC.EXE\n"
                             "The following command could not be executed:\nzapakc -ADD a.zip \n",
              salida);
    lanzamiento_sin_memoria = false;
}

TEST(Ayuda, TeclasEligenPantallas)
{
    const auto& p = ZAPAK.textos->pantallas;
    const std::string cierre = ZAPAK.textos->cierre;
    // "1" repeats the banner; other screens come without it; a cursor key (two codes) ends help.
    EXPECT_EQ(0, corre(ZAPAK, {"-h3"}, 0, {'2', '1', '4', 0x148}));
    EXPECT_EQ(BANNER_ZAPAK + p[3] + p[2] + BANNER_ZAPAK + p[1] + p[4] + cierre, salida);
    EXPECT_EQ(4u, siguiente_tecla);
    EXPECT_EQ("", linea_lanzada);

    // unzapak has two screens: "3" ends help like any other key.
    const auto& u = UNZAPAK.textos->pantallas;
    EXPECT_EQ(0, corre(UNZAPAK, {"-H"}, 0, {'2', '3', '1'}));
    EXPECT_EQ(BANNER_UNZAPAK + u[1] + u[2] + UNZAPAK.textos->cierre, salida);
}

TEST(Ayuda, SeMuestraDondeLaAlcanzaElRecorrido)
{
    // An earlier bad option wins; arguments after the help option are never looked at.
    EXPECT_EQ(4, corre(ZAPAK, {"-q", "-h2"}));
    EXPECT_EQ(0, corre(ZAPAK, {"-P", "-h2", "-q"}));
    EXPECT_EQ(BANNER_ZAPAK + ZAPAK.textos->pantallas[2] + ZAPAK.textos->cierre, salida);
}

// --- The search of ZAPAKC ---

static std::set<std::string> archivos;
static std::vector<std::string> intentos;
static unsigned long resultado_arranque;

static bool existe(const std::string& ruta) { return archivos.count(ruta) > 0; }
static unsigned long arranca(const std::string& programa, const std::string&, unsigned long* codigo)
{
    intentos.push_back(programa);
    *codigo = 7;
    return resultado_arranque;
}

static unsigned long busca(std::set<std::string> hay, const char* path, unsigned long arranque = 0)
{
    archivos = std::move(hay);
    intentos.clear();
    resultado_arranque = arranque;
    unsigned long codigo = 0;
    return busca_y_lanza("zapakc -ADD a.zip", path, existe, arranca, &codigo);
}

TEST(Busqueda, DirectoriosDelPath)
{
    EXPECT_EQ((std::vector<std::string>{"", "C:\\a;b\\", "C:\\d\\", "e\\", "C:\\f\\"}),
              directorios_busqueda("\"C:\\a;b\";;C:\\d\\;e;;\"\";C:\\\"f\"\\;"));
    EXPECT_EQ(std::vector<std::string>{""}, directorios_busqueda(nullptr));
    EXPECT_EQ(std::vector<std::string>{""}, directorios_busqueda(""));
}

TEST(Busqueda, OrdenDeDirectoriosYTerminaciones)
{
    EXPECT_EQ(0u, busca({"zapakc.exe", "C:\\p\\zapakc.com"}, "C:\\p"));
    EXPECT_EQ(std::vector<std::string>{"zapakc.exe"}, intentos);

    EXPECT_EQ(0u, busca({"zapakc.cmd", "zapakc.bat", "zapakc.exe", "zapakc.com"}, nullptr));
    EXPECT_EQ(std::vector<std::string>{"zapakc.com"}, intentos);

    EXPECT_EQ(0u, busca({"C:\\q\\zapakc.bat", "C:\\r\\zapakc.exe"}, "C:\\p;C:\\q;C:\\r"));
    EXPECT_EQ(std::vector<std::string>{"C:\\q\\zapakc.bat"}, intentos);

    EXPECT_EQ(2u, busca({}, "C:\\p;C:\\q"));
    EXPECT_TRUE(intentos.empty());
}

TEST(Busqueda, SoloArchivoNoEncontradoPasaAlPath)
{
    // A candidate that exists but cannot start ends the search with its error.
    EXPECT_EQ(5u, busca({"zapakc.exe", "C:\\p\\zapakc.exe"}, "C:\\p", 5));
    EXPECT_EQ(std::vector<std::string>{"zapakc.exe"}, intentos);
    // "Not found" errors move on, and the last one is reported.
    EXPECT_EQ(3u, busca({"zapakc.exe", "C:\\p\\zapakc.exe"}, "C:\\p", 3));
    EXPECT_EQ((std::vector<std::string>{"zapakc.exe", "C:\\p\\zapakc.exe"}), intentos);
}

TEST(Busqueda, DirectorioDemasiadoLargoTerminaLaBusqueda)
{
    const std::string casi(249, 'x');   // 249 + "\\" + "zapakc.com" = 260
    const std::string cabe(248, 'y');
    EXPECT_EQ(2u, busca({"C:\\r\\zapakc.exe"}, (casi + ";C:\\r").c_str()));
    EXPECT_TRUE(intentos.empty());
    EXPECT_EQ(0u, busca({cabe + "\\zapakc.exe"}, cabe.c_str()));
    EXPECT_EQ(std::vector<std::string>{cabe + "\\zapakc.exe"}, intentos);
}
