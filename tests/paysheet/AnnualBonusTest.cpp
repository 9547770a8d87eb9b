// The annual bonus: quantities of posted periods carried onto a line of the pay sheet.

#include "PaySheetFixture.h"

#include "paysheet/forms/BonusBerekening.h"
#include "paysheet/logic/AnnualBonus.h"

#include "platform/core/RegionalSettings.h"
#include "platform/db/Table.h"
#include "platform/ui/testing/LayoutCheck.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using paysheet::BonusChoice;

// Runs computeAnnualBonus on a small payroll and compares one line of the pay sheet for all five
// employees at once. SetUp fills the tables, everyone() gives a choice that a test alters where it
// needs to, and line() turns the stored quantities and tariffs into one string. A wrong write to
// an employee outside the choice therefore fails the same comparison as a wrong total.
class AnnualBonus : public PaySheetTest
{
protected:
    // Five employees, each with quantity 30 at tariff 10 on line 1 of this period and 7 at 3 on
    // line 4; Eva is not paid. Posted quantities of account 1 in periods 1 to 4 (and one of
    // account 2).
    void SetUp() override
    {
        PaySheetTest::SetUp();
        // The groups are compared as text. In the range B to D, C2 and C fall inside, D1 sorts
        // after D, and lower case b sorts after the capitals, so Dora needs a range that runs up
        // to a lower case letter.
        const std::tuple<int, const char *, const char *> people[] = {
            {1, "Anna", "C2"}, {2, "Ben", "C"}, {3, "Carl", "D1"}, {4, "Dora", "b"}, {5, "Eva", "C"}};
        for (const auto &[nommer, name, group] : people) {
            Values v{{QStringLiteral("Werkspan"), QString::fromUtf8(group)},
                     {QStringLiteral("Hoev1"), 30.0},
                     {QStringLiteral("Tarief1"), 10.0},
                     {QStringLiteral("Hoev4"), 7.0},
                     {QStringLiteral("Tarief4"), 3.0}};
            // Eva's group C lies inside B to D and she has a posted quantity of 5, so when the
            // choice takes in all employees only this field keeps her line at 7/3.
            if (nommer == 5)
                v << std::pair{QStringLiteral("Betaal"), QVariant(QStringLiteral("Betaal nie"))};
            addEmployee(nommer, QString::fromUtf8(name), v);
        }
        // Each row is period, employee, account, quantity. Anna's 21 + 22 + 20 in periods 1 to 3
        // give 63; counting period 4 as well would give 113, and counting account 2 would give
        // 162.
        const std::tuple<int, int, int, double> posted[] = {{1, 1, 1, 21}, {2, 1, 1, 22}, {3, 1, 1, 20},
                                                            {4, 1, 1, 50}, {2, 1, 2, 99}, {2, 3, 1, 8},
                                                            {2, 4, 1, 6},  {2, 5, 1, 5}};
        for (const auto &[periode, klok, rekening, hoev] : posted)
            addRow(QStringLiteral("TRSAKSIE.DB"), {{QStringLiteral("Periode"), periode},
                                                   {QStringLiteral("Klok"), klok},
                                                   {QStringLiteral("Rekening"), rekening},
                                                   {QStringLiteral("Hoev"), hoev}});
        openTables();
    }
    static BonusChoice everyone()
    {
        // The values are matched by position, and as they are all text, two swapped entries would
        // still compile. In the numbered items only the number before the dash counts, so the text
        // after it can be as short as x.
        return {QStringLiteral("1 - Anna"),
                QStringLiteral("5 - Eva"),
                QStringLiteral("B"),
                QStringLiteral("D"),
                QStringLiteral("1 - 01/01 tot 31/01"),
                QStringLiteral("3 - x"),
                QStringLiteral("1 - Basies"),
                QStringLiteral("4 - Bonus"),
                QStringLiteral("15.00")};
    }
    // Lines 1 and 4 back as they were set up.
    void restoreLines()
    {
        // This is a separate table object, so resetting the rows does not depend on the filter or
        // current record of dm->Table16.
        platform::db::Table t(payroll, QStringLiteral("BSTAAT.DB"));
        t.open();
        for (t.first(); !t.eof(); t.next()) {
            t.edit();
            t.fieldByName(QStringLiteral("Hoev1")).setAsFloat(30);
            t.fieldByName(QStringLiteral("Tarief1")).setAsFloat(10);
            t.fieldByName(QStringLiteral("Hoev4")).setAsFloat(7);
            t.fieldByName(QStringLiteral("Tarief4")).setAsFloat(3);
            t.post();
        }
        // The rows were changed outside Table16; without the refresh the next calculation could
        // start from values it had read earlier.
        dm->Table16.refresh();
    }
    // "quantity/tariff" of the line per employee, as stored; an empty tariff as "-".
    std::string line(int target) const
    {
        QStringList out;
        // The position in the result is the employee number: in "63/15 0/15 7/3 7/3 7/3" the
        // second entry is Ben's.
        for (int nommer = 1; nommer <= 5; ++nommer) {
            const QVariant tarief = paySheetField(nommer, QStringLiteral("Tarief%1").arg(target));
            out << QStringLiteral("%1/%2")
                       .arg(paySheetField(nommer, QStringLiteral("Hoev%1").arg(target)).toDouble())
                       .arg(tarief.isNull() ? QStringLiteral("-") : QString::number(tarief.toDouble()));
        }
        return out.join(QLatin1Char(' ')).toStdString();
    }
};

