"""A private Wine environment for one test run: a fresh WINEPREFIX in a temporary directory,
its own Xvfb on a free display, and everything stopped (wineserver included) at the end.

    with entorno_wine() as env:   # env: the environment variables to run wine64 with
        subprocess.run([WINE64, "prog.exe"], env=env)
"""
import contextlib
import ctypes
import os
import shutil
import subprocess
import tempfile
import time

WINE64 = shutil.which("wine64") or "/usr/lib/wine/wine64"
RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ESCRITORIO = os.path.join(os.environ.get("RECUPERA_BUILD", os.path.join(RAIZ, "build", "win64")),
                          "tests", "tools", "escritorio.exe")
WINESERVER = shutil.which("wineserver") or "/usr/bin/wineserver"


# Debian's wine64 8.0 starts without Wine's preloader, so nothing reserves the low addresses
# Windows programs expect before Linux lays out the loader's own heap. With address-space
# randomisation that heap starts anywhere in the gigabyte above the loader (0x7d005000 +
# random), and about one start in 8,000 it lies over 0x7ffe0000, the page Wine must map for
# the shared user data: the program ends with 1 before it runs ("err:virtual:
# virtual_alloc_first_teb wine: failed to map the shared user data: c0000018" when the err
# channel is on, nothing under WINEDEBUG=-all). Without randomisation the heap starts right
# above the loader, far below that page. The setting is a personality flag of this process:
# every program started from here on (CTest, pytest, wine64, the wineserver) inherits it.
# The err channel of "virtual" stays on so that, should such an end come back, Wine's line shows
# it (pruebas/otra_vez.py runs only such an end again).
_SIN_ALEATORIO = 0x0040000  # ADDR_NO_RANDOMIZE


def sin_direcciones_aleatorias():
    libc = ctypes.CDLL(None, use_errno=True)
    actual = libc.personality(0xffffffff)
    if actual != -1 and not actual & _SIN_ALEATORIO:
        if libc.personality(actual | _SIN_ALEATORIO) == -1:
            raise OSError(ctypes.get_errno(), "no se pudo quitar la aleatoriedad de direcciones para Wine")


def con_direcciones_aleatorias():
    """The randomisation back on, for one child (a preexec_fn): only to measure what it did."""
    libc = ctypes.CDLL(None)
    libc.personality(libc.personality(0xffffffff) & ~_SIN_ALEATORIO)


def _inicia_xvfb(tmp):
    lector, escritor = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(escritor), "-nolisten", "tcp",
                             "-screen", "0", "1024x768x24"],
                            pass_fds=(escritor,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(escritor)
    numero = b""
    with os.fdopen(lector, "rb") as f:
        numero = f.readline().strip()
    if not numero:
        xvfb.kill()
        raise RuntimeError("Xvfb no inició")
    return xvfb, ":" + numero.decode()


@contextlib.contextmanager
def entorno_wine():
    sin_direcciones_aleatorias()
    tmp = tempfile.mkdtemp(prefix="recupera-wine-")
    env = dict(os.environ)
    env.update(WINEPREFIX=os.path.join(tmp, "prefix"), WINEDEBUG="-all,err+virtual", WINEARCH="win64",
               WINEDLLOVERRIDES="mscoree,mshtml=", RECUPERA_WINE_LISTO="1")
    xvfb, display = _inicia_xvfb(tmp)
    env["DISPLAY"] = display
    try:
        inicio = time.time()
        subprocess.run([WINE64, "wineboot", "--init"], env=env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Keep the wineserver up between programs: each start then costs about 0.2 s.
        subprocess.run([WINESERVER, "-p"], env=env, check=False)
        # No window manager runs on Xvfb: windows left to one make Wine wait 2 s at every close.
        subprocess.run([WINE64, "reg", "add", "HKCU\\Software\\Wine\\X11 Driver", "/v", "Managed", "/d", "N", "/f"],
                       env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The installation's serial number, a setting of recupera's own (section "Paquetes").
        subprocess.run([WINE64, "reg", "add", "HKCU\\Software\\Zolmet\\QV\\Paquetes", "/v", "SerieInstalacion", "/t",
                        "REG_DWORD", "/d", "123456", "/f"], env=env, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        # Keep the desktop process up too, started here with no pipes of any test (it would
        # inherit the standard handles of whichever program first opens a window).
        if os.path.exists(ESCRITORIO):
            subprocess.Popen([WINE64, ESCRITORIO], env=env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        print(f"prefijo de Wine listo en {time.time() - inicio:.1f} s ({env['WINEPREFIX']}, DISPLAY={display})",
              flush=True)
        yield env
    finally:
        subprocess.run([WINESERVER, "-k"], env=env, check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run([WINESERVER, "-w"], env=env, check=False, timeout=30)
        xvfb.terminate()
        try:
            xvfb.wait(timeout=10)
        except subprocess.TimeoutExpired:
            xvfb.kill()
        shutil.rmtree(tmp, ignore_errors=True)
