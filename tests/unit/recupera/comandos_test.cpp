// recupera's plain menu commands in one process, each on an installation of its own with both
// databases: what each leaves on the disk and in the databases, what it says and journals, for
// its Yes and its No (or its refused key). What they leave is read back here with plain file
// listings and SQL straight through "crypt", never with recupera's own functions.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <windows.h>
#include "apoyo.h"
#include "borra_arbol.h"
#include "diario_caliente.h"
#include "estado.h"
#include "fixtures_demo.h"
#include "guion.h"
#include "instalacion.h"
#include "menu.h"
#include "recursos.h"
#include "zolmet32.h"

/// Where "Respaldar en C" keeps its copy (the Wine prefix's drive C: during the tests).
static const char MIRVO[] = "C:\\mirvo";
static const char RESPALDO_C[] = "C:\\mirvo\\respaldo";
/// Set for a restarted copy of this program: it writes its arguments there and ends.
static const char REINICIO[] = "RECUPERA_PRUEBA_REINICIO";
static const char PAUSA[] = "Presione cualquier tecla para continuar...\n\n";

/// Every file under `dir`, sorted, one a line as "path=content" (binary files as "path [binario]").
static void lista(const std::string& dir, const std::string& prefijo, std::vector<std::string>& lineas)
{
    recorre_entradas(dir + "\\*", [&](const WIN32_FIND_DATAA& d) {
        const std::string n = d.cFileName;
        if (es_carpeta(d)) {
            lineas.push_back(prefijo + n + "\\");
            lista(dir + "\\" + n, prefijo + n + "\\", lineas);
            return;
        }
        const std::string datos = lee_archivo(dir + "\\" + n);
        const bool texto = datos.size() < 100 && datos.find('\0') == std::string::npos;
        lineas.push_back(prefijo + n + (texto ? "=" + datos : " [binario]"));
    });
}

/// The listing of `dir` without the files `aparte` (their lines begin "name=").
static std::string listado(const std::string& dir, const std::vector<std::string>& aparte = {})
{
    std::vector<std::string> lineas;
    lista(dir, "", lineas);
    lineas.erase(std::remove_if(lineas.begin(), lineas.end(),
                                [&](const std::string& l) {
                                    for (const std::string& a : aparte)
                                        if (l.rfind(a + "=", 0) == 0)
                                            return true;
                                    return false;
                                }),
                 lineas.end());
    std::sort(lineas.begin(), lineas.end(), [](const std::string& a, const std::string& b) {
        return _stricmp(a.c_str(), b.c_str()) < 0;
    });
    std::string r;
    for (const std::string& l : lineas)
        r += l + "\n";
    return r;
}

/// The accounts of a qvcore database: "id mesa pagada" a line ("abierta" when not paid).
static std::string cuentas(const std::string& base)
{
    return sql_crypt(base, "SELECT cu_id || ' ' || cu_mesa || ' ' || ifnull(cu_pagada, 'abierta') FROM cuenta"
                           " ORDER BY cu_id");
}

/// What the commands may change: the installation's files (the journals aside: recupera's is
/// compared on its own, the maker's "qv.log" gets a line for each), its accounts,
/// and the backup on drive C with the accounts of its database copy.
static std::string foto()
{
    std::string r = "instalacion:\n" + listado(".", {"recupera.log", "qv.log"});
    r += "cuentas:\n" + cuentas("_\\qvcore.dta");
    r += "C:\n" + listado(MIRVO);
    const std::string copia = std::string(RESPALDO_C) + "\\qvcore.REC";
    if (existe(copia))
        r += "copia:\n" + cuentas(copia) +
             sql_crypt(copia, "SELECT in_value FROM info WHERE in_name = 'backupOrigen'");
    return r;
}

