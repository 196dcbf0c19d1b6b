"""vexo run for real under Wine on installations made by the installation maker from
tests/fixtures/vexo/catalogo.json: the dump switches byte for byte, the XML catalogue read back on
this side, the station listing, the usage error, a damaged catalogue, the menu session through a
real console (its window driven by winctl from a second process) and the function keys through
the console. What runs in one process (every view, the loop, the window's menu) is tested in
tests/unit/vexo."""
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import time
import xml.etree.ElementTree as ET

import pexpect
import pytest

from pruebas.wine import BUILD, RAIZ, Terminal

from pruebas import crea_instalacion
from pruebas.esperados import texto_esperado

BIN = os.path.join(BUILD, "bin")
PROGRAMAS = ["vexo.exe", "qvkrnl32.dll", "qvuser32.dll", "zolmet32.dll", "gardo32.dll"]
DIALOGO = "#32770"


def descripcion(**cambios):
    with open(os.path.join(RAIZ, "tests", "fixtures", "vexo", "catalogo.json"), encoding="utf-8") as f:
        d = json.load(f)
    d.update(cambios)
    return d


def instalacion(carpeta, d=None):
    crea_instalacion.crea(str(carpeta), d or descripcion())
    for p in PROGRAMAS:
        shutil.copy(os.path.join(BIN, p), carpeta)
    return carpeta


@pytest.fixture
def pos(tmp_path):
    return instalacion(tmp_path / "POS")


def vexo(wine, carpeta, *args, env=None):
    return wine.run(os.path.join(str(carpeta), "vexo.exe"), *args, cwd=carpeta, env=env, timeout=60)


def diario(carpeta):
    """The texts of vexo.log without their stamp and the program's name."""
    ruta = carpeta / "vexo.log"
    if not ruta.exists():
        return []
    return [l.split(": ", 1)[1] for l in ruta.read_bytes().decode("cp1252").splitlines()]


def crlf(texto):
    return texto.replace("\n", "\r\n").encode("cp1252")


# The fixture's tree as the dumps give it: deleted records shown, no decimals (the
# configuration is not read).
ARBOL = crlf(texto_esperado("arbol_volcado"))
CLAVES = crlf(texto_esperado("claves"))


@pytest.mark.parametrize("args,esperado,linea", [
    (["/A"], ARBOL, "Articulos arbol "),
    (["/a", "/Z"], ARBOL, "Articulos arbol "),
    (["/Z", "/A"], ARBOL, "Articulos arbol "),
    (["/C"], CLAVES, "Articulos arbol Clave"),
])
def test_volcados(wine, pos, args, esperado, linea):
    r = vexo(wine, pos, *args)
    assert r.returncode == 0, r.stderr
    assert r.stdout == esperado
    assert diario(pos) == [linea]


def test_catalogo_xml_leido_de_este_lado(wine, tmp_path):
    d = descripcion(lista_xml=1, lista_precio=2)
    d["articulos"][0]["hijos"][2]["articulo"] = "AGUA DE PIÑA"   # a name in Windows-1252
    pos = instalacion(tmp_path / "POS", d)
    r = vexo(wine, pos, "/X")
    assert r.returncode == 0, r.stderr
    assert r.stdout.endswith(b"</catalogo>\r\n\r\n")
    raiz = ET.fromstring(r.stdout.decode("cp1252"))

    def describe(e, nivel=0):
        filas = ["  " * nivel + e.tag + "".join(f" {k}={v}" for k, v in e.attrib.items())]
        for h in e:
            filas += describe(h, nivel + 1)
        return filas

    assert describe(raiz) == [
        "catalogo",
        "  div nombre=BEBIDAS clave=100",
        "    div nombre=CALIENTES clave=110",
        "      item nombre=CAFE clave=111 clave_publica=1001 precio=20.25 porc_impuesto=16.00",
        "      item nombre=@TE clave=112 clave_publica=1002 precio=16.00 porc_impuesto=16.00",
        "      item nombre=CHOCOLATE clave=113 clave_publica=1003 precio=29.50 porc_impuesto=16.50",
        "    div nombre=@FRIAS clave=120",
        "      item nombre=JUGO clave=121 clave_publica=1201 precio=0.00 porc_impuesto=16.00",
        "    item nombre=AGUA DE PIÑA clave=130 clave_publica=1301 precio=10.00 porc_impuesto=0.00",
        "  div nombre=POSTRES clave=200",
        "  item nombre=PAN & <MIEL> clave=300 clave_publica=3000 precio=2.50 porc_impuesto=8.00",
    ]
    assert diario(pos) == ["Articulos arbol xml"]


