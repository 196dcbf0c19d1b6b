"""The fixtures of the end-to-end suite: `wine`, the programs of the win64 build under wine64
(pruebas/wine.py), in one private Wine environment for the whole run.

    def test_x(wine, tmp_path):
        r = wine.run("log", "x.log", "hola", cwd=tmp_path)      # CompletedProcess, bytes
        p = wine.pty("cmdclave", "1234", cwd=tmp_path, salida=tmp_path / "out.txt")
"""
import os

import pytest

from pruebas.entorno_wine import entorno_wine
from pruebas.wine import Wine


@pytest.fixture(scope="session")
def wine():
    if os.environ.get("RECUPERA_WINE_LISTO"):
        yield Wine(dict(os.environ))
    else:
        with entorno_wine() as env:
            yield Wine(env)
