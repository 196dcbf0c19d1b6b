"""recupera's upload of the packages under Wine against the test suite's backup service on
127.0.0.1: the real window and console (a pseudo-terminal), the stand-in HTTP clients curl and
wget, and the upload program subezip named by the stored upload command."""
import datetime
import os
import re
import signal
import subprocess
import sys
import time

import pytest

from pruebas.apoyo_recupera import EXTERNOS, Sesion, pos  # noqa: F401 (pos: the fixture)
from pruebas.wine import Terminal, ruta_windows

from pruebas.servidor_respaldos import SECCION, ServidorRespaldos, ajustes_para

CLAVE = "Clave-De-Prueba-91c4"
GUID = r"[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"


def paquete_de_hoy():
    return "CA" + datetime.date.today().strftime("%y%m%d")


def con_ajustes(wine, tmp_path, s):
    """The settings of the test's Wine prefix pointing at the service `s`."""
    reg = tmp_path / "subida.reg"
    reg.write_text(ajustes_para(s, f"subezip -u {s.url}/subir -k {CLAVE} -q %s"))
    r = wine.run("reg", "import", ruta_windows(reg), cwd=tmp_path)
    assert r.returncode == 0, r.stderr
    return s


def quita_ajustes(wine, tmp_path):
    """The upload settings out of the prefix again: it is the whole suite's, and a later test
    must not send to a service that is gone. Every value the settings file set goes (each setting
    is a row of values <name>00, <name>01, ...); the serial number the suite's environment set for
    every test (pruebas/entorno_wine.py) stays, as these settings do not carry one."""
    puestos = re.findall(r'^"([^"]+)"=dword:', (tmp_path / "subida.reg").read_text(), flags=re.M)
    assert puestos and "SerieInstalacion" not in puestos
    for valor in puestos:
        assert wine.run("reg", "delete", SECCION, "/v", valor, "/f", cwd=tmp_path).returncode == 0, valor
    quedan = wine.run("reg", "query", SECCION, cwd=tmp_path).stdout.decode("cp1252", "replace")
    assert not re.search(r"ComandoSubida|ServidorAvisos|ServidorListado", quedan), quedan
    assert "SerieInstalacion" in quedan


@pytest.fixture
def servicio(wine, tmp_path):
    """The backup service (it refuses uploads whose name holds ".ZIL") and the settings pointing
    at it, for the test."""
    with ServidorRespaldos(CLAVE, rechaza=[".ZIL"]) as s:
        yield con_ajustes(wine, tmp_path, s)
    quita_ajustes(wine, tmp_path)


@pytest.fixture
def servicio_lento(wine, tmp_path):
    """The backup service keeping every upload's answer back until the test lets it go."""
    with ServidorRespaldos(CLAVE, retiene=True) as s:
        yield con_ajustes(wine, tmp_path, s)
    quita_ajustes(wine, tmp_path)


class EnTerminal(Terminal, Sesion):
    """recupera in a pseudo-terminal (keys reach the console questions), standard output in a
    file, the window driven by winctl."""

    def __init__(self, wine, carpeta, env=None, salida="salida.txt"):
        self.wine, self.carpeta = wine, carpeta
        self.visto = 0
        self.salida = carpeta.parent / salida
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


