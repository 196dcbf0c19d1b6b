// recupera's packages and backups in one process: the command lines in order, the archiver
// journal, the checks and the journal lines, with a scripted console whose runner leaves the
// package files the archiver would.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include <windows.h>
#include "apoyo.h"
#include "corre.h"
#include "diario_caliente.h"
#include "estado.h"
#include "guion.h"
#include "instalacion.h"
#include "menu.h"
#include "paquetes.h"
#include "recursos.h"
#include "respaldo.h"
#include "trabajos.h"
#include "zolmet32.h"

/// The archive name a zapak command line builds ("zip\X.zid." gives "zip\X.zid"), or "".
static std::string paquete_de(const std::string& comando)
{
    const size_t i = comando.find("zip\\CA");
    if (comando.rfind("/c zapak", 0) != 0 || i == std::string::npos)
        return "";
    std::string nombre = comando.substr(i, comando.find(' ', i) - i);
    if (!nombre.empty() && nombre.back() == '.')
        nombre.pop_back();
    return nombre;
}

class Paquetes : public EnCarpeta {
protected:
    con_guion guion_en_uso;
    std::string n = paquete_de_hoy();
    std::string dir;
    void SetUp() override
    {
        EnCarpeta::SetUp();
        dir = instala_aqui();
        snprintf(nombre_estacion, sizeof nombre_estacion, "CAJA1");
        snprintf(dir_windows, sizeof dir_windows, "C:\\WINDOWS\\");
        dir_programa_distinto = false;
        qvcore_cerrado = false;
        CreateDirectoryA("zip", NULL);
    }
    void TearDown() override
    {
        config_leida = 0;
        EnCarpeta::TearDown();
    }
    guion& g() { return el_guion(); }
    /// Runs command `id` (advanced options shown) with the Yes/No answers given.
    std::string corre(int id, std::vector<bool> respuestas)
    {
        g().respuestas.assign(respuestas.begin(), respuestas.end());
        estado_menu estado = {1, 1, 0};
        testing::internal::CaptureStdout();
        ejecuta_comando(id, busca_comando(id)->grupo, estado);
        return testing::internal::GetCapturedStdout();
    }
    std::vector<std::string> comandos() { return comandos_corridos(); }
    /// The lines of `archivo`, each from its character `desde` on.
    std::vector<std::string> lineas(const char* archivo, size_t desde = 0)
    {
        std::vector<std::string> r;
        for (const std::string& l : lineas_de(archivo))
            r.push_back(l.substr(std::min(desde, l.size())));
        return r;
    }
    std::vector<std::string> diario() { return lineas("recupera.log", 15); }
};

/// The runner leaves the archive a zapak line names, unless `como_falla` says the line fails.
static void archivador(bool (*como_falla)(const std::string&))
{
    el_guion().al_correr = [como_falla](const std::string& c) {
        const std::string p = paquete_de(c);
        if (!p.empty() && !(como_falla && como_falla(c)))
            escribe_archivo(p, "PK");
    };
}

TEST_F(Paquetes, ZipDatosLineasEnOrdenYManifiestoConClave)
{
    archivador(nullptr);
    corre(CMD_ZIP_DATOS, {true});
    const std::string p = "zip\\" + n + ".zid.";
    const std::vector<std::string> esperado = {
        "zapak /P " + p + " *.* c:\\autoexec.bat c:\\config.sys C:\\WINDOWS\\qv.ini -x@exclude.lst -x*.",
        "zapak /P zip\\contrare contrare\\*.*",
        "zapak /P zip\\recetas recetas\\*.*",
        "zapak /rP zip\\terms terms\\*.* -x*.exe -x*.eee",
        "zapak " + p + " /m zip\\terms.zip zip\\contrare.zip zip\\recetas.zip",
        "zapak " + p + " \\config.sys",
        "unzapak /v " + p + " > MANIFEST.TXT",
        "zapak " + p + " manifest.txt -s\"" + clave_paquete() + "\"",
    };
    EXPECT_EQ(esperado, comandos());
    std::vector<std::string> journal = esperado;
    journal.erase(journal.begin() + 6);                    // the listing is not an archiver line
    journal.back() = "zapak " + p + " manifest.txt";        // the password left out
    const std::vector<std::string> zapak_log = lineas("zapak.log");
    ASSERT_EQ(journal.size(), zapak_log.size());
    for (size_t i = 0; i < journal.size(); ++i)
        EXPECT_NE(std::string::npos, zapak_log[i].find(journal[i])) << zapak_log[i];
    EXPECT_EQ(std::string::npos, lee_archivo("zapak.log").find(clave_paquete()));
    EXPECT_EQ((std::vector<std::string>{"Generar ZIP datos"}), diario());
    EXPECT_EQ(31u, lineas("exclude.lst").size());   // left in place
}

