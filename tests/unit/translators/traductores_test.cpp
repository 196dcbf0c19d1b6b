// The translators' core as functions: the command line ZAPAKC receives for every option form, the
// unknown-option failure, the exit-code maps, help keys, and what Wine cannot show: every system
// error of a failed launch, a failed allocation, and the search of ZAPAKC over given directories.
#include <gtest/gtest.h>
#include <new>
#include <set>
#include <string>
#include <vector>
#include <windows.h>
#include <shellapi.h>
#include "tablas.h"

// --- A scripted console and launcher ---

static std::string salida;
// Key codes the fake keyboard hands out in order. Once they run out tecla answers -1, so a run
// that reads keys cannot wait for a person.
static std::vector<int> teclas;
// Index of the next key to hand out. After a run it is also the count of keys read, which the help
// test uses to prove that a code was consumed and not left waiting.
static size_t siguiente_tecla;
// What lanza returns: 0 for a launch that worked, otherwise the system error number the translator
// must turn into a message and an exit code.
static unsigned long error_lanzamiento;
static unsigned long codigo_zapakc;
// Makes lanza throw. corre sets it back to false, so a test that needs it has to call
// corre_traductor directly.
static bool lanzamiento_sin_memoria;
static std::string linea_lanzada;

// Appends rather than replaces, so salida holds the whole console text of a run in order and a
// test can compare it with one string.
static void escribe(const char* t) { salida += t; }
static int tecla() { return siguiente_tecla < teclas.size() ? teclas[siguiente_tecla++] : -1; }
// Stands in for starting ZAPAKC. The line is recorded even when an error is returned, so a filled
// linea_lanzada proves that a launch was tried, not that it worked.
static unsigned long lanza(const std::string& linea, unsigned long* codigo)
{
    // Thrown before the line and the code are stored, so after this failure linea_lanzada still
    // holds what it held before.
    if (lanzamiento_sin_memoria)
        throw std::bad_alloc();
    linea_lanzada = linea;
    *codigo = codigo_zapakc;
    return error_lanzamiento;
}
// The console and launcher passed to corre_traductor in place of the real ones. All three
// functions work on the static variables above, so runs share state and must not overlap.
static const plataforma PRUEBA = {.escribe = escribe, .tecla = tecla, .lanza = lanza};

/// One run with `args`; the launcher fails with the system error `error`, or else ZAPAKC ends with
/// `codigo`. An empty `linea_lanzada` afterwards means nothing was launched.
static int corre(const traductor& t, std::vector<const char*> args, unsigned long error = 0, std::vector<int> ts = {},
                 unsigned long codigo = 0)
{
    // All the shared state is set again here, so no run sees the output, keys or errors of the one
    // before it.
    salida.clear();
    linea_lanzada.clear();
    teclas = std::move(ts);
    siguiente_tecla = 0;
    error_lanzamiento = error;
    codigo_zapakc = codigo;
    lanzamiento_sin_memoria = false;
    // The arguments hold no program name: {"a.zip"} is passed with a count of 1, and its first
    // element is already a real argument.
    return corre_traductor(t, static_cast<int>(args.size()), args.data(), PRUEBA);
}

/// The arguments of a table row, each quoted, for failure messages.
static std::string muestra(const std::vector<const char*>& args)
{
    // {"-P", "a b"} becomes "-P" "a b" with the quotes included, so an empty argument or one with
    // spaces can still be told apart in a failure message.
    std::string texto;
    for (const char* a : args)
        texto += std::string(texto.empty() ? "" : " ") + '"' + a + '"';
    return texto;
}

// Kept as std::string so that expected texts can begin with it and be joined with +.
static const std::string BANNER_ZAPAK = ZAPAK.textos->banner;
static const std::string BANNER_UNZAPAK = UNZAPAK.textos->banner;

// --- The option tables: arguments -> ZAPAKC's command line ---

struct caso_linea {
    // Arguments as the user would type them, without the program name.
    std::vector<const char*> args;
    const char* linea;   // after "zapakc "; nullptr: help, nothing launched
};

// Runs each row with a launcher that works and a ZAPAKC that ends with 0. The exit code must then
// be 0 in every row, the help rows included.
static void comprueba_lineas(const traductor& t, const std::vector<caso_linea>& casos)
{
    for (const auto& c : casos) {
        EXPECT_EQ(0, corre(t, c.args)) << muestra(c.args);
        // corre empties linea_lanzada first, so a help row, whose expected text is "", also proves
        // that lanza was not called. The comparison is exact: a doubled or trailing space in a row
        // is part of what is checked.
        EXPECT_EQ(c.linea ? std::string("zapakc ") + c.linea : "", linea_lanzada) << muestra(c.args);
    }
}

