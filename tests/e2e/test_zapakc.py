"""Real archives under Wine: zapak and unzapak running the zapakc stand-in, with the command forms
that recupera uses, checked from the Linux side with Debian's unzip; and bad input: missing,
corrupt and damaged archives, wrong passwords, unreadable list files, unsafe member names."""
import os
import shutil
import subprocess
import zipfile

import pytest

from pruebas.wine import ruta_windows

ARCHIVOS = {
    "art.dat": b"articulo 1\r\narticulo 2\r\n" * 50,
    "cost.dta": bytes(range(256)) * 4,
    "leeme.txt": b"Lee esto\r\n",
    "nuevo.txt": b"nuevo\r\n",
    "qv.exe": b"MZ" + b"\x00" * 300,
    "noext": b"sin extension\r\n",
    "telefono": b"555\r\n",
    "datos.bin": os.urandom(200_000),
    "terms/t1.cfg": b"uno\r\n",
    "terms/sub/t2.cfg": b"dos\r\n",
    "terms/x.exe": b"MZ\x00",
    "consult/a.txt": b"consulta a\r\n",
    "consult/d/b.txt": b"consulta b\r\n",
}
CONFIG_SYS = b"FILES=40\r\n"


@pytest.fixture
def pos(wine, tmp_path):
    """A small installation directory, with "c:\\config.sys" in the Wine prefix for as long as the
    test runs (the prefix is the whole suite's: left there, it would go into every later data
    package)."""
    raiz = tmp_path / "pos"
    for nombre, datos in ARCHIVOS.items():
        (raiz / nombre).parent.mkdir(parents=True, exist_ok=True)
        (raiz / nombre).write_bytes(datos)
    (raiz / "zip").mkdir()
    (raiz / "exclude.lst").write_bytes(b"*.exe\n*.lst\ntel*.*\n*.zi?\n")
    config_sys = os.path.join(wine.env["WINEPREFIX"], "drive_c", "config.sys")
    with open(config_sys, "wb") as f:
        f.write(CONFIG_SYS)
    yield raiz
    os.remove(config_sys)


def _con_zapakc(wine):
    """ZAPAKC is found on the PATH, in the build's program directory."""
    return {"WINEPATH": ruta_windows(os.path.dirname(wine.exe("zapakc")))}


def corre(wine, prog, *args, cwd):
    return wine.run(prog, *args, cwd=cwd, env=_con_zapakc(wine))


def miembros(archivo):
    r = subprocess.run(["unzip", "-Z1", str(archivo)], capture_output=True, check=True)
    return sorted(r.stdout.decode().split())


def contenido(archivo, miembro, clave=None):
    orden = ["unzip", "-p"] + (["-P", clave] if clave is not None else []) + [str(archivo), miembro]
    return subprocess.run(orden, capture_output=True, check=True, stdin=subprocess.DEVNULL).stdout


def texto(r):
    return r.stdout.decode("cp1252").replace("\r\n", "\n")


def test_paquete_de_datos_con_rutas_y_exclusiones(wine, pos):
    r = corre(wine, "zapak", "/P", "zip\\AB240305.zid.", "*.*", "c:\\config.sys", "-x@exclude.lst", "-x*.", cwd=pos)
    assert r.returncode == 0, texto(r)
    paquete = pos / "zip" / "AB240305.zid"   # the trailing dot is dropped
    assert sorted(os.listdir(pos / "zip")) == ["AB240305.zid"]
    assert miembros(paquete) == ["art.dat", "config.sys", "cost.dta", "datos.bin", "leeme.txt", "nuevo.txt"]
    for nombre in ["art.dat", "cost.dta", "datos.bin", "leeme.txt"]:
        assert contenido(paquete, nombre) == ARCHIVOS[nombre]
    assert contenido(paquete, "config.sys") == CONFIG_SYS
    assert subprocess.run(["unzip", "-tq", str(paquete)], capture_output=True).returncode == 0


