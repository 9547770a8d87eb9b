/*
 * Checks the export of payslips to PDF files, first through the export function and then through
 * the dialog that starts it. The tests compare the returned list, the file names in the folder and
 * the text of a page, and after a run or an error they check that the tables are back as they
 * were. The dialog tests drive the real controls under a scripted user interface and read the
 * stored employee range afterwards.
 */
#include "PdfPayslipFixture.h"

#include "payslips/forms/EMailPayslipsUnit.h"
#include "payslips/logic/PdfPayslips.h"

#include "data/logic/MailSettings.h"

#include "platform/core/Paths.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/testing/TestSeam.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

#include <gtest/gtest.h>

namespace {

class PdfPayslips : public PdfPayslipTest
{
protected:
    // The dialog's folder: the fixture's payroll folder under the program folder.
    TEMailPayslips &dialog()
    {
        // The dialog takes the folder name from the payroll's own directory, not from the fixed
        // name used in SetUp, so the expected folder is worked out again before the dialog is
        // built.
        folder = payslips::pdfFolder(QDir(payroll).dirName());
        form = std::make_unique<TEMailPayslips>(screen, false);
        return *form;
    }

    // Chooses an employee in a lookup as the user does.
    static void choose(platform::ui::DbLookupComboBox &box, int nommer)
    {
        box.reloadList();
        for (int i = 0; i < box.count(); ++i)
            if (box.itemData(i).toInt() == nommer) {
                box.setCurrentIndex(i);
                // Qt emits activated only for a user's choice, not for setCurrentIndex, so the
                // signal is sent by hand to make the dialog react.
                Q_EMIT box.activated(i);
                return;
            }
        ADD_FAILURE() << "no employee " << nommer << " in " << box.objectName().toStdString();
    }

    int company(const char *field)
    {
        return dm->Tablemagt.fieldByName(QString::fromLatin1(field)).asInteger();
    }

