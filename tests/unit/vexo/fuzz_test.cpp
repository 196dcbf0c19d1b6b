// Fuzz of the article views: thousands of damaged pairs of "art.dta" and "cost.dta" (random bytes,
// the fixture's files cut at every length, single links of the fixture changed to cycles, to -2,
// to the end of the file and past it, bytes changed at random), each shown by every view in each
// mode. This program compiles vexo with bounds checks on every array and container access and
// with undefined behaviour trapping (MinGW has no address sanitizer), and hands the views each
// file's bytes placed against a page that cannot be read: a read outside a record or outside the
// file ends the test with a crash. Every view must end, read at most one key per record it holds,
// stop a cycle with its one line, and write a catalogue that Mini-XML reads back. The bytes are
// given to the walks from memory (the disk of a Wine prefix would make 10,000 inputs take
// minutes); the walks read files on disk through the same functions in the other tests.
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>
#include <mxml.h>
#include "apoyo_vexo.h"
#include "registros.h"

/// One input: the two files.
struct entrada {
    std::string art, cost;
    const char* clase;
};

/// A 32-bit value written into `datos` at `donde` (little-endian), when it fits.
static void pon_i32(std::string& datos, size_t donde, int32_t valor)
{
    for (size_t i = 0; i < 4 && donde + i < datos.size(); ++i)
        datos[donde + i] = static_cast<char>((static_cast<uint32_t>(valor) >> (8 * i)) & 0xFF);
}

static std::vector<entrada> entradas(std::mt19937& azar)
{
    const std::string art = lee_archivo(fijo("catalogo", "art.dta"));
    const std::string cost = lee_archivo(fijo("catalogo", "cost.dta"));
    std::vector<entrada> v;
    // Cut at every length, record boundaries and the middle of records alike.
    for (size_t n = 0; n <= art.size(); ++n)
        v.push_back({art.substr(0, n), cost, "art.dta cortado"});
    for (size_t n = 0; n <= cost.size(); ++n)
        v.push_back({art, cost.substr(0, n), "cost.dta cortado"});
    // Each link of each node (pad, her, hij) to every node (cycles, shared children), to -2, to
    // the end of the file, past it, to the middle of a record and to the extremes.
    const long registros = static_cast<long>(art.size() / ART_TAMANO);
    std::vector<int32_t> valores = {-2, -64, static_cast<int32_t>(art.size()), static_cast<int32_t>(art.size()) + 64,
                                    static_cast<int32_t>(cost.size()), 1, 63, 65, 74, 0x7FFFFFFF, INT32_MIN, 0x7FFFFFC0};
    for (long r = 0; r < registros; ++r)
        valores.push_back(static_cast<int32_t>(r * ART_TAMANO));
    for (long r = 0; r < registros; ++r)
        for (size_t campo : {ART_PAD, ART_HER, ART_HIJ})
            for (int32_t valor : valores) {
                entrada e{art, cost, "enlace cambiado"};
                pon_i32(e.art, r * ART_TAMANO + campo, valor);
                v.push_back(e);
            }
    // Random bytes, of random sizes.
    for (int i = 0; i < 3000; ++i) {
        entrada e{std::string(azar() % 1200, '\0'), std::string(azar() % 600, '\0'), "al azar"};
        for (char& c : e.art)
            c = static_cast<char>(azar());
        for (char& c : e.cost)
            c = static_cast<char>(azar());
        v.push_back(e);
    }
    // The fixture with a few bytes changed, and a few links set to nodes at random.
    while (v.size() < 10500) {
        entrada e{art, cost, "bytes cambiados"};
        const int cambios = 1 + static_cast<int>(azar() % 6);
        for (int k = 0; k < cambios; ++k) {
            std::string& f = azar() % 4 ? e.art : e.cost;
            f[azar() % f.size()] = static_cast<char>(azar());
        }
        if (azar() % 2)
            pon_i32(e.art, (azar() % registros) * ART_TAMANO + ART_HER + 4 * (azar() % 2),
                    static_cast<int32_t>((azar() % registros) * ART_TAMANO));
        v.push_back(e);
    }
    return v;
}

/// True when every name of `art` (its whole records) is printable ASCII, so that Mini-XML, which
/// reads UTF-8, can read the catalogue back.
static bool nombres_ascii(const std::string& art)
{
    for (size_t r = 0; r + ART_TAMANO <= art.size(); r += ART_TAMANO)
        for (size_t i = 0; i < ART_LARGO_NOMBRE && art[r + i]; ++i)
            if (art[r + i] < 0x20 || art[r + i] > 0x7E)
                return false;
    return true;
}

