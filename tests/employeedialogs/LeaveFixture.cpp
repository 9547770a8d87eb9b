/*
 * Fills a payroll with employees, pay sheets and leave rows for the leave file's tests, and reads
 * the outcome back. A test adds its rows, then openLeaveFile opens the data module's tables and
 * puts the pay sheet on one employee. leaveRows and masterTotals read through table objects of
 * their own, so they show posted records and not an edit the data module still holds. reportText
 * turns a previewed report into plain text that a test can search.
 */
#include "LeaveFixture.h"

#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"

#include "platform/report/Render.h"
#include "platform/report/preview/PreviewWindow.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// The order is a contract: addLeave pairs its list of days with these columns by position, and
// leaveRows returns them in the same order.
const char *const kDays[] = {"BV", "OV", "SV", "MV", "ASV"};

} // namespace

// The refresh comes last because the leave rows follow the employee master, which is linked to the
// pay sheet and placed on its employee only inside openPaySheet. A failed ASSERT in there leaves
// that function alone, so the refresh still runs.
void LeaveFileTest::openLeaveFile(int current)
{
    dm->Table34.open();
    dm->Table4.open();
    openPaySheet(current);
    dm->Table34.refresh();
}

void LeaveFileTest::resetPayroll()
{
    // The tables are closed before their files are emptied, and the flag, which is shared state
    // outside the fixture, is cleared so that it agrees with them. The company record is not among
    // the files emptied.
    dm->closeAll();
    data::paySheetState.PaySheetOpen = false;
    for (const char *t : {"AANSTEL.DB", "BSTAAT.DB", "LEAVE.DB", "WSPAN.DB"})
        platform::db::TableFiles::empty(payroll, text(t));
}

void LeaveFileTest::addLeave(int employee, const QDate &begin, const QDate &end, double earned,
                             const QList<double> &days, const QString &reason)
{
    Values v{{text("KlokNr"), employee},
             {text("BDatum"), begin},
             {text("EDatum"), end},
             {text("Inkrement"), earned},
             {text("VerlofRede"), reason}};
    // A short list leaves the later columns unset: {1, 0, 2} writes BV 1, OV 0 and SV 2 and gives
    // MV and ASV no value. The list may hold five entries at most, the length of kDays.
    for (qsizetype i = 0; i < days.size(); ++i)
        v.append({text(kDays[i]), days[i]});
    addRow(text("LEAVE.DB"), v);
}

void LeaveFileTest::addTwoEmployeesWithRows()
{
    for (const int n : {1, 2}) {
        addEmployee(n, QStringLiteral("Werker %1").arg(n));
        addPaySheet(n);
    }
    setCompany({{text("BPerDatum"), QDate(2024, 3, 1)}, {text("EPerDatum"), QDate(2024, 3, 31)}});
    addLeave(1, QDate(2024, 2, 25), QDate(2024, 3, 5), 2.5, {1, 0, 2}, text("Oorvleuel"));
    addLeave(1, QDate(2024, 3, 1), QDate(2024, 3, 15), 1.5, {2, 1}, text("Maart 1"));
    addLeave(1, QDate(2024, 3, 16), QDate(2024, 3, 31), 2.5, {0, 0, 0, 0.5, 0.25}, text("Maart 2"));
}

// Scans the whole file without an index or range and skips other employees, so the rows keep the
// table's own order. An employee without leave gives an empty list.
QList<QVariantList> LeaveFileTest::leaveRows(int employee)
{
    platform::db::Table t(payroll, text("LEAVE.DB"));
    t.open();
    QList<QVariantList> rows;
    for (t.first(); !t.eof(); t.next()) {
        if (t.fieldByName(text("KlokNr")).asInteger() != employee)
            continue;
        QVariantList row{t.fieldByName(text("BDatum")).value(), t.fieldByName(text("EDatum")).value(),
                         t.fieldByName(text("Inkrement")).asFloat()};
        for (const char *f : kDays)
            row << t.fieldByName(text(f)).asFloat();
        row << t.fieldByName(text("VerlofRede")).asString();
        rows << row;
    }
    return rows;
}

