// The stand-ins of the maker's libraries, through their exported functions, each test in a fresh
// directory of its own (the libraries work in the current directory).
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>
#include "apoyo.h"
#include "claves.h"
#include "config.h"
#include "fecha_empacada.h"
#include "gardo32.h"
#include "qvkrnl32.h"
#include "qvuser32.h"
#include "zolmet32.h"

namespace {

// Shared by the tests of the parser and of lee_config. It mixes what both must accept: a comment
// line, a capital and spaces in "Unidad = d", CR LF ends and a blank line that does not stop the
// reading. The two terminal lines show that this key may repeat. There is no disco line, so the
// text tests its default.
const char CONFIG_BUENA[] =
    "# demo\r\n"
    "estacion=CAJA1\r\n"
    "Unidad = d\r\n"
    "ruta=\\QV\\DEMO\r\n"
    "respaldo=E:\\RESP\\\r\n"
    "modo=1\r\n"
    "decimales=3\r\n"
    "lista_xml=1\r\n"
    "lista_precio=2\r\n"
    "hash=1\r\n"
    "descripcion=1\r\n"
    "terminal_trans=4\r\n"
    "\r\n"
    "terminal=CAJA1\r\n"
    "terminal=BAR\r\n"
    "cuenta_internet=tienda@ejemplo\r\n";

}  // namespace

// ---------------------------------------------------------------------------------------------
// Dates, numbers

TEST(Fechas, EmpaquetadasComoLaHoraLocal)
{
    // The fields can be compared exactly only if getdate and gettime ran inside one minute, so the
    // clock is read on both sides of them. The first quiet round returns; FAIL is reached after
    // three rounds that each saw a change.
    for (int intento = 0; intento < 3; ++intento) {
        SYSTEMTIME antes, despues;
        GetLocalTime(&antes);
        const int fecha = getdate(), hora = gettime();
        GetLocalTime(&despues);
        if (antes.wMinute != despues.wMinute || antes.wDay != despues.wDay)
            continue;   // the minute changed in between: try again
        const fecha_hora f = desempaca(fecha, hora);
        EXPECT_EQ(antes.wDay, f.dia);
        EXPECT_EQ(antes.wMonth, f.mes);
        EXPECT_EQ(antes.wYear, f.anio);
        EXPECT_EQ(antes.wMinute, f.minuto);
        EXPECT_EQ(antes.wHour, f.hora);
        // The packed time must fit in the low 16 bits. A negative value would also fail here,
        // since its shift leaves -1.
        EXPECT_EQ(0, hora >> 16);
        return;
    }
    FAIL() << "el reloj no se estuvo quieto";
}

TEST(Numeros, TresResultadosDeBflStSiguenValidos)
{
    // init_bfl_st comes before the first bfl_st, and free_bfl_st waits until a, b and c have been
    // compared, because those pointers are results of the library.
    init_bfl_st();
    char buffer[100];
    // The three calls write over the same buffer. For a and b to read right afterwards, each
    // result must live in storage of its own; the buffer itself ends up with the last number.
    const char* a = bfl_st(buffer, 1.5, 2);
    // -2.25 is exact in binary, so one decimal is a tie; the expected text takes the even digit,
    // -2.2 and not -2.3.
    const char* b = bfl_st(buffer, -2.25, 1);
    const char* c = bfl_st(buffer, 1234567.891, 2);
    EXPECT_STREQ("1.50", a);
    EXPECT_STREQ("-2.2", b);   // printf rounding of the binary value 2.25
    EXPECT_STREQ("1234567.89", c);
    EXPECT_STREQ("1234567.89", buffer);
    free_bfl_st();
}

TEST(Numeros, FlStConDecimales)
{
    // The last two cases are the limits of the decimals: -4 counts as 0 and gives "7", and 20 is
    // cut to 15, which gives fifteen threes for one third.
    struct { double valor; short decimales; const char* texto; } casos[] = {
        {0.0, 2, "0.00"}, {12.345, 0, "12"}, {-0.5, 3, "-0.500"}, {7.0, -4, "7"},
        {1.0 / 3.0, 20, "0.333333333333333"},
    };
    for (const auto& c : casos) {
        char buffer[100] = "x";
        // This compares addresses, not texts: fl_st returns the buffer it was given. The "x" put
        // there beforehand shows that the text was really written.
        EXPECT_EQ(buffer, fl_st(buffer, c.valor, c.decimales));
        EXPECT_STREQ(c.texto, buffer) << c.valor << " con " << c.decimales;
    }
}

