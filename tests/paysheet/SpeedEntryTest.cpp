// The speed-entry screen opened as the pay sheet opens it: its first page, titles, day calendar,
// closing and factor, the piece-work page's master switch (SpeedEntry), and its bulk commands
// over the records shown (SpeedBulk).

#include "SpeedScreenFixture.h"

#include "paysheet/forms/Spoed.h"
#include "paysheet/logic/SpeedEntry.h"

#include "data/forms/Progress.h"
#include "data/logic/DayCalendar.h"
#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/db/Filter.h"
#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Language.h"
#include "platform/ui/Seam.h"
#include "platform/ui/testing/TestSeam.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using platform::ui::Answer;

namespace {

// Asks the model for the heading the user would see. The column is found by its field name, so the
// order of the columns does not matter.
QString title(platform::ui::DbGrid *grid, const char *field)
{
    const int c = grid->datasetModel()->columnOf(QString::fromUtf8(field));
    return grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
}

} // namespace

using SpeedEntry = SpeedScreenTest;
using SpeedBulk = SpeedScreenTest;

TEST_F(SpeedEntry, OpensOnThePageItsOpenerChose)
{
    addEmployee(1, QStringLiteral("Een"));
    // Three of the openers lead to the deductions page and one to the leave page; the opener's
    // name is all that differs between the rounds.
    const QList<std::pair<QString, int>> cases{
        {QStringLiteral("Spoedinskrywings1"), TSpoedForm::Deductions},
        {QStringLiteral("SpoedSpeed1"), TSpoedForm::Deductions},
        {QStringLiteral("SpeedentriesandLeave1"), TSpoedForm::Deductions},
        {QStringLiteral("EnterLeaveButton"), TSpoedForm::Leave}};
    for (const auto &[opener, page] : cases) {
        // No page has index -1, so the comparison below also fails when the screen never opened
        // and the callback did not run.
        int shown = -1;
        QWidget *owner = nullptr;
        speedEntry(opener, [&](TSpoedForm &form) {
            // The values are copied out while the form lives, because it is gone once speedEntry
            // returns.
            shown = form.PageControl1->currentIndex();
            owner = form.parentWidget();
        });
        EXPECT_EQ(shown, page) << opener.toStdString();
        EXPECT_NE(owner, nullptr) << opener.toStdString();
        EXPECT_EQ(SpoedForm, nullptr) << "freed after " << opener.toStdString();
    }
    // Any other start page: "Quantities".
    run([](TFormbstaat &screen) {
        // The start page is set before the form is built, since nothing after the construction
        // tells the form which page to show.
        data::shellState.SpeedEntryStartPage = 0;
        TSpoedForm form(&screen);
        EXPECT_EQ(form.PageControl1->currentIndex(), TSpoedForm::Quantities);
        EXPECT_EQ(form.PageControl1->tabText(TSpoedForm::PayGroups),
                  QStringLiteral("Pay groups and multi dismissal"));
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Spoed Inskrywings"));
    });
    EXPECT_EQ(ui.problems(), QStringList{});
}

