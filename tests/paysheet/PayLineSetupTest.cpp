/*
 * Drives the setup screen of a single pay line, opened by a double click on its description in the
 * pay sheet, against a small payroll folder. A test prepares accounts and rows, registers a
 * handler that acts on the screen while it is open, and checks the result afterwards. Saving
 * stores the line in its account in REKENING.DB and copies it into the BSTAAT.DB rows that have no
 * setup of their own; cancelling copies nothing. The helpers read through table objects of their
 * own, so a check sees what was posted and not an edit pending in the shared tables.
 */
#include "PaySheetFixture.h"

#include "data/logic/SharedState.h"
#include "paysheet/forms/CodeColumns.h"
#include "paysheet/forms/RekOpstel.h"

#include "platform/db/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

// Adds code 3601 to the code table, where the look-up tests find it, and resets the shared
// pay-line state after a test so that its flags do not reach the next one.
class PayLineSetupTest : public PaySheetTest
{
protected:
    void SetUp() override
    {
        PaySheetTest::SetUp();
        addRow(QStringLiteral("KODES.DB"),
               {{QStringLiteral("Grp"), 91},
                {QStringLiteral("Kode"), QStringLiteral("3601")},
                {QStringLiteral("Beskrywing"), QStringLiteral("Income received")}});
    }

    void TearDown() override
    {
        data::paySheetState.reset();
        PaySheetTest::TearDown();
    }

    // Fields of account no of REKENING in the payroll folder.
    void setAccount(int no, const Values &values)
    {
        platform::db::Table rekening(payroll, QStringLiteral("REKENING.DB"));
        rekening.open();
        // A failed ASSERT ends this helper alone; the test itself goes on with the account
        // unchanged.
        ASSERT_TRUE(rekening.findKey({no})) << no;
        rekening.edit();
        for (const auto &[field, value] : values)
            rekening.fieldByName(field).setValue(value);
        rekening.post();
    }

    QVariant account(int no, const QString &field) const
    {
        platform::db::Table rekening(payroll, QStringLiteral("REKENING.DB"));
        rekening.open();
        // A missing account gives a marker text, so a text check does not mistake it for an empty
        // field.
        if (!rekening.findKey({no}))
            return QStringLiteral("<no account>");
        return rekening.fieldByName(field).value();
    }

    QVariant company(const QString &field) const
    {
        platform::db::Table firma(payroll, QStringLiteral("FIRMA.DB"));
        firma.open();
        // The first record of FIRMA.DB is taken as the company.
        firma.first();
        return firma.fieldByName(field).value();
    }

    // The pay sheet shown, the setup of the line opened from it with during acting on it.
    void openSetup(int line, const std::function<void(TFRekOpstel &)> &during,
                   const std::function<void(TFormbstaat &)> &before = {},
                   const std::function<void(TFormbstaat &)> &after = {})
    {
        // Registered before run(), because the screen opens inside DescriptionDblClick and the
        // handler acts on it there. That call returns once the setup is closed, so before sees the
        // pay sheet ahead of it and after sees the result. The cast relies on the form name
        // matching the class.
        ui.onForm(QStringLiteral("TFRekOpstel"),
                  [&](QDialog &dialog) { during(static_cast<TFRekOpstel &>(dialog)); });
        run([&](TFormbstaat &form) {
            if (before)
                before(form);
            form.DescriptionDblClick(line);
            if (after)
                after(form);
        });
    }

    // Every field of a pay-sheet row as stored.
    std::vector<QVariant> row(int nommer) const
    {
        platform::db::Table sheet(payroll, QStringLiteral("BSTAAT.DB"));
        // The Numeries index is set for the search by employee number. Values come back in field
        // order, so two copies of a row can be compared as a whole.
        sheet.setIndexName(QStringLiteral("Numeries"));
        sheet.open();
        EXPECT_TRUE(sheet.findKey({nommer}));
        std::vector<QVariant> values;
        for (int i = 0; i < sheet.fieldCount(); ++i)
            values.push_back(sheet.field(i).value());
        return values;
    }
};

} // namespace

using PayLineSetup = PayLineSetupTest;

