#include "StandardBankPayroll.h"

#include "payslips/logic/bank/CapitecFile.h"

#include "support/GoldenFile.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using bankfixture::RecordingUi;
using payslips::bank::BankPayee;
using payslips::bank::BankPayeeList;
using payslips::bank::CapitecPageTexts;
using payslips::bank::CreateCapitecFile;
using payslips::bank::PaySheetRecords;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

CapitecPageTexts page()
{
    return {QDate(2026, 12, 27), QTime(10, 20, 30), QDate(2026, 12, 28), u"1"_s,
            u"salary"_s,         u"May salaries"_s, u"Capitec.txt"_s};
}

BankPayee payee(const QString &name, qint64 cents, const QString &branch, const QString &account,
                const QString &type)
{
    BankPayee p;
    p.naam = name;
    p.vanVoorletters = name;
    p.cents = cents;
    p.taknommer = branch;
    p.bankrekeningnr = account;
    p.tipeRekening = type;
    return p;
}

BankPayeeList twoPayees()
{
    BankPayeeList list;
    list.company.bankrek = u"4051234567"_s;
    list.payees = {payee(u"SMITH A"_s, 123456, u"250655"_s, u"1234567890"_s, u"Current account"_s),
                   payee(u"JONES B"_s, 1000, u"470 010"_s, u"2000000001"_s, u"Transmission account"_s)};
    list.totalCents = 124456;
    return list;
}

QByteArray fileBytes(const QStringList &lines)
{
    return (lines.join(u"\r\n"_s) + u"\r\n"_s).toLatin1();
}

class CapitecFile : public bankfixture::StandardBankPayroll
{
protected:
    bool run(RecordingUi &ui, const CapitecPageTexts &texts = page())
    {
        PaySheetRecords r = records();
        return CreateCapitecFile(r, texts, ui);
    }
};

} // namespace

TEST_F(CapitecFile, TwoPayeesMatchTheGoldenFile)
{
    const payslips::bank::CapitecFile format(page());
    const BankPayeeList list = twoPayees();
    const QStringList lines = format.lines(list);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(testsupport::matchesGolden(fileBytes(lines), u"payslips/bank/capitec.txt"_s));
    for (const QString &line : lines) {
        EXPECT_EQ(line.size(), 231);
        EXPECT_TRUE(line.startsWith(u"ACB   "_s));
        EXPECT_TRUE(line.endsWith(u'0'));
    }
    EXPECT_EQ(lines[4],
              u"ACB   99000003000000124456000000124456007285802458"_s + QString(180, u' ') + u"0"_s);
    const auto boxes = format.resultBoxes(list);
    ASSERT_TRUE(boxes);
    EXPECT_EQ(boxes->count, u"3"_s);
    EXPECT_EQ(boxes->amountInCents, u"124456"_s);
}

TEST_F(CapitecFile, FieldsOfThePayeeRecord)
{
    const struct
    {
        const char *what;
        BankPayee p;
        int at;
        int width;
        QString expected;
    } cases[] = {
        {"transmission", payee(u"A"_s, 1, u"1"_s, u"1"_s, u"Transmission account"_s), 54, 1, u"3"_s},
        {"savings", payee(u"A"_s, 1, u"1"_s, u"1"_s, u"Spaarrekening"_s), 54, 1, u"2"_s},
        {"no type", payee(u"A"_s, 1, u"1"_s, u"1"_s, QString()), 54, 1, u"2"_s},
        {"current", payee(u"A"_s, 1, u"1"_s, u"1"_s, u"Current account"_s), 54, 1, u"1"_s},
        {"account with blanks", payee(u"A"_s, 1, u"1"_s, u"62 1234 5678"_s, QString()), 41, 13,
         u"0006212345678"_s},
        {"branch with a blank", payee(u"A"_s, 1, u"470 010"_s, u"1"_s, QString()), 35, 6, u"470010"_s},
        {"long name cut", payee(QString(40, u'N'), 1, u"1"_s, u"1"_s, QString()), 108, 31,
         QString(30, u'N') + u" "_s},
        {"description in capitals", payee(u"A"_s, 1, u"1"_s, u"1"_s, QString()), 88, 20,
         u"SALARY"_s + QString(14, u' ')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        BankPayeeList list;
        list.company.bankrek = u"4051234567"_s;
        list.payees = {c.p};
        list.totalCents = c.p.cents;
        const QStringList lines = payslips::bank::CapitecFile(page()).lines(list);
        ASSERT_EQ(lines.size(), 4);
        EXPECT_EQ(lines[1].size(), 231);
        EXPECT_EQ(lines[1].mid(c.at, c.width), c.expected);
        if (QStringLiteral("account with blanks") == QLatin1String(c.what)) {
            EXPECT_EQ(lines[3].mid(38, 12), u"010263580245"_s) << "6212345678 + 4051234567";
        }
    }
}

TEST_F(CapitecFile, WritesThePaidBankPayeesAndSetsTheBoxes)
{
    platform::core::setEnglish(true);
    RecordingUi ui;
    EXPECT_TRUE(run(ui));
    const QStringList lines = linesOf(inPayroll(u"Capitec.txt"_s));
    ASSERT_EQ(lines.size(), 6) << "header, payees 1, 5 and 6, contra, trailer";
    EXPECT_EQ(lines[1].mid(41, 13), u"0006212345678"_s);
    EXPECT_EQ(lines[1].mid(108, 30).trimmed(), u"M\u00dcLLER J"_s);
    EXPECT_EQ(
        ui.shown,
        (QStringList{
            u"question: Create a pay file that can be imported by CAPITEC?. Only bank transfer employees "
            u"marked \"paid\" (Betaal) will be included."_s,
            u"Information: L\u00eaer suksesvol geskep"_s}));
    platform::core::setEnglish(false);
}

TEST_F(CapitecFile, RefusesABadCycleOrMissingTextsAndWritesNothing)
{
    writeFile(inPayroll(u"Capitec.txt"_s), "earlier");
    for (const QString &cycle : {u"abc"_s, u"1234567"_s, QString(), u"-1"_s}) {
        SCOPED_TRACE(cycle.toStdString());
        CapitecPageTexts texts = page();
        texts.cycle = cycle;
        RecordingUi ui;
        EXPECT_FALSE(run(ui, texts));
        EXPECT_EQ(readFile(inPayroll(u"Capitec.txt"_s)), "earlier");
    }
    CapitecPageTexts noReference = page();
    noReference.employerReference.clear();
    RecordingUi ui;
    EXPECT_FALSE(run(ui, noReference));
    EXPECT_EQ(ui.messages(),
              QStringList{u"Plain: Die l\u00eaernaam of bankstaat beskrywings is leeg. Stel eers reg."_s});
    EXPECT_EQ(readFile(inPayroll(u"Capitec.txt"_s)), "earlier");
}

TEST_F(CapitecFile, NoPayeeGivesHeaderContraAndTrailer)
{
    BankPayeeList list;
    list.company.bankrek = u"4051234567"_s;
    const payslips::bank::CapitecFile format(page());
    const QStringList lines = format.lines(list);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1].mid(29, 6), u"000001"_s);
    EXPECT_EQ(lines[1].mid(55, 11), u"00000000000"_s);
    EXPECT_EQ(lines[2].mid(38, 12), u"004051234567"_s);
    EXPECT_EQ(format.resultBoxes(list)->count, u"1"_s);
    EXPECT_EQ(format.resultBoxes(list)->amountInCents, u"000"_s);
}
