// qvkrnl32 stand-in: the installation's configuration, its journal, the product texts and the
// command-prompt lock.
#include "qvkrnl32.h"
#include <cstdlib>
#include <cstring>
#include <string>
#include "anexa.h"
#include "falla_pedida.h"
#include "config.h"

// Loads the installation's settings, writes its journal, builds version texts from a module's
// version record and switches the current user's command-prompt policy. lee_config and
// cuentainternet each load the configuration again, so nothing is kept between calls. The
// configuration has a relative name and bname builds the journal's path from the current directory
// at each call, so changing that directory changes which files are used. The texts from bname,
// str_version and str_version_long live in static buffers that a later call to the same function
// may overwrite.
static const char ARCHIVO_CONFIG[] = "config.dta";
static const char ARCHIVO_BITACORA[] = "qv.log";
static const char TITULO_PRODUCTO[] = "ZOLMET QV Restaurante";
static const char TXT_SIN_CONFIG[] = "lee_config: no existe %s en %s";
static const char TXT_CONFIG_MALA[] = "lee_config: %s no es valido: %s";
static const char TXT_SIN_VERSION[] = "?";
static const char TXT_VERSION_LARGA[] = "%s (qvkrnl32)";
static const char TXT_VERSION_COMPLETA[] = "%s (qvkrnl32, %s %s)";
// The command-prompt lock: the DisableCMD policy of the current user (2: the prompt is locked,
// batch files still run).
static const char CLAVE_POLITICA[] = "Software\\Policies\\Microsoft\\Windows\\System";
static const char VALOR_POLITICA[] = "DisableCMD";
static const DWORD PROMPT_BLOQUEADO = 2;

/// Copies `texto` into the destination of `ranura` (when set), cut to `largo` - 1 characters.
static void copia_ranura(config_dta* config, int ranura, const std::string& texto, size_t largo)
{
    char* destino = static_cast<char*>(config->ranura[ranura]);
    if (!destino)
        return;
    // One byte is kept for the closing zero: with `largo` 9, a text of 12 characters is cut to 8
    // and the zero goes to index 8. `largo` must be at least 1, because the subtraction is
    // unsigned.
    const size_t n = texto.size() < largo - 1 ? texto.size() : largo - 1;
    memcpy(destino, texto.data(), n);
    destino[n] = '\0';
}

extern "C" int lee_config(config_dta* config)
{
    falla_si_se_pide("lee_config");
    config_instalacion leida;
    std::string error;
    const int resultado = carga_config(ARCHIVO_CONFIG, leida, error);
    // carga_config gives 0 for a missing file, a negative number for an invalid one and a positive
    // one when loaded; these become 0, -1 and 1 here.
    if (resultado == 0) {
        char actual[MAX_PATH] = "";
        GetCurrentDirectoryA(sizeof actual, actual);
        bitacora(TXT_SIN_CONFIG, ARCHIVO_CONFIG, actual);
        return 0;
    }
    if (resultado < 0) {
        bitacora(TXT_CONFIG_MALA, ARCHIVO_CONFIG, error.c_str());
        return -1;
    }
    // With a null `config` the call only tells whether the file exists and is valid.
    if (!config)
        return 1;
    copia_ranura(config, CONFIG_ESTACION, leida.estacion, LARGO_ESTACION);
    copia_ranura(config, CONFIG_RUTA, leida.ruta, LARGO_RUTA);
    copia_ranura(config, CONFIG_DISCO, leida.disco, LARGO_DISCO);
    copia_ranura(config, CONFIG_RESPALDO, leida.respaldo, LARGO_RESPALDO);
    if (config->ranura[CONFIG_REGISTRO])
        *static_cast<registro_config*>(config->ranura[CONFIG_REGISTRO]) = leida.registro;
    // This slot is the address of a char pointer, not a buffer. It receives null when there are no
    // names or the allocation fails; otherwise the block passes to the caller, as nothing here
    // frees it.
    if (config->ranura[CONFIG_TERMINALES]) {
        char* nombres = nullptr;
        if (!leida.terminales.empty()) {
            // One zeroed block holds all the names at a fixed stride, so name 2 starts at 2 *
            // LARGO_TERMINAL. Copying at most LARGO_TERMINAL - 1 characters leaves each name its
            // closing zero.
            nombres = static_cast<char*>(calloc(leida.terminales.size(), LARGO_TERMINAL));
            for (size_t i = 0; nombres && i < leida.terminales.size(); ++i)
                strncpy(nombres + i * LARGO_TERMINAL, leida.terminales[i].c_str(), LARGO_TERMINAL - 1);
        }
        *static_cast<char**>(config->ranura[CONFIG_TERMINALES]) = nombres;
    }
    return 1;
}

