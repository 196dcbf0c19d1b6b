// recupera's upload of the packages in one process: what is collected, the command lines run in
// order (the scripted runner stands for the upload program and sees the file under its temporary
// name), the names afterwards, the progress and the summary, the journals, the settings, the
// names an interrupted upload leaves behind, and the screen "COPIAR RESPALDOS".
#include <algorithm>
#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>
#include <windows.h>
#include "ajustes_subida.h"
#include "apoyo.h"
#include "corre.h"
#include "estado.h"
#include "guion.h"
#include "instalacion.h"
#include "menu.h"
#include "qvkrnl32.h"
#include "recursos.h"
#include "subida.h"

static const char SECRETO[] = "SECRETO-7f3a";
static const char PLANTILLA[] = "subezip -u http://127.0.0.1:9/subir -k SECRETO-7f3a -q %s";
static const char AVISOS[] = "http://127.0.0.1:8";
static const char LISTADO[] = "http://127.0.0.1:7";
/// The tail of a temporary name: ".<user>-<GUID><extension>".
static const char GUID_RE[] = "[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}";
/// A GUID as the temporary names carry it.
static const char UN_GUID[] = "0f8e2a1c-93b4-4d5e-a6f7-08192a3b4c5d";

/// "userqv.dta" with the one user `numero` named `nombre` (the stand-in's 768-byte record).
static void usuario_unico(int numero, const std::string& nombre)
{
    std::string r(768, '\0');
    memcpy(&r[0], &numero, 4);
    memcpy(&r[10], nombre.c_str(), std::min<size_t>(nombre.size(), 25));
    escribe_archivo("userqv.dta", r);
}

/// An upload as the runner saw it: the path it was given and the bytes there at that moment.
struct subida_vista {
    std::string ruta;
    bool existia;
    std::string datos;
};

class Subida : public EnCarpeta {
protected:
    con_guion guion_en_uso;
    std::vector<subida_vista> subidas;
    void SetUp() override
    {
        EnCarpeta::SetUp();
        instala_aqui();
        snprintf(nombre_estacion, sizeof nombre_estacion, "CAJA1");
        serie_instalacion = 123456;
        usuario_unico(7, "juan");
        set_autorizacion_id(7);
        usuario_envio();   // worked out once per process: "juan" in every test
        pon_comando_subida(PLANTILLA);
        pon_servidor("ServidorAvisos", AVISOS);
        pon_servidor("ServidorListado", LISTADO);
        CreateDirectoryA("zip", NULL);
        el_guion().al_correr = [this](const std::string& c) {
            if (c.rfind("/c subezip", 0) != 0)
                return;
            const size_t a = c.find('"'), b = c.rfind('"');
            const std::string ruta = c.substr(a + 1, b - a - 1);
            subidas.push_back({ruta, existe(ruta), lee_archivo(ruta)});
        };
    }
    void TearDown() override
    {
        quita_ajustes_subida();
        set_autorizacion_id(0);
        config_leida = 0;
        _putenv_s("MYSYSTEM", "");
        EnCarpeta::TearDown();
    }
    guion& g() { return el_guion(); }
    std::vector<std::string> comandos() { return comandos_corridos(); }
    /// "Enviar ZIPs de hoy" (or another menu command that ends with it) from the menu, with the
    /// Yes/No answers and keys given.
    std::string envia_hoy(std::vector<bool> respuestas, std::deque<int> teclas, int comando = CMD_ENVIAR_ZIPS)
    {
        g().respuestas.assign(respuestas.begin(), respuestas.end());
        g().teclas = teclas;
        estado_menu estado = {0, 0, 0};
        testing::internal::CaptureStdout();
        try {
            ejecuta_comando(comando, GRUPO_A, estado);
        } catch (const programa_terminado&) {
            g().hechos.push_back("(terminado)");
        }
        return testing::internal::GetCapturedStdout();
    }
    /// sube_respaldos with the keys given; its output.
    std::string sube(const char* directorio, bool subdirectorios, bool borra, const char* mascara,
                     std::deque<int> teclas = {'S'})
    {
        g().teclas = teclas;
        testing::internal::CaptureStdout();
        sube_respaldos(directorio, subdirectorios, borra, false, mascara);
        return testing::internal::GetCapturedStdout();
    }
    std::vector<std::string> diario()
    {
        std::vector<std::string> r;
        for (const std::string& l : lineas_de("recupera.log"))
            r.push_back(l.substr(std::min<size_t>(15, l.size())));
        return r;
    }
};

/// True when `comando` is the start or end notification of one batch of installation 123456
/// (`fin` empty for the start, "end=N" for the end) and gives its batch number in `id`.
static bool es_aviso(const std::string& comando, const std::string& fin, std::string& id)
{
    std::smatch m;
    const std::string cola = fin.empty() ? "" : ";" + fin;
    if (!std::regex_match(comando, m, std::regex(std::string("curl -s http://127\\.0\\.0\\.1:8/cgi-bin/respaldos\\.pl\\?") +
                                                 "usuario=juan;id=(-?[0-9]+);serie=123456" + cola)))
        return false;
    id = m[1];
    return true;
}

