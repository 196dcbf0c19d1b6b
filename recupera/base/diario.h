// recupera: the operations journal "recupera.log" and the pause after a journaled command.
#pragma once
#include <string>

/// The journal line for `texto` at the packed date (`fecha`: day bits 0-7, month 8-15, year
/// 16-31) and time (`hora`: minute bits 0-7, hour 8-15): "dd/mm/yy hh:mm texto\n".
std::string linea_recupera(int fecha, int hora, const char* texto);

/// Writes one journal entry: appended to "recupera.log" of the installation directory (or of the
/// current directory when that cannot be opened), the file left read-only, and the text handed
/// to the maker's journal. With `con_pausa`, waits for a key afterwards. Without configuration
/// nothing is written and there is no pause.
void anota_recupera(const char* texto, bool con_pausa);