TEST_F(SpeedEntry, TakesItsColumnTitlesFromTheCurrentRecordAndListsEveryAccount)
{
    addEmployee(1, QStringLiteral("Een"),
                {{QStringLiteral("Beskr1"), QStringLiteral("Basies")},
                 {QStringLiteral("Beskr2"), QStringLiteral("Oortyd")},
                 {QStringLiteral("Beskr3"), QString()},
                 {QStringLiteral("ABeskr1"), QStringLiteral("Belasting")},
                 {QStringLiteral("ABeskr4"), QStringLiteral("Lening")}});
    QStringList accounts;
    {
        platform::db::Table rekening(payroll, QStringLiteral("REKENING.DB"));
        // The list box is compared entry by entry with this walk, so the index decides the order
        // it must show.
        rekening.setIndexName(QStringLiteral("numeries"));
        rekening.open();
        for (rekening.first(); !rekening.eof(); rekening.next())
            accounts << rekening.fieldByName(QStringLiteral("Beskrywing")).asString();
    }
    // Stops the test if the account table is missing its rows; two empty lists would otherwise
    // compare as equal.
    ASSERT_GE(accounts.size(), 20);
    speedEntry(QStringLiteral("SpoedSpeed1"), [&](TSpoedForm &form) {
        EXPECT_EQ(title(form.QuantitiesGrid, "Hoev1"), QStringLiteral("Basies"));
        EXPECT_EQ(title(form.QuantitiesGrid, "Hoev3"), QString()); // empty, not the field's name
        EXPECT_EQ(title(form.QuantitiesGrid, "UreGewerk"), QStringLiteral("ETI Hrs"));
        EXPECT_EQ(title(form.TariffsGrid, "Tarief2"), QStringLiteral("Oortyd"));
        EXPECT_EQ(title(form.EarningsGrid, "Bedr1"), QStringLiteral("Basies"));
        EXPECT_EQ(title(form.DeductionsGrid, "Bedrag1"), QStringLiteral("Belasting"));
        // In the summary the tariff and quantity columns carry fixed words, while the amount
        // columns take the line's description, as Bedr3 and Bedrag4 show.
        EXPECT_EQ(title(form.SummaryGrid, "Tarief1"), QStringLiteral("Tariff"));
        EXPECT_EQ(title(form.SummaryGrid, "Hoev1"), QStringLiteral("Qty"));
        EXPECT_EQ(title(form.SummaryGrid, "Bedr3"), QString());
        EXPECT_EQ(title(form.SummaryGrid, "Bedrag4"), QStringLiteral("Lening"));
        QStringList listed;
        for (int i = 0; i < form.AccountList->count(); ++i)
            listed << form.AccountList->itemText(i);
        EXPECT_EQ(listed, accounts);
        EXPECT_EQ(form.AccountList->currentIndex(), 0);
    });
}

TEST_F(SpeedEntry, CalendarBeginsOnTheMondayOnOrBeforeThePeriodAndDrawsThePeriodBold)
{
    addEmployee(1, QStringLiteral("Een"));
    struct Case
    {
        QDate begin, monday;
    };
    // From Sunday 3 March the calendar goes back six days to 26 February, from Monday 4 March it
    // does not move, and from Saturday 9 March it goes back five days to the 4th.
    const QList<Case> cases{{QDate(2024, 3, 3), QDate(2024, 2, 26)}, // a Sunday
                            {QDate(2024, 3, 4), QDate(2024, 3, 4)},  // a Monday
                            {QDate(2024, 3, 9), QDate(2024, 3, 4)}}; // a Saturday
    for (const Case &c : cases) {
        EXPECT_EQ(data::calendarStart(c.begin), c.monday);
        // Thirteen days on makes a period of fourteen days with both ends counted: 3 March runs to
        // 16 March.
        const QDate end = c.begin.addDays(13);
        setPeriod(c.begin, end);
        QList<QDate> days;
        QList<bool> bold, expected;
        speedEntry(QStringLiteral("SpoedSpeed1"), [&](TSpoedForm &form) {
            EXPECT_EQ(data::shellState.PeriodBeginDate, c.begin);
            EXPECT_EQ(data::shellState.PeriodEndDate, end);
            platform::db::Table &calendar = Formdata->TableBSUre;
            // The dates are gathered in table order, so that entry number row in the list is the
            // day drawn in that grid row.
            for (calendar.first(); !calendar.eof(); calendar.next())
                days << calendar.fieldByName(QStringLiteral("Date")).asDate();
            calendar.first();
            // The walk above has moved the table under the grid, so the model is loaded afresh
            // before its rows are matched with the dates.
            form.DBGrid5->datasetModel()->reload();
            for (int row = 0; row < form.DBGrid5->model()->rowCount(); ++row) {
                bold << form.DBGrid5DrawColumnCell(row);
                // Both ends of the period belong to it, so its first and its last day must be bold
                // too.
                expected << (days.value(row) >= c.begin && days.value(row) <= end);
            }
        });
        ASSERT_FALSE(days.isEmpty());
        EXPECT_EQ(days.first(), c.monday) << c.begin.toString(Qt::ISODate).toStdString();
        // Each day must follow the one before it, which rules out gaps and days listed twice.
        for (int i = 1; i < days.size(); ++i)
            EXPECT_EQ(days[i], days[i - 1].addDays(1));
        EXPECT_EQ(bold, expected);
        // The comparison before this would also hold if no day or every day were bold; the
        // calendar must reach outside the period for the test to mean something.
        EXPECT_TRUE(bold.contains(true) && bold.contains(false));
    }
}

