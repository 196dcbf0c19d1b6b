// Every GoogleTest program says first that it began, before any test runs product code. CTest
// starts these programs through pruebas/otra_vez.py, which runs a program again once only when it
// ended with 1, wrote nothing on standard output and Wine said on standard error that it could not
// start it. With this line, a program that ends half-way (product code calling exit, say) has
// always written something, and its end is reported instead of run again.
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

/// True when the program was started as one of its own helper processes ("--<name> ..."), whose
/// output belongs to the test that started it.
bool es_ayudante()
{
    return __argc >= 2 && strncmp(__argv[1], "--", 2) == 0 && strncmp(__argv[1], "--gtest", 7) != 0;
}

const bool dicho = [] {
    if (es_ayudante())
        return false;
    fputs("[ inicio ] pruebas\n", stdout);
    fflush(stdout);
    return true;
}();

}   // namespace