TEST_F(AnnualBonus, ItemsReadBackAsTheirNumber)
{
    // Dates and double names bring dashes of their own, so the number has to end at the first one.
    const std::pair<const char *, int> cases[] = {
        {"12 - X", 12}, {"1234 - Y", 1234}, {"3 - 2024-03-01 tot 2024-03-31", 3}, {"7 - Anne-Marie", 7}};
    for (const auto &[item, number] : cases)
        EXPECT_EQ(paysheet::itemNumber(QString::fromUtf8(item)), number) << item;
    // An empty item, one without a dash and one with a letter in place of the number must each
    // raise BonusError instead of passing as 0.
    for (const char *bad : {"", "Anna", "x - Y"})
        EXPECT_THROW(paysheet::itemNumber(QString::fromUtf8(bad)), paysheet::BonusError) << bad;
}

TEST_F(AnnualBonus, TotalsOfTheSourceAccountGoOntoTheTargetLine)
{
    struct Case
    {
        const char *what;
        std::function<void(BonusChoice &)> change;
        int target;
        const char *expected;
    };
    const Case cases[] = {
        // Ben has no transactions: 0 over his earlier 7; C2 is inside B to D, D1 and b are not;
        // Eva is not paid; period 4 and account 2 do not count.
        {"B to D", [](BonusChoice &) {}, 4, "63/15 0/15 7/3 7/3 7/3"},
        {"first period after the last",
         [](BonusChoice &c) {
             // A reversed range matches no period, yet the selected employees are still written:
             // the 7 of Anna and Ben becomes 0 and they get tariff 15. The bounds are neither
             // swapped nor refused.
             c.firstPeriod = QStringLiteral("3 - x");
             c.lastPeriod = QStringLiteral("2 - x");
         },
         4, "0/15 0/15 7/3 7/3 7/3"},
        // This period's 30 on line 1 is replaced, not added to.
        {"source is the target", [](BonusChoice &c) { c.targetLine = QStringLiteral("1 - Basies"); }, 1,
         "63/15 0/15 30/10 30/10 30/10"},
        {"one employee", [](BonusChoice &c) { c.firstEmployee = c.lastEmployee = QStringLiteral("2 - Ben"); },
         4, "7/3 0/15 7/3 7/3 7/3"},
        {"every group, empty tariff",
         [](BonusChoice &c) {
             // A to c takes in all the groups, so Carl's 8 and Dora's 6 now count, while unpaid
             // Eva stays at 7/3. The cleared tariff is stored as empty and not as 0, hence the
             // dash.
             c.firstGroup = QStringLiteral("A");
             c.lastGroup = QStringLiteral("c");
             c.tariff.clear();
         },
         4, "63/- 0/- 8/- 6/- 7/3"},
        {"period 2 alone", [](BonusChoice &c) { c.firstPeriod = c.lastPeriod = QStringLiteral("2 - x"); }, 4,
         "22/15 0/15 7/3 7/3 7/3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites quantities and tariffs. Without this reset, the 7/3 of an employee
        // who is left out would be lost to an earlier case.
        restoreLines();
        BonusChoice choice = everyone();
        c.change(choice);
        paysheet::computeAnnualBonus(*dm, choice);
        EXPECT_EQ(line(c.target), c.expected);
    }
}

TEST_F(AnnualBonus, TheAmountFollowsFromTheRecordRules)
{
    // The test never writes Bedr4 itself: the calculation must leave 63 x 15 = 945 there along
    // with the quantity and the tariff.
    paysheet::computeAnnualBonus(*dm, everyone());
    // The amount is read from the current record, so the test stops here if Table16 cannot be
    // moved to Anna.
    ASSERT_TRUE(dm->Table16.locate({QStringLiteral("Nommer")}, {1}));
    EXPECT_DOUBLE_EQ(dm->Table16.fieldByName(QStringLiteral("Bedr4")).asFloat(), 945.0);
}

TEST_F(AnnualBonus, ABadNumberChangesNothing)
{
    // Each case spoils one field of an otherwise good choice. The message quotes the text that
    // would not convert, so a cleared item is reported as ''.
    const std::pair<std::function<void(BonusChoice &)>, const char *> cases[] = {
        {[](BonusChoice &c) { c.tariff = QStringLiteral("abc"); },
         "'abc' is not a valid floating point value"},
        {[](BonusChoice &c) { c.lastEmployee.clear(); }, "'' is not a valid integer value"},
        {[](BonusChoice &c) { c.firstPeriod.clear(); }, "'' is not a valid integer value"},
    };
    for (const auto &[change, message] : cases) {
        BonusChoice choice = everyone();
        change(choice);
        try {
            paysheet::computeAnnualBonus(*dm, choice);
            // Reached only if nothing was thrown; without it a call that accepts the bad value
            // would skip the message check unnoticed.
            ADD_FAILURE() << "no error: " << message;
        } catch (const paysheet::BonusError &e) {
            EXPECT_STREQ(e.what(), message);
        }
        // The choice has to be converted before the first record is written, or an error found
        // later would leave some employees changed.
        EXPECT_EQ(line(4), "7/3 7/3 7/3 7/3 7/3") << message;
        // Browse shows that the error left no record open for editing.
        EXPECT_EQ(dm->Table16.state(), platform::db::DatasetState::Browse);
    }
}

TEST_F(AnnualBonus, TheShownOrderAndFilterOfThePaySheetAreUsed)
{
    // Filtered to Anna alone: Ben, though in every range, is left as he was.
    dm->Table16.setFilter(platform::db::where(QStringLiteral("Nommer")) == 1);
    // The calculation goes through the records Table16 currently shows, so the filter is set on
    // that very table, and it takes effect only once it is switched on.
    dm->Table16.setFiltered(true);
    paysheet::computeAnnualBonus(*dm, everyone());
    EXPECT_EQ(line(4), "63/15 7/3 7/3 7/3 7/3");
}

// Drives the same calculation through its window. Beyond the tables of AnnualBonus it needs
// periods and work groups for the lists, and fixed regional settings, because the dates shown and
// the tariff typed depend on them.
class AnnualBonusForm : public AnnualBonus
{
protected:
    void SetUp() override
    {
        AnnualBonus::SetUp();
        // The settings are shared by the whole process, so the present ones must be read before
        // setCurrent replaces them.
        saved_ = platform::core::RegionalSettings::current();
        platform::core::RegionalSettings settings;
        settings.shortDateFormat = QStringLiteral("dd/MM/yyyy");
        // With a decimal comma, the window has to turn a typed 15,5 into 15.5.
        settings.decimalSeparator = QLatin1Char(',');
        platform::core::RegionalSettings::setCurrent(settings);
        addRow(QStringLiteral("PERIODES.DB"), {{QStringLiteral("Periodenr"), 2},
                                               {QStringLiteral("Begindatum"), QDate(2024, 4, 1)},
                                               {QStringLiteral("Einddatum"), QDate(2024, 4, 30)}});
        // B and D must be in the lists because a test selects them by their text.
        for (const char *group : {"C2", "B", "D"})
            addRow(QStringLiteral("WSPAN.DB"), {{QStringLiteral("Werkspan"), QString::fromUtf8(group)}});
    }
    void TearDown() override
    {
        // Puts the shared settings back so that later tests do not inherit the decimal comma.
        platform::core::RegionalSettings::setCurrent(saved_);
        AnnualBonus::TearDown();
    }
    static QStringList items(const QComboBox *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i);
        return out;
    }
    static std::string joined(const QStringList &l) { return l.join(QLatin1Char('|')).toStdString(); }
    platform::core::RegionalSettings saved_;
};

