/*
 * Checks the merging of employees who share an ID number, first on real tables and then on the
 * plan alone. The lowest number of a group keeps the data, the rows of the others move to it, and
 * their master records are parked from 10000 up with a note of where the data went. Two employees
 * who both have a pay sheet are not merged but reported as a pair. Only employees in the list that
 * is passed in take part, so a filter on that list limits the merge.
 */
#include "NumberMoveFixture.h"

#include "employees/logic/SameIdConsolidation.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using employees::IdEntry;
using employees::planConsolidation;

class SameIdConsolidationTest : public NumberMoveFixture
{
protected:
    // Consolidates what Table12 shows. The filter for active employees is set before the call
    // because the list decides who is considered.
    employees::ConsolidationResult consolidate(bool activeOnly = false)
    {
        platform::db::Table &list = dm->Table12;
        list.setIndexName(s("Snumeries"));
        list.open();
        if (activeOnly) {
            list.setFilter(platform::db::where(s("Aktief")) == s("Aktief"));
            list.setFiltered(true);
        }
        return employees::consolidateSameId(payroll, list);
    }

    QString master(int number, const char *field)
    {
        return valueOf(s("AANSTEL.DB"), s("Nommer"), number, s(field)).toString();
    }

    double balance(int number, int account)
    {
        platform::db::Table t(payroll, s("SKULD1.DB"));
        t.open();
        // -1 stands for a missing row, so an account that was never moved is not mistaken for one
        // with a balance of zero.
        return t.findKey({number, account}) ? t.fieldByName(s("Balans")).asFloat() : -1;
    }
};

const QString kId = QStringLiteral("8001015009087");

// The plan test at the end is a plain TEST without the fixture, so it needs this as a free
// function.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

TEST_F(SameIdConsolidationTest, DuplicatesJoinTheLowestNumberAndAreParkedFrom10000)
{
    employee(5, s("A"), true, kId);
    // Of the three who share the ID only 5 is given a pay sheet, which is what allows both 8 and
    // 11 to join it. Employee 7 has another ID and serves as the control.
    related(5, true, 1, 100);
    employee(8, s("A"), false, kId);
    related(8, false, 1, 200); // the same account as 5
    employee(11, s("A"), true, kId);
    related(11, false, 2, 300); // an account of its own
    employee(7, s("A"), true, s("7001015009088"));
    related(7);
    const auto result = consolidate();
    EXPECT_TRUE(result.plan.notMerged.empty());

    for (const auto &[parked, old] : {std::pair{10000, 8}, std::pair{10001, 11}}) {
        SCOPED_TRACE(parked);
        EXPECT_EQ(master(parked, "Van & voorletters"), QStringLiteral("PERSOON %1").arg(old));
        // Holds for 8 as well, which was inactive before: a parked record comes out active.
        EXPECT_EQ(master(parked, "Aktief"), s("Aktief"));
        EXPECT_EQ(master(parked, "Krimrekord"), s("Verskuif na 5"));
    }
    // The keeper holds all three employees' rows; one balance row per account, recomputed where
    // both had one (100 + 200 debit, 10 + 10 credit), kept where it came alone.
    const auto seeded = seededRows();
    for (const auto &[table, n] : counts({5, 8, 11, 7})) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(n.at(8) + n.at(11), 0);
        EXPECT_EQ(n.at(7), seeded.at(table));
        // The keeper still has one master row, since the others are parked, and the one pay sheet
        // that existed. SKULD1.DB has a row for each account, 1 and 2; every other table simply
        // adds up three employees' rows.
        if (table == s("AANSTEL.DB") || table == s("BSTAAT.DB"))
            EXPECT_EQ(n.at(5), 1);
        else if (table == s("SKULD1.DB"))
            EXPECT_EQ(n.at(5), 2);
        else
            EXPECT_EQ(n.at(5), 3 * seeded.at(table));
    }
    // Account 1 is 100 + 200 - 10 - 10 = 280. Account 2 came from employee 11 alone and stays 300
    // - 10 = 290.
    EXPECT_DOUBLE_EQ(balance(5, 1), 280.0);
    EXPECT_DOUBLE_EQ(balance(5, 2), 290.0);
    EXPECT_EQ(master(5, "Krimrekord"), s(""));
    EXPECT_EQ(master(7, "Krimrekord"), s(""));
    EXPECT_EQ(
        employees::consolidationMessage(result.plan),
        s("Afgehandel. Verwyder asb alle personeelleggers met nommers vanaf 10000 een vir een of met behulp "
          "van multiverwyder. Dit is die name met dubbel IDs. Sien die krimrekord veld om te sien waarheen "
          "die data verskuif is."));
}

