/*
 * Writes the tax adjustment's text report and composes its lines. The static functions only build
 * strings, so they work without an open report; the caller passes their results to write() one
 * line at a time. open() has to succeed before write() can, and close() ends the report, at the
 * latest from the destructor.
 */
#include "payrun/logic/AdjustmentReport.h"

#include "platform/core/Codec.h"
#include "platform/core/NumberFormat.h"

#include <QDir>

namespace payrun {

using platform::core::formatFixed;
using platform::core::formatInteger;

namespace {

// Pads to two digits so that the account numbers line up: 7 gives "07" and 12 stays "12".
QString two(int account)
{
    return QStringLiteral("%1").arg(account, 2, 10, QLatin1Char('0'));
}

QString money(double value)
{
    return formatFixed(value, 2, 12);
}

} // namespace

// Prepares the file and proves it writable by writing the asterisks at once; either failure fills
// the error text with the native path and the reason from QFile.
bool AdjustmentReport::open(const QString &folder, QString *error)
{
    // A QFile cannot take a new name while it is open, so a report still open from an earlier call
    // is closed first.
    close();
    file_.setFileName(QDir(folder).filePath(FileName));
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = QStringLiteral("%1 cannot be written: %2")
                     .arg(QDir::toNativeSeparators(file_.fileName()), file_.errorString());
        return false;
    }
    if (!write(asterisks())) {
        *error = QStringLiteral("%1 cannot be written: %2")
                     .arg(QDir::toNativeSeparators(file_.fileName()), file_.errorString());
        return false;
    }
    return true;
}

// Encodes the line as a list of one, which leaves the line ending to the encoder. QFile::write
// returns -1 on error, so the one comparison catches both an error and a short write. Without an
// open file the answer is false.
bool AdjustmentReport::write(const QString &line)
{
    if (!file_.isOpen())
        return false;
    const QByteArray bytes = platform::core::encodeLines({line});
    return file_.write(bytes) == bytes.size();
}

void AdjustmentReport::close()
{
    // The check lets close() be called repeatedly: open(), the caller and the destructor may each
    // do so.
    if (file_.isOpen()) {
        file_.flush();
        file_.close();
    }
}

QString AdjustmentReport::asterisks()
{
    return QString(118, QLatin1Char('*'));
}

QString AdjustmentReport::employeeLine(int nommer, const QString &naam)
{
    return QString::number(nommer) + QStringLiteral(" / ") + naam;
}

QString AdjustmentReport::countsLine(int daysInRange, int periodsInRange, int daysWorked,
                                     double periodsWorked)
{
    return QStringLiteral("Aantal dae in geselekteerde periodes =") + formatInteger(daysInRange, 4) +
           QStringLiteral(" Aantal geselekteerde periodes =") + formatInteger(periodsInRange, 3) +
           QStringLiteral(" Aantal dae gewerk =") + formatInteger(daysWorked, 4) +
           QStringLiteral(" Aantal periodes gewerk =") + formatFixed(periodsWorked, 3, 7);
}

QString AdjustmentReport::factorLine()
{
    return QStringLiteral(
        "Faktor=(aantaldae gewerk/aantal dae in periodes)*aantal periodes//Aantalper=eindperno - "
        "beginperno gekies + 1");
}

// accountLine() extends this text, so a change here alters the lines of both kinds.
QString AdjustmentReport::shortAccountLine(int account, double jtd, double current, double percentage)
{
    return QStringLiteral("Rekening nr") + two(account) + QStringLiteral(" : JTD =") + money(jtd) +
           QStringLiteral(" Bedrag huidige periode =") + money(current) + QStringLiteral(" %Bel : ") +
           formatFixed(percentage, 2, 5);
}

QString AdjustmentReport::accountLine(int account, double jtd, double current, double percentage)
{
    // The percentage applies to the year to date and the current amount together: 1000 and 500 at
    // 80 give 1200 taxable.
    return shortAccountLine(account, jtd, current, percentage) + QStringLiteral(" Belasbare bedrag =") +
           money((jtd + current) * percentage / 100);
}

QString AdjustmentReport::taxableLine(double taxable, int taxYear, double age, double periodsPerYear,
                                      const QString &country)
{
    return QStringLiteral("Belasbare bedrag =") + money(taxable) + QStringLiteral(" Belastingjaar =") +
           formatInteger(taxYear, 5) + QStringLiteral(" Ouderdom =") + formatFixed(age, 1, 4) +
           QStringLiteral(" Jaarekw =") + formatFixed(periodsPerYear, 2, 5) + QStringLiteral("Tabelle =") +
           country;
}

QString AdjustmentReport::annualEquivalentLine()
{
    return QStringLiteral("Nuwe jaar ekwivalent = normale jaarekwivalent deel deur aantal periodes gewerk");
}

QString AdjustmentReport::taxLine(const QString &lbs, double tax, double taxPaid)
{
    return QStringLiteral("Geregistreer vir belasting =") + lbs + QStringLiteral(" Belasting te betaal =") +
           money(tax) + QStringLiteral(" Belasting reeds betaal =") + money(taxPaid);
}

// Returns three separate lines; since write() takes one line, the caller writes them one after the
// other.
QStringList AdjustmentReport::explanationLines()
{
    return {
        QStringLiteral("Die belasbare bedrag hierbo word omgeskakel na die jaarlikse belasbare ekwivalent = "
                       "(belasb bedrag * nuwe jaarekwivalent"),
        QStringLiteral(
            "Vanuit bogenoemde is die belastingbedrag verkry vir die jaar en weer terug verwerk vir "
            "die werklike aantal per gewerk"),
        QStringLiteral("Belasting te betaal = (jaarlikse belasting bereken / nuwe jaarekwivalent ")};
}

QString AdjustmentReport::creditLine(double creditsBefore, double credit, double newTax,
                                     QChar decimalSeparator)
{
    // The separator passed in affects the last amount alone; the two credits use the fixed format
    // of the other lines.
    return QStringLiteral("Medical Tax Credits previous periods = ") + money(creditsBefore) +
           QStringLiteral(" Med Tax Credit this Period = ") + money(credit) +
           QStringLiteral(" Belasting nou te betaal = ") +
           platform::core::formatGeneral(newTax, decimalSeparator);
}

} // namespace payrun
