// zapakc (stand-in): adding files to an archive (-ADD, -ADD=UPDATE, =FRESHEN, =INCREMENTAL,
// =-INCREMENTAL and =ARCHIVE; -MOVE). The names are expanded into the files they stand for and
// each file becomes a member, replacing one of the same name; the worker threads deflate the
// files ahead. The archive is written once, whole, and only then are moved files deleted and
// archive bits cleared.
#include <cstdio>
#include <memory>
#include <set>
#include "fuentes.h"
#include "taller.h"
#include "textos.h"
#include "zapakc_interno.h"

static std::time_t fecha_mas_antigua(const std::string& ruta)
{
    int codigo = 0;
    zip_t* za = abre_zip(ruta, ZIP_RDONLY, codigo);
    std::time_t r = 0;
    if (!za)
        return r;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(za, i, 0, &st) == 0 && (r == 0 || st.mtime < r))
            r = st.mtime;
    }
    zip_discard(za);
    return r;
}

static void pon_fecha(const std::string& ruta, std::time_t t)
{
    HANDLE h = CreateFileA(ruta.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return;
    const FILETIME ft = a_filetime(t);
    SetFileTime(h, nullptr, nullptr, &ft);
    CloseHandle(h);
}

/// True when the file is no longer as it was found: another size or time of last write, or gone.
static bool cambio_desde_hallado(const hallado& h, const std::wstring& ruta)
{
    WIN32_FILE_ATTRIBUTE_DATA d;
    if (!GetFileAttributesExW(ruta.c_str(), GetFileExInfoStandard, &d))
        return true;
    const zip_uint64_t tamano = tamano_archivo(d.nFileSizeHigh, d.nFileSizeLow);
    return tamano != h.tamano || a_time_t(d.ftLastWriteTime) != h.fecha;
}

int agrega(orden_zapakc& o)
{
    const std::string archivo = ruta_zip(o.archivo);
    std::vector<std::string> nombres, excluye;
    int codigo = expande_nombres(o, nombres, excluye);
    if (codigo)
        return codigo;
    if (!o.temporal.empty() && !existe_directorio(o.temporal)) {
        escribe(txt::DIR_TEMPORAL, o.temporal.c_str());
        return SALIDA_PALABRA_MALA;
    }

    busqueda b = {o, excluye, ruta_completa(archivo), {}, 0};
    for (const std::string& n : nombres) {
        const size_t antes = b.hallados.size();
        busca(b, n);
        if (b.hallados.size() == antes)
            escribe(txt::NO_ENCONTRADO, n.c_str());
    }
    if (b.hallados.empty() && !o.comentario_archivo) {
        escribe(txt::NADA_COINCIDE);
        return b.codigo ? b.codigo : SALIDA_NADA_COINCIDE;
    }
    if ((codigo = pide_clave(o, true)))
        return codigo;

    const bool existia = existe_archivo(archivo);
    WIN32_FILE_ATTRIBUTE_DATA antes = {};
    if (existia)
        GetFileAttributesExA(archivo.c_str(), GetFileExInfoStandard, &antes);
    zip_t* za = abre_zip(archivo, ZIP_CREATE, codigo, o.temporal);
    if (!za)
        return codigo;

    std::unique_ptr<taller, void (*)(taller*)> obrero(abre_taller(), cierra_taller);
    std::vector<const hallado*> escritos;
    std::set<std::string> tomados;
    for (const hallado& h : b.hallados) {
        const std::string miembro = a_utf8(h.miembro);
        if (!tomados.insert(pliega_nombre(h.miembro)).second) {
            escribe(txt::REPETIDO, h.miembro.c_str(), h.ruta.c_str());
            continue;
        }
        const zip_int64_t previo = zip_name_locate(za, miembro.c_str(), ZIP_FL_NOCASE);
        if (previo >= 0 && (o.agrega == modo_agrega::ACTUALIZA || o.agrega == modo_agrega::REFRESCA)) {
            zip_stat_t st;
            // DOS times keep even seconds: a file is newer only past that rounding.
            if (zip_stat_index(za, previo, 0, &st) == 0 && h.fecha <= st.mtime + 1)
                continue;
        }
        if (previo < 0 && o.agrega == modo_agrega::REFRESCA)
            continue;
        // Deflated ahead by the workers (who store what deflating does not make smaller) unless
        // -STORE or too large to hold in memory: libzip deflates those itself. A directory member
        // has no data and is stored.
        const bool guarda = h.carpeta || o.metodo == 0;
        const bool adelanta = !guarda && h.tamano <= LIMITE_ADELANTO;
        // Each file is announced once libzip has taken its data; a directory, which has none, now.
        const char* aviso = previo >= 0 ? txt::REEMPLAZANDO : txt::AGREGANDO;
        if (h.carpeta)
            escribe(aviso, h.miembro.c_str());
        zip_source_t* s = h.carpeta ? zip_source_buffer(za, nullptr, 0, 0)
                        : adelanta  ? fuente_adelantada(za, obrero.get(), encarga(obrero.get(), h.ruta, h.fecha, o.nivel),
                                                        aviso, h.miembro)
                                    : fuente_archivo_leido(za, h.ruta, h.fecha, h.tamano, aviso, h.miembro);
        zip_int64_t i = -1;
        if (s) {
            if (previo >= 0)
                i = zip_file_replace(za, previo, s, 0) == 0 ? previo : -1;
            else
                i = zip_file_add(za, miembro.c_str(), s, ZIP_FL_ENC_UTF_8);
            if (i < 0)
                zip_source_free(s);
        }
        if (i < 0) {
            escribe(txt::ARCHIVO_ILEGIBLE, h.ruta.c_str());
            zip_discard(za);
            return SALIDA_ARCHIVO_MALO;
        }
        zip_file_set_mtime(za, i, h.fecha, 0);
        if (!adelanta)
            zip_set_file_compression(za, i, guarda ? ZIP_CM_STORE : ZIP_CM_DEFLATE, o.nivel);
        if (o.cifra && !h.carpeta)
            zip_file_set_encryption(za, i, ZIP_EM_TRAD_PKWARE, o.clave.c_str());
        zip_file_set_external_attributes(za, i, 0, ZIP_OPSYS_DOS, ((h.atributos & ATR_MIEMBRO) & ~o.mascara) |
                                                                      (h.carpeta ? FILE_ATTRIBUTE_DIRECTORY : 0));
        if (o.comenta == comentarios::TODOS || (o.comenta == comentarios::NUEVOS && previo < 0) ||
            (o.comenta == comentarios::ACTUALIZADOS && previo >= 0)) {
            const std::string c = a_utf8(lee_linea(std::string(txt::PIDE_COMENTARIO).replace(
                std::string(txt::PIDE_COMENTARIO).find("%s"), 2, h.miembro).c_str()));
            zip_file_set_comment(za, i, c.c_str(), static_cast<zip_uint16_t>(c.size()), ZIP_FL_ENC_UTF_8);
        }
        escritos.push_back(&h);
    }
    if (o.comentario_archivo) {
        const std::string c = a_utf8(lee_linea(txt::PIDE_COMENTARIO_ZIP));
        zip_set_archive_comment(za, c.c_str(), static_cast<zip_uint16_t>(c.size()));
    } else if (escritos.empty()) {
        zip_discard(za);
        escribe(txt::AL_DIA, archivo.c_str());
        return b.codigo;
    }

    arranca_taller(obrero.get());
    if (zip_close(za) != 0) {
        const int e = zip_error_code_zip(zip_get_error(za));
        escribe(txt::NO_ESCRIBE, archivo.c_str(), zip_strerror(za));
        zip_discard(za);
        return e == ZIP_ER_OPEN || e == ZIP_ER_READ ? SALIDA_ARCHIVO_MALO : SALIDA_ESCRITURA;
    }
    if (o.fecha == fecha_zip::CONSERVA && existia)
        pon_fecha(archivo, a_time_t(antes.ftLastWriteTime));
    else if (o.fecha == fecha_zip::ANTIGUA)
        pon_fecha(archivo, fecha_mas_antigua(archivo));

    const bool incremental = o.agrega == modo_agrega::INCREMENTAL || o.agrega == modo_agrega::LIMPIA_ARCHIVO;
    for (const hallado* h : escritos) {
        if (h->carpeta)   // directories stay where they are
            continue;
        const std::wstring ruta = ruta_ancha(h->ruta);   // past MAX_PATH too, as when found
        // A file that changed since it was found (a log being written) holds more than its
        // member: it is neither deleted nor marked as saved, so nothing of it is lost.
        if ((o.mueve || incremental) && cambio_desde_hallado(*h, ruta)) {
            if (o.mueve)
                escribe(txt::CAMBIO_NO_MUEVE, h->ruta.c_str());
            continue;
        }
        if (o.mueve) {
            SetFileAttributesW(ruta.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (!DeleteFileW(ruta.c_str()))
                escribe(txt::NO_MUEVE, h->ruta.c_str());
        } else if (incremental) {
            SetFileAttributesW(ruta.c_str(), (h->atributos & ~FILE_ATTRIBUTE_ARCHIVE) | FILE_ATTRIBUTE_NORMAL);
        }
    }
    return b.codigo;
}
