// The zapakc stand-in's rules as functions: Windows name patterns, member names, unsafe names,
// exclusions, list files, dates and the reading of the words.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "zapakc.h"

TEST(Zapakc, Patrones)
{
    // Case is ignored and ? needs exactly one character, so *.ca? refuses x.ca. A final .* also
    // accepts a name without a dot, as tel*.* does with telefono, but *.o* needs a real dot and
    // refuses a. The pattern *. takes names with no dot at all, so even "a." fails.
    struct { const char* patron; const char* nombre; bool si; } casos[] = {
        {"*.*", "config.sys", true}, {"*.*", "noext", true}, {"*.*", ".profile", true},
        {"*.", "noext", true}, {"*.", "a.txt", false}, {"*.", "a.", false},
        {"*.exe", "QV.EXE", true}, {"*.exe", "qv.exe.bak", false}, {"*.exe", "exe", false},
        {"tel*.*", "telefono", true}, {"tel*.*", "TEL.DAT", true}, {"tel*.*", "hotel.dat", false},
        {"*.o*", "a.obj", true}, {"*.o*", "a.ob", true}, {"*.o*", "a", false},
        {"*.ca?", "x.cax", true}, {"*.ca?", "x.ca", false}, {"c0*.txt", "C0123.TXT", true},
        {"!!LCD!!", "!!lcd!!", true}, {"tmp*", "tmpfile.x", true}, {"tmp*", "atmp", false},
        {"a?c", "abc", true}, {"a?c", "ac", false}, {"*a*b*", "xxaybzz", true}, {"*a*b*", "xxbya", false},
        {"a\xF1o.txt", "A\xD1O.TXT", true},   // año / AÑO
        {"qv.log", "qv.log", true}, {"qv.log", "qv.log1", false},
    };
    // The bytes F1 and D1 are the small and capital ñ of the Windows code page, so folding the
    // case has to go beyond the ASCII letters.
    for (const auto& c : casos)
        EXPECT_EQ(c.si, coincide(c.patron, c.nombre)) << c.patron << " " << c.nombre;
}

TEST(Zapakc, NombreDelArchivo)
{
    // The extension .zip is added only if the last part of the path has no dot. A dot in a folder,
    // as in dir.x\pk, does not count, while one at the very end does and is kept.
    EXPECT_EQ("zip\\contrare.zip", nombre_archivo_zip("zip\\contrare"));
    EXPECT_EQ("zip\\AB240305.zid.", nombre_archivo_zip("zip\\AB240305.zid."));
    EXPECT_EQ("sin.", nombre_archivo_zip("sin."));
    EXPECT_EQ("dir.x\\pk.zip", nombre_archivo_zip("dir.x\\pk"));
    EXPECT_EQ("C:pk.zip", nombre_archivo_zip("C:pk"));
}

