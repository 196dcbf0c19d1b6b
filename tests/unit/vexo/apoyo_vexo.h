// What vexo's in-process tests share: a scripted console (keys, window results, answers,
// authorizations, everything asked noted in order), the installations made by the installation
// maker at build time, a file that stands for standard output, and the journal's lines.
#pragma once
#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>
#include <windows.h>
#include "apoyo.h"
#include "ciclo.h"
#include "comun.h"
#include "datos.h"
#include "editor.h"
#include "estado.h"
#include "plataforma.h"
#include "recorridos.h"
#include "vistas.h"

/// The article tree of the fixture with deleted records, as the dumps give it (no decimals).
/// An expected text of tests/fixtures/vexo/vistas.txt (the end-to-end tests compare with the
/// same file): the text after the line "@@ nombre" up to the next "@@" line. A text that is not
/// there ends the program: no test could mean anything without it.
inline std::string texto_esperado(const char* nombre)
{
    std::string todo;
    if (FILE* f = fopen(TEXTOS_VEXO, "rb")) {
        char b[4096];
        for (size_t n; (n = fread(b, 1, sizeof b, f)) > 0;)
            todo.append(b, n);
        fclose(f);
    }
    const std::string marca = std::string("\n@@ ") + nombre + "\n";
    const size_t inicio = todo.find(marca);
    if (inicio == std::string::npos) {
        fprintf(stderr, "no esta el texto esperado \"%s\" en %s\n", nombre, TEXTOS_VEXO);
        exit(3);
    }
    const size_t desde = inicio + marca.size();
    const size_t hasta = todo.find("\n@@ ", desde - 1);
    return todo.substr(desde, hasta == std::string::npos ? std::string::npos : hasta + 1 - desde);
}

/// The article tree of the fixture with deleted records, as the dumps give it (no decimals).
inline const std::string ARBOL_VOLCADO = texto_esperado("arbol_volcado");

struct guion_vexo {
    std::deque<int> teclas;        ///< key codes as _getch gives them; none left: Enter
    std::deque<int> ventanas;      ///< results of the menu window; none left: -1
    std::deque<bool> respuestas;   ///< Yes/No answers; none left: No
    std::deque<bool> permisos;     ///< authorizations; none left: refused
    /// What was asked, in order: "ventana", "sistema <order>", "confirma <question>|<caption>",
    /// "autoriza". Keys are counted, not noted.
    std::vector<std::string> hechos;
    int teclas_leidas = 0;
    /// More keys than this means a walk that would not end: the read throws.
    int limite_teclas = 100000;
    /// Runs before each key is given, with the number of keys read so far (0 for the first).
    std::function<void(int)> antes_de_tecla;
    /// Lines typed at lee_string, in order; "\x1b" is a line left with Esc; none left: Esc.
    std::deque<std::string> lineas;
    /// Runs before each line is given.
    std::function<void()> antes_de_linea;
    /// Names the chooser picks, in order (a name not offered picks nothing); none left: cancelled.
    std::deque<std::string> escogidos;
};

inline guion_vexo& el_guion_vexo()
{
    static guion_vexo g;
    return g;
}

/// Thrown by the scripted key reader past its limit.
struct sin_fin : std::runtime_error {
    sin_fin() : std::runtime_error("se leyeron mas teclas que las que caben en el recorrido") {}
};

inline const plataforma& plataforma_guion_vexo()
{
    static const plataforma p = {
        .tecla =
            [] {
                guion_vexo& g = el_guion_vexo();
                if (g.antes_de_tecla)
                    g.antes_de_tecla(g.teclas_leidas);
                if (++g.teclas_leidas > g.limite_teclas)
                    throw sin_fin();
                return saca(g.teclas, 13);
            },
        .confirma =
            [](const char* titulo, const char* pregunta) {
                el_guion_vexo().hechos.push_back(std::string("confirma ") + pregunta + "|" + titulo);
                return saca(el_guion_vexo().respuestas, false);
            },
        // lee_string: noted as "linea <prompt>"; the typed line cut to the buffer as the library does.
        .linea =
            [](const char* indicacion, char* buffer, int largo) {
                el_guion_vexo().hechos.push_back(std::string("linea ") + indicacion);
                if (el_guion_vexo().antes_de_linea)
                    el_guion_vexo().antes_de_linea();
                const std::string l = saca(el_guion_vexo().lineas, std::string("\x1b"));
                buffer[0] = '\0';
                if (l == "\x1b")
                    return false;
                snprintf(buffer, static_cast<size_t>(largo), "%s", l.c_str());
                return true;
            },
        .autoriza =
            [](const char*) {
                el_guion_vexo().hechos.push_back("autoriza");
                return saca(el_guion_vexo().permisos, false);
            },
        // caja: noted as "escoge <title>|<the items sorted, each followed by ;>".
        .escoge =
            [](cajadlg* datos) {
                std::vector<std::string> items(datos->textos, datos->textos + datos->cuantos);
                std::vector<std::string> ordenados = items;
                std::sort(ordenados.begin(), ordenados.end());
                std::string hecho = std::string("escoge ") + datos->titulo + "|";
                for (const std::string& i : ordenados)
                    hecho += i + ";";
                el_guion_vexo().hechos.push_back(hecho);
                const std::string elegido = saca(el_guion_vexo().escogidos, std::string());
                for (size_t i = 0; i < items.size(); ++i)
                    if (!elegido.empty() && items[i] == elegido)
                        return static_cast<int>(i);
                return -1;
            },
        .ventana =
            [](estado_menu*) {
                el_guion_vexo().hechos.push_back("ventana");
                return saca(el_guion_vexo().ventanas, -1);
            },
        .sistema =
            [](const char* orden) {
                el_guion_vexo().hechos.push_back(std::string("sistema ") + orden);
                return 0;
            },
    };
    return p;
}

