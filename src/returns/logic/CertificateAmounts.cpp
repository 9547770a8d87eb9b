#include "returns/logic/CertificateAmounts.h"

#include "data/logic/Age.h"
#include "data/logic/Numeric.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace returns {

namespace {

const QDate kIncentiveStart(2013, 10, 1);
constexpr double kHoursCap = 160;

bool within(const QString &code, const char *from, const char *to)
{
    return QLatin1String(from) <= code && code <= QLatin1String(to);
}

// The amount rounded to cents, in whole cents.
qint64 centsOf(double amount)
{
    return std::llround(data::RoundTo2Decimals(amount) * 100.0);
}

// A bare "code,value" field whose value adds its cents to the amount total.
void money(RecordLine &line, RecordAmounts amounts, const char *code, const QString &value, qint64 cents)
{
    line.add(QString::fromLatin1(code) + QLatin1Char(',') + value);
    amounts.cents += cents;
}

} // namespace

QString centsText(qint64 cents)
{
    const qint64 magnitude = cents < 0 ? -cents : cents;
    return (cents < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100) +
           QLatin1Char('.') + QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

std::optional<MinimumWage> minimumWageOf(const QString &text, QChar regionalSeparator)
{
    const QString points = QRegularExpression::escape(QStringLiteral(".") + regionalSeparator);
    const QRegularExpression shape(QStringLiteral("^([0-9]+)(?:[%1]([0-9]{1,2}))?$").arg(points));
    const QRegularExpressionMatch m = shape.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QString whole = m.captured(1), decimals = m.captured(2);
    bool ok = false;
    const qint64 rands = whole.toLongLong(&ok);
    if (!ok || rands > 999'999'999'999LL)
        return std::nullopt;
    const qint64 cents = decimals.isEmpty() ? 0 : decimals.leftJustified(2, QLatin1Char('0')).toLongLong();
    return MinimumWage{decimals.isEmpty() ? whole : whole + QLatin1Char('.') + decimals, rands * 100 + cents};
}

void writeAmountLines(RecordLine &line, RecordAmounts amounts,
                      const std::vector<CertificateAmountLine> &lines, const CertificateEmployer &employer)
{
    for (const CertificateAmountLine &l : lines) {
        const QString &code = l.code;
        const QByteArray c = code.toLatin1();
        if (code <= QLatin1String("4100") || within(code, "4472", "4582")) {
            if (!(l.amount > 0))
                continue;
            const bool written = within(code, "3601", "3699") || within(code, "3701", "3999") ||
                                 within(code, "4001", "4030") || within(code, "4472", "4582");
            if (!written)
                continue;
            const qint64 rands = centsOf(l.amount) / 100;
            money(line, amounts, c.constData(), QString::number(rands), rands * 100);
            continue;
        }
        if (!within(code, "4101", "4149"))
            continue;
        bool written = false;
        if (code == QLatin1String("4142"))
            written = employer.sdlNumber && l.amount >= 0;
        else if (code == QLatin1String("4141"))
            written = employer.uifNumber && l.amount >= 0;
        else
            written = l.amount > 0 ||
                      (l.amount == 0 && (code == QLatin1String("4115") || code == QLatin1String("4120")));
        if (!written)
            continue;
        const qint64 cents = centsOf(l.amount);
        money(line, amounts, c.constData(), centsText(cents), cents);
    }
}

void writeReasonCode(RecordLine &line, CodeFieldWriters &w, const std::vector<CertificateAmountLine> &lines,
                     const CertificateEmployee &employee)
{
    const bool taxed = std::any_of(lines.begin(), lines.end(), [](const CertificateAmountLine &l) {
        return l.code == QLatin1String("4101") || l.code == QLatin1String("4102");
    });
    if (taxed)
        return;
    const QString reason = employee.reasonCode.left(2);
    if (!within(reason, "01", "04") || reason.size() != 2)
        w.note(QStringLiteral("4150 - Verpligte veld want belasting afgetrek is nul/") + employee.name);
    line.add(w.VN(2, QStringLiteral("4150"), reason, false));
}

int incentiveStatus(const IncentiveRow &row, const QDate &birthDate)
{
    if (row.incentive <= 0)
        return 0;
    const int age = data::ageOn(birthDate, row.periodEnd);
    const bool qualifies = age >= 18 && age <= 29 && row.startDate.isValid() &&
                           row.startDate >= kIncentiveStart && !row.disqualified;
    if (qualifies && row.monthNo <= 12)
        return 1;
    if (qualifies && row.monthNo > 12 && row.monthNo <= 24)
        return 2;
    return 4;
}

void writeIncentiveLines(RecordLine &line, CodeFieldWriters &w, RecordAmounts amounts,
                         const std::vector<IncentiveRow> &rows, const QDate &birthDate,
                         const CertificateEmployer &employer)
{
    for (const IncentiveRow &row : rows) {
        if (employer.interim && (row.month < 3 || row.month > 8))
            continue;
        const int status = incentiveStatus(row, birthDate);
        const bool none = status == 0;
        line.add(w.VN(2, QStringLiteral("7006"), QStringLiteral("%1").arg(row.month, 2, 10, QLatin1Char('0')),
                      true));
        line.add(w.VN(2, QStringLiteral("7005"), QString::number(status), true));
        const double hours = std::min(row.hours, kHoursCap);
        if (hours >= 0)
            line.add(QStringLiteral("7007,") +
                     (none ? QStringLiteral("0.0000") : QString::number(hours, 'f', 4)));
        const qint64 gross = none ? 0 : centsOf(row.gross);
        if (row.gross >= 0)
            money(line, amounts, "7002", centsText(gross), gross);
        if (row.minimum >= 0) {
            if (none)
                money(line, amounts, "7003", centsText(0), 0);
            else
                money(line, amounts, "7003", employer.minimumWage.text, employer.minimumWage.cents);
        }
        if (row.gross >= 0)
            money(line, amounts, "7008", centsText(gross), gross);
        if (row.incentive >= 0) {
            const qint64 incentive = centsOf(row.incentive);
            money(line, amounts, "7004", centsText(incentive), incentive);
        }
    }
}

} // namespace returns
