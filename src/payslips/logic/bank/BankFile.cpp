#include "payslips/logic/bank/BankFile.h"

#include "payslips/logic/bank/BankFieldHelpers.h"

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

bool fits(const QString &number, int width)
{
    const int digits = DigitCount(number);
    return digits >= 1 && digits <= width;
}

bool fitsWhereCarried(const QString &number, int width)
{
    return width <= 0 || fits(number, width);
}

} // namespace

QDate systemToday()
{
    return QDate::currentDate();
}

BankFileUi::~BankFileUi() = default;

BankFormat::~BankFormat() = default;

std::optional<ResultBoxes> BankFormat::resultBoxes(const BankPayeeList &) const
{
    return std::nullopt;
}

QStringList BankFormat::otherMisfits(const BankPayeeList &) const
{
    return {};
}

WalkObserver BankFormat::observer() const
{
    return {};
}

QString inCodePage(const QString &text)
{
    QString composed = text.normalized(QString::NormalizationForm_C);
    for (QChar &c : composed)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    return platform::core::fromWindows1252(platform::core::toWindows1252(composed));
}

QStringList misfits(const BankPayeeList &payees, const DigitFields &fields)
{
    QStringList entries;
    const BankCompany &company = payees.company;
    if (!fitsWhereCarried(company.bankrek, fields.companyAccount) ||
        !fitsWhereCarried(company.banktak, fields.companyBranch)) {
        const QString label = lang(QStringLiteral("company"), QStringLiteral("firma"));
        entries << (company.firmaNaam.isEmpty() ? label : label + QLatin1Char(' ') + company.firmaNaam);
    }
    for (const BankPayee &p : payees.payees)
        if (!fitsWhereCarried(p.bankrekeningnr, fields.account) ||
            !fitsWhereCarried(p.taknommer, fields.branch))
            entries << QString::number(p.nommer) + QLatin1Char(' ') + p.naam;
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
        .arg(entries.join(QStringLiteral(", ")));
}

QString targetPath(const QString &payrollFolder, const QString &fileName)
{
    const QFileInfo typed(QDir::cleanPath(fileName));
    const QString folder = typed.isAbsolute() ? typed.path()
                           : typed.path() == QLatin1String(".")
                               ? payrollFolder
                               : platform::core::entryPath(payrollFolder, typed.path());
    return platform::core::entryPath(folder, typed.fileName());
}

bool BankFile::write(PaySheetRecords &records, BankFileUi &ui) const
{
    return confirm(ui) && writeConfirmed(records, ui);
}

bool BankFile::confirm(BankFileUi &ui) const
{
    if (!ui.askYesNo(m_texts.question))
        return false;
    const auto empty = [](const QString &text) { return text.isEmpty(); };
    if (m_texts.fileName.isEmpty() ||
        std::any_of(m_texts.otherRequired.begin(), m_texts.otherRequired.end(), empty)) {
        ui.message(BankMessage::Plain, m_texts.missingMessage);
        return false;
    }
    return true;
}

bool BankFile::writeConfirmed(PaySheetRecords &records, BankFileUi &ui) const
{
    return guarded(ui, [&] {
        const BankPayeeList payees = walkPayees(records, m_format.payMethod(), m_format.observer());
        const QStringList wrong = misfits(payees, m_format.digitFields()) + m_format.otherMisfits(payees);
        if (!wrong.isEmpty()) {
            ui.message(BankMessage::Warning, misfitMessage(wrong));
            return false;
        }
        platform::peer::PeerFile file({.unmappable = platform::peer::Unmappable::Replace});
        for (const QString &line : m_format.lines(payees))
            file.add(line);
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
        return work();
    } catch (const TooManyEntries &) {
        ui.message(BankMessage::Plain, QStringLiteral("Te veel inskrywings"));
    } catch (const platform::db::Abort &) {
        // A record rule stopped the walk; it shows its own message, if any.
    } catch (const std::exception &e) {
        ui.message(BankMessage::Error, QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace payslips::bank
