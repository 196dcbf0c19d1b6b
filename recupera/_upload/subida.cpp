// recupera: the upload of the archive packages (see subida.h), the screen "COPIAR RESPALDOS",
// the received-files listing, and the menu commands that reach them.
#include "subida.h"
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <windows.h>
#include <objbase.h>
#include <rpc.h>
#include "carpetas.h"
#include "consola.h"
#include "corre.h"
#include "diario.h"
#include "estado.h"
#include "falla.h"
#include "listas_paquete.h"
#include "qvkrnl32.h"
#include "recursos.h"
#include "trabajos.h"

static const char FUENTE[] = "_upload";
static const int LINEA_SIN_GUID = 36;
static const char VERIFICAR[] = "Verificar";
static const char PREFIJO_USUARIO[] = "Zolmet ";
static const char NADA_QUE_ENVIAR[] = "No hay archivos por enviar\n";
static const char PREGUNTA_ENVIAR[] = "Enviar %i archivos";
static const char AVISO_INICIO[] = "curl -s %s/cgi-bin/respaldos.pl?usuario=%s;id=%s;serie=%s";
static const char AVISO_FIN[] = "curl -s %s/cgi-bin/respaldos.pl?usuario=%s;id=%s;serie=%s;end=%s";
static const char FIN_OCULTO[] = "FIN Mandar ZIPs oculto";
static const char ERROR_RENOMBRA[] = "Error rename %s -> %s = %i\n";
static const char ERROR_SUBIDA[] = "Error upload %s = %i\n";
static const char ERROR_BORRA[] = "Error remove %s = %i\n";
static const char BORRANDO[] = "Borrando %s\n";
static const char SUBIDO[] = "Upload %s";
static const char RESUMEN[] = "Se enviaron %lld bytes, %i archivos, %lld segundos, %.2fMB/s";
static const char ENVIANDO[] = "Enviando %i de %i: %s (%s bytes)\n";
static const char ERROR_RETENER[] = "No se envia %s: no se pudo abrir con su nombre temporal (error %lu)\n";
static const char DEVUELTO[] = "Envio interrumpido: %s vuelve a llamarse %s\n";
static const char YA_EXISTE[] = "No se devuelve su nombre a %s: ya existe %s\n";
static const char NADA_ENVIADO[] = "%s: no se envio nada, %s";
static const char MOTIVO_SIN_COMANDO[] = "falta el comando de subida";
static const char MOTIVO_COMANDO_MALO[] = "el comando de subida no es valido";
static const char MOTIVO_SIN_AVISOS[] = "falta el servidor de avisos";
static const char NADA_CONSULTADO[] = "Verificar ZIPs enviados: no se consulto, falta el servidor de respaldos";
static const char NOMBRE_PELIGROSO[] =
    "No se envia %s: el nombre tiene caracteres no permitidos (\" & | < > ^ %%)\n";
static const char NOMBRE_TEMPORAL[] = "No se envia %s: tiene un nombre temporal de envio\n";
static const char RUTA_LARGA[] = "No se revisa %s%s: la ruta es demasiado larga\n";
static const char SIN_COMANDO[] =
    "No esta configurado el comando de subida (seccion Paquetes): no se envia nada\n";
static const char COMANDO_MALO[] =
    "El comando de subida configurado no es valido (debe tener un solo %%s): no se envia nada\n";
static const char SIN_SERVIDOR[] =
    "No esta configurado el servidor de %s (seccion Paquetes): no se envia nada\n";
static const char SIN_SERVIDOR_LISTADO[] =
    "No esta configurado el servidor de respaldos (seccion Paquetes): no se puede consultar\n";
