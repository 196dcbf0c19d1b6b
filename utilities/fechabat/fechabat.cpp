// fechabat: writes ENVDATE.BAT in the current directory with the parts of the local date and
// time as batch variables, for the batch file that runs it and then calls ENVDATE.BAT.
// Exit code 0 when the file was written, 1 when it could not be created or written.
#include <cstring>
#include <windows.h>
#include "envdate.h"

static const char ARCHIVO[] = "ENVDATE.BAT";
static const char NO_ABRE[] = "No se pudo abrir ENVDATE.BAT\r\n";
static const char NO_ESCRIBE[] = "No se pudo escribir ENVDATE.BAT\r\n";

static void avisa(const char* mensaje)
{
    HANDLE salida = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD escritos;
    if (salida != NULL && salida != INVALID_HANDLE_VALUE)
        WriteFile(salida, mensaje, static_cast<DWORD>(strlen(mensaje)), &escritos, NULL);
}

int main()
{
    SYSTEMTIME hora;
    GetLocalTime(&hora);
    const std::string texto = contenido_envdate(hora);

    HANDLE f = CreateFileA(ARCHIVO, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (f == INVALID_HANDLE_VALUE) {
        avisa(NO_ABRE);
        return 1;
    }
    DWORD escritos = 0;
    BOOL bien = WriteFile(f, texto.data(), static_cast<DWORD>(texto.size()), &escritos, NULL);
    bien = CloseHandle(f) && bien && escritos == texto.size();
    if (!bien) {
        // A half-written ENVDATE.BAT would set wrong variables: leave none behind.
        DeleteFileA(ARCHIVO);
        avisa(NO_ESCRIBE);
        return 1;
    }
    return 0;
}
