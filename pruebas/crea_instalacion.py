#!/usr/bin/env python3
"""crea_instalacion: writes a demo point-of-sale directory from a short readable description, for
the tests and the demo. Not shipped.

    crea_instalacion.py DESTINO [DESCRIPCION.json]

DESTINO is created when missing; the files named below are written over. Without DESCRIPCION the
demo of standins/instalacion/demo.json is written. From Python: crea(destino, descripcion).

What it writes:
  config.dta        the installation's configuration (text "clave=valor", see escribe_config)
  clavectl.dta      the control user's key as a salted hash (only with "clave_control")
  userqv.dta        users, 768-byte records, each key as a salted PBKDF2-HMAC-SHA256 hash
  art.dta cost.dta  the article tree and its prices; rela.dta the recipe lines
  <estacion>.jnv    the inventory tree; <estacion>.ven the sales accumulators
  hash_c, info_c, cuentas (.cue and the identical .cr)  the open accounts
  ff.ff             keyboard keys; <n>.caw and <n>.caj  the modifier boxes
  fol*.dta          the eight folio files; mesper.dta paid tables; cliente.dta movements
  TRANS\\*.TRN       transfer documents
  version.txt       the version report; "_"  the hidden data directory

The description (JSON) holds the keys of config.dta (estacion, unidad, ruta, respaldo, disco,
modo, decimales, lista_xml, lista_precio, hash, descripcion, terminal_trans,
cuenta_internet, terminales) and: clave_control; usuarios [{numero, nombre, clave, pub, priv,
flags}]; articulos, a tree of {division, clave, hijos} and {articulo, clave, clave_publica,
precio, precio_1, precio_2, unidad, impuesto, cajas, rendimiento, version, receta
[{inventario|articulo, cantidad, unidad}]}; inventario, a tree of {division, hijos} and {item,
costo, unidad, factores, numero}, each with marca; ventas {articulo: {cantidad, importe}};
cuentas [{cuenta, folio, porc_descuento, total, descuento, cubeta, texto_1, texto_2, numero,
otro_numero, lineas [{articulo, cantidad, precio, factor, subentradas [[valor, numero]]}]}];
cuentas_libres {info, lineas}; teclas [{tipo, scan, articulo, nivel, flags,
x, y}]; cajas [{numero, titulo, color, items [articulo names]}]; folios {file: [values]};
mesas [{mesa, importe, a, b}]; movimientos [{vendedor | movimiento: {n1, n2, banderas,
porcentaje}, articulo, cantidad, precio, mesa, concepto}]; trans [{nombre, tipo, numero,
fecha "dd/mm/yyyy hh:mm", de, a, lineas [...]}]; version (text of version.txt).
Names are written in Windows-1252.
A sale may give the accumulator a name of its own (ventas {articulo: {nombre}}); an article's
cajas may hold null for an empty slot; a box may list a division's articles ({division}), carry
its pair ({par [a, b]}) and items of their own ({nombre, articulo, valores [x, y]}).
"""
import hashlib
import json
import math
import os
import struct
import sys

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEMO = os.path.join(RAIZ, "standins", "instalacion", "demo.json")   # the demo installation's description

ITERACIONES = 20000
LARGO_USUARIO = 768
FOLIOS = ["fol.dta", "fol_cor.dta", "fol_ini.dta", "fol_inip.dta", "fol_not.dta", "fol_tot.dta",
          "fol_fac.dta", "fol_com.dta"]
CLAVES_CONFIG = ["modo", "decimales", "lista_xml", "lista_precio", "hash", "descripcion",
                 "terminal_trans", "disco", "respaldo", "cuenta_internet"]


def texto(s, largo):
    """A NUL-padded Windows-1252 field of `largo` bytes (cut to leave the terminator)."""
    b = (s or "").encode("cp1252")[:largo - 1]
    return b + b"\0" * (largo - len(b))


def hash_clave(clave, sal, iteraciones=ITERACIONES):
    return hashlib.pbkdf2_hmac("sha256", str(clave).encode("ascii"), sal, iteraciones)


def clave_guardada(clave):
    """Iterations, salt and hash of a numeric key (1 to 15 digits)."""
    clave = str(clave)
    if not clave.isdigit() or len(clave) > 15:
        raise ValueError(f"la clave debe ser un numero de hasta 15 digitos: {clave!r}")
    sal = os.urandom(16)
    return ITERACIONES, sal, hash_clave(str(int(clave)), sal)


