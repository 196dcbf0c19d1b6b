"""recupera's command lines under names that the command interpreter reads: installations whose
path holds & ^ % ! ( ) ' and blanks, and packages named like commands. Every command either works
or refuses with a message; nothing a name says is run, and the archive password never shows.
How each line is built and quoted is tested in one process (tests/unit/recupera)."""
import os
import shutil
import signal
import subprocess
import tempfile
import time
from pathlib import Path

import pytest

from pruebas.apoyo_recupera import CLAVE, construye, diario, instalacion, paquete, recupera


@pytest.fixture
def corta():
    """A folder of a short path (the installation's path has room for 71 characters)."""
    d = Path(tempfile.mkdtemp(prefix="s", dir="/tmp"))
    yield d
    shutil.rmtree(d, ignore_errors=True)


def _todo(r):
    return (r.stdout + r.stderr).decode("cp1252").replace("\r", "")


# (id, the installation's folder, whether the packages can be made there)
CARPETAS = [
    ("signos", "R&D ^1 !a! (b) 'c',d;e=f", True),
    ("por ciento", "50% (R&D)", False),
]


@pytest.mark.parametrize("carpeta,funciona", [c[1:] for c in CARPETAS], ids=[c[0] for c in CARPETAS])
def test_paquetes_desde_una_instalacion_de_nombre_con_signos(wine, corta, carpeta, funciona):
    pos = instalacion(wine, corta / carpeta)
    r = recupera(wine, pos, "/Z", "/P")
    salida = _todo(r)
    assert CLAVE.decode() not in salida
    if funciona:
        assert r.returncode == 0, salida
        assert "Paquete verificado: LOGS.ZIP" in salida and "Paquete verificado: dats.zip" in salida, salida
        r = recupera(wine, pos, "/VLOGS.ZIP")
        assert r.returncode == 0, _todo(r)
        construye(wine, pos, 40005, [True])   # "Generar ZIP datos" from the window
        assert paquete(pos, "zid").exists()
        assert any(l.startswith("Paquete verificado zip\\") for l in diario(pos)), diario(pos)
        assert "Generar ZIP datos" in diario(pos)
    else:
        # "%" is expanded by the interpreter even between quotes: the proof refuses the line and
        # says why; the previous package (none) stays as it was.
        assert r.returncode == 1, salida
        assert "no puede ir en una linea de comandos" in salida, salida
        assert not (pos / "LOGS.ZIP").exists() and not (pos / "dats.zip").exists()
    assert CLAVE not in (pos / "recupera.log").read_bytes()


def test_un_paquete_de_nombre_con_ordenes_no_las_corre(wine, corta):
    pos = instalacion(wine, corta / "POS")
    assert recupera(wine, pos, "/P").returncode == 0
    otra = pos / "otra carpeta"
    otra.mkdir()
    # Named like commands: each, given to /V, is proven as itself.
    for nombre in ["x&del,vivo.dta&.zip", "x&copy vivo.dta hecho.txt&.zip", "y (1)^&ver&.zip"]:
        (pos / "vivo.dta").write_bytes(b"vivo")
        shutil.copy(pos / "dats.zip", otra / nombre)
        r = recupera(wine, pos, "/V" + str(otra / nombre).replace("/", "\\").replace("\\tmp", "Z:\\tmp", 1))
        salida = _todo(r)
        assert r.returncode == 0, salida
        assert salida.splitlines()[-1].startswith("Paquete verificado: "), salida
        assert (pos / "vivo.dta").read_bytes() == b"vivo"
        assert not (pos / "hecho.txt").exists()
    # A file that is no package, named so that a line cut at "&" would name the sound x.zip.
    shutil.copy(pos / "dats.zip", otra / "x.zip")
    (otra / "x&exit&.zip").write_bytes(b"esto no es un paquete")
    r = recupera(wine, pos, "/Votra carpeta\\x&exit&.zip")
    salida = _todo(r)
    assert r.returncode == 1, salida
    assert "Paquete NO verificado: otra carpeta\\x&exit&.zip: no es un archivo ZIP" in salida, salida


def _carpetas_de_prueba(wine):
    """The proof's working folders and locks in Wine's temporary directory."""
    return sorted(p.name for p in Path(wine.env["WINEPREFIX"]).glob("drive_c/users/*/Temp/rpq*"))


def test_pruebas_a_la_vez_y_la_de_una_prueba_muerta(wine, corta):
    """A proof killed half-way leaves its folder, decrypted members and all: the next proof removes
    it. Three proofs at once never take each other's folder for a dead one's. The proof is killed
    whole, recupera with the interpreter and archivers it started, as when its console is closed:
    killed alone, its archiver goes on extracting into the folder after the next proofs have
    cleared it (a later proof then removes what it wrote)."""
    pos = instalacion(wine, corta / "POS")
    (pos / "grande.dta").write_bytes(os.urandom(24 << 20))   # an extraction that takes a while
    assert recupera(wine, pos, "/P").returncode == 0
    antes = _carpetas_de_prueba(wine)
    # Wine's processes keep the process group of the one that started them.
    p = wine.popen(str(pos / "recupera.exe"), "/Vdats.zip", cwd=pos, stdout=subprocess.DEVNULL,
                   start_new_session=True)
    limite = time.time() + 60
    muerta = None
    while time.time() < limite and p.poll() is None and muerta is None:
        nuevas = [n for n in _carpetas_de_prueba(wine) if n not in antes and n.endswith(".d")]
        if nuevas and any((Path(wine.env["WINEPREFIX"]) / "drive_c/users").glob(f"*/Temp/{nuevas[0]}/paquete/*")):
            muerta = nuevas[0]
        time.sleep(0.01)
    os.killpg(p.pid, signal.SIGKILL)
    p.wait()
    assert muerta, "the proof ended before it could be killed"
    assert muerta in _carpetas_de_prueba(wine)
    corridas = [wine.popen(str(pos / "recupera.exe"), "/Vdats.zip", cwd=pos, stdout=subprocess.PIPE)
                for _ in range(3)]
    for c in corridas:
        salida = c.communicate(timeout=300)[0].decode("cp1252")
        assert c.returncode == 0, salida
        assert salida.splitlines()[-1].startswith("Paquete verificado: dats.zip"), salida
    assert _carpetas_de_prueba(wine) == antes, f"the dead proof's folder was {muerta}"
