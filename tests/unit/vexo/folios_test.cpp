// vexo's folio, user and transfer-document views in one process, on the installation maker's
// fixture "ventas": the eight folio files with F1 writing one counter in its place, the users of
// userqv.dta, and the documents of TRANS picked through a scripted chooser.
//
// The fixture's folios: fol.dta 5, 7; fol_tot.dta 40, 41; fol_fac.dta 9; fol_com.dta 1, 2, 3;
// the other four 1. Its users: 1 GERENTE, 2 BAJA (flags 9), 3 MESERO (flags 2), 4 ANTERIOR
// (flags 1). Its documents: E0001 (type 0, 07/03/2024 14:30, one line), I0001 (type 16),
// X0025 (type 25), N0003 (type -3) and C0000 (type 2, a line count of 0 and three lines).
#include <string>
#include <vector>
#include "apoyo_ventas.h"
#include "registros.h"

static const char FOLIOS[] =
    "\n\nDesplegando folios \n\n"
    "Archivo fol.dta         : 5\n7\n"
    "Archivo fol_cor.dta     : 1\n"
    "Archivo fol_ini.dta     : 1\n"
    "Archivo fol_inip.dta    : 1\n"
    "Archivo fol_not.dta     : 1\n"
    "Archivo fol_tot.dta     : 40\n41\n"
    "Archivo fol_fac.dta     : 9\n"
    "Archivo fol_com.dta     : \n\t\t[1] 1\n\t\t[2] 2\n\t\t[3] 3\n";

/// Keys before fol_com.dta's first counter: one per counter of the seven plain files.
enum { TECLAS_ANTES_DE_COM = 9 };

static std::deque<int> teclas_hasta(int antes, std::deque<int> k)
{
    std::deque<int> t(static_cast<size_t>(antes), 13);
    t.insert(t.end(), k.begin(), k.end());
    return t;
}

class Folios : public EnVentas {};

// ------------------------------------------------------------------------------- folios

TEST_F(Folios, LosOchoArchivos)
{
    muestra_folios(pantalla());
    EXPECT_EQ(texto(), FOLIOS);
    EXPECT_EQ(g().teclas_leidas, 12);
}

TEST_F(Folios, F1EnElSegundoContadorLoEscribeEnSuLugar)
{
    struct caso { const char* respuesta; int32_t valor; };
    for (const caso& c : {caso{"120", 120}, caso{"", 0}, caso{" -5 ", -5}}) {
        SCOPED_TRACE(c.respuesta);
        copia_instalacion("ventas");
        const std::string antes = lee_archivo("fol_com.dta");
        g() = guion_vexo();
        g().teclas = teclas_hasta(TECLAS_ANTES_DE_COM + 1, {0, 59});   // F1 on [2]
        g().lineas = {c.respuesta};
        vacia();
        muestra_folios(pantalla());
        EXPECT_EQ(lee_archivo("fol_com.dta"), con_bytes(antes, 4, c.valor, 4));
        // The third counter follows the prompt of lee_string (noted by the script).
        EXPECT_NE(texto().find("\t\t[2] 2\n\t\t[3] 3\n"), std::string::npos) << texto();
        EXPECT_EQ(std::count(g().hechos.begin(), g().hechos.end(), "linea Nuevo folio: "), 1);
    }
}

TEST_F(Folios, SoloF1EditaYEscTerminaSoloSuArchivo)
{
    const std::string antes = lee_archivo("fol.dta");
    // F2 on fol.dta's first counter edits nothing; Esc in fol_tot.dta skips its second counter
    // but fol_fac.dta and fol_com.dta are still shown.
    g().teclas = {0, 60, 13, 13, 13, 13, 13, 27};
    muestra_folios(pantalla());
    std::string esperado = FOLIOS;
    esperado.replace(esperado.find("40\n41\n"), 6, "40\n");
    EXPECT_EQ(texto(), esperado);
    EXPECT_EQ(lee_archivo("fol.dta"), antes);
    EXPECT_TRUE(g().hechos.empty());
}

