// recupera's packages and backups in one process: the command lines in order, the archiver
// journal, the checks, the proof of each package and the journal lines, with a scripted console
// whose runner leaves the package files and the extracted members the archiver would.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>
#include <windows.h>
#include "apoyo.h"
#include "archivos.h"
#include "arranque.h"
#include "corre.h"
#include "diario_caliente.h"
#include "estado.h"
#include "falla.h"
#include "guion.h"
#include "instalacion.h"
#include "menu.h"
#include "paquetes.h"
#include "prueba_paquete.h"
#include "recursos.h"
#include "respaldo.h"
#include "subida.h"
#include "trabajos.h"
#include "zolmet32.h"

/// The smallest sound ZIP archive: an end record and no member (what the proof reads of a
/// package before it extracts it is its directory).
static const std::string ZIP_VACIO = std::string("PK\x05\x06", 4) + std::string(18, '\0');

/// The archive name a zapak command line builds ("zip\X.zid." gives "zip\X.zid"), or "".
static std::string paquete_de(const std::string& comando)
{
    // The search is case sensitive and takes the first match, so in "/c zapak zip\CA1.zid. /m
    // zip\terms.zip" it finds the package and not the archive being added. A line such as "/c
    // zapak /P zip\terms terms\*.*" has no match and gives "", as does a line that does not start
    // with "/c zapak".
    const size_t i = comando.find("zip\\CA");
    if (comando.rfind("/c zapak", 0) != 0 || i == std::string::npos)
        return "";
    // When no blank follows the name, find gives npos and the subtraction yields a huge count,
    // which substr cuts at the end of the string. So a package named last on the line is read
    // whole as well.
    std::string nombre = comando.substr(i, comando.find(' ', i) - i);
    // The command lines write the name with a closing period, but the file is looked up without
    // it: "zip\CA1.zid." becomes "zip\CA1.zid", the form that existe and DeleteFileA get in the
    // tests.
    if (!nombre.empty() && nombre.back() == '.')
        nombre.pop_back();
    return nombre;
}

// Fixture for the tests that run commands against an installation made in a folder of their own. A
// test scripts the answers and the runner, executes a menu command in this same process, then
// compares the recorded command lines, the journals and the files left on disk. Globals are shared
// by the tests, so what a test changes must be put back or be set again here.
class Paquetes : public EnCarpeta {
protected:
    con_guion guion_en_uso;
    std::string n = paquete_de_hoy();
    std::string dir;
    void SetUp() override
    {
        // The base set-up and instala_aqui run first, because the folder "zip" below is created by
        // a relative path and has to land in the installation that dir names.
        EnCarpeta::SetUp();
        dir = instala_aqui();
        // These globals go straight into the expected results: the Windows folder, with its
        // closing backslash, gives "C:\WINDOWS\qv.ini" in the archiver lines and in include.lst.
        // They are written before each test because an earlier test in the process may have left
        // other values.
        snprintf(nombre_estacion, sizeof nombre_estacion, "CAJA1");
        snprintf(dir_windows, sizeof dir_windows, "C:\\WINDOWS\\");
        dir_programa_distinto = false;
        qvcore_cerrado = false;
        // The scripted archiver writes its packages under this folder by relative path, so the
        // folder has to exist before the first command runs.
        CreateDirectoryA("zip", NULL);
    }
    void TearDown() override
    {
        // Done before the base class cleans up. The step hook may hold a lambda that refers to
        // local variables of the test body, and those no longer exist at this point; one more step
        // through it would read dead memory.
        config_leida = 0;
        antes_de_cada_paso = nullptr;
        EnCarpeta::TearDown();
    }
    guion& g() { return el_guion(); }
    /// Runs command `id` (advanced options shown) with the Yes/No answers given.
    std::string corre(int id, std::vector<bool> respuestas)
    {
        // The whole answer list is replaced, so answers that an earlier run left unused cannot
        // slip into this one. Answers are given in the order of the questions: {true, false}
        // accepts the first and declines the second.
        g().respuestas.assign(respuestas.begin(), respuestas.end());
        estado_menu estado = {1, 1, 0};
        testing::internal::CaptureStdout();
        // The result of busca_comando is dereferenced without a check, so id must be a command of
        // the menu. Nothing here catches an exception either: a run expected to throw needs its
        // own try block, as in corre_hasta, or the capture of standard output would stay open and
        // the next capture would abort the test program.
        ejecuta_comando(id, busca_comando(id)->grupo, estado);
        return testing::internal::GetCapturedStdout();
    }
    /// As corre, but the run is stopped at its step `en` (0: never) as a kill would stop it;
    /// `cortada` says whether it was.
    std::string corre_hasta(int id, std::vector<bool> respuestas, int en, bool& cortada);
    // The lines come back without the "/c " that the interpreter receives, while al_correr and
    // codigo_de are given the line with it. Patterns for the hooks therefore start with "/c
    // zapak", and expected lists start with "zapak".
    std::vector<std::string> comandos() { return comandos_corridos(); }
    /// The lines of `archivo`, each from its character `desde` on.
    std::vector<std::string> lineas(const char* archivo, size_t desde = 0)
    {
        // The offset is limited to the length of each line because substr throws when it starts
        // beyond the end. With desde at 15, a line of 10 characters gives "" instead of ending the
        // test with an exception.
        std::vector<std::string> r;
        for (const std::string& l : lineas_de(archivo))
            r.push_back(l.substr(std::min(desde, l.size())));
        return r;
    }
    // The first 15 characters of each journal line are dropped, so the expected texts hold just
    // the message and compare equal whatever that prefix says.
    std::vector<std::string> diario() { return lineas("recupera.log", 15); }
};

/// The folder a proof's extraction enters ("/c cd /d \"<folder>\" && unzapak -d ..."), or "".
static std::string carpeta_de_extraccion(const std::string& comando)
{
    // INICIO has 10 characters, so the folder starts at position 10 and ends at the next quote.
    // For a line that starts /c cd /d "T\paquete" && unzapak -d the result is T\paquete. The
    // second search makes sure that a closing quote exists and that the line is an extraction, not
    // some other change of folder.
    static const std::string INICIO = "/c cd /d \"";
    if (comando.rfind(INICIO, 0) != 0 || comando.find("\" && unzapak -d ") == std::string::npos)
        return "";
    return comando.substr(INICIO.size(), comando.find('"', INICIO.size()) - INICIO.size());
}

/// The members the scripted archiver extracts from any package: name as stored ("/" between
/// directories) and bytes.
typedef std::vector<std::pair<std::string, std::string>> miembros;

// Plays the part of the extraction on disk. The folder itself has to exist already; below it, the
// directories that a member name needs are created on the way.
static void deja_miembros(const std::string& carpeta, const miembros& m)
{
    for (const auto& [nombre, datos] : m) {
        std::string ruta = carpeta + "\\" + nombre;
        std::replace(ruta.begin(), ruta.end(), '/', '\\');
        // The scan starts after the separator that follows carpeta, so just the directories inside
        // it are created, outermost first. For "sub/vacio.txt" in T\paquete the one pass creates
        // T\paquete\sub, and the file is then written into it. CreateDirectoryA fails when the
        // directory is there from an earlier member, which is harmless and ignored.
        for (size_t i = carpeta.size() + 1; (i = ruta.find('\\', i)) != std::string::npos; ++i)
            CreateDirectoryA(ruta.substr(0, i).c_str(), NULL);
        escribe_archivo(ruta, datos);
    }
}

/// The runner leaves the archive a zapak line names, unless `como_falla` says the line fails, and
/// a proof's extraction leaves `extraidos` in its folder.
static void archivador(bool (*como_falla)(const std::string&), miembros extraidos = {{"config.dta", "configuracion"}})
{
    // Both parameters are captured by value because the runner is called long after archivador has
    // returned. A line that "fails" here just leaves no package file; no exit code is set. Tests
    // that need a code set codigo or codigo_de on top of this runner.
    el_guion().al_correr = [como_falla, extraidos](const std::string& c) {
        const std::string p = paquete_de(c);
        if (!p.empty() && !(como_falla && como_falla(c)))
            escribe_archivo(p, ZIP_VACIO);
        // An extraction starts with "/c cd", so it cannot also match the package case above. It is
        // not subject to como_falla: to script a failed extraction, give an exit code, an empty
        // list of members, or both.
        const std::string carpeta = carpeta_de_extraccion(c);
        if (!carpeta.empty())
            deja_miembros(carpeta, extraidos);
    };
}

/// The packages' password of an installation with no settings of its own.
static const std::string CLAVE = "Z1987M4410";

/// The long form of `ruta`, without a closing backslash.
static std::string larga(const std::string& ruta)
{
    // GetLongPathNameA returns 0 when the path does not exist, and the needed size when the buffer
    // is too small. Only a value between the two means that t was filled; otherwise the path is
    // kept as given. That happens here for a proof folder which has been removed by the time a
    // test asks for it.
    char t[MAX_PATH + 1] = "";
    const DWORD n = GetLongPathNameA(ruta.c_str(), t, sizeof t);
    std::string r = n > 0 && n < sizeof t ? t : ruta;
    if (!r.empty() && r.back() == '\\')
        r.pop_back();
    return r;
}

/// The proof's temporary folder, as its extraction named it ("" when no proof ran): a folder of
/// its own in the system's temporary folder, named after the unique file that holds its name.
static std::string carpeta_de_prueba()
{
    // Walks the record of the scripted console and stops at the first extraction, so a test with
    // several cases has to reset the script between them or it would get the folder of an earlier
    // case. An entry without "|" gives npos, which plus 1 is 0, and is then examined whole and
    // passed over.
    for (const std::string& h : el_guion().hechos) {
        const std::string c = carpeta_de_extraccion(h.substr(h.find('|') + 1));
        if (c.empty())
            continue;
        // The extraction enters the subfolder "paquete", so its last component is cut off to get
        // the working folder, where sumas.sha256 is written too.
        const std::string carpeta = c.substr(0, c.rfind('\\'));
        char temporal[MAX_PATH + 1] = "";
        GetTempPathA(sizeof temporal, temporal);
        // Both paths are brought to their long form before the comparison, because the temporary
        // folder may be given in short 8.3 form. The base keeps one closing backslash, so a folder
        // whose name merely begins like the temporary folder does not pass.
        const std::string dentro = larga(carpeta), base = larga(temporal) + "\\";
        EXPECT_EQ(base, dentro.substr(0, base.size())) << dentro;
        // as made, or its short form (the lines name it so; by now it is gone and stays short)
        EXPECT_TRUE(std::regex_match(dentro.substr(std::min(base.size(), dentro.size())),
                                     std::regex("rpq[0-9a-f]{1,4}\\.tmp\\.d|rpq[^\\\\~]*~[^\\\\]*\\.d",
                                                std::regex::icase)))
            << dentro;
        return carpeta;
    }
    return "";
}

/// The proof's command lines for the package `archivo` (its full path), in the folder of the run.
static std::vector<std::string> lineas_de_prueba(const std::string& archivo)
{
    // The folder name is unique to a run and is read back from the recorded extraction, so this
    // must be called after the command has run, with the script not yet reset. The three lines
    // have a fixed order: extract, add the checksum list, then test. The test comes last so that
    // it covers the package with the list already in it.
    const std::string t = carpeta_de_prueba();
    const std::string clave = std::string(" -s\"") + CLAVE + "\"";
    return {"cd /d \"" + t + "\\paquete\" && unzapak -d " + archivo + clave + " > NUL",
            "zapak " + archivo + " " + t + "\\sumas.sha256" + clave + " > NUL",
            "unzapak -t " + archivo + clave + " > NUL"};
}

