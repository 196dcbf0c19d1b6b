// A scripted console for recupera's in-process tests: the window results, the answers, the
// authorizations, the keys and the numbers come from queues, and everything recupera asked for
// is noted in order, so that a test compares the whole conversation at once.
#pragma once
#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>
#include <windows.h>
#include "apoyo.h"
#include "consola.h"
#include "ventana.h"

/// What the scripted `sale` throws: the program would have ended here with `codigo`.
struct programa_terminado {
    int codigo;
};

struct guion {
    std::deque<int> ventanas;      ///< results of the main window; none left: -1
    std::deque<bool> respuestas;   ///< Yes/No answers; none left: No
    std::deque<bool> permisos;     ///< authorizations; none left: refused
    std::deque<int> teclas;        ///< keys; none left: -1 (end of input)
    std::deque<double> numeros;    ///< numeric entries; none left: -1 (cancelled)
    std::deque<std::string> lineas;   ///< typed lines; none left: cancelled
    std::deque<int> codigos;       ///< exit codes of the commands run, in order; none left: `codigo`
    int codigo = 0;                ///< exit code of every further command run
    /// Done for each command run (its argument, "/c ..."), to leave what the command would.
    std::function<void(const std::string&)> al_correr;
    /// When set, the exit code of each command run (from its argument) instead of `codigos`.
    std::function<int(const std::string&)> codigo_de;
    /// What was asked, in order: "ventana", "confirma <question>", "corre <program>|<argument>",
    /// "sistema <order>", "autoriza <title>", "numero <title>", "tecla", "aviso <text>",
    /// "linea <prompt>", "abre <program>|<parameters>", "oculta", "sale <code>".
    std::vector<std::string> hechos;
    /// Current directory of each command run.
    std::vector<std::string> carpetas;
    /// Lines of "recupera.log" in the current directory when each command ran.
    std::vector<size_t> lineas_diario;
    /// The millisecond clock; a test moves it on (from `al_correr`, for a command that "takes" time).
    unsigned long long reloj = 0;
    /// What recupera asked to run on an interruption of the console (al_interrumpir), or null: a
    /// test calls it to stand for Ctrl+C.
    void (*interrupcion)() = nullptr;
};

inline guion& el_guion()
{
    static guion g;
    return g;
}

inline const plataforma& plataforma_guion()
{
    static const plataforma p = {
        .tecla =
            [] {
                el_guion().hechos.push_back("tecla");
                return saca(el_guion().teclas, -1);
            },
        .confirma =
            [](const char*, const char* pregunta) {
                el_guion().hechos.push_back(std::string("confirma ") + pregunta);
                return saca(el_guion().respuestas, false);
            },
        .aviso =
            [](HWND, const char* texto, const char*, unsigned) {
                el_guion().hechos.push_back(std::string("aviso ") + texto);
                return IDOK;
            },
        .linea =
            [](const char* indicacion, char* buffer, int largo) {
                guion& g = el_guion();
                g.hechos.push_back(std::string("linea ") + indicacion);
                buffer[0] = '\0';
                if (g.lineas.empty())
                    return false;
                snprintf(buffer, static_cast<size_t>(largo), "%s", g.lineas.front().c_str());
                g.lineas.pop_front();
                return true;
            },
        .autoriza =
            [](const char* titulo) {
                el_guion().hechos.push_back(std::string("autoriza ") + titulo);
                return saca(el_guion().permisos, false);
            },
        .numero =
            [](const char* titulo, short, short, short, short, int) {
                el_guion().hechos.push_back(std::string("numero ") + titulo);
                return saca(el_guion().numeros, -1.0);
            },
        .ventana =
            [](estado_menu*) {
                el_guion().hechos.push_back("ventana");
                return saca(el_guion().ventanas, -1);
            },
        .oculta_consola = [] { el_guion().hechos.push_back("oculta"); },
        .corre =
            [](const char* programa, const char* argumento) {
                guion& g = el_guion();
                g.hechos.push_back(std::string("corre ") + programa + "|" + (argumento ? argumento : "(ninguno)"));
                char actual[MAX_PATH] = "";
                GetCurrentDirectoryA(MAX_PATH, actual);
                g.carpetas.push_back(actual);
                const std::string diario = lee_archivo("recupera.log");
                g.lineas_diario.push_back(static_cast<size_t>(std::count(diario.begin(), diario.end(), '\n')));
                if (g.al_correr && argumento)
                    g.al_correr(argumento);
                if (g.codigo_de)
                    return g.codigo_de(argumento ? argumento : "");
                return saca(g.codigos, g.codigo);
            },
        .sistema =
            [](const char* orden) {
                el_guion().hechos.push_back(std::string("sistema ") + orden);
                return 0;
            },
        .abre =
            [](const char* programa, const char* parametros) {
                el_guion().hechos.push_back(std::string("abre ") + programa + "|" + parametros);
            },
        .sale =
            [](int codigo) {
                el_guion().hechos.push_back("sale " + std::to_string(codigo));
                throw programa_terminado{codigo};
            },
        .al_interrumpir = [](void (*accion)()) { el_guion().interrupcion = accion; },
        .milisegundos = [] { return el_guion().reloj; },
        // The machine's own answers: the restart with administrator rights and the taskbar.
        .eleva = [] { return plataforma_windows.eleva(); },
        .hay_barra_tareas = [] { return plataforma_windows.hay_barra_tareas(); },
    };
    return p;
}

/// The command lines the script's runner was given, without the interpreter ("/c" taken off).
inline std::vector<std::string> comandos_corridos()
{
    std::vector<std::string> c;
    for (const std::string& h : el_guion().hechos)
        if (h.rfind("corre ", 0) == 0)
            c.push_back(h.substr(h.find("|/c ") + 4));
    return c;
}

/// A fresh script in use for the test's duration.
struct con_guion {
    con_guion()
    {
        el_guion() = guion();
        usa_plataforma(&plataforma_guion());
    }
    ~con_guion() { usa_plataforma(nullptr); }
};
