// The employee master form's keyboard navigation: the neighbour each key moves the focus to,
// Page Up and Page Down through the employees, and the keys the controls keep for themselves.

#include "EmployeeFormFixture.h"

#include "support/QtPrint.h"

#include "platform/ui/DataControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// control: Left Up Right Down Enter, "-" where the key is not handled.
const char *const neighbours[] = {
    "a2 a14 a13 a3 a5 a3",
    "a3 a2 a13 a14 a5 a5",
    "a5 a14 a2 a14 a8 a8",
    "a13 - a11 a14 a14 a14",
    "DBEdit42 DBEdit2 a10 DBEdit2 a13 DBEdit2",
    "DBEdit41 DBEdit2 a10 DBEdit2 a13 DBEdit2",
    "a11 DBEdit2 a10 DBEdit2 a13 DBEdit2",
    "a8 a14 a5 a9 a10 a9",
    "a6 a9 - a14 - -",
    "a9 a8 - a6 - -",
    "a14 a3 a13 a2 a10 a2",
    "b2 b1 - b12 - -",
    "b12 b2 - b13 - -",
    "b13 b12 - b1 - -",
    "b9 b8 - b6 - -",
    "b11 b9 b6 DBEdit6 DBEdit6 DBEdit6",
    "DBEdit6 b11 b11 DBEdit1 DBEdit1 DBEdit1",
    "DBEdit1 DBEdit6 DBEdit6 e1 DBComboBox1 DBComboBox1",
    "DBComboBox1 DBEdit1 - e2 - -",
    "b3 DBComboBox1 DBComboBox1 e2 b4 b4",
    "b4 b3 b3 b2 e1 e1",
    "DBEdit2 a11 - a11 a13 a13",
    "e1 DBEdit1 - e5 - -",
    "c1 d5 - c2 - -",
    "c2 c1 - c3 - -",
    "c3 c2 c2 c4 c6 c4",
    "c4 c3 c2 c5 c6 c6",
    "c5 c4 c2 c6 c6 c6",
    "c6 c7 - c7 - -",
    "c7 c6 - c6 - -",
    "e4 b4 - b4 - -",
    "e3 e2 e5 e4 e4 e4",
    "e2 DBComboBox1 - e3 - -",
    "e5 e1 b9 DBEdit1 e3 e2",
    "DBEdit4 d6 c5 d1 DBEdit5 d2",
    "DBEdit5 d7 DBEdit4 d2 d4 d3",
    "d6 d1 c7 DBEdit4 d7 DBEdit4",
    "d7 d2 d6 DBEdit5 d8 DBEdit5",
    "d8 d3 d7 d4 c4 d4",
    "DBEdit44 d8 DBEdit5 d5 c5 d5",
    "DBEdit45 d4 DBEdit5 d3 c1 c1",
    "d1 c6 c6 d6 d2 d6",
    "d2 DBEdit5 d1 d7 d3 d7",
    "d3 d5 d2 d8 c1 d8",
    "d4 d8 DBEdit5 d5 c5 d5",
    "d5 d4 DBEdit5 d3 c1 c1",
    "DBEdit46 d4 DBEdit5 d3 c1 c1",
    "DBEdit48 c6 c6 d6 d2 d6",
    "DBEdit49 DBEdit5 d1 d7 d3 d7",
    "DBEdit50 d5 d2 d8 c1 d8",
    "DBEdit51 d4 DBEdit5 d3 c1 c1",
    "DBEdit52 d4 DBEdit5 d3 c1 c1",
    "DBEdit53 d5 d2 d8 c1 d8",
    "f1 f2 f3 f2 f3 f2",
    "f2 f1 f4 f1 f4 f3",
    "f3 f4 f1 f4 f1 f4",
    "f4 f3 f2 f3 f2 f1",
};

// In the order of the columns in neighbours, so keys[k] belongs to cell k + 1. The line for a2
// thus reads Left a14, Up a13, Right a3, Down a5, Enter a3.
const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return};
// Parallel to keys and used only in failure messages.
const char *const keyNames[] = {"Left", "Up", "Right", "Down", "Enter"};