TEST_F(SpeedEntry, CalendarCommandsMarkTheCurrentDay)
{
    addEmployee(1, QStringLiteral("Een"));
    QList<bool> marks;
    // Both commands work on the calendar's current record, so the test moves the table first and
    // then calls them.
    speedEntry(QStringLiteral("SpoedSpeed1"), [&](TSpoedForm &form) {
        platform::db::Table &calendar = Formdata->TableBSUre;
        calendar.first();
        calendar.next(); // the Tuesday
        form.HolidayClick();
        marks << calendar.fieldByName(QStringLiteral("Holiday")).asBoolean();
        calendar.last(); // a Sunday, a holiday in the template
        form.NormalWorkDayClick();
        marks << calendar.fieldByName(QStringLiteral("Holiday")).asBoolean();
    });
    // The marks above came from the module's own table. This one is opened after the screen has
    // closed, so it shows that the changes were stored.
    platform::db::Table calendar(payroll, QStringLiteral("BSure.db"));
    calendar.open();
    calendar.first();
    calendar.next();
    EXPECT_TRUE(calendar.fieldByName(QStringLiteral("Holiday")).asBoolean());
    calendar.last();
    EXPECT_FALSE(calendar.fieldByName(QStringLiteral("Holiday")).asBoolean());
    EXPECT_EQ(marks, (QList<bool>{true, false}));
}

TEST_F(SpeedEntry, ClosingShowsEveryRecordAgainNumberedByEmployeeNumber)
{
    addEmployee(1, QStringLiteral("Anna"), {{QStringLiteral("Werkspan"), QStringLiteral("B")}});
    addEmployee(2, QStringLiteral("Sipho"), {{QStringLiteral("Werkspan"), QStringLiteral("A")}});
    addEmployee(3, QStringLiteral("Piet"), {{QStringLiteral("Werkspan"), QStringLiteral("A")}});
    speedEntry(
        QStringLiteral("SpoedSpeed1"),
        [this](TSpoedForm &form) {
            platform::db::Table &sheet = Formdata->Table16;
            // Leaves the pay sheet filtered and numbered within group A, the state that the
            // closing has to undo.
            sheet.setFilter(platform::db::where(QStringLiteral("Werkspan")) == QStringLiteral("A"));
            sheet.setFiltered(true);
            form.F4Button->click(); // group A by name: Piet 1, Sipho 2; Anna keeps her 1
            EXPECT_EQ(sheet.recordCount(), 2);
            // Read per employee: Anna is outside the filter and keeps 1, Sipho is second by name,
            // and Piet is first.
            EXPECT_EQ(sequence({1, 2, 3}), (QList<int>{1, 2, 1}));
        },
        [this](TFormbstaat &) {
            // This second callback runs on the pay sheet after the speed-entry screen has closed,
            // so it sees what the closing left behind.
            platform::db::Table &sheet = Formdata->Table16;
            EXPECT_FALSE(sheet.filtered());
            EXPECT_EQ(sheet.indexName(), QStringLiteral("Numeries"));
            EXPECT_EQ(sheet.recordCount(), 3);
            EXPECT_EQ(sheet.fieldByName(QStringLiteral("Nommer")).asInteger(), 1); // the first record
            // The master table must follow the pay sheet again, or the pay-sheet screen would show
            // the wrong employee's master record.
            EXPECT_EQ(Formdata->Table12.master(), &sheet);
            EXPECT_FALSE(Formdata->TableBSUre.active());
            // Numbered over all three records by Nommer, the sequence replaces the one made within
            // group A, where 1 was given twice.
            EXPECT_EQ(sequence({1, 2, 3}), (QList<int>{1, 2, 3}));
        });
}

