// Fuzz of the article views: thousands of damaged pairs of "art.dta" and "cost.dta" (random bytes,
// the fixture's files cut at every length, single links of the fixture changed to cycles, to -2,
// to the end of the file and past it, bytes changed at random), each shown by every view in each
// mode. This program compiles vexo with bounds checks on every array and container access and
// with undefined behaviour trapping (MinGW has no address sanitizer), and hands the views each
// file's bytes placed against a page that cannot be read: a read outside a record or outside the
// file ends the test with a crash. Every view must end, read at most one key per record it holds,
// stop a cycle with its one line, and write a catalogue that Mini-XML reads back and that is, byte
// for byte, the one the former writer on a Mini-XML tree gave (catalogo_mxml.h). The bytes are
// given to the walks from memory (the disk of a Wine prefix would make 10,000 inputs take
// minutes); the walks read files on disk through the same functions in the other tests.
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include <mxml.h>
#include "apoyo_vexo.h"
#include "catalogo_mxml.h"
#include "exporta.h"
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

/// The number of rows of a CSV text as RFC 4180 reads it (the header among them) when every row
/// has as many fields as the header and ends with CR LF; -1 otherwise.
static long filas_csv(const std::string& t)
{
    long filas = 0, campos = 1, columnas = -1;
    bool entre_comillas = false;
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (entre_comillas) {
            if (c == '"' && i + 1 < t.size() && t[i + 1] == '"')
                ++i;
            else if (c == '"')
                entre_comillas = false;
        } else if (c == '"') {
            if (i > 0 && t[i - 1] != ',' && t[i - 1] != '\n')
                return -1;   // a quote inside an unquoted field
            entre_comillas = true;
        } else if (c == ',') {
            ++campos;
        } else if (c == '\r') {
            if (i + 1 >= t.size() || t[i + 1] != '\n')
                return -1;
            ++i;
            if (columnas == -1)
                columnas = campos;
            if (campos != columnas)
                return -1;
            ++filas;
            campos = 1;
        } else if (c == '\n') {
            return -1;   // a bare line feed outside quotes
        }
    }
    return entre_comillas || (!t.empty() && t.back() != '\n') ? -1 : filas;
}

/// The export `exporta(escritor&)` of one file written to `salida`: what it says it did; a fatal
/// failure fails the test.
template <typename F>
static resumen_exporta exporta_a(FILE* salida, F&& exporta)
{
    resumen_exporta r;
    try {
        escritor e(salida);
        r = exporta(e);
    } catch (const falla_fatal& f) {
        ADD_FAILURE() << "falla de la exportacion " << f.mensaje << " (" << f.fuente << ", " << f.linea << ")";
    }
    return r;
}