extern "C" char* cuentainternet(char* buffer, int largo)
{
    if (!buffer || largo <= 0)
        return buffer;
    // Emptied first, so a missing or invalid configuration leaves an empty string.
    buffer[0] = '\0';
    config_instalacion leida;
    std::string error;
    if (carga_config(ARCHIVO_CONFIG, leida, error) > 0)
        snprintf(buffer, static_cast<size_t>(largo), "%s", leida.cuenta_internet.c_str());
    return buffer;
}

extern "C" const char* bname(void)
{
    static char ruta[MAX_PATH + 16];
    char actual[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof actual, actual);
    const size_t n = strlen(actual);
    // The root of a drive already ends in a backslash, other directories do not: "C:\" gives
    // "C:\qv.log" and "C:\QV" gives "C:\QV\qv.log".
    snprintf(ruta, sizeof ruta, "%s%s%s", actual, (n && actual[n - 1] == '\\') ? "" : "\\", ARCHIVO_BITACORA);
    return ruta;
}

extern "C" int bitacora(const char* formato, ...)
{
    va_list argumentos;
    va_start(argumentos, formato);
    const int escrita = anexa_formateada(bname(), formato, argumentos);
    va_end(argumentos);
    return escrita;
}

extern "C" const char* ZolmetStr(void)
{
    return TITULO_PRODUCTO;
}

/// The fixed version numbers of `modulo`'s version record; false when it has none.
static bool version_modulo(HMODULE modulo, unsigned partes[4])
{
    char ruta[MAX_PATH] = "";
    // A null `modulo` makes Windows name the executable of the process.
    if (!GetModuleFileNameA(modulo, ruta, sizeof ruta))
        return false;
    DWORD manija = 0;
    const DWORD largo = GetFileVersionInfoSizeA(ruta, &manija);
    if (!largo)
        return false;
    std::string datos(largo, '\0');
    if (!GetFileVersionInfoA(ruta, 0, largo, &datos[0]))
        return false;
    // VerQueryValueA points `info` into `datos`, so the numbers are copied out before that string
    // is destroyed.
    VS_FIXEDFILEINFO* info = nullptr;
    UINT tamano = 0;
    if (!VerQueryValueA(&datos[0], "\\", reinterpret_cast<void**>(&info), &tamano) || !info)
        return false;
    // Each 32-bit half packs two numbers: 0x00020005 gives 2 and 5.
    partes[0] = HIWORD(info->dwFileVersionMS);
    partes[1] = LOWORD(info->dwFileVersionMS);
    partes[2] = HIWORD(info->dwFileVersionLS);
    partes[3] = LOWORD(info->dwFileVersionLS);
    return true;
}

extern "C" const char* str_version(HMODULE modulo)
{
    static char texto[64];
    unsigned p[4];
    if (!version_modulo(modulo, p))
        return TXT_SIN_VERSION;
    if (p[3])
        snprintf(texto, sizeof texto, "%u.%u.%u.%u", p[0], p[1], p[2], p[3]);
    else
        snprintf(texto, sizeof texto, "%u.%u.%u", p[0], p[1], p[2]);
    return texto;
}

/// This library's own module.
static HMODULE modulo_propio()
{
    HMODULE modulo = NULL;
    // The address of this function identifies the module that contains it; the reference count is
    // left alone, so no FreeLibrary is owed.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&modulo_propio), &modulo);
    return modulo;
}

extern "C" const char* str_version_long(int completo)
{
    static char texto[128];
    unsigned p[4] = {};
    char numeros[48] = "?";
    if (version_modulo(modulo_propio(), p))
        snprintf(numeros, sizeof numeros, "%u.%u.%u.%u", p[0], p[1], p[2], p[3]);
    if (completo)
        snprintf(texto, sizeof texto, TXT_VERSION_COMPLETA, numeros, __DATE__, __TIME__);
    else
        snprintf(texto, sizeof texto, TXT_VERSION_LARGA, numeros);
    return texto;
}

extern "C" int block_exes(int bloquear)
{
    if (!bloquear) {
        // Unlocking removes the value instead of writing 0, and a value that is already absent
        // counts as success.
        const LSTATUS r = RegDeleteKeyValueA(HKEY_CURRENT_USER, CLAVE_POLITICA, VALOR_POLITICA);
        return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
    }
    HKEY clave;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, CLAVE_POLITICA, 0, NULL, 0, KEY_SET_VALUE, NULL, &clave, NULL) !=
        ERROR_SUCCESS)
        return 0;
    const LSTATUS r = RegSetValueExA(clave, VALOR_POLITICA, 0, REG_DWORD,
                                     reinterpret_cast<const BYTE*>(&PROMPT_BLOQUEADO), sizeof PROMPT_BLOQUEADO);
    RegCloseKey(clave);
    return r == ERROR_SUCCESS;
}

extern "C" int lee_devolucion(devolucion* registro, FILE* archivo)
{
    if (!registro || !archivo)
        return 0;
    // Read into a local first, so a short read leaves the caller's record untouched.
    devolucion leido;
    if (fread(&leido, sizeof leido, 1, archivo) != 1)
        return 0;
    *registro = leido;
    return 1;
}
