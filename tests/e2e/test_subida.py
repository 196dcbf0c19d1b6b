"""recupera's upload of the packages under Wine against the test suite's backup service on
127.0.0.1: the real window and console (a pseudo-terminal), the stand-in HTTP clients curl and
wget, and the upload program subezip named by the stored upload command."""
import datetime
import os
import re
import sys
import time

import pytest

from apoyo_recupera import EXTERNOS, Sesion, pos  # noqa: F401 (pos: the fixture)
from conftest import RAIZ, Terminal, ruta_windows

sys.path.insert(0, os.path.join(RAIZ, "tools"))
sys.path.insert(0, os.path.join(RAIZ, "tests"))
import ajustes_subida  # noqa: E402
from servidor_respaldos import ServidorRespaldos  # noqa: E402

CLAVE = "Clave-De-Prueba-91c4"
GUID = r"[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"


def paquete_de_hoy():
    return "CA" + datetime.date.today().strftime("%y%m%d")


@pytest.fixture
def servicio(wine, tmp_path):
    """The backup service (it refuses uploads whose name holds ".ZIL") and the settings of the
    test's Wine prefix pointing at it."""
    with ServidorRespaldos(CLAVE, rechaza=[".ZIL"]) as s:
        reg = tmp_path / "subida.reg"
        reg.write_text(ajustes_subida.archivo_reg(f"subezip -u {s.url}/subir -k {CLAVE} -q %s", s.url, s.url))
        r = wine.run("reg", "import", ruta_windows(reg), cwd=tmp_path)
        assert r.returncode == 0, r.stderr
        yield s


class EnTerminal(Terminal, Sesion):
    """recupera in a pseudo-terminal (keys reach the console questions), standard output in a
    file, the window driven by winctl."""

    def __init__(self, wine, carpeta, env=None):
        self.wine, self.carpeta = wine, carpeta
        self.visto = 0
        self.salida = carpeta.parent / "salida.txt"
        entorno = {"WINEPATH": ruta_windows(EXTERNOS), "INVOCACIONES": ruta_windows(carpeta.parent / "inv.txt")}
        entorno.update(env or {})
        self.p = wine.pty(os.path.join(str(carpeta), "recupera.exe"), cwd=carpeta, salida=self.salida,
                          env=entorno, timeout=120)

    def espera_texto(self, texto, segundos=60):
        """Waits until standard output holds `texto` after what the last wait found."""
        fin = time.time() + segundos
        while time.time() < fin:
            i = self.texto().find(texto, self.visto)
            if i >= 0:
                self.visto = i + len(texto)
                return
            time.sleep(0.2)
        raise AssertionError(f"no llego {texto!r}: {self.texto()[self.visto:]!r}")

    def texto(self):
        return self.salida.read_bytes().decode("cp1252").replace("\r", "") if self.salida.exists() else ""

    def sale(self):
        self.pide_salir()
        return self.fin()



def avanzadas(s):
    """The authorization of the demo's manager (user 1, key 1234) through the advanced options:
    the upload's user is then GERENTE."""
    s.elige(40018)
    for paso in (("escribe", "1001", "1"), ("escribe", "1002", "1234"), ("boton", "1")):
        assert s.ctl("espera", "#32770", "Opciones avanzadas", "30").returncode == 0
        assert s.ctl(paso[0], "#32770", "Opciones avanzadas", *paso[1:]).returncode == 0
    s.espera_texto("Presione cualquier tecla")
    s.p.send("x")


def paquetes(pos):
    """Today's packages in ZIP: three to send (the service refuses the .ZIL) and one whose
    extension ends in a digit."""
    n = paquete_de_hoy()
    datos = {f"{n}.ZID": os.urandom(70000), f"{n}.ZIL": b"logs" * 100, f"{n}.ZIM": os.urandom(3000),
             f"{n}.ZI1": b"viejo"}
    (pos / "ZIP").mkdir(exist_ok=True)
    for nombre, contenido in datos.items():
        (pos / "ZIP" / nombre).write_bytes(contenido)
    return datos


def todo_el_texto(carpeta):
    """Every file under `carpeta` as one bytes value (to look for a secret anywhere)."""
    partes = []
    for raiz, _, archivos in os.walk(carpeta):
        for a in archivos:
            with open(os.path.join(raiz, a), "rb") as f:
                partes.append(f.read())
    return b"\n".join(partes)


