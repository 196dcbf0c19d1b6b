"""zapak and unzapak under Wine with a double of ZAPAKC (eco_zapakc) in the current directory: the
command line ZAPAKC receives through real processes, the unknown-option failure and the exit-code
maps as a process shows them, help in a pseudo-terminal, the search of ZAPAKC and the launch
failure. The translation of every option form and the whole maps are unit tests."""
import os
import shutil
import subprocess
import time

import pytest

from pruebas.wine import ruta_windows

BANNER_ZAPAK = (b"ZAPAK(R) 4.00 FAST! Command Translation Utility for Windows\n")
BANNER_UNZAPAK = (b"UNZAPAK(R) 4.00 FAST! Command Translation Utility for Windows\n")

# What only a real process shows, a few rows a program: how arguments with spaces or empty ones
# cross the real command lines (Wine's to the program, the program's to ZAPAKC). Every option form
# is in the tables of tests/unit/translators/traductores_test.cpp.
# (arguments, the command line after "zapakc ")
CASOS_ZAPAK = [
    (["a.zip", "*.txt"], "-ADD a.zip *.txt"),
    (["-Sx y", "a"], "-ADD -PASSWORD=\"x y\" a"),
    (["zip\\qv 1.zip", "x"], "-ADD zip\\qv 1.zip x"),
    (["", "a"], "-ADD  a"),
]

CASOS_UNZAPAK = [
    (["a.zip"], "-EXTRACT a.zip"),
    (["zip\\qv1.zip", "*.exe", "nuevo.txt", "/o"], "-EXTRACT zip\\qv1.zip *.exe nuevo.txt -OVERWRITE=ALL"),
    (["-sx y", "zip\\qv 1.zip"], "-EXTRACT -PASSWORD=\"x y\" zip\\qv 1.zip"),
]

ILEGALES_ZAPAK = ["-q", "-&sCD"]
ILEGALES_UNZAPAK = ["-a", "-p12345"]


def _corre(wine, tmp_path, prog, args, codigo=None):
    # Copied once: writing over the program file while the previous run may still be ending
    # (Wine maps it) makes a later start fail now and then.
    if not (tmp_path / "zapakc.exe").exists():
        shutil.copy(wine.exe("eco_zapakc"), tmp_path / "zapakc.exe")
    eco = tmp_path / "eco_args.txt"
    eco.unlink(missing_ok=True)
    env = {"ECO_CODIGO": str(codigo)} if codigo is not None else {}
    r = wine.run(prog, *args, cwd=tmp_path, env=env)
    linea = eco.read_bytes().decode("cp1252") if eco.exists() else None
    return r, linea


@pytest.mark.parametrize("args,esperado", CASOS_ZAPAK, ids=[" ".join(a) for a, _ in CASOS_ZAPAK])
def test_zapak_linea_de_zapakc(wine, tmp_path, args, esperado):
    r, linea = _corre(wine, tmp_path, "zapak", args)
    assert r.returncode == 0, r.stdout
    assert linea == "zapakc " + esperado + "\n"


@pytest.mark.parametrize("args,esperado", CASOS_UNZAPAK, ids=[" ".join(a) for a, _ in CASOS_UNZAPAK])
def test_unzapak_linea_de_zapakc(wine, tmp_path, args, esperado):
    r, linea = _corre(wine, tmp_path, "unzapak", args)
    assert r.returncode == 0, r.stdout
    assert linea == "zapakc " + esperado + "\n"


def _banner(banner, texto):
    """What follows the banner (its first line, two notice lines and an empty line). Standard output
    is in text mode: every line end arrives as CR LF, and the result shows them as LF again."""
    assert b"\n" not in texto.replace(b"\r\n", b"")
    texto = texto.replace(b"\r\n", b"\n")
    assert texto.startswith(banner)
    lineas = texto.split(b"\n")
    assert lineas[1] and lineas[2] and lineas[3] == b""
    return b"\n".join(lineas[4:])


@pytest.mark.parametrize("opcion", ILEGALES_ZAPAK)
def test_zapak_opcion_ilegal(wine, tmp_path, opcion):
    # Valid options before the bad one do not launch anything either.
    r, linea = _corre(wine, tmp_path, "zapak", ["-P", "a.zip", opcion, "*.txt"])
    assert r.returncode == 4
    assert linea is None
    mensaje = b"ZAPAK: (E4) Unknown or illegal option " + opcion.encode() + b".  ZAPAK -h for help."
    assert _banner(BANNER_ZAPAK, r.stdout) == mensaje


@pytest.mark.parametrize("opcion", ILEGALES_UNZAPAK)
def test_unzapak_opcion_ilegal(wine, tmp_path, opcion):
    r, linea = _corre(wine, tmp_path, "unzapak", ["a.zip", "-o", opcion])
    assert r.returncode == 4
    assert linea is None
    mensaje = b"UNZAPAK: (E4) Unknown or illegal option " + opcion.encode() + b". UNZAPAK -h for help"
    assert _banner(BANNER_UNZAPAK, r.stdout) == mensaje


