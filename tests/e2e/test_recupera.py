"""recupera run for real under Wine on demo installations with scrambled databases: the switches,
the start-up, the command interpreter and the main window (driven by winctl from a second
process). What runs in one process (the command table, the menu loop, the runner's journal) is
tested in tests/unit/recupera."""
import os
import pathlib
import shutil
import struct
import subprocess
import zipfile

import pytest

from pruebas.apoyo_recupera import (DIALOGO, HERRAMIENTAS, SIN_CONFIG, TITULO, Sesion, basedatos,  # noqa: F401
                                    copia_programas, diario, folios, instalacion, pos, recupera, sesion, sql,
                                    winctl)  # (pos, sesion: fixtures)
from pruebas import bases_en_disco, crea_instalacion
from pruebas.wine import ruta_windows

# ---------------------------------------------------------------------------------------------
# Switches


TRES_MIL_MILLONES = "UPDATE info SET in_value = 3000000000 WHERE in_name = 'folcuenta'"
NO_ES_NUMERO = "El valor de /F no es un numero: "


FOLCUENTA_TEXTO = "UPDATE info SET in_value = 'abc' WHERE in_name = 'folcuenta'"


@pytest.mark.parametrize("opcion,antes,despues,dice,codigo", [
    ("/FZ", None, "folcuenta|1\nfolnotac|1\n", None, 0),
    ("/fz", None, "folcuenta|1\nfolnotac|1\n", None, 0),
    ("/F-5", "UPDATE info SET in_value = 3 WHERE in_name = 'folcuenta'", "folcuenta|1\nfolnotac|310\n", None, 0),
    ("/F25", None, "folcuenta|1275\nfolnotac|310\n", None, 0),
    ("/F+25", None, "folcuenta|1275\nfolnotac|310\n", None, 0),
    ("/F0", None, "folcuenta|1250\nfolnotac|310\n", None, 0),   # nothing to move: no failure
    ("/F2147483647", None, "folcuenta|2147483647\nfolnotac|310\n", None, 0),   # no wrap-around to 1
    ("/F", None, "folcuenta|1250\nfolnotac|310\n", None, 0),
    # Values beyond 32 bits: worked out in 64, kept between 1 and 2147483647.
    ("/F99999999999", None, "folcuenta|2147483647\nfolnotac|310\n", None, 0),
    ("/F-99999999999", None, "folcuenta|1\nfolnotac|310\n", None, 0),
    ("/F99999999999999999999999", None, "folcuenta|2147483647\nfolnotac|310\n", None, 0),
    # A folio stored beyond 32 bits is read as it is, and a forward move never lowers it.
    ("/F1", TRES_MIL_MILLONES, "folcuenta|3000000000\nfolnotac|310\n", None, 0),
    ("/F-1000000000", TRES_MIL_MILLONES, "folcuenta|2000000000\nfolnotac|310\n", None, 0),
    # No number: said, nothing changed, exit code 1. A Z with more after it is a typo, not /FZ:
    # both folios back to 1 would repeat every ticket number.
    ("/Fabc", None, "folcuenta|1250\nfolnotac|310\n", NO_ES_NUMERO + "abc", 1),
    ("/F5x", None, "folcuenta|1250\nfolnotac|310\n", NO_ES_NUMERO + "5x", 1),
    ("/F-", None, "folcuenta|1250\nfolnotac|310\n", NO_ES_NUMERO + "-", 1),
    ("/FZ25", None, "folcuenta|1250\nfolnotac|310\n", NO_ES_NUMERO + "Z25", 1),
    ("/Fzebra", None, "folcuenta|1250\nfolnotac|310\n", NO_ES_NUMERO + "zebra", 1),
    # A ticket folio stored as text is not moved from 1 (it read as 0); /FZ still puts it to 1.
    ("/F5", FOLCUENTA_TEXTO, "folcuenta|abc\nfolnotac|310\n",
     "No se cambio el folio porque folcuenta no es un numero: abc", 1),
    ("/FZ", FOLCUENTA_TEXTO, "folcuenta|1\nfolnotac|1\n", None, 0),
])
def test_opcion_f(wine, pos, opcion, antes, despues, dice, codigo):
    if antes:
        sql(wine, pos, antes)
    r = recupera(wine, pos, opcion)
    salida = r.stdout.decode("cp1252")
    assert r.returncode == codigo, salida + r.stderr.decode("cp1252")
    assert folios(wine, pos) == despues
    assert diario(pos)[-1] == "Delta auto"
    assert (dice in salida) if dice else salida.strip() == "", salida
    if codigo:
        assert diario(pos) == ["Delta auto"]   # no folio journaled: none was set


def test_opcion_f_anota_lo_que_guardo(wine, pos):
    sql(wine, pos, TRES_MIL_MILLONES)
    r = recupera(wine, pos, "/F7")
    assert r.returncode == 0
    assert diario(pos) == ["folio folcuenta = 3000000000", "Delta auto"]


