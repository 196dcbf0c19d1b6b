""""Generar ZIP datos" of recupera on a demo installation grown to about 200 MB (the two databases
about 100 MB together, the rest ordinary data files), chosen in recupera's window under Wine: the
wall time of the whole command against its build run alone (the two snapshots, then each
archiver command line of the package through the command interpreter): what is left is the proof
of the new package as the command runs it (extraction, digests, the checksum list added under the
password, which makes the archiver write the whole package again, the archiver's test of the
package as it stands then, and SQLite's check of the snapshot beside them), plus recupera's own
time between commands (0.03-0.15 s a command when measured apart). Our goal: the proof at most
30 % of the build. Then `recupera /V` on the package (a package proven later: extraction, then the
digests, the archiver's test and SQLite's check side by side) and the proof's steps alone, for
where its time goes. Prints figures; never a test.

    python3 -m bench.paquete_datos_bench [--dir /tmp/paquete-bench] [--mb 200]

Uses a private Wine environment (pruebas/entorno_wine.py) and the win64 build.
"""
import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import time
import zipfile

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
from pruebas.entorno_wine import WINE64, entorno_wine

BUILD = os.environ.get("RECUPERA_BUILD", os.path.join(RAIZ, "build", "win64"))
WINCTL = os.path.join(BUILD, "tests", "tools", "winctl.exe")
BASEDATOS = os.path.join(BUILD, "tests", "tools", "basedatos.exe")
TITULO = "ZOLMET QV Restaurante [R20.15.20]"
CLAVE = "Z1987M4410"   # the archive password without settings


