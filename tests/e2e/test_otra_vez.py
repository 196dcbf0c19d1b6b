"""tests/otra_vez.py, the wrapper CTest starts the GoogleTest programs with (and the suite's
wine.run): only an end with 1 that carries Wine's own line, with nothing on standard output, goes
again, and whatever the run ends with reaches CTest as it was (a wrapper that lost an exit code
would make every failing program pass)."""
import os
import subprocess
import sys

import pytest

from pruebas.wine import RAIZ, ruta_windows

OTRA_VEZ = os.path.join(RAIZ, "pruebas", "otra_vez.py")


WINE = "echo 'err:virtual:virtual_alloc_first_teb wine: failed to map the shared user data: c0000018' >&2"


@pytest.mark.parametrize("primera,segunda,codigo,salida,corridas", [
    (WINE + "; exit 1", "echo bien; exit 0", 0, "bien\n", 2),   # Wine's end: the second run counts
    (WINE + "; exit 1", WINE + "; exit 1", 1, "", 2),           # an end that lasts is reported
    ("exit 1", "echo bien; exit 0", 1, "", 1),                  # silent, but not Wine's word: reported
    ("echo '[ inicio ] pruebas'; " + WINE + "; exit 1", "exit 0", 1, "[ inicio ] pruebas\n", 1),  # it began
    ("echo 'fallo: x'; exit 1", "exit 0", 1, "fallo: x\n", 1),  # a failure that says why: never again
    ("echo 'sin stdout' >&2; exit 1", "exit 0", 1, "", 1),
    (WINE + "; echo bien; exit 3", "exit 0", 3, "bien\n", 1),   # other codes as they are
], ids=["de Wine", "dura", "callado", "ya empezo", "dice por que", "dice en stderr", "otro codigo"])
def test_solo_un_fin_de_wine_va_otra_vez(tmp_path, primera, segunda, codigo, salida, corridas):
    cuenta, avisos = tmp_path / "cuenta", tmp_path / "avisos.txt"
    guion = (f'echo x >> "{cuenta}"; if [ "$(wc -l < "{cuenta}")" -eq 1 ]; then {primera}; '
             f'else {segunda}; fi')
    r = subprocess.run([sys.executable, OTRA_VEZ, "sh", "-c", guion], capture_output=True,
                       env={**os.environ, "OTRA_VEZ_AVISOS": str(avisos)})
    assert (r.returncode, r.stdout.decode(), len(cuenta.read_text().splitlines())) == (codigo, salida, corridas)
    otra = corridas == 2
    assert ("se corre otra vez" in r.stderr.decode()) == otra
    assert avisos.exists() == otra


def test_cada_programa_de_pruebas_dice_que_empezo(wine, tmp_path):
    """A GoogleTest program says that it began before any test runs, so that one that product code
    ends half-way with 1 has said something and is reported, never run again; its helper processes
    (started with --<name>) say nothing of it."""
    programa = wine.exe("prueba_recupera")
    r = wine.run(programa, "--gtest_filter=NingunaPrueba", cwd=tmp_path)
    assert r.returncode == 0
    assert r.stdout.decode().startswith("[ inicio ] pruebas\r\n"), r.stdout
    salida = tmp_path / "interprete.txt"
    r = wine.run(programa, "--interprete", "D:\\otro\\cmd.exe", ruta_windows(salida), cwd=tmp_path)
    assert r.returncode == 0 and salida.read_text() == "D:\\otro\\CMD.EXE"   # the helper did its work
    assert b"[ inicio ]" not in r.stdout
