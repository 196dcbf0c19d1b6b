"""Builds everything, creates a demo POS directory (build/demo/POS) and runs the maintenance
programs there under wine64, showing what a technician would see. The programs see the directory
as a store's installation, C:\\Pos (a link in the Wine prefix's drive C).

The programs put into the directory are the 64-bit test build (this machine cannot run 32-bit
code); a store gets the 32-bit release build from build/win32/bin or the ZIP package."""
import glob
import json
import os
import shutil
import struct
import subprocess
import sys
import zlib

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def paso(texto):
    print(f"\n=== {texto}", flush=True)


def corre(orden, **kw):
    subprocess.run(orden, check=True, cwd=RAIZ, **kw)


paso("Dependencias y compilación (win32 y win64)")
corre([os.path.join(RAIZ, "tools", "install-deps")])
for t in ("win32", "win64"):
    corre(["cmake", "--preset", t], stdout=subprocess.DEVNULL)
    corre(["cmake", "--build", "--preset", t])

from pruebas.entorno_wine import WINE64, entorno_wine

from pruebas import crea_instalacion

BIN = os.path.join(RAIZ, "build", "win64", "bin")
HERRAMIENTAS = os.path.join(RAIZ, "build", "win64", "tests", "tools")
POS = os.path.join(RAIZ, "build", "demo", "POS")
paso(f"Instalación de demostración en {POS}")
shutil.rmtree(POS, ignore_errors=True)
with open(os.path.join(RAIZ, "standins", "instalacion", "demo.json"), encoding="utf-8") as f:
    descripcion = json.load(f)
descripcion["unidad"] = "C"   # as on a store PC: C:\Pos
descripcion["ruta"] = "\\Pos"
crea_instalacion.crea(POS, descripcion)
for programa in glob.glob(os.path.join(BIN, "*.exe")) + glob.glob(os.path.join(BIN, "*.dll")):
    if not os.path.basename(programa).startswith(("prueba_", "bench_")):
        shutil.copy(programa, POS)


def programa(env, *args, entrada=None):
    print(f"\n> {' '.join(args)}", flush=True)
    r = subprocess.run([WINE64, *args], cwd=POS, env=env, capture_output=True)
    sys.stdout.write(r.stdout.decode("cp1252"))
    print(f"(código de salida {r.returncode})", flush=True)
    return r


def png_de_bmp(bmp, png):
    """Writes the 24-bit bottom-up BMP `bmp` as the PNG `png` (for the README's picture)."""
    with open(bmp, "rb") as f:
        datos = f.read()
    inicio, = struct.unpack_from("<I", datos, 10)
    ancho, alto = struct.unpack_from("<ii", datos, 18)
    fila = (ancho * 3 + 3) & ~3
    crudo = bytearray()
    for y in range(alto - 1, -1, -1):
        bgr = datos[inicio + y * fila:inicio + y * fila + ancho * 3]
        rgb = bytearray(len(bgr))
        rgb[0::3], rgb[1::3], rgb[2::3] = bgr[2::3], bgr[1::3], bgr[0::3]
        crudo += b"\0" + rgb

    def trozo(tipo, cuerpo):
        return struct.pack(">I", len(cuerpo)) + tipo + cuerpo + struct.pack(">I", zlib.crc32(tipo + cuerpo))

    with open(png, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + trozo(b"IHDR", struct.pack(">IIBBBBB", ancho, alto, 8, 2, 0, 0, 0))
                + trozo(b"IDAT", zlib.compress(bytes(crudo), 9)) + trozo(b"IEND", b""))