TEST_F(PayLineSetup, EachLineShowsItsOwnControlsAndReservedUse)
{
    addEmployee(1, QStringLiteral("Een"));
    struct Case
    {
        int line;
        bool unit, unitLabel, wvf, uifBounds, formula, formulaBounds, overtime1, overtime2, fixedBel,
            fixedKode;
        const char *note;
    };
    const Case cases[] = {
        {1, true, true, true, false, true, false, false, false, false, false, "Reserveer vir Basiese Loon"},
        {2, true, true, true, false, true, false, true, false, false, false, "Reserveer vir Normale Oortyd"},
        {3, true, true, true, false, true, false, false, true, false, false, "Reserveer vir Sondag Oortyd"},
        {4, true, true, true, false, true, false, false, false, false, false, "Reserveer vir Bonus"},
        {10, true, true, true, false, true, false, false, false, false, false, ""},
        {11, false, false, false, false, false, false, false, false, true, true,
         "Reserveer vir Belasting, tensy almal ongeregistreer"},
        {12, false, false, false, true, false, false, false, false, true, false,
         "Reserveer vir WVF, tensy almal ongeregistreer"},
        {13, true, false, false, false, false, true, false, false, false, false, ""},
        {14, false, false, false, false, false, true, false, false, false, false, ""},
        {19, false, false, false, false, false, true, false, false, false, false,
         "Gereserveer om Bonus te spaar indien gebruik"},
        {20, false, false, false, false, false, true, false, false, false, false, ""},
    };
    // One pay sheet, from which each line's setup is opened in turn.
    run([&](TFormbstaat &paySheet) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.line);
            // The checks sit in the handler, so without this flag a setup that did not open would
            // pass.
            bool seen = false;
            // Registered again for each line because the handler compares with the current c.
            ui.onForm(QStringLiteral("TFRekOpstel"), [&](QDialog &dialog) {
                auto &form = static_cast<TFRekOpstel &>(dialog);
                seen = true;
                EXPECT_EQ(form.windowTitle(), QStringLiteral("REKENING OPSTELLING"));
                EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
                EXPECT_EQ(form.NoEdit->text(), QString::number(c.line));
                EXPECT_TRUE(form.NoEdit->isReadOnly());
                EXPECT_TRUE(form.SoortEdit->isReadOnly());
                EXPECT_EQ(form.EenhEdit->isVisible(), c.unit);
                EXPECT_EQ(form.EenhLabel->isVisible(), c.unitLabel);
                EXPECT_EQ(form.WvfEdit->isVisible(), c.wvf);
                EXPECT_EQ(form.UifVloerEdit->isVisible(), c.uifBounds);
                EXPECT_EQ(form.UifPlafonEdit->isVisible(), c.uifBounds);
                EXPECT_EQ(form.UifGroup->isVisible(), c.wvf || c.uifBounds);
                // Seven boxes stand for accounts 13 to 19: i = 0 is labelled Rek13 and i = 6 is
                // Rek19. The texts are checked on the other lines too, where the boxes are hidden.
                for (size_t i = 0; i < 7; ++i) {
                    EXPECT_EQ(form.FormulaEdits[i]->isVisible(), c.formula) << i;
                    EXPECT_EQ(form.FormulaLabels[i]->text(), QStringLiteral("Rek%1").arg(13 + i));
                }
                EXPECT_EQ(form.VloerEdit->isVisible(), c.formulaBounds);
                EXPECT_EQ(form.PlafonLabel->isVisible(), c.formulaBounds);
                EXPECT_EQ(form.FormulaGroup->isVisible(), c.formula || c.formulaBounds);
                EXPECT_EQ(form.Oortyd1Edit->isVisible(), c.overtime1);
                EXPECT_EQ(form.Oortyd2Edit->isVisible(), c.overtime2);
                EXPECT_EQ(form.BelEdit->isReadOnly(), c.fixedBel);
                EXPECT_EQ(form.KodeEdit->isReadOnly(), c.fixedKode);
                EXPECT_FALSE(form.IndikatorEdit->isVisible());
                for (QWidget *shown : std::initializer_list<QWidget *>{
                         form.BeskrywingEdit, form.VasteBox, form.NaturaBox, form.KodeEdit, form.ZoemButton,
                         form.KodeBeskrywingEdit, form.EtiEdit})
                    EXPECT_TRUE(shown->isVisible()) << shown->objectName().toStdString();
                EXPECT_EQ(form.ReservedLabel->text(), QString::fromUtf8(c.note));
                EXPECT_TRUE(form.ReservedLabel->font().bold());
                EXPECT_FALSE(form.ZoemPanel->isVisible());
                // BitBtn2 cancels, so the screen closes and the next line can be opened without a
                // copy into the rows.
                platform::ui::click(form, QStringLiteral("BitBtn2"));
            });
            paySheet.DescriptionDblClick(c.line);
            EXPECT_TRUE(seen);
        }
    });
}

