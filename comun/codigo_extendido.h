// The code both programs give a function or grey key, which the console hands over as two codes
// (a lead code, then the key's scan code): the scan code times 256 (F1 15104 ... F10 17408),
// beyond every character's code, so that no such key is ever taken for a letter.
#pragma once

inline int codigo_extendido(int scan)
{
    return scan * 256;
}
