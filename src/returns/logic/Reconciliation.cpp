/*
 * Sums the payment history per pay period, once by account and once by code, and sets the results
 * beside the totals of the certificate lines. The computation reads everything into one result:
 * month rows, their year total, certificate totals and a text list of people missing from the pay
 * sheet. A second entry point runs the same computation and stores the month sums in the month
 * table within a transaction. The remaining functions check the period ranges, find history rows
 * with gaps and produce the export text. Rows of the month table are matched to results by
 * position, so their order matters throughout.
 */
#include "returns/logic/Reconciliation.h"

#include "platform/core/NumberFormat.h"
#include "platform/db/ControlsDisabled.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/peer/CsvRecord.h"
#include "platform/peer/PeerFile.h"

#include <algorithm>
#include <map>

namespace returns {

namespace {

constexpr int kPayeAccount = 11;
constexpr int kUifAccount = 12;
constexpr int kSdlAccount = 21;
constexpr int kEtiAccount = 24;
// The number of month rows the period order check steps through, whatever the table holds.
constexpr int kRowsExamined = 12;

const QString kCode4101 = QStringLiteral("4101");
// Added to the certificate tax only; the history sums have no place for it.
const QString kCode4102 = QStringLiteral("4102");
const QString kCode4141 = QStringLiteral("4141");
const QString kCode4142 = QStringLiteral("4142");
const QString kCode4118 = QStringLiteral("4118");

// The month row's sum fields, in table order.
const char *const kSumFields[] = {"Rek11Tot", "Tot4101", "Rek12Tot", "Tot4141",
                                  "Rek21Tot", "Tot4142", "Rek24Tot", "Tot4118"};

// A history row's value.
const QString kValue = QStringLiteral("coalesce(Debiet, 0) - coalesce(Krediet, 0)");

// Keeps null apart from 0, which matters because a range with an empty bound counts nothing while
// 0 to 0 covers period 0.
std::optional<int> optionalInteger(platform::db::Field &field)
{
    if (field.isNull())
        return std::nullopt;
    return field.asInteger();
}

QString integerText(const std::optional<int> &value)
{
    return value ? QString::number(*value) : QString();
}

// The caller owns the query and gets the same object back, opened. One query can serve several
// statements in turn if it is closed between them.
platform::db::Query &openQuery(platform::db::Query &q, const QString &folder, const QString &name,
                               const QString &sql, const QVariantList &params = {})
{
    q.setObjectName(name);
    q.setDatabaseName(folder);
    q.setSql(sql);
    q.setParams(params);
    q.open();
    return q;
}

// The history's sums of one pay period.
using PeriodSums = ReconciliationMonth;

// Only the rows of the four accounts or the four codes, summed per period, account and code: the
// eight sums of a period then add up the groups, code and account taken apart.
std::map<int, PeriodSums> sumsPerPeriod(const QString &folder)
{
    platform::db::Query q;
    openQuery(
        q, folder, QStringLiteral("ReconciliationPeriods"),
        QStringLiteral(
            "SELECT Periode, Rekening, rtrim(Kode) AS Code, total(%1) AS v FROM TRSAKSIE "
            "WHERE Periode IS NOT NULL AND (Rekening IN (?, ?, ?, ?) OR rtrim(Kode) IN (?, ?, ?, ?)) "
            "GROUP BY Periode, Rekening, rtrim(Kode)")
            .arg(kValue),
        {kPayeAccount, kUifAccount, kSdlAccount, kEtiAccount, kCode4101, kCode4141, kCode4142, kCode4118});
    // Ordered by period, which lets overRange start at a lower bound and stop at the first period
    // past the end.
    std::map<int, PeriodSums> out;
    // The fields are looked up once; the references then give the values of whichever row the
    // query stands on.
    platform::db::Field &period = q.fieldByName(QStringLiteral("Periode"));
    platform::db::Field &account = q.fieldByName(QStringLiteral("Rekening"));
    platform::db::Field &code = q.fieldByName(QStringLiteral("Code"));
    platform::db::Field &value = q.fieldByName(QStringLiteral("v"));
    for (q.first(); !q.eof(); q.next()) {
        PeriodSums &s = out[period.asInteger()];
        const double v = value.asFloat();
        const QString c = code.asString();
        // One group can count twice, once by code and once by account. A group of 500 on account
        // 11 with code 4101 adds 500 to both tot4101 and rek11; the same group with another code
        // adds to rek11 alone.
        if (c == kCode4101)
            s.tot4101 += v;
        else if (c == kCode4141)
            s.tot4141 += v;
        else if (c == kCode4142)
            s.tot4142 += v;
        else if (c == kCode4118)
            s.tot4118 += v;
        // A group without an account got here through its code and has already been added there.
        if (account.isNull())
            continue;
        switch (account.asInteger()) {
        case kPayeAccount:
            s.rek11 += v;
            break;
        case kUifAccount:
            s.rek12 += v;
            break;
        case kSdlAccount:
            s.rek21 += v;
            break;
        case kEtiAccount:
            s.rek24 += v;
            break;
        // A coded row on some other account counts under its code only.
        default:
            break;
        }
    }
    return out;
}

// The periods of each calendar month 1 to 12 of ETIMaand.db; a month without a row has 0 to 0,
// a row numbered outside 1 to 12 is passed over.
std::array<MonthRange, 13> incentiveRanges(const QString &folder)
{
    // Indexed by calendar month, so slot 0 belongs to no month and keeps its starting value.
    std::array<MonthRange, 13> ranges;
    ranges.fill(MonthRange{0, 0});
    platform::db::Query q;
    openQuery(q, folder, QStringLiteral("ReconciliationIncentiveMonths"),
              QStringLiteral("SELECT Nommer, BPer, EPer FROM ETIMaand WHERE Nommer BETWEEN ? AND ?"),
              {1, 12});
    // A row found here replaces the 0 to 0 default even when its bounds are null, and such a month
    // then counts nothing. If two rows carry the same number, the one read last stands.
    for (q.first(); !q.eof(); q.next())
        ranges[size_t(q.fieldByName(QStringLiteral("Nommer")).asInteger())] = {
            optionalInteger(q.fieldByName(QStringLiteral("BPer"))),
            optionalInteger(q.fieldByName(QStringLiteral("EPer")))};
    return ranges;
}

// The periods' sums added over a range; an empty bound counts nothing.
PeriodSums overRange(const std::map<int, PeriodSums> &periods, const MonthRange &range)
{
    PeriodSums s;
    if (!range.start || !range.end)
        return s;
    // Both ends are included. With periods 1, 2 and 4, the range 2 to 3 starts at 2 and stops at
    // 4, so only period 2 is added. A range whose end lies before its start adds nothing.
    for (auto it = periods.lower_bound(*range.start); it != periods.end() && it->first <= *range.end; ++it)
        s += it->second;
    return s;
}

// Fills the certificate fields of the result with three statements run one after another on the
// same query. The amounts by code are added to what the result already holds, so it must come in
// fresh. EXISTS is used instead of a join so that a number listed twice in BSTAAT does not double
// its amounts.
void sumCertificateLines(const QString &folder, Reconciliation &r)
{
    platform::db::Query q;
    openQuery(q, folder, QStringLiteral("ReconciliationCertificates"),
              QStringLiteral("SELECT rtrim(x.Kode) AS Kode, total(x.Bedrag) AS s FROM Tax x "
                             "WHERE EXISTS (SELECT 1 FROM BSTAAT b WHERE b.Nommer = x.Nommer) "
                             "GROUP BY rtrim(x.Kode)"));
    for (q.first(); !q.eof(); q.next()) {
        const QString code = q.fieldByName(QStringLiteral("Kode")).asString();
        const double amount = q.fieldByName(QStringLiteral("s")).asFloat();
        // Both codes go into the one tax figure; codes not named in this chain are ignored.
        if (code == kCode4101 || code == kCode4102)
            r.certificateTax += amount;
        else if (code == kCode4141)
            r.certificateUif += amount;
        else if (code == kCode4142)
            r.certificateSdl += amount;
    }
    q.close();

    openQuery(q, folder, QStringLiteral("ReconciliationPaySheet"),
              QStringLiteral("SELECT count(*) AS n FROM BSTAAT"));
    // This counts the rows of BSTAAT, not the people who have lines in Tax. An aggregate without
    // grouping gives exactly one row, so no loop is needed.
    r.certificates = q.fieldByName(QStringLiteral("n")).asInteger();
    q.close();

    // Each incentive row of a pay-sheet employee takes that employee's "4118" rows of its periods.
    openQuery(q, folder, QStringLiteral("ReconciliationIncentiveCertificates"),
              QStringLiteral("WITH h AS (SELECT Klok, Periode, total(%1) AS v FROM TRSAKSIE "
                             "WHERE rtrim(Kode) = ? AND Klok IS NOT NULL AND Periode IS NOT NULL "
                             "GROUP BY Klok, Periode) "
                             "SELECT total(h.v) AS s FROM ETIReport e JOIN h ON h.Klok = e.No "
                             "AND h.Periode >= e.StartPer AND h.Periode <= e.EndPer "
                             "WHERE EXISTS (SELECT 1 FROM BSTAAT b WHERE b.Nommer = e.No)")
                  .arg(kValue),
              {kCode4118});
    // The history is summed per employee and period before the join, and total() gives 0 when
    // nothing matches. A period that falls within two incentive rows of the same employee is
    // counted for each of them.
    r.certificateEti = q.fieldByName(QStringLiteral("s")).asFloat();
}

// A history row as the lists show it, with its place in the history's order.
struct HistoryRow
{
    // Each may be null in the history, and the lists print a null as empty text.
    std::optional<int> klok, account, period;
    double value = 0;
};

// Employee, account, period, nulls first; rows alike keep the order they were written in.
void sortLikeHistory(std::vector<HistoryRow> &rows)
{
    // The flag comes first in the pair, so null becomes (false, 0) and sorts before every real
    // number, negative ones included, while a stored 0 becomes (true, 0).
    const auto key = [](const std::optional<int> &v) { return std::pair(v.has_value(), v.value_or(0)); };
    std::stable_sort(rows.begin(), rows.end(), [&](const HistoryRow &a, const HistoryRow &b) {
        return std::tuple(key(a.klok), key(a.account), key(a.period)) <
               std::tuple(key(b.klok), key(b.account), key(b.period));
    });
}

// The condition becomes part of the SQL text and must name its columns through the alias t. Values
// belong in the parameters, in the order of the question marks. The statement has no ORDER BY; the
// order comes from the sort afterwards.
std::vector<HistoryRow> historyRows(const QString &folder, const QString &name, const QString &where,
                                    const QVariantList &params)
{
    platform::db::Query q;
    openQuery(
        q, folder, name,
        QStringLiteral("SELECT t.Klok, t.Rekening, t.Periode, coalesce(t.Debiet, 0) - coalesce(t.Krediet, 0) "
                       "AS v FROM TRSAKSIE t WHERE %1")
            .arg(where),
        params);
    std::vector<HistoryRow> rows;
    for (q.first(); !q.eof(); q.next())
        rows.push_back({optionalInteger(q.fieldByName(QStringLiteral("Klok"))),
                        optionalInteger(q.fieldByName(QStringLiteral("Rekening"))),
                        optionalInteger(q.fieldByName(QStringLiteral("Periode"))),
                        q.fieldByName(QStringLiteral("v")).asFloat()});
    sortLikeHistory(rows);
    return rows;
}

QString sectionLine(const QString &word)
{
    // For "PAYE" this gives 29 dashes, the 4 letters and 41 more dashes, 74 characters in all.
    // Longer text would not be cut.
    return (QString(29, QLatin1Char('-')) + word).leftJustified(74, QLatin1Char('-'));
}

// Reads the year sums and certificate totals from the result, so both must be complete before the
// call. It replaces the list in the result with four sections in fixed order.
void buildNamesNotIncluded(const QString &folder, Reconciliation &r)
{
    // A history row without an employee number also lands here, since a null never equals a
    // Nommer; its line then starts with an empty number. One query serves all four sections.
    const std::vector<HistoryRow> unlisted = historyRows(
        folder, QStringLiteral("ReconciliationNamesNotIncluded"),
        QStringLiteral(
            "t.Rekening IN (?, ?, ?, ?) AND NOT EXISTS (SELECT 1 FROM BSTAAT b WHERE b.Nommer = t.Klok)"),
        {kPayeAccount, kUifAccount, kSdlAccount, kEtiAccount});

    struct Section
    {
        int account;
        const char *word;
        double difference; // before the unlisted sum
        int emptyLines;
    };
    const Section sections[] = {{kPayeAccount, "PAYE", r.year.rek11 - r.certificateTax, 3},
                                {kUifAccount, "UIF", r.year.rek12 - r.certificateUif, 3},
                                {kSdlAccount, "SDL", r.year.rek21 - r.certificateSdl, 6},
                                {kEtiAccount, "ETI", r.year.rek24, 0}};
    QStringList &lines = r.namesNotIncluded;
    lines.clear();
    for (const Section &s : sections) {
        const QString word = QLatin1String(s.word);
        lines << sectionLine(word)
              << word + QStringLiteral(" not reflected on IRP Certificates are listed below");
        double sum = 0;
        for (const HistoryRow &row : unlisted) {
            // The rows of all four accounts are mixed in one list, so each section picks out its
            // own and keeps the employee order.
            if (row.account != s.account)
                continue;
            sum += row.value;
            // On the ETI account, amounts below 0.01, negative ones included, are not listed but
            // still count in the sum above, so the printed lines need not add up to the printed
            // total.
            if (s.account != kEtiAccount || row.value >= 0.01)
                lines << integerText(row.klok) + QStringLiteral(" = R") + reconciliationAmount(row.value);
        }
        lines << QStringLiteral("Totaal hierbo gelys het geen betaalleggers = : R") +
                     reconciliationAmount(sum);
        // What is left after the unlisted people are explained: with 1000 on account 11, 900 on
        // the certificates and 60 from unlisted people, the line shows 40.
        lines << QStringLiteral("Verskil tussen Rekening %1 en die op sertifikate = ").arg(s.account) +
                     reconciliationAmount(s.difference - sum);
        lines << sectionLine(word + QStringLiteral(" END"));
        for (int i = 0; i < s.emptyLines; ++i)
            lines << QString();
    }
}

} // namespace

// Serves both for adding periods into a month and for adding months into the year. A new sum field
// has to be added here too, or it would stay out of both.
ReconciliationMonth &ReconciliationMonth::operator+=(const ReconciliationMonth &other)
{
    rek11 += other.rek11;
    tot4101 += other.tot4101;
    rek12 += other.rek12;
    tot4141 += other.tot4141;
    rek21 += other.rek21;
    tot4142 += other.tot4142;
    rek24 += other.rek24;
    tot4118 += other.tot4118;
    return *this;
}

QString reconciliationAmount(double value)
{
    return platform::core::formatFixed(value, 2, 14);
}

// The first row is March: row 1 gives 3, row 10 gives 12, row 11 gives 1 and row 12 gives 2. The
// result is a valid index into the incentive ranges only for rows 1 to 12.
int incentiveMonthOfRow(int row)
{
    return row <= 10 ? row + 2 : row - 10;
}

// Walks the dataset itself, so its current row moves and ends up on the first. The ranges come out
// in the dataset's order, which later decides each row's incentive month.
std::vector<MonthRange> monthRanges(platform::db::Dataset &months)
{
    std::vector<MonthRange> ranges;
    platform::db::Field &start = months.fieldByName(QStringLiteral("StartPer"));
    platform::db::Field &end = months.fieldByName(QStringLiteral("EndPer"));
    for (months.first(); !months.eof(); months.next())
        ranges.push_back({optionalInteger(start), optionalInteger(end)});
    months.first();
    return ranges;
}

// Only reads from the folder and returns everything in one value. The history is grouped once and
// each month then adds from memory, so more rows need no further queries.
Reconciliation computeReconciliation(const QString &folder, const std::vector<MonthRange> &ranges)
{
    Reconciliation r;
    const std::map<int, PeriodSums> periods = sumsPerPeriod(folder);
    const std::array<MonthRange, 13> incentive = incentiveRanges(folder);
    int row = 0;
    for (const MonthRange &range : ranges) {
        ++row;
        // Two ranges feed one row: the row's own periods give the first six sums, and the calendar
        // month's periods from ETIMaand give the last two. For row 1 the latter are those of month
        // 3.
        const PeriodSums own = overRange(periods, range);
        // Rows past the twelfth have no incentive month.
        const int month = row <= 12 ? incentiveMonthOfRow(row) : 0;
        const PeriodSums eti = month ? overRange(periods, incentive[size_t(month)]) : PeriodSums{};
        const ReconciliationMonth m{own.rek11, own.tot4101, own.rek12, own.tot4141,
                                    own.rek21, own.tot4142, eti.rek24, eti.tot4118};
        r.months.push_back(m);
        // Adds up the month rows, not the history, so a period lying in two rows' ranges counts
        // twice in the year and one in no range is missing from it.
        r.year += m;
    }
    // The certificate totals must be there before the next call, which subtracts them from the
    // year sums.
    sumCertificateLines(folder, r);
    buildNamesNotIncluded(folder, r);
    return r;
}

// All reading and computing is finished before the transaction starts; only the writing of the
// month rows happens inside it.
Reconciliation recomputeReconciliation(platform::db::Table &months)
{
    const QString folder = months.databaseName();
    const Reconciliation r = computeReconciliation(folder, monthRanges(months));

    // Declared before the transaction and therefore destroyed after it, so the controls stay quiet
    // until the transaction has ended.
    const platform::db::ControlsDisabled quiet(months);
    platform::db::Transaction unit(folder, {months.tableName()});
    std::vector<platform::db::Field *> fields;
    for (const char *name : kSumFields)
        fields.push_back(&months.fieldByName(QLatin1String(name)));
    try {
        size_t row = 0;
        // The n-th row takes the n-th result, which holds because the ranges were read from this
        // same dataset in the same order. The size test keeps the index in bounds if more rows
        // turn up.
        for (months.first(); !months.eof() && row < r.months.size(); months.next(), ++row) {
            const ReconciliationMonth &m = r.months[row];
            // Must follow the order of kSumFields, as values and columns are paired by index
            // alone; swapping two would store sums under the wrong column without any error.
            const double values[] = {m.rek11, m.tot4101, m.rek12, m.tot4141,
                                     m.rek21, m.tot4142, m.rek24, m.tot4118};
            months.edit();
            for (size_t i = 0; i < fields.size(); ++i)
                fields[i]->setAsFloat(values[i]);
            months.post();
        }
        // Reached only when every row has been posted, so a failure halfway does not commit some
        // of the months.
        unit.commit();
    } catch (...) {
        // A failure between edit and post leaves the row in edit mode; this ends it before the
        // exception goes on to the caller.
        if (months.isEditing())
            months.cancel();
        throw;
    }
    months.first();
    return r;
}

// Each range must end no earlier than it starts and begin after the previous one ends. 1 to 4
// followed by 5 to 8 passes, and so does 6 to 8, as gaps are allowed; 4 to 8 fails. An empty bound
// counts as 0. Rows past the twelfth are not examined.
bool periodOrderIsCorrect(const std::vector<MonthRange> &ranges)
{
    if (ranges.empty())
        return false;
    const auto start = [&](size_t i) { return ranges[i].start.value_or(0); };
    const auto end = [&](size_t i) { return ranges[i].end.value_or(0); };
    bool good = end(0) >= start(0);
    size_t at = 0;
    for (int row = 2; row <= kRowsExamined; ++row) {
        const int previousEnd = end(at);
        // With fewer than twelve rows the index stays on the last one, which is then compared with
        // itself. That comparison fails for any values, so a short table is reported as not
        // correct.
        at = std::min(at + 1, ranges.size() - 1);
        if (start(at) <= previousEnd || end(at) < start(at))
            good = false;
    }
    return good;
}

// Gives one entry per history row, not per person, so someone with two such rows appears twice.
// The entries are in employee order, and a row without an employee gives an empty text.
QStringList employeesWithoutPeriod(const QString &folder)
{
    QStringList out;
    for (const HistoryRow &row : historyRows(folder, QStringLiteral("ReconciliationMissingPeriods"),
                                             QStringLiteral("t.Periode IS NULL"), {}))
        out << integerText(row.klok);
    return out;
}

QString missingPeriodMessage(const QStringList &employees)
{
    return QStringLiteral(
               "There is a period number missing. To add the period number go to Payment History and "
               "fill in the missing period number next to the Person ") +
           employees.join(QStringLiteral(", ")) +
           QStringLiteral(
               ". It is recommend to run this again to make sure there are no more missing period numbers.");
}

// Looks at accounts 1 to 12, 21 and 24. A null code is turned into empty text before trimming,
// because comparing null with '' would not be true and the row would be missed. A row of period 3,
// employee 17 and account 11 reads "3,17,11"; without its period it reads ",17,11".
QStringList uncodedTransactions(const QString &folder)
{
    QStringList out;
    for (const HistoryRow &row : historyRows(
             folder, QStringLiteral("ReconciliationUncoded"),
             QStringLiteral(
                 "(t.Rekening BETWEEN ? AND ? OR t.Rekening IN (?, ?)) AND trim(coalesce(t.Kode, '')) = ''"),
             {1, kUifAccount, kSdlAccount, kEtiAccount}))
        out << integerText(row.period) + QLatin1Char(',') + integerText(row.klok) + QLatin1Char(',') +
                   integerText(row.account);
    return out;
}

// The two heading lines come back even when there are no rows, so whether anything was found must
// be judged from the row list.
QStringList uncodedTransactionsMessage(const QStringList &rows)
{
    return QStringList{QStringLiteral("LIST OF ACCOUNTS THAT ARE NOT CODED"),
                       QStringLiteral("FORMAT : PERIODE, EMPLOYEE, ACCOUNT")} +
           rows;
}

// Produces the lines in three parts: the chosen periods, one line per month row under a heading,
// and the summary. The figures come from the dataset as it stands, so nothing is recomputed here.
QStringList reconciliationExportLines(platform::db::Dataset &months, const QString &beginPeriod,
                                      const QString &endPeriod, const std::array<QString, 13> &boxes)
{
    using platform::peer::CsvRecord;
    QStringList lines;
    lines << CsvRecord()
                 .text(QStringLiteral("Begin Periode"))
                 .text(beginPeriod)
                 .text(QStringLiteral("Eind Periode"))
                 .text(endPeriod)
                 .toString();
    // The heading is fixed text whose last eight names follow kSumFields; a change to that list
    // has to be made here as well.
    lines << QStringLiteral("Maand,Begin Periode,Eind "
                            "Periode,Rek11Tot,Tot4101,Rek12Tot,Tot4141,Rek21Tot,Tot4142,Rek24Tot,Tot4118");
    platform::db::Field &month = months.fieldByName(QStringLiteral("Month"));
    platform::db::Field &start = months.fieldByName(QStringLiteral("StartPer"));
    platform::db::Field &end = months.fieldByName(QStringLiteral("EndPer"));
    std::vector<platform::db::Field *> sums;
    for (const char *name : kSumFields)
        sums.push_back(&months.fieldByName(QLatin1String(name)));
    for (months.first(); !months.eof(); months.next()) {
        CsvRecord line;
        line.text(month.asString())
            .text(integerText(optionalInteger(start)))
            .text(integerText(optionalInteger(end)));
        // A sum that is null gives an empty column, while a stored 0 is written as a number.
        for (platform::db::Field *f : sums)
            line.text(f->isNull() ? QString() : platform::core::formatFixed(f->asFloat(), 2));
        lines << line.toString();
    }
    // The loop leaves the dataset past its last row, so it is put back on the first.
    months.first();

    // Label and box, in the summary's order (Edit1, Edit4, Edit2, ...).
    const std::pair<const char *, int> summary[] = {{"Rekening 11,", 1},
                                                    {"Aantal sertifikate,", 4},
                                                    {"PAYE gekodeer 4101,", 2},
                                                    {"IRP5 sertifikate se belasting,", 3},
                                                    {"SDL op rekening 21,", 5},
                                                    {"SDL kode 4142,", 6},
                                                    {"SDL kode 4142 op sertifikate,", 7},
                                                    {"UIF op rekening 12,", 8},
                                                    {"UIF kode 4141,", 9},
                                                    {"UIF kode 4141 op sertifikate, ", 10},
                                                    {"ETI rekening 24,", 11},
                                                    {"ETI kode 4118,", 12},
                                                    {"ETI totaal op sertifikate,", 13}};
    // Boxes are numbered from 1 and the array from 0, so box 4 is read from boxes[3]. The labels
    // bring their own comma, and the box text is added as it was passed in.
    for (const auto &[label, box] : summary)
        lines << QLatin1String(label) + boxes[size_t(box - 1)];
    return lines;
}

// The lines are gathered in their given order first, and the path comes into play only with the
// final write.
void writeReconciliationExport(const QString &path, const QStringList &lines)
{
    platform::peer::PeerFile file;
    for (const QString &line : lines)
        file.add(line);
    file.write(path);
}

} // namespace returns
