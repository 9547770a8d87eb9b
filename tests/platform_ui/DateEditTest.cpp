/*
 * Drives date boxes with simulated key presses and mouse clicks, then compares the box's text, its
 * date and the field behind it. The fixture puts a known short date format into the current
 * regional settings before each test and restores the earlier settings afterwards. The bound tests
 * share an in-memory dataset with one dated and one undated record: a test picks its record, shows
 * the box, types, and then leaves with Tab or uses Enter, Escape or a post. ScriptedUi collects
 * the messages raised on the way, so a test can also demand that there were none.
 */
#include <gtest/gtest.h>

#include "platform/core/RegionalSettings.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemDataset.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/testing/TestSeam.h"
#include "support/QtPrint.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using platform::core::RegionalSettings;
using namespace platform::ui;
namespace db = platform::db;

namespace {

class DateEditTest : public ::testing::Test
{
protected:
    void SetUp() override { useFormat(QStringLiteral("dd/MM/yyyy")); }
    void TearDown() override { RegionalSettings::setCurrent(saved); }

    static void useFormat(const QString &format)
    {
        // Changes one member of a copy, so the other regional settings stay as they were.
        RegionalSettings settings = RegionalSettings::current();
        settings.shortDateFormat = format;
        RegionalSettings::setCurrent(settings);
    }

    // Initialised while the fixture is constructed, which gtest does before SetUp, so it holds the
    // settings from before the test format was chosen.
    RegionalSettings saved = RegionalSettings::current();
};

// A record with a date and one without, a bound box with a name box after it to move on to.
class TypedDate : public DateEditTest
{
protected:
    void SetUp() override
    {
        // This override replaces the base SetUp, so the format has to be set by an explicit call.
        // TearDown is inherited and still restores it.
        DateEditTest::SetUp();
        data.addField(QStringLiteral("Naam"), db::FieldType::Alpha, 20);
        data.addField(QStringLiteral("Datum"), db::FieldType::Date);
        data.open();
        // The invalid QDate() gives the second record a null Datum, because the setter is skipped
        // for it.
        for (const QDate &d : {QDate(2001, 2, 3), QDate()}) {
            data.append();
            data.fieldByName(QStringLiteral("Naam")).setAsString(QStringLiteral("Anna"));
            if (d.isValid())
                data.fieldByName(QStringLiteral("Datum")).setAsDate(d);
            data.post();
        }
        // The appends leave the cursor on the undated record; the tests expect to start on 3
        // February 2001.
        data.first();
        source.setDataSet(&data);
    }

    // The bound box is made after the format is chosen, as a form is.
    void show()
    {
        auto *layout = new QVBoxLayout(&form);
        box = new DbDateEdit(&form);
        box->setObjectName(QStringLiteral("DBDateEdit1"));
        box->setDataSource(&source);
        box->setDataField(QStringLiteral("Datum"));
        next = new QLineEdit(&form);
        layout->addWidget(box);
        layout->addWidget(next);
        form.show();
        // Keyboard focus is only given inside the active window, so this has to come before
        // setFocus.
        QApplication::setActiveWindow(&form);
        box->setFocus();
        QApplication::processEvents();
    }

    // Selects what the box shows, as Ctrl+A does, and types over it.
    void typeOver(const char *text)
    {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::fromUtf8(text));
    }

    // Reads the current record of the dataset, including a change that has not been posted yet.
    QDate stored() { return data.fieldByName(QStringLiteral("Datum")).asDate(); }

    // Members are destroyed in reverse order, so the form deletes its bound box while source and
    // data still exist.
    db::MemDataset data;
    db::DataSource source;
    QDialog form;
    DbDateEdit *box = nullptr;
    QLineEdit *next = nullptr;
    ScriptedUi ui;
};

} // namespace

TEST_F(DateEditTest, ShowsAndReadsDatesInTheShortDateFormat)
{
    DateEdit edit;
    edit.setDate(QDate(2026, 3, 1));
    EXPECT_EQ(edit.text(), QStringLiteral("01/03/2026"));
    EXPECT_TRUE(edit.calendarPopup());
    edit.show();
    QLineEdit *typed = edit.findChild<QLineEdit *>();
    ASSERT_NE(typed, nullptr);
    typed->setText(QStringLiteral("15/04/2026"));
    // Makes the box parse the text put into its inner line edit, without Enter or a loss of focus.
    edit.interpretText();
    EXPECT_EQ(edit.date(), QDate(2026, 4, 15));

    // The data-aware box is one of them.
    DbDateEdit bound;
    EXPECT_EQ(bound.displayFormat(), QStringLiteral("dd/MM/yyyy"));
}