# One mapped code and one passed through as 0 a program: the whole maps are unit tests.
# ZAPAKC's code, then the program's; 0xC0000005 is how a crashed ZAPAKC ends.
MAPA_ZAPAK = [(150, 2), (255, 0), (0xC0000005, 13)]
MAPA_UNZAPAK = [(11, 50), (7, 0), (0xC0000005, 9)]


@pytest.mark.parametrize("prog,mapa", [("zapak", MAPA_ZAPAK), ("unzapak", MAPA_UNZAPAK)])
def test_mapa_de_codigos(wine, tmp_path, prog, mapa):
    obtenido = [(c, _corre(wine, tmp_path, prog, ["a.zip"], codigo=c)[0].returncode) for c, _ in mapa]
    assert obtenido == mapa


def _doble(wine, destino):
    destino.parent.mkdir(parents=True, exist_ok=True)
    shutil.copy(wine.exe("eco_zapakc"), destino)


def _programa_lanzado(wine, tmp_path, prog="zapak", winepath=None):
    env = {"ECO_PROGRAMA": str(tmp_path / "programa.txt"), "ECO_ARGS": str(tmp_path / "eco.txt")}
    if winepath is not None:
        env["WINEPATH"] = winepath
    lanzado = tmp_path / "programa.txt"
    lanzado.unlink(missing_ok=True)
    r = wine.run(prog, "a.zip", cwd=tmp_path / "trabajo", env=env)
    return r, lanzado.read_text().strip() if lanzado.exists() else None


def test_busqueda_directorio_actual_antes_que_path(wine, tmp_path):
    _doble(wine, tmp_path / "trabajo" / "zapakc.exe")
    _doble(wine, tmp_path / "p" / "zapakc.com")
    r, lanzado = _programa_lanzado(wine, tmp_path, winepath=ruta_windows(tmp_path / "p"))
    assert r.returncode == 0
    assert lanzado.lower() == ruta_windows(tmp_path / "trabajo" / "zapakc.exe").lower()


def test_busqueda_com_antes_que_exe(wine, tmp_path):
    _doble(wine, tmp_path / "trabajo" / "zapakc.exe")
    _doble(wine, tmp_path / "trabajo" / "zapakc.com")
    r, lanzado = _programa_lanzado(wine, tmp_path, prog="unzapak")
    assert r.returncode == 0
    assert lanzado.lower().endswith("\\trabajo\\zapakc.com")


def test_busqueda_path_con_comillas_y_entradas_vacias(wine, tmp_path):
    (tmp_path / "trabajo").mkdir()
    (tmp_path / "vacio").mkdir()
    _doble(wine, tmp_path / "d;1" / "zapakc.exe")
    _doble(wine, tmp_path / "d2" / "zapakc.exe")
    # Empty entries are skipped, and the ";" between quotes belongs to the directory's name.
    path = ';;"' + ruta_windows(tmp_path / "vacio") + '";;"' + ruta_windows(tmp_path / "d;1") + '";' + \
        ruta_windows(tmp_path / "d2")
    r, lanzado = _programa_lanzado(wine, tmp_path, winepath=path)
    assert r.returncode == 0
    assert lanzado.lower() == ruta_windows(tmp_path / "d;1" / "zapakc.exe").lower()
    # Quotes around a part of an entry are removed as well.
    shutil.rmtree(tmp_path / "d;1")
    r, lanzado = _programa_lanzado(wine, tmp_path, winepath=ruta_windows(tmp_path) + '\\"d2"\\')
    assert lanzado.lower() == ruta_windows(tmp_path / "d2" / "zapakc.exe").lower()


@pytest.mark.parametrize("prog,banner,nombre", [("zapak", BANNER_ZAPAK, b"ZAPAK"),
                                                ("unzapak", BANNER_UNZAPAK, b"UNZAPAK")])
def test_sin_zapakc_falla_el_lanzamiento(wine, tmp_path, prog, banner, nombre):
    r = wine.run(prog, "-P" if prog == "zapak" else "-o", "a.zip", "x y", cwd=tmp_path)
    assert r.returncode == 255   # -1
    comando = b"zapakc -ADD -PATH=SPECIFY a.zip x y " if prog == "zapak" else b"zapakc -EXTRACT -OVERWRITE=ALL a.zip x y "
    assert _banner(banner, r.stdout) == (
        nombre + b": Error finding ZAPAKC.EXE, make sure it is in the current directory\n"
        b"The following command could not be executed:\n" + comando + b"\n")