TEST_F(PayLineSetup, TheListsShowTheStoredCarryOverRuleAndPaymentKind)
{
    addEmployee(1, QStringLiteral("Een"));
    struct Case
    {
        int vaste, natura;
        int vasteShown, naturaShown;
    };
    // Vaste equals its list position, 0 to 6. Natura is stored with the first two positions
    // swapped: 1 shows entry 0, 0 shows entry 1, and 2 shows entry 2. A value outside its list,
    // such as Vaste 9 or -1 or Natura 5, shows no choice, which is index -1.
    const Case cases[] = {{0, 1, 0, 0}, {4, 0, 4, 1}, {6, 2, 6, 2}, {9, 5, -1, -1}, {-1, 1, -1, 0}};
    const auto setup = [this](TFormbstaat &paySheet, const std::function<void(TFRekOpstel &)> &during) {
        ui.onForm(QStringLiteral("TFRekOpstel"),
                  [&during](QDialog &dialog) { during(static_cast<TFRekOpstel &>(dialog)); });
        paySheet.DescriptionDblClick(5);
    };
    run([&](TFormbstaat &paySheet) {
        platform::db::Table &rekening = dm->Table1;
        for (const Case &c : cases) {
            SCOPED_TRACE(c.vaste);
            // The account is changed through the shared table while the pay sheet stays open over
            // the cases; the next double click has to show the new values.
            ASSERT_TRUE(rekening.locate({QStringLiteral("No")}, {5}));
            rekening.edit();
            rekening.fieldByName(QStringLiteral("Vaste")).setAsInteger(c.vaste);
            rekening.fieldByName(QStringLiteral("Natura")).setAsInteger(c.natura);
            rekening.post();
            setup(paySheet, [&](TFRekOpstel &form) {
                EXPECT_EQ(form.VasteBox->count(), 7);
                EXPECT_EQ(form.VasteBox->itemText(3),
                          QStringLiteral("Bedrag is 'n leningspaaiement en word nul na opbetaling"));
                EXPECT_EQ(form.NaturaBox->itemText(1),
                          QStringLiteral("Die verdienste word vergoed in NATURA"));
                EXPECT_EQ(form.VasteBox->currentIndex(), c.vasteShown);
                EXPECT_EQ(form.NaturaBox->currentIndex(), c.naturaShown);
                // BitBtn1 saves, so an index of -1 could end up in the account. A Vaste of 9 has
                // to survive this and is copied into Vas5 as 9.
                platform::ui::click(form, QStringLiteral("BitBtn1"));
            });
            // Saved without a choice: the stored values stay.
            EXPECT_EQ(account(5, QStringLiteral("Vaste")).toInt(), c.vaste);
            EXPECT_EQ(account(5, QStringLiteral("Natura")).toInt(), c.natura);
            EXPECT_EQ(paySheetField(1, QStringLiteral("Vas5")).toInt(), c.vaste);
        }
        // Choosing sets the code of the entry.
        setup(paySheet, [](TFRekOpstel &form) {
            platform::ui::setText(form, QStringLiteral("VasteBox"),
                                  QStringLiteral("Behou die hoeveelheid , maar maak die tarief nul"));
            platform::ui::setText(form, QStringLiteral("NaturaBox"),
                                  QStringLiteral("Die verdienste is 'n WERKGEWER BYDRAE"));
            platform::ui::click(form, QStringLiteral("BitBtn1"));
        });
    });
    // The text chosen for Vaste is position 5, counted from 0, and the one for Natura is position
    // 2; both are stored under the same number.
    EXPECT_EQ(account(5, QStringLiteral("Vaste")).toInt(), 5);
    EXPECT_EQ(account(5, QStringLiteral("Natura")).toInt(), 2);
    EXPECT_EQ(paySheetField(1, QStringLiteral("Vas5")).toInt(), 5);
    EXPECT_EQ(ui.problems(), QStringList{});
}

