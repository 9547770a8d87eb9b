/*
 * Checks which employees a bank run pays and what the walk over the pay sheet collects about them.
 * isPayee() is tried alone first; the other tests let walkPayees() read the pay sheet, with the
 * employee master following it by number, and compare the resulting list. They also pin down the
 * state the walk leaves in the shared data module, such as its filter, its current record and open
 * edits.
 */
#include "BankPayroll.h"

#include "platform/db/Filter.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace payslips::bank;

namespace {

class BankPayees : public bankfixture::BankPayroll
{
protected:
    std::vector<int> numbers(const BankPayeeList &list)
    {
        std::vector<int> n;
        for (const BankPayee &p : list.payees)
            n.push_back(p.nommer);
        return n;
    }
};

} // namespace

TEST_F(BankPayees, OnlyAnExactBankTransferOfAtLeastACentMarkedPaidIsPaid)
{
    // Method and mark are compared exactly, so a different case or a trailing space excludes the
    // employee. The net must reach one cent: 0.01 is paid, 0.009 is not.
    const struct
    {
        const char *method;
        double net;
        const char *betaal;
        bool paid;
    } cases[] = {
        {"Bankoorplasing", 1234.50, "Betaal", true},  {"Bankoorplasing", 0.01, "Betaal", true},
        {"Kontantuitbetaling", 500, "Betaal", false}, {"Bankoorplasing", 800, "Betaal nie", false},
        {"Bankoorplasing", 0.00, "Betaal", false},    {"Bankoorplasing", 0.009, "Betaal", false},
        {"Bankoorplasing", -10, "Betaal", false},     {"bankoorplasing", 100, "Betaal", false},
        {"Bankoorplasing ", 100, "Betaal", false},    {"Bankoorplasing", 100, "betaal", false},
        {"Bankoorplasing", 100, "Betaal ", false},    {"", 100, "Betaal", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + std::to_string(c.net) + " " + c.betaal);
        EXPECT_EQ(isPayee(QString::fromLatin1(c.method), c.net, QString::fromLatin1(c.betaal), BankTransfer),
                  c.paid);
    }
    // The wanted method is an argument, so the same rule serves other kinds of payment.
    EXPECT_TRUE(isPayee(u"eWallet"_s, 5, u"Betaal"_s, u"eWallet"_s));
    EXPECT_FALSE(isPayee(u"Bankoorplasing"_s, 5, u"Betaal"_s, u"eWallet"_s));
}

TEST_F(BankPayees, TheWalkKeepsThePayeesInOrderWithTheirDetailsAndWholeCents)
{
    change(dm->Table16, 4, u"Tarief1"_s, 0.01); // a single cent is paid
    // Starting on employee 3 shows that the walk begins at the first record; otherwise 1 would be
    // missing from the list.
    goTo(3);
    PaySheetRecords r = records();
    const BankPayeeList list = walkPayees(r, BankTransfer);

    EXPECT_EQ(numbers(list), (std::vector<int>{1, 4, 5}));
    // This counts the records of the pay sheet, not just the three payees.
    EXPECT_EQ(list.recordCount, 5);
    EXPECT_EQ(list.totalCents, 123450 + 1 + 1000);
    EXPECT_EQ(current(), 1) << "the pay sheet is left on its first record";

    const BankPayee &muller = list.payees.at(0);
    EXPECT_EQ(muller.naam, u"M\u00dcLLER J"_s);
    EXPECT_DOUBLE_EQ(muller.nKleing, 1234.50);
    EXPECT_EQ(muller.cents, 123450);
    EXPECT_EQ(muller.bankrekeningnr, u"62 1234-5678"_s);
    EXPECT_EQ(muller.taknommer, u"250655"_s);
    EXPECT_EQ(muller.tipeRekening, u"Lopende rekening"_s);
    EXPECT_EQ(muller.bank, u"ABSA"_s);
    EXPECT_EQ(muller.vanVoorletters, u"M\u00dcLLER J"_s);
    EXPECT_EQ(muller.verw20, u"REF-0001"_s);
    EXPECT_EQ(muller.company.bankrek, u"4071234567"_s);
    EXPECT_EQ(muller.company.banktak, u"632005"_s);
    EXPECT_EQ(muller.company.firmaNaam, u"Kleinplaas Boerdery"_s);
    EXPECT_EQ(list.company.bankrek, u"4071234567"_s);

    // Index 2 is employee 5, because 2 and 3 are skipped.
    const BankPayee &smith = list.payees.at(2);
    EXPECT_EQ(smith.bankrekeningnr, u"1234567890"_s);
    EXPECT_EQ(smith.verw20, QString());
}

