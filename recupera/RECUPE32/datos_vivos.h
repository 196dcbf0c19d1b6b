// recupera: jobs on live data: the point-of-sale program closed first, and consistent snapshots of
// the live databases that are gone again when the job ends.
#pragma once
#include <initializer_list>
#include <vector>
#include "menu.h"
#include "qvdb.h"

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
