"""What the end-to-end tests of recupera share: demo installations with recupera and its
libraries beside them, the database tool, the journals, and a session whose window is driven by
winctl from a second process."""
import datetime
import os
import shutil
import subprocess

import pytest

from pruebas.wine import BUILD, RAIZ, ruta_windows

from pruebas import crea_instalacion

BIN = os.path.join(BUILD, "bin")
HERRAMIENTAS = os.path.join(BUILD, "tests", "tools")
EXTERNOS = os.path.join(BUILD, "tests", "externos")
DIALOGO = "#32770"
PROGRAMAS = ["recupera.exe", "zapak.exe", "unzapak.exe", "zapakc.exe",
             "qvkrnl32.dll", "qvuser32.dll", "zolmet32.dll", "gardo32.dll"]
SIN_CONFIG = b"DORODEVO: No se pudo abrir config.dta"
CLAVE = b"Z1987M4410"   # the archive password when no setting is made


def copia_programas(destino):
    for p in PROGRAMAS:
        shutil.copy(os.path.join(BIN, p), destino)


def instalacion(wine, carpeta, bases=True, **cambios):
    """A demo installation in `carpeta` (drive Z:) with recupera and its libraries beside it."""
    with open(os.path.join(RAIZ, "standins", "instalacion", "demo.json"), encoding="utf-8") as f:
        d = crea_instalacion.json.load(f)
    d["unidad"] = "Z"
    d["ruta"] = os.path.abspath(str(carpeta)).replace("/", "\\")
    d.update(cambios)
    crea_instalacion.crea(str(carpeta), d)
    if bases:
        crea_instalacion.crea_bases(str(carpeta), lambda argumentos, cwd: basedatos(wine, argumentos, cwd))
    copia_programas(carpeta)
    return carpeta


def basedatos(wine, argumentos, cwd):
    """Runs the test tool basedatos (SQL through the "crypt" layer), which must end well; its
    result."""
    r = wine.run(os.path.join(HERRAMIENTAS, "basedatos.exe"), *argumentos, cwd=cwd)
    assert r.returncode == 0, f"basedatos termino con {r.returncode}: {r.stderr!r} {r.stdout!r}"
    return r


def sql(wine, carpeta, consulta):
    return basedatos(wine, ["_\\qvcore.dta", consulta], carpeta).stdout.decode("cp1252").replace("\r", "")


def folios(wine, carpeta):
    return sql(wine, carpeta, "SELECT in_name, in_value FROM info WHERE in_name IN ('folcuenta', 'folnotac') ORDER BY 1")


def diario(carpeta):
    """The texts of recupera.log without their date and time."""
    ruta = carpeta / "recupera.log"
    if not ruta.exists():
        return []
    return [l[15:] for l in ruta.read_bytes().decode("cp1252").splitlines()]


def recupera(wine, carpeta, *args, env=None, timeout=120):
    entorno = {"INVOCACIONES": ruta_windows(carpeta / "invocaciones.txt")}
    entorno.update(env or {})
    return wine.run(os.path.join(str(carpeta), "recupera.exe"), *args, cwd=carpeta, env=entorno, timeout=timeout)


def winctl(wine, cwd, *args):
    return wine.run("winctl", *args, cwd=cwd, timeout=60)



@pytest.fixture
def pos(wine, tmp_path):
    return instalacion(wine, tmp_path / "POS")


TITULO = "ZOLMET QV Restaurante [R20.15.20]"


