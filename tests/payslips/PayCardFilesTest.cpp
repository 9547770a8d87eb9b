#include "StandardBankPayroll.h"

#include "payslips/logic/bank/EwalletPaymentFile.h"
#include "payslips/logic/bank/PayCardFields.h"
#include "payslips/logic/bank/ProcardPayrollFile.h"

#include "support/GoldenFile.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using bankfixture::RecordingUi;
using payslips::bank::PaySheetRecords;
using testsupport::readFile;

namespace {

// The Standard Bank payroll with pay-card payees:
//   8 ADAMS J, eWallet, 1234.50, branch 250655, card 5000111122
//   9 BOTHA M, eWallet, 250.00, no branch, card 5000333344
//  10 CELE T, ProCard, 1234.50, card 4000111122
//  11 DUBE N, ProCard, 99.99, card 4000333344
//  12 ESAU P, eWallet, "Betaal nie"
class PayCardFiles : public bankfixture::StandardBankPayroll
{
protected:
    void SetUp() override
    {
        StandardBankPayroll::SetUp();
        const QString eWallet = u"eWallet"_s, proCard = u"ProCard"_s, paid = u"Betaal"_s;
        addEmployee(
            {8, u"ADAMS J"_s, eWallet, paid, 1234.50, u"250655"_s, u"5000111122"_s, {}, u"Kantoor"_s});
        addEmployee({9, u"BOTHA M"_s, eWallet, paid, 250.00, {}, u"5000333344"_s, {}, u"Kantoor"_s});
        addEmployee({10, u"CELE T"_s, proCard, paid, 1234.50, {}, u"4000111122"_s, {}, u"Kantoor"_s});
        addEmployee({11, u"DUBE N"_s, proCard, paid, 99.99, {}, u"4000333344"_s, {}, u"Kantoor"_s});
        addEmployee(
            {12, u"ESAU P"_s, eWallet, u"Betaal nie"_s, 300.00, {}, u"5000555566"_s, {}, u"Kantoor"_s});
        openTables();
    }

    static payslips::bank::ProcardPageTexts procardPage() { return {u"Wages, July"_s, u"Procard.csv"_s}; }
    static payslips::bank::EwalletPaymentTexts paymentPage()
    {
        return {u"Payment.csv"_s, u"Kleinplaas, Ltd"_s, u"Salary Oct"_s};
    }
    static QDate clock() { return QDate(2023, 10, 20); }

    bool procard(RecordingUi &ui, const payslips::bank::ProcardPageTexts &page = procardPage())
    {
        PaySheetRecords r = records();
        return payslips::bank::CreateProcardPayrollFile(r, page, ui);
    }
    bool payment(RecordingUi &ui, const payslips::bank::EwalletPaymentTexts &page = paymentPage())
    {
        PaySheetRecords r = records();
        return payslips::bank::CreateEwalletPaymentFile(r, page, ui, clock);
    }

    // No payee of either card left.
    void nobodyPaid()
    {
        for (int nommer : {8, 9, 10, 11})
            change(dm->Table16, nommer, u"Betaal"_s, u"Betaal nie"_s);
    }
};

} // namespace

TEST_F(PayCardFiles, ProcardPayrollFileMatchesItsGoldenFile)
{
    goTo(9);
    RecordingUi ui;
    EXPECT_TRUE(procard(ui));
    EXPECT_TRUE(testsupport::matchesGolden(readFile(inPayroll(u"Procard.csv"_s)),
                                           u"payslips/bank/procard-payroll.csv"_s));
    EXPECT_EQ(ui.shown,
              (QStringList{
                  u"question: Create a pay file for PROCARD CSV format?. Only ProCard marked employees and "
                  u"employees marked \"paid\" (Betaal) will be included."_s,
                  u"Information: Inligting suksesvol uitgevoer"_s}));
    EXPECT_EQ(current(), 1);
}

