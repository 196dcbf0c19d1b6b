"""The point of sale's databases as they lie on disk, read and written without any code of the
system: a plain SQLite file whose 16-byte header signature is "EL MIRVO   (MR)" and whose every
byte goes through one fixed substitution. The table below is the format of the store's files,
written out here once and never taken from the program, so that a test made of these two
functions and Python's sqlite3 catches a change of the substitution or of the signature that the
system's own layer, reading what it wrote itself, could not see.

    escribe(ruta, sql)      # a database made by sqlite3, scrambled as the point of sale keeps it
    with abre(ruta) as db:  # a plain copy of a scrambled database, opened by sqlite3
        db.execute("SELECT ...")
"""
import contextlib
import os
import sqlite3
import tempfile

FIRMA = b"EL MIRVO   (MR)\x00"
FIRMA_SQLITE = b"SQLite format 3\x00"

# The byte read from disk -> the byte SQLite sees.
LECTURA = bytes.fromhex(
    "F89D0DD3A0DA4A55B35EE069DC8BE6C8"
    "0EE2AF5D0053CD3487CF6A9BB26D75B5"
    "EF883BEC7779AA549EC651576E4693A1"
    "A272785BC51DC7420AD502211149ADBF"
    "312EA49970968CA3D936FAB7E50FA72C"
    "40C11BED8D1C2DDF1A8538DE6BFF81E4"
    "EEF45A158A0828B850E9D1D89412A85C"
    "26B074B93ABA9C7B0184B6AB7D14DD3D"
    "FED0F1593364A90B06D48F4E914B132F"
    "431E66C45FEB67298ED698F36F89F603"
    "B1C97C9AF04418EAFC950458D260C0BC"
    "E371736392E83E0CC2BD1F302B243CCB"
    "F27F393F45099016CC9F17413765CA23"
    "1952A5ACBBA64FC3F7AE2AE7BE8235F5"
    "324C4797CEE1208380FD684DB4052762"
    "486CF9107E22D7617A56258676DB07FB")
# The byte SQLite writes -> the byte on disk.
ESCRITURA = bytes(LECTURA.index(b) for b in range(256))

assert sorted(LECTURA) == list(range(256)), "the substitution is a permutation"


def escribe(ruta, sql):
    """A new database at `ruta` made by Python's sqlite3 from the statements `sql`, stored as the
    point of sale stores it."""
    with tempfile.TemporaryDirectory() as tmp:
        claro = os.path.join(tmp, "claro.db")
        db = sqlite3.connect(claro)
        db.executescript(sql)
        db.close()
        with open(claro, "rb") as f:
            datos = f.read()
    assert datos[:16] == FIRMA_SQLITE
    with open(ruta, "wb") as f:
        f.write((FIRMA + datos[16:]).translate(ESCRITURA))


@contextlib.contextmanager
def abre(ruta):
    """A plain copy of the scrambled database at `ruta` (with the hot journal beside it, if any,
    left out: the caller looks at a database no one is writing), opened by Python's sqlite3."""
    with open(ruta, "rb") as f:
        datos = f.read().translate(LECTURA)
    assert datos[:16] == FIRMA, f"{ruta} no empieza con la firma del punto de venta: {datos[:16]!r}"
    with tempfile.TemporaryDirectory() as tmp:
        claro = os.path.join(tmp, "claro.db")
        with open(claro, "wb") as f:
            f.write(FIRMA_SQLITE + datos[16:])
        db = sqlite3.connect(claro)
        try:
            yield db
        finally:
            db.close()
