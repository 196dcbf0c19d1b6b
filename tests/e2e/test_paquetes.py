"""recupera's packages and backups for real under Wine: zapak, unzapak and the archiver stand-in
build the archives on demo installations with scrambled databases, and the archives are read back
from the Linux side. The command lines, their order and the journal lines are tested in one
process (tests/unit/recupera/paquetes_test.cpp); here is what only the real programs show."""
import datetime
import os
import zipfile

import pytest

from pruebas.apoyo_recupera import (CLAVE, EXTERNOS, Sesion, avanzadas, construye, diario, instalacion,  # noqa: F401
                                    nombre_del_paquete, paquete, pos, recupera, sin_mayusculas)  # (pos: a fixture)
from pruebas.wine import ruta_windows


def miembros(archivo):
    with zipfile.ZipFile(archivo) as z:
        return {i.filename.replace("\\", "/").upper(): bool(i.flag_bits & 1) for i in z.infolist()}


def manifiesto(archivo):
    with zipfile.ZipFile(archivo) as z:
        nombre = next(n for n in z.namelist() if n.upper() == "MANIFEST.TXT")
        with pytest.raises(RuntimeError):
            z.read(nombre)   # encrypted: nothing without the password
        return z.read(nombre, pwd=CLAVE).decode("cp1252")


def test_p_no_empaca_la_instantanea_que_dejo_otro_paquete(wine, pos):
    """A killed "Generar ZIP datos" leaves its snapshot of the live database: dats.zip, made
    without password, never takes it."""
    (pos / "qvcore.REC").write_bytes(b"copia de la base en vivo")
    r = recupera(wine, pos, "/P")
    assert r.returncode == 0, r.stdout
    hay = miembros(pos / "dats.zip")
    assert "CONFIG.DTA" in hay and "QVCORE.REC" not in hay, hay


def test_zip_datos_con_las_bases_en_instantanea(wine, pos):
    vivas = {b: (pos / "_" / b).read_bytes() for b in ("qvcore.dta", "qvdomi.dta")}
    (pos / "contrare").mkdir()
    (pos / "contrare" / "c1.txt").write_bytes(b"contrarecibo")
    construye(wine, pos, 40005, [True])
    m = miembros(paquete(pos, "zid"))
    for nombre in ("CONFIG.DTA", "ART.DTA", "QVCORE.REC", "CONTRARE.ZIP", "MANIFEST.TXT"):
        assert nombre in m, (nombre, sorted(m))
    # exclude.lst applied: no programs, logs or lists, and the customers' database goes elsewhere
    assert not any(n.endswith((".EXE", ".DLL", ".LOG", ".LST")) or n == "QVDOMI.REC" for n in m)
    # The package's own listings go under the password: the manifest, and the checksum list that
    # the proof adds last (it covers the manifest, so the manifest cannot name it).
    assert [n for n, cifrado in m.items() if cifrado] == ["MANIFEST.TXT", "SUMAS.SHA256"]
    texto = manifiesto(paquete(pos, "zid"))
    for n in m:
        if n not in ("MANIFEST.TXT", "SUMAS.SHA256"):
            assert n.lower() in texto.lower(), n
    assert not (pos / "qvcore.REC").exists() and not (pos / "qvdomi.REC").exists()
    for b, datos in vivas.items():
        assert (pos / "_" / b).read_bytes() == datos, b
    assert diario(pos)[-2] == "Generar ZIP datos"


def test_zip_logs_guarda_la_copia_del_diario_con_clave(wine, pos):
    (pos / "qv.log").write_bytes(b"bitacora del punto de venta\r\n")
    (pos / "error.log").write_bytes(b"un error\r\n")
    construye(wine, pos, 40006, [True])
    m = miembros(paquete(pos, "zil"))
    assert m.get("QV100.LOG") is True and m.get("MANIFEST.TXT") is True and m.get("SUMAS.SHA256") is True
    assert m.get("QV.LOG") is False and m.get("QV.DIR") is False and m.get("VERSION.TXT") is False
    with zipfile.ZipFile(paquete(pos, "zil")) as z:
        nombre = next(n for n in z.namelist() if n.upper() == "QV100.LOG")
        assert z.read(nombre, pwd=CLAVE).startswith(b"bitacora del punto de venta")
    assert not (pos / "QV.DIR").exists() and not (pos / "QV100.LOG").exists()