TEST_F(Subida, DeHoySoloLaExtensionSinDigitoYConSuNombreDespues)
{
    const std::string n = paquete_de_hoy();
    escribe_archivo("zip\\" + n + ".ZID", "datos");
    escribe_archivo("zip\\" + n + ".ZI1", "uno");
    escribe_archivo("zip\\XX000000.ZID", "otro dia");
    const std::string salida = envia_hoy({true, false}, {'S'});
    const std::vector<std::string> c = comandos();
    ASSERT_EQ(3u, c.size()) << salida;
    std::string id1, id2;
    EXPECT_TRUE(es_aviso(c[0], "", id1)) << c[0];
    EXPECT_TRUE(std::regex_match(c[1], std::regex("subezip -u http://127\\.0\\.0\\.1:9/subir -k " + std::string(SECRETO) +
                                                  " -q \"ZIP\\\\" + n + "\\.ZID\\.juan-" + GUID_RE + "\\.ZID\"")))
        << c[1];
    EXPECT_TRUE(es_aviso(c[2], "end=1", id2)) << c[2];
    EXPECT_EQ(id1, id2) << "one batch number for both notifications";
    ASSERT_EQ(1u, subidas.size());
    EXPECT_TRUE(subidas[0].existia);
    EXPECT_EQ("datos", subidas[0].datos);
    EXPECT_EQ("datos", lee_archivo("zip\\" + n + ".ZID")) << "back under its own name";
    EXPECT_FALSE(existe(subidas[0].ruta));
    EXPECT_EQ("uno", lee_archivo("zip\\" + n + ".ZI1"));
    EXPECT_EQ((std::vector<std::string>{"confirma ¿ Mandar ZIPs de hoy como respaldo ?", "confirma ¿ Ocultar ventana ?"}),
              std::vector<std::string>(g().hechos.begin(), g().hechos.begin() + 2));
    EXPECT_EQ((std::vector<std::string>{"Mandar ZIPs para respaldo"}), diario());
    EXPECT_NE(std::string::npos, salida.find("ZIP\\\n" "ZIP\\" + n + ".ZID\n\n")) << salida;
    EXPECT_NE(std::string::npos, salida.find("Enviar 1 archivos? [s/n]: ")) << salida;
    EXPECT_NE(std::string::npos, salida.find("Se enviaron 5 bytes, 1 archivos, 0 segundos, 0.01MB/s\n\n")) << salida;
    const std::string bitacora = lee_archivo(bname());
    EXPECT_NE(std::string::npos, bitacora.find("Upload ZIP\\" + n + ".ZID"));
    EXPECT_NE(std::string::npos, bitacora.find("Se enviaron 5 bytes, 1 archivos"));
}

TEST_F(Subida, DosDeTresCuentaSoloLasQueSubieron)
{
    CreateDirectoryA("envios", NULL);
    escribe_archivo("envios\\A.ZID", "123");
    escribe_archivo("envios\\B.ZID", "12345");
    escribe_archivo("envios\\C.ZID", "1234567");
    g().codigos = {0, 0, 9, 0, 0};   // start notification, three uploads (the second fails), end
    const std::string salida = sube("envios", false, false, "*");
    const std::vector<std::string> c = comandos();
    ASSERT_EQ(5u, c.size()) << salida;
    std::string id;
    EXPECT_TRUE(es_aviso(c[4], "end=2", id)) << c[4];
    ASSERT_EQ(3u, subidas.size());
    std::vector<std::string> enviados;   // in the order the folder lists them: each file once
    for (const auto& s : subidas)
        enviados.push_back(s.datos);
    std::sort(enviados.begin(), enviados.end());
    EXPECT_EQ((std::vector<std::string>{"123", "12345", "1234567"}), enviados);
    const std::string fallido = subidas[1].ruta.substr(0, subidas[1].ruta.find(".ZID") + 4);
    EXPECT_EQ(subidas[1].datos, lee_archivo(fallido));
    const size_t bytes = 15 - subidas[1].datos.size();   // 3 + 5 + 7, less the one that failed
    EXPECT_NE(std::string::npos, salida.find("Error upload " + fallido + " = 9\n")) << salida;
    EXPECT_NE(std::string::npos, salida.find("Se enviaron " + std::to_string(bytes) + " bytes, 2 archivos")) << salida;
    for (const char* f : {"envios\\A.ZID", "envios\\B.ZID", "envios\\C.ZID"})
        EXPECT_TRUE(existe(f)) << f;
}

TEST_F(Subida, ConBorrarSeVanLasSubidasYLaFallidaQueda)
{
    CreateDirectoryA("envios", NULL);
    escribe_archivo("envios\\A.ZID", "123");
    escribe_archivo("envios\\B.ZID", "12345");
    g().codigos = {0, 0, 1, 0};
    const std::string salida = sube("envios", false, true, "*");
    ASSERT_EQ(2u, subidas.size()) << salida;
    const std::string subido = subidas[0].ruta;
    const std::string fallido = subidas[1].ruta.substr(0, subidas[1].ruta.find(".ZID") + 4);
    EXPECT_NE(std::string::npos, salida.find("Borrando " + subido + "\n")) << salida;
    EXPECT_FALSE(existe(subido));
    EXPECT_FALSE(existe(subido.substr(0, subido.find(".ZID") + 4))) << "sent and deleted";
    EXPECT_TRUE(existe(fallido)) << "a failed upload keeps its own name";
    EXPECT_FALSE(existe(subidas[1].ruta));
}

TEST_F(Subida, ContestarNoNoMandaNadaNiAvisa)
{
    CreateDirectoryA("envios", NULL);
    escribe_archivo("envios\\A.ZID", "123");
    const std::string salida = sube("envios", false, false, "*", {'N'});
    EXPECT_TRUE(comandos().empty());
    EXPECT_EQ("123", lee_archivo("envios\\A.ZID"));
    EXPECT_EQ(std::string::npos, salida.find("Se enviaron")) << salida;
}

TEST_F(Subida, SinArchivosLoDiceSinPreguntarNiAvisar)
{
    CreateDirectoryA("envios", NULL);
    escribe_archivo("envios\\A.ZI9", "123");
    const std::string salida = sube("envios", false, false, "*");
    EXPECT_EQ("envios\\\n\nNo hay archivos por enviar\n", salida);
    EXPECT_TRUE(g().hechos.empty());
}

