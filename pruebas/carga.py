"""Processes that only keep the processor busy, beside a benchmark that measures under load.

    with ocupados(2):
        ...   # the work measured; the busy processes end when the block does
"""
import contextlib
import multiprocessing
import time


def _ocupa(hasta):
    while time.monotonic() < hasta:
        pass


@contextlib.contextmanager
def ocupados(cuantos, segundos=7200):
    """`cuantos` busy processes for the block (each ends by itself after `segundos` at most)."""
    procesos = [multiprocessing.Process(target=_ocupa, args=(time.monotonic() + segundos,)) for _ in range(cuantos)]
    for p in procesos:
        p.start()
    try:
        yield
    finally:
        for p in procesos:
            p.terminate()
        for p in procesos:
            p.join()