def test_subarchivos_recursivos_y_movidos_al_paquete(wine, pos):
    assert corre(wine, "zapak", "-rP", "zip\\terms", "terms\\*.*", "-x*.exe", "-x*.eee", cwd=pos).returncode == 0
    terms = pos / "zip" / "terms.zip"
    assert miembros(terms) == ["terms/sub/t2.cfg", "terms/t1.cfg"]
    assert contenido(terms, "terms/sub/t2.cfg") == ARCHIVOS["terms/sub/t2.cfg"]
    copia = terms.read_bytes()

    r = corre(wine, "zapak", "zip\\pk.zid.", "/m", "zip\\terms.zip", cwd=pos)
    assert r.returncode == 0, texto(r)
    assert not terms.exists()
    assert miembros(pos / "zip" / "pk.zid") == ["terms.zip"]
    assert contenido(pos / "zip" / "pk.zid", "terms.zip") == copia


def test_arbol_movido_con_rutas_relativas(wine, pos):
    r = corre(wine, "zapak", "zip\\pk.zia.", "-m", "-rp", "consult\\*.*", cwd=pos)
    assert r.returncode == 0, texto(r)
    paquete = pos / "zip" / "pk.zia"
    assert miembros(paquete) == ["a.txt", "d/b.txt"]
    assert contenido(paquete, "d/b.txt") == ARCHIVOS["consult/d/b.txt"]
    assert not (pos / "consult" / "a.txt").exists() and not (pos / "consult" / "d" / "b.txt").exists()
    # -rp with plain names looks for them in every subdirectory.
    r = corre(wine, "zapak", "logs.zip", "/rp", "t2.cfg", "t1.cfg", cwd=pos)
    assert r.returncode == 0, texto(r)
    assert miembros(pos / "logs.zip") == ["terms/sub/t2.cfg", "terms/t1.cfg"]


# Directories nested past 260 characters (Windows' MAX_PATH), with a file at several depths.
TRAMO = "directorio_de_instalacion_con_nombre_largo"


def _arbol_hondo(raiz):
    """Files at depth 1, 4 and 8 of "hondo" (their names from there, with "/"); the deepest
    directory's path passes 260 characters even counted from the installation directory."""
    archivos, partes = {}, []
    for nivel in range(1, 9):
        partes.append("%s%d" % (TRAMO, nivel))
        if nivel in (1, 4, 8):
            archivos["/".join(partes + ["f%d.dat" % nivel])] = b"nivel %d\r\n" % nivel * nivel
    assert len("hondo/" + "/".join(partes)) > 260
    for nombre, datos in archivos.items():
        (raiz / "hondo" / nombre).parent.mkdir(parents=True, exist_ok=True)
        (raiz / "hondo" / nombre).write_bytes(datos)
    return archivos


@pytest.mark.parametrize("opciones,con_rutas,movidos", [
    (["-rp"], True, False),
    (["-m", "-rp"], True, True),
    (["-r"], False, False),
])
def test_directorios_mas_alla_de_260_caracteres(wine, pos, opciones, con_rutas, movidos):
    archivos = _arbol_hondo(pos)
    r = corre(wine, "zapak", "hondo.zip", *opciones, "hondo\\*.*", cwd=pos)
    assert r.returncode == 0, texto(r)
    with zipfile.ZipFile(pos / "hondo.zip") as z:
        guardados = {i.filename: z.read(i) for i in z.infolist()}
    esperados = {(n if con_rutas else os.path.basename(n)): d for n, d in archivos.items()}
    assert guardados == esperados
    assert all((pos / "hondo" / n).exists() != movidos for n in archivos)


def test_directorio_ilegible_se_informa(wine, pos):
    """A directory that cannot be listed, here one whose Unix path passes Linux's 4096 bytes
    (built a level at a time): reported, and the rest is still stored."""
    fd = os.open(pos / "terms", os.O_RDONLY)
    for nivel in range(22):
        nombre = "d%02d_%s" % (nivel, "x" * 196)
        os.mkdir(nombre, dir_fd=fd)
        hijo = os.open(nombre, os.O_RDONLY, dir_fd=fd)
        os.close(fd)
        fd = hijo
    os.close(os.open("perdido.cfg", os.O_WRONLY | os.O_CREAT, dir_fd=fd))
    os.close(fd)
    r = corre(wine, "zapak", "pk.zip", "-rp", "terms\\*.cfg", cwd=pos)
    assert r.returncode == 13 and "no se puede leer el directorio terms\\d00_" in texto(r), texto(r)
    assert miembros(pos / "pk.zip") == ["sub/t2.cfg", "t1.cfg"]


