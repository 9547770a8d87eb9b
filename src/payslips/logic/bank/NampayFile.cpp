/*
 * Writes the NAMPAY SSVS file by reusing the Standard Bank CATS records and replacing only the
 * credit line. CreateNampayFile wraps the page in a NampayFile and passes it to BankFile, whose
 * records come from lines(): batch header, one detail() per payee, contra and trailer. Header,
 * contra, trailer and the front of each credit come from StdBankCatsFile, so a change there
 * changes this file too.
 */
#include "payslips/logic/bank/NampayFile.h"

#include "payslips/logic/bank/BankFieldHelpers.h"

#include "platform/core/Language.h"
#include "platform/peer/FixedRecord.h"

namespace payslips::bank {

using platform::core::lang;
using platform::peer::FixedRecord;

namespace {

QString text(int width, const QString &value)
{
    return PadToWidth(width, inCodePage(value));
}

} // namespace

// The parts after the front take 117 characters (2 + 2 + 6 + 20 + 83 + 2 + 2), which leaves 96 of
// the 213 for the front.
QString NampayFile::detail(qint64 sequence, const BankPayee &payee, const NampayPageTexts &page)
{
    return FixedRecord()
        .text(QStringLiteral("Front"), StdBankCatsFile::detailFront(sequence, payee),
              StdBankCatsFile::DetailFrontLength)
        .text(QStringLiteral("Batch"), QStringLiteral("SB"), 2)
        .text(QStringLiteral("PISP code"), text(2, page.pispCode), 2)
        .text(QStringLiteral("Short name"), text(6, page.shortName), 6)
        .text(QStringLiteral("Employee reference"), text(20, page.cats.employeeReference), 20)
        .filler(83)
        .text(QStringLiteral("Service"), QStringLiteral("61"), 2)
        .text(QStringLiteral("Tracking period"), text(2, page.trackingPeriod), 2)
        .toString(DetailLength);
}

QStringList NampayFile::lines(const BankPayeeList &payees) const
{
    const CatsPageTexts &cats = m_page.cats;
    QStringList out{StdBankCatsFile::batchHeader(cats.actionDate, cats.batchDescription)};
    qint64 sequence = 0;
    for (const BankPayee &p : payees.payees)
        out << detail(++sequence, p, m_page);
    out << StdBankCatsFile::contra(payees.company, cats.companyReference)
        << StdBankCatsFile::trailer(payees.count(), payees.totalCents);
    return out;
}

// Uses the same count and total as the trailer record, so the page shows what the file says.
std::optional<ResultBoxes> NampayFile::resultBoxes(const BankPayeeList &payees) const
{
    return catsResultBoxes(payees.count(), payees.totalCents);
}

bool CreateNampayFile(PaySheetRecords &records, const NampayPageTexts &page, BankFileUi &ui)
{
    const QString question = lang(
        QStringLiteral("Create NAMPAY SSVS pay file? Only bank transfer employees marked \"paid\" (Betaal) "
                       "will be included."),
        QStringLiteral("Skep NAMPAY SSVS l\u00eaer?. ") + catsPaidRule());
    const NampayFile format(page);
    return BankFile(format, catsTexts(question, page.cats)).write(records, ui);
}

} // namespace payslips::bank