def test_lista_de_estaciones(wine, pos):
    r = vexo(wine, pos, "/s")
    assert r.returncode == 0, r.stderr
    assert r.stdout == crlf("nombre      /s compraqv\n"
                            "CAJA1        1       0\n"
                            "caja1        2       0\n"
                            "BAR          3       1\n"
                            "Bar          4       1\n"
                            "COCINA       5       2\n")
    assert diario(pos) == []


def test_forma_de_uso(wine, pos):
    r = vexo(wine, pos, "/Z", "ABC")
    assert r.returncode == 0
    programa = "Z:" + str(pos / "vexo.exe").replace("/", "\\")
    assert r.stdout == crlf(f"\nError, Forma de uso : \n\t\t {programa} [Nombre]\n")
    assert diario(pos) == ["Parametros incorrectos"]


def test_sin_configuracion(wine, pos):
    (pos / "config.dta").unlink()
    r = vexo(wine, pos, "/X")
    assert r.returncode == 1
    assert r.stdout == b"No se pudo abrir config.dta"
    assert diario(pos) == []


@pytest.mark.parametrize("args", [[], ["/S"], ["/X"], ["/E"]])
def test_falla_dentro_de_lee_config_cuenta_como_configuracion_no_leida(wine, pos, args):
    r = vexo(wine, pos, *args, env={"FALLA_STANDIN": "lee_config"})   # an access violation inside the library
    assert (r.returncode, r.stdout) == (1, b"No se pudo abrir config.dta"), r.stderr
    assert b"Falla del programa: excepcion C0000005" in r.stderr
    fallas = (pos / "error.log").read_bytes().decode("cp1252").splitlines()
    assert len(fallas) == 1 and "vexo: Falla: excepcion C0000005" in fallas[0] and "qvkrnl32.dll" in fallas[0], fallas
    assert diario(pos) == []
    assert not (pos / "exporta").exists()


def test_catalogos_danados_terminan(wine, pos):
    art = bytearray((pos / "art.dta").read_bytes())
    struct.pack_into("<i", art, 448 + 24, 0)   # AGUA's next sibling: back to the root
    (pos / "art.dta").write_bytes(bytes(art))
    r = vexo(wine, pos, "/A")
    assert r.returncode == 0, r.stderr
    assert r.stdout.endswith(b"  BEBIDAS               1 100\r\n    CALIENTES             2 110\r\n"
                             b"Enlaces en ciclo en art.dta: recorrido detenido tras 10 nodos\r\n")
    (pos / "art.dta").write_bytes(bytes(art[:600]))   # cut inside the last record, too
    # The prices: CAFE's, @TE's and CHOCOLATE's whole, JUGO's record (at 222) bytes 0, 1, ..., 73
    # (its public key, bytes 8-15, a double near 2e-252), AGUA's (at 296) cut after 4 bytes.
    precios = (pos / "cost.dta").read_bytes()
    (pos / "cost.dta").write_bytes(precios[:222] + bytes(range(78)))
    r = vexo(wine, pos, "/C")
    assert r.returncode == 0, r.stderr
    assert r.stderr == b""
    assert r.stdout == crlf(
        "CAFE                \t111\t1001\n"
        "@TE                 \t112\t1002\n"
        "CHOCOLATE           \t113\t1003\n"
        "JUGO                \t121\t0\n"
        "AGUA                 Enlace no valido a cost.dta: 296\n"
        "Enlaces en ciclo en art.dta: recorrido detenido tras 9 nodos\n")   # PAN, cut, never reached


