// The "crypt" file layer: round trips, what lies on disk, foreign files, short reads, journals
// and the replay of a hot journal left by a writer killed in the middle of a transaction.
#include <cstring>
#include <string>
#include <vector>
#include <windows.h>
#include <sqlite3.h>
#include "apoyo.h"
#include "crypt_vfs.h"

static const char FIRMA[16] = "EL MIRVO   (MR)";

/// Each test's files in a temporary folder of its own, removed at the end.
class CryptVfs : public ::testing::Test {
protected:
    carpeta_temporal temporal;
    std::string carpeta() const { return temporal.ruta + "\\"; }
};

static std::string mezcla(const std::string& claro)
{
    std::string s = claro;
    sustituye(reinterpret_cast<unsigned char*>(s.data()), static_cast<long long>(s.size()), tabla_escritura);
    return s;
}

static sqlite3* abre(const std::string& ruta, const char* vfs)
{
    sqlite3* db = nullptr;
    EXPECT_EQ(SQLITE_OK, sqlite3_open_v2(ruta.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs));
    return db;
}

/// Runs SQL; returns "" or the error text. Rows are appended to `filas`, one per line.
static std::string sql(sqlite3* db, const char* texto, std::string* filas = nullptr)
{
    char* error = nullptr;
    auto fila = [](void* p, int n, char** v, char**) {
        std::string* s = static_cast<std::string*>(p);
        for (int i = 0; i < n; ++i)
            *s += std::string(i ? "|" : "") + (v[i] ? v[i] : "NULL");
        *s += "\n";
        return 0;
    };
    int rc = sqlite3_exec(db, texto, filas ? +fila : nullptr, filas, &error);
    std::string r = rc == SQLITE_OK ? "" : (error ? error : "error");
    sqlite3_free(error);
    return r;
}

TEST_F(CryptVfs, TablasSonPermutacionEInversa)
{
    bool vistos[256] = {};
    for (int b = 0; b < 256; ++b) {
        EXPECT_FALSE(vistos[tabla_lectura[b]]) << b;
        vistos[tabla_lectura[b]] = true;
        EXPECT_EQ(b, tabla_lectura[tabla_escritura[b]]);
        EXPECT_EQ(b, tabla_escritura[tabla_lectura[b]]);
    }
    int fijos = 0;
    for (int b = 0; b < 256; ++b)
        fijos += tabla_escritura[b] == b;
    EXPECT_LT(fijos, 8);   // a real scrambling, not the identity
}

TEST_F(CryptVfs, RegistradaPeroNoPorDefecto)
{
    ASSERT_EQ(SQLITE_OK, sqlite3_initialize());
    sqlite3_vfs* crypt = sqlite3_vfs_find("crypt");
    ASSERT_NE(nullptr, crypt);
    EXPECT_NE(crypt, sqlite3_vfs_find(nullptr));
    EXPECT_EQ(1, crypt->iVersion);
    EXPECT_EQ(1024, crypt->mxPathname);
    EXPECT_EQ(sqlite3_vfs_find(nullptr)->szOsFile + 2 * static_cast<int>(sizeof(void*)), crypt->szOsFile);
}

TEST_F(CryptVfs, IdaYVueltaYNadaEnClaroEnElDisco)
{
    const std::string ruta = carpeta() + "qvcore.dta";
    sqlite3* db = abre(ruta, "crypt");
    ASSERT_EQ("", sql(db, "CREATE TABLE info(in_name TEXT, in_value TEXT);"
                          "INSERT INTO info VALUES('folventa','TEXTO-EN-CLARO-1234');"
                          "INSERT INTO info SELECT 'fila'||value, hex(randomblob(200)) FROM (WITH RECURSIVE s(value) AS (SELECT 1 UNION ALL SELECT value+1 FROM s WHERE value<300) SELECT value FROM s);"));
    sqlite3_close(db);

    const std::string disco = lee_archivo(ruta);
    ASSERT_GE(disco.size(), 4096u);
    EXPECT_EQ(mezcla(std::string(FIRMA, 16)), disco.substr(0, 16));
    EXPECT_EQ(std::string::npos, disco.find("EL MIRVO"));
    EXPECT_EQ(std::string::npos, disco.find("SQLite format 3"));
    EXPECT_EQ(std::string::npos, disco.find("TEXTO-EN-CLARO"));
    EXPECT_EQ(std::string::npos, disco.find("folventa"));
    EXPECT_NE(std::string::npos, disco.find(mezcla("TEXTO-EN-CLARO-1234")));

    db = abre(ruta, "crypt");
    std::string filas;
    EXPECT_EQ("", sql(db, "SELECT in_value FROM info WHERE in_name='folventa';"
                          "SELECT count(*) FROM info; PRAGMA integrity_check;", &filas));
    EXPECT_EQ("TEXTO-EN-CLARO-1234\n301\nok\n", filas);
    sqlite3_close(db);

    db = abre(ruta, nullptr);   // without naming the layer: the default VFS
    EXPECT_EQ("file is not a database", sql(db, "SELECT count(*) FROM info"));
    sqlite3_close(db);
    EXPECT_EQ(disco, lee_archivo(ruta));
}

