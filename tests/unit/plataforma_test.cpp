// The build itself: Windows-1252 texts, the third-party libraries link and run, and every
// program carries its version record and manifest.
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>
#include <windows.h>
#include <mxml.h>
#include <sqlite3.h>
#include <zip.h>
#include "apoyo.h"
#include "entregables.h"

// The literals are checked against byte values, so this passes only when the compiler stores one
// byte for each accented letter. In UTF-8 the opening mark takes two bytes and the length would be
// 16.
TEST(Plataforma, TextosEnWindows1252)
{
    const char* pregunta = "¿ Generar ZIP ?";
    EXPECT_EQ(15u, strlen(pregunta));
    EXPECT_EQ('\xBF', pregunta[0]);
    EXPECT_STREQ("\xE1\xE9\xED\xF3\xFA\xF1", "áéíóúñ");
}

TEST(Plataforma, SqliteEnMemoria)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(":memory:", &db));
    char* error = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, "CREATE TABLE t(a); INSERT INTO t VALUES(41),(1);", nullptr, nullptr, &error));
    int suma = 0;
    // SQLite calls this for each result row, and returning 0 lets the query go on. An aggregate
    // gives a single row, so 41 + 1 arrives here once.
    auto lee = [](void* p, int, char** v, char**) { *static_cast<int*>(p) = atoi(v[0]); return 0; };
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, "SELECT sum(a) FROM t", lee, &suma, &error));
    EXPECT_EQ(42, suma);
    EXPECT_STREQ("3.40.1", sqlite3_libversion());
    // 1 is the serialized mode, in which SQLite itself locks around the use of a connection.
    EXPECT_EQ(1, sqlite3_threadsafe());
    sqlite3_close(db);
}

TEST(Plataforma, MiniXmlSerializa)
{
    mxml_node_t* xml = mxmlNewXML("1.0");
    mxml_node_t* art = mxmlNewElement(xml, "articulo");
    mxmlElementSetAttr(art, "clave", "7");
    char texto[256];
    mxmlSaveString(xml, texto, sizeof texto, MXML_NO_CALLBACK);
    EXPECT_NE(nullptr, strstr(texto, "<articulo clave=\"7\" />")) << texto;
    // Deleting the root frees `articulo` with it, so `art` needs no release of its own.
    mxmlDelete(xml);
}

TEST(Plataforma, LibzipEscribeYLee)
{
    char temporal[MAX_PATH], ruta[MAX_PATH];
    GetTempPathA(MAX_PATH, temporal);
    GetTempFileNameA(temporal, "zp", 0, ruta);
    // GetTempFileNameA called with 0 creates the file to reserve its name, and ZIP_EXCL refuses a
    // file that exists.
    DeleteFileA(ruta);
    int error = 0;
    zip_t* z = zip_open(ruta, ZIP_CREATE | ZIP_EXCL, &error);
    ASSERT_NE(nullptr, z);
    // libzip keeps this pointer and reads the bytes in zip_close, so the array must live until
    // then. The length of 4 leaves out the final null, and the last 0 tells libzip not to free the
    // buffer.
    static const char datos[] = "hola";
    zip_source_t* fuente = zip_source_buffer(z, datos, 4, 0);
    ASSERT_GE(zip_file_add(z, "a.txt", fuente, 0), 0);
    // The file is written here. A successful close also frees the archive record, so `z` can be
    // used again for the second opening.
    ASSERT_EQ(0, zip_close(z));
    z = zip_open(ruta, ZIP_RDONLY, &error);
    ASSERT_NE(nullptr, z);
    EXPECT_EQ(1, zip_get_num_entries(z, 0));
    zip_discard(z);
    DeleteFileA(ruta);
}

// The programs under test are looked for beside this one: the module's full path is cut at its
// last backslash, which is then put back so that a bare file name can follow.
static std::string dir_programas()
{
    char ruta[MAX_PATH];
    GetModuleFileNameA(NULL, ruta, MAX_PATH);
    *strrchr(ruta, '\\') = '\0';
    return std::string(ruta) + "\\";
}

static std::string valor_version(std::vector<char>& bloque, const char* campo)
{
    // The key holds a language identifier and a code page in hexadecimal: 04e4 is 1252. A program
    // whose strings are stored under another pair gives "(falta)" for each field, which then shows
    // in the failed comparison.
    std::string clave = std::string("\\StringFileInfo\\080a04e4\\") + campo;
    char* valor = nullptr;
    UINT largo = 0;
    if (!VerQueryValueA(bloque.data(), clave.c_str(), reinterpret_cast<void**>(&valor), &largo))
        return "(falta)";
    return valor;
}

