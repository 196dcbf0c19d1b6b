// TEST FIXTURE: one stand-in for the outside programs that recupera starts, built once per
// program name (QVCORE, stopall, datefix, extrep, resetprinters, RSUPX, paquex, ENVIOX, wrt54gl,
// erx, tail, curl, wget, more, chkdsk, winvnc4). Never shipped.
//
// Every run appends one line "<name> <arguments as typed, trailing blanks dropped>" to the invocation log: the file named
// by the environment variable INVOCACIONES, or "invocaciones.txt" beside the program. The exit
// code is the number in the environment variable CODIGO_<NAME IN CAPITALS>, 0 by default.
// Besides that:
//   QVCORE            keeps a window of class "QvCoreWClass" open until it is closed
//   QVCORE /U         closes the running QVCORE (stopall does the same)
//   tail [-n N|-N]    prints the last N lines (10) of standard input
//   more [file]       copies the file, or standard input, to standard output unchanged
//   extrep, chkdsk    print a short report
//   RSUPX -over NAME  writes NAME, a batch file that notes "RSUPB <arguments>" in the log
//   winvnc4           stays running (at most 10 minutes) until it is ended
//   curl [-s] URL     GET of URL on this machine (http_cliente.h); prints nothing; 7 when no
//                     answer came
//   wget -q -O- URL   GET of URL; prints the answer's body; 8 for an answer other than 2xx, 4
//                     when none came
// An exit code set through CODIGO_<NAME> wins over these.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <windows.h>
#include "anexa.h"
#include "http_cliente.h"

static const char CLASE_QVCORE[] = "QvCoreWClass";
static const char LOG_OMISION[] = "invocaciones.txt";
static const char TXT_EXTREP[] = "Reporte de extensiones (prueba)\n.dta  datos\n.log  texto\n";
static const char TXT_CHKDSK[] = "Revision de disco (prueba): no se encontraron errores.\n";
static const DWORD VIDA_MAXIMA_MS = 10 * 60 * 1000;

/// The command line after the program's own name, as typed.
static const char* argumentos_crudos()
{
    const char* c = GetCommandLineA();
    if (*c == '"') {
        c = strchr(c + 1, '"');
        c = c ? c + 1 : "";
    } else {
        while (*c && *c != ' ' && *c != '\t')
            ++c;
    }
    while (*c == ' ' || *c == '\t')
        ++c;
    return c;
}

/// `texto` without the blanks that the command interpreter leaves before "&", ">" or "|".
static std::string sin_blancos_finales(std::string texto)
{
    while (!texto.empty() && (texto.back() == ' ' || texto.back() == '\t'))
        texto.pop_back();
    return texto;
}

/// Directory of this program with its trailing backslash.
static std::string carpeta_propia()
{
    char ruta[MAX_PATH] = "";
    GetModuleFileNameA(NULL, ruta, sizeof ruta);
    std::string carpeta = ruta;
    return carpeta.substr(0, carpeta.find_last_of('\\') + 1);
}

static std::string ruta_log()
{
    const char* log = getenv("INVOCACIONES");
    return (log && *log) ? log : carpeta_propia() + LOG_OMISION;
}

static std::string minusculas(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return s;
}

static void cierra_qvcore()
{
    HWND w;
    while ((w = FindWindowA(CLASE_QVCORE, NULL)) != NULL) {
        PostMessageA(w, WM_CLOSE, 0, 0);
        for (int i = 0; i < 50 && IsWindow(w); ++i)
            Sleep(100);
        if (IsWindow(w))
            break;
    }
}