# ---------------------------------------------------------------------------------------------
# Through a real console


class Sesion(Terminal):
    """vexo without switches in a pseudo-terminal, its standard output in a file; the
    authorization and the menu window driven by winctl."""

    def __init__(self, wine, carpeta):
        self.wine, self.carpeta = wine, carpeta
        self.salida = carpeta / "salida.txt"
        self.p = wine.pty(os.path.join(str(carpeta), "vexo.exe"), cwd=carpeta, salida=self.salida)

    def ctl(self, *args):
        r = self.wine.run("winctl", *args, cwd=self.carpeta, timeout=60)
        assert r.returncode == 0, (args, r.stderr)
        return r

    def autoriza(self, usuario, clave):
        self.ctl("espera", DIALOGO, "Autorizacion", "30")
        self.ctl("escribe", DIALOGO, "Autorizacion", "1001", usuario)
        self.ctl("escribe", DIALOGO, "Autorizacion", "1002", clave)
        self.ctl("boton", DIALOGO, "Autorizacion", "1")

    def elige(self, comando):
        """Waits for the menu window (the "VEXO" window without a No button) and chooses."""
        self.ctl("espera", DIALOGO, "VEXO", "30", "-7")
        self.ctl("boton", DIALOGO, "VEXO", str(comando))

    def contesta(self, si):
        """Answers "¿ Seguro quiere salir ?" (the "VEXO" box with its Yes and No buttons)."""
        self.ctl("espera", DIALOGO, "VEXO", "30", "7")
        self.ctl("boton", DIALOGO, "VEXO", "6" if si else "7")



def test_sesion_del_menu(wine, pos):
    s = Sesion(wine, pos)
    try:
        s.autoriza("1", "1234")
        s.elige(40009)                 # Debug twice: as it was
        s.elige(40009)
        s.elige(40002)                 # Articulos/Arbol, plain
        s.ctl("espera", DIALOGO, "VEXO", "30", "-7")
        s.ctl("sistema", DIALOGO, "VEXO", "61536")   # the close box asks
        s.contesta(False)              # No: the window again, no end prompt
        s.elige(1)                     # Enter: the bell and the end prompt
        s.elige(2)                     # Esc: nothing
        s.elige(40003)                 # Articulos/Disco
        s.elige(40008)
        s.contesta(True)
        assert s.fin() == 0
    finally:
        s.cierra()
    # Standard output is a file: no view and no end prompt waited for a key.
    assert s.salida.read_bytes() == crlf(
        "Utileria que despliega los archivos de : CAJA1 (arin = 1244)\n"
        "Version 20.15.20.0 (qvkrnl32)\n"
        + texto_esperado("arbol") +
        "\n\nFin, presione <ENTER>\n"
        "\a"
        "\n\nFin, presione <ENTER>\n"
        + texto_esperado("disco") +
        "\n\nFin, presione <ENTER>\n")
    assert diario(pos) == ["Entrando a VEXO", "Articulos arbol 0", "Articulos arbol ", "Articulos disco 0", "Salir"]


def test_clave_negada(wine, pos):
    s = Sesion(wine, pos)
    try:
        s.ctl("espera", DIALOGO, "Autorizacion", "30")
        s.ctl("boton", DIALOGO, "Autorizacion", "2")   # cancelled
        assert s.fin() == 0
    finally:
        s.cierra()
    assert diario(pos) == ["Entrando a VEXO", "Error en clave"]


def test_teclas_de_funcion_en_la_consola(wine, tmp_path):
    """The key reader through a real console: F1 and F10 reach it (the C library's _getch under
    Wine drops them); a lone ESC byte starts a sequence, so Esc is sent twice."""
    salida = tmp_path / "teclas.txt"
    p = wine.pty("teclas_vexo", cwd=tmp_path, salida=salida)
    try:
        p.waitnoecho(timeout=30)
        for tecla in ["\x1bOP", "\x1b[21~", "a", "\x1b\x1b", "\r"]:
            p.send(tecla)
        p.expect("codigo=", timeout=60)
    finally:
        if p.isalive():
            p.terminate(force=True)
    assert salida.read_bytes() == crlf("tecla=15104\ntecla=17408\ntecla=97\ntecla=27\ntecla=13\n")


