/*
 * Builds fixed-width ACB records from a payee list and runs the export around them. lines() writes
 * the header, then numbers the payees while adding up their account numbers, and the contra and
 * trailer records reuse that running number, the hash and the total. Every record passes through
 * record(), so each body has to come to exactly 224 characters. CreateCapitecFile() puts the check
 * of the cycle number between the user's confirmation and the walk.
 */
#include "payslips/logic/bank/CapitecFile.h"

#include "payslips/logic/bank/BankFieldHelpers.h"
#include "payslips/logic/bank/StandardBankCats.h"

#include "platform/core/Language.h"

namespace payslips::bank {

using platform::core::lang;

namespace {

const QString Lead = QStringLiteral("ACB   ");
const QString Branch = QStringLiteral("470010");
const QString UserCode = QStringLiteral("9610");

// Letters a to z in capitals, every other character as it is.
QString upperAscii(const QString &text)
{
    // The code page step comes first; after it only a to z change, so an accented small letter
    // stays small.
    QString out = inCodePage(text);
    for (QChar &c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    return out;
}

QString text(int width, const QString &value)
{
    return PadToWidth(width, inCodePage(value));
}

// Marked as a total, so an overflow is reported as the total and not as some payee's amount.
QString total(qint64 cents, int width)
{
    return CentsInField(cents, width, u'0', BankField::Total);
}

QString record(const QString &body)
{
    // Six characters in front and one behind: a body of 224 makes the record 231 long.
    return Lead + body + QLatin1Char('0');
}

} // namespace

QChar CapitecFile::typeCode(const QString &tipeRekening)
{
    // Only the first character counts, in either case: "transmission" gives 3. An empty text, or
    // one that starts with a blank, falls through to 2.
    const QChar first = tipeRekening.isEmpty() ? QChar() : tipeRekening.front().toUpper();
    if (first == u'L' || first == u'C')
        return u'1';
    if (first == u'T')
        return u'3';
    return u'2';
}

QStringList CapitecFile::lines(const BankPayeeList &payees) const
{
    const QString companyAccount = DigitsToWidth(CompanyAccountDigits, payees.company.bankrek);
    // The action date has a two-digit year and the send date in the header a four-digit one: 25
    // July 2014 is "140725" here and "20140725" there.
    const QString actionDate = m_page.actionDate.toString(QStringLiteral("yyMMdd"));
    // CreateCapitecFile() has refused an invalid cycle before this point; a direct caller with one
    // gets cycle 0.
    const qint64 cycle = capitecCycle(m_page.cycle).value_or(0);

    QStringList out;
    out << record(QStringLiteral("01") + UserCode + NumberToWidth(6, cycle) +
                  m_page.sendDate.toString(QStringLiteral("yyyyMMdd")) +
                  m_page.sendTime.toString(QStringLiteral("HHmmss")) + QStringLiteral("00") +
                  QString(196, u' '));

    qint64 hash = 0;
    qint64 sequence = 0;
    for (const BankPayee &p : payees.payees) {
        // Kept in a variable so that the record and the hash use the same digits.
        const QString account = DigitsToWidth(AccountDigits, p.bankrekeningnr);
        hash += account.toLongLong();
        // The number is raised as it is written, so the first payee is 1 and sequence ends as the
        // number of payees. The widths of the parts must still add up to 224 when one is changed.
        out << record(QStringLiteral("10") + Branch + companyAccount + UserCode +
                      NumberToWidth(6, ++sequence) + DigitsToWidth(BranchDigits, p.taknommer) + account +
                      typeCode(p.tipeRekening) +
                      CentsInField(p.cents, 11, u'0', BankField::Amount, payeeLabel(p)) + actionDate +
                      QStringLiteral("61") + QStringLiteral("0") + QStringLiteral("000") +
                      QStringLiteral("CAPITEC   ") + PadToWidth(20, upperAscii(m_page.description)) +
                      text(30, p.vanVoorletters) + QString(36, u' ') + QStringLiteral("21") +
                      QString(42, u'0') + QString(12, u' '));
    }

    // The company's account appears in two widths, 11 digits as the paying account and 13 as the
    // contra account, and the latter counts in the hash too.
    const QString contraAccount = DigitsToWidth(AccountDigits, payees.company.bankrek);
    hash += contraAccount.toLongLong();
    // The contra takes the next number without raising sequence, so the trailer gives the same
    // one: after three payees both show 4.
    out << record(QStringLiteral("50") + Branch + companyAccount + UserCode + NumberToWidth(6, sequence + 1) +
                  Branch + contraAccount + QStringLiteral("1") + total(payees.totalCents, 11) + actionDate +
                  QStringLiteral("10") + QStringLiteral("0") + QStringLiteral("000") +
                  PadToWidth(30, upperAscii(m_page.employerReference)) + QString(122, u' '));

    const QString total12 = total(payees.totalCents, 12);
    // Written 18 wide first, because a hash of more than 12 digits would not fit a 12-digit field;
    // then the last 12 digits are kept, so 1234567890123 becomes 234567890123.
    out << record(QStringLiteral("99") + NumberToWidth(6, sequence + 1) + total12 + total12 +
                  NumberToWidth(18, hash).right(12) + QString(180, u' '));
    return out;
}

std::optional<ResultBoxes> CapitecFile::resultBoxes(const BankPayeeList &payees) const
{
    // One more than the payees, for the contra record.
    return catsResultBoxes(payees.count() + 1, payees.totalCents);
}

std::optional<qint64> capitecCycle(const QString &text)
{
    if (text.isEmpty() || text.size() > 6)
        return std::nullopt;
    // Signs, blanks and decimal points are refused, while leading zeros pass: "007" gives 7. The
    // length limit above keeps the conversion well within range.
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return text.toLongLong();
}

bool CreateCapitecFile(PaySheetRecords &records, const CapitecPageTexts &page, BankFileUi &ui)
{
    const QString question = lang(
        QStringLiteral("Create a pay file that can be imported by CAPITEC?. ") + catsPaidRule(),
        QStringLiteral("Skep 'n teks betaall\u00eaer wat deur CAPITEC gebruik kan word?. ") + catsPaidRule());
    // BankFile keeps a reference to the format, so it has to live as long as the BankFile below.
    const CapitecFile format(page);
    BankFileTexts texts = catsTexts(question, {page.actionDate, page.description, page.description,
                                               page.employerReference, page.fileName});
    const BankFile file(format, std::move(texts));
    if (!file.confirm(ui))
        return false;
    // Asked after the Yes and the required texts but before the walk, so a wrong cycle number
    // costs no reading of the pay sheet.
    if (!capitecCycle(page.cycle)) {
        ui.message(
            BankMessage::Warning,
            lang(QStringLiteral("The file cycle number must be a whole number of 1 to 6 digits."),
                 QStringLiteral("Die l\u00eaer siklusnommer moet 'n heelgetal van 1 tot 6 syfers wees.")));
        return false;
    }
    return file.writeConfirmed(records, ui);
}

} // namespace payslips::bank