TEST(Numeros, VerificaDoubleNormaliza)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Values that cannot be kept as an amount become 0 and return 1: NaN, the infinities, sizes
    // from 1e12 up in either sign, and a denormal. 999999999999.99 lies just under the limit and
    // passes unchanged, and a plain 0 counts as not changed.
    struct { double valor; double queda; int cambia; } casos[] = {
        {std::nan(""), 0.0, 1}, {inf, 0.0, 1}, {-inf, 0.0, 1}, {1e12, 0.0, 1}, {-3e15, 0.0, 1},
        {std::numeric_limits<double>::denorm_min(), 0.0, 1}, {999999999999.99, 999999999999.99, 0},
        {-45.5, -45.5, 0}, {0.0, 0.0, 0},
    };
    for (const auto& c : casos) {
        double v = c.valor;
        EXPECT_EQ(c.cambia, verifica_double(&v)) << c.valor;
        // Equality also works for the NaN case because the value has been replaced by 0 by now; a
        // NaN left in v would compare unequal and fail.
        EXPECT_EQ(c.queda, v) << c.valor;
    }
}

// ---------------------------------------------------------------------------------------------
// Growable texts and arrays

TEST(Dinamicos, TextoCreceYFormatea)
{
    texto_dinamico* ds = dsnew();
    ASSERT_NE(nullptr, ds);
    EXPECT_EQ(0, ds->largo);
    EXPECT_STREQ("", ds->texto);
    // dswrite returns the total length so far, not what it added. A length of -1 means up to the
    // terminator, while 3 takes just " mu" from " mundo", so 4 + 3 = 7; the formatted "[007|x]"
    // adds 7 more and gives 14.
    EXPECT_EQ(4, dswrite(ds, "hola", -1));
    EXPECT_EQ(7, dswrite(ds, " mundo", 3));
    EXPECT_EQ(14, dsprintf(ds, "[%03i|%s]", 7, "x"));
    // 5000 characters at once force the text to grow far beyond its first 14, and the total must
    // be 5014.
    const std::string largo(5000, 'z');
    EXPECT_EQ(5014, dswrite(ds, largo.c_str(), -1));
    // The text is read through ds->texto after the last write, not through a pointer kept from
    // before the growth. Building the string with ds->largo checks the length and the contents
    // together.
    EXPECT_EQ("hola mu[007|x]" + largo, std::string(ds->texto, ds->largo));
    dsfree(ds);
}

TEST(Dinamicos, ArregloAgregaYParesSeLiberan)
{
    arreglo* a = arraynew();
    ASSERT_NE(nullptr, a);
    for (int i = 0; i < 100; ++i) {
        // Index -1 appends one element and returns its address. The element must arrive as zero,
        // and the pointer is used before the next call, which may move the block.
        int* e = static_cast<int*>(arrayrealloc(a, sizeof(int), -1));
        ASSERT_NE(nullptr, e);
        EXPECT_EQ(0, *e);
        *e = i * 3;
    }
    EXPECT_EQ(100, a->cuantos);
    EXPECT_EQ(99 * 3, static_cast<int*>(a->datos)[99]);
    // The element size is fixed by the earlier calls: asking for 8-byte doubles in an array of
    // 4-byte ints gives null and leaves the count at 100.
    EXPECT_EQ(nullptr, arrayrealloc(a, sizeof(double), -1));   // another element size
    EXPECT_EQ(100, a->cuantos);
    // The data and the header are two allocations. The data goes first, because its address is
    // stored in the header.
    free(a->datos);
    free(a);

    // Each text is a strdup allocation whose ownership goes with the array to stringpairarrayfree,
    // so nothing here frees them or touches pares after that call.
    arreglo* pares = arraynew();
    for (int i = 0; i < 3; ++i) {
        par_textos* p = static_cast<par_textos*>(arrayrealloc(pares, sizeof(par_textos), -1));
        p->primero = strdup("actual");
        p->segundo = strdup("temporal");
    }
    EXPECT_EQ(3, pares->cuantos);
    stringpairarrayfree(pares);
}

// ---------------------------------------------------------------------------------------------
// Files

using Archivos = EnCarpeta;

