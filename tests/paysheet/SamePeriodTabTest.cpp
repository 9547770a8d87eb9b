// The tab "Two or more updates to the same period": the company's current period set back to a
// period of the list, with that period's dates.

#include "PaySheetFixture.h"

#include "data/logic/Unitdata.h"

#include "platform/db/Table.h"
#include "platform/ui/DataControls.h"

#include <QCoreApplication>

namespace {

// Each test starts with seven known periods and a company standing on period 7 with dates that
// belong to none of them. An assertion on the dates therefore tells whether the tab wrote them or
// left them alone.
class SamePeriodTab : public PaySheetTest
{
protected:
    void SetUp() override
    {
        PaySheetTest::SetUp();
        platform::db::Table t(payroll, QStringLiteral("PERIODES.DB"));
        t.open();
        // The walk restarts at the first record on each round because the deletion has just
        // removed the current one; the loop ends when the table is empty.
        while (!t.isEmpty()) {
            t.first();
            t.deleteRecord();
        }
        // Period p begins in month 2 + p: period 5 runs from 1 to 28 July and period 7 from 1 to
        // 28 September.
        for (int p = 1; p <= 7; ++p)
            addRow(QStringLiteral("PERIODES.DB"), {{QStringLiteral("Periodenr"), p},
                                                   {QStringLiteral("Begindatum"), QDate(2024, 2 + p, 1)},
                                                   {QStringLiteral("Einddatum"), QDate(2024, 2 + p, 28)},
                                                   {QStringLiteral("Opdateer"), QStringLiteral("JA")}});
        setCompany({{QStringLiteral("Periode"), 7},
                    {QStringLiteral("BPerDatum"), QDate(2020, 1, 1)},
                    {QStringLiteral("EPerDatum"), QDate(2020, 1, 2)}});
    }
    // Reads through a table of its own, opened on each call, so the answer comes from the stored
    // record and not from a buffer of the screen under test.
    QVariant company(const char *field) const
    {
        platform::db::Table t(payroll, QStringLiteral("FIRMA.DB"));
        t.open();
        t.first();
        return t.fieldByName(QString::fromLatin1(field)).value();
    }
    // The drop-down closing, after a choice of period when one is given, as the list does it:
    // the close first, the choice written after it.
    static void closeList(TFormbstaat &form, std::optional<int> period)
    {
        platform::ui::DbLookupComboBox &list = *form.DBLookupComboBox7;
        list.hidePopup();
        if (period)
            for (int i = 0; i < list.count(); ++i)
                if (list.itemData(i).toInt() == *period) {
                    list.setCurrentIndex(i);
                    // Setting the index from code does not make Qt emit activated, which it keeps
                    // for a user's choice, so the signal is sent by hand.
                    emit list.activated(i);
                }
        // Lets work that the close or the choice has queued run before the caller looks at the
        // company.
        QCoreApplication::processEvents();
    }
};

TEST_F(SamePeriodTab, ChoosingAnEarlierPeriodMakesItTheCompanysWithItsDates)
{
    auto form = create();
    ASSERT_TRUE(Formdata->Table6.findKey({7}));
    // The list's record still stands on 7 when the popup closes; only the choice that follows
    // names 5.
    closeList(*form, 5);
    EXPECT_EQ(company("Periode").toInt(), 5);
    EXPECT_EQ(company("BPerDatum").toDate(), QDate(2024, 7, 1));
    EXPECT_EQ(company("EPerDatum").toDate(), QDate(2024, 7, 28));
    EXPECT_EQ(ui.lines(), QStringList{});
}

TEST_F(SamePeriodTab, ClosedWithoutAChoiceTheDatesFollowOnlyTheCompanysOwnPeriod)
{
    auto form = create();
    ASSERT_TRUE(Formdata->Table6.findKey({7}));
    // The list's record and the company's period are both 7, so the 2020 dates give way to those
    // of September without a message.
    closeList(*form, std::nullopt);
    EXPECT_EQ(company("BPerDatum").toDate(), QDate(2024, 9, 1));
    EXPECT_EQ(company("EPerDatum").toDate(), QDate(2024, 9, 28));
    EXPECT_EQ(ui.lines(), QStringList{});

    setCompany(
        {{QStringLiteral("BPerDatum"), QDate(2020, 1, 1)}, {QStringLiteral("EPerDatum"), QDate(2020, 1, 2)}});
    // The screen stays open across the reset, so the module's table is read again before the
    // second close.
    Formdata->Tablemagt.refresh();
    ASSERT_TRUE(Formdata->Table6.findKey({3}));
    // The list now stands on period 3 while the company is on 7. The mismatch brings the message,
    // and neither the period nor the dates change.
    closeList(*form, std::nullopt);
    EXPECT_EQ(ui.lines(), QStringList{QStringLiteral("message: Fout met die datums?")});
    EXPECT_EQ(company("Periode").toInt(), 7);
    EXPECT_EQ(company("BPerDatum").toDate(), QDate(2020, 1, 1));
    EXPECT_EQ(company("EPerDatum").toDate(), QDate(2020, 1, 2));
}

} // namespace