static const char DE_AVISOS[] = "avisos";
static const char LISTADO[] = "wget -q -O- %s/%s | more";
static const char OCULTAR[] = "¿ Ocultar ventana ?";
static const char TITULO_COPIAR[] = "COPIAR RESPALDOS\n\n";
static const char ESCOGE[] = "Escoge comando\n[D]irectorio, [L]eer disco, [C]onfig, [S]alir:  ";
static const char PIDE_RUTA[] = "Path (ej. A:\\ZODUZ): ";
static const char RUTA_PELIGROSA[] = "El path tiene caracteres no permitidos (\" & | < > ^ %%): %s\n";
static const char LISTA_DIRECTORIO[] = "dir %q /s /l /b /p /on";
static const char PIDE_MASCARA[] = "Mask (ej. ??1906??; extension siempre es zi?): ";
static const char SI[] = "SI";
static const char NO[] = "NO";

/// Longest command line run for one upload.
enum { LARGO_ORDEN = 520 };

char directorio_envio[261] = "";

// ---------------------------------------------------------------------------------------------
// The user name

const char* usuario_envio()
{
    static char usuario[25] = "";
    if (usuario[0])
        return usuario;
    const char* nombre = nombre_usuario(get_autorizacion_id());
    snprintf(usuario, sizeof usuario, "%s", nombre ? nombre : "");
    if (strncmp(usuario, PREFIJO_USUARIO, sizeof PREFIJO_USUARIO - 1) == 0)
        memmove(usuario, usuario + sizeof PREFIJO_USUARIO - 1, strlen(usuario) - (sizeof PREFIJO_USUARIO - 1) + 1);
    for (char* c = usuario; *c; ++c)
        if (!((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z')))
            *c = '_';
    return usuario;
}

// ---------------------------------------------------------------------------------------------
// Collecting

/// A copy of `texto` on the heap (the pair list frees it).
static char* copia(const std::string& texto)
{
    char* c = static_cast<char*>(malloc(texto.size() + 1));
    if (!c)
        termina("Error de memoria", FUENTE, LINEA_SIN_GUID);
    memcpy(c, texto.c_str(), texto.size() + 1);
    return c;
}

/// The text form of a new GUID (36 lower-case characters).
static std::string guid_nuevo()
{
    GUID g;
    RPC_CSTR texto = nullptr;
    if (CoCreateGuid(&g) != S_OK || UuidToStringA(&g, &texto) != RPC_S_OK || !texto)
        termina("Error de memoria", FUENTE, LINEA_SIN_GUID);
    std::string s = reinterpret_cast<const char*>(texto);
    RpcStringFreeA(&texto);
    return s;
}

/// True when `nombre` holds "-" + a GUID's text + "." as the temporary names do: the file is
/// being sent by another run (or was left so by one cut short).
static bool es_nombre_temporal(const char* nombre)
{
    static const char FORMA[] = "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx";
    const size_t largo = strlen(nombre), guid = sizeof FORMA - 1;
    for (size_t i = 1; i + guid < largo; ++i) {
        if (nombre[i - 1] != '-' || nombre[i + guid] != '.')
            continue;
        size_t j = 0;
        while (j < guid && (FORMA[j] == '-' ? nombre[i + j] == '-' : isxdigit(static_cast<unsigned char>(nombre[i + j]))))
            ++j;
        if (j == guid)
            return true;
    }
    return false;
}

bool nombre_propio_de_temporal(const char* nombre, std::string& propio)
{
    static const char FORMA[] = "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx";
    const size_t largo_guid = sizeof FORMA - 1;
    const char* extension = strrchr(nombre, '.');   // the dot and the extension, at the end
    if (!extension || !extension[1] || static_cast<size_t>(extension - nombre) < largo_guid + 1)
        return false;
    const char* guid = extension - largo_guid;
    for (size_t j = 0; j < largo_guid; ++j) {
        const char c = guid[j];
        if (FORMA[j] == '-' ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    if (guid == nombre || guid[-1] != '-')
        return false;
    const char* usuario = guid - 1;   // back over the user name (usuario_envio's letters and "_")
    while (usuario > nombre && ((usuario[-1] >= 'A' && usuario[-1] <= 'Z') || (usuario[-1] >= 'a' && usuario[-1] <= 'z') ||
                                usuario[-1] == '_'))
        --usuario;
    if (usuario == nombre || usuario[-1] != '.' || guid - 1 - usuario > 24)
        return false;
    const size_t largo_propio = static_cast<size_t>(usuario - 1 - nombre), largo_extension = strlen(extension);
    if (largo_propio <= largo_extension || memcmp(usuario - 1 - largo_extension, extension, largo_extension) != 0)
        return false;
    propio.assign(nombre, largo_propio);
    return true;
}

/// Gives `temporal` its own name `propio` back when nobody holds it (a running upload holds the
/// file it sends, without sharing deletion: see envia_archivos), never over an existing file.
/// Says what it did; a file that is held is left without a word (the collection names it).
static void devuelve_nombre(const std::string& temporal, const std::string& propio)
{
    if (MoveFileExA(temporal.c_str(), propio.c_str(), 0)) {
        printf(DEVUELTO, temporal.c_str(), propio.c_str());
        return;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
        printf(YA_EXISTE, temporal.c_str(), propio.c_str());
    else if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED)
        printf(ERROR_RENOMBRA, temporal.c_str(), propio.c_str(), static_cast<int>(error));
}

/// The names that uploads cut short left in the collection directory (and with `subdirectorios`
/// in every subdirectory, as junta_envios walks them), given back.
static void devuelve_nombres(bool subdirectorios)
{
    const std::string este = directorio_envio;
    std::vector<std::string> subdirectorios_aqui;
    recorre_entradas(este + "*", [&](const WIN32_FIND_DATAA& e) {
        if (es_carpeta(e)) {
            if (subdirectorios && es_subcarpeta(e) && e.cFileName[0] != '.')
                subdirectorios_aqui.push_back(e.cFileName);
            return;
        }
        std::string propio;
        if (nombre_propio_de_temporal(e.cFileName, propio))
            devuelve_nombre(este + e.cFileName, este + propio);
    });
    for (const std::string& d : subdirectorios_aqui) {
        if (este.size() + d.size() + 1 >= sizeof directorio_envio)
            continue;   // junta_envios says so
        snprintf(directorio_envio, sizeof directorio_envio, "%s%s\\", este.c_str(), d.c_str());
        devuelve_nombres(true);
        snprintf(directorio_envio, sizeof directorio_envio, "%s", este.c_str());
    }
}

/// The files of this level of the collection directory.
static void junta_aqui(arreglo* lista, const char* mascara, const char* usuario)
{
    const std::string patron = std::string(directorio_envio) + mascara + ".Z*";
    recorre_entradas(patron, [&](const WIN32_FIND_DATAA& e) {
        if (es_carpeta(e))
            return;
        const size_t largo = strlen(e.cFileName);
        if (largo == 0 || isdigit(static_cast<unsigned char>(e.cFileName[largo - 1])))
            return;
        const std::string actual = std::string(directorio_envio) + e.cFileName;
        printf("%s\n", actual.c_str());
        if (peligroso_para_cmd(actual.c_str())) {   // it would reach the upload command line
            printf(NOMBRE_PELIGROSO, actual.c_str());
            return;
        }
        if (es_nombre_temporal(e.cFileName)) {   // taken again, it might never get its own name back
            printf(NOMBRE_TEMPORAL, actual.c_str());
            return;
        }
        const char* punto = strrchr(e.cFileName, '.');
        const std::string temporal = actual + "." + usuario + "-" + guid_nuevo() + (punto ? punto : "");
        par_textos* par = static_cast<par_textos*>(arrayrealloc(lista, sizeof(par_textos), -1));
        if (!par)
            termina("Error de memoria", FUENTE, LINEA_SIN_GUID);
        par->primero = copia(actual);
        par->segundo = copia(temporal);
    });
}

void junta_envios(bool subdirectorios, arreglo* lista, const char* mascara, const char* usuario)
{
    printf("%s\n", directorio_envio);
    junta_aqui(lista, mascara, usuario);
    fputs("\n", stdout);
    if (!subdirectorios)
        return;
    const std::string este = directorio_envio;
    recorre_entradas(este + "*.*", [&](const WIN32_FIND_DATAA& e) {
        // A junction back up the tree would make the walk endless: only real directories.
        if (!es_subcarpeta(e) || e.cFileName[0] == '.')
            return;
        if (este.size() + strlen(e.cFileName) + 1 >= sizeof directorio_envio) {
            printf(RUTA_LARGA, este.c_str(), e.cFileName);
            return;
        }
        snprintf(directorio_envio, sizeof directorio_envio, "%s%s\\", este.c_str(), e.cFileName);
        junta_envios(true, lista, mascara, usuario);
        snprintf(directorio_envio, sizeof directorio_envio, "%s", este.c_str());
    });
}

// ---------------------------------------------------------------------------------------------
// Sending

const char* decodifica_comando(unsigned char* bloque, int largo)
{
    if (bloque[0] == 0) {
        for (int i = 1; i <= largo - 2; ++i)
            bloque[i] = static_cast<unsigned char>(bloque[i] + (i > 1 ? bloque[i - 1] : 0));
        bloque[largo - 1] = 0;
        bloque[0] = 1;
    }
    return reinterpret_cast<const char*>(bloque + 1);
}

bool arma_comando_subida(const char* plantilla, const char* ruta, char* comando, size_t largo)
{
    size_t n = 0;
    int rutas = 0;
    auto pon = [&](const char* texto, size_t cuantos) {
        if (n + cuantos >= largo)
            return false;
        memcpy(comando + n, texto, cuantos);
        n += cuantos;
        return true;
    };
    bool cabe = true;
    for (const char* p = plantilla; *p && cabe; ++p) {
        if (*p != '%') {
            cabe = pon(p, 1);
        } else if (p[1] == '%') {
            cabe = pon("%", 1);
            ++p;
        } else if (p[1] == 's' && ++rutas == 1) {
            std::string palabra;
            cabe = cita_para_cmd(ruta, true, palabra) && pon(palabra.c_str(), palabra.size());
            ++p;
        } else {
            cabe = false;   // any other conversion, or a second path
        }
    }
    if (!cabe || rutas != 1) {
        SecureZeroMemory(comando, largo);
        return false;
    }
    comando[n] = '\0';
    return true;
}

/// What became of building the upload command from the settings.
enum armado_subida { SIN_AJUSTE, PLANTILLA_MALA, ARMADO };

/// The upload command for `ruta` into `orden`, from a fresh copy of the stored one, which is
/// wiped at once; `orden` is empty unless the result is ARMADO.
static armado_subida arma_desde_ajustes(const char* ruta, char (&orden)[LARGO_ORDEN])
{
    unsigned char bloque[LARGO_COMANDO_SUBIDA];
    orden[0] = '\0';
    armado_subida r = SIN_AJUSTE;
    if (lee_comando_subida(bloque))
        r = arma_comando_subida(decodifica_comando(bloque, sizeof bloque), ruta, orden, sizeof orden) ? ARMADO
                                                                                                        : PLANTILLA_MALA;
    SecureZeroMemory(bloque, sizeof bloque);
    return r;
}

/// Null when the stored command is set and usable; otherwise says why not, and returns the
/// reason in short for the journal.
static const char* falta_comando_subida()
{
    char orden[LARGO_ORDEN];
    const armado_subida r = arma_desde_ajustes("x", orden);
    SecureZeroMemory(orden, sizeof orden);
    if (r == SIN_AJUSTE) {
        fputs(SIN_COMANDO, stdout);
        return MOTIVO_SIN_COMANDO;
    }
    if (r == PLANTILLA_MALA) {
        printf(COMANDO_MALO);
        return MOTIVO_COMANDO_MALO;
    }
    return nullptr;
}

/// Uploads the file at `temporal` with the stored command, run outside every journal and wiped
/// right after. The command's exit code (-1: no command).
static int sube_uno(const char* temporal)
{
    char orden[LARGO_ORDEN];
    const int r = arma_desde_ajustes(temporal, orden) == ARMADO ? corre_comando(linea_de_ajuste(orden), false) : -1;
    SecureZeroMemory(orden, sizeof orden);
    return r;
}

/// The file being sent, shared with the interruption of the console, which comes in a thread of
/// its own: under `cerrojo`, a file is under its temporary name only while `temporal` says so.
static struct {
    SRWLOCK cerrojo = SRWLOCK_INIT;
    const char* actual = nullptr;
    const char* temporal = nullptr;   ///< null: no file is away from its own name
    HANDLE retenido = INVALID_HANDLE_VALUE;   ///< the file held while it goes
    bool interrumpido = false;        ///< nothing more is taken
} en_envio;

/// On Ctrl+C, Ctrl+Break or the closing of the console during a batch: the file being sent gets
/// its own name back before the program ends, and no other is taken.
static void interrumpe_envio()
{
    AcquireSRWLockExclusive(&en_envio.cerrojo);
    en_envio.interrumpido = true;
    if (en_envio.temporal) {
        CloseHandle(en_envio.retenido);
        en_envio.retenido = INVALID_HANDLE_VALUE;
        // The upload program, interrupted too, may still be letting go of it: a few seconds.
        BOOL bien = FALSE;
        for (int intento = 0; intento < 80; ++intento) {
            bien = MoveFileExA(en_envio.temporal, en_envio.actual, 0);
            if (bien || (GetLastError() != ERROR_SHARING_VIOLATION && GetLastError() != ERROR_ACCESS_DENIED))
                break;
            Sleep(50);
        }
        if (bien)
            printf(DEVUELTO, en_envio.temporal, en_envio.actual);
        else
            printf(ERROR_RENOMBRA, en_envio.temporal, en_envio.actual, static_cast<int>(GetLastError()));
        fflush(stdout);
        en_envio.temporal = nullptr;
    }
    ReleaseSRWLockExclusive(&en_envio.cerrojo);
}

/// `n` with a dot between thousands: "1.234.567".
static std::string con_miles(unsigned long long n)
{
    const std::string cifras = std::to_string(n);
    std::string s;
    for (size_t i = 0; i < cifras.size(); ++i) {
        if (i > 0 && (cifras.size() - i) % 3 == 0)
            s += '.';
        s += cifras[i];
    }
    return s;
}

int envia_archivos(arreglo* lista, bool borra)
{
    const unsigned long long inicio = plat().milisegundos();
    long long bytes = 0;
    int archivos = 0;
    par_textos* pares = static_cast<par_textos*>(lista->datos);
    en_envio.interrumpido = false;
    plat().al_interrumpir(interrumpe_envio);
    for (int i = 0; i < lista->cuantos; ++i) {
        const char* actual = pares[i].primero;
        const char* temporal = pares[i].segundo;
        printf(ENVIANDO, i + 1, lista->cuantos, actual, con_miles(GetFileSize(actual)).c_str());
        AcquireSRWLockExclusive(&en_envio.cerrojo);
        if (en_envio.interrumpido) {
            ReleaseSRWLockExclusive(&en_envio.cerrojo);
            break;
        }
        int r = rename(actual, temporal);
        if (r != 0) {
            ReleaseSRWLockExclusive(&en_envio.cerrojo);
            printf(ERROR_RENOMBRA, actual, temporal, r);
            continue;
        }
        // Held while it goes: the upload program may read it, no other run may rename or delete
        // it (a file under a temporary name that nobody holds was left by a run cut short).
        const HANDLE retenido = CreateFileA(temporal, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
        if (retenido == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            rename(temporal, actual);   // when another run has not given it back already
            ReleaseSRWLockExclusive(&en_envio.cerrojo);
            printf(ERROR_RETENER, actual, error);
            continue;
        }
        en_envio.actual = actual;
        en_envio.temporal = temporal;
        en_envio.retenido = retenido;
        ReleaseSRWLockExclusive(&en_envio.cerrojo);

        const int subida = sube_uno(temporal);

        AcquireSRWLockExclusive(&en_envio.cerrojo);
        if (!en_envio.temporal) {   // interrupted meanwhile: it has its own name already
            ReleaseSRWLockExclusive(&en_envio.cerrojo);
            break;
        }
        CloseHandle(en_envio.retenido);
        en_envio.retenido = INVALID_HANDLE_VALUE;
        if (subida != 0) {
            printf(ERROR_SUBIDA, actual, subida);
        } else {
            bitacora(SUBIDO, actual);
            bytes += static_cast<long long>(GetFileSize(temporal));
            ++archivos;
        }
        if (borra && subida == 0) {
            r = remove(temporal);
            if (r != 0)
                printf(ERROR_BORRA, temporal, r);
            else
                printf(BORRANDO, temporal);
        } else if ((r = rename(temporal, actual)) != 0) {
            printf(ERROR_RENOMBRA, temporal, actual, r);
        }
        en_envio.temporal = nullptr;
        ReleaseSRWLockExclusive(&en_envio.cerrojo);
    }
    plat().al_interrumpir(nullptr);
    const unsigned long long ms = plat().milisegundos() - inicio;
    const long long segundos = static_cast<long long>(ms / 1000);
    double velocidad = static_cast<double>(bytes) / 1024.0 / 1024.0 / (static_cast<double>(ms ? ms : 1) / 1000.0);
    if (bytes > 0 && velocidad < 0.005)
        velocidad = 0.01;   // what went over a slow link is never shown as 0.00MB/s
    char resumen[200];
    snprintf(resumen, sizeof resumen, RESUMEN, bytes, archivos, segundos, velocidad);
    printf("%s\n\n", resumen);
    bitacora("%s", resumen);
    return archivos;
}

const char* sube_respaldos(const char* directorio, bool subdirectorios, bool borra, bool oculta, const char* mascara,
                           const char* anota)
{
    const arreglo_propio propia(stringpairarrayfree);
    arreglo* lista = propia.a;
    if (!lista)
        termina("Error de memoria", FUENTE, LINEA_SIN_GUID);
    snprintf(directorio_envio, sizeof directorio_envio, "%s", directorio);
    const size_t largo = strlen(directorio_envio);
    if (largo && directorio_envio[largo - 1] != '\\' && directorio_envio[largo - 1] != ':' &&
        largo + 1 < sizeof directorio_envio)
        strcat(directorio_envio, "\\");
    const char* usuario = usuario_envio();
    devuelve_nombres(subdirectorios);
    junta_envios(subdirectorios, lista, mascara, usuario);
    const std::string avisos = servidor_avisos();
    const char* motivo = nullptr;
    if (lista->cuantos == 0) {
        fputs(NADA_QUE_ENVIAR, stdout);
    } else if (avisos.empty()) {   // settings checked before anything is asked, renamed or sent
        printf(SIN_SERVIDOR, DE_AVISOS);
        motivo = MOTIVO_SIN_AVISOS;
    } else {
        motivo = falta_comando_subida();
    }
    if (anota && !motivo)   // before anything is sent: hidden mode never comes back
        anota_recupera(anota, false);
    if (lista->cuantos > 0 && !motivo) {
        char pregunta[64];
        snprintf(pregunta, sizeof pregunta, PREGUNTA_ENVIAR, lista->cuantos);
        if (pregunta_sn(pregunta)) {
            if (oculta)
                plat().oculta_consola();
            const int id = (rand() << 16) | rand();
            const std::string numero = std::to_string(id), serie = std::to_string(serie_instalacion);
            corre_comando(arma_linea(AVISO_INICIO, {avisos, usuario, numero, serie}));
            const int enviados = envia_archivos(lista, borra);
            corre_comando(arma_linea(AVISO_FIN, {avisos, usuario, numero, serie, std::to_string(enviados)}));
            if (oculta) {
                bitacora("%s", FIN_OCULTO);
                plat().sale(0);
                return nullptr;
            }
        }
    }
    return motivo;
}

// ---------------------------------------------------------------------------------------------
// "COPIAR RESPALDOS" and the listing

/// The options of "COPIAR RESPALDOS", as they are at the start of every run.
static struct {
    bool subdirectorios = true;
    bool borra = false;
    bool oculta = false;
    char mascara[20] = "*";
} opciones_copiar;

/// A path typed at `PIDE_RUTA`, asked again while empty; false when the input was cancelled or
/// the path holds a character that the command interpreter treats specially (said).
static bool pide_ruta(char (&ruta)[261])
{
    do {
        if (!plat().linea(PIDE_RUTA, ruta, sizeof ruta))
            return false;
    } while (!ruta[0]);
    if (peligroso_para_cmd(ruta)) {
        printf(RUTA_PELIGROSA, ruta);
        return false;
    }
    return true;
}

/// Shows the options and, on "Cambiar", asks for each of them.
static void configura_copiar()
{
    fputs("Configuracion actual\n", stdout);
    printf("  Subdirectorios: %s\n", opciones_copiar.subdirectorios ? SI : NO);
    printf("  Borrar automaticamente: %s\n", opciones_copiar.borra ? SI : NO);
    printf("  Ocultar ventana: %s\n", opciones_copiar.oculta ? SI : NO);
    printf("  Mask: %s\n", opciones_copiar.mascara);
    fputs("\n", stdout);
    if (!pregunta_sn("Cambiar"))
        return;
    opciones_copiar.subdirectorios = pregunta_sn("Subdirectorios");
    opciones_copiar.borra = pregunta_sn("Borrar automaticamente");
    opciones_copiar.oculta = pregunta_sn("Ocultar ventana");
    char mascara[sizeof opciones_copiar.mascara] = "";
    bool leida;
    do
        leida = plat().linea(PIDE_MASCARA, mascara, sizeof mascara);
    while (leida && !mascara[0]);
    if (leida)   // a cancelled entry keeps the mask there was: an empty one matches nothing
        snprintf(opciones_copiar.mascara, sizeof opciones_copiar.mascara, "%s", mascara);
    fputs("\n", stdout);
}

void copiar_respaldos()
{
    fputs(TITULO_COPIAR, stdout);
    int c;
    do {
        fputs(ESCOGE, stdout);
        do
            c = lee_tecla();
        while (c != 'C' && c != 'D' && c != 'L' && c != 'S' && c != -1);
        fputs("\n", stdout);
        char ruta[261] = "";
        if (c == 'C') {
            configura_copiar();
        } else if ((c == 'D' || c == 'L') && pide_ruta(ruta)) {
            if (c == 'D') {
                sistema(arma_linea(LISTA_DIRECTORIO, {ruta}));
            } else {
                sube_respaldos(ruta, opciones_copiar.subdirectorios, opciones_copiar.borra, opciones_copiar.oculta,
                               opciones_copiar.mascara);
            }
        }
    } while (c != 'S' && c != -1);   // the end of the input leaves too
}

bool lista_enviados()
{
    const std::string servidor = servidor_listado();
    if (servidor.empty()) {
        fputs(SIN_SERVIDOR_LISTADO, stdout);
        return false;
    }
    sistema(arma_linea(LISTADO, {servidor, usuario_envio()}));
    return true;
}

// ---------------------------------------------------------------------------------------------
// The menu commands

void trabajo_enviar_zips(estado_menu&, fin_comando& fin)
{
    const bool oculta = confirma(VERIFICAR, OCULTAR);
    fputs("\n", stdout);
    const char* anota = busca_comando(CMD_ENVIAR_ZIPS)->anota;
    fin.anota = false;   // the batch journals it before sending: hidden mode never comes back
    if (const char* motivo = sube_respaldos("ZIP", false, false, oculta, nombre_paquete().c_str(), anota)) {
        static char nada[160];
        snprintf(nada, sizeof nada, NADA_ENVIADO, anota, motivo);
        fin.otra_linea = nada;
        fin.despues = [](estado_menu&) { pausa(); };   // the reason stays on the screen
    }
}

void trabajo_enviar_directorio(estado_menu&, fin_comando&)
{
    copiar_respaldos();
}

void trabajo_verificar_enviados(estado_menu&, fin_comando& fin)
{
    if (!lista_enviados())
        fin.otra_linea = NADA_CONSULTADO;
    fin.despues = [](estado_menu&) { pausa(); };
}
