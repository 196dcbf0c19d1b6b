// bibliotecas: a command-line front to the maker's libraries (their stand-ins), for the
// end-to-end tests that need a process of their own: dialogs driven by winctl, console input,
// fatal ends, several writers at once. Prints results as "clave=valor" lines.
//
//   bibliotecas lee_config                      the configuration of the current directory
//   bibliotecas autoriza <nivel> [titulo]       verifica_autorizacion
//   bibliotecas calculadora <titulo> <digitos> <decimales> <oculta>
//   bibliotecas caja <titulo> <item>...         the list chooser
//   bibliotecas lee_string <largo> [indicacion] console line input
//   bibliotecas firma <usuario> <clave>         usuario_firma
//   bibliotecas usuarios                        carga_usuarios
//   bibliotecas borra <usuario>                 borra_usuario
//   bibliotecas bitacora <n> <texto>            n lines to the installation journal
//   bibliotecas bitacora_arch <archivo> <n> <texto>
//   bibliotecas werr2 <mensaje> <fuente> <linea>   fatal report
//   bibliotecas critfopen <archivo>             critical open for reading
//   bibliotecas falla                           a processor fault after InitGPFConsole
//   bibliotecas diskfree                        frees disk space (dialogs)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "gardo32.h"
#include "qvkrnl32.h"
#include "qvuser32.h"
#include "zolmet32.h"

static int lee_config_cmd()
{
    char estacion[LARGO_ESTACION] = "", ruta[LARGO_RUTA] = "", disco[LARGO_DISCO] = "A:\\",
         respaldo[LARGO_RESPALDO] = "A:\\";
    registro_config registro = {};
    char* terminales = nullptr;
    config_dta config = {};
    config.ranura[CONFIG_ESTACION] = estacion;
    config.ranura[CONFIG_REGISTRO] = &registro;
    config.ranura[CONFIG_RUTA] = ruta;
    config.ranura[CONFIG_DISCO] = disco;
    config.ranura[CONFIG_RESPALDO] = respaldo;
    config.ranura[CONFIG_TERMINALES] = &terminales;
    const int r = lee_config(&config);
    printf("resultado=%i\nestacion=%s\nruta=%s\ndisco=%s\nrespaldo=%s\n", r, estacion, ruta, disco, respaldo);
    printf("unidad=%i\nmodo=%i\ndecimales=%i\nterminales=", registro.campo[CAMPO_UNIDAD],
           registro.campo[CAMPO_MODO], registro.campo[CAMPO_DECIMALES]);
    for (int i = 0; terminales && i < registro.campo[CAMPO_TERMINALES]; ++i)
        printf("%s%s", i ? "," : "", terminales + i * LARGO_TERMINAL);
    printf("\n");
    free(terminales);
    return r > 0 ? 0 : 1;
}

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const std::string orden = argv[1];
    if (orden == "lee_config")
        return lee_config_cmd();
    if (orden == "autoriza" && argc > 2) {
        registro_config registro = {};
        RECT vacio = {};
        const int r = verifica_autorizacion(NULL, &registro, &vacio, -1, atoi(argv[2]), argc > 3 ? argv[3] : "");
        printf("resultado=%i\nautorizado=%i\n", r, get_autorizacion_id());
        return 0;
    }
    if (orden == "calculadora" && argc > 5) {
        RECT vacio = {};
        const double r = calculadora(NULL, argv[2], 0.0, static_cast<short>(atoi(argv[3])),
                                     static_cast<short>(atoi(argv[4])), static_cast<short>(atoi(argv[5])), 2, 0,
                                     nullptr, &vacio, -1);
        printf("resultado=%.4f\n", r);
        return 0;
    }
    if (orden == "caja" && argc > 2) {
        cajadlg datos = {};
        datos.cuantos = static_cast<short>(argc - 3);
        datos.textos = argv + 3;
        datos.titulo = argv[2];
        printf("resultado=%i\n", caja(NULL, &datos));
        return 0;
    }
    if (orden == "lee_string" && argc > 2) {
        char buffer[300] = "sin tocar";
        const int r = lee_string(argc > 3 ? argv[3] : "", buffer, atoi(argv[2]));
        printf("\nresultado=%i\ntexto=[%s]\n", r, buffer);
        return 0;
    }
    if (orden == "firma" && argc > 3) {
        printf("resultado=%i\n", usuario_firma(atoi(argv[2]), atof(argv[3])));
        return 0;
    }
    if (orden == "usuarios") {
        const lista_usuarios* lista = carga_usuarios();
        for (int i = 0; i < lista->cuantos; ++i)
            printf("%i,%i,%i,%s,%i\n", lista->usuarios[i]->numero, lista->usuarios[i]->PUB, lista->usuarios[i]->PRIV,
                   lista->usuarios[i]->nombre, lista->usuarios[i]->flags);
        return 0;
    }
    if (orden == "borra" && argc > 2) {
        printf("resultado=%i\n", borra_usuario(atoi(argv[2])));
        return 0;
    }
    if (orden == "bitacora" && argc > 3) {
        for (int i = 0; i < atoi(argv[2]); ++i)
            bitacora("%s %i", argv[3], i);
        return 0;
    }
    if (orden == "bitacora_arch" && argc > 4) {
        for (int i = 0; i < atoi(argv[3]); ++i)
            bitacora_arch(argv[2], "%s %i", argv[4], i);
        return 0;
    }
    if (orden == "werr2" && argc > 4) {
        InitGPFConsole();
        __werr2__(argv[2], argv[3], atoi(argv[4]), 1);
        puts("sigue");
        return 0;
    }
    if (orden == "critfopen" && argc > 2) {
        InitGPFConsole();
        FILE* f = __critfopen(argv[2], "rb", "_d_cuena", 77);
        puts("abierto");
        fclose(f);
        return 0;
    }
    if (orden == "falla") {
        InitGPFConsole();
        volatile int* nulo = nullptr;
        *nulo = 1;
        puts("sigue");
        return 0;
    }
    if (orden == "diskfree") {
        printf("resultado=%i\n", diskfree(NULL, "DORODEVO"));
        return 0;
    }
    return 2;
}