TEST(Zapakc, NombresDeMiembros)
{
    struct { modo_ruta modo; const char* dir; const char* sub; const char* completo; const char* miembro; } casos[] = {
        {modo_ruta::NINGUNA, "terms\\", "a\\", "Z:\\pos\\terms\\a\\x.txt", "x.txt"},
        {modo_ruta::ESPECIFICADA, "terms\\", "a\\", "Z:\\pos\\terms\\a\\x.txt", "terms/a/x.txt"},
        {modo_ruta::ESPECIFICADA, "c:\\", "", "C:\\x.txt", "x.txt"},
        {modo_ruta::ESPECIFICADA, "C:\\windows\\", "", "C:\\windows\\x.txt", "windows/x.txt"},
        {modo_ruta::ESPECIFICADA, "..\\otro\\.\\", "", "Z:\\otro\\x.txt", "otro/x.txt"},
        {modo_ruta::ESPECIFICADA, "\\", "", "Z:\\x.txt", "x.txt"},
        {modo_ruta::RELATIVA, "consult\\", "a\\b\\", "Z:\\pos\\consult\\a\\b\\x.txt", "a/b/x.txt"},
        {modo_ruta::COMPLETA, "", "", "Z:\\pos\\x.txt", "pos/x.txt"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.miembro, nombre_miembro(c.modo, c.dir, c.sub, "x.txt", c.completo)) << c.dir << c.sub;
}

TEST(Zapakc, NombresInseguros)
{
    // A name is refused if it is empty, starts at a root or a drive, or climbs out: a/../../x goes
    // one down and two up. Both kinds of slash count.
    for (const char* n : {"../x", "a/../../x", "/etc/x", "\\x", "C:x", "C:/x", "a\\..\\..\\x", "..", ""})
        EXPECT_TRUE(nombre_inseguro(n)) << n;
    // Two dots matter only as a whole step of the path; inside a longer name, as in ..x or ..b,
    // they are ordinary characters.
    for (const char* n : {"x", "a/b/x.txt", "..x", "a/..b/x", "a./x"})
        EXPECT_FALSE(nombre_inseguro(n)) << n;
}

TEST(Zapakc, Exclusiones)
{
    // A pattern without a folder is tried on the bare name, and one with a folder on the whole
    // path, with case and kind of slash ignored. That is why c:\config.sys excludes C:\CONFIG.SYS
    // but not a plain config.sys.
    const std::vector<std::string> p = {"*.exe", "*.", "terms\\tmp\\*.*", "c:\\config.sys"};
    EXPECT_TRUE(excluido(p, "QV.EXE", "terms\\QV.EXE"));
    EXPECT_TRUE(excluido(p, "leeme", "leeme"));
    EXPECT_TRUE(excluido(p, "a.txt", "terms\\tmp\\a.txt"));
    EXPECT_TRUE(excluido(p, "a.txt", "terms/tmp/a.txt"));
    EXPECT_TRUE(excluido(p, "config.sys", "C:\\CONFIG.SYS"));
    EXPECT_FALSE(excluido(p, "a.txt", "terms\\a.txt"));
    EXPECT_FALSE(excluido(p, "config.sys", "config.sys"));
    EXPECT_FALSE(excluido({}, "a.exe", "a.exe"));
}

TEST(Zapakc, LineasDeLista)
{
    // Lines may end in LF or CR LF, the last one may have no end, spaces around a name are cut and
    // blank lines give no entry.
    EXPECT_EQ((std::vector<std::string>{"art.*", "c:\\config.sys", "C:\\WINDOWS\\qv.ini", "*.o*"}),
              lineas_lista("art.*\r\n  c:\\config.sys \n\n\r\nC:\\WINDOWS\\qv.ini\n*.o*"));
    EXPECT_TRUE(lineas_lista("").empty());
}

TEST(Zapakc, Fechas)
{
    std::time_t t = 0;
    // Turns a time into a number such as 20240305 by the local calendar, so the dates read are
    // checked as local days.
    auto dia = [](std::time_t x) {
        const std::tm* l = localtime(&x);
        return (l->tm_year + 1900) * 10000 + (l->tm_mon + 1) * 100 + l->tm_mday;
    };
    // The order is month, day, year, with or without separators. A year of two digits is
    // completed: 24 gives 2024, and 99 below gives 1999.
    for (const char* f : {"030524", "03052024", "03-05-2024", "03/05/24", "3.5.2024"}) {
        ASSERT_TRUE(lee_fecha(f, t)) << f;
        EXPECT_EQ(20240305, dia(t)) << f;
    }
    ASSERT_TRUE(lee_fecha("123199", t));
    EXPECT_EQ(19991231, dia(t));
    // Refused are a month 13, a 30 February, too few digits, mixed separators, a word, a year of
    // three digits and an empty text.
    for (const char* f : {"13012024", "02302024", "0305", "03-05/2024", "ayer", "03-05-202", ""})
        EXPECT_FALSE(lee_fecha(f, t)) << f;
}

static int palabras(std::vector<const char*> w, orden_zapakc& o, std::string& mensaje)
{
    // The order is reset so that no option of an earlier call remains. The 1000 passed next stands
    // in for the present time, which makes an empty -BEFORE= predictable.
    o = orden_zapakc();
    return lee_palabras(static_cast<int>(w.size()), w.data(), 1000, o, mensaje);
}

TEST(Zapakc, Palabras)
{
    orden_zapakc o;
    std::string m;
    // The first word without a dash is the archive and the later ones are names; @ lists stay
    // unopened at this stage. The empty -EXCLUDE= adds nothing, and -DIRECTORIES=RELATIVE turns on
    // recursion as well as the path mode.
    ASSERT_EQ(0, palabras({"-ADD=UPDATE", "-MOVE", "-DIRECTORIES=RELATIVE", "-PASSWORD=a b", "pk.zid.", "@in.lst",
                           "-EXCLUDE=@ex.lst", "-EXCLUDE=", "*.txt", "-STORE", "-BEFORE="}, o, m));
    EXPECT_EQ(accion::AGREGA, o.que);
    EXPECT_EQ(modo_agrega::ACTUALIZA, o.agrega);
    EXPECT_TRUE(o.mueve && o.recursivo && o.cifra);
    EXPECT_EQ(modo_ruta::RELATIVA, o.ruta);
    EXPECT_EQ("a b", o.clave);
    EXPECT_EQ("pk.zid.", o.archivo);
    EXPECT_EQ((std::vector<std::string>{"@in.lst", "*.txt"}), o.nombres);
    EXPECT_EQ(std::vector<std::string>{"@ex.lst"}, o.excluye);
    EXPECT_EQ(0, o.metodo);
    EXPECT_TRUE(o.hay_antes);
    EXPECT_EQ(1000, o.antes);

    // The minus in front of DATE reverses the order and is not part of the key. Attributes
    // separated by commas are joined as bits.
    ASSERT_EQ(0, palabras({"-VIEW=DETAILS", "-MORE", "-SORT=-DATE", "-MASK=NONE", "-ATTRIBUTES=HIDDEN,SYSTEM", "a"}, o, m));
    EXPECT_EQ(accion::VISTA, o.que);
    EXPECT_EQ("DETAILS", o.vista);
    EXPECT_TRUE(o.pagina && o.orden_inverso);
    EXPECT_EQ("DATE", o.clave_orden);
    EXPECT_EQ(0u, o.mascara);
    EXPECT_EQ(ATR_OCULTO | ATR_SISTEMA, o.atributos);

    // When extracting, -DIRECTORIES asks for folders to be recreated and does not set recursivo.
    // -PASSWORD with no value sets cifra but leaves the key empty, which tells a key still wanted
    // from none at all.
    ASSERT_EQ(0, palabras({"-EXTRACT", "a", "-OVERWRITE=ALL", "-DIRECTORIES", "-PASSWORD"}, o, m));
    EXPECT_EQ(accion::EXTRAE, o.que);
    EXPECT_TRUE(o.con_directorios && !o.recursivo && o.cifra && o.clave.empty());
    EXPECT_EQ(sobrescritura::TODOS, o.sobrescribe);
}

TEST(Zapakc, PalabrasRechazadas)
{
    orden_zapakc o;
    std::string m;
    // These words are recognized but not offered, so they get an exit code of their own, apart
    // from that of a bad word, and the message repeats the word as typed.
    for (const char* w : {"-SPAN", "-SPAN=QUICK", "-VOLUME=C", "-PRINT=LPT1", "-AUTHENTICITY", "-INCLUDE=C:\\*.*"}) {
        EXPECT_EQ(SALIDA_NO_DISPONIBLE, palabras({w, "a.zip"}, o, m)) << w;
        EXPECT_NE(std::string::npos, m.find(w)) << m;
    }
    // Unknown words, values outside a word's list and missing values share one exit code.
    for (const char* w : {"-FOO", "-ADD=NADA", "-VIEW=WIDE", "-SORT=COLOR", "-MASK=PURPLE", "-ATTRIBUTES=READONLY",
                          "-OVERWRITE", "-LISTFILE=", "-DELETE=X", "-PATH=CURRENT"}) {
        EXPECT_EQ(SALIDA_PALABRA_MALA, palabras({w, "a.zip"}, o, m)) << w;
        EXPECT_NE(std::string::npos, m.find(w)) << m;
    }
    EXPECT_EQ(SALIDA_PALABRA_MALA, palabras({"-AFTER=31-31-2024", "a.zip"}, o, m));
    // The message is in the Windows code page, where E1 is á; the escape ends there because the l
    // after it is not a hexadecimal digit.
    EXPECT_NE(std::string::npos, m.find("fecha no v\xE1lida")) << m;
}