TEST_F(PayLineSetup, TheTaxAndUifLinesKeepTheirReservedValuesEvenWhenCancelled)
{
    addEmployee(1, QStringLiteral("Een"));
    setAccount(11, {{QStringLiteral("Kode"), QStringLiteral("4001")}, {QStringLiteral("Bel"), 25.0}});
    setAccount(12, {{QStringLiteral("Kode"), QStringLiteral("4141")}, {QStringLiteral("Bel"), 30.0}});
    for (int line : {11, 12})
        openSetup(line, [](TFRekOpstel &form) { platform::ui::click(form, QStringLiteral("BitBtn2")); });
    EXPECT_EQ(account(11, QStringLiteral("Kode")).toString(), QStringLiteral("4101"));
    EXPECT_DOUBLE_EQ(account(11, QStringLiteral("Bel")).toDouble(), 0);
    EXPECT_EQ(account(12, QStringLiteral("Kode")).toString(), QStringLiteral("4141"));
    EXPECT_DOUBLE_EQ(account(12, QStringLiteral("Bel")).toDouble(), 0);
    // Cancelled: nothing copied into the pay sheet.
    EXPECT_NE(paySheetField(1, QStringLiteral("Kode11")).toString(), QStringLiteral("4101"));
}

TEST_F(PayLineSetup, SavingWritesTheLineIntoEveryRowWithoutASetupOfItsOwn)
{
    // Opstelling marks the row of employee 2 as having its own setup. Its values differ from what
    // the line will hold, so a copy into that row would show.
    const Values own{{QStringLiteral("Opstelling"), true},
                     {QStringLiteral("Beskr4"), QStringLiteral("Eie")},
                     {QStringLiteral("Vas4"), 5},
                     {QStringLiteral("Kode04"), QStringLiteral("9999")},
                     {QStringLiteral("Ind4"), QStringLiteral("N")}};
    addEmployee(1, QStringLiteral("Een"),
                {{QStringLiteral("Hoev4"), 3.0}, {QStringLiteral("Tarief4"), 20.0}});
    addEmployee(2, QStringLiteral("Twee"), own);
    addEmployee(3, QStringLiteral("Drie"));
    setAccount(4, {{QStringLiteral("Indikator"), QStringLiteral("J")}, {QStringLiteral("Natura"), 1}});
    std::vector<QVariant> second;
    data::paySheetState.PayLineFlags[4].money = 1;
    openSetup(
        4,
        [](TFRekOpstel &form) {
            platform::ui::setText(form, QStringLiteral("BeskrywingEdit"), QStringLiteral("Bonus nuut"));
            platform::ui::setText(form, QStringLiteral("EenhEdit"), QStringLiteral("Stuk"));
            platform::ui::setText(form, QStringLiteral("VasteBox"),
                                  QStringLiteral("Behou rekening soos vorige periode"));
            platform::ui::setText(form, QStringLiteral("NaturaBox"),
                                  QStringLiteral("Die verdienste word vergoed in NATURA"));
            // The foreign code of 3601 from the look-up.
            platform::ui::click(form, QStringLiteral("ZoemButton"));
            EXPECT_TRUE(form.ZoemPanel->isVisible());
            form.ForeignCodeButton->setChecked(true);
            // The double click takes the record the code table stands on, so the table is placed
            // first. With the foreign button checked, 3601 comes back as 3651, which is 50 higher.
            ASSERT_TRUE(Formdata->Table43.locate({QStringLiteral("Kode")}, {QStringLiteral("3601")}));
            // Emitting the grid's signal also covers its connection to the form, which a direct
            // call to KodesGridDblClick would skip.
            Q_EMIT form.KodesGrid->doubleClicked(form.KodesGrid->currentIndex());
            EXPECT_FALSE(form.ZoemPanel->isVisible());
            EXPECT_EQ(form.KodeEdit->text(), QStringLiteral("3651"));
            platform::ui::click(form, QStringLiteral("BitBtn1"));
        },
        [&](TFormbstaat &form) {
            // Employee 3 is made current, so the check for Nommer 3 afterwards shows that the pass
            // over the rows returns to where it started.
            form.LastEmployee();
            second = row(2);
        },
        [&](TFormbstaat &form) {
            EXPECT_EQ(form.UnitBoxes[3]->text(), QStringLiteral("Stuk"));
            EXPECT_TRUE(form.MarkerBoxes[3]->isChecked());
            EXPECT_FALSE(form.MarkerBoxes[3]->isEnabled());
            EXPECT_EQ(data::paySheetState.PayLineFlags[4].money, 0);
            EXPECT_FALSE(form.ProgressBar1->isVisible());
            // The bar counts the row of employee 2 too, which is passed over and not written:
            // three rows, three steps.
            EXPECT_EQ(form.ProgressBar1->maximum(), 3);
            EXPECT_EQ(form.ProgressBar1->value(), 3);
            EXPECT_FALSE(dm->Table16.controlsDisabled());
            EXPECT_EQ(dm->Table16.fieldByName(QStringLiteral("Nommer")).asInteger(), 3); // the one before
            EXPECT_EQ(form.EditBeskr[3]->text(), QStringLiteral("Bonus nuut"));
            EXPECT_EQ(row(2), second);
        });
    EXPECT_EQ(account(4, QStringLiteral("Beskrywing")).toString(), QStringLiteral("Bonus nuut"));
    EXPECT_EQ(account(4, QStringLiteral("Kode")).toString(), QStringLiteral("3651"));
    EXPECT_EQ(account(4, QStringLiteral("KodeBeskrywing")).toString(), QStringLiteral("Income received"));
    EXPECT_EQ(account(4, QStringLiteral("Natura")).toInt(), 0);
    for (int n : {1, 3}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(paySheetField(n, QStringLiteral("Beskr4")).toString(), QStringLiteral("Bonus nuut"));
        EXPECT_EQ(paySheetField(n, QStringLiteral("Vas4")).toInt(), 1);
        EXPECT_EQ(paySheetField(n, QStringLiteral("Kode04")).toString(), QStringLiteral("3651"));
        EXPECT_EQ(paySheetField(n, QStringLiteral("Ind4")).toString(), QStringLiteral("J"));
    }
    // Quantities and tariffs are no part of the line's definition.
    EXPECT_DOUBLE_EQ(paySheetField(1, QStringLiteral("Hoev4")).toDouble(), 3);
    EXPECT_DOUBLE_EQ(paySheetField(1, QStringLiteral("Tarief4")).toDouble(), 20);
}

