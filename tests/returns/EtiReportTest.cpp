/*
 * Drives the ETI form through its report page and checks what comes out: the stored list, the note
 * in the memo, the printed preview and the CSV file. A test first writes employees and working
 * rows into the tables of its folder, then clicks buttons by name through press(). Button3 builds
 * the list from those rows, BitBtn8 previews it as a print and Button5 exports it, so the export
 * tests and the full print test click Button3 first. Results are read back as plain text from the
 * table, from a PDF made of the preview or from the file's bytes, and the dialogs come from the
 * transcript behind messages().
 */
#include "EtiFixture.h"

#include "support/GoldenFile.h"
#include "support/PdfText.h"
#include "support/UnwritableFolder.h"

#include "platform/core/RegionalSettings.h"
#include "platform/report/Render.h"
#include "platform/report/preview/PreviewWindow.h"

#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

using platform::db::Table;

namespace {

// The working rows that add() writes are the input; the second table holds the finished list that
// lines() reads.
const QString kMonths = QStringLiteral("ETIReport.DB");
const QString kReport = QStringLiteral("ETIReport1.DB");

// A working row of an employee's month.
struct Row
{
    int number, month;
    double gross, eti, hours;
    QDate startDate, perEndDate;
    // These two come last with defaults so that a braced row can stop after the period end. Rows
    // are filled by position, so a new field belongs at the end.
    double fullHours = 0;
    double etiM = 0;
};

class EtiReport : public EtiFixture
{
protected:
    // The birth date is written only when valid, so an invalid QDate leaves that field as
    // addEmployee() made it. ID and tax number are written in every case, even when empty.
    void addEmployeeWith(int number, const QString &name, const QString &id, const QDate &birth,
                         const QString &taxNumber) const
    {
        addEmployee(number, name);
        Values values{{QStringLiteral("ID nommer"), id}, {QStringLiteral("Belasting nr"), taxNumber}};
        if (birth.isValid())
            values.append({QStringLiteral("Geboortedatum"), birth});
        setEmployee(number, values);
    }

    void add(const Row &r) const
    {
        Values values{{QStringLiteral("No"), r.number},   {QStringLiteral("Month"), r.month},
                      {QStringLiteral("Gross"), r.gross}, {QStringLiteral("ETI"), r.eti},
                      {QStringLiteral("Hrs"), r.hours},   {QStringLiteral("FullHrs"), r.fullHours},
                      {QStringLiteral("ETI_m"), r.etiM}};
        // An invalid date is left out of the values rather than written, which lets a test give {}
        // for a start date it does not care about.
        if (r.startDate.isValid())
            values.append({QStringLiteral("StartDate"), r.startDate});
        if (r.perEndDate.isValid())
            values.append({QStringLiteral("PerEndDate"), r.perEndDate});
        addRow(kMonths, values);
    }

    // The month summary's last period of a month.
    void setLastPeriod(int month, int period) const
    {
        Table t(folder(), QStringLiteral("ETImaand.DB"));
        t.open();
        // A fatal assertion returns from this helper alone, not from the test that called it, and
        // it needs the helper to return void. The month's row must already exist, as only its
        // period is changed here.
        ASSERT_TRUE(t.locate({QStringLiteral("Nommer")}, {month}));
        t.edit();
        t.fieldByName(QStringLiteral("EPer")).setAsInteger(period);
        t.post();
    }

    struct Shown
    {
        QString memo;
        QStringList pdf; // the text of each preview
        // Stays -1 if the form callback never ran, which keeps that apart from a dataset that was
        // read and found empty.
        int titleRows = -1;
    };