TEST_F(Subida, UnNombreConCaracteresDelInterpreteNoSeManda)
{
    CreateDirectoryA("envios", NULL);
    escribe_archivo("envios\\a&b.ZID", "peligro");
    escribe_archivo("envios\\c%d.ZID", "peligro");
    escribe_archivo("envios\\bien.ZID", "bien");
    const std::string salida = sube("envios", false, false, "*");
    EXPECT_NE(std::string::npos,
              salida.find("No se envia envios\\a&b.ZID: el nombre tiene caracteres no permitidos")) << salida;
    EXPECT_NE(std::string::npos, salida.find("No se envia envios\\c%d.ZID")) << salida;
    EXPECT_NE(std::string::npos, salida.find("Enviar 1 archivos")) << salida;
    ASSERT_EQ(1u, subidas.size());
    EXPECT_NE(std::string::npos, subidas[0].ruta.find("bien.ZID"));
    EXPECT_EQ("peligro", lee_archivo("envios\\a&b.ZID"));
    EXPECT_EQ("peligro", lee_archivo("envios\\c%d.ZID"));
}

/// The helper "envia" (below) as another run that is sending a file; killed at the latest when
/// the test ends.
struct corrida_ajena {
    HANDLE proceso;
    void mata()
    {
        if (!proceso)
            return;
        TerminateProcess(proceso, 1);
        WaitForSingleObject(proceso, 30000);
        CloseHandle(proceso);
        proceso = NULL;
    }
    ~corrida_ajena() { mata(); }
};

TEST_F(Subida, UnArchivoEnEnvioPorOtraCorridaNoSeTomaHastaQueEsaCorridaMuere)
{
    // Another run holds this package under its temporary name while it sends it: taken again, it
    // would be sent twice and, renamed back to that temporary name, never get its own again.
    const std::string n = paquete_de_hoy();
    const std::string ajeno = "ZIP\\" + n + ".ZID.pedro-" + UN_GUID + ".ZID";
    escribe_archivo(ajeno, "de otro");
    escribe_archivo("ZIP\\" + n + ".ZIM", "mio");
    const std::string listo = carpeta + "\\listo.txt";
    corrida_ajena otra{lanza_ayudante("envia", {carpeta + "\\" + ajeno, listo})};
    ASSERT_NE(HANDLE(NULL), otra.proceso);
    ASSERT_TRUE(espera_archivo(listo));
    std::string salida = envia_hoy({true, false}, {'S'});
    EXPECT_NE(std::string::npos, salida.find("No se envia " + ajeno + ": tiene un nombre temporal de envio\n")) << salida;
    EXPECT_EQ(std::string::npos, salida.find("Envio interrumpido")) << salida;
    ASSERT_EQ(1u, subidas.size()) << salida;
    EXPECT_NE(std::string::npos, subidas[0].ruta.find(n + ".ZIM.juan-"));
    EXPECT_EQ("de otro", lee_archivo(ajeno));
    EXPECT_EQ("mio", lee_archivo("ZIP\\" + n + ".ZIM"));
    // That run is killed: the system lets go of what it held, and the next run gives the package
    // its own name back and sends it.
    otra.mata();
    subidas.clear();
    g().hechos.clear();
    salida = envia_hoy({true, false}, {'S'});
    EXPECT_NE(std::string::npos,
              salida.find("Envio interrumpido: " + ajeno + " vuelve a llamarse ZIP\\" + n + ".ZID\n")) << salida;
    EXPECT_NE(std::string::npos, salida.find("Enviar 2 archivos")) << salida;
    ASSERT_EQ(2u, subidas.size()) << salida;
    const auto suyo = std::find_if(subidas.begin(), subidas.end(),
                                   [&](const subida_vista& v) { return v.ruta.find(n + ".ZID.juan-") != std::string::npos; });
    ASSERT_NE(subidas.end(), suyo);
    EXPECT_EQ("de otro", suyo->datos);
    EXPECT_EQ("de otro", lee_archivo("ZIP\\" + n + ".ZID"));
    EXPECT_FALSE(existe(ajeno));
}

