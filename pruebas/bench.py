"""Runs the benchmarks against the win64 build and prints their figures, then one table: each
benchmark, how it ended and how long it took. Benchmarks print figures and are never tests; one
that cannot do its work ends with a message and shows as failed.

    bench/run                 every benchmark: the programs bench_*.exe of the build, then the
                              scripts bench/*_bench.py and bench/*_bajo_carga.py
    bench/run NAME ...        those only (bench_basedatos, vexo_bench, ...)

The programs run under wine64 in a private Wine environment; each script makes its own."""
import glob
import os
import subprocess
import sys
import time

from pruebas.entorno_wine import RAIZ, WINE64, entorno_wine

BENCH = os.path.join(RAIZ, "bench")
BIN = os.path.join(os.environ.get("RECUPERA_BUILD", os.path.join(RAIZ, "build", "win64")), "bin")
programas = sorted(os.path.basename(p)[:-4] for p in glob.glob(os.path.join(BIN, "bench_*.exe")))
guiones = sorted(os.path.basename(p)[:-3] for p in glob.glob(os.path.join(BENCH, "*_bench.py")) +
                 glob.glob(os.path.join(BENCH, "*_bajo_carga.py")))
nombres = sys.argv[1:] or programas + guiones
desconocidos = [n for n in nombres if n not in programas + guiones]
if desconocidos:
    sys.exit(f"bench/run: no hay tal benchmark: {', '.join(desconocidos)} (hay: {', '.join(programas + guiones)})")

tabla = []
with entorno_wine() as env:
    for nombre in nombres:
        print(f"=== {nombre}", flush=True)
        inicio = time.monotonic()
        if nombre in programas:
            # The programs write Windows-1252, like every program of the system.
            r = subprocess.run([WINE64, os.path.join(BIN, nombre + ".exe")], env=env, cwd=BIN, stdout=subprocess.PIPE)
            sys.stdout.write(r.stdout.decode("cp1252"))
        else:
            r = subprocess.run([sys.executable, "-m", "bench." + nombre], cwd=RAIZ)
        sys.stdout.flush()
        tabla.append((nombre, r.returncode, time.monotonic() - inicio))

print()
print(f"{'benchmark':<28} {'resultado':<14} {'segundos':>9}")
for nombre, codigo, segundos in tabla:
    print(f"{nombre:<28} {'bien' if codigo == 0 else f'FALLO ({codigo})':<14} {segundos:>9.1f}")
sys.exit(1 if any(codigo for _, codigo, _ in tabla) else 0)