    std::unique_ptr<TEMailPayslips> form;
};

TEST_F(PdfPayslips, OneFilePerPaidEmployeeInRangeAndLaterRunsKeepEarlierFiles)
{
    // The folder is not there beforehand, so the export has to create it.
    EXPECT_FALSE(QFileInfo::exists(folder));
    const QList<payslips::PdfPayslip> made = run();
    ASSERT_EQ(made.size(), 3);
    EXPECT_EQ(made[0].nommer, 1);
    EXPECT_EQ(made[1].nommer, 2);
    EXPECT_EQ(made[2].nommer, 3);
    // Employees 1 and 2 share the name SMITH J. The first takes SMITH J_4.pdf, so the second gets
    // the suffix _1 after the period number.
    EXPECT_EQ(QDir(programDir.path()).relativeFilePath(made[1].path),
              QStringLiteral("TOETS/PDFPayslips/SMITH J_4_1.pdf"));
    EXPECT_EQ(files(), (QStringList{"BOTHA P_4.pdf", "SMITH J_4.pdf", "SMITH J_4_1.pdf"}));
    expectCleanedUp();

    ASSERT_EQ(run().size(), 3);
    // Taken names are passed over, not overwritten. BOTHA P moves on to _1, while SMITH J finds
    // the plain name and _1 in use and its two payslips become _2 and _3.
    EXPECT_EQ(files(), (QStringList{"BOTHA P_4.pdf", "BOTHA P_4_1.pdf", "SMITH J_4.pdf", "SMITH J_4_1.pdf",
                                    "SMITH J_4_2.pdf", "SMITH J_4_3.pdf"}));
    expectCleanedUp();
}

TEST_F(PdfPayslips, EachFileHoldsItsOwnEmployeesPayslipWithTheMarks)
{
    const QList<payslips::PdfPayslip> made = run();
    ASSERT_EQ(made.size(), 3);
    const QStringList pages = pdfPages(made[2].path);
    ASSERT_EQ(pages.size(), 1);
    const QString &page = pages[0];
    EXPECT_TRUE(page.contains(QStringLiteral("Botha Piet"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("Smith"))) << page.toStdString();
    QString net, total, rations, wage;
    for (const QString &line : page.split(QLatin1Char('\n'))) {
        if (line.contains(QStringLiteral("NET PAYABLE")))
            net = line;
        if (line.contains(QStringLiteral("TOTAL PACKAGE")))
            total = line;
        if (line.contains(QStringLiteral("Rations")))
            rations = line.trimmed();
        if (line.contains(QStringLiteral("Wage")))
            wage = line.trimmed();
    }
    // Every amount as money, as the taxable amount beside the total.
    EXPECT_TRUE(net.trimmed().endsWith(QStringLiteral(" 1,003.00"))) << net.toStdString();
    // Employee 3's amount is 1000 + 3, printed with a thousands separator and two decimals.
    EXPECT_TRUE(total.simplified().endsWith(QStringLiteral("TOTAL PACKAGE 1,003.00"))) << total.toStdString();
    // Line 2's account is paid in kind (Natura 0), line 1's in money.
    EXPECT_TRUE(rations.endsWith(QLatin1Char('#'))) << rations.toStdString();
    // A missing line would also pass the next check, so the line must first be shown to exist.
    EXPECT_FALSE(wage.isEmpty());
    EXPECT_FALSE(wage.endsWith(QLatin1Char('#'))) << wage.toStdString();
}

TEST_F(PdfPayslips, AnExportErrorStopsTheRunNamingTheEmployeeAndCleansUp)
{
    // A folder that exists but takes no new files, whoever runs the test.
    folder = QStringLiteral("/proc/self");
    try {
        run();
        ADD_FAILURE() << "no error";
    } catch (const std::exception &e) {
        // Employee 1 is the first to be written, so the error has to carry that number and name.
        EXPECT_TRUE(QString::fromStdString(e.what()).contains(QStringLiteral("1 Smith John"))) << e.what();
    }
    expectCleanedUp();
}

TEST_F(PdfPayslips, TheDialogMakesTheFilesOfTheChosenRangeWithoutReadingMailSettings)
{
    // The e-mail mode would refuse to start with no method.
    platform::ini::IniFile(QDir(programDir.path()).filePath(data::MailMethodFile))
        .writeInteger(QStringLiteral("Email"), QStringLiteral("Method"), data::MailMethodNone);
    platform::ui::ScriptedUi ui;
    TEMailPayslips &d = dialog();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Create PDF Payslips"));
    EXPECT_EQ(d.Button1->text(), QStringLiteral("Create"));
    EXPECT_EQ(d.Label1->text(), QStringLiteral("From Employee :"));
    EXPECT_EQ(d.Label2->text(), QStringLiteral("To Employee :"));
    // The dialog has not been shown, so isVisible would be false for every control; isVisibleTo
    // asks whether the control would appear once the dialog does.
    for (QWidget *w : {static_cast<QWidget *>(d.Label3), static_cast<QWidget *>(d.Label4),
                       static_cast<QWidget *>(d.Edit1), static_cast<QWidget *>(d.Memo1)})
        EXPECT_FALSE(w->isVisibleTo(&d)) << w->objectName().toStdString();

    // Only the end of the range is changed. It goes from 10 to 2 and the start stays at 1, so two
    // files are expected.
    choose(*d.DBLookupComboBox2, 2);
    platform::ui::click(d, QStringLiteral("Button1"));
    EXPECT_EQ(ui.lines(), (QStringList{QStringLiteral("message: Done creating the PDF files."),
                                       QStringLiteral("open ") + folder}));
    EXPECT_EQ(ui.problems(), QStringList{});
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(files(), (QStringList{"SMITH J_4.pdf", "SMITH J_4_1.pdf"}));
    // The choice has to be posted, not left in an open edit.
    EXPECT_FALSE(dm->Tablemagt.isEditing());
    EXPECT_EQ(company("EKlok"), 2);
    expectCleanedUp();
}

TEST_F(PdfPayslips, CancelClosesTheDialogWithTheRangeAsItWasAndMakesNothing)
{
    const struct
    {
        const char *how;
        std::function<void(TEMailPayslips &)> close;
    } ways[] = {
        {"Cancel", [](TEMailPayslips &d) { platform::ui::click(d, QStringLiteral("Button2")); }},
        {"close box", [](TEMailPayslips &d) { platform::ui::closeFromTitleBar(d); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        platform::ui::ScriptedUi ui;
        TEMailPayslips &d = dialog();
        d.show();
        // Both ends are changed before closing, 1 to 2 and 10 to 3, so the checks below can tell a
        // cancelled edit from one that was stored.
        choose(*d.DBLookupComboBox1, 2);
        choose(*d.DBLookupComboBox2, 3);
        way.close(d);
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_EQ(ui.lines(), QStringList{});
        EXPECT_FALSE(dm->Tablemagt.isEditing());
        EXPECT_EQ(company("BKlok"), 1);
        EXPECT_EQ(company("EKlok"), 10);
        EXPECT_FALSE(QFileInfo::exists(folder));
    }
}

TEST_F(PdfPayslips, FileNamesStayInsideTheFolder)
{
    // Each character that cannot stand in a file name becomes one underscore: in <a>|"b" five are
    // replaced, giving _a___b_. An empty name or one of only dots falls back to the employee
    // number, while an apostrophe and a final dot are kept.
    const struct
    {
        const char *van;
        int nommer;
        const char *stem;
    } cases[] = {
        {"A/B", 7, "A_B"},
        {"..", 7, "7"},
        {"", 8, "8"},
        {"x\\y:z*?", 7, "x_y_z__"},
        {"a\nb\tc", 7, "a_b_c"},
        {"<a>|\"b\"", 7, "_a___b_"},
        {"O'NEIL P.", 7, "O'NEIL P."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(payslips::fileStem(QString::fromUtf8(c.van), c.nommer), QString::fromUtf8(c.stem)) << c.van;

    addRow(QStringLiteral("BSTAAT.DB"), {{QStringLiteral("Nommer"), 5},
                                         {QStringLiteral("Naam"), QStringLiteral("A B")},
                                         {QStringLiteral("Betaal"), QStringLiteral("Betaal")}});
    addRow(QStringLiteral("AANSTEL.DB"),
           {{QStringLiteral("Nommer"), 5}, {QStringLiteral("Van & voorletters"), QStringLiteral("A/B")}});
    // The rows were added after the tables were opened, so the pay sheets are read again before
    // the export.
    dm->Table16.refresh();
    run();
    EXPECT_TRUE(files().contains(QStringLiteral("A_B_4.pdf")));
    // Employees 1, 2, 3 and 5 make four files directly in the folder. A slash kept in the name
    // would have put the last one in a subfolder.
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 4);
}

} // namespace
