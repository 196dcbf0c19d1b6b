"""zapak and unzapak under Wine with a double of ZAPAKC (eco_zapakc) in the current directory: the
exact command line ZAPAKC receives for every option form, the unknown-option failure, help in a
pseudo-terminal, the search of ZAPAKC, the exit-code maps and the launch failure."""
import os
import shutil
import struct
import time

import pytest

from conftest import ruta_windows

BANNER_ZAPAK = (b"ZAPAK(R) 4.00 FAST! Command Translation Utility for Windows\n")
BANNER_UNZAPAK = (b"UNZAPAK(R) 4.00 FAST! Command Translation Utility for Windows\n")

# (arguments, the command line after "zapakc ")
CASOS_ZAPAK = [
    (["a.zip", "*.txt"], "-ADD a.zip *.txt"),
    (["-!", "a"], "-ADD -AUTHENTICITY a"),
    (["-$", "a"], "-ADD -VOLUME= a"),
    (["-$C", "a"], "-ADD -VOLUME=C a"),
    (["-&", "a"], "-ADD -SPAN a"),
    (["-&f", "a"], "-ADD -SPAN=QUICK a"),
    (["-&u", "a"], "-ADD -SPAN=FORMAT a"),
    (["-&w", "a"], "-ADD -SPAN=WIPE a"),
    (["-&fs", "a"], "-ADD -SPAN=QUICK -DIRECTORIES=FULL a"),
    (["-&us", "a"], "-ADD -SPAN=FORMAT -DIRECTORIES=FULL a"),
    (["-&ws", "a"], "-ADD -SPAN=WIPE -DIRECTORIES=FULL a"),
    (["-&fsC", "a"], "-ADD -SPAN=QUICK -DIRECTORIES=FULL -INCLUDE=C:\\*.* a"),
    (["-&wsd", "a"], "-ADD -SPAN=WIPE -DIRECTORIES=FULL -INCLUDE=d:\\*.* a"),
    (["-&s", "a"], "-ADD -DIRECTORIES=FULL -SPAN a"),
    (["-&sf", "a"], "-ADD -DIRECTORIES=FULL -SPAN=QUICK a"),
    (["-&su", "a"], "-ADD -DIRECTORIES=FULL -SPAN=FORMAT a"),
    (["-&sw", "a"], "-ADD -DIRECTORIES=FULL -SPAN=WIPE a"),
    (["-&sC", "a"], "-ADD -DIRECTORIES=FULL -SPAN -INCLUDE=C:\\*.* a"),
    (["-@lista.lst", "a.zip", "*.txt"], "-LISTFILE=lista.lst  *.txt"),
    (["@in.lst", "-@l.lst", "a.zip"], "-LISTFILE=l.lst @in.lst "),
    (["-@l.lst"], "-LISTFILE=l.lst"),
    (["-@l.lst", "a.zip", "-u"], "-ADD=UPDATE a.zip"),
    (["-a", "a.zip", "f"], "-ADD a.zip f"),
    (["-A+", "a"], "-ADD=ARCHIVE a"),
    (["-ac", "a"], "-ADD -COMMENT=UPDATE a"),
    (["-b", "a"], "-ADD -TEMP= a"),
    (["-Bc:\\tmp", "a"], "-ADD -TEMP=c:\\tmp a"),
    (["-C", "a"], "-ADD -COMMENT=ADD a"),
    (["-c", "a"], "-ADD -COMMENT=ALL a"),
    (["-d", "a", "x"], "-DELETE a x"),
    (["-D", "a"], "-DELETE a"),
    (["-ex", "a"], "-ADD -MAXIMUM a"),
    (["-Exyz", "a"], "-ADD -MAXIMUM a"),
    (["-en", "a"], "-ADD -NORMAL a"),
    (["-ef", "a"], "-ADD -FAST a"),
    (["-es", "a"], "-ADD -SPEED a"),
    (["-e0", "a"], "-ADD -STORE a"),
    (["-f", "a"], "-ADD=FRESHEN a"),
    (["-F", "a"], "-ADD=FRESHEN a"),
    (["-h", "a"], None),   # help: nothing launched
    (["-i", "a"], "-ADD=INCREMENTAL a"),
    (["-I-", "a"], "-ADD=-INCREMENTAL a"),
    (["-Jh", "a"], "-ADD -MASK=READONLY,SYSTEM,ARCHIVE a"),
    (["-Jahrs", "a"], "-ADD -MASK=NONE a"),
    (["-Jrrr", "a"], "-ADD -MASK=HIDDEN,SYSTEM,ARCHIVE a"),
    (["-JS", "a"], "-ADD -MASK=READONLY,HIDDEN,ARCHIVE a"),
    (["-jhs", "a"], "-ADD -MASK=HIDDEN,SYSTEM a"),
    (["-jhh", "a"], "-ADD -MASK=HIDDEN,HIDDEN a"),
    (["-jARsh", "a"], "-ADD -MASK=ARCHIVE,READONLY,SYSTEM,HIDDEN a"),
    (["-k", "a"], "-ADD -ZIPDATE=RETAIN a"),
    (["-K-", "a"], "-ADD -ZIPDATE=NONE a"),
    (["-l"], "-LICENSE"),
    (["-L", "a"], "-LICENSE a"),
    (["a.zip", "/m", "b.zip"], "-ADD a.zip -MOVE b.zip"),
    (["-mu", "a.zip", "x"], "-ADD=UPDATE -MOVE a.zip x"),
    (["-Mf", "a"], "-ADD=FRESHEN -MOVE a"),
    (["-o", "a"], "-ADD -ZIPDATE=OLDEST a"),
    (["-O-", "a"], "-ADD -ZIPDATE=NONE a"),
    (["-P", "a"], "-ADD -PATH=SPECIFY a"),
    (["-P-", "a"], "-ADD -PATH=NONE a"),
    (["-r", "a"], "-ADD -RECURSE a"),
    (["-R-", "a"], "-ADD --RECURSE a"),
    (["-rP", "zip\\terms", "terms\\*.*", "-x*.exe"], "-ADD -DIRECTORIES=SPECIFY zip\\terms terms\\*.* -EXCLUDE=*.exe"),
    (["/rp", "a"], "-ADD -DIRECTORIES=RELATIVE a"),
    (["/P", "a.zip", "*.*", "-x@exclude.lst"], "-ADD -PATH=SPECIFY a.zip *.* -EXCLUDE=@exclude.lst"),
    (["-s", "a"], "-ADD -PASSWORD a"),
    (["a", "-sClave9"], "-ADD a -PASSWORD=\"Clave9\""),
    (["-Sx y", "a"], "-ADD -PASSWORD=\"x y\" a"),
    (["-T", "a"], "-ADD -BEFORE= a"),
    (["-T010124", "a"], "-ADD -BEFORE=010124 a"),
    (["-t", "a"], "-ADD -AFTER= a"),
    (["-t12-31-99", "a"], "-ADD -AFTER=12-31-99 a"),
    (["-u", "a"], "-ADD=UPDATE a"),
    (["/U", "a"], "-ADD=UPDATE a"),
    (["-u", "-f", "a"], "-ADD=FRESHEN a"),
    (["-v", "a"], "-VIEW=NORMAL -SORT=NATURAL a"),
    (["-vbmrd", "a"], "-VIEW=BRIEF -MORE -SORT=-DATE a"),
    (["-Vt", "a"], "-VIEW=DETAILS -SORT=NATURAL a"),
    (["-vmm", "a"], "-VIEW=NORMAL -MORE -MORE -SORT=NATURAL a"),
    (["-vC", "a"], "-VIEW=NORMAL -SORT=CRC a"),
    (["-ve", "a"], "-VIEW=NORMAL -SORT=EXTENSION a"),
    (["-vsn", "a"], "-VIEW=NORMAL -SORT=NAME a"),
    (["-vso", "a"], "-VIEW=NORMAL -SORT=NATURAL a"),
    (["-vp", "a"], "-VIEW=NORMAL -SORT=RATIO a"),
    (["-vRs", "a"], "-VIEW=NORMAL -SORT=-SIZE a"),
    (["-vtb", "a"], "-VIEW=BRIEF -SORT=NATURAL a"),
    (["-Wh", "a"], "-ADD -ATTRIBUTES=SYSTEM,ARCHIVE a"),
    (["-Whsa", "a"], "-ADD -ATTRIBUTES=NONE a"),
    (["-WA", "a"], "-ADD -ATTRIBUTES=HIDDEN,SYSTEM a"),
    (["-was", "a"], "-ADD -ATTRIBUTES=ARCHIVE,SYSTEM a"),
    (["-wH", "a"], "-ADD -ATTRIBUTES=HIDDEN a"),
    (["-x", "a"], "-ADD -EXCLUDE= a"),
    (["-X*.exe", "a"], "-ADD -EXCLUDE=*.exe a"),
    (["-z", "a"], "-ADD -HEADER a"),
    (["-Z", "a"], "-ADD -HEADER a"),
    (["zip\\qv 1.zip", "x"], "-ADD zip\\qv 1.zip x"),
    (["", "a"], "-ADD  a"),
]

