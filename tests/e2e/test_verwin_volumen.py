"""verwin, flush and eject under Wine: what Wine can show (the rest is checked as functions)."""
import re

from pruebas.wine import ruta_windows

LINEA = re.compile(rb"(\d+)\.(\d+)\.(\d+),([^,]*),SP(\d+)\.(\d+)\(([^)]*)\),(\d+)\((32s|9x|NT|\?)\),"
                   rb"([0-9a-f]+)\(([^)]*)\),(\d+)\((WORKSTATION|DOMAIN CONTROLLER|SERVER|\?)\),(64|32|\?) bits\r\n\Z")


def test_verwin_una_linea_de_64_bits(wine, tmp_path):
    r = wine.run("verwin", "argumento", "ignorado", cwd=tmp_path)
    assert r.returncode == 0
    m = LINEA.match(r.stdout)
    assert m, r.stdout
    assert m.group(14) == b"64"            # a 64-bit program on a 64-bit system
    assert m.group(9) == b"NT"


def test_flush_informa_el_volumen_que_no_puede_vaciar(wine, tmp_path):
    # Under Wine the volume of Z: cannot be opened for writing (access denied) and the flush of
    # C: is refused: both give the message with the path built from the current drive.
    r = wine.run("flush", cwd=tmp_path)
    assert r.returncode == 1
    assert re.fullmatch(rb"FLUSH Error \\\\\.\\Z: \(\d+\)\r\n", r.stdout), r.stdout
    r = wine.run("C:\\windows\\system32\\cmd.exe", "/c", f"cd /d C:\\&& {ruta_windows(wine.exe('flush'))}",
                 cwd=tmp_path)
    assert r.returncode == 1
    assert re.fullmatch(rb"FLUSH Error \\\\\.\\C: \(\d+\)\r\n", r.stdout), r.stdout


USO_EJECT = b"Forma de uso: Eject <letra de disco>\r\n\r\n"


def test_eject_disco_fijo_y_forma_de_uso(wine, tmp_path):
    casos = [
        (["C"], b"No se puede remover. Tipo de disco incorrecto.\r\nError al remover disco C.\r\n"),
        (["zeta"], b"No se puede remover. Tipo de disco incorrecto.\r\nError al remover disco z.\r\n"),
        ([], USO_EJECT),
        (["e", "f"], USO_EJECT),
    ]
    for args, salida in casos:
        r = wine.run("eject", *args, cwd=tmp_path)
        assert (r.returncode, r.stdout) == (0, salida), args


def test_winctl_contesta_una_caja_de_mensaje(wine, tmp_path):
    """The display and the window helper work: a Yes/No box answered from a second process."""
    for boton in (6, 7):   # IDYES, IDNO
        caja = wine.popen("caja", "Verificar", cwd=tmp_path)
        r = wine.run("winctl", "espera", "#32770", "Verificar", "20", cwd=tmp_path)
        assert (r.returncode, r.stdout) == (0, b"Verificar\r\n")
        assert wine.run("winctl", "boton", "#32770", "Verificar", boton, cwd=tmp_path).returncode == 0
        assert caja.wait(timeout=20) == boton
    r = wine.run("winctl", "espera", "*", "No existe", "1", cwd=tmp_path)
    assert r.returncode == 2