TEST_F(Archivos, RemoveWildEnSubdirectorioSoloArchivos)
{
    // The folder holds a trap for each rule: a directory whose name fits the pattern, a file with
    // another extension, a read-only file, and a .txt outside the folder.
    CreateDirectoryA("cortes", NULL);
    CreateDirectoryA("cortes\\sub.txt", NULL);
    escribe_archivo("cortes\\a.txt", "1");
    escribe_archivo("cortes\\b.txt", "2");
    escribe_archivo("cortes\\c.dat", "3");
    escribe_archivo("cortes\\fijo.txt", "4");
    SetFileAttributesA("cortes\\fijo.txt", FILE_ATTRIBUTE_READONLY);
    escribe_archivo("afuera.txt", "5");
    // Four names in cortes fit *.txt, but the result counts the deleted files, a.txt and b.txt,
    // hence 2.
    EXPECT_EQ(2, remove_wild("cortes\\*.txt"));
    EXPECT_FALSE(existe("cortes\\a.txt"));
    EXPECT_FALSE(existe("cortes\\b.txt"));
    EXPECT_TRUE(existe("cortes\\c.dat"));
    EXPECT_TRUE(existe("cortes\\sub.txt"));      // a directory is never deleted
    EXPECT_TRUE(existe("cortes\\fijo.txt"));     // nor a read-only file
    EXPECT_TRUE(existe("afuera.txt"));
    // Windows refuses to delete a read-only file, so the attribute is taken off again to let the
    // folder be cleared.
    SetFileAttributesA("cortes\\fijo.txt", FILE_ATTRIBUTE_NORMAL);
}

TEST_F(Archivos, RemoveWildSinCoincidencias)
{
    escribe_archivo("a.log", "x");
    // No match, a missing folder and an empty pattern all give the same 0, and none of them may
    // touch a.log.
    EXPECT_EQ(0, remove_wild("*.wks"));
    EXPECT_EQ(0, remove_wild("noexiste\\*.*"));
    EXPECT_EQ(0, remove_wild(""));
    EXPECT_TRUE(existe("a.log"));
}

TEST_F(Archivos, GetFileSizeDeUnaRuta)
{
    escribe_archivo("diez.txt", "0123456789");
    CreateDirectoryA("dir", NULL);
    // A missing file and a directory both give 0, so a caller cannot tell them from an empty file
    // by this result alone.
    EXPECT_EQ(10u, GetFileSize("diez.txt"));
    EXPECT_EQ(0u, GetFileSize("falta.txt"));
    EXPECT_EQ(0u, GetFileSize("dir"));
    // The Windows function of the same name is still the one for handles.
    HANDLE f = CreateFileA("diez.txt", GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, f);
    EXPECT_EQ(10u, GetFileSize(f, NULL));
    CloseHandle(f);
}

TEST_F(Archivos, CopyFileAndDateReemplazaYConservaFecha)
{
    escribe_archivo("origen.dta", "nuevo contenido");
    // FILE_WRITE_ATTRIBUTES is the right SetFileTime needs, and opening this way leaves the
    // contents alone.
    HANDLE f = CreateFileA("origen.dta", FILE_WRITE_ATTRIBUTES, 0, NULL, OPEN_EXISTING, 0, NULL);
    // The fields run year, month, weekday, day, hour, minute, so this is 15 June 2019 at 10:30:00.
    // The weekday 0 does not matter, because SystemTimeToFileTime ignores it.
    SYSTEMTIME antigua = {2019, 6, 0, 15, 10, 30, 0, 0};
    FILETIME fecha;
    SystemTimeToFileTime(&antigua, &fecha);
    // The two NULLs leave the creation and access times as they are; the last write time is the
    // one compared below.
    SetFileTime(f, NULL, NULL, &fecha);
    CloseHandle(f);
    escribe_archivo("destino.dta", "viejo");
    // A plain overwrite fails on a read-only file, so the copy has to get past the attribute as
    // well as replace the old text.
    SetFileAttributesA("destino.dta", FILE_ATTRIBUTE_READONLY);
    EXPECT_NE(0, CopyFileAndDate("origen.dta", "destino.dta"));
    EXPECT_EQ("nuevo contenido", lee_archivo("destino.dta"));
    WIN32_FILE_ATTRIBUTE_DATA datos;
    ASSERT_TRUE(GetFileAttributesExA("destino.dta", GetFileExInfoStandard, &datos));
    EXPECT_EQ(0, CompareFileTime(&fecha, &datos.ftLastWriteTime));
    // With no source the result is 0, and no empty otro.dta may be left behind.
    EXPECT_EQ(0, CopyFileAndDate("falta.dta", "otro.dta"));
    EXPECT_FALSE(existe("otro.dta"));
    SetFileAttributesA("destino.dta", FILE_ATTRIBUTE_NORMAL);
}

TEST_F(Archivos, ExtMkdirCreaLosPadres)
{
    // None of the three levels exists yet, so one call has to make them from the outside in.
    EXPECT_NE(0, ext_mkdir("uno\\dos\\tres"));
    EXPECT_TRUE(existe("uno\\dos\\tres"));
    // The same with an absolute path that ends in a backslash; the empty piece after it must not
    // count as a failure.
    EXPECT_NE(0, ext_mkdir((carpeta + "\\a\\b\\").c_str()));
    EXPECT_TRUE(existe("a\\b"));
    EXPECT_NE(0, ext_mkdir("uno\\dos"));   // already there
}

