"""The upload of 200 packages of 1 MB to the backup service of the tests on 127.0.0.1, under
Wine: recupera's sube_respaldos (rename, the upload program through the command interpreter,
rename back, the journals) against the same bytes sent by one plain HTTP client loop (what this
machine's loopback and the service allow), so that the cost per file of recupera's way shows.
Prints figures; never a test.

    python3 -m bench.subida_bench [--archivos 200] [--mb 1] [--dir /tmp/subida-bench]

Uses a private Wine environment (pruebas/entorno_wine.py) and the win64 build.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
from pruebas.entorno_wine import WINE64, entorno_wine
from pruebas.servidor_respaldos import ServidorRespaldos, ajustes_para

BUILD = os.environ.get("RECUPERA_BUILD", os.path.join(RAIZ, "build", "win64"))
CLAVE = "clave-del-banco"


def segundos(r):
    m = re.search(rb"segundos ([0-9.]+)", r.stderr)
    if r.returncode != 0 or not m:
        sys.exit(f"fallo: {r.stderr.decode('cp1252', 'replace')}")
    return float(m.group(1))


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--archivos", type=int, default=200)
    a.add_argument("--mb", type=float, default=1.0)
    a.add_argument("--dir", default="/tmp/subida-bench")
    o = a.parse_args()
    shutil.rmtree(o.dir, ignore_errors=True)
    envios = os.path.join(o.dir, "ENVIOS")
    os.makedirs(envios)
    largo = int(o.mb * 1024 * 1024)
    for i in range(o.archivos):
        with open(os.path.join(envios, f"BE{i:06d}.ZID"), "wb") as f:
            f.write(os.urandom(largo))
    for p in ("envios.exe", "qvkrnl32.dll", "qvuser32.dll", "zolmet32.dll", "gardo32.dll"):
        shutil.copy(os.path.join(BUILD, "bin", p), o.dir)
    total_mb = o.archivos * largo / 1024 / 1024
    with entorno_wine() as env, ServidorRespaldos(CLAVE) as s:
        env = dict(env, WINEPATH="Z:" + os.path.join(BUILD, "tests", "externos").replace("/", "\\"))
        reg = os.path.join(o.dir, "subida.reg")
        with open(reg, "w") as f:
            f.write(ajustes_para(s, f"subezip -u {s.url}/subir -k {CLAVE} -q %s"))
        subprocess.run([WINE64, "reg", "import", reg], env=env, check=True, capture_output=True)
        correr = lambda *x: subprocess.run([WINE64, os.path.join(o.dir, "envios.exe"), *x], cwd=o.dir,  # noqa: E731
                                           env=env, capture_output=True)
        directo = segundos(correr("directo", f"{s.url}/subir", CLAVE, "ENVIOS"))
        recupera = segundos(correr("recupera", "ENVIOS"))
        recibidos = sum(1 for n in s.archivos if ".directo" not in n)
        if recibidos != o.archivos:
            sys.exit(f"el servicio recibio {recibidos} de {o.archivos}")
    for nombre, t in (("cliente HTTP directo", directo), ("recupera (sube_respaldos)", recupera)):
        print(f"{nombre:27s} {t:7.2f} s  {o.archivos / t:7.1f} archivos/s  {total_mb / t:7.1f} MB/s")
    print(f"costo por archivo de recupera: {(recupera - directo) / o.archivos * 1000:.1f} ms "
          f"(renombrar, el programa de subida por el interprete, renombrar de vuelta, la bitacora)")


if __name__ == "__main__":
    main()
