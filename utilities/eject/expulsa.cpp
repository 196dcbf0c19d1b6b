// eject: the worker.
#include "expulsa.h"
#include <cstdio>

static std::string formato(const char* plantilla, char letra)
{
    char texto[160];
    snprintf(texto, sizeof texto, plantilla, letra);
    return texto;
}

std::string expulsa_disco(char letra, const dispositivo_ops& op)
{
    char raiz[8], ruta[16];
    snprintf(raiz, sizeof raiz, "%c:\\", letra);
    snprintf(ruta, sizeof ruta, "\\\\.\\%c:", letra);
    std::string salida;
    // `bien` means dismounted and the handle closed; `expulsado` merely chooses between the two
    // success messages.
    bool bien = false, expulsado = false;

    const UINT tipo = op.tipo_unidad(raiz);
    if (tipo != DRIVE_REMOVABLE && tipo != DRIVE_CDROM) {
        salida += "No se puede remover. Tipo de disco incorrecto.\n";
    } else {
        const DWORD acceso = tipo == DRIVE_REMOVABLE ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
        HANDLE h = op.abre(ruta, acceso);
        if (h == INVALID_HANDLE_VALUE) {
            char texto[64];
            snprintf(texto, sizeof texto, "Error %d: %s\n", static_cast<int>(op.ultimo_error()), "CreateFile");
            salida += texto;
        } else {
            bool bloqueado = false;
            // Another program may hold the volume for a moment, so the lock is retried, with a
            // pause after each failure, the last included.
            for (int i = 0; i < INTENTOS_BLOQUEO && !bloqueado; ++i) {
                bloqueado = op.control(h, CTL_BLOQUEA, nullptr, 0);
                if (!bloqueado)
                    op.pausa(PAUSA_BLOQUEO);
            }
            if (!bloqueado) {
                salida += formato("No se puede bloquear disco %c:. Revise que no haya archivos abiertos.\n", letra);
            } else if (!op.control(h, CTL_DESMONTA, nullptr, 0)) {
                salida += formato("No se puede desmontar drive %c:. Revise que no haya archivos abiertos.\n", letra);
            } else {
                bien = true;
                BYTE prevenir = 0;
                // The eject is requested only if the drive accepted the removal permission. A
                // refusal of either still counts as success, because the disk is already
                // dismounted.
                expulsado = op.control(h, CTL_PERMITE_RETIRO, &prevenir, 1) &&
                            op.control(h, CTL_EXPULSA, nullptr, 0);
            }
            // A failed close turns the result into the error message, even after an eject.
            if (!op.cierra(h))
                bien = false;
        }
    }
    if (!bien)
        salida += formato("Error al remover disco %c.\n", letra);
    else if (expulsado)
        salida += formato("Se desmonto disco %c en forma segura.\n", letra);
    else
        salida += formato("Se puede retirar el disco %c en forma segura.\n", letra);
    return salida;
}