/// Cuts the file `ruta` to `largo` bytes through a handle of its own (as another program would
/// while vexo has it open).
inline void corta_archivo(const char* ruta, long largo)
{
    HANDLE h = CreateFileA(ruta, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
    SetFilePointer(h, largo, NULL, FILE_BEGIN);
    SetEndOfFile(h);
    CloseHandle(h);
}

/// The fixture installation `nombre` (made by the installation maker from
/// tests/fixtures/vexo/<nombre>.json): the path of one of its files.
inline std::string fijo(const std::string& instalacion, const std::string& archivo)
{
    return std::string(FIJOS_VEXO) + "\\" + instalacion + "\\" + archivo;
}

/// Copies the files of fixture installation `instalacion` that vexo reads into the current
/// directory.
inline void copia_fijo(const std::string& instalacion)
{
    for (const char* a : {"art.dta", "cost.dta", "config.dta"})
        escribe_archivo(a, lee_archivo(fijo(instalacion, a)));
}

/// A test in its own current directory, with a fresh script in use and the program state as a
/// start leaves it; `salida` stands for standard output.
class EnVexo : public EnCarpeta {
protected:
    FILE* salida = nullptr;
    long inicio = 0;   ///< where the text of texto() begins in `salida`
    void SetUp() override
    {
        EnCarpeta::SetUp();
        el_guion_vexo() = guion_vexo();
        usa_plataforma(&plataforma_guion_vexo());
        config_vexo = registro_config{};
        sin_espera = 0;
        ver_borrados = 0;
        modo_debug = 0;
        salida = fopen("salida.txt", "w+b");
    }
    void TearDown() override
    {
        if (salida)
            fclose(salida);
        usa_plataforma(nullptr);
        EnCarpeta::TearDown();
    }
    guion_vexo& g() { return el_guion_vexo(); }
    /// An escritor over `salida` for one statement: what a view prints through it reaches
    /// `salida` when the statement ends, or at a key read (`muestra_folios(pantalla());`).
    struct escritor_de_paso {
        escritor e;
        operator escritor&() { return e; }
    };
    escritor_de_paso pantalla() { return escritor_de_paso{escritor(salida)}; }
    /// Everything written to `salida` since the last vacia().
    std::string texto()
    {
        fflush(salida);
        const long fin = ftell(salida);
        std::string t(static_cast<size_t>(fin > inicio ? fin - inicio : 0), '\0');
        fseek(salida, inicio, SEEK_SET);
        t.resize(fread(t.data(), 1, t.size(), salida));
        fseek(salida, 0, SEEK_END);
        return t;
    }
    /// Starts `salida` anew (what was written before is no longer part of texto()).
    void vacia()
    {
        fflush(salida);
        inicio = ftell(salida);
    }
    /// The texts of "vexo.log", one per line, without the stamp and the program's name.
    std::vector<std::string> diario()
    {
        std::vector<std::string> lineas;
        for (const std::string& l : lineas_de("vexo.log")) {
            const size_t texto = l.find(": ");
            lineas.push_back(texto == std::string::npos ? l : l.substr(texto + 2));
        }
        return lineas;
    }
    /// arranca_vexo with these arguments after the program's name.
    int vexo(std::vector<std::string> argumentos)
    {
        argumentos.insert(argumentos.begin(), "vexo");
        std::vector<char*> argv;
        for (std::string& a : argumentos)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        return arranca_vexo(static_cast<int>(argumentos.size()), argv.data(), salida);
    }
};

// ------------------------------------------------------------------------------- accounts, inventory, recipes

/// Copies the files `archivos` of fixture installation `instalacion` into the current directory.
inline void copia_de(const std::string& instalacion, std::initializer_list<const char*> archivos)
{
    for (const char* a : archivos)
        escribe_archivo(a, lee_archivo(fijo(instalacion, a)));
}

/// `ancho` bytes of `valor` written little-endian at `donde` in the file `ruta`.
inline void cambia_bytes(const char* ruta, size_t donde, int64_t valor, size_t ancho)
{
    std::string datos = lee_archivo(ruta);
    for (size_t i = 0; i < ancho; ++i)
        datos[donde + i] = static_cast<char>((static_cast<uint64_t>(valor) >> (8 * i)) & 0xFF);
    escribe_archivo(ruta, datos);
}

/// A double written at `donde` in the file `ruta`.
inline void cambia_double(const char* ruta, size_t donde, double valor)
{
    int64_t v;
    memcpy(&v, &valor, sizeof v);
    cambia_bytes(ruta, donde, v, 8);
}

/// A 32-bit integer of the file `ruta` changed in place.
inline void cambia_i32(const char* ruta, long donde, int32_t valor)
{
    cambia_bytes(ruta, static_cast<size_t>(donde), valor, 4);
}

/// Helper process of the accounts' tests ("--revisa_cuentas"): the consistency walk in the current
/// directory, its text to "salida.txt".
int revisa_cuentas_ayudante(const std::vector<std::string>& argumentos);
