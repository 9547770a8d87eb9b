#pragma once

// The pay sheet of the import tests, reached as a run reaches it: the main window's "&Wage Run +
// Dismissals" opens the real pay-sheet screen, whose "Import" items run the commands the program
// installs. Employees 1, 12, 104 and 105 have every quantity 99, every tariff 9.00, every
// deduction amount 100.00 and every balance 1000.00; the screen has been opened once, so what its
// opening writes is in the records before a test begins.

#include "ReportsFixture.h"

#include "platform/ui/Seam.h"

#include "support/QtPrint.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>

class TFormbstaat;

namespace reports::testing {

class PaySheetImports
{
public:
    // The payroll of that name, its company record on that current period.
    explicit PaySheetImports(const QString &payroll = QStringLiteral("LONE2024"), int period = 1);
    ~PaySheetImports();
    PaySheetImports(const PaySheetImports &) = delete;
    PaySheetImports &operator=(const PaySheetImports &) = delete;

    static inline const int kEmployees[] = {1, 12, 104, 105};

    // A file of the bytes given, in a folder of its own; its path.
    QString file(const QByteArray &bytes, const QString &name = QStringLiteral("import.txt"));

    // Opens the pay sheet, runs `before` in it, runs the menu item, runs `after` and closes the
    // screen. The question is answered `answer` (nullopt: no question is scripted); the file
    // dialog chooses `path` (empty: it is cancelled; nullopt: no dialog is scripted). Gives the
    // transcript from the item on.
    using During = std::function<void(TFormbstaat &)>;
    QStringList run(const char *item, std::optional<QString> path,
                    std::optional<platform::ui::Answer> answer = platform::ui::Answer::Yes,
                    const During &before = {}, const During &after = {});
    // The same with a file of these bytes; the question is answered when the item asks one.
    QStringList runFile(const char *item, const QByteArray &bytes);

    // run() while another workstation holds BSTAAT.DB, under a short lock wait; that workstation
    // lets go once the item has run.
    QStringList runWhileHeld(const char *item, const QString &path,
                             std::optional<platform::ui::Answer> answer);

    // The stored fields of every pay-sheet record by employee, read through a table object of its
    // own.
    using Record = std::map<QString, QVariant>;
    std::map<int, Record> paySheet() const;

    // The lines a run with the file shows: the question (unless asked is false), the file dialog,
    // then `then`.
    QStringList shown(const QStringList &then, bool asked = true) const;

    ReportsFixture f;
    QString chosen; // the last file written

private:
    QTemporaryDir files_;
    int written_ = 0;
    shell::PayrollScreenForms savedForms_;
};

// Whether the menu item asks its question before the file dialog: the earnings and deductions
// imports do, the special and piece-work imports do not.
bool asksFirst(const char *item);

// Fields of `after` that differ from `before`, by employee: {employee, field} -> value after.
using Changes = std::map<std::pair<int, QString>, QVariant>;
Changes changes(const std::map<int, PaySheetImports::Record> &before,
                const std::map<int, PaySheetImports::Record> &after);

// Changes written as a table: {{104, "Hoev1", 8.5}, ...}.
struct Set
{
    int employee;
    const char *field;
    QVariant value;
};
Changes changed(std::initializer_list<Set> sets);

// Expects exactly the changes given, numbers to a millionth of a cent.
void expectChanges(const Changes &actual, const Changes &expected);

// A file and what its import does: the changes, and the message shown after the file dialog
// (nullptr: none).
struct FileCase
{
    const char *name;
    std::string file;
    Changes expected;
    const char *message;
};
inline const char *const kTransferred = "message: Successfully transferred";

// Runs the file through the menu item and expects what the case says, with the script used up.
void expectImport(PaySheetImports &p, const char *item, const FileCase &c);

// The test fixtures: a table of files, and tests of their own.
class ImportFile : public ::testing::TestWithParam<FileCase>
{
protected:
    PaySheetImports p;
};

class ImportTest : public ::testing::Test
{
protected:
    PaySheetImports p;
};

} // namespace reports::testing
