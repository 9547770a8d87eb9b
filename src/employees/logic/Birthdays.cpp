/*
 * Looks up the current period through the company's record, then moves each employee's birthday
 * into a year of that period and lists those that fall inside it. The three datasets are read by
 * moving their current record, and none is put back afterwards.
 */
#include "employees/logic/Birthdays.h"

#include "platform/core/RegionalSettings.h"

namespace employees {

QDate birthdayIn(const QDate &birth, int year)
{
    const QDate day(year, birth.month(), birth.day());
    return day.isValid() ? day : QDate(year, 2, 28); // 29 February in a common year
}

QStringList birthdayLines(platform::db::Dataset &firma, platform::db::Dataset &aanstel,
                          platform::db::Dataset &periodes)
{
    QStringList lines;
    firma.first();
    // Stays false when there is no company record or no period with its number; the result is then
    // the same single line as for a period without birthdays.
    bool found = false;
    if (!firma.eof()) {
        const int period = firma.fieldByName(QStringLiteral("Periode")).asInteger();
        found = periodes.locate({QStringLiteral("Periodenr")}, {period});
    }
    if (found) {
        const QDate b = periodes.fieldByName(QStringLiteral("Begindatum")).asDate();
        const QDate e = periodes.fieldByName(QStringLiteral("Einddatum")).asDate();
        // Both the first and the last day of the period count.
        const auto within = [&](const QDate &d) { return d.isValid() && d >= b && d <= e; };
        for (aanstel.first(); !aanstel.eof(); aanstel.next()) {
            const QDate birth = aanstel.fieldByName(QStringLiteral("Geboortedatum")).asDate();
            if (!birth.isValid() || !b.isValid() || !e.isValid())
                continue;
            QDate candidate;
            bool listed = false;
            // A period over the new year has two candidate years. For 26 December to 25 January, a
            // birthday on 28 December fails in the end year and is found in the begin year; one on
            // 3 January is found at the first try.
            if (e.year() > b.year()) {
                candidate = birthdayIn(birth, e.year());
                if (!within(candidate))
                    candidate = birthdayIn(birth, b.year());
                listed = within(candidate) &&
                         aanstel.fieldByName(QStringLiteral("Aktief")).asString() == QLatin1String("Aktief");
            } else {
                candidate = birthdayIn(birth, b.year());
                listed = within(candidate);
            }
            if (!listed)
                continue;
            const QString age =
                QString::number(aanstel.fieldByName(QStringLiteral("Ouderdom1")).asFloat(), 'g', 15).left(2);
            lines << aanstel.fieldByName(QStringLiteral("Nommer")).asString() + QStringLiteral("  /  ") +
                         aanstel.fieldByName(QStringLiteral("Van & voorletters")).asString() +
                         QStringLiteral(" :Birthday on ") + platform::core::formatShortDate(candidate) +
                         QStringLiteral(". ") + age + QStringLiteral(" years old - HAPPY BIRTHDAY");
        }
    }
    if (lines.isEmpty())
        lines << QStringLiteral("NO BIRTHDAYS");
    return lines;
}

} // namespace employees