def registro_usuario(numero, nombre, clave=None, pub=0, priv=0, flags=0):
    r = bytearray(LARGO_USUARIO)
    struct.pack_into("<ihi", r, 0, numero, pub, priv)
    r[10:36] = texto(nombre, 26)
    struct.pack_into("<h", r, 36, flags)
    if clave is not None and str(clave) != "":
        iteraciones, sal, h = clave_guardada(clave)
        r[40:44] = b"QVK1"
        struct.pack_into("<I", r, 44, iteraciones)
        r[48:64] = sal
        r[64:96] = h
    return bytes(r)


def escribe_config(d):
    """The text of config.dta for a description."""
    lineas = ["# config.dta de demostracion", f"estacion={d['estacion']}", f"unidad={d.get('unidad', 'C')}",
              f"ruta={d.get('ruta', chr(92) + 'QV')}"]
    for clave in CLAVES_CONFIG:
        if clave in d:
            lineas.append(f"{clave}={d[clave]}")
    for t in d.get("terminales", [d["estacion"]]):
        lineas.append(f"terminal={t}")
    return ("\r\n".join(lineas) + "\r\n").encode("cp1252")


def linea_clave_control(clave):
    iteraciones, sal, h = clave_guardada(clave)
    return f"QVK1 {iteraciones} {sal.hex()} {h.hex()}\r\n".encode("ascii")


def aplana(arbol, clave_hijos="hijos"):
    """Pre-order list of (node, parent index, index of next sibling, index of first child)."""
    nodos = []

    def nivel(lista, padre):
        indices = []
        for nodo in lista:
            i = len(nodos)
            nodos.append([nodo, padre, -1, -1])
            indices.append(i)
            hijos = nodo.get(clave_hijos)
            if hijos is not None:
                primeros = nivel(hijos, i)
                nodos[i][3] = primeros[0] if primeros else -1
        for a, b in zip(indices, indices[1:]):
            nodos[a][2] = b
        return indices

    nivel(arbol, -1)
    return nodos


def desplaza(indice, tamano):
    return -1 if indice < 0 else indice * tamano


def columnas_compra(d):
    estacion = d["estacion"].upper()
    otras = []
    for t in d.get("terminales", [])[1:]:
        if t.upper() != estacion and t.upper() not in otras:
            otras.append(t.upper())
    return len(otras) + 1