TEST_F(SpeedEntry, AFactorEditedHereIsStoredAndStaysAfterThePaySheetCloses)
{
    addEmployee(1, QStringLiteral("Een"));
    QString shownByPaySheet;
    speedEntry(
        QStringLiteral("SpoedSpeed1"),
        [](TSpoedForm &form) {
            EXPECT_EQ(form.DeeltalEdit->text(), QStringLiteral("9"));
            // No button or key follows the change; closing the screens is all that happens before
            // the value is looked for.
            form.DeeltalEdit->setText(QStringLiteral("8"));
        },
        [&](TFormbstaat &screen) { shownByPaySheet = screen.Edit12->text(); });
    EXPECT_EQ(shownByPaySheet, QStringLiteral("8"));
    // Read when the pay sheet has closed as well, so a pay sheet that wrote its earlier 9 back to
    // the file would be caught here.
    const platform::ini::IniFile ini(payrollFile(QStringLiteral("RESET.INI")));
    EXPECT_EQ(ini.readString(QStringLiteral("RESET"), QStringLiteral("DEELTAL")), QStringLiteral("8"));
}

TEST_F(SpeedEntry, PieceWorkPageListsEveryMasterRecordAndRelinksWhenLeft)
{
    addEmployee(1, QStringLiteral("Een"));
    addEmployee(2, QStringLiteral("Twee"));
    // Employee 9 has a master record and no pay-sheet record. While the master follows the pay
    // sheet it cannot be reached, so the row count of 3 below is possible only when the link is
    // off.
    addRow(QStringLiteral("AANSTEL.DB"),
           {{QStringLiteral("Nommer"), 9},
            {QStringLiteral("Van & voorletters"), QStringLiteral("Sonder betaalstaat")},
            {QStringLiteral("Aktief"), QStringLiteral("Aktief")}});
    speedEntry(
        QStringLiteral("SpoedSpeed1"),
        [](TSpoedForm &form) {
            TFormdata &module = *Formdata;
            EXPECT_EQ(module.Table12.master(), &module.Table16);
            // Changing the page is what takes the link away; the form gets no other call.
            form.PageControl1->setCurrentIndex(TSpoedForm::PieceWorkHours);
            EXPECT_EQ(module.Table12.master(), nullptr);
            platform::ui::processPendingMessages(); // as the grid repaints
            EXPECT_EQ(module.Table12.master(), nullptr) << "still detached";
            EXPECT_EQ(form.PieceWorkGrid->model()->rowCount(), 3);
            EXPECT_EQ(module.Table12.fieldByName(QStringLiteral("Nommer")).asInteger(), 1);
            // Moving to the last master record reaches 9, which proves that the table moves on its
            // own and no longer with the pay sheet.
            module.Table12.last();
            EXPECT_EQ(module.Table12.fieldByName(QStringLiteral("Nommer")).asInteger(), 9);
            form.PageControl1->setCurrentIndex(TSpoedForm::Quantities);
            EXPECT_EQ(module.Table12.master(), &module.Table16);
            // Moves the pay sheet and looks at the master: the link must work again, not merely be
            // set.
            module.Table16.last();
            EXPECT_EQ(module.Table12.fieldByName(QStringLiteral("Nommer")).asInteger(), 2);
            // Closed from the piece-work page: the link is back as well.
            form.PageControl1->setCurrentIndex(TSpoedForm::PieceWorkHours);
            // The form is left on this page, so that only the closing can restore the link checked
            // in the next callback.
            EXPECT_EQ(module.Table12.master(), nullptr);
        },
        [](TFormbstaat &) { EXPECT_EQ(Formdata->Table12.master(), &Formdata->Table16); });
}

TEST_F(SpeedEntry, InEnglishTheExitButtonReadsExitAndKeepsToTheRightEdge)
{
    addEmployee(1, QStringLiteral("Een"));
    // The language is set before the screen is built, so that its texts are made in English from
    // the start.
    platform::core::setEnglish(true);
    speedEntry(QStringLiteral("SpoedSpeed1"), [](TSpoedForm &form) {
        EXPECT_EQ(form.UitgangButton->text(), QStringLiteral("Exit"));
        EXPECT_EQ(form.PageControl1->tabText(TSpoedForm::Leave), QStringLiteral("Leave"));
        for (const QSize size : {QSize(1024, 740), QSize(800, 600)}) {
            form.resize(size);
            // The new size reaches the layout through events, so they are handled before the
            // position is measured.
            platform::ui::processPendingMessages();
            // The button's left edge stays 85 pixels from the panel's right edge at both widths.
            EXPECT_EQ(form.UitgangButton->x(), form.BottomPanel->width() - 85) << size.width();
        }
    });
}