# ---------------------------------------------------------------------------------------------
# The sales, keyboard, folio and document views through a real process: the folio editor typed
# at a real console, the chooser of documents (the maker's list dialog), and the keyboard view
# without art.dta, which the critical open reports and ends. Their texts byte for byte are
# tested in one process (tests/unit/vexo).

def espera_pantalla(p, texto, timeout=30):
    """Waits until the console's screen, as Wine draws it in the terminal (a cursor move right
    for each space, escape sequences between characters), shows `texto`."""
    visto = b""
    limite = time.time() + timeout
    while time.time() < limite:
        try:
            visto += p.read_nonblocking(4096, timeout=0.5)
        except pexpect.TIMEOUT:
            pass
        plano = re.sub(rb"\x1b\[(\d*)C", lambda m: b" " * int(m.group(1) or b"1"), visto)
        plano = re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]", b"", plano)
        if texto.encode("cp1252") in plano:
            return
    raise AssertionError(f"no aparece {texto!r} en la pantalla: {visto[-300:]!r}")


def test_folio_corregido_en_la_consola(wine, tmp_path):
    """F1 on fol.dta's second counter, 120 typed through lee_string at a real console: the file
    holds 5 and 120, nothing else changed. Standard output stays the console (with it sent to a
    file nothing waits for a key), so the screen is read, not compared."""
    pos = instalacion(tmp_path / "POS", descripcion(folios={"fol.dta": [5, 7]}))
    antes = {f: (pos / f).read_bytes() for f in crea_instalacion.FOLIOS}
    p = wine.pty(os.path.join(str(pos), "vexo.exe"), cwd=pos)
    s = Sesion.__new__(Sesion)
    s.wine, s.carpeta, s.p = wine, pos, p
    try:
        s.autoriza("1", "1234")
        s.elige(40022)
        espera_pantalla(p, "fol.dta         : 5")
        p.send("\r")
        espera_pantalla(p, "7")
        p.send("\x1bOP")               # F1 on 7
        espera_pantalla(p, "Nuevo folio:")
        p.send("120\r")
        espera_pantalla(p, "fol_cor.dta")
        p.send("\r" * 7)               # the other seven files' counters
        espera_pantalla(p, "Fin, presione")
        p.send("\r")
        s.elige(40008)
        s.contesta(True)
        assert s.fin() == 0
    finally:
        s.cierra()
    assert (pos / "fol.dta").read_bytes() == struct.pack("<2i", 5, 120)
    assert all((pos / f).read_bytes() == antes[f] for f in crea_instalacion.FOLIOS if f != "fol.dta")
    assert diario(pos) == ["Entrando a VEXO", "Folios", "Salir"]


def test_documento_escogido_en_la_lista(wine, tmp_path):
    """The document list is the maker's chooser (its record's layout as the library reads it):
    Aceptar shows the one document, Cancelar ends the view without the end prompt."""
    d = descripcion(trans=[{"nombre": "E0001.TRN", "tipo": 0, "numero": 1, "fecha": "07/03/2024 14:30",
                            "lineas": [{"item": 1, "precio": 300.0, "impuesto": 0.16, "cantidad": 2, "unidad": "KG"}]}])
    pos = instalacion(tmp_path / "POS", d)
    s = Sesion(wine, pos)
    try:
        s.autoriza("1", "1234")
        s.elige(40027)
        s.ctl("espera", DIALOGO, "Escoja documento", "30")
        s.ctl("boton", DIALOGO, "Escoja documento", "1")
        s.ctl("espera", DIALOGO, "Escoja documento", "30")
        s.ctl("boton", DIALOGO, "Escoja documento", "2")
        s.elige(40008)
        s.contesta(True)
        assert s.fin() == 0
    finally:
        s.cierra()
    salida = s.salida.read_bytes()
    assert salida.endswith(crlf(
        "TIPO_ENTRADA 1\t[0]\n07/03/2024 14:30\nSucursales: 1 -> 2\n"
        "Subtotal: 0.00\nImpuesto: 0.00\nImpuesto esp: 0.00\nTotal: 0.00\nDesc %: 0.00\nDesc cant: 0.00\n"
        "[     1]  2.00 KG P$300.00 I%16.00 D$ 0.00\n"
        "\n\nFin, presione <ENTER>\n")), salida
    assert diario(pos) == ["Entrando a VEXO", "Transacciones", "Salir"]


