#!/usr/bin/env python3
"""A small backup service on 127.0.0.1 for the tests, the demo and the benchmark: it records
every request and keeps the uploaded files.

    GET /cgi-bin/respaldos.pl?...   a batch notification: 200 "OK"
    PUT /subir/NOMBRE               an upload: 403 without the header "X-Clave" of the service,
                                    500 when NOMBRE holds one of the refused texts, else 201
                                    and the body kept under NOMBRE
    GET /USUARIO                    the received files of USUARIO (temporary names with
                                    ".USUARIO-"), one per line, sorted

With retiene=True it is a slow service: every upload, once its body is read, waits for its answer
until suelta() is called (`esperando` is set while one waits); leaving the "with" block lets every
waiting one go.

ajustes_para(servicio, comando) gives the registry file of recupera's upload settings pointing at
a service, made by the technicians' own tool (tools/ajustes_subida.py, run as they run it).

As a program (for the demo): servidor_respaldos.py --clave K --carpeta DIR [--puerto N] keeps
the files in DIR, writes every request to DIR/pedidos.txt and prints "puerto N" once listening.
"""
import argparse
import http.server
import os
import subprocess
import sys
import threading
import urllib.parse

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
AJUSTES_SUBIDA = os.path.join(RAIZ, "tools", "ajustes_subida.py")
SECCION = r"HKCU\Software\Zolmet\QV\Paquetes"   # where recupera reads them


def ajustes_para(servicio, comando, serie=None):
    """The .reg text that sets the upload `comando` and both addresses to `servicio`'s."""
    orden = [sys.executable, AJUSTES_SUBIDA, "--comando", comando, "--avisos", servicio.url, "--listado", servicio.url]
    if serie is not None:
        orden += ["--serie", str(serie)]
    return subprocess.run(orden, check=True, capture_output=True, text=True).stdout


class ServidorRespaldos:
    def __init__(self, clave, rechaza=(), carpeta=None, puerto=0, retiene=False):
        self.clave = clave
        self._puerta = threading.Event()
        if not retiene:
            self._puerta.set()
        self.esperando = threading.Event()
        self.rechaza = list(rechaza)
        self.carpeta = carpeta
        self.pedidos = []      # (method, path with its query) in order
        self.archivos = {}     # name -> bytes
        self._cerrojo = threading.Lock()
        servicio = self

        class Atiende(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def _responde(self, codigo, cuerpo=b""):
                self.send_response(codigo)
                self.send_header("Content-Type", "text/plain")
                self.send_header("Content-Length", str(len(cuerpo)))
                self.end_headers()
                self.wfile.write(cuerpo)

            def do_GET(self):
                servicio._anota("GET", self.path)
                if self.path.startswith("/cgi-bin/respaldos.pl"):
                    return self._responde(200, b"OK\n")
                usuario = urllib.parse.unquote(self.path.lstrip("/"), encoding="cp1252")
                with servicio._cerrojo:
                    nombres = sorted(n for n in servicio.archivos if f".{usuario}-" in n)
                self._responde(200, "".join(n + "\r\n" for n in nombres).encode("cp1252"))

            def do_PUT(self):
                servicio._anota("PUT", self.path)
                datos = self.rfile.read(int(self.headers.get("Content-Length", "0")))
                if not servicio._puerta.is_set():
                    servicio.esperando.set()
                    servicio._puerta.wait(300)
                if not self.path.startswith("/subir/"):
                    return self._responde(404)
                if self.headers.get("X-Clave") != servicio.clave:
                    return self._responde(403)
                nombre = urllib.parse.unquote(self.path[len("/subir/"):], encoding="cp1252")
                if any(r in nombre for r in servicio.rechaza):
                    return self._responde(500)
                servicio._guarda(nombre, datos)
                self._responde(201)

        self.http = http.server.ThreadingHTTPServer(("127.0.0.1", puerto), Atiende)
        self.puerto = self.http.server_address[1]
        self.url = f"http://127.0.0.1:{self.puerto}"
        self._hilo = threading.Thread(target=self.http.serve_forever, daemon=True)

    def _anota(self, metodo, ruta):
        with self._cerrojo:
            self.pedidos.append((metodo, ruta))
        if self.carpeta:
            with open(os.path.join(self.carpeta, "pedidos.txt"), "a", encoding="utf-8") as f:
                f.write(f"{metodo} {ruta}\n")

    def _guarda(self, nombre, datos):
        with self._cerrojo:
            self.archivos[nombre] = datos
        if self.carpeta:
            with open(os.path.join(self.carpeta, os.path.basename(nombre)), "wb") as f:
                f.write(datos)

    def suelta(self):
        """Lets every waiting and later upload have its answer."""
        self._puerta.set()

    def __enter__(self):
        self._hilo.start()
        return self

    def __exit__(self, *exc):
        self.suelta()
        self.http.shutdown()
        self.http.server_close()


def main(argv):
    a = argparse.ArgumentParser(description="servicio de respaldos de prueba en 127.0.0.1")
    a.add_argument("--clave", required=True)
    a.add_argument("--carpeta", required=True)
    a.add_argument("--puerto", type=int, default=0)
    o = a.parse_args(argv)
    os.makedirs(o.carpeta, exist_ok=True)
    with ServidorRespaldos(o.clave, carpeta=o.carpeta, puerto=o.puerto) as s:
        print(f"puerto {s.puerto}", flush=True)
        threading.Event().wait()


if __name__ == "__main__":
    main(sys.argv[1:])