TEST_F(CryptVfs, ArchivosAjenosNoSonBasesDeDatos)
{
    const std::string carpeta = this->carpeta();
    // A database of the default VFS: our signature but not scrambled.
    const std::string propia_clara = carpeta + "clara.dta";
    sqlite3* db = abre(propia_clara, nullptr);
    ASSERT_EQ("", sql(db, "CREATE TABLE t(a); INSERT INTO t VALUES(1);"));
    sqlite3_close(db);
    // The same bytes with SQLite's usual signature: a plain SQLite database.
    std::string plana = lee_archivo(propia_clara);
    ASSERT_EQ(std::string(FIRMA, 16), plana.substr(0, 16));
    plana.replace(0, 16, std::string("SQLite format 3\0", 16));
    escribe_archivo(carpeta + "plana.db", plana);
    // Scrambled, but with SQLite's usual signature.
    escribe_archivo(carpeta + "mezclada.db", mezcla(plana));
    escribe_archivo(carpeta + "texto.txt", std::string(3000, 'x'));

    for (const char* nombre : {"clara.dta", "plana.db", "mezclada.db", "texto.txt"}) {
        SCOPED_TRACE(nombre);
        const std::string antes = lee_archivo(carpeta + nombre);
        db = abre(carpeta + nombre, "crypt");   // opening alone succeeds
        EXPECT_EQ("file is not a database", sql(db, "SELECT * FROM t"));
        sqlite3_close(db);
        EXPECT_EQ(antes, lee_archivo(carpeta + nombre));   // nothing was changed
    }
}

TEST_F(CryptVfs, ArchivoVacioEsBaseVacia)
{
    const std::string ruta = carpeta() + "vacia.dta";
    escribe_archivo(ruta, "");
    sqlite3* db = abre(ruta, "crypt");
    std::string filas;
    EXPECT_EQ("", sql(db, "SELECT count(*) FROM sqlite_master", &filas));
    EXPECT_EQ("0\n", filas);
    EXPECT_EQ("", lee_archivo(ruta));
    EXPECT_EQ("", sql(db, "CREATE TABLE t(a)"));
    sqlite3_close(db);
    EXPECT_EQ(mezcla(std::string(FIRMA, 16)), lee_archivo(ruta).substr(0, 16));
}

static sqlite3_file* abre_archivo(const std::string& ruta, std::vector<char>& espacio)
{
    sqlite3_vfs* crypt = sqlite3_vfs_find("crypt");
    espacio.assign(crypt->szOsFile, 0);
    sqlite3_file* f = reinterpret_cast<sqlite3_file*>(espacio.data());
    int flags = 0;
    EXPECT_EQ(SQLITE_OK, crypt->xOpen(crypt, ruta.c_str(), f,
                                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MAIN_DB, &flags));
    return f;
}