def test_mismo_paquete_dos_veces_lo_reemplaza(wine, pos):
    construye(wine, pos, 40008, [True])
    primero = miembros(paquete(pos, "zic"))
    (pos / "version.txt").unlink()
    construye(wine, pos, 40008, [True])
    segundo = miembros(paquete(pos, "zic"))
    assert "VERSION.TXT" in primero and "VERSION.TXT" not in segundo
    assert "QVDOMI.REC" in segundo
    assert not (pos / "qvdomi.REC").exists()


@pytest.mark.parametrize("tamano,diario_esperado", [
    (10485760, "Generar ZIP consultoria OK"),
    (10485761, "Generar ZIP consultoria NOK grande"),
])
def test_zip_consultoria_hasta_diez_megas(wine, pos, tamano, diario_esperado):
    (pos / "CONSULT" / "sub").mkdir(parents=True)
    with open(pos / "CONSULT" / "sub" / "datos.bin", "wb") as f:
        f.truncate(tamano)
    construye(wine, pos, 40056, [True] if tamano <= 10485760 else [])
    assert diario(pos)[-2] == diario_esperado
    if tamano <= 10485760:
        assert "SUB/DATOS.BIN" in miembros(paquete(pos, "zia"))
        assert not (pos / "CONSULT" / "sub" / "datos.bin").exists()
        assert (pos / "CONSULT").is_dir()
    else:
        assert (pos / "CONSULT" / "sub" / "datos.bin").stat().st_size == tamano


def test_qvcore_se_cierra_una_vez_y_vuelve_al_salir(wine, pos):
    log = pos / "invocaciones.txt"
    env = {"INVOCACIONES": ruta_windows(log), "WINEPATH": ruta_windows(EXTERNOS)}
    qvcore = wine.popen(os.path.join(EXTERNOS, "QVCORE.exe"), cwd=pos, env=env)
    s = Sesion(wine, pos, env=env)
    try:
        assert s.ctl("espera", "QvCoreWClass", "*", "30").returncode == 0
        s.elige(40005)
        s.contesta(True)            # "¿ Generar ZIP ?"
        s.contesta(True)            # "¿ CERRAR QVCORE ?"
        assert qvcore.wait(timeout=60) == 0
        s.elige(40007)
        s.contesta(True)            # "¿ Generar ZIP minimo ?": QVCORE is closed already, not asked again
        assert s.sale() == 0
        assert s.ctl("espera", "QvCoreWClass", "*", "30").returncode == 0   # "START QVCORE" on leaving
    finally:
        s.cierra()
        wine.run(os.path.join(EXTERNOS, "QVCORE.exe"), "/U", cwd=pos, env=env)
    # started by the test, closed by the package, started again on leaving, closed by the test
    assert log.read_text().splitlines() == ["QVCORE", "QVCORE /U", "QVCORE", "QVCORE /U"]
    assert paquete(pos, "zid").exists() and paquete(pos, "zim").exists()


def test_zip_todos_la_clave_no_queda_en_ningun_archivo(wine, tmp_path):
    pos = instalacion(wine, tmp_path / "POS")
    destino = tmp_path / "USB"
    (pos / "qv.log").write_bytes(b"bitacora\r\n")
    env = {"MYSYSTEM": "1", "WINEPATH": ruta_windows(EXTERNOS)}
    s = Sesion(wine, pos, env=env, entrada=(ruta_windows(destino) + "\r\n").encode("cp1252"))
    try:
        s.elige(40004)
        for _ in range(4):          # data, logs, minimal, customers
            s.contesta(True)
        s.contesta(True)            # copy today's packages: the directory comes from standard input
        s.contesta(True)            # "¿ Crear directorio ?"
        s.contesta(False)           # sending is for another day
        assert s.sale() == 0
    finally:
        s.cierra()
    for ext in ("zid", "zil", "zim", "zic"):
        assert paquete(pos, ext).exists(), ext
    for raiz, _, archivos in os.walk(pos):
        for a in archivos:
            with open(os.path.join(raiz, a), "rb") as f:
                assert CLAVE not in f.read(), os.path.join(raiz, a)
    assert "zapak" in (pos / "zapak.log").read_text(encoding="cp1252")
    assert "-s" not in (pos / "mysystem.log").read_text(encoding="cp1252")
    n = nombre_del_paquete(pos)
    assert sorted(os.listdir(destino)) == sorted(f"{n}.{e}" for e in ("zic", "zid", "zil", "zim"))
    d = diario(pos)
    hechos = [anotado for ext, nombre in (("zid", "datos"), ("zil", "logs"), ("zim", "minimo"), ("zic", "clientes"))
              for anotado in (f"Paquete verificado zip\\{n}.{ext}", f"Generar ZIP {nombre}")]
    assert d[1:11] == hechos + [f"copiando {n} a {ruta_windows(destino)}", "Copiar ZIPs a directorio"]


