/*
 * Builds the fixed-width pay file in three kinds of record and guards the page texts that go into
 * it. CreateDomesticFile asks its question first, then has domesticPageFault check the page, and
 * only then lets BankFile write what lines() returns. The records are static functions of the
 * payee data and the page, so lines() merely puts them in order. Texts are measured and padded in
 * their code page form, because a field's width is counted in the bytes of the file.
 */
#include "payslips/logic/bank/StandardBankDomestic.h"

#include "payslips/logic/bank/BankFieldHelpers.h"
#include "payslips/logic/bank/StandardBankCats.h"

#include "platform/core/Language.h"
#include "platform/peer/FixedRecord.h"

#include <algorithm>

namespace payslips::bank {

using platform::core::lang;
using platform::peer::FixedRecord;

namespace {

const QChar Zero = QLatin1Char('0');

// Converts before padding, so the width is counted on the characters the file will hold and not on
// the Unicode text.
QString text(int width, const QString &value)
{
    return PadToWidth(width, inCodePage(value));
}

// Accepts ASCII digits alone, where QChar::isDigit would also pass digits of other scripts. An
// empty text passes too, so the caller has to check the width as well.
bool allDigits(const QString &value)
{
    return std::all_of(value.begin(), value.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// One character gets a sentence of its own because the noun changes in both languages: "1
// character" but "4 characters", "1 karakter" but "4 karakters".
QString characters(const QString &caption, int count)
{
    return count == 1
               ? lang(QStringLiteral("%1: 1 character needed"), QStringLiteral("%1: 1 karakter nodig"))
                     .arg(caption)
               : lang(QStringLiteral("%1: %2 characters needed"), QStringLiteral("%1: %2 karakters nodig"))
                     .arg(caption)
                     .arg(count);
}

} // namespace

// The widths add up to the record: 1+4+40+8+1+8+15+1+2+1+9+2+4 = 96. Changing one of them moves
// every field after it, so another field or filler must make up the difference.
QString StdBankDomesticFile::header(const BankCompany &company, const DomesticPageTexts &page)
{
    return FixedRecord()
        .text(QStringLiteral("Record"), QStringLiteral("*"), 1)
        .text(QStringLiteral("Company Code"), text(4, page.companyCode), 4)
        .text(QStringLiteral("FirmaNaam"), text(40, company.firmaNaam), 40)
        .text(QStringLiteral("Action date"), page.actionDate.toString(QStringLiteral("yyyyMMdd")), 8)
        .text(QStringLiteral("Y"), QStringLiteral("Y"), 1)
        .filler(8)
        .text(QStringLiteral("Company reference"), text(15, page.companyReference), 15)
        .text(QStringLiteral("Plus"), QStringLiteral("+"), 1)
        .text(QStringLiteral("Entry Class"), text(2, page.entryClass), 2)
        .text(QStringLiteral("Zero"), QStringLiteral("0"), 1)
        .filler(9)
        .text(QStringLiteral("Batch number"), text(2, page.batchNumber), 2)
        .text(QStringLiteral("TEST / LIVE"), text(4, page.testLive), 4)
        .toString(LineLength);
}

// The widths are 1+4+6+7+19+1+1+11+20+10+15+1 = 96. The amount is whole cents without a decimal
// point, filled with zeros: 149525 cents stands as 00000149525. payeeLabel goes along so that a
// problem with the amount can be tied to its payee.
QString StdBankDomesticFile::detail(const BankPayee &payee, const DomesticPageTexts &page)
{
    return FixedRecord()
        .text(QStringLiteral("Payment method"), text(1, page.paymentMethod), 1)
        .text(QStringLiteral("Company Code"), text(4, page.companyCode), 4)
        .text(QStringLiteral("Taknommer"), DigitsToWidth(BranchDigits, payee.taknommer), BranchDigits)
        .text(QStringLiteral("Nommer"), DigitsToWidth(7, QString::number(payee.nommer)), 7)
        .text(QStringLiteral("Bankrekeningnr"), DigitsToWidth(AccountDigits, payee.bankrekeningnr),
              AccountDigits)
        .filler(1)
        .text(QStringLiteral("Account Type"), text(1, page.accountType), 1)
        .text(QStringLiteral("Amount"),
              CentsInField(payee.cents, 11, Zero, BankField::Amount, payeeLabel(payee)), 11)
        .text(QStringLiteral("Van & voorletters"), text(20, payee.vanVoorletters), 20)
        .filler(10)
        .text(QStringLiteral("Employee reference"), text(15, page.employeeReference), 15)
        .text(QStringLiteral("RTGS indicator"), text(1, page.rtgs), 1)
        .toString(LineLength);
}

// The named fields and fillers take 1+4+1+30+13+14+7 = 70 places; the remaining 26 of the 96 are
// left to toString. The total has 13 places against 11 in a detail, as it sums all of them.
QString StdBankDomesticFile::trailer(qint64 count, qint64 totalCents, const DomesticPageTexts &page)
{
    return FixedRecord()
        .text(QStringLiteral("Record"), QStringLiteral("2"), 1)
        .text(QStringLiteral("Company Code"), text(4, page.companyCode), 4)
        .text(QStringLiteral("T"), QStringLiteral("T"), 1)
        .filler(30)
        .text(QStringLiteral("Total"), CentsInField(totalCents, 13, Zero, BankField::Total), 13)
        .filler(14)
        .text(QStringLiteral("Count"), NumberToWidth(7, count), 7)
        .toString(LineLength);
}

QStringList StdBankDomesticFile::lines(const BankPayeeList &payees) const
{
    // The header and trailer are written even without payees, the trailer then carrying a count of
    // zero.
    QStringList out{header(payees.company, m_page)};
    for (const BankPayee &p : payees.payees)
        out << detail(p, m_page);
    out << trailer(payees.count(), payees.totalCents, m_page);
    return out;
}

std::optional<ResultBoxes> StdBankDomesticFile::resultBoxes(const BankPayeeList &payees) const
{
    // Shares the CATS form of the boxes, so 149525 cents shows as "149525" and an empty run as "0"
    // and "000".
    return catsResultBoxes(payees.count(), payees.totalCents);
}

QString domesticPageFault(const DomesticPageTexts &page)
{
    // Counted as the file holds them: one byte a character.
    const auto width = [](const QString &value) { return inCodePage(value).size(); };
    // The checks stop at the first fault, so the user sees one message at a time. Lengths must
    // match exactly, since a text that is too long fits its field no better than a short one.
    if (width(page.companyCode) != 4)
        return characters(QStringLiteral("Company Code"), 4);
    // The width test comes first and also catches the empty text that allDigits would accept.
    if (width(page.entryClass) != 2 || !allDigits(page.entryClass))
        return lang(QStringLiteral("Entry Class: 2 digits needed"),
                    QStringLiteral("Entry Class: 2 syfers nodig"));
    if (width(page.batchNumber) != 2)
        return characters(QStringLiteral("Batch number"), 2);
    if (page.testLive != QLatin1String("TEST") && page.testLive != QLatin1String("LIVE"))
        return lang(QStringLiteral("TEST / LIVE: choose TEST or LIVE"),
                    QStringLiteral("TEST / LIVE: kies TEST of LIVE"));
    if (width(page.paymentMethod) != 1)
        return characters(QStringLiteral("Payment method"), 1);
    // The blank is a real value here and must be one space; an empty text is refused.
    if (page.rtgs != QLatin1String(" ") && page.rtgs != QLatin1String("Y"))
        return lang(QStringLiteral("RTGS indicator: a blank or Y needed"),
                    QStringLiteral("RTGS indicator: 'n spasie of Y nodig"));
    if (width(page.accountType) != 1)
        return characters(QStringLiteral("Account Type"), 1);
    return {};
}

bool CreateDomesticFile(PaySheetRecords &records, const DomesticPageTexts &page, BankFileUi &ui)
{
    const QString question =
        lang(QStringLiteral("Create a pay file that can be imported by Business Online Domestic Banking?. "),
             QStringLiteral(
                 "Skep 'n teks betaall\u00eaer wat deur Standard Bank Domestic gebruik kan word?. ")) +
        catsPaidRule();
    // The CATS texts are taken with an empty page for their common wording; the file name and the
    // required fields are then replaced by this page's own.
    BankFileTexts texts = catsTexts(question, {});
    texts.fileName = page.fileName;
    texts.otherRequired = {page.batchDescription, page.employeeReference, page.companyReference};
    const StdBankDomesticFile format(page);
    const BankFile file(format, texts);
    if (!file.confirm(ui))
        return false;
    // Checked after the question and before writing, so a user who declines gets no warning and a
    // page with a fault writes no file.
    if (const QString fault = domesticPageFault(page); !fault.isEmpty()) {
        ui.message(BankMessage::Warning, fault);
        return false;
    }
    return file.writeConfirmed(records, ui);
}

} // namespace payslips::bank