def test_lista_de_inclusion_con_ruta_de_unidad(wine, pos):
    (pos / "include.lst").write_bytes(b"art.*\r\n*.txt\r\nc:\\config.sys\r\n\r\nnoexiste.*\r\n")
    r = corre(wine, "zapak", "min.zip", "@include.lst", "-x@exclude.lst", "-xnuevo.txt", cwd=pos)
    assert r.returncode == 0, texto(r)
    assert miembros(pos / "min.zip") == ["art.dat", "config.sys", "leeme.txt"]
    assert "noexiste.*" in texto(r)   # a pattern that matched nothing is reported


def test_miembros_con_clave(wine, pos):
    r = corre(wine, "zapak", "seg.zip", "leeme.txt", "datos.bin", "-sSecreto1", cwd=pos)
    assert r.returncode == 0, texto(r)
    assert contenido(pos / "seg.zip", "datos.bin", "Secreto1") == ARCHIVOS["datos.bin"]
    assert contenido(pos / "seg.zip", "leeme.txt", "Secreto1") == ARCHIVOS["leeme.txt"]
    mala = subprocess.run(["unzip", "-P", "otra", "-p", str(pos / "seg.zip"), "leeme.txt"], capture_output=True)
    assert mala.returncode != 0 and mala.stdout == b""
    # ZipCrypto: every member carries the encryption flag.
    with zipfile.ZipFile(pos / "seg.zip") as z:
        assert all(i.flag_bits & 1 for i in z.infolist())

    assert corre(wine, "unzapak", "-t", "seg.zip", "-sSecreto1", cwd=pos).returncode == 0
    r = corre(wine, "unzapak", "-t", "seg.zip", "-sotra", cwd=pos)
    assert r.returncode == 9 and "contraseña incorrecta" in texto(r)
    r = corre(wine, "unzapak", "-t", "seg.zip", cwd=pos)   # no password at all (nothing typed)
    assert r.returncode == 9


def test_clave_pedida_en_la_consola(wine, pos):
    salida = pos / "salida.txt"
    p = wine.pty("zapak", "pide.zip", "leeme.txt", "-s", cwd=pos, salida=salida, env=_con_zapakc(wine))
    # Until Wine's console has the terminal in raw mode the terminal itself echoes what is typed.
    assert p.waitnoecho(timeout=30)
    pantalla = b""
    for pregunta in (rb"Contrase", rb"Repita la contrase"):   # on the console, stdout is a file
        p.expect(pregunta, timeout=60)
        pantalla += p.before + p.after
        p.send("Clave7\r")
    p.expect(r"codigo=(\d+)")
    pantalla += p.before
    assert p.match.group(1) == b"0"
    assert b"Clave7" not in pantalla and b"Clave7" not in salida.read_bytes()
    assert contenido(pos / "pide.zip", "leeme.txt", "Clave7") == ARCHIVOS["leeme.txt"]


def test_vista_prueba_y_extraccion(wine, pos, tmp_path):
    assert corre(wine, "zapak", "-rP", "pk", "terms\\*.cfg", "art.dat", cwd=pos).returncode == 0
    r = corre(wine, "unzapak", "/v", "pk.zip", cwd=pos)
    assert r.returncode == 0
    lineas = texto(r).splitlines()
    fila = next(l for l in lineas if l.endswith(" art.dat")).split()
    assert fila[0] == str(len(ARCHIVOS["art.dat"])) and fila[1] == "Defl" and fila[6] == "no"
    assert any(l.endswith(" terms/sub/t2.cfg") for l in lineas)
    assert "3 miembros" in lineas[-1]
    r = corre(wine, "unzapak", "-t", "pk.zip", cwd=pos)
    assert r.returncode == 0 and "no se encontraron errores" in texto(r)

    destino = tmp_path / "destino"
    destino.mkdir()
    shutil.copy(pos / "pk.zip", destino)
    (destino / "art.dat").write_bytes(b"local")
    r = corre(wine, "unzapak", "pk.zip", "art.dat", cwd=destino)   # without /o nothing is overwritten
    assert r.returncode == 0 and "no se sobrescribe" in texto(r)
    assert (destino / "art.dat").read_bytes() == b"local"
    assert corre(wine, "unzapak", "pk.zip", "*.dat", "/o", cwd=destino).returncode == 0
    assert (destino / "art.dat").read_bytes() == ARCHIVOS["art.dat"]
    assert not (destino / "t1.cfg").exists()
    assert corre(wine, "unzapak", "-d", "pk.zip", "-x*.dat", cwd=destino).returncode == 0
    assert (destino / "terms" / "sub" / "t2.cfg").read_bytes() == ARCHIVOS["terms/sub/t2.cfg"]
    assert sorted(os.listdir(destino)) == ["art.dat", "pk.zip", "terms"]