TEST_F(Subida, SoloLosNombresTemporalesExactosRecuperanSuNombre)
{
    const std::string otro_guid = "3d2c1b0a-9f8e-4d7c-b6a5-a4b3c2d1e0f9";
    const struct {
        std::string temporal;
        std::string propio;   ///< the name it gets back; empty: left as it is
    } casos[] = {
        {"A01.ZID.juan-" + std::string(UN_GUID) + ".ZID", "A01.ZID"},
        {"A02.b.ZIM.Soporte__-" + otro_guid + ".ZIM", "A02.b.ZIM"},
        {"A03.ZIL.ABCDEFGHIJKLMNOPQRSTUVWX-" + std::string(UN_GUID) + ".ZIL", "A03.ZIL"},
        {"A04.ZID.-" + std::string(UN_GUID) + ".ZID", "A04.ZID"},
        {"A05.zid.juan-" + std::string(UN_GUID) + ".zid", "A05.zid"},
        {"B01.ZID.juan-0F8E2A1C-93B4-4D5E-A6F7-08192A3B4C5D.ZID", ""},                // upper case
        {"B02.ZID.juan-" + std::string(UN_GUID) + ".ZIM", ""},                        // other extension
        {"B03.zid.juan-" + std::string(UN_GUID) + ".ZID", ""},                        // other case of it
        {"B04.ZID.juan-0f8e2a1c-93b4-4d5e-a6f7-08192a3b4c5.ZID", ""},                 // a digit short
        {"B05.ZID.juan-0f8e2a1c-93b4-4d5e-a6f7-08192a3b4c5dd.ZID", ""},               // a digit more
        {"B06.ZID.juan-0f8e2a1g-93b4-4d5e-a6f7-08192a3b4c5d.ZID", ""},                // not hexadecimal
        {"B07.ZID.juan-0f8e2a1c93b4-4d5e-a6f7-08192a3b-4c5d.ZID", ""},                // dashes elsewhere
        {"B08.ZID.juan2-" + std::string(UN_GUID) + ".ZID", ""},                       // no user has a digit
        {"B09.ZID.ABCDEFGHIJKLMNOPQRSTUVWXY-" + std::string(UN_GUID) + ".ZID", ""},   // 25 letters
        {"B10.ZIDjuan-" + std::string(UN_GUID) + ".ZID", ""},                         // no own name inside
        {"B11.ZID.juan-" + std::string(UN_GUID) + ".ZID.bak", ""},                    // something after it
        {"B12.ZID.juan" + std::string(UN_GUID) + ".ZID", ""},                         // no dash
        {".ZID.juan-" + std::string(UN_GUID) + ".ZID", ""},                           // an empty own name
        {"ZID.juan-" + std::string(UN_GUID) + ".ZID", ""},
    };
    CreateDirectoryA("envios", NULL);
    for (const auto& c : casos)
        escribe_archivo("envios\\" + c.temporal, c.temporal);
    const std::string salida = sube("envios", false, false, "*", {'N'});
    std::set<std::string> esperados, hay;
    for (const auto& c : casos)
        esperados.insert(c.propio.empty() ? c.temporal : c.propio);
    recorre_entradas("envios\\*", [&](const WIN32_FIND_DATAA& e) {
        if (!es_carpeta(e))
            hay.insert(e.cFileName);
    });
    EXPECT_EQ(esperados, hay) << salida;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.temporal);
        const bool devuelto = !c.propio.empty();
        EXPECT_EQ(devuelto, salida.find("Envio interrumpido: envios\\" + c.temporal + " vuelve a llamarse envios\\" +
                                        c.propio + "\n") != std::string::npos)
            << salida;
        EXPECT_EQ(c.temporal, lee_archivo("envios\\" + (devuelto ? c.propio : c.temporal))) << "the same bytes";
    }
}

TEST_F(Subida, UnNombreTemporalNoPisaUnPaqueteMasNuevoDeSuNombre)
{
    CreateDirectoryA("envios", NULL);
    CreateDirectoryA("envios\\sub", NULL);
    const std::string viejo = "envios\\sub\\A.ZID.juan-" + std::string(UN_GUID) + ".ZID";
    escribe_archivo(viejo, "viejo");
    escribe_archivo("envios\\sub\\A.ZID", "nuevo");
    escribe_archivo("envios\\sub\\B.ZID.juan-" + std::string(UN_GUID) + ".ZID", "b");
    const std::string salida = sube("envios", true, false, "*", {'N'});
    const std::string linea = "No se devuelve su nombre a " + viejo + ": ya existe envios\\sub\\A.ZID\n";
    EXPECT_NE(std::string::npos, salida.find(linea)) << salida;
    EXPECT_EQ(salida.find(linea), salida.rfind(linea)) << "said once";
    EXPECT_EQ("viejo", lee_archivo(viejo));
    EXPECT_EQ("nuevo", lee_archivo("envios\\sub\\A.ZID"));
    EXPECT_EQ("b", lee_archivo("envios\\sub\\B.ZID")) << "the subdirectories are looked at too";
}

TEST_F(Subida, MientrasSeEnviaNadieMasPuedeRenombrarloYUnaInterrupcionLeDevuelveSuNombre)
{
    CreateDirectoryA("envios", NULL);
    for (const char* f : {"envios\\A.ZID", "envios\\B.ZID", "envios\\C.ZID"})
        escribe_archivo(f, f);
    struct visto {
        bool hay_interrupcion;
        DWORD error_al_renombrar;
        bool propio_tras_interrumpir = false;
        bool temporal_tras_interrumpir = true;
    };
    std::vector<visto> vistos;
    el_guion().al_correr = [&](const std::string& c) {
        if (c.rfind("/c subezip", 0) != 0)
            return;
        const std::string ruta = c.substr(c.find('"') + 1, c.rfind('"') - c.find('"') - 1);
        subidas.push_back({ruta, existe(ruta), lee_archivo(ruta)});
        visto v = {g().interrupcion != nullptr, ERROR_SUCCESS};
        // What a second upload does with a file under a temporary name: rename it.
        if (!MoveFileExA(ruta.c_str(), (ruta + ".otro").c_str(), 0))
            v.error_al_renombrar = GetLastError();
        else
            MoveFileExA((ruta + ".otro").c_str(), ruta.c_str(), 0);
        if (vistos.size() == 1 && g().interrupcion) {   // Ctrl+C while the second one goes
            g().interrupcion();
            const std::string propio = ruta.substr(0, ruta.find(".ZID") + 4);
            v.propio_tras_interrumpir = lee_archivo(propio) == propio;
            v.temporal_tras_interrumpir = existe(ruta);
        }
        vistos.push_back(v);
    };
    const std::string salida = sube("envios", false, false, "*");
    ASSERT_EQ(2u, vistos.size()) << "nothing is taken after the interruption\n" << salida;
    for (const visto& v : vistos) {
        EXPECT_TRUE(v.hay_interrupcion);
        EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), v.error_al_renombrar) << "held while it goes";
    }
    EXPECT_EQ("envios\\A.ZID", subidas[0].datos) << "the upload program reads it all the same";
    EXPECT_TRUE(vistos[1].propio_tras_interrumpir) << "its name back at once";
    EXPECT_FALSE(vistos[1].temporal_tras_interrumpir);
    for (const char* f : {"envios\\A.ZID", "envios\\B.ZID", "envios\\C.ZID"})
        EXPECT_EQ(f, lee_archivo(f));
    EXPECT_EQ(nullptr, g().interrupcion) << "taken off after the batch";
}
TEST_F(Subida, OcultoTerminaConCeroDespuesDelAvisoFinal)
{
    const std::string n = paquete_de_hoy();
    escribe_archivo("zip\\" + n + ".ZID", "datos");
    envia_hoy({true, true}, {'S'});
    const std::vector<std::string>& h = g().hechos;
    ASSERT_GE(h.size(), 3u);
    EXPECT_EQ("sale 0", h[h.size() - 2]);
    EXPECT_EQ("(terminado)", h.back());
    const auto oculta = std::find(h.begin(), h.end(), "oculta");
    const auto primer_aviso = std::find_if(h.begin(), h.end(), [](const std::string& x) { return x.find("curl") != std::string::npos; });
    EXPECT_TRUE(oculta < primer_aviso) << "hidden before anything is sent";
    std::string id;
    EXPECT_TRUE(es_aviso(comandos().back(), "end=1", id));
    EXPECT_NE(std::string::npos, lee_archivo(bname()).find("FIN Mandar ZIPs oculto"));
    EXPECT_EQ("datos", lee_archivo("zip\\" + n + ".ZID"));
}