with entorno_wine() as env:
    # C:\Pos is a link in the prefix's drive C to build/demo/POS. Wine takes a program's current
    # directory from PWD when PWD names the directory it starts in: so every program starts in C:\Pos.
    os.symlink(POS, os.path.join(env["WINEPREFIX"], "drive_c", "Pos"))
    env["PWD"] = os.path.join(env["WINEPREFIX"], "drive_c", "Pos")

    def basedatos(argumentos, carpeta):
        subprocess.run([WINE64, os.path.join(HERRAMIENTAS, "basedatos.exe"), *argumentos], cwd=carpeta,
                       env=env, check=True)

    crea_instalacion.crea_bases(POS, basedatos)
    print("\n".join(sorted(os.listdir(POS))))

    paso("Bases de datos del punto de venta (mezcladas en el disco)")
    basedatos(["_\\qvcore.dta", "SELECT in_name, in_value FROM info ORDER BY 1"], POS)
    with open(os.path.join(POS, "_", "qvcore.dta"), "rb") as f:
        print(f"primeros bytes de _\\qvcore.dta en el disco: {f.read(16).hex(' ')}")

    paso("Paquete de datos con zapak y su listado con unzapak (ZAPAKC: el archivador de prueba)")
    programa(env, "zapak.exe", "-P", "datos.zip", "*.dta", "TRANS\\*.*")
    programa(env, "unzapak.exe", "-v", "datos.zip")
    programa(env, "unzapak.exe", "-t", "datos.zip")

    paso("recupera: folios desde la línea de órdenes (/F)")
    folios = "SELECT in_name, in_value FROM info WHERE in_name IN ('folcuenta', 'folnotac') ORDER BY 1"
    basedatos(["_\\qvcore.dta", folios], POS)
    programa(env, "recupera.exe", "/F25")
    basedatos(["_\\qvcore.dta", folios], POS)
    programa(env, "recupera.exe", "/FZ")
    basedatos(["_\\qvcore.dta", folios], POS)

    paso("recupera: paquete de bitácoras (/Z) y de datos (/P), en ese orden")
    # The outside programs recupera starts (extrep, chkdsk, ...) are test doubles here.
    externos = os.path.join(RAIZ, "build", "win64", "tests", "externos")
    env_comandos = dict(env, MYSYSTEM="1", WINEPATH="Z:" + externos.replace("/", "\\"),
                        INVOCACIONES="Z:" + os.path.join(POS, "invocaciones.txt").replace("/", "\\"))
    programa(env_comandos, "recupera.exe", "/Z", "/P")
    programa(env, "unzapak.exe", "-v", "LOGS.ZIP")
    programa(env, "unzapak.exe", "-v", "dats.zip")
    print("\nmysystem.log (los comandos, sin la clave del archivo):", flush=True)
    with open(os.path.join(POS, "mysystem.log"), "rb") as f:
        sys.stdout.write(f.read().decode("cp1252"))

    paso("recupera: la ventana (captura en build/demo/recupera-ventana.png) y Generar ZIP TODOS desde ella")
    winctl = os.path.join(HERRAMIENTAS, "winctl.exe")
    usb = os.path.join(RAIZ, "build", "demo", "USB")
    shutil.rmtree(usb, ignore_errors=True)
    os.makedirs(os.path.join(POS, "CONSULT"), exist_ok=True)
    with open(os.path.join(POS, "CONSULT", "reporte.txt"), "w") as f:
        f.write("Reporte de consultoria de demostracion\n")

    def ventana(*args, salida=False):
        r = subprocess.run([WINE64, winctl, *args], cwd=POS, env=env_comandos, capture_output=True)
        return r.stdout.decode("cp1252").strip() if salida else r.returncode

    def contesta(si):
        ventana("espera", "#32770", "Verificar", "60")
        ventana("boton", "#32770", "Verificar", "6" if si else "7")

    with open(os.path.join(POS, "recupera.log"), "rb") as f:
        anotadas_antes = len(f.read().splitlines())
    sesion = subprocess.Popen([WINE64, "recupera.exe"], cwd=POS, env=env_comandos, stdin=subprocess.PIPE,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    sesion.stdin.write(("Z:" + usb.replace("/", "\\") + "\r\n").encode("cp1252"))   # "Directorio de destino: "
    sesion.stdin.close()
    titulo = ventana("espera", "#32770", "*", "30", salida=True)
    print(f"título: {titulo}", flush=True)
    bmp = os.path.join(RAIZ, "build", "demo", "recupera-ventana.bmp")
    ventana("captura", "#32770", titulo, "Z:" + bmp.replace("/", "\\"))
    if os.path.exists(bmp):
        png_de_bmp(bmp, os.path.join(RAIZ, "build", "demo", "recupera-ventana.png"))
    ventana("boton", "#32770", titulo, "40004")         # Generar ZIP TODOS
    for si in (True, True, True, True, True, True, False):   # data, logs, minimal, customers, copy, new directory; no upload
        contesta(si)
    ventana("espera", "#32770", titulo, "120")
    ventana("boton", "#32770", titulo, "40056")         # Generar ZIP consultoria
    contesta(True)
    ventana("espera", "#32770", titulo, "120")
    ventana("boton", "#32770", titulo, "40001")
    contesta(True)
    sesion.wait(timeout=120)
    for paquete in sorted(glob.glob(os.path.join(POS, "ZIP", "*.zi?"))):
        programa(env, "unzapak.exe", "-v", "ZIP\\" + os.path.basename(paquete))
    print(f"\ncopiados a {usb}: {sorted(os.listdir(usb)) if os.path.isdir(usb) else 'nada'}", flush=True)
    print("\nla prueba de cada paquete hecho desde la ventana (recupera.log):", flush=True)
    with open(os.path.join(POS, "recupera.log"), "rb") as f:
        for linea in f.read().decode("cp1252").splitlines()[anotadas_antes:]:
            if "Paquete verificado" in linea or "Paquete NO verificado" in linea:
                print(linea)
    print("\nzapak.log (las líneas del archivador, sin la clave):", flush=True)
    with open(os.path.join(POS, "zapak.log"), "rb") as f:
        sys.stdout.write(f.read().decode("cp1252"))

    paso("recupera: un paquete probado de nuevo (/V): extraído, sus sumas, la prueba del archivador y su base")
    datos, = glob.glob(os.path.join(POS, "ZIP", "*.zid"))   # today's, made from the window
    programa(env, "recupera.exe", "/VZIP\\" + os.path.basename(datos))

    paso("recupera: Enviar ZIPs de hoy al servicio de respaldos (uno de prueba en 127.0.0.1)")
    import time
    import pexpect
    from pruebas.servidor_respaldos import ServidorRespaldos, ajustes_para
    respaldos = os.path.join(RAIZ, "build", "demo", "RESPALDOS")
    shutil.rmtree(respaldos, ignore_errors=True)
    os.makedirs(respaldos)
    with ServidorRespaldos("clave-de-demostracion", carpeta=respaldos) as servicio:
        # The upload command and both addresses, set as a technician sets them: a .reg file.
        reg = os.path.join(RAIZ, "build", "demo", "subida.reg")
        with open(reg, "w") as f:
            f.write(ajustes_para(servicio, f"subezip -u {servicio.url}/subir -k clave-de-demostracion -q %s",
                                 serie=123456))
        subprocess.run([WINE64, "reg", "import", "Z:" + reg.replace("/", "\\")], env=env, check=True,
                       capture_output=True)
        print(f"ajustes de la seccion Paquetes desde {reg}; servicio en {servicio.url}", flush=True)
        consola = os.path.join(RAIZ, "build", "demo", "envio.txt")
        # In a terminal: "Enviar %i archivos" is a console question.
        terminal = pexpect.spawn("/bin/sh", ["-c", f"{WINE64} recupera.exe > {consola}"], cwd=POS, env=env_comandos,
                                 timeout=120)
        visto = [0]

        def espera_consola(texto):
            for _ in range(600):
                with open(consola, "rb") as f:
                    hay = f.read().decode("cp1252")
                i = hay.find(texto, visto[0])
                if i >= 0:
                    visto[0] = i + len(texto)
                    return
                time.sleep(0.2)
            raise SystemExit(f"no llego {texto!r}")

        ventana("espera", "#32770", titulo, "30")
        ventana("boton", "#32770", titulo, "40018")       # the manager's authorization: the upload's user
        for accion in (("escribe", "1001", "1"), ("escribe", "1002", "1234"), ("boton", "1")):
            ventana("espera", "#32770", "Opciones avanzadas", "30")
            ventana(accion[0], "#32770", "Opciones avanzadas", *accion[1:])
        espera_consola("Presione cualquier tecla")
        terminal.send("x")
        ventana("espera", "#32770", titulo, "30")
        ventana("boton", "#32770", titulo, "40010")       # Enviar ZIPs de hoy
        contesta(True)
        contesta(False)                                   # the window is not hidden
        espera_consola("archivos? [s/n]: ")
        terminal.send("s")
        espera_consola("segundos")
        ventana("espera", "#32770", titulo, "60")
        ventana("boton", "#32770", titulo, "40001")
        contesta(True)
        terminal.expect(pexpect.EOF)
        with open(consola, "rb") as f:
            sys.stdout.write(f.read().decode("cp1252").replace("\r", ""))
        print("\npedidos que recibió el servicio:", flush=True)
        for metodo, ruta in servicio.pedidos:
            print(f"  {metodo} {ruta}")
        print(f"archivos que guardó en {respaldos}:")
        for nombre, datos in sorted(servicio.archivos.items()):
            print(f"  {nombre} ({len(datos)} bytes)")
    print(f"paquetes en ZIP después (con su nombre): {sorted(os.listdir(os.path.join(POS, 'ZIP')))}", flush=True)

    paso("recupera.log: lo que recupera anotó")
    with open(os.path.join(POS, "recupera.log"), "rb") as f:
        sys.stdout.write(f.read().decode("cp1252"))

    paso("vexo: el árbol de artículos (/A), sus claves (/C) y el catálogo XML (/X)")
    programa(env, "vexo.exe", "/A")
    programa(env, "vexo.exe", "/C")
    programa(env, "vexo.exe", "/X")

    paso("vexo: cada archivo de datos exportado como CSV (/E) en exporta")
    programa(env, "vexo.exe", "/E")
    for raiz, _, archivos in sorted(os.walk(os.path.join(POS, "exporta"))):
        for nombre in sorted(archivos):
            with open(os.path.join(raiz, nombre), "rb") as f:
                lineas = f.read().decode("cp1252").splitlines()
            relativa = os.path.relpath(os.path.join(raiz, nombre), POS).replace("/", "\\")
            print(f"{relativa}: {len(lineas) - 1} filas; {lineas[0] if lineas else '(vacío)'}")
    with open(os.path.join(POS, "exporta", "art.csv"), "rb") as f:
        print("\nexporta\\art.csv:\n" + f.read().decode("cp1252").replace("\r", ""), flush=True)

    paso("vexo: la ventana tras la autorización (captura en build/demo/vexo-ventana.png)")
    sesion = subprocess.Popen([WINE64, "vexo.exe"], cwd=POS, env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    # The authorization of the demo's manager (user 1, key 1234).
    subprocess.run([WINE64, winctl, "espera", "#32770", "Autorizacion", "30"], cwd=POS, env=env, capture_output=True)
    subprocess.run([WINE64, winctl, "escribe", "#32770", "Autorizacion", "1001", "1"], cwd=POS, env=env)
    subprocess.run([WINE64, winctl, "escribe", "#32770", "Autorizacion", "1002", "1234"], cwd=POS, env=env)
    subprocess.run([WINE64, winctl, "boton", "#32770", "Autorizacion", "1"], cwd=POS, env=env)
    # The menu window is the "VEXO" window without the No button of the question of the same caption.
    subprocess.run([WINE64, winctl, "espera", "#32770", "VEXO", "30", "-7"], cwd=POS, env=env, capture_output=True)
    bmp = os.path.join(RAIZ, "build", "demo", "vexo-ventana.bmp")
    subprocess.run([WINE64, winctl, "captura", "#32770", "VEXO", "Z:" + bmp.replace("/", "\\")], cwd=POS, env=env)
    if os.path.exists(bmp):
        png_de_bmp(bmp, os.path.join(RAIZ, "build", "demo", "vexo-ventana.png"))
    subprocess.run([WINE64, winctl, "boton", "#32770", "VEXO", "40008"], cwd=POS, env=env)
    subprocess.run([WINE64, winctl, "espera", "#32770", "VEXO", "30", "7"], cwd=POS, env=env, capture_output=True)
    subprocess.run([WINE64, winctl, "boton", "#32770", "VEXO", "6"], cwd=POS, env=env)
    sesion.wait(timeout=60)
    print("vexo.log:", flush=True)
    with open(os.path.join(POS, "vexo.log"), "rb") as f:
        sys.stdout.write(f.read().decode("cp1252"))

    paso("Utilidades de los archivos por lotes")
    programa(env, "verwin.exe")
    programa(env, "log.exe", "demo.log", "Inicio de respaldo")
    programa(env, "log.exe", "demo.log", "Fin de respaldo")
    programa(env, "fechabat.exe")
    programa(env, "unicmd.exe", "type", "ENVDATE.BAT")
    programa(env, "unicmd.exe", "type", "demo.log")
    programa(env, "flush.exe")
    programa(env, "eject.exe", "C")
    programa(env, "log.exe")
print("\nListo.")
