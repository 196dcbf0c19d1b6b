#!/usr/bin/env python3
"""A run that Wine ended before it began goes again, once, and says so.

On a busy machine Wine now and then ends a program with exit code 1 before it did anything, with
nothing on either stream (measured with winctl: 1 such end in 1,600 runs, 8 at once beside two
busy processes). For a program that never ends so on its own, such an end is Wine's, not the
program's: `corre` runs it again, once, with a warning. The end-to-end suite uses it for its tools
(conftest's NUNCA_CALLAN); CTest starts every GoogleTest program through it (a GoogleTest program
names every failure it ends with):

    otra_vez.py WINE64 PROGRAMA.exe [ARGUMENTOS...]

The warning goes to standard error and, when OTRA_VEZ_AVISOS names a file, is added to that file
too (tests/run shows that file after CTest, which hides what a passing test printed).
"""
import os
import subprocess
import sys
import warnings


def corre(orden, **kw):
    """subprocess.run(orden, capture_output=True, **kw), run again once when it ended with 1 and
    said nothing."""
    r = subprocess.run(orden, capture_output=True, **kw)
    if r.returncode == 1 and not r.stdout and not r.stderr:
        aviso = f"{' '.join(map(str, orden[1:]))} termino con 1 sin decir nada (Wine): se corre otra vez"
        warnings.warn(aviso)
        if destino := os.environ.get("OTRA_VEZ_AVISOS"):
            with open(destino, "a", encoding="utf-8") as f:
                f.write(aviso + "\n")
        r = subprocess.run(orden, capture_output=True, **kw)
    return r


if __name__ == "__main__":
    r = corre(sys.argv[1:])
    sys.stdout.buffer.write(r.stdout)
    sys.stderr.buffer.write(r.stderr)
    sys.exit(r.returncode)
