/*
 * Lists the tables that hold rows of an employee and helps callers work through them in bounded
 * steps. employeeTableSteps packs the fixed list into steps with the master tables last. Within
 * one table, orderByNumber looks for an order led by the number field; where there is none,
 * rowsUnder collects the primary keys by a filtered scan instead.
 */
#include "employees/logic/EmployeeTables.h"

#include "platform/core/Language.h"
#include "platform/db/Table.h"
#include "platform/db/WideChange.h"

namespace employees {

// Built once, on the first call. The order matters: employeeTableSteps joins only neighbours with
// the same Afrikaans step name, so WAARSKU, AANPRYS and PERSOPM must stay next to each other to be
// kept together.
const std::vector<EmployeeTable> &employeeTables()
{
    static const std::vector<EmployeeTable> tables = [] {
        const auto row = [](const char *table, const char *field, const char *afrikaans,
                            const char *english) {
            return EmployeeTable{QString::fromUtf8(table), QString::fromUtf8(field),
                                 QString::fromUtf8(afrikaans), QString::fromUtf8(english)};
        };
        return std::vector<EmployeeTable>{
            row("BSTAAT.DB", "Nommer", "Betaalstaat", "Paysheet"),
            row("BSTAAT1.DB", "Nommer", "Betaalstaat Geskiedenis", "Paysheet History"),
            row("Ontslag.db", "Nommer", "Ontslag", "Dismissal"),
            row("LEAVE.DB", "KlokNr", "Verlof", "Leave"),
            row("Briewe.DB", "No", "Briewe", "Letters"),
            row("PLIGTE.DB", "KlokNr", "Benutting", "Utilisation"),
            row("KURSUSSE.DB", "KlokNr", "Kursusse", "Courses"),
            row("VORDER.DB", "KlokNr", "Bevorderings", "Promotions"),
            row("SKULD1.DB", "Klok", "Skuldrekeninge", "Accounts"),
            row("SKULD2.DB", "Klok", "Skuldrekeninge", "Accounts"),
            row("WAARSKU.DB", "KlokNr", "Waarskuwings", "Warnings"),
            row("AANPRYS.DB", "KlokNr", "Waarskuwings", "Warnings"),
            row("PERSOPM.DB", "KlokNr", "Waarskuwings", "Warnings"),
            row("PROJEKTE.DB", "Persoon", "Evaluerings", "Evaluations"),
            row("EIENSKAP.DB", "Persoon", "Evaluerings", "Evaluations"),
            row("TRSAKSIE.DB", "Klok", "Betaalgeskiedenis", "History"),
            row("PligVer.DB", "No", "Pligte", "Duties"),
            row("Fingerprints.DB", "No", "Vingerafdrukke", "Fingerprints"),
            row("AANSTEL1.DB", "Kloknr", "Personeellêer", "Personal file"),
            row("AANSTEL.DB", "Nommer", "Personeellêer", "Personal file"),
        };
    }();
    return tables;
}

QString stepName(const EmployeeTable &table)
{
    return platform::core::lang(table.stepEnglish, table.stepAfrikaans);
}

bool isMasterTable(const EmployeeTable &table)
{
    return table.table.compare(QStringLiteral("AANSTEL.DB"), Qt::CaseInsensitive) == 0 ||
           table.table.compare(QStringLiteral("AANSTEL1.DB"), Qt::CaseInsensitive) == 0;
}

std::vector<std::vector<EmployeeTable>> employeeTableSteps()
{
    std::vector<std::vector<EmployeeTable>> groups;
    std::vector<EmployeeTable> master;
    for (const EmployeeTable &t : employeeTables()) {
        // Held back so that the master tables form the last step, wherever they stand in the list.
        if (isMasterTable(t))
            master.push_back(t);
        else if (!groups.empty() && groups.back().front().stepAfrikaans == t.stepAfrikaans)
            groups.back().push_back(t);
        else
            groups.push_back({t});
    }
    std::vector<std::vector<EmployeeTable>> steps;
    for (const auto &group : groups) {
        // A group is not split. With a limit of 9, say, the eight single tables up to VORDER.DB
        // fill a step to 8; SKULD1 and SKULD2 would make it 10, so both open the next step.
        if (steps.empty() || steps.back().size() + group.size() > size_t(platform::db::kMaxStepTables))
            steps.emplace_back();
        steps.back().insert(steps.back().end(), group.begin(), group.end());
    }
    steps.push_back(master);
    return steps;
}

// An empty name means the primary key serves, nothing means no order does. Only the leading field
// counts: for Nommer, a key on Nr and Nommer fails, while an index on Nommer and Nr passes. Of
// several fitting indexes the first is taken.
std::optional<QString> orderByNumber(const platform::db::TableLayout &layout, const QString &numberField)
{
    const auto leads = [&](const QStringList &fields) {
        return !fields.isEmpty() && fields.front().compare(numberField, Qt::CaseInsensitive) == 0;
    };
    if (leads(layout.primaryKey))
        return QString();
    for (const platform::db::IndexDef &index : layout.indexes)
        if (leads(index.fields))
            return index.name;
    return std::nullopt;
}

std::vector<std::pair<int, QVariantList>> rowsUnder(platform::db::Table &t, const QString &field,
                                                    const QList<int> &numbers)
{
    // Each part scans the whole table: parts as large as a statement takes keep the work linear
    // for any payroll a farm holds.
    constexpr qsizetype kPart = 30000;
    const QStringList key = t.layout().primaryKey;
    std::vector<std::pair<int, QVariantList>> rows;
    // 70,000 numbers make parts of 30,000, 30,000 and 10,000; an empty list makes none and returns
    // no rows.
    for (qsizetype from = 0; from < numbers.size(); from += kPart) {
        QVariantList part;
        for (const int n : numbers.mid(from, kPart))
            part << n;
        t.setFilter(platform::db::where(field).in(part));
        t.setFiltered(true);
        for (t.first(); !t.eof(); t.next()) {
            QVariantList values;
            for (const QString &f : key)
                values << t.fieldByName(f).value();
            // Rows come out part by part, not sorted by number; the key values follow the order of
            // the primary key's fields.
            rows.emplace_back(t.fieldByName(field).asInteger(), values);
        }
    }
    t.setFiltered(false);
    return rows;
}

} // namespace employees