def test_teclado_sin_articulos_termina_con_su_reporte(wine, pos):
    (pos / "art.dta").unlink()
    s = Sesion(wine, pos)
    try:
        s.autoriza("1", "1234")
        s.elige(40010)
        assert s.fin() == 3            # the fault reporter's exit code
    finally:
        s.cierra()
    assert b"No se pudo abrir art.dta" in (pos / "error.log").read_bytes()
    assert b"_d_ff" in (pos / "error.log").read_bytes()
    assert diario(pos) == ["Entrando a VEXO", "Ff.ff"]


# ---------------------------------------------------------------------------------------------
# The open accounts, the inventory and the recipes through the real window


def test_sesion_de_cuentas_inventario_y_recetas(wine, tmp_path):
    with open(os.path.join(RAIZ, "tests", "fixtures", "vexo", "recetas.json"), encoding="utf-8") as f:
        d = json.load(f)
    d["usuarios"] = [{"numero": 1, "nombre": "GERENTE", "clave": "1234", "pub": 9}]
    d["cuentas"] = [{"cuenta": 12, "folio": 501, "lineas": [{"articulo": "CAFE", "cantidad": 2}]}]
    d["cuentas_libres"] = {"info": 1}
    pos = instalacion(tmp_path / "POS", d)
    s = Sesion(wine, pos)
    try:
        s.autoriza("1", "1234")
        for comando in (40017, 40018, 40006, 40007, 40011, 40008):
            s.elige(comando)
        s.contesta(True)
        assert s.fin() == 0
    finally:
        s.cierra()
    fin = "\n\nFin, presione <ENTER>\n"
    assert s.salida.read_bytes() == crlf(
        "Utileria que despliega los archivos de : CAJA1 (arin = 1244)\n"
        "Version 20.15.20.0 (qvkrnl32)\n"
        # Cuentas/Disco
        "\n\nDesplegando info_c en orden del archivo\n\n"
        "Vacio :        516\n\n"
        "[     4]  12.000000  0      0                       \n"
        "Total:$     50.00 Desc:$      0.00 Cuen :     4 Sig :    -1\n"
        "[   516]  0.000000  0      0                       \n"
        "Total:$      0.00 Desc:$      0.00 Cuen :     0 Sig :    -1\n"
        "\n\nDesplegando cuentas en orden del archivo [20]\n\n"
        "Vacio :         -1\n\n"
        "[     4]    2.000 CAFE                      $     25.00 1.000 [      -1]\n" + fin +
        # Cuentas/Arbol
        "Leyendo hash_c.cue...\nLeyendo hash_c.cr...\n"
        "Desplegando cuenta 12 $       50.00 [       4] [       4] FOL 501\n"
        "[      4] CAFE                 $      25.00      2.00 dir[     64] sig[     -1]\n"
        "Fin de cuenta [      -1] [      -1]\n\n"
        "Recorriendo vacio info  [     516] [     516]\n"
        "1 - [     516] -> [      -1]    2 - [     516] -> [      -1]\n"
        "Fin vacio info [      -1] [      -1]\n\n"
        "Recorriendo vacio cuentas  [      -1] [      -1]\n"
        "Fin vacio cuentas [      -1] [      -1]\n\n" + fin +
        # Inventarios/Disco
        "Div: INSUMOS              \n"
        "Art: CAFE GRANO           $     300.00 KG  5\n"
        "Art: LECHE                $      22.00 LT  6\n"
        "\nversion equivocada (9)\n"
        "Div: VIEJOS               \n"
        "Art: OCULTO               $       1.00 PZA 0\n"
        "Art: VASOS                $       1.50 PZA 7\n" + fin +
        # Inventarios/Arbol
        "INSUMOS              \n"
        "  CAFE GRANO           $     300.00 KG  5\n"
        "  LECHE                $      22.00 LT  6\n"
        "\nversion equivocada (9)\n"
        "VIEJOS               $       0.00     0\n" + fin +
        # Recetas
        texto_esperado("recetas") + fin)
    assert diario(pos) == ["Entrando a VEXO", "Cuentas arch", "Cuentas arbol", "Inv arch CAJA1 0", "Inv arbol CAJA1 0",
                           "Recetas", "Recetas", "Salir"]


