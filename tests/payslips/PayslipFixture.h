/*
 * Prepares a small payroll in three stages. SetUp fills the company record and one period, the
 * test then adds its employees and pay lines, and openTables opens and links the tables and makes
 * the options and balance records. The resulting screen object holds pointers to the fixture's own
 * datasets and is what the payslip commands are given. Formdata and the regional settings are
 * shared outside the fixture, so TearDown resets both.
 */
#pragma once

// A payroll with a pay sheet, its employees, pay lines and the current period, the data module's
// tables open as the pay-sheet screen holds them, and the screen's payslip datasets made without
// the screen.

#include "payslips/forms/ReportPayslipCommands.h"
#include "payslips/logic/PayslipOptions.h"

#include "support/PayrollFixture.h"

#include "platform/core/RegionalSettings.h"
#include "platform/db/MemDataset.h"

#include <QDate>
#include <QProcess>
#include <QVariant>

#include <array>
#include <memory>

class PayslipTest : public DataModuleTest
{
protected:
    using Row = QList<std::pair<QString, QVariant>>;

    void SetUp() override
    {
        DataModuleTest::SetUp();
        // The program's code reaches the data module through this pointer. The fixture keeps the
        // ownership, so TearDown clears the pointer before the base disposes of the module.
        Formdata = dm.get();
        saved = platform::core::RegionalSettings::current();
        platform::core::RegionalSettings::setCurrent({}); // "." and yyyy/MM/dd
        // The dates are those of March while period 3 is stored below as April, so a test can see
        // whether a command moved the company dates to the period. The ranges are wide: employees
        // 1 to 9999, and work spans from empty to "zzz".
        setCompany({{QStringLiteral("FirmaNaam"), QStringLiteral("Kleinplaas Boerdery")},
                    {QStringLiteral("Periode"), 3},
                    {QStringLiteral("BPerDatum"), QDate(2023, 3, 1)},
                    {QStringLiteral("EPerDatum"), QDate(2023, 3, 31)},
                    {QStringLiteral("BWspan"), QString()},
                    {QStringLiteral("EWspan"), QStringLiteral("zzz")},
                    {QStringLiteral("BKlok"), 1},
                    {QStringLiteral("EKlok"), 9999}});
        addRow(QStringLiteral("PERIODES.DB"), {{QStringLiteral("Periodenr"), 3},
                                               {QStringLiteral("Begindatum"), QDate(2023, 4, 1)},
                                               {QStringLiteral("Einddatum"), QDate(2023, 4, 30)}});
    }

    void TearDown() override
    {
        platform::core::RegionalSettings::setCurrent(saved);
        Formdata = nullptr;
        DataModuleTest::TearDown();
    }

    void addEmployee(int nommer, const QString &naam, const Row &more = {})
    {
        // The extra fields go to the pay-sheet row only; the master row is the same for everyone
        // apart from the numbers.
        Row row{{QStringLiteral("Nommer"), nommer},
                {QStringLiteral("Naam"), naam},
                {QStringLiteral("Betaal"), QStringLiteral("Betaal")}};
        row += more;
        addRow(QStringLiteral("BSTAAT.DB"), row);
        // The last two digits of the identity number are the employee number, zero-filled:
        // employee 5 gets 8001015009005. A number above 99 would make it longer than 13 digits.
        addRow(QStringLiteral("AANSTEL.DB"),
               {{QStringLiteral("Nommer"), nommer},
                {QStringLiteral("Posbenaming"), QStringLiteral("Tractor driver")},
                {QStringLiteral("Belasting nr"), QStringLiteral("0123456789")},
                {QStringLiteral("ID nommer"),
                 QStringLiteral("80010150090%1").arg(nommer, 2, 10, QLatin1Char('0'))}});
    }

    // REKENING holding only these lines, 1 upwards.
    void addPayLines(const QList<int> &natura)
    {
        platform::db::Dataset &rekening = dm->Table1;
        rekening.open();
        // Goes back to the first record before each deletion, so it does not matter where a
        // deletion leaves the cursor.
        while (rekening.recordCount() > 0) {
            rekening.first();
            rekening.deleteRecord();
        }
        for (int k = 0; k < natura.size(); ++k) {
            rekening.append();
            rekening.fieldByName(QStringLiteral("No")).setAsInteger(k + 1);
            rekening.fieldByName(QStringLiteral("Beskrywing"))
                .setAsString(QStringLiteral("Line %1").arg(k + 1));
            rekening.fieldByName(QStringLiteral("Natura")).setAsInteger(natura[k]);
            rekening.post();
        }
    }

    // The tables open, the employee master following the pay sheet; the options record and the
    // balance choices as the screen makes them.
    void openTables(const std::array<bool, 10> &balanceChoices = {})
    {
        // Call this once, after the rows have been added. A test that adds rows later has to
        // refresh the open table to see them.
        dm->Tablemagt.open();
        dm->Table1.open();
        dm->Table4.open();
        dm->Table6.open();
        dm->Table16.open();
        dm->linkEmployeeMasterToPaySheet();
        dm->Table12.open();
        payslips::defineOptionsRecord(options);
        // The fields are named "1" to "10" and have to exist before the dataset is opened.
        for (int k = 1; k <= 10; ++k)
            balances.addField(QString::number(k), platform::db::FieldType::Logical);
        balances.open();
        balances.append();
        // Field names count from 1 and the array from 0, so field "3" takes balanceChoices[2].
        // Without an argument every choice is false.
        for (int k = 1; k <= 10; ++k)
            balances.fieldByName(QString::number(k)).setAsBoolean(balanceChoices[std::size_t(k - 1)]);
        balances.post();
        // Only addresses are stored, so the screen is valid as long as the fixture. The leading
        // null stands where a real screen would be.
        screen = {nullptr, &options, &balances, &datasets};
    }

    QList<int> paySheetNumbers()
    {
        QList<int> numbers;
        // Leaves the pay sheet at its end, so a test that needs a current employee has to locate
        // one afterwards.
        for (dm->Table16.first(); !dm->Table16.eof(); dm->Table16.next())
            numbers << dm->Table16.fieldByName(QStringLiteral("Nommer")).asInteger();
        return numbers;
    }

    // The text of every page of a PDF, its columns kept together.
    static QStringList pdfPages(const QString &path)
    {
        // Needs pdftotext on the path; the "-" sends the text to standard output.
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        // A failure gives one page with a marker text, which shows up in a comparison where an
        // empty list might pass as no pages.
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return {QStringLiteral("<pdftotext failed>")};
        QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
        // pdftotext ends each page with a form feed, so "A\fB\f" splits into three parts and the
        // empty third is dropped. Only one part is removed, so a blank last page is still counted.
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }

    platform::core::RegionalSettings saved;
    platform::db::MemDataset options;  // CDS_BSOpsies
    platform::db::MemDataset balances; // CDS_PayslipBalance
    payslips::PayslipDatasets datasets;
    payslips::PayslipScreen screen;
};