// The mode word comes first wherever its option stood, and the last mode option wins: -u -f gives
// -ADD=FRESHEN. Other options keep their place among the names. Case matters for some letters:
// -jhs lists HIDDEN,SYSTEM as typed, while -Jh lists the three attributes not named, and -Jahrs,
// which names all four, leaves NONE.
TEST(Opciones, LineaDeZapakcDeZapak)
{
    // In the -@ rows the archive name is dropped but its separating space stays: -@lista.lst a.zip
    // *.txt gives two spaces before *.txt. An @in.lst argument is not taken for the archive. A
    // later -u replaces the list mode, and then a.zip is kept. Among the view letters the last of
    // a kind wins: -vtb ends as BRIEF and -vsn as NAME, while each m adds its own -MORE.
    comprueba_lineas(ZAPAK, {
        {{"a.zip", "*.txt"}, "-ADD a.zip *.txt"},
        {{"-!", "a"}, "-ADD -AUTHENTICITY a"},
        {{"-$", "a"}, "-ADD -VOLUME= a"},
        {{"-$C", "a"}, "-ADD -VOLUME=C a"},
        {{"-&", "a"}, "-ADD -SPAN a"},
        {{"-&f", "a"}, "-ADD -SPAN=QUICK a"},
        {{"-&u", "a"}, "-ADD -SPAN=FORMAT a"},
        {{"-&w", "a"}, "-ADD -SPAN=WIPE a"},
        {{"-&fs", "a"}, "-ADD -SPAN=QUICK -DIRECTORIES=FULL a"},
        {{"-&us", "a"}, "-ADD -SPAN=FORMAT -DIRECTORIES=FULL a"},
        {{"-&ws", "a"}, "-ADD -SPAN=WIPE -DIRECTORIES=FULL a"},
        {{"-&fsC", "a"}, "-ADD -SPAN=QUICK -DIRECTORIES=FULL -INCLUDE=C:\\*.* a"},
        {{"-&wsd", "a"}, "-ADD -SPAN=WIPE -DIRECTORIES=FULL -INCLUDE=d:\\*.* a"},
        {{"-&s", "a"}, "-ADD -DIRECTORIES=FULL -SPAN a"},
        {{"-&sf", "a"}, "-ADD -DIRECTORIES=FULL -SPAN=QUICK a"},
        {{"-&su", "a"}, "-ADD -DIRECTORIES=FULL -SPAN=FORMAT a"},
        {{"-&sw", "a"}, "-ADD -DIRECTORIES=FULL -SPAN=WIPE a"},
        {{"-&sC", "a"}, "-ADD -DIRECTORIES=FULL -SPAN -INCLUDE=C:\\*.* a"},
        {{"-@lista.lst", "a.zip", "*.txt"}, "-LISTFILE=lista.lst  *.txt"},
        {{"@in.lst", "-@l.lst", "a.zip"}, "-LISTFILE=l.lst @in.lst "},
        {{"-@l.lst"}, "-LISTFILE=l.lst"},
        {{"-@l.lst", "a.zip", "-u"}, "-ADD=UPDATE a.zip"},
        {{"-a", "a.zip", "f"}, "-ADD a.zip f"},
        {{"-A+", "a"}, "-ADD=ARCHIVE a"},
        {{"-ac", "a"}, "-ADD -COMMENT=UPDATE a"},
        {{"-b", "a"}, "-ADD -TEMP= a"},
        {{"-Bc:\\tmp", "a"}, "-ADD -TEMP=c:\\tmp a"},
        {{"-C", "a"}, "-ADD -COMMENT=ADD a"},
        {{"-c", "a"}, "-ADD -COMMENT=ALL a"},
        {{"-d", "a", "x"}, "-DELETE a x"},
        {{"-D", "a"}, "-DELETE a"},
        {{"-ex", "a"}, "-ADD -MAXIMUM a"},
        {{"-Exyz", "a"}, "-ADD -MAXIMUM a"},
        {{"-en", "a"}, "-ADD -NORMAL a"},
        {{"-ef", "a"}, "-ADD -FAST a"},
        {{"-es", "a"}, "-ADD -SPEED a"},
        {{"-e0", "a"}, "-ADD -STORE a"},
        {{"-f", "a"}, "-ADD=FRESHEN a"},
        {{"-F", "a"}, "-ADD=FRESHEN a"},
        {{"-h", "a"}, nullptr},   // help
        {{"-i", "a"}, "-ADD=INCREMENTAL a"},
        {{"-I-", "a"}, "-ADD=-INCREMENTAL a"},
        {{"-Jh", "a"}, "-ADD -MASK=READONLY,SYSTEM,ARCHIVE a"},
        {{"-Jahrs", "a"}, "-ADD -MASK=NONE a"},
        {{"-Jrrr", "a"}, "-ADD -MASK=HIDDEN,SYSTEM,ARCHIVE a"},
        {{"-JS", "a"}, "-ADD -MASK=READONLY,HIDDEN,ARCHIVE a"},
        {{"-jhs", "a"}, "-ADD -MASK=HIDDEN,SYSTEM a"},
        {{"-jhh", "a"}, "-ADD -MASK=HIDDEN,HIDDEN a"},
        {{"-jARsh", "a"}, "-ADD -MASK=ARCHIVE,READONLY,SYSTEM,HIDDEN a"},
        {{"-k", "a"}, "-ADD -ZIPDATE=RETAIN a"},
        {{"-K-", "a"}, "-ADD -ZIPDATE=NONE a"},
        {{"-l"}, "-LICENSE"},
        {{"-L", "a"}, "-LICENSE a"},
        {{"a.zip", "/m", "b.zip"}, "-ADD a.zip -MOVE b.zip"},
        {{"-mu", "a.zip", "x"}, "-ADD=UPDATE -MOVE a.zip x"},
        {{"-Mf", "a"}, "-ADD=FRESHEN -MOVE a"},
        {{"-o", "a"}, "-ADD -ZIPDATE=OLDEST a"},
        {{"-O-", "a"}, "-ADD -ZIPDATE=NONE a"},
        {{"-P", "a"}, "-ADD -PATH=SPECIFY a"},
        {{"-P-", "a"}, "-ADD -PATH=NONE a"},
        {{"-r", "a"}, "-ADD -RECURSE a"},
        {{"-R-", "a"}, "-ADD --RECURSE a"},
        {{"-rP", "zip\\terms", "terms\\*.*", "-x*.exe"}, "-ADD -DIRECTORIES=SPECIFY zip\\terms terms\\*.* -EXCLUDE=*.exe"},
        {{"/rp", "a"}, "-ADD -DIRECTORIES=RELATIVE a"},
        {{"/P", "a.zip", "*.*", "-x@exclude.lst"}, "-ADD -PATH=SPECIFY a.zip *.* -EXCLUDE=@exclude.lst"},
        {{"-s", "a"}, "-ADD -PASSWORD a"},
        {{"a", "-sClave9"}, "-ADD a -PASSWORD=\"Clave9\""},
        {{"-Sx y", "a"}, "-ADD -PASSWORD=\"x y\" a"},
        {{"-T", "a"}, "-ADD -BEFORE= a"},
        {{"-T010124", "a"}, "-ADD -BEFORE=010124 a"},
        {{"-t", "a"}, "-ADD -AFTER= a"},
        {{"-t12-31-99", "a"}, "-ADD -AFTER=12-31-99 a"},
        {{"-u", "a"}, "-ADD=UPDATE a"},
        {{"/U", "a"}, "-ADD=UPDATE a"},
        {{"-u", "-f", "a"}, "-ADD=FRESHEN a"},
        {{"-v", "a"}, "-VIEW=NORMAL -SORT=NATURAL a"},
        {{"-vbmrd", "a"}, "-VIEW=BRIEF -MORE -SORT=-DATE a"},
        {{"-Vt", "a"}, "-VIEW=DETAILS -SORT=NATURAL a"},
        {{"-vmm", "a"}, "-VIEW=NORMAL -MORE -MORE -SORT=NATURAL a"},
        {{"-vC", "a"}, "-VIEW=NORMAL -SORT=CRC a"},
        {{"-ve", "a"}, "-VIEW=NORMAL -SORT=EXTENSION a"},
        {{"-vsn", "a"}, "-VIEW=NORMAL -SORT=NAME a"},
        {{"-vso", "a"}, "-VIEW=NORMAL -SORT=NATURAL a"},
        {{"-vp", "a"}, "-VIEW=NORMAL -SORT=RATIO a"},
        {{"-vRs", "a"}, "-VIEW=NORMAL -SORT=-SIZE a"},
        {{"-vtb", "a"}, "-VIEW=BRIEF -SORT=NATURAL a"},
        {{"-Wh", "a"}, "-ADD -ATTRIBUTES=SYSTEM,ARCHIVE a"},
        {{"-Whsa", "a"}, "-ADD -ATTRIBUTES=NONE a"},
        {{"-WA", "a"}, "-ADD -ATTRIBUTES=HIDDEN,SYSTEM a"},
        {{"-was", "a"}, "-ADD -ATTRIBUTES=ARCHIVE,SYSTEM a"},
        {{"-wH", "a"}, "-ADD -ATTRIBUTES=HIDDEN a"},
        {{"-x", "a"}, "-ADD -EXCLUDE= a"},
        {{"-X*.exe", "a"}, "-ADD -EXCLUDE=*.exe a"},
        {{"-z", "a"}, "-ADD -HEADER a"},
        {{"-Z", "a"}, "-ADD -HEADER a"},
        {{"zip\\qv 1.zip", "x"}, "-ADD zip\\qv 1.zip x"},
        {{"", "a"}, "-ADD  a"},
    });
}