/// The installation every row starts from: both demo databases, the supplier and customer files
/// that "Borrar proveedores/clientes" takes, and files beside them that it must leave.
static void instalacion()
{
    CreateDirectoryA("_", NULL);
    SetFileAttributesA("_", FILE_ATTRIBUTE_HIDDEN);
    ASSERT_EQ("", sql_crypt("_\\qvcore.dta", (std::string(ESQUEMA_QVCORE) + DEMO_QVCORE).c_str()));
    ASSERT_EQ("", sql_crypt("_\\qvdomi.dta", (std::string(ESQUEMA_QVDOMI) + DEMO_QVDOMI).c_str()));
    escribe_archivo("prov.dta", "proveedores");
    escribe_archivo("proveedor.idx", "indice");
    escribe_archivo("clientes.dta", "clientes");
    escribe_archivo("clie0001.txt", "cliente uno");
    escribe_archivo("restofol.dta", "folios");
    escribe_archivo("art.dta", "articulos");
    escribe_archivo("aprov.txt", "no empieza con prov");
    escribe_archivo("restofol.bak", "otra extension");
    CreateDirectoryA("sub", NULL);
    escribe_archivo("sub\\prov.dta", "en otra carpeta");
}

class Comandos : public EnCarpeta {
protected:
    con_guion guion_en_uso;
    void SetUp() override
    {
        EnCarpeta::SetUp();
        qvcore_cerrado = false;
        set_autorizacion_id(0);
        borra_arbol(MIRVO);
    }
    void TearDown() override
    {
        borra_arbol(MIRVO);
        config_leida = 0;
        EnCarpeta::TearDown();
    }
};