def test_respaldar_dos_veces_no_deja_nada_del_primero(wine, pos):
    (pos / "viejo.txt").write_bytes(b"solo en el primer respaldo")
    construye(wine, pos, 40003, [True])
    respaldo = pos / "Respaldo"   # made as "Respaldo"
    assert {"viejo.txt", "config.dta", "qvcore.rec", "qvdomi.rec"} <= sin_mayusculas(respaldo)
    assert "qvcore.rec" not in sin_mayusculas(pos)   # the snapshots do not stay in the installation
    (pos / "viejo.txt").unlink()
    construye(wine, pos, 40003, [True])
    assert "viejo.txt" not in sin_mayusculas(respaldo)
    assert not {"respaldo.nvo", "respaldo.ant"} & sin_mayusculas(pos)   # swapped in, the old one removed
    assert "config.dta" in sin_mayusculas(respaldo)
    sello = (respaldo / "respaldo.txt").read_bytes()
    assert len(sello) == 16 and datetime.datetime.strptime(sello.decode(), "%d/%m/%Y %H:%M")
    assert diario(pos).count("Copiar Todo a Respaldo") == 2


@pytest.mark.parametrize("danada,dice,anotado", [
    (False, "base restaurada verificada: qvcore.dta", "Copiar Todo de Respaldo"),
    (True, "la base restaurada qvcore.dta no paso la prueba: file is not a database", "Copiar Todo de Respaldo ERROR!"),
], ids=["sano", "instantanea danada"])
def test_restaurar_vuelve_al_respaldo_en_su_orden(wine, pos, danada, dice, anotado):
    construye(wine, pos, 40003, [True])
    if danada:   # the backup's snapshot of qvcore spoilt since
        rec, = [n for n in os.listdir(pos / "Respaldo") if n.lower() == "qvcore.rec"]
        (pos / "Respaldo" / rec).write_bytes(b"no es una base de datos" * 200)
    (pos / "art.dta").write_bytes(b"estropeado")
    (pos / "nuevo.txt").write_bytes(b"despues del respaldo")
    log = pos.parent / "invocaciones.txt"   # outside: the restore replaces the installation's files
    programas = {n: (pos / n).read_bytes() for n in os.listdir(pos) if n.lower().endswith((".exe", ".dll"))}
    s = Sesion(wine, pos, env={"INVOCACIONES": ruta_windows(log)}, entrada=b"")   # the key of its pause
    try:
        avanzadas(s)
        s.elige(40022)
        s.contesta(True)
        assert s.sale() == 0
        salida = s.p.stdout.read().decode("cp1252").replace("\r", "").lower()
    finally:
        s.cierra()
    assert dice in salida, salida
    assert "base restaurada verificada: qvdomi.dta" in salida, salida
    assert log.read_text().splitlines() == ["stopall", "datefix _\\*.dta /ebak"]
    assert (pos / "art.dta").read_bytes() != b"estropeado"
    assert "nuevo.txt" not in sin_mayusculas(pos)
    assert "qvcore.dta" in sin_mayusculas(pos)   # the snapshot back as a database file
    # The running programs were moved aside and the backup's put in their place: all there, whole.
    assert {n: (pos / n).read_bytes() for n in programas} == programas
    assert diario(pos)[-2] == anotado
    # The old copies of the programs that were running (recupera and the libraries it loaded)
    # cannot be deleted while they run: they wait aside, said, and the next start removes them.
    assert "quedan archivos en uso en restaura.ant" in salida, salida
    assert not sin_mayusculas(pos / "restaura.ant") - {n.lower() for n in programas}
    r = recupera(wine, pos, "/V")
    assert "La restauracion quedo a medias: se termina" in r.stdout.decode("cp1252"), r.stdout
    assert not {"restaura.nvo", "restaura.ant", "restaura.fase"} & sin_mayusculas(pos)