def test_el_creador_de_instalaciones_rechaza_una_cuenta_sin_cubeta(tmp_path):
    descripcion = tmp_path / "mala.json"
    descripcion.write_text('{"estacion": "CAJA1", "cuentas": [{"cuenta": -5}]}')
    r = subprocess.run([sys.executable, os.path.join(RAIZ, "pruebas", "crea_instalacion.py"),
                        str(tmp_path / "pos"), str(descripcion)], capture_output=True)
    assert r.returncode == 1
    assert b"no se pudo crear la instalacion: la cuenta -5 no cae en una cubeta de 0 a 999" in r.stderr
    assert not (tmp_path / "pos" / "hash_c.cue").exists()


# ---------------------------------------------------------------------------------------------
# The export of every file family as CSV (/E), read back with Python's csv module and compared
# with what the installation maker was told to write.

import csv  # noqa: E402


def fijo(nombre, **cambios):
    with open(os.path.join(RAIZ, "tests", "fixtures", "vexo", nombre + ".json"), encoding="utf-8") as f:
        d = json.load(f)
    d.update(cambios)
    return d


def lee_csv(ruta):
    """The header and the rows of an exported file, read as standard tools read it."""
    with open(ruta, newline="", encoding="utf-8") as f:
        filas = list(csv.reader(f))
    assert ruta.read_bytes().endswith(b"\r\n")
    assert all(len(fila) == len(filas[0]) for fila in filas), ruta
    return filas[0], [dict(zip(filas[0], fila)) for fila in filas[1:]]


def exporta(wine, pos):
    r = vexo(wine, pos, "/E")
    assert r.returncode == 0, (r.stdout, r.stderr)
    return r.stdout.decode("cp1252").splitlines()