TEST_F(Subida, LaPlantillaNuncaLlegaAUnDiarioNiALaConsola)
{
    _putenv_s("MYSYSTEM", "1");
    const std::string n = paquete_de_hoy();
    escribe_archivo("zip\\" + n + ".ZID", "datos");
    escribe_archivo("zip\\" + n + ".ZIL", "logs");
    g().codigos = {0, 0, 3, 0};
    const std::string salida = envia_hoy({true, false}, {'S'});
    ASSERT_EQ(2u, subidas.size()) << "the command did run with the stored template";
    EXPECT_EQ(std::string::npos, salida.find(SECRETO)) << salida;
    for (const char* diario : {"mysystem.log", "recupera.log", "zapak.log"})
        EXPECT_EQ(std::string::npos, lee_archivo(diario).find(SECRETO)) << diario;
    EXPECT_EQ(std::string::npos, lee_archivo(bname()).find(SECRETO));
    const std::string comandos_anotados = lee_archivo("mysystem.log");
    EXPECT_EQ(2, std::count(comandos_anotados.begin(), comandos_anotados.end(), '\n')) << "the two notifications only";
    EXPECT_EQ(std::string::npos, comandos_anotados.find("subezip"));
}

TEST_F(Subida, SinAjustesNoSeTocaNada)
{
    struct caso {
        const char* nombre;
        void (*prepara)();
        const char* mensaje;
    } casos[] = {
        {"sin comando", [] { quita_ajustes_subida(); pon_servidor("ServidorAvisos", AVISOS); },
         "No esta configurado el comando de subida (seccion Paquetes): no se envia nada\n"},
        {"dos rutas", [] { pon_comando_subida("subezip %s %s"); },
         "El comando de subida configurado no es valido (debe tener un solo %s): no se envia nada\n"},
        {"otra conversion", [] { pon_comando_subida("subezip %d %s"); },
         "El comando de subida configurado no es valido (debe tener un solo %s): no se envia nada\n"},
        {"sin servidor", [] { quita_ajustes_subida(); pon_comando_subida(PLANTILLA); },
         "No esta configurado el servidor de avisos (seccion Paquetes): no se envia nada\n"},
        {"servidor con &", [] { pon_servidor("ServidorAvisos", "http://x&calc"); },
         "No esta configurado el servidor de avisos (seccion Paquetes): no se envia nada\n"},
    };
    CreateDirectoryA("envios", NULL);
    escribe_archivo("envios\\A.ZID", "123");
    for (const caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        quita_ajustes_subida();
        pon_comando_subida(PLANTILLA);
        pon_servidor("ServidorAvisos", AVISOS);
        k.prepara();
        g().hechos.clear();
        const std::string salida = sube("envios", false, false, "*");
        EXPECT_EQ(std::string("envios\\\nenvios\\A.ZID\n\n") + k.mensaje, salida);
        EXPECT_TRUE(g().hechos.empty()) << "no question, no command";
        EXPECT_EQ("123", lee_archivo("envios\\A.ZID"));
    }
}

TEST_F(Subida, SinAjustesElMenuMuestraPorQueTrasUnaPausaYAnotaQueNoSeEnvioNada)
{
    const struct caso {
        const char* nombre;
        void (*prepara)();
        const char* mensaje;
        const char* motivo;
    } casos[] = {
        {"sin comando", [] { quita_ajustes_subida(); pon_servidor("ServidorAvisos", AVISOS); },
         "No esta configurado el comando de subida (seccion Paquetes): no se envia nada\n",
         "falta el comando de subida"},
        {"comando malo", [] { pon_comando_subida("subezip %s %s"); },
         "El comando de subida configurado no es valido (debe tener un solo %s): no se envia nada\n",
         "el comando de subida no es valido"},
        {"sin servidor", [] { quita_ajustes_subida(); pon_comando_subida(PLANTILLA); },
         "No esta configurado el servidor de avisos (seccion Paquetes): no se envia nada\n",
         "falta el servidor de avisos"},
    };
    const std::string n = paquete_de_hoy();
    escribe_archivo("zip\\" + n + ".ZID", "datos");
    for (const caso& k : casos) {
        // Alone, and as the last step of "Generar ZIP TODOS" (its other steps answered No).
        for (const int comando : {CMD_ENVIAR_ZIPS, CMD_ZIP_TODOS}) {
            SCOPED_TRACE(std::string(k.nombre) + (comando == CMD_ZIP_TODOS ? ", ZIP TODOS" : ""));
            quita_ajustes_subida();
            pon_comando_subida(PLANTILLA);
            pon_servidor("ServidorAvisos", AVISOS);
            k.prepara();
            SetFileAttributesA("recupera.log", FILE_ATTRIBUTE_NORMAL);   // read-only between entries
            DeleteFileA("recupera.log");
            g().hechos.clear();
            const std::vector<bool> respuestas =
                comando == CMD_ZIP_TODOS ? std::vector<bool>{false, false, false, false, false, true, false}
                                         : std::vector<bool>{true, false};
            const std::string salida = envia_hoy(respuestas, {'x'}, comando);
            const std::string esperado = std::string(k.mensaje) + "Presione cualquier tecla para continuar...\n\n";
            ASSERT_GE(salida.size(), esperado.size()) << salida;
            EXPECT_EQ(esperado, salida.substr(salida.size() - esperado.size())) << "the reason stays on the screen";
            EXPECT_EQ("tecla", g().hechos.back());
            EXPECT_TRUE(comandos().empty());
            const std::string linea = std::string("Mandar ZIPs para respaldo: no se envio nada, ") + k.motivo;
            EXPECT_EQ(std::vector<std::string>{linea}, diario());
            const std::vector<std::string> qv = lineas_de(bname());
            EXPECT_NE(qv.end(), std::find_if(qv.begin(), qv.end(), [&](const std::string& l) {
                          return l.size() >= linea.size() && l.compare(l.size() - linea.size(), linea.size(), linea) == 0;
                      }));
            for (const std::string& l : qv)
                EXPECT_FALSE(l.size() >= 25 && l.compare(l.size() - 25, 25, "Mandar ZIPs para respaldo") == 0)
                    << "the sent line: " << l;
            EXPECT_EQ("datos", lee_archivo("zip\\" + n + ".ZID"));
            DeleteFileA(bname());
        }
    }
}