    // The Report page's month chosen (0: none) and the buttons clicked in turn; each preview is
    // exported and read back.
    Shown press(int month, const QStringList &buttons)
    {
        Shown shown;
        QTemporaryDir out;
        // Must be registered before the form is shown, as the preview opens while a button is
        // being clicked. The handler holds references to locals of this call.
        ui->onForm(QStringLiteral("FR_ETIRep"), [&](QDialog &preview) {
            // Numbered by the previews read so far, so the first goes to p0.pdf and a second would
            // go to p1.pdf in the temporary folder.
            const QString path = out.filePath(QStringLiteral("p%1.pdf").arg(shown.pdf.size()));
            const auto &doc = static_cast<platform::report::PreviewWindow &>(preview).document();
            // A failed export still adds an entry, so the size of the list counts previews opened
            // and the text tells that the export went wrong.
            shown.pdf << (platform::report::exportPdf(doc, path)
                              ? pdftext::pages(path).join(QLatin1Char('\n'))
                              : QStringLiteral("<no pdf>"));
        });
        showEti([&](TFormETI &w) {
            w.PageControl1->setCurrentWidget(w.TabSheet10);
            // Enabled by hand so that the click reaches it whatever state the form has put it in.
            w.Button3->setEnabled(true);
            // The box counts from 0, so March (3) is index 2. Month 0 gives -1, which in a
            // QComboBox means no selection and an empty text.
            w.ComboBoxReportMonth->setCurrentIndex(month - 1);
            for (const QString &b : buttons)
                platform::ui::click(w, b);
            // Read inside the callback, after the last click, while the form and its dataset are
            // still at hand.
            shown.memo = w.Memo3->toPlainText();
            shown.titleRows = w.CDS_ETIRep.recordCount();
        });
        return shown;
    }

    // The lines of ETIReport1.db in its order, every field.
    QStringList lines() const
    {
        Table t(folder(), kReport);
        // Read through this index so that the expected lines do not depend on the order in which
        // the rows were inserted.
        t.setIndexName(QStringLiteral("numeries"));
        t.open();
        QStringList rows;
        for (t.first(); !t.eof(); t.next()) {
            QStringList values;
            for (int i = 0; i < t.fieldCount(); ++i) {
                const platform::db::Field &f = t.field(i);
                // Null is tested first, so a missing value shows as "-" and cannot be taken for an
                // empty text or a zero. Dates are put in ISO form and doubles at two decimals,
                // e.g. 3000.25, to keep the expected text independent of regional settings.
                values << (f.isNull()                                ? QStringLiteral("-")
                           : f.value().typeId() == QMetaType::QDate  ? f.asDate().toString(Qt::ISODate)
                           : f.value().typeId() == QMetaType::Double ? QString::number(f.asFloat(), 'f', 2)
                                                                     : f.asString());
            }
            rows << values.join(QLatin1Char('|'));
        }
        return rows;
    }

    // The line of a text that holds `needle`, blanks folded.
    static QString lineWith(const QString &text, const QString &needle)
    {
        for (const QString &line : text.split(QLatin1Char('\n')))
            if (line.contains(needle))
                return line.simplified();
        // Returned instead of an empty string so that a failed comparison names the text that was
        // looked for. Only the first matching line is ever returned.
        return QStringLiteral("<no line with ") + needle + QLatin1Char('>');
    }

    // The three employees of the hand-written ETICSV.csv, listed for March 2023.
    void addCsvEmployees() const
    {
        // The three cover a full record, a name with a comma and no tax number, and a name over 40
        // characters with neither ID, birth date nor hours. Their ETI adds up to 1125 + 750.5 +
        // 937.5 = 2813.
        addEmployeeWith(1, QStringLiteral("MOLOI T"), QStringLiteral("9901015009087"), QDate(1999, 1, 1),
                        QStringLiteral("0123456789"));
        addEmployeeWith(2, QStringLiteral("DU TOIT, J"), QStringLiteral("0002025009088"), QDate(2000, 2, 2),
                        QString());
        addEmployeeWith(3, QStringLiteral("VAN DER WESTHUIZEN-MAHLANGU THANDEKA NOMVULAS"), QString(),
                        QDate(), QString());
        const QDate end(2023, 3, 31);
        add({1, 3, 3000, 1125, 180, QDate(2023, 1, 15), end});
        add({2, 3, 1800, 750.5, 120.5, QDate(2022, 10, 1), end});
        add({3, 3, 2500.5, 937.5, 0, QDate(2023, 3, 1), end});
    }
};

class EtiCsvExport : public EtiReport
{
protected:
    // The current settings are shared by the whole process, so they go back to the defaults here.
    // In TearDown this happens even when a fatal assertion ends the test early.
    void TearDown() override
    {
        platform::core::RegionalSettings::setCurrent({});
        EtiReport::TearDown();
    }

