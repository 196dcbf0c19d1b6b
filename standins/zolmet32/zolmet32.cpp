// zolmet32 stand-in: dates, named journals, processes and the maker's settings.
#include "zolmet32.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <shellapi.h>
#include <string>
#include "anexa.h"
#include "fecha_empacada.h"

static const char CLAVE_FABRICANTE[] = "Software\\Zolmet\\QV\\";
static const char VERBO_ELEVAR[] = "runas";

extern "C" int getdate(void)
{
    SYSTEMTIME hoy;
    GetLocalTime(&hoy);
    return empaca_fecha(hoy.wDay, hoy.wMonth, hoy.wYear);
}

extern "C" int gettime(void)
{
    SYSTEMTIME ahora;
    GetLocalTime(&ahora);
    return empaca_hora(ahora.wHour, ahora.wMinute);
}

extern "C" int bitacora_arch(const char* archivo, const char* formato, ...)
{
    if (!archivo || !*archivo)
        return 0;
    va_list argumentos;
    va_start(argumentos, formato);
    const int escrita = anexa_formateada(archivo, formato, argumentos);
    va_end(argumentos);
    return escrita;
}

extern "C" int IsUserAdmin(void)
{
    // Under Wine every process is an administrator: the tests ask for a limited one this way.
    if (getenv("ZOLMET_SIN_ADMIN"))
        return 0;
    SID_IDENTIFIER_AUTHORITY autoridad = SECURITY_NT_AUTHORITY;
    PSID administradores = NULL;
    if (!AllocateAndInitializeSid(&autoridad, 2, SECURITY_BUILTIN_DOMAIN_RID,
                                  DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0, &administradores))
        return 0;
    BOOL miembro = FALSE;
    if (!CheckTokenMembership(NULL, administradores, &miembro))
        miembro = FALSE;
    FreeSid(administradores);
    return miembro ? 1 : 0;
}

/// ShellExecuteEx of `programa` that keeps the process handle; null when refused or failed.
static HANDLE ejecuta(const char* verbo, int mostrar, const char* programa, const char* parametros)
{
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = verbo;
    info.lpFile = programa;
    info.lpParameters = parametros;
    info.nShow = mostrar;
    if (!ShellExecuteExA(&info))
        return NULL;
    return info.hProcess;
}

extern "C" HANDLE RunElevated(const char* programa, const char* parametros)
{
    // Wine asks no one: the tests stand for a user who says No to the elevation prompt this way.
    if (getenv("ZOLMET_ELEVAR_NEGADO"))
        return NULL;
    char propio[MAX_PATH] = "";
    if (!programa || !*programa) {
        GetModuleFileNameA(NULL, propio, sizeof propio);
        programa = propio;
    }
    return ejecuta(VERBO_ELEVAR, SW_SHOWNORMAL, programa, parametros);
}

extern "C" HANDLE RunShell(const char* verbo, int mostrar, const char* programa, const char* parametros)
{
    return ejecuta(verbo, mostrar, programa, parametros);
}

extern "C" char* GetModuleDir(char* buffer, int largo)
{
    if (!buffer || largo <= 0)
        return buffer;
    char ruta[MAX_PATH] = "";
    GetModuleFileNameA(NULL, ruta, sizeof ruta);
    char* barra = strrchr(ruta, '\\');
    if (barra)
        *barra = '\0';
    else
        ruta[0] = '\0';
    snprintf(buffer, static_cast<size_t>(largo), "%s", ruta);
    return buffer;
}

/// Key of the maker's section (the registry compares key names without regard to case).
static std::string clave_seccion(const char* seccion)
{
    return std::string(CLAVE_FABRICANTE) + (seccion ? seccion : "");
}

extern "C" int GetRegInt(const char* seccion, const char* nombre, int omision)
{
    DWORD valor = 0, largo = sizeof valor;
    if (RegGetValueA(HKEY_CURRENT_USER, clave_seccion(seccion).c_str(), nombre, RRF_RT_REG_DWORD,
                     NULL, &valor, &largo) != ERROR_SUCCESS)
        return omision;
    return static_cast<int>(valor);
}

extern "C" int WriteRegInt(const char* seccion, const char* nombre, int valor)
{
    HKEY clave;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, clave_seccion(seccion).c_str(), 0, NULL, 0, KEY_SET_VALUE,
                        NULL, &clave, NULL) != ERROR_SUCCESS)
        return 0;
    const DWORD dato = static_cast<DWORD>(valor);
    const LONG r = RegSetValueExA(clave, nombre, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dato), sizeof dato);
    RegCloseKey(clave);
    return r == ERROR_SUCCESS;
}

extern "C" int GetPPString(const char* seccion, const char* clave, const char* omision, char* buffer,
                           int largo, const char* archivo)
{
    if (!buffer || largo <= 0)
        return 0;
    // A bare name would be looked for in the Windows directory: take it from the current one.
    std::string ruta = archivo ? archivo : "";
    if (ruta.find_first_of("\\/:") == std::string::npos)
        ruta = ".\\" + ruta;
    return static_cast<int>(GetPrivateProfileStringA(seccion, clave, omision ? omision : "", buffer,
                                                     static_cast<DWORD>(largo), ruta.c_str()));
}