TEST_F(CryptVfs, EscrituraNoTocaElBufferYLecturaCortaQuedaSinSustituir)
{
    ASSERT_EQ(SQLITE_OK, sqlite3_initialize());
    const std::string ruta = carpeta() + "archivo.bin";
    std::vector<char> espacio;
    sqlite3_file* f = abre_archivo(ruta, espacio);
    ASSERT_NE(nullptr, f->pMethods);

    char datos[10] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '\xFF'};
    const std::string original(datos, 10);
    ASSERT_EQ(SQLITE_OK, f->pMethods->xWrite(f, datos, 10, 0));
    EXPECT_EQ(original, std::string(datos, 10));   // the caller's buffer is not changed
    EXPECT_EQ(mezcla(original), lee_archivo(ruta));

    char leido[10] = {};
    ASSERT_EQ(SQLITE_OK, f->pMethods->xRead(f, leido, 10, 0));
    EXPECT_EQ(original, std::string(leido, 10));

    char corto[20];
    memset(corto, '?', sizeof corto);
    ASSERT_EQ(SQLITE_IOERR_SHORT_READ, f->pMethods->xRead(f, corto, 20, 0));
    EXPECT_EQ(mezcla(original) + std::string(10, '\0'), std::string(corto, 20));

    ASSERT_EQ(SQLITE_OK, f->pMethods->xWrite(f, datos + 2, 3, 20));   // at any offset
    ASSERT_EQ(SQLITE_OK, f->pMethods->xRead(f, leido, 3, 20));
    EXPECT_EQ("234", std::string(leido, 3));
    sqlite3_int64 tam = 0;
    ASSERT_EQ(SQLITE_OK, f->pMethods->xFileSize(f, &tam));
    EXPECT_EQ(23, tam);
    EXPECT_EQ(SQLITE_OK, f->pMethods->xClose(f));
}

TEST_F(CryptVfs, AperturaFallidaDejaElRegistroSinMetodos)
{
    ASSERT_EQ(SQLITE_OK, sqlite3_initialize());
    sqlite3_vfs* crypt = sqlite3_vfs_find("crypt");
    // SQLite's record may hold anything before the open: whatever the open leaves there when it
    // fails is what SQLite then looks at to decide whether to close.
    std::vector<char> espacio(crypt->szOsFile, '\xCD');
    sqlite3_file* f = reinterpret_cast<sqlite3_file*>(espacio.data());
    for (const std::string& ruta : {carpeta() + "no\\existe\\x.dta", carpeta()}) {   // no folder; a folder
        SCOPED_TRACE(ruta);
        EXPECT_NE(SQLITE_OK, crypt->xOpen(crypt, ruta.c_str(), f, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MAIN_DB, nullptr));
        EXPECT_EQ(nullptr, f->pMethods);
    }
    // Through SQLite itself: the failed open is reported and nothing is left open.
    sqlite3* db = nullptr;
    EXPECT_EQ(SQLITE_CANTOPEN, sqlite3_open_v2((carpeta() + "no\\x.dta").c_str(), &db, SQLITE_OPEN_READWRITE, "crypt"));
    EXPECT_EQ(SQLITE_OK, sqlite3_close(db));
}

TEST_F(CryptVfs, RegistrarOtraVezNoCambiaNada)
{
    ASSERT_EQ(SQLITE_OK, sqlite3_initialize());
    sqlite3_vfs* crypt = sqlite3_vfs_find("crypt");
    sqlite3_vfs* normal = sqlite3_vfs_find(nullptr);
    const int tam = crypt->szOsFile;
    EXPECT_EQ(SQLITE_OK, sqlite3_register_vfscrypt(nullptr));
    EXPECT_EQ(crypt, sqlite3_vfs_find("crypt"));
    EXPECT_EQ(normal, sqlite3_vfs_find(nullptr));
    EXPECT_EQ(tam, crypt->szOsFile);

    // Even with "crypt" made the default by someone else, a new registration must not take the
    // layer itself as its inner file system (every open would then call itself forever).
    ASSERT_EQ(SQLITE_OK, sqlite3_vfs_register(crypt, 1));
    EXPECT_EQ(SQLITE_OK, sqlite3_register_vfscrypt(nullptr));
    ASSERT_EQ(SQLITE_OK, sqlite3_vfs_register(normal, 1));
    EXPECT_EQ(tam, crypt->szOsFile);

    sqlite3* db = abre(carpeta() + "dos.dta", "crypt");
    std::string filas;
    EXPECT_EQ("", sql(db, "CREATE TABLE t(a); INSERT INTO t VALUES('sigue');SELECT a FROM t;", &filas));
    EXPECT_EQ("sigue\n", filas);
    sqlite3_close(db);
    EXPECT_EQ(mezcla(std::string(FIRMA, 16)), lee_archivo(carpeta() + "dos.dta").substr(0, 16));
}

