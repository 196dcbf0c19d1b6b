#!/usr/bin/env python3
"""A run that Wine ended before it began goes again, once, and says so.

The one start-up end of Wine seen on this machine: Wine could not map the shared user data page
because Linux had laid the loader's heap over it (entorno_wine.py says why and turns address
randomisation off, which removes it). Should it come back, Wine says so on standard error in its
own words (the suite keeps Wine's err channel of "virtual" on), and only such an end goes again:
never an end of the program itself, whatever it says or does not say. The end-to-end suite runs
every program through `corre`; CTest starts every GoogleTest program through it:

    otra_vez.py WINE64 PROGRAMA.exe [ARGUMENTOS...]

The warning goes to standard error and, when OTRA_VEZ_AVISOS names a file, is added to that file
too (tests/run lists that file at the end: a passing test hides what it printed).
"""
import os
import subprocess
import sys
import warnings


# What Wine says when it ends a program before the program began (WINEDEBUG=...,err+virtual).
LINEA_DE_WINE = b"failed to map the shared user data"


def es_fin_de_wine(codigo, salida, errores):
    """True when Wine, not the program, ended the run: 1, nothing on standard output, Wine's line."""
    return codigo == 1 and not salida and LINEA_DE_WINE in errores


def corre(orden, **kw):
    """subprocess.run(orden, capture_output=True, **kw), run again once when Wine ended it before
    it began."""
    r = subprocess.run(orden, capture_output=True, **kw)
    if es_fin_de_wine(r.returncode, r.stdout, r.stderr):
        aviso = (f"{' '.join(map(str, orden[1:]))}: Wine lo termino antes de empezar "
                 f"({r.stderr.decode(errors='replace').strip()}); se corre otra vez")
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
