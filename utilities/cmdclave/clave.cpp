// cmdclave: key reading loop.
#include "clave.h"

std::string lee_clave(int (*tecla)(), void (*eco)(const char*))
{
    std::string clave;
    for (;;) {
        const int c = tecla();
        if (c == '\r' || c == -1)
            break;
        // Tested before the length limit, so Backspace still works when the key is full. On an
        // empty key it echoes nothing, which keeps the prompt intact.
        if (c == 8) {
            if (!clave.empty()) {
                clave.pop_back();
                eco("\b \b");
            }
        } else if (clave.size() < LARGO_CLAVE) {
            clave += static_cast<char>(c);
            eco("*");
        }
    }
    return clave;
}