/// One page between two pages that cannot be read. The bytes of an input are placed against one
/// of the fences: reading one byte past their end (or, placed at the start, one before it) crashes.
/// With `paginas`, that many pages between the fences.
struct pagina_cercada {
    size_t pagina = 0;
    size_t capacidad = 0;   ///< bytes between the fences
    unsigned char* base = nullptr;
    explicit pagina_cercada(size_t paginas = 1)
    {
        SYSTEM_INFO si;
        GetSystemInfo(&si);
        pagina = si.dwPageSize;
        capacidad = paginas * pagina;
        base = static_cast<unsigned char*>(
            VirtualAlloc(NULL, capacidad + 2 * pagina, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD antes;
        VirtualProtect(base, pagina, PAGE_NOACCESS, &antes);
        VirtualProtect(base + pagina + capacidad, pagina, PAGE_NOACCESS, &antes);
    }
    ~pagina_cercada() { VirtualFree(base, 0, MEM_RELEASE); }
    pagina_cercada(const pagina_cercada&) = delete;
    pagina_cercada& operator=(const pagina_cercada&) = delete;
    /// Places `s` (at most `capacidad` bytes) against the start or the end of the pages; its first byte.
    const unsigned char* coloca(const std::string& s, bool al_principio)
    {
        unsigned char* datos = al_principio ? base + pagina : base + pagina + capacidad - s.size();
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
    HMODULE modulo = NULL;
    char nombre[MAX_PATH] = "?";
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCSTR>(info->ExceptionRecord->ExceptionAddress), &modulo))
        GetModuleFileNameA(modulo, nombre, sizeof nombre);
    fprintf(stderr, "\nexcepcion %08lX en %p (%s + %p) con la entrada %s\n", info->ExceptionRecord->ExceptionCode,
            info->ExceptionRecord->ExceptionAddress, nombre,
            reinterpret_cast<void*>(static_cast<const char*>(info->ExceptionRecord->ExceptionAddress) -
                                    reinterpret_cast<const char*>(modulo)),
            entrada_en_curso.c_str());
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
            } catch (const falla_fatal& f) {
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
        vista([&] { recorre([&](archivo_datos& a, archivo_datos& c) { recorre_art_disco(pantalla(), a, c); }); }, true);
        for (int modo = 0; modo < 3; ++modo) {
            const std::string arbol = vista(
                [&] { recorre([&](archivo_datos& a, archivo_datos& c) { recorre_arbol_art(pantalla(), a, c, modo); }); },
                true);
            const size_t ciclos = cuenta(arbol, "Enlaces en ciclo en art.dta");
            ASSERT_LE(ciclos, 1u) << arbol;
            if (ciclos) {
                const std::string linea =
                    "Enlaces en ciclo en art.dta: recorrido detenido tras " + std::to_string(registros) + " nodos\n";
                ASSERT_EQ(arbol.substr(arbol.size() - std::min(arbol.size(), linea.size())), linea) << arbol;
            }
        }
        // The export: one row per whole record, every row as wide as the header.
        vacia();
        resumen_exporta r;
        recorre([&](archivo_datos& a, archivo_datos& c) {
            archivo_datos rela;
            r = exporta_a(salida, [&](escritor& x) { return exporta_art(x, a, c, rela); });
        });
        const std::string csv = texto();
        ASSERT_EQ(r.registros, registros);
        ASSERT_EQ(filas_csv(csv), registros + 1) << csv;
        ASSERT_EQ(r.bytes_sobrantes, static_cast<long>(e.art.size() % ART_TAMANO));
        ver_borrados = 1;   // every node the links reach, as /X shows them
        const std::string xml =
            vista([&] { recorre([&](archivo_datos& a, archivo_datos& c) { escribe_catalogo_xml(pantalla(), a, c); }); },
                  false);
        if (registros == 0) {
            ASSERT_EQ(xml, "No hay articulos\n");
            continue;
        }
        ASSERT_EQ(xml.compare(0, 9, "<catalogo"), 0) << xml;
        ASSERT_EQ(xml.substr(xml.size() - 2), "\n\n");
        // Byte for byte the text of the former writer on a Mini-XML tree, with and without the
        // deleted nodes (which leave divisions empty or take their notes away).
        for (short borrados : {1, 0}) {
            ver_borrados = borrados;
            std::string nuevo = xml, antes;
            if (!borrados)
                nuevo = vista(
                    [&] { recorre([&](archivo_datos& a, archivo_datos& c) { escribe_catalogo_xml(pantalla(), a, c); }); },
                    false);
            recorre([&](archivo_datos& a, archivo_datos& c) { antes = catalogo_mxml::texto(a, c); });
            ASSERT_EQ(nuevo, antes) << "ver_borrados " << borrados;
        }
        ver_borrados = 1;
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
                muestra_arbol_art(pantalla(), 0);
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
    std::function<void(escritor&, archivo_datos&, archivo_datos&)> recorre;
    /// The export of the family instead of a view: the rows it wrote, -1 for a view.
    std::function<long(FILE*, archivo_datos&, archivo_datos&)> exporta = nullptr;
};

/// A family's export as a fuzz family: `f` exports the main file (and art.dta).
template <typename F>
static std::function<long(FILE*, archivo_datos&, archivo_datos&)> exportacion_fuzz(F f)
{
    return [f](FILE* s, archivo_datos& p, archivo_datos& a) {
        return exporta_a(s, [&](escritor& e) { return f(e, p, a); }).registros;
    };
}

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
         [](escritor& s, archivo_datos& v, archivo_datos& a) { recorre_cortes_arbol(s, v, a); }},
        {"cortes disco", "CAJA1.ven", VEN_TAMANO, [](escritor& s, archivo_datos& v, archivo_datos& a) { muestra_cortes_disco(s, v, a); }},
        {"ff", "ff.ff", FF_TAMANO, [](escritor& s, archivo_datos& f, archivo_datos& a) { recorre_ff(s, f, a); }},
        {"caja", "1.caw", ITEM_TAMANO, [](escritor& s, archivo_datos& c, archivo_datos& a) { muestra_lista_caja(s, 1, "T", c, a); }},
        {"caja de division", "2.caw", CAW_CABEZA,
         [](escritor& s, archivo_datos& c, archivo_datos& a) { muestra_lista_caja(s, 2, "T", c, a); }},
        {"cajas asignadas", "art.dta", ART_TAMANO,
         [&titulos](escritor& s, archivo_datos& a, archivo_datos&) { recorre_cajas(s, a, titulos); }},
        {"mesas", "mesper.dta", MESA_TAMANO, [](escritor& s, archivo_datos& m, archivo_datos&) { recorre_mesas(s, m); }},
        {"folios", "fol_com.dta", FOLIO_TAMANO, [](escritor& s, archivo_datos& f, archivo_datos&) { recorre_folios(s, f, true); }},
        {"usuarios", "userqv.dta", USU_TAMANO, [](escritor& s, archivo_datos& u, archivo_datos&) { recorre_usuarios(s, u); }},
        {"documento", "TRANS\\E0001.TRN", RENGLON_TAMANO, [](escritor& s, archivo_datos& d, archivo_datos&) { muestra_documento(s, d); }},
        {"inventario fisico", "TRANS\\I0001.TRN", RENGLON_TAMANO,
         [](escritor& s, archivo_datos& d, archivo_datos&) { muestra_documento(s, d); }},
        {"movimiento", "cliente.dta", DEV_TAMANO,
         [](escritor& s, archivo_datos& c, archivo_datos&) {
             bytes_dev r;
             while (lee_siguiente(c, r.data(), r.size(), __LINE__))
                 linea_movimiento(s, r);
         }},
        // The same files exported as CSV.
        {"exporta ventas", "CAJA1.ven", VEN_TAMANO, nullptr,
         exportacion_fuzz([](escritor& e, archivo_datos& v, archivo_datos& a) { return exporta_ventas(e, v, a); })},
        {"exporta ff", "ff.ff", FF_TAMANO, nullptr,
         exportacion_fuzz([](escritor& e, archivo_datos& f, archivo_datos& a) { return exporta_ff(e, f, a); })},
        {"exporta caja", "1.caw", ITEM_TAMANO, nullptr,
         exportacion_fuzz([](escritor& e, archivo_datos& c, archivo_datos& a) { return exporta_caja(e, c, "T,\"", a); })},
        {"exporta caja de division", "2.caw", CAW_CABEZA, nullptr,
         exportacion_fuzz([](escritor& e, archivo_datos& c, archivo_datos& a) { return exporta_caja(e, c, "", a); })},
        {"exporta mesas", "mesper.dta", MESA_TAMANO, nullptr,
         exportacion_fuzz([](escritor& e, archivo_datos& m, archivo_datos&) { return exporta_mesas(e, m); })},
        {"exporta folios", "fol_com.dta", FOLIO_TAMANO, nullptr,
         exportacion_fuzz([](escritor& e, archivo_datos& f, archivo_datos&) { return exporta_folios(e, f); })},
        {"exporta usuarios", "userqv.dta", USU_TAMANO, nullptr,
         exportacion_fuzz([](escritor& e, archivo_datos& u, archivo_datos&) { return exporta_usuarios(e, u); })},
        {"exporta documento", "TRANS\\E0001.TRN", RENGLON_TAMANO, nullptr,
         exportacion_fuzz([](escritor& e, archivo_datos& d, archivo_datos&) { return exporta_documento(e, d); })},
        {"exporta inventario fisico", "TRANS\\I0001.TRN", RENGLON_TAMANO, nullptr,
         exportacion_fuzz([](escritor& e, archivo_datos& d, archivo_datos&) { return exporta_documento(e, d); })},
        {"exporta movimientos", "cliente.dta", DEV_TAMANO, nullptr,
         exportacion_fuzz([](escritor& e, archivo_datos& c, archivo_datos&) { return exporta_movimientos(e, c); })},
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
            if (f.exporta) {
                const long filas = f.exporta(salida, principal_datos, art_datos);
                const std::string t = texto();
                ASSERT_EQ(filas_csv(t), filas + 1) << t;
                ++probadas;
                continue;
            }
            try {
                f.recorre(pantalla(), principal_datos, art_datos);
            } catch (const falla_fatal& e) {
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
    EXPECT_GT(probadas, 20000u);
}