def crece(env, pos, megas):
    """Grows the databases to about megas/2 MB together and adds data files for the rest."""
    mitad = megas // 2
    for base, parte in (("qvcore", 0.8), ("qvdomi", 0.2)):
        filas = int(mitad * parte * 1024)   # rows of 1 KB
        subprocess.run([WINE64, BASEDATOS, f"_\\{base}.dta",
                        "CREATE TABLE IF NOT EXISTS relleno(d BLOB); INSERT INTO relleno "
                        f"SELECT randomblob(1000) FROM (WITH RECURSIVE s(v) AS (SELECT 1 UNION ALL SELECT v+1 FROM s "
                        f"WHERE v<{filas}) SELECT v FROM s);"], cwd=pos, env=env, check=True)
    azar = random.Random(7)
    for i in range(mitad // 4):
        with open(os.path.join(pos, f"ven{i:04d}.dta"), "wb") as f:   # half text-like, half random
            f.write(b"".join(b"venta %08d mesa %03d total %10.2f\r\n" % (n, n % 40, n * 1.5)
                             for n in range(2 * 1024 * 1024 // 48 // 2)))
            f.write(azar.randbytes(2 * 1024 * 1024))


def ventana(ruta):
    """The Wine (drive Z:) form of a Unix path."""
    return "Z:" + os.path.abspath(ruta).replace("/", "\\")


def falla(que):
    """A step that did not do its work: the figures would measure nothing, so none is printed."""
    sys.exit(f"paquete_datos_bench: {que}")


def segundos(orden, env, cwd, como_el_comando=False):
    """The seconds of one run, which must end well; `como_el_comando`: a line of the command
    replayed, whose result the command itself does not look at (an optional member missing)."""
    inicio = time.monotonic()
    r = subprocess.run(orden, env=env, cwd=cwd, check=False, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if r.returncode != 0 and not como_el_comando:
        falla(f"{' '.join(map(str, orden))} termino con {r.returncode}: {r.stderr.decode('cp1252', 'replace')}")
    return time.monotonic() - inicio


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--dir", default="/tmp/paquete-bench")
    a.add_argument("--mb", type=int, default=200)
    args = a.parse_args()
    from pruebas import crea_instalacion
    import json
    shutil.rmtree(args.dir, ignore_errors=True)
    pos = os.path.join(args.dir, "POS")
    with open(os.path.join(RAIZ, "standins", "instalacion", "demo.json"), encoding="utf-8") as f:
        d = json.load(f)
    d["unidad"], d["ruta"] = "Z", os.path.abspath(pos).replace("/", "\\")
    crea_instalacion.crea(pos, d)
    for p in ("recupera.exe", "zapak.exe", "unzapak.exe", "zapakc.exe", "instantaneas.exe",
              "qvkrnl32.dll", "qvuser32.dll", "zolmet32.dll", "gardo32.dll"):
        shutil.copy(os.path.join(BUILD, "bin", p), pos)
    with entorno_wine() as env:
        def basedatos(argumentos, carpeta):
            subprocess.run([WINE64, BASEDATOS, *argumentos], cwd=carpeta, env=env, check=True)
        crea_instalacion.crea_bases(pos, basedatos)
        inicio = time.monotonic()
        crece(env, pos, args.mb)
        total = sum(os.path.getsize(os.path.join(r, n)) for r, _, ns in os.walk(pos) for n in ns)
        print(f"instalación de {total / 1e6:.0f} MB preparada en {time.monotonic() - inicio:.0f} s", flush=True)

        # The whole command, from the click in the window to the window shown again.
        sesion = subprocess.Popen([WINE64, "recupera.exe"], cwd=pos, env=env, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        def ctl(*x):
            r = subprocess.run([WINE64, WINCTL, *x], cwd=pos, env=env, capture_output=True)
            if r.returncode != 0:
                falla(f"winctl {' '.join(x)} termino con {r.returncode}: {r.stderr.decode('cp1252', 'replace')}")
        ctl("espera", "#32770", TITULO, "60")
        ctl("boton", "#32770", TITULO, "40005")
        ctl("espera", "#32770", "Verificar", "60")
        inicio = time.monotonic()
        ctl("boton", "#32770", "Verificar", "6")
        ctl("espera", "#32770", TITULO, "3600")
        todo = time.monotonic() - inicio
        ctl("boton", "#32770", TITULO, "40001")
        ctl("espera", "#32770", "Verificar", "60")
        ctl("boton", "#32770", "Verificar", "6")
        if sesion.wait(timeout=120) != 0:
            falla(f"recupera termino con {sesion.returncode}")
        diario = open(os.path.join(pos, "recupera.log"), encoding="cp1252").read().splitlines()
        if not any("Paquete verificado zip\\" in l for l in diario) or not diario[-2].endswith(" Generar ZIP datos"):
            falla("Generar ZIP datos no hizo su paquete o no paso la prueba:\n" + "\n".join(diario[-4:]))

        # The parts alone: the snapshots (kept for the archiver), then every archiver line the
        # command journaled, then the snapshots removed as the command removes them.
        lineas = [re.sub(r"^.*?recupera: ", "", l) for l in open(os.path.join(pos, "zapak.log"), encoding="cp1252")]
        lineas = [l.strip() for l in lineas if l.strip()]
        paquete = re.search(r"zip\\\S+\.zid\.", lineas[0]).group(0)
        ruta_paquete = os.path.join(pos, "ZIP", os.path.basename(paquete.replace("\\", "/"))[:-1])
        hecho = os.path.join(pos, "ZIP", "HECHO.ZID")   # the package the command made, proven again below
        os.replace(ruta_paquete, hecho)
        with zipfile.ZipFile(hecho) as z:   # the checksum list its proof wrote
            sumas = z.read("sumas.sha256", pwd=CLAVE.encode())
        r = subprocess.run([WINE64, "instantaneas.exe", "/conserva"], cwd=pos, env=env, capture_output=True, text=True)
        if r.returncode != 0:
            falla(f"instantaneas termino con {r.returncode}: {r.stderr}")
        instantaneas = float(r.stdout.strip())
        archivador = 0.0
        for l in lineas:
            if "manifest.txt" in l:
                archivador += segundos([WINE64, "cmd", "/c", f"unzapak /v {paquete} > MANIFEST.TXT"], env, pos, True)
            archivador += segundos([WINE64, "cmd", "/c", l], env, pos, True)
        for n in os.listdir(pos):
            if n.lower() in ("qvcore.rec", "qvdomi.rec"):
                os.remove(os.path.join(pos, n))
        construccion = instantaneas + archivador

        # The proof alone: the list added to the package just built, then /V on the package the
        # command made (the same members, its own list).
        lista = os.path.join(args.dir, "sumas.sha256")
        with open(lista, "wb") as f:
            f.write(sumas)
        agrega = segundos([WINE64, "cmd", "/c", f"zapak {paquete} {ventana(lista)} -s{CLAVE}"], env, pos)
        inicio = time.monotonic()
        r = subprocess.run([WINE64, "recupera.exe", "/VZIP\\HECHO.ZID"], cwd=pos, env=env, capture_output=True)
        revision = time.monotonic() - inicio
        veredicto = r.stdout.decode("cp1252").strip().splitlines()[-1:] or ["(nada)"]
        if r.returncode != 0:
            falla(f"recupera /V termino con {r.returncode}: {veredicto[0]}")
        prueba = todo - construccion

        # The proof's steps alone, for where its time goes: the extraction, the archiver's test and
        # the integrity check of the snapshot (the digests are the rest of /V).
        carpeta = os.path.join(args.dir, "extraido")
        os.makedirs(carpeta)
        # (the archiver found from the installation, as the proof finds it)
        extraccion = segundos([WINE64, "cmd", "/c", f"cd /d {ventana(carpeta)} && unzapak -d {ventana(hecho)} "
                                                    f"-s{CLAVE} > NUL"], dict(env, WINEPATH=ventana(pos)), pos)
        examen = segundos([WINE64, "cmd", "/c", f"unzapak -t ZIP\\HECHO.ZID -s{CLAVE} > NUL"], env, pos)
        rec = next((os.path.join(carpeta, n) for n in os.listdir(carpeta) if n.lower() == "qvcore.rec"), None)
        if not rec:
            falla("la extraccion no dejo qvcore.rec")
        integridad = segundos([WINE64, BASEDATOS, ventana(rec), "PRAGMA integrity_check"], env, pos)
        shutil.rmtree(carpeta, ignore_errors=True)

        tamano = os.path.getsize(hecho)
        print(f"Generar ZIP datos completo:   {todo:8.1f} s (paquete de {tamano / 1e6:.0f} MB)")
        print(f"  instantáneas solas:         {instantaneas:8.1f} s")
        print(f"  archivador solo ({len(lineas) + 1} líneas): {archivador:8.1f} s")
        print(f"  construcción sola:          {construccion:8.1f} s")
        print(f"  prueba dentro del comando:  {prueba:8.1f} s ({prueba / construccion * 100:.0f} % de la construcción;"
              f" meta: 30 %; con lo que recupera pone entre órdenes)")
        print(f"  recupera /V (después):      {revision:8.1f} s ({revision / construccion * 100:.0f} % de la construcción;"
              f" {veredicto[0]})")
        print("  pasos solos, con el arranque de Wine:")
        print(f"    extracción:               {extraccion:8.1f} s")
        print(f"    sumas.sha256 agregada:    {agrega:8.1f} s (el archivador escribe el paquete entero otra vez)")
        print(f"    prueba del archivador:    {examen:8.1f} s")
        print(f"    revisión de qvcore.rec:   {integridad:8.1f} s")

if __name__ == "__main__":
    main()
