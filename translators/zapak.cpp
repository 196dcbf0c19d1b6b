// zapak: the archiver's DOS command syntax for adding to, updating, deleting from and listing
// archives, run through ZAPAKC with the equivalent option words.
//
//   ZAPAK [options] zipfile [@list] [files...]
//
// Exit code: ZAPAKC's mapped to the DOS edition's, 0 after help, 4 for an unknown option.
#include "tablas.h"

int main(int argc, char** argv)
{
    return corre_en_consola(ZAPAK, argc, argv);
}
