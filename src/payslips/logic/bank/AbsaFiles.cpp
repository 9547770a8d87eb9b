/*
 * Builds fixed-width salary lines for payees in two ABSA layouts and shows the Cashfocus layout on
 * screen as a check. A create call settles the date, puts it with the page's description into a
 * format object, and hands that object and the message texts to BankFile, which does the writing.
 * The checks bypass BankFile and call the Cashfocus line function themselves, so they show what
 * the same code would put in a file. Both layouts share the small helpers at the top, so a change
 * to one of those alters both files.
 */
#include "payslips/logic/bank/AbsaFiles.h"

#include "payslips/logic/bank/BankFieldHelpers.h"

#include "platform/core/Language.h"
#include "platform/peer/FixedRecord.h"

namespace payslips::bank {

using platform::core::lang;
using platform::peer::FixedRecord;

namespace {

const QChar Blank = QLatin1Char(' ');

// Two digits each for year, month and day, zero-filled so that the field is six characters: 7
// March 2025 gives "250307". An invalid date has 0 for all three parts and comes out as "000000".
QString yymmdd(const QDate &day)
{
    const QChar zero = QLatin1Char('0');
    return QStringLiteral("%1%2%3")
        .arg(day.year() % 100, 2, 10, zero)
        .arg(day.month(), 2, 10, zero)
        .arg(day.day(), 2, 10, zero);
}

// Cutting to 19 in a field of 20 leaves the last position blank, however long the page's text is.
// The code-page conversion comes before the cut, so the 19 are counted on the converted text.
QString description(const AbsaInputs &inputs)
{
    return LeftInField(inCodePage(inputs.description).left(19), 20, Blank);
}

// Blank-filled on the left, so 1234.5 becomes five blanks and "123450". More than 11 characters
// throws FieldTooWide instead of being cut, and the payee's label goes along so that the message
// can say whose amount it was.
QString amount(const BankPayee &payee)
{
    return AmountInField(payee.nKleing, 11, Blank, BankField::Amount, payeeLabel(payee));
}

// Keeps the payees in list order, one line each; an empty list gives no lines. The layout comes in
// as a function pointer, and an exception from one payee's line abandons the whole list, so no
// partial result is returned.
QStringList payeeLines(const BankPayeeList &payees, const AbsaInputs &inputs,
                       QString (*line)(const BankPayee &, const AbsaInputs &))
{
    QStringList lines;
    for (const BankPayee &p : payees.payees)
        lines << line(p, inputs);
    return lines;
}

BankFileTexts texts(const AbsaPageTexts &page, const QString &question)
{
    return {.question = question,
            .fileName = page.fileName,
            .otherRequired = {page.description},
            .missingMessage =
                lang(QStringLiteral("Filename and/or bankstatement description is not completed. Please "
                                    "complete"),
                     QStringLiteral("Die l\u00eaernaam of bankstaat beskrywing is leeg. Stel eers reg.")),
            .completion = QStringLiteral("Inligting suksesvol uitgevoer")};
}

// An empty clock falls back to the system date. Callers ask once, before building any line, so a
// run that passes midnight still carries one date throughout.
QDate dateOf(const Clock &today)
{
    return today ? today() : systemToday();
}

} // namespace

// The field order is the record layout, and the widths 16 + 30 + 6 + 20 + 6 + 11 add up to
// LineLength, 89. Changing a width means changing that constant too. Account and branch keep only
// their digits, zero-filled on the left: a branch of "12-34" becomes "001234".
QString AbsaCashfocusFile::line(const BankPayee &payee, const AbsaInputs &inputs)
{
    return FixedRecord()
        .text(QStringLiteral("Bankrekeningnr"), DigitsToWidth(AccountDigits, payee.bankrekeningnr),
              AccountDigits)
        .text(QStringLiteral("Van & voorletters"), PadToWidth(30, inCodePage(payee.vanVoorletters)), 30)
        .text(QStringLiteral("Taknommer"), DigitsToWidth(BranchDigits, payee.taknommer), BranchDigits)
        .text(QStringLiteral("Beskrywing"), description(inputs), 20)
        .text(QStringLiteral("Datum"), yymmdd(inputs.today), 6)
        .text(QStringLiteral("Bedrag"), amount(payee), 11)
        .toString(LineLength);
}

QStringList AbsaCashfocusFile::lines(const BankPayeeList &payees) const
{
    return payeeLines(payees, m_inputs, &AbsaCashfocusFile::line);
}

// The same payee data in another order, with Verw20 in front and the amount moved ahead of the
// account: 13 + 30 + 11 + 16 + 6 + 20 + 6 = 102, the LineLength of this class.
QString AbsaIntegratorFile::line(const BankPayee &payee, const AbsaInputs &inputs)
{
    return FixedRecord()
        .text(QStringLiteral("Verw20"), LeftInField(inCodePage(payee.verw20), 13, Blank), 13)
        .text(QStringLiteral("Van & voorletters"), LeftInField(inCodePage(payee.vanVoorletters), 30, Blank),
              30)
        .text(QStringLiteral("Bedrag"), amount(payee), 11)
        .text(QStringLiteral("Bankrekeningnr"), DigitsToWidth(AccountDigits, payee.bankrekeningnr),
              AccountDigits)
        .text(QStringLiteral("Taknommer"), DigitsToWidth(BranchDigits, payee.taknommer), BranchDigits)
        .text(QStringLiteral("Beskrywing"), description(inputs), 20)
        .text(QStringLiteral("Datum"), yymmdd(inputs.today), 6)
        .toString(LineLength);
}

QStringList AbsaIntegratorFile::lines(const BankPayeeList &payees) const
{
    return payeeLines(payees, m_inputs, &AbsaIntegratorFile::line);
}

bool CreateCashfocusFile(PaySheetRecords &records, const AbsaPageTexts &page, const Clock &today,
                         BankFileUi &ui)
{
    const QString question = lang(
        QStringLiteral("Create a pay file that can be imported by CASHFOCUS?. Only bank transfer employees "
                       "marked \"paid\" (Betaal) will be included."),
        QStringLiteral("Skep 'n teks betaall\u00eaer wat deur CASHFOCUS gebruik kan word?. Slegs persone met "
                       "betaalmetode \"Bankoorplasing\" en wat gemerk \"Betaal\" is, sal ingesluit word."));
    // The format takes its own copy of the description and the date before write() starts, so both
    // are settled before any payee is handled.
    const AbsaCashfocusFile format({page.description, dateOf(today)});
    return BankFile(format, texts(page, question)).write(records, ui);
}

bool CreateIntegratorFile(PaySheetRecords &records, const AbsaPageTexts &page, const Clock &today,
                          BankFileUi &ui)
{
    const QString question = lang(
        QStringLiteral("Create a pay file that can be imported by the Business Online Integrator?. Only bank "
                       "transfer employees marked \"paid\" (Betaal) will be included."),
        QStringLiteral("Skep 'n teks betaall\u00eaer wat deur Business Online Integrator gebruik kan word?. "
                       "Slegs persone met betaalmetode \"Bankoorplasing\" en wat gemerk \"Betaal\" is, sal "
                       "ingesluit word."));
    const AbsaIntegratorFile format({page.description, dateOf(today)});
    return BankFile(format, texts(page, question)).write(records, ui);
}

// As the only virtual function that is not pure, its definition outside the class gives compilers
// that emit the vtable with the first such function a single place for it.
AbsaCheckOutput::~AbsaCheckOutput() = default;

// Fields are formatted by the same helpers and widths as the Cashfocus record, so a wrong field
// can be spotted singly before the joined line. An amount that does not fit throws, and then no
// lines are returned at all.
QStringList checkLines(const BankPayee &payee, const AbsaInputs &inputs)
{
    return {
        QStringLiteral("BankRekeningNr : ") +
            DigitsToWidth(AbsaCashfocusFile::AccountDigits, payee.bankrekeningnr),
        QStringLiteral("Van en voorletters : ") + PadToWidth(30, inCodePage(payee.vanVoorletters)),
        QStringLiteral("Taknommer : ") + DigitsToWidth(AbsaCashfocusFile::BranchDigits, payee.taknommer),
        QStringLiteral("Datum : ") + yymmdd(inputs.today),
        QStringLiteral("Bedrag : ") + amount(payee),
        AbsaCashfocusFile::line(payee, inputs),
    };
}

void CheckA(PaySheetRecords &records, const QString &description, const Clock &today, AbsaCheckOutput &output)
{
    const AbsaInputs inputs{description, dateOf(today)};
    output.clearMemo();
    WalkObserver observer;
    observer.started = [&output](int recordCount) { output.startProgress(recordCount); };
    // A null pointer stands for a record that is not a payee: the bar still steps, since it was
    // started with the record count, but nothing is appended. The captured references are to
    // locals and the output, so the observer must not outlive this call.
    observer.visited = [&output, &inputs](const BankPayee *payee) {
        output.stepProgress();
        if (payee)
            output.appendToMemo(AbsaCashfocusFile::line(*payee, inputs));
    };
    walkPayees(records, BankTransfer, observer);
}

void CheckC(PaySheetRecords &records, const QString &description, const Clock &today, AbsaCheckOutput &output)
{
    // Built before the memo is cleared, so an exception from reading or formatting leaves the
    // earlier memo text in place. CheckA clears first and keeps the lines appended up to a
    // failure.
    const QStringList lines = checkLines(readPayee(records), {description, dateOf(today)});
    output.clearMemo();
    for (const QString &line : lines)
        output.appendToMemo(line);
}

void CheckD(PaySheetRecords &records, const QString &description, const Clock &today, AbsaCheckOutput &output)
{
    const QStringList lines = checkLines(readPayee(records), {description, dateOf(today)});
    // The markers before and after each line; line 6 has none before it.
    static const char *const before[] = {"2", "4", "6", "8", "a", nullptr};
    // Both marker tables are indexed by line and hold six entries, matching the six lines of
    // checkLines. A line added there needs an entry in each, or the loop reads past their ends.
    static const char *const after[] = {"3", "5", "7", "9", "b", "c"};
    output.clearMemo();
    output.marker(QStringLiteral("1"));
    for (int i = 0; i < lines.size(); ++i) {
        if (before[i])
            output.marker(QString::fromLatin1(before[i]));
        output.appendToMemo(lines.at(i));
        output.marker(QString::fromLatin1(after[i]));
    }
}

} // namespace payslips::bank