// Differs from zapak where the same letter exists in both: -t and -T both give -TEST here, and -@
// keeps the archive name on the line. The last mode still wins, so -t -n gives -EXTRACT=UPDATE
// with no trace of -TEST.
TEST(Opciones, LineaDeZapakcDeUnzapak)
{
    // The -p rows fix how a port is built from its letters and digits. With nothing given it is
    // LPT1, c changes LPT to COM, and the last digit counts: -p12 gives LPT2. The letter b changes
    // nothing: -pbc2 gives COM2 and -pC4B gives COM4. In -erm the order typed does not matter
    // either: -MORE comes before -SORT, and r puts the minus on NATURAL.
    comprueba_lineas(UNZAPAK, {
        {{"a.zip"}, "-EXTRACT a.zip"},
        {{"zip\\qv1.zip", "*.exe", "nuevo.txt", "/o"}, "-EXTRACT zip\\qv1.zip *.exe nuevo.txt -OVERWRITE=ALL"},
        {{"/v", "a.zip"}, "-VIEW=NORMAL -SORT=NATURAL a.zip"},
        {{"-t", "a.zip"}, "-TEST a.zip"},
        {{"-T", "a.zip"}, "-TEST a.zip"},
        {{"-t", "-n", "a.zip"}, "-EXTRACT=UPDATE a.zip"},
        {{"-@lista.lst", "a.zip"}, "-LISTFILE=lista.lst a.zip"},
        {{"@in.lst", "a.zip"}, "-EXTRACT @in.lst a.zip"},
        {{"-$", "a"}, "-EXTRACT -VOLUME= a"},
        {{"-$A", "a"}, "-EXTRACT -VOLUME=A a"},
        {{"-c", "a"}, "-EXTRACT -CONSOLE a"},
        {{"-cm", "a"}, "-EXTRACT -CONSOLE -MORE a"},
        {{"-CM", "a"}, "-EXTRACT -CONSOLE -MORE a"},
        {{"-d", "a"}, "-EXTRACT -DIRECTORIES a"},
        {{"-D", "a"}, "-EXTRACT -DIRECTORIES a"},
        {{"-e", "a"}, "-EXTRACT -SORT=NATURAL a"},
        {{"-ed", "a"}, "-EXTRACT -SORT=DATE a"},
        {{"-erm", "a"}, "-EXTRACT -MORE -SORT=-NATURAL a"},
        {{"-Ec", "a"}, "-EXTRACT -SORT=CRC a"},
        {{"-ee", "a"}, "-EXTRACT -SORT=EXTENSION a"},
        {{"-enp", "a"}, "-EXTRACT -SORT=RATIO a"},
        {{"-eso", "a"}, "-EXTRACT -SORT=NATURAL a"},
        {{"-eN", "a"}, "-EXTRACT -SORT=NAME a"},
        {{"-eS", "a"}, "-EXTRACT -SORT=SIZE a"},
        {{"-f", "a"}, "-EXTRACT=FRESHEN a"},
        {{"-h", "a"}, nullptr},   // help
        {{"-Jh", "a"}, "-EXTRACT -MASK=READONLY,SYSTEM,ARCHIVE a"},
        {{"-jhs", "a"}, "-EXTRACT -MASK=HIDDEN,SYSTEM a"},
        {{"-l"}, "-LICENSE"},
        {{"-n", "a"}, "-EXTRACT=UPDATE a"},
        {{"-N", "a"}, "-EXTRACT=UPDATE a"},
        {{"-o", "a"}, "-EXTRACT -OVERWRITE=ALL a"},
        {{"-o-", "a"}, "-EXTRACT -OVERWRITE=NEVER a"},
        {{"-p", "a"}, "-EXTRACT -PRINT=LPT1 a"},
        {{"-pc", "a"}, "-EXTRACT -PRINT=COM1 a"},
        {{"-pbc2", "a"}, "-EXTRACT -PRINT=COM2 a"},
        {{"-Pa3", "a"}, "-EXTRACT -PRINT=LPT3 a"},
        {{"-p12", "a"}, "-EXTRACT -PRINT=LPT2 a"},
        {{"-pC4B", "a"}, "-EXTRACT -PRINT=COM4 a"},
        {{"-s", "a"}, "-EXTRACT -PASSWORD a"},
        {{"-sSecreto", "a"}, "-EXTRACT -PASSWORD=\"Secreto\" a"},
        {{"-v", "a"}, "-VIEW=NORMAL -SORT=NATURAL a"},
        {{"-vbmrd", "a"}, "-VIEW=BRIEF -MORE -SORT=-DATE a"},
        {{"-Vtp", "a"}, "-VIEW=DETAILS -SORT=RATIO a"},
        {{"-x", "a"}, "-EXTRACT -EXCLUDE= a"},
        {{"-X*.exe", "a"}, "-EXTRACT -EXCLUDE=*.exe a"},
        {{"-t", "-o", "-f", "a"}, "-EXTRACT=FRESHEN -OVERWRITE=ALL a"},
        {{"-sx y", "zip\\qv 1.zip"}, "-EXTRACT -PASSWORD=\"x y\" zip\\qv 1.zip"},
    });
}