// ------------------------------------------------------------------------------- accounts, inventory, recipes
// The same for the views of the open accounts (both copies), the inventory and the recipes, on the
// fixtures of tests/fixtures/vexo/cuentas.json and recetas.json: every view must end within the
// keys its files can give, without a fatal report, and read nothing outside its files.

/// Every file of one input of those views.
struct entrada_varios {
    std::vector<std::string> archivos;
    const char* clase;
    bool sin_cr = false;   ///< the second bucket table is missing
    short columnas = 3;    ///< field 71: the inventory record is 320 + 308 x columnas bytes
};

/// A 32-bit field of an input: its offset in each of the files named (both copies of a file
/// of the accounts, or one).
struct campo_varios {
    std::vector<size_t> archivos;
    long donde;
};

/// Links written into copies of `base`: each field of `campos` set to each of `valores`.
static void con_enlaces(std::vector<entrada_varios>& v, const entrada_varios& base,
                        const std::vector<campo_varios>& campos, const std::vector<int32_t>& valores)
{
    for (const campo_varios& c : campos)
        for (int32_t valor : valores) {
            entrada_varios e = base;
            e.clase = "enlace cambiado";
            for (size_t archivo : c.archivos)
                pon_i32(e.archivos[archivo], static_cast<size_t>(c.donde), valor);
            v.push_back(e);
        }
}