TEST_F(Comandos, CadaUnoDejaLoSuyoYConNoNada)
{
    const std::string pregunta_personas = "confirma \xBF Borrar proveedores/clientes ?";
    const std::string pregunta_respaldo = "confirma \xBF Copiar TODO a RESPALDO en C ?";
    const std::string pregunta_cuentas = "confirma \xBF Borrar Cuentas ?";
    const std::string pregunta_impresiones = "confirma \xBF Borrar todas las impresiones pendiente ?";
    const std::string pregunta_chkdsk = "confirma \xBF CHKDSK /F ?";
    const std::string instalacion_entera =
        "instalacion:\n_\\\n_\\qvcore.dta [binario]\n_\\qvdomi.dta [binario]\naprov.txt=no empieza con prov\n"
        "art.dta=articulos\nclie0001.txt=cliente uno\nclientes.dta=clientes\nprov.dta=proveedores\n"
        "proveedor.idx=indice\nrestofol.bak=otra extension\nrestofol.dta=folios\nsub\\\nsub\\prov.dta=en otra carpeta\n";
    const std::string todas = "cuentas:\n1 M1 2024-03-05 14:02\n2 M4 2024-03-05 15:20\n3 M7 abierta\n4 B2 abierta\n";
    const std::string sin_respaldo = "C:\n";
    // A row: the command, its answers and authorizations, whether an old backup is on drive C
    // first, what it asked and ran (in order), journaled, said, and what it left ("" for: exactly
    // what there was before).
    const struct { const char* nombre; int id; std::vector<bool> respuestas; std::vector<bool> permisos;
                   bool respaldo_viejo; std::vector<std::string> hechos; std::vector<std::string> diario;
                   std::string salida; std::string queda; } casos[] = {
        {"proveedores/clientes, Si", CMD_BORRAR_PERSONAS, {true}, {}, false, {pregunta_personas, "tecla"},
         {"Borrar personas"}, std::string("\n") + PAUSA,
         "instalacion:\n_\\\n_\\qvcore.dta [binario]\n_\\qvdomi.dta [binario]\naprov.txt=no empieza con prov\n"
         "art.dta=articulos\nrestofol.bak=otra extension\nsub\\\nsub\\prov.dta=en otra carpeta\n" +
             todas + sin_respaldo},
        {"proveedores/clientes, No", CMD_BORRAR_PERSONAS, {false}, {}, false, {pregunta_personas}, {}, "", ""},
        {"respaldar en C, Si, sobre un respaldo viejo", CMD_RESPALDAR_C, {true}, {}, true,
         {pregunta_respaldo, "tecla"}, {"Copiar Todo a Respaldo C"}, std::string("\n") + PAUSA,
         instalacion_entera + todas +
             "C:\nrespaldo\\\nrespaldo\\aprov.txt=no empieza con prov\nrespaldo\\art.dta=articulos\n"
             "respaldo\\clie0001.txt=cliente uno\nrespaldo\\clientes.dta=clientes\nrespaldo\\prov.dta=proveedores\n"
             "respaldo\\proveedor.idx=indice\nrespaldo\\qvcore.REC [binario]\nrespaldo\\qvdomi.REC [binario]\n"
             "respaldo\\restofol.bak=otra extension\nrespaldo\\restofol.dta=folios\n"
             "copia:\n1 M1 2024-03-05 14:02\n2 M4 2024-03-05 15:20\n3 M7 abierta\n4 B2 abierta\nrecupera\n"},
        {"respaldar en C, No", CMD_RESPALDAR_C, {false}, {}, true, {pregunta_respaldo}, {}, "", ""},
        {"borrar cuentas, Si: quedan las pagadas", CMD_BORRAR_CUENTAS, {true}, {}, false, {pregunta_cuentas, "tecla"},
         {"Borrar Cuentas"}, std::string("\n") + PAUSA,
         instalacion_entera + "cuentas:\n1 M1 2024-03-05 14:02\n2 M4 2024-03-05 15:20\n" + sin_respaldo},
        {"borrar cuentas, No", CMD_BORRAR_CUENTAS, {false}, {}, false, {pregunta_cuentas}, {}, "", ""},
        {"borrar impresiones, Si", CMD_BORRAR_IMPRESIONES, {true}, {}, false,
         {pregunta_impresiones, "corre resetprinters", "tecla"}, {"reset spooler"}, std::string("\n") + PAUSA, ""},
        {"borrar impresiones, No", CMD_BORRAR_IMPRESIONES, {false}, {}, false, {pregunta_impresiones}, {}, "", ""},
        {"CHKDSK /F, Si", CMD_CHKDSK_F, {true}, {}, false, {pregunta_chkdsk, "corre chkdsk /f", "tecla"},
         {"CHKDSK /F"}, std::string("\n") + PAUSA, ""},
        {"CHKDSK /F, No", CMD_CHKDSK_F, {false}, {}, false, {pregunta_chkdsk}, {}, "", ""},
        {"activar MSDOS con la clave negada", CMD_MSDOS_ACTIVAR, {true}, {false}, false, {"autoriza MSDOS", "tecla"},
         {"Error en clave"}, std::string("Error en clave...\n") + PAUSA, ""},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string dir = carpeta + "\\" + std::to_string(++n);
        CreateDirectoryA(dir.c_str(), NULL);
        SetCurrentDirectoryA(dir.c_str());
        instala_aqui();
        instalacion();
        borra_arbol(MIRVO);
        if (c.respaldo_viejo) {
            CreateDirectoryA(MIRVO, NULL);
            CreateDirectoryA(RESPALDO_C, NULL);
            escribe_archivo(std::string(RESPALDO_C) + "\\viejo.txt", "del respaldo anterior");
            // as the journal copied by an earlier backup is
            SetFileAttributesA((std::string(RESPALDO_C) + "\\viejo.txt").c_str(), FILE_ATTRIBUTE_READONLY);
        }
        WriteRegInt("resto", "TimerDelayNS", 0);
        const std::string antes = foto();
        el_guion() = guion();
        el_guion().respuestas.assign(c.respuestas.begin(), c.respuestas.end());
        el_guion().permisos.assign(c.permisos.begin(), c.permisos.end());
        estado_menu estado = {0, 1, 0};
        const comando* cmd = busca_comando(c.id);
        ASSERT_NE(nullptr, cmd);
        testing::internal::CaptureStdout();
        const bool termina = ejecuta_comando(c.id, cmd->grupo, estado);
        const std::string salida = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(termina);
        std::vector<std::string> hechos;
        for (const std::string& h : el_guion().hechos)
            hechos.push_back(h.rfind("corre ", 0) == 0 ? "corre " + h.substr(h.find("|/c ") + 4) : h);
        EXPECT_EQ(c.hechos, hechos);
        std::vector<std::string> diario;
        for (const std::string& l : lineas_de("recupera.log"))
            diario.push_back(l.substr(std::min<size_t>(15, l.size())));
        EXPECT_EQ(c.diario, diario);
        EXPECT_EQ(c.salida, salida);
        EXPECT_EQ(c.queda.empty() ? antes : c.queda, foto());
        EXPECT_EQ(0, GetRegInt("resto", "TimerDelayNS", -1)) << "the prompt stays locked";
        EXPECT_EQ(0, estado.msdos_activo);
    }
}