def test_el_archivo_de_ajustes_es_el_que_lee_recupera(tmp_path):
    # The technicians' tool as they run it, against the registry file worked out by hand: the
    # block of "ab%s" is 00 61 01 C3 4E 8D and zeros (each byte the difference from the one
    # before, then the one back to zero), four bytes a value with the first in the low byte.
    herramienta = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "ajustes_subida.py")
    r = subprocess.run([sys.executable, herramienta, "--comando", "ab%s", "--avisos", "http://a",
                        "--listado", "http://b:1", "--serie", "77"], capture_output=True)
    assert r.returncode == 0, r.stderr
    esperado = ["REGEDIT4", "", r"[HKEY_CURRENT_USER\Software\Zolmet\QV\Paquetes]",
                '"ComandoSubida00"=dword:c3016100', '"ComandoSubida01"=dword:00008d4e']
    esperado += [f'"ComandoSubida{i:02d}"=dword:00000000' for i in range(2, 47)]
    esperado += ['"ServidorAvisos00"=dword:70747468', '"ServidorAvisos01"=dword:612f2f3a',
                 '"ServidorAvisos02"=dword:00000000',
                 '"ServidorListado00"=dword:70747468', '"ServidorListado01"=dword:622f2f3a',
                 '"ServidorListado02"=dword:0000313a', '"SerieInstalacion"=dword:0000004d']
    assert r.stdout.decode("ascii") == "\r\n".join(esperado) + "\r\n"
    for malo in (["--comando", "sin marca"], ["--comando", "%s y %d"], ["--avisos", "ftp://a"]):
        argumentos = {"--comando": "ab%s", "--avisos": "http://a", "--listado": "http://b:1"}
        argumentos[malo[0]] = malo[1]
        r = subprocess.run([sys.executable, herramienta, *sum(argumentos.items(), ())], capture_output=True)
        assert r.returncode == 1 and r.stdout == b"" and r.stderr.startswith(b"ajustes_subida: "), (malo, r)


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


# ---------------------------------------------------------------------------------------------
# An upload cut short: the package never stays under its temporary name.

def paquete_solo(pos, extensiones=("ZID",)):
    """Today's packages of the given extensions only, 70,000 bytes each; their contents."""
    n = paquete_de_hoy()
    (pos / "ZIP").mkdir(exist_ok=True)
    datos = {}
    for e in extensiones:
        datos[f"{n}.{e}"] = os.urandom(70000)
        (pos / "ZIP" / f"{n}.{e}").write_bytes(datos[f"{n}.{e}"])
    return datos


def temporales(pos):
    return sorted(f for f in os.listdir(pos / "ZIP") if re.search(rf"-{GUID}\.", f))


def empieza_a_enviar(s, cuantos):
    """From the window: "Enviar ZIPs de hoy", not hidden, Yes to sending `cuantos` files."""
    s.elige(40010)
    s.contesta(True)
    s.contesta(False)
    s.espera_texto(f"Enviar {cuantos} archivos? [s/n]: ")
    s.p.send("s")


def test_matado_a_media_subida_la_siguiente_corrida_le_devuelve_su_nombre_y_lo_manda(wine, pos, servicio_lento):
    datos = paquete_solo(pos)
    n = paquete_de_hoy()
    s = EnTerminal(wine, pos)
    try:
        avanzadas(s)
        empieza_a_enviar(s, 1)
        assert servicio_lento.esperando.wait(60)
        r = wine.run("taskkill", "/F", "/IM", "recupera.exe", cwd=pos)
        assert r.returncode == 0, r.stderr
        s.fin()
    finally:
        s.cierra()
    varado = temporales(pos)
    assert len(varado) == 1 and varado[0].startswith(f"{n}.ZID.GERENTE-"), os.listdir(pos / "ZIP")
    servicio_lento.suelta()
    s = EnTerminal(wine, pos, salida="salida2.txt")
    try:
        avanzadas(s)
        s.elige(40010)
        s.contesta(True)
        s.contesta(False)
        s.espera_texto(f"Envio interrumpido: ZIP\\{varado[0]} vuelve a llamarse ZIP\\{n}.ZID\n")
        s.espera_texto("Enviar 1 archivos? [s/n]: ")
        s.p.send("s")
        s.espera_texto("Se enviaron 70000 bytes, 1 archivos, ")
        assert s.sale() == 0
    finally:
        s.cierra()
    assert os.listdir(pos / "ZIP") == [f"{n}.ZID"]
    assert (pos / "ZIP" / f"{n}.ZID").read_bytes() == datos[f"{n}.ZID"]
    nuevos = [k for k in servicio_lento.archivos if k != varado[0]]
    assert len(nuevos) == 1 and servicio_lento.archivos[nuevos[0]] == datos[f"{n}.ZID"], list(servicio_lento.archivos)


