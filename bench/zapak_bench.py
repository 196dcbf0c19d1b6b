"""Packing speed of zapak -rP through the zapakc stand-in under Wine against Debian's zip -r, on
the same 200 MB tree of mixed files (text and already-compressed data). The two run one after
the other, three times; the medians and their ratio are printed (goal: ratio <= 1.3).

    python3 -m bench.zapak_bench [--build /tmp/build-zapak] [--dir /tmp/zapak-bench] [--mb 200]

Uses a private Wine environment (pruebas/entorno_wine.py) and the win64 build.
"""
import argparse
import os
import random
import shutil
import statistics
import subprocess
import time

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
from pruebas.entorno_wine import WINE64, entorno_wine


def crea_arbol(destino, megas, semilla=1):
    """About half text (point-of-sale records and logs), half incompressible data, in files from
    2 KB to 8 MB spread over nested directories."""
    azar = random.Random(semilla)
    palabras = ["articulo", "venta", "corte", "folio", "mesa", "cuenta", "total", "cliente", "receta",
                "inventario", "caja", "ticket", "propina", "descuento", "impuesto", "terminal"]
    palabras += ["%s%d" % (p, n) for p in palabras for n in range(40)]
    lineas = ["%s %d %s %.2f %s\r\n" % (azar.choice(palabras), azar.randint(1, 99999), azar.choice(palabras),
                                        azar.random() * 1000, azar.choice(palabras)) for _ in range(20000)]
    total, n = 0, 0
    objetivo = megas * 1024 * 1024
    while total < objetivo:
        carpeta = os.path.join(destino, "d%02d" % (n % 12), "s%02d" % (n % 5))
        os.makedirs(carpeta, exist_ok=True)
        tamano = int(min(8 << 20, 2048 * (1.6 ** azar.uniform(0, 13))))
        if n % 2:
            datos = os.urandom(tamano)
            nombre = "f%05d.%s" % (n, azar.choice(["jpg", "zip", "gz", "png"]))
        else:
            partes, largo = [], 0
            while largo < tamano:
                l = azar.choice(lineas)
                partes.append(l)
                largo += len(l)
            datos = "".join(partes).encode()
            nombre = "f%05d.%s" % (n, azar.choice(["txt", "log", "dat", "csv"]))
        with open(os.path.join(carpeta, nombre), "wb") as f:
            f.write(datos)
        total += len(datos)
        n += 1
    return n, total


def cronometra(orden, cwd, env=None):
    inicio = time.monotonic()
    subprocess.run(orden, cwd=cwd, env=env, check=True, stdout=subprocess.DEVNULL)
    return time.monotonic() - inicio


def main():
    a = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    a.add_argument("--build", default=os.environ.get("RECUPERA_BUILD", os.path.join(RAIZ, "build", "win64")))
    a.add_argument("--dir", default="/tmp/zapak-bench")
    a.add_argument("--mb", type=int, default=200)
    a.add_argument("--veces", type=int, default=3)
    op = a.parse_args()

    bin_dir = os.path.join(op.build, "bin")
    shutil.rmtree(op.dir, ignore_errors=True)
    arbol = os.path.join(op.dir, "arbol")
    os.makedirs(arbol)
    archivos, total = crea_arbol(arbol, op.mb)
    print(f"árbol: {archivos} archivos, {total / 1048576:.1f} MB en {arbol}", flush=True)

    with entorno_wine() as env:
        env = dict(env, WINEPATH="Z:" + bin_dir.replace("/", "\\"))
        zapak, zip_ = [], []
        for vez in range(op.veces):
            for nombre in ("zapak.zip", "zip.zip"):
                if os.path.exists(os.path.join(op.dir, nombre)):
                    os.remove(os.path.join(op.dir, nombre))
            subprocess.run(["sync"])
            t1 = cronometra([WINE64, os.path.join(bin_dir, "zapak.exe"), "-rP", "zapak", "arbol\\*.*"], op.dir, env)
            t2 = cronometra(["zip", "-r", "-q", "zip.zip", "arbol"], op.dir)
            zapak.append(t1)
            zip_.append(t2)
            tz = os.path.getsize(os.path.join(op.dir, "zapak.zip")) / 1048576
            tn = os.path.getsize(os.path.join(op.dir, "zip.zip")) / 1048576
            print(f"vuelta {vez + 1}: zapak {t1:.2f} s ({tz:.1f} MB)   zip {t2:.2f} s ({tn:.1f} MB)", flush=True)
    mz, mn = statistics.median(zapak), statistics.median(zip_)
    print(f"mediana zapak -rP (Wine): {mz:.2f} s")
    print(f"mediana zip -r (nativo):  {mn:.2f} s")
    print(f"razón: {mz / mn:.2f}  (meta <= 1.3)")
    shutil.rmtree(op.dir, ignore_errors=True)


if __name__ == "__main__":
    main()