def test_opcion_f_sobre_bases_como_las_guarda_el_punto_de_venta(wine, tmp_path):
    # The databases are made and read back by Python's sqlite3 with the store's substitution and
    # signature written out in the test, never through the program's own layer: a change of
    # either would leave the store's files unreadable while recupera still read its own.
    instalacion(wine, tmp_path, bases=False)
    (tmp_path / "_").mkdir(exist_ok=True)
    for base in crea_instalacion.BASES:
        sql_base = "".join(pathlib.Path(a).read_text(encoding="utf-8") for a in crea_instalacion.archivos_sql(base))
        bases_en_disco.escribe(tmp_path / "_" / f"{base}.dta", sql_base)
    r = recupera(wine, tmp_path, "/F25")
    assert r.returncode == 0, r.stdout.decode("cp1252") + r.stderr.decode("cp1252")
    with bases_en_disco.abre(tmp_path / "_" / "qvcore.dta") as db:
        assert db.execute("PRAGMA integrity_check").fetchall() == [("ok",)]
        assert db.execute("SELECT in_name, in_value FROM info WHERE in_name IN ('folcuenta', 'folnotac') "
                          "ORDER BY 1").fetchall() == [("folcuenta", 1275), ("folnotac", 310)]
    assert not (tmp_path / "_" / "qvcore.dta-journal").exists()


SIN_BASE = "No se cambio el folio porque no existe _\\qvcore.dta\n"
BASE_ANTIGUA = "No se cambio el folio porque no existe _\\qvcore.dta (.\\qvcore.dta esta junto a los programas)\n"


@pytest.mark.parametrize("donde", ["sin base", "base junto a los programas"])
@pytest.mark.parametrize("opcion,codigo", [("/F5", 1), ("/FZ", 1), ("/F0", 0)])
def test_opcion_f_sin_base_viva_no_cambia_nada_y_lo_dice(wine, tmp_path, donde, opcion, codigo):
    pos = instalacion(wine, tmp_path / "POS", bases=donde != "sin base")
    if donde != "sin base":   # the layout before the data directory: recupera's open would move it
        os.rename(pos / "_" / "qvcore.dta", pos / "qvcore.dta")
        antes = (pos / "qvcore.dta").read_bytes()
    r = recupera(wine, pos, opcion)
    salida = r.stdout.decode("cp1252").replace("\r", "")
    assert r.returncode == codigo, salida
    assert salida == ("" if codigo == 0 else SIN_BASE if donde == "sin base" else BASE_ANTIGUA)
    assert diario(pos) == ["Delta auto"]
    assert not (pos / "_" / "qvcore.dta").exists()
    if donde != "sin base":
        assert (pos / "qvcore.dta").read_bytes() == antes


def test_opcion_c_con_base_viva_se_niega_y_no_sigue(wine, pos):
    (pos / "qvcore.bak").write_bytes(b"copia")
    r = recupera(wine, pos, "/C", "/F5")
    assert r.returncode == 1
    salida = r.stdout.decode("cp1252")
    assert "No se puede poner en ceros el corte porque existe _\\qvcore.dta\n" \
           "ESTO ES UN MENSAJE DE ERROR, NO SE PUEDE IGNORAR.\n" in salida.replace("\r", "")
    assert folios(wine, pos) == "folcuenta|1250\nfolnotac|310\n"   # /F5 never ran
    assert diario(pos) == []
    assert (pos / "qvcore.bak").read_bytes() == b"copia"


def _en_lugar_de_fol_cor(contenido):
    def prepara(pos):
        (pos / "fol_cor.dta").unlink()
        if contenido is None:
            (pos / "fol_cor.dta").mkdir()
        elif contenido != "nada":
            (pos / "fol_cor.dta").write_bytes(contenido)
    return prepara


@pytest.mark.parametrize("prepara,culpable", [
    (lambda pos: (pos / "qvcore.dta").write_bytes(b"la base que dejo Restaurar"),
     "porque existe .\\qvcore.dta junto a .\\qvcore.bak"),
    (_en_lugar_de_fol_cor("nada"), "porque fol_cor.dta no existe"),
    (_en_lugar_de_fol_cor(b""), "porque fol_cor.dta tiene menos de 4 bytes"),
    (_en_lugar_de_fol_cor(b"\x0c\x00"), "porque fol_cor.dta tiene menos de 4 bytes"),
    (_en_lugar_de_fol_cor(struct.pack("<i", 0)), "porque fol_cor.dta tiene el folio 0, fuera de 1 a 99999999"),
    (_en_lugar_de_fol_cor(struct.pack("<i", -5)), "porque fol_cor.dta tiene el folio -5, fuera de 1 a 99999999"),
    (_en_lugar_de_fol_cor(b"abcd"), "porque fol_cor.dta tiene el folio 1684234849, fuera de 1 a 99999999"),
    (_en_lugar_de_fol_cor(None), "porque fol_cor.dta es un directorio"),
    (lambda pos: (pos / "qvcore.bak").write_bytes(b""), "porque .\\qvcore.bak no es una base de datos utilizable"),
], ids=["dta suelta", "sin fol_cor", "fol_cor vacio", "fol_cor de 2 bytes", "folio 0", "folio -5", "folio de texto",
        "fol_cor directorio", "bak vacio"])
