/*
 * Builds the fixed-width CATS payment file: a batch header, a numbered detail record per payee,
 * one contra record for the company and a trailer with count and total. CreateCatsFile() passes
 * the page's inputs to StdBankCatsFile and lets BankFile write the result; lines() puts the
 * records in order. Each record is a chain of FixedRecord fields whose order and widths are the
 * layout, so a changed width moves all fields after it.
 */
#include "payslips/logic/bank/StandardBankCats.h"

#include "payslips/logic/bank/BankFieldHelpers.h"

#include "platform/core/Language.h"
#include "platform/peer/FixedRecord.h"

namespace payslips::bank {

using platform::core::lang;
using platform::peer::FixedRecord;

namespace {

const QChar Zero = QLatin1Char('0');

// The text is converted to the code page before it is padded, so the width is counted on the
// converted text.
QString text(int width, const QString &value)
{
    return PadToWidth(width, inCodePage(value));
}

// `payee` stays empty for totals, which belong to no single employee.
QString cents15(qint64 cents, BankField field, const QString &payee = {})
{
    return CentsInField(cents, 15, Zero, field, payee);
}

} // namespace

QString StdBankCatsFile::batchHeader(const QDate &actionDate, const QString &description)
{
    // The fields take 2 + 8 + 30 = 40 characters; toString() is given LineLength, the same length
    // as for the other complete records.
    return FixedRecord()
        .text(QStringLiteral("Record"), QStringLiteral("SB"), 2)
        .text(QStringLiteral("Action date"), actionDate.toString(QStringLiteral("yyyyMMdd")), 8)
        .text(QStringLiteral("Batch description"), text(30, description), 30)
        .toString(LineLength);
}

QString StdBankCatsFile::detailFront(qint64 sequence, const BankPayee &payee)
{
    // The widths add up to 77 plus BranchDigits and AccountDigits. detail() embeds the result as
    // one field of DetailFrontLength, so that constant has to follow a change of width here.
    return FixedRecord()
        .text(QStringLiteral("Record"), QStringLiteral("SD001"), 5)
        .text(QStringLiteral("Sequence"), NumberToWidth(10, sequence), 10)
        .text(QStringLiteral("Credit"), QStringLiteral("C"), 1)
        .text(QStringLiteral("Taknommer"), DigitsToWidth(BranchDigits, payee.taknommer), BranchDigits)
        .text(QStringLiteral("Bankrekeningnr"), DigitsToWidth(AccountDigits, payee.bankrekeningnr),
              AccountDigits)
        .text(QStringLiteral("Van & voorletters"), text(30, payee.vanVoorletters), 30)
        .filler(16)
        .text(QStringLiteral("Amount"), cents15(payee.cents, BankField::Amount, payeeLabel(payee)), 15)
        .toString(DetailFrontLength);
}

QString StdBankCatsFile::detail(qint64 sequence, const BankPayee &payee, const QString &reference)
{
    // The finished front is placed as a single field and the 30 characters of the reference follow
    // it. The reference comes from the page and is the same for all payees.
    return FixedRecord()
        .text(QStringLiteral("Front"), detailFront(sequence, payee), DetailFrontLength)
        .text(QStringLiteral("Employee reference"), text(30, reference), 30)
        .toString(LineLength);
}

QString StdBankCatsFile::contra(const BankCompany &company, const QString &reference)
{
    // This is the debit side, marked "D" against the "C" of the detail records. It carries the
    // company's own branch and account but no amount; the total is in the trailer.
    return FixedRecord()
        .text(QStringLiteral("Record"), QStringLiteral("SC001"), 5)
        .text(QStringLiteral("Contra"), QStringLiteral("Salaries and Wages"), 30)
        .text(QStringLiteral("Debit"), QStringLiteral("D"), 1)
        .text(QStringLiteral("Banktak"), DigitsToWidth(BranchDigits, company.banktak), BranchDigits)
        .text(QStringLiteral("Bankrek"), DigitsToWidth(AccountDigits, company.bankrek), AccountDigits)
        .text(QStringLiteral("Company reference"), text(30, reference), 30)
        .text(QStringLiteral("FirmaNaam"), text(30, company.firmaNaam), 30)
        .toString(LineLength);
}

QString StdBankCatsFile::trailer(qint64 count, qint64 totalCents)
{
    // The count covers the payees alone, not the header or contra record. The total is written
    // twice, in two neighbouring fields of 15, from the same value.
    return FixedRecord()
        .text(QStringLiteral("Record"), QStringLiteral("ST0000001"), 9)
        .text(QStringLiteral("Count"), NumberToWidth(7, count), 7)
        .text(QStringLiteral("Batch"), QStringLiteral("001"), 3)
        .text(QStringLiteral("Total"), cents15(totalCents, BankField::Total), 15)
        .text(QStringLiteral("Total again"), cents15(totalCents, BankField::Total), 15)
        .toString(LineLength);
}

QStringList StdBankCatsFile::lines(const BankPayeeList &payees) const
{
    QStringList out{batchHeader(m_page.actionDate, m_page.batchDescription)};
    // Raised before use, so the first payee gets sequence 1. Header, contra and trailer take no
    // number, and the last sequence therefore equals the number of payees in the list.
    qint64 sequence = 0;
    for (const BankPayee &p : payees.payees)
        out << detail(++sequence, p, m_page.employeeReference);
    // These records are added after the loop whatever it found, so a list without payees still
    // gives a header, a contra record and a trailer.
    out << contra(payees.company, m_page.companyReference) << trailer(payees.count(), payees.totalCents);
    return out;
}

std::optional<ResultBoxes> StdBankCatsFile::resultBoxes(const BankPayeeList &payees) const
{
    // Uses the same count and total as the trailer, so the result boxes agree with the file.
    return catsResultBoxes(payees.count(), payees.totalCents);
}

ResultBoxes catsResultBoxes(qint64 count, qint64 totalCents)
{
    return {QString::number(count), CentsToDigits(totalCents)};
}

QString catsPaidRule()
{
    // This sentence just informs the user; the lines are built from whatever payees the list
    // contains.
    return lang(
        QStringLiteral("Only bank transfer employees marked \"paid\" (Betaal) will be included."),
        QStringLiteral("Slegs persone met betaalmetode \"Bankoorplasing\" en wat gemerk \"Betaal\" is, "
                       "sal ingesluit word."));
}

BankFileTexts catsTexts(const QString &question, const CatsPageTexts &page)
{
    // The three descriptions are listed as required next to the file name because each fills a
    // field of its own: the batch text in the header, the others in the detail and contra records.
    return {.question = question,
            .fileName = page.fileName,
            .otherRequired = {page.batchDescription, page.employeeReference, page.companyReference},
            .missingMessage =
                lang(QStringLiteral("Filename and/or bankstatement descriptions is not completed. Please "
                                    "complete"),
                     QStringLiteral("Die l\u00eaernaam of bankstaat beskrywings is leeg. Stel eers reg.")),
            .completion = QStringLiteral("L\u00eaer suksesvol geskep")};
}

bool CreateCatsFile(PaySheetRecords &records, const CatsPageTexts &page, BankFileUi &ui)
{
    // The first sentence ends with a blank in both languages because the rule from catsPaidRule()
    // is appended directly to it.
    const QString question =
        lang(QStringLiteral("Create a pay file that can be imported by CATS?. "),
             QStringLiteral("Skep 'n teks betaall\u00eaer wat deur CATS gebruik kan word?. ")) +
        catsPaidRule();
    const StdBankCatsFile format(page);
    return BankFile(format, catsTexts(question, page)).write(records, ui);
}

} // namespace payslips::bank
