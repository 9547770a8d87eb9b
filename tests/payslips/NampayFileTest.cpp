/*
 * Checks the NAMPAY file by running CreateNampayFile on the fixture's payroll and reading Cats.txt
 * back. The tests vary the page texts or the table rows, call run, and then compare records,
 * messages and the count and amount boxes. A file holds a header, one SD record for each payee, a
 * contra record and an ST trailer. SD records have 213 characters and the others 143, so the
 * offsets below depend on the type of record.
 */
#include "StandardBankPayroll.h"

#include "payslips/logic/bank/NampayFile.h"

#include "support/GoldenFile.h"
#include "support/QtPrint.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using bankfixture::RecordingUi;
using payslips::bank::CreateNampayFile;
using payslips::bank::NampayPageTexts;
using payslips::bank::PaySheetRecords;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Ties the export to the shared payroll fixture, whose bank payees are employees 1, 5 and 6.
class NampayFile : public bankfixture::StandardBankPayroll
{
protected:
    // The three texts after the cats page end up in the SD records: "XX" and "SHORTN" behind "SB",
    // and "01" behind "61".
    static NampayPageTexts page() { return {catsPage(), u"XX"_s, u"SHORTN"_s, u"01"_s}; }

    bool run(RecordingUi &ui, const NampayPageTexts &texts = page())
    {
        PaySheetRecords r = records();
        return CreateNampayFile(r, texts, ui);
    }
    // Reads the file again at each call, so it shows the latest run. The name has to agree with
    // the one in catsPage.
    QStringList written() { return linesOf(inPayroll(u"Cats.txt"_s)); }
};

} // namespace

// The language changes only the question. File, closing message and boxes must be the same, so
// both cases share one golden file.
TEST_F(NampayFile, MatchesItsGoldenFileInEitherLanguage)
{
    const struct
    {
        bool english;
        QString question;
    } cases[] = {
        {false,
         u"question: Skep NAMPAY SSVS l\u00eaer?. Slegs persone met betaalmetode \"Bankoorplasing\" en wat "
         u"gemerk \"Betaal\" is, sal ingesluit word."_s},
        {true,
         u"question: Create NAMPAY SSVS pay file? Only bank transfer employees marked \"paid\" (Betaal) will "
         u"be included."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.english);
        platform::core::setEnglish(c.english);
        // Starts away from the first record, so that finding record 1 current after the run tells
        // something.
        goTo(5);
        RecordingUi ui;
        EXPECT_TRUE(run(ui));
        EXPECT_TRUE(
            testsupport::matchesGolden(readFile(inPayroll(u"Cats.txt"_s)), u"payslips/bank/nampay.txt"_s));
        for (const QString &line : written()) {
            EXPECT_EQ(line.size(), line.startsWith(u"SD"_s) ? 213 : 143) << line.toStdString();
            if (line.startsWith(u"SD"_s)) {
                EXPECT_EQ(line.mid(96, 10), u"SBXXSHORTN"_s);
                EXPECT_EQ(line.mid(209, 4), u"6101"_s);
            }
        }
        EXPECT_EQ(ui.shown, (QStringList{c.question, u"Information: L\u00eaer suksesvol geskep"_s}));
        // Three payees and their total in cents: 149525 is 1495.25.
        EXPECT_EQ(ui.boxes, (QStringList{u"3"_s, u"149525"_s}));
        EXPECT_EQ(current(), 1);
    }
}