ILEGALES_ZAPAK = [
    "-q", "-Q", "-g", "-G", "-n", "-N", "-y", "-Y", "-p", "-3", "-", "/", "-=", "-^", "-+", "--", "-~", "-)", "-(",
    "-e", "-eX", "-e1", "-jx", "-j", "-J", "-Jx", "-Jahrsx", "-jhrsah", "-W", "-Wr", "-Whsaa", "-w", "-wr", "-kx",
    "-k--", "-!x", "-dx", "-fx", "-ux", "-zx", "-Cx", "-cx", "-a++", "-ax", "-aC", "-ix", "-i--", "-mx", "-mU",
    "-ox", "-Px", "-P+", "-rx", "-rPx", "-lx", "-vx", "-vq",
    "-&v", "-&fl", "-&fh", "-&f-", "-&u-", "-&w-", "-&v-", "-&fs1", "-&fsCD", "-&sfC", "-&s1", "-&x", "-&ff",
    "-&S", "-&F", "-&sCD",
]

CASOS_UNZAPAK = [
    (["a.zip"], "-EXTRACT a.zip"),
    (["zip\\qv1.zip", "*.exe", "nuevo.txt", "/o"], "-EXTRACT zip\\qv1.zip *.exe nuevo.txt -OVERWRITE=ALL"),
    (["/v", "a.zip"], "-VIEW=NORMAL -SORT=NATURAL a.zip"),
    (["-t", "a.zip"], "-TEST a.zip"),
    (["-T", "a.zip"], "-TEST a.zip"),
    (["-t", "-n", "a.zip"], "-EXTRACT=UPDATE a.zip"),
    (["-@lista.lst", "a.zip"], "-LISTFILE=lista.lst a.zip"),
    (["@in.lst", "a.zip"], "-EXTRACT @in.lst a.zip"),
    (["-$", "a"], "-EXTRACT -VOLUME= a"),
    (["-$A", "a"], "-EXTRACT -VOLUME=A a"),
    (["-c", "a"], "-EXTRACT -CONSOLE a"),
    (["-cm", "a"], "-EXTRACT -CONSOLE -MORE a"),
    (["-CM", "a"], "-EXTRACT -CONSOLE -MORE a"),
    (["-d", "a"], "-EXTRACT -DIRECTORIES a"),
    (["-D", "a"], "-EXTRACT -DIRECTORIES a"),
    (["-e", "a"], "-EXTRACT -SORT=NATURAL a"),
    (["-ed", "a"], "-EXTRACT -SORT=DATE a"),
    (["-erm", "a"], "-EXTRACT -MORE -SORT=-NATURAL a"),
    (["-Ec", "a"], "-EXTRACT -SORT=CRC a"),
    (["-ee", "a"], "-EXTRACT -SORT=EXTENSION a"),
    (["-enp", "a"], "-EXTRACT -SORT=RATIO a"),
    (["-eso", "a"], "-EXTRACT -SORT=NATURAL a"),
    (["-eN", "a"], "-EXTRACT -SORT=NAME a"),
    (["-eS", "a"], "-EXTRACT -SORT=SIZE a"),
    (["-f", "a"], "-EXTRACT=FRESHEN a"),
    (["-h", "a"], None),
    (["-Jh", "a"], "-EXTRACT -MASK=READONLY,SYSTEM,ARCHIVE a"),
    (["-jhs", "a"], "-EXTRACT -MASK=HIDDEN,SYSTEM a"),
    (["-l"], "-LICENSE"),
    (["-n", "a"], "-EXTRACT=UPDATE a"),
    (["-N", "a"], "-EXTRACT=UPDATE a"),
    (["-o", "a"], "-EXTRACT -OVERWRITE=ALL a"),
    (["-o-", "a"], "-EXTRACT -OVERWRITE=NEVER a"),
    (["-p", "a"], "-EXTRACT -PRINT=LPT1 a"),
    (["-pc", "a"], "-EXTRACT -PRINT=COM1 a"),
    (["-pbc2", "a"], "-EXTRACT -PRINT=COM2 a"),
    (["-Pa3", "a"], "-EXTRACT -PRINT=LPT3 a"),
    (["-p12", "a"], "-EXTRACT -PRINT=LPT2 a"),
    (["-pC4B", "a"], "-EXTRACT -PRINT=COM4 a"),
    (["-s", "a"], "-EXTRACT -PASSWORD a"),
    (["-sSecreto", "a"], "-EXTRACT -PASSWORD=\"Secreto\" a"),
    (["-v", "a"], "-VIEW=NORMAL -SORT=NATURAL a"),
    (["-vbmrd", "a"], "-VIEW=BRIEF -MORE -SORT=-DATE a"),
    (["-Vtp", "a"], "-VIEW=DETAILS -SORT=RATIO a"),
    (["-x", "a"], "-EXTRACT -EXCLUDE= a"),
    (["-X*.exe", "a"], "-EXTRACT -EXCLUDE=*.exe a"),
    (["-t", "-o", "-f", "a"], "-EXTRACT=FRESHEN -OVERWRITE=ALL a"),
]