// ---- Bulk commands ----

TEST_F(SpeedBulk, CarryBalancesDeductsTheBalanceOrTheNetPayWhenLess)
{
    // Deduction line 3 (position 12) keeps in Bal1 what is left after its amount: the record
    // rule gives an amount already entered back to the balance before the balance is carried.
    struct Case
    {
        int nommer;
        double balance, amount, otherDeduction, expected, left;
    };
    // The amount carried is the lesser of the balance and the net pay reckoned without this line.
    // Case 1: 500 against 320 carries 320 and leaves 180. Case 2: net pay is 320 - 360 = -40, so
    // -40 is carried and the balance grows to 540. Case 4: 100 + 55 = 155 is below 320, so all of
    // it is carried and 0 is left.
    const QList<Case> cases{{1, 500, 0, 0, 320, 180},   // net pay less than the balance
                            {2, 500, 0, 360, -40, 540}, // net pay without it negative
                            {3, 0, 0, 0, 0, 0},
                            {4, 100, 55, 0, 155, 0}}; // 55 entered: 155 owed before it
    for (const Case &c : cases)
        addEmployee(c.nommer, QStringLiteral("N%1").arg(c.nommer),
                    {{QStringLiteral("Hoev1"), 1.0},
                     {QStringLiteral("Tarief1"), 320.0},
                     {QStringLiteral("Bal1"), c.balance},
                     {QStringLiteral("Bedrag3"), c.amount},
                     {QStringLiteral("Bedrag4"), c.otherDeduction}});
    QString account;
    ui.answer(Answer::Yes);
    speedEntry(QStringLiteral("SpoedSpeed1"), [&](TSpoedForm &form) {
        // Deductions begin at position 10 of the list, after ten earning lines, so position 12 is
        // the third deduction: Bedrag3 with its balance Bal1.
        form.AccountList->setCurrentIndex(12);
        account = form.AccountList->currentText();
        form.CarryBalancesButton->click();
        EXPECT_EQ(ProgressForm, nullptr) << "the progress window is freed";
        // The pass goes through the records shown and stays on the last of them.
        EXPECT_EQ(Formdata->Table16.fieldByName(QStringLiteral("Nommer")).asInteger(), 4);
    });
    for (const Case &c : cases) {
        EXPECT_DOUBLE_EQ(paySheetField(c.nommer, QStringLiteral("Bedrag3")).toDouble(), c.expected)
            << c.nommer;
        EXPECT_DOUBLE_EQ(paySheetField(c.nommer, QStringLiteral("Bal1")).toDouble(), c.left) << c.nommer;
    }
    // value(0) gives an empty text when nothing was asked, so a missing question fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(messages(ui).value(0),
              QStringLiteral("confirmation: Dra \"") + account +
                  QStringLiteral("\" balanse oor na betaalstate vir persone soos gefilter.  Is "
                                 "u seker ? -> Yes"));
    EXPECT_EQ(ui.problems(), QStringList{});
}

TEST_F(SpeedBulk, CarryBalancesOnAnEarningLineWarnsAndChangesNothing)
{
    addEmployee(1, QStringLiteral("Een"),
                {{QStringLiteral("Bal1"), 500.0}, {QStringLiteral("Bedrag3"), 12.0}});
    speedEntry(QStringLiteral("SpoedSpeed1"), [](TSpoedForm &form) {
        // Position 9 is the last earning line, one before the first deduction, which tests the
        // limit itself.
        form.AccountList->setCurrentIndex(9);
        form.CarryBalancesButton->click();
    });
    // The warning is the only entry: the line is refused before any confirmation is asked, and no
    // answer is queued for one.
    EXPECT_EQ(messages(ui),
              QStringList{QStringLiteral("warning: Balanse kan slegs vir aftrekkings oorgedra word")});
    EXPECT_DOUBLE_EQ(paySheetField(1, QStringLiteral("Bedrag3")).toDouble(), 12.0);
}

