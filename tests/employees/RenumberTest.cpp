/*
 * Checks the planning of a full renumbering on plain lists, without a database. planRenumberAll()
 * takes the employees and the ordered work groups and returns either a refusal or two phases, from
 * old to working numbers and from working to final ones. finalNumbers() joins the two phases so
 * that a test can compare old numbers directly with final ones.
 */
#include "employees/logic/NumberMoves.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using employees::NumberPlan;
using employees::planRenumberAll;
using employees::RenumberEntry;
using employees::RenumberRefusal;

// Applies both phases to the starting numbers: old -> final.
std::map<int, int> finalNumbers(const employees::RenumberAllPlan &plan)
{
    // Phase one turned round, from working number to old number, because phase two knows an
    // employee only by the working number.
    std::map<int, int> working;
    for (const auto &[old, mid] : plan.toWorking)
        working[mid] = old;
    std::map<int, int> result;
    // With 3 to 25001 and 25001 to 1 this gives 3 to 1. at() throws if phase two names a working
    // number that phase one never gave out.
    for (const auto &[mid, last] : plan.toFinal)
        result[working.at(mid)] = last;
    return result;
}

// The list comes in number order, but the groups decide first: both of group A are numbered before
// employee 1 of group B. Inactive employee 9 takes no place in that count and starts the range
// from 5001.
TEST(RenumberTest, GroupsInKeyOrderActiveFromOneOthersFrom5001)
{
    const std::vector<RenumberEntry> list = {{1, QStringLiteral("B"), true},
                                             {3, QStringLiteral("A"), true},
                                             {7, QStringLiteral("A"), true},
                                             {9, QStringLiteral("B"), false}};
    const auto plan = planRenumberAll(list, {QStringLiteral("A"), QStringLiteral("B")});
    ASSERT_EQ(plan.refusal, RenumberRefusal::None);
    EXPECT_EQ(plan.toWorking, (NumberPlan{{3, 25001}, {7, 25002}, {1, 25003}, {9, 30001}}));
    EXPECT_EQ(finalNumbers(plan), (std::map<int, int>{{3, 1}, {7, 2}, {1, 3}, {9, 5001}}));
    // No working number is anyone's starting or final number, so the two phases never collide.
    for (const auto &[old, mid] : plan.toWorking)
        EXPECT_GT(mid, 25000);
}

TEST(RenumberTest, AGroupWithAQuoteWorks)
{
    const auto plan = planRenumberAll({{4, QStringLiteral("O'Brien"), true}}, {QStringLiteral("O'Brien")});
    ASSERT_EQ(plan.refusal, RenumberRefusal::None);
    EXPECT_EQ(finalNumbers(plan), (std::map<int, int>{{4, 1}}));
}

// Builds employees 1 to count in group A, the first `inactive` of them inactive, then gives the
// last one the number `highest`. So (4999, 24999, 2000) yields 1 to 4998 and 24999. The count must
// be at least 1, because back() needs an element.
std::vector<RenumberEntry> payroll(int count, int highest, int inactive)
{
    std::vector<RenumberEntry> list;
    for (int i = 0; i < count; ++i)
        list.push_back({i + 1, QStringLiteral("A"), i >= inactive});
    list.back().number = highest;
    return list;
}

TEST(RenumberTest, LimitsAndWorkGroups)
{
    const QStringList groups = {QStringLiteral("A"), QStringLiteral("B")};
    // Changes the second employee of its own copy, so the list needs two or more entries.
    auto withGroup = [](std::vector<RenumberEntry> list, const QString &group) {
        list[1].workGroup = group;
        return list;
    };
    // Each limit is tested on both sides: 4999 employees pass and 5000 do not, 24999 passes and
    // 25000 does not, 2000 inactive pass and 2001 do not. Counting on from 25001, 4999 working
    // numbers end at 29999, just short of the inactive range at 30001.
    const struct
    {
        const char *name;
        std::vector<RenumberEntry> list;
        RenumberRefusal expected;
    } cases[] = {
        {"4999 employees, highest 24999, 2000 inactive", payroll(4999, 24999, 2000), RenumberRefusal::None},
        {"5000 employees", payroll(5000, 5000, 0), RenumberRefusal::TooManyEmployees},
        {"a number 25000", payroll(10, 25000, 0), RenumberRefusal::TooManyEmployees},
        {"2001 inactive", payroll(3000, 3000, 2001), RenumberRefusal::TooManyEmployees},
        {"an empty work group", withGroup(payroll(10, 10, 0), QString()), RenumberRefusal::MissingWorkGroup},
        {"a work group not in the table", withGroup(payroll(10, 10, 0), QStringLiteral("C")),
         RenumberRefusal::MissingWorkGroup},
    };
    for (const auto &c : cases) {
        const auto plan = planRenumberAll(c.list, groups);
        EXPECT_EQ(plan.refusal, c.expected) << c.name;
        // A refused plan must have no moves at all, so there is nothing a caller could apply by
        // mistake. An accepted one has a final number for each employee.
        if (c.expected != RenumberRefusal::None)
            EXPECT_TRUE(plan.toWorking.empty() && plan.toFinal.empty()) << c.name;
        else
            EXPECT_EQ(plan.toFinal.size(), c.list.size()) << c.name;
    }
}

} // namespace