TEST_F(AnnualBonusForm, ListsOfferThePeriodsEmployeesGroupsAndEarningLines)
{
    TBonusBerekeningForm form;
    EXPECT_EQ(form.windowTitle().toStdString(), "Bonus Berekening");
    EXPECT_EQ(joined(items(form.BeginPeriode)),
              "1 - 01/03/2024 tot 31/03/2024|2 - 01/04/2024 tot 30/04/2024");
    // Both period lists open on the first period, whereas the employee and group lists open on the
    // full range, first to last.
    EXPECT_EQ(form.BeginPeriode->currentIndex(), 0);
    EXPECT_EQ(form.EindPeriode->currentIndex(), 0);
    EXPECT_EQ(joined(items(form.EindWerknemer)), "1 - Anna|2 - Ben|3 - Carl|4 - Dora|5 - Eva");
    EXPECT_EQ(form.BeginWerknemer->currentText().toStdString(), "1 - Anna");
    EXPECT_EQ(form.EindWerknemer->currentText().toStdString(), "5 - Eva");
    const QStringList groups = items(form.BeginWerkspan);
    EXPECT_EQ(form.BeginWerkspan->currentText(), groups.value(0));
    EXPECT_EQ(form.EindWerkspan->currentText(), groups.value(groups.size() - 1));
    EXPECT_TRUE(groups.contains(QStringLiteral("C2")));
    const QStringList lines = items(form.VanRekening);
    ASSERT_EQ(lines.size(), 10);
    EXPECT_TRUE(lines.value(0).startsWith(QStringLiteral("1 - ")));
    EXPECT_TRUE(lines.value(9).startsWith(QStringLiteral("10 - ")));
    EXPECT_EQ(items(form.NaRekening), lines);
    EXPECT_EQ(form.NaRekening->currentIndex(), 0);
    EXPECT_TRUE(form.Tarief->text().isEmpty());
    form.show();
    EXPECT_EQ(platform::ui::checkLayout(form).lines(), QStringList());
}