TEST_F(SpeedBulk, AmountForAllWritesTheQuantityOrTheDeductionOfTheChosenLine)
{
    struct Case
    {
        int position;
        const char *typed;
        const char *field;
        double expected;
        const char *follows; // a calculated field after it, or nullptr
        double followed;
    };
    // Position 10 is the first deduction, so the amount goes to Bedrag1. Position 2 is the third
    // earning line, so 7 goes to Hoev3 and Bedr3 becomes 7 x 10 = 70. With a decimal comma the
    // entry is refused, so 2 and 2 x 10 = 20 remain.
    const QList<Case> cases{{10, "150.25", "Bedrag1", 150.25, nullptr, 0},
                            {2, "7", "Hoev3", 7, "Bedr3", 70},
                            {2, "12,5", "Hoev3", 2, "Bedr3", 20}}; // not a number: untouched
    for (const Case &c : cases) {
        addEmployee(1, QStringLiteral("Een"),
                    {{QStringLiteral("Hoev3"), 2.0}, {QStringLiteral("Tarief3"), 10.0}});
        addEmployee(2, QStringLiteral("Twee"),
                    {{QStringLiteral("Hoev3"), 2.0}, {QStringLiteral("Tarief3"), 10.0}});
        ui.clearTranscript();
        // The command asks twice and then wants the text; a missing answer would leave the script
        // out of step with it.
        ui.answer(Answer::Yes).answer(Answer::Yes).answerText(QString::fromUtf8(c.typed));
        QList<double> followed;
        speedEntry(QStringLiteral("SpoedSpeed1"), [&](TSpoedForm &form) {
            form.AccountList->setCurrentIndex(c.position);
            form.AmountForAllButton->click();
            // The calculated amount is read from the module's own table while the screen still has
            // it open, record by record, for both employees.
            if (c.follows)
                for (Formdata->Table16.first(); !Formdata->Table16.eof(); Formdata->Table16.next())
                    followed << Formdata->Table16.fieldByName(QString::fromUtf8(c.follows)).asFloat();
        });
        for (int n : {1, 2})
            EXPECT_DOUBLE_EQ(paySheetField(n, QString::fromUtf8(c.field)).toDouble(), c.expected) << c.typed;
        if (c.follows) {
            EXPECT_EQ(followed, (QList<double>{c.followed, c.followed})) << c.typed;
        }
        if (QByteArray(c.typed) == "12,5") {
            // The two confirmations and the input box are entries 0 to 2, so the refusal is entry
            // 3.
            EXPECT_EQ(messages(ui).value(3),
                      QStringLiteral("error: 12,5 is nie 'n geldige bedrag/hoeveelheid nie"));
        }
        EXPECT_EQ(ui.problems(), QStringList{}) << c.typed;
        // Each round adds employees 1 and 2 anew, so both the pay sheet and the master are emptied
        // first.
        emptyTables({QStringLiteral("BSTAAT.DB"), QStringLiteral("AANSTEL.DB")});
    }
}

TEST_F(SpeedBulk, InEnglishTheQuestionsAndTheRefusalOfANonNumberAreEnglish)
{
    addEmployee(1, QStringLiteral("Een"), {{QStringLiteral("Hoev1"), 3.0}});
    platform::core::setEnglish(true);
    // The text is no number in either language; the refusal can come only after both confirmations
    // and the input.
    ui.answer(Answer::Yes).answer(Answer::Yes).answerText(QStringLiteral("abc"));
    QString account;
    speedEntry(QStringLiteral("SpoedSpeed1"), [&](TSpoedForm &form) {
        account = form.AccountList->itemText(0);
        form.AmountForAllButton->click();
    });
    // The whole transcript is compared, so a question that was added, dropped or moved shows up
    // here as well as a changed word.
    EXPECT_EQ(messages(ui),
              (QStringList{QStringLiteral("confirmation: Hoeveelheid kolom verandering of aftrekbedrag "
                                          "verandering .Die geselekteerde rekening is \"") +
                               account + QStringLiteral("\", Is u seker? -> Yes"),
                           QStringLiteral("confirmation: Enter amount/quantity for all employees ? -> Yes"),
                           QStringLiteral("input Amount/Quantity: Enter the amount/quantity -> abc"),
                           QStringLiteral("error: abc is not a valid amount/quantity")}));
    EXPECT_DOUBLE_EQ(paySheetField(1, QStringLiteral("Hoev1")).toDouble(), 3.0);
}

