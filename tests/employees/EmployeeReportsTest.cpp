// The "Reports" menu of the employee master form: each report saved as PDF from its preview and
// read back as text.

#include "EmployeeFormFixture.h"

#include "platform/db/Table.h"
#include "platform/report/Render.h"
#include "platform/report/preview/PreviewWindow.h"

#include <QAction>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// pdftotext pads columns with spaces and may break lines, so phrases are compared with all white
// space removed: "Hourly rate:" becomes "Hourlyrate:". Search texts must be written the same way.
QString squeezed(QString s)
{
    return s.remove(QRegularExpression(text("\\s+")));
}

// Six employees, each there for a case: 2 has a passport number in place of an ID, 4 was dismissed
// and appointed again, 5 has a dismissal after the start, and 6 is inactive.
class EmployeeReportsTest : public EmployeeFormTest
{
protected:
    void SetUp() override
    {
        EmployeeFormTest::SetUp();
        setCompany({{text("FirmaNaam"), text("Voorbeeld Boerdery")}});
        // The ID is a fixed prefix and the number padded to five digits, so employee 1 gets
        // 8001015000001. The rate is 40 plus the number, 45.00 for employee 5. Employee 4 starts
        // on 2023/01/01 but still carries the dismissal of 2022/06/30, the case the tariff report
        // has to clear.
        for (int n = 1; n <= 6; ++n)
            addEmployee(n, QStringLiteral("Werker%1 A").arg(n), n == 6 ? text("Onaktief") : text("Aktief"),
                        {{text("ID nommer"),
                          n == 2 ? QString() : QStringLiteral("80010150%1").arg(n, 5, 10, QLatin1Char('0'))},
                         {text("Paspoortno"), n == 2 ? text("P123456") : QString()},
                         {text("Posbenaming"), text("Klerk")},
                         {text("Uurtarief"), 40.0 + n},
                         {text("Datum indiens"), n == 4 ? QDate(2023, 1, 1) : QDate(2020, 2, 1)},
                         {text("Datum ontslag"), n == 4   ? QVariant(QDate(2022, 6, 30))
                                                 : n == 5 ? QVariant(QDate(2024, 1, 31))
                                                          : QVariant()}});
        // The first service period of employee 4, closed with a date and a reason.
        addRow(text("ONTSLAG.DB"), {{text("Nommer"), 4},
                                    {text("Indiensdatum"), QDate(2019, 3, 1)},
                                    {text("Ontslagdatum"), QDate(2022, 6, 30)},
                                    {text("EquityReason"), text("Resignation")}});
        // The second period is still open, so it has no dismissal date; its start is the one the
        // profile has to show.
        addRow(text("ONTSLAG.DB"), {{text("Nommer"), 4}, {text("Indiensdatum"), QDate(2023, 1, 1)}});
        // Comes last, so that the form opens on the finished data.
        openAsMainWindow();
    }