def _ayuda(wine, tmp_path, prog, args, teclas):
    """Runs a help screen in a terminal and types `teclas`, each once the previous one was taken:
    every key either draws another screen or ends the help."""
    salida = tmp_path / "salida.txt"
    p = wine.pty(prog, *args, cwd=tmp_path, salida=salida)
    assert p.waitnoecho(timeout=30)   # Wine's console has the terminal: keys reach the program
    largo = _espera_que_crezca(salida, 0, p)
    for t in teclas:
        p.send(t)
        largo = _espera_que_crezca(salida, largo, p)
    p.expect(r"codigo=(\d+)")
    return int(p.match.group(1)), salida.read_bytes().replace(b"\r\n", b"\n")


def _espera_que_crezca(salida, largo, p, segundos=30):
    """Waits until the program wrote more than `largo` bytes to `salida` or ended; the new size."""
    limite = time.time() + segundos
    while time.time() < limite:
        ahora = salida.stat().st_size if salida.exists() else 0
        if ahora > largo or not p.isalive():
            return ahora
        time.sleep(0.05)
    raise AssertionError(f"{salida} no crecio de {largo} bytes en {segundos} s")


def _posiciones(texto, marcas):
    """Where each mark appears, in order, each after the previous one."""
    inicio, donde = 0, []
    for m in marcas:
        i = texto.find(m, inicio)
        assert i >= 0, (m, texto[inicio:])
        donde.append(i)
        inicio = i + len(m)
    return inicio


PANTALLAS_ZAPAK = {1: b"ZAPAK /h[1] for basic help", 2: b"*** For more information",
                   3: b"-x@list", 4: b"The following ZAPAK for DOS options are not available"}
CIERRE = b"\nZAPAK Software Inc."


def test_ayuda_de_zapak_en_terminal(wine, tmp_path):
    shutil.copy(wine.exe("eco_zapakc"), tmp_path / "zapakc.exe")
    codigo, texto = _ayuda(wine, tmp_path, "zapak", [], ["2", "3", "4", "1", "x"])
    assert codigo == 0
    fin = _posiciones(texto, [BANNER_ZAPAK, PANTALLAS_ZAPAK[1], PANTALLAS_ZAPAK[2], PANTALLAS_ZAPAK[3],
                              PANTALLAS_ZAPAK[4], BANNER_ZAPAK, PANTALLAS_ZAPAK[1], CIERRE])
    assert texto.count(BANNER_ZAPAK) == 2
    assert texto[fin:].count(b"\n") == 3
    assert not (tmp_path / "eco_args.txt").exists()

    # -h4: screen 4 alone; an arrow key (two codes) ends help at once.
    codigo, texto = _ayuda(wine, tmp_path, "zapak", ["-h4", "a.zip"], ["\x1b[A"])
    assert codigo == 0
    _posiciones(texto, [BANNER_ZAPAK, PANTALLAS_ZAPAK[4], CIERRE])
    assert PANTALLAS_ZAPAK[1] not in texto
    assert not (tmp_path / "eco_args.txt").exists()


def test_ayuda_de_unzapak_en_terminal(wine, tmp_path):
    codigo, texto = _ayuda(wine, tmp_path, "unzapak", ["-h3"], ["2", "1", "4"])
    assert codigo == 0
    uso = b"Usage:  UNZAPAK [options] zipfile [@list] [files...]"
    notas = b"The following UNZAPAK for DOS options are not available"
    _posiciones(texto, [BANNER_UNZAPAK, uso, notas, BANNER_UNZAPAK, uso, CIERRE])
    assert texto.count(notas) == 1


# Passwords that a command line can change: a closing backslash, inner quotes with and without
# backslashes before them, blanks, and every printable ASCII character in one.
CLAVES = ["clave\\", 'x"y', '\\"\\', 'a\\\\"b\\', " a  b ", "".join(chr(c) for c in range(32, 127))]


@pytest.mark.parametrize("numero", range(len(CLAVES)))
def test_clave_llega_tal_cual_al_archivo(wine, tmp_path, numero):
    clave = CLAVES[numero]
    datos = b"contenido protegido\r\n"
    (tmp_path / "f.txt").write_bytes(datos)
    con_zapakc = {"WINEPATH": ruta_windows(os.path.dirname(wine.exe("zapakc")))}
    r = wine.run("zapak", "-s" + clave, "p.zip", "f.txt", cwd=tmp_path, env=con_zapakc)
    assert r.returncode == 0, r.stdout
    # Debian's unzip reads it with exactly the typed password, and with nothing else.
    leido = subprocess.run(["unzip", "-P", clave, "-p", str(tmp_path / "p.zip"), "f.txt"], capture_output=True)
    assert leido.returncode == 0 and leido.stdout == datos, leido.stderr
    otra = subprocess.run(["unzip", "-P", clave + "x", "-p", str(tmp_path / "p.zip"), "f.txt"], capture_output=True)
    assert otra.stdout != datos
    destino = tmp_path / "destino"
    destino.mkdir()
    r = wine.run("unzapak", "-s" + clave, ruta_windows(tmp_path / "p.zip"), cwd=destino, env=con_zapakc)
    assert r.returncode == 0, r.stdout
    assert (destino / "f.txt").read_bytes() == datos
