// espera: waits until the named file exists (at most 60 s), then exits 0; 1 on time-out.
// With a second name, first creates that file to say it is running. A command that keeps
// running for as long as a test wants.
#include <windows.h>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    if (argc > 2)
        CloseHandle(CreateFileA(argv[2], GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL));
    for (int i = 0; i < 600; ++i) {
        if (GetFileAttributesA(argv[1]) != INVALID_FILE_ATTRIBUTES)
            return 0;
        Sleep(100);
    }
    return 1;
}