TEST_F(PayLineSetup, SavingADeductionLineWritesOnlyItsOwnFields)
{
    Values earnings;
    // The earnings indicators hold N while account 18 gets J, so a copy into the wrong fields
    // would be seen.
    for (int n = 1; n <= 10; ++n)
        earnings << std::pair{QStringLiteral("Ind%1").arg(n), QVariant(QStringLiteral("N"))};
    addEmployee(1, QStringLiteral("Een"), earnings);
    setAccount(18, {{QStringLiteral("Beskrywing"), QStringLiteral("Lening")},
                    {QStringLiteral("Vaste"), 3},
                    {QStringLiteral("Kode"), QStringLiteral("4474")},
                    {QStringLiteral("Indikator"), QStringLiteral("J")},
                    {QStringLiteral("Eenh"), QStringLiteral("Maand")},
                    {QStringLiteral("Natura"), 0}});
    // The unit Maand of account 18 has no place in the pay sheet's unit boxes, so their texts are
    // compared before and after the save.
    QStringList units;
    openSetup(
        18, [](TFRekOpstel &form) { platform::ui::click(form, QStringLiteral("BitBtn1")); },
        [&units](TFormbstaat &form) {
            for (QLineEdit *unit : form.UnitBoxes)
                units << unit->text();
        },
        [&units](TFormbstaat &form) {
            QStringList after;
            for (QLineEdit *unit : form.UnitBoxes)
                after << unit->text();
            EXPECT_EQ(after, units);
            EXPECT_TRUE(form.MarkerBoxes[17]->isChecked()); // CheckBox19
            EXPECT_EQ(form.MarkerBoxes[17]->objectName(), QStringLiteral("CheckBox19"));
            EXPECT_EQ(data::paySheetState.PayLineFlags[18].money, 0);
        });
    EXPECT_EQ(paySheetField(1, QStringLiteral("Abeskr8")).toString(), QStringLiteral("Lening"));
    EXPECT_EQ(paySheetField(1, QStringLiteral("A_Vas8")).toInt(), 3);
    EXPECT_EQ(paySheetField(1, QStringLiteral("Kode18")).toString(), QStringLiteral("4474"));
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(paySheetField(1, QStringLiteral("Ind%1").arg(n)).toString(), QStringLiteral("N")) << n;
    EXPECT_NE(paySheetField(1, QStringLiteral("Beskr8")).toString(), QStringLiteral("Lening"));
}