TEST_F(Archivos, GetPPStringLeeDeLaCarpetaActual)
{
    escribe_archivo("QV.CFG", "[qvcore]\r\nbackupxml=C:\\XML\r\n");
    char texto[260];
    // The result is the number of characters without the terminator, 6 for C:\XML. Windows itself
    // would look for a file name without a path in its own directory; here the file in the current
    // folder must be the one read.
    EXPECT_EQ(6, GetPPString("qvcore", "backupxml", "", texto, sizeof texto, "QV.CFG"));
    EXPECT_STREQ("C:\\XML", texto);
    GetPPString("qvcore", "falta", "omision", texto, sizeof texto, "QV.CFG");
    EXPECT_STREQ("omision", texto);
}

TEST_F(Archivos, LeeDevolucionHastaElFin)
{
    // Starting from zeroed records leaves the unset fields with known bytes and ends the texts
    // that are not filled.
    devolucion a = {}, b = {};
    strcpy(a.vendedor, "JUAN");
    strcpy(a.articulo, "CAFE");
    a.cantidad = 2;
    a.precio = 25.5;
    b.movimiento.marca = MARCA_MOVIMIENTO;
    b.movimiento.banderas = 2;
    b.movimiento.porcentaje = 1250;
    strcpy(b.concepto, "cliente molesto");
    // The file is the plain memory image of two devolucion records, so its record size and layout
    // are those of the struct. A change to the struct changes the file format too.
    std::string datos(reinterpret_cast<char*>(&a), sizeof a);
    datos.append(reinterpret_cast<char*>(&b), sizeof b);
    datos.append(100, 'x');   // a short tail is the end
    escribe_archivo("cliente.dta", datos);
    FILE* f = fopen("cliente.dta", "rb");
    ASSERT_NE(nullptr, f);
    devolucion leido;
    // leido has no contents until a read succeeds, so a failed read must stop the test before the
    // fields are looked at.
    ASSERT_NE(0, lee_devolucion(&leido, f));
    EXPECT_STREQ("JUAN", leido.vendedor);
    EXPECT_STREQ("CAFE", leido.articulo);
    EXPECT_EQ(25.5, leido.precio);
    ASSERT_NE(0, lee_devolucion(&leido, f));
    EXPECT_EQ(MARCA_MOVIMIENTO, leido.movimiento.marca);
    EXPECT_EQ(2, leido.movimiento.banderas);
    EXPECT_EQ(1250, leido.movimiento.porcentaje);
    EXPECT_STREQ("cliente molesto", leido.concepto);
    EXPECT_EQ(0, lee_devolucion(&leido, f));
    fclose(f);
}

// ---------------------------------------------------------------------------------------------
// Configuration

TEST(Config, TextoMalFormadoDiceLaRazon)
{
    const std::string base = "estacion=CAJA1\nunidad=C\nruta=\\QV\n";
    // The cases cover syntax, unknown and repeated keys, and bad values: 40000 is above 32767, the
    // top of the short that holds the field, and 12x has letters after the number. A missing key
    // is known only at the end, so its message has no line number, and an empty text names just
    // the first one, estacion.
    struct { std::string texto; const char* razon; } casos[] = {
        {base + "decimales 2\n", "linea 4: falta '=' en 'decimales 2'"},
        {base + "color=rojo\n", "linea 4: clave desconocida 'color'"},
        {base + "ruta=\\OTRA\n", "linea 4: clave repetida 'ruta'"},
        {base + "decimales=dos\n", "linea 4: valor no valido para decimales: 'dos'"},
        {base + "modo=3\n", "linea 4: valor no valido para modo: '3'"},
        {base + "hash=40000\n", "linea 4: valor no valido para hash: '40000'"},
        {base + "terminal_trans=12x\n", "linea 4: valor no valido para terminal_trans: '12x'"},
        {base + "terminal=DEMASIADO\n", "linea 4: valor no valido para terminal: 'DEMASIADO'"},
        {"estacion=CAJA1\nunidad=7\nruta=\\QV\n", "linea 2: valor no valido para unidad: '7'"},
        {"estacion=UNNOMBREDEMASIADOLARGO\nunidad=C\nruta=\\QV\n",
         "linea 1: valor no valido para estacion: 'UNNOMBREDEMASIADOLARGO'"},
        {"estacion=CAJA1\nruta=\\QV\n", "falta la clave 'unidad'"},
        {"", "falta la clave 'estacion'"},
    };
    for (const auto& c : casos) {
        // A new config and error in each round keep a message of the case before from passing for
        // this one.
        config_instalacion config;
        std::string error;
        EXPECT_FALSE(interpreta_config(c.texto, config, error)) << c.texto;
        EXPECT_EQ(c.razon, error) << c.texto;
    }
}