def test_envia_los_de_hoy_dos_de_tres_y_avisa_inicio_y_fin(wine, pos, servicio):
    datos = paquetes(pos)
    n = paquete_de_hoy()
    s = EnTerminal(wine, pos, env={"MYSYSTEM": "1"})
    try:
        avanzadas(s)
        s.elige(40010)
        s.contesta(True)     # ¿ Mandar ZIPs de hoy como respaldo ?
        s.contesta(False)    # ¿ Ocultar ventana ?
        s.espera_texto("Enviar 3 archivos? [s/n]: ")
        s.p.send("s")
        s.espera_texto("segundos")
        assert s.sale() == 0
    finally:
        s.cierra()
    salida = s.texto()
    avisos = [r for m, r in servicio.pedidos if m == "GET"]
    assert len(avisos) == 2, servicio.pedidos
    inicio = re.fullmatch(r"/cgi-bin/respaldos\.pl\?usuario=GERENTE;id=(-?\d+);serie=123456", avisos[0])
    fin = re.fullmatch(r"/cgi-bin/respaldos\.pl\?usuario=GERENTE;id=(-?\d+);serie=123456;end=2", avisos[1])
    assert inicio and fin and inicio.group(1) == fin.group(1), avisos
    # The service holds exactly the two it accepted, byte for byte, under their temporary names.
    guardados = {re.sub(rf"\.GERENTE-{GUID}\.Z..$", "", k): v for k, v in servicio.archivos.items()}
    assert guardados == {f"{n}.ZID": datos[f"{n}.ZID"], f"{n}.ZIM": datos[f"{n}.ZIM"]}
    assert all(re.fullmatch(rf"{n}\.(ZID|ZIM)\.GERENTE-{GUID}\.(ZID|ZIM)", k) for k in servicio.archivos)
    bytes_enviados = len(datos[f"{n}.ZID"]) + len(datos[f"{n}.ZIM"])
    assert f"Se enviaron {bytes_enviados} bytes, 2 archivos, " in salida, salida
    assert f"Error upload ZIP\\{n}.ZIL = 1\n" in salida, salida
    # Every file back under its own name, the one ending in a digit never touched.
    assert sorted(os.listdir(pos / "ZIP")) == sorted(datos)
    for nombre, contenido in datos.items():
        assert (pos / "ZIP" / nombre).read_bytes() == contenido
    # The upload command's key is nowhere: no journal, no log, no console line.
    assert CLAVE.encode() not in todo_el_texto(pos)
    assert CLAVE not in salida
    assert "Mandar ZIPs para respaldo" in [l[15:] for l in (pos / "recupera.log").read_text("cp1252").splitlines()]


def test_oculto_termina_con_cero_tras_el_aviso_final(wine, pos, servicio):
    paquetes(pos)
    s = EnTerminal(wine, pos)
    try:
        avanzadas(s)
        s.elige(40010)
        s.contesta(True)
        s.contesta(True)     # hidden: the program ends after the batch
        s.espera_texto("Enviar 3 archivos? [s/n]: ")
        s.p.send("s")
        assert s.fin() == 0
    finally:
        s.cierra()
    assert servicio.pedidos[-1][1].endswith(";end=2")
    assert b"FIN Mandar ZIPs oculto" in todo_el_texto(pos)


def test_contestar_no_no_hace_ningun_pedido(wine, pos, servicio):
    datos = paquetes(pos)
    s = EnTerminal(wine, pos)
    try:
        avanzadas(s)
        s.elige(40010)
        s.contesta(True)
        s.contesta(False)
        s.espera_texto("Enviar 3 archivos? [s/n]: ")
        s.p.send("n")
        assert s.sale() == 0
    finally:
        s.cierra()
    assert servicio.pedidos == []
    assert sorted(os.listdir(pos / "ZIP")) == sorted(datos)


def test_copiar_respaldos_de_un_medio_y_el_listado_de_recibidos(wine, pos, servicio):
    medio = pos.parent / "Medio con blanco"
    (medio / "sub").mkdir(parents=True)
    (medio / "AA0101.ZID").write_bytes(b"uno")
    (medio / "sub" / "AA0102.ZID").write_bytes(b"dos")
    (medio / "x&y.ZID").write_bytes(b"no se manda")
    s = EnTerminal(wine, pos)
    try:
        avanzadas(s)
        s.elige(40066)       # the manager's authorization stands for the signature
        s.espera_texto("[S]alir:  ")
        s.p.send("L")
        s.espera_texto("Path (ej. A:\\ZODUZ): ")
        s.p.send(ruta_windows(medio) + "\r")
        s.espera_texto("Enviar 2 archivos? [s/n]: ")
        s.p.send("s")
        s.espera_texto("2 archivos")
        s.p.send("S")
        s.elige(40067)
        s.espera_texto("Presione cualquier tecla")
        s.p.send("x")
        assert s.sale() == 0
    finally:
        s.cierra()
    salida = s.texto()
    assert "x&y.ZID: el nombre tiene caracteres no permitidos" in salida, salida
    assert (medio / "x&y.ZID").read_bytes() == b"no se manda"
    recibidos = sorted(servicio.archivos)
    assert [re.sub(rf"\.GERENTE-{GUID}\.ZID$", "", k) for k in recibidos] == ["AA0101.ZID", "AA0102.ZID"]
    # The listing is the service's answer for GERENTE, through wget and more.
    assert "".join(k + "\n" for k in recibidos) in salida, salida
    assert ("GET", "/GERENTE") in servicio.pedidos