TEST_F(Subida, UnArchivoQueNoSePuedeRenombrarSeSaltaYSigue)
{
    CreateDirectoryA("envios", NULL);
    escribe_archivo("envios\\A.ZID", "123");
    escribe_archivo("envios\\B.ZID", "12345");
    // Open without sharing deletion: the file cannot be renamed while the handle lives.
    HANDLE h = CreateFileA("envios\\A.ZID", GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    const std::string salida = sube("envios", false, false, "*");
    CloseHandle(h);
    EXPECT_NE(std::string::npos, salida.find("Error rename envios\\A.ZID -> envios\\A.ZID.juan-")) << salida;
    ASSERT_EQ(1u, subidas.size());
    EXPECT_NE(std::string::npos, subidas[0].ruta.find("B.ZID"));
    EXPECT_NE(std::string::npos, salida.find("5 bytes, 1 archivos")) << salida;
    EXPECT_EQ("123", lee_archivo("envios\\A.ZID"));
}

TEST_F(Subida, LaVelocidadSeMideEnMilisegundosYLosSegundosSonEnteros)
{
    const struct {
        size_t bytes;
        unsigned long long ms;   ///< how long the upload takes
        int codigo;              ///< the upload's exit code
        const char* resumen;
    } casos[] = {
        {1572864, 400, 0, "Se enviaron 1572864 bytes, 1 archivos, 0 segundos, 3.75MB/s"},
        {3145728, 1999, 0, "Se enviaron 3145728 bytes, 1 archivos, 1 segundos, 1.50MB/s"},
        {73000, 40000, 0, "Se enviaron 73000 bytes, 1 archivos, 40 segundos, 0.01MB/s"},   // a slow link
        {5, 12000, 0, "Se enviaron 5 bytes, 1 archivos, 12 segundos, 0.01MB/s"},
        {5, 0, 0, "Se enviaron 5 bytes, 1 archivos, 0 segundos, 0.01MB/s"},
        {5000, 3000, 1, "Se enviaron 0 bytes, 0 archivos, 3 segundos, 0.00MB/s"},   // nothing went
    };
    CreateDirectoryA("envios", NULL);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.resumen);
        escribe_archivo("envios\\A.ZID", std::string(c.bytes, 'x'));
        g().reloj = 123456789;
        g().codigos = {0, c.codigo, 0};
        el_guion().al_correr = [&](const std::string& orden) {
            if (orden.rfind("/c subezip", 0) == 0)
                g().reloj += c.ms;
        };
        const std::string salida = sube("envios", false, false, "*");
        EXPECT_NE(std::string::npos, salida.find(std::string(c.resumen) + "\n\n")) << salida;
    }
}

TEST_F(Subida, CadaArchivoSeAnunciaConSuNumeroYSuTamanoAntesDeIrse)
{
    CreateDirectoryA("envios", NULL);
    const std::map<std::string, std::string> tamanos = {
        {"envios\\A.ZID", "3"}, {"envios\\B.ZID", "1.234.567"}, {"envios\\C.ZID", "0"}};
    escribe_archivo("envios\\A.ZID", "123");
    escribe_archivo("envios\\B.ZID", std::string(1234567, 'b'));
    escribe_archivo("envios\\C.ZID", "");
    g().codigos = {0, 0, 9, 0, 0};   // the second upload fails
    const std::string salida = sube("envios", false, false, "*");
    ASSERT_EQ(3u, subidas.size()) << salida;
    size_t antes = salida.find("Enviar 3 archivos");
    for (size_t i = 0; i < subidas.size(); ++i) {
        const std::string propio = subidas[i].ruta.substr(0, subidas[i].ruta.find(".ZID") + 4);
        const std::string linea =
            "Enviando " + std::to_string(i + 1) + " de 3: " + propio + " (" + tamanos.at(propio) + " bytes)\n";
        const size_t donde = salida.find(linea);
        EXPECT_TRUE(donde != std::string::npos && donde > antes) << linea << salida;
        antes = donde;
        if (i == 1) {   // the failure of the second one is said after its line, before the third
            const size_t error = salida.find("Error upload " + propio + " = 9\n");
            EXPECT_TRUE(error != std::string::npos && error > antes) << salida;
            antes = error;
        }
    }
}

