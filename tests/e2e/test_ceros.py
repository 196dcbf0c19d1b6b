"""recupera's return to zero and deletions for real under Wine on a demo installation with
scrambled databases: the outside commands in their order through the stand-ins' invocation log,
the databases read back with the database tool. The rest of their order and texts is tested in
one process (tests/unit/recupera/paquetes_test.cpp) and the cut itself in tests/unit/qvdb."""
from pruebas.apoyo_recupera import EXTERNOS, Sesion, basedatos, diario, pos, sql  # noqa: F401 (pos: a fixture)
from pruebas.wine import ruta_windows
from pruebas.apoyo_recupera import avanzadas, sin_mayusculas


def test_regresar_caja_a_ceros(wine, pos):
    log = pos.parent / "invocaciones.txt"
    (pos / "QV.CFG").write_bytes(b"[qvcore]\r\nbackupxml=xmlresp\r\n")
    (pos / "xmlresp").mkdir()
    (pos / "xmlresp" / "cuenta1.xml").write_bytes(b"<cuenta/>")
    (pos / "corte.log").write_bytes(b"corte\r\n")
    (pos / "reporte.wks").write_bytes(b"wks")
    # cambia_folios reads the two folios from standard input (the console's line input)
    s = Sesion(wine, pos, env={"INVOCACIONES": ruta_windows(log), "WINEPATH": ruta_windows(EXTERNOS)},
               entrada=b"500\r\n40\r\n")
    try:
        avanzadas(s)
        s.elige(40025)
        s.contesta(True)            # "¿ Regresar a ceros ?"
        s.contesta(True)            # PAQUEX
        s.contesta(False)           # ENVIOX
        assert s.sale() == 0
    finally:
        s.cierra()
    assert log.read_text().splitlines() == ["stopall", "paquex"]
    assert sql(wine, pos, "SELECT count(*) FROM cuenta") == "0\n"   # open and paid accounts alike
    assert sql(wine, pos, "SELECT in_name, in_value FROM info WHERE in_name LIKE 'fol%' ORDER BY 1") == \
        "folclientetrans|57\nfolcuenta|500\nfolnotac|40\nfolturno|1\n"
    assert sql(wine, pos, "SELECT count(*) FROM spool") == "0\n"
    assert (pos / "retrox.log").read_bytes() == b"REGRESAR CAJA A CEROS, serie 123456, mirvoId 4\r\n"
    nombres = sin_mayusculas(pos)
    assert "reporte.wks" not in nombres and "version.txt" not in nombres
    assert not (pos / "xmlresp" / "cuenta1.xml").exists()
    # every "*.log" went with the logs, the journal too: it starts again after that step
    assert diario(pos) == ["folio folcuenta = 500", "folio folnotac = 40", "PAQUEX", "Regresar caja a ceros",
                           "Saliendo de recupera"]
    assert "Poner en ceros autorizado por GERENTE" in (pos / "qv.log").read_text(encoding="cp1252")
    usuarios = wine.run("bibliotecas", "usuarios", cwd=pos).stdout.decode("cp1252")
    assert "GERENTE" in usuarios and "MESERO" not in usuarios   # marked by the point of sale: deleted


def test_borrar_clientes_domicilio_deja_a_los_clientes(wine, pos):
    s = Sesion(wine, pos)
    try:
        avanzadas(s)
        s.elige(40059)
        s.contesta(True)
        assert s.sale() == 0
    finally:
        s.cierra()

    def domi(consulta):   # (the demo rows are stored in UTF-8)
        return basedatos(wine, ["_\\qvdomi.dta", consulta], pos).stdout.decode("utf-8").replace("\r", "")

    assert domi("SELECT cl_nombre, cl_primeraCompra, cl_numeroCompras, cl_saldo FROM cliente ORDER BY 1") == \
        "Juan Pérez|0000-00-00|0|0\nMaría López|0000-00-00|0|0\n"
    assert domi("SELECT (SELECT count(*) FROM cuenta) + (SELECT count(*) FROM lineaCuenta) + "
                "(SELECT count(*) FROM guids)") == "0\n"
    assert diario(pos)[-3:-1] == ["Iniciando borrar movimientos clientes", "Borrar movimientos clientes"]
