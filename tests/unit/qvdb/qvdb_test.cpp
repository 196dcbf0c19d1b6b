// The database connection, guarded operations, stamped copies, settings and folios, each test
// in a fresh installation directory (the current directory) with its hidden data directory "_".
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include <windows.h>
#include "apoyo.h"
#include "diario_caliente.h"
#include "esquema_qvcore.h"
#include "estado.h"
#include "falla.h"
#include "folios.h"
#include "info.h"
#include "instalacion.h"
#include "menu.h"
#include "qvdb.h"
#include "qvdbcor.h"
#include "qvkrnl32.h"
#include "recursos.h"

/// The attributes this layer sets and keeps (Wine reports the archive bit on every file).
static DWORD atributos(const char* ruta)
{
    // For a missing file GetFileAttributesA returns all bits set, so the result is the three flags
    // together and not 0.
    return GetFileAttributesA(ruta) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM);
}

/// Runs SQL straight through the "crypt" layer (not through the layer under test); rows joined.
static std::string sql(const std::string& ruta, const char* texto)
{
    // Columns come back joined by "|" and each row ends in a newline. A script that succeeds
    // without giving rows returns an empty text, which is why the set-up statements are compared
    // with "".
    return sql_crypt(ruta, texto);
}

/// A fresh installation directory as the current directory (removed when the test ends); the
/// configuration says it is the installation, so that the operations journal goes there.
class Instalacion : public EnCarpeta {
protected:
    // Put before the database paths that are handed to helper processes.
    std::string dir;
    void SetUp() override
    {
        // The base SetUp goes first: it makes the temporary folder current, and the installation
        // is made in whatever directory is current.
        EnCarpeta::SetUp();
        dir = instala_aqui();
    }
    /// Another fresh installation directory, inside the test's folder, as the current one.
    void otra_instalacion(const std::string& nombre)
    {
        // `carpeta` is a full path, so this works from inside an earlier installation too. Loops
        // call it so that no case sees the files of the one before.
        CreateDirectoryA((carpeta + "\\" + nombre).c_str(), NULL);
        SetCurrentDirectoryA((carpeta + "\\" + nombre).c_str());
        dir = instala_aqui();
    }
    /// "_\\qvcore.dta" with the schema of the test databases, then the statements `extra`.
    void crea_base(const char* extra = "")
    {
        // The result is ignored because the directory may be there already. The schema and `extra`
        // run as a single script, so an error in either shows in the check below.
        CreateDirectoryA(DIR_DATOS, NULL);
        EXPECT_EQ("", sql("_\\qvcore.dta", (std::string(ESQUEMA_QVCORE) + extra).c_str()));
    }
    std::string bitacora_texto() { return lee_archivo(bname()); }
    // A missing journal reads as empty, so tests that care about the difference also ask whether
    // the file exists.
    std::string recupera_log() { return lee_archivo("recupera.log"); }
};

/// Runs `f` and returns the fatal failure it raised (an empty message when none).
template <class F> static falla_fatal falla_de(F f)
{
    // The failure is returned as a copy, so a test can look at its message, source and line once
    // the operation has unwound and closed what it held. An exception of another type goes on to
    // GoogleTest and fails the test.
    try {
        f();
    } catch (const falla_fatal& e) {
        return e;
    }
    return {"", "", 0};
}

// ------------------------------------------------------------------ paths and opening

TEST_F(Instalacion, MueveLaBaseAntiguaEnOrdenDtaBakRec)
{
    // Each case leaves out the winner of the one before, so the next name in the order has to be
    // chosen. The files hold their own names as contents, which tells afterwards which one was
    // moved.
    struct { std::vector<const char*> hay; const char* movido; } casos[] = {
        {{"qvcore.DTA", "qvcore.BAK", "qvcore.REC"}, "qvcore.DTA"},
        {{"qvcore.BAK", "qvcore.REC"}, "qvcore.BAK"},
        {{"qvcore.REC"}, "qvcore.REC"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.movido);
        // `&c - casos` is the position of the case, so the folders are called "0", "1" and "2".
        otra_instalacion(std::to_string(&c - casos));
        for (const char* n : c.hay)
            escribe_archivo(n, n);
        // Read-only is set beforehand to prove that the move clears it: the moved file must end up
        // hidden and nothing more.
        SetFileAttributesA(c.movido, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
        EXPECT_EQ("_\\qvcore.dta", ruta_base("qvcore.dta", true));
        EXPECT_EQ(c.movido, lee_archivo("_\\qvcore.dta"));
        EXPECT_FALSE(existe(c.movido));
        EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN), atributos("_\\qvcore.dta"));
        EXPECT_NE(0u, GetFileAttributesA("_") & FILE_ATTRIBUTE_HIDDEN);
        EXPECT_NE(std::string::npos, bitacora_texto().find(std::string("Mueve ") + c.movido + " a _\\qvcore.dta"))
            << bitacora_texto();
        for (const char* n : c.hay) {
            if (strcmp(n, c.movido) != 0) {
                EXPECT_TRUE(existe(n)) << n;
            }
        }
    }
}

// There is an old file ready to be moved, yet neither call moves it or creates "_": the first
// passes false, and the second names a path with a directory in it, which comes back as given even
// with true.
TEST_F(Instalacion, RutasQueNoSeTocan)
{
    escribe_archivo("qvcore.dta", "x");
    EXPECT_EQ("qvcore.dta", ruta_base("qvcore.dta", false));
    EXPECT_EQ(".\\qvcore.bak", ruta_base(".\\qvcore.bak", true));
    EXPECT_FALSE(existe("_"));
    EXPECT_TRUE(existe("qvcore.dta"));
}