TEST(Config, TextoCompleto)
{
    config_instalacion config;
    std::string error;
    ASSERT_TRUE(interpreta_config(CONFIG_BUENA, config, error)) << error;
    EXPECT_EQ("CAJA1", config.estacion);
    EXPECT_EQ("\\QV\\DEMO", config.ruta);
    // CONFIG_BUENA has no disco line, so this is the value the parser supplies by itself.
    EXPECT_EQ("A:\\", config.disco);
    EXPECT_EQ("E:\\RESP\\", config.respaldo);
    EXPECT_EQ("tienda@ejemplo", config.cuenta_internet);
    const short* campo = config.registro.campo;
    // The drive is kept as a number counted from A as 0, whatever the case of the letter: d gives
    // 3.
    EXPECT_EQ(3, campo[CAMPO_UNIDAD]);
    EXPECT_EQ(1, campo[CAMPO_MODO]);
    EXPECT_EQ(3, campo[CAMPO_DECIMALES]);
    EXPECT_EQ(1, campo[CAMPO_LISTA_XML]);
    EXPECT_EQ(2, campo[CAMPO_LISTA_PRECIO]);
    EXPECT_EQ(1, campo[CAMPO_HASH]);
    EXPECT_EQ(1, campo[CAMPO_DESCRIPCION]);
    EXPECT_EQ(4, campo[CAMPO_TERMINAL_TRANS]);
    // This field is not read from a key of its own; it is the count of terminal lines, and must
    // agree with the size of terminales.
    EXPECT_EQ(2, campo[CAMPO_TERMINALES]);
    // The extra parentheses keep the macro from taking the comma inside the braces as the end of
    // its argument.
    EXPECT_EQ((std::vector<std::string>{"CAJA1", "BAR"}), config.terminales);
}

using LeeConfig = EnCarpeta;

TEST_F(LeeConfig, SinArchivoDaCeroYLoAnota)
{
    config_dta config = {};
    // The text is put there beforehand to show that a missing file leaves the given slots as they
    // were.
    char estacion[LARGO_ESTACION] = "intacta";
    config.ranura[CONFIG_ESTACION] = estacion;
    // lee_config has three kinds of result: 0 with no file, a negative number for a file that is
    // not valid, and 1 when the slots were filled.
    EXPECT_EQ(0, lee_config(&config));
    EXPECT_STREQ("intacta", estacion);
    // The log line is searched, not compared whole, because it begins with a time stamp and ends
    // with a folder that changes.
    EXPECT_NE(std::string::npos, lee_archivo("qv.log").find("lee_config: no existe config.dta en "));
}

TEST_F(LeeConfig, MalFormadoDaNegativoYDiceLaRazon)
{
    escribe_archivo("config.dta", "estacion=CAJA1\nunidad=C\nruta=\\QV\ndecimales=muchos\n");
    config_dta config = {};
    registro_config registro = {};
    // 77 is a mark: it must still be there after the failed read, since the bad line may not leave
    // a half-made value in the caller's record.
    registro.campo[CAMPO_DECIMALES] = 77;
    config.ranura[CONFIG_REGISTRO] = &registro;
    // The macro checks 0 > result, that is, a negative one.
    EXPECT_GT(0, lee_config(&config));
    EXPECT_EQ(77, registro.campo[CAMPO_DECIMALES]);
    EXPECT_NE(std::string::npos,
              lee_archivo("qv.log").find("lee_config: config.dta no es valido: linea 4: valor no valido para decimales: 'muchos'"));
}

