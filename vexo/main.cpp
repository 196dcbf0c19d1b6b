// vexo: the viewer of the point-of-sale data files. See vexo.cpp for the run.
#include <cstdio>
#include "ciclo.h"
#include "gardo32.h"

int main(int argc, char** argv)
{
    InitGPFConsole();
    return arranca_vexo(argc, argv, stdout);
}
