// recupera: the archiver's command lines of the packages, journaled without their password; the
// manifest; the turn to make packages.
#include "archivador.h"
#include <cctype>
#include <cstdio>
#include "consola.h"
#include "diario.h"
#include "estado.h"
#include "zolmet32.h"

// Journals archiver commands before running them and keeps package making to one process per
// directory. zip_anotado writes the line without its password, then hands the intact line to
// corre_comando, so a run that fails still leaves its trace. agrega_manifiesto adds its listing
// along that path. A turno_paquetes is held by the caller around such work.
static const char ANTIVIRUS[] = "No se pudo grabar correctamente el respaldo.\n"
                                "Probablemente es problema causado por antivirus.\n\n";
static const char DIARIO_ARCHIVADOR[] = "zapak.log";

int zip_anotado(const linea_cmd& linea)
{
    // A line that fails vale() is left out of the journal but still goes to corre_comando, whose
    // result is returned.
    if (linea.vale())
        bitacora_arch(DIARIO_ARCHIVADOR, "%s", sin_clave(linea.texto().c_str()).c_str());
    return corre_comando(linea);
}

int zip_anotado(orden_fija linea)
{
    bitacora_arch(DIARIO_ARCHIVADOR, "%s", sin_clave(linea.texto).c_str());
    return corre_comando(linea);
}

int zip_anotadof(const char* formato, const std::vector<std::string_view>& nombres)
{
    return zip_anotado(arma_linea(formato, nombres));
}

void agrega_manifiesto(const std::string& paquete, const char* clave)
{
    DeleteFileA("manifest.txt");
    const bool listado_bien = corre_comando(arma_linea("unzapak /v %s > MANIFEST.TXT", {paquete})) == 0;
    // Tried even when the listing failed, so one warning covers either step after the file is
    // deleted.
    const bool agregado_bien = zip_anotadof("zapak %s manifest.txt -s%q", {paquete, clave}) == 0;
    DeleteFileA("manifest.txt");
    if (!listado_bien || !agregado_bien) {
        fputs(ANTIVIRUS, stdout);
        plat().tecla();
    }
}

static const char ESPERA_TURNO[] = "Esperando a que termine otro paquete de esta instalacion...\n";

turno_paquetes::turno_paquetes()
{
    // Must precede GetCurrentDirectoryA: the mutex name is built from that directory.
    ir_a_instalacion();
    char dir[MAX_PATH + 1] = "";
    GetCurrentDirectoryA(sizeof dir, dir);
    std::string nombre = std::string("recupera paquetes ") + dir;
    // Mutex names are case-sensitive and reserve the backslash for the namespace, so "C:\Tienda"
    // and "c:\tienda" both become "RECUPERA PAQUETES C:/TIENDA".
    for (char& c : nombre)
        c = c == '\\' ? '/' : static_cast<char>(toupper(static_cast<unsigned char>(c)));
    mutex = CreateMutexA(NULL, FALSE, ("Global\\" + nombre).c_str());
    if (!mutex)   // no right to the global namespace: the session's
        mutex = CreateMutexA(NULL, FALSE, nombre.c_str());
    // The zero wait already takes a free or abandoned mutex; only a timeout prints the notice and
    // blocks.
    if (mutex && WaitForSingleObject(mutex, 0) == WAIT_TIMEOUT) {
        fputs(ESPERA_TURNO, stdout);
        fflush(stdout);
        WaitForSingleObject(mutex, INFINITE);
    }
}

turno_paquetes::~turno_paquetes()
{
    if (mutex) {
        ReleaseMutex(mutex);
        CloseHandle(mutex);
    }
}
