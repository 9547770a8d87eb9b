#pragma once

// A payroll whose pay sheet holds four employees, three periods and three work groups, reached as
// a run reaches it: the main window's "&Wage Run + Dismissals" opens the real pay-sheet screen,
// whose "Korvel Boer" and hidden "Korvel Boer Labour Costing" run the commands the program
// installs.
//
//   periods 1 (2023/03/01-2023/03/31, "JA"), 2 (April, "NEE"), 3 (May, "ja");
//   pay sheet 101 "Botha J" "Span A" 45.5; 102 "Müller K" "Span B" 100; 103 "Smit, P" (no group,
//   no tariff); 104 "Naidoo R" "Span A" 30 "Betaal nie"; groups "Span B", "O'Brien", "Span A".

#include "ReportsFixture.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class TFormbstaat;

namespace platform::db {
class Table;
}

namespace reports::testing {

class FarmPayroll
{
public:
    FarmPayroll();
    ~FarmPayroll();
    FarmPayroll(const FarmPayroll &) = delete;
    FarmPayroll &operator=(const FarmPayroll &) = delete;

    // Opens the pay sheet, runs `during` on it with a clean transcript and closes it again; the
    // transcript as `during` left it.
    QStringList onPaySheet(const std::function<void(TFormbstaat &)> &during);
    // The menu item run on the pay sheet with the question answered `answer`.
    QStringList runExport(platform::ui::Answer answer = platform::ui::Answer::Ok,
                          const std::function<void(TFormbstaat &)> &after = {});

    // Fields of one pay-sheet record, written through a table object of its own before the
    // screen opens.
    void setPaySheet(int employee, const QList<std::pair<QString, QVariant>> &values);

    // Empties the table of the data module's table object through one of its own, and rereads it:
    // the pay sheet opens only with employees and periods, so they go once it is open.
    void empty(platform::db::Table &shared) const;

    QString folder() const { return f.open.folder(); }
    QString path(const QString &name) const;
    QByteArray bytes(const QString &name) const;

    ReportsFixture f;

private:
    shell::PayrollScreenForms savedForms_;
};

// The four boxes of a run whose three files were written.
QStringList exportedAll();

} // namespace reports::testing