def crea(destino, d):
    os.makedirs(destino, exist_ok=True)

    def escribe(nombre, datos):
        ruta = os.path.join(destino, *nombre.split("\\"))
        os.makedirs(os.path.dirname(ruta), exist_ok=True)
        with open(ruta, "wb") as f:
            f.write(datos)

    estacion = d["estacion"]
    escribe("config.dta", escribe_config(d))
    if d.get("clave_control"):
        escribe("clavectl.dta", linea_clave_control(d["clave_control"]))
    escribe("userqv.dta", b"".join(
        registro_usuario(u["numero"], u["nombre"], u.get("clave"), u.get("pub", 0), u.get("priv", 0),
                         u.get("flags", 0)) for u in d.get("usuarios", [])))

    # Inventory first: recipe lines point into it.
    inv = aplana(d.get("inventario", []))
    arin = 320 + 308 * columnas_compra(d)
    inv_por_nombre = {}
    jnv = bytearray()
    for i, (nodo, padre, her, hij) in enumerate(inv):
        r = bytearray(arin)
        es_division = "division" in nodo
        nombre = nodo.get("division") or nodo.get("item")
        inv_por_nombre[nombre] = i * arin
        r[0:20] = texto(nombre, 20)
        struct.pack_into("<iii", r, 20, desplaza(padre, arin), desplaza(her, arin),
                         desplaza(hij, arin) if es_division else -1)
        struct.pack_into("<d", r, 32, nodo.get("costo", 0.0))
        r[40:88] = texto(nodo.get("unidad", ""), 48)
        for u, factor in enumerate(nodo.get("factores", [1.0])[:5]):
            struct.pack_into("<d", r, 88 + 12 * u, factor)
        struct.pack_into("<i", r, 144, nodo.get("numero", 0))
        struct.pack_into("<b", r, 246, nodo.get("marca", 10))   # layout mark, 10 the current one
        jnv += r
    escribe(f"{estacion}.jnv", bytes(jnv))

    arts = aplana(d.get("articulos", []))
    art_por_nombre = {(n.get("division") or n.get("articulo")): i * 64 for i, (n, _, _, _) in enumerate(arts)}
    art, cost, rela, ven = bytearray(), bytearray(), bytearray(), bytearray()
    ventas = d.get("ventas", {})
    for i, (nodo, padre, her, hij) in enumerate(arts):
        es_division = "division" in nodo
        nombre = nodo.get("division") or nodo.get("articulo")
        r = bytearray(64)
        r[0:20] = texto(nombre, 20)
        receta = nodo.get("receta")
        if es_division:
            enlace, term = desplaza(hij, 64), 0
        else:
            enlace, term = len(cost), 3 if receta is not None else 2
            c = bytearray(74)
            primera = len(rela) if receta else -1
            for k, linea in enumerate(receta or []):
                rl = bytearray(28)
                if "inventario" in linea:
                    tipo, destino_linea = 1, inv_por_nombre[linea["inventario"]]
                else:
                    tipo, destino_linea = 2, art_por_nombre[linea["articulo"]]
                sig = len(rela) + 28 if k + 1 < len(receta) else -1
                struct.pack_into("<h", rl, 0, tipo)
                struct.pack_into("<iidh", rl, 10, destino_linea, sig, linea.get("cantidad", 1.0),
                                 linea.get("unidad", 0))
                rela += rl
            struct.pack_into("<dd", c, 0, nodo.get("precio", 0.0), nodo.get("clave_publica", 0))
            c[16:20] = texto(nodo.get("unidad", ""), 4)
            struct.pack_into("<ih", c, 20, primera, round(nodo.get("impuesto", 0.0) * 100))
            struct.pack_into("<dd", c, 28, nodo.get("precio_2", 0.0), nodo.get("precio_1", 0.0))
            version = nodo.get("version", 3)
            if version < 3:   # the old layout keeps the recipe yield in the node itself
                struct.pack_into("<d", r, 46, nodo.get("rendimiento", 1.0))
            else:
                struct.pack_into("<d", c, 48, nodo.get("rendimiento", 1.0))
            cost += c
        struct.pack_into("<iiih", r, 20, desplaza(padre, 64), desplaza(her, 64), enlace, term)
        cajas = [255] * 8
        for k, n in enumerate(nodo.get("cajas", [])[:8]):
            cajas[k] = 255 if n is None else n + 1   # null: an empty slot
        r[36:44] = bytes(cajas)
        struct.pack_into("<H", r, 44, (i + 1) & 0xFFFF)   # num_listado: a 16-bit field, wraps past 65535
        struct.pack_into("<ih", r, 58, nodo.get("clave", 1000 + i), nodo.get("version", 3))
        art += r
        a = bytearray(128)
        venta = ventas.get(nombre, {})
        a[0:20] = texto(venta.get("nombre", nombre), 20)   # the accumulator's own name, when given
        struct.pack_into("<iiih", a, 20, desplaza(padre, 128), desplaza(her, 128),
                         desplaza(hij, 128) if es_division else -1, term)
        struct.pack_into("<dd", a, 112, venta.get("importe", 0.0), venta.get("cantidad", 0.0))
        ven += a
    escribe("art.dta", bytes(art))
    escribe("cost.dta", bytes(cost))
    escribe("rela.dta", bytes(rela))
    escribe(f"{estacion}.ven", bytes(ven))

    escribe_cuentas(escribe, d.get("cuentas", []), art_por_nombre, cost, art, d.get("cuentas_libres", {}))

    ff = bytearray()
    for t in d.get("teclas", []):
        r = bytearray(32)
        dira = art_por_nombre.get(t.get("articulo"), -1)
        struct.pack_into("<hBBhi", r, 0, t.get("tipo", 1), t.get("scan", 0), t.get("flags", 0),
                         t.get("nivel", 0), dira)
        struct.pack_into("<hh", r, 14, t.get("x", 0), t.get("y", 0))
        ff += r
    escribe("ff.ff", bytes(ff))

    for caja in d.get("cajas", []):
        n = caja["numero"]
        escribe(f"{n}.caj", (caja.get("titulo", "") + "\r\n").encode("cp1252"))
        escribe(f"{n}.caw", lista_caja(caja, art_por_nombre, art))

    folios = d.get("folios", {})
    for nombre in FOLIOS:
        valores = folios.get(nombre, [1])
        escribe(nombre, struct.pack(f"<{len(valores)}i", *valores))

    escribe("mesper.dta", b"".join(struct.pack("<dhhd", m["mesa"], m.get("a", 0), m.get("b", 0), m.get("importe", 0.0))
                                   for m in d.get("mesas", [])))

    cliente = bytearray()
    for m in d.get("movimientos", []):
        r = bytearray(256)
        if "movimiento" in m:
            mv = m["movimiento"]
            struct.pack_into("<BxiiHh", r, 0, 255, mv.get("n1", 0), mv.get("n2", 0), mv.get("banderas", 1),
                             mv.get("porcentaje", 0))
        else:
            r[0:30] = texto(m.get("vendedor", ""), 30)
        r[30:56] = texto(m.get("articulo", ""), 26)
        struct.pack_into("<ddd", r, 56, m.get("cantidad", 0.0), m.get("precio", 0.0), m.get("mesa", 0))
        r[86:256] = texto(m.get("concepto", ""), 170)
        cliente += r
    escribe("cliente.dta", bytes(cliente))

    os.makedirs(os.path.join(destino, "TRANS"), exist_ok=True)
    for doc in d.get("trans", []):
        escribe("TRANS\\" + doc["nombre"], documento_trn(doc))

    escribe("version.txt", d.get("version", "QV Restaurante 20.15.20\r\nWindows 10.0/19045\r\n").encode("cp1252"))

    datos = os.path.join(destino, "_")
    os.makedirs(datos, exist_ok=True)
    try:
        os.setxattr(datos, "user.DOSATTRIB", b"0x2")   # hidden, as Wine keeps it
    except OSError:
        pass