/// Each file cut at `cortes` lengths, random bytes, and the fixture with a few bytes changed (with
/// a few links set to records at random), up to `total` inputs.
static void con_danos(std::vector<entrada_varios>& v, const entrada_varios& base, std::mt19937& azar, size_t total)
{
    for (size_t a = 0; a < base.archivos.size(); ++a)
        for (size_t n = 0; n <= base.archivos[a].size(); n += 1 + base.archivos[a].size() / 40) {
            entrada_varios e = base;
            e.clase = "archivo cortado";
            e.archivos[a].resize(n);
            v.push_back(e);
        }
    for (int i = 0; i < 300; ++i) {
        entrada_varios e = base;
        e.clase = "al azar";
        for (std::string& f : e.archivos) {
            f.assign(azar() % (f.size() + 200), '\0');
            for (char& c : f)
                c = static_cast<char>(azar() % 4 ? azar() % 8 : azar());   // small numbers make links that read
        }
        v.push_back(e);
    }
    while (v.size() < total) {
        entrada_varios e = base;
        e.clase = "bytes cambiados";
        for (int k = 1 + static_cast<int>(azar() % 8); k > 0; --k) {
            std::string& f = e.archivos[azar() % e.archivos.size()];
            if (!f.empty())
                f[azar() % f.size()] = static_cast<char>(azar());
        }
        e.sin_cr = azar() % 8 == 0;
        e.columnas = static_cast<short>(azar() % 6 ? 3 : azar() % 5);
        v.push_back(e);
    }
}

/// The values a changed link takes: the ends, every record of a file of `largo`-byte records after
/// `cabecera` bytes up to `tamano`, the middle of one, the end of the file and past it.
static std::vector<int32_t> valores_de(size_t cabecera, size_t largo, size_t tamano)
{
    std::vector<int32_t> v = {-2, -1, 0, 1, static_cast<int32_t>(tamano), static_cast<int32_t>(tamano + 1),
                              static_cast<int32_t>(cabecera + largo / 2), 0x7FFFFFFF, INT32_MIN};
    for (size_t d = cabecera; d + largo <= tamano; d += largo)
        v.push_back(static_cast<int32_t>(d));
    return v;
}

