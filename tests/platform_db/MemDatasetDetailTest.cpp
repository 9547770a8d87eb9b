// An in-memory detail of many records follows its master as one of few records does: after each
// kind of change of its records it shows exactly those whose link fields equal the master's.

#include "platform/db/MemDataset.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

using namespace platform::db;

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

struct DetailCase
{
    const char *name;
    int employees; // 3 accounts each; 400 and more make a detail of over a thousand records
    // A change of the detail's records while the master is on employee 2.
    std::function<void(MemDataset &detail)> change;
    std::vector<int> accountsOf2; // what the detail then shows for employee 2, in its order
    std::vector<int> accountsOf3;
};

void add(MemDataset &d, int employee, int account)
{
    d.append();
    d.fieldByName(text("Nommer")).setAsInteger(employee);
    d.fieldByName(text("Rekening")).setAsInteger(account);
    d.post();
}

const DetailCase kCases[] = {
    {"Few", 4, [](MemDataset &) {}, {1, 2, 3}, {1, 2, 3}},
    {"Many", 400, [](MemDataset &) {}, {1, 2, 3}, {1, 2, 3}},
    {"ManyWithOneAppended", 400, [](MemDataset &d) { add(d, 2, 9); }, {1, 2, 3, 9}, {1, 2, 3}},
    {"ManyWithOneMovedToTheNext",
     400,
     [](MemDataset &d) {
         d.first();
         d.edit();
         d.fieldByName(text("Nommer")).setAsInteger(3);
         d.post();
     },
     {2, 3},
     {1, 1, 2, 3}},
    {"ManyWithOneDeleted",
     400,
     [](MemDataset &d) {
         d.last();
         d.deleteRecord();
     },
     {1, 2},
     {1, 2, 3}},
    {"ManyEmptied", 400, [](MemDataset &d) { d.emptyDataSet(); }, {}, {}},
};

class MemDatasetDetail : public ::testing::TestWithParam<DetailCase>
{
};

TEST_P(MemDatasetDetail, ShowsTheRecordsOfTheMastersRecord)
{
    const DetailCase &c = GetParam();
    MemDataset master, detail;
    master.addField(text("Nommer"), FieldType::Short);
    detail.addField(text("Nommer"), FieldType::Short);
    detail.addField(text("Rekening"), FieldType::Short);
    detail.addIndex({text("numeries"), {text("Nommer"), text("Rekening")}});
    master.open();
    detail.open();
    for (int e = 1; e <= c.employees; ++e) {
        master.append();
        master.fieldByName(text("Nommer")).setAsInteger(e);
        master.post();
        // Stored out of order: the detail's order is its index's.
        for (int a : {3, 1, 2})
            add(detail, e, a);
    }
    detail.setIndexName(text("numeries"));
    detail.setMasterLink(&master, {text("Nommer")}, {text("Nommer")});
    const auto shown = [&] {
        std::vector<int> accounts;
        for (detail.first(); !detail.eof(); detail.next()) {
            EXPECT_EQ(detail.fieldByName(text("Nommer")).asInteger(),
                      master.fieldByName(text("Nommer")).asInteger());
            accounts.push_back(detail.fieldByName(text("Rekening")).asInteger());
        }
        return accounts;
    };
    master.first();
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3}));
    master.next();
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3}));
    c.change(detail);
    EXPECT_EQ(shown(), c.accountsOf2);
    master.next();
    EXPECT_EQ(shown(), c.accountsOf3);
    master.prior();
    EXPECT_EQ(shown(), c.accountsOf2);
    detail.clearMasterLink();
}

INSTANTIATE_TEST_SUITE_P(MemDataset, MemDatasetDetail, ::testing::ValuesIn(kCases),
                         [](const auto &param) { return std::string(param.param.name); });

} // namespace
