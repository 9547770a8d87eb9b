/*
 * Moves hours into the pay sheet in three kinds of pass. One sums posted hours per employee into
 * UreOpgehoop, a second copies UreOpgehoop into a chosen earning line, and a third adds a fixed
 * number of hours to a line of the selected employees. The copy uses what UreOpgehoop holds at
 * that moment, so the summing has to come first for fresh figures. The remaining functions turn
 * list texts and the INI file into the line and the bounds that these passes take.
 */
#include "paysheet/logic/CarriedHours.h"

#include "platform/core/Paths.h"
#include "platform/db/Dataset.h"
#include "platform/ini/IniFile.h"

#include <QHash>

#include <stdexcept>

namespace paysheet {

namespace {

using platform::db::Dataset;

QString quantityField(int line)
{
    return QStringLiteral("Hoev%1").arg(line);
}

int wholeNumber(const QString &text)
{
    bool ok = false;
    // Surrounding blanks are accepted, but the message quotes the text as it was given.
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw std::invalid_argument(
            QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    return value;
}

} // namespace

void accumulateHours(Dataset &paySheet, Dataset &posted, int begin, int end)
{
    // Summing first means posted is walked once, not once per employee, and its records may come
    // in any order.
    QHash<int, double> sums;
    platform::db::Field &periode = posted.fieldByName(QStringLiteral("Periode"));
    platform::db::Field &postedNommer = posted.fieldByName(QStringLiteral("Nommer"));
    platform::db::Field &hours = posted.fieldByName(QStringLiteral("UreGewerk"));
    for (posted.first(); !posted.eof(); posted.next()) {
        const int p = periode.asInteger();
        if (p >= begin && p <= end)
            sums[postedNommer.asInteger()] += hours.asFloat();
    }
    platform::db::Field &nommer = paySheet.fieldByName(QStringLiteral("Nommer"));
    platform::db::Field &accumulated = paySheet.fieldByName(QStringLiteral("UreOpgehoop"));
    for (paySheet.first(); !paySheet.eof(); paySheet.next()) {
        paySheet.edit();
        // The old value is replaced, not added to, so running this twice gives the same result.
        accumulated.setAsFloat(sums.value(nommer.asInteger(), 0.0));
        paySheet.post();
    }
    paySheet.first();
}

void carryAccumulatedHours(Dataset &paySheet, std::optional<int> line)
{
    for (paySheet.first(); !paySheet.eof(); paySheet.next()) {
        paySheet.edit();
        // Lines outside 4 to 10 leave the quantities alone, yet each record is still edited and
        // posted.
        if (line && *line >= 4 && *line <= 10)
            paySheet.fieldByName(quantityField(*line))
                .setAsFloat(paySheet.fieldByName(QStringLiteral("UreOpgehoop")).asFloat());
        paySheet.post();
    }
    paySheet.first();
}

bool selectedForHours(Dataset &paySheet, const HoursSelection &s)
{
    const QString workGroup = paySheet.fieldByName(QStringLiteral("Werkspan")).asString();
    const int payGroup = paySheet.fieldByName(QStringLiteral("BetaalGrp")).asInteger();
    const int nommer = paySheet.fieldByName(QStringLiteral("Nommer")).asInteger();
    // Work groups compare character by character, so "10" sorts before "9" and a range from "1" to
    // "9" includes "10". Pay groups and employee numbers compare as numbers.
    return QString::compare(s.fromWorkGroup, workGroup) <= 0 &&
           QString::compare(workGroup, s.toWorkGroup) <= 0 && s.fromPayGroup <= payGroup &&
           payGroup <= s.toPayGroup && s.fromEmployee <= nommer && nommer <= s.toEmployee &&
           paySheet.fieldByName(QStringLiteral("Betaal")).asString() == QLatin1String("Betaal");
}

// Adds to the quantity already there, so a second call adds the hours again: 8 on top of 40 gives
// 48, then 56. The sheet is left past its last record, not moved back to the first.
void addHours(Dataset &paySheet, const HoursSelection &selection, std::optional<int> line, double hours)
{
    for (paySheet.first(); !paySheet.eof(); paySheet.next()) {
        if (!selectedForHours(paySheet, selection))
            continue;
        paySheet.edit();
        if (line && *line >= 1 && *line <= 10) {
            platform::db::Field &quantity = paySheet.fieldByName(quantityField(*line));
            quantity.setAsFloat(quantity.asFloat() + hours);
        }
        paySheet.post();
    }
}

std::pair<int, int> payGroupRange(const QString &payrollFolder)
{
    const platform::ini::IniFile ini(platform::core::joinPath(payrollFolder, QStringLiteral("VERWERK.INI")));
    const QString section = QStringLiteral("BETAALGROEP");
    // Without the switch the bounds in the file are not even parsed, so a malformed BEGIN or EIND
    // matters only when GEBRUIK is on.
    if (!ini.readBool(section, QStringLiteral("GEBRUIK"), false))
        return {-9999, 9999};
    return {wholeNumber(ini.readString(section, QStringLiteral("BEGIN"), QStringLiteral("-9999"))),
            wholeNumber(ini.readString(section, QStringLiteral("EIND"), QStringLiteral("9999")))};
}

std::optional<int> chosenLine(const QString &text)
{
    // No range check here: "12" gives 12, and the passes above then ignore it as a line. Empty or
    // non-numeric text gives nothing.
    bool ok = false;
    const int line = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(line) : std::nullopt;
}

} // namespace paysheet