TEST_F(AnnualBonusForm, BerekenWritesTheLinesAndTheWindowStaysOpen)
{
    // The third period has to exist before the form is built, so that index 2 is in its list and
    // the range reaches period 3.
    addRow(QStringLiteral("PERIODES.DB"), {{QStringLiteral("Periodenr"), 3},
                                           {QStringLiteral("Begindatum"), QDate(2024, 5, 1)},
                                           {QStringLiteral("Einddatum"), QDate(2024, 5, 31)}});
    TBonusBerekeningForm form;
    form.EindPeriode->setCurrentIndex(2);
    form.BeginWerkspan->setCurrentText(QStringLiteral("B"));
    form.EindWerkspan->setCurrentText(QStringLiteral("D"));
    form.NaRekening->setCurrentIndex(3);
    form.Tarief->setText(QStringLiteral("15,5"));
    form.show();
    form.Bereken->click();
    EXPECT_EQ(ui.lines().join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(line(4), "63/15.5 0/15.5 7/3 7/3 7/3");
    EXPECT_TRUE(form.isVisible());

    form.Tarief->setText(QStringLiteral("abc"));
    form.Bereken->click();
    EXPECT_EQ(ui.lines().join(QLatin1Char('\n')).toStdString(),
              "error: 'abc' is not a valid floating point value");
    EXPECT_EQ(line(4), "63/15.5 0/15.5 7/3 7/3 7/3");
    form.Voltooi->click();
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
}