TEST_F(Paquetes, ZipDatosReintentaSinXYAvisaElError)
{
    const struct { const char* nombre; bool (*falla)(const std::string&); size_t lineas; const char* diario; } casos[] = {
        {"el reintento lo hace", [](const std::string& c) { return c.size() > 5 && c.substr(c.size() - 5) == " -x*."; },
         9, "Generar ZIP datos"},
        {"tampoco el reintento", [](const std::string&) { return true; }, 2, "Generar ZIP datos ERROR!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        el_guion() = guion();
        SetFileAttributesA("recupera.log", FILE_ATTRIBUTE_NORMAL);
        DeleteFileA("recupera.log");
        DeleteFileA(("zip\\" + n + ".zid").c_str());
        archivador(c.falla);
        const std::string salida = corre(CMD_ZIP_DATOS, {true});
        const std::vector<std::string> hechos = comandos();
        ASSERT_GE(hechos.size(), 2u);
        EXPECT_EQ(hechos[0] + "", hechos[1] + " -x*.");
        EXPECT_EQ(c.lineas, hechos.size());
        EXPECT_EQ(std::string(c.diario), diario().at(0));
        EXPECT_EQ(c.lineas == 2, salida.find("Error al generar ZIP datos\n") != std::string::npos);
    }
}

TEST_F(Paquetes, ZipLogsGuardaSoloLaCopiaDelDiarioConClave)
{
    archivador(nullptr);
    escribe_archivo("qv.log", "linea\r\n");
    corre(CMD_ZIP_LOGS, {true});
    const std::string p = "zip\\" + n + ".zil.";
    const std::vector<std::string> c = comandos();
    ASSERT_GE(c.size(), 4u);
    const std::vector<std::string> archivador_lineas(c.end() - 5, c.end());
    EXPECT_EQ((std::vector<std::string>{
                  "zapak " + p + " version.txt qv.dir extrep.rpt crash.htm *.cfg  c:\\autoexec.bat c:\\config.sys "
                                 "C:\\WINDOWS\\qv.ini",
                  "zapak " + p + " /rp qv.log corte.log error.log",
                  "zapak " + p + " qv100.log -s\"" + clave_paquete() + "\"",
                  "unzapak /v " + p + " > MANIFEST.TXT",
                  "zapak " + p + " manifest.txt -s\"" + clave_paquete() + "\"",
              }),
              archivador_lineas);
    EXPECT_NE(c.end(), std::find(c.begin(), c.end(),
                                 "zapak " + p + " *.log -xqv.log -xcorte.log -xqv100.log -xconsole.log"));
    EXPECT_NE(std::string::npos, lee_archivo("zapak.log").find("zapak " + p + " qv100.log\r\n"));
    EXPECT_FALSE(existe("QV100.LOG"));
    EXPECT_EQ((std::vector<std::string>{"Generar ZIP logs"}), diario());
}

TEST_F(Paquetes, ZipMinimoConSusListas)
{
    archivador(nullptr);
    corre(CMD_ZIP_MINIMO, {true});
    const std::string p = "zip\\" + n + ".zim.";
    EXPECT_EQ((std::vector<std::string>{
                  "zapak " + p + " @include.lst -x@exclude.lst -x*. -xprovpags.*",
                  "zapak /rP zip\\terms terms\\*.* -x*.exe -x*.eee",
                  "zapak " + p + " /m zip\\terms.zip",
                  "zapak " + p + " \\config.sys",
                  "unzapak /v " + p + " > MANIFEST.TXT",
                  "zapak " + p + " manifest.txt -s\"" + clave_paquete() + "\"",
              }),
              comandos());
    const std::vector<std::string> include = lineas("include.lst");
    ASSERT_EQ(31u, include.size());
    EXPECT_EQ("art.*", include[0]);
    EXPECT_EQ("C:\\WINDOWS\\qv.ini", include[30]);
}

TEST_F(Paquetes, ZipClientesSinDatosLoDiceYSeAnota)
{
    archivador(nullptr);
    const std::string salida = corre(CMD_ZIP_CLIENTES, {true});
    EXPECT_NE(std::string::npos, salida.find("No hay datos de clientes\n"));
    EXPECT_TRUE(comandos().empty());
    EXPECT_EQ((std::vector<std::string>{"Generar ZIP clientes"}), diario());
}

TEST_F(Paquetes, ZipConsultoriaHastaDiezMegas)
{
    const struct { const char* nombre; long long tamano; std::vector<bool> respuestas; const char* diario; size_t lineas; } casos[] = {
        {"sin CONSULT", -1, {}, "Generar ZIP consultoria NOK cero", 0},
        {"CONSULT vacio", 0, {}, "Generar ZIP consultoria NOK cero", 0},
        {"un byte de mas", 10485761, {}, "Generar ZIP consultoria NOK grande", 0},
        {"exactamente 10 MB, No", 10485760, {false}, nullptr, 0},
        {"exactamente 10 MB", 10485760, {true}, "Generar ZIP consultoria OK", 4},
    };
    archivador(nullptr);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        el_guion() = guion();
        archivador(nullptr);
        SetFileAttributesA("recupera.log", FILE_ATTRIBUTE_NORMAL);
        DeleteFileA("recupera.log");
        borra_arbol("CONSULT");
        if (c.tamano >= 0) {
            CreateDirectoryA("CONSULT", NULL);
            CreateDirectoryA("CONSULT\\sub", NULL);
            HANDLE h = CreateFileA("CONSULT\\sub\\grande.dat", GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
            LARGE_INTEGER t;
            t.QuadPart = c.tamano;
            SetFilePointerEx(h, t, NULL, FILE_BEGIN);
            SetEndOfFile(h);
            CloseHandle(h);
        }
        const std::string salida = corre(CMD_ZIP_CONSULTORIA, c.respuestas);
        EXPECT_EQ(c.lineas, comandos().size());
        EXPECT_EQ(c.diario ? std::vector<std::string>{c.diario} : std::vector<std::string>{}, diario());
        if (c.tamano > 0) {
            EXPECT_NE(std::string::npos, salida.find("CONSULT\\sub\\grande.dat\n")) << salida;
            EXPECT_NE(std::string::npos, salida.find("TOTAL = " + std::to_string(c.tamano) + " bytes")) << salida;
        }
        if (c.lineas) {
            EXPECT_EQ("zapak zip\\" + n + ".zia. -m -rp consult\\*.*", comandos()[0]);
        }
    }
}

TEST_F(Paquetes, ZipTodosSiguePeseAUnPasoFallido)
{
    archivador([](const std::string& c) { return c.find(".zid.") != std::string::npos; });   // datos fails
    corre(CMD_ZIP_TODOS, {true, true, true, true, false, false});
    const std::vector<std::string> d = diario();
    EXPECT_EQ((std::vector<std::string>{"Generar ZIP datos ERROR!", "Generar ZIP logs", "Generar ZIP minimo",
                                        "Generar ZIP clientes"}),
              d);
}

// ---------------------------------------------------------------------------------------------
// Backups and media

TEST_F(Paquetes, RespaldarVaciaElDirectorioCopiaYSella)
{
    corre(CMD_RESPALDAR, {true});
    EXPECT_EQ((std::vector<std::string>{"attrib -r respaldo\\*.*", "del respaldo\\*.*", "copy . respaldo"}),
              comandos());
    const std::string sello = lee_archivo("respaldo\\respaldo.txt");
    ASSERT_EQ(16u, sello.size()) << sello;   // dd/mm/yyyy hh:mm, no line end
    EXPECT_EQ('/', sello[2]);
    EXPECT_EQ('/', sello[5]);
    EXPECT_EQ(' ', sello[10]);
    EXPECT_EQ(':', sello[13]);
    EXPECT_EQ((std::vector<std::string>{"Copiar Todo a Respaldo"}), diario());
}

TEST_F(Paquetes, RestaurarMuestraElRespaldoYPreguntaDespues)
{
    const struct { const char* nombre; bool sello; bool si; std::vector<std::string> hechos; } casos[] = {
        {"sin sello, No", false, false,
         {"corre dir respaldo /od | tail -n 10", "tecla", "confirma \xBF Copiar TODO de RESPALDO ?"}},
        {"con sello, Si", true, true,
         {"corre type respaldo\\respaldo.txt", "tecla", "confirma \xBF Copiar TODO de RESPALDO ?", "corre stopall",
          "corre attrib -r .\\*.*", "corre del .\\*.*", "corre datefix _\\*.dta /ebak", "corre copy respaldo",
          "corre ren *.rec *.dta", "tecla"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        el_guion() = guion();
        if (c.sello) {
            CreateDirectoryA("respaldo", NULL);
            escribe_archivo("respaldo\\respaldo.txt", "01/02/2026 03:04");
        }
        const std::string salida = corre(CMD_RESTAURAR, {c.si});
        std::vector<std::string> hechos;
        for (const std::string& h : g().hechos)
            hechos.push_back(h.rfind("corre ", 0) == 0 ? "corre " + h.substr(h.find("|/c ") + 4) : h);
        EXPECT_EQ(c.hechos, hechos);
        EXPECT_NE(std::string::npos, salida.find(c.sello ? "El respaldo se hizo en:\n"
                                                         : "Estos son los archivos mas recientes del respaldo:\n"));
    }
    EXPECT_EQ((std::vector<std::string>{"Copiar Todo de Respaldo"}), diario());
}

TEST_F(Paquetes, RestaurarAsientaLasBasesAntesDeTocarlas)
{
    CreateDirectoryA("_", NULL);
    CreateDirectoryA("respaldo", NULL);
    ASSERT_TRUE(crea_diario_caliente("_\\qvcore.dta"));
    ASSERT_TRUE(crea_diario_caliente("respaldo\\qvcore.rec"));
    // What the interpreter finds when it renames the live database and copies the snapshots.
    std::vector<std::string> diarios_vistos;
    g().al_correr = [&](const std::string& c) {
        for (const char* diario : {"_\\qvcore.dta-journal", "respaldo\\qvcore.rec-journal"})
            if (existe(diario))
                diarios_vistos.push_back(c.substr(c.find("/c ") + 3) + ": " + diario);
    };
    corre(CMD_RESTAURAR, {true});
    // Until the point of sale is stopped they may be a writer's; from then on none is left.
    EXPECT_EQ((std::vector<std::string>{"dir respaldo /od | tail -n 10: _\\qvcore.dta-journal",
                                        "dir respaldo /od | tail -n 10: respaldo\\qvcore.rec-journal",
                                        "stopall: _\\qvcore.dta-journal", "stopall: respaldo\\qvcore.rec-journal"}),
              diarios_vistos);
    for (const char* base : {"_\\qvcore.dta", "respaldo\\qvcore.rec"}) {
        EXPECT_EQ(ANTES_DEL_DIARIO, estado_base(base)) << base;
        EXPECT_FALSE(existe(std::string(base) + "-journal")) << base;
    }
    EXPECT_EQ("datefix _\\*.dta /ebak", comandos().at(4));
    EXPECT_EQ((std::vector<std::string>{"Copiar Todo de Respaldo"}), diario());
}

TEST_F(Paquetes, CopiarZipsADirectorio)
{
    CreateDirectoryA("existe ya", NULL);
    const std::string existente = dir + "\\existe ya";
    const struct { const char* nombre; std::vector<std::string> lineas; std::vector<bool> respuestas;
                   std::vector<std::string> comandos; std::vector<std::string> diario; const char* aviso; } casos[] = {
        {"cancelado", {}, {true}, {}, {"Copiar ZIPs a directorio"}, nullptr},
        {"vacio", {""}, {true}, {}, {"Copiar ZIPs a directorio"}, nullptr},
        {"no crear", {dir + "\\nuevo"}, {true, false}, {}, {"Copiar ZIPs a directorio"}, nullptr},
        {"con & se niega", {"D:\\x & del /q *.*"}, {true}, {}, {"Copiar ZIPs a directorio"},
         "no puede llevar comillas"},
        {"con | se niega", {"D:\\x | format"}, {true}, {}, {"Copiar ZIPs a directorio"}, "no puede llevar"},
        {"con % se niega", {"%TEMP%"}, {true}, {}, {"Copiar ZIPs a directorio"}, "no puede llevar"},
        {"existente con blancos", {existente}, {true},
         {"copy zip\\" + paquete_de_hoy() + ".z?? \"" + existente + "\\\""},
         {"copiando " + paquete_de_hoy() + " a " + existente, "Copiar ZIPs a directorio"}, nullptr},
        {"raiz de un disco", {"C:\\"}, {true}, {"copy zip\\" + paquete_de_hoy() + ".z?? C:\\"},
         {"copiando " + paquete_de_hoy() + " a C:\\", "Copiar ZIPs a directorio"}, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        el_guion() = guion();
        SetFileAttributesA("recupera.log", FILE_ATTRIBUTE_NORMAL);
        DeleteFileA("recupera.log");
        g().lineas.assign(c.lineas.begin(), c.lineas.end());
        const std::string salida = corre(CMD_COPIAR_ZIPS, c.respuestas);
        EXPECT_EQ(c.comandos, comandos());
        EXPECT_EQ(c.diario, diario());
        if (c.aviso) {
            EXPECT_NE(std::string::npos, salida.find(c.aviso)) << salida;
        }
    }
    EXPECT_FALSE(existe("nuevo"));
}

TEST_F(Paquetes, CopiarZipsConFallaDeLaBibliotecaLoDiceYSigue)
{
    CreateDirectoryA("destino", NULL);
    const std::vector<std::string> destino = {dir + "\\destino"};
    g().lineas.assign(destino.begin(), destino.end());
    SetEnvironmentVariableA("FALLA_STANDIN", "ext_mkdir");   // a processor fault inside the library
    const std::string salida = corre(CMD_COPIAR_ZIPS, {true});
    SetEnvironmentVariableA("FALLA_STANDIN", nullptr);
    EXPECT_NE(std::string::npos, salida.find("No se pudo copiar el respaldo.")) << salida;
    EXPECT_EQ(std::vector<std::string>{}, comandos());
    EXPECT_EQ((std::vector<std::string>{"Copiar ZIPs a directorio"}), diario());
}

TEST_F(Paquetes, DesmontarDisco)
{
    const struct { const char* nombre; std::vector<std::string> lineas; std::vector<bool> respuestas;
                   std::vector<std::string> comandos; std::vector<std::string> diario; } casos[] = {
        {"cancelado", {}, {}, {}, {}},
        {"1 no es un disco", {"1"}, {true}, {}, {}},
        {"E, No", {"E"}, {false}, {}, {}},
        {"E, Si", {"E"}, {true}, {".\\eject E"}, {"Desmontar disco"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        el_guion() = guion();
        g().lineas.assign(c.lineas.begin(), c.lineas.end());
        const std::string salida = corre(CMD_EJECT, c.respuestas);
        EXPECT_EQ(c.comandos, comandos());
        EXPECT_EQ(c.diario, diario());
        EXPECT_EQ(c.lineas == std::vector<std::string>{"1"},
                  salida.find("Disco incorrecto.\nPresione cualquier tecla para continuar...\n") != std::string::npos);
    }
}

TEST_F(Paquetes, BorrarConCopiaGuardaLaUltimaVersion)
{
    guarda_borrados = 1;
    escribe_archivo("art.dta", "primera");
    borra_con_copia("art.dta");
    escribe_archivo("art.dta", "segunda");
    borra_con_copia("art.dta");
    guarda_borrados = 0;
    EXPECT_FALSE(existe("art.dta"));
    EXPECT_EQ("segunda", lee_archivo("RESPRECU\\art.dta"));
    escribe_archivo("cost.dta", "x");
    borra_con_copia("cost.dta");
    EXPECT_FALSE(existe("cost.dta"));
    EXPECT_FALSE(existe("RESPRECU\\cost.dta"));
}

TEST_F(Paquetes, ListasByteAByte)
{
    escribe_include_lst();
    escribe_exclude_lst();
    escribe_includel_lst();
    EXPECT_EQ("art.*\r\ncost.*\r\nmods.*\r\n*.ca?\r\n*.jnv\r\n*.rin\r\nconfig.dta\r\n*.txt\r\nrela.*\r\n*.bat\r\n*.cmd\r\n"
              "prov*.dta\r\nprov*.idx\r\n*.ven\r\n*.rve\r\n*.ff?\r\n*.cfg\r\n*.fol\r\nfol*.*\r\nuserqv*.*\r\nven*.dta\r\n"
              "ven*.dtr\r\ncliente.dta\r\n*.cue\r\n*.cr\r\n*.frm\r\nqvcore.rec\r\nunid.*\r\nc:\\config.sys\r\n"
              "c:\\autoexec.bat\r\nC:\\WINDOWS\\qv.ini\r\n",
              lee_archivo("include.lst"));
    EXPECT_EQ("*.exe\r\n*.o*\r\n*.log\r\n*.wks\r\n*.ima\r\n*.bak\r\n*.zip\r\n*.dll\r\n*.msi\r\ntel*.*\r\nqvdomi.rec\r\n"
              "*.scr\r\n*.sys\r\n*.sym\r\n*.lst\r\n*.s__\r\nc0*.txt\r\n*.tmp\r\n*.ima\r\n*.com\r\n*.kao\r\n*.ca!\r\n"
              "*.fon\r\n*.hlp\r\nnuevo.txt\r\ninstala.txt\r\nc0*.txt\r\n*.ne?\r\n!!LCD!!\r\n*.dxx\r\ntmp*\r\n",
              lee_archivo("exclude.lst"));
    EXPECT_EQ("qv*.log\r\ncorte*.log\r\nenviox.log\r\nerror.log\r\naudit.log\r\nvisita.log\r\nqv.dir\r\nextrep.rpt\r\n"
              "version.txt\r\ncrit*.log\r\ncrash.htm\r\ninfo*.log\r\n",
              lee_archivo("includel.lst"));
}

TEST_F(Paquetes, VersionDeWindowsDeVersionTxt)
{
    const struct { const char* texto; bool mayor; } casos[] = {
        {"Sistema: Windows 3.1\r\n", false},
        {"Windows 10.0 build 19045\r\n", true},
        {"Windows/3.95\r\n", true},
        {"Windows 10.0\r\nWindows 3.1\r\n", false},     // the last line that names Windows decides
        {"Windows\r\nWindows 10.0\r\nNada\r\n", true},   // a line without a second piece changes nothing
        {"version 10.0\r\n", false},
    };
    EXPECT_FALSE(windows_95_o_mayor());   // no version.txt
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        escribe_archivo("version.txt", c.texto);
        EXPECT_EQ(c.mayor, windows_95_o_mayor());
    }
    escribe_archivo("version.txt", "Windows 3.1\r\n");
    archivador(nullptr);
    lista_diagnostico();
    for (const std::string& c : comandos())
        EXPECT_EQ(std::string::npos, c.find("extrep")) << "no extrep.rpt before Windows 3.95";
}

// ---------------------------------------------------------------------------------------------
// Deletions and the return to zero

TEST_F(Paquetes, BorrarDocumentosGuardaCopiasYLuegoPreguntaPorElKardex)
{
    const char* guardados[] = {"_resto.fol", "comprasd.dta", "costosp.dta", "dcostos.dta", "fcierre.dta"};
    const char* perdidos[] = {"doc.i01", "doc.j9x", "doc.m50", "cierre1.dta"};
    const struct { const char* nombre; bool kardex; std::vector<std::string> diario; } casos[] = {
        {"kardex no", false, {"Borrar docs"}},
        {"kardex si", true, {"Borrar docs", "Borrar kardex"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        el_guion() = guion();
        SetFileAttributesA("recupera.log", FILE_ATTRIBUTE_NORMAL);
        DeleteFileA("recupera.log");
        for (const char* n : guardados)
            escribe_archivo(n, std::string("nuevo ") + n);
        for (const char* n : perdidos)
            escribe_archivo(n, "x");
        escribe_archivo("inv.ka1", "kardex");
        escribe_archivo("otro.txt", "queda");
        const std::string salida = corre(CMD_BORRAR_DOCUMENTOS, {true, c.kardex});
        for (const char* n : guardados) {
            EXPECT_FALSE(existe(n)) << n;
            EXPECT_EQ(std::string("nuevo ") + n, lee_archivo(std::string("RESPRECU\\") + n)) << n;
        }
        for (const char* n : perdidos) {
            EXPECT_FALSE(existe(n)) << n;
            EXPECT_FALSE(existe(std::string("RESPRECU\\") + n)) << n;
        }
        EXPECT_EQ(!c.kardex, existe("inv.ka1"));
        EXPECT_TRUE(existe("otro.txt"));
        EXPECT_EQ(c.diario, diario());
        EXPECT_NE(std::string::npos, salida.find("IMPORTANTE: AL BORRAR DOCUMENTOS TAMBIEN HAY QUE BORRAR KARDEX...\n"));
        EXPECT_EQ(0, guarda_borrados);
    }
}

TEST_F(Paquetes, BorrarDatosTermTransDejaElMarcadorDeCajas)
{
    for (const char* n : {"art.dta", "cost.dta", "rela.dtr", "ff.ff", "mods.dta", "CAJA1.jnv", "1.caj", "1.caw",
                          "userqv.dta"})
        escribe_archivo(n, n);
    corre(CMD_BORRAR_TERM_TRANS, {true});
    EXPECT_EQ("No heredado\r\nNo heredado\r\n", lee_archivo("0.caj"));
    for (const char* n : {"art.dta", "cost.dta", "rela.dtr", "ff.ff", "mods.dta"})
        EXPECT_EQ(n, lee_archivo(std::string("RESPRECU\\") + n)) << n;
    for (const char* n : {"CAJA1.jnv", "1.caj", "1.caw", "userqv.dta"})
        EXPECT_FALSE(existe(std::string("RESPRECU\\") + n)) << n;
    EXPECT_FALSE(existe("1.caw"));
    EXPECT_EQ((std::vector<std::string>{"Borrar art+cost+inv"}), diario());
}

TEST_F(Paquetes, RegresarACerosEnSuOrden)
{
    const struct { const char* nombre; int id; std::vector<bool> respuestas; std::vector<std::string> lineas;
                   std::vector<std::string> hechos; std::vector<std::string> diario; bool retrox; } casos[] = {
        {"caja", CMD_CEROS_CAJA, {true, false, true}, {},
         {"confirma \xBF Regresar a ceros ?", "corre stopall", "corre attrib *.wks -r", "corre attrib *.log -r",
          "tecla", "confirma \xBF Crear paquete internet (PAQUEX) ?", "confirma \xBF Correr ENVIOX ?",
          "corre ENVIOX.EXE", "tecla", "tecla"},
         {"Iniciando regresar a ceros", "ENVIOX", "Regresar caja a ceros"}, true},
        {"admin", CMD_CEROS_ADMIN, {true, true, false}, {},
         {"confirma \xBF Regresar a ceros ?", "corre stopall", "corre attrib *.wks -r", "corre attrib *.log -r",
          "confirma \xBF Borrar documentos ?", "tecla", "tecla", "confirma \xBF Borrar kardex ?", "tecla"},
         {"Iniciando regresar a ceros", "Borrar docs", "Regresar caja a ceros"}, false},
        {"no", CMD_CEROS_CAJA, {false}, {}, {"confirma \xBF Regresar a ceros ?"}, {}, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        el_guion() = guion();
        SetFileAttributesA("recupera.log", FILE_ATTRIBUTE_NORMAL);
        DeleteFileA("recupera.log");
        DeleteFileA("retrox.log");
        escribe_archivo("version.txt", "Windows 10.0");
        corre(c.id, c.respuestas);
        std::vector<std::string> hechos;
        for (const std::string& h : g().hechos)
            hechos.push_back(h.rfind("corre ", 0) == 0 ? "corre " + h.substr(h.find("|/c ") + 4) : h);
        EXPECT_EQ(c.hechos, hechos);
        EXPECT_EQ(c.diario, diario());
        EXPECT_EQ(c.retrox ? "REGRESAR CAJA A CEROS, serie 0, mirvoId 0\r\n" : "", lee_archivo("retrox.log"));
        EXPECT_EQ(c.respuestas.size() == 1, existe("version.txt"));
    }
}

// ---------------------------------------------------------------------------------------------
// Branch sales data

/// The box files ("*.caj", "*.caw") of a directory, sorted, as "name=content".
static std::vector<std::string> cajas(const std::string& dir)
{
    std::vector<std::string> r;
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA((dir + "\\*.ca?").c_str(), &d);
    if (h != INVALID_HANDLE_VALUE) {
        do
            r.push_back(std::string(d.cFileName) + "=" + lee_archivo(dir + "\\" + d.cFileName));
        while (FindNextFileA(h, &d));
        FindClose(h);
    }
    std::sort(r.begin(), r.end());
    return r;
}

TEST_F(Paquetes, CopiaSinPrimerByte)
{
    CreateDirectoryA("medio", NULL);
    std::string fuente(6400, '\0');
    for (size_t i = 0; i < fuente.size(); ++i)
        fuente[i] = static_cast<char>(i * 7);
    escribe_archivo("medio\\art.dta", fuente);
    escribe_archivo("medio\\cost.dta", "");
    escribe_archivo("ff.ff", "local");
    copia_sin_primer_byte("art.dta", "medio\\");
    copia_sin_primer_byte("cost.dta", "medio\\");
    copia_sin_primer_byte("ff.ff", "medio\\");   // no such source: the local file stays
    EXPECT_EQ(fuente.substr(1), lee_archivo("art.dta"));
    EXPECT_TRUE(existe("cost.dta"));
    EXPECT_EQ("", lee_archivo("cost.dta"));
    EXPECT_EQ("local", lee_archivo("ff.ff"));
}

TEST_F(Paquetes, RecibirDatosSucursalHastaLaPrimeraCajaQueFalta)
{
    CreateDirectoryA("medio", NULL);
    snprintf(ruta_respaldo, sizeof ruta_respaldo, "%s\\medio\\", dir.c_str());
    config_registro.campo[CAMPO_HASH] = 0;
    escribe_archivo("medio\\art.dta", "Xarticulos");
    escribe_archivo("medio\\art_hash.dta", "Xhash");
    escribe_archivo("art_hash.dta", "hash local");
    for (int i = 0; i <= 2; ++i) {
        escribe_archivo("medio\\" + std::to_string(i) + ".caj", "nueva " + std::to_string(i));
        escribe_archivo("medio\\" + std::to_string(i) + ".caw", "nuevo " + std::to_string(i));
    }
    for (int i = 0; i <= 5; ++i)
        escribe_archivo(std::to_string(i) + ".caj", "local " + std::to_string(i));
    corre(CMD_RECIBIR_SUCURSAL, {true});
    EXPECT_EQ("articulos", lee_archivo("art.dta"));
    EXPECT_EQ("hash local", lee_archivo("art_hash.dta"));   // hash option off: not touched
    EXPECT_EQ((std::vector<std::string>{"0.caj=nueva 0", "0.caw=nuevo 0", "1.caj=nueva 1", "1.caw=nuevo 1",
                                        "2.caj=nueva 2", "2.caw=nuevo 2", "4.caj=local 4", "5.caj=local 5"}),
              cajas(dir));
    EXPECT_EQ((std::vector<std::string>{"3.caj=local 3"}), cajas(dir + "\\RESPRECU"));
    EXPECT_EQ((std::vector<std::string>{"Recibir art y cost"}), diario());
    EXPECT_EQ(0, guarda_borrados);
}

TEST_F(Paquetes, RecuperarSinCajasNoDejaNingunaYBorrarDejaElMarcador)
{
    CreateDirectoryA("resp-dat", NULL);
    escribe_archivo("resp-dat\\art.dta", "Xcopia");
    escribe_archivo("art.dta", "local");
    escribe_archivo("1.caj", "local 1");
    corre(CMD_RECUPERAR_SUCURSAL, {true});
    EXPECT_EQ("dir resp-dat /w", comandos().at(0));
    EXPECT_EQ("copia", lee_archivo("art.dta"));
    EXPECT_EQ("local", lee_archivo("RESPRECU\\art.dta"));
    EXPECT_TRUE(cajas(dir).empty());   // the placeholder went again with the box loop
    EXPECT_EQ((std::vector<std::string>{"0.caj=No heredado\r\nNo heredado\r\n"}), cajas(dir + "\\RESPRECU"));

    escribe_archivo("3.caj", "x");
    escribe_archivo("3.caw", "x");
    escribe_archivo("mods.dta", "modificadores");
    corre(CMD_BORRAR_SUCURSAL, {true});
    EXPECT_EQ((std::vector<std::string>{"0.caj=No heredado\r\nNo heredado\r\n"}), cajas(dir));
    EXPECT_EQ("modificadores", lee_archivo("RESPRECU\\mods.dta"));
    EXPECT_EQ((std::vector<std::string>{"Recuperar respaldo art y cost", "Borrar art y cost"}), diario());
}

int main(int argc, char** argv)
{
    return main_de_pruebas(argc, argv, {{"muere", muere_en_transaccion}});
}
