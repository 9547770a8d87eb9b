/*
 * Runs the bank-file writer from its question to the bytes on disk, using a small layout of its
 * own. A run takes the fixture's pay-sheet records, the layout turns the payee list into lines and
 * result boxes, and a recording user interface keeps what was asked and shown. Refusals are judged
 * by the return value and the message together. The path rules are tested alone first and then
 * through a real write.
 */
#include "BankPayroll.h"

#include "payslips/logic/bank/BankFieldHelpers.h"

#include "support/QtPrint.h"
#include "support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace payslips::bank;
using bankfixture::RecordingUi;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// A layout with a header, payee lines, a trailer with a count and a total, the company's
// account, and result boxes, as the later bank files have them.
class TrailerFormat : public BankFormat
{
public:
    explicit TrailerFormat(int totalWidth) : m_totalWidth(totalWidth) {}

    // Accounts may have eleven digits and branches six, for the payees and the company alike. The
    // branches are declared, and so checked, although lines() does not write them.
    DigitFields digitFields() const override { return {11, 6, 11, 6}; }
    QStringList lines(const BankPayeeList &payees) const override
    {
        QStringList lines{u"H"_s + DigitsToWidth(11, payees.company.bankrek)};
        for (const BankPayee &p : payees.payees)
            lines << u"D"_s + DigitsToWidth(11, p.bankrekeningnr) +
                         RightInField(CentsToDigits(p.cents), 9, u'0');
        // Two payees and 124450 cents give T, 002 and 00124450 when the total is 8 wide.
        lines << u"T"_s + NumberToWidth(3, payees.count()) + NumberToWidth(m_totalWidth, payees.totalCents);
        return lines;
    }
    std::optional<ResultBoxes> resultBoxes(const BankPayeeList &payees) const override
    {
        return ResultBoxes{QString::number(payees.count()), CentsToDigits(payees.totalCents)};
    }

private:
    int m_totalWidth;
};

class BankFileSteps : public bankfixture::BankPayroll
{
protected:
    bool run(const BankFormat &format, RecordingUi &ui, const QString &fileName = u"BANK.TXT"_s)
    {
        PaySheetRecords r = records();
        return payslips::bank::BankFile(format, {u"Skep?"_s, fileName, {}, u"Leeg"_s, u"Klaar"_s})
            .write(r, ui);
    }
    QString inPayroll(const QString &name) const { return QDir(payroll).filePath(name); }
};

} // namespace

TEST_F(BankFileSteps, TheResultBoxesAreSetOnlyWhenTheFileIsWritten)
{
    RecordingUi ui;
    EXPECT_TRUE(run(TrailerFormat(8), ui));
    // The account "62 1234-5678" loses its space and hyphen and gains a leading zero, and 1234.50
    // becomes 000123450. Employees 2, 3 and 4 give no line: one is paid in cash, one is not marked
    // for payment and one has a net of zero.
    EXPECT_EQ(readFile(inPayroll(u"BANK.TXT"_s)), "H04071234567\r\n"
                                                  "D06212345678000123450\r\n"
                                                  "D01234567890000001000\r\n"
                                                  "T00200124450\r\n");
    EXPECT_EQ(ui.shown, (QStringList{u"question: Skep?"_s, u"Information: Klaar"_s}));
    EXPECT_EQ(ui.boxes, (QStringList{u"2"_s, u"124450"_s}));

    RecordingUi failed;
    // The folder Geen does not exist, so the write fails after the question. The boxes must keep
    // their old texts, or the page would show totals for a file that was not made.
    EXPECT_FALSE(run(TrailerFormat(8), failed, u"Geen/BANK.TXT"_s));
    ASSERT_EQ(failed.messages().size(), 1);
    EXPECT_TRUE(failed.messages().at(0).startsWith(u"Error: "_s));
    EXPECT_EQ(failed.boxes, (QStringList{u"old count"_s, u"old amount"_s}));
}