def test_opcion_c_se_niega_y_deja_todo_como_estaba(wine, pos, prepara, culpable):
    os.rename(pos / "_" / "qvcore.dta", pos / "qvcore.bak")
    prepara(pos)
    antes = {n: (pos / n).read_bytes() for n in ("qvcore.bak", "qvcore.dta", "fol_cor.dta") if (pos / n).is_file()}
    r = recupera(wine, pos, "/C", "/F5")
    salida = r.stdout.decode("cp1252").replace("\r", "")
    assert r.returncode == 1, salida
    assert "No se puede poner en ceros el corte " + culpable + "\nESTO ES UN MENSAJE DE ERROR" in salida, salida
    assert "FOLIO =" not in salida
    assert {n: (pos / n).read_bytes() for n in antes} == antes
    assert not (pos / "_" / "qvcore.dta").exists()
    assert diario(pos) == []   # neither /C nor /F5 went on


def test_opcion_c_sin_copia_se_niega(wine, tmp_path):
    pos = instalacion(wine, tmp_path / "POS", bases=False)
    r = recupera(wine, pos, "/c")
    assert r.returncode == 1
    assert "porque no existe .\\qvcore.bak" in r.stdout.decode("cp1252")
    assert diario(pos) == []


def test_opcion_z_y_luego_p_en_ese_orden(wine, pos):
    (pos / "qv.log").write_bytes(b"linea del punto de venta\r\n")
    r = recupera(wine, pos, "/Z", "/P", env={"MYSYSTEM": "1"})
    assert r.returncode == 0, r.stdout + r.stderr
    logs, datos = pos / "LOGS.ZIP", pos / "dats.zip"
    assert logs.exists() and datos.exists()
    assert os.path.getmtime(logs) <= os.path.getmtime(datos)
    comandos = (pos / "mysystem.log").read_bytes().decode("cp1252")
    assert comandos.index("zapak LOGS_NVO.ZIP") < comandos.index("zapak /P DATS_NVO.ZIP")   # built, then put in place
    with zipfile.ZipFile(logs) as z:
        nombres = {n.upper() for n in z.namelist()}
        assert {"QV100.LOG", "QV.DIR", "VERSION.TXT"} <= nombres
        assert all(i.flag_bits & 1 for i in z.infolist())   # every member under password
    with zipfile.ZipFile(datos) as z:
        nombres = {n.upper() for n in z.namelist()}
        assert "CONFIG.DTA" in nombres and "RECUPERA.EXE" not in nombres   # exclude.lst applied
    for resto in ("includel.lst", "QV.DIR", "QV100.LOG", "exclude.lst"):
        assert not (pos / resto).exists(), resto
    assert "-s" not in comandos   # the password never reaches the command journal


# ---------------------------------------------------------------------------------------------
# Packages by switch


@pytest.mark.parametrize("opcion,paquete", [("/Z", "LOGS.ZIP"), ("/P", "dats.zip")])
def test_paquete_que_no_se_genera_termina_con_1(wine, pos, opcion, paquete):
    (pos / paquete).mkdir()   # in the way: the archive cannot take its name
    r = recupera(wine, pos, opcion)
    salida = r.stdout.decode("cp1252")
    assert r.returncode == 1, salida
    assert f"No se genero {paquete}: " in salida
    assert (pos / paquete).is_dir()
    assert not [n for n in os.listdir(pos) if n.upper().endswith("_NVO.ZIP")]


@pytest.mark.parametrize("opcion,paquete,trabajo", [("/Z", "LOGS.ZIP", "LOGS_NVO.ZIP"), ("/P", "dats.zip", "DATS_NVO.ZIP")])
def test_paquete_que_falla_deja_el_anterior(wine, pos, opcion, paquete, trabajo):
    (pos / paquete).write_bytes(b"el paquete de ayer")
    (pos / trabajo).mkdir()   # the archiver cannot write its working archive
    r = recupera(wine, pos, opcion)
    assert r.returncode == 1
    assert "el archivador" in r.stdout.decode("cp1252")
    assert (pos / paquete).read_bytes() == b"el paquete de ayer"