TEST_F(PayLineSetup, CancellingDiscardsWhatWasTyped)
{
    addEmployee(1, QStringLiteral("Een"));
    setCompany({{QStringLiteral("Oortydtarief1"), 1.5}});
    // Read before the screen opens, since the values expected after cancelling are whatever the
    // fixture's data holds.
    const QString description = account(2, QStringLiteral("Beskrywing")).toString();
    const int fixed = account(2, QStringLiteral("Vaste")).toInt();
    QMap<QString, QVariant> before;
    for (const char *field : {"Beskr2", "Vas2", "Kode02", "Ind2"})
        before[QString::fromUtf8(field)] = paySheetField(1, QString::fromUtf8(field));
    openSetup(
        2,
        [](TFRekOpstel &form) {
            platform::ui::setText(form, QStringLiteral("BeskrywingEdit"), QStringLiteral("Getik"));
            platform::ui::setText(form, QStringLiteral("Oortyd1Edit"), QStringLiteral("2"));
            platform::ui::setText(form, QStringLiteral("VasteBox"), QStringLiteral("Maak rekening nul"));
            platform::ui::click(form, QStringLiteral("BitBtn2"));
        },
        {},
        [this](TFormbstaat &form) {
            EXPECT_FALSE(dm->Table1.isEditing());
            EXPECT_FALSE(dm->Tablemagt.isEditing());
            // A later move of the tables stores nothing of it.
            dm->Table1.first();
            dm->Tablemagt.first();
            form.NextEmployee();
        });
    EXPECT_EQ(account(2, QStringLiteral("Beskrywing")).toString(), description);
    EXPECT_EQ(account(2, QStringLiteral("Vaste")).toInt(), fixed);
    EXPECT_DOUBLE_EQ(company(QStringLiteral("Oortydtarief1")).toDouble(), 1.5);
    for (const char *field : {"Beskr2", "Vas2", "Kode02", "Ind2"})
        EXPECT_EQ(paySheetField(1, QString::fromUtf8(field)), before.value(QString::fromUtf8(field)))
            << field;

    // Saved, the overtime factor of line 2 is stored.
    openSetup(2, [](TFRekOpstel &form) {
        // The factor goes to the company record and not to the account: 1.75 replaces the 1.5 that
        // the cancelled run left in Oortydtarief1.
        platform::ui::setText(form, QStringLiteral("Oortyd1Edit"), QStringLiteral("1.75"));
        platform::ui::click(form, QStringLiteral("BitBtn1"));
    });
    EXPECT_DOUBLE_EQ(company(QStringLiteral("Oortydtarief1")).toDouble(), 1.75);
}

TEST_F(PayLineSetup, APaySheetWhereEveryRowHasItsOwnSetupIsLeftAsItIs)
{
    for (int n : {1, 2})
        addEmployee(
            n, QStringLiteral("Werknemer %1").arg(n),
            {{QStringLiteral("Opstelling"), true}, {QStringLiteral("Beskr6"), QStringLiteral("Eie")}});
    // Natura starts at 1 and the choice below changes it to 0, so the account moves away from the
    // money flag, which still reads 1 while the screen is open.
    setAccount(6, {{QStringLiteral("Natura"), 1}});
    std::vector<QVariant> rows[2];
    openSetup(
        6,
        [](TFRekOpstel &form) {
            platform::ui::setText(form, QStringLiteral("BeskrywingEdit"), QStringLiteral("Nuut"));
            platform::ui::setText(form, QStringLiteral("NaturaBox"),
                                  QStringLiteral("Die verdienste word vergoed in NATURA"));
            platform::ui::click(form, QStringLiteral("BitBtn1"));
            // As the pass leaves them, before the pay sheet's activation reads the accounts again.
            EXPECT_EQ(data::paySheetState.PayLineFlags[6].money, 1);
            // The global Formbstaat is used because the handler is given the setup form and not
            // the pay sheet.
            EXPECT_FALSE(Formbstaat->MarkerBoxes[5]->isChecked());
        },
        [&](TFormbstaat &) { rows[0] = row(1), rows[1] = row(2); },
        [&](TFormbstaat &) {
            // Whole rows are compared, so a change in a field that the test does not name would
            // fail as well.
            EXPECT_EQ(row(1), rows[0]);
            EXPECT_EQ(row(2), rows[1]);
        });
    // The account itself is still saved; what is skipped is the copy into the rows.
    EXPECT_EQ(account(6, QStringLiteral("Natura")).toInt(), 0);
    EXPECT_EQ(paySheetField(1, QStringLiteral("Beskr6")).toString(), QStringLiteral("Eie"));
    EXPECT_EQ(paySheetField(2, QStringLiteral("Beskr6")).toString(), QStringLiteral("Eie"));
}

