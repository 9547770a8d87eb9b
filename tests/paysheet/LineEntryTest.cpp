/*
 * Drives the entry grid of the pay sheet through a live form: keys that move between boxes or
 * employees, typed values on their way to fields, balances and totals, searches, the code picker,
 * and the dialogs opened from a line. Tests add their employees first and then work inside run().
 * dm->Table16 is the record being edited on the screen, while paySheetField() gives what is
 * stored, and comparing the two tells pending input from posted input. Dialogs are caught by hooks
 * that note the state at the moment of opening.
 */
#include "PaySheetFixture.h"

#include "data/logic/SharedState.h"
#include "paysheet/forms/CodeColumns.h"
#include "paysheet/logic/LineEntry.h"

#include "platform/db/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using paysheet::EntryBox;
using paysheet::EntryColumn;
using paysheet::EntryKey;
using platform::ui::DbEdit;

namespace {

// "Q3", "T10", "B1": quantity, tariff and deduction amount of a row.
EntryBox boxNamed(const QString &name)
{
    // Any first letter other than Q or T means a deduction. Rows count from 1, so "T10" is row 10
    // of the tariffs.
    const EntryColumn column = name.startsWith(QLatin1Char('Q'))   ? EntryColumn::Quantity
                               : name.startsWith(QLatin1Char('T')) ? EntryColumn::Tariff
                                                                   : EntryColumn::Deduction;
    return {column, name.mid(1).toInt()};
}

// The reverse of boxNamed(), so that moves are compared, and failures printed, by the short names.
QString nameOf(const EntryBox &box)
{
    const char letter = box.column == EntryColumn::Quantity ? 'Q'
                        : box.column == EntryColumn::Tariff ? 'T'
                                                            : 'B';
    return QLatin1Char(letter) + QString::number(box.row);
}

void press(QWidget *widget, int key)
{
    // sendEvent() delivers straight to the widget and returns once the key is handled, so the
    // result can be checked on the next line.
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
    // The release goes to the same widget, even when the press has moved the focus away.
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &up);
}