// The main page that holds a control.
QWidget *pageOf(TFormIndiens &form, QWidget *control)
{
    QWidget *page = control;
    // Climbs from the control to the first ancestor that PageControl1 knows as a page, indexOf
    // being -1 for anything else. A control outside the pages ends in nullptr.
    while (page && form.PageControl1->indexOf(page) < 0)
        page = page->parentWidget();
    return page;
}

// Focus on the control as a clerk's click would put it, its page shown.
void focusOn(TFormIndiens &form, QWidget *control)
{
    // The page comes first because a widget that is not visible cannot take the focus at once. The
    // mouse reason matters too: a QLineEdit focused by Tab selects its whole text, and the next
    // key would then act on that selection.
    form.PageControl1->setCurrentWidget(pageOf(form, control));
    control->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
}

QString focused(TFormIndiens &form)
{
    // Asks the form rather than the application, so the answer does not depend on the form being
    // the active window.
    QWidget *w = form.focusWidget();
    return w ? w->objectName() : text("(none)");
}

class EmployeeFormKeysTest : public EmployeeFormTest
{
protected:
    // Reads the position of the data module's own dataset, which the form shares, so it shows a
    // move without going through any control.
    int current() { return dm->Table12.fieldByName(text("Nommer")).asInteger(); }
};

} // namespace

TEST_F(EmployeeFormKeysTest, EachKeyMovesTheFocusToItsNeighbourShowingItsPage)
{
    addEmployee(1, text("Botha J"), text("Aktief"));
    openAsMainWindow();
    showForm([&](TFormIndiens &form) {
        form.activateWindow();
        // All lines run within one showing of the form. The ASSERT checks inside the hook return
        // from the lambda only, so the form is still closed and the check after showForm still
        // runs.
        for (const char *line : neighbours) {
            const QStringList cells = text(line).split(QLatin1Char(' '));
            QWidget *control = form.findChild<QWidget *>(cells[0]);
            ASSERT_NE(control, nullptr) << line;
            for (int k = 0; k < 5; ++k) {
                if (cells[k + 1] == text("-"))
                    continue;
                // Repeated for each key, since the previous one moved the focus away.
                focusOn(form, control);
                // Confirms the starting point; otherwise a control that refused the focus would
                // look like a wrong neighbour.
                ASSERT_EQ(focused(form), cells[0]) << line;
                QTest::keyClick(control, keys[k]);
                QWidget *target = form.findChild<QWidget *>(cells[k + 1]);
                ASSERT_NE(target, nullptr) << line;
                const char *key = keyNames[k];
                // isHidden() looks at the widget's own state, so a target on a page that is not
                // showing does not count as hidden. With isVisible() such targets would be taken
                // for hidden ones and the page change would go untested.
                if (target->isHidden()) {
                    // The hidden work group and registrations: the focus stays.
                    EXPECT_EQ(focused(form), cells[0]) << cells[0].toStdString() << " " << key;
                    continue;
                }
                EXPECT_EQ(focused(form), cells[k + 1]) << cells[0].toStdString() << " " << key;
                EXPECT_EQ(form.PageControl1->currentWidget(), pageOf(form, target))
                    << cells[0].toStdString() << " " << key;
            }
        }
    });
    EXPECT_EQ(ui.problems(), QStringList());
}