TEST_F(PayLineSetup, TheLookUpAndTheHelpTexts)
{
    addEmployee(1, QStringLiteral("Een"));
    setAccount(7, {{QStringLiteral("Kode"), QStringLiteral("3701")},
                   {QStringLiteral("KodeBeskrywing"), QStringLiteral("Travel")}});
    openSetup(7, [](TFRekOpstel &form) {
        const QColor info = QApplication::palette().color(QPalette::ToolTipBase);
        // A column counts as taken when it has the tool-tip background colour, which marks the
        // code a double click would use. The colour comes from the palette, so the check does not
        // depend on a fixed shade.
        const auto taken = [&form, &info](const char *field) {
            return paysheet::widgets::codeColumnColour(*form.KodesGrid, QString::fromUtf8(field)) == info;
        };
        platform::ui::click(form, QStringLiteral("ZoemButton"));
        EXPECT_TRUE(form.LocalCodeButton->isChecked());
        EXPECT_TRUE(taken("Kode"));
        EXPECT_FALSE(taken("BuiteKode"));
        form.ForeignCodeButton->setChecked(true);
        EXPECT_FALSE(taken("Kode"));
        EXPECT_TRUE(taken("BuiteKode"));
        form.LocalCodeButton->setChecked(true);
        ASSERT_TRUE(Formdata->Table43.locate({QStringLiteral("Kode")}, {QStringLiteral("3601")}));
        // Called directly here. With the local button checked, 3601 comes over unchanged, together
        // with its description.
        form.KodesGridDblClick();
        EXPECT_EQ(form.KodeEdit->text(), QStringLiteral("3601"));
        EXPECT_EQ(form.KodeBeskrywingEdit->text(), QStringLiteral("Income received"));
        EXPECT_FALSE(form.ZoemPanel->isVisible());

        platform::ui::click(form, QStringLiteral("ZoemButton"));
        // Cancelling the look-up keeps the code; HerstelButton closes it too but empties both code
        // and description.
        platform::ui::click(form, QStringLiteral("ZoemKanselleerButton"));
        EXPECT_FALSE(form.ZoemPanel->isVisible());
        EXPECT_EQ(form.KodeEdit->text(), QStringLiteral("3601"));
        platform::ui::click(form, QStringLiteral("ZoemButton"));
        platform::ui::click(form, QStringLiteral("HerstelButton"));
        EXPECT_FALSE(form.ZoemPanel->isVisible());
        EXPECT_EQ(form.KodeEdit->text(), QString());
        EXPECT_EQ(form.KodeBeskrywingEdit->text(), QString());

        // Each "?" shows its text over its group and hides it again.
        const char *const says[3] = {"Rek13", "maandelikse bruto bedrag", "4141"};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_FALSE(form.HelpTexts[i]->isVisible());
            form.HelpButtons[i]->click();
            EXPECT_TRUE(form.HelpTexts[i]->isVisible());
            EXPECT_TRUE(form.HelpTexts[i]->text().contains(QString::fromUtf8(says[i]))) << says[i];
            form.HelpButtons[i]->click();
            EXPECT_FALSE(form.HelpTexts[i]->isVisible());
        }
        platform::ui::click(form, QStringLiteral("BitBtn1"));
    });
    // The emptied code is saved and copied like a new one. toString gives an empty text for a null
    // field too, so either form passes.
    EXPECT_EQ(account(7, QStringLiteral("Kode")).toString(), QString());
    EXPECT_EQ(paySheetField(1, QStringLiteral("Kode07")).toString(), QString());
    EXPECT_EQ(ui.problems(), QStringList{});
}