def test_paquetes_por_opcion_tienen_solo_lo_de_ahora(wine, pos):
    assert recupera(wine, pos, "/Z", "/P").returncode == 0
    (pos / "art.dta").unlink()   # a data file deleted since
    # What a killed run of each kind left: its working files, and a working archive with a stray member.
    with zipfile.ZipFile(pos / "DATS_NVO.ZIP", "w") as z:
        z.writestr("INTRUSO.TXT", "de una corrida muerta")
    shutil.copy(pos / "DATS_NVO.ZIP", pos / "LOGS_NVO.ZIP")
    for resto in ("QV100.LOG", "includel.lst", "qv.dir", "exclude.lst"):
        (pos / resto).write_bytes(b"resto")
    registro = "HKCU\\Software\\Zolmet\\QV\\Paquetes"
    cambio = wine.run("reg", "add", registro, "/v", "ClaveLetra1", "/t", "REG_DWORD", "/d", str(ord("Q")), "/f", cwd=pos)
    assert cambio.returncode == 0
    try:
        r = recupera(wine, pos, "/Z", "/P")
    finally:
        wine.run("reg", "delete", registro, "/v", "ClaveLetra1", "/f", cwd=pos)
    assert r.returncode == 0, r.stdout + r.stderr
    with zipfile.ZipFile(pos / "dats.zip") as z:
        nombres = {n.upper() for n in z.namelist()}
    assert "ART.DTA" not in nombres and "CONFIG.DTA" in nombres and "INTRUSO.TXT" not in nombres
    with zipfile.ZipFile(pos / "LOGS.ZIP") as z:
        assert "INTRUSO.TXT" not in {n.upper() for n in z.namelist()}
        for miembro in z.namelist():   # every member under the new password
            z.read(miembro, pwd=b"Q1987M4410")
    for resto in ("QV100.LOG", "includel.lst", "qv.dir", "exclude.lst", "DATS_NVO.ZIP", "LOGS_NVO.ZIP"):
        assert not (pos / resto).exists(), resto


# Wine's own error lines about starting programs, on standard error: a failure says who failed.
WINE_DICE_POR_QUE = {"WINEDEBUG": "-all,err+process,err+module,err+virtual"}


@pytest.mark.parametrize("opcion", ["/Z", "/P"])
def test_cuatro_corridas_a_la_vez_cada_una_hace_su_paquete(wine, pos, opcion):
    exe = os.path.join(str(pos), "recupera.exe")
    procesos = [wine.popen(exe, opcion, cwd=pos, env=WINE_DICE_POR_QUE, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE) for _ in range(4)]
    for p in procesos:
        salida, errores = p.communicate(timeout=300)
        texto = salida.decode("cp1252") + errores.decode("cp1252", "replace")
        assert p.returncode == 0, texto
    with zipfile.ZipFile(pos / ("LOGS.ZIP" if opcion == "/Z" else "dats.zip")) as z:
        z.setpassword(b"Z1987M4410")
        assert z.testzip() is None


@pytest.mark.parametrize("ajuste,valor", [("ClaveLetra1", 38), ("ClaveLetra1", 0), ("ClaveLetra1", 32),
                                          ("ClaveLetra2", 0xE9), ("ClaveNumero1", -1)])
def test_ajuste_de_clave_invalido_no_corre_nada(wine, pos, ajuste, valor):
    # "&" as the first letter once made the interpreter run a file named after the rest of the password.
    (pos / "31337W90210.bat").write_bytes(b"@echo corrio> plantado.txt\r\n")
    registro = "HKCU\\Software\\Zolmet\\QV\\Paquetes"
    ajustes = {"ClaveLetra1": ord("Z"), "ClaveNumero1": 31337, "ClaveLetra2": ord("W"), "ClaveNumero2": 90210}
    ajustes[ajuste] = valor
    try:
        for nombre, v in ajustes.items():
            r = wine.run("reg", "add", registro, "/v", nombre, "/t", "REG_DWORD", "/d", str(v & 0xFFFFFFFF), "/f",
                         cwd=pos)
            assert r.returncode == 0
        r = recupera(wine, pos, "/Z")
    finally:
        for nombre in ajustes:
            wine.run("reg", "delete", registro, "/v", nombre, "/f", cwd=pos)
    salida = r.stdout.decode("cp1252")
    assert r.returncode == 1, salida
    assert f"El ajuste {ajuste} de la seccion Paquetes no es valido" in salida
    assert not (pos / "plantado.txt").exists()
    assert not (pos / "LOGS.ZIP").exists()


def test_sin_configuracion_nada_se_anota(wine, tmp_path):
    copia_programas(tmp_path)
    r = recupera(wine, tmp_path, "/F5", timeout=60)
    assert r.returncode == 1   # there is no database to move the folio in, and it says so
    assert r.stdout.decode("cp1252").replace("\r", "") == SIN_BASE
    assert not (tmp_path / "recupera.log").exists()
    assert SIN_CONFIG in (tmp_path / "qv.log").read_bytes()