def test_exporta_ventas_teclas_cajas_folios_usuarios_y_documentos(wine, tmp_path):
    d = fijo("ventas")
    # Texts that need quoting, and characters of Windows-1252 beyond ASCII.
    d["articulos"][2]["articulo"] = 'PAN, "MIEL" Ñ€'
    d["usuarios"].append({"numero": 5, "nombre": "CAJERO", "clave": "4321", "pub": 2})
    pos = instalacion(tmp_path / "POS", d)
    lineas = exporta(wine, pos)
    exp = pos / "exporta"
    # One line per file written, each naming its data file and its CSV.
    assert "art.dta -> exporta\\art.csv: 12 registros" in lineas
    assert "CAJA1.ven -> exporta\\CAJA1_ven.csv: 12 registros, 1 con errores" in lineas
    assert "1.caw -> exporta\\1_caw.csv: 5 registros, 1 con errores" in lineas
    assert "TRANS\\C0000.TRN -> exporta\\TRANS\\C0000_TRN.csv: 4 registros" in lineas
    assert len(lineas) == len(list(exp.rglob("*.csv")))
    assert diario(pos) == ["Exporta CSV"]

    # Articles with their prices, in file order, as the maker laid them out.
    nodos = crea_instalacion.aplana(d["articulos"])
    _, art = lee_csv(exp / "art.csv")
    assert [f["nombre"] for f in art] == [n.get("division") or n.get("articulo") for n, _, _, _ in nodos]
    for k, (n, padre, her, hij) in enumerate(nodos):
        f = art[k]
        assert (f["posicion"], f["pad"], f["her"]) == (str(64 * k), str(padre * 64 if padre >= 0 else -1),
                                                       str(her * 64 if her >= 0 else -1))
        assert f["clave"] == str(n["clave"])
        if "articulo" in n:
            assert (f["precio"], f["unidad"], f["porc_impuesto"], f["term"]) == (
                f"{n['precio']:.2f}", n["unidad"], f"{n.get('impuesto', 0):.2f}", "2")
        else:
            assert (f["term"], f["precio"], f["hij"]) == ("0", "", str(hij * 64))
        assert f["errores"] == ""
    assert art[0]["cajas_art"] == "- - - - - - - -"
    assert next(f for f in art if f["nombre"] == "CAFE")["cajas_art"] == "1 - - - - - - 0"

    # The day's sales beside the articles: the one name that differs is said.
    _, ven = lee_csv(exp / "CAJA1_ven.csv")
    for f, (n, _, _, _) in zip(ven, nodos):
        venta = d["ventas"].get(n.get("division") or n.get("articulo"), {})
        assert (f["prec"], f["cant"]) == (f"{venta.get('importe', 0):.2f}", f"{venta.get('cantidad', 0):.3f}")
    assert [f["errores"] for f in ven if f["errores"]] == ["acumula(TI) != de art(TE)"]

    # Users: the fields the view shows, never their keys.
    cabeza, usuarios = lee_csv(exp / "userqv.csv")
    assert cabeza == ["posicion", "numero", "PUB", "PRIV", "nombre", "flags"]
    assert [(f["numero"], f["nombre"], f["PUB"], f["PRIV"], f["flags"]) for f in usuarios] == [
        (str(u["numero"]), u["nombre"], str(u.get("pub", 0)), str(u.get("priv", 0)), str(u.get("flags", 0)))
        for u in d["usuarios"]]
    guardada = (pos / "userqv.dta").read_bytes()[4 * 768 + 40:4 * 768 + 96]   # the key of CAJERO
    assert guardada[:4] == b"QVK1"
    for archivo in exp.rglob("*.csv"):
        datos = archivo.read_bytes()
        for parte in (guardada[8:24], guardada[24:], guardada[8:24].hex().encode(), guardada[24:].hex().encode()):
            assert parte not in datos and parte.upper() not in datos, archivo

    # Folios, paid tables, movements, keys.
    for nombre in crea_instalacion.FOLIOS:
        _, filas = lee_csv(exp / nombre.replace(".dta", ".csv"))
        assert [int(f["valor"]) for f in filas] == d["folios"].get(nombre, [1])
    _, mesas = lee_csv(exp / "mesper.csv")
    assert [(f["mesa"], f["importe"]) for f in mesas] == [(f"{m['mesa']:.0f}", f"{m['importe']:.2f}") for m in d["mesas"]]
    _, movs = lee_csv(exp / "cliente.csv")
    assert [(f["vendedor"], f["movimiento"], f["articulo"], f["concepto"]) for f in movs] == [
        (m.get("vendedor", ""), {0: "????", 1: "CANC", 2: "DEVO", 4: "DESC", 6: "DEVO"}[m["movimiento"]["banderas"]]
         if "movimiento" in m else "", m["articulo"], m["concepto"]) for m in d["movimientos"]]
    _, teclas = lee_csv(exp / "ff_ff.csv")
    assert [(f["tipo"], f["scan_code"], f["articulo"]) for f in teclas] == [
        (str(t["tipo"]), str(t.get("scan", 0)), t.get("articulo", "") if t["tipo"] in (1, 4, 5) else "")
        for t in d["teclas"]]

    # A box: its header row, then its items, each checked against its article.
    _, caja = lee_csv(exp / "1_caw.csv")
    assert (caja[0]["titulo"], caja[0]["items"], caja[0]["par_1"], caja[0]["par_2"]) == ("Tipo de leche", "4", "2", "5")
    assert [(f["nombre"], f["errores"]) for f in caja[1:]] == [
        ("CAFE", ""), ("TE", ""), ("JUGO NARANJA", "'JUGO' != 'JUGO NARANJA'"), ("SIN AZUCAR", "")]
    _, division = lee_csv(exp / "2_caw.csv")
    assert (division[0]["items"], division[0]["clave"]) == ("-1", "100")

    # A document: its header, then its lines.
    _, doc = lee_csv(exp / "TRANS" / "E0001_TRN.csv")
    assert (doc[0]["fecha"], doc[0]["hora"], doc[0]["total"], doc[0]["desc"]) == ("07/03/2024", "14:30", "697.50", "10.00")
    assert (doc[1]["item"], doc[1]["cantidad"], doc[1]["unidad"], doc[1]["precio"], doc[1]["impuesto_renglon"]) == (
        "1", "2.00", "KG", "300.00", "16.00")


