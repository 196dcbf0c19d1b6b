"""The proof of recupera's packages under Wine, on packages that recupera itself made (/Z, /P and
"Generar ZIP datos" on a demo installation): /V on sound packages and on packages spoilt after
the build, the proof of a package as it is made, and the packages read back with Debian's unzip
and sha256sum. What the proof decides from each result of the archiver is tested in one process
(tests/unit/recupera/paquetes_test.cpp)."""
import hashlib
import os
import shutil
import struct
import subprocess
import zipfile

import pytest

from pruebas.apoyo_recupera import CLAVE, construye, diario, instalacion, nombre_del_paquete, paquete, recupera

REGISTRO = "HKCU\\Software\\Zolmet\\QV\\Paquetes"
SUMAS = "sumas.sha256"
ENE = "cuenta año.dta"


def _nombres(archivo):
    """The file members of a package (not its directory entries), as stored."""
    with zipfile.ZipFile(archivo) as z:
        return [i.filename for i in z.infolist() if not i.is_dir()]


def _salida(r):
    return r.stdout.decode("cp1252").replace("\r", "")


@pytest.fixture(scope="module")
def hechos(wine, tmp_path_factory):
    """An installation and the packages recupera made there, kept aside (the cases copy them):
    "logs" (/Z, under the password), "dats" (/P, without one), "datos" (Generar ZIP datos, with
    the snapshot of qvcore) and "otra_clave" (/Z under another password)."""
    raiz = tmp_path_factory.mktemp("prueba")
    pos = instalacion(wine, raiz / "POS")
    (pos / "qv.log").write_bytes(b"linea del punto de venta\r\n")
    (pos / ENE).write_bytes(b"mesa 4\r\n")   # a data file whose name is not all ASCII
    aparte = raiz / "hechos"
    aparte.mkdir()
    r = recupera(wine, pos, "/Z", "/P")
    assert r.returncode == 0, _salida(r)
    salidas = {"/Z /P": _salida(r)}
    shutil.copy(pos / "LOGS.ZIP", aparte / "logs")
    shutil.copy(pos / "dats.zip", aparte / "dats")
    construye(wine, pos, 40005, [True])
    shutil.copy(paquete(pos, "zid"), aparte / "datos")
    r = wine.run("reg", "add", REGISTRO, "/v", "ClaveLetra1", "/t", "REG_DWORD", "/d", str(ord("Q")), "/f", cwd=pos)
    assert r.returncode == 0
    try:
        r = recupera(wine, pos, "/Z")
    finally:
        wine.run("reg", "delete", REGISTRO, "/v", "ClaveLetra1", "/f", cwd=pos)
    assert r.returncode == 0, _salida(r)
    shutil.copy(pos / "LOGS.ZIP", aparte / "otra_clave")
    return pos, aparte, salidas


