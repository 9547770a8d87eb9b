#include "returns/logic/CertificateAmounts.h"

#include "data/logic/Age.h"
#include "data/logic/Numeric.h"

#include "returns/logic/CertificateCodeRules.h"

#include "platform/core/Language.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <map>

namespace returns {

using platform::core::lang;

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

namespace {

// Whole rands of an amount, its cents dropped (rounded down); a sum of cents held a trifle low
// counts as the cents it stands for.
qint64 wholeRands(double amount)
{
    return qint64(std::floor(amount + 1e-6));
}

QString valueText(const WrittenAmount &a)
{
    return a.whole ? QString::number(a.cents / 100) : centsText(a.cents);
}

class Amounts
{
public:
    explicit Amounts(WrittenAmounts &list) : list_(list) {}

    WrittenAmount *find(int code)
    {
        for (WrittenAmount &a : list_)
            if (a.code.toInt() == code)
                return &a;
        return nullptr;
    }
    qint64 cents(int code)
    {
        const WrittenAmount *a = find(code);
        return a ? a->cents : 0;
    }
    void remove(int code)
    {
        list_.erase(std::remove_if(list_.begin(), list_.end(),
                                   [code](const WrittenAmount &a) { return a.code.toInt() == code; }),
                    list_.end());
    }
    // The amounts by code, for the rules of the composed totals.
    std::map<int, qint64> byCode() const
    {
        std::map<int, qint64> map;
        for (const WrittenAmount &a : list_)
            map[a.code.toInt()] += a.cents;
        return map;
    }
    // The code's amount set to `cents`: in place when it is there (a line when its figure
    // changes), else inserted after the last code below `before`; left out when it is zero and
    // `keepZero` is not set.
    void set(CodeFieldWriters &w, int code, qint64 cents, bool whole, int before, bool keepZero = false)
    {
        WrittenAmount *a = find(code);
        if (a && a->cents != cents) {
            const WrittenAmount now{a->code, cents, whole};
            w.note(a->code, lang(QStringLiteral("The certificate line's %1 is written as %2 by the revenue "
                                                "authority's rules"),
                                 QStringLiteral("Die sertifikaatlyn se %1 word volgens SARS se reëls as %2 "
                                                "geskryf"))
                                .arg(valueText(*a), valueText(now)));
        }
        if (cents == 0 && !keepZero) {
            remove(code);
            return;
        }
        if (a) {
            a->cents = cents;
            a->whole = whole;
            return;
        }
        auto at = list_.begin();
        for (auto it = list_.begin(); it != list_.end(); ++it)
            if (it->code.toInt() < before)
                at = it + 1;
        list_.insert(at, {QString::number(code), cents, whole});
    }

private:
    WrittenAmounts &list_;
};

} // namespace

WrittenAmounts writeAmountLines(RecordLine &line, CodeFieldWriters &w, RecordAmounts amounts,
                                const std::vector<CertificateAmountLine> &lines,
                                const CertificateEmployer &employer, std::optional<qint64> incentive)
{
    const int year = employer.taxYear;
    WrittenAmounts list;
    for (const CertificateAmountLine &l : lines) {
        const QString &code = l.code;
        const int n = code.toInt();
        if (code <= QLatin1String("4100") || within(code, "4472", "4589")) {
            if (!(l.amount > 0))
                continue;
            const bool written = within(code, "3601", "3699") || within(code, "3701", "3999") ||
                                 within(code, "4001", "4099") || within(code, "4472", "4589");
            const qint64 rands = wholeRands(l.amount);
            if (written && rands > 0)
                list.push_back({code, rands * 100, true});
            continue;
        }
        if (!within(code, "4101", "4149"))
            continue;
        bool written = false;
        if (n == 4142)
            written = employer.sdlNumber && l.amount >= 0;
        else if (n == 4141)
            written = employer.uifNumber && l.amount >= 0;
        else
            written = l.amount > 0 || (l.amount == 0 && (n == 4115 || n == 4120));
        if (written)
            list.push_back({code, centsOf(l.amount), false});
    }

    Amounts a(list);
    // Codes the year of assessment no longer takes.
    if (year >= 2014) {
        if (WrittenAmount *site = a.find(4101)) {
            const qint64 tax = site->cents;
            w.note(
                QStringLiteral("4101"),
                lang(QStringLiteral("The tax of %1 under 4101 is written under 4102: the revenue authority "
                                    "takes no 4101 from the 2014 year"),
                     QStringLiteral("Die belasting van %1 onder 4101 word onder 4102 geskryf: SARS neem geen "
                                    "4101 vanaf die 2014 jaar nie"))
                    .arg(centsText(tax)));
            if (WrittenAmount *paye = a.find(4102)) {
                paye->cents += tax;
                a.remove(4101);
            } else {
                site->code = QStringLiteral("4102");
            }
        }
    }
    const struct
    {
        int code, from;
    } retired[] = {{3697, 2017}, {3698, 2017}, {4004, 2010}, {4025, 2010},
                   {4485, 2010}, {4486, 2010}, {4487, 2010}};
    for (const auto &r : retired)
        if (year >= r.from && a.find(r.code)) {
            w.note(QString::number(r.code),
                   lang(QStringLiteral("Left out: the revenue authority takes no %1 from the %2 year"),
                        QStringLiteral("Uitgelaat: SARS neem geen %1 vanaf die %2 jaar nie"))
                       .arg(r.code)
                       .arg(r.from));
            a.remove(r.code);
        }

    // The composed totals.
    if (year >= 2017) {
        const rules::IncomeTotals income = rules::incomeTotals(a.byCode());
        a.set(w, 3696, income.nonTaxable, true, 3696);
        a.set(w, 3699, income.taxable, true, 3699);
    }
    if (year >= 2019)
        for (const int part : {4582, 4583}) {
            const qint64 base = rules::allowanceBase(a.byCode(), part);
            const qint64 given = a.cents(part);
            const qint64 figure =
                base > 0 && rules::allowancePartWithin(given, base) ? given : base * 8 / 1000 * 100;
            a.set(w, part, figure, true, part);
        }
    if (incentive)
        a.set(w, 4118, *incentive, false, 10000, true);
    else if (a.find(4118)) {
        w.note(QStringLiteral("4118"),
               lang(QStringLiteral(
                        "Left out: 4118 goes only on the certificate of an employee under the incentive "
                        "(3026 Y)"),
                    QStringLiteral("Uitgelaat: 4118 kom slegs op die sertifikaat van 'n werknemer onder die "
                                   "aansporing (3026 Y)")));
        a.remove(4118);
    }
    const bool taxCodes = a.find(4101) || a.find(4102) || a.find(4115) || a.find(4141) || a.find(4142);
    if (taxCodes)
        a.set(w, 4149, a.cents(4101) + a.cents(4102) + a.cents(4115) + a.cents(4141) + a.cents(4142), false,
              10000, true);
    else
        a.remove(4149);

    int income = 0, deductions = 0;
    for (const WrittenAmount &x : list) {
        income += rules::incomeCode(x.code.toInt()) ? 1 : 0;
        deductions += rules::deductionCode(x.code.toInt()) ? 1 : 0;
    }
    if (income > 20)
        w.note(
            QStringLiteral("3696"),
            lang(QStringLiteral("%1 income codes: the revenue authority takes at most 20 on a certificate"),
                 QStringLiteral("%1 inkomstekodes: SARS neem hoogstens 20 op 'n sertifikaat"))
                .arg(income));
    if (deductions > 12)
        w.note(QStringLiteral("4497"),
               lang(QStringLiteral(
                        "%1 deduction codes: the revenue authority takes at most 12 on a certificate"),
                    QStringLiteral("%1 aftrekkingskodes: SARS neem hoogstens 12 op 'n sertifikaat"))
                   .arg(deductions));

    for (const WrittenAmount &x : list) {
        line.add(x.code + QLatin1Char(',') + valueText(x));
        amounts.cents += x.cents;
    }
    return list;
}

std::vector<DirectiveIncome> directiveIncome(const std::vector<CertificateAmountLine> &lines)
{
    std::vector<DirectiveIncome> income;
    for (const CertificateAmountLine &l : lines)
        if (rules::lumpSumDirectiveCode(l.code.toInt()) && l.amount > 0 && wholeRands(l.amount) > 0)
            income.push_back({l.code.toInt(), wholeRands(l.amount), l.clearance.trimmed()});
    return income;
}

void writeReasonCode(RecordLine &line, CodeFieldWriters &w, const WrittenAmounts &written,
                     const CertificateEmployee &employee)
{
    const bool taxed = std::any_of(written.begin(), written.end(), [](const WrittenAmount &a) {
        const int code = a.code.toInt();
        return code == 4101 || code == 4102 || code == 4115;
    });
    if (taxed)
        return;
    // "01" is no longer taken, "00" is none; whether the others fit the certificate is the
    // file check's.
    const QString reason = employee.reasonCode.left(2);
    const bool digits = reason.size() == 2 && reason[0].isDigit() && reason[1].isDigit();
    if (!digits || reason.toInt() <= 1)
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

namespace {

// A row as written: its status (4 becomes 0) and the cents of its lines.
struct IncentiveLine
{
    int status = 0;
    bool demoted = false;
    qint64 gross = 0, incentive = 0;
};

IncentiveLine incentiveLine(const IncentiveRow &row, const QDate &birthDate)
{
    IncentiveLine l;
    l.status = incentiveStatus(row, birthDate);
    l.demoted = l.status == 4;
    if (l.demoted)
        l.status = 0;
    if (l.status != 0) {
        l.gross = centsOf(row.gross);
        l.incentive = centsOf(row.incentive);
    }
    return l;
}

bool rowWritten(const IncentiveRow &row, const CertificateEmployer &employer)
{
    return !employer.interim || (row.month >= 3 && row.month <= 8);
}

} // namespace

qint64 incentiveLinesTotal(const std::vector<IncentiveRow> &rows, const QDate &birthDate,
                           const CertificateEmployer &employer)
{
    qint64 total = 0;
    for (const IncentiveRow &row : rows)
        if (rowWritten(row, employer))
            total += incentiveLine(row, birthDate).incentive;
    return total;
}

qint64 writeIncentiveLines(RecordLine &line, CodeFieldWriters &w, RecordAmounts amounts,
                           const std::vector<IncentiveRow> &rows, const QDate &birthDate,
                           const CertificateEmployer &employer)
{
    qint64 total = 0;
    for (const IncentiveRow &row : rows) {
        if (!rowWritten(row, employer))
            continue;
        const IncentiveLine l = incentiveLine(row, birthDate);
        const bool none = l.status == 0;
        const QString month = QStringLiteral("%1").arg(row.month, 2, 10, QLatin1Char('0'));
        if (l.demoted)
            w.note(
                QStringLiteral("7005"),
                lang(QStringLiteral("Month %1: the incentive of %2 does not qualify (age, start date or "
                                    "disqualified) and is written as 0; correct the incentive of the month"),
                     QStringLiteral(
                         "Maand %1: die aansporing van %2 kwalifiseer nie (ouderdom, begindatum of "
                         "gediskwalifiseer) en word as 0 geskryf; korrigeer die maand se aansporing"))
                    .arg(month, centsText(centsOf(row.incentive))));
        line.add(w.VN(2, QStringLiteral("7006"), month, true));
        line.add(w.VN(2, QStringLiteral("7005"), QString::number(l.status), true));
        const double hours = std::min(row.hours, kHoursCap);
        if (none)
            line.add(QStringLiteral("7007,0.0000"));
        else if (hours >= 0)
            line.add(QStringLiteral("7007,") + QString::number(hours, 'f', 4));
        if (none || row.gross >= 0)
            money(line, amounts, "7002", centsText(l.gross), l.gross);
        if (row.minimum >= 0)
            money(line, amounts, "7003", centsText(employer.minimumWage.cents), employer.minimumWage.cents);
        if (none || row.gross >= 0)
            money(line, amounts, "7008", centsText(l.gross), l.gross);
        money(line, amounts, "7004", centsText(l.incentive), l.incentive);
        total += l.incentive;
    }
    return total;
}

} // namespace returns