TEST_F(LeeConfig, LlenaSoloLasRanurasPuestas)
{
    escribe_archivo("config.dta", CONFIG_BUENA);
    char estacion[LARGO_ESTACION], ruta[LARGO_RUTA], disco[LARGO_DISCO] = "A:\\", respaldo[LARGO_RESPALDO];
    char texto[8] = "nadie";
    registro_config registro;
    // Filling with 0x55 first shows that lee_config writes the whole record: a field that reads 0
    // below was set to 0, not left so by chance.
    memset(&registro, 0x55, sizeof registro);
    char* terminales = nullptr;
    // The named fields pick the slots to fill. The slot for texto is given too, but the file has
    // nothing for it, so "nadie" must survive.
    config_dta config = bloque_config({.estacion = estacion, .registro = &registro, .ruta = ruta, .disco = disco,
                                       .respaldo = respaldo, .texto = texto, .terminales = &terminales});
    EXPECT_EQ(1, lee_config(&config));
    EXPECT_STREQ("CAJA1", estacion);
    EXPECT_STREQ("\\QV\\DEMO", ruta);
    EXPECT_STREQ("A:\\", disco);
    EXPECT_STREQ("E:\\RESP\\", respaldo);
    EXPECT_STREQ("nadie", texto);
    EXPECT_EQ(3, registro.campo[CAMPO_UNIDAD]);
    EXPECT_EQ(0, registro.campo[0]);   // fields the file does not name are 0
    ASSERT_EQ(2, registro.campo[CAMPO_TERMINALES]);
    // lee_config allocates this block and the caller releases it with free. The names lie in fixed
    // steps of LARGO_TERMINAL bytes, so the second begins at that offset, however short the first
    // is; the count is in the record.
    ASSERT_NE(nullptr, terminales);
    EXPECT_STREQ("CAJA1", terminales);
    EXPECT_STREQ("BAR", terminales + LARGO_TERMINAL);
    free(terminales);

    // vexo /X sets the record alone.
    registro_config otro = {};
    config_dta solo_registro = bloque_config({.registro = &otro});
    EXPECT_EQ(1, lee_config(&solo_registro));
    EXPECT_EQ(3, otro.campo[CAMPO_DECIMALES]);

    char cuenta[2000];
    EXPECT_STREQ("tienda@ejemplo", cuentainternet(cuenta, sizeof cuenta));
}

// ---------------------------------------------------------------------------------------------
// Users and keys

class Usuarios : public EnCarpeta {
protected:
    // The base runs first, so that the folder is ready before userqv.dta is written. The arguments
    // of registro_usuario are number, PUB, PRIV, name, flags and key. The four users are an
    // ordinary one, one marked for deletion but still valid, a deleted one and one with no key.
    void SetUp() override
    {
        EnCarpeta::SetUp();
        std::string datos;
        datos += registro_usuario(1, 9, 0, "GERENTE", 0, "1234");
        datos += registro_usuario(2, 4, 1 << 5, "CAJERO", USUARIO_MARCADO_BORRAR, "55");
        datos += registro_usuario(3, 1, 0, "BORRADO", USUARIO_BORRADO, "777");
        datos += registro_usuario(4, 1, 0, "SINCLAVE", 8, "");
        escribe_archivo("userqv.dta", datos);
        // The authorized user is kept by the library between calls, so each test starts by
        // clearing it.
        set_autorizacion_id(0);
    }
};