    QByteArray csv() const
    {
        QFile f(open->file(QStringLiteral("ETICSV.csv")));
        // Opened without text mode so that the CRLF line ends survive for the byte comparison. The
        // marker keeps a missing file apart from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
};

} // namespace

TEST_F(EtiReport, AnEmployeesRowsOfTheMonthBecomeOneLine)
{
    addEmployeeWith(1, QStringLiteral("Moloi T"), QStringLiteral("9901015009087"), QDate(1999, 1, 1),
                    QStringLiteral("0123456789"));
    addEmployeeWith(2, QStringLiteral("Dlamini S"), QStringLiteral("8001015009087"), QDate(1980, 1, 1),
                    QString());
    addEmployeeWith(4, QStringLiteral("Nkosi B"), QString(), QDate(), QString());
    // Employee 1: two rows in March, the later one started anew and left; one in April.
    add({1, 3, 1800, 500, 100, QDate(2022, 1, 1), QDate(2023, 3, 17)});
    // The two March rows add up to gross 1800 + 1200.25 = 3000.25, ETI 500 + 625.5 = 1125.50 and
    // 100 + 80 = 180 hours. The start date expected is the one of this later row.
    add({1, 3, 1200.25, 625.5, 80, QDate(2023, 1, 15), QDate(2023, 3, 31), 1});
    add({1, 4, 9999, 9999, 99, QDate(2023, 4, 1), QDate(2023, 4, 28)});
    // Employee 2: nothing booked yet, though due; 4: booked less than nothing; 7 has no record.
    add({2, 3, 4000, 0, 160, QDate(2020, 1, 1), QDate(2023, 3, 31), 0, 750});
    add({4, 3, 4000, -100, 160, QDate(2020, 1, 1), QDate(2023, 3, 31)});
    add({7, 3, 4000, 900, 160, QDate(2020, 1, 1), QDate(2023, 3, 31)});
    // A line from a former list, which must be gone afterwards: a new list replaces the old one
    // instead of adding to it.
    addRow(kReport, {{QStringLiteral("No"), 9}, {QStringLiteral("Name"), QStringLiteral("earlier list")}});

    const Shown shown = press(3, {QStringLiteral("Button3")});
    EXPECT_EQ(lines(),
              QStringList{QStringLiteral(
                  "1|Moloi T|9901015009087|2023-01-15|1999-01-01|3|3000.25|1125.50|180.00|1.00|0123456789")});
    EXPECT_EQ(shown.memo, QString());
    EXPECT_EQ(messages(), QStringList{});
    EXPECT_EQ(ui->problems(), QStringList{});
}

// Gross is scaled to 160 hours before it is compared: 1800 over 120 hours counts as 2400 and
// passes, 1800 over 160 stays 1800 and is noted. The limit is 2000 for the periods ending up to
// March 2025 and 2500 for those ending in April 2025. A note does not keep an employee off the
// list.
TEST_F(EtiReport, EmployeesUnderTheWageTestAreNoted)
{
    struct Case
    {
        const char *what;
        Row row;
        bool listed;
        QString line; // appended to the note, empty for none
    };
    const QDate march2023(2023, 3, 31);
    // The edges matter here. 2600 over 166.5 hours is about 2498.50 at 160 and falls just short,
    // while exactly 2500 is not below the limit. With no hours there is nothing to scale by, and
    // the employee is noted even at a gross of 5000. The first row would fail the wage test too,
    // but without booked ETI it is neither listed nor noted.
    const Case cases[] = {
        {"nothing booked", {1, 3, 1800, 0, 160, {}, march2023, 0, 750}, false, {}},
        {"1800 over 120 hours", {2, 3, 1800, 750, 120, {}, march2023}, true, {}},
        {"1800 over 160 hours",
         {3, 3, 1800, 750, 160, {}, march2023},
         true,
         QStringLiteral("Werker 3 gross is less than R2000")},
        {"no hours",
         {4, 3, 5000, 750, 0, {}, march2023},
         true,
         QStringLiteral("Werker 4 gross is less than R2000")},
        {"2400 over 160 in March 2025", {5, 3, 2400, 750, 160, {}, QDate(2025, 3, 28)}, true, {}},
        {"2400 over 160 in April 2025",
         {6, 4, 2400, 750, 160, {}, QDate(2025, 4, 25)},
         true,
         QStringLiteral("Werker 6 gross is less than R2500")},
        {"2600 over 166.5 hours in April 2025",
         {7, 4, 2600, 750, 166.5, {}, QDate(2025, 4, 25)},
         true,
         QStringLiteral("Werker 7 gross is less than R2500")},
        {"2500 over 160 in April 2025", {8, 4, 2500, 750, 160, {}, QDate(2025, 4, 25)}, true, {}},
    };
    for (const Case &c : cases) {
        addEmployee(c.row.number, QStringLiteral("Werker %1").arg(c.row.number));
        add(c.row);
    }
    // March holds rows ending in 2023 and in 2025, April only rows of 2025, so the employees to
    // expect are picked by month. They are numbered in the order of the cases, which is also the
    // order of the list and the note.
    for (const int month : {3, 4}) {
        SCOPED_TRACE(month);
        QStringList listed, noted;
        for (const Case &c : cases) {
            if (c.row.month != month)
                continue;
            if (c.listed)
                listed << QString::number(c.row.number);
            if (!c.line.isEmpty())
                noted << c.line;
        }
        // The note is never cleared: twice gives the same list and the lines twice.
        const Shown shown = press(month, {QStringLiteral("Button3"), QStringLiteral("Button3")});
        QStringList numbers;
        // The employee number is the first field of a line.
        for (const QString &line : lines())
            numbers << line.section(QLatin1Char('|'), 0, 0);
        EXPECT_EQ(numbers, listed);
        EXPECT_EQ(shown.memo, (noted + noted).join(QLatin1Char('\n')));
        EXPECT_EQ(messages(), QStringList{});
    }
}

TEST_F(EtiReport, AFailedListLeavesTheEarlierOne)
{
    addEmployee(1, QStringLiteral("Moloi T"));
    addEmployee(2, QStringLiteral("Dlamini S"));
    add({1, 3, 1800, 750, 160, {}, QDate(2023, 3, 31)});
    press(3, {QStringLiteral("Button3")});
    const QStringList earlier = lines();
    ASSERT_EQ(earlier.size(), 1);
    add({2, 3, 1800, 750, 160, {}, QDate(2023, 3, 31)});
    // Inserting employee 2 is made to fail after employee 1 could already have been written, so
    // the earlier list survives only if the replacement happens as a whole or not at all.
    refuseChanges(kReport, "INSERT", QStringLiteral("No"), 2);
    ui->clearTranscript();
    const Shown shown = press(3, {QStringLiteral("Button3")});
    EXPECT_EQ(lines(), earlier);
    // Both employees have 1800 over 160 hours and would be noted, so the empty memo shows that a
    // failed list leaves no note behind either.
    EXPECT_EQ(shown.memo, QString());
    const QStringList shownLines = messages();
    ASSERT_EQ(shownLines.size(), 1);
    EXPECT_TRUE(shownLines.first().startsWith(QStringLiteral("error: "))) << shownLines.first().toStdString();
}

TEST_F(EtiReport, ThePrintOfMarch)
{
    addCsvEmployees();
    // The title takes its year from the end date of the month's last period, so both the periods
    // and the summary row are needed. Weekly steps from 3 March give 10, 17, 24 and 31 March.
    addWeeklyPeriods(53, 52, QDate(2023, 3, 3)); // period 5 ends on 31 March 2023
    setLastPeriod(3, 5);
    const Shown shown = press(3, {QStringLiteral("Button3"), QStringLiteral("BitBtn8")});
    ASSERT_EQ(shown.pdf.size(), 1);
    const QString &pdf = shown.pdf.first();
    EXPECT_TRUE(
        lineWith(pdf, QStringLiteral("ETI REPORT"))
            .endsWith(QStringLiteral("ETI REPORT - BASED ON MONTHLY CACULATIONS Period : MARCH 2023")))
        << pdf.toStdString();
    const QString headings = lineWith(pdf, QStringLiteral("Number"));
    // Each search starts where the previous heading was found, which checks the order of the
    // columns as well as their presence. A missing heading gives -1 and fails, but leaves the
    // position alone so that the remaining ones are still checked.
    qsizetype at = 0;
    for (const char *heading : {"Number", "Name", "ID Number", "Date in Service", "DOB", "Gross", "ETI",
                                "HrsWorked", "Dismissed", "Tax Number"}) {
        const qsizetype found = headings.indexOf(QString::fromLatin1(heading), at);
        EXPECT_GE(found, at) << heading << " in " << headings.toStdString();
        at = found < 0 ? at : found;
    }
    EXPECT_EQ(
        lineWith(pdf, QStringLiteral("MOLOI")),
        QStringLiteral("1 MOLOI T 9901015009087 2023/01/15 1999/01/01 3000.00 1125.00 180 0 0123456789"));
    EXPECT_EQ(lineWith(pdf, QStringLiteral("DU TOIT")),
              QStringLiteral("2 DU TOIT, J 0002025009088 2022/10/01 2000/02/02 1800.00 750.50 120.5 0"));
    // The name cut to 40 goes on over the lines below rather than being cut again.
    EXPECT_EQ(lineWith(pdf, QStringLiteral("VAN DER")),
              QStringLiteral("3 VAN DER 2023/03/01 2500.50 937.50 0 0"));
    EXPECT_EQ(lineWith(pdf, QStringLiteral("WESTHUIZEN")), QStringLiteral("WESTHUIZEN-MAHLANGU"));
    EXPECT_EQ(lineWith(pdf, QStringLiteral("THANDEKA")), QStringLiteral("THANDEKA NOM"));
    EXPECT_EQ(lineWith(pdf, QStringLiteral("Total ETI")), QStringLiteral("Total ETI : R2813.00"));
    // lineWith() trims the end of the line, so the blank after the colon can match only if
    // something is printed behind it.
    EXPECT_TRUE(lineWith(pdf, QStringLiteral("Printed :")).startsWith(QStringLiteral("Printed : ")));
    EXPECT_EQ(shown.titleRows, 0); // the title row went with the preview
    EXPECT_EQ(messages(), QStringList{});
}

TEST_F(EtiReport, ThePrintTitleWithoutAYearAndWithoutAMonth)
{
    addCsvEmployees();
    addWeeklyPeriods(5, 5, QDate(2023, 3, 3));
    struct Case
    {
        const char *what;
        int lastPeriod; // of March in the summary; -1: no summary row
        int month;      // chosen, 0: none
        QString title;  // the end of the title line, empty: no preview
        QStringList shown;
    };
    // The cases share one database and their order counts: the last one deletes the March summary
    // row, and setLastPeriod() would fail its assertion in any case placed after it. Only five
    // periods exist, so period 9 has no end date to take a year from, and the title then ends at
    // the month's name.
    const Case cases[] = {
        {"no such period", 9, 3, QStringLiteral("Period : MARCH"), {}},
        {"no month chosen", 5, 0, {}, {QStringLiteral("error: '' is not a valid integer value")}},
        {"no summary row", -1, 3, QStringLiteral("Period : MARCH"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.lastPeriod >= 0)
            setLastPeriod(3, c.lastPeriod);
        else {
            Table t(folder(), QStringLiteral("ETImaand.DB"));
            t.open();
            if (t.locate({QStringLiteral("Nommer")}, {3}))
                t.deleteRecord();
        }
        ui->clearTranscript();
        // Only the print is clicked, without building the list first, since the title is all that
        // is looked at.
        const Shown shown = press(c.month, {QStringLiteral("BitBtn8")});
        // Other messages are filtered out, so a case with an empty list asserts that no error was
        // shown.
        EXPECT_EQ(messages().filter(QStringLiteral("error")), c.shown);
        if (c.title.isEmpty()) {
            EXPECT_EQ(shown.pdf.size(), 0);
            continue;
        }
        ASSERT_EQ(shown.pdf.size(), 1);
        // Comparing the end of the line is what proves that no year follows the month.
        EXPECT_TRUE(lineWith(shown.pdf.first(), QStringLiteral("ETI REPORT")).endsWith(c.title))
            << shown.pdf.first().toStdString();
    }
}

TEST_F(EtiCsvExport, TheListIsWrittenAsTheHandWrittenFile)
{
    addCsvEmployees();
    press(3, {QStringLiteral("Button3"), QStringLiteral("Button5")});
    EXPECT_TRUE(testsupport::matchesGolden(csv(), QStringLiteral("returns/eti/ETICSV.csv")));
    // The order is part of the check: the announcement, then the launch of the file, then the
    // closing message.
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("message: Data will be exported to file ETICSV.csv"),
                                       QStringLiteral("open ") + open->file(QStringLiteral("ETICSV.csv")),
                                       QStringLiteral("message: Filename: ETISCV.csv")}));
    EXPECT_EQ(ui->problems(), QStringList{});
}

