#include "PayslipFixture.h"

#include "payslips/logic/PdfPayslips.h"

#include "platform/core/Paths.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class PdfPayslips : public PayslipTest
{
protected:
    void SetUp() override
    {
        PayslipTest::SetUp();
        ASSERT_TRUE(programDir.isValid());
        platform::core::setProgramFolder(programDir.path());
        setCompany({{QStringLiteral("Periode"), 4}, {QStringLiteral("EKlok"), 10}});
        addPayLines({1, 0});
        paid(1, QStringLiteral("Smith John"), QStringLiteral("SMITH J"));
        paid(2, QStringLiteral("Smith Jane"), QStringLiteral("SMITH J"));
        paid(3, QStringLiteral("Botha Piet"), QStringLiteral("BOTHA P"));
        paid(4, QStringLiteral("Nel Nico"), QStringLiteral("NEL N"), QStringLiteral("Betaal nie"));
        paid(20, QStringLiteral("Venter Vic"), QStringLiteral("VENTER V"));
        openTables();
        folder = payslips::pdfFolder(QStringLiteral("TOETS"));
    }

    void TearDown() override
    {
        platform::core::setProgramFolder(QString());
        PayslipTest::TearDown();
    }

    void paid(int nommer, const QString &naam, const QString &van,
              const QString &betaal = QStringLiteral("Betaal"))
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
        addRow(QStringLiteral("AANSTEL.DB"),
               {{QStringLiteral("Nommer"), nommer}, {QStringLiteral("Van & voorletters"), van}});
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
        EXPECT_EQ(paySheetNumbers(), (QList<int>{1, 2, 3, 4, 20}));
        EXPECT_TRUE(!datasets.CDS_PayrolNature.active() || datasets.CDS_PayrolNature.isEmpty());
    }

    QTemporaryDir programDir;
    QString folder;
};

TEST_F(PdfPayslips, OneFilePerPaidEmployeeInRangeAndLaterRunsKeepEarlierFiles)
{
    EXPECT_FALSE(QFileInfo::exists(folder));
    const QList<payslips::PdfPayslip> made = run();
    ASSERT_EQ(made.size(), 3);
    EXPECT_EQ(made[0].nommer, 1);
    EXPECT_EQ(made[1].nommer, 2);
    EXPECT_EQ(made[2].nommer, 3);
    EXPECT_EQ(QDir(programDir.path()).relativeFilePath(made[1].path),
              QStringLiteral("TOETS/PDFPayslips/SMITH J_4_1.pdf"));
    EXPECT_EQ(files(), (QStringList{"BOTHA P_4.pdf", "SMITH J_4.pdf", "SMITH J_4_1.pdf"}));
    expectCleanedUp();

    ASSERT_EQ(run().size(), 3);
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
    EXPECT_FALSE(net.isEmpty());
    EXPECT_TRUE(total.contains(QStringLiteral("1003"))) << total.toStdString();
    // Line 2's account is paid in kind (Natura 0), line 1's in money.
    EXPECT_TRUE(rations.endsWith(QLatin1Char('#'))) << rations.toStdString();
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
        EXPECT_TRUE(QString::fromStdString(e.what()).contains(QStringLiteral("1 Smith John"))) << e.what();
    }
    expectCleanedUp();
}

TEST_F(PdfPayslips, FileNamesStayInsideTheFolder)
{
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
    dm->Table16.refresh();
    run();
    EXPECT_TRUE(files().contains(QStringLiteral("A_B_4.pdf")));
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 4);
}

} // namespace