void doubleClick(QWidget *widget)
{
    // A point just inside the corner. The double click is sent alone, without the presses and
    // releases a mouse would add.
    const QPointF at(4, 4);
    QMouseEvent event(QEvent::MouseButtonDblClick, at, widget->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

using LineEntry = PaySheetTest;

// Up and Down stay in their column and wrap between rows 1 and 10. Left and Right run over Q, T
// and B and change row at the ends: Right from B1 is Q2, Left from Q1 is B10. Enter goes through
// quantity and tariff row by row, from T1 to Q2, then from T10 to B1, down the deductions, and
// from B10 back to Q1.
TEST_F(LineEntry, EveryKeyOfEveryBoxOfTheEntryGridMovesAsTabled)
{
    // Targets of Left, Up, Right, Down and Enter.
    const std::pair<const char *, const char *> moves[] = {
        {"Q1", "B10 Q10 T1 Q2 T1"},  {"Q2", "B1 Q1 T2 Q3 T2"},    {"Q3", "B2 Q2 T3 Q4 T3"},
        {"Q4", "B3 Q3 T4 Q5 T4"},    {"Q5", "B4 Q4 T5 Q6 T5"},    {"Q6", "B5 Q5 T6 Q7 T6"},
        {"Q7", "B6 Q6 T7 Q8 T7"},    {"Q8", "B7 Q7 T8 Q9 T8"},    {"Q9", "B8 Q8 T9 Q10 T9"},
        {"Q10", "B9 Q9 T10 Q1 T10"}, {"T1", "Q1 T10 B1 T2 Q2"},   {"T2", "Q2 T1 B2 T3 Q3"},
        {"T3", "Q3 T2 B3 T4 Q4"},    {"T4", "Q4 T3 B4 T5 Q5"},    {"T5", "Q5 T4 B5 T6 Q6"},
        {"T6", "Q6 T5 B6 T7 Q7"},    {"T7", "Q7 T6 B7 T8 Q8"},    {"T8", "Q8 T7 B8 T9 Q9"},
        {"T9", "Q9 T8 B9 T10 Q10"},  {"T10", "Q10 T9 B10 T1 B1"}, {"B1", "T1 B10 Q2 B2 B2"},
        {"B2", "T2 B1 Q3 B3 B3"},    {"B3", "T3 B2 Q4 B4 B4"},    {"B4", "T4 B3 Q5 B5 B5"},
        {"B5", "T5 B4 Q6 B6 B6"},    {"B6", "T6 B5 Q7 B7 B7"},    {"B7", "T7 B6 Q8 B8 B8"},
        {"B8", "T8 B7 Q9 B9 B9"},    {"B9", "T9 B8 Q10 B10 B10"}, {"B10", "T10 B9 Q1 B1 Q1"},
    };
    // In the order of the targets in each string above; the index k ties the two together.
    const EntryKey keys[5] = {EntryKey::Left, EntryKey::Up, EntryKey::Right, EntryKey::Down, EntryKey::Enter};
    for (const auto &[from, targets] : moves) {
        const QStringList expected = QString::fromUtf8(targets).split(QLatin1Char(' '));
        // Stops at a badly typed table row before expected[k] reads past its end.
        ASSERT_EQ(expected.size(), 5);
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(nameOf(paysheet::entryTarget(boxNamed(QString::fromUtf8(from)), keys[k])), expected[k])
                << from << " key " << k;
    }

    // The same moves by keys on the screen; the box that takes the focus gets nothing of the key.
    addEmployee(1, QStringLiteral("Een"), {{QStringLiteral("Hoev1"), 8}, {QStringLiteral("Bedrag1"), 25}});
    run([](TFormbstaat &form) {
        struct Case
        {
            const char *from;
            int key;
            const char *to;
        };
        // Return and Enter are separate key codes in Qt, the second for the keypad, and both must
        // move.
        const Case cases[] = {
            {"T10", Qt::Key_Return, "B1"}, {"T10", Qt::Key_Enter, "B1"}, {"B10", Qt::Key_Right, "Q1"},
            {"Q1", Qt::Key_Up, "Q10"},     {"Q1", Qt::Key_Left, "B10"},  {"B5", Qt::Key_Down, "B6"},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
            QLineEdit *from = form.entryBox(boxNamed(QString::fromUtf8(c.from)));
            QLineEdit *to = form.entryBox(boxNamed(QString::fromUtf8(c.to)));
            from->setFocus();
            const QString text = to->text();
            // A key that also reached the new box would show here. B10 with Right goes to Q1,
            // which holds 8: its cursor would stand at 1 and not at 0.
            to->setCursorPosition(0);
            press(from, c.key);
            EXPECT_EQ(form.focusWidget(), to);
            EXPECT_EQ(to->text(), text);
            EXPECT_EQ(to->cursorPosition(), 0);
            // Enter can press the default button of a dialog, so the form must still be open after
            // the move.
            EXPECT_TRUE(form.isVisible());
        }
    });
}

TEST_F(LineEntry, PageKeysStepThroughTheEmployeesAndStoreWhatWasTyped)
{
    for (int n : {1, 2, 3})
        addEmployee(n, QStringLiteral("Werknemer %1").arg(n));
    run([this](TFormbstaat &form) {
        const auto current = [this] { return dm->Table16.fieldByName(QStringLiteral("Nommer")).asInteger(); };
        EXPECT_EQ(current(), 1);
        press(form.EditHoev[0], Qt::Key_PageUp);
        EXPECT_EQ(current(), 1); // no step before the first

        // Typed and not yet left: stored when the step is taken, the record left in edit before.
        form.EditHoev[0]->setFocus();
        // The text is replaced without leaving the box, so only the PgDn that follows can bring it
        // into the record.
        form.EditHoev[0]->selectAll();
        form.EditHoev[0]->insert(QStringLiteral("7.5"));
        press(form.EditHoev[0], Qt::Key_PageDown);
        EXPECT_EQ(current(), 2);
        // Read from employee 1 although the screen is now on 2: the step posted the record before
        // moving.
        EXPECT_DOUBLE_EQ(paySheetField(1, QStringLiteral("Hoev1")).toDouble(), 7.5);

        press(form.EditBedrag[9], Qt::Key_PageDown);
        EXPECT_EQ(current(), 3);
        press(form.EditTarief[4], Qt::Key_PageDown);
        EXPECT_EQ(current(), 3); // no step past the last

        // The other controls that step with PgUp and PgDn.
        QWidget *total = form.findChild<QWidget *>(QStringLiteral("DBEditSDLCalcTot"));
        ASSERT_NE(total, nullptr);
        QWidget *stepping[] = {form.EditBeskr[2], form.EditABeskr[9], form.NommerEdit, form.NaamEdit, total,
                               form.DBCheckBox1};
        // Each control starts on employee 3, goes back to 2 and returns, which leaves the next one
        // the same start.
        for (QWidget *control : stepping) {
            SCOPED_TRACE(control->objectName().toStdString());
            press(control, Qt::Key_PageUp);
            EXPECT_EQ(current(), 2);
            press(control, Qt::Key_PageDown);
            EXPECT_EQ(current(), 3);
        }
        // Not "Med Tax Credit", and a drop-down of "Worker Setup" keeps its own PgUp.
        press(form.findChild<QWidget *>(QStringLiteral("DBEditMedcapped")), Qt::Key_PageUp);
        press(form.findChild<QComboBox *>(QStringLiteral("DBComboBoxBetaal")), Qt::Key_PageUp);
        // Both keys were PgUp on employee 3, so a step by either control would show as a lower
        // number.
        EXPECT_EQ(current(), 3);

        // The menu "Navigasie".
        const auto trigger = [&form](const char *name) {
            QAction *action = form.Navigasie1->findChild<QAction *>(QString::fromUtf8(name));
            EXPECT_NE(action, nullptr) << name;
            // A missing action is reported by name, and the test goes on with the others instead
            // of using a null pointer.
            if (action) {
                EXPECT_EQ(action->statusTip(), QStringLiteral("Gebruik wanneer nie op 'n combobox staan"));
                action->trigger();
            }
        };
        EXPECT_EQ(form.Navigasie1->title(), QStringLiteral("Navigasie"));
        QStringList captions;
        for (QAction *action : form.Navigasie1->actions())
            captions << action->text();
        EXPECT_EQ(captions, (QStringList{"Vorige werknemer = Page up", "Volgende werknemer = Page Down",
                                         "Eerste werknemer", "Laaste werknemer"}));
        // From 3 the triggers give 1, 2, 3 and 2. Each expected number differs from the one
        // before, so an action that does nothing cannot pass.
        trigger("Eerstewerknemer1");
        EXPECT_EQ(current(), 1);
        trigger("Volgendewerknemer1");
        EXPECT_EQ(current(), 2);
        trigger("Laastewerknemer1");
        EXPECT_EQ(current(), 3);
        trigger("Vorigewerknemer1");
        EXPECT_EQ(current(), 2);
    });
}

TEST_F(LineEntry, LeavingADeductionAmountShowsTheNewBalanceAndTotalsAtOnce)
{
    addEmployee(1, QStringLiteral("Een"), {{QStringLiteral("Bal9"), 100.0}, {QStringLiteral("Bal1"), 50.0}});
    run([this](TFormbstaat &form) {
        const struct
        {
            int line;
            const char *amount;
            double balance;
        } cases[] = {{1, "30", 70}, {3, "12.5", 37.5}};
        for (const auto &c : cases) {
            SCOPED_TRACE(c.line);
            DbEdit *box = form.EditBedrag[size_t(c.line - 1)];
            box->setFocus();
            box->selectAll();
            box->insert(QString::fromUtf8(c.amount));
            // Called directly, as insert() does not end the editing of a box. The line counts from
            // 1, the arrays from 0.
            form.EditBedragExit(c.line);
            EXPECT_DOUBLE_EQ(form.BalanceBoxes[size_t(c.line - 1)]->text().toDouble(), c.balance);
            // The stored field is checked beside the box on the screen, so leaving a deduction
            // must post the record and not just repaint.
            EXPECT_DOUBLE_EQ(
                paySheetField(1, c.line == 1 ? QStringLiteral("Bal9") : QStringLiteral("Bal1")).toDouble(),
                c.balance);
        }
        // The total of both deductions, 30 + 12.5.
        EXPECT_DOUBLE_EQ(form.findChild<QLineEdit *>(QStringLiteral("DBEditTotAft"))->text().toDouble(),
                         42.5);

        // Left by a key for the next box.
        form.activateWindow();
        // Qt sends focus events only within the active window, so the activation must be through
        // before a key makes the box lose its focus.
        QApplication::processEvents();
        DbEdit *second = form.EditBedrag[1];
        second->setFocus();
        second->selectAll();
        second->insert(QStringLiteral("2.5"));
        press(second, Qt::Key_Down);
        QApplication::processEvents();
        EXPECT_EQ(form.focusWidget(), form.EditBedrag[2]);
        EXPECT_FALSE(dm->Table16.isEditing());
        EXPECT_DOUBLE_EQ(paySheetField(1, QStringLiteral("Bal10")).toDouble(), -2.5);
        EXPECT_DOUBLE_EQ(form.findChild<QLineEdit *>(QStringLiteral("DBEditTotAft"))->text().toDouble(), 45);
        // Leaving a quantity box writes the field and keeps the record in edit.
        form.EditHoev[1]->setFocus();
        form.EditHoev[1]->selectAll();
        form.EditHoev[1]->insert(QStringLiteral("4"));
        // Emitted by hand, so the value goes to the field without the focus moving.
        Q_EMIT form.EditHoev[1]->editingFinished();
        // Unlike a deduction, a quantity does not post the record; the value is in the field while
        // the edit stays open.
        EXPECT_TRUE(dm->Table16.isEditing());
        EXPECT_DOUBLE_EQ(dm->Table16.fieldByName(QStringLiteral("Hoev2")).asFloat(), 4);
    });
}

TEST_F(LineEntry, TypedQuantitiesAndTariffsShowTheirAmountsAndTotalsBeforeThePost)
{
    addEmployee(1, QStringLiteral("Een"));
    run([this](TFormbstaat &form) {
        QApplication::setActiveWindow(&form);
        QApplication::processEvents(); // the activation's refresh, before anything is typed
        const struct
        {
            DbEdit *box;
            const char *typed;
        } typing[] = {{form.EditHoev[0], "22"},
                      {form.EditTarief[0], "250"},
                      {form.EditHoev[1], "4"},
                      {form.EditTarief[1], "41.67"}};
        // Typed as real key presses, with Tab to leave, so each value takes the same path as a
        // user's input.
        for (const auto &t : typing) {
            t.box->setFocus();
            t.box->selectAll();
            QTest::keyClicks(t.box, QString::fromUtf8(t.typed));
            QTest::keyClick(t.box, Qt::Key_Tab);
        }
        QApplication::processEvents();
        EXPECT_TRUE(dm->Table16.isEditing()); // nothing posted yet
        // The stored record is still empty, so the amounts below come from the pending edit.
        EXPECT_TRUE(paySheetField(1, QStringLiteral("Hoev1")).isNull());
        // 22 x 250 = 5500.00 and 4 x 41.67 = 166.68, together 5666.68. The employee was given no
        // deductions, so the three totals are the same.
        EXPECT_EQ(form.AmountBoxes[0]->text(), QStringLiteral("5500.00"));
        EXPECT_EQ(form.AmountBoxes[1]->text(), QStringLiteral("166.68"));
        for (const char *total : {"DBEditTotVerd", "DBEditNetto", "DBEditNKleing"})
            EXPECT_EQ(form.findChild<QLineEdit *>(QString::fromUtf8(total))->text(),
                      QStringLiteral("5666.68"))
                << total;
    });
}

TEST_F(LineEntry, TheSearchesFindByNumberAndByPartOfTheName)
{
    // Numbers and names sort differently here, so a search that runs in name order finds another
    // employee first.
    const std::pair<int, const char *> employees[] = {
        {3, "Botha J"}, {5, "DONOVAN P"}, {12, "van Wyk A"}, {15, "Vander Merwe C"}, {20, "Smit D"}};
    for (const auto &[n, name] : employees)
        addEmployee(n, QString::fromUtf8(name));
    run([this](TFormbstaat &form) {
        const auto current = [this] { return dm->Table16.fieldByName(QStringLiteral("Nommer")).asInteger(); };
        dm->Table16.setIndexName(QStringLiteral("Alfabeties")); // as another tool may leave it
        struct Step
        {
            QLineEdit *box;
            const char *text;
            int expected;
        };
        // The order matters, as a failed search must stay where the step before ended. Numbers
        // match whole: "1" finds neither 12 nor 15. Names match anywhere: "van" stops at 5 for
        // DONOVAN, before 12 and 15.
        const Step steps[] = {
            {form.NommerEdit, "12a", 3}, // not a number
            {form.NommerEdit, "1", 3},   // no such employee
            {form.NommerEdit, "12", 12}, {form.NommerEdit, "20", 20},
            {form.NaamEdit, "van", 5}, // the first in number order, in any letter case
            {form.NaamEdit, "Van", 5},   {form.NaamEdit, "VAN", 5},
            {form.NaamEdit, "mer", 15},  {form.NaamEdit, "xyz", 15}, // no match: back where it was
            {form.NaamEdit, "", 15},
        };
        for (const Step &s : steps) {
            SCOPED_TRACE(s.box->objectName().toStdString() + " " + s.text);
            // Setting the text is enough to start the search; no Enter follows.
            s.box->setText(QString::fromUtf8(s.text));
            EXPECT_EQ(current(), s.expected);
            // Checked after failed searches too: the number order is put back and the controls are
            // live again, so the screen shows the employee the table is on.
            EXPECT_EQ(dm->Table16.indexName(), QStringLiteral("Numeries"));
            EXPECT_FALSE(dm->Table16.controlsDisabled());
            EXPECT_EQ(form.EditNommer->text(), QString::number(s.expected));
        }
    });
}

// Five picks go through the whole path: a code button notes its line and raises the picker, a
// radio button chooses the column, and a double click writes the code, posts the record and brings
// the pay panel back.
TEST_F(LineEntry, TheCodePickerWritesTheLocalOrForeignCodeIntoTheChosenLine)
{
    addEmployee(1, QStringLiteral("Een"), {{QStringLiteral("Kode03"), QStringLiteral("0000")}});
    addRow(QStringLiteral("KODES.DB"), {{QStringLiteral("Grp"), 91},
                                        {QStringLiteral("Kode"), QStringLiteral("3601")},
                                        {QStringLiteral("Beskrywing"), QStringLiteral("Income")}});
    addRow(QStringLiteral("KODES.DB"), {{QStringLiteral("Grp"), 92},
                                        {QStringLiteral("Kode"), QStringLiteral("ABC")},
                                        {QStringLiteral("Beskrywing"), QStringLiteral("Not a number")}});
    run([this](TFormbstaat &form) {
        // raise() moves a widget to the end of its parent's children, so of two siblings the one
        // with the higher index lies in front.
        const auto front = [&form] {
            return form.children().indexOf(form.Panel4) > form.children().indexOf(form.BetaalPanel)
                       ? form.Panel4
                       : form.BetaalPanel;
        };
        // The column that will be written is painted in the tooltip colour; the other one must not
        // be.
        const QColor info = QApplication::palette().color(QPalette::ToolTipBase);
        struct Case
        {
            const char *button;
            int line;
            bool foreign;
            const char *row;
            const char *field;
            const char *code;
        };
        const Case cases[] = {
            {"SpeedButton3", 3, false, "3601", "Kode03", "3601"},
            {"SpeedButton3", 3, true, "3601", "Kode03", "3651"},
            {"SpeedButton25", 10, true, "ABC", "Kode10", ""},
            {"SpeedButton22", 11, false, "ABC", "Kode11", "ABC"},
            {"SpeedButton34", 20, true, "3601", "Kode20", "3651"},
        };
        form.BPButton->click(); // the code buttons are in the code view
        for (const Case &c : cases) {
            SCOPED_TRACE(c.field);
            ASSERT_TRUE(platform::ui::click(form, QString::fromUtf8(c.button)));
            EXPECT_EQ(form.CodeTargetLine, c.line);
            EXPECT_EQ(front(), form.Panel4);
            (c.foreign ? form.RadioButton2 : form.RadioButton1)->setChecked(true);
            EXPECT_EQ(paysheet::widgets::codeColumnColour(*form.DBGrid1, QStringLiteral("Kode")) == info,
                      !c.foreign);
            EXPECT_EQ(paysheet::widgets::codeColumnColour(*form.DBGrid1, QStringLiteral("BuiteKode")) == info,
                      c.foreign);
            // The code comes from the record Table43 stands on, so the row is chosen by moving the
            // table and not by a click in the grid.
            ASSERT_TRUE(dm->Table43.locate({QStringLiteral("Kode")}, {QString::fromUtf8(c.row)}));
            Q_EMIT form.DBGrid1->doubleClicked(form.DBGrid1->currentIndex());
            EXPECT_FALSE(dm->Table16.isEditing());
            EXPECT_EQ(paySheetField(1, QString::fromUtf8(c.field)).toString(), QString::fromUtf8(c.code));
            EXPECT_EQ(front(), form.BetaalPanel);
        }

        // "Terug" changes nothing; a target outside 1 to 20 posts the record unchanged.
        form.CodeButtonClick(4);
        platform::ui::click(form, QStringLiteral("TerugButton"));
        EXPECT_EQ(front(), form.BetaalPanel);
        // Going back hides the picker but leaves the chosen line as it was.
        EXPECT_EQ(form.CodeTargetLine, 4);
        // A table object of its own on the same file, so the comparison sees stored values and not
        // the screen's edit.
        platform::db::Table file(payroll, QStringLiteral("BSTAAT.DB"));
        file.open();
        const std::vector<QVariant> before = file.recordAt(1);
        form.CodeTargetLine = 0;
        // Puts the record in edit first; otherwise the check that it was posted would hold without
        // any post.
        dm->Table16.edit();
        form.DBGrid1DblClick();
        EXPECT_FALSE(dm->Table16.isEditing());
        // The post went through another table object, so the record is read again before it is
        // compared.
        file.refresh();
        EXPECT_EQ(file.recordAt(1), before);
    });
}

TEST_F(LineEntry, AccountButtonsOpenTheEmployeeAccountOfTheirLine)
{
    addEmployee(1, QStringLiteral("Een"));
    QList<int> callers;
    // Stands in for the account dialog with an empty one. Its object name is what ties it to the
    // onForm() handler below.
    TFormbstaat::showTabbedSkuldDlg = [&](data::PaySheetContext &paySheet) {
        QDialog dialog(paySheet.window());
        dialog.setObjectName(QStringLiteral("TabbedSkuldDlg"));
        return platform::ui::showModal(dialog);
    };
    ui.onForm(QStringLiteral("TabbedSkuldDlg"), [&](QDialog &dialog) {
        callers << data::shellState.CallerCode;
        // The three account tables must not repaint the pay sheet while the dialog works on them.
        // After the click they are checked to be enabled again.
        for (platform::db::Table *t : {&dm->Table1, &dm->Table18, &dm->Table19})
            EXPECT_TRUE(t->controlsDisabled()) << t->objectName().toStdString();
        dialog.accept();
    });
    run([&](TFormbstaat &form) {
        struct Case
        {
            const char *button;
            int line;
            int caller;
            const char *balance;
        };
        const Case cases[] = {{"SpeedButton14", 1, 9, "Bal9"},
                              {"SpeedButton18", 2, 10, "Bal10"},
                              {"SpeedButton6", 3, 1, "Bal1"},
                              {"SpeedButton13", 10, 8, "Bal8"}};
        for (const Case &c : cases) {
            SCOPED_TRACE(c.button);
            // Emptied for each button, so a list of exactly one code also shows that the dialog
            // opened once.
            callers.clear();
            ASSERT_TRUE(platform::ui::click(form, QString::fromUtf8(c.button)));
            EXPECT_EQ(callers, QList<int>{c.caller});
            // The balance shown beside the button.
            DbEdit *balance = form.BalanceBoxes[size_t(c.line - 1)];
            QToolButton *button = form.AccountButtons[size_t(c.line - 1)];
            EXPECT_EQ(button->objectName(), QString::fromUtf8(c.button));
            EXPECT_EQ(balance->link().dataField(), QString::fromUtf8(c.balance));
            EXPECT_EQ(balance->y(), button->y());
            // right() is the last pixel inside the box, so a smaller value means that the two do
            // not overlap.
            EXPECT_LT(balance->geometry().right(), button->x());
            for (platform::db::Table *t : {&dm->Table1, &dm->Table18, &dm->Table19})
                EXPECT_FALSE(t->controlsDisabled()) << t->objectName().toStdString();
        }
    });
    // The hook is static and its lambda holds references to locals of this test, so it must be
    // cleared before they go out of scope.
    TFormbstaat::showTabbedSkuldDlg = nullptr;
}

TEST_F(LineEntry, DescriptionsOpenThePayLineSetupOfTheirLine)
{
    addEmployee(1, QStringLiteral("Een"));
    QList<int> opened;
    ui.onForm(QStringLiteral("TFRekOpstel"), [&](QDialog &) {
        // Two numbers for each opening: the line passed as caller code and the line the setup
        // table stands on. They must agree.
        opened << data::shellState.CallerCode << dm->Table1.fieldByName(QStringLiteral("No")).asInteger();
    });
    run([&](TFormbstaat &form) {
        doubleClick(form.EditBeskr[0]);
        doubleClick(form.EditBeskr[9]);
        doubleClick(form.EditABeskr[0]);
        doubleClick(form.EditABeskr[7]);
    });
    EXPECT_EQ(opened, (QList<int>{1, 1, 10, 10, 11, 11, 18, 18}));
}

TEST_F(LineEntry, ViewsPanelsAndTheUnlockedName)
{
    addEmployee(1, QStringLiteral("Een"));
    run([](TFormbstaat &form) {
        // The button is a toggle: the first click shows the code panels, the second brings the
        // entry panels back.
        for (bool codes : {true, false}) {
            SCOPED_TRACE(codes ? "code view" : "entry view");
            form.BPButton->click();
            EXPECT_EQ(form.BPButton->isChecked(), codes);
            EXPECT_EQ(form.VerdienstePanel2->isVisible(), codes);
            EXPECT_EQ(form.VerdienstePanel1->isVisible(), !codes);
            EXPECT_EQ(form.AftrekkingsPanel2->isVisible(), codes);
            EXPECT_EQ(form.AftrekkingsPanel1->isVisible(), !codes);
            const QWidget *earnings = codes ? form.VerdienstePanel2 : form.VerdienstePanel1;
            const QWidget *deductions = codes ? form.AftrekkingsPanel2 : form.AftrekkingsPanel1;
            // right() + 1 is the first pixel after the panel, so the visible panel must join the
            // descriptions without gap or overlap, whichever view is on.
            EXPECT_EQ(form.VerdienstePanel->geometry().right() + 1, earnings->x());
            EXPECT_EQ(form.AftrekkingsPanel->geometry().right() + 1, deductions->x());
            EXPECT_EQ(form.EditBeskr[9]->width(), form.VerdienstePanel->width() - 6);
            EXPECT_EQ(form.EditABeskr[0]->width(), form.AftrekkingsPanel->width() - 6);
        }
        // A resize of a description panel by itself takes its boxes and heading along.
        form.VerdienstePanel->resize(150, form.VerdienstePanel->height());
        QApplication::processEvents();
        // The panel's 150 less the same margin of 6 as above.
        EXPECT_EQ(form.EditBeskr[4]->width(), 144);
        EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("Label32"))->width(), 144);

        // "Redigeer" unlocks the name.
        EXPECT_TRUE(form.DBEdit11->isReadOnly());
        form.PopupMenu2->findChild<QAction *>(QStringLiteral("Redigeer1"))->trigger();
        // Read-only until the menu entry is used; the white background shows the user that the
        // name can now be typed.
        EXPECT_FALSE(form.DBEdit11->isReadOnly());
        EXPECT_EQ(form.DBEdit11->palette().color(QPalette::Base), QColor(Qt::white));

        // Another setup page locks the period grid again.
        auto *periods = new platform::ui::DbGrid(form.PageControl4->widget(0));
        // A grid made for this test and given the name under which the form locks it.
        periods->setObjectName(QStringLiteral("DBGrid8"));
        // Unlocked first, so that only the change of page can account for the lock and the grey
        // background.
        periods->setReadOnly(false);
        form.PageControl4->setCurrentIndex(1);
        EXPECT_TRUE(periods->isReadOnly());
        EXPECT_EQ(periods->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
        // Removed by hand, so the form closes without this extra grid.
        delete periods;
    });
}
