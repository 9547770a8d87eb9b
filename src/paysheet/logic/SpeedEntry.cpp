/*
 * Applies one change to the pay-sheet records shown, for several bulk commands. Each command hands
 * a small function to eachShown, which finds the records by number, puts edit and post around the
 * change and then calls step. The filter and index decide which records are reached and in what
 * order, so orderAndNumber and numberAllByEmployee set them before numbering. The calendar and
 * hours-per-day writes stand apart from that pass.
 */
#include "paysheet/logic/SpeedEntry.h"

#include "platform/core/Paths.h"
#include "platform/db/Dataset.h"
#include "platform/db/Filter.h"
#include "platform/ini/IniFile.h"

#include <QVariant>

#include <vector>

namespace paysheet {

namespace {

using platform::db::Dataset;

const QString kNommer = QStringLiteral("Nommer");

// Edits and posts every record shown, first to last in the current order. The records are
// found again by their number, so a change that takes a record out of the view (a pay status
// under a pay-status filter) neither skips nor repeats one.
void eachShown(Dataset &paySheet, const SpeedStep &step, const std::function<void()> &change)
{
    std::vector<QVariant> numbers;
    for (paySheet.first(); !paySheet.eof(); paySheet.next())
        numbers.push_back(paySheet.fieldByName(kNommer).value());
    for (const QVariant &nommer : numbers) {
        // A record without a number, or one no longer found, is passed over, and step does not run
        // for it.
        if (nommer.isNull() || !paySheet.locate({kNommer}, {nommer}))
            continue;
        paySheet.edit();
        // The change starts with the record in edit and has to leave it so, because post follows.
        change();
        paySheet.post();
        if (step)
            step();
    }
}

QString numbered(const char *stem, int n)
{
    return QString::fromUtf8(stem) + QString::number(n);
}

} // namespace

AccountLine accountLine(int position)
{
    if (position >= 0 && position <= 9)
        return {true, position + 1};
    if (position >= 10 && position <= 19)
        return {false, position - 9};
    return {};
}

QString balanceField(int deductionLine)
{
    if (deductionLine == 1)
        return QStringLiteral("Bal9");
    if (deductionLine == 2)
        return QStringLiteral("Bal10");
    return numbered("Bal", deductionLine - 2);
}

void carryBalances(Dataset &paySheet, int deductionLine, const SpeedStep &step)
{
    const QString amountName = numbered("Bedrag", deductionLine);
    const QString balanceName = balanceField(deductionLine);
    eachShown(paySheet, step, [&] {
        // The order matters: the amount is zeroed and posted before Netto is read, so a Netto
        // recalculated on posting no longer contains the old deduction.
        paySheet.fieldByName(amountName).setAsFloat(0);
        paySheet.post();
        const double netto = paySheet.fieldByName(QStringLiteral("Netto")).asFloat();
        // Opened again for the new amount, which eachShown then posts.
        paySheet.edit();
        const double balance = paySheet.fieldByName(balanceName).asFloat();
        // Takes the lower of the two: with a Netto of 300, a balance of 500 gives 300 and a
        // balance of 200 gives 200.
        paySheet.fieldByName(amountName).setAsFloat(netto >= balance ? balance : netto);
    });
}

void amountForAll(Dataset &paySheet, int position, double value, const SpeedStep &step)
{
    const AccountLine account = accountLine(position);
    // A line of 0 stands for no account and leaves the name empty; the records are then still
    // edited and posted, and step runs, but no value is set.
    const QString field =
        account.line == 0 ? QString() : numbered(account.earning ? "Hoev" : "Bedrag", account.line);
    eachShown(paySheet, step, [&] {
        if (!field.isEmpty())
            paySheet.fieldByName(field).setAsFloat(value);
    });
}

void tariffForAll(Dataset &paySheet, int earningLine, double value, const SpeedStep &step)
{
    const QString field = numbered("Tarief", earningLine);
    eachShown(paySheet, step, [&] { paySheet.fieldByName(field).setAsFloat(value); });
}

QString payStatusAfter(PayStatus change, const QString &betaal)
{
    const QString pay = QStringLiteral("Betaal");
    const QString dontPay = QStringLiteral("Betaal nie");
    switch (change) {
    case PayStatus::Pay:
        return pay;
    case PayStatus::DontPay:
        return dontPay;
    case PayStatus::Reverse:
        break;
    }
    // Any text other than exactly "Betaal" turns into "Betaal", an empty status included.
    return betaal == pay ? dontPay : pay;
}

void setPayStatus(Dataset &paySheet, PayStatus change, const SpeedStep &step)
{
    eachShown(paySheet, step, [&] {
        platform::db::Field &betaal = paySheet.fieldByName(QStringLiteral("Betaal"));
        betaal.setAsString(payStatusAfter(change, betaal.asString()));
    });
}

void numberShown(Dataset &paySheet, const SpeedStep &step)
{
    // Kept outside the function and captured by reference, so the count runs on from record to
    // record.
    int n = 0;
    eachShown(paySheet, step, [&] { paySheet.fieldByName(QStringLiteral("Volgnr")).setAsInteger(++n); });
    paySheet.first();
}

void orderAndNumber(Dataset &paySheet, bool byName)
{
    // Set first because eachShown collects the numbers in index order. An active filter stays on,
    // so the records shown are numbered from 1.
    paySheet.setIndexName(byName ? QStringLiteral("Alfabeties") : QStringLiteral("Numeries"));
    numberShown(paySheet);
}

void numberAllByEmployee(Dataset &paySheet, const SpeedStep &step)
{
    // The filter is cleared and switched off so that hidden records are numbered too; it is not
    // put back afterwards.
    paySheet.setFilter(platform::db::Filter());
    paySheet.setFiltered(false);
    paySheet.setIndexName(QStringLiteral("Numeries"));
    numberShown(paySheet, step);
}

void setHoliday(Dataset &calendar, bool holiday)
{
    // Without a record there is nothing to edit.
    if (calendar.isEmpty())
        return;
    calendar.edit();
    calendar.fieldByName(QStringLiteral("Holiday")).setAsBoolean(holiday);
    calendar.post();
}

void writeHoursPerDay(const QString &folder, const QString &factor)
{
    // This is the same key that readResetSettings reads as deeltal, so its next reading returns
    // this factor.
    platform::ini::IniFile ini(platform::core::joinPath(folder, QStringLiteral("RESET.INI")));
    ini.writeString(QStringLiteral("RESET"), QStringLiteral("DEELTAL"), factor);
}

} // namespace paysheet