TEST_F(EtiCsvExport, RegionalSettingsChangeTheDatesAlone)
{
    addCsvEmployees();
    platform::core::RegionalSettings regional;
    regional.decimalSeparator = QLatin1Char(',');
    regional.shortDateFormat = QStringLiteral("dd/MM/yyyy");
    // Set before the form is shown, so that building the list and exporting it both run under
    // these settings.
    platform::core::RegionalSettings::setCurrent(regional);
    press(3, {QStringLiteral("Button3"), QStringLiteral("Button5")});
    // Dates follow the short format, but 750.5 keeps its point: with a decimal comma the number
    // would fall apart into two fields. A name that holds a comma is quoted, missing values are
    // left empty, and the long name is cut to 40 characters.
    EXPECT_TRUE(
        testsupport::sameBytes("ETI CSV FILE\r\n"
                               "Number,Name,IDNumber,StartDate,BirthDate,Month,Gross,ETI,HrsWorked\r\n"
                               "1,MOLOI T,9901015009087,15/01/2023,01/01/1999,3,3000,1125,180\r\n"
                               "2,\"DU TOIT, J\",0002025009088,01/10/2022,02/02/2000,3,1800,750.5,120.5\r\n"
                               "3,VAN DER WESTHUIZEN-MAHLANGU THANDEKA NOM,,01/03/2023,,3,2500.5,937.5,0\r\n",
                               csv()));
}

