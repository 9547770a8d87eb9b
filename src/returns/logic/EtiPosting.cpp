#include "returns/logic/EtiPosting.h"

#include "returns/logic/EtiErrors.h"
#include "returns/logic/Ui19Reports.h"

#include "data/logic/Unitdata.h"

#include "platform/db/Filter.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <map>

namespace returns {

namespace {

using platform::core::Currency;
using platform::db::Field;
using platform::db::Table;

const QString kNo = QStringLiteral("No");
const QString kMonth = QStringLiteral("Month");
const QString kEndPer = QStringLiteral("EndPer");
const QString kEti = QStringLiteral("ETI");
const QString kEtiM = QStringLiteral("ETI_m");

// The incentive's pay account and certificate code.
constexpr int kAccount = 24;
const QString kCode = QStringLiteral("4118");
constexpr int kUserWidth = 20;

struct Employee
{
    int number = 0;
    QString name;
};

Currency moneyOf(const Field &field)
{
    return field.isNull() ? Currency() : Currency(field.asFloat());
}

int numberOf(const Field &field)
{
    return field.isNull() ? 0 : field.asInteger();
}

// The progress of the summary's sums, ended however they end.
class SumsShown
{
public:
    SumsShown(EtiProgress &progress) : progress_(progress)
    {
        progress_.begin(QStringLiteral("Summarize all employees"));
    }
    ~SumsShown() { progress_.end(); }
    SumsShown(const SumsShown &) = delete;
    SumsShown &operator=(const SumsShown &) = delete;

private:
    EtiProgress &progress_;
};

// Books the rows of months `fromMonth` to `toMonth` of each employee (given in number order),
// marks them and, with `progress`, rebuilds the summary: one unit of work.
EtiPostingResult book(TFormdata &dm, const QList<Employee> &employees, int fromMonth, int toMonth,
                      EtiPostingKind kind, const EtiBookingStamp &stamp, EtiProgress *progress)
{
    const QString folder = dm.payrollFolder();
    const QString historyTable = dm.Table21.tableName();
    const QString rowsTable = dm.TableETI_pers.tableName();
    const QString monthsTable = dm.Table_ETIsummary.tableName();
    const bool correction = kind == EtiPostingKind::Correction;
    const QString reference = correction ? QStringLiteral("Correction") : QStringLiteral("ETI");
    const QString description =
        correction ? QStringLiteral("ETI correction") : QStringLiteral("ETI calculated");
    const QString user = stamp.user.left(kUserWidth);

    EtiPostingResult result;
    std::map<int, QList<int>> unbooked;
    const Employee *current = nullptr;
    int currentMonth = 0;
    try {
        const data::EtiMonthRangeTable ranges = progress ? etiSummaryRanges(dm) : data::EtiMonthRangeTable{};
        QStringList tables{historyTable, rowsTable};
        if (progress)
            tables << monthsTable;
        platform::db::Transaction unit(folder, tables);
        // Read within the unit, before it writes: no one else writes these tables meanwhile.
        EtiMonthSums sums;
        if (progress) {
            SumsShown shown(*progress);
            sums = etiMonthSums(folder);
        }

        Table history(folder, historyTable);
        history.setFieldNames({QStringLiteral("Nr"), QStringLiteral("Periode"), QStringLiteral("Klok"),
                               QStringLiteral("Rekening"), QStringLiteral("Datum"),
                               QStringLiteral("Verwysing"), QStringLiteral("Beskrywing"),
                               QStringLiteral("Debiet"), QStringLiteral("Krediet"),
                               QStringLiteral("Bygewerk"), QStringLiteral("Kode")});
        history.open();
        Field &periode = history.fieldByName(QStringLiteral("Periode"));
        Field &klok = history.fieldByName(QStringLiteral("Klok"));
        Field &rekening = history.fieldByName(QStringLiteral("Rekening"));
        Field &datum = history.fieldByName(QStringLiteral("Datum"));
        Field &verwysing = history.fieldByName(QStringLiteral("Verwysing"));
        Field &beskrywing = history.fieldByName(QStringLiteral("Beskrywing"));
        Field &debiet = history.fieldByName(QStringLiteral("Debiet"));
        Field &krediet = history.fieldByName(QStringLiteral("Krediet"));
        Field &bygewerk = history.fieldByName(QStringLiteral("Bygewerk"));
        Field &kode = history.fieldByName(QStringLiteral("Kode"));

        if (!employees.isEmpty() && fromMonth <= toMonth) {
            Table rows(folder, rowsTable);
            rows.setFieldNames({QStringLiteral("Nr"), kNo, kMonth, kEndPer, kEti, kEtiM});
            rows.setIndexName(QStringLiteral("num"));
            rows.open();
            rows.setRange({employees.first().number}, {employees.last().number});
            const Field &no = rows.fieldByName(kNo);
            const Field &month = rows.fieldByName(kMonth);
            const Field &endPer = rows.fieldByName(kEndPer);
            Field &eti = rows.fieldByName(kEti);
            const Field &etiM = rows.fieldByName(kEtiM);
            rows.first();
            for (const Employee &employee : employees) {
                current = &employee;
                currentMonth = 0;
                while (!rows.eof() && numberOf(no) < employee.number)
                    rows.next();
                for (; !rows.eof() && !no.isNull() && no.asInteger() == employee.number; rows.next()) {
                    const int m = numberOf(month);
                    if (month.isNull() || m < fromMonth || m > toMonth)
                        continue;
                    currentMonth = m;
                    const int last = numberOf(endPer);
                    if (last == 0) {
                        unbooked[m] << employee.number;
                        continue;
                    }
                    const Currency booked = moneyOf(eti);
                    const Currency due = moneyOf(etiM);
                    const EtiBookingAmount amount = etiBookingAmount(booked, due);
                    history.append();
                    periode.setAsInteger(last);
                    klok.setAsInteger(employee.number);
                    rekening.setAsInteger(kAccount);
                    datum.setAsDate(stamp.today);
                    verwysing.setAsString(reference);
                    beskrywing.setAsString(description);
                    if (amount.debit)
                        debiet.setAsFloat(amount.debit->toDouble());
                    if (amount.credit)
                        krediet.setAsFloat(amount.credit->toDouble());
                    bygewerk.setAsString(user);
                    kode.setAsString(kCode);
                    history.post();
                    ++result.booked;
                    rows.edit();
                    eti.setAsFloat(due.toDouble());
                    rows.post();
                    if (m >= 1 && m <= 12)
                        sums.booked[size_t(m - 1)] += due - booked;
                }
            }
            current = nullptr;
            rows.close();
        }
        history.close();
        if (progress)
            result.summary = writeEtiSummary(dm, ranges, sums);
        unit.commit();
    } catch (const std::exception &e) {
        if (current) {
            const QString who =
                (QString::number(current->number) + QLatin1Char(' ') + current->name).trimmed();
            const QString of =
                currentMonth == 0 ? who : QStringLiteral("%1 for month %2").arg(who).arg(currentMonth);
            result.message =
                QStringLiteral("The ETI of employee %1 could not be booked; nothing was booked: %2")
                    .arg(of, etiErrorText(e));
        } else {
            result.message =
                QStringLiteral("The ETI could not be booked; nothing was booked: %1").arg(etiErrorText(e));
        }
        result.booked = 0;
        result.summary.reset();
        return result;
    }
    for (const auto &[m, numbers] : unbooked)
        result.unbooked.push_back({m, numbers});
    result.done = true;
    return result;
}

} // namespace

bool etiPostingAdmits(int accessLevel)
{
    return accessLevel == 3 || accessLevel == 5;
}

std::optional<EtiPostingRange> etiPostingRange(const QString &fromMonth, const QString &toMonth,
                                               const QString &fromEmployee, const QString &toEmployee,
                                               QString *error)
{
    EtiPostingRange range;
    const std::pair<const QString *, int *> boxes[] = {{&fromMonth, &range.fromMonth},
                                                       {&toMonth, &range.toMonth},
                                                       {&fromEmployee, &range.fromEmployee},
                                                       {&toEmployee, &range.toEmployee}};
    for (const auto &[text, into] : boxes) {
        const std::optional<int> value = wholeNumber(*text, error);
        if (!value)
            return std::nullopt;
        *into = *value;
    }
    return range;
}

EtiBookingAmount etiBookingAmount(Currency eti, Currency etiM)
{
    const Currency difference = eti - etiM;
    if (difference > Currency())
        return {std::nullopt, difference};
    return {etiM - eti, std::nullopt};
}

QString etiUnbookedText(const std::vector<EtiUnbookedMonth> &months)
{
    QStringList lines;
    for (const EtiUnbookedMonth &month : months) {
        QStringList numbers;
        for (int n : month.employees)
            numbers << QString::number(n);
        lines << QStringLiteral("No pay period ends in month %1: not booked for employees %2.")
                     .arg(month.month)
                     .arg(numbers.join(QStringLiteral(", ")));
    }
    return lines.join(QLatin1Char('\n'));
}

EtiPostingResult postEti(TFormdata &dm, const EtiPostingRange &range, EtiPostingKind kind,
                         const EtiBookingStamp &stamp, EtiProgress &progress)
{
    QList<Employee> employees;
    if (range.fromEmployee <= range.toEmployee) {
        Table master(dm.payrollFolder(), dm.Table12.tableName());
        master.setFieldNames({QStringLiteral("Nommer"), QStringLiteral("Van & voorletters")});
        master.setIndexName(QStringLiteral("Snumeries"));
        master.open();
        master.setRange({range.fromEmployee}, {range.toEmployee});
        const Field &number = master.fieldByName(QStringLiteral("Nommer"));
        const Field &name = master.fieldByName(QStringLiteral("Van & voorletters"));
        for (master.first(); !master.eof(); master.next())
            if (!number.isNull())
                employees.append({number.asInteger(), name.asString()});
    }
    return book(dm, employees, range.fromMonth, range.toMonth, kind, stamp, &progress);
}

EtiPostingResult postEtiMonth(TFormdata &dm, int month, const EtiBookingStamp &stamp)
{
    QList<Employee> employees;
    {
        Table sheet(dm.payrollFolder(), dm.Table16.tableName());
        sheet.setFieldNames({QStringLiteral("Nommer"), QStringLiteral("Naam"), QStringLiteral("Betaal")});
        sheet.setIndexName(QStringLiteral("Numeries"));
        sheet.setFilter(platform::db::where(QStringLiteral("Betaal")) == QStringLiteral("Betaal"));
        sheet.setFiltered(true);
        sheet.open();
        const Field &number = sheet.fieldByName(QStringLiteral("Nommer"));
        const Field &name = sheet.fieldByName(QStringLiteral("Naam"));
        for (sheet.first(); !sheet.eof(); sheet.next())
            if (!number.isNull())
                employees.append({number.asInteger(), name.asString()});
    }
    return book(dm, employees, month, month, EtiPostingKind::NewMonth, stamp, nullptr);
}

} // namespace returns
