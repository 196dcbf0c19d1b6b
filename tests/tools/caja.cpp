// caja: shows a Yes/No message box (caption given, default "Verificar") and exits with the
// button chosen (IDYES 6, IDNO 7): the target the tests use to prove winctl and the display work.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR linea, int)
{
    const char* titulo = (linea && *linea) ? linea : "Verificar";
    return MessageBoxA(NULL, "¿ Seguro ?", titulo, MB_YESNO | MB_ICONQUESTION);
}
