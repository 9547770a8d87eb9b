#pragma once

// The evaluation records of the employees: projects per employee (PROJEKTE) and the qualities
// of each project (EIENSKAP), with the lists they are chosen from. No screen of its own: the
// operations that delete or renumber employees create it, position Table1 and work through the
// details that follow it.
//
//   TTabbedevalueerDlg evaluations(payrollFolder); // opens the five tables
//   evaluations.deleteEmployee(12);                 // each project after its qualities

#include "platform/db/Table.h"

#include <QString>
#include <QVariant>

class TTabbedevalueerDlg
{
public:
    using Table = platform::db::Table;

    explicit TTabbedevalueerDlg(const QString &folder);
    ~TTabbedevalueerDlg();
    TTabbedevalueerDlg(const TTabbedevalueerDlg &) = delete;
    TTabbedevalueerDlg &operator=(const TTabbedevalueerDlg &) = delete;

    // Deletes the employee's projects, each after all its qualities, and any quality of the
    // employee left without its project. Returns the rows deleted.
    int deleteEmployee(const QVariant &number);

    Table Table1; // AANSTEL, index Numeries
    Table Table2; // PROJEKTE, detail of Table1 by Persoon = Nommer
    Table Table3; // EIENSKAP, detail of Table2 by Persoon;Projek
    Table Table4; // PROJLYS, index alfabeties
    Table Table5; // EIENSLYS, index alfabeties
};
