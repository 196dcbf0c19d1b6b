"""The fault matrix of recupera's commands that change store data, printed as one table: each
command stopped at every point where it writes (a crash, a full disk, an I/O error there) and
what it leaves checked. Needs a win64 build (target matriz_fallas).

    tools/matriz-fallas                  every point of every command
    tools/matriz-fallas --cada 5         every 5th point (what the suite runs)
    tools/matriz-fallas --solo /C        one command, by its name in the table
"""
import os
import subprocess
import sys

from pruebas.entorno_wine import RAIZ, WINE64, entorno_wine

PROGRAMA = os.path.join(os.environ.get("RECUPERA_BUILD", os.path.join(RAIZ, "build", "win64")), "bin",
                        "matriz_fallas.exe")
if not os.path.exists(PROGRAMA):
    sys.exit(f"no existe {PROGRAMA}: compile la prueba matriz_fallas (preset win64)")
with entorno_wine() as env:
    # Each row is printed as soon as it is measured (the whole matrix takes minutes).
    with subprocess.Popen([WINE64, PROGRAMA] + sys.argv[1:], env=env, stdout=subprocess.PIPE) as p:
        for linea in p.stdout:
            sys.stdout.write(linea.decode("cp1252"))
            sys.stdout.flush()
sys.exit(p.returncode)