TEST_F(CryptVfs, ElDiarioTambienVaMezclado)
{
    const std::string ruta = carpeta() + "diario.dta";
    sqlite3* db = abre(ruta, "crypt");
    ASSERT_EQ("", sql(db, "CREATE TABLE t(a TEXT); INSERT INTO t VALUES('VALOR-VIEJO-EN-CLARO');"));
    ASSERT_EQ("", sql(db, "BEGIN IMMEDIATE; UPDATE t SET a='NUEVO';"));
    ASSERT_EQ("", sql(db, "INSERT INTO t SELECT hex(randomblob(500)) FROM (WITH RECURSIVE s(value) AS (SELECT 1 UNION ALL SELECT value+1 FROM s WHERE value<50) SELECT value FROM s);"));
    const std::string diario = lee_archivo(ruta + "-journal");
    ASSERT_GT(diario.size(), 512u);
    EXPECT_EQ(std::string::npos, diario.find("VALOR-VIEJO-EN-CLARO"));
    EXPECT_NE(std::string::npos, diario.find(mezcla("VALOR-VIEJO-EN-CLARO")));
    EXPECT_EQ("", sql(db, "ROLLBACK"));
    std::string filas;
    EXPECT_EQ("", sql(db, "SELECT a FROM t", &filas));
    EXPECT_EQ("VALOR-VIEJO-EN-CLARO\n", filas);
    sqlite3_close(db);
}

// The writer of the hot-journal test: commits a known state, then starts a large transaction
// that spills changed pages into the database file, says so and waits to be killed.
static int escritor(const std::string& ruta)
{
    sqlite3* db = abre(ruta, "crypt");
    sql(db, "PRAGMA cache_size=10; CREATE TABLE cuentas(id INTEGER PRIMARY KEY, saldo INTEGER, relleno TEXT);"
            "INSERT INTO cuentas SELECT value, 100, hex(randomblob(300)) FROM (WITH RECURSIVE s(value) AS (SELECT 1 UNION ALL SELECT value+1 FROM s WHERE value<2000) SELECT value FROM s);");
    sql(db, "BEGIN IMMEDIATE; UPDATE cuentas SET saldo = saldo + 1, relleno = hex(randomblob(310));"
            "INSERT INTO cuentas SELECT 5000 + value, 7, hex(randomblob(300)) FROM (WITH RECURSIVE s(value) AS (SELECT 1 UNION ALL SELECT value+1 FROM s WHERE value<500) SELECT value FROM s);");
    escribe_archivo(ruta + ".listo", "1");
    Sleep(INFINITE);
    return 0;
}

TEST_F(CryptVfs, DiarioCalienteDeUnEscritorMuertoSeRepone)
{
    const std::string ruta = carpeta() + "caliente.dta";
    HANDLE escritor = lanza_ayudante("escritor", {ruta});
    ASSERT_NE(nullptr, escritor);
    const bool listo = espera_archivo(ruta + ".listo", 60000);
    TerminateProcess(escritor, 9);
    espera_ayudante(escritor);
    ASSERT_TRUE(listo);

    const std::string diario = lee_archivo(ruta + "-journal");
    ASSERT_GT(diario.size(), 0u) << "the killed writer left no journal";
    EXPECT_EQ(std::string::npos, diario.find("EL MIRVO"));   // page 1 is journaled, scrambled

    // Without its journal the file holds the half-done transaction: the replay is what saves it.
    escribe_archivo(ruta + ".sin_diario", lee_archivo(ruta));
    sqlite3* copia = abre(ruta + ".sin_diario", "crypt");
    std::string estado;
    sql(copia, "SELECT count(*), sum(saldo) FROM cuentas", &estado);
    EXPECT_NE("2000|200000\n", estado);
    sqlite3_close(copia);

    sqlite3* db = abre(ruta, "crypt");
    std::string filas;
    EXPECT_EQ("", sql(db, "PRAGMA integrity_check; SELECT count(*), sum(saldo), min(saldo), max(saldo) FROM cuentas;",
                      &filas));
    EXPECT_EQ("ok\n2000|200000|100|100\n", filas);
    sqlite3_close(db);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((ruta + "-journal").c_str()));
}

int main(int argc, char** argv)
{
    return main_de_pruebas(argc, argv, {{"escritor", [](const std::vector<std::string>& a) { return escritor(a.at(0)); }}});
}
