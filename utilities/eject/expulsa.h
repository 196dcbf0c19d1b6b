// eject: locking, dismounting and ejecting a removable volume, over a table of device
// operations so that every message can be checked for given failures.
#pragma once
#include <string>
#include <windows.h>

/// The device operations eject needs; the program fills them with the Windows calls.
struct dispositivo_ops {
    UINT (*tipo_unidad)(const char* raiz);                              // GetDriveTypeA
    HANDLE (*abre)(const char* ruta, DWORD acceso);                     // shared r/w, existing only
    BOOL (*control)(HANDLE h, DWORD codigo, void* entrada, DWORD largo); // DeviceIoControl
    BOOL (*cierra)(HANDLE h);
    void (*pausa)(DWORD milisegundos);
    DWORD (*ultimo_error)();
};

constexpr DWORD CTL_BLOQUEA = 0x00090018;      // FSCTL_LOCK_VOLUME
constexpr DWORD CTL_DESMONTA = 0x00090020;     // FSCTL_DISMOUNT_VOLUME
constexpr DWORD CTL_PERMITE_RETIRO = 0x002D4804; // IOCTL_STORAGE_MEDIA_REMOVAL
constexpr DWORD CTL_EXPULSA = 0x002D4808;      // IOCTL_STORAGE_EJECT_MEDIA
constexpr int INTENTOS_BLOQUEO = 20;
constexpr DWORD PAUSA_BLOQUEO = 500;

/// Makes the medium of drive `letra` safe to remove and ejects it when the drive can. Returns
/// the console messages (the outcome is told only by them).
std::string expulsa_disco(char letra, const dispositivo_ops& op);
