"""Runs every test of the system against the win64 build: the GoogleTest programs through CTest
and the end-to-end suite through pytest, each inside a private Wine environment of its own.
Extra arguments go to pytest (for example -k log)."""
import os
import subprocess
import sys
import tempfile

from pruebas.entorno_wine import RAIZ, entorno_wine

with tempfile.TemporaryDirectory() as tmp:
    # A passing test hides what it printed: every run started again (pruebas/otra_vez.py), of
    # CTest's programs and of pytest's, is listed at the end, and counted.
    avisos = os.path.join(tmp, "otra_vez.txt")
    # Each runner in a Wine environment of its own: what the unit tests leave in the prefix (its
    # registry, its drive C) never reaches an end-to-end test.
    with entorno_wine() as env:
        ctest = subprocess.run(["ctest", "--test-dir", os.path.join(RAIZ, "build", "win64"),
                                "--output-on-failure"], env={**env, "OTRA_VEZ_AVISOS": avisos})
    with entorno_wine() as env:
        pytest = subprocess.run(["/usr/bin/python3", "-m", "pytest", "-q", "-p", "no:cacheprovider",
                                 os.path.join(RAIZ, "tests", "e2e")] + sys.argv[1:],
                                env={**env, "OTRA_VEZ_AVISOS": avisos}, cwd=RAIZ)
    vueltas = []
    if os.path.exists(avisos):
        with open(avisos, encoding="utf-8") as f:
            vueltas = f.read().splitlines()
    print("".join(f"aviso: {l}\n" for l in vueltas) + f"corridas otra vez porque Wine las termino: {len(vueltas)}",
          flush=True)
sys.exit(1 if ctest.returncode or pytest.returncode else 0)
