"""zapakc -ADD under Wine on files that change while they are packed (the store's logs package
takes qv*.log while the point-of-sale program writes them) and the choice between storing and
deflating a member, each archive checked from the Linux side with unzip and Python's zipfile."""
import os
import subprocess
import threading
import zipfile

import pytest

LINEA = b"12:00:01 caja 3 ticket 004711 total 125.50 pagado efectivo\r\n"
OTROS = {"qvcaja.log": LINEA * 300, "art.dat": b"articulo 1\r\narticulo 2\r\n" * 50, "leeme.txt": b"Lee esto\r\n"}


def _integro(archivo):
    """The archive as an independent reader sees it: unzip's test and zipfile's CRC check."""
    prueba = subprocess.run(["unzip", "-tq", str(archivo)], capture_output=True)
    assert prueba.returncode == 0, prueba.stdout.decode(errors="replace")
    with zipfile.ZipFile(archivo) as z:
        assert z.testzip() is None
        return {i.filename: z.read(i) for i in z.infolist()}


def _anunciados(r):
    salida = r.stdout.decode("cp1252").replace("\r\n", "\n")
    return sorted(l.split("Agregando: ", 1)[1] for l in salida.splitlines() if "Agregando: " in l)


def _crece(ruta, alto):
    """Appends a log line every 2 ms, as the point-of-sale program does."""
    with open(ruta, "ab", buffering=0) as f:
        while not alto.wait(0.002):
            f.write(LINEA)


def _encoge(ruta, alto):
    """Cuts the file to half its size and writes the rest back, over and over. The first half
    never changes; what a reader gets past it depends on the moment (even zeros, when a read
    meets the cut)."""
    datos = ruta.read_bytes()
    mitad = len(datos) // 2
    with open(ruta, "r+b", buffering=0) as f:
        while not alto.is_set():
            f.truncate(mitad)
            f.seek(mitad)
            f.write(datos[mitad:])


# Sizes: one file the workers deflate ahead in memory, one that libzip reads through (over 8 MB).
@pytest.mark.parametrize("cambio", [_crece, _encoge])
@pytest.mark.parametrize("lineas", [40_000, 160_000])
def test_log_que_cambia_mientras_se_empaqueta(wine, tmp_path, cambio, lineas):
    for nombre, datos in OTROS.items():
        (tmp_path / nombre).write_bytes(datos)
    log = tmp_path / "qvventa.log"
    log.write_bytes(b"".join(b"%08d " % i + LINEA for i in range(lineas)))
    original = log.read_bytes()
    alto = threading.Event()
    hilo = threading.Thread(target=cambio, args=(log, alto))
    hilo.start()
    try:
        r = wine.run("zapakc", "-ADD", "logs.zil", "qv*.log", "art.dat", "leeme.txt", cwd=tmp_path)
    finally:
        alto.set()
        hilo.join()
    assert r.returncode == 0, r.stdout.decode("cp1252")
    miembros = _integro(tmp_path / "logs.zil")
    # The log as read, with its own size and CRC: what it held, up to where it ended then.
    guardado = miembros.pop("qvventa.log")
    if cambio is _crece:
        assert len(original) <= len(guardado) and log.read_bytes().startswith(guardado)
    else:
        assert len(guardado) <= len(original) and original.startswith(guardado[:len(original) // 2])
    assert miembros == OTROS
    assert _anunciados(r) == sorted([*OTROS, "qvventa.log"])


def test_mover_no_borra_lo_que_siguio_escribiendose(wine, tmp_path):
    # -MOVE deletes what it stored; a log written meanwhile holds lines the archive does not have.
    for nombre, datos in OTROS.items():
        (tmp_path / nombre).write_bytes(datos)
    log = tmp_path / "qvventa.log"
    log.write_bytes(LINEA * 40_000)
    alto = threading.Event()
    hilo = threading.Thread(target=_crece, args=(log, alto))
    hilo.start()
    try:
        r = wine.run("zapakc", "-ADD", "-MOVE", "logs.zil", "qv*.log", "art.dat", "leeme.txt", cwd=tmp_path)
    finally:
        alto.set()
        hilo.join()
    salida = r.stdout.decode("cp1252")
    assert r.returncode == 0, salida
    guardado = _integro(tmp_path / "logs.zil")["qvventa.log"]
    assert log.exists() and len(log.read_bytes()) > len(guardado) and log.read_bytes().startswith(guardado)
    assert "qvventa.log cambió mientras se guardaba; no se borra" in salida
    assert sorted(os.listdir(tmp_path)) == ["logs.zil", "qvventa.log"]   # the unchanged ones moved


def test_sin_archivo_escrito_no_se_anuncia_nada(wine, tmp_path):
    (tmp_path / "leeme.txt").write_bytes(OTROS["leeme.txt"])
    r = wine.run("zapakc", "-ADD", "nodir\\pk.zip", "leeme.txt", cwd=tmp_path)
    assert r.returncode == 11 and "no se pudo escribir" in r.stdout.decode("cp1252")
    assert _anunciados(r) == []


# A member is stored only when its deflated form would not be smaller than the file itself.
METODOS = [
    ("ceros.dat", os.urandom(16384) + bytes(20 << 20), zipfile.ZIP_DEFLATED),
    ("hola.txt", b"hola", zipfile.ZIP_STORED),
    ("vacio.txt", b"", zipfile.ZIP_STORED),
    ("azar.bin", os.urandom(100_000), zipfile.ZIP_STORED),
    ("texto.txt", b"".join(b"articulo %d\r\n" % i for i in range(3000)), zipfile.ZIP_DEFLATED),
]


@pytest.mark.parametrize("palabras", [[], ["-MAXIMUM"]])
def test_guarda_solo_lo_que_no_se_reduce(wine, tmp_path, palabras):
    for nombre, datos, _ in METODOS:
        (tmp_path / nombre).write_bytes(datos)
    r = wine.run("zapakc", "-ADD", *palabras, "pk.zip", *[n for n, _, _ in METODOS], cwd=tmp_path)
    assert r.returncode == 0, r.stdout.decode("cp1252")
    assert _integro(tmp_path / "pk.zip") == {n: d for n, d, _ in METODOS}
    with zipfile.ZipFile(tmp_path / "pk.zip") as z:
        assert {i.filename: i.compress_type for i in z.infolist()} == {n: m for n, _, m in METODOS}
    assert os.path.getsize(tmp_path / "pk.zip") < 300_000