TEST_F(Usuarios, FirmaSoloConLaClaveBuena)
{
    // The key arrives as a double and must be the exact whole number: a fraction, a negative, NaN
    // and 1e16, past the range where a double holds every integer, are all refused. A key of
    // another user is refused too, and for user 4 the number 0 does not stand for an empty key.
    struct { int usuario; double firma; int pasa; } casos[] = {
        {1, 1234, 1}, {1, 1235, 0}, {1, 1234.5, 0}, {1, -1234, 0}, {1, -1, 0}, {2, 55, 1}, {2, 1234, 0},
        {3, 777, 0},   // deleted
        {4, 0, 0},     // no key at all
        {9, 1234, 0},  // no such user
        {1, std::nan(""), 0}, {1, 1e16, 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.pasa, usuario_firma(c.usuario, c.firma)) << c.usuario << " / " << c.firma;
}

TEST_F(Usuarios, LaClaveSoloSeGuardaComoHashConSal)
{
    const std::string datos = lee_archivo("userqv.dta");
    ASSERT_EQ(4u * LARGO_USUARIO, datos.size());
    EXPECT_EQ(std::string::npos, datos.find("1234"));
    clave_guardada a, b;
    ASSERT_TRUE(lee_clave_registro(reinterpret_cast<const unsigned char*>(datos.data()), a));
    const std::string otro = registro_usuario(1, 9, 0, "GERENTE", 0, "1234");
    ASSERT_TRUE(lee_clave_registro(reinterpret_cast<const unsigned char*>(otro.data()), b));
    // Both records were made from the same user and the same key, so only a new salt each time can
    // make them differ. Without it, equal keys would show up as equal hashes in the file.
    EXPECT_NE(0, memcmp(a.sal, b.sal, LARGO_SAL));     // one salt per key
    EXPECT_NE(0, memcmp(a.hash, b.hash, LARGO_HASH));
}

TEST_F(Usuarios, ListaSinBorradosConBanderas)
{
    const lista_usuarios* lista = carga_usuarios();
    // The deleted user 3 is left out, so positions 0, 1 and 2 hold users 1, 2 and 4; a position is
    // not a user number.
    ASSERT_EQ(3, lista->cuantos);
    EXPECT_EQ(1, lista->usuarios[0]->numero);
    EXPECT_STREQ("GERENTE", lista->usuarios[0]->nombre);
    EXPECT_EQ(9, lista->usuarios[0]->PUB);
    EXPECT_EQ(2, lista->usuarios[1]->numero);
    EXPECT_EQ(1 << 5, lista->usuarios[1]->PRIV);
    // The mark alone does not hide a user; being left out takes USUARIO_BORRADO.
    EXPECT_TRUE(lista->usuarios[1]->flags & USUARIO_MARCADO_BORRAR);
    EXPECT_EQ(4, lista->usuarios[2]->numero);
    EXPECT_STREQ("CAJERO", nombre_usuario(2));
    // An unknown number gives an empty text rather than null, so the result can be printed without
    // a check.
    EXPECT_STREQ("", nombre_usuario(42));
}

TEST_F(Usuarios, BorradoYaNoFirmaNiApareceNiConservaLaClave)
{
    // The user about to be deleted is made the authorized one, so that the deletion also has to
    // clear the authorization.
    set_autorizacion_id(2);
    EXPECT_NE(0, borra_usuario(2));
    EXPECT_EQ(0, get_autorizacion_id());
    EXPECT_EQ(0, usuario_firma(2, 55));
    EXPECT_EQ(2, carga_usuarios()->cuantos);
    EXPECT_EQ(0, borra_usuario(2));   // already gone
    EXPECT_EQ(0, borra_usuario(99));
    const std::string datos = lee_archivo("userqv.dta");
    // Deleting does not shorten the file: the record stays in its place, with its key wiped and
    // its flag set, so the records after it keep their offsets.
    ASSERT_EQ(4u * LARGO_USUARIO, datos.size());
    clave_guardada clave;
    EXPECT_FALSE(lee_clave_registro(reinterpret_cast<const unsigned char*>(datos.data()) + LARGO_USUARIO, clave));
    short flags;
    // The record is raw bytes with no promise of alignment, so the two bytes of the short are
    // copied out instead of read through a cast pointer. LARGO_USUARIO skips user 1.
    memcpy(&flags, datos.data() + LARGO_USUARIO + POS_FLAGS, 2);
    EXPECT_EQ(USUARIO_BORRADO | USUARIO_MARCADO_BORRAR, flags);   // the viewer shows it as B
    EXPECT_NE(0, usuario_firma(1, 1234));                         // the others are untouched
}

TEST_F(Usuarios, UsuarioDeControlConLaClaveDeLaInstalacion)
{
    EXPECT_EQ(0, usuario_firma(USUARIO_CONTROL, 987654321));   // no setting: nobody gets in
    clave_guardada clave;
    ASSERT_TRUE(nueva_clave("987654321", clave));
    // The control user has no record in userqv.dta; its key comes from this file. The results
    // change as the file is written and then damaged, so each check must read it anew and not keep
    // an earlier answer.
    escribe_archivo("clavectl.dta", linea_clave(clave) + "\r\n");
    EXPECT_NE(0, usuario_firma(USUARIO_CONTROL, 987654321));
    EXPECT_EQ(0, usuario_firma(USUARIO_CONTROL, 987654320));
    EXPECT_EQ(0, usuario_firma(USUARIO_CONTROL, 0));
    escribe_archivo("clavectl.dta", "QVK1 20000 zz 00\r\n");   // a damaged setting lets nobody in
    EXPECT_EQ(0, usuario_firma(USUARIO_CONTROL, 987654321));
    const usuario_qv* control = carga_usuario_zolmetcontrol();
    // 0x7FFFFFFE is 2147483646, one below the largest int. It must come back whole from
    // get_autorizacion_id, so no step may cut it to 16 bits.
    EXPECT_EQ(0x7FFFFFFE, control->numero);
    EXPECT_STREQ("ZOLMETCONTROL", nombre_usuario(USUARIO_CONTROL));
    set_autorizacion_id(control->numero);
    EXPECT_EQ(0x7FFFFFFE, get_autorizacion_id());
    set_autorizacion_id(0);
}

// ---------------------------------------------------------------------------------------------
// Registry

namespace {
const char CLAVE_POLITICA[] = "Software\\Policies\\Microsoft\\Windows\\System";

bool lee_dword(HKEY raiz, const char* clave, const char* valor, DWORD& dato)
{
    // RegGetValueA reads largo as the room available, so it has to be set before the call. A
    // missing value and a value of another type both give false.
    DWORD largo = sizeof dato;
    return RegGetValueA(raiz, clave, valor, RRF_RT_REG_DWORD, NULL, &dato, &largo) == ERROR_SUCCESS;
}
}  // namespace

TEST(Registro, SeccionSinDistinguirMayusculas)
{
    // The registry outlives the run, so the section is deleted before and after; a value left over
    // would hide the default of -7.
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Zolmet\\QV\\Prueba");
    EXPECT_EQ(-7, GetRegInt("prueba", "TimerDelayNS", -7));
    EXPECT_NE(0, WriteRegInt("Prueba", "TimerDelayNS", 0x07E80307));
    EXPECT_EQ(0x07E80307, GetRegInt("PRUEBA", "TimerDelayNS", 0));
    EXPECT_EQ(0x07E80307, GetRegInt("prueba", "TimerDelayNS", 0));
    DWORD dato = 0;
    // This reads past the library, to show that the value is a real DWORD under that path and not
    // something GetRegInt merely remembers.
    EXPECT_TRUE(lee_dword(HKEY_CURRENT_USER, "Software\\Zolmet\\QV\\prueba", "TimerDelayNS", dato));
    EXPECT_NE(0, WriteRegInt("prueba", "TimerDelayNS", 0));
    // A stored 0 is a value like any other: the result is 0 and not the default 5.
    EXPECT_EQ(0, GetRegInt("Prueba", "TimerDelayNS", 5));
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Zolmet\\QV\\Prueba");
}

TEST(Registro, BlockExesPoneYQuitaLaPolitica)
{
    DWORD dato = 0;
    EXPECT_NE(0, block_exes(1));
    ASSERT_TRUE(lee_dword(HKEY_CURRENT_USER, CLAVE_POLITICA, "DisableCMD", dato));
    // In this Windows policy 2 closes the interactive command prompt but still lets batch files
    // run, while 1 would stop those too.
    EXPECT_EQ(2u, dato);
    EXPECT_NE(0, block_exes(0));
    // Unlocking removes the value instead of storing a 0, so the read must fail.
    EXPECT_FALSE(lee_dword(HKEY_CURRENT_USER, CLAVE_POLITICA, "DisableCMD", dato));
    EXPECT_NE(0, block_exes(0));   // unlocking twice is fine
}

TEST(Registro, TeamViewerQuickConnect)
{
    // The key belongs to the user's registry and not to the test's folder, so it is removed first
    // to begin from a known absence, and again at the end.
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\TeamViewer");
    EXPECT_EQ(0, detectteamviewer());
    HKEY clave;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\TeamViewer", 0, NULL, 0, KEY_SET_VALUE,
                                             NULL, &clave, NULL));
    DWORD uno = 1;
    RegSetValueExA(clave, "QuickConnect", 0, REG_DWORD, reinterpret_cast<BYTE*>(&uno), sizeof uno);
    RegCloseKey(clave);
    EXPECT_NE(0, detectteamviewer());
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\TeamViewer");
}

