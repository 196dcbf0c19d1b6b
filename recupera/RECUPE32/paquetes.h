// recupera: the archive packages: their names, the list files the archiver reads, the
// diagnostics listings, the archive password, the closing of the point-of-sale program, and the
// five package kinds of the menu.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>
#include "corre.h"
#include "menu.h"
#include "qvdb.h"

/// Today's package name: the station name's first two characters, then yymmdd.
std::string nombre_paquete();

/// "zip\\<package name>.<ext>." (the trailing dot is part of the name the archiver gets).
std::string archivo_paquete(const char* ext);

/// The list files, written in text mode into the current directory (one pattern per line).
/// A file that cannot be created is skipped.
void escribe_include_lst();
void escribe_exclude_lst();
void escribe_includel_lst();

/// Writes the diagnostics listings "extrep.rpt" (Windows 3.95 or later) and "qv.dir".
void lista_diagnostico();

/// True when the last line of "version.txt" that names Windows shows version 3.95 or later.
bool windows_95_o_mayor();

/// Total size in bytes of the files under `directorio` (each printed with its full name).
long long tamano_arbol(const char* directorio);

/// Journals the archiver command line to "zapak.log" without its password and runs all of it.
int zip_anotado(orden_fija linea);
int zip_anotado(const linea_cmd& linea);

/// The copy "QV100.LOG" of the maker's journal (its alternate stream when the file is empty).
void copia_diario_qv();

/// The switches' packages for the store's batch files: /Z the log archive "LOGS.ZIP" (the
/// maker's journal and the diagnostics, under password), /P the data archive "dats.zip". Each is
/// built under a working name and replaces the package only once complete and proven
/// (prueba_paquete.h), one package at a time per installation. True when the package is there,
/// new; otherwise a console line says why and the previous package is as it was (a working
/// archive that failed its proof stays under its working name, for inspection).
bool opcion_z();
bool opcion_p();

/// Adds the package's own listing "manifest.txt" to it, under the password `clave`; warns when either step
/// failed.
void agrega_manifiesto(const std::string& paquete, const char* clave);

/// Closes the point-of-sale program QVCORE when it runs, after asking; true when the work may go
/// on. Remembered for the run: the menu loop starts it again on leaving.
bool cierra_qvcore();

/// The start of a job on live data: cierra_qvcore, then the installation as the current
/// directory. False when the user kept QVCORE open: the job ends without a journal line.
bool con_qvcore_cerrado(fin_comando& fin);

/// Deletes the snapshot of the database `nombre` (stem.REC).
void borra_rec(const char* nombre);

/// The snapshots of a job (respalda_rec of each base, in order) for as long as the record lives:
/// those made are deleted (borra_rec, in the reverse order) by borra or, at the latest, on the way
/// out, whatever ends the job, so that no copy of live data stays in the installation.
struct instantaneas {
    std::vector<const char*> hechas;
    explicit instantaneas(std::initializer_list<const char*> bases)
    {
        for (const char* base : bases) {
            hechas.push_back(base);   // a half-made copy is deleted too
            respalda_rec(base);
        }
    }
    void borra()
    {
        for (auto b = hechas.rbegin(); b != hechas.rend(); ++b)
            borra_rec(*b);
        hechas.clear();
    }
    ~instantaneas() { borra(); }
    instantaneas(const instantaneas&) = delete;
    instantaneas& operator=(const instantaneas&) = delete;
};