// --- Unknown or illegal options: the E4 message after the banner, code 4, nothing launched ---

static void comprueba_ilegales(const traductor& t, std::vector<const char*> antes, std::vector<const char*> despues,
                               const std::vector<const char*>& opciones, const char* ilegal, const char* ayuda)
{
    const std::string banner = t.textos->banner;
    // Each option gets a run of its own, because a run reports a single bad option and the
    // expected text has room for one.
    for (const char* o : opciones) {
        // Valid options before the bad one do not launch anything either.
        std::vector<const char*> args = antes;
        // The bad option goes between the two lists. For zapak, -q is run as -P a.zip -q *.txt, so
        // both a valid option before it and a name after it are covered.
        args.push_back(o);
        args.insert(args.end(), despues.begin(), despues.end());
        EXPECT_EQ(4, corre(t, args)) << muestra(args);
        // An empty line here shows that the arguments are checked to the end before anything is
        // launched, even though a.zip alone would have been enough to start ZAPAKC.
        EXPECT_EQ("", linea_lanzada) << muestra(args);
        // The option must appear exactly as typed, with its dash or slash and its case, and
        // nothing may follow the help hint.
        EXPECT_EQ(banner + ilegal + o + ayuda, salida) << muestra(args);
    }
}

// Many rows are near misses of forms that LineaDeZapakcDeZapak accepts. -Whsa is valid but -Whsaa
// has a fifth letter; -&fsC takes one drive but -&fsCD names two; -ac, -mu and -&s are valid but
// -aC, -mU and -&S are not. A change that loosens the parser shows up here first.
TEST(OpcionIlegal, Zapak)
{
    comprueba_ilegales(ZAPAK, {"-P", "a.zip"}, {"*.txt"}, {
        "-q", "-Q", "-g", "-G", "-n", "-N", "-y", "-Y", "-p", "-3", "-", "/", "-=", "-^", "-+", "--", "-~", "-)",
        "-(", "-e", "-eX", "-e1", "-jx", "-j", "-J", "-Jx", "-Jahrsx", "-jhrsah", "-W", "-Wr", "-Whsaa", "-w",
        "-wr", "-kx", "-k--", "-!x", "-dx", "-fx", "-ux", "-zx", "-Cx", "-cx", "-a++", "-ax", "-aC", "-ix",
        "-i--", "-mx", "-mU", "-ox", "-Px", "-P+", "-rx", "-rPx", "-lx", "-vx", "-vq", "-&v", "-&fl", "-&fh",
        "-&f-", "-&u-", "-&w-", "-&v-", "-&fs1", "-&fsCD", "-&sfC", "-&s1", "-&x", "-&ff", "-&S", "-&F", "-&sCD",
    }, "ZAPAK: (E4) Unknown or illegal option ", ".  ZAPAK -h for help.");
}

