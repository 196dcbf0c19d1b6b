// recupera: the store technicians' maintenance console. See RECUPE32/arranque.cpp for the run.
#include "arranque.h"

int main(int argc, char** argv)
{
    return arranca_recupera(argc, argv);
}