TEST_F(SpeedBulk, TariffForAllAsksFirstAndThenRefusesADeductionLine)
{
    addEmployee(1, QStringLiteral("Een"), {{QStringLiteral("Tarief1"), 40.0}});
    // One answer is enough: the deduction line is refused after the first confirmation, before a
    // second question or an input box.
    ui.answer(Answer::Yes);
    QString account;
    speedEntry(QStringLiteral("SpoedSpeed1"), [&](TSpoedForm &form) {
        // Position 10 is the first deduction, the nearest line past the earnings that have a
        // tariff.
        form.AccountList->setCurrentIndex(10);
        account = form.AccountList->currentText();
        form.TariffForAllButton->click();
    });
    EXPECT_EQ(
        messages(ui),
        (QStringList{QStringLiteral("confirmation: Tariefverandering - Die geselekteerde rekening is \"") +
                         account + QStringLiteral("\", Is u seker? -> Yes"),
                     QString::fromUtf8("error: Slegs verdienstes kan tariewe hê")}));
    EXPECT_DOUBLE_EQ(paySheetField(1, QStringLiteral("Tarief1")).toDouble(), 40.0);
}

TEST_F(SpeedBulk, TariffForAllSetsTheTariffOfTheEarningLine)
{
    // Only the first employee starts with a tariff here; both must end with the typed one, whether
    // or not they were given a value before.
    addEmployee(1, QStringLiteral("Een"), {{QStringLiteral("Tarief2"), 40.0}});
    addEmployee(2, QStringLiteral("Twee"));
    ui.answer(Answer::Yes).answer(Answer::Yes).answerText(QStringLiteral("55.5"));
    speedEntry(QStringLiteral("SpoedSpeed1"), [](TSpoedForm &form) {
        // List positions count from 0 and the fields from 1, so position 1 is Tarief2.
        form.AccountList->setCurrentIndex(1);
        form.TariffForAllButton->click();
    });
    for (int n : {1, 2})
        EXPECT_DOUBLE_EQ(paySheetField(n, QStringLiteral("Tarief2")).toDouble(), 55.5);
    EXPECT_EQ(ui.problems(), QStringList{});
}

