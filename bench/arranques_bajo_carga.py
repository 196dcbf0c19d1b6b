"""Wine's start-up end, counted: starts the test tool eco_args many times, 8 at once beside busy
loops, first with address-space randomisation back on for each start, then without it (as the
suite runs every program, pruebas/entorno_wine.py), and prints how many starts Wine ended before
the program began and what Wine said for each. Prints figures; never a test.

    python3 -m bench.arranques_bajo_carga [--arranques 8000] [--paralelas 8] [--ocupadas 2]

With randomisation, Linux lays the loader's heap anywhere in the gigabyte above wine64
(0x7d005000); about 136 KiB of it, with the page after, lies over 0x7ffe0000 in one start of some
7,700, and Wine cannot map the shared user data there ("failed to map the shared user data").
Without it the heap lies right above the loader. Uses a private Wine environment and the win64
build.
"""
import argparse
import concurrent.futures
import os
import subprocess
import tempfile
import time

from pruebas.carga import ocupados
from pruebas.entorno_wine import RAIZ, WINE64, con_direcciones_aleatorias, entorno_wine
from pruebas.otra_vez import es_fin_de_wine

BUILD = os.environ.get("RECUPERA_BUILD", os.path.join(RAIZ, "build", "win64"))
ECO = os.path.join(BUILD, "tests", "tools", "eco_args.exe")


def cuenta(env, carpeta, arranques, paralelas, aleatorio):
    """(starts that ended other than 0: (number, code, seconds, stdout, stderr), seconds in all)."""
    fallas = []

    def uno(i):
        t = time.monotonic()
        r = subprocess.run([WINE64, ECO, str(i)], env=env, cwd=carpeta, capture_output=True,
                           preexec_fn=con_direcciones_aleatorias if aleatorio else None)
        if r.returncode != 0:
            fallas.append((i, r.returncode, time.monotonic() - t, r.stdout, r.stderr))

    inicio = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(paralelas) as grupo:
        list(grupo.map(uno, range(arranques)))
    return fallas, time.monotonic() - inicio


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--arranques", type=int, default=8000, help="arranques de cada forma")
    a.add_argument("--paralelas", type=int, default=8)
    a.add_argument("--ocupadas", type=int, default=2, help="procesos que solo ocupan el procesador")
    args = a.parse_args()
    if not os.path.exists(ECO):
        raise SystemExit(f"arranques_bajo_carga: falta {ECO} (construya el preset win64)")
    with ocupados(args.ocupadas), entorno_wine() as env, tempfile.TemporaryDirectory() as carpeta:
        for aleatorio in (True, False):
            fallas, segundos = cuenta(env, carpeta, args.arranques, args.paralelas, aleatorio)
            de_wine = sum(es_fin_de_wine(c, o, e) for _, c, _, o, e in fallas)
            print(f"{'con' if aleatorio else 'sin'} aleatoriedad de direcciones: {len(fallas)} de "
                  f"{args.arranques} arranques terminados antes de empezar ({de_wine} con la linea de Wine), "
                  f"{args.arranques / segundos:.0f} arranques/s", flush=True)
            for i, c, s, _, e in fallas:
                print(f"  arranque {i}: codigo {c} en {s:.3f} s: {e.decode(errors='replace').strip()}")

if __name__ == "__main__":
    main()