def pid_unix_de_recupera(s):
    """The Unix process of the recupera that the shell of the session `s` started."""
    hijos = subprocess.run(["ps", "-o", "pid=,args=", "--ppid", str(s.p.pid)], capture_output=True, text=True).stdout
    pids = [int(l.split()[0]) for l in hijos.splitlines() if "recupera.exe" in l]
    assert len(pids) == 1, hijos
    return pids[0]


def test_ctrl_c_a_media_subida_le_devuelve_su_nombre_al_momento(wine, pos, servicio_lento):
    datos = paquete_solo(pos, ("ZID", "ZIM"))
    s = EnTerminal(wine, pos)
    try:
        avanzadas(s)
        empieza_a_enviar(s, 2)
        assert servicio_lento.esperando.wait(60)
        mientras = s.texto()      # what the console shows while the service keeps its answer
        assert len(temporales(pos)) == 1
        # Ctrl+C as Wine hands it to a console program: SIGINT, made CTRL_C_EVENT. Sent to
        # recupera alone: a ^C typed into the terminal reaches the whole group (the shell too), and
        # whether the terminal takes it as a key or as a signal varies from run to run under Wine.
        # The upload program goes on waiting for the service, as a slow upload would.
        os.kill(pid_unix_de_recupera(s), signal.SIGINT)
        s.espera_texto("Envio interrumpido: ", 30)
        # The service still holds the upload back: the name came back on Ctrl+C, not later.
        assert temporales(pos) == []
        assert sorted(os.listdir(pos / "ZIP")) == sorted(datos)
        s.fin()   # under Wine a program ended by Ctrl+C gives exit code 0
    finally:
        s.cierra()
    for nombre, contenido in datos.items():
        assert (pos / "ZIP" / nombre).read_bytes() == contenido
    assert len([p for p in servicio_lento.pedidos if p[0] == "PUT"]) == 1, "nothing went after Ctrl+C"
    assert re.search(rf"Envio interrumpido: ZIP\\{paquete_de_hoy()}\.(ZID|ZIM)\.GERENTE-{GUID}\.\1 "
                     rf"vuelve a llamarse ZIP\\{paquete_de_hoy()}\.\1\n", s.texto()), s.texto()
    # Each file is said before it goes.
    assert re.search(rf"Enviando 1 de 2: ZIP\\{paquete_de_hoy()}\.(ZID|ZIM) \(70\.000 bytes\)\n", mientras), mientras


def test_lo_que_otra_corrida_esta_enviando_se_deja_en_paz(wine, pos, servicio_lento):
    datos = paquete_solo(pos)
    n = paquete_de_hoy()
    uno = EnTerminal(wine, pos)
    try:
        avanzadas(uno)
        empieza_a_enviar(uno, 1)
        assert servicio_lento.esperando.wait(60)
        enviando = temporales(pos)
        assert len(enviando) == 1
        dos = EnTerminal(wine, pos, salida="salida2.txt")
        try:
            dos.elige(40010)
            dos.contesta(True)
            dos.contesta(False)
            assert dos.sale() == 0
        finally:
            dos.cierra()
        assert (f"No se envia ZIP\\{enviando[0]}: tiene un nombre temporal de envio\n\n"
                "No hay archivos por enviar\n") in dos.texto(), dos.texto()
        assert "Envio interrumpido" not in dos.texto()
        assert temporales(pos) == enviando
        servicio_lento.suelta()
        uno.espera_texto("Se enviaron 70000 bytes, 1 archivos, ")
        assert uno.sale() == 0
    finally:
        uno.cierra()
    assert os.listdir(pos / "ZIP") == [f"{n}.ZID"]
    assert list(servicio_lento.archivos.values()) == [datos[f"{n}.ZID"]]

