// verwin: prints one comma-separated line describing the Windows version it runs on
// (numbers, release name, service pack, platform, suites, product type, bitness). Exit code 0.
// The manifest declares the supported systems up to Windows 10 so that the version query
// reports the true numbers on 8.1 and later.
#include <cstdio>
#include <windows.h>
#include "linea_version.h"

/// "64" when the system is 64-bit, "32" when not, "?" when it cannot be told.
static const char* bits_sistema()
{
#ifdef _WIN64
    return "64";   // a 64-bit program runs only on a 64-bit system
#else
    typedef BOOL(WINAPI * es_wow64_t)(HANDLE, PBOOL);
    HMODULE kernel = GetModuleHandleA("kernel32");
    es_wow64_t es_wow64 = kernel ? reinterpret_cast<es_wow64_t>(
                                       reinterpret_cast<void*>(GetProcAddress(kernel, "IsWow64Process")))
                                 : nullptr;
    BOOL wow64 = FALSE;
    if (!es_wow64 || !es_wow64(GetCurrentProcess(), &wow64))
        return "?";
    return wow64 ? "64" : "32";
#endif
}

int main()
{
    OSVERSIONINFOEXA v = {};
    v.dwOSVersionInfoSize = sizeof v;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&v));
#pragma GCC diagnostic pop
    fputs(linea_version(v, bits_sistema()).c_str(), stdout);
    return 0;
}