// Here the bad option is the last argument, as nothing is added after it. -cm is valid but -cmm
// repeats the m; ports 1 to 4 are accepted but -p5 is not; b and t choose a view after -v but are
// refused after -e, which takes sort letters.
TEST(OpcionIlegal, Unzapak)
{
    // The two programs word the hint differently: this one has one space before UNZAPAK and no
    // final period, while zapak's has two spaces and a period. Both are compared character by
    // character.
    comprueba_ilegales(UNZAPAK, {"a.zip", "-o"}, {}, {
        "-a", "-A", "-b", "-g", "-i", "-k", "-m", "-q", "-Q", "-r", "-u", "-w", "-y", "-z", "-Z", "-3", "-!",
        "-&", "-", "-^", "-+", "--", "-)", "-cx", "-cmm", "-eb", "-et", "-ex", "-pd", "-p12345", "-p5", "-tt",
        "-nn", "-d1", "-fx", "-lx", "-ox", "-o--", "-Jx", "-J", "-j", "-jhrsah", "-vx",
    }, "UNZAPAK: (E4) Unknown or illegal option ", ". UNZAPAK -h for help");
}

// --- ZAPAKC's exit code -> the program's ---

struct caso_salida {
    // Unsigned, because the codes of a process ended by an exception go up to 0xFFFFFFFF and are
    // written as such in the tables.
    unsigned long zapakc;
    int programa;
};

// Checks an exit code table with a launch that works, so the result can come only from the code
// lanza hands back.
static void comprueba_mapa(const traductor& t, const std::vector<caso_salida>& mapa)
{
    for (const auto& c : mapa) {
        EXPECT_EQ(c.programa, corre(t, {"a.zip"}, 0, {}, c.zapakc)) << "ZAPAKC ended with " << c.zapakc;
        // Not even the banner is printed when ZAPAKC was launched, whatever code it ended with.
        EXPECT_EQ("", salida) << "ZAPAKC ended with " << c.zapakc;
    }
}