TEST_F(EtiCsvExport, AFailedOpenIsNamedWithoutTheClosingMessage)
{
    addCsvEmployees();
    ui->failLaunches(QStringLiteral("no program for .csv files"));
    press(3, {QStringLiteral("Button3"), QStringLiteral("Button5")});
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown.first(), QStringLiteral("message: Data will be exported to file ETICSV.csv"));
    // The error takes the place of the closing message. The file itself is complete by then, as
    // the comparison below shows.
    EXPECT_EQ(shown.last(), QStringLiteral("error: no program for .csv files"));
    EXPECT_TRUE(testsupport::matchesGolden(csv(), QStringLiteral("returns/eti/ETICSV.csv")));
}

TEST_F(EtiCsvExport, AFileThatCannotBeWrittenLeavesTheEarlierOne)
{
    addCsvEmployees();
    {
        // The block closes the file, and so flushes it, before the form touches the folder.
        QFile earlier(open->file(QStringLiteral("ETICSV.csv")));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier\r\n");
    }
    // The list is built while the folder can still be written, so that the export is the only step
    // that can fail later. The transcript is then cleared to hold the messages of the export
    // alone.
    press(3, {QStringLiteral("Button3")});
    ui->clearTranscript();
    {
        const testsupport::UnwritableFolder locked(folder());
        // Some accounts, such as an administrator's, can write in spite of the permissions. The
        // failure cannot be produced then, and the test is skipped instead of reported as broken.
        if (!locked.ok())
            GTEST_SKIP() << "the folder cannot be made unwritable here";
        press(3, {QStringLiteral("Button5")});
    }
    const QStringList shown = messages();
    // Two entries ending in the error leave no place for both a launch and the usual announcement,
    // and the closing message is not the last word.
    ASSERT_EQ(shown.size(), 2) << shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(shown.last().startsWith(QStringLiteral("error: "))) << shown.last().toStdString();
    EXPECT_EQ(csv(), QByteArray("earlier\r\n"));
}