TEST_F(BankFileSteps, ATotalTooWideForItsFieldWritesNothing)
{
    writeFile(inPayroll(u"BANK.TXT"_s), "earlier");
    for (const bool english : {false, true}) {
        platform::core::setEnglish(english);
        RecordingUi ui;
        EXPECT_FALSE(run(TrailerFormat(5), ui)); // 124450 cents in five digits
        EXPECT_EQ(ui.messages(), QStringList{u"Plain: Te veel inskrywings"_s});
        EXPECT_EQ(ui.boxes, (QStringList{u"old count"_s, u"old amount"_s}));
        // The earlier text must survive, so the overflow has to be found before the target is
        // replaced.
        EXPECT_EQ(readFile(inPayroll(u"BANK.TXT"_s)), "earlier");
        EXPECT_EQ(current(), 1);
    }
}

TEST_F(BankFileSteps, TheCompanysAccountIsCheckedWhereTheFileCarriesIt)
{
    setCompany({{u"Bankrek"_s, u"4071 2345 6789"_s}}); // twelve digits for eleven
    storeEarlier(5, u"Bankrekeningnr"_s, u"none"_s);
    openTables();
    RecordingUi ui;
    EXPECT_FALSE(run(TrailerFormat(8), ui));
    // One warning gathers the company's and the employee's problems, the company first. Spaces in
    // an account are not counted as digits.
    EXPECT_EQ(
        ui.messages(),
        QStringList{
            u"Warning: Hierdie bankbetalings se rekening- of taknommer pas nie in die l\u00eaer nie: firma "
            u"Kleinplaas Boerdery: rekeningnommer het meer as 11 syfers; 5 SMITH A: rekeningnommer mag slegs "
            u"syfers bevat. Stel dit reg op die bladsy \"Bank besonderhede\"."_s});
    EXPECT_FALSE(QFile::exists(inPayroll(u"BANK.TXT"_s)));

    // With both accounts valid again, the empty branch alone still blocks the file. The empty
    // company name leaves just the word "company" in the message.
    setCompany({{u"Bankrek"_s, u"4071234567"_s}, {u"Banktak"_s, QString()}, {u"FirmaNaam"_s, QString()}});
    change(dm->Table12, 5, u"Bankrekeningnr"_s, u"1234567890"_s);
    openTables();
    platform::core::setEnglish(true);
    RecordingUi english;
    EXPECT_FALSE(run(TrailerFormat(8), english));
    EXPECT_EQ(english.messages(),
              QStringList{
                  u"Warning: These bank payees have an account or branch number that does not fit the file: "
                  u"company: branch code is empty. Correct them on the page \"Bank besonderhede\"."_s});
}

TEST_F(BankFileSteps, ATypedNameIsTakenInThePayrollFolderUnlessItNamesAFolder)
{
    writeFile(inPayroll(u"Oud/absa.TXT"_s), "earlier");
    writeFile(dir.filePath(u"Elders/bank.txt"_s), "earlier");
    // A relative name is joined to the payroll folder and its dots are resolved. Parts that exist
    // take their stored spelling whatever the case typed, and the rest stays as typed:
    // OUD/Nuut.txt becomes Oud/Nuut.txt.
    const struct
    {
        QString typed;
        QString expected;
    } cases[] = {
        {u"Cashfocus.txt"_s, inPayroll(u"Cashfocus.txt"_s)},
        {u"Uit/Cashfocus.txt"_s, inPayroll(u"Uit/Cashfocus.txt"_s)},
        {u"./Uit/../Cashfocus.txt"_s, inPayroll(u"Cashfocus.txt"_s)},
        {u"oud/ABSA.txt"_s, inPayroll(u"Oud/absa.TXT"_s)},
        {u"OUD/Nuut.txt"_s, inPayroll(u"Oud/Nuut.txt"_s)},
        {dir.filePath(u"Elders/BANK.txt"_s), dir.filePath(u"Elders/bank.txt"_s)},
        {dir.filePath(u"Elders/Ander.txt"_s), dir.filePath(u"Elders/Ander.txt"_s)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(targetPath(payroll, c.typed), c.expected);
    }

    RecordingUi ui;
    EXPECT_TRUE(run(TrailerFormat(8), ui, u"oud/ABSA.txt"_s));
    // H04 opens the new header line, so the writer replaced the existing file under its stored
    // name.
    EXPECT_EQ(readFile(inPayroll(u"Oud/absa.TXT"_s)).left(3), "H04");
}