TEST_F(SameIdConsolidationTest, TwoPaySheetsKeepThePairApartAndTheListLimitsWhoIsMerged)
{
    employee(5, s("A"), true, kId);
    related(5, true);
    employee(8, s("A"), true, kId);
    related(8, true);
    employee(9, s("A"), false, kId); // inactive: out of an active-only list
    related(9, false);
    const auto before = counts({5, 8, 9});
    const auto result = consolidate(true);
    // The pair is given as keeper first, then the one kept apart.
    ASSERT_EQ(result.plan.notMerged, (std::vector<std::pair<int, int>>{{5, 8}}));
    EXPECT_TRUE(result.plan.moves.empty());
    EXPECT_EQ(counts({5, 8, 9}), before);
    // Employee 9 has the same ID and no pay sheet, so only the filter keeps it out. Had it been
    // merged, its record would have been parked and set active.
    EXPECT_EQ(master(9, "Aktief"), s("Onaktief"));
    EXPECT_TRUE(employees::consolidationMessage(result.plan)
                    .endsWith(s("verskuif is.\nNie saamgevoeg nie (albei het 'n betaalstaat): 5 en 8")));
}

TEST(SameIdConsolidationPlanTest, GroupingAndParkedNumbers)
{
    // Equal in the first 20 characters and different only after them, so the two count as the same
    // ID.
    const QString long1 = s("12345678901234567890-A"), long2 = s("12345678901234567890-B");
    // Spaces and letter case make IDs different, and empty IDs never match. Groups are handled in
    // order of their keeper: 7 and 12 join 3 and get 10000 and 10001 before 9 joins 6 and gets
    // 10002, although 9 is lower than 12.
    const struct
    {
        const char *name;
        std::vector<IdEntry> list;
        // Numbers already in use. With 10000 among them, parking starts at 10001.
        QSet<int> taken;
        // Who has a pay sheet. In the last case keeper 1 has none, so 2 can bring its own along;
        // after that 1 has one, and 3, which also has one, is reported as the pair 1 and 3.
        QSet<int> paySheets;
        std::vector<std::array<int, 3>> moves; // duplicate, keeper, parked
        std::vector<std::pair<int, int>> apart;
    } cases[] = {
        {"blanks and case count", {{1, s("AB 12")}, {2, s("AB12")}, {3, s("ab12")}}, {}, {}, {}, {}},
        {"empty numbers stay out", {{1, s("")}, {2, s("")}, {3, s("X")}}, {}, {}, {}, {}},
        {"the first 20 characters", {{4, long1}, {2, long2}}, {}, {}, {{4, 2, 10000}}, {}},
        {"lowest keeps, in number order, groups by keeper",
         {{9, s("B")}, {3, s("A")}, {6, s("B")}, {12, s("A")}, {7, s("A")}},
         {},
         {},
         {{7, 3, 10000}, {12, 3, 10001}, {9, 6, 10002}},
         {}},
        {"10000 taken",
         {{1, s("A")}, {2, s("A")}, {3, s("A")}},
         {1, 2, 3, 10000},
         {},
         {{2, 1, 10001}, {3, 1, 10002}},
         {}},
        {"one pay sheet moves, a second stays apart",
         {{1, s("A")}, {2, s("A")}, {3, s("A")}},
         {},
         {2, 3},
         {{2, 1, 10000}},
         {{1, 3}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto plan = planConsolidation(c.list, c.taken, c.paySheets);
        std::vector<std::array<int, 3>> moves;
        for (const auto &m : plan.moves)
            moves.push_back({m.duplicate, m.keeper, m.parkedAt});
        EXPECT_EQ(moves, c.moves);
        EXPECT_EQ(plan.notMerged, c.apart);
    }
}

} // namespace
