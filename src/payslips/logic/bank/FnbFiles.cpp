/*
 * Builds the 180-character records of the three FNB layouts and runs the page's buttons that write
 * them. CreateFnbFile asks for confirmation, lets fnbPageFault check the page texts and then has
 * BankFile write what FnbFile::lines produces. The check has to come before the write, because
 * lines() pads or cuts each text to its width and would not refuse a wrong one. Acb is finished in
 * a branch of its own; Pacs and Enterprise share their headers and credits and part at the closing
 * records.
 */
#include "payslips/logic/bank/FnbFiles.h"

#include "payslips/logic/bank/BankFieldHelpers.h"

#include "platform/core/Language.h"

#include <QDate>

#include <algorithm>

namespace payslips::bank {

using platform::core::lang;

namespace {

// Exactly 22 characters, the three trailing blanks included; installationRecord counts on that.
const QString Magtape = QStringLiteral("000118000180MAGTAPE   ");

// The conversion to the code page comes first, so that the width is counted on the characters as
// the file holds them.
QString text(int width, const QString &value)
{
    return PadToWidth(width, inCodePage(value));
}

// Letters a to z in capitals, every other character as it is.
QString upperText(int width, const QString &value)
{
    QString out = inCodePage(value);
    for (QChar &c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    return PadToWidth(width, out);
}

QString zeros(int width)
{
    return QString(width, u'0');
}

QString blanks(int width)
{
    return QString(width, u' ');
}

// A payee's amount placed at the right of `width` fill characters; more digits than that throw.
QString cents(const BankPayee &payee, int width, QChar fill)
{
    return CentsInField(payee.cents, width, fill, BankField::Amount, payeeLabel(payee));
}

// Filled with blanks on the left: 123456 cents in 11 characters are five blanks and "123456". A
// total belongs to no single payee, so no label is passed.
QString total(qint64 cents, int width)
{
    return CentsInField(cents, width, u' ', BankField::Total);
}

// A record of zeros after its identifier.
QString zeroRecord(const char *id)
{
    return QLatin1String(id) + zeros(FnbFile::RecordLength - 2);
}

// Also true for an empty text, as std::all_of is on an empty range, so the callers check the
// length themselves.
bool allDigits(const QString &value)
{
    return std::all_of(value.begin(), value.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool isDate(const QString &yymmdd)
{
    if (yymmdd.size() != 6 || !allDigits(yymmdd))
        return false;
    // The year needs its 2000: QDate takes 26 as the year 26, and has no year 0 for "00". The
    // calendar is checked too, so "260230" fails as 30 February.
    return QDate(2000 + yymmdd.left(2).toInt(), yymmdd.mid(2, 2).toInt(), yymmdd.mid(4, 2).toInt()).isValid();
}

// TEST counts in capitals only. "0001" passes, "0000" fails on the lower limit and "1" fails on
// the length.
bool isGeneration(const QString &value)
{
    return value == QLatin1String("TEST") || (value.size() == 4 && allDigits(value) && value.toInt() >= 1);
}

// The singular text has no %2, so it gets the caption alone; QString::arg warns when it finds no
// place marker left.
QString characters(const QString &caption, int count)
{
    return count == 1
               ? lang(QStringLiteral("%1: 1 character needed"), QStringLiteral("%1: 1 karakter nodig"))
                     .arg(caption)
               : lang(QStringLiteral("%1: %2 characters needed"), QStringLiteral("%1: %2 karakters nodig"))
                     .arg(caption)
                     .arg(count);
}

QString dateNeeded(const QString &caption)
{
    return lang(QStringLiteral("%1: a date as yymmdd needed"), QStringLiteral("%1: 'n datum as jjmmdd nodig"))
        .arg(caption);
}

// The page texts as the records take them, each exactly its width once checked.
struct Fields
{
    QString user, creation, first, last, generation, entryClass, service;
};

// Fits every text, also those a layout leaves out: Acb takes only the creation date from here. The
// entry class is two characters wide here, so the Acb credit, which needs one, goes back to the
// page text.
Fields fields(const FnbPageTexts &page)
{
    return {text(4, page.userCode),       text(6, page.creationDate), text(6, page.firstActionDate),
            text(6, page.lastActionDate), text(4, page.generation),   text(2, page.entryClass),
            text(10, page.service)};
}

// The first 56 characters that "02" and "94" have in common: 2 + 4 + 8 + 4 + 4 + 6 + 6 + 22. Each
// caller adds the other 124.
QString installationRecord(const char *id, const Fields &f)
{
    return QLatin1String(id) + QStringLiteral("1001") + blanks(8) + f.user + QStringLiteral("0021") +
           f.creation + f.last + Magtape;
}

} // namespace

// The accounts are added as numbers and the carry beyond 12 digits is dropped: seventeen accounts
// of 62000000000 make 1054000000000, which is written as 054000000000. The company's account
// counts once, however many credits there are.
QString fnbHash(const BankPayeeList &payees)
{
    qint64 sum = DigitsToWidth(FnbFile::AccountDigits, payees.company.bankrek).toLongLong();
    for (const BankPayee &p : payees.payees)
        sum += DigitsToWidth(FnbFile::AccountDigits, p.bankrekeningnr).toLongLong();
    return NumberToWidth(18, sum).right(12);
}

// Each record is put together from parts of fixed width that must add up to RecordLength; nothing
// here measures the result, so a change to one part needs an equal change in the filler. Without
// payees the two headers and three closing records still come out.
QStringList FnbFile::lines(const BankPayeeList &payees) const
{
    const Fields f = fields(m_page);
    const QString userBranch = DigitsToWidth(BranchDigits, payees.company.banktak);
    const QString userAccount = DigitsToWidth(AccountDigits, payees.company.bankrek);
    // The company's branch and account together, 17 characters, used as one block in the credits
    // and the contra.
    const QString user = userBranch + userAccount;
    const qint64 n = payees.count();

    QStringList out;
    // Acb numbers its credits in 10 digits and fills amounts with zeros, where the other layouts
    // use 6 digits and blanks. It returns early, so nothing below applies to it.
    if (m_layout == FnbLayout::Acb) {
        out << zeroRecord("02") << QStringLiteral("04") + zeros(16) + f.creation + zeros(156);
        qint64 sequence = 0;
        for (const BankPayee &p : payees.payees)
            out << QStringLiteral("10") + user + NumberToWidth(10, ++sequence) +
                       DigitsToWidth(BranchDigits, p.taknommer) +
                       DigitsToWidth(AccountDigits, p.bankrekeningnr) + text(1, m_page.entryClass) +
                       cents(p, 11, u'0') + zeros(12) + upperText(20, m_page.recipientReference) + zeros(10) +
                       text(15, p.vanVoorletters) + zeros(65);
        out << zeroRecord("12") << QStringLiteral("92") + zeros(70) + total(payees.totalCents, 12) + zeros(96)
            << zeroRecord("94");
        return out;
    }

    out << installationRecord("02", f) + blanks(124);
    out << QStringLiteral("04") + f.user + f.creation + f.last + f.first + f.last + QStringLiteral("000001") +
               f.generation + f.service + blanks(130);
    const QString firma10 = text(10, payees.company.firmaNaam);
    qint64 sequence = 0;
    for (const BankPayee &p : payees.payees) {
        // Both forms must be 60 characters long, as the rest of the credit is the same for the two
        // layouts: 10 + 10 + 10 + 30 for Pacs, 30 + 15 + 15 for Enterprise.
        const QString references =
            m_layout == FnbLayout::Pacs
                ? firma10 + upperText(10, m_page.ownReference) + text(10, p.vanVoorletters) +
                      text(30, p.vanVoorletters)
                : upperText(30, m_page.recipientReference) + text(15, p.vanVoorletters) + blanks(15);
        out << QStringLiteral("10") + user + f.user + NumberToWidth(6, ++sequence) +
                   DigitsToWidth(BranchDigits, p.taknommer) + DigitsToWidth(AccountDigits, p.bankrekeningnr) +
                   QStringLiteral("1") + cents(p, 11, u' ') + f.first + f.entryClass +
                   QStringLiteral("0000") + references + zeros(20) + blanks(16) + QStringLiteral("21") +
                   blanks(12);
    }
    // Enterprise ends here, so no total or hash is worked out for it and only the single amounts
    // can be too wide.
    if (m_layout == FnbLayout::Enterprise) {
        out << zeroRecord("12") << zeroRecord("92") << zeroRecord("94");
        return out;
    }
    // The contra takes the sequence number after the last credit: "000004" after three credits.
    const QString contra = NumberToWidth(6, n + 1);
    // The contra has one digit less for the total than the trailer, so it sets the limit for Pacs:
    // above 99999999999 cents this throws, although the 12-character field would still hold it.
    const QString total11 = total(payees.totalCents, 11);
    const QString total12 = total(payees.totalCents, 12);
    out << QStringLiteral("12") + user + f.user + contra + user + QStringLiteral("1") + total11 + f.first +
               QStringLiteral("10") + QStringLiteral("0000") + firma10 + QStringLiteral("CONTRA") +
               blanks(14) + text(30, payees.company.firmaNaam) + blanks(50);
    out << QStringLiteral("92") + f.user + QStringLiteral("000001") + contra + f.first + f.last +
               QStringLiteral("000001") + NumberToWidth(6, n) + QStringLiteral("000001") + total12 + total12 +
               fnbHash(payees) + blanks(96);
    // Counts all records of the file: the credits plus "02", "04", "12", "92" and "94", so three
    // credits give "000008". A record added above must be added to this 5 as well.
    out << installationRecord("94", f) + QStringLiteral("000003") + NumberToWidth(6, n + 5) +
               QStringLiteral("000004") + blanks(106);
    return out;
}

// Stops at the first fault, so the user gets one message at a time. References are not checked,
// since they may have any length and are padded or cut.
QString fnbPageFault(FnbLayout layout, const FnbPageTexts &page)
{
    // Counted as the file holds them: one byte a character.
    const auto width = [](const QString &value) { return inCodePage(value).size(); };
    const QString creation = QStringLiteral("Creation date (yymmdd)");
    const QString entryClass = QStringLiteral("AccountType / Entry class");
    // Acb writes neither user code, action dates, generation nor service, so those may stay
    // unfilled on the page.
    if (layout == FnbLayout::Acb) {
        if (!isDate(page.creationDate))
            return dateNeeded(creation);
        if (width(page.entryClass) != 1)
            return characters(entryClass, 1);
        return {};
    }
    if (width(page.userCode) != 4)
        return characters(QStringLiteral("Clients User Code (4 characters)"), 4);
    // The values are references into `page`, which outlives this table, so no text is copied. The
    // order of the rows decides which wrong date is reported first.
    const struct
    {
        const char *caption;
        const QString &value;
    } dates[] = {
        {"Creation date (yymmdd)", page.creationDate},
        {"First action date (yymmdd)", page.firstActionDate},
        {"Last action date (yymmdd)", page.lastActionDate},
    };
    for (const auto &d : dates)
        if (!isDate(d.value))
            return dateNeeded(QLatin1String(d.caption));
    if (!isGeneration(page.generation))
        return lang(
            QStringLiteral("Generation nr (0001 to 9999 or TEST): a number from 0001 to 9999 or TEST "
                           "needed"),
            QStringLiteral("Generation nr (0001 to 9999 or TEST): 'n nommer van 0001 tot 9999 of TEST "
                           "nodig"));
    if (width(page.entryClass) != 2)
        return characters(entryClass, 2);
    // An empty choice has width 0 and ends up here, hence the message asks for a choice and not
    // for a number of characters.
    if (width(page.service) != 10)
        return lang(QStringLiteral("Type of service: choose a type of service"),
                    QStringLiteral("Type of service: kies 'n tipe diens"));
    return {};
}

bool CreateFnbFile(PaySheetRecords &records, FnbLayout layout, const FnbPageTexts &page, BankFileUi &ui)
{
    const QString paidRule =
        QStringLiteral("Only bank transfer employees marked \"paid\" (Betaal) will be included.");
    const QString target = layout == FnbLayout::Acb ? QStringLiteral("FNB ACB Online Banking Enterprise")
                                                    : QStringLiteral("FNB OFFLINE CAPTURE SYSTEMS");
    const FnbFile format(layout, page);
    const BankFile file(format,
                        {.question = QStringLiteral("Create a pay file that can be imported by ") + target +
                                     QStringLiteral("?. ") + paidRule,
                         .fileName = page.fileName,
                         .otherRequired = {},
                         .missingMessage = QStringLiteral("Filename is not completed. Please complete"),
                         .completion = QStringLiteral("Inligting suksesvol uitgevoer")});
    // Confirming and writing are separate calls here so that the page check can stand between
    // them: a user who declines sees no warning about the texts.
    if (!file.confirm(ui))
        return false;
    if (const QString fault = fnbPageFault(layout, page); !fault.isEmpty()) {
        ui.message(BankMessage::Warning, fault);
        return false;
    }
    return file.writeConfirmed(records, ui);
}

} // namespace payslips::bank