def _estropea(archivo):
    """Flips one byte in the middle of the compressed data of the package's largest member (past
    the encryption header of an encrypted one); that member's name."""
    with zipfile.ZipFile(archivo) as z:
        info = max((i for i in z.infolist() if i.filename != SUMAS), key=lambda i: i.compress_size)
    assert info.compress_size > 64, info
    with open(archivo, "r+b") as f:
        f.seek(info.header_offset)
        cabecera = f.read(30)
        assert cabecera[:4] == b"PK\x03\x04"
        largo_nombre, largo_extra = struct.unpack_from("<HH", cabecera, 26)
        f.seek(info.header_offset + 30 + largo_nombre + largo_extra + info.compress_size // 2)
        byte = f.read(1)[0]
        f.seek(-1, os.SEEK_CUR)
        f.write(bytes([byte ^ 0x5A]))
    return info.filename


def _zapak(wine, pos, *args):
    r = wine.run(str(pos / "zapak.exe"), *args, cwd=pos)
    assert r.returncode == 0, _salida(r)


def _sin_sumas(wine, pos, nombre):
    """An older package: without its checksum list."""
    _zapak(wine, pos, "-d", nombre, SUMAS)
    assert SUMAS not in _nombres(pos / nombre)


def _con_base_que_no_es(wine, pos, nombre):
    """Adds a snapshot that is no database, under the password, and lists it in the package's
    checksum list as the proof would, so that only the database check can find it."""
    basura = os.urandom(8192)
    (pos / "qvdomi.rec").write_bytes(basura)
    with zipfile.ZipFile(pos / nombre) as z:
        lista = z.read(SUMAS, pwd=CLAVE)
    (pos / SUMAS).write_bytes(lista + hashlib.sha256(basura).hexdigest().encode() + b"  qvdomi.rec\n")
    _zapak(wine, pos, nombre, "qvdomi.rec", SUMAS, "-s" + CLAVE.decode())
    (pos / "qvdomi.rec").unlink()
    (pos / SUMAS).unlink()
    return "qvdomi.rec"


# (id, package, how it is spoilt, exit code, what the verdict says after the package's name)
CASOS_V = [
    ("bitacoras", "logs", None, 0, None),
    ("datos sin clave", "dats", None, 0, None),
    ("datos con su instantanea", "datos", None, 0, None),
    ("miembro danado", "logs", _estropea, 1, "el archivador no lo pudo extraer completo"),
    ("miembro danado sin clave", "dats", _estropea, 1, "el archivador no lo pudo extraer completo"),
    ("instantanea que no es base", "datos", _con_base_que_no_es, 1,
     "qvdomi.rec no es una base de datos sana: file is not a database"),
    ("de otra clave", "otra_clave", None, 1, "el archivador no lo pudo extraer completo"),
    ("sin sumas, de antes", "datos", _sin_sumas, 0, None),
    ("sin sumas y danado", "logs", lambda w, pos, n: (_sin_sumas(w, pos, n), _estropea(pos / n))[1], 1,
     "el archivador no lo pudo extraer completo"),
]


@pytest.mark.parametrize("origen,estropea,codigo,razon", [c[1:] for c in CASOS_V], ids=[c[0] for c in CASOS_V])
def test_opcion_v(wine, hechos, origen, estropea, codigo, razon):
    pos, aparte, _ = hechos
    nombre = "caso.zip"
    shutil.copy(aparte / origen, pos / nombre)
    culpable = None
    if estropea is _estropea:
        culpable = _estropea(pos / nombre)
    elif estropea:
        culpable = estropea(wine, pos, nombre)
    miembros = [n for n in _nombres(pos / nombre) if n != SUMAS]
    con_sumas = SUMAS in _nombres(pos / nombre)
    antes = (pos / nombre).read_bytes()
    r = recupera(wine, pos, "/V" + nombre)
    salida = _salida(r).splitlines()
    assert r.returncode == codigo, salida
    assert (pos / nombre).read_bytes() == antes   # /V never changes the package
    if codigo == 0:
        bases = sum(n.lower().endswith(".rec") for n in miembros)
        assert salida[-1] == f"Paquete verificado: {nombre} (miembros: {len(miembros)}, bases de datos: {bases})"
        assert origen != "datos" or bases == 1   # the snapshot of qvcore was checked by SQLite
        lineas = salida[:-1]
        assert len(lineas) == len(miembros) and all(l.startswith("  bien ") for l in lineas), salida
        assert all(("(suma" in l) == con_sumas for l in lineas), salida
        assert diario(pos)[-1] == f"Paquete verificado {nombre}"
    else:
        assert salida[-1].startswith(f"Paquete NO verificado: {nombre}: {razon}"), salida
        if culpable and con_sumas:
            assert any(l.startswith(f"  MAL  {culpable}: ") for l in salida), salida
        assert diario(pos)[-1].startswith(f"Paquete NO verificado {nombre}: {razon}")
    (pos / nombre).unlink()


def test_opcion_v_sin_paquete(wine, hechos):
    pos = hechos[0]
    for args, dice in ((["/V"], "Falta el nombre del paquete: /V<paquete>"),
                       (["/Vno_existe.zip"], "Paquete NO verificado: no_existe.zip: no existe")):
        r = recupera(wine, pos, *args)
        assert r.returncode == 1
        assert dice in _salida(r)


def test_cada_paquete_dice_su_prueba_al_hacerse(wine, hechos):
    pos, aparte, salidas = hechos
    for nombre, origen in (("LOGS.ZIP", "logs"), ("dats.zip", "dats")):
        n = len(_nombres(aparte / origen)) - 1
        assert f"Paquete verificado: {nombre} (miembros: {n}, bases de datos: 0)\n" in salidas["/Z /P"]
    assert f"Paquete verificado zip\\{nombre_del_paquete(pos)}.zid" in diario(pos)
    for origen in ("logs", "dats", "datos"):
        assert SUMAS in _nombres(aparte / origen), origen


def test_paquete_que_no_pasa_la_prueba_al_hacerse_queda_aparte(wine, hechos, tmp_path):
    pos, aparte, _ = hechos
    otra = instalacion(wine, tmp_path / "POS")
    shutil.copy(aparte / "dats", otra / "dats.zip")
    ayer = (otra / "dats.zip").read_bytes()
    (otra / "copia.rec").write_bytes(b"no es una base de datos" * 100)   # a copy of a database, as /P takes it
    r = recupera(wine, otra, "/P")
    salida = _salida(r)
    assert r.returncode == 1, salida
    assert "Paquete NO verificado: dats.zip: copia.rec no es una base de datos sana" in salida
    assert "No se genero dats.zip: no paso la prueba; queda DATS_NVO.ZIP para revisarlo\n" in salida
    assert (otra / "dats.zip").read_bytes() == ayer
    assert "copia.rec" in _nombres(otra / "DATS_NVO.ZIP")


@pytest.mark.parametrize("origen", ["logs", "dats", "datos"])
def test_unzip_y_sha256sum_de_debian_leen_el_paquete(hechos, tmp_path, origen):
    """Debian's unzip and sha256sum check what the package's list names; every member is named
    and its digest is that of its bytes as Python's zipfile reads them. A name that is not all
    ASCII is stored in UTF-8 and the list names it so, as 7-Zip, Windows or Python's zipfile
    extract it; Debian's unzip 6.0 makes another name of it (it converts names of an archive made
    on DOS as DOS text even when they are flagged UTF-8), which sha256sum then finds missing."""
    aparte = hechos[1]
    destino = tmp_path / "extraido"
    r = subprocess.run(["unzip", "-q", "-o", "-P", CLAVE.decode(), str(aparte / origen), "-d", str(destino)],
                       stdin=subprocess.DEVNULL, capture_output=True)
    assert r.returncode == 0, r.stdout + r.stderr
    r = subprocess.run(["sha256sum", "--strict", "--ignore-missing", "-c", SUMAS], cwd=destino, capture_output=True)
    assert r.returncode == 0, r.stdout + r.stderr
    listados = dict(reversed(l.split("  ", 1)) for l in (destino / SUMAS).read_bytes().decode("utf-8").splitlines())
    assert r.stdout.count(b": OK\n") == sum(n.isascii() for n in listados), r.stdout
    assert origen == "logs" or ENE in listados, listados
    with zipfile.ZipFile(aparte / origen) as z:
        assert set(listados) == set(_nombres(aparte / origen)) - {SUMAS}
        for nombre, suma in listados.items():
            assert hashlib.sha256(z.read(nombre, pwd=CLAVE)).hexdigest() == suma, nombre