static LRESULT CALLBACK proc_qvcore(HWND w, UINT mensaje, WPARAM wp, LPARAM lp)
{
    if (mensaje == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(w, mensaje, wp, lp);
}

static void corre_qvcore()
{
    WNDCLASSA clase = {};
    clase.lpfnWndProc = proc_qvcore;
    clase.hInstance = GetModuleHandleA(NULL);
    clase.lpszClassName = CLASE_QVCORE;
    clase.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassA(&clase);
    HWND w = CreateWindowA(CLASE_QVCORE, "QVCORE", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 300, 200,
                           NULL, NULL, clase.hInstance, NULL);
    ShowWindow(w, SW_SHOWNORMAL);
    MSG m;
    while (GetMessageA(&m, NULL, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

static void tail(int argc, char** argv)
{
    size_t lineas = 10;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "-n") == 0 && i + 1 < argc)
            lineas = strtoul(argv[++i], nullptr, 10);
        else if (argv[i][0] == '-' && isdigit(static_cast<unsigned char>(argv[i][1])))
            lineas = strtoul(argv[i] + 1, nullptr, 10);
    }
    std::deque<std::string> ultimas;
    char bloque[4096];
    std::string linea;
    while (fgets(bloque, sizeof bloque, stdin)) {
        linea += bloque;
        if (!linea.empty() && linea.back() == '\n') {
            ultimas.push_back(linea);
            linea.clear();
            if (ultimas.size() > lineas)
                ultimas.pop_front();
        }
    }
    if (!linea.empty()) {
        ultimas.push_back(linea);
        if (ultimas.size() > lineas)
            ultimas.pop_front();
    }
    for (const std::string& l : ultimas)
        fputs(l.c_str(), stdout);
}

static void more(int argc, char** argv)
{
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    FILE* f = argc > 1 ? fopen(argv[1], "rb") : stdin;
    if (!f)
        return;
    char bloque[4096];
    size_t n;
    while ((n = fread(bloque, 1, sizeof bloque, f)) > 0)
        fwrite(bloque, 1, n, stdout);
    if (f != stdin)
        fclose(f);
}

/// The first argument that is an address (http:// or https://), or null.
static const char* direccion(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (strncmp(argv[i], "http://", 7) == 0 || strncmp(argv[i], "https://", 8) == 0)
            return argv[i];
    return nullptr;
}

/// curl and wget: the GET of their address; `muestra` prints the body. The exit code each gives.
static int pide(int argc, char** argv, bool muestra, int sin_respuesta, int no_2xx)
{
    const char* url = direccion(argc, argv);
    if (!url)
        return 2;
    respuesta_http r;
    if (!pide_http(url, "GET", "", "", r)) {
        fprintf(stderr, "%s\n", r.error.c_str());
        return sin_respuesta;
    }
    if (muestra) {
        _setmode(_fileno(stdout), _O_BINARY);
        fwrite(r.cuerpo.data(), 1, r.cuerpo.size(), stdout);
    }
    return (r.estado >= 200 && r.estado < 300) ? 0 : no_2xx;
}

/// RSUPX -over NAME: writes NAME, the batch file that notes its command line as "RSUPB ...".
static void rsupx(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (minusculas(argv[i]) != "-over")
            continue;
        FILE* f = fopen(argv[i + 1], "wb");
        if (!f)
            return;
        fprintf(f, "@echo off\r\necho RSUPB %%*>>\"%s\"\r\n", ruta_log().c_str());
        fclose(f);
        return;
    }
}

int main(int argc, char** argv)
{
    char ruta[MAX_PATH] = "";
    GetModuleFileNameA(NULL, ruta, sizeof ruta);
    std::string nombre = ruta;
    nombre = nombre.substr(nombre.find_last_of('\\') + 1);
    nombre = nombre.substr(0, nombre.rfind('.'));
    const std::string args = sin_blancos_finales(argumentos_crudos());
    anexa_linea(ruta_log().c_str(), args.empty() ? nombre : nombre + " " + args);

    const std::string programa = minusculas(nombre);
    const bool cerrar = argc > 1 && minusculas(argv[1]) == "/u";
    int resultado = 0;
    if (programa == "qvcore")
        cerrar ? cierra_qvcore() : corre_qvcore();
    else if (programa == "stopall")
        cierra_qvcore();
    else if (programa == "tail")
        tail(argc, argv);
    else if (programa == "more")
        more(argc, argv);
    else if (programa == "extrep")
        fputs(TXT_EXTREP, stdout);
    else if (programa == "chkdsk")
        fputs(TXT_CHKDSK, stdout);
    else if (programa == "rsupx")
        rsupx(argc, argv);
    else if (programa == "winvnc4")
        Sleep(VIDA_MAXIMA_MS);
    else if (programa == "curl")
        resultado = pide(argc, argv, false, 7, 0);
    else if (programa == "wget")
        resultado = pide(argc, argv, true, 4, 8);

    std::string variable = "CODIGO_";
    for (char c : nombre)
        variable += static_cast<char>(toupper(static_cast<unsigned char>(c)));
    const char* codigo = getenv(variable.c_str());
    return codigo ? atoi(codigo) : resultado;
}
