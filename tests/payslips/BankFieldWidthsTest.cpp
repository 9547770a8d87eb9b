// Every bank and pay-card file against a net pay one character too wide for its amount field:
// cut, the file would pay another sum (the ABSA and Capitec files once wrote 00000000000), so
// the file is not written, the earlier one stays, and the message names the employee and the
// field. The widest amount that fits is written whole. The widths are those of each bank's
// record layout: ABSA Cashfocus positions 79-89 and Business Online Integrator 44-54 (11),
// CATS "SD" amount (15), Business Online Domestic (11), FNB "10" record (11), Capitec "10"
// record (11), Bank Windhoek "PAY" record (11); Nedbank CSV (16), PayAccSys (15) and Procard
// (16) amounts with two decimals, zero-filled.

#include "BankPayroll.h"

#include "payslips/logic/bank/CapitecFile.h"
#include "payslips/logic/bank/EwalletPaymentFile.h"
#include "payslips/logic/bank/FnbFiles.h"
#include "payslips/logic/bank/NampayFile.h"
#include "payslips/logic/bank/NedbankPayAccSysWindhoek.h"
#include "payslips/logic/bank/ProcardPayrollFile.h"
#include "payslips/logic/bank/SmartCardFiles.h"
#include "payslips/logic/bank/StandardBankCats.h"
#include "payslips/logic/bank/StandardBankDomestic.h"
#include "payslips/logic/bank/StandardBankMaster.h"

#include "support/QtPrint.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTime>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <vector>

using namespace Qt::StringLiterals;
using namespace payslips::bank;
using bankfixture::RecordingUi;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

using Run = std::function<bool(PaySheetRecords &, RecordingUi &)>;

CatsPageTexts cats(const QString &fileName)
{
    return {bankfixture::today(), u"January transfers"_s, u"Salary / Wage"_s, u"KLEINPLAAS SALARIS"_s,
            fileName};
}

FnbPageTexts fnb(const QString &entryClass)
{
    return {.userCode = u"4055"_s,
            .creationDate = u"260105"_s,
            .firstActionDate = u"260107"_s,
            .lastActionDate = u"260108"_s,
            .generation = u"0001"_s,
            .entryClass = entryClass,
            .service = u"SAMEDAY   "_s,
            .ownReference = u"salary june"_s,
            .recipientReference = u"january pay"_s,
            .fileName = u"Bank.txt"_s};
}

class BankFieldWidths : public bankfixture::BankPayroll
{
protected:
    QString inPayroll(const QString &name) const { return QDir(payroll).filePath(name); }

    // Employee 5 alone is paid, by `method`, the amount `net`.
    void payOnly5(const QString &method, double net)
    {
        change(dm->Table16, 1, u"Betaal"_s, u"Betaal nie"_s);
        change(dm->Table16, 5, u"Betaalmetode"_s, method);
        change(dm->Table16, 5, u"Tarief1"_s, net);
    }
};

struct Case
{
    const char *format;
    QString method;
    QString file; // where the writer writes, in the payroll folder or the home folder
    Run run;
    double tooWide;    // a net pay one character too wide for the amount field
    QString shown;     // that amount as the message shows it
    int width;         // the field's width
    double widest;     // the widest net pay that fits
    QString inTheFile; // how the file holds it
};