    // Triggers the menu entry, answering the questions with the texts, and gives the report's
    // text, or empty when no preview was shown.
    QString print(TFormIndiens &form, const char *entry, const char *report, const QStringList &answers = {},
                  const std::function<void()> &during = {})
    {
        const QString pdf = QDir(home.path()).filePath(text(report) + text(".pdf"));
        // A file left from an earlier call would look like a new report. The profile test prints
        // FR_Profile twice, and its refused second try must give an empty text, not that of the
        // first.
        QFile::remove(pdf);
        // The handler is set up before the trigger and runs while the preview is open. It calls
        // during before the export, so a change made there falls between the opening of the report
        // and the saving of its text.
        ui.onForm(text(report), [&](QDialog &d) {
            if (during)
                during();
            QString error;
            // The cast relies on the form shown under the report's name being a PreviewWindow.
            EXPECT_TRUE(platform::report::exportPdf(
                static_cast<platform::report::PreviewWindow &>(d).document(), pdf, &error))
                << error.toStdString();
        });
        // Answers are queued in the order of the questions, before the action that asks them is
        // triggered.
        for (const QString &a : answers)
            ui.answerText(a);
        // A fixed time makes the printed stamp predictable; the profile test looks for 2024/03/10,
        // 10:15:00.
        form.ReportTime = QDateTime(QDate(2024, 3, 10), QTime(10, 15));
        QAction *a = form.action(text(entry));
        // A missing or disabled entry is reported as a failure, and the test of the pointer below
        // keeps a missing one from being dereferenced.
        EXPECT_TRUE(a && a->isEnabled()) << entry;
        if (a)
            a->trigger();
        if (!QFile::exists(pdf))
            return {};
        QProcess p;
        // The layout option keeps the cells of a table row on one text line, which the tariff test
        // depends on, and the final "-" sends the text to standard output.
        p.start(text("pdftotext"), {text("-layout"), text("-enc"), text("UTF-8"), pdf, text("-")});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

TEST_F(EmployeeReportsTest, ProfileHoldsTheRangeAndRefusesANonNumber)
{
    showForm([&](TFormIndiens &form) {
        const QString shown = print(form, "Profile1", "FR_Profile", {text("3"), text("5")});
        const QString flat = squeezed(shown);
        // The answers 3 and 5 are both inclusive: 3, 4 and 5 must appear, and 1, 2 and 6 must not.
        for (const char *s : {"EMPLOYEESGENERALPERSONALINFO", "Werker3A", "Werker4A", "Werker5A", "Number:",
                              "Telephone:", "Hourlyrate:", "Printed:2024/03/10,10:15:00", "Page:1"})
            EXPECT_TRUE(flat.contains(text(s))) << s;
        for (const char *s : {"Werker1A", "Werker2A", "Werker6A"})
            EXPECT_FALSE(flat.contains(text(s))) << s;
        // Date started: the last service row of employee 4.
        EXPECT_TRUE(flat.contains(text("Datestarted:2023/01/01"))) << shown.toStdString();

        // Drops the questions of the first print, so that the list below holds only those of the
        // refused one.
        ui.clearTranscript();
        // The empty text means that no preview came up. Only the first question appears in the
        // transcript, so the bad number stops the report before the end of the range is asked for.
        EXPECT_EQ(print(form, "Profile1", "FR_Profile", {text("x")}), QString());
        EXPECT_EQ(ui.lines(), (QStringList{text("input Profile report: Start with employee number -> x"),
                                           text("error: Ongeldige nommer!")}));
    });
    EXPECT_EQ(ui.problems(), QStringList());
}

TEST_F(EmployeeReportsTest, TariffsClearADismissalBeforeTheStart)
{
    showForm([&](TFormIndiens &form) {
        // This entry leaves out the inactive employee 6; dismissed employee 5 is still marked
        // active and stays in.
        const QString active = print(form, "Tariff1", "FR_Tarrif");
        const QString flat = squeezed(active);
        for (const char *s :
             {"Tariffs-Confidential", "VoorbeeldBoerdery", "Werker1A", "Werker5A", "DismissalDate", "Page1"})
            EXPECT_TRUE(flat.contains(text(s))) << s;
        EXPECT_FALSE(flat.contains(text("Werker6A")));
        QString line4, line5;
        // Works on the text before squeezing, since the lines are needed to tell which dates
        // belong to which employee; simplified reduces the column padding to single spaces.
        for (const QString &line : active.split(QLatin1Char('\n'))) {
            if (line.contains(text("Werker4 A")))
                line4 = line.simplified();
            if (line.contains(text("Werker5 A")))
                line5 = line.simplified();
        }
        // The reappointed employee 4: started 2023/01/01, its dismissal of 2022 not shown.
        EXPECT_TRUE(line4.endsWith(text("2023/01/01"))) << line4.toStdString();
        // The dismissal date is the last column, so the line of 5 ends with both dates, while that
        // of 4 must end with its start date.
        EXPECT_TRUE(line5.endsWith(text("2020/02/01 2024/01/31"))) << line5.toStdString();
        EXPECT_TRUE(line5.contains(text("45.00"))) << line5.toStdString();

        // The second menu entry opens a preview of the same name, FR_Tarrif, but includes employee
        // 6.
        EXPECT_TRUE(
            squeezed(print(form, "Tariffsinactiveincluded1", "FR_Tarrif")).contains(text("Werker6A")));
    });
    EXPECT_EQ(ui.problems(), QStringList());
}

TEST_F(EmployeeReportsTest, SummaryShowsTheIdentityLineAndTheServiceRows)
{
    showForm([&](TFormIndiens &form) {
        ui.clearTranscript();
        const QString shown =
            print(form, "StartandDismissalSummary1", "FR_StartAndDismassal", {text("1"), text("4")});
        // The questions default to the first and last numbers of the list.
        EXPECT_TRUE(ui.lines().contains(text("input Employees: From Employee Number? -> 1")));
        const QString flat = squeezed(shown);
        // The range 1 to 4 covers both kinds of identity, the ID of employee 1 and the passport of
        // employee 2, and both service rows of employee 4 with the reason for the first dismissal.
        for (const char *s : {"StartandDismissalDates-Summary", "ID:8001015000001", "PassportNR:P123456",
                              "2019/03/01", "2022/06/30", "Resignation", "2023/01/01"})
            EXPECT_TRUE(flat.contains(text(s))) << s;
        EXPECT_FALSE(flat.contains(text("Werker5A")));
    });
}

TEST_F(EmployeeReportsTest, EmployeeInfoIsTheSnapshotTakenAtTheStart)
{
    showForm([&](TFormIndiens &form) {
        // The last argument runs inside the open preview, before the PDF is written.
        const QString shown = print(form, "CustomReport1", "CDS_EmployeeInfo", {}, [&] {
            // An edit made elsewhere while the report is open.
            platform::db::Table other(payroll, text("AANSTEL.DB"));
            other.open();
            // A failed ASSERT leaves only this lambda; the export and the checks after it still
            // run.
            ASSERT_TRUE(other.locate({text("Nommer")}, {1}));
            other.edit();
            other.fieldByName(text("Van & voorletters")).setAsString(text("Nuwe Naam"));
            // The new name reaches the table only with this post, so it must come before the
            // lambda returns to the export.
            other.post();
        });
        const QString flat = squeezed(shown);
        EXPECT_TRUE(flat.contains(text("Werker1A")));
        // The old name in the text and the new one absent show that the report does not read the
        // table again when it is saved.
        EXPECT_FALSE(flat.contains(text("NuweNaam")));
        EXPECT_TRUE(flat.contains(text("EmployeeInfo")));
        EXPECT_EQ(dm->Table12.fieldByName(text("Nommer")).asInteger(), 1); // back on the first record
    });
}

} // namespace