TEST_F(EmployeeFormKeysTest, PageKeysStepThroughTheEmployeesInOrderAndFilterAndStopAtTheEnds)
{
    addEmployee(1, text("Botha J"), text("Aktief"));
    addEmployee(2, text("Cilliers K"), text("Onaktief"));
    addEmployee(3, text("Dlamini S"), text("Aktief"));
    openAsMainWindow();
    showForm([&](TFormIndiens &form) {
        form.activateWindow();
        // Sets the focus anew on each call, so the steps below depend on each other only through
        // the current record.
        const auto press = [&](const char *control, Qt::Key key) {
            QWidget *w = form.findChild<QWidget *>(text(control));
            focusOn(form, w);
            QTest::keyClick(w, key);
            QApplication::processEvents();
        };
        // Numeries puts the inactive employee last: 1, 3, 2.
        EXPECT_EQ(current(), 1);
        // Already on the first record, so Page Up has to leave it there; the second Page Down on
        // employee 2 below checks the other end in the same way.
        press("a2", Qt::Key_PageUp);
        EXPECT_EQ(current(), 1);
        press("f1", Qt::Key_PageDown);
        EXPECT_EQ(current(), 3);
        // The name and number fields page too; a10 only forward.
        press("DBEditNommer", Qt::Key_PageDown);
        EXPECT_EQ(current(), 2);
        press("DBEditNaam", Qt::Key_PageDown);
        EXPECT_EQ(current(), 2);
        // Employee 2 is the last, so a Page Up that worked would show 3. Staying on 2 proves that
        // a10 ignores the key, and the same key in DBEditNaam then does reach 3.
        press("a10", Qt::Key_PageUp);
        EXPECT_EQ(current(), 2);
        press("DBEditNaam", Qt::Key_PageUp);
        EXPECT_EQ(current(), 3);
        // Drop-downs keep Page Down for their list.
        press("a6", Qt::Key_PageDown);
        EXPECT_EQ(current(), 3);

        // A pending edit is posted before the move.
        auto *surname = form.findChild<QLineEdit *>(text("a2"));
        focusOn(form, surname);
        // Employee 3 was added without a Handelsnaam, so the field ends up holding just the typed
        // text.
        QTest::keyClicks(surname, text("Dlamini"));
        QTest::keyClick(surname, Qt::Key_PageDown);
        EXPECT_EQ(current(), 2);
        // Looked up by number in a separately opened table: the text must have been stored, and
        // under employee 3, not under 2 where the form now stands.
        EXPECT_EQ(valueOf(text("AANSTEL.DB"), text("Nommer"), 3, text("Handelsnaam")).toString(),
                  text("Dlamini"));

        // From here only active employees are in the walk. Page Down goes from 1 to 3 and then
        // stays, where without the filter it would go on to 2.
        ASSERT_TRUE(platform::ui::click(form, text("CheckBox1")));
        // Starts from a known record, as the position after the click is not what is being tested.
        dm->Table12.first();
        EXPECT_EQ(current(), 1);
        press("a2", Qt::Key_PageDown);
        EXPECT_EQ(current(), 3);
        press("a2", Qt::Key_PageDown);
        EXPECT_EQ(current(), 3);
        press("a2", Qt::Key_PageUp);
        EXPECT_EQ(current(), 1);
    });
    EXPECT_EQ(ui.problems(), QStringList());
}

TEST_F(EmployeeFormKeysTest, KeysKeepTheirOwnEffectInTheControl)
{
    addEmployee(1, text("Botha J"), text("Aktief"),
                {{text("Geslag"), text("Manlik")}, {text("Handelsnaam"), text("Botha")}});
    openAsMainWindow();
    showForm([&](TFormIndiens &form) {
        form.activateWindow();
        auto *gender = form.findChild<QComboBox *>(text("a6"));
        focusOn(form, gender);
        ASSERT_EQ(gender->currentText(), text("Manlik"));
        // The table of neighbours has "-" for Down on a6 because the drop-down uses the key
        // itself: it goes to its next item and keeps the focus.
        QTest::keyClick(gender, Qt::Key_Down);
        EXPECT_EQ(gender->currentText(), text("Vroulik"));
        // The choice reaches the dataset at once, without leaving the control or posting the
        // record.
        EXPECT_EQ(dm->Table12.fieldByName(text("Geslag")).asString(), text("Vroulik"));
        EXPECT_EQ(focused(form), text("a6"));

        auto *surname = form.findChild<QLineEdit *>(text("a2"));
        focusOn(form, surname);
        // Right can only move the cursor if there is text after it, hence the start at 0 and the
        // Handelsnaam given to the employee above.
        surname->setCursorPosition(0);
        QTest::keyClick(surname, Qt::Key_Right);
        // The key does both things here: the cursor goes from 0 to 1 and the focus still passes to
        // a3, the neighbour listed for a2.
        EXPECT_EQ(surname->cursorPosition(), 1);
        EXPECT_EQ(focused(form), text("a3"));
        // Drops the changed gender, so that the form does not close with an edit pending.
        dm->Table12.cancel();
    });
    EXPECT_EQ(ui.problems(), QStringList());
}