def test_falla_dentro_de_lee_config_deja_la_configuracion_sin_leer(wine, pos):
    r = recupera(wine, pos, "/F0", env={"FALLA_STANDIN": "lee_config"})
    assert r.returncode == 0, r.stdout + r.stderr
    assert SIN_CONFIG in (pos / "qv.log").read_bytes()
    assert b"Falla: excepcion C0000005" in (pos / "error.log").read_bytes()   # reported, and the run went on
    assert diario(pos) == []   # without configuration nothing is journaled


def test_ruta_de_instalacion_que_no_existe(wine, tmp_path):
    pos = instalacion(wine, tmp_path / "POS", bases=False, ruta="\\no\\existe")
    r = recupera(wine, pos, timeout=60)
    assert r.returncode == 1
    salida = r.stdout.decode("cp1252").replace("\r", "")
    assert salida.endswith("\\no\\existe\nError en Path")
    assert diario(pos) == []


def cmd(wine, carpeta, linea, env=None):
    """A command line run by Wine's cmd.exe in `carpeta` (environment changes in a batch file:
    Wine sets windir and COMSPEC itself)."""
    (carpeta / "corre.bat").write_text("@echo off\r\n" + linea + "\r\n")
    return wine.run("cmd", "/c", "corre.bat", cwd=carpeta, env=env)


@pytest.mark.parametrize("preparacion,windir_txt,qv_ini", [
    ("set windir=C:\\OTRO", None, "C:\\OTRO\\qv.ini"),
    ("set windir=D:\\WIN\\", None, "D:\\WIN\\qv.ini"),
    ("set windir=", None, "C:\\WINDOWS\\qv.ini"),
    ("set windir=", b"E:\\SISTEMA\\\r\notra linea\r\n", "E:\\SISTEMA\\qv.ini"),
    ("set windir=", b"F:\\SIN BARRA\r\n", "\"F:\\SIN BARRAqv.ini\""),   # taken as it stands, one name
])
def test_directorio_de_windows(wine, pos, preparacion, windir_txt, qv_ini):
    if windir_txt:
        (pos / "windir.txt").write_bytes(windir_txt)
    r = cmd(wine, pos, f"{preparacion}\r\nset MYSYSTEM=1\r\nrecupera.exe /P")
    assert r.returncode == 0, r.stdout + r.stderr
    comandos = (pos / "mysystem.log").read_bytes().decode("cp1252")
    assert f"c:\\config.sys {qv_ini} -x@exclude.lst -xqvcore.rec [" in comandos, comandos


def test_directorio_del_programa_distinto(wine, tmp_path):
    pos = instalacion(wine, tmp_path / "POS", bases=False)
    otro = tmp_path / "R&D Programas"
    otro.mkdir()
    copia_programas(otro)
    for programa, distinto in ((otro / "recupera.exe", True), (pos / "recupera.exe", False)):
        r = wine.run(str(programa), "/Z", cwd=pos, env={"MYSYSTEM": "1"})
        assert r.returncode == 0
        comandos = (pos / "mysystem.log").read_bytes().decode("cp1252")
        # Listed as one directory: "&" neither splits the line nor runs "D Programas".
        assert ("dir \"" + ruta_windows(otro) + "\" /ogen /s >> qv.dir [0]" in comandos) == distinto, comandos


def test_directorio_del_programa_que_solo_cambia_en_mayusculas(wine, tmp_path):
    pos = instalacion(wine, tmp_path / "POS", bases=False)
    # The configuration is text: its path again, in capitals.
    config = (pos / "config.dta").read_bytes().decode("cp1252")
    config = config.replace(os.path.abspath(str(pos)).replace("/", "\\"),
                            os.path.abspath(str(pos)).replace("/", "\\").upper())
    (pos / "config.dta").write_bytes(config.encode("cp1252"))
    r = wine.run(str(pos / "recupera.exe"), "/Z", cwd=pos, env={"MYSYSTEM": "1"})
    assert r.returncode == 0
    assert " /ogen /s >> qv.dir" in (pos / "mysystem.log").read_text(encoding="cp1252")
    assert "dir Z:" not in (pos / "mysystem.log").read_text(encoding="cp1252")


def test_comspec_en_otro_directorio(wine, pos):
    otro = pos / "otro"
    otro.mkdir()
    shutil.copy(os.path.join(HERRAMIENTAS, "eco_args.exe"), otro / "CMD.EXE")
    r = cmd(wine, pos, f"set COMSPEC={ruta_windows(otro)}\\command.com\r\nset MYSYSTEM=1\r\nrecupera.exe /Z")
    # That interpreter only echoes its arguments: no archive is made, and /Z says so.
    assert r.returncode == 1
    assert b"No se genero LOGS.ZIP: el archivador no escribio el archivo" in r.stdout
    comandos = (pos / "mysystem.log").read_bytes().decode("cp1252")
    assert (ruta_windows(otro) + "\\CMD.EXE dir /ogen /s > qv.dir") in comandos, comandos


# ---------------------------------------------------------------------------------------------
# Console prompt


