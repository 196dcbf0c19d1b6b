"""unicmd and cmdclave run for real under Wine."""
import shutil
import time

import pexpect

from pruebas.wine import espera_archivo, ruta_windows

PRESIONE = b"Presione cualquier tecla para continuar.\r\n"
YA_CORRE = (b"El programa ya se esta ejecutando.\r\nEspere a que termine antes de ejecutarlo de nuevo.\r\n\r\n"
            + PRESIONE)
CMD = "C:\\windows\\system32\\cmd.exe"


def unicmd_con(wine, cwd, prefijo, *args, env=None):
    """unicmd started from a batch file after the command `prefijo` (Wine sets COMSPEC itself, so
    a test that changes it must do so inside the Windows environment; the batch file also keeps
    the quotes of the arguments exactly as written)."""
    bat = cwd / "prueba_unicmd.bat"
    bat.write_bytes(f"@{prefijo}\r\n@{ruta_windows(wine.exe('unicmd'))} {' '.join(args)}\r\n"
                    "@exit /b %ERRORLEVEL%\r\n".encode())
    return wine.run(CMD, "/c", ruta_windows(bat), cwd=cwd, env=env)


def test_unicmd_sin_argumentos(wine, tmp_path):
    r = wine.run("unicmd", cwd=tmp_path)
    assert r.returncode == 1
    assert r.stdout == b"UNICMD [programa] [parametros]*\r\n" + PRESIONE


def test_unicmd_corre_el_comando_y_devuelve_su_codigo(wine, tmp_path):
    (tmp_path / "a.txt").write_bytes(b"datos\r\n")
    r = wine.run("unicmd", "copy", "a.txt", "b.txt", cwd=tmp_path)
    assert r.returncode == 0
    assert (tmp_path / "b.txt").read_bytes() == b"datos\r\n"
    assert wine.run("unicmd", "exit", "7", cwd=tmp_path).returncode == 7


def test_unicmd_pasa_la_cola_tal_cual_al_interprete(wine, tmp_path):
    interprete = ruta_windows(wine.exe("eco_args"))
    eco = tmp_path / "linea.txt"
    r = unicmd_con(wine, tmp_path, f"set COMSPEC={interprete}", '"Z:\\mi programa\\x.exe"', '"a b"', "/c",
                   env={"ECO_ARGS": str(ruta_windows(eco)), "ECO_CODIGO": "5"})
    assert r.returncode == 5
    assert eco.read_bytes() == (interprete + ' /e:3072 /c "Z:\\mi programa\\x.exe" "a b" /c\n').encode()


def test_unicmd_sin_comspec_usa_cmd_exe(wine, tmp_path):
    # A CMD.EXE in the current directory is found before the system's: it shows the exact line.
    shutil.copy(wine.exe("eco_args"), tmp_path / "CMD.EXE")
    r = unicmd_con(wine, tmp_path, "set COMSPEC=", "exit", "3",
                   env={"ECO_ARGS": ruta_windows(tmp_path / "linea.txt"), "ECO_CODIGO": "3"})
    assert r.returncode == 3
    assert (tmp_path / "linea.txt").read_bytes() == b"CMD.EXE /e:3072 /c exit 3\n"


def test_unicmd_interprete_que_no_arranca(wine, tmp_path):
    r = unicmd_con(wine, tmp_path, f"set COMSPEC={ruta_windows(tmp_path / 'nada.exe')}", "dir")
    assert r.returncode == 1
    assert r.stdout == b"No se puedo ejecutar (error 2)\r\n" + PRESIONE