ILEGALES_UNZAPAK = [
    "-a", "-A", "-b", "-g", "-i", "-k", "-m", "-q", "-Q", "-r", "-u", "-w", "-y", "-z", "-Z", "-3", "-!", "-&", "-",
    "-^", "-+", "--", "-)", "-cx", "-cmm", "-eb", "-et", "-ex", "-pd", "-p12345", "-p5", "-tt", "-nn", "-d1",
    "-fx", "-lx", "-ox", "-o--", "-Jx", "-J", "-j", "-jhrsah", "-vx",
]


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


def _linea_esperada(esperado):
    return None if esperado is None else "zapakc " + esperado + "\n"


@pytest.mark.parametrize("args,esperado", CASOS_ZAPAK, ids=[" ".join(a) for a, _ in CASOS_ZAPAK])
def test_zapak_linea_de_zapakc(wine, tmp_path, args, esperado):
    r, linea = _corre(wine, tmp_path, "zapak", args)
    assert r.returncode == 0, r.stdout
    assert linea == _linea_esperada(esperado)


@pytest.mark.parametrize("args,esperado", CASOS_UNZAPAK, ids=[" ".join(a) for a, _ in CASOS_UNZAPAK])
def test_unzapak_linea_de_zapakc(wine, tmp_path, args, esperado):
    r, linea = _corre(wine, tmp_path, "unzapak", args)
    assert r.returncode == 0, r.stdout
    assert linea == _linea_esperada(esperado)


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