std::vector<Case> formats(const QString &home)
{
    const double r11 = 1e9, fits11 = 999999999.99;      // 12 digits of cents for 11, and 11 nines
    const double r15 = 1e13, fits15 = 9999999999999.99; // 16 for 15
    const QString nines11 = u"99999999999"_s, nines15 = u"999999999999999"_s;
    const Case cases[] = {
        {"ABSA Cashfocus", BankTransfer, u"Cashfocus.txt"_s,
         [](PaySheetRecords &r, RecordingUi &ui) {
             return CreateCashfocusFile(r, {u"Salary/Wage"_s, u"Cashfocus.txt"_s}, bankfixture::today, ui);
         },
         r11, u"1000000000.00"_s, 11, fits11, nines11},
        {"ABSA Business Online Integrator", BankTransfer, u"Cashfocus.txt"_s,
         [](PaySheetRecords &r, RecordingUi &ui) {
             return CreateIntegratorFile(r, {u"Salary/Wage"_s, u"Cashfocus.txt"_s}, bankfixture::today, ui);
         },
         r11, u"1000000000.00"_s, 11, fits11, nines11},
        {"Standard Bank CATS", BankTransfer, u"Cats.txt"_s,
         [](PaySheetRecords &r, RecordingUi &ui) { return CreateCatsFile(r, cats(u"Cats.txt"_s), ui); }, r15,
         u"10000000000000.00"_s, 15, fits15, nines15},
        {"Standard Bank master batch", BankTransfer, QDir(home).filePath(u"BankTransfer.txt"_s),
         [home](PaySheetRecords &r, RecordingUi &ui) {
             return MasterBatch(home).run(MasterStep::Create, r, cats(u"Cats.txt"_s), ui);
         },
         r15, u"10000000000000.00"_s, 15, fits15, nines15},
        {"Standard Bank Business Online Domestic", BankTransfer, u"Domestic.txt"_s,
         [](PaySheetRecords &r, RecordingUi &ui) {
             return CreateDomesticFile(r,
                                       {bankfixture::today(), u"Batch"_s, u"Salary"_s, u"KLEINPLAAS"_s,
                                        u"Domestic.txt"_s, u"AB12"_s, u"88"_s, u"01"_s, u"TEST"_s, u"1"_s,
                                        u" "_s, u"1"_s},
                                       ui);
         },
         r11, u"1000000000.00"_s, 11, fits11, nines11},
        {"NAMPAY SSVS", BankTransfer, u"Cats.txt"_s,
         [](PaySheetRecords &r, RecordingUi &ui) {
             return CreateNampayFile(r, {cats(u"Cats.txt"_s), u"XX"_s, u"SHORTN"_s, u"01"_s}, ui);
         },
         r15, u"10000000000000.00"_s, 15, fits15, nines15},
        {"FNB PACS", BankTransfer, u"Bank.txt"_s,
         [](PaySheetRecords &r, RecordingUi &ui) {
             return CreateFnbFile(r, FnbLayout::Pacs, fnb(u"21"_s), ui);
         },
         r11, u"1000000000.00"_s, 11, fits11, nines11},
        {"FNB Enterprise", BankTransfer, u"Bank.txt"_s,
         [](PaySheetRecords &r, RecordingUi &ui) {
             return CreateFnbFile(r, FnbLayout::Enterprise, fnb(u"21"_s), ui);
         },
         r11, u"1000000000.00"_s, 11, fits11, nines11},
        {"FNB ACB", BankTransfer, u"Bank.txt"_s,
         [](PaySheetRecords &r, RecordingUi &ui) {
             return CreateFnbFile(r, FnbLayout::Acb, fnb(u"1"_s), ui);
         },
         r11, u"1000000000.00"_s, 11, fits11, nines11},
        {"Capitec", BankTransfer, u"Capitec.txt"_s,
         [](PaySheetRecords &r, RecordingUi &ui) {
             return CreateCapitecFile(r,
                                      {QDate(2026, 12, 27), QTime(10, 20, 30), QDate(2026, 12, 28), u"1"_s,
                                       u"salary"_s, u"May salaries"_s, u"Capitec.txt"_s},
                                      ui);
         },
         r11, u"1000000000.00"_s, 11, fits11, nines11},
        {"Bank Windhoek EPAC", BankTransfer, u"Epac.txt"_s,
         [](PaySheetRecords &r, RecordingUi &ui) {
             return CreateWindhoekFile(
                 r, {u"7000"_s, QDate(2024, 3, 20), QDate(2024, 3, 25), u"Salary March"_s, u"Epac.txt"_s},
                 ui);
         },
         r11, u"1000000000.00"_s, 11, fits11, nines11},
        {"Nedbank CSV", BankTransfer, u"Nedbank.csv"_s,
         [](PaySheetRecords &r, RecordingUi &ui) {
             return CreateNedbankFile(r, {u"Nedbank.csv"_s, QString(), u"Salary"_s}, ui);
         },
         1e13, u"10000000000000.00"_s, 16, 9999999999999.99, u"9999999999999.99"_s},
        {"PayAccSys", BankTransfer, u"PayAccSys.csv"_s,
         [](PaySheetRecords &r, RecordingUi &ui) {
             return CreatePayAccSysFile(
                 r, {u"January transfers"_s, u"Salary / Wage"_s, u"Company ref"_s, u"PayAccSys.csv"_s}, ui);
         },
         1e12, u"1000000000000.00"_s, 15, 999999999999.99, u"999999999999.99"_s},
        {"Procard payroll", ProCard, u"Procard.csv"_s,
         [](PaySheetRecords &r, RecordingUi &ui) {
             return CreateProcardPayrollFile(r, {u"Salary"_s, u"Procard.csv"_s}, ui);
         },
         1e13, u"10000000000000.00"_s, 16, 9999999999999.99, u"9999999999999.99"_s},
    };
    return {std::begin(cases), std::end(cases)};
}

} // namespace

