"""Expected texts that the C++ and the Python tests both compare with, read from their fixture
files (the format is said at the top of each): tests/fixtures/vexo/vistas.txt, the demo catalogue
as vexo's views print it."""
import os

from pruebas.entorno_wine import RAIZ

VISTAS_VEXO = os.path.join(RAIZ, "tests", "fixtures", "vexo", "vistas.txt")


def texto_esperado(nombre, archivo=VISTAS_VEXO):
    """The text after the line "@@ nombre" up to the next "@@" line, its last line end included."""
    with open(archivo, encoding="cp1252", newline="") as f:
        todo = f.read()
    marca = f"\n@@ {nombre}\n"
    inicio = todo.find(marca)
    if inicio < 0:
        raise KeyError(f"no esta el texto esperado {nombre!r} en {archivo}")
    desde = inicio + len(marca)
    hasta = todo.find("\n@@ ", desde - 1)
    return todo[desde:] if hasta < 0 else todo[desde:hasta + 1]
