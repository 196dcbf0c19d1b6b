"""The stand-ins of the maker's libraries and of the outside programs, run for real under Wine:
dialogs answered by winctl from a second process, console input from a pseudo-terminal, fatal
ends, concurrent writers, the QVCORE window, and the demo installation maker."""
import os
import re
import struct
import subprocess
import sys
import time

import pytest

from pruebas.wine import BUILD, RAIZ, espera_archivo, ruta_windows
from pruebas.entorno_wine import WINE64

from pruebas import crea_instalacion

EXTERNOS = os.path.join(BUILD, "tests", "externos")
DIALOGO = "#32770"

USUARIOS = {
    "estacion": "CAJA1", "unidad": "C", "ruta": "\\QV", "terminales": ["CAJA1"],
    "clave_control": "987654321",
    "usuarios": [
        {"numero": 1, "nombre": "GERENTE", "clave": "1234", "pub": 9},
        {"numero": 2, "nombre": "TECNICO", "clave": "4321", "pub": 4, "priv": 96},
        {"numero": 3, "nombre": "MESERO", "clave": "1111", "pub": 1},
        {"numero": 4, "nombre": "ANTERIOR", "clave": "2222", "pub": 9, "flags": 1},
        {"numero": 5, "nombre": "AYUDANTE", "clave": "3333", "pub": 3, "priv": 32},
    ],
}


def valores(salida):
    """The "clave=valor" lines of bibliotecas as a dict."""
    texto = salida.decode("cp1252") if isinstance(salida, bytes) else salida
    return dict(linea.split("=", 1) for linea in texto.replace("\r", "").splitlines() if "=" in linea)


def winctl(wine, cwd, *args):
    return wine.run("winctl", *args, cwd=cwd, timeout=60)


