// gardo32 stand-in: fault reports of a console program. A report goes to standard error and one
// line to the fault log "error.log" of the current directory; a fatal one ends the program.
#include "gardo32.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include "anexa.h"

// Reports faults on standard error and in a log file, by two routes. The program calls __werr2__
// itself, directly or through __critfopen, or an unhandled exception reaches filtro_fallas, which
// InitGPFConsole must have installed beforehand. Both routes end in anota_falla, which stamps the
// line with time and program name. Apart from this, detectteamviewer only looks up a registry
// value.
static const char BITACORA_FALLAS[] = "error.log";
static const char TXT_ERROR[] = "\nError: %s (%s, linea %i)\n";
// The TXT_LINEA texts repeat the fields of the screen texts without line breaks, so a report stays
// one line in the log.
static const char TXT_LINEA_ERROR[] = "Error: %s (%s, linea %i)";
static const char TXT_FALLA[] = "\nFalla del programa: excepcion %08lX en %p (%s+0x%lX)\n";
static const char TXT_LINEA_FALLA[] = "Falla: excepcion %08lX en %p (%s+0x%lX)";
static const char TXT_NO_ABRE[] = "No se pudo abrir %s: %s";

/// Appends `texto` to the fault log with the time and the program's name.
static void anota_falla(const char* texto)
{
    SYSTEMTIME hora;
    GetLocalTime(&hora);
    anexa_linea(BITACORA_FALLAS, linea_sellada(hora, nombre_programa().c_str(), texto));
}

// EXCEPTION_EXECUTE_HANDLER makes Windows end the process once the report is written.
static LONG WINAPI filtro_fallas(EXCEPTION_POINTERS* info)
{
    parseexceptioninfo(info);
    return EXCEPTION_EXECUTE_HANDLER;
}

extern "C" void InitGPFConsole(void)
{
    // Without these modes Windows could show an error box and leave an unattended program waiting
    // for a click.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(filtro_fallas);
}

extern "C" void __werr2__(const char* mensaje, const char* fuente, int linea, int fatal)
{
    mensaje = mensaje ? mensaje : "";
    fuente = fuente ? fuente : "";
    // Output printed so far goes out first, so the report follows it when both streams share a
    // console.
    fflush(stdout);
    fprintf(stderr, TXT_ERROR, mensaje, fuente, linea);
    fflush(stderr);
    char texto[1200];
    snprintf(texto, sizeof texto, TXT_LINEA_ERROR, mensaje, fuente, linea);
    anota_falla(texto);
    if (fatal)
        exit(CODIGO_FALLA);
}

// Callers need not test for NULL: a failed open is reported as fatal, and __werr2__ then exits.
extern "C" FILE* __critfopen(const char* nombre, const char* modo, const char* fuente, int linea)
{
    FILE* f = fopen(nombre, modo);
    if (!f) {
        char mensaje[600];
        // errno is turned into text here, before the output calls of __werr2__ can change it.
        snprintf(mensaje, sizeof mensaje, TXT_NO_ABRE, nombre ? nombre : "", strerror(errno));
        __werr2__(mensaje, fuente, linea, 1);
    }
    return f;
}

extern "C" int parseexceptioninfo(EXCEPTION_POINTERS* info)
{
    DWORD codigo = 0;
    void* direccion = nullptr;
    // Without a record the report is still written, with code 0, module "?" and offset 0.
    if (info && info->ExceptionRecord) {
        codigo = info->ExceptionRecord->ExceptionCode;
        direccion = info->ExceptionRecord->ExceptionAddress;
    }
    char modulo[MAX_PATH] = "?";
    HMODULE base = NULL;
    // The first flag makes the call take an address inside a module instead of a name; the second
    // leaves the module's reference count alone, so nothing has to be released.
    if (direccion && GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                            GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                        static_cast<LPCSTR>(direccion), &base)) {
        char ruta[MAX_PATH] = "";
        GetModuleFileNameA(base, ruta, sizeof ruta);
        const char* barra = strrchr(ruta, '\\');
        snprintf(modulo, sizeof modulo, "%s", barra ? barra + 1 : ruta);
    }
    // The offset stays the same wherever the module is loaded: address 0x401234 in a module at
    // 0x400000 gives 0x1234.
    const unsigned long desplazamiento =
        base ? static_cast<unsigned long>(static_cast<char*>(direccion) - reinterpret_cast<char*>(base)) : 0;
    fflush(stdout);
    fprintf(stderr, TXT_FALLA, codigo, direccion, modulo, desplazamiento);
    fflush(stderr);
    char texto[600];
    snprintf(texto, sizeof texto, TXT_LINEA_FALLA, codigo, direccion, modulo, desplazamiento);
    anota_falla(texto);
    return 0;
}

/// Non-zero DWORD "QuickConnect" under Software\TeamViewer of `raiz`.
static bool quickconnect_en(HKEY raiz)
{
    DWORD valor = 0, largo = sizeof valor, tipo = 0;
    // A missing value, or one of another type than DWORD, counts as not set.
    if (RegGetValueA(raiz, "Software\\TeamViewer", "QuickConnect", RRF_RT_REG_DWORD, &tipo, &valor,
                     &largo) != ERROR_SUCCESS)
        return false;
    return valor != 0;
}

extern "C" int detectteamviewer(void)
{
    return quickconnect_en(HKEY_CURRENT_USER) || quickconnect_en(HKEY_LOCAL_MACHINE);
}