TEST_F(Folios, UnaRespuestaMalaOCanceladaNoEscribeNada)
{
    const std::string antes = lee_archivo("fol.dta");
    for (const char* respuesta : {"doce", "12abc", "\x1b"}) {
        SCOPED_TRACE(respuesta);
        g() = guion_vexo();
        g().teclas = {0, 59};
        g().lineas = {respuesta};
        vacia();
        muestra_folios(pantalla());
        EXPECT_EQ(lee_archivo("fol.dta"), antes);
        const std::string t = texto();
        if (respuesta[0] == '\x1b')
            EXPECT_NE(t.find("Archivo fol.dta         : 5\nEdicion cancelada: no se escribio nada\n7\n"),
                      std::string::npos) << t;
        else
            EXPECT_NE(t.find(std::string("5\nValor no valido: \"") + respuesta + "\", queda el anterior\n7\n"),
                      std::string::npos) << t;
    }
}

TEST_F(Folios, ArchivosQueFaltanOVacios)
{
    DeleteFileA("fol_cor.dta");
    escribe_archivo("fol_ini.dta", "");
    escribe_archivo("fol_com.dta", "");
    escribe_archivo("fol_fac.dta", std::string("\x09\0\0\0\x0A\0", 6));   // a counter and a half
    muestra_folios(pantalla());
    EXPECT_EQ(texto(),
              "\n\nDesplegando folios \n\n"
              "Archivo fol.dta         : 5\n7\n"
              "Archivo fol_cor.dta     : \t Error al abrir\n"
              "Archivo fol_ini.dta     : \n"   // no counter: the line still ends
              "Archivo fol_inip.dta    : 1\n"
              "Archivo fol_not.dta     : 1\n"
              "Archivo fol_tot.dta     : 40\n41\n"
              "Archivo fol_fac.dta     : 9\n"
              "Archivo fol_com.dta     : \n");
}

TEST_F(Folios, UnFolioQueNoSePuedeEscribirLoDice)
{
    const std::string antes = lee_archivo("fol.dta");
    g().teclas = {0, 59};
    g().lineas = {"99"};
    falla_fatal f;
    {
        archivo_retenido retenido("fol.dta");
        f = falla_de([&] { muestra_folios(pantalla()); });
    }
    EXPECT_EQ(f.mensaje, "Error al escribir");
    EXPECT_STREQ(f.fuente, "_d_fol");
    EXPECT_EQ(lee_archivo("fol.dta"), antes);
}

// ------------------------------------------------------------------------------- users

TEST_F(Folios, LosUsuariosYSusLetras)
{
    struct caso { short borrados; const char* esperado; int teclas; };
    const caso casos[] = {
        {0,
         "\n\nDesplegando usuarios\n\n"
         "[1],PUB=9,PRIV=0,GERENTE (   )\n"
         "[3],PUB=1,PRIV=0,MESERO (  h)\n",
         2},
        {1,
         "\n\nDesplegando usuarios\n\n"
         "[1],PUB=9,PRIV=0,GERENTE (   )\n"
         "[2],PUB=1,PRIV=96,BAJA (BP )\n"
         "[3],PUB=1,PRIV=0,MESERO (  h)\n"
         "[4],PUB=0,PRIV=0,ANTERIOR (B  )\n",
         4},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.borrados);
        vacia();
        g().teclas_leidas = 0;
        ver_borrados = c.borrados;
        muestra_usuarios(pantalla());
        EXPECT_EQ(texto(), c.esperado);
        EXPECT_EQ(g().teclas_leidas, c.teclas);
    }
    escribe_archivo("userqv.dta", lee_archivo("userqv.dta").substr(0, 768 + 100));   // the second cut short
    vacia();
    muestra_usuarios(pantalla());
    EXPECT_EQ(texto(), "\n\nDesplegando usuarios\n\n[1],PUB=9,PRIV=0,GERENTE (   )\n");
    DeleteFileA("userqv.dta");
    vacia();
    muestra_usuarios(pantalla());
    EXPECT_EQ(texto(), "");
}

// ------------------------------------------------------------------------------- documents

static const char E0001[] =
    "TIPO_ENTRADA 1\t[77]\n"
    "07/03/2024 14:30\n"
    "Sucursales: 1 -> 2\n"
    "Subtotal: 600.00\n"
    "Impuesto: 96.00\n"
    "Impuesto esp: 1.50\n"
    "Total: 697.50\n"
    "Desc %: 10.00\n"
    "Desc cant: 60.00\n"
    "[     1]  2.00 KG P$300.00 I%16.00 D$ 5.00\n";

/// The amounts of a header that holds none.
static const std::string IMPORTES_CERO =
    "Subtotal: 0.00\n"
    "Impuesto: 0.00\n"
    "Impuesto esp: 0.00\n"
    "Total: 0.00\n"
    "Desc %: 0.00\n"
    "Desc cant: 0.00\n";

