/*
 * Sets up a small payroll on disk, exports its payslips as PDF files and checks what the export
 * leaves behind. SetUp points the program folder at a temporary directory, fills the tables, opens
 * them and works out the output folder. run() then exports into that folder and files() lists the
 * result, so a test may change the folder between the two.
 */
#pragma once

// The PDF payslips' payroll in period 4: employees 1 and 2 both "SMITH J", 3 "BOTHA P", 4 not
// paid and 20 outside the range 1 to 10; earning line 2 paid in kind. The program folder is a
// temporary one.

#include "PayslipFixture.h"

#include "payslips/logic/PdfPayslips.h"

#include "data/logic/PaySheetState.h"

#include "platform/core/Paths.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class PdfPayslipTest : public PayslipTest
{
protected:
    void SetUp() override
    {
        PayslipTest::SetUp();
        ASSERT_TRUE(programDir.isValid());
        // pdfFolder further down gives a path under this folder, so it has to be set first.
        platform::core::setProgramFolder(programDir.path());
        setCompany({{QStringLiteral("Periode"), 4}, {QStringLiteral("EKlok"), 10}});
        addPayLines({1, 0});
        data::paySheetState.PayLineFlags[1].money = 1; // the net counts line 1, paid in money
        paid(1, QStringLiteral("Smith John"), QStringLiteral("SMITH J"), QStringLiteral("Betaal"), kJohn);
        paid(2, QStringLiteral("Smith Jane"), QStringLiteral("SMITH J"), QStringLiteral("Betaal"), kJane);
        paid(3, QStringLiteral("Botha Piet"), QStringLiteral("BOTHA P"));
        paid(4, QStringLiteral("Nel Nico"), QStringLiteral("NEL N"), QStringLiteral("Betaal nie"));
        paid(20, QStringLiteral("Venter Vic"), QStringLiteral("VENTER V"));
        openTables();
        folder = payslips::pdfFolder(QStringLiteral("TOETS"));
    }

    void TearDown() override
    {
        // The setting outlives the fixture object while the directory goes with it, so it is
        // cleared before the next test.
        platform::core::setProgramFolder(QString());
        PayslipTest::TearDown();
    }

    // Employees 1 and 2 have addresses, the second of 30 characters.
    static inline const QString kJohn = QStringLiteral("john@plaas.test");
    static inline const QString kJane = QStringLiteral("jane.smith-vanrensburg@pl.test");

    // Writes the pay sheet and the employee record under the same number. The amount is 1000 plus
    // that number, so employee 3 earns 1003 and a figure on a page tells whose it is.
    void paid(int nommer, const QString &naam, const QString &van,
              const QString &betaal = QStringLiteral("Betaal"), const QString &epos = QString())
    {
        addRow(QStringLiteral("BSTAAT.DB"), {{QStringLiteral("Nommer"), nommer},
                                             {QStringLiteral("Naam"), naam},
                                             {QStringLiteral("Betaal"), betaal},
                                             {QStringLiteral("Beskr1"), QStringLiteral("Wage")},
                                             {QStringLiteral("Hoev1"), 1},
                                             {QStringLiteral("Tarief1"), 1000.0 + nommer},
                                             {QStringLiteral("Beskr2"), QStringLiteral("Rations")},
                                             {QStringLiteral("Hoev2"), 50.0},
                                             {QStringLiteral("BelasbareBedr"), 1000.0 + nommer}});
        addRow(QStringLiteral("AANSTEL.DB"), {{QStringLiteral("Nommer"), nommer},
                                              {QStringLiteral("Van & voorletters"), van},
                                              {QStringLiteral("Epos"), epos}});
    }

    QList<payslips::PdfPayslip> run()
    {
        return payslips::writePdfPayslips(*dm, options, balances, datasets, folder);
    }

    QStringList files() const
    {
        QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
        return names;
    }

    void expectCleanedUp()
    {
        EXPECT_FALSE(dm->Table16.filtered());
        // Employees 4 and 20, skipped by the export, must be listed again, which shows that no
        // selection is left on the pay sheets.
        EXPECT_EQ(paySheetNumbers(), (QList<int>{1, 2, 3, 4, 20}));
        // Closed or open and empty are both accepted; isEmpty is asked only of an open dataset.
        EXPECT_TRUE(!datasets.CDS_PayrolNature.active() || datasets.CDS_PayrolNature.isEmpty());
    }

    QTemporaryDir programDir;
    QString folder;
};