TEST_F(EtiReport, TheHiddenGenerateReportPreparesTheMonthsThenListsThem)
{
    addEmployee(1, QStringLiteral("Moloi T"));
    addEmployment(1, {QDate(2023, 1, 1), {}});
    setAccount(1, 1);
    addWeeklyPeriods(5, 5, QDate(2023, 3, 3));
    // Five weeks of 500 and 40 hours make a gross of 2500 over 200 hours. All five periods end in
    // March, from the 3rd to the 31st.
    for (int period = 1; period <= 5; ++period) {
        addRow(QStringLiteral("TRSAKSIE.DB"), {{QStringLiteral("Periode"), period},
                                               {QStringLiteral("Klok"), 1},
                                               {QStringLiteral("Rekening"), 1},
                                               {QStringLiteral("Krediet"), 500.0}});
        addRow(QStringLiteral("BSTAAT1.DB"), {{QStringLiteral("Periode"), period},
                                              {QStringLiteral("Nommer"), 1},
                                              {QStringLiteral("Betaal"), QStringLiteral("Betaal")},
                                              {QStringLiteral("Hoev1"), 5.0},
                                              {QStringLiteral("UreGewerk"), 40.0}});
    }
    // This debit of 750 in the last period is the ETI amount expected in the listed line.
    addRow(QStringLiteral("TRSAKSIE.DB"), {{QStringLiteral("Periode"), 5},
                                           {QStringLiteral("Klok"), 1},
                                           {QStringLiteral("Rekening"), 24},
                                           {QStringLiteral("Debiet"), 750.0}});
    // Queued before the form is shown, because the questions come up while the handler is running.
    ui->answer(platform::ui::Answer::Yes).answer(platform::ui::Answer::Yes);
    QString memo;
    bool onReportPage = false;
    showEti([&](TFormETI &w) {
        // Gives the memo something to lose: this path clears it first, whereas Button3 on its own
        // adds to what is there.
        w.Memo3->setPlainText(QStringLiteral("earlier lines"));
        w.ComboBoxReportMonth->setCurrentIndex(2);
        // Called directly, since a hidden button cannot be clicked the way press() does it.
        w.BitBtn9Click();
        memo = w.Memo3->toPlainText();
        onReportPage = w.PageControl1->currentWidget() == w.TabSheet10;
    });
    const QStringList listed = lines();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().section(QLatin1Char('|'), 0, 1), QStringLiteral("1|Moloi T"));
    // Fields 7 and 8, counted from 0, are the ETI and the hours.
    EXPECT_EQ(listed.first().section(QLatin1Char('|'), 7, 8), QStringLiteral("750.00|200.00"));
    EXPECT_EQ(memo, QString()); // 2500 over 200 hours is 2000 at 160
    EXPECT_TRUE(onReportPage);
    EXPECT_EQ(messages().last(), QStringLiteral("message: Preparation completed"));
    EXPECT_EQ(ui->problems(), QStringList{});
}
