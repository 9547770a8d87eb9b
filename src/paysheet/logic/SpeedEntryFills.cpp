/*
 * Fills the hours columns of the records shown, either with one typed number or with a sum taken
 * from each record's own earning lines. The two plain fills differ only in field and texts and
 * share fillWithNumber; combineAccountHours computes a value per record. Input is checked first
 * and confirmed second, and only then is a record touched, so a refusal or a No changes nothing.
 * The piece-work hours that fillPieceWorkHours puts into Verlofbegin are the ones
 * combineAccountHours can add later.
 */
#include "paysheet/logic/SpeedEntryFills.h"

#include "platform/core/NumberFormat.h"
#include "platform/db/Dataset.h"

namespace paysheet {

namespace {

using platform::db::Dataset;

// Asks the number, refuses what is no point number, confirms and sets field on every record.
bool fillWithNumber(Dataset &records, const QString &field, const QString &caption, const QString &prompt,
                    const QString &initial, const QString &refusal, const QString &questionStart,
                    const QString &questionEnd, SpeedEntryDialogue &dialogue)
{
    // Cancel returns the initial text, so it too leads on to the confirmation, where No ends the
    // command.
    const QString typed = dialogue.inputBox(caption, prompt, initial);
    const std::optional<double> value = pointNumber(typed);
    if (!value) {
        dialogue.tell(SpeedMessage::Plain, refusal);
        return false;
    }
    // Quotes the text as typed, not the parsed number, so "9.00" is shown as 9.00.
    if (!dialogue.askYesNo(SpeedMessage::Confirmation, questionStart + typed + questionEnd))
        return false;
    // Looked up once: the field object stands for the current record, so the same reference serves
    // each turn of the loop.
    platform::db::Field &target = records.fieldByName(field);
    for (records.first(); !records.eof(); records.next()) {
        records.edit();
        target.setAsFloat(*value);
        records.post();
    }
    records.first();
    return true;
}

} // namespace

std::optional<double> pointNumber(const QString &text)
{
    return platform::core::parseFixedNumber(text.trimmed());
}

bool fillHoursWorked(Dataset &paySheet, SpeedEntryDialogue &dialogue)
{
    return fillWithNumber(paySheet, QStringLiteral("UreGewerk"), QStringLiteral("Ure gewerk"),
                          QStringLiteral("Lees die verlangde ure gewerk in"), QStringLiteral("9.00"),
                          QStringLiteral("Die blokkie bevat nie 'n geldige waarde nie!"),
                          QStringLiteral("Maak die \"Uregewerk\" kolom gelyk aan die "), QStringLiteral(" ?"),
                          dialogue);
}

bool fillPieceWorkHours(Dataset &master, SpeedEntryDialogue &dialogue)
{
    return fillWithNumber(master, QStringLiteral("Verlofbegin"), QStringLiteral("Number"),
                          QStringLiteral("Number for PieceWHrs"), QStringLiteral("0"),
                          QStringLiteral("Please fill in a valid number."),
                          QStringLiteral("Fill all PieceWHrs Records with "), QStringLiteral(" ?"), dialogue);
}

bool combineAccountHours(Dataset &paySheet, Dataset &master, const QString &factorText,
                         const AccountHoursChoice &choice, SpeedEntryDialogue &dialogue)
{
    const std::optional<double> factor = pointNumber(factorText);
    if (!factor) {
        dialogue.tell(SpeedMessage::Plain, QStringLiteral("Die deeltal bevat nie 'n geldige waarde nie!"));
        return false;
    }
    if (!dialogue.askYesNo(SpeedMessage::Confirmation,
                           QStringLiteral("Combine the totals of the earning accounts?")))
        return false;
    platform::db::Field &ureGewerk = paySheet.fieldByName(QStringLiteral("UreGewerk"));
    const QString nommer = QStringLiteral("Nommer");
    for (paySheet.first(); !paySheet.eof(); paySheet.next()) {
        // Starts again at 0 for each record, so with nothing ticked UreGewerk becomes 0 rather
        // than keeping its old value.
        double hours = 0;
        for (int line = 1; line <= 10; ++line) {
            if (!choice.lines[size_t(line - 1)])
                continue;
            const double hoev = paySheet.fieldByName(QStringLiteral("Hoev%1").arg(line)).asFloat();
            hours += line == 1 ? hoev * *factor : hoev;
        }
        // The master's current record counts only if it has this record's Nommer; otherwise
        // another employee's piece-work hours would be added.
        if (choice.pieceWork && master.active() && !master.isEmpty() &&
            master.fieldByName(nommer).value() == paySheet.fieldByName(nommer).value())
            hours += master.fieldByName(QStringLiteral("Verlofbegin")).asFloat();
        paySheet.edit();
        ureGewerk.setAsFloat(hours);
        paySheet.post();
    }
    paySheet.first();
    return true;
}

} // namespace paysheet