/// How many times `texto` holds `parte`.
static size_t cuenta(const std::string& texto, const std::string& parte)
{
    size_t n = 0;
    for (size_t p = texto.find(parte); p != std::string::npos; p = texto.find(parte, p + 1))
        ++n;
    return n;
}

/// One page between two pages that cannot be read. The bytes of an input are placed against one
/// of the fences: reading one byte past their end (or, placed at the start, one before it) crashes.
struct pagina_cercada {
    size_t pagina = 0;
    unsigned char* base = nullptr;
    pagina_cercada()
    {
        SYSTEM_INFO si;
        GetSystemInfo(&si);
        pagina = si.dwPageSize;
        base = static_cast<unsigned char*>(VirtualAlloc(NULL, 3 * pagina, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD antes;
        VirtualProtect(base, pagina, PAGE_NOACCESS, &antes);
        VirtualProtect(base + 2 * pagina, pagina, PAGE_NOACCESS, &antes);
    }
    ~pagina_cercada() { VirtualFree(base, 0, MEM_RELEASE); }
    pagina_cercada(const pagina_cercada&) = delete;
    pagina_cercada& operator=(const pagina_cercada&) = delete;
    /// Places `s` (at most a page) against the start or the end of the page; its first byte.
    const unsigned char* coloca(const std::string& s, bool al_principio)
    {
        unsigned char* datos = al_principio ? base + pagina : base + 2 * pagina - s.size();
        memcpy(datos, s.data(), s.size());
        return datos;
    }
};

/// The input being shown, for the report of a crash.
static std::string entrada_en_curso;

/// A read outside its place (a fence page) or a failed bounds check ends the program at once with
/// the input that caused it, rather than waiting for a debugger.
static LONG WINAPI informa_falla(EXCEPTION_POINTERS* info)
{
    fprintf(stderr, "\nexcepcion %08lX en %p con la entrada %s\n", info->ExceptionRecord->ExceptionCode,
            info->ExceptionRecord->ExceptionAddress, entrada_en_curso.c_str());
    fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

class Fuzz : public EnVexo {};

TEST_F(Fuzz, CadaVistaTerminaDentroDeSusRegistros)
{
    std::mt19937 azar(20240307);
    const std::vector<entrada> todas = entradas(azar);
    ASSERT_GE(todas.size(), 10000u);
    pagina_cercada pagina_art, pagina_cost;
    config_vexo.campo[CAMPO_DECIMALES] = 2;
    const int teclas_posibles[] = {13, 13, 13, 'x', 27, 0, 224};
    size_t con_xml_leido = 0;
    for (size_t i = 0; i < todas.size(); ++i) {
        const entrada& e = todas[i];
        entrada_en_curso = std::string(e.clase) + " #" + std::to_string(i);
        SCOPED_TRACE(entrada_en_curso);
        ASSERT_LE(e.art.size(), pagina_art.pagina);
        ASSERT_LE(e.cost.size(), pagina_cost.pagina);
        const unsigned char* art = pagina_art.coloca(e.art, i % 2);
        const unsigned char* cost = pagina_cost.coloca(e.cost, i / 2 % 2);
        const long registros = static_cast<long>(e.art.size() / ART_TAMANO);
        ver_borrados = static_cast<short>(azar() % 2);
        modo_debug = static_cast<int>(azar() % 2);
        auto vista = [&](auto&& correr, bool con_teclas) {
            g() = guion_vexo();
            for (long k = 0; con_teclas && k < registros + 2; ++k) {
                const int t = teclas_posibles[azar() % 7];
                g().teclas.push_back(t);
                if (t == 0 || t == 224)
                    g().teclas.push_back(59 + static_cast<int>(azar() % 20));
            }
            g().limite_teclas = 2 * static_cast<int>(registros) + 2;   // a second code per key at most
            vacia();
            try {
                correr();
            } catch (const falla_vexo& f) {
                ADD_FAILURE() << "falla " << f.mensaje << " (" << f.fuente << ", " << f.linea << ")";
            } catch (const sin_fin&) {
                ADD_FAILURE() << "la vista no termina";
            }
            return texto();
        };
        /// Each walk over the two files, opened anew.
        auto recorre = [&](auto&& paso) {
            archivo_datos a, c;
            abre_en_memoria(a, "art.dta", "fuzz", art, static_cast<long>(e.art.size()));
            abre_en_memoria(c, "cost.dta", "fuzz", cost, static_cast<long>(e.cost.size()));
            paso(a, c);
        };
        vista([&] { recorre([&](archivo_datos& a, archivo_datos& c) { recorre_art_disco(salida, a, c); }); }, true);
        for (int modo = 0; modo < 3; ++modo) {
            const std::string arbol = vista(
                [&] { recorre([&](archivo_datos& a, archivo_datos& c) { recorre_arbol_art(salida, a, c, modo); }); },
                true);
            const size_t ciclos = cuenta(arbol, "Enlaces en ciclo en art.dta");
            ASSERT_LE(ciclos, 1u) << arbol;
            if (ciclos) {
                const std::string linea =
                    "Enlaces en ciclo en art.dta: recorrido detenido tras " + std::to_string(registros) + " nodos\n";
                ASSERT_EQ(arbol.substr(arbol.size() - std::min(arbol.size(), linea.size())), linea) << arbol;
            }
        }
        ver_borrados = 1;   // every node the links reach, as /X shows them
        const std::string xml =
            vista([&] { recorre([&](archivo_datos& a, archivo_datos& c) { escribe_catalogo_xml(salida, a, c); }); },
                  false);
        if (registros == 0) {
            ASSERT_EQ(xml, "No hay articulos\n");
            continue;
        }
        ASSERT_EQ(xml.compare(0, 9, "<catalogo"), 0) << xml;
        ASSERT_EQ(xml.substr(xml.size() - 2), "\n\n");
        if (nombres_ascii(e.art)) {
            mxml_node_t* raiz = mxmlLoadString(nullptr, xml.c_str(), MXML_OPAQUE_CALLBACK);
            ASSERT_NE(raiz, nullptr) << xml;
            long elementos = 0;
            for (mxml_node_t* n = mxmlFindElement(raiz, raiz, nullptr, nullptr, nullptr, MXML_DESCEND); n;
                 n = mxmlFindElement(n, raiz, nullptr, nullptr, nullptr, MXML_DESCEND))
                if (!strcmp(mxmlGetElement(n), "div") || !strcmp(mxmlGetElement(n), "item"))
                    ++elementos;
            mxmlDelete(raiz);
            ASSERT_LE(elementos, registros);
            ++con_xml_leido;
        }
        if (::testing::Test::HasFailure())
            break;   // one input's report is enough
    }
    EXPECT_GT(con_xml_leido, 2000u);
}

TEST_F(Fuzz, UnEnlaceCambiadoSeNombraEnLaVista)
{
    // Every link of the fixture that the walk follows, set to a value that reads no record: the
    // tree names it on its line (deleted nodes shown, so that every link is reached).
    const std::string art = lee_archivo(fijo("catalogo", "art.dta"));
    const std::string cost = lee_archivo(fijo("catalogo", "cost.dta"));
    config_vexo.campo[CAMPO_DECIMALES] = 2;
    ver_borrados = 1;
    int probados = 0;
    for (size_t r = 0; r < art.size() / ART_TAMANO; ++r) {
        bytes_art b;
        memcpy(b.data(), art.data() + r * ART_TAMANO, ART_TAMANO);
        const art_dta a = decodifica_art(b);
        for (size_t campo : {ART_HER, ART_HIJ}) {
            const bool es_costo = campo == ART_HIJ && !es_division(a);
            const int32_t actual = campo == ART_HER ? a.her : a.hij;
            if (actual == -1 && !es_costo)
                continue;   // an end of level: changing it adds a link rather than damaging one
            const long fin = static_cast<long>(es_costo ? cost.size() : art.size());
            for (int32_t valor : {-2, static_cast<int32_t>(fin), static_cast<int32_t>(fin + 1000),
                                  static_cast<int32_t>(es_costo ? COST_TAMANO + 1 : ART_TAMANO + 1)}) {
                SCOPED_TRACE(std::string(a.nombre) + (campo == ART_HER ? " her " : " hij ") + std::to_string(valor));
                std::string cambiado = art;
                pon_i32(cambiado, r * ART_TAMANO + campo, valor);
                escribe_archivo("art.dta", cambiado);
                escribe_archivo("cost.dta", cost);
                vacia();
                muestra_arbol_art(salida, 0);
                const std::string linea = std::string("Enlace no valido a ") + (es_costo ? "cost.dta: " : "art.dta: ") +
                                          std::to_string(valor) + "\n";
                EXPECT_EQ(cuenta(texto(), linea), 1u) << texto();
                ++probados;
            }
        }
    }
    EXPECT_EQ(probados, 4 * (6 + 6 + 3));   // 6 articles' prices, 6 siblings, 3 divisions' children
}

// =============================================================================== sales, keys, folios
// The same for the views of the sales accumulators, paid tables and movements, the keyboard, the
// modifier boxes, the folios, users and transfer documents, on the fixture "ventas": each family's
// file (with art.dta beside it where the view reads it) cut at every length, its links changed,
// random bytes and bytes changed at random. The keys include F1 to F10: the editors open and are
// left with Esc, so nothing is written to the bytes lent to the walks.

/// One family of files: its main file of the fixture, the record it reads, and its walk over the
/// main file and art.dta.
struct familia_fuzz {
    const char* nombre;
    const char* archivo;
    size_t registro;
    std::function<void(FILE*, archivo_datos&, archivo_datos&)> recorre;
};

/// The inputs of one family: the main file, and art.dta (changed too when `con_art`).
static std::vector<std::pair<std::string, std::string>> entradas_familia(std::mt19937& azar, const std::string& base,
                                                                          const std::string& art, size_t registro,
                                                                          bool con_art)
{
    std::vector<std::pair<std::string, std::string>> v;
    for (size_t n = 0; n <= base.size(); ++n)
        v.push_back({base.substr(0, n), art});
    if (con_art)
        for (size_t n = 0; n <= art.size(); n += 7)
            v.push_back({base, art.substr(0, n)});
    // Every 32-bit field of every record to each record's offset and to values that read none.
    const int32_t r = static_cast<int32_t>(registro);
    std::vector<int32_t> valores = {-2, -1, 1, r - 1, r + 1, static_cast<int32_t>(base.size()), 0x7FFFFFFF, INT32_MIN};
    for (size_t k = 0; k * registro < base.size() && k < 16; ++k)
        valores.push_back(static_cast<int32_t>(k * registro));
    for (size_t donde = 0; donde + 4 <= base.size() && donde < 16 * registro; donde += 2)
        if (donde % registro < 40 || registro <= 64)
            for (int32_t valor : valores) {
                std::string e = base;
                pon_i32(e, donde, valor);
                v.push_back({e, art});
            }
    for (int i = 0; i < 300; ++i) {
        std::string e(azar() % (base.size() + 200), '\0');
        for (char& c : e)
            c = static_cast<char>(azar());
        std::string a = art;
        if (con_art && i % 2)
            for (char& c : a)
                c = static_cast<char>(azar());
        v.push_back({e, a});
    }
    for (int i = 0; i < 600; ++i) {
        std::string e = base, a = art;
        for (int k = 0, cambios = 1 + static_cast<int>(azar() % 6); k < cambios; ++k) {
            std::string& f = (con_art && azar() % 4 == 0) || e.empty() ? a : e;
            if (!f.empty())
                f[azar() % f.size()] = static_cast<char>(azar());
        }
        v.push_back({e, a});
    }
    return v;
}

TEST_F(Fuzz, LasVistasDeVentasTeclasYFoliosTerminanDentroDeSusRegistros)
{
    const std::string carpeta = "ventas";
    std::vector<std::string> titulos(1000, "Sin Uso");
    titulos[0] = "Nueva/Ninguna";
    titulos[1] = "Tipo de leche";
    const familia_fuzz familias[] = {
        {"cortes arbol", "CAJA1.ven", VEN_TAMANO,
         [](FILE* s, archivo_datos& v, archivo_datos& a) { recorre_cortes_arbol(s, v, a); }},
        {"cortes disco", "CAJA1.ven", VEN_TAMANO, [](FILE* s, archivo_datos& v, archivo_datos& a) { muestra_cortes_disco(s, v, a); }},
        {"ff", "ff.ff", FF_TAMANO, [](FILE* s, archivo_datos& f, archivo_datos& a) { recorre_ff(s, f, a); }},
        {"caja", "1.caw", ITEM_TAMANO, [](FILE* s, archivo_datos& c, archivo_datos& a) { muestra_lista_caja(s, 1, "T", c, a); }},
        {"caja de division", "2.caw", CAW_CABEZA,
         [](FILE* s, archivo_datos& c, archivo_datos& a) { muestra_lista_caja(s, 2, "T", c, a); }},
        {"cajas asignadas", "art.dta", ART_TAMANO,
         [&titulos](FILE* s, archivo_datos& a, archivo_datos&) { recorre_cajas(s, a, titulos); }},
        {"mesas", "mesper.dta", MESA_TAMANO, [](FILE* s, archivo_datos& m, archivo_datos&) { recorre_mesas(s, m); }},
        {"folios", "fol_com.dta", FOLIO_TAMANO, [](FILE* s, archivo_datos& f, archivo_datos&) { recorre_folios(s, f, true); }},
        {"usuarios", "userqv.dta", USU_TAMANO, [](FILE* s, archivo_datos& u, archivo_datos&) { recorre_usuarios(s, u); }},
        {"documento", "TRANS\\E0001.TRN", RENGLON_TAMANO, [](FILE* s, archivo_datos& d, archivo_datos&) { muestra_documento(s, d); }},
        {"inventario fisico", "TRANS\\I0001.TRN", RENGLON_TAMANO,
         [](FILE* s, archivo_datos& d, archivo_datos&) { muestra_documento(s, d); }},
        {"movimiento", "cliente.dta", DEV_TAMANO,
         [](FILE* s, archivo_datos& c, archivo_datos&) {
             bytes_dev r;
             while (lee_siguiente(c, r.data(), r.size(), __LINE__))
                 linea_movimiento(s, r);
         }},
    };
    std::mt19937 azar(20240615);
    pagina_cercada pagina_principal, pagina_art;
    config_vexo.campo[CAMPO_DECIMALES] = 2;
    const int teclas_posibles[] = {13, 13, 13, 'x', 27, 0, 224};
    const std::string art = lee_archivo(fijo(carpeta, "art.dta"));
    size_t probadas = 0;
    for (const familia_fuzz& f : familias) {
        const std::string base = lee_archivo(fijo(carpeta, f.archivo));
        ASSERT_FALSE(base.empty()) << f.archivo;
        const bool con_art = std::string(f.archivo) != "art.dta";
        const auto todas = entradas_familia(azar, base, art, f.registro, con_art);
        for (size_t i = 0; i < todas.size(); ++i) {
            const std::string& principal = todas[i].first;
            const std::string& segundo = todas[i].second;
            entrada_en_curso = std::string(f.nombre) + " #" + std::to_string(i);
            SCOPED_TRACE(entrada_en_curso);
            ASSERT_LE(principal.size(), pagina_principal.pagina);
            const unsigned char* p = pagina_principal.coloca(principal, i % 2);
            const unsigned char* a = pagina_art.coloca(segundo, i / 2 % 2);
            const long registros = static_cast<long>(principal.size() / std::min<size_t>(f.registro, ART_TAMANO)) + 2;
            ver_borrados = static_cast<short>(azar() % 2);
            modo_debug = static_cast<int>(azar() % 2);
            g() = guion_vexo();   // no lines: every editor is left with Esc
            for (long k = 0; k < registros; ++k) {
                const int t = teclas_posibles[azar() % 7];
                g().teclas.push_back(t);
                if (t == 0 || t == 224)
                    g().teclas.push_back(59 + static_cast<int>(azar() % 20));
            }
            g().limite_teclas = 2 * static_cast<int>(registros) + 2;
            archivo_datos principal_datos, art_datos;
            abre_en_memoria(principal_datos, f.archivo, "fuzz", p, static_cast<long>(principal.size()));
            abre_en_memoria(art_datos, "art.dta", "fuzz", a, static_cast<long>(segundo.size()));
            vacia();
            try {
                f.recorre(salida, principal_datos, art_datos);
            } catch (const falla_vexo& e) {
                ADD_FAILURE() << "falla " << e.mensaje << " (" << e.fuente << ", " << e.linea << ")";
            } catch (const sin_fin&) {
                ADD_FAILURE() << "la vista no termina";
            }
            const std::string t = texto();
            ASSERT_LE(cuenta(t, "Enlaces en ciclo"), 1u) << t;
            EXPECT_EQ(cuenta(t, "Error al escribir"), 0u);
            ++probadas;
            if (::testing::Test::HasFailure())
                return;   // one input's report is enough
        }
    }
    EXPECT_GT(probadas, 10000u);
}

int main(int argc, char** argv)
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(informa_falla);
    return main_de_pruebas(argc, argv);
}
