/*
 * Enrols new employees, singly or from a list of names. Helpers split and check entered text and
 * find a free number; SkryfRekord then writes the employee, the duties and a service row and sees
 * to the pay file before it commits. The lookups open table objects of their own, so the shared
 * datasets keep their position, while the employee record itself goes through the shared Table12.
 */
#include "employees/logic/Enrolment.h"

#include "employees/logic/PayFile.h"

#include "data/logic/Unitdata.h"

#include "platform/core/NumberFormat.h"
#include "platform/db/Errors.h"
#include "platform/db/Transaction.h"

namespace employees {

using platform::db::Dataset;
using platform::db::Table;

namespace {

void setText(Dataset &d, const char *field, const QString &text)
{
    d.fieldByName(QString::fromUtf8(field)).setAsString(text);
}

QString registration(bool registered)
{
    return registered ? QStringLiteral("Geregistreer") : QStringLiteral("Ongeregistreer");
}

// Deletes every row of the table whose field on the index holds the number.
void deleteRows(const QString &folder, const QString &table, const QString &index, int number)
{
    Table rows(folder, table);
    // The range below applies to the current index, so the index has to be set first.
    rows.setIndexName(index);
    rows.open();
    rows.setRange({number}, {number});
    // Each deletion shrinks the range, so the loop goes back to its first row until none is left.
    while (!rows.isEmpty()) {
        rows.first();
        rows.deleteRecord();
    }
}

void refreshBrowsing(std::initializer_list<Dataset *> datasets)
{
    // A dataset being edited is passed over so that the refresh does not disturb pending input.
    for (Dataset *d : datasets)
        if (d->active() && !d->isEditing())
            d->refresh();
}

} // namespace

// Only a whole number before the first blank counts: "12 Van Wyk J" gives "12" and "Van Wyk J",
// while "Van Wyk J" and a lone "12" are names without a number. The range is checked later, in
// writeNameList.
NameEntry parseNameEntry(const QString &text)
{
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return {QString(), text};
    const QString first = text.left(blank);
    bool ok = false;
    first.toInt(&ok);
    if (!ok)
        return {QString(), text};
    return {first, text.mid(blank + 1)};
}

// Accepts 1 to 32767, the largest signed 16-bit value; 0, 32768 and an empty text give nothing.
std::optional<int> employeeNumber(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < 1 || n > 32767)
        return std::nullopt;
    return n;
}

// A text the default reading refuses gets a second try with a point as the decimal separator.
std::optional<double> enrolmentNumber(const QString &text)
{
    if (std::optional<double> v = platform::core::parseNumber(text))
        return v;
    return platform::core::parseNumber(text, QLatin1Char('.'));
}

bool employeeExists(TFormdata &dm, int number)
{
    Table employees(dm.payrollFolder(), dm.Table12.tableName());
    employees.open();
    return employees.findKey({number});
}

// Finds the lowest gap by counting along the records, which needs the index to deliver ascending
// numbers: with 1, 2 and 4 in use the candidate rises to 3, meets 4 and stops. The number is not
// reserved, so the employee must be written before the next call.
int KryOopNommer(TFormdata &dm)
{
    Table employees(dm.payrollFolder(), dm.Table12.tableName());
    employees.setIndexName(QStringLiteral("Snumeries"));
    employees.open();
    int candidate = 1;
    for (employees.first(); !employees.eof(); employees.next()) {
        const QVariant n = employees.fieldByName(QStringLiteral("Nommer")).value();
        if (n.isNull() || n.toInt() < candidate)
            continue;
        if (n.toInt() > candidate)
            break;
        ++candidate;
    }
    if (candidate > 32767)
        throw platform::db::DbError(QStringLiteral("No employee number is free"), dm.Table12.tableName());
    return candidate;
}

QStringList positionDuties(TFormdata &dm, const QString &position)
{
    Table duties(dm.payrollFolder(), dm.Table58.tableName());
    duties.setIndexName(QStringLiteral("perPosnaam"));
    duties.open();
    duties.setRange({position}, {position});
    QStringList list;
    for (duties.first(); !duties.eof(); duties.next())
        list << duties.fieldByName(QStringLiteral("Plig")).asString();
    return list;
}