/// The views' runs: each file of an input in its own fenced pages; random keys.
class FuzzVarios : public EnVexo {
protected:
    std::vector<std::unique_ptr<pagina_cercada>> zonas;
    std::mt19937 azar{20240611};
    /// The files of `e`, each in its fenced pages, open in memory as `nombres`.
    void abre(const entrada_varios& e, size_t i, std::initializer_list<const char*> nombres, archivo_datos* (&a)[8])
    {
        size_t k = 0;
        for (const char* nombre : nombres) {
            const std::string& f = e.archivos[k];
            while (zonas.size() <= k)
                zonas.push_back(std::make_unique<pagina_cercada>(3));
            ASSERT_LE(f.size(), zonas[k]->capacidad);
            abre_en_memoria(*a[k], nombre, "fuzz", zonas[k]->coloca(f, (i >> k) % 2), static_cast<long>(f.size()));
            ++k;
        }
    }
    /// Runs `vista`, which may read at most `teclas` keys. Fails the test with the input on a
    /// fatal report or a walk that does not end.
    void corre(const std::function<void()>& vista, long teclas)
    {
        g() = guion_vexo();
        // Half the runs only Enter, as the dumps to a file: an Esc would end a walk that loops.
        for (long k = 0; azar() % 2 && k < std::min(teclas, 300L); ++k)   // then Enter
            g().teclas.push_back(azar() % 5 ? 13 : azar() % 2 ? 27 : 'x');
        g().limite_teclas = static_cast<int>(teclas);
        vacia();
        try {
            vista();
        } catch (const falla_fatal& f) {
            ADD_FAILURE() << "falla " << f.mensaje << " (" << f.fuente << ", " << f.linea << ")";
        } catch (const sin_fin&) {
            ADD_FAILURE() << "la vista no termina";
        }
    }
};

