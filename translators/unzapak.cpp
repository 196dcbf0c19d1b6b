// unzapak: the archiver's DOS command syntax for extracting, testing and listing archives, run
// through ZAPAKC with the equivalent option words.
//
//   UNZAPAK [options] zipfile [@list] [files...]
//
// Exit code: ZAPAKC's mapped to the DOS edition's, 0 after help, 4 for an unknown option.
#include "tablas.h"

int main(int argc, char** argv)
{
    return corre_en_consola(UNZAPAK, argc, argv);
}