// The pairs 99/100 and 108/109 pin the limits of the group that becomes 4, and
// 0xBFFFFFFF/0xC0000000 pins where exception codes begin: from there on the two top bits are set,
// which marks an error status in Windows.
TEST(MapaDeSalida, Zapak)
{
    comprueba_mapa(ZAPAK, {
        {7, 1}, {8, 12}, {9, 12}, {10, 12}, {11, 14}, {12, 13}, {16, 15}, {150, 2}, {155, 17},
        {100, 4}, {104, 4}, {108, 4},
        // Every other code passes as 0.
        {0, 0}, {1, 0}, {3, 0}, {6, 0}, {13, 0}, {15, 0}, {17, 0}, {99, 0}, {109, 0}, {149, 0}, {151, 0}, {255, 0},
        {0xBFFFFFFF, 0},
        // A ZAPAKC ended by an exception gave no answer: the damaged-run failure, never success.
        {0xC0000005, 13}, {0xC00000FD, 13}, {0xC0000409, 13}, {0xC0000000, 13}, {0xFFFFFFFF, 13},
    });
}

// The same ZAPAKC code can mean something else here: 11 gives 50 but 14 in zapak, and 13 gives 9
// but 0 in zapak. An exception ends with 9, the same answer as 12 and 13.
TEST(MapaDeSalida, Unzapak)
{
    comprueba_mapa(UNZAPAK, {
        {9, 11}, {11, 50}, {12, 9}, {13, 9},
        {100, 4}, {103, 4}, {108, 4},
        // Every other code passes as 0, zapak's mapped ones included.
        {0, 0}, {1, 0}, {6, 0}, {7, 0}, {8, 0}, {10, 0}, {14, 0}, {16, 0}, {99, 0}, {109, 0}, {150, 0}, {155, 0},
        {0xBFFFFFFF, 0},
        {0xC0000005, 9}, {0xC00000FD, 9}, {0xC0000409, 9}, {0xC0000000, 9}, {0xFFFFFFFF, 9},
    });
}

// --- Passwords on ZAPAKC's command line ---

/// The arguments a C-runtime program gets from `linea`, split by Windows' own parser.
static std::vector<std::string> argumentos_de(const std::string& linea)
{
    std::wstring ancha(linea.begin(), linea.end());   // ASCII only
    int n = 0;
    // Index 0 of the result is the program name, so the options start at 1. The array and its
    // strings are one block owned by the caller.
    LPWSTR* v = CommandLineToArgvW(ancha.c_str(), &n);
    std::vector<std::string> r;
    // A failed split gives a null v and so an empty vector, which the caller's check of the size
    // then reports.
    for (int i = 0; v && i < n; ++i) {
        std::wstring a = v[i];
        r.emplace_back(a.begin(), a.end());
    }
    // One call frees the array together with its strings, which is why they are copied out first.
    LocalFree(v);
    return r;
}

TEST(Clave, CadaCaracterLlegaTalCualAZapakc)
{
    // Passwords that mix quotes, spaces and runs of backslashes, both in the middle and at the
    // end, where the closing quote follows them.
    std::vector<std::string> claves = {"clave\\", "x\"y", "\"", "\\", "\\\\", "\\\"", "a\\\"b\\", "x y", " ", "a\\b",
                                       "\"\"", "fin\\\\\\", "\\\"\\\"", "-a b\"c"};
    std::string todos;
    for (char c = ' '; c <= '~'; ++c) {
        claves.push_back(std::string(1, c));
        claves.push_back(std::string("a") + c + "b");
        todos += c;
    }
    claves.push_back(todos);
    for (const traductor* t : {&ZAPAK, &UNZAPAK}) {
        for (const std::string& clave : claves) {
            // Must be a named variable: corre receives a pointer into it, which has to stay valid
            // during the run.
            const std::string opcion = "-s" + clave;
            ASSERT_EQ(0, corre(*t, {opcion.c_str(), "a.zip"})) << clave;
            const std::vector<std::string> leidos = argumentos_de(linea_lanzada);
            // The four are zapakc, the mode, the password and the archive. This is an ASSERT
            // because the next lines index 2 and 3.
            ASSERT_EQ(4u, leidos.size()) << linea_lanzada;
            EXPECT_EQ("-PASSWORD=" + clave, leidos[2]) << linea_lanzada;
            EXPECT_EQ("a.zip", leidos[3]) << linea_lanzada;
        }
    }
}

// --- Failed launches ---

