"""log and fechabat run for real under Wine: files, bytes, attributes, exit codes."""
import concurrent.futures
import datetime
import os
import re
import stat

USO_LOG = b'Error... forma de uso LOG <archivo> "<texto>"\r\n'
SELLO = rb"(\d\d)/(\d\d)/(\d\d) (\d\d):(\d\d):(\d\d) "


def solo_lectura(ruta):
    return not (os.stat(ruta).st_mode & stat.S_IWUSR)


def test_log_uso_con_uno_o_tres_argumentos(wine, tmp_path):
    for args in (["x.log"], ["x.log", "hola", "de mas"], []):
        r = wine.run("log", *args, cwd=tmp_path)
        assert r.returncode == 0
        assert r.stdout == USO_LOG
    assert os.listdir(tmp_path) == []


def test_log_agrega_linea_sellada_y_deja_solo_lectura(wine, tmp_path):
    antes = datetime.datetime.now().replace(microsecond=0)
    assert wine.run("log", "x.log", "hola", cwd=tmp_path).returncode == 0
    assert wine.run("log", "x.log", "", cwd=tmp_path).returncode == 0
    assert wine.run("log", "x.log", "a\nb", cwd=tmp_path).returncode == 0
    despues = datetime.datetime.now()
    datos = (tmp_path / "x.log").read_bytes()
    lineas = datos.split(b"\r\n")
    assert lineas[-1] == b""
    assert [re.sub(SELLO, b"<s>", l) for l in lineas[:-1]] == [b"<s>hola", b"<s>", b"<s>a", b"b"]
    d, m, a, h, mi, s = map(int, re.match(SELLO, lineas[0]).groups())
    sello = datetime.datetime(2000 + a, m, d, h, mi, s)
    assert antes - datetime.timedelta(seconds=1) <= sello <= despues
    assert solo_lectura(tmp_path / "x.log")


def test_log_archivo_ya_de_solo_lectura(wine, tmp_path):
    ruta = tmp_path / "viejo.log"
    ruta.write_bytes(b"primera\r\n")
    os.chmod(ruta, 0o444)
    assert wine.run("log", "viejo.log", "segunda", cwd=tmp_path).returncode == 0
    datos = ruta.read_bytes()
    assert datos.startswith(b"primera\r\n") and datos.endswith(b" segunda\r\n")
    assert solo_lectura(ruta)


def test_log_ocho_procesos_a_la_vez_no_pierden_ni_mezclan_lineas(wine, tmp_path):
    # Any end other than 0 fails the test (wine.run starts again only a run that Wine itself ended
    # before it began, saying so).
    procesos, lineas = 8, 200

    def escritor(n):
        for i in range(lineas):
            r = wine.run("log", "comun.log", f"proceso {n} linea {i:03d} " + "x" * 60, cwd=tmp_path)
            assert r.returncode == 0, (n, i, r)

    with concurrent.futures.ThreadPoolExecutor(procesos) as grupo:
        list(grupo.map(escritor, range(procesos)))
    texto = (tmp_path / "comun.log").read_bytes()
    assert texto.endswith(b"\r\n")
    escritas = texto[:-2].split(b"\r\n")
    patron = re.compile(SELLO + rb"proceso (\d) linea (\d{3}) x{60}$")
    vistas = []
    for linea in escritas:
        m = patron.match(linea)
        assert m, linea
        vistas.append((int(m.group(7)), int(m.group(8))))
    assert sorted(vistas) == [(n, i) for n in range(procesos) for i in range(lineas)]   # each once
    assert solo_lectura(tmp_path / "comun.log")


ENVDATE = re.compile(rb"SET DD=(\d\d)\r\nSET MM=(\d\d)\r\nSET YY=(\d{4})\r\nSET YY02=(\d\d)\r\n"
                     rb"SET HH=(\d\d)\r\nSET MN=(\d\d)\r\nSET SS=(\d\d)\r\nSET MS=(\d{3})\r\n\Z")


def test_fechabat_escribe_envdate(wine, tmp_path):
    (tmp_path / "ENVDATE.BAT").write_bytes(b"basura anterior " * 100)
    antes = datetime.datetime.now().replace(microsecond=0)
    r = wine.run("fechabat", "argumento", "ignorado", cwd=tmp_path)
    despues = datetime.datetime.now()
    assert r.returncode == 0 and r.stdout == b""
    m = ENVDATE.match((tmp_path / "ENVDATE.BAT").read_bytes())
    assert m, (tmp_path / "ENVDATE.BAT").read_bytes()
    dd, mm, yy, yy02, hh, mn, ss, ms = map(int, m.groups())
    assert yy02 == yy % 100 and 0 <= ms <= 999
    assert antes - datetime.timedelta(seconds=1) <= datetime.datetime(yy, mm, dd, hh, mn, ss) <= despues


def test_fechabat_que_corre_en_un_bat(wine, tmp_path):
    """The file is really usable by cmd: a batch file calls it and uses the variables."""
    (tmp_path / "usa.bat").write_bytes(b"@echo off\r\ncall ENVDATE.BAT\r\necho [%YY%-%MM%-%DD%]\r\n")
    assert wine.run("fechabat", cwd=tmp_path).returncode == 0
    r = wine.run("cmd", "/c", "usa.bat", cwd=tmp_path)
    hoy = datetime.date.today()
    assert re.search(rb"\[\d{4}-\d\d-\d\d\]", r.stdout), r.stdout
    assert f"[{hoy.year:04d}-".encode() in r.stdout


def test_fechabat_sin_poder_crear_el_archivo(wine, tmp_path):
    (tmp_path / "ENVDATE.BAT").mkdir()   # as root a read-only file stays writable: block it with a directory
    r = wine.run("fechabat", cwd=tmp_path)
    assert r.returncode == 1
    assert r.stdout == b"No se pudo abrir ENVDATE.BAT\r\n"
    assert (tmp_path / "ENVDATE.BAT").is_dir()