TEST_F(PayLineSetup, AnErrorEndsThePassAndTheClosingStepsStillRun)
{
    for (int n : {1, 2, 3})
        addEmployee(n, QStringLiteral("Werknemer %1").arg(n));
    setAccount(9, {{QStringLiteral("Beskrywing"), QStringLiteral("Nuut")}, {QStringLiteral("Natura"), 0}});
    // A record rule that refuses employee 2 with the new line.
    const auto rule = dm->Table16.beforePost;
    // Refusing employee 2 only with the new text leaves other posts of that row alone. The hook
    // already on the table is called after this check, so its rule still holds, and it is put back
    // once the run is over.
    dm->Table16.beforePost = [rule](platform::db::Dataset &d) {
        if (d.fieldByName(QStringLiteral("Nommer")).asInteger() == 2 &&
            d.fieldByName(QStringLiteral("Beskr9")).asString() == QLatin1String("Nuut"))
            throw std::runtime_error("Geweier");
        if (rule)
            rule(d);
    };
    openSetup(
        9, [](TFRekOpstel &form) { platform::ui::click(form, QStringLiteral("BitBtn1")); },
        [](TFormbstaat &form) { form.LastEmployee(); },
        [this](TFormbstaat &form) {
            // The error ends the pass, yet the bar is hidden, the controls are released and the
            // table is out of edit mode and back on employee 3, as after a good run.
            EXPECT_FALSE(form.ProgressBar1->isVisible());
            EXPECT_FALSE(dm->Table16.controlsDisabled());
            EXPECT_FALSE(dm->Table16.isEditing());
            EXPECT_EQ(dm->Table16.fieldByName(QStringLiteral("Nommer")).asInteger(), 3);
            // Row 1 was written before the error, so the line's flags follow it.
            EXPECT_TRUE(form.MarkerBoxes[8]->isChecked());
        });
    dm->Table16.beforePost = rule;
    EXPECT_EQ(ui.lines().filter(QStringLiteral("error: ")), QStringList{QStringLiteral("error: Geweier")});
    // Row 1 keeps the new line, row 2 was refused and row 3 was not reached: the pass stops at the
    // first error and does not undo what it has written.
    EXPECT_EQ(paySheetField(1, QStringLiteral("Beskr9")).toString(), QStringLiteral("Nuut"));
    EXPECT_NE(paySheetField(2, QStringLiteral("Beskr9")).toString(), QStringLiteral("Nuut"));
    EXPECT_NE(paySheetField(3, QStringLiteral("Beskr9")).toString(), QStringLiteral("Nuut"));
}

TEST_F(PayLineSetup, ALineThatCannotBeStoredKeepsTheScreenOpen)
{
    addEmployee(1, QStringLiteral("Een"));
    const auto rule = dm->Table1.beforePost;
    // Refuses the account record itself and not a pay-sheet row, so the failure hits the line's
    // own store. Other descriptions go on to the hook that was there before.
    dm->Table1.beforePost = [rule](platform::db::Dataset &d) {
        if (d.fieldByName(QStringLiteral("Beskrywing")).asString() == QLatin1String("Kan nie"))
            throw std::runtime_error("Geweier");
        if (rule)
            rule(d);
    };
    const QString before = paySheetField(1, QStringLiteral("Beskr7")).toString();
    openSetup(7, [](TFRekOpstel &form) {
        platform::ui::setText(form, QStringLiteral("BeskrywingEdit"), QStringLiteral("Kan nie"));
        platform::ui::click(form, QStringLiteral("BitBtn1"));
        // The screen stays open after the error, so a second save can follow in the same handler.
        // The single error line checked below shows that this one went through.
        EXPECT_TRUE(form.isVisible());
        // Mended, it is stored and copied.
        platform::ui::setText(form, QStringLiteral("BeskrywingEdit"), QStringLiteral("Kan wel"));
        platform::ui::click(form, QStringLiteral("BitBtn1"));
        EXPECT_FALSE(form.isVisible());
    });
    dm->Table1.beforePost = rule;
    EXPECT_EQ(ui.lines().filter(QStringLiteral("error: ")), QStringList{QStringLiteral("error: Geweier")});
    // Backs up the last check: the row must not have held the new text beforehand.
    EXPECT_NE(before, QStringLiteral("Kan wel"));
    EXPECT_EQ(account(7, QStringLiteral("Beskrywing")).toString(), QStringLiteral("Kan wel"));
    EXPECT_EQ(paySheetField(1, QStringLiteral("Beskr7")).toString(), QStringLiteral("Kan wel"));
}