// ---------------------------------------------------------------------------------------------
// Journals, texts

using Bitacoras = EnCarpeta;

TEST_F(Bitacoras, LineaSelladaEnElArchivo)
{
    // bitacora_arch writes to the file it is given, bitacora to the one that bname names; both
    // take a printf format.
    EXPECT_NE(0, bitacora_arch("vexo.log", "Entrando a %s %i", "VEXO", 7));
    EXPECT_NE(0, bitacora("DORODEVO: %s", "No se pudo abrir config.dta"));
    const std::string vexo = lee_archivo("vexo.log"), qv = lee_archivo(bname());
    // Guards the fixed positions read next. The date takes 10 characters and a space follows, so
    // the hour is at 11 and 12 and its colon at 13.
    ASSERT_GE(vexo.size(), 20u);
    // "dd/mm/yyyy hh:mm:ss programa: texto" and CR LF.
    EXPECT_EQ('/', vexo[2]);
    EXPECT_EQ('/', vexo[5]);
    EXPECT_EQ(':', vexo[13]);
    // The line is compared from its end, because the time and the program name before it vary. The
    // text has 19 characters and CR LF adds 2, hence 21; by the same count the other line has 39 +
    // 2 = 41.
    EXPECT_EQ(": Entrando a VEXO 7\r\n", vexo.substr(vexo.size() - 21));
    EXPECT_EQ(": DORODEVO: No se pudo abrir config.dta\r\n", qv.substr(qv.size() - 41));
    EXPECT_EQ(carpeta + "\\qv.log", bname());
}

TEST(Textos, VersionDelRegistroDeVersion)
{
    // GetModuleHandleA finds a module that is already loaded and adds no reference, so there is
    // nothing to release. The short form has three numbers; the long one adds a fourth and the
    // module's name.
    EXPECT_STREQ("20.15.20", str_version(GetModuleHandleA("qvkrnl32.dll")));
    EXPECT_STREQ("20.15.20.0 (qvkrnl32)", str_version_long(0));
    EXPECT_STRNE("", ZolmetStr());
}
