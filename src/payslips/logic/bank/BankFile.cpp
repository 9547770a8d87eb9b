/*
 * Takes one export from the user's answer to a finished file, with the layout supplied by a
 * BankFormat and the dialogs by a BankFileUi. The walk produces a payee list, the number checks
 * run over that list, and the format then turns the same list into text lines, so a refusal comes
 * before anything is written. confirm() and writeConfirmed() can be called separately by a caller
 * with a check of its own in between. Errors thrown during the work end in guarded(), which turns
 * them into a message and a false result.
 */
#include "payslips/logic/bank/BankFile.h"

#include "payslips/logic/bank/BankFieldHelpers.h"

#include "data/logic/EmployeeFields.h"

#include "platform/core/Codec.h"
#include "platform/core/Language.h"
#include "platform/core/Paths.h"
#include "platform/db/Errors.h"
#include "platform/peer/PeerFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <exception>

namespace payslips::bank {

using platform::core::lang;

namespace {

// Why a number does not fit a field of `width` digits; empty when it does or the file does not
// carry it (width 0).
QString numberFault(const QString &number, int width)
{
    if (width <= 0)
        return {};
    // Tested before the digit rule, so a text of blanks is reported as empty and not as holding
    // wrong characters.
    if (number.trimmed().isEmpty())
        return lang(QStringLiteral("is empty"), QStringLiteral("is leeg"));
    if (!data::isDigitGroups(number))
        return lang(QStringLiteral("may contain digits only"), QStringLiteral("mag slegs syfers bevat"));
    // The number of digits is compared, not the length of the text: "12-34-56" is eight characters
    // but fits a field of 6.
    if (DigitCount(number) > width)
        return lang(QStringLiteral("has more than %1 digits"), QStringLiteral("het meer as %1 syfers"))
            .arg(width);
    return {};
}

// The entries of one holder's account and branch.
void addFaults(QStringList &entries, const QString &holder, const QString &account, int accountWidth,
               const QString &branch, int branchWidth)
{
    // Account and branch are tested independently, so one holder can give two entries and the user
    // sees both at once.
    if (const QString fault = numberFault(account, accountWidth); !fault.isEmpty())
        entries << holder + QStringLiteral(": ") +
                       lang(QStringLiteral("account number"), QStringLiteral("rekeningnommer")) +
                       QLatin1Char(' ') + fault;
    if (const QString fault = numberFault(branch, branchWidth); !fault.isEmpty())
        entries << holder + QStringLiteral(": ") +
                       lang(QStringLiteral("branch code"), QStringLiteral("taknommer")) + QLatin1Char(' ') +
                       fault;
}

} // namespace

QDate systemToday()
{
    return QDate::currentDate();
}

BankFileUi::~BankFileUi() = default;

BankFormat::~BankFormat() = default;

// With no value here, writeConfirmed() leaves the page's result boxes as they are.
std::optional<ResultBoxes> BankFormat::resultBoxes(const BankPayeeList &) const
{
    return std::nullopt;
}

QStringList BankFormat::otherMisfits(const BankPayeeList &) const
{
    return {};
}

// Both functions in the default observer are empty; walkPayees() tests each one before calling it.
WalkObserver BankFormat::observer() const
{
    return {};
}

QString inCodePage(const QString &text)
{
    QString composed = text.normalized(QString::NormalizationForm_C);
    // Each control character is exchanged for one blank, not removed, so the text keeps its length
    // and later columns do not shift.
    for (QChar &c : composed)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    // The way there and back yields a QString again, holding just what the code page can carry.
    // Padding or cutting to a width has to come after this step, since composing can shorten the
    // text.
    return platform::core::fromWindows1252(platform::core::toWindows1252(composed));
}

QStringList misfits(const BankPayeeList &payees, const DigitFields &fields)
{
    QStringList entries;
    const BankCompany &company = payees.company;
    const QString label = lang(QStringLiteral("company"), QStringLiteral("firma"));
    // The company comes first in the list, under the bare word "company" when it has no name
    // stored. A format that leaves both company widths at 0 gets no company entry.
    addFaults(entries, company.firmaNaam.isEmpty() ? label : label + QLatin1Char(' ') + company.firmaNaam,
              company.bankrek, fields.companyAccount, company.banktak, fields.companyBranch);
    for (const BankPayee &p : payees.payees)
        addFaults(entries, payeeLabel(p), p.bankrekeningnr, fields.account, p.taknommer, fields.branch);
    return entries;
}

QString misfitMessage(const QStringList &entries)
{
    return lang(QStringLiteral(
                    "These bank payees have an account or branch number that does not fit the file: "
                    "%1. Correct them on the page \"Bank besonderhede\"."),
                QStringLiteral(
                    "Hierdie bankbetalings se rekening- of taknommer pas nie in die l\u00eaer nie: %1. "
                    "Stel dit reg op die bladsy \"Bank besonderhede\"."))
        .arg(entries.join(QStringLiteral("; ")));
}

QString tooWideMessage(const FieldTooWide &error)
{
    // A total belongs to no single payee, so the message names one only for an amount.
    const QString what = error.field() == BankField::Total
                             ? lang(QStringLiteral("the total"), QStringLiteral("die totaal"))
                             : lang(QStringLiteral("the amount of %1"), QStringLiteral("die bedrag van %1"))
                                   .arg(error.payee());
    return lang(
               QStringLiteral("The file was not written: %1, %2, does not fit its field of %3 characters."),
               QStringLiteral("Die l\u00eaer is nie geskryf nie: %1, %2, pas nie in sy veld van %3 karakters "
                              "nie."))
        .arg(what, error.value())
        .arg(error.width());
}

QString targetPath(const QString &payrollFolder, const QString &fileName)
{
    const QFileInfo typed(QDir::cleanPath(fileName));
    // "wages.txt" has the path "." and goes to the payroll folder itself; "bank/wages.txt" has the
    // path "bank", which is looked up below the payroll folder; an absolute name keeps its own
    // folder.
    const QString folder = typed.isAbsolute() ? typed.path()
                           : typed.path() == QLatin1String(".")
                               ? payrollFolder
                               : platform::core::entryPath(payrollFolder, typed.path());
    return platform::core::entryPath(folder, typed.fileName());
}

bool BankFile::write(PaySheetRecords &records, BankFileUi &ui) const
{
    // The && stops at a false confirm(), so a No or a missing text leaves the records unread.
    return confirm(ui) && writeConfirmed(records, ui);
}

bool BankFile::confirm(BankFileUi &ui) const
{
    if (!ui.askYesNo(m_texts.question))
        return false;
    const auto empty = [](const QString &text) { return text.isEmpty(); };
    // Texts are not trimmed, so one blank counts as filled in. With no other required texts any_of
    // gives false, and the file name alone decides.
    if (m_texts.fileName.isEmpty() ||
        std::any_of(m_texts.otherRequired.begin(), m_texts.otherRequired.end(), empty)) {
        ui.message(BankMessage::Plain, m_texts.missingMessage);
        return false;
    }
    return true;
}

bool BankFile::writeConfirmed(PaySheetRecords &records, BankFileUi &ui) const
{
    // The messages and result boxes are inside the guarded work too, so an exception from any step
    // makes the run return false.
    return guarded(ui, [&] {
        // The walk has put the pay sheet's filter and position back by the time it returns, before
        // any of the messages below appear.
        const BankPayeeList payees = walkPayees(records, m_format.payMethod(), m_format.observer());
        // Both kinds of misfit are gathered first, so one message lists everything to correct.
        // lines() is reached only when both lists are empty.
        const QStringList wrong = misfits(payees, m_format.digitFields()) + m_format.otherMisfits(payees);
        if (!wrong.isEmpty()) {
            ui.message(BankMessage::Warning, misfitMessage(wrong));
            return false;
        }
        platform::peer::PeerFile file({.unmappable = platform::peer::Unmappable::Replace});
        for (const QString &line : m_format.lines(payees))
            file.add(line);
        // Worked out before the file is written, so an error here leaves no new file behind. The
        // page receives the values only after the write has succeeded.
        const std::optional<ResultBoxes> boxes = m_format.resultBoxes(payees);
        file.write(targetPath(records.payrollFolder, m_texts.fileName));
        if (boxes)
            ui.setResultBoxes(boxes->count, boxes->amountInCents);
        if (!m_texts.completion.isEmpty())
            ui.message(BankMessage::Information, m_texts.completion);
        return true;
    });
}

bool BankFile::guarded(BankFileUi &ui, const std::function<bool()> &work)
{
    try {
        // The result of work passes through unchanged: false can also mean that work refused and
        // has already shown its own message.
        return work();
    } catch (const FieldTooWide &e) {
        ui.message(BankMessage::Warning, tooWideMessage(e));
    } catch (const TooManyEntries &) {
        ui.message(BankMessage::Plain, QStringLiteral("Te veel inskrywings"));
    } catch (const platform::db::Abort &) {
        // A record rule stopped the walk; it shows its own message, if any.
    } catch (const std::exception &e) {
        // Handlers are tried in order, so this general one has to stay last; placed earlier it
        // would take any of the specific errors that derive from std::exception.
        ui.message(BankMessage::Error, QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace payslips::bank