def lista_caja(caja, art_por_nombre, art):
    """The bytes of "<n>.caw": the header (items, colour, the pair) and the items. A box with
    "division" lists that division's articles: items -1 and the division's key. An item is an
    article's name, or {nombre, articulo, valores [two numbers]} for a name of its own."""
    par = (caja.get("par", []) + [0, 0])[:2]
    if "division" in caja:
        clave = struct.unpack_from("<i", art, art_por_nombre[caja["division"]] + 58)[0]
        return struct.pack("<hhhhi", -1, caja.get("color", 0), *par, clave)
    items = caja.get("items", [])
    datos = bytearray(struct.pack("<hhhh", len(items), caja.get("color", 0), *par))
    for item in items:
        if isinstance(item, str):
            item = {"nombre": item, "articulo": item}
        r = bytearray(66)
        r[0:44] = texto(item["nombre"], 44)
        valores = (item.get("valores", []) + [0.0, 0.0])[:2]
        struct.pack_into("<idd", r, 44, art_por_nombre.get(item.get("articulo"), -1), *valores)
        datos += r
    return bytes(datos)


def escribe_cuentas(escribe, cuentas, art_por_nombre, cost, art, libres=None):
    """hash_c, info_c and cuentas, the live copy (.cue) and the identical second one (.cr). An
    account goes into the chain of its bucket, or of the bucket `cubeta` when given (a misplaced
    account); `libres` adds free records at the end of info_c ("info") and cuentas ("lineas")."""
    tabla = [-1] * 1000
    info = bytearray(struct.pack("<i", -1))
    lineas = bytearray(struct.pack("<i", -1))
    ultimo_de_cubeta = {}
    for c in cuentas:
        porc = c.get("porc_descuento", 0.0)
        primera = len(lineas) if c.get("lineas") else -1
        total = 0.0
        for k, l in enumerate(c.get("lineas", [])):
            dir_art = art_por_nombre[l["articulo"]]
            precio = l.get("precio")
            if precio is None:
                enlace = struct.unpack_from("<i", art, dir_art + 28)[0]
                precio = struct.unpack_from("<d", cost, enlace)[0]
            cantidad, factor = l.get("cantidad", 1.0), l.get("factor", 1.0)
            total += precio * cantidad * factor * (1 - porc / 100)
            r = bytearray(668)
            struct.pack_into("<d", r, 0, precio)
            r[8:28] = texto(l["articulo"], 20)
            struct.pack_into("<d", r, 28, cantidad)
            sig = len(lineas) + 668 if k + 1 < len(c["lineas"]) else -1
            struct.pack_into("<idi", r, 38, dir_art, factor, sig)
            for s, (valor, numero) in enumerate(l.get("subentradas", [])[:20]):
                struct.pack_into("<di", r, 68 + 30 * s, valor, numero)
            lineas += r
        propia = len(info)
        h = bytearray(512)
        struct.pack_into("<dd", h, 0, c["cuenta"], c.get("total", total))
        struct.pack_into("<d", h, 24, c.get("descuento", 0.0))
        h[120:129] = texto(c.get("texto_1", ""), 9)
        h[129:136] = texto(c.get("texto_2", ""), 7)
        struct.pack_into("<h", h, 136, c.get("numero", 0))
        struct.pack_into("<iii", h, 140, primera, -1, propia)
        struct.pack_into("<di", h, 188, porc, c.get("folio", 0))
        struct.pack_into("<i", h, 272, c.get("otro_numero", 0))
        info += h
        cubeta = c.get("cubeta", int(math.fmod(c["cuenta"], 1000)))
        if not 0 <= cubeta < 1000:
            raise ValueError(f"la cuenta {c['cuenta']} no cae en una cubeta de 0 a 999")
        if cubeta in ultimo_de_cubeta:
            struct.pack_into("<i", info, ultimo_de_cubeta[cubeta] + 144, propia)
        else:
            tabla[cubeta] = propia
        ultimo_de_cubeta[cubeta] = propia
    libres = libres or {}
    for datos, largo, sig, n in ((info, 512, 144, libres.get("info", 0)), (lineas, 668, 50, libres.get("lineas", 0))):
        for k in range(n):
            r = bytearray(largo)
            struct.pack_into("<i", r, sig, len(datos) + largo if k + 1 < n else -1)
            if k == 0:
                struct.pack_into("<i", datos, 0, len(datos))   # vacio: the first free record
            datos += r
    for ext in ("cue", "cr"):
        escribe(f"hash_c.{ext}", struct.pack("<1000i", *tabla))
        escribe(f"info_c.{ext}", bytes(info))
        escribe(f"cuentas.{ext}", bytes(lineas))