QVariantList LeaveFileTest::masterTotals(int employee)
{
    QVariantList totals;
    for (const char *f : {"Verlofopgehoop", "BV", "OV", "SV", "MV", "ASV"})
        totals << valueOf(text("AANSTEL.DB"), text("Nommer"), employee, text(f)).toDouble();
    return totals;
}

QString LeaveFileTest::holderProgram()
{
    return QDir(testsupport::binDir()).filePath(text("platform_db_worker"));
}

void LeaveFileTest::addPayoutPayroll()
{
    const char *groups[] = {"A span", "O'Brien span", "O'Brien span"};
    for (const int n : {1, 2, 3}) {
        addEmployee(
            n, QStringLiteral("Werker %1").arg(n), text("Aktief"),
            {{text("Departement"), QStringLiteral("Afdeling %1").arg(n)}, {text("Verlofinkrement"), 1.25}});
        addPaySheet(n, {{text("Naam"), QStringLiteral("Werker %1").arg(n)},
                        {text("Werkspan"), text(groups[n - 1])},
                        {text("Verlofbal"), 12.5},
                        {text("Tarief1"), 100.0},
                        {text("BetaalGrp"), 1},
                        {text("Betaal"), text("Betaal")}});
    }
    // Each work group is entered once, although employees 2 and 3 share the second.
    for (const char *g : {"A span", "O'Brien span"})
        addRow(text("WSPAN.DB"), {{text("Werkspan"), text(g)}});
    setCompany({{text("FirmaNaam"), text("Voorbeeld Boerdery")},
                {text("BPerDatum"), QDate(2024, 3, 1)},
                {text("EPerDatum"), QDate(2024, 3, 31)},
                {text("BKlok"), 1},
                {text("EKlok"), 3}});
    addLeave(1, QDate(2024, 3, 1), QDate(2024, 3, 15), 1.5, {2, 1}, text("Maart 1"));
    addLeave(1, QDate(2024, 3, 16), QDate(2024, 3, 31), 2.5, {0, 0, 0, 0.5, 0.25}, text("Maart 2"));
    addLeave(2, QDate(2023, 12, 1), QDate(2023, 12, 31), 4, {1}, text("Desember"));
    // Runs only when the form under test asks for the payslip options, so the company table must
    // be open by then. The ranges are posted before Accepted is returned, and both group names
    // fall between "A" and "Z".
    leaveSheet.options = [this] {
        dm->Tablemagt.edit();
        dm->Tablemagt.fieldByName(text("BWspan")).setAsString(text("A"));
        dm->Tablemagt.fieldByName(text("EWspan")).setAsString(text("Z"));
        dm->Tablemagt.fieldByName(text("BKlok")).setAsInteger(1);
        dm->Tablemagt.fieldByName(text("EKlok")).setAsInteger(3);
        dm->Tablemagt.post();
        return int(QDialog::Accepted);
    };
}

QString LeaveFileTest::reportText(const char *report, const std::function<void()> &action)
{
    const QString pdf = QDir(home.path()).filePath(text(report) + text(".pdf"));
    // A file left by an earlier call would pass for a new report, since the check after the action
    // looks only at whether the file exists.
    QFile::remove(pdf);
    // Registered before the action, because the preview opens while the action is running.
    ui.onForm(text(report), [&](QDialog &d) {
        auto &preview = static_cast<platform::report::PreviewWindow &>(d);
        QString error;
        EXPECT_TRUE(platform::report::exportPdf(preview.document(), pdf, &error)) << error.toStdString();
    });
    action();
    if (!QFile::exists(pdf))
        return {};
    QProcess p;
    p.start(text("pdftotext"), {text("-layout"), text("-enc"), text("UTF-8"), pdf, text("-")});
    // Covers a pdftotext that cannot be started, one that runs longer than a minute and one that
    // reports an error. The marker differs from the empty text, which means that no PDF was
    // written.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return text("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}