TEST_F(SpeedBulk, PayStatusChangesOnlyTheRecordsShown)
{
    // Work group A shown; B keeps its value and its Volgnr.
    struct Case
    {
        const char *button;
        QStringList shownAfter; // of "Betaal", "Betaal nie", "" in group A
    };
    // The first two buttons write one value to each record shown. The third reverses: "Betaal"
    // becomes "Betaal nie", while "Betaal nie" and an empty field both become "Betaal".
    const QList<Case> cases{
        {"BetaalButton", {QStringLiteral("Betaal"), QStringLiteral("Betaal"), QStringLiteral("Betaal")}},
        {"BetaalNieButton",
         {QStringLiteral("Betaal nie"), QStringLiteral("Betaal nie"), QStringLiteral("Betaal nie")}},
        {"OmgekeerdButton",
         {QStringLiteral("Betaal nie"), QStringLiteral("Betaal"), QStringLiteral("Betaal")}}};
    for (const Case &c : cases) {
        // Only the pay sheet is emptied between rounds, because the employees below are added
        // without a master record.
        emptyTables({QStringLiteral("BSTAAT.DB")});
        const QString a = QStringLiteral("A"), b = QStringLiteral("B");
        // No Betaal is given here, so the record keeps the value addEmployee puts there; the
        // reversed result shows that it counts as "Betaal".
        addEmployee(1, QStringLiteral("Een"), {{QStringLiteral("Werkspan"), a}}, false);
        addEmployee(
            2, QStringLiteral("Twee"),
            {{QStringLiteral("Werkspan"), a}, {QStringLiteral("Betaal"), QStringLiteral("Betaal nie")}},
            false);
        addEmployee(3, QStringLiteral("Drie"),
                    {{QStringLiteral("Werkspan"), a}, {QStringLiteral("Betaal"), QString()}}, false);
        addEmployee(4, QStringLiteral("Vier"),
                    {{QStringLiteral("Werkspan"), b}, {QStringLiteral("Betaal"), QString()}}, false);
        ui.clearTranscript();
        ui.answer(Answer::Yes);
        speedEntry(QStringLiteral("SpoedSpeed1"), [&](TSpoedForm &form) {
            platform::db::Table &sheet = Formdata->Table16;
            // The filter is set on the table the command walks, which leaves employee 4 out of its
            // reach.
            sheet.setFilter(platform::db::where(QStringLiteral("Werkspan")) == a);
            sheet.setFiltered(true);
            // The button is found by its name, so one loop can serve all three commands.
            platform::ui::click(form, QString::fromUtf8(c.button));
            EXPECT_EQ(sheet.fieldByName(QStringLiteral("Nommer")).asInteger(), 3)
                << "the last record stays current";
            // What the closing's numbering will overwrite, read now.
            EXPECT_EQ(paySheetField(4, QStringLiteral("Volgnr")).toInt(), 4) << c.button;
        });
        QStringList after;
        for (int n : {1, 2, 3})
            after << paySheetField(n, QStringLiteral("Betaal")).toString();
        EXPECT_EQ(after, c.shownAfter) << c.button;
        // Employee 4 began with an empty field, which each of the three commands would have
        // changed had it reached the record.
        EXPECT_EQ(paySheetField(4, QStringLiteral("Betaal")).toString(), QString()) << c.button;
        EXPECT_EQ(ui.problems(), QStringList{}) << c.button;
    }
}

TEST_F(SpeedBulk, ChangeBetaalStatusReversesTheCurrentRecordWithoutAsking)
{
    // An empty field is reversed to "Betaal", as the button for all records does it; the second
    // employee goes from the value addEmployee gives to "Betaal nie".
    addEmployee(1, QStringLiteral("Een"), {{QStringLiteral("Betaal"), QString()}});
    addEmployee(2, QStringLiteral("Twee"));
    speedEntry(QStringLiteral("SpoedSpeed1"), [](TSpoedForm &form) {
        Formdata->Table16.first();
        form.ChangeBetaalStatusClick();
        Formdata->Table16.next(); // leaving the record posts it
        // No move follows this change, so the closing of the screen has to post it; the stored
        // value is checked below.
        form.ChangeBetaalStatusClick();
    });
    EXPECT_EQ(paySheetField(1, QStringLiteral("Betaal")).toString(), QStringLiteral("Betaal"));
    EXPECT_EQ(paySheetField(2, QStringLiteral("Betaal")).toString(), QStringLiteral("Betaal nie"));
    // Unlike the commands for all records, this one must not ask, and no answer is queued for it.
    EXPECT_EQ(messages(ui), QStringList{});
}

TEST_F(SpeedBulk, OrderKeysRenumberInNameThenNumberOrder)
{
    // Name order and number order differ for these three, so numbering by the wrong key cannot
    // pass unseen.
    addEmployee(1, QStringLiteral("Zulu"));
    addEmployee(2, QStringLiteral("Botha"));
    addEmployee(3, QStringLiteral("Mokoena"));
    QList<int> byName, byNumber;
    speedEntry(QStringLiteral("SpoedSpeed1"), [&](TSpoedForm &form) {
        form.F4Button->click();
        // Taken before F3 is pressed, which writes over the same numbers.
        byName = sequence({1, 2, 3});
        EXPECT_EQ(Formdata->Table16.fieldByName(QStringLiteral("Nommer")).asInteger(), 2)
            << "back on the first";
        form.F3Button->click();
        byNumber = sequence({1, 2, 3});
    });
    // By name Botha (2) gets 1, Mokoena (3) gets 2 and Zulu (1) gets 3, which read for employees
    // 1, 2 and 3 gives 3, 1, 2.
    EXPECT_EQ(byName, (QList<int>{3, 1, 2}));
    EXPECT_EQ(byNumber, (QList<int>{1, 2, 3}));
}
