// The reports of the employee master form's personnel pages, saved as PDF from their preview and
// read back as text: subjects, warnings and confidential notes, for all employees or the current.

#include "EmployeeFormFixture.h"

#include "support/QtPrint.h"

#include "platform/db/Table.h"
#include "platform/report/Render.h"
#include "platform/report/preview/PreviewWindow.h"

#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

#include <gtest/gtest.h>

using platform::ui::Answer;

namespace {

// Decodes as UTF-8, matching the encoding asked of pdftotext, so that words such as "belê" can be
// found in the report.
QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// Has pdftotext write to standard output, the final "-", and waits up to a minute. A failure
// returns a marker instead of an empty string, because print() uses the empty string for "no
// report was shown".
QString pdfText(const QString &path)
{
    QProcess p;
    p.start(text("pdftotext"), {text("-enc"), text("UTF-8"), path, text("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return text("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text read from a PDF breaks where the report wraps, so whitespace is removed from both sides
// before comparing: "Kode 10" is looked up as "Kode10".
QString squeezed(QString s)
{
    return s.remove(QRegularExpression(text("\\s+")));
}

// Six hundred characters of one offence, words that wrap over many lines.
QString longOffence()
{
    // The running number makes each phrase different, so a line dropped or printed twice by the
    // report breaks the match. The loop overshoots 600 and the result is cut to exactly that
    // length.
    QString s;
    for (int i = 1; s.size() < 600; ++i)
        s += QStringLiteral("Oortreding %1 van die werksreëls; ").arg(i);
    return s.left(600);
}

// Holds two employees, each with a subject, while only employee 1 has warnings and notes. A report
// for employee 2 alone can therefore be checked for what it must not contain. The tests go through
// print(), which clicks a button on the form and returns the text of the resulting PDF.
class PersonnelReportsTest : public EmployeeFormTest
{
protected:
    void SetUp() override
    {
        EmployeeFormTest::SetUp();
        {
            // The payroll's one company record.
            platform::db::Table company(payroll, text("FIRMA.DB"));
            company.open();
            // Edits the record when there is one and appends otherwise, so the table never ends up
            // with a second company.
            if (company.isEmpty())
                company.append();
            else
                company.edit();
            company.fieldByName(text("FirmaNaam")).setAsString(text("Voorbeeld Boerdery"));
            company.post();
        }
        addEmployee(1, text("Botha J"), text("Aktief"));
        addEmployee(2, text("Cilliers K"), text("Aktief"));
        addRow(text("AANSTEL1.DB"), {{text("Kloknr"), 1},
                                     {text("Onderwerp"), text("Rybewys")},
                                     {text("Besonderhede"), text("Kode 10")}});
        addRow(text("AANSTEL1.DB"), {{text("Kloknr"), 2},
                                     {text("Onderwerp"), text("Noodkontak")},
                                     {text("Besonderhede"), text("Marie Cilliers")}});
        // This warning carries the long offence that has to wrap over many lines; the second one
        // is short, so the report is tried with both.
        addRow(text("WAARSKU.DB"), {{text("KlokNr"), 1},
                                    {text("Datum"), QDate(2024, 2, 1)},
                                    {text("Opmerking"), text("Eerste skriftelike waarskuwing, rêrig")},
                                    {text("Oortreding"), longOffence()},
                                    {text("Dissiplinere stappe"), text("Skriftelike waarskuwing")}});
        addRow(text("WAARSKU.DB"), {{text("KlokNr"), 1},
                                    {text("Datum"), QDate(2024, 3, 1)},
                                    {text("Opmerking"), text("Finale waarskuwing")},
                                    {text("Oortreding"), text("Afwesig sonder verlof")},
                                    {text("Dissiplinere stappe"), text("Verhoor belê")}});
        addRow(text("PERSOPM.DB"), {{text("KlokNr"), 1},
                                    {text("Datum"), QDate(2024, 1, 15)},
                                    {text("Debiete"), text("Lening R500")},
                                    {text("Krediete"), text("Terugbetaal in Februarie")}});
        openAsMainWindow();
    }

    // Clicks the button with the given employee current and answers; the text of the report the
    // preview shows, saved as PDF, or empty when none is shown. Also gives the employee current
    // afterwards.
    QString print(TFormIndiens &form, const char *button, const char *report, int current,
                  int *after = nullptr)
    {
        EXPECT_TRUE(dm->Table12.locate({text("Nommer")}, {current}));
        const QString pdf = QDir(home.path()).filePath(text(report) + text(".pdf"));
        // The existence of the file afterwards is the sign that a preview appeared, so one left by
        // an earlier call must go first.
        QFile::remove(pdf);
        // Registered before the click, because the preview opens while the click is being handled.
        // The cast relies on the form with this report's name being a preview window.
        ui.onForm(text(report), [&](QDialog &d) {
            auto &preview = static_cast<platform::report::PreviewWindow &>(d);
            QString error;
            EXPECT_TRUE(platform::report::exportPdf(preview.document(), pdf, &error)) << error.toStdString();
        });
        // Fixes the printed time, which the reports show as "2024/03/10, 10:15:00".
        form.ReportTime = QDateTime(QDate(2024, 3, 10), QTime(10, 15));
        // The print buttons lie on the panel "&Other info" shows, each on its inner page.
        form.OtherInfoClick();
        auto *b = form.findChild<QPushButton *>(text(button));
        // Turns to the inner page that contains the button, since a control on a hidden page is
        // not there for the user to click. If no button has that name, the loop is skipped.
        for (int i = 0; b && i < form.PageControl2->count(); ++i)
            if (form.PageControl2->widget(i)->isAncestorOf(b))
                form.PageControl2->setCurrentIndex(i);
        EXPECT_TRUE(platform::ui::click(form, text(button)));
        // Read after the click, because a report that walks through all employees may leave
        // another one current.
        if (after)
            *after = dm->Table12.fieldByName(text("Nommer")).asInteger();
        return QFile::exists(pdf) ? pdfText(pdf) : QString();
    }
};

} // namespace

TEST_F(PersonnelReportsTest, EachReportHoldsItsEmployeesAndTheirEntriesWhole)
{
    // The reports of all employees for subjects and warnings start with employee 2 current and
    // must still contain employee 1, so they cannot depend on the current record. The reports of
    // one employee list the other's entries under lacks.
    const struct
    {
        const char *button;
        const char *report;
        int current;
        bool askYes; // "Nota's" asks first
        QStringList holds;
        QStringList lacks;
    } cases[] = {
        {"BitBtnSubjectsAll",
         "FR_Onderwerp",
         2,
         false,
         {text("Voorbeeld Boerdery"), text("Payroll"), text("Botha J"), text("Rybewys"), text("Kode 10"),
          text("Cilliers K"), text("Noodkontak"), text("Marie Cilliers")},
         {}},
        {"BitBtnSubjectsCurrent",
         "FRDS_Onderwerp2",
         1,
         false,
         {text("Botha J"), text("Rybewys"), text("Kode 10")},
         {text("Cilliers K"), text("Noodkontak")}},
        {"BitBtnWarningsAll",
         "FR_Waarskuwing",
         2,
         false,
         {text("Warning"), text("Botha J"), text("Cilliers K"), text("2024/02/01"),
          text("Eerste skriftelike waarskuwing, rêrig"), text("INFRINGEMENT"), text("DISCIPLINARY STEPS"),
          text("Skriftelike waarskuwing"), text("2024/03/01"), text("Afwesig sonder verlof"),
          text("Verhoor belê"), longOffence()},
         {}},
        {"BitBtnWarningsCurrent",
         "FR_Waarskuwing2",
         1,
         false,
         {text("Warning"), text("Botha J"), text("INFRINGEMENT"), text("Finale waarskuwing"), longOffence()},
         {text("Cilliers K")}},
        {"BitBtnNotesAll",
         "FR_Notas",
         1,
         true,
         {text("Botha J"), text("Cilliers K"), text("2024/01/15"), text("Lening R500"),
          text("Terugbetaal in Februarie")},
         {}},
        {"BitBtnNotesCurrent",
         "FR_Notas2",
         2,
         true,
         {text("Cilliers K")},
         {text("Botha J"), text("Lening R500")}},
    };
    showForm([&](TFormIndiens &form) {
        for (const auto &c : cases) {
            // Queued only for the notes reports, as the other four print without asking.
            if (c.askYes)
                ui.answer(Answer::Yes);
            int after = 0;
            const QString printed = squeezed(print(form, c.button, c.report, c.current, &after));
            // Stops at the first report that was not shown; its text checks would otherwise all
            // fail for the same reason.
            ASSERT_FALSE(printed.isEmpty()) << c.report;
            // The time and page number are expected on each report in addition to its own entries.
            for (const QString &s :
                 c.holds + QStringList{text("Printed: 2024/03/10, 10:15:00"), text("Page: 1")})
                EXPECT_TRUE(printed.contains(squeezed(s))) << c.report << ": " << s.toStdString();
            // Squeezed in the same way as the text; a search with the spaces left in could never
            // match and the check would pass without testing anything.
            for (const QString &s : c.lacks)
                EXPECT_FALSE(printed.contains(squeezed(s))) << c.report << ": " << s.toStdString();
            // Only the warnings of all move to the first employee; the others keep the current.
            EXPECT_EQ(after, QString::fromUtf8(c.report) == text("FR_Waarskuwing") ? 1 : c.current)
                << c.report;
        }
    });
    EXPECT_EQ(ui.problems(), QStringList());
}

// Employee 1, who does have a note, is current for both buttons, so an empty result comes from the
// answer No and not from a lack of data.
TEST_F(PersonnelReportsTest, NotesAskFirstAndPrintNothingOnNo)
{
    showForm([&](TFormIndiens &form) {
        const std::pair<const char *, const char *> buttons[] = {{"BitBtnNotesAll", "FR_Notas"},
                                                                 {"BitBtnNotesCurrent", "FR_Notas2"}};
        for (const auto &[button, report] : buttons) {
            // Removes the lines of opening the form and of the previous button, so that the
            // confirmation must be the only line left.
            ui.clearTranscript();
            ui.answer(Answer::No);
            EXPECT_EQ(print(form, button, report, 1), QString()) << button;
            // Both buttons ask the same question, also the one that prints only the current
            // employee.
            EXPECT_EQ(ui.lines(), QStringList{text("confirmation: Druk almal uit ? -> No")}) << button;
        }
    });
    EXPECT_EQ(ui.problems(), QStringList());
}
