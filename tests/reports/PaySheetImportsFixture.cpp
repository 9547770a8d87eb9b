/*
 * Seeds a payroll whose pay-sheet values are known, drives the real pay-sheet screen through
 * scripted dialogs and compares the stored BSTAAT.DB before and after an import. Construction
 * fills the tables, hooks the screen in and opens it once; after that run() scripts one opening at
 * a time, and runFile(), runWhileHeld() and expectImport() build on it. A test reads paySheet()
 * before and after a run, reduces the two to their differences with changes() and hands these to
 * expectChanges(). The path kept in `chosen` links file(), which sets it, to shown(), which
 * expects it in the transcript.
 */
#include "PaySheetImportsFixture.h"

#include "StartUp.h"

#include "paysheet/forms/Bstate.h"
#include "shell/forms/Main.h"

#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/ui/testing/TestSeam.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>

#include <cmath>
#include <string_view>

using platform::db::Table;

namespace reports::testing {

namespace {

QString numbered(const char *prefix, int i)
{
    return QString::fromLatin1(prefix) + QString::number(i);
}

} // namespace

// savedForms_ copies the global screen hooks before the body replaces one of them, so the
// destructor has the earlier state to put back.
PaySheetImports::PaySheetImports(const QString &payroll, int period)
    : f({.name = payroll}), savedForms_(shell::payrollScreenForms)
{
    for (int employee : kEmployees) {
        QList<std::pair<QString, QVariant>> sheet{
            {QStringLiteral("Nommer"), employee},
            {QStringLiteral("Naam"), QStringLiteral("Werker %1").arg(employee)},
            {QStringLiteral("Betaal"), QStringLiteral("Betaal")}};
        // The four kinds of column hold different non-zero values, so a column that an import
        // clears, or fills from the wrong kind, shows up as a change.
        for (int i = 1; i <= 10; ++i)
            sheet << std::pair{numbered("Hoev", i), QVariant(99.0)}
                  << std::pair{numbered("Tarief", i), QVariant(9.0)}
                  << std::pair{numbered("Bedrag", i), QVariant(100.0)}
                  << std::pair{numbered("Bal", i), QVariant(1000.0)};
        f.addRow(QStringLiteral("BSTAAT.DB"), sheet);
        f.addEmployee(employee, QStringLiteral("Werker %1").arg(employee));
    }
    // Periods are calendar months counted from March 2024, each ending the day before the next
    // begins: period 7 runs from 1 to 30 September 2024.
    for (int n = 1; n <= period; ++n)
        f.addPeriod(n, QDate(2024, 3, 1).addMonths(n - 1), QDate(2024, 3, 1).addMonths(n).addDays(-1));
    f.setCompany({{QStringLiteral("Periode"), period}});
    shell::payrollScreenForms.paySheet = [](QWidget *parent, const QString &name) {
        paysheet::showPaySheet(parent, name);
    };
    installPaySheetImports();
    // Registered before the click below, because this handler is what closes the screen again.
    f.ui.onForm(QStringLiteral("TFormbstaat"),
                [](QDialog &screen) { platform::ui::click(screen, QStringLiteral("BitBtn1")); });
    EXPECT_TRUE(platform::ui::click(*f.open.main, QStringLiteral("LoneButton")));
    f.ui.clearTranscript();
}

// The hooks are global to the process; left as they are, later tests would go on using this
// fixture's hook.
PaySheetImports::~PaySheetImports()
{
    shell::payrollScreenForms = savedForms_;
}

bool asksFirst(const char *item)
{
    // The view makes the comparisons go by text; comparing the bare pointers would compare
    // addresses. Any name other than these two counts as asking.
    const std::string_view name(item);
    return name != "SpecialImport1" && name != "ImportFromFile1";
}

QString PaySheetImports::file(const QByteArray &bytes, const QString &name)
{
    // The counter gives each call a new folder, 1, 2 and so on, so two files of the same name
    // never overwrite each other and the name the program sees stays as asked.
    const QString folder = QDir(files_.path()).filePath(QString::number(++written_));
    QDir().mkpath(folder);
    chosen = QDir(folder).filePath(name);
    testsupport::writeFile(chosen, bytes);
    return chosen;
}

// The work happens in the form handler, while the click on LoneButton has the screen open. The
// handler writes to locals by reference, so it must have run by the time that click returns. `ran`
// stays false both when the screen never opened and when the item did not run.
QStringList PaySheetImports::run(const char *item, std::optional<QString> path,
                                 std::optional<platform::ui::Answer> answer, const During &before,
                                 const During &after)
{
    QStringList lines;
    bool ran = false;
    f.ui.onForm(QStringLiteral("TFormbstaat"), [&](QDialog &dialog) {
        auto &screen = static_cast<TFormbstaat &>(dialog);
        if (before)
            before(screen);
        // Cleared after `before`, so that neither the opening nor `before` adds lines to the
        // result. The answers are scripted ahead of the item because its dialogs come up while it
        // runs.
        f.ui.clearTranscript();
        if (answer)
            f.ui.answer(*answer);
        if (path && path->isEmpty())
            f.ui.cancelPath();
        else if (path)
            f.ui.choosePath(*path);
        ran = screen.runMenuItem(QString::fromLatin1(item));
        // Taken before `after` and the closing click, which may add lines of their own.
        lines = f.ui.lines();
        if (after)
            after(screen);
        platform::ui::click(screen, QStringLiteral("BitBtn1"));
    });
    EXPECT_TRUE(platform::ui::click(*f.open.main, QStringLiteral("LoneButton")));
    EXPECT_TRUE(ran) << item;
    return lines;
}

QStringList PaySheetImports::runFile(const char *item, const QByteArray &bytes)
{
    return run(item, file(bytes), asksFirst(item) ? std::optional(platform::ui::Answer::Yes) : std::nullopt);
}

QStringList PaySheetImports::runWhileHeld(const char *item, const QString &path,
                                          std::optional<platform::ui::Answer> answer)
{
    // The lock wait is one setting for the whole class, not for a table, so it is saved here and
    // put back after the run.
    const int savedWait = platform::db::Database::lockWait();
    platform::db::Database::setLockWait(200);
    QProcess holder;
    const QStringList lines = run(
        item, path, answer,
        [&](TFormbstaat &) {
            holder.start(QDir(testsupport::binDir()).filePath(QStringLiteral("platform_db_worker")),
                         {QStringLiteral("hold"), f.open.folder(), QStringLiteral("BSTAAT.DB"),
                          QStringLiteral("1500")});
            // The item may only start once the worker has reported "ready"; earlier, it could run
            // before the table is held and the test would show nothing.
            ASSERT_TRUE(holder.waitForReadyRead(10000));
            ASSERT_EQ(holder.readLine().trimmed(), QByteArray("ready"));
        },
        [&](TFormbstaat &) {
            // This workstation's reads end when its event loop runs, as an idle screen's do.
            QDeadlineTimer deadline(10000);
            // Both halves are needed: processEvents() runs this process's own pending work, which
            // a single long wait would hold up, and the wait of up to 20 ms keeps the loop from
            // spinning. The deadline ends it after 10 seconds, and the state check below then
            // fails.
            while (holder.state() != QProcess::NotRunning && !deadline.hasExpired()) {
                QCoreApplication::processEvents();
                holder.waitForFinished(20);
            }
        });
    platform::db::Database::setLockWait(savedWait);
    EXPECT_EQ(holder.state(), QProcess::NotRunning);
    EXPECT_EQ(holder.exitCode(), 0) << holder.readAllStandardError().toStdString();
    return lines;
}

// Records are keyed by their Nommer value, so two records with the same number would fold into
// one, the later values winning.
std::map<int, PaySheetImports::Record> PaySheetImports::paySheet() const
{
    Table t(f.open.folder(), QStringLiteral("BSTAAT.DB"));
    t.open();
    std::map<int, Record> records;
    for (t.first(); !t.eof(); t.next()) {
        Record &r = records[t.fieldByName(QStringLiteral("Nommer")).asInteger()];
        for (int i = 0; i < t.fieldCount(); ++i)
            r[t.field(i).name()] = t.field(i).value();
    }
    return records;
}

// Uses `chosen`, so call it after the run's file() and before another file is written.
QStringList PaySheetImports::shown(const QStringList &then, bool asked) const
{
    QStringList lines;
    if (asked)
        lines << QStringLiteral("warning: Import clock data to Korvel Lone - are you sure? -> Yes");
    lines << QStringLiteral("open file  -> ") + chosen;
    return lines + then;
}

// Goes by the records of `after`: an employee new there gives all its fields, one found only in
// `before` gives none. If Hoev1 of 104 goes from 99 to 8.5, the result is {104, Hoev1} -> 8.5.
Changes changes(const std::map<int, PaySheetImports::Record> &before,
                const std::map<int, PaySheetImports::Record> &after)
{
    Changes changed;
    for (const auto &[employee, record] : after) {
        const auto was = before.find(employee);
        for (const auto &[field, value] : record) {
            if (was == before.end() || was->second.at(field) != value)
                changed[{employee, field}] = value;
        }
    }
    return changed;
}

Changes changed(std::initializer_list<Set> sets)
{
    Changes all;
    for (const Set &s : sets)
        all[{s.employee, QString::fromLatin1(s.field)}] = s.value;
    return all;
}

void expectChanges(const Changes &actual, const Changes &expected)
{
    const auto describe = [](const Changes &all) {
        QStringList text;
        for (const auto &[at, value] : all)
            text << QStringLiteral("%1 %2 = %3").arg(at.first).arg(at.second, value.toString());
        return text.join(QStringLiteral(", ")).toStdString();
    };
    // Both maps are sorted by key, so with equal sizes their entries must pair up one by one. The
    // size check also keeps `e` from running past its end.
    bool same = actual.size() == expected.size();
    for (auto a = actual.begin(), e = expected.begin(); same && a != actual.end(); ++a, ++e) {
        same = a->first == e->first;
        // The expected value's type picks the comparison: a double allows a difference below 1e-8,
        // anything else is compared as text. Write 40.0 and not 40 in a case to get the tolerance.
        if (same && e->second.typeId() == QMetaType::Double)
            same = a->second.canConvert<double>() &&
                   std::abs(a->second.toDouble() - e->second.toDouble()) < 1e-8;
        else if (same)
            same = a->second.toString() == e->second.toString();
    }
    EXPECT_TRUE(same) << "changed: " << describe(actual) << "\nexpected: " << describe(expected);
}

void expectImport(PaySheetImports &p, const char *item, const FileCase &c)
{
    // The records are read before the run, so the comparison holds only what this import wrote.
    const auto before = p.paySheet();
    const QStringList lines = p.runFile(item, QByteArray::fromStdString(c.file));
    expectChanges(changes(before, p.paySheet()), c.expected);
    EXPECT_EQ(lines, p.shown(c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{},
                             asksFirst(item)));
    EXPECT_EQ(p.f.ui.problems(), QStringList{});
}

} // namespace reports::testing