TEST_F(BankPayees, TheWalkCoversTheWholePaySheetAndPutsTheScreensFilterBack)
{
    // The filter hides all but employee 5, yet who gets paid must not depend on what the screen
    // happens to show.
    dm->Table16.setFilter(platform::db::where(u"Werkspan"_s) == u"Kantoor"_s);
    dm->Table16.setFiltered(true);
    ASSERT_EQ(dm->Table16.recordCount(), 1);

    int started = -1;
    std::vector<int> visited;
    WalkObserver observer;
    observer.started = [&started](int count) { started = count; };
    // A null pointer reports a record that was visited but is not paid. It is noted as 0, a number
    // no employee here has.
    observer.visited = [&visited](const BankPayee *p) { visited.push_back(p ? p->nommer : 0); };
    PaySheetRecords r = records();
    const BankPayeeList list = walkPayees(r, BankTransfer, observer);

    EXPECT_EQ(numbers(list), (std::vector<int>{1, 5}));
    EXPECT_EQ(started, 5);
    EXPECT_EQ(visited, (std::vector<int>{1, 0, 0, 0, 5}));
    EXPECT_TRUE(dm->Table16.filtered());
    EXPECT_EQ(dm->Table16.recordCount(), 1);
    EXPECT_EQ(current(), 5) << "on the first record the filter shows";
}

TEST_F(BankPayees, AnEmployeeWithoutAMasterRecordHasNoBankDetails)
{
    // Without a master record the linked table has no row for number 6. The bank fields must then
    // be empty rather than hold another employee's details, while name and amount still come from
    // the pay sheet.
    addEmployee({6, u"VAN WYK M"_s, u"Bankoorplasing"_s, u"Betaal"_s, 75.25, u"632005"_s, u"5555"_s, u"X"_s,
                 u"Kantoor"_s},
                false);
    openTables();
    PaySheetRecords r = records();
    const BankPayeeList list = walkPayees(r, BankTransfer);

    ASSERT_EQ(numbers(list), (std::vector<int>{1, 5, 6}));
    const BankPayee &vanWyk = list.payees.at(2);
    EXPECT_EQ(vanWyk.naam, u"VAN WYK M"_s);
    EXPECT_EQ(vanWyk.cents, 7525);
    EXPECT_EQ(vanWyk.bankrekeningnr, QString());
    EXPECT_EQ(vanWyk.taknommer, QString());
    EXPECT_EQ(vanWyk.vanVoorletters, QString());
    EXPECT_EQ(vanWyk.verw20, QString());
}

TEST_F(BankPayees, EditsInProgressAreSavedBeforeTheWalk)
{
    dm->Table16.setFiltered(true); // a filter cannot be changed under an edit
    goTo(5);
    dm->Table12.edit();
    dm->Table12.fieldByName(u"Bankrekeningnr"_s).setAsString(u"777"_s);
    dm->Table16.edit();
    // One unit at a rate of 20 gives a net of 20.00, so the list shows 2000 cents only if this
    // edit was posted before the net was read.
    dm->Table16.fieldByName(u"Tarief1"_s).setAsFloat(20);

    PaySheetRecords r = records();
    const BankPayeeList list = walkPayees(r, BankTransfer);
    ASSERT_EQ(numbers(list), (std::vector<int>{1, 5}));
    EXPECT_EQ(list.payees.at(1).bankrekeningnr, u"777"_s);
    EXPECT_EQ(list.payees.at(1).cents, 2000);
    EXPECT_FALSE(dm->Table16.isEditing());
    EXPECT_FALSE(dm->Table12.isEditing());
}