def test_unicmd_una_vez_por_directorio(wine, tmp_path):
    uno, otro = tmp_path / "Datos", tmp_path / "otro"
    uno.mkdir()
    otro.mkdir()
    aviso = ruta_windows(tmp_path / "listo.flag")
    corriendo = tmp_path / "corriendo.flag"
    primero = wine.popen("unicmd", ruta_windows(wine.exe("espera")), aviso, ruta_windows(corriendo), cwd=uno)
    try:
        espera_archivo(corriendo)
        assert primero.poll() is None
        r = wine.run("unicmd", "echo", "hola", cwd=uno)
        assert (r.returncode, r.stdout) == (1, YA_CORRE)
        # the same directory written in another case is the same installation
        r = unicmd_con(wine, tmp_path, f"cd /d {ruta_windows(uno).upper()}", "echo", "hola")
        assert (r.returncode, r.stdout) == (1, YA_CORRE)
        r = wine.run("unicmd", "echo", "hola", cwd=otro)
        assert (r.returncode, r.stdout) == (0, b"hola\r\n")
    finally:
        (tmp_path / "listo.flag").write_bytes(b"")
        assert primero.wait(timeout=30) == 0
    # gone with the first one
    assert wine.run("unicmd", "echo", "hola", cwd=uno).returncode == 0


def clave(wine, tmp_path, esperada, teclas):
    """Runs cmdclave in a terminal, types `teclas`; returns (exit code, stdout bytes, terminal
    text). After a right key the terminal stays open until the command prompt shows its title;
    under Wine the prompt also writes to the same redirected output, after cmdclave's bytes."""
    salida = tmp_path / "salida.txt"
    p = wine.pty("cmdclave", *esperada, cwd=tmp_path, salida=salida, luego="sleep 10")
    espera_archivo(salida, b"Clave: " if esperada else b"Presione")
    assert p.waitnoecho(timeout=30)   # Wine's console has the terminal in raw mode: keys go as typed
    for t in teclas:
        p.send(t)
        time.sleep(0.05)
    p.expect(rb"codigo=(\d+)", timeout=60)
    codigo = int(p.match.group(1))
    pantalla = b""
    if codigo == 0:
        p.expect([rb"cmd\.exe\x07", pexpect.TIMEOUT, pexpect.EOF])
        pantalla = p.before + (p.after if isinstance(p.after, bytes) else b"")
    p.close()
    return codigo, salida.read_bytes(), pantalla


CLAVE_INCORRECTA = b"Clave incorrecta\r\n\r\nPresione cualquier tecla...\r\n"


def test_cmdclave_clave_correcta_abre_cmd(wine, tmp_path):
    codigo, salida, pantalla = clave(wine, tmp_path, ["1234"], ["1234\r"])
    assert codigo == 0
    assert salida.startswith(b"Clave: ****\r\n")
    assert b"cmd.exe\x07" in pantalla   # the console title of the command prompt just started


def test_cmdclave_corrige_con_retroceso(wine, tmp_path):
    codigo, salida, _ = clave(wine, tmp_path, ["1234"], ["19", "\x7f", "234\r"])
    assert codigo == 0
    assert salida.startswith(b"Clave: **\b \b***\r\n")


def test_cmdclave_clave_incompleta_o_de_otro_caso(wine, tmp_path):
    codigo, salida, _ = clave(wine, tmp_path, ["1234"], ["12\r", "x"])
    assert (codigo, salida) == (1, b"Clave: **\r\n" + CLAVE_INCORRECTA)
    codigo, salida, _ = clave(wine, tmp_path, ["Abc"], ["abc\r", "x"])
    assert (codigo, salida) == (1, b"Clave: ***\r\n" + CLAVE_INCORRECTA)


def test_cmdclave_tope_de_sesenta(wine, tmp_path):
    larga = "7" * 60
    codigo, salida, _ = clave(wine, tmp_path, [larga], [larga + "777\r"])
    assert codigo == 0 and salida.startswith(b"Clave: " + b"*" * 60 + b"\r\n")
    codigo, salida, _ = clave(wine, tmp_path, [larga[:-1]], [larga + "77", "\x7f", "\r"])
    assert codigo == 0 and salida.startswith(b"Clave: " + b"*" * 60 + b"\b \b\r\n")


def test_cmdclave_sin_argumento(wine, tmp_path):
    codigo, salida, _ = clave(wine, tmp_path, [], ["x"])
    assert codigo == 1
    assert salida.startswith(b"CMDCLAVE - pide clave para entrar a CMD\r\n")
    assert salida.endswith(b"cmdclave.exe [clave numerica de hasta 14 digitos]\r\n\r\nPresione cualquier tecla...\r\n")
