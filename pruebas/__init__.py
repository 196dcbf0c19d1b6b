"""The Python side of the tests, the demo and the benchmarks, one package at the root of the tree.
Run what uses it from the root: `python3 -m pruebas.MODULE` (tests/run, tools/demo,
tools/matriz-fallas and bench/run do so) or pytest (pytest.ini puts the root on the path).

    entorno_wine       a private Wine environment (prefix, Xvfb, desktop, wineserver) for one run
    otra_vez           the one rule for running again a start that Wine itself ended
    wine               the build's programs under Wine: to their end, in a pipe, in a terminal
    crea_instalacion   a demo point-of-sale directory from a readable description (also a program)
    apoyo_recupera     what the end-to-end tests of recupera share: installations, sessions, journals
    bases_en_disco     the store's scrambled databases read and written by Python's sqlite3 alone
    carga              busy processes beside a benchmark that measures under load
    servidor_respaldos the backup service on 127.0.0.1 of the tests, the demo and the benchmark
    suite, demo, matriz_fallas, bench   the bodies of tests/run, tools/demo, tools/matriz-fallas
                       and bench/run
"""