TEST_F(FuzzVarios, LaRevisionDeCuentasTerminaDentroDeSusRegistros)
{
    enum { HASH_1, HASH_2, INFO_1, INFO_2, LINEAS_1, LINEAS_2, ART };
    entrada_varios base{{}, "sin cambios"};
    for (const char* f : {"hash_c.cue", "hash_c.cr", "info_c.cue", "info_c.cr", "cuentas.cue", "cuentas.cr", "art.dta"})
        base.archivos.push_back(lee_archivo(fijo("cuentas", f)));
    const size_t info = base.archivos[INFO_1].size(), lineas = base.archivos[LINEAS_1].size();
    std::vector<entrada_varios> todas = {base};
    // Each link in the first copy, in the second, and in both alike.
    std::vector<campo_varios> campos_info, campos_lineas;
    const std::vector<std::vector<size_t>> copias_info = {{INFO_1}, {INFO_2}, {INFO_1, INFO_2}};
    const std::vector<std::vector<size_t>> copias_lineas = {{LINEAS_1}, {LINEAS_2}, {LINEAS_1, LINEAS_2}};
    for (const std::vector<size_t>& copias : copias_info) {
        campos_info.push_back({copias, 0});
        for (size_t r = CUENTAS_CABECERA; r + INFO_TAMANO <= info; r += INFO_TAMANO)
            for (size_t campo : {INFO_CUEN, INFO_SIG, INFO_DIRA})
                campos_info.push_back({copias, static_cast<long>(r + campo)});
    }
    for (const std::vector<size_t>& copias : copias_lineas) {
        campos_lineas.push_back({copias, 0});
        for (size_t r = CUENTAS_CABECERA; r + LINEA_TAMANO <= lineas; r += LINEA_TAMANO)
            for (size_t campo : {LINEA_SIG, LINEA_DIR})
                campos_lineas.push_back({copias, static_cast<long>(r + campo)});
    }
    for (const std::vector<size_t>& copias : {std::vector<size_t>{HASH_1}, {HASH_2}, {HASH_1, HASH_2}})
        for (long cubeta : {0, 12, 233, 234, 999})
            campos_info.push_back({copias, cubeta * static_cast<long>(HASH_ENTRADA)});
    con_enlaces(todas, base, campos_info, valores_de(CUENTAS_CABECERA, INFO_TAMANO, info));
    con_enlaces(todas, base, campos_lineas, valores_de(CUENTAS_CABECERA, LINEA_TAMANO, lineas));
    con_danos(todas, base, azar, todas.size() + 1500);
    for (size_t i = 0; i < todas.size(); ++i) {
        const entrada_varios& e = todas[i];
        entrada_en_curso = std::string(e.clase) + " (cuentas) #" + std::to_string(i);
        SCOPED_TRACE(entrada_en_curso);
        archivos_cuentas c;
        archivo_datos* a[8] = {&c.hash[0], &c.hash[1], &c.info[0], &c.info[1], &c.lineas[0], &c.lineas[1], &c.art};
        abre(e, i, {"hash_c.cue", "hash_c.cr", "info_c.cue", "info_c.cr", "cuentas.cue", "cuentas.cr", "art.dta"}, a);
        if (e.sin_cr)
            c.hash[1].memoria = nullptr;   // as when "hash_c.cr" is missing
        // What the walk can ask: per bucket a key for its heads and, per header it reads (at most
        // as many as the first copy holds), five besides one per line it reads (at most as many
        // as the first copy holds); then a key per free record and one for the counters.
        const long h = registros_en(c.info[0], INFO_TAMANO, CUENTAS_CABECERA);
        const long l = registros_en(c.lineas[0], LINEA_TAMANO, CUENTAS_CABECERA);
        const long teclas = static_cast<long>(HASH_CUBETAS) * (2 + h * (l + 5)) + h + l + 1;
        ver_borrados = static_cast<short>(azar() % 2);
        corre([&] {
            tablas_cubetas t;
            lee_cubetas(pantalla(), c, t);
            recorre_cuentas(pantalla(), c, t);
        }, teclas);
        if (::testing::Test::HasFailure())
            break;   // one input's report is enough
        vacia();
        corre([&] {
            c.info[0].posicion = 0;
            c.lineas[0].posicion = 0;
            recorre_info_disco(pantalla(), c.info[0]);
            recorre_lineas_disco(pantalla(), c.lineas[0]);
        }, h + l + 2);
        if (::testing::Test::HasFailure())
            break;
        // The export of both copies: every row as wide as its header.
        for (int k = 0; k < 2; ++k) {
            for (archivo_datos* a : {&c.hash[k], &c.info[k], &c.lineas[k]})
                a->posicion = 0;
            struct { const char* nombre; std::function<resumen_exporta(escritor&)> exporta; } partes[] = {
                {"hash_c", [&](escritor& x) { return exporta_cubetas(x, c.hash[k], c.info[k]); }},
                {"info_c", [&](escritor& x) { return exporta_info(x, c.info[k], c.lineas[k]); }},
                {"cuentas", [&](escritor& x) { return exporta_lineas(x, c.lineas[k], c.art); }},
            };
            for (auto& p : partes) {
                SCOPED_TRACE(p.nombre);
                if (k == 1 && e.sin_cr && std::string(p.nombre) == "hash_c")
                    continue;   // no second bucket table: nothing to export
                vacia();
                const resumen_exporta r = exporta_a(salida, p.exporta);
                ASSERT_EQ(filas_csv(texto()), r.registros + 1) << texto();
            }
        }
        if (::testing::Test::HasFailure())
            break;
    }
}