TEST(Lanzamiento, CausaYCodigoSegunElErrorDelSistema)
{
    const std::string no_encontrado = "ZAPAK: Error finding ZAPAKC.EXE, make sure it is in the current directory\n";
    const std::string larga = "ZAPAK: Error Argument list too long\n";
    const std::string memoria = "ZAPAK: Insufficient memory to launch ZAPAKC.EXE\n";
    // The last row has an empty cause: for those errors the banner is followed directly by the
    // failed command.
    struct { unsigned long error; std::string causa; int codigo; } casos[] = {
        {2, no_encontrado, -1}, {3, no_encontrado, -1}, {15, no_encontrado, -1}, {18, no_encontrado, -1},
        {53, no_encontrado, -1}, {67, no_encontrado, -1}, {161, no_encontrado, -1}, {206, no_encontrado, -1},
        {10, larga, -1},
        {7, memoria, 4}, {8, memoria, 4}, {9, memoria, 4}, {1816, memoria, 4},
        {5, "", -1}, {193, "", -1}, {87, "", -1},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(c.codigo, corre(ZAPAK, {"a.zip", "-P"}, c.error)) << c.error;
        // The listing puts a space after each word, the last one included, so there is one before
        // the line break. The line given to lanza has no such space.
        EXPECT_EQ(BANNER_ZAPAK + c.causa + "The following command could not be executed:\nzapakc -ADD a.zip -PATH=SPECIFY \n",
                  salida) << c.error;
    }
}

TEST(Lanzamiento, ElListadoDeLoQueNoArrancoNoMuestraLaClave)
{
    // The words of a failed launch are shown on the console; the archive's password is not.
    for (const auto* t : {&ZAPAK, &UNZAPAK}) {
        // The quote inside the password makes its form on the command line differ from what was
        // typed, so hiding it cannot rely on finding the typed text. Error 5 is used because it
        // adds no cause line.
        corre(*t, {"-sS3creta\"X", "a.zip"}, 5);
        EXPECT_EQ(std::string::npos, salida.find("S3creta")) << salida;
        // The password has nine characters and the mask eight, so the mask does not give away its
        // length.
        EXPECT_NE(std::string::npos, salida.find(" -PASSWORD=******** a.zip \n")) << salida;
        corre(*t, {"-s", "a.zip"}, 5);   // asked for by ZAPAKC: nothing to hide
        EXPECT_NE(std::string::npos, salida.find(" -PASSWORD a.zip \n")) << salida;
    }
}

// The cause line starts with the name of the program that was run, and the listed command shows
// its own default mode, -EXTRACT.
TEST(Lanzamiento, UnzapakConSuPropioNombre)
{
    EXPECT_EQ(-1, corre(UNZAPAK, {"a.zip"}, 2));
    EXPECT_EQ(BANNER_UNZAPAK + "UNZAPAK: Error finding ZAPAKC.EXE, make sure it is in the current directory\n"
                               "The following command could not be executed:\nzapakc -EXTRACT a.zip \n",
              salida);
    EXPECT_EQ(4, corre(UNZAPAK, {"a.zip"}, 1816));
    EXPECT_NE(std::string::npos, salida.find("UNZAPAK: Insufficient memory to launch ZAPAKC.EXE\n"));
}

// An exception from the launcher must be caught inside corre_traductor and end like a system error
// of the memory group: same text, same code 4.
TEST(Lanzamiento, MemoriaAgotadaAlPrepararlo)
{
    salida.clear();
    // corre would switch this off again, so the run is made by hand, and salida has to be cleared
    // by hand too.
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
    // Indexed by the digit the user types: screen "3" is p[3].
    const auto& p = ZAPAK.textos->pantallas;
    const std::string cierre = ZAPAK.textos->cierre;
    // "1" repeats the banner; other screens come without it; a function key (two codes: Alt+M is
    // 0 and then "2") ends help, its second code never read as a screen.
    EXPECT_EQ(0, corre(ZAPAK, {"-h3"}, 0, {'2', '1', '4', 0, '2'}));
    // -h3 opens with the banner and p[3]. The keys 2, 1 and 4 then add p[2], the banner with p[1],
    // and p[4]. The 0 ends help and brings the closing text.
    EXPECT_EQ(BANNER_ZAPAK + p[3] + p[2] + BANNER_ZAPAK + p[1] + p[4] + cierre, salida);
    // All five keys were read: the 2 after the 0 was taken from the keyboard and thrown away, so
    // it cannot reach whatever reads keys next.
    EXPECT_EQ(5u, siguiente_tecla);
    EXPECT_EQ("", linea_lanzada);

    // unzapak has two screens: "3" ends help like any other key.
    const auto& u = UNZAPAK.textos->pantallas;
    // Without a digit help starts at screen 1, and the option letter works in either case. The 1
    // that follows the 3 shows nothing.
    EXPECT_EQ(0, corre(UNZAPAK, {"-H"}, 0, {'2', '3', '1'}));
    EXPECT_EQ(BANNER_UNZAPAK + u[1] + u[2] + UNZAPAK.textos->cierre, salida);
}

TEST(Ayuda, SeMuestraDondeLaAlcanzaElRecorrido)
{
    // An earlier bad option wins; arguments after the help option are never looked at.
    EXPECT_EQ(4, corre(ZAPAK, {"-q", "-h2"}));
    // No keys are given, so the first read returns -1 and help closes after one screen. The -q
    // behind it would otherwise have ended the run with 4.
    EXPECT_EQ(0, corre(ZAPAK, {"-P", "-h2", "-q"}));
    EXPECT_EQ(BANNER_ZAPAK + ZAPAK.textos->pantallas[2] + ZAPAK.textos->cierre, salida);
}

