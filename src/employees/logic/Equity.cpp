/*
 * Counts employees into a grid of numbered rows by eleven columns and turns the grid into report
 * text. runEquityCommand drives the counting: it clears the grid, walks the employee dataset,
 * skips records the command filters out, copies the others into an EquityPerson for count(), and
 * ends with total(). The table an EquityCounts was built for decides which row rules and total
 * rows apply. Rows and columns start at 1; a 0 means the person fits nowhere and is left out.
 * fillEquityDatasets comes last, as it copies the sums as they stand.
 */
#include "employees/logic/Equity.h"

#include "platform/db/Dataset.h"
#include "platform/db/MemDataset.h"
#include "platform/db/TableLayout.h"

namespace employees {

namespace {

using platform::db::Dataset;
using platform::db::FieldType;

// These sizes include the total rows, so they must agree with the highest row the total functions
// write and with the number of labels in equityRowLabels. The 0 is reached only by a value outside
// the enumeration.
int rowCount(EquityTable table)
{
    switch (table) {
    case EquityTable::Categories:
        return 12;
    case EquityTable::Levels:
        return 9;
    case EquityTable::Terminations:
        return 7;
    }
    return 0;
}

// The first row whose prefix the text begins with, compared on the prefix's length, case and
// all; 0 for none.
int rowByPrefix(const QString &text, std::initializer_list<const char *> prefixes)
{
    int row = 0;
    for (const char *p : prefixes) {
        // The position in the list is the row number: "Techn", third in the category list, gives
        // row 3, so reordering a list moves people to other rows. If two prefixes fit, the earlier
        // one wins.
        ++row;
        const QString prefix = QString::fromUtf8(p);
        if (text.left(prefix.size()) == prefix)
            return row;
    }
    return 0;
}

void addTo(EquityCounts &counts, int row, const EquityPerson &person)
{
    const int column = equityColumn(person);
    // EquityCounts does no bounds check and subtracts 1 from both indexes, so a 0 must be stopped
    // here or it would write outside the grid.
    if (row > 0 && column > 0)
        counts.add(row, column);
}

// Column 11 of rows first to last is the sum of their columns 1 to 10.
void rowTotals(EquityCounts &counts, int first, int last)
{
    for (int r = first; r <= last; ++r) {
        int sum = 0;
        for (int c = 1; c <= 10; ++c)
            sum += counts.at(r, c);
        counts.set(r, 11, sum);
    }
}

// Row `to` is the sum of rows first to last, column by column (1 to 11).
void sumRows(EquityCounts &counts, int to, int first, int last)
{
    // Column 11 is added up like the others, so rowTotals must have run for the source rows first.
    // Row `to` must lie outside first to last, or it would be part of its own sum.
    for (int c = 1; c <= kEquityColumns; ++c) {
        int sum = 0;
        for (int r = first; r <= last; ++r)
            sum += counts.at(r, c);
        counts.set(to, c, sum);
    }
}

} // namespace

// The number of rows is settled here for the life of the object; reset() only zeroes the cells, so
// one object can serve several commands on the same table.
EquityCounts::EquityCounts(EquityTable table) : table_(table), cells_(size_t(rowCount(table)))
{
    reset();
}

void EquityCounts::reset()
{
    for (auto &row : cells_)
        row.fill(0);
}

int equityColumn(const EquityPerson &person)
{
    const bool male = person.gender == QStringLiteral("Manlik");
    // Tested on three letters before the population groups, which must match in full and in case:
    // "african" fits no group and ends as 0.
    if (person.designation.left(3) == QStringLiteral("Non"))
        return male ? 9 : 10;
    static const char *const groups[] = {"African", "Coloured", "Indian", "White"};
    // Both lists run in the order of groups. White breaks the pattern: index 3 gives column 8 for
    // a man and 7 for a woman, while Coloured, index 1, gives 2 and 5.
    static const int maleColumns[] = {1, 2, 3, 8};
    static const int femaleColumns[] = {4, 5, 6, 7};
    for (int i = 0; i < 4; ++i)
        if (person.designation == QString::fromUtf8(groups[i]))
            return male ? maleColumns[i] : femaleColumns[i];
    return 0;
}

void countCategory(EquityCounts &counts, const EquityPerson &person)
{
    // Someone not permanent goes to row 11 whatever the category says, even when it is blank. Row
    // 10 is skipped because totalCategory fills it.
    const int row = person.permanent
                        ? rowByPrefix(person.category, {"Legis", "Prof", "Techn", "Clerk", "Servi", "Skill",
                                                        "Craft", "Plant", "Elem"})
                        : 11;
    addTo(counts, row, person);
}

void countLevel(EquityCounts &counts, const EquityPerson &person)
{
    // Same scheme as countCategory with six levels: row 7 is left for the permanent total and row
    // 8 takes everyone who is not permanent.
    const int row = person.permanent
                        ? rowByPrefix(person.level, {"Top m", "Senio", "Prof", "Skill", "Semi-", "Unski"})
                        : 8;
    addTo(counts, row, person);
}

void countTermination(EquityCounts &counts, const EquityPerson &person)
{
    // This table has no row for non-permanent staff, so they are left out altogether and its total
    // covers permanent employees only.
    if (!person.permanent)
        return;
    addTo(counts,
          rowByPrefix(person.terminationReason, {"Resig", "Non-r", "Opera", "Misco", "Incap", "Other"}),
          person);
}

void count(EquityCounts &counts, const EquityPerson &person)
{
    switch (counts.table()) {
    case EquityTable::Categories:
        countCategory(counts, person);
        break;
    case EquityTable::Levels:
        countLevel(counts, person);
        break;
    case EquityTable::Terminations:
        countTermination(counts, person);
        break;
    }
}

void totalCategory(EquityCounts &counts)
{
    // The order matters: row sums first, then row 10 from rows 1 to 9, then row 12 from rows 10
    // and 11. With 30 permanent and 5 other employees, column 11 reads 30 in row 10, 5 in row 11
    // and 35 in row 12. Row 10 is still zero during rowTotals and is overwritten by sumRows.
    rowTotals(counts, 1, 11);
    sumRows(counts, 10, 1, 9);
    sumRows(counts, 12, 10, 11);
}

void totalLevels(EquityCounts &counts)
{
    // As in totalCategory, row 7 must be complete before row 9 adds it to row 8. Every total is
    // set rather than added to, so calling this again gives the same result.
    rowTotals(counts, 1, 8);
    sumRows(counts, 7, 1, 6);
    sumRows(counts, 9, 7, 8);
}

void totalTerminations(EquityCounts &counts)
{
    rowTotals(counts, 1, 6);
    sumRows(counts, 7, 1, 6);
}

void total(EquityCounts &counts)
{
    switch (counts.table()) {
    case EquityTable::Categories:
        totalCategory(counts);
        break;
    case EquityTable::Levels:
        totalLevels(counts);
        break;
    case EquityTable::Terminations:
        totalTerminations(counts);
        break;
    }
}

QStringList equityRowLabels(EquityTable table)
{
    // The first label belongs to row 1, so the order has to follow the prefix lists of the count
    // functions, with the total rows in the places where the total functions write them.
    switch (table) {
    case EquityTable::Categories:
        return {QStringLiteral("Legislators, senior officials and managers"),
                QStringLiteral("Professionals"),
                QStringLiteral("Technicians and associate professionals"),
                QStringLiteral("Clerks"),
                QStringLiteral("Service and sales workers"),
                QStringLiteral("Skilled agricultural and fishery workers"),
                QStringLiteral("Craft and related trades workers"),
                QStringLiteral("Plant-, machine operators and assemblers"),
                QStringLiteral("Elementary occupations"),
                QStringLiteral("TOTAL PERMANENT"),
                QStringLiteral("Non - permanent employees"),
                QStringLiteral("GRAND TOTAL")};
    case EquityTable::Levels:
        return {QStringLiteral("Top Management"),
                QStringLiteral("Senior Management"),
                QStringLiteral("Professionally qualified and experienced"),
                QStringLiteral("Skilled technical+academically qualified"),
                QStringLiteral("Semiskilled+discretionary decision making"),
                QStringLiteral("Unskilled and defined decision making"),
                QStringLiteral("TOTAL PERMANENT"),
                QStringLiteral("Non - permanent employees"),
                QStringLiteral("GRAND TOTAL")};
    case EquityTable::Terminations:
        return {QStringLiteral("Resignation"),
                QStringLiteral("Non renewal of contract"),
                QStringLiteral("Dismissal - Operational requirements (retrenchment)"),
                QStringLiteral("Dismissal - misconduct"),
                QStringLiteral("Dismissal - incapacity"),
                QStringLiteral("Other"),
                QStringLiteral("TOTAL")};
    }
    return {};
}

const std::vector<EquityCommand> &equityCommands()
{
    using T = EquityTable;
    // Built once, on the first call, and shared by reference afterwards. After caption and submenu
    // the values are active, disabled, equity, flag, function and table. The entries with a flag
    // ask for Equity but not for Aktief, so they also count employees who are no longer active.
    static const std::vector<EquityCommand> commands = {
        {"Occupational Categories including disabilities", "EEA2", true, false, false, nullptr, nullptr,
         T::Categories},
        {"Occupational Categories with disabilities only", "EEA2", true, true, false, nullptr, nullptr,
         T::Categories},
        {"Occupational Levels including disabilities", "EEA2", true, false, false, nullptr, nullptr,
         T::Levels},
        {"Occupational Levels with disabilities only", "EEA2", true, true, false, nullptr, nullptr,
         T::Levels},
        {"Operational", "", true, false, false, nullptr, "Operational", T::Levels},
        {"Supportive", "", true, false, false, nullptr, "Supportive", T::Levels},
        {"Recruited including disabilities", "Workforce movement", false, false, true, "Recruited", nullptr,
         T::Levels},
        {"Recruited with disabilities only", "Workforce movement", false, true, true, "Recruited", nullptr,
         T::Levels},
        {"Promoted including disabilities", "Workforce movement", false, false, true, "Promoted", nullptr,
         T::Levels},
        {"Promoted with disabilities only", "Workforce movement", false, true, true, "Promoted", nullptr,
         T::Levels},
        {"Terminated including disabilities", "Workforce movement", false, false, true, "Terminated", nullptr,
         T::Levels},
        {"Terminated with disabilities only", "Workforce movement", false, true, true, "Terminated", nullptr,
         T::Levels},
        {"All", "Termination", false, false, true, "Terminated", nullptr, T::Terminations},
        {"Disabilities only", "Termination", false, true, true, "Terminated", nullptr, T::Terminations},
        {"Categories - All", "Skills training", false, false, true, "Trained", nullptr, T::Categories},
        {"Categories - disabilities only", "Skills training", false, true, true, "Trained", nullptr,
         T::Categories},
        {"Levels - All", "Skills training", false, false, true, "Trained", nullptr, T::Levels},
        {"Levels - disabilities only", "Skills training", false, true, true, "Trained", nullptr, T::Levels},
    };
    return commands;
}

namespace {

bool logical(Dataset &d, const char *field)
{
    return d.fieldByName(QString::fromUtf8(field)).asBoolean();
}

QString text(Dataset &d, const char *field)
{
    return d.fieldByName(QString::fromUtf8(field)).asString();
}

bool passes(const EquityCommand &c, Dataset &d)
{
    // The conditions add up: a record must meet each one the command sets, and a false or null
    // member of the command means that condition is not tested.
    if (c.active && text(d, "Aktief") != QStringLiteral("Aktief"))
        return false;
    if (c.disabled && !logical(d, "Disabled"))
        return false;
    if (c.equity && !logical(d, "Equity"))
        return false;
    if (c.flag && !logical(d, c.flag))
        return false;
    if (c.function && text(d, "Function") != QString::fromUtf8(c.function))
        return false;
    return true;
}

// The reason of the employee's last period of employment: the row with the highest Nr.
QString lastReason(Dataset *terminations)
{
    // With no dataset, a closed one or no rows the reason is empty, which matches no prefix, so
    // the employee is not counted under terminations.
    if (!terminations || !terminations->active() || terminations->isEmpty())
        return {};
    QString reason;
    qint64 highest = 0;
    bool any = false;
    for (terminations->first(); !terminations->eof(); terminations->next()) {
        const qint64 nr = terminations->fieldByName(QStringLiteral("Nr")).value().toLongLong();
        // The first row is taken whatever its Nr, so zero or negative numbers work too; after that
        // only a higher Nr replaces it. Rows numbered 3, 7, 5 give the reason of 7, and of two
        // equal numbers the first one met is kept.
        if (!any || nr > highest) {
            any = true;
            highest = nr;
            reason = terminations->fieldByName(QStringLiteral("EquityReason")).asString();
        }
    }
    return reason;
}

} // namespace

void runEquityCommand(const EquityCommand &command, Dataset &employees, Dataset *terminations,
                      EquityCounts &counts)
{
    // counts must have been built for command.table: count() goes by the table in counts, while
    // the reason is read only when the command names Terminations.
    counts.reset();
    for (employees.first(); !employees.eof(); employees.next()) {
        if (!passes(command, employees))
            continue;
        EquityPerson person;
        person.designation = text(employees, "Designation");
        person.gender = text(employees, "Geslag");
        person.category = text(employees, "Category");
        person.level = text(employees, "Level");
        person.permanent = logical(employees, "Permanent");
        // Read while this employee is the current record, because the terminations dataset shows
        // only the rows of that record.
        if (command.table == EquityTable::Terminations)
            person.terminationReason = lastReason(terminations);
        count(counts, person);
    }
    // The walk ends past the last record; this puts the dataset back on a real one.
    if (!employees.isEmpty())
        employees.last();
    total(counts);
}

void declareEquityDatasets(platform::db::MemDataset &cells, platform::db::MemDataset &totals)
{
    const auto text = [](const QString &name) {
        return *platform::db::parseFieldType(name, QStringLiteral("A10"));
    };
    // Fields are declared only while a dataset is closed, so one that is already open keeps the
    // fields it has.
    if (!cells.active()) {
        QList<platform::db::FieldDef> defs;
        // The name is the row followed by the column: "110" is row 1, column 10 and "111" is row
        // 11, column 1. Names stay distinct because columns stop at 10. All 12 rows are declared
        // whatever table is shown later.
        for (int column = 1; column <= 10; ++column)
            for (int row = 1; row <= 12; ++row)
                defs << text(QStringLiteral("%1%2").arg(row).arg(column));
        cells.setFieldDefs(defs);
    }
    if (!totals.active()) {
        QList<platform::db::FieldDef> defs;
        for (int row = 1; row <= 12; ++row)
            defs << text(QStringLiteral("T%1").arg(row));
        totals.setFieldDefs(defs);
    }
}

void fillEquityDatasets(const EquityCounts &counts, platform::db::MemDataset &cells,
                        platform::db::MemDataset &totals)
{
    declareEquityDatasets(cells, totals);
    for (platform::db::MemDataset *d : {&cells, &totals}) {
        if (!d->active())
            d->open();
        // Each dataset is kept to a single record that is edited again on later calls, so repeated
        // reports do not pile up rows.
        if (d->isEmpty())
            d->append();
        else
            d->edit();
    }
    // Only the rows of this table are written: Terminations fills "11" to "710" and T1 to T7.
    // Column 11 goes to the totals dataset, which has one field per row.
    for (int row = 1; row <= counts.rows(); ++row) {
        for (int column = 1; column <= 10; ++column)
            cells.fieldByName(QStringLiteral("%1%2").arg(row).arg(column))
                .setAsString(QString::number(counts.at(row, column)));
        totals.fieldByName(QStringLiteral("T%1").arg(row)).setAsString(QString::number(counts.at(row, 11)));
    }
    cells.post();
    totals.post();
}

} // namespace employees