TEST_F(FuzzVarios, ElInventarioYLasRecetasTerminanDentroDeSusRegistros)
{
    enum { JNV, ART, COST, RELA };
    entrada_varios base{{}, "sin cambios"};
    for (const char* f : {"CAJA1.jnv", "art.dta", "cost.dta", "rela.dta"})
        base.archivos.push_back(lee_archivo(fijo("recetas", f)));
    std::vector<entrada_varios> todas = {base};
    for (short columnas : {0, 1, 2, 5}) {
        entrada_varios e = base;
        e.columnas = columnas;
        todas.push_back(e);
    }
    const size_t arin = INV_TAMANO_FIJO + 3 * INV_COLUMNA, jnv = base.archivos[JNV].size();
    std::vector<campo_varios> campos_jnv, campos_rela, campos_art;
    for (size_t r = 0; r + arin <= jnv; r += arin)
        for (size_t campo : {INV_HER, INV_HIJ})
            campos_jnv.push_back({{JNV}, static_cast<long>(r + campo)});
    for (size_t r = 0; r + RELA_TAMANO <= base.archivos[RELA].size(); r += RELA_TAMANO)
        for (size_t campo : {RELA_DIR, RELA_SIG})
            campos_rela.push_back({{RELA}, static_cast<long>(r + campo)});
    for (size_t r = 0; r + COST_TAMANO <= base.archivos[COST].size(); r += COST_TAMANO)
        campos_rela.push_back({{COST}, static_cast<long>(r + COST_RECETA)});
    for (size_t r = 0; r + ART_TAMANO <= base.archivos[ART].size(); r += ART_TAMANO)
        campos_art.push_back({{ART}, static_cast<long>(r + ART_HIJ)});
    con_enlaces(todas, base, campos_jnv, valores_de(0, arin, jnv));
    std::vector<int32_t> valores_rela = valores_de(0, RELA_TAMANO, base.archivos[RELA].size());
    for (int32_t d : valores_de(0, arin, jnv))
        valores_rela.push_back(d);
    con_enlaces(todas, base, campos_rela, valores_rela);
    con_enlaces(todas, base, campos_art, valores_de(0, COST_TAMANO, base.archivos[COST].size()));
    con_danos(todas, base, azar, todas.size() + 1500);
    for (size_t i = 0; i < todas.size(); ++i) {
        const entrada_varios& e = todas[i];
        entrada_en_curso = std::string(e.clase) + " (inventario) #" + std::to_string(i);
        SCOPED_TRACE(entrada_en_curso);
        config_vexo.campo[CAMPO_TERMINALES] = e.columnas;
        ver_borrados = static_cast<short>(azar() % 2);
        modo_debug = static_cast<int>(azar() % 2);
        archivo_datos jnv_, art, cost, rela;
        archivo_datos* a[8] = {&jnv_, &art, &cost, &rela};
        abre(e, i, {"CAJA1.jnv", "art.dta", "cost.dta", "rela.dta"}, a);
        // A key per record and one more after a version message; per recipe a key per line it
        // reads (at most as many as "rela.dta" holds) and three more.
        const long registros = registros_en(jnv_, static_cast<size_t>(tamano_inventario()));
        corre([&] { recorre_inv_disco(pantalla(), jnv_); }, 2 * registros + 1);
        corre([&] { muestra_arbol_inv(pantalla(), jnv_); }, 2 * registros + 1);
        const long recetas = registros_en(art, ART_TAMANO) * (registros_en(rela, RELA_TAMANO) + 3);
        corre([&] { recorre_recetas(pantalla(), art, cost, rela, jnv_); }, recetas + 1);
        if (::testing::Test::HasFailure())
            break;
        for (archivo_datos* a : {&jnv_, &art, &cost, &rela})
            a->posicion = 0;
        struct { const char* nombre; std::function<resumen_exporta(escritor&)> exporta; long registros; } partes[] = {
            {"jnv", [&](escritor& x) { return exporta_inventario(x, jnv_); }, registros},
            {"rela", [&](escritor& x) { return exporta_rela(x, rela, art, jnv_); }, registros_en(rela, RELA_TAMANO)},
            {"art", [&](escritor& x) { return exporta_art(x, art, cost, rela); }, registros_en(art, ART_TAMANO)},
        };
        for (auto& p : partes) {
            SCOPED_TRACE(p.nombre);
            vacia();
            const resumen_exporta r = exporta_a(salida, p.exporta);
            ASSERT_EQ(r.registros, p.registros);
            ASSERT_EQ(filas_csv(texto()), r.registros + 1) << texto();
        }
    }
}

int main(int argc, char** argv)
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(informa_falla);
    return main_de_pruebas(argc, argv);
}
