#!/usr/bin/env python3
"""Writes the registry file (.reg) that sets recupera's upload settings in the product's section
"Paquetes": the upload command, kept encoded as the 186-byte block recupera decodes, the two
web addresses and, when given, the installation's serial number (the DWORD "SerieInstalacion",
sent with the notifications; 0 while it is missing). Each setting is a row of DWORD values <name>00, <name>01, ... holding four bytes
each, the first in the low byte.

    tools/ajustes_subida.py --comando 'subezip -u https://respaldos.example/subir -k CLAVE -q %s' \\
        --avisos https://www.example --listado http://respaldos.example:25023 > subida.reg

On the store PC, as the user that runs recupera: reg import subida.reg

The command holds exactly one %s (the file's temporary path, which recupera puts between quotes)
and no other % but %%. The addresses are "http://" or "https://", a host and an optional port.
"""
import argparse
import re
import sys

CLAVE = r"HKEY_CURRENT_USER\Software\Zolmet\QV\Paquetes"
LARGO_COMANDO = 186
LARGO_DIRECCION = 100


def codifica_comando(plantilla):
    """The stored block: byte 0 zero, then each character as its difference from the one before
    (mod 256); after the text, the difference that brings the decoded byte back to zero."""
    texto = plantilla.encode("cp1252")
    if len(texto) > LARGO_COMANDO - 2:
        raise ValueError(f"el comando tiene mas de {LARGO_COMANDO - 2} caracteres")
    b = bytearray(LARGO_COMANDO)
    anterior = 0
    for i, c in enumerate(texto):
        b[i + 1] = (c - anterior) % 256
        anterior = c
    if len(texto) + 1 < LARGO_COMANDO - 1:
        b[len(texto) + 1] = (0 - anterior) % 256
    return bytes(b)


def valores(nombre, datos):
    """The DWORD values of the row `nombre` for `datos`."""
    datos = bytes(datos) + bytes(-len(datos) % 4)
    return [(f"{nombre}{i:02d}", int.from_bytes(datos[4 * i:4 * i + 4], "little")) for i in range(len(datos) // 4)]


def revisa_comando(plantilla):
    sin_dobles = plantilla.replace("%%", "")
    if sin_dobles.count("%s") != 1 or sin_dobles.count("%") != 1:
        raise ValueError("el comando debe tener un solo %s y ningun otro % (salvo %%)")


def revisa_direccion(direccion):
    if not re.fullmatch(r"https?://[A-Za-z0-9.\-_:\[\]/]+", direccion) or len(direccion) > LARGO_DIRECCION - 1:
        raise ValueError(f"direccion no valida: {direccion}")


def archivo_reg(comando, avisos, listado, clave=CLAVE, serie=None):
    """The text of the .reg file."""
    revisa_comando(comando)
    revisa_direccion(avisos)
    revisa_direccion(listado)
    lineas = ["REGEDIT4", "", f"[{clave}]"]
    filas = valores("ComandoSubida", codifica_comando(comando))
    filas += valores("ServidorAvisos", avisos.encode("ascii") + b"\0")
    filas += valores("ServidorListado", listado.encode("ascii") + b"\0")
    if serie is not None:
        if not 0 <= serie <= 0x7FFFFFFF:
            raise ValueError(f"serie no valida: {serie}")
        filas.append(("SerieInstalacion", serie))
    lineas += [f'"{n}"=dword:{v:08x}' for n, v in filas]
    return "\r\n".join(lineas) + "\r\n"


def main(argv):
    a = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    a.add_argument("--comando", required=True, help="el comando de subida, con un solo %%s")
    a.add_argument("--avisos", required=True, help="direccion del servidor de avisos (https://host)")
    a.add_argument("--listado", required=True, help="direccion del listado de archivos recibidos (http://host:25023)")
    a.add_argument("--serie", type=int, help="numero de serie de la instalacion")
    a.add_argument("--clave", default=CLAVE, help="llave del registro de la seccion Paquetes")
    o = a.parse_args(argv)
    try:
        sys.stdout.write(archivo_reg(o.comando, o.avisos, o.listado, o.clave, o.serie))
    except ValueError as e:
        sys.exit(f"ajustes_subida: {e}")


if __name__ == "__main__":
    main(sys.argv[1:])
