// The packed date and time of the maker's getdate and gettime, shared by the shipped programs and
// the stand-ins (header only).
//
// A packed date holds the day in bits 0-7, the month in bits 8-15 and the four-digit year in bits
// 16-31; a packed time the minute in bits 0-7 and the hour in bits 8-15.
#pragma once

struct fecha_hora {
    int dia, mes, anio;   ///< anio with four digits
    int hora, minuto;
};

/// Packs a date: day, month, four-digit year.
constexpr int empaca_fecha(int dia, int mes, int anio) { return dia | (mes << 8) | (anio << 16); }
/// Packs a time of day: hour and minute.
constexpr int empaca_hora(int hora, int minuto) { return minuto | (hora << 8); }

/// Unpacks a packed date and a packed time together.
constexpr fecha_hora desempaca(int fecha, int hora)
{
    return {fecha & 0xFF, (fecha >> 8) & 0xFF, fecha >> 16, (hora >> 8) & 0xFF, hora & 0xFF};
}

static_assert(desempaca(empaca_fecha(31, 12, 2026), empaca_hora(23, 59)).anio == 2026);
static_assert(desempaca(empaca_fecha(31, 12, 2026), empaca_hora(23, 59)).minuto == 59);
