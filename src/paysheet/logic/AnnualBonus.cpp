/*
 * Fills one quantity line and its tariff on the pay sheet from what another account posted over a
 * range of periods. The chosen list items are first reduced to numbers, the posted quantities are
 * then summed by employee into a hash, and one walk over the pay sheet writes those sums to the
 * selected records. Item numbers that cannot be read throw before the sheet is touched, while the
 * tariff is parsed during the walk. The record that was current is looked up again at the end,
 * also when an exception ends the work.
 */
#include "paysheet/logic/AnnualBonus.h"

#include "data/logic/Unitdata.h"

#include "platform/core/NumberFormat.h"
#include "platform/db/Table.h"

#include <QHash>

#include <optional>

namespace paysheet {

namespace {

// Quantity per employee of one account over a period range, read in one pass.
QHash<int, double> quantities(const QString &folder, int account, int firstPeriod, int lastPeriod)
{
    QHash<int, double> totals;
    // A reversed range gives an empty hash without opening the table, so the selected records
    // later get a quantity of 0.
    if (firstPeriod > lastPeriod)
        return totals;
    platform::db::Table t(folder, QStringLiteral("TRSAKSIE.DB"));
    t.setIndexName(QStringLiteral("perklokrek"));
    t.open();
    t.setRange({firstPeriod}, {lastPeriod});
    auto &periode = t.fieldByName(QStringLiteral("Periode"));
    auto &klok = t.fieldByName(QStringLiteral("Klok"));
    auto &rekening = t.fieldByName(QStringLiteral("Rekening"));
    auto &hoev = t.fieldByName(QStringLiteral("Hoev"));
    for (t.first(); !t.eof(); t.next()) {
        if (rekening.isNull() || rekening.asInteger() != account || klok.isNull())
            continue;
        const int p = periode.asInteger();
        // The period is tested again on the record itself, so the sum does not rest on the index
        // range alone.
        if (p < firstPeriod || p > lastPeriod)
            continue;
        // operator[] starts a new employee at 0.0, and an empty Hoev adds nothing. Postings of 40
        // and 2.5 for employee 12 give 42.5.
        totals[klok.asInteger()] += hoev.isNull() ? 0.0 : hoev.asFloat();
    }
    return totals;
}

} // namespace

int itemNumber(const QString &item)
{
    const qsizetype dash = item.indexOf(QLatin1Char('-'));
    // The character before the dash is dropped too: in "12 - Anna" the dash is at 3, so left(2)
    // gives "12". With no dash (-1), or one at 0 or 1, the text is empty and toInt refuses it.
    const QString text = dash < 2 ? QString() : item.left(dash - 1);
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok)
        throw BonusError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return n;
}

int computeAnnualBonus(TFormdata &dm, const BonusChoice &choice)
{
    const int firstEmployee = itemNumber(choice.firstEmployee);
    const int lastEmployee = itemNumber(choice.lastEmployee);
    const int firstPeriod = itemNumber(choice.firstPeriod);
    const int lastPeriod = itemNumber(choice.lastPeriod);
    const int source = itemNumber(choice.sourceAccount);
    const int line = itemNumber(choice.targetLine);
    // The line becomes part of a field name below, so it is checked before any table is read or
    // changed.
    if (line < 1 || line > 10)
        throw BonusError(QStringLiteral("Field 'Hoev%1' not found").arg(line));

    const QHash<int, double> totals = quantities(dm.payrollFolder(), source, firstPeriod, lastPeriod);

    platform::db::Table &sheet = dm.Table16;
    // An edit in progress is posted before the walk moves the sheet, so that it is kept.
    if (sheet.isEditing())
        sheet.post();
    const QVariant current =
        sheet.isEmpty() ? QVariant() : sheet.fieldByName(QStringLiteral("Nommer")).value();
    struct BackOnCurrent
    {
        platform::db::Table &sheet;
        QVariant current;
        // Runs on return and on a throw alike. An unfinished edit is cancelled before locate moves
        // to another record.
        ~BackOnCurrent()
        {
            if (sheet.isEditing())
                sheet.cancel();
            if (!current.isNull())
                sheet.locate({QStringLiteral("Nommer")}, {current});
        }
    } back{sheet, current};

    const QString hoevField = QStringLiteral("Hoev%1").arg(line);
    const QString tariefField = QStringLiteral("Tarief%1").arg(line);
    std::optional<QVariant> tariff; // read at the first selected record
    int changed = 0;
    for (sheet.first(); !sheet.eof(); sheet.next()) {
        const int nommer = sheet.fieldByName(QStringLiteral("Nommer")).asInteger();
        const QString group = sheet.fieldByName(QStringLiteral("Werkspan")).asString();
        if (nommer < firstEmployee || nommer > lastEmployee)
            continue;
        if (group < choice.firstGroup || group > choice.lastGroup)
            continue;
        if (sheet.fieldByName(QStringLiteral("Betaal")).asString() != QLatin1String("Betaal"))
            continue;
        // Parsed once. With no record selected, a malformed tariff raises nothing and the result
        // is 0. An optional holding a null QVariant means an empty tariff, as opposed to one not
        // read yet.
        if (!tariff) {
            if (choice.tariff.isEmpty())
                tariff = QVariant();
            else if (const auto v = platform::core::parseNumber(choice.tariff))
                tariff = *v;
            else
                throw BonusError(
                    QStringLiteral("'%1' is not a valid floating point value").arg(choice.tariff));
        }
        sheet.edit();
        sheet.fieldByName(tariefField).setValue(*tariff);
        // An employee without postings in the periods gets 0, which replaces what the line held.
        sheet.fieldByName(hoevField).setAsFloat(totals.value(nommer, 0.0));
        sheet.post();
        ++changed;
    }
    return changed;
}

} // namespace paysheet