def dialogo(wine, cwd, titulo, *bibliotecas_args, pasos=()):
    """Runs bibliotecas with a dialog, answers it with the winctl steps, returns its values."""
    p = wine.popen("bibliotecas", *bibliotecas_args, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        r = winctl(wine, cwd, "espera", DIALOGO, titulo, "20")
        assert r.returncode == 0, r.stderr
        for paso in pasos:
            if callable(paso):
                paso()
            else:
                assert winctl(wine, cwd, paso[0], DIALOGO, titulo, *paso[1:]).returncode == 0
        salida, _ = p.communicate(timeout=60)
    finally:
        if p.poll() is None:
            p.kill()
    return valores(salida)


@pytest.fixture
def instalacion(tmp_path):
    crea_instalacion.crea(str(tmp_path), USUARIOS)
    return tmp_path


# ---------------------------------------------------------------------------------------------
# Authorization, numeric entry, list chooser


@pytest.mark.parametrize("usuario,clave,nivel,concedida", [
    ("1", "1234", 405, True),            # PUB 9 passes every level
    ("1", "1235", 405, False),           # wrong key
    ("2", "4321", 405, True),            # PUB 4 with bit 5 of PRIV
    ("2", "4321", 406, True),            # ... and bit 6
    ("2", "4321", 407, False),           # bit 7 not set
    ("3", "1111", 405, False),           # PUB 1 is below level 4
    ("5", "3333", 405, False),           # PUB 3 is below level 4 although bit 5 is set
    ("4", "2222", 405, False),           # deleted user
    ("9", "1234", 405, False),           # no such user
    ("2147483646", "987654321", 406, True),   # control user, key from the installation's setting
    ("2147483646", "987654320", 406, False),
])
def test_autorizacion_por_usuario_clave_y_nivel(wine, instalacion, usuario, clave, nivel, concedida):
    v = dialogo(wine, instalacion, "Entrar", "autoriza", nivel, "Entrar",
                pasos=[("escribe", "1001", usuario), ("escribe", "1002", clave), ("boton", "1")])
    assert v["resultado"] == ("1" if concedida else "0")
    assert v["autorizado"] == (usuario if concedida else "0")
    bitacora = (instalacion / "qv.log").read_bytes().decode("cp1252")
    assert clave not in bitacora   # the key never reaches the journal
    assert (f"Autorizacion {nivel} concedida al usuario {usuario}" if concedida
            else f"Autorizacion {nivel} negada al usuario {usuario}") in bitacora


def test_autorizacion_cancelada_no_deja_pasar(wine, instalacion):
    v = dialogo(wine, instalacion, "Autorizacion", "autoriza", 406, "",
                pasos=[("escribe", "1001", "1"), ("escribe", "1002", "1234"), ("boton", "2")])
    assert v == {"resultado": "0", "autorizado": "0"}


def test_autorizacion_sin_clave_de_control_no_deja_pasar(wine, instalacion):
    (instalacion / "clavectl.dta").unlink()
    v = dialogo(wine, instalacion, "MSDOS", "autoriza", 405, "MSDOS",
                pasos=[("escribe", "1001", "2147483646"), ("escribe", "1002", "987654321"), ("boton", "1")])
    assert v["resultado"] == "0"


def test_autorizacion_dato_malo_avisa_y_no_pierde_lo_escrito(wine, instalacion):
    def avisa_y_sigue_abierto():
        r = winctl(wine, instalacion, "lee", DIALOGO, "Entrar", "1003")
        assert r.stdout.decode().strip() == "El usuario debe ser un numero."
        assert winctl(wine, instalacion, "lee", DIALOGO, "Entrar", "1002").returncode == 0

    v = dialogo(wine, instalacion, "Entrar", "autoriza", 405, "Entrar",
                pasos=[("escribe", "1002", "1234"), ("escribe", "1001", "uno"), ("boton", "1"),
                       avisa_y_sigue_abierto, ("escribe", "1001", "1"), ("boton", "1")])
    assert v["resultado"] == "1"   # the key typed before the mistake was kept


def test_calculadora_devuelve_el_numero(wine, tmp_path):
    v = dialogo(wine, tmp_path, "Numero de circuito", "calculadora", "Numero de circuito", 2, 0, 0,
                pasos=[("escribe", "1001", "7"), ("boton", "1")])
    assert v["resultado"] == "7.0000"


def test_calculadora_dato_malo_avisa_y_cancelar_da_negativo(wine, tmp_path):
    def avisa():
        r = winctl(wine, tmp_path, "lee", DIALOGO, "Firma", "1003")
        assert r.stdout.decode().strip() == "A lo mas 3 digitos enteros y 0 decimales."

    v = dialogo(wine, tmp_path, "Firma", "calculadora", "Firma", 3, 0, 1,
                pasos=[("escribe", "1001", "12.5"), ("boton", "1"), avisa, ("boton", "2")])
    assert v["resultado"] == "-1.0000"


@pytest.mark.parametrize("boton,elegido", [("1", "0"), ("2", "-1")])
def test_caja_elige_o_se_cancela(wine, tmp_path, boton, elegido):
    v = dialogo(wine, tmp_path, "Escoja documento", "caja", "Escoja documento", "E0001.TRN", "I0001.TRN",
                pasos=[("boton", boton)])
    assert v["resultado"] == elegido


def test_caja_sin_elementos_no_muestra_nada(wine, tmp_path):
    r = wine.run("bibliotecas", "caja", "Escoja documento", cwd=tmp_path, timeout=30)
    assert valores(r.stdout)["resultado"] == "-1"


# ---------------------------------------------------------------------------------------------
# Console line input


@pytest.mark.parametrize("teclas,largo,resultado,texto", [
    ("abc\r", 100, "1", "abc"),
    ("ab\x08c\r", 100, "1", "ac"),        # Backspace
    ("xyz\r", 2, "1", "x"),               # at most largo - 1 characters
    ("\r", 100, "1", ""),
    (["a", "b", "c", "\x1b\x1b"], 100, "0", ""),   # Esc cancels (sent twice, at once, under Wine)
])
def test_lee_string_desde_la_consola(wine, tmp_path, teclas, largo, resultado, texto):
    salida = tmp_path / "salida.txt"
    p = wine.pty("bibliotecas", "lee_string", largo, "Directorio de destino: ", cwd=tmp_path, salida=salida)
    espera_archivo(salida, b"Directorio de destino: ")
    assert p.waitnoecho(timeout=30)   # Wine's console has the terminal in raw mode: keys go as typed
    for t in teclas:
        p.send(t)
        time.sleep(0.05)
    p.expect("codigo=0", timeout=30)
    v = valores(salida.read_bytes())
    assert (v["resultado"], v["texto"]) == (resultado, f"[{texto}]")
    assert salida.read_bytes().startswith(b"Directorio de destino: ")


@pytest.mark.parametrize("entrada,resultado,texto", [
    (b"hola mundo\r\n", "1", "[hola mundo]"),
    (b"", "0", "[]"),                     # end of input cancels
])
def test_lee_string_desde_una_tuberia(wine, tmp_path, entrada, resultado, texto):
    r = wine.run("bibliotecas", "lee_string", 100, cwd=tmp_path, input=entrada)
    v = valores(r.stdout)
    assert (v["resultado"], v["texto"]) == (resultado, texto)


# ---------------------------------------------------------------------------------------------
# Fault reports


def test_werr2_informa_y_termina(wine, tmp_path):
    r = wine.run("bibliotecas", "werr2", "Error al leer", "_d_art1", 123, cwd=tmp_path)
    assert r.returncode == 3
    assert b"sigue" not in r.stdout
    assert b"Error: Error al leer (_d_art1, linea 123)" in r.stderr
    assert re.search(r"^\d\d/\d\d/\d{4} \d\d:\d\d:\d\d bibliotecas: Error: Error al leer \(_d_art1, linea 123\)\r$",
                     (tmp_path / "error.log").read_bytes().decode("cp1252"), re.M)


def test_critfopen_sin_archivo_es_fatal(wine, tmp_path):
    r = wine.run("bibliotecas", "critfopen", "hash_c.cr", cwd=tmp_path)
    assert r.returncode == 3
    assert b"abierto" not in r.stdout
    assert b"No se pudo abrir hash_c.cr" in r.stderr and b"(_d_cuena, linea 77)" in r.stderr
    (tmp_path / "hash_c.cr").write_bytes(b"x")
    r = wine.run("bibliotecas", "critfopen", "hash_c.cr", cwd=tmp_path)
    assert (r.returncode, r.stdout.strip()) == (0, b"abierto")


def test_falla_del_procesador_se_informa(wine, tmp_path):
    r = wine.run("bibliotecas", "falla", cwd=tmp_path)
    assert r.returncode != 0
    assert b"sigue" not in r.stdout
    assert b"Falla del programa: excepcion C0000005" in r.stderr
    assert "bibliotecas: Falla: excepcion C0000005" in (tmp_path / "error.log").read_text(encoding="cp1252")


# ---------------------------------------------------------------------------------------------
# Journals


def test_dos_procesos_escriben_la_misma_bitacora_sin_perder_lineas(wine, tmp_path):
    n = 300
    procesos = [wine.popen("bibliotecas", "bitacora_arch", "zapak.log", n, nombre, cwd=tmp_path)
                for nombre in ("uno", "dos")]
    for p in procesos:
        assert p.wait(timeout=120) == 0
    lineas = (tmp_path / "zapak.log").read_bytes().split(b"\r\n")
    assert lineas[-1] == b""
    lineas = lineas[:-1]
    assert len(lineas) == 2 * n
    patron = re.compile(rb"^\d\d/\d\d/\d{4} \d\d:\d\d:\d\d bibliotecas: (uno|dos) (\d+)$")
    vistas = sorted((m.group(1), int(m.group(2))) for m in map(patron.match, lineas) if m)
    assert vistas == sorted([(b"uno", i) for i in range(n)] + [(b"dos", i) for i in range(n)])


# ---------------------------------------------------------------------------------------------
# Disk space


def test_diskfree_borra_paquetes_viejos_y_temporales(wine, tmp_path):
    (tmp_path / "zip").mkdir()
    viejo, nuevo = tmp_path / "zip" / "CA240101.zid", tmp_path / "zip" / "CA990101.zid"
    viejo.write_bytes(b"v" * 1000)
    nuevo.write_bytes(b"n" * 10)
    os.utime(viejo, (1_600_000_000, 1_600_000_000))
    (tmp_path / "a.tmp").write_bytes(b"t" * 24)
    (tmp_path / "datos.dta").write_bytes(b"d")
    v = dialogo(wine, tmp_path, "Espacio en disco", "diskfree",
                pasos=[("boton", "6"), lambda: winctl(wine, tmp_path, "espera", DIALOGO, "Espacio en disco", "20"),
                       ("boton", "1")])
    assert v["resultado"] == "2"
    assert not viejo.exists() and not (tmp_path / "a.tmp").exists()
    assert nuevo.exists() and (tmp_path / "datos.dta").exists()
    assert "DORODEVO: espacio en disco, 2 archivos borrados, 1024 bytes" in (tmp_path / "qv.log").read_text("cp1252")


def test_diskfree_respondiendo_no_no_borra(wine, tmp_path):
    (tmp_path / "a.tmp").write_bytes(b"t")
    v = dialogo(wine, tmp_path, "Espacio en disco", "diskfree", pasos=[("boton", "7")])
    assert v["resultado"] == "0"
    assert (tmp_path / "a.tmp").exists()


# ---------------------------------------------------------------------------------------------
# Outside programs


def cmd(wine, cwd, linea, log, extra=None):
    env = wine.entorno({"WINEPATH": ruta_windows(EXTERNOS), "INVOCACIONES": ruta_windows(log), **(extra or {})})
    return subprocess.run([WINE64, "cmd", "/c", linea], cwd=str(cwd), env=env, capture_output=True, timeout=120)


def test_qvcore_cierra_con_u(wine, tmp_path):
    log = tmp_path / "invocaciones.txt"
    env = {"INVOCACIONES": ruta_windows(log)}
    p = wine.popen(os.path.join(EXTERNOS, "QVCORE.exe"), cwd=tmp_path, env=env)
    try:
        assert winctl(wine, tmp_path, "espera", "QvCoreWClass", "*", "20").returncode == 0
        r = wine.run(os.path.join(EXTERNOS, "QVCORE.exe"), "/U", cwd=tmp_path, env=env)
        assert r.returncode == 0
        assert p.wait(timeout=30) == 0
    finally:
        if p.poll() is None:
            p.kill()
    assert winctl(wine, tmp_path, "espera", "QvCoreWClass", "*", "1").returncode == 2
    assert log.read_text().splitlines() == ["QVCORE", "QVCORE /U"]


def test_externos_anotan_orden_y_argumentos(wine, tmp_path):
    log = tmp_path / "invocaciones.txt"
    (tmp_path / "lineas.txt").write_bytes(b"".join(b"linea %i\r\n" % i for i in range(1, 13)))
    salidas = {}
    for linea, codigo in [("stopall", 0), ("datefix _\\*.dta /ebak", 0), ("extrep /v > extrep.rpt", 0),
                          ("RSUPX -over RSUPB.BAT", 0), ("RSUPB 5707", 0), ("type lineas.txt | tail -n 2", 0),
                          # noted, but never sent: the HTTP stand-ins talk to 127.0.0.1 only (curl's 7)
                          ("curl -s https://ejemplo/cgi-bin/respaldos.pl?usuario=x;id=1", 7)]:
        r = cmd(wine, tmp_path, linea, log)
        assert r.returncode == codigo, (linea, r.stderr)
        salidas[linea.split()[-1]] = r.stdout.replace(b"\r", b"")
    assert log.read_text().splitlines() == [
        "stopall", "datefix _\\*.dta /ebak", "extrep /v", "RSUPX -over RSUPB.BAT", "RSUPB 5707", "tail -n 2",
        "curl -s https://ejemplo/cgi-bin/respaldos.pl?usuario=x;id=1"]
    assert salidas["2"] == b"linea 11\nlinea 12\n"
    assert b"Reporte de extensiones" in (tmp_path / "extrep.rpt").read_bytes()


def test_more_copia_su_entrada(wine, tmp_path):
    # Wine's command interpreter has a "more" of its own; the stand-in serves direct starts.
    log = tmp_path / "invocaciones.txt"
    (tmp_path / "novnc.txt").write_bytes(b"Soporte desactivado\r\npor la tienda\r\n")
    env = {"INVOCACIONES": ruta_windows(log)}
    r = wine.run(os.path.join(EXTERNOS, "more.exe"), cwd=tmp_path, env=env, input=b"uno\ndos\n")
    assert r.stdout.replace(b"\r", b"") == b"uno\ndos\n"
    r = wine.run(os.path.join(EXTERNOS, "more.exe"), "novnc.txt", cwd=tmp_path, env=env)
    assert r.stdout == b"Soporte desactivado\r\npor la tienda\r\n"
    assert log.read_text().splitlines() == ["more", "more novnc.txt"]


def test_externo_termina_con_el_codigo_pedido(wine, tmp_path):
    log = tmp_path / "invocaciones.txt"
    r = cmd(wine, tmp_path, "ENVIOX.EXE", log, {"CODIGO_ENVIOX": "4"})
    assert r.returncode == 4
    assert log.read_text().splitlines() == ["ENVIOX"]


# ---------------------------------------------------------------------------------------------
# Demo installation


def test_instalacion_de_demostracion_completa_y_coherente(wine, tmp_path):
    destino = tmp_path / "pos"
    r = subprocess.run([sys.executable, os.path.join(RAIZ, "pruebas", "crea_instalacion.py"),
                        str(destino)], capture_output=True)
    assert r.returncode == 0, r.stderr
    tamanos = {"art.dta": 64, "cost.dta": 74, "rela.dta": 28, "CAJA1.ven": 128, "CAJA1.jnv": 320 + 308 * 3,
               "ff.ff": 32, "mesper.dta": 20, "cliente.dta": 256, "userqv.dta": 768}
    for nombre, registro in tamanos.items():
        tamano = (destino / nombre).stat().st_size
        assert tamano > 0 and tamano % registro == 0, nombre
    assert (destino / "art.dta").stat().st_size * 2 == (destino / "CAJA1.ven").stat().st_size
    assert (destino / "hash_c.cue").read_bytes() == (destino / "hash_c.cr").read_bytes()
    assert len((destino / "hash_c.cue").read_bytes()) == 4000
    assert ((destino / "info_c.cue").stat().st_size - 4) % 512 == 0
    assert ((destino / "cuentas.cue").stat().st_size - 4) % 668 == 0
    assert all((destino / f).exists() for f in crea_instalacion.FOLIOS)
    assert (destino / "TRANS" / "E0001.TRN").stat().st_size == 256 + 64
    assert b"Windows 10.0" in (destino / "version.txt").read_bytes()
    assert os.getxattr(destino / "_", "user.DOSATTRIB") == b"0x2"
    # The tree: the root division and its first article point at each other; the article's price.
    pad, her, hij, term = struct.unpack_from("<iiih", (destino / "art.dta").read_bytes(), 64 + 20)
    assert (pad, term) == (0, 3)
    assert struct.unpack_from("<d", (destino / "cost.dta").read_bytes(), hij)[0] == 25.0

    v = valores(wine.run("bibliotecas", "lee_config", cwd=destino).stdout)
    assert (v["resultado"], v["estacion"], v["unidad"], v["terminales"]) == ("1", "CAJA1", "2", "CAJA1,BAR,COCINA")
    usuarios = wine.run("bibliotecas", "usuarios", cwd=destino).stdout.decode().split()
    assert usuarios == ["1,9,0,GERENTE,0", "2,4,96,TECNICO,0", "3,1,0,MESERO,512"]
    assert valores(wine.run("bibliotecas", "firma", 2, 4321, cwd=destino).stdout)["resultado"] == "1"


def test_instalacion_con_clave_no_numerica_se_rechaza_claramente(tmp_path):
    descripcion = tmp_path / "mala.json"
    descripcion.write_text('{"estacion": "CAJA1", "usuarios": [{"numero": 1, "nombre": "X", "clave": "12ab"}]}')
    r = subprocess.run([sys.executable, os.path.join(RAIZ, "pruebas", "crea_instalacion.py"),
                        str(tmp_path / "pos"), str(descripcion)], capture_output=True)
    assert r.returncode == 1
    assert b"no se pudo crear la instalacion: la clave debe ser un numero de hasta 15 digitos: '12ab'" in r.stderr