@pytest.mark.parametrize("teclas,respuesta", [
    (["x", "\r", "\x1b[3~", "\x1bOP", "s"], b"respuesta=S"),   # Enter, Delete and F1 are no answer
    (["\x1b[3~", "q", "N"], b"respuesta=N"),
])
def test_pregunta_sn_en_terminal(wine, tmp_path, teclas, respuesta):
    salida = tmp_path / "salida.txt"
    p = wine.pty("pregunta", "Borrar todo", cwd=tmp_path, salida=salida)
    p.waitnoecho(timeout=30)
    for t in teclas:
        p.send(t)
    p.expect("codigo=", timeout=60)
    texto = salida.read_bytes()
    assert texto.startswith(b"Borrar todo? [s/n]: ")
    assert texto.rstrip().endswith(respuesta), texto


# ---------------------------------------------------------------------------------------------
# The main window


def test_ventana_titulo_esc_y_cierre_preguntan_salir(sesion, pos):
    assert sesion.ventana() == TITULO
    assert sesion.ctl("boton", DIALOGO, TITULO, "2").returncode == 0   # Esc
    sesion.contesta(False)
    assert sesion.ctl("cierra", DIALOGO, TITULO).returncode == 0       # the close box
    sesion.contesta(False)
    assert sesion.ventana() == TITULO                                  # back again
    assert sesion.sale() == 0
    assert diario(pos) == ["Entrando a recupera", "Saliendo de recupera"]


def test_comando_elegido_en_la_ventana_corre_su_trabajo(sesion, pos):
    sesion.elige(40015)   # CHKDSK
    sesion.contesta(True)
    assert sesion.sale() == 0
    assert (pos / "invocaciones.txt").read_text().splitlines() == ["chkdsk"]
    assert diario(pos) == ["Entrando a recupera", "CHKDSK", "Saliendo de recupera"]


def test_sin_derechos_de_administrador_la_ventana_es_roja(wine, pos):
    colores = {}
    for limitado in (False, True):
        s = Sesion(wine, pos, env={"ZOLMET_SIN_ADMIN": "1"} if limitado else {})
        try:
            s.ventana()
            r = s.ctl("color", DIALOGO, TITULO, "3", "3")
            assert r.returncode == 0, r.stderr
            colores[limitado] = r.stdout.decode().strip()
            assert s.sale() == 0
        finally:
            s.cierra()
    assert colores[True] == "FF0000"
    assert colores[False] != "FF0000"


def test_opcion_x_negada_termina_sin_ventana(wine, pos):
    p = wine.popen(os.path.join(str(pos), "recupera.exe"), "/X", cwd=pos, stdout=subprocess.PIPE,
                   stderr=subprocess.PIPE)
    try:
        assert winctl(wine, pos, "espera", DIALOGO, "Entrar", "30").returncode == 0
        assert winctl(wine, pos, "boton", DIALOGO, "Entrar", "2").returncode == 0   # cancelled
        assert p.wait(timeout=60) == 0
    finally:
        if p.poll() is None:
            p.kill()
    assert diario(pos) == []   # the session never began


def test_opcion_e_con_derechos_abre_la_sesion(wine, pos):
    s = Sesion(wine, pos, "/E")   # Wine's processes are administrators: no restart
    try:
        assert s.ventana() == TITULO
        assert s.sale() == 0
    finally:
        s.cierra()
    assert diario(pos) == ["Entrando a recupera", "Saliendo de recupera"]


def test_dos_corridas_de_f_a_la_vez_no_pierden_pasos(wine, pos):
    procesos = [wine.popen(os.path.join(str(pos), "recupera.exe"), "/F5", cwd=pos, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE) for _ in range(4)]
    for p in procesos:
        p.communicate(timeout=120)
        assert p.returncode == 0
    assert folios(wine, pos) == "folcuenta|1270\nfolnotac|310\n"
    assert diario(pos).count("Delta auto") == 4


def test_opcion_c_pone_el_corte_en_ceros_en_la_copia_y_la_instala(wine, pos):
    os.rename(pos / "_" / "qvcore.dta", pos / "qvcore.bak")   # an internet backup, not yet in place
    (pos / "cuentasx.xml").write_bytes(b"<cuentas/>")
    r = recupera(wine, pos, "/C", "/F5")
    assert r.returncode == 0, r.stdout + r.stderr
    salida = r.stdout.decode("cp1252").replace("\r", "")
    assert salida.startswith("Se va a poner en ceros corte en qvcore.bak y se va a integrar fol_cor.dta.\n")
    assert "FOLIO = 12\n" in salida   # the demo's fol_cor.dta
    # the copy, its cut at zero, became the live database; the cut folio taken over; then /F5
    assert sql(wine, pos, "SELECT cu_mesa FROM cuenta ORDER BY 1") == "B2\nM7\n"   # the open accounts only
    assert sql(wine, pos, "SELECT in_name, in_value FROM info WHERE in_name IN "
                          "('folcor', 'folcuenta', 'folturno', 'primerturno') ORDER BY 1") == \
        "folcor|12\nfolcuenta|1255\nfolturno|1\nprimerturno|1\n"
    assert not (pos / "cuentasx.xml").exists()
    d = diario(pos)
    assert d[0] == "INICIO /c poner corte en ceros" and "FIN OK /c poner corte en ceros" in d
    assert d[-1] == "Delta auto"
    assert not (pos / "qvcore.bak").exists()
    assert sorted(n.lower() for n in os.listdir(pos / "_")) == ["qvcore.dta", "qvdomi.dta"]   # no working copy left


