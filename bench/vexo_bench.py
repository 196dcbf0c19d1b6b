"""Speed of vexo's dumps under Wine: `vexo /A` (the article tree), `/C` (the key list), `/X` (the XML
catalogue), standard output to a file, and the CSV export `/E` (into the folder exporta), on
catalogues of 100,000 and 1,000,000 nodes written by the installation maker (divisions of 999 articles each). Each run is timed five times and the
median printed with the throughput in nodes per second and the ratio of the two sizes
(goal: 10 times the nodes costs at most 11 times the time; speed goals: /A, /C and /E at
1,000,000 nodes per second or more, /X at 500,000), both for the wall-clock time and for
the processor time of the program (user and system; less disturbed by other work on the
machine). The times include starting the program under Wine (about 0.2 s): the ratio is taken
after subtracting a run on a catalogue of one division (1,000 nodes), which costs little more
than that start, so that it measures the work that grows with the catalogue.

    python3 -m bench.vexo_bench [--build build/win64] [--dir /tmp/vexo-bench] [--veces 5] [--opciones /A,/C,/X,/E] [--conserva]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import time

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
from pruebas.entorno_wine import WINE64, entorno_wine
from pruebas import crea_instalacion

PROGRAMAS = ["vexo.exe", "qvkrnl32.dll", "qvuser32.dll", "zolmet32.dll", "gardo32.dll"]
POR_DIVISION = 999


def catalogo(nodos):
    """Divisions of 999 articles each, `nodos` nodes in all."""
    divisiones = []
    for d in range(nodos // (POR_DIVISION + 1)):
        hijos = [{"articulo": f"ART {d:04d}-{a:03d}", "clave": d * 1000 + a + 1, "clave_publica": 5000000 + d * 1000 + a,
                  "precio": 10.0 + a * 0.25, "precio_1": 9.5, "precio_2": 9.0, "unidad": "PZA", "impuesto": 16}
                 for a in range(POR_DIVISION)]
        divisiones.append({"division": f"DIV {d:04d}", "clave": d * 1000, "hijos": hijos})
    return {"estacion": "CAJA1", "unidad": "C", "ruta": "\\QV", "decimales": 2, "articulos": divisiones}


def cronometra(orden, cwd, env, salida):
    """Wall-clock and processor seconds of one run."""
    with open(salida, "wb") as f:
        inicio = time.monotonic()
        p = subprocess.Popen(orden, cwd=cwd, env=env, stdout=f)
        _, estado, uso = os.wait4(p.pid, 0)
        p.returncode = os.waitstatus_to_exitcode(estado)
        if p.returncode:
            raise RuntimeError(f"{orden} termino con {p.returncode}")
        return time.monotonic() - inicio, uso.ru_utime + uso.ru_stime


def main():
    a = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    a.add_argument("--build", default=os.environ.get("RECUPERA_BUILD", os.path.join(RAIZ, "build", "win64")))
    a.add_argument("--dir", default="/tmp/vexo-bench")
    a.add_argument("--veces", type=int, default=5)
    a.add_argument("--conserva", action="store_true", help="keep the catalogues and the outputs of the last runs")
    a.add_argument("--opciones", default="/A,/C,/X,/E", help="switches to time, separated by commas")
    op = a.parse_args()
    opciones = op.opciones.split(",")

    base = POR_DIVISION + 1   # one division: the start of the program and little more
    tamanos = [base, 100_000, 1_000_000]
    carpetas = {}
    for n in tamanos:
        carpeta = os.path.join(op.dir, str(n))
        shutil.rmtree(carpeta, ignore_errors=True)
        inicio = time.monotonic()
        crea_instalacion.crea(carpeta, catalogo(n))
        for p in PROGRAMAS:
            shutil.copy(os.path.join(op.build, "bin", p), carpeta)
        tam = os.path.getsize(os.path.join(carpeta, "art.dta")) // 64
        print(f"catalogo de {tam} nodos en {carpeta} ({time.monotonic() - inicio:.1f} s)", flush=True)
        carpetas[n] = carpeta

    with entorno_wine() as env:
        reloj, proceso = {}, {}
        for opcion in opciones:
            for n in tamanos:
                carpeta = carpetas[n]
                salida = os.path.join(carpeta, "salida" + opcion[1])
                t = [cronometra([WINE64, os.path.join(carpeta, "vexo.exe"), opcion], carpeta, env, salida)
                     for _ in range(op.veces)]
                reloj[opcion, n] = statistics.median(x for x, _ in t)
                proceso[opcion, n] = statistics.median(y for _, y in t)
                escrito = os.path.getsize(os.path.join(carpeta, "exporta", "art.csv") if opcion == "/E" else salida)
                print(f"vexo {opcion} {n:>9} nodos: {reloj[opcion, n]:6.2f} s reloj, {proceso[opcion, n]:6.2f} s proceso, "
                      f"{n / reloj[opcion, n]:>9,.0f} nodos/s, salida {escrito / 1e6:.1f} MB "
                      f"(reloj de cada corrida: {', '.join(f'{x:.2f}' for x, _ in t)})", flush=True)
        for opcion in opciones:
            for nombre, tiempos in (("reloj", reloj), ("proceso", proceso)):
                arranque = tiempos[opcion, base]
                razon = (tiempos[opcion, tamanos[2]] - arranque) / max(tiempos[opcion, tamanos[1]] - arranque, 1e-3)
                print(f"vexo {opcion}: 10 veces los nodos cuesta {razon:.2f} veces el tiempo de {nombre}, sin los "
                      f"{arranque:.2f} s de una division sola "
                      f"({'dentro de' if razon <= 11 else 'FUERA de'} la meta de 11)")
    if not op.conserva:
        shutil.rmtree(op.dir, ignore_errors=True)


if __name__ == "__main__":
    main()