static const std::string I0001 = "TIPO_INVFIS 2\t[0]\n"
                                 "08/03/2024 09:05\n"
                                 "Sucursales: 1 -> 2\n" +
                                 IMPORTES_CERO +
                                 "[     1]  1.50 =  1.00  0.50  0.00  0.00  0.00\n"
                                 "[     2]  5.00 =  3.00  0.00  0.00  0.00  2.00\n";

/// The part of a header after its first line in the documents without date or amounts.
static const std::string SIN_IMPORTES = "01/01/2024 00:00\nSucursales: 1 -> 2\n" + IMPORTES_CERO;

static const char FIN[] = "\n\nFin, presione <ENTER>\n";

static const char LISTA[] = "escoge Escoja documento|C0000.TRN;E0001.TRN;I0001.TRN;N0003.TRN;X0025.TRN;";

TEST_F(Folios, LosDocumentosUnoTrasOtro)
{
    g().escogidos = {"E0001.TRN", "I0001.TRN", "X0025.TRN", "N0003.TRN", "C0000.TRN"};
    g().teclas = {'x', 27, 13};   // the first document waits for Enter itself
    muestra_transacciones(pantalla());
    EXPECT_EQ(texto(), std::string(E0001) + FIN + I0001 + FIN +
                           " 3\t[0]\n" + SIN_IMPORTES + FIN +        // type 25: no label
                           "TIPO_ENTRADA 4\t[0]\n" + SIN_IMPORTES + FIN +   // type -3 counts as 0
                           "TIPO_MERMA 5\t[0]\n" + SIN_IMPORTES +           // 0 lines: the three the file holds
                           "[    10]  1.00 KG P$ 0.00 I% 0.00 D$ 0.00\n"
                           "[    11]  2.00 LT P$ 0.00 I% 0.00 D$ 0.00\n"
                           "[    12]  3.00 PZ P$ 0.00 I% 0.00 D$ 0.00\n" +
                           FIN);
    std::vector<std::string> esperados;
    for (int i = 0; i < 5; ++i) {
        esperados.push_back(LISTA);
        esperados.push_back("sistema cls");
    }
    esperados.push_back(LISTA);   // the last one picks nothing: the view ends
    EXPECT_EQ(g().hechos, esperados);
    EXPECT_EQ(g().teclas_leidas, 3 + 4);
}

TEST_F(Folios, SinDocumentosTerminaEnSeguida)
{
    borra_arbol("TRANS");
    muestra_transacciones(pantalla());
    EXPECT_EQ(texto(), "");
    EXPECT_TRUE(g().hechos.empty());   // no chooser with an empty list
}

TEST_F(Folios, UnDocumentoQueNoAbreVuelveALaLista)
{
    CreateDirectoryA("TRANS\\D.TRN", NULL);   // matches, but is no file
    g().escogidos = {"D.TRN", "E0001.TRN"};
    muestra_transacciones(pantalla());
    EXPECT_EQ(texto(), std::string(E0001) + FIN);
    ASSERT_EQ(g().hechos.size(), 4u);
    EXPECT_EQ(g().hechos[1].rfind("escoge ", 0), 0u);   // the list again, no message, no cls before it
    EXPECT_EQ(g().hechos[2], "sistema cls");
}

TEST_F(Folios, DocumentosCortos)
{
    // A header that announces more lines than the file holds, and a file shorter than a header.
    cambia_bytes("TRANS\\E0001.TRN", TRN_RENGLONES, 3, 2);
    escribe_archivo("TRANS\\N0003.TRN", std::string(100, '\0'));
    g().escogidos = {"E0001.TRN", "N0003.TRN"};
    muestra_transacciones(pantalla());
    EXPECT_EQ(texto(), std::string(E0001) + "Faltan 2 de 3 renglones\n" + FIN +
                           "TRANS\\N0003.TRN: el documento no tiene encabezado completo\n" + FIN);
}

TEST_F(Folios, EscogeDocumentoDaLaRutaCortadaASuTamano)
{
    char ruta[12];
    g().escogidos = {"E0001.TRN"};
    escoge_documento("TRANS\\*.TRN", ruta, sizeof ruta);
    EXPECT_STREQ(ruta, "TRANS\\E0001");   // 11 characters and the terminator
    g().escogidos = {};
    escoge_documento("TRANS\\*.TRN", ruta, sizeof ruta);
    EXPECT_STREQ(ruta, "");
}
