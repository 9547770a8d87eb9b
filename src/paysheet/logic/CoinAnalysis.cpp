// The notes and coins of the cash payees.

#include "paysheet/logic/CoinAnalysis.h"

#include "data/logic/Numeric.h"
#include "data/logic/Unitdata.h"

#include "platform/db/Table.h"

#include <cmath>

namespace paysheet {

using platform::db::Field;
using platform::db::Table;

// The order matters: breakDown takes as many as fit of each entry in turn, and the notes must fill
// the first kNotes places. The coins below R1 need separate column names because KLEING.DB calls
// them "C50" where FIRMA has "50c".
const std::array<Denomination, kDenominations> &denominations()
{
    static const std::array<Denomination, kDenominations> list{{
        {"R200", "R200", "R200", 20000},
        {"R100", "R100", "R100", 10000},
        {"R50", "R50", "R50", 5000},
        {"R20", "R20", "R20", 2000},
        {"R10", "R10", "R10", 1000},
        {"R5", "R5", "R5", 500},
        {"R2", "R2", "R2", 200},
        {"R1", "R1", "R1", 100},
        {"50c", "C50", "50c", 50},
        {"20c", "C20", "20c", 20},
        {"10c", "C10", "10c", 10},
        {"5c", "C5", "5c", 5},
        {"2c", "C2", "2c", 2},
        {"1c", "C1", "1c", 1},
    }};
    return list;
}

namespace {

constexpr int kNotes = 5; // R200 to R10

// The caption must match exactly, including case. The result is a position in denominations(), or
// -1 when the text names no note.
int largestNoteIndex(const QString &largest)
{
    for (int i = 0; i < kNotes; ++i)
        if (largest == QLatin1String(denominations()[size_t(i)].caption))
            return i;
    return -1;
}

} // namespace

// Works greedily from the largest allowed note down. For 287.35 with "R100" the 28735 cents give
// R200 0, R100 2, R50 1, R20 1, R10 1, R5 1, R2 1, R1 0, 50c 0, 20c 1, 10c 1 and 5c 1, which
// leaves nothing for 2c and 1c.
Breakdown breakDown(double amount, const QString &largest)
{
    Breakdown counts{};
    const int first = largestNoteIndex(largest);
    // Only the coins are set here; the note entries stay without a value, which the caller stores
    // as empty fields, not as 0.
    if (first < 0) {
        for (int i = kNotes; i < kDenominations; ++i)
            counts[size_t(i)] = 0;
        return counts;
    }
    // Rounding to a whole number of cents is needed because a product such as 287.35 * 100.0 can
    // land just under the whole number, and cutting it off would lose a cent.
    qint64 remainder = std::llround(data::RoundTo2Decimals(amount) * 100.0);
    for (int i = 0; i < kDenominations; ++i) {
        if (i < first) {
            counts[size_t(i)] = 0;
            continue;
        }
        const qint64 cents = denominations()[size_t(i)].cents;
        // A zero or negative amount gives 0 for each denomination.
        const int count = remainder > 0 ? int(remainder / cents) : 0;
        counts[size_t(i)] = count;
        remainder -= count * cents;
    }
    return counts;
}

QString countText(int count)
{
    // The width is a minimum: 12 gets three blanks in front, while a count of six digits is shown
    // whole.
    return QString::number(count).rightJustified(5);
}

// Works in two passes over KLEING.DB: the first appends one row with the amount per selected
// payee, the second breaks each amount down into its columns. The denomination totals gathered on
// the way are written to FIRMA last.
CoinTotals runCoinAnalysis(TFormdata &dm, PendingMessages &messages)
{
    messages.letThrough();
    Table &coins = dm.Table2;
    Table &sheet = dm.Table16;
    Table &company = dm.Tablemagt;
    if (!company.active())
        company.open();
    if (!sheet.active())
        sheet.open();
    // Closed and reopened even when it was already open, so the run starts from a freshly opened
    // table.
    if (coins.active())
        coins.close();
    coins.open();
    // Deleting moves the rest up, so the loop takes the first row until none is left.
    while (!coins.isEmpty()) {
        coins.first();
        coins.deleteRecord();
    }

    company.first();
    const QString firstGroup = company.fieldByName(QStringLiteral("BWspan")).asString();
    const QString lastGroup = company.fieldByName(QStringLiteral("EWspan")).asString();
    const int firstEmployee = company.fieldByName(QStringLiteral("BKlok")).asInteger();
    const int lastEmployee = company.fieldByName(QStringLiteral("EKlok")).asInteger();
    const QString largest = company.fieldByName(QStringLiteral("Kleingeld_grootste")).asString();

    CoinTotals totals;
    Field &method = sheet.fieldByName(QStringLiteral("Betaalmetode"));
    Field &group = sheet.fieldByName(QStringLiteral("Werkspan"));
    Field &number = sheet.fieldByName(QStringLiteral("Nommer"));
    Field &paid = sheet.fieldByName(QStringLiteral("Betaal"));
    Field &nKleing = sheet.fieldByName(QStringLiteral("NKleing"));
    Field &amount = coins.fieldByName(QStringLiteral("Bedrag"));
    for (sheet.first(); !sheet.eof(); sheet.next()) {
        const QString g = group.asString();
        const int n = number.asInteger();
        if (method.asString() == QLatin1String("Kontantuitbetaling") && g.compare(firstGroup) >= 0 &&
            g.compare(lastGroup) <= 0 && n >= firstEmployee && n <= lastEmployee &&
            paid.asString() == QLatin1String("Betaal")) {
            // Rounded before it is stored and summed, so the total agrees with the amounts in the
            // rows.
            const double bedrag = data::RoundTo2Decimals(nKleing.asFloat());
            coins.append();
            amount.setAsFloat(bedrag);
            coins.post();
            totals.total += bedrag;
        }
        // Called for skipped records as well, so the window keeps repainting through a long
        // stretch without payees.
        messages.letThrough();
    }
    sheet.first();

    std::array<Field *, kDenominations> columns{};
    for (int i = 0; i < kDenominations; ++i)
        columns[size_t(i)] = &coins.fieldByName(QString::fromLatin1(denominations()[size_t(i)].column));
    for (coins.first(); !coins.eof(); coins.next()) {
        const Breakdown counts = breakDown(amount.asFloat(), largest);
        coins.edit();
        for (int i = 0; i < kDenominations; ++i) {
            // This asks whether there is a count, not whether it is above 0: a count of 0 is
            // written as 0, and only a missing one clears the field.
            if (counts[size_t(i)]) {
                columns[size_t(i)]->setAsFloat(*counts[size_t(i)]);
                totals.counts[size_t(i)] += *counts[size_t(i)];
            } else {
                columns[size_t(i)]->clear();
            }
        }
        coins.post();
        messages.letThrough();
    }
    coins.first();

    company.edit();
    for (int i = 0; i < kDenominations; ++i) {
        const Denomination &d = denominations()[size_t(i)];
        // Stored as rand, not as a count: 3 notes of R200 give 3 * 20000 / 100 = 600.
        company.fieldByName(QString::fromLatin1(d.total))
            .setAsFloat(double(totals.counts[size_t(i)] * d.cents) / 100.0);
    }
    // Taken from the row amounts, not added up from the denomination totals above.
    company.fieldByName(QStringLiteral("Kleingeldtotaal")).setAsFloat(totals.total);
    company.post();
    return totals;
}

} // namespace paysheet
