"""Snapshots of a live database while another program writes it, under load: runs the unit test
Instalacion.CopiasConsistentesMientrasOtroProgramaEscribe of prueba_qvdb (50 snapshots taken by
respalda_rec while a helper process commits transfers, each snapshot checked for integrity and
balance) several times at once, round after round, with busy loops beside them, and prints how
many snapshots failed and why. Prints figures; never a test.

    python3 -m bench.instantaneas_bajo_carga [--rondas 2] [--paralelas 2] [--ocupadas 2]

200 snapshots are --rondas 2 --paralelas 2. SQLite's own error log of every run (which file,
which Windows error) is kept in the run's folder and the lines of the failed runs are printed.
Uses a private Wine environment (pruebas/entorno_wine.py) and the win64 build.
"""
import argparse
import os
import re
import subprocess
import tempfile
import time

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
from pruebas.carga import ocupados
from pruebas.entorno_wine import WINE64, entorno_wine

BUILD = os.environ.get("RECUPERA_BUILD", os.path.join(RAIZ, "build", "win64"))
PRUEBA = os.path.join(BUILD, "bin", "prueba_qvdb.exe")
CASO = "Instalacion.CopiasConsistentesMientrasOtroProgramaEscribe"
COPIAS_POR_CORRIDA = 50


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--rondas", type=int, default=2)
    a.add_argument("--paralelas", type=int, default=2)
    a.add_argument("--ocupadas", type=int, default=2, help="procesos que solo ocupan el procesador")
    args = a.parse_args()
    carpeta = tempfile.mkdtemp(prefix="instantaneas-")
    fallidas, corridas, avisos = 0, 0, {}
    inicio = time.monotonic()
    with entorno_wine() as env:
        env = dict(env, QVDB_BITACORA_SQLITE="1")
        for ronda in range(args.rondas):
            with ocupados(args.ocupadas, 3600):
                procesos = []
                for i in range(args.paralelas):
                    d = os.path.join(carpeta, f"{ronda}-{i}")
                    os.makedirs(d)
                    salida = open(os.path.join(d, "salida.txt"), "w")
                    procesos.append((d, salida, subprocess.Popen(
                        [WINE64, PRUEBA, "--gtest_brief=1", f"--gtest_filter={CASO}"], cwd=d, env=env,
                        stdout=salida, stderr=subprocess.STDOUT)))
                for d, salida, p in procesos:
                    p.wait()
                    salida.close()
                    corridas += 1
                    texto = open(os.path.join(d, "salida.txt"), encoding="cp1252", errors="replace").read()
                    for linea in re.findall(r"^\[sqlite \d+\].*$", texto, re.M):
                        clave = re.sub(r"\d+ms|\(.*?\)", "", linea)
                        avisos[clave] = avisos.get(clave, 0) + 1
                    if p.returncode != 0:
                        m = re.search(r"(\d+) integras", texto)
                        fallidas += COPIAS_POR_CORRIDA - int(m.group(1)) if m else COPIAS_POR_CORRIDA
                        print(f"corrida {d}: codigo {p.returncode}")
                        print("\n".join(l for l in texto.splitlines() if not l.startswith("[ figura"))[:2000])
            print(f"ronda {ronda + 1}: {corridas * COPIAS_POR_CORRIDA} instantaneas, {fallidas} fallidas", flush=True)
    print(f"{corridas * COPIAS_POR_CORRIDA} instantaneas en {corridas} corridas ({args.paralelas} a la vez, "
          f"{args.ocupadas} procesos ocupando el procesador): {fallidas} fallidas, "
          f"{time.monotonic() - inicio:.0f} s")
    for clave, n in sorted(avisos.items(), key=lambda x: -x[1]):
        print(f"  {n:5d}  {clave}")


if __name__ == "__main__":
    main()