static std::string manifiesto(const std::string& ruta)
{
    // Loaded as data, so none of the program's code runs.
    HMODULE m = LoadLibraryExA(ruta.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
    if (!m)
        return "";
    std::string texto;
    // Type 24 is the manifest and 1 its number in an executable. The text is copied before
    // FreeLibrary, which takes the resource's memory away.
    if (HRSRC r = FindResourceA(m, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24)))
        texto.assign(static_cast<const char*>(LockResource(LoadResource(m, r))), SizeofResource(m, r));
    FreeLibrary(m);
    return texto;
}

/// The four numbers of "a.b.c.d".
static void numeros_version(const char* texto, unsigned n[4])
{
    // sscanf leaves alone the numbers that the text lacks: "4.0" ends as 4, 0, 0, 0.
    n[0] = n[1] = n[2] = n[3] = 0;
    sscanf(texto, "%u.%u.%u.%u", &n[0], &n[1], &n[2], &n[3]);
}

TEST(Plataforma, CadaProgramaLlevaVersionYManifiesto)
{
    // With an empty table the loop would pass having checked nothing.
    ASSERT_GT(sizeof ENTREGABLES / sizeof ENTREGABLES[0], 0u);
    for (const entregable& e : ENTREGABLES) {
        const std::string nombre = e.nombre;
        SCOPED_TRACE(nombre);
        // Read a copy: Wine serves its own built-in programs (eject.exe among them) in place of
        // a file of the same name loaded as data.
        carpeta_temporal temporal;
        const std::string ruta = temporal / ("prueba_version_" + nombre + ".exe");
        ASSERT_TRUE(CopyFileA((dir_programas() + nombre + ".exe").c_str(), ruta.c_str(), FALSE));
        DWORD nada = 0, largo = GetFileVersionInfoSizeA(ruta.c_str(), &nada);
        ASSERT_GT(largo, 0u);
        std::vector<char> bloque(largo);
        ASSERT_TRUE(GetFileVersionInfoA(ruta.c_str(), 0, largo, bloque.data()));
        VS_FIXEDFILEINFO* fijo = nullptr;
        UINT l = 0;
        // `fijo` points into `bloque` and is good only while that vector lives unchanged.
        ASSERT_TRUE(VerQueryValueA(bloque.data(), "\\", reinterpret_cast<void**>(&fijo), &l));
        unsigned v[4];
        numeros_version(e.version, v);
        EXPECT_EQ(MAKELONG(v[1], v[0]), fijo->dwFileVersionMS);
        EXPECT_EQ(MAKELONG(v[3], v[2]), fijo->dwFileVersionLS);
        EXPECT_EQ(fijo->dwFileVersionMS, fijo->dwProductVersionMS);
        EXPECT_EQ(fijo->dwFileVersionLS, fijo->dwProductVersionLS);
        for (const char* campo : {"InternalName", "OriginalFilename"})
            EXPECT_EQ(nombre + ".exe", valor_version(bloque, campo)) << campo;
        EXPECT_EQ(e.descripcion, valor_version(bloque, "FileDescription"));
        EXPECT_EQ(e.version, valor_version(bloque, "FileVersion"));
        EXPECT_EQ(e.version, valor_version(bloque, "ProductVersion"));

        const std::string m = manifiesto(ruta);
        EXPECT_NE(std::string::npos, m.find("level=\"asInvoker\"")) << m;
        // Checked both ways: a program with `compat` false must not declare a supportedOS at all.
        EXPECT_EQ(e.compat, m.find("supportedOS") != std::string::npos);
        if (e.compat) {
            for (const char* id : {"e2011457-1546-43c5-a5fe-008deee3d3f0", "35138b9a-5d96-4fbd-8e2d-a2440225f93a",
                                   "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38", "1f676c76-80e1-4239-95bb-83d0f6d0da78",
                                   "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"})
                EXPECT_NE(std::string::npos, m.find(id)) << id;
        }
    }
}

TEST(Plataforma, VersionesDeclaradas)
{
    // The system's programs carry the product's version; the translators the archiver's own;
    // verwin alone declares the Windows versions it knows (the build's list, read back whole).
    std::set<std::string> lista;
    for (const entregable& e : ENTREGABLES)
        lista.insert(std::string(e.nombre) + " " + e.version + " " + e.descripcion + (e.compat ? " compat" : ""));
    const std::set<std::string> esperada = {
        "log 20.15.20.0 log.exe", "fechabat 20.15.20.0 fechabat.exe", "unicmd 20.15.20.0 unicmd.exe",
        "cmdclave 20.15.20.0 cmdclave.exe", "verwin 20.15.20.0 verwin.exe compat", "flush 20.15.20.0 flush.exe",
        "eject 20.15.20.0 eject.exe", "zapak 4.0.0.0 ZAPAK Command Translation Program",
        "unzapak 4.0.0.0 UNZAPAK Command Translation Program", "recupera 20.15.20.0 recupera.exe",
        "vexo 20.15.20.0 vexo.exe"};
    EXPECT_EQ(esperada, lista);
}
