"""The programs of the win64 build run under wine64 in a private environment (entorno_wine):
by name, to their end, in a pipe or in a pseudo-terminal (keys reach _getch there).

    def test_x(wine, tmp_path):
        r = wine.run("log", "x.log", "hola", cwd=tmp_path)      # CompletedProcess, bytes
        p = wine.pty("cmdclave", "1234", cwd=tmp_path, salida=tmp_path / "out.txt")

The build directory is build/win64 unless RECUPERA_BUILD names another one.
"""
import os
import shlex
import subprocess
import time

import pexpect

from pruebas import otra_vez
from pruebas.entorno_wine import RAIZ, WINE64

BUILD = os.environ.get("RECUPERA_BUILD", os.path.join(RAIZ, "build", "win64"))
CARPETAS = [os.path.join(BUILD, "bin"), os.path.join(BUILD, "tests", "tools")]


def ruta_windows(ruta):
    """The Wine (drive Z:) form of a Unix path."""
    return "Z:" + os.path.abspath(str(ruta)).replace("/", "\\")


class Wine:
    def __init__(self, env):
        self.env = env

    def exe(self, nombre):
        """Unix path of a program of the build (system programs first, then test helpers);
        any other name (cmd, attrib, ...) is left for Wine to find."""
        if os.sep in nombre:
            return nombre
        for carpeta in CARPETAS:
            ruta = os.path.join(carpeta, nombre if nombre.endswith(".exe") else nombre + ".exe")
            if os.path.exists(ruta):
                return ruta
        return nombre

    def entorno(self, extra=None, sin=()):
        env = dict(self.env)
        env.update(extra or {})
        for nombre in sin:
            env.pop(nombre, None)
        return env

    def run(self, prog, *args, cwd, env=None, sin=(), timeout=120, input=b""):
        """Runs a program to its end with pipes; stdout and stderr are bytes. A run that Wine
        ended before it began, saying so, goes again once, with a warning (pruebas/otra_vez.py)."""
        orden = [WINE64, self.exe(prog), *map(str, args)]
        return otra_vez.corre(orden, cwd=str(cwd), env=self.entorno(env, sin), input=input, timeout=timeout)

    def popen(self, prog, *args, cwd, env=None, sin=(), **kw):
        return subprocess.Popen([WINE64, self.exe(prog), *map(str, args)], cwd=str(cwd),
                                env=self.entorno(env, sin), **kw)

    def pty(self, prog, *args, cwd, salida=None, env=None, sin=(), timeout=30, luego=""):
        """Starts a program in a pseudo-terminal (keys reach _getch). With `salida`, its standard
        output goes to that file so that the raw bytes can be compared; the terminal then shows
        only what the program writes to the console itself. The shell prints "codigo=N" when the
        program ends, then runs `luego` (for example a sleep that keeps the terminal open)."""
        orden = " ".join(shlex.quote(x) for x in [WINE64, self.exe(prog), *map(str, args)])
        if salida is not None:
            orden += " > " + shlex.quote(str(salida))
        orden += "; echo codigo=$?"
        if luego:
            orden += "; " + luego
        return pexpect.spawn("/bin/sh", ["-c", orden], cwd=str(cwd), env=self.entorno(env, sin),
                             timeout=timeout)


class Terminal:
    """What the sessions of a program started by Wine.pty share (`self.p`): its exit code and
    its end."""

    def fin(self):
        """Waits for the program's end: its exit code."""
        self.p.expect("codigo=", timeout=60)
        return int(self.p.readline().strip())

    def cierra(self):
        if self.p.isalive():
            self.p.terminate(force=True)


def espera_archivo(ruta, contiene=None, segundos=60):
    """Waits until the file exists (and holds `contiene`): the program under test got there."""
    limite = time.time() + segundos
    while time.time() < limite:
        if ruta.exists() and (contiene is None or contiene in ruta.read_bytes()):
            return
        time.sleep(0.1)
    raise AssertionError(f"{ruta} no llego a {contiene!r} en {segundos} s")
