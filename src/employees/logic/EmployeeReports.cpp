/*
 * Turns the employee and service datasets into rows of plain values for the reports. Every pass
 * over a dataset goes through one cursor loop that holds the bound controls still. For the profile
 * and the summary the service rows are first gathered by employee number, so the pass over the
 * employees only looks them up. Those two put the employee cursor back on the record it stood on,
 * the tariff rows leave it at the end, and the employee info rows send it to the first record.
 */
#include "employees/logic/EmployeeReports.h"

#include "platform/core/NumberFormat.h"
#include "platform/core/RegionalSettings.h"
#include "platform/db/Dataset.h"

#include <QHash>

#include <cmath>

namespace employees {

namespace {

using platform::db::Dataset;

QString text(Dataset &d, const char *field)
{
    return d.fieldByName(QString::fromUtf8(field)).asString();
}

// Serves both datasets, since employees and service rows carry the number under the same field
// name; this value is what joins them.
int number(Dataset &d)
{
    return d.fieldByName(QStringLiteral("Nommer")).asInteger();
}

// Walks the dataset from its first record to its end with its controls held still; the caller
// says where it ends.
template <class Visit> void walk(Dataset &d, Visit visit)
{
    // A closed dataset visits nothing, so the callers return their column headings with no rows.
    if (!d.active())
        return;
    d.disableControls();
    // The destructor enables the controls again also when the visit or a move throws; without it
    // they would stay disabled after a failed report.
    struct Enable
    {
        Dataset &d;
        ~Enable() { d.enableControls(); }
    } enable{d};
    // A return inside the visitor ends only that record's turn, which is how callers skip
    // employees outside their range.
    for (d.first(); !d.eof(); d.next())
        visit();
}

// The rows of the service table (ONTSLAG) per employee, in the order of their Nr.
struct Service
{
    qint64 nr = 0;
    QDate start, end;
    QString reason;
};

// Sorted insertion keeps each employee's list ascending by Nr whatever order the dataset is in:
// rows read as 3, 1, 2 grow from 3 to 1, 3 and then 1, 2, 3. profileRows relies on this when it
// takes the last element as the latest service. A row whose Nr equals one already listed goes in
// front of it.
QHash<int, QList<Service>> servicesByEmployee(Dataset &services)
{
    QHash<int, QList<Service>> out;
    walk(services, [&] {
        Service s{services.fieldByName(QStringLiteral("Nr")).value().toLongLong(),
                  services.fieldByName(QStringLiteral("Indiensdatum")).asDate(),
                  services.fieldByName(QStringLiteral("Ontslagdatum")).asDate(),
                  text(services, "EquityReason")};
        QList<Service> &list = out[number(services)];
        auto at = list.begin();
        while (at != list.end() && at->nr < s.nr)
            ++at;
        list.insert(at, s);
    });
    return out;
}

QString dateText(const QDate &d)
{
    return d.isValid() ? platform::core::formatShortDate(d) : QString();
}

QString numberText(double v)
{
    return platform::core::formatGeneral(v);
}

} // namespace

// Blanks around the number are ignored, but the rest must be a whole number within the range of
// int: " 12 " gives 12, while an empty text, "12a" and "1.5" give nothing. Zero and negative
// numbers are accepted.
std::optional<int> parseEmployeeNumber(const QString &typed)
{
    bool ok = false;
    const int n = typed.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

// A label's position is its only link to the data: it stands beside the value at the same place in
// profileRows, so a label added, removed or moved here needs the same change there.
QStringList profileLabels()
{
    return {QStringLiteral("Number:"),
            QStringLiteral("ID Number:"),
            QStringLiteral("Age:"),
            QStringLiteral("Sex:"),
            QStringLiteral("Marriage status:"),
            QStringLiteral("Language preference:"),
            QStringLiteral("Date started:"),
            QStringLiteral("Job title:"),
            QStringLiteral("Department:"),
            QStringLiteral("Rating:"),
            QStringLiteral("Working hours:"),
            QStringLiteral("Hourly rate:"),
            QStringLiteral("Leave increment:"),
            QStringLiteral("Payment method:"),
            QStringLiteral("Employee tax:"),
            QStringLiteral("Unemployment insurance:"),
            QStringLiteral("Tax number:"),
            QStringLiteral("Surname:"),
            QStringLiteral("Full name:"),
            QStringLiteral("Bank:"),
            QStringLiteral("Branch:"),
            QStringLiteral("Acc type:"),
            QStringLiteral("Acc number:"),
            QStringLiteral("Acc holder:"),
            QStringLiteral("Address line 1:"),
            QStringLiteral("Address line 2:"),
            QStringLiteral("Postcode:"),
            QStringLiteral("Telephone:")};
}

ReportRows profileRows(Dataset &employees, Dataset &services, int from, int to)
{
    ReportRows out;
    for (int i = 0; i < profileLabels().size(); ++i)
        out.columns << QStringLiteral("V%1").arg(i);
    const QHash<int, QList<Service>> served = servicesByEmployee(services);
    // The walk moves the cursor, so the current employee's number is kept for the way back. It
    // stays an invalid variant when the dataset is closed or empty, and the locate at the end is
    // then skipped.
    const QVariant current = employees.active() && !employees.isEmpty()
                                 ? employees.fieldByName(QStringLiteral("Nommer")).value()
                                 : QVariant();
    walk(employees, [&] {
        const int n = number(employees);
        if (n < from || n > to)
            return;
        // An employee without service rows gets an empty list, which is why the start date below
        // tests for that before taking the last row.
        const QList<Service> rows = served.value(n);
        const auto value = [&](const char *field) { return text(employees, field); };
        const auto amount = [&](const char *field) {
            return numberText(employees.fieldByName(QString::fromUtf8(field)).asFloat());
        };
        // All values are text. The age is cut to whole years, so 42.9 prints as 42, and the hourly
        // rate gets two decimals while the other amounts use the general format.
        out.rows << QVariantList{
            QString::number(n),
            value("ID nommer"),
            QString::number(int(std::floor(employees.fieldByName(QStringLiteral("Ouderdom1")).asFloat()))),
            value("Geslag"),
            value("Huwelikstatus"),
            value("Taalvoorkeur"),
            rows.isEmpty() ? QString() : dateText(rows.last().start),
            value("Posbenaming"),
            value("Departement"),
            value("Gradering"),
            amount("Werksure"),
            platform::core::formatFixed(employees.fieldByName(QStringLiteral("Uurtarief")).asFloat(), 2),
            amount("Verlofinkrement"),
            value("Betaalmetode"),
            value("LBS"),
            value("WVF"),
            value("Belasting nr"),
            value("Van & voorletters"),
            value("Volle voorname"),
            value("Bank"),
            value("Taknommer"),
            value("Tipe rekening"),
            value("Bankrekeningnr"),
            value("AccountHolder"),
            value("Posadreslyn1"),
            value("Posadreslyn2"),
            value("Poskode"),
            value("Huistelefoon")};
    });
    if (current.isValid())
        employees.locate({QStringLiteral("Nommer")}, {current});
    return out;
}

// Numbers and dates keep their types here instead of becoming text, and a missing date is an empty
// variant.
ReportRows tariffRows(Dataset &employees)
{
    ReportRows out;
    out.columns = {QStringLiteral("Nommer"),       QStringLiteral("Naam"),        QStringLiteral("Posnaam"),
                   QStringLiteral("Gradering"),    QStringLiteral("Uurtarief"),   QStringLiteral("IDNommer"),
                   QStringLiteral("IndiensDatum"), QStringLiteral("OntslagDatum")};
    walk(employees, [&] {
        const QDate start = employees.fieldByName(QStringLiteral("Datum indiens")).asDate();
        QDate end = employees.fieldByName(QStringLiteral("Datum ontslag")).asDate();
        // Only two valid dates are compared: a start of 1 March 2020 with an end of 28 February
        // 2020 drops the end, equal dates keep it, and an end without a start is kept as well.
        if (start.isValid() && end.isValid() && start > end)
            end = QDate();
        out.rows << QVariantList{number(employees),
                                 text(employees, "Van & voorletters"),
                                 text(employees, "Posbenaming"),
                                 text(employees, "Gradering"),
                                 employees.fieldByName(QStringLiteral("Uurtarief")).asFloat(),
                                 text(employees, "ID nommer"),
                                 start.isValid() ? QVariant(start) : QVariant(),
                                 end.isValid() ? QVariant(end) : QVariant()};
    });
    return out;
}

// The two lists are joined by Nommer. An employee in range with two service rows appears once in
// the first list and twice in the second, ordered by Nr; one without service rows still appears in
// the first.
SummaryRows summaryRows(Dataset &employees, Dataset &services, int from, int to)
{
    SummaryRows out;
    out.employees.columns = {QStringLiteral("Nommer"), QStringLiteral("Naam"), QStringLiteral("Beskrywing"),
                             QStringLiteral("ID")};
    out.services.columns = {QStringLiteral("Nommer"), QStringLiteral("Start Date"),
                            QStringLiteral("Dismissal Date"), QStringLiteral("Equity Reason")};
    const QHash<int, QList<Service>> served = servicesByEmployee(services);
    const QVariant current = employees.active() && !employees.isEmpty()
                                 ? employees.fieldByName(QStringLiteral("Nommer")).value()
                                 : QVariant();
    walk(employees, [&] {
        const int n = number(employees);
        if (n < from || n > to)
            return;
        const QString id = text(employees, "ID nommer");
        const QString passport = text(employees, "Paspoortno");
        QString label, identity;
        if (!id.isEmpty()) {
            label = QStringLiteral("ID:");
            identity = id;
        } else if (!passport.isEmpty()) {
            label = QStringLiteral("Passport NR:");
            identity = passport;
        }
        out.employees.rows << QVariantList{n, text(employees, "Van & voorletters"), label, identity};
        for (const Service &s : served.value(n))
            out.services.rows << QVariantList{n, dateText(s.start), dateText(s.end), s.reason};
    });
    if (current.isValid())
        employees.locate({QStringLiteral("Nommer")}, {current});
    return out;
}

ReportRows employeeInfoRows(Dataset &employees)
{
    ReportRows out;
    out.columns = {
        QStringLiteral("Nr"),         QStringLiteral("Full Name"),    QStringLiteral("ID Nr"),
        QStringLiteral("Pasport Nr"), QStringLiteral("Workgroup"),    QStringLiteral("Department"),
        QStringLiteral("Job Name"),   QStringLiteral("Active"),       QStringLiteral("Sex"),
        QStringLiteral("Birth Date"), QStringLiteral("Work Hours"),   QStringLiteral("Tariff"),
        QStringLiteral("Grading"),    QStringLiteral("Bank Name"),    QStringLiteral("Bank Acc Nr"),
        QStringLiteral("Acc Type"),   QStringLiteral("Income Tax Nr")};
    walk(employees, [&] {
        const QDate birth = employees.fieldByName(QStringLiteral("Geboortedatum")).asDate();
        // The values must keep the order of the columns above, as the two are matched by position.
        // A missing birth date becomes 30 December 1899, day zero of the date count used by Delphi
        // and OLE, so the column holds a date in each row.
        out.rows << QVariantList{number(employees),
                                 text(employees, "Van & voorletters"),
                                 text(employees, "ID nommer"),
                                 text(employees, "Paspoortno"),
                                 text(employees, "Werkspan"),
                                 text(employees, "Departement"),
                                 text(employees, "Posbenaming"),
                                 text(employees, "Aktief"),
                                 text(employees, "Geslag"),
                                 birth.isValid() ? birth : QDate(1899, 12, 30),
                                 employees.fieldByName(QStringLiteral("Werksure")).asFloat(),
                                 employees.fieldByName(QStringLiteral("Uurtarief")).asFloat(),
                                 text(employees, "Gradering"),
                                 text(employees, "Bank"),
                                 text(employees, "Bankrekeningnr"),
                                 text(employees, "Tipe rekening"),
                                 text(employees, "Belasting nr")};
    });
    // The walk ended past the last record; the test avoids a move on a closed or empty dataset.
    if (employees.active() && !employees.isEmpty())
        employees.first();
    return out;
}

} // namespace employees