TEST_F(Subida, SubdirectoriosRecursivosSinLosQueEmpiezanConPunto)
{
    for (const char* d : {"envios", "envios\\a", "envios\\a\\b", "envios\\.oculto"})
        CreateDirectoryA(d, NULL);
    for (const char* f : {"envios\\R1.ZID", "envios\\a\\R2.ZIL", "envios\\a\\b\\R3.ZIM", "envios\\.oculto\\R4.ZID",
                          "envios\\a\\R5.ZIP1", "envios\\a\\OTRO.TXT"})
        escribe_archivo(f, "x");
    arreglo* lista = arraynew();
    snprintf(directorio_envio, sizeof directorio_envio, "envios\\");
    testing::internal::CaptureStdout();
    junta_envios(true, lista, "R*", "juan");
    const std::string salida = testing::internal::GetCapturedStdout();
    std::set<std::string> actuales;
    for (int i = 0; i < lista->cuantos; ++i) {
        const par_textos& p = static_cast<par_textos*>(lista->datos)[i];
        actuales.insert(p.primero);
        EXPECT_TRUE(std::regex_match(std::string(p.segundo),
                                     std::regex(std::regex_replace(std::string(p.primero), std::regex("\\\\"), "\\\\") +
                                                "\\.juan-" + GUID_RE + "\\.ZI[DLM]")))
            << p.segundo;
    }
    stringpairarrayfree(lista);
    EXPECT_EQ((std::set<std::string>{"envios\\R1.ZID", "envios\\a\\R2.ZIL", "envios\\a\\b\\R3.ZIM"}), actuales) << salida;
    EXPECT_STREQ("envios\\", directorio_envio) << "the directory is this level's again";
    EXPECT_NE(std::string::npos, salida.find("envios\\a\\b\\\nenvios\\a\\b\\R3.ZIM\n\n")) << salida;
}

TEST_F(Subida, DecodificaElBloqueUnaSolaVez)
{
    // "ab%s" as the store keeps it, worked out by hand: 'a', 'b'-'a', '%'-'b', 's'-'%', 0-'s'.
    const std::vector<unsigned char> hecho_a_mano = [] {
        std::vector<unsigned char> v(186, 0);
        const unsigned char inicio[] = {0x00, 0x61, 0x01, 0xC3, 0x4E, 0x8D};
        std::copy(std::begin(inicio), std::end(inicio), v.begin());
        return v;
    }();
    EXPECT_EQ(hecho_a_mano, codifica_comando("ab%s")) << "the tests' own encoder";
    std::vector<unsigned char> a_mano = hecho_a_mano;
    EXPECT_STREQ("ab%s", decodifica_comando(a_mano.data(), 186));
    std::vector<unsigned char> b = codifica_comando("subezip -k X %s");
    EXPECT_EQ(0, b[0]);
    EXPECT_NE(std::string("subezip -k X %s"), std::string(reinterpret_cast<const char*>(&b[1]), 15)) << "kept encoded";
    EXPECT_STREQ("subezip -k X %s", decodifica_comando(b.data(), 186));
    EXPECT_EQ(1, b[0]);
    EXPECT_STREQ("subezip -k X %s", decodifica_comando(b.data(), 186)) << "decoded already: left as it is";
    std::vector<unsigned char> lleno = codifica_comando(std::string(200, 'a'));
    EXPECT_EQ(std::string(184, 'a'), decodifica_comando(lleno.data(), 186)) << "byte 185 ends the text";
}

TEST_F(Subida, ArmaElComandoConLaRutaEntreComillas)
{
    struct caso {
        const char* plantilla;
        const char* ruta;
        bool bien;
        const char* comando;
    } casos[] = {
        {"sube %s", "zip\\A.ZID.x", true, "sube \"zip\\A.ZID.x\""},
        {"sube -p 100%% %s", "a b", true, "sube -p 100% \"a b\""},
        {"sube", "a", false, ""},
        {"sube %s %s", "a", false, ""},
        {"sube %i %s", "a", false, ""},
        {"sube %", "a", false, ""},
    };
    for (const caso& k : casos) {
        char comando[520] = "basura";
        EXPECT_EQ(k.bien, arma_comando_subida(k.plantilla, k.ruta, comando, sizeof comando)) << k.plantilla;
        EXPECT_STREQ(k.comando, comando) << k.plantilla;
    }
    char corto[16];
    EXPECT_FALSE(arma_comando_subida("sube %s", "una ruta larga de mas", corto, sizeof corto)) << "never cut short";
    EXPECT_STREQ("", corto);
}

// ---------------------------------------------------------------------------------------------
// "COPIAR RESPALDOS" and the listing