class Sesion:
    """recupera without switches in `carpeta`, its window driven by winctl."""

    def __init__(self, wine, carpeta, *args, env=None, entrada=None):
        """`entrada`: lines for the console line input (it reads standard input when that is not
        a console)."""
        self.wine, self.carpeta = wine, carpeta
        entorno = {"INVOCACIONES": ruta_windows(carpeta / "invocaciones.txt"), "WINEPATH": ruta_windows(EXTERNOS)}
        entorno.update(env or {})
        self.p = wine.popen(os.path.join(str(carpeta), "recupera.exe"), *args, cwd=carpeta, env=entorno,
                            stdin=subprocess.PIPE if entrada is not None else None,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if entrada is not None:
            self.p.stdin.write(entrada)
            self.p.stdin.close()
            self.p.stdin = None   # all given: communicate() must not flush it

    def ctl(self, *args):
        return winctl(self.wine, self.carpeta, *args)

    def ventana(self):
        r = self.ctl("espera", DIALOGO, TITULO, "30")
        assert r.returncode == 0, (f"no aparecio la ventana en 30 s (winctl termino con {r.returncode}); "
                                   f"recupera {self.estado()}; {r.stderr!r}")
        return r.stdout.decode("cp1252").strip()

    def estado(self):
        """Whether recupera still runs, or how it ended: with what it said when its output is a
        pipe (a Popen), without it in a terminal (a spawn: its output is in its file)."""
        if not hasattr(self.p, "poll"):
            return "sigue corriendo" if self.p.isalive() else f"termino con {self.p.exitstatus}"
        fin = self.p.poll()
        if fin is None:
            return "sigue corriendo"
        dijo = b"".join(self.p.communicate(timeout=10))
        return f"termino con {fin} diciendo {dijo.decode('cp1252', 'replace')!r}"

    def elige(self, comando):
        self.ventana()
        assert self.ctl("boton", DIALOGO, TITULO, str(comando)).returncode == 0

    def contesta(self, si):
        assert self.ctl("espera", DIALOGO, "Verificar", "30").returncode == 0
        assert self.ctl("boton", DIALOGO, "Verificar", "6" if si else "7").returncode == 0

    def pide_salir(self):
        """Chooses "Salir" and answers Yes."""
        self.elige(40001)
        for _ in range(3):
            if self.ctl("espera", DIALOGO, "Verificar", "20").returncode == 0:
                break
            # Under load a click posted to a window that has just been shown was seen lost once:
            # while the window is still there, "Salir" is chosen again.
            if self.ctl("espera", DIALOGO, TITULO, "1").returncode == 0:
                self.ctl("boton", DIALOGO, TITULO, "40001")
        self.contesta(True)

    def sale(self):
        self.pide_salir()
        return self.p.wait(timeout=60)

    def cierra(self):
        if self.p.poll() is None:
            self.p.kill()
            self.p.wait()


@pytest.fixture
def sesion(wine, pos):
    s = Sesion(wine, pos)
    yield s
    s.cierra()


def construye(wine, carpeta, comando, respuestas, env=None, entrada=None):
    """One command chosen from the window, its questions answered, then Salir. `entrada`: what
    the console reads (the command interpreter's own questions)."""
    s = Sesion(wine, carpeta, env=env, entrada=entrada)
    try:
        s.elige(comando)
        for r in respuestas:
            s.contesta(r)
        assert s.sale() == 0
    finally:
        s.cierra()


def nombre_de_hoy(dias_atras=0):
    hoy = datetime.date.today() - datetime.timedelta(days=dias_atras)
    return f"CA{hoy.year % 100:02}{hoy.month:02}{hoy.day:02}"


def nombre_del_paquete(carpeta):
    """The name of the day's packages in `carpeta`: today's, or yesterday's when the run that
    made them began before midnight (the name is the day the command ran)."""
    for dias in (0, 1):
        if list((carpeta / "ZIP").glob(nombre_de_hoy(dias) + ".*")):
            return nombre_de_hoy(dias)
    return nombre_de_hoy()


def paquete(carpeta, ext):
    """The day's package of the menu with extension `ext` ("zid", "zil"...)."""
    return carpeta / "ZIP" / f"{nombre_del_paquete(carpeta)}.{ext}"   # "zip" is made as "ZIP"


def sin_mayusculas(carpeta):
    """The names in `carpeta` in lower case (Windows names are not case-sensitive)."""
    return {n.lower() for n in os.listdir(carpeta)}


def avanzadas(s):
    """Shows the advanced options: the authorization of the demo's manager (user 1, key 1234)."""
    s.elige(40018)
    for paso in (("escribe", "1001", "1"), ("escribe", "1002", "1234"), ("boton", "1")):
        assert s.ctl("espera", "#32770", "Opciones avanzadas", "30").returncode == 0
        assert s.ctl(paso[0], "#32770", "Opciones avanzadas", *paso[1:]).returncode == 0