// Leaves employee 1 as the only payee, so each amount and count in the file can be worked out by
// hand.
TEST_F(NampayFile, OnePayeeOfTwentyFiveHundredGivesItsAmountAndTrailer)
{
    // 2500.75 becomes 250075 cents, filled with zeros to 15 digits in the payee record and twice
    // in the trailer.
    change(dm->Table16, 1, u"Tarief1"_s, 2500.75);
    change(dm->Table16, 5, u"Betaal"_s, u"Betaal nie"_s);
    change(dm->Table16, 6, u"Betaal"_s, u"Betaal nie"_s);
    dm->Tablemagt.edit();
    // The dashes must drop out: 1234-5678-90 gives ten digits, and three zeros bring them to the
    // 13 of the contra record.
    dm->Tablemagt.fieldByName(u"Bankrek"_s).setAsString(u"1234-5678-90"_s);
    dm->Tablemagt.post();
    RecordingUi ui;
    EXPECT_TRUE(run(ui));
    const QStringList lines = written();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1].mid(5, 10), u"0000000001"_s);
    EXPECT_EQ(lines[1].mid(81, 15), u"000000000250075"_s);
    EXPECT_EQ(lines[2].mid(42, 13), u"0001234567890"_s) << "the company's account in the contra record";
    // 49 characters of counts and amounts and 94 spaces make 143.
    EXPECT_EQ(lines[3], u"ST00000010000001001000000000250075000000000250075"_s + QString(94, u' '));
    EXPECT_EQ(ui.boxes, (QStringList{u"1"_s, u"250075"_s}));
}

// These texts are never refused: a short one is filled with spaces and a long one cut to its
// width.
TEST_F(NampayFile, TheHashFieldsAreWrittenAsTheyAreAndBlankWhenEmpty)
{
    const struct
    {
        const char *what;
        NampayPageTexts texts;
        QString at97;  // positions 97 to 126
        QString at210; // positions 210 to 213
    } cases[] = {
        {"empty",
         {catsPage(), QString(), QString(), QString()},
         u"SB        Salary / Wage       "_s,
         u"61  "_s},
        {"too long",
         {{bankfixture::today(), u"January transfers"_s, u"A reference of more than twenty"_s, u"Ref"_s,
           u"Cats.txt"_s},
          u"ABC"_s,
          u"SHORTNAME"_s,
          u"123"_s},
         u"SBABSHORTNA reference of more "_s,
         u"6112"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RecordingUi ui;
        EXPECT_TRUE(run(ui, c.texts));
        // value gives an empty string if the record is absent, so the size check below fails
        // instead of the index.
        const QString credit = written().value(1);
        ASSERT_EQ(credit.size(), 213);
        EXPECT_EQ(credit.mid(96, 30), c.at97);
        // Positions 127 to 209 stay blank between the two groups: 126 + 83 = 209.
        EXPECT_EQ(credit.mid(126, 83), QString(83, u' '));
        EXPECT_EQ(credit.mid(209, 4), c.at210);
    }
}

// Two limits of the input: a missing company reference refuses the run and keeps the old file,
// while having nobody to pay still gives a complete file.
TEST_F(NampayFile, TheCatsTextsAreRequiredAndNoPayeeGivesZeroTotals)
{
    writeFile(inPayroll(u"Cats.txt"_s), "earlier");
    NampayPageTexts noReference = page();
    noReference.cats.companyReference.clear();
    RecordingUi refused;
    EXPECT_FALSE(run(refused, noReference));
    EXPECT_EQ(refused.messages(),
              QStringList{u"Plain: Die l\u00eaernaam of bankstaat beskrywings is leeg. Stel eers reg."_s});
    EXPECT_EQ(readFile(inPayroll(u"Cats.txt"_s)), "earlier");

    // Unmarks every bank payee of the fixture, which leaves header, contra record and trailer.
    for (int n : {1, 5, 6})
        change(dm->Table16, n, u"Betaal"_s, u"Betaal nie"_s);
    RecordingUi ui;
    EXPECT_TRUE(run(ui));
    const QStringList lines = written();
    ASSERT_EQ(lines.size(), 3);
    // Against the trailer for one payee, a single digit of the counts falls from 1 to 0, and both
    // amounts of 15 digits are zero.
    EXPECT_EQ(lines[2], u"ST00000010000000001"_s + QString(30, u'0') + QString(94, u' '));
    // A zero total is shown as "000", not "0".
    EXPECT_EQ(ui.boxes, (QStringList{u"0"_s, u"000"_s}));
}