TEST_F(Subida, CopiarRespaldosConfiguraListaYMandaConSusOpciones)
{
    CreateDirectoryA("medio", NULL);
    CreateDirectoryA("medio\\sub", NULL);
    escribe_archivo("medio\\AA0101.ZID", "1");
    escribe_archivo("medio\\sub\\AA0102.ZID", "22");
    escribe_archivo("medio\\BB0101.ZID", "333");
    // X is no command; C: change to no subdirectories, delete, not hidden, mask "AA*"; C again
    // shows it; D lists; L sends (one file: no subdirectories); S leaves.
    g().teclas = {'X', 'C', 'S', 'N', 'S', 'N', 'C', 'N', 'D', 'L', 'S', 'S'};
    g().lineas = {"", "AA*", "medio con blanco", "medio"};
    testing::internal::CaptureStdout();
    copiar_respaldos();
    const std::string salida = testing::internal::GetCapturedStdout();
    EXPECT_EQ(0u, salida.find("COPIAR RESPALDOS\n\nEscoge comando\n[D]irectorio, [L]eer disco, [C]onfig, [S]alir:  "))
        << salida;
    EXPECT_NE(std::string::npos, salida.find("Configuracion actual\n  Subdirectorios: SI\n  Borrar automaticamente: NO\n"
                                             "  Ocultar ventana: NO\n  Mask: *\n\n"))
        << salida;
    EXPECT_NE(std::string::npos, salida.find("Configuracion actual\n  Subdirectorios: NO\n  Borrar automaticamente: SI\n"
                                             "  Ocultar ventana: NO\n  Mask: AA*\n\n"))
        << salida;
    EXPECT_NE(std::find(g().hechos.begin(), g().hechos.end(), "sistema dir \"medio con blanco\" /s /l /b /p /on"),
              g().hechos.end());
    ASSERT_EQ(1u, subidas.size()) << salida;
    EXPECT_NE(std::string::npos, subidas[0].ruta.find("medio\\AA0101.ZID.juan-"));
    EXPECT_FALSE(existe("medio\\AA0101.ZID")) << "deleted once sent";
    EXPECT_TRUE(existe("medio\\sub\\AA0102.ZID"));
    EXPECT_TRUE(existe("medio\\BB0101.ZID"));
    // Back to the options of a new run for the tests after this one.
    g().teclas = {'C', 'S', 'S', 'N', 'N', 'S'};
    g().lineas = {"*"};
    testing::internal::CaptureStdout();
    copiar_respaldos();
    testing::internal::GetCapturedStdout();
}

TEST_F(Subida, CopiarRespaldosRechazaUnPathConCaracteresDelInterprete)
{
    g().teclas = {'D', 'L', 'S'};
    g().lineas = {"C:\\x & del /q *", "A:\\%PATH%"};
    testing::internal::CaptureStdout();
    copiar_respaldos();
    const std::string salida = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos,
              salida.find("El path tiene caracteres no permitidos (\" & | < > ^ %): C:\\x & del /q *\n")) << salida;
    EXPECT_NE(std::string::npos, salida.find("El path tiene caracteres no permitidos (\" & | < > ^ %): A:\\%PATH%\n"))
        << salida;
    for (const std::string& h : g().hechos)
        EXPECT_EQ(std::string::npos, h.find("sistema")) << h;
    EXPECT_TRUE(comandos().empty());
}

TEST_F(Subida, CopiarRespaldosTerminaAlAcabarseLaEntrada)
{
    g().teclas = {'L'};   // then the end of the input: the path is cancelled, the screen ends
    testing::internal::CaptureStdout();
    copiar_respaldos();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(comandos().empty());
}

TEST_F(Subida, VerificarEnviadosMuestraElListadoDelUsuario)
{
    set_autorizacion_id(USUARIO_CONTROL);   // the signature is given already
    estado_menu estado = {0, 0, 0};
    g().teclas = {'x'};
    testing::internal::CaptureStdout();
    ejecuta_comando(CMD_VERIFICAR_ENVIADOS, GRUPO_A, estado);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ((std::vector<std::string>{"sistema wget -q -O- http://127.0.0.1:7/juan | more", "tecla"}), g().hechos);
    EXPECT_EQ((std::vector<std::string>{"Verificar ZIPs enviados"}), diario());
    quita_ajustes_subida();
    g().hechos.clear();
    g().teclas = {'x'};
    testing::internal::CaptureStdout();
    ejecuta_comando(CMD_VERIFICAR_ENVIADOS, GRUPO_A, estado);
    EXPECT_EQ("No esta configurado el servidor de respaldos (seccion Paquetes): no se puede consultar\n"
              "Presione cualquier tecla para continuar...\n\n",
              testing::internal::GetCapturedStdout());
    EXPECT_EQ(std::vector<std::string>{"tecla"}, g().hechos);
    EXPECT_EQ((std::vector<std::string>{"Verificar ZIPs enviados",
                                        "Verificar ZIPs enviados: no se consulto, falta el servidor de respaldos"}),
              diario());
}

// ---------------------------------------------------------------------------------------------
// The user name, worked out once per process: each case in a process of its own.

static int usuario_de(const std::vector<std::string>& args)
{
    usuario_unico(7, args.at(0));
    set_autorizacion_id(7);
    escribe_archivo(args.at(1), usuario_envio());
    usuario_unico(7, "otro");
    return std::string(usuario_envio()) == lee_archivo(args.at(1)) ? 0 : 1;   // reused, not worked out again
}

TEST_F(Subida, UsuarioDeEnvio)
{
    const std::pair<std::string, std::string> casos[] = {
        {"Zolmet Soporte 2", "Soporte__"},
        {"juan", "juan"},
        {"ZolmetX", "ZolmetX"},
        {"Zolmet", "Zolmet"},
        {"Jos\xe9 P\xe9rez", "Jos__P_rez"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRSTUVWX"},
    };
    for (const auto& c : casos) {
        const std::string resultado = carpeta + "\\usuario.txt";
        EXPECT_EQ(0u, espera_ayudante(lanza_ayudante("usuario", {c.first, resultado}))) << c.first;
        EXPECT_EQ(c.second, lee_archivo(resultado)) << c.first;
    }
}

// ---------------------------------------------------------------------------------------------
// Another run that is sending a file: it holds it open for reading, sharing only reading (so that
// its upload program reads it and nobody renames or deletes it), marks `listo`, and waits to be
// killed.

static int envia_de_otra_corrida(const std::vector<std::string>& args)
{
    HANDLE h = CreateFileA(args.at(0).c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return 2;
    escribe_archivo(args.at(1), "listo");
    Sleep(120000);
    CloseHandle(h);
    return 0;
}

int main(int argc, char** argv)
{
    return main_de_pruebas(argc, argv, {{"usuario", usuario_de}, {"envia", envia_de_otra_corrida}});
}
