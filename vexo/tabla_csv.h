// vexo: one CSV table written through an escritor (tabla_csv.cpp): RFC 4180 quoting, UTF-8 from
// Windows-1252, lines ended by CR LF, every row as wide as the header.
#pragma once
#include <initializer_list>
#include "escritor.h"

/// One CSV table written through an escritor: the header row when it is made, then each row's
/// fields in order. Texts are Windows-1252 and are written as UTF-8, quoted when they need it.
class tabla_csv {
public:
    tabla_csv(escritor& e, std::initializer_list<const char*> columnas);
    void texto(const char* s);
    void entero(long long v);
    /// The number with `decimales` decimals ("%.*f").
    void decimal(double v, int decimales);
    /// A money amount as the views print it.
    void dinero(double v);
    /// The shortest text that reads back as the same number (fields no view prints).
    void breve(double v);
    void vacio();
    void vacios(int n);
    /// The last column, after empty fields for those not given; ends the row.
    void ultimo(const char* s);
    /// Ends the row (empty fields for those not given).
    void fin();

private:
    void separa();
    escritor& e_;
    int columnas_;
    int campos_ = 0;
};