MAPA_ZAPAK = [(7, 1), (8, 12), (9, 12), (10, 12), (11, 14), (12, 13), (16, 15), (100, 4), (104, 4), (108, 4),
              (150, 2), (155, 17), (0, 0), (1, 0), (3, 0), (6, 0), (13, 0), (15, 0), (17, 0), (99, 0), (109, 0),
              (149, 0), (151, 0), (255, 0)]
MAPA_UNZAPAK = [(9, 11), (11, 50), (12, 9), (13, 9), (100, 4), (103, 4), (108, 4), (0, 0), (1, 0), (6, 0),
                (7, 0), (8, 0), (10, 0), (14, 0), (16, 0), (99, 0), (109, 0), (150, 0), (155, 0)]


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
    salida = tmp_path / "salida.txt"
    p = wine.pty(prog, *args, cwd=tmp_path, salida=salida)
    time.sleep(1.5)
    for t in teclas:
        p.send(t)
        time.sleep(0.3)
    p.expect(r"codigo=(\d+)")
    return int(p.match.group(1)), salida.read_bytes().replace(b"\r\n", b"\n")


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


@pytest.mark.parametrize("prog", ["zapak", "unzapak"])
def test_registro_de_version(wine, prog):
    datos = open(wine.exe(prog), "rb").read()
    descripcion = prog.upper() + " Command Translation Program"
    assert descripcion.encode("utf-16-le") in datos
    fijo = datos.find(struct.pack("<I", 0xFEEF04BD))
    assert fijo > 0
    version_archivo = struct.unpack_from("<II", datos, fijo + 8)
    version_producto = struct.unpack_from("<II", datos, fijo + 16)
    assert version_archivo == (0x00040000, 0) and version_producto == (0x00040000, 0)
