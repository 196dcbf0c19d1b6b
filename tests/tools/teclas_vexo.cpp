// teclas_vexo: vexo's key reader on its own, for the end-to-end tests that type keys into it
// through a pseudo-terminal. Prints "tecla=<code>" for every key read with lee_tecla_ext until
// Enter (13), which it prints too.
#include <cstdio>
#include "plataforma.h"

int main()
{
    for (;;) {
        const short t = lee_tecla_ext();
        printf("tecla=%d\n", t);
        fflush(stdout);
        if (t == TECLA_ENTER)
            return 0;
    }
}