TEST_F(Instalacion, AtributosQuedanSoloOculto)
{
    crea_base();
    // The third row shows when the attributes are left alone: a file already hidden and not
    // read-only keeps its system bit. The first is not hidden and the second is read-only, so both
    // are set to hidden alone.
    struct { DWORD antes, despues; } casos[] = {
        {FILE_ATTRIBUTE_SYSTEM, FILE_ATTRIBUTE_HIDDEN},
        {FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM, FILE_ATTRIBUTE_HIDDEN},
        {FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
    };
    for (const auto& c : casos) {
        SetFileAttributesA("_\\qvcore.dta", c.antes);
        ruta_base("qvcore.dta", true);
        EXPECT_EQ(c.despues, atributos("_\\qvcore.dta")) << c.antes;
    }
    // a live database marked read-only opens writable
    SetFileAttributesA("_\\qvcore.dta", FILE_ATTRIBUTE_READONLY);
    sqlite3* db = db_init("qvcore.dta", true);
    // 0 means open for writing, 1 read-only, and -1 that the connection has no database of that
    // name.
    EXPECT_EQ(0, sqlite3_db_readonly(db, "main"));
    db_close(db);
}

TEST_F(Instalacion, SinCandidatosSeCreaVaciaYNoSePuedeLeer)
{
    testing::internal::CaptureStdout();
    // Starting from 9 proves that lee_folios writes the zeros itself when it cannot read.
    int ticket = 9, nota = 9;
    lee_folios(&ticket, &nota);
    EXPECT_EQ("No se puede leer base de datos\n", testing::internal::GetCapturedStdout());
    EXPECT_EQ(0, ticket);
    EXPECT_EQ(0, nota);
    // Asked first because lee_archivo also returns an empty text for a file that is not there.
    EXPECT_TRUE(existe("_\\qvcore.dta"));
    EXPECT_EQ("", lee_archivo("_\\qvcore.dta"));
}

TEST_F(Instalacion, ArchivoQueNoEsBaseEsFatal)
{
    CreateDirectoryA("_", NULL);
    escribe_archivo("_\\qvcore.dta", std::string(4096, 'z'));
    falla_fatal f = falla_de([] { ultima_cuenta(); });
    EXPECT_EQ("[DB] Problema en base de datos: 'file is not a database'", f.mensaje);
    EXPECT_STREQ("_qvdb", f.fuente);
    EXPECT_EQ(32, f.linea);
}

TEST_F(Instalacion, TresAperturasDeSoloLecturaSonFatales)
{
    crea_base();
    // Another process holds the file open without letting anyone write: SQLite opens it read-only.
    HANDLE h = CreateFileA("_\\qvcore.dta", GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    const DWORD inicio = GetTickCount();
    falla_fatal f = falla_de([] { db_init("qvcore.dta", true); });
    const DWORD ms = GetTickCount() - inicio;
    CloseHandle(h);
    EXPECT_EQ("No se pudo abrir la base de datos, demasiados retries", f.mensaje);
    EXPECT_EQ(922, f.linea);
    const std::string b = bitacora_texto();
    // The retries are numbered from 0, so three openings leave 0, 1 and 2 in the log and no 3.
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(std::string::npos, b.find("db_init _\\qvcore.dta readonly, retry " + std::to_string(i))) << b;
    EXPECT_EQ(std::string::npos, b.find("retry 3"));
    // The lower bound shows that the program waits between openings instead of spending the three
    // at once.
    EXPECT_GE(ms, 1500u);
    printf("[ figura ] tres aperturas de solo lectura: %lu ms\n", static_cast<unsigned long>(ms));
}

TEST_F(Instalacion, AperturaImposibleEsFatalConElTextoDeSqlite)
{
    CreateDirectoryA("_", NULL);
    CreateDirectoryA("_\\qvcore.dta", NULL);   // a directory in the database's place
    falla_fatal f = falla_de([] { db_init("qvcore.dta", true); });
    EXPECT_EQ(905, f.linea);
    // Only the beginning is compared, because what follows the parenthesis is SQLite's own text.
    EXPECT_EQ(0u, f.mensaje.find("No se pudo abrir la base de datos (")) << f.mensaje;
}

// ------------------------------------------------------------------ guarded operations

TEST_F(Instalacion, ValorNuloEsFatalYLaTransaccionSeDeshace)
{
    // `folcuenta` exists with a NULL value, which info_get takes as fatal. A name that does not
    // exist is another matter: it reads as 0.
    crea_base("INSERT INTO info VALUES('folcuenta', NULL); INSERT INTO info VALUES('folnotac', 5);");
    falla_fatal f = falla_de([] {
        operacion_db("qvcore.dta", true, "info", CON_COMMIT, [](sqlite3* db) {
            info_set(db, "folnotac", 77);           // changed inside the transaction...
            info_get(db, "folcuenta");             // ...then the fatal NULL
        });
    });
    EXPECT_EQ("[DB] Problema en base de datos: 'query aborted'", f.mensaje);
    EXPECT_EQ(32, f.linea);
    // rolled back and closed: the change is gone and the database is free for the next writer
    EXPECT_EQ("5\n", sql("_\\qvcore.dta", "SELECT in_value FROM info WHERE in_name='folnotac'"));
    // BEGIN IMMEDIATE asks for the write lock straight away, so a connection left open inside its
    // transaction would show here as an error text instead of "".
    EXPECT_EQ("", sql("_\\qvcore.dta", "BEGIN IMMEDIATE; UPDATE info SET in_value=6 WHERE in_name='folnotac'; COMMIT;"));
    EXPECT_FALSE(existe("_\\qvcore.dta-journal"));
}

TEST_F(Instalacion, FallaDelProcesadorEnUnaFilaDetieneLaConsulta)
{
    crea_base();
    sqlite3* db = db_init("qvcore.dta", true);
    // The row functions store the column at the address they are given, so this one makes them
    // fault in the middle of a query. 'query aborted' is SQLite's text for a row callback that
    // asked to stop: the fault has to end the query in the ordinary way and leave the connection
    // usable.
    void* nadie = reinterpret_cast<void*>(static_cast<uintptr_t>(0x10));   // a target no program owns
    falla_fatal f = falla_de([&] { db_queryf(db, row_int, nadie, "SELECT 1"); });
    EXPECT_EQ("[DB] Problema en base de datos: 'query aborted'", f.mensaje);
    // The same connection is used again, so this also shows that the first fault left nothing
    // pending in it.
    f = falla_de([&] { db_queryf(db, row_largo, nadie, "SELECT 1"); });
    EXPECT_EQ("[DB] Problema en base de datos: 'query aborted'", f.mensaje);
    EXPECT_EQ(0, db_exec(db, "SELECT 1"));   // the connection goes on working
    db_close(db);
    EXPECT_NE(std::string::npos, lee_archivo("error.log").find("Falla: excepcion C0000005")) << lee_archivo("error.log");
}

/// Holds `ruta` open without sharing it, as another program may for a moment; closes it after
/// `ms` milliseconds on a thread of its own.
static HANDLE retiene(const std::string& ruta, DWORD ms)
{
    // What the thread needs, passed on the heap because this function has returned by the time the
    // thread uses it. The thread copies the record, frees it and then owns the file handle.
    struct retencion { HANDLE archivo; DWORD ms; };
    // Share mode 0 makes every other opening fail while the handle lives. The file is opened here
    // and not in the thread, so it is already held when the caller goes on.
    HANDLE archivo = CreateFileA(ruta.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    // NULL tells the caller that nothing is being held, and the tests stop there.
    if (archivo == INVALID_HANDLE_VALUE)
        return NULL;
    // The function object captures nothing, which is what lets it be passed as a plain thread
    // function.
    return CreateThread(NULL, 0, [](void* p) -> DWORD {
        const retencion r = *static_cast<retencion*>(p);
        delete static_cast<retencion*>(p);
        Sleep(r.ms);
        CloseHandle(r.archivo);
        return 0;
    }, new retencion{archivo, ms}, 0, NULL);
}

TEST_F(Instalacion, AperturaImpedidaUnMomentoSeEsperaComoUnBloqueo)
{
    crea_base("INSERT INTO info VALUES('folcuenta', 10);");
    HANDLE hilo = retiene("_\\qvcore.dta", 1500);
    ASSERT_NE(nullptr, hilo);
    const DWORD inicio = GetTickCount();
    pon_folio("folnotac", 44);
    // The bound is below the 1500 ms of the hold because part of that time may have gone by before
    // `inicio` was taken.
    EXPECT_GE(GetTickCount() - inicio, 1000u);
    WaitForSingleObject(hilo, INFINITE);
    CloseHandle(hilo);
    EXPECT_EQ("44\n", sql("_\\qvcore.dta", "SELECT in_value FROM info WHERE in_name = 'folnotac'"));
    EXPECT_NE(std::string::npos, bitacora_texto().find("db_init _\\qvcore.dta no abre")) << bitacora_texto();

    // Held for longer than the busy time-out: the fatal failure of the open, nothing changed.
    hilo = retiene("_\\qvcore.dta", 13000);
    ASSERT_NE(nullptr, hilo);
    const falla_fatal f = falla_de([] { pon_folio("folnotac", 55); });
    // Waited for before the query at the end: until the thread closes its handle, that query could
    // not open the file either.
    WaitForSingleObject(hilo, INFINITE);
    CloseHandle(hilo);
    // rfind with position 0 looks at the start of the text and nowhere else.
    EXPECT_EQ(0u, f.mensaje.rfind("No se pudo abrir la base de datos (", 0)) << f.mensaje;
    EXPECT_EQ(905, f.linea);
    EXPECT_EQ("44\n", sql("_\\qvcore.dta", "SELECT in_value FROM info WHERE in_name = 'folnotac'"));
}

TEST_F(Instalacion, TablaExisteSinConfundirNombres)
{
    crea_base();
    sqlite3* db = db_init("qvcore.dta", true);
    EXPECT_TRUE(db_table_exists(db, "info"));
    EXPECT_TRUE(db_table_exists(db, "cuenta"));
    // "inf" is the beginning of a table that exists, so a comparison by prefix would wrongly find
    // it.
    EXPECT_FALSE(db_table_exists(db, "inf"));
    EXPECT_FALSE(db_table_exists(db, "kardex"));
    db_close(db);
}

// Helper process: holds the write reservation of a database for some milliseconds.
static int bloqueador(const std::vector<std::string>& args)
{
    // Takes the path and the milliseconds. Returns 2, without leaving its mark, when the database
    // is missing its table or someone else has it: no busy time-out is set, so it does not wait.
    const char* ruta = args.at(0).c_str();
    const int ms = atoi(args.at(1).c_str());
    sqlite3* db = nullptr;
    sqlite3_open_v2(ruta, &db, SQLITE_OPEN_READWRITE, "crypt");
    // BEGIN IMMEDIATE reserves the right to write from the first statement. The 1000 added to
    // `folcuenta` lets a test see later whether this transaction was kept: 10 becomes 1010.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE; UPDATE info SET in_value=in_value+1000 WHERE in_name='folcuenta';",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        return 2;
    // Written once the reservation is held, so whoever sees the mark knows that the database is
    // blocked.
    escribe_archivo(std::string(ruta) + ".bloqueada", "1");
    Sleep(ms);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}

static HANDLE lanza_bloqueador(const std::string& ruta, int ms)
{
    // Gives the process handle, which the test must pass to espera_ayudante, or NULL when the
    // helper did not start. The handle comes back even if the mark does not appear within 15
    // seconds, so a test that depends on the block can ask for the mark itself.
    HANDLE otro = lanza_ayudante("bloquea", {ruta, std::to_string(ms)});
    if (otro)
        espera_archivo(ruta + ".bloqueada", 15000);
    return otro;
}

// ------------------------------------------------------------------ hot journals

TEST_F(Instalacion, BaseAntiguaConDiarioCalienteSeMueveAsentada)
{
    // A hot journal keeps the pages as they were before an unfinished transaction, and SQLite
    // finds it by the database's name plus "-journal". Moving the database alone would part it
    // from what undoes the half-made changes, so they have to be undone first: hence the expected
    // state is the one before the journal.
    ASSERT_TRUE(crea_diario_caliente("qvcore.bak"));
    EXPECT_TRUE(pon_folio("folcor", 12));   // the open that makes qvcore.bak the live database
    EXPECT_EQ(ANTES_DEL_DIARIO, estado_base("_\\qvcore.dta"));
    EXPECT_EQ("12\n", sql("_\\qvcore.dta", "SELECT in_value FROM info WHERE in_name = 'folcor'"));
    EXPECT_FALSE(existe("qvcore.bak"));
    EXPECT_FALSE(existe("qvcore.bak-journal"));
    EXPECT_FALSE(existe("_\\qvcore.dta-journal"));
}

TEST_F(Instalacion, DiarioQueNoSePuedeAsentarDetieneElMovimiento)
{
    // A journal already at the target, without its database: it would be played into the moved one.
    ASSERT_TRUE(crea_diario_caliente("otra.dta"));
    CreateDirectoryA(DIR_DATOS, NULL);
    ASSERT_TRUE(MoveFileA("otra.dta-journal", "_\\qvcore.dta-journal"));
    sql("qvcore.bak", "CREATE TABLE info(in_name VARCHAR(100) PRIMARY KEY, in_value NUMERIC);");
    // Kept to prove, byte by byte, that the refused move did not touch the candidate.
    const std::string bak = lee_archivo("qvcore.bak");
    testing::internal::CaptureStdout();
    falla_fatal f = falla_de([] { pon_folio("folcor", 12); });
    const std::string salida = testing::internal::GetCapturedStdout();
    EXPECT_EQ("No se pudo renombrar base de datos", f.mensaje);
    // qvcore.BAK is the file created above as qvcore.bak: Windows ignores the case of names.
    EXPECT_EQ("No se mueve qvcore.BAK a _\\qvcore.dta: queda pendiente el diario _\\qvcore.dta-journal\n", salida);
    EXPECT_EQ(bak, lee_archivo("qvcore.bak"));
    EXPECT_FALSE(existe("_\\qvcore.dta"));

    // A candidate that another program holds inside its transaction longer than the busy time-out.
    otra_instalacion("ocupada");
    sql("qvcore.bak", "CREATE TABLE info(in_name VARCHAR(100) PRIMARY KEY, in_value NUMERIC);"
                      "INSERT INTO info VALUES('folcuenta', 10);");
    // Fourteen seconds, so that the program gives up while the other one is still inside its
    // transaction.
    HANDLE otro = lanza_bloqueador(dir + "\\qvcore.bak", 14000);
    ASSERT_NE(nullptr, otro);
    testing::internal::CaptureStdout();
    f = falla_de([] { pon_folio("folcor", 12); });
    testing::internal::GetCapturedStdout();
    // The helper has to commit and end before the value is read. The 1010 below is its 10 + 1000,
    // so the refused move did not spoil the other program's work.
    espera_ayudante(otro);
    EXPECT_EQ("No se pudo renombrar base de datos", f.mensaje);
    EXPECT_TRUE(existe("qvcore.bak"));
    EXPECT_FALSE(existe("_\\qvcore.dta"));
    EXPECT_EQ("1010\n", sql("qvcore.bak", "SELECT in_value FROM info WHERE in_name = 'folcuenta'"));
}

TEST_F(Instalacion, CopiaSelladaNoRecibeElDiarioDeOtraCopia)
{
    ASSERT_TRUE(crea_diario_caliente("otra.dta"));
    // The name is the one SQLite would look for beside the new snapshot: if respalda_rec left it
    // there, the first reading of qvcore.REC could play foreign pages into it.
    ASSERT_TRUE(MoveFileA("otra.dta-journal", "qvcore.REC-journal"));   // left by an earlier copy
    crea_base("INSERT INTO info VALUES('folcuenta', 31);");
    respalda_rec("qvcore.dta");
    // This is also the first opening of the copy, the moment at which a journal left beside it
    // would do its damage.
    EXPECT_EQ("ok\n31\n", sql("qvcore.REC", "PRAGMA integrity_check; SELECT in_value FROM info WHERE in_name = 'folcuenta'"));
    EXPECT_FALSE(existe("qvcore.REC-journal"));
}

TEST_F(Instalacion, EsperaAQuienTieneLaBaseMenosQueElLimite)
{
    crea_base("INSERT INTO info VALUES('folcuenta', 10);");
    HANDLE otro = lanza_bloqueador(dir + "\\_\\qvcore.dta", 3000);
    ASSERT_NE(nullptr, otro);
    // Without this the test could pass with nobody holding the database, since lanza_bloqueador
    // returns even when the mark is missing.
    ASSERT_TRUE(existe("_\\qvcore.dta.bloqueada"));
    const DWORD inicio = GetTickCount();
    pon_folio("folnotac", 44);   // waits for the other writer
    const DWORD ms = GetTickCount() - inicio;
    espera_ayudante(otro);
    // The rows come in order of name: 1010 is `folcuenta` as the helper left it and 44 the
    // `folnotac` written afterwards, so neither writer lost its change.
    EXPECT_EQ("1010\n44\n", sql("_\\qvcore.dta", "SELECT in_value FROM info ORDER BY in_name"));
    // Lower than the 3000 ms of the block, because the time is counted from after the mark was
    // seen.
    EXPECT_GE(ms, 1000u);
    printf("[ figura ] espera por otro escritor: %lu ms\n", static_cast<unsigned long>(ms));
}

TEST_F(Instalacion, BaseBloqueadaMasQueElLimiteEsFatalSinCambios)
{
    crea_base("INSERT INTO info VALUES('folcuenta', 10);");
    // Three seconds over the 10 that SQLite would have to wait for the limit to pass with room to
    // spare, so the writer is still there when the program gives up.
    HANDLE otro = lanza_bloqueador(dir + "\\_\\qvcore.dta", 13000);
    ASSERT_NE(nullptr, otro);
    const DWORD inicio = GetTickCount();
    falla_fatal f = falla_de([] { pon_folio("folnotac", 44); });
    const DWORD ms = GetTickCount() - inicio;
    EXPECT_EQ("[DB] Problema en base de datos: 'database is locked'", f.mensaje);
    // Shows that the program really waited before failing and did not give up at the first
    // refusal.
    EXPECT_GE(ms, 9000u);
    espera_ayudante(otro);
    // A single row: `folnotac` was never added, and the helper's own change stands.
    EXPECT_EQ("1010\n", sql("_\\qvcore.dta", "SELECT in_value FROM info ORDER BY in_name"));
    // The journal must not announce a folio that was not saved.
    EXPECT_EQ(std::string::npos, recupera_log().find("folio"));
}

// ------------------------------------------------------------------ stamped copies

TEST_F(Instalacion, CopiaSelladaSoloSobreMilVeinticuatroBytes)
{
    CreateDirectoryA("_", NULL);
    // two pages of 512 bytes (the schema and the table): exactly 1024 bytes
    ASSERT_EQ("", sql("_\\qvcore.dta", "PRAGMA page_size=512; CREATE TABLE info(in_name VARCHAR(100), in_value NUMERIC);"));
    ASSERT_EQ(1024u, lee_archivo("_\\qvcore.dta").size());
    respalda_rec("qvcore.dta");
    EXPECT_FALSE(existe("qvcore.REC"));

    // One zero byte after the last page takes the size to 1025, the smallest that is copied,
    // without changing what SQLite reads from the two pages.
    escribe_archivo("_\\qvcore.dta", lee_archivo("_\\qvcore.dta") + std::string(1, '\0'));
    const std::string viva = lee_archivo("_\\qvcore.dta");
    respalda_rec("qvcore.dta");
    ASSERT_TRUE(existe("qvcore.REC"));
    // The live settings table is empty, so the three stamps, once each, are the whole content of
    // the copy's table.
    EXPECT_EQ("backupFecha|1\nbackupFechaUTC|1\nbackupOrigen|1\n",
              sql("qvcore.REC", "SELECT in_name, count(*) FROM info GROUP BY in_name ORDER BY 1"));
    EXPECT_EQ(viva, lee_archivo("_\\qvcore.dta"));   // the live database is never changed
}

TEST_F(Instalacion, CopiaSelladaReemplazaLosSellosAnteriores)
{
    // The live database already has the three stamps with values that cannot be today's, so a 1999
    // in the copy means a stamp that was not replaced. The 500 accounts and the folio 8 show that
    // the rest was copied whole.
    crea_base("INSERT INTO info VALUES('backupOrigen','otro'); INSERT INTO info VALUES('backupFecha','1999-01-01');"
              "INSERT INTO info VALUES('backupFechaUTC','1999-01-01 00:00:00'); INSERT INTO info VALUES('folcuenta', 8);"
              "INSERT INTO cuenta(cu_total) SELECT 1 FROM (WITH RECURSIVE s(v) AS (SELECT 1 UNION ALL SELECT v+1 FROM s WHERE v<500) SELECT v FROM s);");
    SYSTEMTIME ahora;
    GetLocalTime(&ahora);
    SetFileAttributesA("_\\qvcore.dta", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);   // as the live one is kept
    respalda_rec("qvcore.dta");
    // The snapshot is a plain file: a hidden or read-only one would be left out of the packages
    // and stay behind them.
    EXPECT_EQ(0u, atributos("qvcore.REC"));
    SetFileAttributesA("_\\qvcore.dta", FILE_ATTRIBUTE_HIDDEN);
    const std::string sellos = sql("qvcore.REC", "SELECT in_name, in_value FROM info WHERE in_name LIKE 'backup%' ORDER BY 1");
    char hoy[16];
    snprintf(hoy, sizeof hoy, "%04d-%02d-%02d", ahora.wYear, ahora.wMonth, ahora.wDay);
    // The space after the date is part of the check: the local stamp must go on with something
    // more than the day.
    EXPECT_NE(std::string::npos, sellos.find(std::string("backupFecha|") + hoy + " ")) << sellos;
    EXPECT_NE(std::string::npos, sellos.find("backupOrigen|recupera\n")) << sellos;
    EXPECT_EQ(std::string::npos, sellos.find("1999")) << sellos;
    // Three and not six: the new stamps take the place of the old ones instead of being added
    // beside them.
    EXPECT_EQ("3\n", sql("qvcore.REC", "SELECT count(*) FROM info WHERE in_name LIKE 'backup%'"));
    EXPECT_EQ("ok\n500|8\n", sql("qvcore.REC", "PRAGMA integrity_check; SELECT count(*), (SELECT in_value FROM info WHERE in_name='folcuenta') FROM cuenta"));
    // The stamps are written in the copy alone, and the live database keeps its own.
    EXPECT_EQ("backupOrigen|otro\n", sql("_\\qvcore.dta", "SELECT * FROM info WHERE in_name='backupOrigen'"));
}

// ------------------------------------------------------------------ settings and folios

TEST_F(Instalacion, BorrarFoliosDejaUnoYUnoYRespetaFolClienteTrans)
{
    // The names try the edges of the deletion: FOLTURNO goes in spite of its capitals, primerturno
    // goes although it does not begin with "fol", folclientetrans stays although it does, and xfol
    // stays because "fol" is not at its start.
    crea_base("INSERT INTO info VALUES('folcuenta', 120); INSERT INTO info VALUES('folnotac', 33);"
              "INSERT INTO info VALUES('folcor', 7); INSERT INTO info VALUES('FOLTURNO', 4);"
              "INSERT INTO info VALUES('primerturno', 0); INSERT INTO info VALUES('folclientetrans', 91);"
              "INSERT INTO info VALUES('impresora', 2); INSERT INTO info VALUES('xfol', 3);");
    int ticket, nota;
    lee_folios(&ticket, &nota);
    EXPECT_EQ(120, ticket);
    EXPECT_EQ(33, nota);
    borra_folios();
    lee_folios(&ticket, &nota);
    // A folio missing from a readable table counts as 1. When the table itself cannot be read, the
    // same function gives 0.
    EXPECT_EQ(1, ticket);
    EXPECT_EQ(1, nota);
    EXPECT_EQ("folclientetrans|91\nimpresora|2\nxfol|3\n", sql("_\\qvcore.dta", "SELECT * FROM info ORDER BY 1"));
}

TEST_F(Instalacion, BorrarFolioDeVentaYPonerFolio)
{
    crea_base("INSERT INTO info VALUES('folcuenta', 120); INSERT INTO info VALUES('folnotac', 33);"
              "INSERT INTO info VALUES('folcor', 7);");
    borra_folio_venta();
    EXPECT_EQ("folcor|7\n", sql("_\\qvcore.dta", "SELECT * FROM info ORDER BY 1"));
    // The largest int, so a value cut short or turned negative on its way to the database or to
    // either log would show.
    pon_folio("folcor", 2147483647);
    EXPECT_EQ("folcor|2147483647\n", sql("_\\qvcore.dta", "SELECT * FROM info ORDER BY 1"));
    // The space before the text and the line end after it fix the whole entry apart from the stamp
    // ahead of it.
    EXPECT_NE(std::string::npos, recupera_log().find(" folio folcor = 2147483647\r\n")) << recupera_log();
    EXPECT_NE(std::string::npos, bitacora_texto().find("folio folcor = 2147483647"));
}

TEST_F(Instalacion, PonerFolioSinBaseMueveLaCopiaDeReseteo)
{
    // After the /C reset of .\qvcore.bak, with no qvcore.DTA beside it, the reset copy becomes live.
    EXPECT_EQ("", sql("qvcore.bak", ESQUEMA_QVCORE));
    pon_folio("folcor", 15);
    EXPECT_FALSE(existe("qvcore.bak"));
    EXPECT_EQ("folcor|15\n", sql("_\\qvcore.dta", "SELECT * FROM info"));
}

TEST_F(Instalacion, FolTurnoYUltimaCuenta)
{
    crea_base("INSERT INTO cuenta(cu_total) VALUES(1),(2),(3); DELETE FROM cuenta;");
    // No rows are left, so the 3 cannot come from looking for the highest account in the table.
    EXPECT_EQ(3, ultima_cuenta());   // deleting accounts does not lower it
    sqlite3* db = db_init("qvcore.dta", true);
    // True when the setting was missing and has just been created with 1. The second call finds it
    // there, changes nothing and returns false.
    EXPECT_TRUE(asegura_folturno(db));
    EXPECT_EQ(1, info_get(db, "folturno"));
    EXPECT_FALSE(asegura_folturno(db));
    info_set(db, "folturno", -4);
    // info_get_min1 raises to 1 whatever is lower, here the -4 just stored.
    EXPECT_EQ(1, info_get_min1(db, "folturno"));
    EXPECT_EQ(0, info_get(db, "no_existe"));
    db_close(db);
}

/// Runs cambia_folios with `respuestas` as the typed lines; returns what it printed.
static std::string cambia_folios_con(const std::string& respuestas)
{
    // The first line answers the question about tickets and the second the one about notas.
    escribe_archivo("respuestas.txt", respuestas);
    // From here on, what cambia_folios reads as typed comes from the file.
    EXPECT_NE(nullptr, freopen("respuestas.txt", "r", stdin));
    testing::internal::CaptureStdout();
    cambia_folios();
    const std::string salida = testing::internal::GetCapturedStdout();
    // Windows does not delete a file that is open in this way, and this one has to go with the
    // test's folder.
    fclose(stdin);
    return salida;
}

TEST_F(Instalacion, CambiarFoliosSegunLaRespuesta)
{
    // A number below 1 and a text that is no number both give 1. In the last case ten nines are
    // stored as nine, and what is left of that line must not be taken as the answer to the second
    // question, which still gets its 77.
    struct { const char* respuestas; const char* folios; } casos[] = {
        {"0\n-3\n", "folcuenta|1\nfolnotac|1\n"},
        {"abc\n250\n", "folcuenta|1\nfolnotac|250\n"},
        {"\n\n", "folcuenta|120\nfolnotac|33\n"},             // empty: the current value
        {"\x1b\n\x1b\n", "folcuenta|120\nfolnotac|33\n"},       // Escape: the current value
        {"9999999999\n77\n", "folcuenta|999999999\nfolnotac|77\n"},   // at most ten characters are read
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.respuestas);
        otra_instalacion(std::to_string(&c - casos));
        crea_base("INSERT INTO info VALUES('folcuenta', 120); INSERT INTO info VALUES('folnotac', 33);");
        const std::string salida = cambia_folios_con(c.respuestas);
        // The literal is split after \xBF because a hexadecimal escape takes every hexadecimal
        // digit that follows, and the C of "Con" is one.
        EXPECT_NE(std::string::npos, salida.find("\xBF" "Con que folio ticket quiere iniciar (default = 120)? ")) << salida;
        EXPECT_NE(std::string::npos, salida.find("\xBF" "Con que folio nota consumo quiere iniciar (default = 33)? "));
        EXPECT_EQ(c.folios, sql("_\\qvcore.dta", "SELECT * FROM info WHERE in_name LIKE 'fol%' ORDER BY 1"));
        const std::string diario = recupera_log();
        // The expected entries are made from the database itself, so they agree with whatever the
        // case stored. The first case gives "folio folcuenta = 1" and "folio folnotac = 1", looked
        // for one by one because in the journal each has its own stamp and a different line end.
        const std::string esperado = sql("_\\qvcore.dta", "SELECT 'folio ' || in_name || ' = ' || in_value FROM info ORDER BY 1");
        const size_t salto = esperado.find('\n');
        EXPECT_NE(std::string::npos, diario.find(esperado.substr(0, salto) + "\r\n")) << diario;
        // Subtracting 2 drops the newline between the entries and the last one: in "a\nbc\n" the
        // first is at 1 and the size is 5, so the two characters "bc" are taken.
        EXPECT_NE(std::string::npos, diario.find(esperado.substr(salto + 1, esperado.size() - salto - 2) + "\r\n"));
        // Two entries even when the answers keep the current values.
        EXPECT_EQ(2, std::count(diario.begin(), diario.end(), '\n'));
    }
}

TEST_F(Instalacion, CambiarFoliosSinBaseNoPreguntaNada)
{
    EXPECT_EQ("", cambia_folios_con("250\n250\n"));
    // Looking for the database must not create it here, whereas lee_folios leaves an empty one
    // behind.
    EXPECT_FALSE(existe("_\\qvcore.dta"));
    EXPECT_FALSE(existe("recupera.log"));
}

/// Answers the next "Verificar" box with `boton` from another thread (the box is modal on this one).
static HANDLE contesta_verificar(int boton)
{
    // The thread ends with 1 when it found the box and answered, and with 0 when none appeared.
    // The button number travels inside the pointer argument, so there is no memory to free.
    return CreateThread(NULL, 0, [](void* b) -> DWORD {
        // 200 looks, 100 ms apart: about 20 seconds before giving up.
        for (int i = 0; i < 200; ++i) {
            // "#32770" is the window class that Windows gives to dialog boxes, message boxes among
            // them.
            if (HWND w = FindWindowA("#32770", "Verificar")) {
                // This is the message that a press of the button would send. It is posted, so the
                // thread does not wait for the box to deal with it.
                PostMessageA(w, WM_COMMAND, MAKEWPARAM(static_cast<int>(reinterpret_cast<INT_PTR>(b)), BN_CLICKED), 0);
                return 1;
            }
            Sleep(100);
        }
        return 0;
    }, reinterpret_cast<void*>(static_cast<INT_PTR>(boton)), 0, NULL);
}

TEST_F(Instalacion, ComandosDelMenuPreguntanAntes)
{
    crea_base("INSERT INTO info VALUES('folcuenta', 120); INSERT INTO info VALUES('folnotac', 33);"
              "INSERT INTO info VALUES('folcor', 7);");
    // The cases share one database and depend on their order: the two answered No find everything
    // still there, the third removes the two sale folios, and the last removes the `folcor` that
    // was left.
    struct { int comando; int boton; const char* folios; const char* diario; } casos[] = {
        {CMD_BORRAR_FOLIO_VENTA, IDNO, "folcor|7\nfolcuenta|120\nfolnotac|33\n", ""},
        {CMD_BORRAR_FOLIOS, IDNO, "folcor|7\nfolcuenta|120\nfolnotac|33\n", ""},
        {CMD_BORRAR_FOLIO_VENTA, IDYES, "folcor|7\n", " Borrar Folio Venta\r\n"},
        {CMD_BORRAR_FOLIOS, IDYES, "", " Borrar Folios\r\n"},
    };
    for (const auto& c : casos) {
        SetFileAttributesA("recupera.log", FILE_ATTRIBUTE_NORMAL);   // the journal is left read-only
        DeleteFileA("recupera.log");
        // Started before the command, which does not return until someone answers the box.
        HANDLE hilo = contesta_verificar(c.boton);
        testing::internal::CaptureStdout();
        estado_menu avanzadas = {0, 1, 0};   // folio commands are advanced options
        ejecuta_comando(c.comando, GRUPO_B, avanzadas);
        testing::internal::GetCapturedStdout();
        DWORD contestada = 0;
        // The thread ends by itself within its 20 seconds, so this wait does too.
        WaitForSingleObject(hilo, INFINITE);
        GetExitCodeThread(hilo, &contestada);
        CloseHandle(hilo);
        EXPECT_EQ(1u, contestada) << "no Verificar box";
        EXPECT_EQ(c.folios, sql("_\\qvcore.dta", "SELECT * FROM info WHERE in_name LIKE 'fol%' ORDER BY 1"));
        const std::string diario = recupera_log();
        // Cuts the stamp off: the text is taken from the first space at or after position 9, so an
        // earlier space inside the stamp does not count. An empty journal is compared as it is,
        // since there would be no space to find.
        EXPECT_EQ(c.diario, diario.empty() ? "" : diario.substr(diario.find(' ', 9))) << diario;
    }
}

TEST_F(Instalacion, SinConfiguracionNoSeAnotaNada)
{
    crea_base();
    // With no configuration read, the folio is still saved in the database and just the journal
    // entry is left out.
    config_leida = 0;
    pon_folio("folcuenta", 5);
    EXPECT_FALSE(existe("recupera.log"));
    EXPECT_EQ("folcuenta|5\n", sql("_\\qvcore.dta", "SELECT * FROM info"));
}

// ------------------------------------------------------------------ cut deletion

/// A cut: two paid accounts with lines, logs and payments, one open account, products blocked or
/// not, sales, the cut's settings, printed and pending jobs, the time clock.
static const char CORTE[] =
    "INSERT INTO info VALUES('folcuenta', 120); INSERT INTO info VALUES('folturno', 4);"
    "INSERT INTO info VALUES('fecha', '2024-03-05'); INSERT INTO info VALUES('turno1', 'x');"
    "INSERT INTO info VALUES('TURNO2', 'y'); INSERT INTO info VALUES('corteenproceso_1', 1);"
    "INSERT INTO info VALUES('corteenproceso', 1); INSERT INTO info VALUES('corteInicioUTC', 'z');"
    "INSERT INTO cuenta(cu_id, cu_total, cu_pagada) VALUES (1, 10, 'p'), (2, 20, 'p'), (3, 30, NULL);"
    "INSERT INTO lineaCuenta(lc_cuenta, pr_id, cantidad) VALUES (1, 1, 1), (2, 2, 1), (3, 3, 2);"
    "INSERT INTO logcuenta(lc_cuenta, lg_texto) VALUES (1, 'a'), (3, 'b');"
    "INSERT INTO pago(pa_cuenta, pa_monto) VALUES (1, 10), (3, 5);"
    "INSERT INTO producto(pr_id, pr_bloqueado) VALUES (1, NULL), (2, -2), (3, 5), (4, 0), (5, 268435456);"
    "INSERT INTO venta(pr_id, cantidad) VALUES (1, 3), (2, 1), (2, 1), (3, 1), (5, 1);"
    "INSERT INTO guids VALUES('{A}'); INSERT INTO guids VALUES('');"
    "INSERT INTO spool(sp_impresora, sp_printed) VALUES ('COCINA', 'si'), ('NUL', NULL), ('BARRA', NULL);"
    "INSERT INTO relojChecador(re_usuario, re_fechaFin) VALUES (1, 'fin'), (2, NULL);"
    "INSERT INTO movimiento(mo_monto) VALUES (1); INSERT INTO logQv(lq_texto) VALUES ('x');"
    "INSERT INTO cliente(cl_nombre) VALUES ('c'); INSERT INTO notaConsumo(nc_folio) VALUES (9);";

TEST_F(Instalacion, BorrarCorteDejaLasCuentasAbiertasYBloqueaLoVendido)
{
    crea_base(CORTE);
    escribe_archivo("cuentasx.xml", "<cuentas/>");
    borra_corte_base("qvcore.dta");
    // Each query with the rows that must be left. Account 3 is the one without `cu_pagada`, so it
    // stays with its line, log and payment. The printed job and the one for NUL go, and the clock
    // keeps the entry with no end. The "\n" for guids is one row with an empty value, not an empty
    // table.
    const char* consultas[][2] = {
        {"SELECT cu_id FROM cuenta", "3\n"},
        {"SELECT lc_cuenta FROM lineaCuenta", "3\n"},
        {"SELECT lc_cuenta FROM logcuenta", "3\n"},
        {"SELECT pa_cuenta FROM pago", "3\n"},
        // NULL untouched; -2 with 2 sold ends 0; 5 with 1 sold is marked; 0 stays; the mark stays the mark
        {"SELECT pr_id, pr_bloqueado FROM producto ORDER BY 1", "1|NULL\n2|0\n3|268435456\n4|0\n5|268435456\n"},
        {"SELECT guid FROM guids", "\n"},
        {"SELECT sp_impresora, sp_notaslog FROM spool", "BARRA|1\n"},
        {"SELECT re_usuario FROM relojChecador", "2\n"},
        {"SELECT count(*) FROM movimiento", "0\n"},
        {"SELECT count(*) FROM logQv", "0\n"},
        {"SELECT count(*) FROM cliente", "0\n"},
        {"SELECT count(*) FROM notaConsumo", "0\n"},
        {"SELECT in_name, in_value FROM info ORDER BY 1",
         "corteenproceso|1\nfolcuenta|120\nfolturno|1\nprimerturno|1\n"},   // 'corteenproceso_%' needs one more
    };
    for (const auto& c : consultas)
        EXPECT_EQ(c[1], sql("_\\qvcore.dta", c[0])) << c[0];
    // The accounts file belongs to the deleted cut and goes with it.
    EXPECT_FALSE(existe("cuentasx.xml"));
    EXPECT_NE(std::string::npos, bitacora_texto().find("borrando corte"));
}

TEST_F(Instalacion, GanchosDespuesDelCorteEnSuMismaTransaccion)
{
    // A hook is a setting whose name begins with post_corte_hook and whose value is SQL; its
    // quotes are doubled because it is stored through an SQL literal. In the last case the values
    // are joined with nothing in between, which gives "in_name='a'UPDATE ..." and fails, so a hook
    // followed by another must bring its own semicolon.
    const struct { const char* nombre; const char* ganchos; bool fatal; const char* info; } casos[] = {
        {"un UPDATE valido corre al final",
         "INSERT INTO info VALUES('post_corte_hook1', 'UPDATE info SET in_value = 7 WHERE in_name = ''folcuenta'';');",
         false,
         "folcuenta|7\nfolturno|1\npost_corte_hook1|UPDATE info SET in_value = 7 WHERE in_name = 'folcuenta';\n"
         "primerturno|1\n"},
        {"un gancho que pone folturno: ni folturno ni primerturno se escriben",
         "INSERT INTO info VALUES('post_corte_hook', 'INSERT INTO info VALUES(''folturno'', 9);');", false,
         "folcuenta|120\nfolturno|9\npost_corte_hook|INSERT INTO info VALUES('folturno', 9);\n"},
        {"SQL invalido deshace todo el corte", "INSERT INTO info VALUES('post_corte_hook', 'UPDATE nada SET x=1;');",
         true, nullptr},
        {"dos ganchos sin punto y coma se juntan en uno invalido",
         "INSERT INTO info VALUES('post_corte_hook_a', 'UPDATE info SET in_value=1 WHERE in_name=''a''');"
         "INSERT INTO info VALUES('post_corte_hook_b', 'UPDATE info SET in_value=2 WHERE in_name=''b''');",
         true, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        otra_instalacion(std::to_string(&c - casos));
        crea_base("INSERT INTO info VALUES('folcuenta', 120); INSERT INTO cuenta(cu_pagada) VALUES ('p');");
        // Stored apart from the schema, so an error in writing the hook itself is not confused
        // with an error in running it.
        EXPECT_EQ("", sql("_\\qvcore.dta", c.ganchos));
        escribe_archivo("cuentasx.xml", "<cuentas/>");
        bool fatal = false;
        try {
            borra_corte_base("qvcore.dta");
        } catch (const falla_fatal& f) {
            fatal = true;
            // One side is a std::string so that the texts are compared and not the addresses of
            // two literals.
            EXPECT_EQ(std::string("_qvdb"), f.fuente);
        }
        EXPECT_EQ(c.fatal, fatal);
        if (c.fatal) {
            EXPECT_EQ("1\n", sql("_\\qvcore.dta", "SELECT count(*) FROM cuenta"));   // rolled back
            // The settings that a finished cut would have added are missing too: hooks and cut
            // share one transaction.
            EXPECT_EQ("", sql("_\\qvcore.dta", "SELECT * FROM info WHERE in_name IN ('folturno', 'primerturno')"));
        } else {
            EXPECT_EQ("0\n", sql("_\\qvcore.dta", "SELECT count(*) FROM cuenta"));
            EXPECT_EQ(c.info, sql("_\\qvcore.dta", "SELECT in_name, in_value FROM info ORDER BY 1"));
            EXPECT_FALSE(existe("cuentasx.xml"));
        }
    }
}

TEST_F(Instalacion, CuentasxSeBorraAunSinBaseUsable)
{
    CreateDirectoryA(DIR_DATOS, NULL);
    EXPECT_EQ("", sql("_\\qvcore.dta", "CREATE TABLE otra(x);"));   // no settings table: not usable
    escribe_archivo("cuentasx.xml", "<cuentas/>");
    testing::internal::CaptureStdout();
    borra_corte_base("qvcore.dta");
    // A database without its settings table is reported on standard output and is not fatal, so
    // control reaches the deletion of the file.
    EXPECT_EQ("No se puede leer base de datos\n", testing::internal::GetCapturedStdout());
    EXPECT_FALSE(existe("cuentasx.xml"));
}

// ------------------------------------------------------------------ reliability figure

// Helper process: commits transfers between two tables kept in balance until told to stop, then
// writes "<committed> <failed>" to the result file.
static int transfiere(const std::vector<std::string>& args)
{
    // Takes the database, the file whose appearance means stop, and the file for the result.
    const char* ruta = args.at(0).c_str();
    const std::string& alto = args.at(1);
    const std::string& resultado = args.at(2);
    sqlite3* db = nullptr;
    sqlite3_open_v2(ruta, &db, SQLITE_OPEN_READWRITE, "crypt");
    // Lets the writer wait for a copy in progress instead of counting a failure each time they
    // meet.
    sqlite3_busy_timeout(db, 10000);
    long hechas = 0, fallidas = 0;
    escribe_archivo(std::string(ruta) + ".corriendo", "1");
    for (long i = 0; !existe(alto); ++i) {
        // With i = 8 the amount is 8 % 7 + 1 = 2, taken from row 8 of caja_a and added to row 24 %
        // 10 = 4 of caja_b, with a record of 2. The three changes commit together, so a copy that
        // shows one without the others was taken in the middle of a transaction.
        char* sql = sqlite3_mprintf(
            "BEGIN IMMEDIATE; UPDATE caja_a SET saldo = saldo - %ld WHERE id = %ld;"
            "UPDATE caja_b SET saldo = saldo + %ld WHERE id = %ld; INSERT INTO transferencia(monto) VALUES(%ld); COMMIT;",
            i % 7 + 1, i % 10, i % 7 + 1, (i * 3) % 10, i % 7 + 1);
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) {
            ++hechas;
        } else {
            ++fallidas;
            // sqlite3_exec stops at the statement that failed and may leave the transaction open,
            // in which case the next BEGIN would fail as well.
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        sqlite3_free(sql);
        // A point of sale commits a sale and goes back to its screen: a writer that began its
        // next transaction at once, for seconds on end, would leave a reader (which looks again
        // every 100 ms at most) no time at all between its commits, whatever the reader does.
        Sleep(1);
    }
    sqlite3_close(db);
    // Written last, after the database is closed; the test reads it once the process has ended.
    escribe_archivo(resultado, std::to_string(hechas) + " " + std::to_string(fallidas));
    return 0;
}

TEST_F(Instalacion, CopiasConsistentesMientrasOtroProgramaEscribe)
{
    // Ten rows of 100000 give caja_a 1000000 and caja_b starts with 0, so every consistent copy
    // adds up to 1000000, and what caja_a has lost equals the sum of the recorded amounts. The ids
    // go from 0 to 9 to match the remainders that the writer uses.
    crea_base("CREATE TABLE caja_a(id INTEGER PRIMARY KEY, saldo INTEGER);"
              "CREATE TABLE caja_b(id INTEGER PRIMARY KEY, saldo INTEGER);"
              "CREATE TABLE transferencia(id INTEGER PRIMARY KEY, monto INTEGER);"
              "INSERT INTO caja_a SELECT v, 100000 FROM (WITH RECURSIVE s(v) AS (SELECT 0 UNION ALL SELECT v+1 FROM s WHERE v<9) SELECT v FROM s);"
              "INSERT INTO caja_b SELECT id, 0 FROM caja_a;");
    const std::string ruta = dir + "\\_\\qvcore.dta";
    // The writer stops when "alto" appears: on every way out of this test, a failure included,
    // or it would write forever and hold the test run open.
    struct escritor_en_marcha {
        HANDLE proceso;
        std::string alto;
        ~escritor_en_marcha()
        {
            // NULL when the helper did not start, or when the test has already stopped it and
            // waited for it.
            if (!proceso)
                return;
            escribe_archivo(alto, "1");
            // Runs before the test's folder is removed, which needs the helper to have let go of
            // its files.
            espera_ayudante(proceso);
        }
    } escritor{lanza_ayudante("transfiere", {ruta, dir + "\\alto", dir + "\\resultado.txt"}), dir + "\\alto"};
    ASSERT_NE(nullptr, escritor.proceso);
    espera_archivo(ruta + ".corriendo", 15000);

    const int COPIAS = 50;
    int integras = 0, balanceadas = 0;
    long min_transferencias = -1, max_transferencias = 0;
    const DWORD inicio = GetTickCount();
    for (int n = 0; n < COPIAS; ++n) {
        // Without this, a copy that was not made could pass for good thanks to the one before.
        DeleteFileA("qvcore.REC");
        const falla_fatal f = falla_de([] { respalda_rec("qvcore.dta"); });
        ASSERT_EQ("", f.mensaje) << "copia " << n << " (" << f.fuente << ", linea " << f.linea << "); diario: "
                                 << bitacora_texto();
        // Three things about one copy: its integrity, the two balances (the total, and the loss of
        // caja_a against the records), and how many transfers it holds. A good answer looks like
        // "ok\n1000000|1|57\n".
        const std::string r = sql("qvcore.REC",
            "PRAGMA integrity_check; SELECT (SELECT sum(saldo) FROM caja_a) + (SELECT sum(saldo) FROM caja_b),"
            " 1000000 - (SELECT sum(saldo) FROM caja_a) = (SELECT ifnull(sum(monto),0) FROM transferencia),"
            " (SELECT count(*) FROM transferencia);");
        // The comparison counts as 1 or 0, so this adds up the copies whose answer begins with
        // "ok".
        integras += r.rfind("ok\n", 0) == 0;
        const size_t barra = r.find('|');
        if (r.find("\n1000000|1|") != std::string::npos && barra != std::string::npos) {
            ++balanceadas;
            // The number of transfers is what follows the last bar: 57 in that example.
            const long t = atol(r.c_str() + r.rfind('|') + 1);
            // -1 means that no copy has been counted yet, so the first one sets the minimum.
            min_transferencias = min_transferencias < 0 ? t : std::min(min_transferencias, t);
            max_transferencias = std::max(max_transferencias, t);
        } else {
            ADD_FAILURE() << "copia " << n << ": " << r;
        }
    }
    const DWORD ms = GetTickCount() - inicio;
    // The writer has to stop before its result can be read and the live database compared with it.
    escribe_archivo(escritor.alto, "1");
    espera_ayudante(escritor.proceso);
    // espera_ayudante has closed the handle; NULL keeps the destructor from using it again.
    escritor.proceso = NULL;

    // They stay at -1 if the result cannot be read, and then the checks on both fail.
    long hechas = -1, fallidas = -1;
    sscanf(lee_archivo("resultado.txt").c_str(), "%ld %ld", &hechas, &fallidas);
    EXPECT_EQ(COPIAS, integras);
    EXPECT_EQ(COPIAS, balanceadas);
    // Copying must not hold the database so long that the writer's 10 seconds of waiting run out.
    EXPECT_EQ(0, fallidas);
    EXPECT_GT(hechas, 0);
    EXPECT_LT(min_transferencias, max_transferencias);   // the writer really went on meanwhile
    // The live database has exactly as many transfers as the writer saw confirmed, and what left
    // caja_a is in caja_b.
    EXPECT_EQ("ok\n" + std::to_string(hechas) + "|1\n",
              sql("_\\qvcore.dta", "PRAGMA integrity_check; SELECT count(*), 1000000 - (SELECT sum(saldo) FROM caja_a)"
                                    " = (SELECT sum(saldo) FROM caja_b) FROM transferencia;"));
    printf("[ figura ] %d copias en %lu ms (%.0f ms cada una); %d integras, %d balanceadas; el escritor confirmo %ld "
           "transferencias (%ld fallidas), las copias vieron de %ld a %ld\n",
           COPIAS, static_cast<unsigned long>(ms), ms / static_cast<double>(COPIAS), integras, balanceadas, hechas,
           fallidas, min_transferencias, max_transferencias);
}

// Helper process: a fatal database failure inside the program's outer handler.
static int fatal_en_proceso(const std::vector<std::string>&)
{
    // Run in a process of its own because the failure ends the program, and the tests would end
    // with it.
    return con_reporte_de_fallas([](void*) -> int {
        CreateDirectoryA("_", NULL);
        CreateDirectoryA("_\\qvcore.dta", NULL);   // cannot be opened
        ultima_cuenta();
        // Reached only if the failure did not stop the work; the helper would then end with 0,
        // which the test rejects.
        puts("no debe seguir");
        return 0;
    }, nullptr);
}

TEST_F(Instalacion, FallaFatalLlegaAlReportadorYTerminaElPrograma)
{
    // The helper starts in this test's current directory, so its error.log is the one read below.
    HANDLE proceso = lanza_ayudante("fatal", {});
    ASSERT_NE(nullptr, proceso);
    const DWORD codigo = espera_ayudante(proceso);
    EXPECT_NE(0u, codigo);
    // STILL_ACTIVE is what espera_ayudante returns for a helper it had to kill, so a program that
    // hangs does not pass for one that ended with an error.
    EXPECT_NE(static_cast<DWORD>(STILL_ACTIVE), codigo);
    const std::string fallas = lee_archivo("error.log");
    EXPECT_NE(std::string::npos, fallas.find("No se pudo abrir la base de datos (")) << fallas;
    EXPECT_NE(std::string::npos, fallas.find("_qvdb")) << fallas;
    // The line of the failure when the opening fails, the same that falla_de sees in the tests
    // that stay in this process.
    EXPECT_NE(std::string::npos, fallas.find("905")) << fallas;
}

// SQLite refuses this setting once it has been initialised, so it is made here, before any test
// opens a database. The plus sign turns the function object into a plain pointer, which a variable
// argument list needs.
int main(int argc, char** argv)
{
    // With QVDB_BITACORA_SQLITE set, SQLite's own error log (which names the file, the Windows
    // error and the layer of a failed open) goes to standard error: for chasing a failure seen
    // only under load.
    if (getenv("QVDB_BITACORA_SQLITE"))
        sqlite3_config(SQLITE_CONFIG_LOG, +[](void*, int codigo, const char* texto) {
            fprintf(stderr, "[sqlite %d] %s\n", codigo, texto);
        }, nullptr);
    // Each name must be the one passed to lanza_ayudante. With a name missing from this list the
    // new process would not fail: it would go on to run the tests.
    return main_de_pruebas(argc, argv, {{"fatal", fatal_en_proceso}, {"bloquea", bloqueador}, {"transfiere", transfiere},
                                        {"muere", muere_en_transaccion}});
}
