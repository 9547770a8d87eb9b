/*
 * Produces three unrelated payee files, two comma-separated and one of fixed-width records, each
 * through its own BankFormat class. A Create function turns its page into file texts and a format
 * and hands both to BankFile, which gets the records from lines(). The CSV formats write only
 * payee lines, while EPAC puts a header before its payments and a trailer after them. PayAccSys
 * and EPAC borrow the question texts and result boxes of the CATS page; EPAC also checks its user
 * code between confirming and writing.
 */
#include "payslips/logic/bank/NedbankPayAccSysWindhoek.h"

#include "payslips/logic/bank/BankFieldHelpers.h"
#include "payslips/logic/bank/StandardBankCats.h"

#include "platform/core/Language.h"
#include "platform/peer/FixedRecord.h"

#include <QRegularExpression>

namespace payslips::bank {

using platform::core::lang;
using platform::peer::FixedRecord;

namespace {

const QChar Zero = QLatin1Char('0');
const QChar Comma = QLatin1Char(',');

QString amountText(const BankPayee &payee, int width)
{
    return AmountTextInField(payee.cents, width, Zero, BankField::Amount, payeeLabel(payee));
}

// Whole cents without a decimal sign, zero-filled: 123456 becomes "00000123456". `payee` stays
// empty for the trailer's total, which belongs to no single payee.
QString cents11(qint64 cents, BankField field, const QString &payee = {})
{
    return CentsInField(cents, 11, Zero, field, payee);
}

// QDate gives an empty string for an invalid date, not eight characters, so the callers need valid
// dates.
QString yyyymmdd(const QDate &day)
{
    return day.toString(QStringLiteral("yyyyMMdd"));
}

// The program name is put into both languages before lang() chooses; the rule about paid employees
// is added after it and so follows either text.
QString paidQuestion(const QString &program)
{
    return lang(QStringLiteral("Create a pay file that can be imported by %1?. ").arg(program),
                QStringLiteral("Skep 'n teks betaall\u00eaer wat deur %1 gebruik kan word?. ").arg(program)) +
           catsPaidRule();
}

const QString Created = QStringLiteral("L\u00eaer suksesvol geskep");

} // namespace

// Commas are replaced after the conversion, so one that the conversion might bring in is caught as
// well. Each becomes one blank, which keeps the length: "Smit, J" turns into "Smit" and "J" with
// two blanks between, then is padded.
QString csvText(int width, const QString &text)
{
    QString inFile = inCodePage(text);
    inFile.replace(Comma, QLatin1Char(' '));
    return PadToWidth(width, inFile);
}

// The two fallbacks cross over: without page texts, the company's statement names the payee and
// the payee's statement names the company. Only a truly empty text falls back; one of blanks is
// written as it is. The order of the list is the order of the fields in the file.
QString NedbankCsvFile::line(const BankPayee &payee, const NedbankPageTexts &page)
{
    const BankCompany &company = payee.company;
    return QStringList{
        DigitsToWidth(CompanyAccountDigits, company.bankrek),
        csvText(30, company.firmaNaam),
        csvText(30, page.companyDescription.isEmpty() ? payee.vanVoorletters : page.companyDescription),
        DigitsToWidth(AccountDigits, payee.bankrekeningnr),
        QStringLiteral(" "),
        DigitsToWidth(BranchDigits, payee.taknommer),
        csvText(100, payee.vanVoorletters),
        csvText(30, page.employeeDescription.isEmpty() ? company.firmaNaam : page.employeeDescription),
        amountText(payee, 16),
    }
        .join(Comma);
}

// There is no heading or total line, so an empty payee list gives no lines at all.
QStringList NedbankCsvFile::lines(const BankPayeeList &payees) const
{
    QStringList out;
    for (const BankPayee &p : payees.payees)
        out << line(p, m_page);
    return out;
}

bool CreateNedbankFile(PaySheetRecords &records, const NedbankPageTexts &page, BankFileUi &ui)
{
    const QString question = QStringLiteral(
        "Create a pay file for NEDBANK CSV format?. Only bank transfer employees marked \"paid\" "
        "(Betaal) will be included.");
    // Neither description is listed as required, because line() has a replacement for each when it
    // is empty.
    const BankFileTexts texts{.question = question,
                              .fileName = page.fileName,
                              .otherRequired = {},
                              .missingMessage =
                                  QStringLiteral("Filename or some fields are empty. Please complete."),
                              .completion = QStringLiteral("Inligting suksesvol uitgevoer")};
    const NedbankCsvFile format(page);
    return BankFile(format, texts).write(records, ui);
}

// The payee's own reference wins over the one from the page, which serves all payees without one.
// The amount stands before the account here, unlike in the Nedbank line. Employee number 7 is
// written as "007".
QString PayAccSysFile::line(const BankPayee &payee, const QString &employeeReference)
{
    return QStringList{
        NumberToWidth(NumberDigits, payee.nommer),
        csvText(30, payee.vanVoorletters),
        amountText(payee, 15),
        DigitsToWidth(AccountDigits, payee.bankrekeningnr),
        DigitsToWidth(BranchDigits, payee.taknommer),
        csvText(30, payee.verw20.isEmpty() ? employeeReference : payee.verw20),
    }
        .join(Comma);
}

// Numbers 0 to 999 fit the three-digit field; 1000 is the first to be listed. All misfits are
// collected, not just the first, so that the user can see every employee concerned at once.
QStringList PayAccSysFile::otherMisfits(const BankPayeeList &payees) const
{
    QStringList entries;
    for (const BankPayee &p : payees.payees)
        if (p.nommer < 0 || p.nommer > 999)
            entries << payeeLabel(p) + QStringLiteral(": ") +
                           lang(QStringLiteral("employee number has more than 3 digits"),
                                QStringLiteral("werknemernommer het meer as 3 syfers"));
    return entries;
}

QStringList PayAccSysFile::lines(const BankPayeeList &payees) const
{
    QStringList out;
    for (const BankPayee &p : payees.payees)
        out << line(p, m_page.employeeReference);
    return out;
}

std::optional<ResultBoxes> PayAccSysFile::resultBoxes(const BankPayeeList &payees) const
{
    return catsResultBoxes(payees.count(), payees.totalCents);
}

bool CreatePayAccSysFile(PaySheetRecords &records, const PayAccSysPageTexts &page, BankFileUi &ui)
{
    // The action date is left null because this file has none. Batch description and company
    // reference matter only through catsTexts, as lines() writes neither of them.
    const CatsPageTexts cats{QDate(), page.batchDescription, page.employeeReference, page.companyReference,
                             page.fileName};
    const PayAccSysFile format(page);
    return BankFile(format, catsTexts(paidQuestion(QStringLiteral("PAYACCSYS")), cats)).write(records, ui);
}

// The named fields take 49 characters (3 + 4 + 20 + 6 + 2 + 6 + 8) of the 150 in LineLength. User
// code 12 is written as "0012".
QString WindhoekEpacFile::header(int userCode, const QString &firmaNaam, const QDate &creationDate)
{
    return FixedRecord()
        .text(QStringLiteral("Record"), QStringLiteral("HDR"), 3)
        .text(QStringLiteral("User code"), NumberToWidth(4, userCode), 4)
        .text(QStringLiteral("FirmaNaam"), PadToWidth(20, inCodePage(firmaNaam)), 20)
        .text(QStringLiteral("Zeros"), QStringLiteral("000000"), 6)
        .text(QStringLiteral("Type"), QStringLiteral("03"), 2)
        .text(QStringLiteral("Zeros again"), QStringLiteral("000000"), 6)
        .text(QStringLiteral("Creation date"), yyyymmdd(creationDate), 8)
        .toString(LineLength);
}

// The fields add up to exactly 150 characters (3 + 30 + 2 + 6 + 10 + 6 + 19 + 1 + 11 + 8 + 20 + 4
// + 30), so there is no spare room: widening one means narrowing another. The company account
// comes from the payee's own company.
QString WindhoekEpacFile::payment(qint64 sequence, const BankPayee &payee, const QDate &paymentDate,
                                  const QString &reference)
{
    return FixedRecord()
        .text(QStringLiteral("Record"), QStringLiteral("PAY"), 3)
        .text(QStringLiteral("Van & voorletters"), PadToWidth(30, inCodePage(payee.vanVoorletters)), 30)
        .text(QStringLiteral("Type"), QStringLiteral("03"), 2)
        .text(QStringLiteral("Sequence"), NumberToWidth(6, sequence), 6)
        .text(QStringLiteral("Bankrek"), DigitsToWidth(CompanyAccountDigits, payee.company.bankrek),
              CompanyAccountDigits)
        .text(QStringLiteral("Taknommer"), DigitsToWidth(BranchDigits, payee.taknommer), BranchDigits)
        .text(QStringLiteral("Bankrekeningnr"), DigitsToWidth(AccountDigits, payee.bankrekeningnr),
              AccountDigits)
        .text(QStringLiteral("Credit"), QStringLiteral("2"), 1)
        .text(QStringLiteral("Amount"), cents11(payee.cents, BankField::Amount, payeeLabel(payee)), 11)
        .text(QStringLiteral("Payment date"), yyyymmdd(paymentDate), 8)
        .text(QStringLiteral("Reference"), PadToWidth(20, inCodePage(reference)), 20)
        .text(QStringLiteral("Flags"), QStringLiteral("S100"), 4)
        .text(QStringLiteral("Custom data"), QStringLiteral("Custom data"), 30)
        .toString(LineLength);
}

// The total has the same 11 digits as a single payment, so the whole file can hold at most
// 99999999999 cents.
QString WindhoekEpacFile::trailer(qint64 count, qint64 totalCents)
{
    return FixedRecord()
        .text(QStringLiteral("Record"), QStringLiteral("ZZZ"), 3)
        .text(QStringLiteral("Count"), NumberToWidth(6, count), 6)
        .text(QStringLiteral("Total"), cents11(totalCents, BankField::Total), 11)
        .filler(13)
        .text(QStringLiteral("Type"), QStringLiteral("03"), 2)
        .text(QStringLiteral("End"), QStringLiteral("999999"), 6)
        .toString(LineLength);
}

// toInt() gives 0 for a text that is not a number, which would go into the header as a user code,
// so userCodeFits() must have passed before. Payments are numbered from 1 and the trailer's count
// equals the last number.
QStringList WindhoekEpacFile::lines(const BankPayeeList &payees) const
{
    QStringList out{header(m_page.userCode.toInt(), payees.company.firmaNaam, m_page.creationDate)};
    qint64 sequence = 0;
    for (const BankPayee &p : payees.payees)
        out << payment(++sequence, p, m_page.paymentDate, m_page.reference);
    out << trailer(payees.count(), payees.totalCents);
    return out;
}

std::optional<ResultBoxes> WindhoekEpacFile::resultBoxes(const BankPayeeList &payees) const
{
    return catsResultBoxes(payees.count(), payees.totalCents);
}

bool userCodeFits(const QString &userCode)
{
    // Static, so the pattern is built once and kept for later calls. It refuses an empty text,
    // "12345", and also "-5" or "+12", which toInt() would accept.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,4}$"));
    return digits.match(userCode).hasMatch();
}

bool CreateWindhoekFile(PaySheetRecords &records, const WindhoekPageTexts &page, BankFileUi &ui)
{
    // This page has no batch description and just one reference, so the user code takes the first
    // place and the reference fills both reference places of the CATS texts.
    const CatsPageTexts cats{QDate(), page.userCode, page.reference, page.reference, page.fileName};
    BankFileTexts texts = catsTexts(paidQuestion(QStringLiteral("EPAC")), cats);
    const WindhoekEpacFile format(page);
    const BankFile file(format, texts);
    // The user code is checked after the confirmation and before writeConfirmed(), since lines()
    // converts it without a check of its own. A wrong code ends with the warning and no file.
    if (!file.confirm(ui))
        return false;
    if (!userCodeFits(page.userCode)) {
        ui.message(BankMessage::Warning,
                   lang(QStringLiteral("The user code must be a whole number of at most 4 digits."),
                        QStringLiteral("Die gebruikerskode moet 'n heelgetal van hoogstens 4 syfers wees.")));
        return false;
    }
    return file.writeConfirmed(records, ui);
}

} // namespace payslips::bank