void SkryfRekord(TFormdata &dm, const EnrolmentChoices &choices, int number, const QString &name)
{
    const QString folder = dm.payrollFolder();
    Table &employee = dm.Table12;
    if (!employee.active())
        employee.open();
    // Stays an empty variant when the position is not found, and Voordele is then set to that.
    QVariant benefits;
    {
        Table positions(folder, dm.Table10.tableName());
        positions.open();
        if (positions.findKey({choices.position}))
            benefits = positions.fieldByName(QStringLiteral("Voordele")).value();
    }

    platform::db::Transaction tx(folder, {employee.tableName(), dm.Table56.tableName(),
                                          dm.TableOntslag.tableName(), dm.TableFPrints.tableName(),
                                          dm.Table16.tableName(), dm.Table18.tableName()});
    // Rows an earlier employee with this number left behind.
    deleteRows(folder, dm.Table56.tableName(), QStringLiteral("Numeries"), number);
    deleteRows(folder, dm.TableFPrints.tableName(), QStringLiteral("numeries"), number);
    deleteRows(folder, dm.TableOntslag.tableName(), QStringLiteral("Nommer"), number);

    employee.append();
    // The duties are posted before the employee inside the same try, so a failure in either
    // cancels the pending record and does not leave the shared Table12 in edit state.
    try {
        employee.fieldByName(QStringLiteral("Nommer")).setAsInteger(number);
        setText(employee, "Van & voorletters", name);
        setText(employee, "Taalvoorkeur", choices.language);
        setText(employee, "Werkspan", choices.workGroup);
        setText(employee, "Aktief", QStringLiteral("Aktief"));
        setText(employee, "Diensstatus", QStringLiteral("01 = Aktief"));
        setText(employee, "UIFRedekode", QStringLiteral("00 = Bydraer"));
        setText(employee, "Posbenaming", choices.position);
        employee.fieldByName(QStringLiteral("Werksure")).setAsFloat(choices.hours);
        employee.fieldByName(QStringLiteral("Uurtarief")).setAsFloat(choices.tariff);
        employee.fieldByName(QStringLiteral("Verlofinkrement")).setAsFloat(choices.leaveIncrement);
        setText(employee, "LBS", registration(choices.paye));
        setText(employee, "WVF", registration(choices.uif));
        setText(employee, "Vakbond", registration(choices.formula));
        setText(employee, "SkillsDev", registration(choices.sdl));
        setText(employee, "Betaalmetode", choices.payMethod);
        employee.fieldByName(QStringLiteral("Voordele")).setValue(benefits);

        Table duties(folder, dm.Table56.tableName());
        duties.open();
        for (const QString &duty : choices.duties) {
            duties.append();
            duties.fieldByName(QStringLiteral("No")).setAsInteger(number);
            duties.fieldByName(QStringLiteral("Plig")).setAsString(duty);
            duties.post();
        }
        employee.post();
    } catch (...) {
        if (employee.isEditing())
            employee.cancel();
        throw;
    }

    Table service(folder, dm.TableOntslag.tableName());
    service.open();
    service.append();
    service.fieldByName(QStringLiteral("Nommer")).setAsInteger(number);
    service.fieldByName(QStringLiteral("Indiensdatum")).setAsDate(choices.inService);
    service.post();

    // While the pay sheet is open the pay file follows when it closes.
    ensurePayFile(dm);
    tx.commit();
    // These rows changed through separate table objects, so the shared datasets are read again;
    // Table12 took its change directly.
    refreshBrowsing({&dm.Table56, &dm.TableOntslag, &dm.TableFPrints});
}

void writeNameList(TFormdata &dm, const EnrolmentChoices &choices, const QList<NameEntry> &entries,
                   const std::function<void()> &passStarts, const std::function<void()> &written)
{
    // Given numbers are written first so that the search for free ones cannot take them. With A
    // unnumbered and B given 1 in an empty table, B gets 1 and A gets 2; in list order A would
    // have taken 1.
    for (const bool numbered : {true, false}) {
        if (passStarts)
            passStarts();
        for (const NameEntry &entry : entries) {
            if (entry.number.isEmpty() == numbered)
                continue;
            const std::optional<int> given = employeeNumber(entry.number);
            // SkryfRekord commits each entry by itself, so employees written before a bad number
            // stay when this throws.
            if (numbered && !given)
                throw platform::db::DbError(entry.number + QStringLiteral(" is not a valid number"));
            SkryfRekord(dm, choices, numbered ? *given : KryOopNommer(dm), entry.name);
            if (written)
                written();
        }
    }
}

} // namespace employees
