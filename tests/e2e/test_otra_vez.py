"""pruebas/otra_vez.py, the wrapper CTest starts the GoogleTest programs with (and the suite's
wine.run): only an end with 1 that carries Wine's own line, with nothing on standard output, goes
again, and whatever the run ends with reaches CTest as it was (a wrapper that lost an exit code
would make every failing program pass)."""
import os
import subprocess
import sys

import pytest

from pruebas import otra_vez
from pruebas.wine import RAIZ, WINE64, ruta_windows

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


def test_el_fin_de_wine_que_se_corre_otra_vez_es_el_de_verdad(wine, tmp_path):
    """The line the rule waits for is Wine's own: with the loader's heap pushed over the page of
    the shared user data (48 MiB of it from the first allocation, right above wine64), Wine ends
    every start with 1 before the program runs, saying so, and the rule knows that end. The same
    start without the push runs the program."""
    orden = [WINE64, wine.exe("eco_args"), "hola"]
    empujado = subprocess.run(orden, cwd=tmp_path, capture_output=True,
                              env=wine.entorno({"GLIBC_TUNABLES": "glibc.malloc.top_pad=50331648"}))
    assert otra_vez.es_fin_de_wine(empujado.returncode, empujado.stdout, empujado.stderr), empujado
    assert not (tmp_path / "eco_args.txt").exists()   # the program never ran
    normal = subprocess.run(orden, cwd=tmp_path, capture_output=True, env=wine.entorno())
    assert normal.returncode == 0 and otra_vez.LINEA_DE_WINE not in normal.stderr, normal
    assert (tmp_path / "eco_args.txt").read_bytes().endswith(b" hola\n")