TEST_F(Paquetes, ZipDatosLineasEnOrdenYManifiestoConClave)
{
    archivador(nullptr);
    corre(CMD_ZIP_DATOS, {true});
    // The building lines name the package by relative path with a closing period, while the proof
    // lines use its full path without it. That is why lineas_de_prueba gets the name put together
    // separately.
    const std::string p = "zip\\" + n + ".zid.";
    std::vector<std::string> esperado = {
        "zapak /P " + p + " *.* c:\\autoexec.bat c:\\config.sys C:\\WINDOWS\\qv.ini -x@exclude.lst -x*.",
        "zapak /P zip\\contrare contrare\\*.*",
        "zapak /P zip\\recetas recetas\\*.*",
        "zapak /rP zip\\terms terms\\*.* -x*.exe -x*.eee",
        "zapak " + p + " /m zip\\terms.zip zip\\contrare.zip zip\\recetas.zip",
        "zapak " + p + " \\config.sys",
        "unzapak /v " + p + " > MANIFEST.TXT",
        "zapak " + p + " manifest.txt -s\"" + CLAVE + "\"",
    };
    // Copied before the three proof lines are added, so the archiver journal is expected to hold
    // the building lines alone. Of the 8 lines, position 6 is the listing and is removed below,
    // which leaves 7, the last of them without its password.
    std::vector<std::string> journal = esperado;
    for (const std::string& l : lineas_de_prueba(dir + "\\zip\\" + n + ".zid"))
        esperado.push_back(l);
    EXPECT_EQ(esperado, comandos());
    journal.erase(journal.begin() + 6);                    // the listing is not an archiver line
    journal.back() = "zapak " + p + " manifest.txt";        // the password left out
    const std::vector<std::string> zapak_log = lineas("zapak.log");
    ASSERT_EQ(journal.size(), zapak_log.size());
    // The expected line is searched for inside the journal line instead of compared with it, so
    // other text around the command does not matter. The missing password is proved separately, by
    // searching the whole journal for it.
    for (size_t i = 0; i < journal.size(); ++i)
        EXPECT_NE(std::string::npos, zapak_log[i].find(journal[i])) << zapak_log[i];
    EXPECT_EQ(std::string::npos, lee_archivo("zapak.log").find(CLAVE));
    EXPECT_EQ((std::vector<std::string>{"Paquete verificado zip\\" + n + ".zid", "Generar ZIP datos"}), diario());
    EXPECT_EQ(31u, lineas("exclude.lst").size());   // left in place
}