# /C after a run killed at each step. Its copy is made and zeroed under "_\qvcore.nvo", renamed
# "_\qvcore.lis" once it holds the cut folio, and only then, the backup deleted, made the live
# database: a kill leaves one of these states. A post-cut hook counts the cuts a database went
# through: a copy zeroed twice would say 2.
NVO, LIS = os.path.join("_", "qvcore.nvo"), os.path.join("_", "qvcore.lis")
DESCARTA = "Se descarta _\\qvcore.nvo de un /C interrumpido: se empieza de nuevo desde .\\qvcore.bak"
TERMINA = "Se termina un /C interrumpido: _\\qvcore.lis ya tiene el corte en ceros y el folio de corte 12"


@pytest.mark.parametrize("deja,aviso", [
    ({"qvcore.bak": "respaldo", NVO: "a medias"}, DESCARTA),                                 # killed copying
    ({"qvcore.bak": "respaldo", NVO: "respaldo", NVO + "-journal": "a medias"}, DESCARTA),   # inside the cut
    ({"qvcore.bak": "respaldo", NVO: "en ceros"}, DESCARTA),                                 # before its rename
    ({"qvcore.bak": "respaldo", LIS: "en ceros"}, TERMINA),                # before the backup went
    ({LIS: "en ceros"}, TERMINA),                                          # before the live name
], ids=["copia a medias", "copia con diario", "copia en ceros", "lista y respaldo", "lista sola"])
def test_opcion_c_tras_una_corrida_interrumpida_termina_igual(wine, pos, deja, aviso):
    sql(wine, pos, "INSERT INTO info VALUES('cortes', 0); INSERT INTO info VALUES('post_corte_hook1', "
                   "'UPDATE info SET in_value = in_value + 1 WHERE in_name = ''cortes'';')")
    os.rename(pos / "_" / "qvcore.dta", pos / "qvcore.bak")
    contenido = {"respaldo": (pos / "qvcore.bak").read_bytes()}
    contenido["a medias"] = contenido["respaldo"][:5000]
    assert recupera(wine, pos, "/C").returncode == 0   # an uninterrupted run gives the copy at zero
    contenido["en ceros"] = (pos / "_" / "qvcore.dta").read_bytes()
    (pos / "_" / "qvcore.dta").unlink()
    for nombre, que in deja.items():
        (pos / nombre).write_bytes(contenido[que])
    anotado = len(diario(pos))

    r = recupera(wine, pos, "/C", "/F5")
    salida = r.stdout.decode("cp1252").replace("\r", "")
    assert r.returncode == 0, salida
    assert aviso + "\n" in salida
    assert ("FOLIO = 12\n" in salida) == (aviso == DESCARTA)   # the cut is made again, or not at all
    # the same live database as one run without a kill (then /F5), and nothing else left
    assert sql(wine, pos, "SELECT cu_mesa FROM cuenta ORDER BY 1") == "B2\nM7\n"
    assert sql(wine, pos, "SELECT in_name, in_value FROM info WHERE in_name IN "
                          "('cortes', 'folcor', 'folcuenta', 'folturno') ORDER BY 1") == \
        "cortes|1\nfolcor|12\nfolcuenta|1255\nfolturno|1\n"
    assert not (pos / "qvcore.bak").exists()
    assert sorted(n.lower() for n in os.listdir(pos / "_")) == ["qvcore.dta", "qvdomi.dta"]
    d = diario(pos)[anotado:]
    assert d[:2] == ["INICIO /c poner corte en ceros", aviso]
    assert d[-3:] == ["FIN OK /c poner corte en ceros", "folio folcuenta = 1255", "Delta auto"]


# ---------------------------------------------------------------------------------------------
# Menu commands in a terminal (the pause after each reads a key)


def _archivos(carpeta):
    """The plain files directly in `carpeta`, lower-case name to bytes."""
    return {n.lower(): (carpeta / n).read_bytes() for n in os.listdir(carpeta) if (carpeta / n).is_file()}


# What every session writes in the installation: both journals (they grow after a command) and
# the answers file of the start-up.
DIARIOS = ("recupera.log", "qv.log")
DE_LA_SESION = DIARIOS + ("y.txt",)


def _termina_con_tecla(s):
    s.espera_texto("Presione cualquier tecla")
    s.p.send("x")