TEST_F(TypedDate, TypedOverTheShownDateGoesIntoTheFieldWhenTheBoxIsLeft)
{
    struct Case
    {
        const char *format;
        const char *typed;
    };
    for (const Case &c : {Case{"yyyy/MM/dd", "1980/03/15"}, Case{"dd/MM/yyyy", "15/03/1980"}}) {
        SCOPED_TRACE(c.format);
        // Must come before show(), because the box takes its format when it is made.
        useFormat(QString::fromUtf8(c.format));
        data.first();
        show();
        typeOver(c.typed);
        EXPECT_EQ(box->text(), QString::fromUtf8(c.typed)); // the year typed stays
        EXPECT_EQ(stored(), QDate(2001, 2, 3));             // not taken before the box is left
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
        EXPECT_EQ(stored(), QDate(1980, 3, 15));
        EXPECT_EQ(box->text(), QString::fromUtf8(c.typed));
        source.post();
        EXPECT_EQ(data.fieldByName(QStringLiteral("Datum")).asDate(), QDate(1980, 3, 15));
        // show() builds new widgets and a new layout on the same form each round. A widget can
        // have only one layout, so the old one has to go first.
        delete box;
        delete next;
        delete form.layout();
        // Puts the starting date back, so the second format is tested against the same stored
        // value as the first.
        data.edit();
        data.fieldByName(QStringLiteral("Datum")).setAsDate(QDate(2001, 2, 3));
        data.post();
    }
    EXPECT_EQ(ui.lines(), QStringList{});
}

TEST_F(TypedDate, AnEmptyBoxTakesATypedDateAndEnterTakesItToo)
{
    data.last();
    show();
    EXPECT_EQ(box->date(), DbDateEdit::emptyDate());
    QTest::keyClicks(box, QStringLiteral("15/03/1980"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(stored(), QDate(1980, 3, 15));
    EXPECT_EQ(box->text(), QStringLiteral("15/03/1980"));

    // Emptied, the field is emptied.
    typeOver("");
    // typeOver("") sends no characters and only leaves the text selected; this key removes it.
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_TRUE(data.fieldByName(QStringLiteral("Datum")).isNull());
    EXPECT_EQ(ui.lines(), QStringList{});
}

TEST_F(TypedDate, AnImpossibleDateIsRefusedWithTheEnginesMessage)
{
    show();
    typeOver("30/02/1980");
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(ui.lines(),
              QStringList{QStringLiteral("error: '30/02/1980' is not a valid date (field Datum, edit)")});
    EXPECT_EQ(stored(), QDate(2001, 2, 3));
    EXPECT_EQ(box->text(), QStringLiteral("03/02/2001"));
}

TEST_F(TypedDate, PostingWhileTheBoxHoldsTypedTextTakesItFirst)
{
    show();
    typeOver("15/03/1980");
    source.post(); // a navigator's post, the focus still in the box
    EXPECT_EQ(data.state(), db::DatasetState::Browse);
    EXPECT_EQ(stored(), QDate(1980, 3, 15));
}

TEST_F(TypedDate, EscapeDropsTheTypedTextAndUpStillSteps)
{
    show();
    typeOver("15/03/19");
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(box->text(), QStringLiteral("03/02/2001"));
    // Up steps the section under the cursor and reaches the field without the box being left: 3
    // February becomes 4 February.
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(stored(), QDate(2001, 2, 4)); // the day section, where the box starts
}

TEST_F(TypedDate, AReadOnlyBoxTakesNoTyping)
{
    show();
    box->setReadOnly(true);
    typeOver("15/03/1980");
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(stored(), QDate(2001, 2, 3));
    // Still browsing, so the keys did not even start an edit.
    EXPECT_EQ(data.state(), db::DatasetState::Browse);
}

TEST_F(DateEditTest, AnUnboundBoxTakesATypedDateAndKeepsItsOwnForNoDate)
{
    QDialog form;
    auto *layout = new QVBoxLayout(&form);
    auto *box = new DateEdit(&form);
    auto *next = new QLineEdit(&form);
    layout->addWidget(box);
    layout->addWidget(next);
    box->setDate(QDate(2001, 2, 3));
    form.show();
    QApplication::setActiveWindow(&form);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QStringLiteral("15/03/1980"));
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(box->date(), QDate(1980, 3, 15));

    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QStringLiteral("30/02/1980"));
    QTest::keyClick(box, Qt::Key_Tab);
    // With no field to fall back on, the box returns to the last date it accepted.
    EXPECT_EQ(box->date(), QDate(1980, 3, 15));
    EXPECT_EQ(box->text(), QStringLiteral("15/03/1980"));
}

TEST_F(TypedDate, TypedAfterAClickIntoThePartReplacesThatPart)
{
    struct Case
    {
        const char *clickedBefore; // the text left of the click
        const char *typed;
        QDate taken;
    };
    // Clicking after "03/02/20" lands in the year, so 1980 replaces only 2001. After "03/0" it
    // lands in the month, and 11 gives 3 November. After "0" it lands in the day, and 28 gives 28
    // February.
    const Case cases[] = {{"03/02/20", "1980", QDate(1980, 2, 3)},
                          {"03/0", "11", QDate(2001, 11, 3)},
                          {"0", "28", QDate(2001, 2, 28)}};
    show();
    QLineEdit *line = box->findChild<QLineEdit *>();
    ASSERT_NE(line, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // The previous case left its own date in the field, so each case starts again from 3
        // February 2001.
        data.edit();
        data.fieldByName(QStringLiteral("Datum")).setAsDate(QDate(2001, 2, 3));
        box->setFocus();
        // Just right of that text, past the edit's inner margin.
        const int x = line->fontMetrics().horizontalAdvance(QString::fromUtf8(c.clickedBefore)) + 3;
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(x, line->height() / 2));
        QTest::keyClicks(box, QString::fromUtf8(c.typed));
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_EQ(stored(), c.taken);
    }
    EXPECT_EQ(ui.lines(), QStringList{});
}
