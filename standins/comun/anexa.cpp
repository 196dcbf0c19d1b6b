// Journal lines shared by the stand-in libraries.
#include "anexa.h"
#include <cctype>
#include <cstdio>
#include <vector>

// Builds stamped journal lines and appends them to a file that several processes may share.
// anexa_formateada runs the whole path: it expands the format, takes the local time, stamps the
// text with the program's name and passes it to anexa_linea. That function queues writers on a
// mutex derived from the file's path and tells whether the line was written.
std::string linea_sellada(const SYSTEMTIME& hora, const char* programa, const char* texto)
{
    char sello[64];
    snprintf(sello, sizeof sello, "%02u/%02u/%04u %02u:%02u:%02u ", hora.wDay, hora.wMonth,
             hora.wYear, hora.wHour, hora.wMinute, hora.wSecond);
    return std::string(sello) + programa + ": " + texto;
}

std::string formatea(const char* formato, va_list argumentos)
{
    // The measuring pass uses up its va_list, so it gets a copy and leaves argumentos for the
    // second pass.
    va_list copia;
    va_copy(copia, argumentos);
    const int largo = vsnprintf(nullptr, 0, formato ? formato : "", copia);
    va_end(copia);
    // A null format measures as 0 and leaves here, so the second vsnprintf never receives it.
    if (largo <= 0)
        return std::string();
    std::vector<char> texto(static_cast<size_t>(largo) + 1);
    vsnprintf(texto.data(), texto.size(), formato, argumentos);
    return std::string(texto.data(), static_cast<size_t>(largo));
}

std::string nombre_programa()
{
    char ruta[MAX_PATH] = "";
    GetModuleFileNameA(NULL, ruta, sizeof ruta);
    std::string nombre = ruta;
    const size_t barra = nombre.find_last_of("\\/");
    if (barra != std::string::npos)
        nombre = nombre.substr(barra + 1);
    // Searched after the directory is removed, so a dot in a folder name cannot cut the result.
    const size_t punto = nombre.rfind('.');
    if (punto != std::string::npos)
        nombre = nombre.substr(0, punto);
    return nombre;
}

/// Name of the mutex that guards one file: its full path in capitals, backslashes replaced.
static std::string nombre_mutex(const char* ruta)
{
    char completa[MAX_PATH * 2] = "";
    if (!GetFullPathNameA(ruta, sizeof completa, completa, NULL))
        snprintf(completa, sizeof completa, "%s", ruta);
    std::string nombre = "qvbitacora!";
    // Backslash separates namespaces in mutex names, so it cannot stay; capitals make "c:\a.log"
    // and "C:\A.LOG" share one mutex.
    for (const char* c = completa; *c; ++c)
        nombre += (*c == '\\' || *c == '/') ? '!' : static_cast<char>(toupper(static_cast<unsigned char>(*c)));
    return nombre.substr(0, MAX_PATH - 1);
}

bool anexa_linea(const char* ruta, const std::string& linea)
{
    const std::string texto = linea + "\r\n";
    HANDLE mutex = CreateMutexA(NULL, FALSE, nombre_mutex(ruta).c_str());
    if (mutex)
        WaitForSingleObject(mutex, 5000);
    bool escrito = false;
    for (int intento = 0; intento < 100 && !escrito; ++intento) {
        HANDLE f = CreateFileA(ruta, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                               OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
        if (f == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            // Only a busy file is worth waiting for: up to 100 tries, 50 ms apart. Other open
            // errors end the loop.
            if (error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION)
                break;
            Sleep(50);
            continue;
        }
        SetFilePointer(f, 0, NULL, FILE_END);
        DWORD escritos = 0;
        escrito = WriteFile(f, texto.data(), static_cast<DWORD>(texto.size()), &escritos, NULL) &&
                  escritos == texto.size();
        CloseHandle(f);
    }
    if (mutex) {
        ReleaseMutex(mutex);
        CloseHandle(mutex);
    }
    return escrito;
}

int anexa_formateada(const char* ruta, const char* formato, va_list argumentos)
{
    const std::string texto = formatea(formato, argumentos);
    SYSTEMTIME hora;
    GetLocalTime(&hora);
    return anexa_linea(ruta, linea_sellada(hora, nombre_programa().c_str(), texto.c_str()));
}