def test_exporta_cuentas_inventario_y_recetas(wine, tmp_path):
    d = fijo("cuentas")
    pos = instalacion(tmp_path / "POS", d)
    exporta(wine, pos)
    exp = pos / "exporta"
    for copia in ("cue", "cr"):
        _, info = lee_csv(exp / f"info_c_{copia}.csv")
        assert info[0]["vacio"] == str(4 + 512 * len(d["cuentas"]))   # the first free record
        cuentas = info[1:1 + len(d["cuentas"])]
        assert [(float(f["cuenta"]), int(f["folio"])) for f in cuentas] == [(c["cuenta"], c["folio"]) for c in d["cuentas"]]
        assert (cuentas[0]["texto_1"], cuentas[0]["texto_2"], cuentas[0]["total"]) == ("MESA 12", "JUAN", "80.00")
        _, lineas = lee_csv(exp / f"cuentas_{copia}.csv")
        assert [f["nombre"] for f in lineas[1:]] == [l["articulo"] for c in d["cuentas"] for l in c["lineas"]] + [""]
        assert lineas[1]["subentradas"] == "[00] 7 1.500 [02] 11 2.250"
        _, hash_c = lee_csv(exp / f"hash_c_{copia}.csv")
        assert len(hash_c) == 1000 and hash_c[12]["cabeza"] == "4" and hash_c[234]["cabeza"] == "516"
        assert all(f["errores"] == "" for f in info + lineas + hash_c)

    d = fijo("recetas")
    pos = instalacion(tmp_path / "REC", d)
    exporta(wine, pos)
    exp = pos / "exporta"
    _, inv = lee_csv(exp / "CAJA1_jnv.csv")
    assert [(f["nombre"], f["costo"], f["unidad"]) for f in inv] == [
        (n.get("division") or n["item"], f"{n.get('costo', 0):.2f}", n.get("unidad", ""))
        for n, _, _, _ in crea_instalacion.aplana(d["inventario"])]
    assert [f["errores"] for f in inv if f["errores"]] == ["version equivocada (9)"]
    assert inv[1]["factores"] == "1 1 1000 0 0"
    _, rela = lee_csv(exp / "rela.csv")
    recetas = [l for n, _, _, _ in crea_instalacion.aplana(d["articulos"]) for l in n.get("receta") or []]
    assert [(f["tipo_linea"], f["cantidad"]) for f in rela] == [
        ("1" if "inventario" in l else "2", f"{l['cantidad']:.2f}") for l in recetas]


def test_un_archivo_danado_exporta_lo_que_puede(wine, pos):
    art = bytearray((pos / "art.dta").read_bytes())
    struct.pack_into("<i", art, 128 + 24, 7)   # CAFE's next sibling: inside another record
    (pos / "art.dta").write_bytes(bytes(art[:600]))   # and the last record cut short
    (pos / "cost.dta").write_bytes((pos / "cost.dta").read_bytes()[:74 * 2])   # the prices from the third on missing
    lineas = exporta(wine, pos)
    # CAFE's sibling, the prices of CHOCOLATE, JUGO and AGUA, and POSTRES's sibling (the cut record).
    assert "art.dta -> exporta\\art.csv: 9 registros, 5 con errores, 24 bytes al final sin exportar" in lineas
    _, art_csv = lee_csv(pos / "exporta" / "art.csv")
    assert art_csv[2]["errores"] == "Enlace no valido a art.dta: 7"
    assert art_csv[6]["errores"] == "Enlace no valido a cost.dta: 222"
    assert art_csv[6]["precio"] == ""
