// qvkrnl32 stand-in: the users of "userqv.dta" (layout in claves.h), the control user whose key
// is the installation's setting "clavectl.dta", and the authorized user of the process.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "claves.h"
#include "qvkrnl32.h"

// Looks up, lists and deletes users held in fixed-size records, and checks their keys. The lookups
// and the list go through lee_registros, which reads the whole file again each time, so a change
// on disk shows at the next call. Deletion marks a record and leaves it in place: nombre_usuario
// can still find it, while usuario_firma and carga_usuarios pass over it. The control user is
// handled apart from the records, with a constant name and a key from its own file. The authorized
// user is a single static number for the whole process.
static const char ARCHIVO_USUARIOS[] = "userqv.dta";
static const char ARCHIVO_CLAVE_CONTROL[] = "clavectl.dta";
static const char NOMBRE_CONTROL[] = "ZOLMETCONTROL";
static const short PUB_CONTROL = 9;

static int autorizado = 0;

extern "C" int get_autorizacion_id(void)
{
    return autorizado;
}

extern "C" void set_autorizacion_id(int usuario)
{
    autorizado = usuario;
}

/// Every record of "userqv.dta" (768 bytes each; a short tail is ignored).
static std::vector<std::string> lee_registros()
{
    std::vector<std::string> registros;
    FILE* f = fopen(ARCHIVO_USUARIOS, "rb");
    if (!f)
        return registros;
    char r[LARGO_USUARIO];
    while (fread(r, sizeof r, 1, f) == 1)
        registros.emplace_back(r, sizeof r);
    fclose(f);
    return registros;
}

static int numero_de(const std::string& r)
{
    // Copied byte by byte because the record is plain characters with no promise of alignment for
    // an int.
    int n;
    memcpy(&n, r.data(), 4);
    return n;
}

static short flags_de(const std::string& r)
{
    short f;
    memcpy(&f, r.data() + POS_FLAGS, 2);
    return f;
}

/// The record of user `numero` (the first that is not deleted, else the first at all).
static bool busca_registro(int numero, std::string& hallado, bool solo_vigente)
{
    // A number can occur more than once. With a deleted record 12 followed by a live 12, the live
    // one wins; the deleted one is only a fallback, and not even that when `solo_vigente` is set.
    bool encontrado = false;
    for (const std::string& r : lee_registros()) {
        if (numero_de(r) != numero)
            continue;
        if (!(flags_de(r) & USUARIO_BORRADO)) {
            hallado = r;
            return true;
        }
        if (!encontrado && !solo_vigente) {
            hallado = r;
            encontrado = true;
        }
    }
    return encontrado;
}

/// The record in the library's form.
static usuario_qv a_usuario(const std::string& r)
{
    // Zeroed first and filled with one byte less than the name's size, so the name ends in a zero
    // even when the record's field is full.
    usuario_qv u = {};
    memcpy(&u.numero, r.data(), 4);
    memcpy(&u.PUB, r.data() + POS_PUB, 2);
    memcpy(&u.PRIV, r.data() + POS_PRIV, 4);
    memcpy(u.nombre, r.data() + POS_NOMBRE, sizeof u.nombre - 1);
    u.flags = static_cast<unsigned short>(flags_de(r));
    return u;
}

/// The control user's key from "clavectl.dta"; false when the setting is missing or bad.
static bool clave_control(clave_guardada& clave)
{
    FILE* f = fopen(ARCHIVO_CLAVE_CONTROL, "rt");
    if (!f)
        return false;
    char linea[256] = "";
    const bool leida = fgets(linea, sizeof linea, f) != nullptr;
    fclose(f);
    return leida && interpreta_linea_clave(linea, clave);
}

extern "C" int usuario_firma(int usuario, double firma)
{
    // The key is compared as text, so the number is converted first; a failure at any step counts
    // as a wrong key.
    std::string texto;
    if (!texto_firma(firma, texto))
        return 0;
    clave_guardada clave;
    if (usuario == USUARIO_CONTROL) {
        if (!clave_control(clave))
            return 0;
    } else {
        std::string r;
        if (!busca_registro(usuario, r, true))
            return 0;
        if (!lee_clave_registro(reinterpret_cast<const unsigned char*>(r.data()), clave))
            return 0;
    }
    return clave_correcta(clave, texto) ? 1 : 0;
}

extern "C" usuario_qv* carga_usuario_zolmetcontrol(void)
{
    static usuario_qv control;
    // Reset at each call, so changes a caller made to the shared record do not last.
    control = usuario_qv();
    control.numero = USUARIO_CONTROL;
    control.PUB = PUB_CONTROL;
    // -1 sets all the bits of the privilege mask.
    control.PRIV = -1;
    strcpy(control.nombre, NOMBRE_CONTROL);
    return &control;
}

extern "C" const char* nombre_usuario(int usuario)
{
    static char nombre[26];
    nombre[0] = '\0';
    if (usuario == USUARIO_CONTROL) {
        strcpy(nombre, NOMBRE_CONTROL);
        return nombre;
    }
    std::string r;
    // Deleted users are accepted here, so their numbers can still be given a name; an unknown
    // number gives an empty string.
    if (busca_registro(usuario, r, false))
        strcpy(nombre, a_usuario(r).nombre);
    return nombre;
}

extern "C" lista_usuarios* carga_usuarios(void)
{
    // The list points into `punteros`, which points into `usuarios`. All three are static, so the
    // result belongs to this function and holds only until the next call.
    static lista_usuarios lista;
    static std::vector<usuario_qv> usuarios;
    static std::vector<usuario_qv*> punteros;
    usuarios.clear();
    for (const std::string& r : lee_registros())
        if (!(flags_de(r) & USUARIO_BORRADO))
            usuarios.push_back(a_usuario(r));
    punteros.clear();
    // Addresses are taken only once `usuarios` is complete, since push_back may move the elements.
    for (usuario_qv& u : usuarios)
        punteros.push_back(&u);
    lista.cuantos = static_cast<short>(punteros.size());
    lista.usuarios = punteros.empty() ? nullptr : punteros.data();
    return &lista;
}

extern "C" int borra_usuario(int usuario)
{
    FILE* f = fopen(ARCHIVO_USUARIOS, "r+b");
    if (!f)
        return 0;
    int borrados = 0;
    unsigned char r[LARGO_USUARIO];
    long posicion = 0;
    // Seeking at every turn sets the position after a rewrite and also gives the seek that C
    // requires between writing and reading one stream. The loop goes on after a match, so
    // duplicates of the number are marked too.
    while (fseek(f, posicion, SEEK_SET) == 0 && fread(r, sizeof r, 1, f) == 1) {
        short flags;
        memcpy(&flags, r + POS_FLAGS, 2);
        int numero;
        memcpy(&numero, r, 4);
        if (numero == usuario && !(flags & USUARIO_BORRADO)) {
            flags = static_cast<short>(flags | USUARIO_BORRADO);
            memcpy(r + POS_FLAGS, &flags, 2);
            memset(r + POS_FLAGS + 2, 0, LARGO_USUARIO - POS_FLAGS - 2);   // the key goes too
            // Reading moved the position past the record: the one at 1536 leaves it at 2304, so it
            // goes back before writing.
            if (fseek(f, posicion, SEEK_SET) == 0 && fwrite(r, sizeof r, 1, f) == 1)
                ++borrados;
        }
        posicion += LARGO_USUARIO;
    }
    fclose(f);
    // A deleted user must not remain the authorized one.
    if (borrados && autorizado == usuario)
        autorizado = 0;
    return borrados > 0;
}