// "Elevar" ends the process when it restarts it: it runs in a helper process, in the installation
// args[0], with administrator rights or without them (args[1] "si", "no", or "negado": without
// them, and the restart with rights refused, as a user who says No to the prompt). A copy of this
// program it starts writes its arguments to args[2] and ends. The helper ends with 0 when the
// process ended in "Elevar", otherwise with 3 after writing what was asked and said to args[3].
static int eleva_de(const std::vector<std::string>& args)
{
    SetCurrentDirectoryA(args.at(0).c_str());
    instala_aqui();
    if (args.at(1) != "si") {
        _putenv_s("ZOLMET_SIN_ADMIN", "1");
        SetEnvironmentVariableA("ZOLMET_SIN_ADMIN", "1");
    }
    if (args.at(1) == "negado")
        _putenv_s("ZOLMET_ELEVAR_NEGADO", "1");
    _putenv_s(REINICIO, args.at(2).c_str());
    SetEnvironmentVariableA(REINICIO, args.at(2).c_str());
    con_guion guion_en_uso;
    estado_menu estado = {0, 0, 0};
    ejecuta_comando(CMD_ELEVAR, busca_comando(CMD_ELEVAR)->grupo, estado);
    std::string texto;
    for (const std::string& h : el_guion().hechos)
        texto += h + "\n";
    escribe_archivo(args.at(3), texto);
    return 3;
}

TEST_F(Comandos, ElevarSinDerechosSeReiniciaNegadoLoDiceYConDerechosNoHaceNada)
{
    const std::string dir = carpeta;
    instala_aqui();
    const struct { const char* nombre; const char* derechos; DWORD codigo; const char* reinicio; const char* dice;
    } casos[] = {
        {"sin derechos: otra copia sin argumentos y fin", "no", 0, "argumentos=0\n", nullptr},
        {"con derechos: nada", "si", 3, nullptr, ""},
        {"sin derechos y el reinicio negado: lo dice y sigue", "negado", 3, nullptr,
         "aviso No se pudo correr DORODEVO con derechos de administrador.\n"
         "Continuando ejecucion con derechos limitados.\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string marca = dir + "\\reinicio.txt", dicho = dir + "\\dicho.txt";
        DeleteFileA(marca.c_str());
        DeleteFileA(dicho.c_str());
        ASSERT_EQ(c.codigo, espera_ayudante(lanza_ayudante("eleva", {dir, c.derechos, marca, dicho})));
        if (c.reinicio) {
            ASSERT_TRUE(espera_archivo(marca));
            Sleep(200);   // the copy writes its line and ends
            EXPECT_EQ(c.reinicio, lee_archivo(marca));
        } else {
            EXPECT_FALSE(existe(marca));
            EXPECT_EQ(c.dice, lee_archivo(dicho));   // no question; a message only when refused
        }
        EXPECT_FALSE(existe("recupera.log"));   // nothing journaled
    }
}

int main(int argc, char** argv)
{
    if (const char* marca = getenv(REINICIO)) {   // a copy started by "Elevar"
        escribe_archivo(marca, "argumentos=" + std::to_string(argc - 1) + "\n");
        return 0;
    }
    return main_de_pruebas(argc, argv, {{"eleva", eleva_de}});
}
