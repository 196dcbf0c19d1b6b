// escritorio: keeps Wine's desktop process alive for a whole test run, holding one hidden window
// until it is killed. Started first with no standard handles of any test, so that the desktop
// process never inherits the pipes of a program under test (which would keep them open and make
// a test wait for the desktop to end).
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    CreateWindowExA(0, "STATIC", "escritorio de pruebas", WS_POPUP, 0, 0, 1, 1, NULL, NULL, NULL, NULL);
    MSG m;
    while (GetMessageA(&m, NULL, 0, 0) > 0)
        DispatchMessageA(&m);
    return 0;
}