TEST_F(BankFieldWidths, AnAmountOneCharacterTooWideIsRefusedInEveryFormat)
{
    for (const Case &c : formats(dir.path())) {
        SCOPED_TRACE(c.format);
        const QString target = QDir::isAbsolutePath(c.file) ? c.file : inPayroll(c.file);
        writeFile(target, "earlier");
        payOnly5(c.method, c.tooWide);
        for (const bool english : {false, true}) {
            platform::core::setEnglish(english);
            PaySheetRecords r = records();
            RecordingUi ui;
            EXPECT_FALSE(c.run(r, ui));
            const QString message =
                english
                    ? u"Warning: The file was not written: the amount of 5 SMITH A, %1, does not fit its "
                      u"field "
                      u"of %2 characters."_s
                    : u"Warning: Die l\u00eaer is nie geskryf nie: die bedrag van 5 SMITH A, %1, pas nie in "
                      u"sy veld van %2 karakters nie."_s;
            EXPECT_EQ(ui.messages(), QStringList{message.arg(c.shown).arg(c.width)});
            EXPECT_EQ(readFile(target), "earlier");
            EXPECT_EQ(current(), 1);
        }
        platform::core::setEnglish(false);

        change(dm->Table16, 5, u"Tarief1"_s, c.widest);
        PaySheetRecords r = records();
        RecordingUi ui;
        EXPECT_TRUE(c.run(r, ui)) << ui.messages().join(u"\n"_s).toStdString();
        EXPECT_TRUE(QString::fromLatin1(readFile(target)).contains(c.inTheFile));
        // Back as the fixture has it.
        change(dm->Table16, 1, u"Betaal"_s, u"Betaal"_s);
        change(dm->Table16, 5, u"Betaalmetode"_s, BankTransfer);
        change(dm->Table16, 5, u"Tarief1"_s, 10.0);
    }
}

// "62O12345678" (a letter O for a zero) has ten digits and fits every account field, but with
// the letter dropped it pays the account 6212345678: every bank file refuses it, naming the
// employee, and writes nothing.
TEST_F(BankFieldWidths, AnAccountWithALetterIsRefusedByEveryBankFile)
{
    storeEarlier(5, u"Bankrekeningnr"_s, u"62O12345678"_s);
    for (const Case &c : formats(dir.path())) {
        if (c.method != BankTransfer)
            continue;
        SCOPED_TRACE(c.format);
        const QString target = QDir::isAbsolutePath(c.file) ? c.file : inPayroll(c.file);
        writeFile(target, "earlier");
        PaySheetRecords r = records();
        RecordingUi ui;
        EXPECT_FALSE(c.run(r, ui));
        EXPECT_EQ(
            ui.messages(),
            QStringList{u"Warning: Hierdie bankbetalings se rekening- of taknommer pas nie in die l\u00eaer "
                        u"nie: 5 SMITH A: rekeningnommer mag slegs syfers bevat. Stel dit reg op die bladsy "
                        u"\"Bank besonderhede\"."_s});
        EXPECT_EQ(readFile(target), "earlier");
    }
}

// The eWallet payment file writes an amount too wide for its twelve characters whole, and the
// Smart Card file writes every amount in its shortest form: neither cuts a digit.
TEST_F(BankFieldWidths, TheWalletFilesWriteEveryAmountWhole)
{
    payOnly5(EWallet, 1e13);
    PaySheetRecords wallet = records();
    RecordingUi ui;
    EXPECT_TRUE(
        CreateEwalletPaymentFile(wallet, {u"Wallet.csv"_s, u"Own"_s, u"Theirs"_s}, ui, bankfixture::today));
    EXPECT_TRUE(readFile(inPayroll(u"Wallet.csv"_s)).contains(",D,470010,10000000000000.00,"));

    change(dm->Table16, 5, u"Betaalmetode"_s, SmartCard);
    PaySheetRecords card = records();
    RecordingUi cardUi;
    EXPECT_TRUE(CreateSmartCardFile(card, u"SmartCard"_s, cardUi));
    EXPECT_TRUE(readFile(inPayroll(u"SmartCard.csv"_s)).startsWith("5,10000000000000,"));
}