def test_archivo_inexistente(wine, pos):
    r = corre(wine, "unzapak", "-t", "nada.zip", cwd=pos)
    assert r.returncode == 9 and "no se encuentra el archivo ZIP nada.zip" in texto(r)
    r = corre(wine, "zapak", "-d", "nada", "x", cwd=pos)
    assert r.returncode == 13 and "nada.zip" in texto(r)


def test_archivo_que_no_es_zip_queda_intacto(wine, pos):
    basura = b"esto no es un zip\r\n" * 20
    (pos / "malo.zip").write_bytes(basura)
    r = corre(wine, "zapak", "malo.zip", "leeme.txt", cwd=pos)
    assert r.returncode == 13 and "no es un archivo ZIP" in texto(r)
    assert (pos / "malo.zip").read_bytes() == basura
    assert corre(wine, "unzapak", "-t", "malo.zip", cwd=pos).returncode == 9
    assert corre(wine, "unzapak", "/v", "malo.zip", cwd=pos).returncode == 9


def _dana(archivo, miembro):
    """Flips one byte in the middle of a member's compressed data."""
    with zipfile.ZipFile(archivo) as z:
        info = z.getinfo(miembro)
    datos = bytearray(archivo.read_bytes())
    cabecera = info.header_offset
    largo_nombre, largo_extra = int.from_bytes(datos[cabecera + 26:cabecera + 28], "little"), \
        int.from_bytes(datos[cabecera + 28:cabecera + 30], "little")
    inicio = cabecera + 30 + largo_nombre + largo_extra
    datos[inicio + info.compress_size // 2] ^= 0xFF
    archivo.write_bytes(bytes(datos))


@pytest.mark.parametrize("args", [["-t"], ["/v"], [], ["-d"]])
def test_archivo_de_cero_bytes_esta_danado(wine, tmp_path, args):
    """The usual truncated copy: reported as a damaged archive, never as an empty one."""
    (tmp_path / "vacio.zip").write_bytes(b"")
    r = corre(wine, "unzapak", *args, "vacio.zip", cwd=tmp_path)
    assert r.returncode == 9 and "vacio.zip no es un archivo ZIP o está dañado" in texto(r), texto(r)
    assert os.listdir(tmp_path) == ["vacio.zip"]


def test_miembro_danado_no_reemplaza_el_bueno(wine, pos, tmp_path):
    assert corre(wine, "zapak", "pk.zip", "art.dat", "datos.bin", cwd=pos).returncode == 0
    _dana(pos / "pk.zip", "datos.bin")
    r = corre(wine, "unzapak", "-t", "pk.zip", cwd=pos)
    assert r.returncode == 9 and "tiene errores" in texto(r)
    r = corre(wine, "unzapak", "pk.zip", "/o", cwd=pos)
    assert r.returncode == 9
    # The good member was extracted; the damaged one left the file in place untouched.
    assert (pos / "datos.bin").read_bytes() == ARCHIVOS["datos.bin"]
    assert not [n for n in os.listdir(pos) if n.endswith(".tmp")]


def test_clave_incorrecta_no_toca_el_archivo(wine, pos):
    assert corre(wine, "zapak", "seg.zip", "leeme.txt", "-sBuena", cwd=pos).returncode == 0
    (pos / "leeme.txt").write_bytes(b"local")
    r = corre(wine, "unzapak", "seg.zip", "/o", "-sMala", cwd=pos)
    assert r.returncode == 9 and "contraseña incorrecta para leeme.txt" in texto(r)
    assert (pos / "leeme.txt").read_bytes() == b"local"
    assert corre(wine, "unzapak", "seg.zip", "/o", "-sBuena", cwd=pos).returncode == 0
    assert (pos / "leeme.txt").read_bytes() == ARCHIVOS["leeme.txt"]


@pytest.mark.parametrize("args", [["@noexiste.lst"], ["leeme.txt", "-x@noexiste.lst"]])
def test_lista_ilegible(wine, pos, args):
    assert corre(wine, "zapak", "pk.zip", "art.dat", cwd=pos).returncode == 0
    antes = (pos / "pk.zip").read_bytes()
    r = corre(wine, "zapak", "pk.zip", *args, cwd=pos)
    assert r.returncode == 13
    assert "no se puede leer el archivo de lista noexiste.lst" in texto(r)
    assert (pos / "pk.zip").read_bytes() == antes


def test_nada_coincide_y_fallo_de_escritura(wine, pos):
    r = corre(wine, "zapak", "pk.zip", "*.nada", cwd=pos)
    assert r.returncode == 12 and "ningún archivo coincide" in texto(r)
    assert not (pos / "pk.zip").exists()
    r = corre(wine, "unzapak", "-t", "pk.zip", cwd=pos)
    assert r.returncode == 9
    r = corre(wine, "zapak", "nodir\\pk.zip", "leeme.txt", cwd=pos)
    assert r.returncode == 14 and "no se pudo escribir" in texto(r)


def test_nombres_inseguros_no_salen_del_destino(wine, tmp_path):
    destino = tmp_path / "d"
    destino.mkdir()
    with zipfile.ZipFile(destino / "mal.zip", "w") as z:
        z.writestr("../fuera.txt", b"x")
        z.writestr("../fuera_dir/", b"")
        z.writestr("bien/dentro.txt", b"y")
    r = corre(wine, "unzapak", "-d", "mal.zip", cwd=destino)
    assert r.returncode == 9 and "fuera del directorio de destino" in texto(r)
    assert not (tmp_path / "fuera.txt").exists() and not (tmp_path / "fuera_dir").exists()
    assert (destino / "bien" / "dentro.txt").read_bytes() == b"y"


@pytest.mark.parametrize("opciones,esperados", [
    (["-rp", "arbol\\*.*"], ["a.txt", "sub/b.txt", "sub/vacia2/", "vacia/"]),
    (["-rP", "arbol\\*.*"], ["arbol/a.txt", "arbol/sub/b.txt", "arbol/sub/vacia2/", "arbol/vacia/"]),
    (["-rp", "*.txt"], ["arbol/a.txt", "arbol/sub/b.txt"]),   # a pattern takes files only
    (["-r", "arbol\\*.*"], ["a.txt", "b.txt"]),                 # without paths, files only
])
def test_carpetas_vacias_se_guardan(wine, tmp_path, opciones, esperados):
    origen = tmp_path / "origen"
    for d in ["arbol/vacia", "arbol/sub/vacia2"]:
        (origen / d).mkdir(parents=True)
    (origen / "arbol" / "a.txt").write_bytes(b"a")
    (origen / "arbol" / "sub" / "b.txt").write_bytes(b"b")
    r = corre(wine, "zapak", "pk.zip", *opciones, cwd=origen)
    assert r.returncode == 0, texto(r)
    with zipfile.ZipFile(origen / "pk.zip") as z:
        assert sorted(z.namelist()) == esperados
        # Empty, with the DOS directory attribute that Windows tools go by.
        assert all(i.external_attr & 0x10 and i.file_size == 0 for i in z.infolist() if i.filename.endswith("/"))
    # Info-ZIP brings the empty folders back.
    subprocess.run(["unzip", "-q", str(origen / "pk.zip"), "-d", str(tmp_path / "vuelta")], check=True)
    for n in esperados:
        assert (tmp_path / "vuelta" / n).is_dir() == n.endswith("/")


def _zip_de_info_zip(origen, archivo):
    for d in ["arbol/vacia", "arbol/sub/vacia2"]:
        (origen / d).mkdir(parents=True)
    (origen / "arbol" / "a.txt").write_bytes(b"a")
    subprocess.run(["zip", "-qr", str(archivo), "arbol"], cwd=origen, check=True)
    return ["arbol", "arbol/sub", "arbol/sub/vacia2", "arbol/vacia"], ["arbol/a.txt"]


def _zip_solo_de_carpetas(origen, archivo):
    with zipfile.ZipFile(archivo, "w") as z:
        z.writestr("solo/", b"")
        z.writestr("otra/dentro/", b"")
    return ["otra", "otra/dentro", "solo"], []


@pytest.mark.parametrize("hace", [_zip_de_info_zip, _zip_solo_de_carpetas])
def test_carpetas_vacias_se_restauran(wine, tmp_path, hace):
    origen, destino, plano = tmp_path / "origen", tmp_path / "destino", tmp_path / "plano"
    for d in (origen, destino, plano):
        d.mkdir()
    carpetas, archivos = hace(origen, tmp_path / "pk.zip")
    r = corre(wine, "unzapak", "-d", ruta_windows(tmp_path / "pk.zip"), cwd=destino)
    assert r.returncode == 0, texto(r)
    hallados = sorted(str(p.relative_to(destino)) for p in destino.rglob("*"))
    assert hallados == sorted(carpetas + archivos)
    assert all((destino / c).is_dir() for c in carpetas)
    # Without directories only the files come out, each in the current directory.
    r = corre(wine, "unzapak", ruta_windows(tmp_path / "pk.zip"), cwd=plano)
    assert r.returncode == (0 if archivos else 11), texto(r)
    assert sorted(os.listdir(plano)) == sorted(os.path.basename(a) for a in archivos)


def test_palabras_no_disponibles(wine, pos):
    r = corre(wine, "zapak", "-&f", "a:pk.zip", "*.*", cwd=pos)
    assert r.returncode == 4 and "-SPAN=QUICK" in texto(r)
    r = corre(wine, "unzapak", "-p", "pk.zip", cwd=pos)
    assert r.returncode == 4 and "-PRINT=LPT1" in texto(r)


def test_archivos_de_lista(wine, pos):
    # zapak's form: the archive name is blanked, the names that follow are listed as files.
    r = corre(wine, "zapak", "-@lista.lst", "pk.zip", "*.txt", "terms\\*.cfg", cwd=pos)
    assert r.returncode == 0, texto(r)
    assert sorted((pos / "lista.lst").read_text().split()) == ["leeme.txt", "nuevo.txt", "terms\\t1.cfg"]
    assert not (pos / "pk.zip").exists()
    # unzapak's form keeps the archive: its members are listed.
    assert corre(wine, "zapak", "-rP", "pk.zip", "terms\\*.cfg", cwd=pos).returncode == 0
    r = corre(wine, "unzapak", "-@miembros.lst", "pk.zip", cwd=pos)
    assert r.returncode == 0, texto(r)
    assert (pos / "miembros.lst").read_text().split() == ["terms\\t1.cfg", "terms\\sub\\t2.cfg"]


def test_vista_detallada_ordenada(wine, pos):
    assert corre(wine, "zapak", "pk.zip", "art.dat", "leeme.txt", "cost.dta", cwd=pos).returncode == 0
    r = corre(wine, "unzapak", "-vtn", "pk.zip", cwd=pos)
    assert r.returncode == 0
    nombres = [l.split()[-1] for l in texto(r).splitlines() if l.endswith((".dat", ".txt", ".dta"))]
    assert nombres == ["art.dat", "cost.dta", "leeme.txt"]
    crc = "%08X" % zipfile.ZipFile(pos / "pk.zip").getinfo("cost.dta").CRC
    assert "CRC-32 " + crc in texto(r)
    r = corre(wine, "unzapak", "-vbrs", "pk.zip", cwd=pos)   # brief, by size, largest first
    assert [l.split()[-1] for l in texto(r).splitlines() if l.strip()] == ["art.dat", "cost.dta", "leeme.txt"]
