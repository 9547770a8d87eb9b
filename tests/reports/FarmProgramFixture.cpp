/*
 * Builds a small payroll and drives the real pay-sheet screen over it. The constructor fills the
 * tables, points the pay-sheet hook at the real screen and installs the program's commands. A
 * visit then registers a handler for the form and clicks the main window's button; the handler
 * does the caller's work and clicks the form's own button to leave. Records are altered with
 * setPaySheet before that click, while the tables are emptied during the visit. The destructor
 * puts the hooks back.
 */
#include "FarmProgramFixture.h"

#include "StartUp.h"

#include "paysheet/forms/Bstate.h"
#include "shell/forms/Main.h"

#include "platform/db/Table.h"
#include "platform/ui/testing/TestSeam.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

namespace reports::testing {

namespace {

// A null tariff or an empty group means the field is left out of the row altogether, not written
// as an empty value.
struct Worker
{
    int number;
    const char *name; // UTF-8
    const char *group;
    QVariant tariff;
    const char *paid;
};

} // namespace

// The screen hooks are global, so savedForms_ copies them before the body replaces one.
FarmPayroll::FarmPayroll() : f({.name = QStringLiteral("PLAAS")}), savedForms_(shell::payrollScreenForms)
{
    {
        const struct
        {
            int number;
            QDate begin, end;
            const char *posted;
        } periods[] = {{1, {2023, 3, 1}, {2023, 3, 31}, "JA"},
                       {2, {2023, 4, 1}, {2023, 4, 30}, "NEE"},
                       {3, {2023, 5, 1}, {2023, 5, 31}, "ja"}};
        for (const auto &p : periods)
            f.addRow(QStringLiteral("PERIODES.DB"),
                     {{QStringLiteral("Periodenr"), p.number},
                      {QStringLiteral("Begindatum"), p.begin},
                      {QStringLiteral("Einddatum"), p.end},
                      {QStringLiteral("Opdateer"), QString::fromLatin1(p.posted)}});
        const Worker workers[] = {{101, "Botha J", "Span A", 45.5, "Betaal"},
                                  {102, "M\u00fcller K", "Span B", 100.0, "Betaal"},
                                  {103, "Smit, P", "", QVariant(), "Betaal"},
                                  {104, "Naidoo R", "Span A", 30.0, "Betaal nie"}};
        for (const Worker &w : workers) {
            QList<std::pair<QString, QVariant>> row{{QStringLiteral("Nommer"), w.number},
                                                    {QStringLiteral("Naam"), QString::fromUtf8(w.name)},
                                                    {QStringLiteral("Betaal"), QString::fromLatin1(w.paid)}};
            if (*w.group)
                row << std::pair{QStringLiteral("Werkspan"), QVariant(QString::fromLatin1(w.group))};
            if (!w.tariff.isNull())
                row << std::pair{QStringLiteral("Tarief1"), w.tariff};
            f.addRow(QStringLiteral("BSTAAT.DB"), row);
            f.addEmployee(w.number, QString::fromUtf8(w.name));
        }
        for (const char *group : {"Span B", "O'Brien", "Span A"})
            f.addRow(QStringLiteral("WSPAN.DB"), {{QStringLiteral("Werkspan"), QString::fromLatin1(group)}});
        f.setCompany({{QStringLiteral("Periode"), 1}});
    }
    shell::payrollScreenForms.paySheet = [](QWidget *parent, const QString &name) {
        paysheet::showPaySheet(parent, name);
    };
    installFarmProgram();
}

FarmPayroll::~FarmPayroll()
{
    shell::payrollScreenForms = savedForms_;
}

QStringList FarmPayroll::onPaySheet(const std::function<void(TFormbstaat &)> &during)
{
    QStringList lines;
    f.ui.onForm(QStringLiteral("TFormbstaat"), [&](QDialog &dialog) {
        auto &screen = static_cast<TFormbstaat &>(dialog);
        // Drops what opening the screen wrote. The lines are taken before the closing click, so
        // the result holds only what `during` caused.
        f.ui.clearTranscript();
        during(screen);
        lines = f.ui.lines();
        platform::ui::click(screen, QStringLiteral("BitBtn1"));
    });
    // The handler runs inside this click, so it may fill a local by reference, and `lines` is
    // complete at the return.
    EXPECT_TRUE(platform::ui::click(*f.open.main, QStringLiteral("LoneButton")));
    return lines;
}

QStringList FarmPayroll::runExport(platform::ui::Answer answer,
                                   const std::function<void(TFormbstaat &)> &after)
{
    return onPaySheet([&](TFormbstaat &screen) {
        // The answer must be in place first, because the question comes up while the menu item
        // runs.
        f.ui.answer(answer);
        EXPECT_TRUE(screen.runMenuItem(QStringLiteral("KorvelBoer1")));
        if (after)
            after(screen);
    });
}

void FarmPayroll::setPaySheet(int employee, const QList<std::pair<QString, QVariant>> &values)
{
    platform::db::Table t(folder(), QStringLiteral("BSTAAT.DB"));
    t.open();
    // ASSERT leaves this function at once, so a number without a record writes nothing, but the
    // calling test carries on.
    ASSERT_TRUE(t.locate({QStringLiteral("Nommer")}, {employee}));
    t.edit();
    for (const auto &[field, value] : values)
        t.fieldByName(field).setValue(value);
    t.post();
}

void FarmPayroll::empty(platform::db::Table &shared) const
{
    platform::db::Table own(folder(), shared.tableName());
    own.open();
    // Each delete removes the current record, so the loop returns to the first one instead of
    // stepping on, and ends when none is left.
    for (own.first(); !own.eof(); own.first())
        own.deleteRecord();
    shared.refresh();
}

QString FarmPayroll::path(const QString &name) const
{
    return QDir(folder()).filePath(name);
}

QByteArray FarmPayroll::bytes(const QString &name) const
{
    QFile file(path(name));
    // The marker text lets a test tell a file that cannot be opened from one that is there but
    // empty.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("(no file)");
    return file.readAll();
}

QStringList exportedAll()
{
    return {QStringLiteral("confirmation: Are you sure you want to export files for Korvel Boer? -> OK"),
            QStringLiteral("message: Exported Periods.kb2"), QStringLiteral("message: Exported Workers.kb2"),
            QStringLiteral("message: Exported Workgroups.kb2"), QStringLiteral("message: Done")};
}

} // namespace reports::testing