def test_respaldar_en_c_cambia_el_respaldo_por_la_instalacion_y_sus_bases(wine, pos):
    from test_subida import EnTerminal
    mirvo = os.path.join(wine.env["WINEPREFIX"], "drive_c", "mirvo")
    respaldo = os.path.join(mirvo, "respaldo")
    shutil.rmtree(mirvo, ignore_errors=True)
    os.makedirs(respaldo)
    with open(os.path.join(respaldo, "viejo.txt"), "wb") as f:
        f.write(b"del respaldo anterior")
    cuentas = "SELECT cu_id, cu_mesa, ifnull(cu_pagada, 'abierta') FROM cuenta ORDER BY 1"
    try:
        s = EnTerminal(wine, pos)
        try:
            # Twice, as day after day: the second replaces the first, whose journal is read-only.
            s.elige(40019)
            s.contesta(True)     # ¿ Copiar TODO a RESPALDO en C ?
            _termina_con_tecla(s)
            (pos / "nuevo.txt").write_bytes(b"despues del primero")
            s.elige(40019)
            s.contesta(True)
            _termina_con_tecla(s)
            assert s.sale() == 0
        finally:
            s.cierra()
        instalacion = _archivos(pos)
        copia = _archivos(pathlib.Path(respaldo))
        # Every plain file of the installation (the journal as it was then), the snapshots of both
        # databases, and nothing of the previous backup; no stamp on drive C.
        assert sorted(copia) == sorted(list(instalacion) + ["qvcore.rec", "qvdomi.rec"])
        for nombre, datos in instalacion.items():
            if nombre in DIARIOS:
                assert datos.startswith(copia[nombre]), nombre
            else:
                assert copia[nombre] == datos, nombre
        rec, = [n for n in os.listdir(respaldo) if n.lower() == "qvcore.rec"]
        en_c = "C:\\mirvo\\respaldo\\" + rec
        assert basedatos(wine, [en_c, cuentas], pos).stdout == basedatos(wine, ["_\\qvcore.dta", cuentas], pos).stdout
        with bases_en_disco.abre(pathlib.Path(respaldo) / rec) as db:   # read as the store's file, by sqlite3
            assert db.execute(cuentas).fetchall() == [(1, "M1", "2024-03-05 14:02"), (2, "M4", "2024-03-05 15:20"),
                                                      (3, "M7", "abierta"), (4, "B2", "abierta")]
        assert basedatos(wine, [en_c, "SELECT in_value FROM info WHERE in_name = 'backupOrigen'"],
                         pos).stdout.strip() == b"recupera"
        assert basedatos(wine, [en_c, "PRAGMA integrity_check"], pos).stdout.strip() == b"ok"
        assert sorted(os.listdir(mirvo)) == ["respaldo"]   # no working copy left beside it
        assert not [n for n in os.listdir(pos) if n.lower().endswith(".rec")]   # the snapshots went
        assert copia["nuevo.txt"] == b"despues del primero"
        assert diario(pos) == ["Entrando a recupera", "Copiar Todo a Respaldo C", "Copiar Todo a Respaldo C",
                               "Saliendo de recupera"]
        assert "ERROR" not in s.texto()
    finally:
        shutil.rmtree(mirvo, ignore_errors=True)


def test_borrar_proveedores_y_clientes_deja_lo_demas(wine, pos):
    from test_subida import EnTerminal, avanzadas
    for nombre, datos in (("prov.dta", b"proveedores"), ("PROVEEDOR.IDX", b"indice"), ("clientes.dta", b"clientes"),
                          ("restofol.dta", b"folios"), ("aprov.txt", b"queda"), ("restofol.bak", b"queda")):
        (pos / nombre).write_bytes(datos)
    (pos / "sub").mkdir()
    (pos / "sub" / "prov.dta").write_bytes(b"en otra carpeta")
    antes = _archivos(pos)
    s = EnTerminal(wine, pos)
    try:
        avanzadas(s)
        s.elige(40039)
        s.contesta(True)     # ¿ Borrar proveedores/clientes ?
        _termina_con_tecla(s)
        assert s.sale() == 0
    finally:
        s.cierra()
    despues = _archivos(pos)
    se_van = {n for n in antes if n.startswith(("prov", "clie")) or n == "restofol.dta"}
    assert {"prov.dta", "proveedor.idx", "clientes.dta", "cliente.dta", "restofol.dta"} <= se_van
    assert set(despues) - set(DE_LA_SESION) == set(antes) - se_van
    for nombre in despues:
        if nombre not in DE_LA_SESION:
            assert despues[nombre] == antes[nombre], nombre
    assert (pos / "sub" / "prov.dta").read_bytes() == b"en otra carpeta"
    assert diario(pos) == ["Entrando a recupera", "Entrando a opciones avanzadas", "Borrar personas",
                           "Saliendo de recupera"]