def documento_trn(doc):
    h = bytearray(256)
    dia, mes, anio, hora, minuto = 1, 1, 2024, 0, 0
    if doc.get("fecha"):
        fecha, _, tiempo = doc["fecha"].partition(" ")
        dia, mes, anio = (int(x) for x in fecha.split("/"))
        if tiempo:
            hora, minuto = (int(x) for x in tiempo.split(":"))
    lineas = doc.get("lineas", [])
    struct.pack_into("<hixxiBBhBB", h, 0, doc.get("tipo", 0), doc.get("numero", 1), doc.get("segundo", 0),
                     dia, mes, anio, minuto, hora)
    struct.pack_into("<6d", h, 18, doc.get("subtotal", 0.0), doc.get("impuesto", 0.0),
                     doc.get("impuesto_esp", 0.0), doc.get("total", 0.0), doc.get("desc", 0.0),
                     doc.get("desc_cant", 0.0))
    struct.pack_into("<hhh", h, 84, doc.get("renglones", len(lineas)), doc.get("de", 1), doc.get("a", 2))
    datos = bytearray(h)
    for l in lineas:
        r = bytearray(64)
        if doc.get("tipo", 0) == 16:
            conteos = (l.get("conteos", []) + [0.0] * 5)[:5]
            struct.pack_into("<id5d", r, 0, l.get("item", 0), sum(conteos), *conteos)
        else:
            struct.pack_into("<i", r, 0, l.get("item", 0))
            struct.pack_into("<4d", r, 12, l.get("precio", 0.0), l.get("impuesto", 0.0), l.get("desc", 0.0),
                             l.get("cantidad", 0.0))
            r[44:64] = texto(l.get("unidad", ""), 20)
        datos += r
    return bytes(datos)


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    fuente = argv[2] if len(argv) == 3 else DEMO
    try:
        with open(fuente, encoding="utf-8") as f:
            descripcion = json.load(f)
        crea(argv[1], descripcion)
    except (OSError, ValueError, KeyError) as e:
        print(f"crea_instalacion: no se pudo crear la instalacion: {e}", file=sys.stderr)
        return 1
    return 0


BASES = ("qvcore", "qvdomi")


def archivos_sql(base):
    """The SQL files of the database `base` in tests/fixtures: its schema, then its sample rows."""
    fijos = os.path.join(RAIZ, "tests", "fixtures")
    return [os.path.join(fijos, f"{base}.sql"), os.path.join(fijos, f"{base}_demo.sql")]


def crea_bases(destino, ejecuta):
    """Adds the scrambled databases "_\\qvcore.dta" and "_\\qvdomi.dta" with the schema and the demo
    rows of tests/fixtures (qvcore.sql and qvcore_demo.sql, qvdomi.sql and qvdomi_demo.sql) through
    the database tool basedatos.exe.
    `ejecuta(argumentos, carpeta)` runs basedatos with those arguments in that folder (under Wine
    on Linux); it must raise when the tool fails."""
    os.makedirs(os.path.join(destino, "_"), exist_ok=True)
    for base in BASES:
        for viejo in (f"{base}.dta", f"{base}.dta-journal"):
            ruta = os.path.join(destino, "_", viejo)
            if os.path.exists(ruta):
                os.remove(ruta)
        for sql in archivos_sql(base):
            ejecuta([f"_\\{base}.dta", "@" + "Z:" + sql.replace("/", "\\")], destino)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
