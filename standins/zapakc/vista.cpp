// zapakc (stand-in): viewing an archive (-VIEW, =BRIEF, =DETAILS; -SORT=, -MORE). One line per
// chosen member with its sizes, method, ratio and local date; the details add the CRC, the DOS
// attributes and the member's comment; totals at the end except in the brief view.
#include "textos.h"
#include "zapakc_interno.h"

/// The local time `t` with the strftime `formato`, or `sin_fecha` when it cannot be converted.
static std::string tiempo_texto(std::time_t t, const char* formato, const char* sin_fecha)
{
    // Room for the formats used here, of which the longest gives 10 characters and the ending
    // zero. When a text does not fit, strftime leaves the buffer undefined, so a longer format may
    // need more.
    char b[32];
    const std::tm* l = localtime(&t);
    if (!l)
        return sin_fecha;
    strftime(b, sizeof b, formato, l);
    return b;
}

static std::string metodo_texto(zip_uint16_t m)
{
    switch (m) {
    case ZIP_CM_STORE:   return txt::METODO_GUARDADO;
    case ZIP_CM_DEFLATE: return txt::METODO_DEFLATE;
    default:             return std::to_string(m);
    }
}

int vista(orden_zapakc& o)
{
    const std::string archivo = ruta_zip(o.archivo);
    std::vector<std::string> nombres, excluye;
    int codigo = expande_nombres(o, nombres, excluye);
    if (codigo)
        return codigo;
    // Opened read-only, and closed with zip_discard at both returns below, since there is nothing
    // to write back.
    zip_t* za = abre_zip(archivo, ZIP_RDONLY, codigo);
    if (!za)
        return codigo;
    const auto elegidas = filas(za, o, nombres, excluye);
    pagina_salida(o.pagina);
    // An archive without members is no error when no names were given: it goes on to the normal
    // output, with zero totals.
    if (elegidas.empty() && !nombres.empty()) {
        zip_discard(za);
        escribe(txt::NADA_COINCIDE);
        return SALIDA_NADA_COINCIDE;
    }
    const bool breve = o.vista == "BRIEF";
    if (!breve)
        escribe(txt::VISTA_CABECERA, archivo.c_str());
    unsigned long long total = 0, comprimido = 0;
    for (const fila& f : elegidas) {
        const std::string fecha = tiempo_texto(f.st.mtime, "%d/%m/%Y", "00/00/0000"),
                          hora = tiempo_texto(f.st.mtime, "%H:%M", "00:00");
        total += f.st.size;
        comprimido += f.st.comp_size;
        if (breve) {
            escribe(txt::BREVE_LINEA, static_cast<unsigned long long>(f.st.size), fecha.c_str(), hora.c_str(),
                    f.nombre.c_str());
            continue;
        }
        escribe(txt::VISTA_LINEA, static_cast<unsigned long long>(f.st.size), metodo_texto(f.st.comp_method).c_str(),
                static_cast<unsigned long long>(f.st.comp_size), razon(f), fecha.c_str(), hora.c_str(),
                f.st.encryption_method != ZIP_EM_NONE ? txt::CIFRADO_SI : txt::CIFRADO_NO, f.nombre.c_str());
        if (o.vista == "DETAILS") {
            std::string atr;
            // The low attribute bits are read as DOS ones only for members made on DOS or NTFS;
            // from other systems they need not mean that. A value of 0x21 gives "R--A".
            if (f.sistema == ZIP_OPSYS_DOS || f.sistema == ZIP_OPSYS_WINDOWS_NTFS) {
                atr += f.atributos & ATR_SOLO_LECTURA ? 'R' : '-';
                atr += f.atributos & ATR_OCULTO ? 'H' : '-';
                atr += f.atributos & ATR_SISTEMA ? 'S' : '-';
                atr += f.atributos & ATR_ARCHIVO ? 'A' : '-';
            } else {
                atr = "----";
            }
            zip_uint32_t largo = 0;
            // The text belongs to the archive and comes with a length, with no ending zero to rely
            // on, so it is copied by `largo` while `za` is still open.
            const char* c = zip_file_get_comment(za, f.indice, &largo, ZIP_FL_ENC_GUESS);
            const std::string comentario = c && largo ? txt::DETALLE_COMENTARIO + a_ansi(std::string(c, largo)) : "";
            escribe(txt::DETALLE_LINEA, f.st.crc, atr.c_str(), comentario.c_str());
        }
    }
    if (!breve) {
        // With 1000 bytes packed into 333, 33300 / 1000 is cut to 33 and the saving shows as 67. A
        // total of 0, from no members or only empty ones, would divide by zero.
        const int r = total ? static_cast<int>(100 - comprimido * 100 / total) : 0;
        escribe(txt::VISTA_PIE, total, comprimido, r, static_cast<int>(elegidas.size()));
    }
    zip_discard(za);
    return 0;
}