TEST_F(Paquetes, ZipDatosReintentaSinXYAvisaElError)
{
    // The first case fails every line that ends in " -x*.", which is 5 characters long and matches
    // just the first attempt. That gives 1 failed line, 8 building lines with the retry in front,
    // and 3 proof lines: 12. In the second case the retry leaves no package either, so the run
    // ends after 2 lines.
    const struct { const char* nombre; bool (*falla)(const std::string&); size_t lineas; const char* diario; } casos[] = {
        {"el reintento lo hace", [](const std::string& c) { return c.size() > 5 && c.substr(c.size() - 5) == " -x*."; },
         12, "Generar ZIP datos"},
        {"tampoco el reintento", [](const std::string&) { return true; }, 2, "Generar ZIP datos ERROR!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        el_guion() = guion();
        // DeleteFileA refuses a read-only file, so the attributes are cleared first. If the
        // journal stayed, the messages of the previous case would still be in it. The tests below
        // that run several cases do the same.
        SetFileAttributesA("recupera.log", FILE_ATTRIBUTE_NORMAL);
        DeleteFileA("recupera.log");
        // The scripted failure consists of the package file not appearing. The package that the
        // first case leaves would make the second case look as if it had been built.
        DeleteFileA(("zip\\" + n + ".zid").c_str());
        archivador(c.falla);
        const std::string salida = corre(CMD_ZIP_DATOS, {true});
        const std::vector<std::string> hechos = comandos();
        ASSERT_GE(hechos.size(), 2u);
        EXPECT_EQ(hechos[0] + "", hechos[1] + " -x*.");
        EXPECT_EQ(c.lineas, hechos.size());
        EXPECT_EQ(std::string(c.diario), diario().back());
        EXPECT_EQ(c.lineas == 2, salida.find("Error al generar ZIP datos\n") != std::string::npos);
    }
}

TEST_F(Paquetes, UnaFallaFatalNoDejaLasInstantaneasEnLaInstalacion)
{
    // Each case names a fragment of the step at which the run is to die, and the snapshots that
    // must be on disk at that moment. The fragment for the backup matches a step announced by
    // recupera's own copying, since that command passes no copy to the interpreter.
    const struct { int id; const char* linea; std::vector<std::string> copias; } casos[] = {
        {CMD_ZIP_DATOS, "zapak /P zip\\", {"qvcore.REC", "qvdomi.REC"}},
        {CMD_ZIP_MINIMO, "@include.lst", {"qvcore.REC"}},
        {CMD_ZIP_CLIENTES, "qvdomi.rec version.txt", {"qvdomi.REC"}},
        {CMD_RESPALDAR, "copia ", {"qvcore.REC", "qvdomi.REC"}},   // recupera's own copy of a file
    };
    CreateDirectoryA("_", NULL);
    for (const char* base : {"_\\qvcore.dta", "_\\qvdomi.dta"})
        ASSERT_EQ("", sql_crypt(base, "CREATE TABLE info(in_name VARCHAR(100) PRIMARY KEY, in_value NUMERIC);"
                                      "CREATE TABLE t(x BLOB); INSERT INTO t VALUES (randomblob(5000));"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linea);
        el_guion() = guion();
        // The archiver (or the copy) packs the snapshots, then the run ends in a fatal failure.
        std::vector<std::string> vistas;
        // Captures by reference, which holds because the run takes place within this pass of the
        // loop. The script is reset at the start of the next pass, before the new lambda is set,
        // so the old one is not called after its variables are gone.
        g().al_correr = [&](const std::string& comando) {
            if (comando.find(c.linea) == std::string::npos)
                return;
            for (const char* copia : {"qvcore.REC", "qvdomi.REC"})
                if (existe(copia))
                    vistas.push_back(copia);
            // termina ends the run by throwing falla_fatal, caught below. Before that, the
            // snapshots present were noted in vistas: without this proof that they existed,
            // finding none afterwards would say nothing about the cleaning up.
            termina("No se pudo correr el comando", "RECUPE32", __LINE__);
        };
        // Steps that recupera does by itself do not pass through the runner. The hook hands their
        // text to the same function, so one condition serves for archiver lines and for file
        // copies.
        antes_de_cada_paso = [&](const char* paso) { g().al_correr(paso); };
        g().respuestas.assign({true});
        estado_menu estado = {1, 1, 0};
        testing::internal::CaptureStdout();
        bool fatal = false;
        try {
            ejecuta_comando(c.id, busca_comando(c.id)->grupo, estado);
        } catch (const falla_fatal&) {
            fatal = true;
        }
        // Called whether the run threw or not, because it is what closes the capture; the text
        // itself is of no interest here.
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(fatal);
        EXPECT_EQ(c.copias, vistas);
        // The SQLite journals are checked with the snapshots: a "-journal" file left behind could
        // be applied to a later database of the same name.
        for (const char* copia : {"qvcore.REC", "qvdomi.REC", "qvcore.REC-journal", "qvdomi.REC-journal"})
            EXPECT_FALSE(existe(copia)) << copia;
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
    ASSERT_GE(c.size(), 8u);
    // Counted from the end, because the lines before vary with the logs to be packed. The last 8
    // are 5 that close the package and 3 of its proof. Of the 5, the two that add qv100.log and
    // manifest.txt carry the password.
    const std::vector<std::string> archivador_lineas(c.end() - 8, c.end() - 3);
    EXPECT_EQ((std::vector<std::string>{
                  "zapak " + p + " version.txt qv.dir extrep.rpt crash.htm *.cfg  c:\\autoexec.bat c:\\config.sys "
                                 "C:\\WINDOWS\\qv.ini",
                  "zapak " + p + " /rp qv.log corte.log error.log",
                  "zapak " + p + " qv100.log -s\"" + CLAVE + "\"",
                  "unzapak /v " + p + " > MANIFEST.TXT",
                  "zapak " + p + " manifest.txt -s\"" + CLAVE + "\"",
              }),
              archivador_lineas);
    EXPECT_NE(c.end(), std::find(c.begin(), c.end(),
                                 "zapak " + p + " *.log -xqv.log -xcorte.log -xqv100.log -xconsole.log"));
    // The line end straight after the file name shows that the journal got the line without its
    // password. The copy qv100.log is there just for the packing, so it must be gone from the
    // installation afterwards.
    EXPECT_NE(std::string::npos, lee_archivo("zapak.log").find("zapak " + p + " qv100.log\r\n"));
    EXPECT_FALSE(existe("QV100.LOG"));
    EXPECT_EQ(lineas_de_prueba(dir + "\\zip\\" + n + ".zil"), std::vector<std::string>(c.end() - 3, c.end()));
    EXPECT_EQ((std::vector<std::string>{"Paquete verificado zip\\" + n + ".zil", "Generar ZIP logs"}), diario());
}

TEST_F(Paquetes, ZipMinimoConSusListas)
{
    archivador(nullptr);
    corre(CMD_ZIP_MINIMO, {true});
    const std::string p = "zip\\" + n + ".zim.";
    // Taken after the command has run, because the lines contain the temporary folder which that
    // run chose. Computed earlier, they would hold an empty folder name.
    std::vector<std::string> prueba = lineas_de_prueba(dir + "\\zip\\" + n + ".zim");
    EXPECT_EQ((std::vector<std::string>{
                  "zapak " + p + " @include.lst -x@exclude.lst -x*. -xprovpags.*",
                  "zapak /rP zip\\terms terms\\*.* -x*.exe -x*.eee",
                  "zapak " + p + " /m zip\\terms.zip",
                  "zapak " + p + " \\config.sys",
                  "unzapak /v " + p + " > MANIFEST.TXT",
                  "zapak " + p + " manifest.txt -s\"" + CLAVE + "\"",
                  prueba[0], prueba[1], prueba[2],
              }),
              comandos());
    // 31 entries, so position 30 is the last one. It is the entry built from dir_windows, which
    // SetUp fixed to C:\WINDOWS\.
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
    // With no client database in the installation the command stops before the archiver. It still
    // writes its usual journal line, without "ERROR!", so an empty installation does not count as
    // a failure.
    EXPECT_TRUE(comandos().empty());
    EXPECT_EQ((std::vector<std::string>{"Generar ZIP clientes"}), diario());
}

TEST_F(Paquetes, ZipConsultoriaHastaDiezMegas)
{
    const std::string probado = "Paquete verificado zip\\" + n + ".zia";
    // The limit is 10 * 1024 * 1024 = 10485760 bytes, and that size itself is still accepted; one
    // byte more is refused. A size of -1 means that no CONSULT folder is made, and 0 gives the
    // same result as a missing one. The refused cases script no answer, and declining leaves no
    // journal line at all.
    const struct { const char* nombre; long long tamano; std::vector<bool> respuestas; std::vector<std::string> diario;
                   size_t lineas; } casos[] = {
        {"sin CONSULT", -1, {}, {"Generar ZIP consultoria NOK cero"}, 0},
        {"CONSULT vacio", 0, {}, {"Generar ZIP consultoria NOK cero"}, 0},
        {"un byte de mas", 10485761, {}, {"Generar ZIP consultoria NOK grande"}, 0},
        {"exactamente 10 MB, No", 10485760, {false}, {}, 0},
        {"exactamente 10 MB", 10485760, {true}, {probado, "Generar ZIP consultoria OK"}, 7},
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
            // SetEndOfFile sets the length at the current position, so the pointer has to be moved
            // first. The file gets its 10 MB without any data being written. The handle is closed
            // before the command runs, because it was opened with no sharing and would keep the
            // program from reading the file.
            SetFilePointerEx(h, t, NULL, FILE_BEGIN);
            SetEndOfFile(h);
            CloseHandle(h);
        }
        const std::string salida = corre(CMD_ZIP_CONSULTORIA, c.respuestas);
        EXPECT_EQ(c.lineas, comandos().size());
        EXPECT_EQ(c.diario, diario());
        // The file list and the total are printed for the refused size too, so the user can see
        // what made it too big. The cases without bytes have no list to check.
        if (c.tamano > 0) {
            EXPECT_NE(std::string::npos, salida.find("CONSULT\\sub\\grande.dat\n")) << salida;
            EXPECT_NE(std::string::npos, salida.find("TOTAL = " + std::to_string(c.tamano) + " bytes")) << salida;
        }
        if (c.lineas) {
            EXPECT_EQ("zapak zip\\" + n + ".zia. -rp consult\\*.*", comandos()[0]);
        }
    }
}

// The consultant's files are packed where they are and leave CONSULT only once their package
// passed its proof; a file written after it was packed stays too.
TEST_F(Paquetes, ConsultoriaSoloBorraLoQueGuardaUnPaqueteProbado)
{
    // The exit code 9 makes the extraction of the proof fail, and then nothing may be deleted. In
    // the third case the proof passes, so a.txt goes while the changed b.txt stays, and its folder
    // with it. The texts are formats for the package name; the one without %s just ignores the
    // extra argument.
    const struct { const char* nombre; int extraccion; bool cambia_uno; bool borrados; const char* dice; } casos[] = {
        {"probado", 0, false, true, nullptr},
        {"no pasa la prueba", 9, false, false, "Los archivos de CONSULT se quedan donde estaban: zip\\%s.zia no paso la prueba\n"},
        {"uno cambia despues de empacarlo", 0, true, true, "No se borro CONSULT\\sub\\b.txt: cambio despues de empacarlo"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        el_guion() = guion();
        archivador(nullptr);
        borra_arbol("CONSULT");
        CreateDirectoryA("CONSULT", NULL);
        CreateDirectoryA("CONSULT\\sub", NULL);
        escribe_archivo("CONSULT\\a.txt", "informe a");
        escribe_archivo("CONSULT\\sub\\b.txt", "informe b");
        // A copy of the runner that archivador installed. The wrapper set next calls this copy; if
        // it went through g().al_correr instead, it would call itself without end.
        const auto deja = g().al_correr;
        g().al_correr = [&c, deja](const std::string& comando) {
            deja(comando);
            // Changed once the packing line has left its package and before anything is deleted,
            // which is the moment when a person could still be working on the file. The new text
            // is longer, so the size differs as well as the content.
            if (c.cambia_uno && comando.find(" -rp consult\\*.*") != std::string::npos)
                escribe_archivo("CONSULT\\sub\\b.txt", "informe b, corregido despues");
        };
        g().codigo_de = [&c](const std::string& comando) {
            return comando.find("&& unzapak -d ") != std::string::npos ? c.extraccion : 0;
        };
        const std::string salida = corre(CMD_ZIP_CONSULTORIA, {true});
        EXPECT_EQ(!c.borrados, existe("CONSULT\\a.txt")) << salida;
        // b.txt stays if nothing was deleted or if it changed after packing, and sub stays exactly
        // when b.txt does. CONSULT itself remains in every case, even when it ends up empty.
        EXPECT_EQ(!c.borrados || c.cambia_uno, existe("CONSULT\\sub\\b.txt")) << salida;
        EXPECT_EQ(!c.borrados || c.cambia_uno, existe("CONSULT\\sub"));
        EXPECT_TRUE(existe("CONSULT"));
        if (c.dice) {
            char dice[200];
            snprintf(dice, sizeof dice, c.dice, n.c_str());
            EXPECT_NE(std::string::npos, salida.find(dice)) << salida;
        }
        EXPECT_EQ(c.extraccion ? "Generar ZIP consultoria ERROR!" : "Generar ZIP consultoria OK", diario().back());
    }
}

TEST_F(Paquetes, ZipTodosSiguePeseAUnPasoFallido)
{
    // Every building line of the data package contains ".zid.", so neither the first attempt nor
    // the retry leaves a file. The lines of the other packages do not contain it and succeed. The
    // journal must show the failure first and then the remaining packages in their order.
    archivador([](const std::string& c) { return c.find(".zid.") != std::string::npos; });   // datos fails
    corre(CMD_ZIP_TODOS, {true, true, true, true, false, false});
    const std::vector<std::string> d = diario();
    EXPECT_EQ((std::vector<std::string>{"Generar ZIP datos ERROR!", "Paquete verificado zip\\" + n + ".zil",
                                        "Generar ZIP logs", "Paquete verificado zip\\" + n + ".zim",
                                        "Generar ZIP minimo", "Generar ZIP clientes"}),
              d);
}

// ---------------------------------------------------------------------------------------------
// The proof of the packages

static const std::string SUMA_ABC = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
// The SHA-256 of no bytes at all, while the one above is that of the text "abc". Members with
// these two contents can be checked against fixed values, without computing a checksum in the
// test.
static const std::string SUMA_VACIO = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

/// The bytes of a small sound database in the "crypt" layer.
static std::string base_sana()
{
    // Made through a real file, since the bytes wanted are those the database layer writes to
    // disk. The path is relative, so this must be called while the current directory is the folder
    // of the test.
    sql_crypt("sana.tmp", "CREATE TABLE info(in_name TEXT PRIMARY KEY, in_value); INSERT INTO info VALUES('a', 1);");
    const std::string bytes = lee_archivo("sana.tmp");
    DeleteFileA("sana.tmp");
    return bytes;
}

TEST_F(Paquetes, LaPruebaEscribeLasSumasDeLoExtraidoYNoDejaSuCarpeta)
{
    // With another code page the byte F1 would stand for a different letter or none, and the
    // conversion to UTF-8 expected below (C3 B1) would be wrong. The test stops here instead of
    // failing later for a misleading reason.
    ASSERT_EQ(1252u, GetACP());   // the names below are Windows-1252 bytes
    // A name with a letter beyond ASCII goes into the list in UTF-8, as the archive stores it and
    // as sha256sum finds it after any standard extraction.
    archivador(nullptr, {{"config.dta", "abc"}, {"sub/vacio.txt", ""}, {"a\xF1o/cuenta \xF1" ".dta", ""}});
    std::string sumas;
    const auto deja = g().al_correr;
    // The proof removes its folder before it returns, so the list has to be read while the
    // archiver line that adds it is running. By then the extraction is on record, which is what
    // lets carpeta_de_prueba find the folder. The original runner is called first, so the command
    // still has its usual effect.
    g().al_correr = [&sumas, deja](const std::string& c) {
        deja(c);
        if (c.find("\\sumas.sha256") != std::string::npos)
            sumas = lee_archivo(carpeta_de_prueba() + "\\sumas.sha256");
    };
    const std::string salida = corre(CMD_ZIP_DATOS, {true});
    // The members were given as config.dta, sub, then the accented folder, and the list comes
    // sorted by name with "/" between directories. Two blanks separate checksum and name, and
    // lines end in a bare line feed, so the bytes are compared exactly.
    EXPECT_EQ(SUMA_VACIO + "  a\xC3\xB1o/cuenta \xC3\xB1.dta\n" + SUMA_ABC + "  config.dta\n" + SUMA_VACIO +
                  "  sub/vacio.txt\n",
              sumas);
    // Makes sure a proof ran and named its folder. With an empty name the next check would hold
    // without testing anything.
    ASSERT_NE("", carpeta_de_prueba());
    EXPECT_FALSE(existe(carpeta_de_prueba()));
    EXPECT_NE(std::string::npos, salida.find("Paquete verificado: zip\\" + n + ".zid (miembros: 3, bases de datos: 0)\n"))
        << salida;
    // The password reaches the archiver, never the command journal.
    EXPECT_EQ(std::string::npos, lee_archivo("mysystem.log").find(CLAVE));
}

TEST_F(Paquetes, PaqueteQueNoPasaLaPruebaFallaYSeQuedaParaRevisarlo)
{
    const std::string sana = base_sana();
    // Per case: the extracted members, then the exit codes of the extraction, of adding the list,
    // and of the archiver's test. Snapshots are recognised in either letter case and are opened as
    // databases, so an empty one fails although it extracted well. The message gives the first
    // failure and just counts the others, hence "(y 1 fallas mas)" for the failed extraction.
    const struct { const char* nombre; miembros extraidos; int extraccion, sumas, prueba; const char* dice; } casos[] = {
        {"con su base sana", {{"config.dta", "x"}, {"qvcore.rec", sana}}, 0, 0, 0,
         "Paquete verificado: zip\\%s.zid (miembros: 2, bases de datos: 1)\n"},
        {"con su base sana en una carpeta de nombre con \xF1", {{"a\xF1o/qvcore.rec", sana}}, 0, 0, 0,
         "Paquete verificado: zip\\%s.zid (miembros: 1, bases de datos: 1)\n"},
        {"una instantanea que no es base", {{"config.dta", "x"}, {"qvcore.rec", std::string(4096, 'Q')}}, 0, 0, 0,
         "Paquete NO verificado: zip\\%s.zid: qvcore.rec no es una base de datos sana: file is not a database\n"},
        {"una instantanea vacia", {{"QVCORE.REC", ""}}, 0, 0, 0,
         "Paquete NO verificado: zip\\%s.zid: QVCORE.REC no es una base de datos sana: esta vacia\n"},
        {"el archivador no lo da por bueno", {{"config.dta", "x"}}, 0, 0, 13,
         "Paquete NO verificado: zip\\%s.zid: el archivador no lo dio por bueno al probarlo (codigo 13: danado o de "
         "otra clave)\n"},
        {"no se pudo extraer", {}, 9, 0, 0,
         "Paquete NO verificado: zip\\%s.zid: el archivador no lo pudo extraer completo (codigo 9) (y 1 fallas mas)\n"},
        {"las sumas no se agregan", {{"config.dta", "x"}}, 0, 14, 0,
         "Paquete NO verificado: zip\\%s.zid: no se pudo agregar sumas.sha256 (codigo 14)\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        el_guion() = guion();
        SetFileAttributesA("recupera.log", FILE_ATTRIBUTE_NORMAL);
        DeleteFileA("recupera.log");
        archivador(nullptr, c.extraidos);
        // Gives each stage of the proof its own exit code by recognising its line. The building
        // lines match none of the patterns and get 0, so a failure in these cases always comes
        // from the proof.
        g().codigo_de = [&c](const std::string& comando) {
            if (comando.find("&& unzapak -d ") != std::string::npos)
                return c.extraccion;
            if (comando.find("\\sumas.sha256") != std::string::npos)
                return c.sumas;
            return comando.rfind("/c unzapak -t ", 0) == 0 ? c.prueba : 0;
        };
        const std::string salida = corre(CMD_ZIP_DATOS, {true});
        char dice[300];
        snprintf(dice, sizeof dice, c.dice, n.c_str());
        EXPECT_NE(std::string::npos, salida.find(dice)) << salida;
        // Success is read from the name of the case: the two that begin with "con su base sana"
        // are expected to pass. Renaming a case, or adding a good one under another name, changes
        // what is expected of it.
        const bool bien = std::string(c.nombre).rfind("con su base sana", 0) == 0;
        EXPECT_EQ(bien ? "Generar ZIP datos" : "Generar ZIP datos ERROR!", diario().back());
        const std::string anotado = (bien ? "Paquete verificado zip\\" : "Paquete NO verificado zip\\") + n + ".zid";
        // Compared as a beginning, because the journal line of a failed proof may go on with the
        // reason. It has to be the first line, ahead of the result of the command.
        EXPECT_EQ(0u, diario().at(0).rfind(anotado, 0)) << diario().at(0);
        EXPECT_TRUE(existe("zip\\" + n + ".zid"));   // kept, good or not
        EXPECT_FALSE(existe(carpeta_de_prueba()));
    }
}

TEST(Sumas, LeeLoQueEscribeSha256sumYNadaQueSalgaDeSuCarpeta)
{
    std::string mayusculas = SUMA_ABC;
    std::transform(mayusculas.begin(), mayusculas.end(), mayusculas.begin(), ::toupper);
    // Ten lines, of which the first two are good: one with CR LF, one in capitals with the "*" of
    // binary mode. Then come 3 an empty line, 4 a single blank, 5 a checksum of 63 digits, 6 a
    // parent folder, 7 a drive, 8 a root, 9 a path that climbs out after going in, and 10 a line
    // with no name and no line end.
    const std::string texto = SUMA_ABC + "  a.txt\r\n" + mayusculas + " *dir/b.bin\n" + "\n" + SUMA_ABC + " c.txt\n" +
                              SUMA_ABC.substr(1) + "  d.txt\n" + SUMA_ABC + "  ../e.txt\n" + SUMA_ABC + "  C:/f.txt\n" +
                              SUMA_ABC + "  /g.txt\n" + SUMA_ABC + "  dir/../../h.txt\n" + SUMA_ABC + "  ";
    std::vector<int> malas;
    const std::vector<suma_miembro> sumas = lee_sumas(texto, malas);
    ASSERT_EQ(2u, sumas.size());
    EXPECT_EQ("a.txt", sumas[0].nombre);
    EXPECT_EQ(SUMA_ABC, sumas[0].hex);
    EXPECT_EQ("dir/b.bin", sumas[1].nombre);
    EXPECT_EQ(SUMA_ABC, sumas[1].hex);   // in lower case, as it is compared
    EXPECT_EQ((std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10}), malas);
}

TEST_F(Paquetes, OpcionVRevisaLasSumasQueTraeElPaquete)
{
    escribe_archivo("viejo.zid", ZIP_VACIO);
    const std::string lista = SUMA_ABC + "  config.dta\n";
    // The lines are compared whole and in order. sumas.sha256 is not counted as a member: the
    // first case extracts 3 files and reports 2. In "uno que no salio" the code 9 applies to both
    // commands, so the failed extraction is named, and the missing member and the failed test make
    // up the "2 fallas mas".
    const struct { const char* nombre; miembros extraidos; int prueba; bool bien; std::vector<std::string> lineas; } casos[] = {
        {"bueno", {{"config.dta", "abc"}, {"sub/v.txt", ""}, {"sumas.sha256", lista + SUMA_VACIO + "  sub/v.txt\n"}}, 0,
         true, {"  bien config.dta (suma)", "  bien sub/v.txt (suma)",
                "Paquete verificado: viejo.zid (miembros: 2, bases de datos: 0)"}},
        {"un miembro cambiado", {{"config.dta", "abd"}, {"sumas.sha256", lista}}, 0, false,
         {"  MAL  config.dta: no coincide con sumas.sha256",
          "Paquete NO verificado: viejo.zid: config.dta no coincide con sumas.sha256"}},
        {"uno que no salio", {{"sumas.sha256", lista}}, 9, false,
         {"  MAL  config.dta: no se pudo extraer",
          "Paquete NO verificado: viejo.zid: el archivador no lo pudo extraer completo (codigo 9) (y 2 fallas mas)"}},
        {"uno que la lista no nombra", {{"config.dta", "abc"}, {"intruso.txt", ""}, {"sumas.sha256", lista}}, 0, false,
         {"  bien config.dta (suma)", "  MAL  intruso.txt: no esta en sumas.sha256",
          "Paquete NO verificado: viejo.zid: intruso.txt no esta en sumas.sha256"}},
        {"sin lista, de antes", {{"config.dta", "abc"}, {"qvcore.rec", base_sana()}}, 0, true,
         {"  bien config.dta", "  bien qvcore.rec (base de datos)",
          "Paquete verificado: viejo.zid (miembros: 2, bases de datos: 1)"}},
        // The list names members in UTF-8; a list written by an earlier version, in the system's
        // code page, is read as well.
        {"nombres con \xF1", {{"a\xF1o.txt", "abc"}, {"ni\xF1o.txt", ""},
                              {"sumas.sha256", SUMA_ABC + "  a\xC3\xB1o.txt\n" + SUMA_VACIO + "  ni\xF1o.txt\n"}},
         0, true, {"  bien a\xF1o.txt (suma)", "  bien ni\xF1o.txt (suma)",
                   "Paquete verificado: viejo.zid (miembros: 2, bases de datos: 0)"}},
        {"una linea que no se entiende", {{"config.dta", "abc"}, {"sumas.sha256", lista + "basura\n"}}, 0, false,
         {"  bien config.dta (suma)",
          "Paquete NO verificado: viejo.zid: sumas.sha256 tiene 1 lineas que no se entienden (la primera es la 2)"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        el_guion() = guion();
        archivador(nullptr, c.extraidos);
        // One code for every command, unlike codigo_de: a case with 9 fails the extraction and the
        // archiver's test alike.
        g().codigo = c.prueba;
        testing::internal::CaptureStdout();
        const bool bien = opcion_v("viejo.zid", CLAVE.c_str());
        // Closes the capture and cuts the text at its line feeds. Text after the last line feed is
        // dropped, so a message has to be a complete line to be seen here. The lambda is called on
        // the spot, which lets salida be constant.
        const std::vector<std::string> salida = [] {
            std::vector<std::string> l;
            const std::string t = testing::internal::GetCapturedStdout();
            for (size_t i = 0, fin; (fin = t.find('\n', i)) != std::string::npos; i = fin + 1)
                l.push_back(t.substr(i, fin - i));
            return l;
        }();
        EXPECT_EQ(c.bien, bien);
        EXPECT_EQ(c.lineas, salida);
        // Read only: an extraction and the archiver's test, nothing added to the package.
        const std::vector<std::string> hechos = comandos();
        // The size is asserted before position 1 is read. Two commands and no "zapak" line mean
        // that checking a package given by name leaves it as it was, even when it carries no list.
        ASSERT_EQ(2u, hechos.size());
        EXPECT_EQ("unzapak -t " + dir + "\\viejo.zid -s\"" + CLAVE + "\" > NUL", hechos[1]);
        EXPECT_FALSE(existe(carpeta_de_prueba()));
    }
    // Both calls share one capture, so the order of the messages is checked as well. Neither
    // reaches the archiver: an empty name is answered with the usage text, and a name with no file
    // with a verdict.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(opcion_v("", CLAVE.c_str()));
    EXPECT_FALSE(opcion_v("no_existe.zid", CLAVE.c_str()));
    EXPECT_EQ("Falta el nombre del paquete: /V<paquete>\nPaquete NO verificado: no_existe.zid: no existe\n",
              testing::internal::GetCapturedStdout());
}

/// A ZIP archive whose one member "a" says it extracts to `tamano` bytes (in its ZIP64 field),
/// with no data: only its directory, which is what the proof reads before extracting.
static std::string zip_que_dice(unsigned long long tamano)
{
    std::string z;
    // Appends v with its lowest byte first, as ZIP stores numbers: n(45, 2) adds the bytes 2D 00.
    // The calls below are joined by commas, which C++ evaluates from left to right, so the fields
    // come out in the order written.
    auto n = [&z](unsigned long long v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            z += static_cast<char>(v >> (8 * i) & 0xFF);
    };
    n(0x02014b50, 4), n(45, 2), n(45, 2), n(0, 2), n(0, 2), n(0, 4), n(0, 4);   // up to the CRC
    // Both sizes are set to FFFFFFFF, which sends the reader to the ZIP64 field for the real ones.
    // The lengths that follow must match what is appended next: 1 byte of name and 20 of extra
    // field, that is 4 of heading plus two numbers of 8.
    n(0xFFFFFFFF, 4), n(0xFFFFFFFF, 4), n(1, 2), n(20, 2), n(0, 2), n(0, 2), n(0, 2), n(0, 4), n(0, 4);
    z += "a";
    n(0x0001, 2), n(16, 2), n(tamano, 8), n(0, 8);
    // The directory is all that precedes the end record: 46 fixed bytes, 1 of name and 20 of extra
    // field, 67 in total. It starts at offset 0 because no member data comes before it.
    const size_t directorio = z.size();
    n(0x06054b50, 4), n(0, 2), n(0, 2), n(1, 2), n(1, 2), n(directorio, 4), n(0, 4), n(0, 2);
    return z;
}

// What /V refuses before the archiver runs: a file that is no ZIP archive (named like a command,
// beside a sound package whose name it starts with), and a package whose members add up to more
// than the temporary folder's drive can take.
TEST_F(Paquetes, OpcionVNoExtraeLoQueNoEsPaqueteNiLoQueNoCabe)
{
    escribe_archivo("x.zip", ZIP_VACIO);
    // 1 << 60 is the 1152921504606846976 of the message, more than any drive can offer, so the
    // case does not depend on the machine. The text stops before the free space, which does vary.
    // The "&" in the first name would split a command line if the name reached the interpreter.
    const struct { const char* nombre; std::string bytes; const char* dice; } casos[] = {
        {"x&exit&.zip", "esto no es un paquete", "x&exit&.zip: no es un archivo ZIP: no tiene su directorio de miembros"},
        {"corto.zip", "PK", "corto.zip: no es un archivo ZIP"},
        {"bomba.zip", zip_que_dice(1ull << 60), "bomba.zip: sus miembros suman 1152921504606846976 bytes y la carpeta "
                                                "temporal tiene "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        el_guion() = guion();
        archivador(nullptr);
        escribe_archivo(c.nombre, c.bytes);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(opcion_v(c.nombre, CLAVE.c_str()));
        const std::string salida = testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos, salida.find("Paquete NO verificado: " + std::string(c.nombre) + ": ")) << salida;
        EXPECT_NE(std::string::npos, salida.find(c.dice)) << salida;
        // The refusal has to come before the archiver: no command at all was run, not even a test
        // of the package.
        EXPECT_TRUE(comandos().empty());
    }
    unsigned long long total = 0;
    // Asks for the size directly, using the file that the last case left. The whole 64-bit value
    // must come back, not the 32-bit marker of the main fields.
    EXPECT_TRUE(tamano_extraido("bomba.zip", total));
    EXPECT_EQ(1ull << 60, total);
}

// A list line counts only for a member the archive gave: a device name reads as an empty file
// wherever it is opened.
TEST_F(Paquetes, OpcionVNoDaPorBuenoUnDispositivoQueLaListaNombre)
{
    escribe_archivo("viejo.zid", ZIP_VACIO);
    // The device names cover a plain one, one inside a folder, one in lower case and one with an
    // extension. Each is listed with the checksum of an empty file, which is what reading the
    // device would give, so the checksum alone would match; what must fail it is that the
    // extraction did not produce such a member.
    for (const char* dispositivo : {"NUL", "CON", "AUX", "COM1", "sub/NUL", "nul.txt"}) {
        SCOPED_TRACE(dispositivo);
        el_guion() = guion();
        archivador(nullptr, {{"config.dta", "abc"},
                             {"sumas.sha256", SUMA_ABC + "  config.dta\n" + SUMA_VACIO + "  " + dispositivo + "\n"}});
        testing::internal::CaptureStdout();
        EXPECT_FALSE(opcion_v("viejo.zid", CLAVE.c_str()));
        const std::string salida = testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos, salida.find(std::string("  MAL  ") + dispositivo + ": no se pudo extraer")) << salida;
    }
}

// When the archiver could not be run at all, the verdict says so, and that the package was not
// checked, instead of blaming the package.
TEST_F(Paquetes, ArchivadorQueNoCorreNoCulpaAlPaquete)
{
    escribe_archivo("viejo.zid", ZIP_VACIO);
    for (const int codigo : {9009, -1}) {
        SCOPED_TRACE(codigo);
        el_guion() = guion();
        // No runner is set after the reset, so nothing is extracted, and the code applies to
        // whatever is run. Both values must be taken as "could not be run".
        g().codigo = codigo;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(opcion_v("viejo.zid", CLAVE.c_str()));
        const std::string salida = testing::internal::GetCapturedStdout();
        // The whole output is compared: one line, with no list of members and no count of further
        // failures, since nothing was learnt about the package.
        EXPECT_EQ("Paquete NO verificado: viejo.zid: no se pudo correr el archivador (codigo " + std::to_string(codigo) +
                      "): el paquete no se reviso\n",
                  salida);
    }
}

// The proof's working folder is "rpq*.tmp.d" beside its lock "rpq*.tmp" in the temporary
// directory: one whose lock no running proof holds (a killed proof's) is removed by the next
// proof; one whose lock is held stays.
TEST_F(Paquetes, LaPruebaQuitaLasCarpetasQueDejoUnaPruebaMuerta)
{
    char base[MAX_PATH + 1];
    GetTempPathA(sizeof base, base);
    // The names have the form of the program's own, "rpq" with hexadecimal digits and ".tmp", so
    // that the next proof takes the folders for those of earlier proofs. The two are prepared
    // alike and differ afterwards just in the state of their lock.
    const std::string muerta = std::string(base) + "rpqDEAD.tmp", viva = std::string(base) + "rpqBEEF.tmp";
    for (const std::string& c : {muerta, viva}) {
        escribe_archivo(c, "");
        CreateDirectoryA((c + ".d").c_str(), NULL);
        CreateDirectoryA((c + ".d\\paquete").c_str(), NULL);
        escribe_archivo(c + ".d\\paquete\\config.dta", "datos descifrados");
    }
    DeleteFileA(muerta.c_str());   // as a killed proof leaves it: the system closed and removed nothing
    // Opened without FILE_SHARE_DELETE, so Windows refuses to delete the lock while the handle is
    // open. This stands for a proof still running in another process, whose extracted files must
    // not be touched.
    HANDLE retenido = CreateFileA(viva.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, retenido);
    escribe_archivo("viejo.zid", ZIP_VACIO);
    archivador(nullptr);
    testing::internal::CaptureStdout();
    opcion_v("viejo.zid", CLAVE.c_str());
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(existe(muerta + ".d"));
    EXPECT_TRUE(existe(viva + ".d\\paquete\\config.dta"));
    // The handle goes first, or the lock could not be deleted below. These files lie in the
    // system's temporary folder, outside the folder of the test, so the test has to remove them
    // itself.
    CloseHandle(retenido);
    borra_arbol(viva + ".d");
    DeleteFileA(viva.c_str());
    // The proof's own folder, with its lock, is gone too.
    ASSERT_NE("", carpeta_de_prueba());
    EXPECT_FALSE(existe(carpeta_de_prueba()));
}

TEST_F(Paquetes, OpcionPQueNoPasaLaPruebaDejaElAnteriorYElDeTrabajo)
{
    // dats.zip starts with yesterday's content in both cases. If the proof fails, it must still
    // have that content and the working file stays for examination; if it passes, the new package
    // takes its place and the working file is gone.
    const struct { const char* nombre; miembros extraidos; bool hecho; std::string dats; bool queda_trabajo;
                   const char* dice; } casos[] = {
        {"no pasa", {{"qvcore.rec", "no es una base"}}, false, "el de ayer", true,
         "No se genero dats.zip: no paso la prueba; queda DATS_NVO.ZIP para revisarlo\n"},
        {"pasa", {{"config.dta", "x"}}, true, ZIP_VACIO, false, "Paquete verificado: dats.zip (miembros: 1, bases de datos: 0)\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        el_guion() = guion();
        escribe_archivo("dats.zip", "el de ayer");
        const miembros extraidos = c.extraidos;
        // A runner of its own, because archivador recognises packages by "zip\CA" and this one is
        // built as DATS_NVO.ZIP in the installation folder. The members are captured by value in a
        // copy made for this case.
        g().al_correr = [extraidos](const std::string& comando) {
            if (comando.rfind("/c zapak /P DATS_NVO.ZIP ", 0) == 0)
                escribe_archivo("DATS_NVO.ZIP", ZIP_VACIO);
            const std::string carpeta = carpeta_de_extraccion(comando);
            if (!carpeta.empty())
                deja_miembros(carpeta, extraidos);
        };
        testing::internal::CaptureStdout();
        EXPECT_EQ(c.hecho, opcion_p());
        const std::string salida = testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos, salida.find(c.dice)) << salida;
        EXPECT_EQ(c.dats, lee_archivo("dats.zip"));
        EXPECT_EQ(c.queda_trabajo, existe("DATS_NVO.ZIP"));
        // Made without password: none goes to the archiver's test or to the checksum list either.
        EXPECT_NE(comandos().end(), std::find(comandos().begin(), comandos().end(),
                                              "unzapak -t " + dir + "\\DATS_NVO.ZIP > NUL"));
        for (const std::string& hecho : comandos())
            EXPECT_EQ(std::string::npos, hecho.find(" -s")) << hecho;
    }
}

/// A full disk for the program's own file writes: every whole-file write fails as one does.
static const archivos& disco_lleno()
{
    // Static, because usa_archivos is given a pointer to it that must stay valid after the return.
    // Starting from the real table, just the whole-file write is replaced; opening, deleting and
    // the rest go on working, as they do on a full disk.
    static archivos a;
    a = archivos_windows;
    a.escribe = [](const char*, const void*, DWORD) -> BOOL {
        // The error code has to be set before returning FALSE: it is what lets the message say
        // "disco lleno" and not just that the file could not be written.
        SetLastError(ERROR_DISK_FULL);
        return FALSE;
    };
    return a;
}

// On a full disk the switches' packages stop at their list file and name the full disk: no
// archiver runs on an empty list (it would only say that no file matched).
TEST_F(Paquetes, OpcionesZYPConDiscoLlenoLoDicen)
{
    const struct { const char* nombre; bool (*opcion)(); const char* dice; } casos[] = {
        {"/Z", opcion_z, "No se genero LOGS.ZIP: no se pudo escribir includel.lst (disco lleno)\n"},
        {"/P", opcion_p, "No se genero dats.zip: no se pudo escribir exclude.lst (disco lleno)\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        el_guion() = guion();
        escribe_archivo("LOGS.ZIP", "el de ayer");
        escribe_archivo("dats.zip", "el de ayer");
        // Put in place after yesterday's packages have been written and taken out right after the
        // call, so that just the option under test meets the full disk and the next case can
        // prepare its files.
        usa_archivos(&disco_lleno());
        testing::internal::CaptureStdout();
        const bool hecho = c.opcion();
        const std::string salida = testing::internal::GetCapturedStdout();
        usa_archivos(nullptr);
        EXPECT_FALSE(hecho);
        EXPECT_NE(std::string::npos, salida.find(c.dice)) << salida;
        for (const std::string& hecho_ : comandos())
            EXPECT_NE(0u, hecho_.rfind("zapak", 0)) << hecho_;
        // Yesterday's packages keep their content, and no list is left behind, which a later run
        // could otherwise take for a complete one.
        EXPECT_EQ("el de ayer", lee_archivo("LOGS.ZIP"));
        EXPECT_EQ("el de ayer", lee_archivo("dats.zip"));
        EXPECT_FALSE(existe("includel.lst"));
        EXPECT_FALSE(existe("exclude.lst"));
    }
}

// ---------------------------------------------------------------------------------------------
// Backups and media

TEST_F(Paquetes, RespaldarCopiaYSellaSinElInterprete)
{
    escribe_archivo("config.dta", "configuracion");
    corre(CMD_RESPALDAR, {true});
    EXPECT_EQ((std::vector<std::string>{}), comandos());   // copied by recupera itself, each copy checked
    EXPECT_EQ("configuracion", lee_archivo("respaldo\\config.dta"));
    const std::string sello = lee_archivo("respaldo\\respaldo.txt");
    // Asserted and not just expected, because the positions read below go up to 13 and a shorter
    // text would be indexed beyond its end.
    ASSERT_EQ(16u, sello.size()) << sello;   // dd/mm/yyyy hh:mm, no line end
    EXPECT_EQ('/', sello[2]);
    EXPECT_EQ('/', sello[5]);
    EXPECT_EQ(' ', sello[10]);
    EXPECT_EQ(':', sello[13]);
    EXPECT_EQ((std::vector<std::string>{"Copiar Todo a Respaldo"}), diario());
}

TEST_F(Paquetes, RestaurarMuestraElRespaldoYPreguntaDespues)
{
    // The whole dialogue is compared in order: what is shown, the key, the question, and then the
    // work. With the answer No, nothing may follow the question; with Yes, stopall has to come
    // before the databases are touched.
    const struct { const char* nombre; bool sello; bool si; std::vector<std::string> hechos; } casos[] = {
        {"sin sello, No", false, false,
         {"corre dir respaldo /od | tail -n 10", "tecla", "confirma \xBF Copiar TODO de RESPALDO ?"}},
        {"con sello, Si", true, true,
         {"corre type respaldo\\respaldo.txt", "tecla", "confirma \xBF Copiar TODO de RESPALDO ?", "corre stopall",
          "corre datefix _\\*.dta /ebak", "tecla"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        el_guion() = guion();
        if (c.sello) {
            CreateDirectoryA("respaldo", NULL);
            escribe_archivo("respaldo\\respaldo.txt", "01/02/2026 03:04");
            escribe_archivo("respaldo\\config.dta", "configuracion");
        }
        const std::string salida = corre(CMD_RESTAURAR, {c.si});
        std::vector<std::string> hechos;
        // A recorded command has the form "corre ...|/c line". The 4 characters "|/c " and what
        // precedes them are removed, leaving "corre stopall", for instance. Keys and questions are
        // kept as they are.
        for (const std::string& h : g().hechos)
            hechos.push_back(h.rfind("corre ", 0) == 0 ? "corre " + h.substr(h.find("|/c ") + 4) : h);
        EXPECT_EQ(c.hechos, hechos);
        EXPECT_NE(std::string::npos, salida.find(c.sello ? "El respaldo se hizo en:\n"
                                                         : "Estos son los archivos mas recientes del respaldo:\n"));
    }
    // The journal is not cleared between the two cases, so this also shows that the declined
    // restore wrote nothing.
    EXPECT_EQ((std::vector<std::string>{"Copiar Todo de Respaldo"}), diario());
}

TEST_F(Paquetes, RestaurarAsientaLasBasesAntesDeTocarlas)
{
    CreateDirectoryA("_", NULL);
    CreateDirectoryA("respaldo", NULL);
    // Both the live database and the snapshot are left with an unfinished transaction and its
    // journal. Copying or renaming such a file without its journal would keep half-written pages,
    // so each has to be brought back to its last complete state first.
    ASSERT_TRUE(crea_diario_caliente("_\\qvcore.dta"));
    ASSERT_TRUE(crea_diario_caliente("respaldo\\qvcore.rec"));
    escribe_archivo("respaldo\\config.dta", "configuracion");
    // What the interpreter finds when it renames the live database, and recupera when it copies
    // the snapshots.
    std::vector<std::string> diarios_vistos;
    // Notes, for each step, the journals still on disk. The text up to the first blank is removed,
    // so "/c stopall" is noted as "stopall". The step hook below puts "/c " in front of its own
    // text so that the same cut fits it.
    g().al_correr = [&](const std::string& c) {
        for (const char* diario : {"_\\qvcore.dta-journal", "respaldo\\qvcore.rec-journal"})
            if (existe(diario))
                diarios_vistos.push_back(c.substr(c.find(' ') + 1) + ": " + diario);
    };
    antes_de_cada_paso = [&](const char* paso) { g().al_correr(std::string("/c ") + paso); };
    corre(CMD_RESTAURAR, {true});
    // Until the point of sale is stopped they may be a writer's; from then on none is left.
    EXPECT_EQ((std::vector<std::string>{"dir respaldo /od | tail -n 10: _\\qvcore.dta-journal",
                                        "dir respaldo /od | tail -n 10: respaldo\\qvcore.rec-journal",
                                        "stopall: _\\qvcore.dta-journal", "stopall: respaldo\\qvcore.rec-journal"}),
              diarios_vistos);
    for (const char* base : {"_\\qvcore.dta", "respaldo\\qvcore.rec"}) {
        // The journal must have been applied and not just deleted: the databases show the state
        // before the interrupted transaction. Removing the journal alone would pass the next check
        // but not this one.
        EXPECT_EQ(ANTES_DEL_DIARIO, estado_base(base)) << base;
        EXPECT_FALSE(existe(std::string(base) + "-journal")) << base;
    }
    // The third command, after the directory listing and stopall. The list of journals seen has no
    // entry for it, so the databases were already settled when it ran.
    EXPECT_EQ("datefix _\\*.dta /ebak", comandos().at(2));
    EXPECT_EQ(estado_base("respaldo\\qvcore.rec"), estado_base("qvcore.dta"));   // the snapshot, back as a database
    EXPECT_EQ((std::vector<std::string>{"Copiar Todo de Respaldo"}), diario());
}

TEST_F(Paquetes, RestaurarPruebaLasBasesQueDejo)
{
    const struct { const char* nombre; std::string rec; const char* dice; const char* diario; } casos[] = {
        {"sana", base_sana(), "Base restaurada verificada: qvcore.dta\n", "Copiar Todo de Respaldo"},
        {"no es una base", std::string(2048, 'x'),
         "La base restaurada qvcore.dta no paso la prueba: file is not a database\n", "Copiar Todo de Respaldo ERROR!"},
    };
    CreateDirectoryA("respaldo", NULL);
    // A backup without config.dta is refused before anything is copied, so it has to be there for
    // the databases to be restored and tested at all.
    escribe_archivo("respaldo\\config.dta", "configuracion");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        el_guion() = guion();
        SetFileAttributesA("recupera.log", FILE_ATTRIBUTE_NORMAL);
        DeleteFileA("recupera.log");
        escribe_archivo("respaldo\\qvcore.rec", c.rec);
        const std::string salida = corre(CMD_RESTAURAR, {true});
        EXPECT_NE(std::string::npos, salida.find(c.dice)) << salida;
        EXPECT_EQ((std::vector<std::string>{c.diario}), diario());
    }
}

// ---------------------------------------------------------------------------------------------
// Backups and restores stopped part-way, as a kill or a power cut stops them

/// The plain files of a folder: each name in lower case (Windows names are not case-sensitive)
/// with its bytes; journals (every run writes them) and the restore's own working files left out.
typedef std::map<std::string, std::string> juego;

static juego juego_de(const std::string& carpeta)
{
    juego j;
    recorre_entradas(carpeta + "\\*", [&](const WIN32_FIND_DATAA& d) {
        std::string n = d.cFileName;
        std::transform(n.begin(), n.end(), n.begin(), [](unsigned char l) { return static_cast<char>(tolower(l)); });
        // Names shorter than 4 characters are let through first, because size() - 4 would wrap
        // around and substr would throw. "restaura." covers the record file restaura.fase. The
        // letters are lowered through unsigned char, since tolower is undefined for negative
        // values.
        if (!es_carpeta(d) && n.rfind("restaura.", 0) != 0 && (n.size() < 4 || n.substr(n.size() - 4) != ".log"))
            j[n] = lee_archivo(carpeta + "\\" + d.cFileName);
    });
    return j;
}

/// `carpeta` holding exactly `j` (the installation "." keeps its folders; any other folder is
/// made anew).
static void pon_juego(const std::string& carpeta, const juego& j)
{
    // In the installation just the plain files are removed, so "respaldo", "zip" and the restore's
    // folders survive; callers that need those gone remove them themselves. Another folder loses
    // its subfolders too.
    if (carpeta == ".") {
        recorre_entradas("*", [](const WIN32_FIND_DATAA& d) {
            if (!es_carpeta(d))
                borra_arbol(d.cFileName);
        });
    } else {
        borra_arbol(carpeta);
        CreateDirectoryA(carpeta.c_str(), NULL);
    }
    for (const auto& [nombre, datos] : j)
        escribe_archivo(carpeta + "\\" + nombre, datos);
}

/// What ends a run at its chosen step.
struct corrida_cortada {};
/// The step a run is stopped at (0: never) and the steps it took so far.
static int corte_en = 0, pasos_dados = 0;

/// One step of a run: recupera's own (antes_de_cada_paso), a command line, or a file that the
/// interpreter handles.
static void un_paso(const char*)
{
    // The count goes up first and the step is done after the return, so a cut at step 3 leaves 2
    // steps done. With corte_en at 0 the comparison never holds, because the count is at least 1
    // here.
    if (++pasos_dados == corte_en)
        throw corrida_cortada{};
}

/// Each plain file of `carpeta` matching `patron`, listed first (the work changes the folder),
/// one step before each.
template <typename F>
static void por_archivo(const std::string& carpeta, const char* patron, F hacer)
{
    // The names are gathered before the first change, since a search still open could skip files,
    // or return new ones, while they are being deleted, copied or renamed. The cut falls before a
    // file is handled, so each file is either done or untouched.
    std::vector<std::string> nombres;
    recorre_entradas(carpeta + "\\" + patron, [&](const WIN32_FIND_DATAA& d) {
        if (!es_carpeta(d))
            nombres.push_back(d.cFileName);
    });
    for (const std::string& n : nombres) {
        un_paso(n.c_str());
        hacer(n);
    }
}

/// The command interpreter's part of the backups and the restore, one step per file: what
/// "del", "copy" and "ren" do to the folders (a file they cannot handle is passed over: the
/// interpreter says so and goes on). Each command line is a step too.
static void interprete(const std::string& argumento)
{
    // The "/c" is removed, and the command line counts as one step before its files do. Lines that
    // match none of the forms below, such as stopall, are a step and change nothing.
    const std::string c = argumento.substr(argumento.find(' ') + 1);
    un_paso(c.c_str());
    if (c.rfind("del ", 0) == 0 && c.size() > 8) {   // "del <folder>\*.*"
        // 8 is the length of "del " plus "\*.*". For "del respaldo\*.*", with 16 characters, the 8
        // from position 4 on are "respaldo". The size test above keeps the subtraction from giving
        // an empty or wrapped length.
        const std::string carpeta = c.substr(4, c.size() - 8);
        por_archivo(carpeta, "*", [&](const std::string& n) { DeleteFileA((carpeta + "\\" + n).c_str()); });
    } else if (c.rfind("copy . ", 0) == 0) {
        const std::string destino = c.substr(7);
        por_archivo(".", "*", [&](const std::string& n) { CopyFileA(n.c_str(), (destino + "\\" + n).c_str(), FALSE); });
    } else if (c == "copy respaldo") {
        por_archivo("respaldo", "*",
                    [](const std::string& n) { CopyFileA(("respaldo\\" + n).c_str(), n.c_str(), FALSE); });
    } else if (c == "ren *.rec *.dta") {
        por_archivo(".", "*.rec", [](const std::string& n) {
            MoveFileA(n.c_str(), (n.substr(0, n.size() - 4) + ".dta").c_str());
        });
    }
}

std::string Paquetes::corre_hasta(int id, std::vector<bool> respuestas, int en, bool& cortada)
{
    g().respuestas.assign(respuestas.begin(), respuestas.end());
    // Interpreter lines and recupera's own steps feed the same counter, so a cut number refers to
    // the run as a whole, whoever does the step.
    g().al_correr = interprete;
    antes_de_cada_paso = un_paso;
    corte_en = en;
    pasos_dados = 0;
    cortada = false;
    estado_menu estado = {1, 1, 0};
    testing::internal::CaptureStdout();
    // Just the deliberate cut is caught. After it, the capture is still closed normally, and
    // corte_en goes back to 0 so that later work through the hook, which stays set until TearDown,
    // is not cut.
    try {
        ejecuta_comando(id, busca_comando(id)->grupo, estado);
    } catch (const corrida_cortada&) {
        cortada = true;
    }
    corte_en = 0;
    return testing::internal::GetCapturedStdout();
}

TEST_F(Paquetes, RespaldoCortadoEnCualquierPasoDejaUnoEnteroYElSiguienteLoTermina)
{
    const struct { const char* nombre; int id; std::string destino; bool sello; } casos[] = {
        {"Respaldar", CMD_RESPALDAR, "respaldo", true},
        {"Respaldar en C", CMD_RESPALDAR_C, "c:\\mirvo\\respaldo", false},
    };
    // Yesterday's and today's files differ in content, in length and in one name each. A mixture
    // of both, or a file copied in part, therefore equals neither set.
    const juego hoy = {{"config.dta", "configuracion de hoy"}, {"art.dta", std::string(3000, 'h')},
                       {"solo_hoy.txt", "hoy"}};
    for (const auto& c : casos) {
        juego ayer = {{"config.dta", "configuracion de ayer"}, {"art.dta", std::string(2000, 'a')},
                      {"solo_ayer.txt", "ayer"}};
        if (c.sello)
            ayer["respaldo.txt"] = "01/02/2020 03:04";
        const std::string nvo = c.destino + ".nvo", ant = c.destino + ".ant";
        // Today's files and, for "Respaldar", a stamp of this run: what an uninterrupted run leaves.
        auto es_el_nuevo = [&](const std::string& carpeta) {
            juego j = juego_de(carpeta);
            if (c.sello) {
                // The index creates an empty entry when there is no stamp, and its size of 0 then
                // fails the test. The stamp is checked just for its length and for not being
                // yesterday's, because the minute of the run is not known; it is then removed so
                // that the rest can be compared.
                const std::string sello = j["respaldo.txt"];
                if (sello.size() != 16 || sello == ayer["respaldo.txt"])
                    return false;
                j.erase("respaldo.txt");
            }
            return j == hoy;
        };
        int pasos = 0;
        // Repeats the backup from the same start, cut one step later each time, until a run ends
        // without being cut. If the run cut at 12 completes, it has 11 steps. The bound of 200
        // ends the loop if the run never completes; pasos then stays 0 and the check after the
        // loop fails.
        for (int en = 1; pasos == 0 && en < 200; ++en) {
            SCOPED_TRACE(std::string(c.nombre) + ", cortado en el paso " + std::to_string(en));
            el_guion() = guion();
            for (const std::string& d : {nvo, ant})
                borra_arbol(d);
            CreateDirectoryA("c:\\mirvo", NULL);
            pon_juego(c.destino, ayer);
            // A folder of the technician's inside the backup: the flat copy never touches it.
            CreateDirectoryA((c.destino + "\\fotos").c_str(), NULL);
            escribe_archivo(c.destino + "\\fotos\\foto1.txt", "foto");
            pon_juego(".", hoy);
            bool cortada = false;
            corre_hasta(c.id, {true}, en, cortada);
            if (!cortada) {
                pasos = en - 1;
                EXPECT_TRUE(es_el_nuevo(c.destino));
                EXPECT_EQ(lee_archivo(c.destino + "\\fotos\\foto1.txt"), "foto");
                break;
            }
            EXPECT_TRUE(existe(c.destino + "\\fotos\\foto1.txt") || existe(ant + "\\fotos\\foto1.txt"));
            // Yesterday's backup whole where the next run looks for it, or today's in its place; a
            // stamp only beside a whole copy.
            const bool ayer_entero = juego_de(c.destino) == ayer || (!existe(c.destino) && juego_de(ant) == ayer);
            // The moment between the two renames is allowed: the backup folder does not exist and
            // yesterday's set is whole under ".ant". What must not happen is a backup folder that
            // mixes the two days.
            EXPECT_TRUE(ayer_entero || es_el_nuevo(c.destino));
            if (c.sello && existe(nvo + "\\respaldo.txt")) {
                EXPECT_TRUE(es_el_nuevo(nvo));
            }
            // The next run finishes or undoes what it finds, says so, and ends as an uninterrupted run.
            const bool a_medias = existe(nvo) || existe(ant);
            el_guion() = guion();
            // The step 0 means no cut. Starting from whatever the kill left, this run must end
            // like one that was never interrupted, with no working folder remaining.
            const std::string salida = corre_hasta(c.id, {true}, 0, cortada);
            EXPECT_TRUE(es_el_nuevo(c.destino)) << salida;
            EXPECT_EQ(lee_archivo(c.destino + "\\fotos\\foto1.txt"), "foto") << salida;
            EXPECT_FALSE(existe(nvo));
            EXPECT_FALSE(existe(ant));
            // The notice has to appear exactly when a working folder was found: a cut before the
            // first of them was made, or after the last was gone, needs no notice.
            EXPECT_EQ(a_medias, salida.find("quedo a medias") != std::string::npos) << salida;
        }
        EXPECT_GT(pasos, static_cast<int>(hoy.size()));   // a kill point between every two files at least
    }
    // This folder lies on drive C, outside the folder of the test, so the fixture's cleaning up is
    // not relied on for it.
    borra_arbol("c:\\mirvo");
}

TEST_F(Paquetes, RespaldoQueNoPuedeCopiarUnArchivoLoDiceYDejaElAnterior)
{
    const struct { int id; std::string destino; const char* diario; } casos[] = {
        {CMD_RESPALDAR, "respaldo", "Copiar Todo a Respaldo ERROR!"},
        {CMD_RESPALDAR_C, "c:\\mirvo\\respaldo", "Copiar Todo a Respaldo C ERROR!"},
    };
    const juego ayer = {{"config.dta", "configuracion de ayer"}, {"respaldo.txt", "01/02/2020 03:04"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.destino);
        el_guion() = guion();
        CreateDirectoryA("c:\\mirvo", NULL);
        pon_juego(c.destino, ayer);
        pon_juego(".", {{"config.dta", "configuracion de hoy"}, {"art.dta", "articulos de hoy"}});
        SetFileAttributesA("recupera.log", FILE_ATTRIBUTE_NORMAL);
        DeleteFileA("recupera.log");
        // Another program holds art.dta open sharing nothing: it cannot be read (as a full disk,
        // the copy fails part-way).
        HANDLE abierto = CreateFileA("art.dta", GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
        // If the file were not really held, the copy would succeed and the test would fail for the
        // wrong reason. The handle is closed after the run and before the checks.
        ASSERT_NE(INVALID_HANDLE_VALUE, abierto);
        bool cortada = false;
        const std::string salida = corre_hasta(c.id, {true}, 0, cortada);
        CloseHandle(abierto);
        EXPECT_NE(std::string::npos, salida.find("No se pudo copiar art.dta")) << salida;
        // One file that cannot be read is enough to give up the new copy: the previous backup
        // stays whole, with its old stamp, and the partial ".nvo" is removed instead of waiting
        // for the next run.
        EXPECT_EQ(ayer, juego_de(c.destino));
        EXPECT_FALSE(existe(c.destino + ".nvo"));
        EXPECT_EQ((std::vector<std::string>{c.diario}), diario());
    }
    borra_arbol("c:\\mirvo");
}

/// The restore's files: the installation's before it, the backup's, and what it leaves (the
/// snapshot back as a database file).
struct restauracion {
    juego actual = {{"config.dta", "configuracion actual"}, {"art.dta", std::string(3000, 'x')},
                    {"solo_actual.txt", "actual"}};
    juego respaldo;
    juego restaurado;
    // base is the content of a sound database, as the restore tests what it brings back. The
    // expected result is the backup's set with qvcore.rec renamed to qvcore.dta. solo_actual.txt
    // is not in it: a restore replaces the installation's files and does not mix them with the
    // backup's.
    explicit restauracion(const std::string& base)
    {
        respaldo = {{"config.dta", "configuracion del respaldo"}, {"art.dta", std::string(2000, 'r')},
                    {"solo_respaldo.txt", "respaldo"}, {"qvcore.rec", base}, {"respaldo.txt", "01/02/2026 03:04"}};
        restaurado = respaldo;
        restaurado.erase("qvcore.rec");
        restaurado["qvcore.dta"] = base;
    }
    void pon() const
    {
        // The two working folders have to be removed by name because pon_juego leaves the folders
        // of the installation alone. The record restaura.fase is a plain file and goes with the
        // others.
        for (const char* d : {"restaura.nvo", "restaura.ant"})
            borra_arbol(d);
        pon_juego(".", actual);
        pon_juego("respaldo", respaldo);
    }
};

/// recupera started again in the current directory, as far as the state it reads at start-up
/// (lee_estado_inicial): what it printed. The process state the test had is put back afterwards.
static std::string arranque_de_recupera()
{
    // Reading the start-up state overwrites these globals, and the rest of the test still needs
    // its own. The character arrays are copied into strings, since keeping a pointer to them would
    // keep the new content; for nombres_terminales just the pointer is saved.
    const short leida = config_leida;
    const registro_config registro = config_registro;
    const std::string estacion = nombre_estacion, ruta = ruta_instalacion, respaldo = ruta_respaldo,
                      disco = disco_config, windows = dir_windows, programa = dir_programa;
    const int serie = serie_instalacion;
    const bool distinto = dir_programa_distinto, sin_admin = no_admin;
    char* const terminales = nombres_terminales;
    testing::internal::CaptureStdout();
    lee_estado_inicial();
    const std::string salida = testing::internal::GetCapturedStdout();
    config_leida = leida;
    config_registro = registro;
    snprintf(nombre_estacion, sizeof nombre_estacion, "%s", estacion.c_str());
    snprintf(ruta_instalacion, sizeof ruta_instalacion, "%s", ruta.c_str());
    snprintf(ruta_respaldo, sizeof ruta_respaldo, "%s", respaldo.c_str());
    snprintf(disco_config, sizeof disco_config, "%s", disco.c_str());
    snprintf(dir_windows, sizeof dir_windows, "%s", windows.c_str());
    snprintf(dir_programa, sizeof dir_programa, "%s", programa.c_str());
    serie_instalacion = serie;
    dir_programa_distinto = distinto;
    no_admin = sin_admin;
    nombres_terminales = terminales;
    return salida;
}

TEST_F(Paquetes, RestauracionCortadaEnCualquierPasoNoPierdeNadaYLaSiguienteLaTermina)
{
    const restauracion r(base_sana());
    // The next run: "Restaurar" chosen again, or recupera started again (which reads the
    // configuration only afterwards: a kill may have left none in place).
    const struct { const char* nombre; bool menu; } siguientes[] = {{"Restaurar otra vez", true}, {"al arrancar", false}};
    for (const auto& s : siguientes) {
        int pasos = 0;
        for (int en = 1; pasos == 0 && en < 200; ++en) {
            SCOPED_TRACE(std::string(s.nombre) + ", cortada en el paso " + std::to_string(en));
            el_guion() = guion();
            r.pon();
            bool cortada = false;
            corre_hasta(CMD_RESTAURAR, {true}, en, cortada);
            if (!cortada) {
                pasos = en - 1;
                EXPECT_EQ(r.restaurado, juego_de("."));
                break;
            }
            // Every file of the installation is there, in place or put aside, or the restored ones
            // are all in place; the backup is untouched.
            const juego instalacion = juego_de("."), aparte = juego_de("restaura.ant");
            // A file counts as kept when it is found with its exact bytes, either in place or in
            // restaura.ant. count is asked before at, which would throw for a missing name. One
            // file that is in neither place makes the result false for good.
            bool actual_entera = true;
            for (const auto& [nombre, datos] : r.actual)
                actual_entera &= (instalacion.count(nombre) && instalacion.at(nombre) == datos) ||
                                 (aparte.count(nombre) && aparte.at(nombre) == datos);
            EXPECT_TRUE(actual_entera || instalacion == r.restaurado);
            EXPECT_EQ(r.respaldo, juego_de("respaldo"));
            const bool a_medias = existe("restaura.nvo") || existe("restaura.ant") || existe("restaura.fase");
            el_guion() = guion();
            std::string salida;
            if (s.menu) {
                salida = corre_hasta(CMD_RESTAURAR, {true}, 0, cortada);
            } else {
                salida = arranque_de_recupera();
            }
            // Put forward to what an uninterrupted run leaves; only an installation not yet
            // touched may instead be left as it was.
            const juego despues = juego_de(".");
            // Choosing the restore again always has to complete it. A plain start may also leave
            // an installation that had not been touched, because the cut came while the copy was
            // still being prepared; once any file had moved, going forward to the restored set is
            // the one accepted end.
            if (s.menu || instalacion != r.actual)
                EXPECT_EQ(r.restaurado, despues) << salida;
            else
                EXPECT_TRUE(despues == r.actual || despues == r.restaurado) << salida;
            for (const char* resto : {"restaura.nvo", "restaura.ant", "restaura.fase"})
                EXPECT_FALSE(existe(resto)) << resto;
            EXPECT_EQ(a_medias, salida.find("quedo a medias") != std::string::npos) << salida;
        }
        // The backup has 5 files, so more than 5 steps shows that the cuts fell between files and
        // not just around the whole restore.
        EXPECT_GT(pasos, static_cast<int>(r.respaldo.size()));
    }
}

TEST_F(Paquetes, RestauracionQueNoSePuedeHacerLoDiceYDejaLaInstalacionComoEstaba)
{
    const restauracion r(base_sana());
    // A case without prepara is the one with the held file. queda names the file that may remain:
    // "" means none, and just the unreadable record stays, because it is evidence and nothing else
    // was touched.
    const struct { const char* nombre; void (*prepara)(); const char* dice; const char* queda; } casos[] = {
        // Another program holds solo_actual.txt open without letting it be renamed or deleted:
        // the swap is undone, the files already moved going back.
        {"un archivo que no se puede apartar", nullptr, "No se pudo mover solo_actual.txt", ""},
        {"un respaldo sin config.dta", [] { DeleteFileA("respaldo\\config.dta"); },
         "No se restaura: el respaldo no tiene config.dta\n", ""},
        {"sin respaldo", [] { borra_arbol("respaldo"); }, "No se restaura: el respaldo no tiene config.dta\n", ""},
        // A record of a stopped restore that cannot be read is left for a person to look at.
        {"un registro que no se entiende", [] { escribe_archivo("restaura.fase", "\x01\x02\r\nconfig.dta\r\n"); },
         "No se entiende restaura.fase: no se toca nada", "restaura.fase"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        el_guion() = guion();
        r.pon();
        if (c.prepara)
            c.prepara();
        // Taken after prepara, which may have removed a file or the whole backup. The check is
        // that the restore does not change the backup further, not that it is complete.
        const juego respaldo = juego_de("respaldo");
        // Opened without FILE_SHARE_DELETE, so the file can be read but not renamed, and the swap
        // fails part-way. In the other cases no file is held, and the invalid handle is what the
        // assertion below expects.
        HANDLE abierto = c.prepara ? INVALID_HANDLE_VALUE
                                   : CreateFileA("solo_actual.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                 NULL, OPEN_EXISTING, 0, NULL);
        ASSERT_EQ(c.prepara == nullptr, abierto != INVALID_HANDLE_VALUE);
        bool cortada = false;
        const std::string salida = corre_hasta(CMD_RESTAURAR, {true}, 0, cortada);
        if (abierto != INVALID_HANDLE_VALUE)
            CloseHandle(abierto);
        EXPECT_NE(std::string::npos, salida.find(c.dice)) << salida;
        EXPECT_EQ(r.actual, juego_de("."));
        EXPECT_EQ(respaldo, juego_de("respaldo"));
        // The loop variable is a string on purpose: its comparison with c.queda is then one of
        // texts, whereas two character pointers would be compared by address.
        for (const std::string resto : {"restaura.nvo", "restaura.ant", "restaura.fase"})
            EXPECT_EQ(resto == c.queda, existe(resto)) << resto;
        EXPECT_EQ((std::vector<std::string>{"Copiar Todo de Respaldo ERROR!"}), diario());
    }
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
         {"copy zip\\" + paquete_de_hoy() + ".z?? \"" + existente + "\\\\\""},   // "\\\"" would escape the quote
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
    // Declining to create the folder must leave none behind. Checked once at the end, since no
    // case is meant to create it.
    EXPECT_FALSE(existe("nuevo"));
}

TEST_F(Paquetes, CopiarZipsConFallaDeLaBibliotecaLoDiceYSigue)
{
    CreateDirectoryA("destino", NULL);
    const std::vector<std::string> destino = {dir + "\\destino"};
    g().lineas.assign(destino.begin(), destino.end());
    SetEnvironmentVariableA("FALLA_STANDIN", "ext_mkdir");   // a processor fault inside the library
    const std::string salida = corre(CMD_COPIAR_ZIPS, {true});
    // Cleared right after the run: the environment belongs to the process, so the tests that
    // follow would meet the same failure.
    SetEnvironmentVariableA("FALLA_STANDIN", nullptr);
    EXPECT_NE(std::string::npos, salida.find("No se pudo copiar el respaldo.")) << salida;
    EXPECT_EQ(std::vector<std::string>{}, comandos());
    EXPECT_EQ((std::vector<std::string>{"Copiar ZIPs a directorio"}), diario());
}

TEST_F(Paquetes, DesmontarDisco)
{
    // An entry that is not a drive letter is refused with its own message before the question.
    // Answering No runs nothing and writes nothing in the journal.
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
    // The flag decides whether a deletion first puts a copy in RESPRECU. It is a global, so it is
    // set back to 0 before the second half, which shows that without it the file is just deleted.
    // The second copy of art.dta replaces the first.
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
    // Compared byte for byte, with CR LF at each line end, because the archiver reads these files.
    // The repeated entries of exclude.lst, "*.ima" and "c0*.txt", belong to its 31 lines: removing
    // one would also break the count that the data package test expects.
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
    // The limit is 3.95 and is included. The version is compared as a number: 10.0 is greater than
    // 3.95, although as text "10" would come before "3". A slash separates the name from the
    // version just as a blank does.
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
    // The first group must be in RESPRECU after the deletion, and the second is deleted without a
    // copy. Each saved file holds its own name as content, so a copy stored under the wrong name
    // is noticed.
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
        // The second answer is for the kardex, asked after the documents are gone. With No,
        // inv.ka1 stays, and the journal has no line for it.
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
        // The command raises this flag for its own deletions and has to lower it again, or later
        // deletions in the process would leave copies as well.
        EXPECT_EQ(0, guarda_borrados);
    }
}

TEST_F(Paquetes, BorrarDatosTermTransDejaElMarcadorDeCajas)
{
    for (const char* n : {"art.dta", "cost.dta", "rela.dtr", "ff.ff", "mods.dta", "CAJA1.jnv", "1.caj", "1.caw",
                          "userqv.dta"})
        escribe_archivo(n, n);
    corre(CMD_BORRAR_TERM_TRANS, {true});
    // The marker is written after the box files are deleted, in place of the real box 0. Its two
    // lines are the placeholder for a box without inherited data.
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
    // The answers go with the questions in hechos. For "caja" they are: go ahead, no internet
    // package, run ENVIOX. For "admin": go ahead, delete the documents, keep the kardex. In the
    // last case just the first question is asked, and nothing may follow it.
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
        // A missing file reads as "", so the same comparison covers the cases that must not write
        // retrox.log. It was deleted at the start of the case for this reason.
        EXPECT_EQ(c.retrox ? "REGRESAR CAJA A CEROS, serie 0, mirvoId 0\r\n" : "", lee_archivo("retrox.log"));
        // The case with a single answer is the one that was declined. version.txt must survive
        // just there, because the return to zero deletes it.
        EXPECT_EQ(c.respuestas.size() == 1, existe("version.txt"));
    }
}

// ---------------------------------------------------------------------------------------------
// Branch sales data

/// The box files ("*.caj", "*.caw") of a directory, sorted, as "name=content".
static std::vector<std::string> cajas(const std::string& dir)
{
    std::vector<std::string> r;
    recorre_entradas(dir + "\\*.ca?", [&](const WIN32_FIND_DATAA& d) {
        r.push_back(std::string(d.cFileName) + "=" + lee_archivo(dir + "\\" + d.cFileName));
    });
    // A directory search promises no order, so the result is sorted before it is compared with a
    // fixed list.
    std::sort(r.begin(), r.end());
    return r;
}

TEST_F(Paquetes, CopiaSinPrimerByte)
{
    CreateDirectoryA("medio", NULL);
    std::string fuente(6400, '\0');
    // Neighbouring bytes differ by 7, so a byte lost or repeated in the middle, for instance where
    // two blocks meet, shifts the rest and shows. The expected copy has 6399 of the 6400 bytes.
    for (size_t i = 0; i < fuente.size(); ++i)
        fuente[i] = static_cast<char>(i * 7);
    escribe_archivo("medio\\art.dta", fuente);
    escribe_archivo("medio\\cost.dta", "");
    escribe_archivo("ff.ff", "local");
    copia_sin_primer_byte("art.dta", "medio\\");
    copia_sin_primer_byte("cost.dta", "medio\\");
    copia_sin_primer_byte("ff.ff", "medio\\");   // no such source: the local file stays
    EXPECT_EQ(fuente.substr(1), lee_archivo("art.dta"));
    // An empty source has no first byte to drop and must give an empty file. This is different
    // from a missing source, which leaves the local file as it is.
    EXPECT_TRUE(existe("cost.dta"));
    EXPECT_EQ("", lee_archivo("cost.dta"));
    EXPECT_EQ("local", lee_archivo("ff.ff"));
}

TEST_F(Paquetes, RecibirDatosSucursalHastaLaPrimeraCajaQueFalta)
{
    CreateDirectoryA("medio", NULL);
    // The closing backslash is needed because the path is used as a prefix in front of the file
    // names.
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
    // Boxes 0 to 2 come from the medium with all their bytes, unlike art.dta, which loses its
    // first. Box 3 is the first one the medium lacks: its local file is moved to RESPRECU and the
    // loop ends there, so boxes 4 and 5 are not touched.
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
    // The medium has no boxes, so the loop ends at box 0 and puts away the marker written just
    // before. The local 1.caj was deleted earlier without a copy, which is why RESPRECU holds a
    // single box file.
    EXPECT_EQ((std::vector<std::string>{"0.caj=No heredado\r\nNo heredado\r\n"}), cajas(dir + "\\RESPRECU"));

    escribe_archivo("3.caj", "x");
    escribe_archivo("3.caw", "x");
    escribe_archivo("mods.dta", "modificadores");
    corre(CMD_BORRAR_SUCURSAL, {true});
    // Deleting runs no box loop, so here the marker stays in the installation. The files of box 3
    // are gone and left no copy, while mods.dta was saved before its deletion.
    EXPECT_EQ((std::vector<std::string>{"0.caj=No heredado\r\nNo heredado\r\n"}), cajas(dir));
    EXPECT_EQ("modificadores", lee_archivo("RESPRECU\\mods.dta"));
    EXPECT_EQ((std::vector<std::string>{"Recuperar respaldo art y cost", "Borrar art y cost"}), diario());
}

int main(int argc, char** argv)
{
    return main_de_pruebas(argc, argv, {{"muere", muere_en_transaccion}});
}