TEST_F(PayCardFiles, EwalletPaymentFileMatchesItsGoldenFile)
{
    RecordingUi ui;
    EXPECT_TRUE(payment(ui));
    EXPECT_TRUE(testsupport::matchesGolden(readFile(inPayroll(u"Payment.csv"_s)),
                                           u"payslips/bank/ewallet-payment.csv"_s));
    EXPECT_EQ(ui.shown,
              (QStringList{u"question: Create a eWallet Payment upload file - CSV format?. Only employees "
                           u"marked \"paid\" (Betaal) will be included."_s,
                           u"Information: eWallet Payment File info succesfully created"_s}));
    for (const QString &line : linesOf(inPayroll(u"Payment.csv"_s)).mid(4))
        EXPECT_EQ(line.count(u','), 24) << line.toStdString();
}

TEST_F(PayCardFiles, AmountsAreWrittenInTheirFields)
{
    const struct
    {
        double net;
        QString procard;
        QString payment;
    } cases[] = {
        {1234.5, u"0000000001234.50"_s, u"     1234.50"_s},
        {0.01, u"0000000000000.01"_s, u"        0.01"_s},
        {123456789.5, u"0000123456789.50"_s, u"123456789.50"_s},
        {1234567890.5, u"0001234567890.50"_s, u"1234567890.50"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.net);
        change(dm->Table16, 10, u"Tarief1"_s, c.net);
        change(dm->Table16, 8, u"Tarief1"_s, c.net);
        RecordingUi ui;
        ASSERT_TRUE(procard(ui));
        ASSERT_TRUE(payment(ui));
        EXPECT_EQ(linesOf(inPayroll(u"Procard.csv"_s)).value(1).section(u',', 1, 1), c.procard);
        EXPECT_EQ(linesOf(inPayroll(u"Payment.csv"_s)).value(4).section(u',', 4, 4), c.payment);
    }
}

TEST_F(PayCardFiles, WithoutPayeesOnlyTheLeadingLinesAreWritten)
{
    nobodyPaid();
    RecordingUi ui;
    EXPECT_TRUE(procard(ui));
    EXPECT_TRUE(payment(ui));
    EXPECT_EQ(linesOf(inPayroll(u"Procard.csv"_s)), QStringList{u"keyfield,net,description"_s});
    const QStringList lines = linesOf(inPayroll(u"Payment.csv"_s));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1], u" 4.52190000000000E+0004"_s);
    EXPECT_EQ(lines[3].count(u',') + 1, 38);
}

TEST_F(PayCardFiles, TheDayNumberHasItsFixedForm)
{
    const struct
    {
        QDate date;
        QString text;
    } cases[] = {
        {QDate(2023, 10, 20), u" 4.52190000000000E+0004"_s},
        {QDate(1899, 12, 31), u" 1.00000000000000E+0000"_s},
        {QDate(1900, 4, 9), u" 1.00000000000000E+0002"_s},
        {QDate(2173, 10, 14), u" 1.00000000000000E+0005"_s},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(payslips::bank::dayNumberText(c.date), c.text)
            << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(payslips::bank::dayNumberText(c.date).size(), 23);
    }
}

TEST_F(PayCardFiles, AnEmptyFileName)
{
    RecordingUi ui;
    EXPECT_FALSE(procard(ui, {u"Wages"_s, QString()}));
    EXPECT_EQ(ui.messages(), QStringList{u"Plain: Filename or some fields are empty. Please complete."_s});

    RecordingUi walletUi;
    EXPECT_FALSE(payment(walletUi, {QString(), u"Ref"_s, u"Ref"_s}));
    ASSERT_EQ(walletUi.messages().size(), 1);
    EXPECT_TRUE(walletUi.messages()[0].startsWith(u"Error: "_s)) << walletUi.messages()[0].toStdString();
}

TEST_F(PayCardFiles, NoEndsTheCommandWithoutAFile)
{
    RecordingUi ui;
    ui.answer = false;
    EXPECT_FALSE(procard(ui));
    EXPECT_FALSE(payment(ui));
    EXPECT_EQ(ui.shown.size(), 2);
    EXPECT_FALSE(QFile::exists(inPayroll(u"Procard.csv"_s)));
    EXPECT_FALSE(QFile::exists(inPayroll(u"Payment.csv"_s)));
}