// --- The search of ZAPAKC ---

static std::set<std::string> archivos;
// Paths arranca was asked to start, in order, including those that failed.
static std::vector<std::string> intentos;
static unsigned long resultado_arranque;

// Compares names exactly, unlike the Windows file system, so a test has to spell a path just as
// the search builds it.
static bool existe(const std::string& ruta) { return archivos.count(ruta) > 0; }
static unsigned long arranca(const std::string& programa, const std::string&, unsigned long* codigo)
{
    intentos.push_back(programa);
    *codigo = 7;
    return resultado_arranque;
}

// Runs one search in which only the files in `hay` exist and every start returns `arranque`. The
// result is the system error of the search, 0 when a candidate started.
static unsigned long busca(std::set<std::string> hay, const char* path, unsigned long arranque = 0)
{
    archivos = std::move(hay);
    intentos.clear();
    resultado_arranque = arranque;
    unsigned long codigo = 0;
    return busca_y_lanza("zapakc -ADD a.zip", path, existe, arranca, &codigo);
}

// The empty first entry is the current directory. Quotes are removed but protect a semicolon
// inside them, so "C:\a;b" stays one directory. A final backslash is added where it is missing, as
// for e, and not doubled for C:\d\. Empty entries and "" are skipped.
TEST(Busqueda, DirectoriosDelPath)
{
    EXPECT_EQ((std::vector<std::string>{"", "C:\\a;b\\", "C:\\d\\", "e\\", "C:\\f\\"}),
              directorios_busqueda("\"C:\\a;b\";;C:\\d\\;e;;\"\";C:\\\"f\"\\;"));
    // A missing PATH and an empty one both leave just the current directory.
    EXPECT_EQ(std::vector<std::string>{""}, directorios_busqueda(nullptr));
    EXPECT_EQ(std::vector<std::string>{""}, directorios_busqueda(""));
}

TEST(Busqueda, OrdenDeDirectoriosYTerminaciones)
{
    // The current directory goes first, even when PATH offers the .com ending.
    EXPECT_EQ(0u, busca({"zapakc.exe", "C:\\p\\zapakc.com"}, "C:\\p"));
    EXPECT_EQ(std::vector<std::string>{"zapakc.exe"}, intentos);

    // Inside one directory .com is preferred to the other three endings.
    EXPECT_EQ(0u, busca({"zapakc.cmd", "zapakc.bat", "zapakc.exe", "zapakc.com"}, nullptr));
    EXPECT_EQ(std::vector<std::string>{"zapakc.com"}, intentos);

    // The directory counts more than the ending: a .bat in C:\q is chosen before the .exe in C:\r,
    // as all endings are tried in one directory before the next.
    EXPECT_EQ(0u, busca({"C:\\q\\zapakc.bat", "C:\\r\\zapakc.exe"}, "C:\\p;C:\\q;C:\\r"));
    EXPECT_EQ(std::vector<std::string>{"C:\\q\\zapakc.bat"}, intentos);

    // With no candidate the search itself reports 2, and arranca is never called.
    EXPECT_EQ(2u, busca({}, "C:\\p;C:\\q"));
    EXPECT_TRUE(intentos.empty());
}

TEST(Busqueda, SoloArchivoNoEncontradoPasaAlPath)
{
    // A candidate that exists but cannot start ends the search with its error.
    EXPECT_EQ(5u, busca({"zapakc.exe", "C:\\p\\zapakc.exe"}, "C:\\p", 5));
    // The second file exists too, but an error other than "not found" must not lead to a different
    // ZAPAKC being started.
    EXPECT_EQ(std::vector<std::string>{"zapakc.exe"}, intentos);
    // "Not found" errors move on, and the last one is reported.
    EXPECT_EQ(3u, busca({"zapakc.exe", "C:\\p\\zapakc.exe"}, "C:\\p", 3));
    EXPECT_EQ((std::vector<std::string>{"zapakc.exe", "C:\\p\\zapakc.exe"}), intentos);
}

// A full path of 260 characters no longer fits. Such a directory is not skipped: the search stops
// with 2, although C:\r, the next entry, holds a zapakc.exe.
TEST(Busqueda, DirectorioDemasiadoLargoTerminaLaBusqueda)
{
    const std::string casi(249, 'x');   // 249 + "\\" + "zapakc.com" = 260
    const std::string cabe(248, 'y');
    EXPECT_EQ(2u, busca({"C:\\r\\zapakc.exe"}, (casi + ";C:\\r").c_str()));
    EXPECT_TRUE(intentos.empty());
    // 248 plus the backslash and the ten characters of zapakc.exe make 259, the longest path that
    // is still tried.
    EXPECT_EQ(0u, busca({cabe + "\\zapakc.exe"}, cabe.c_str()));
    EXPECT_EQ(std::vector<std::string>{cabe + "\\zapakc.exe"}, intentos);
}
