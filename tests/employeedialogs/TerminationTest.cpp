// The termination dialog on the pay sheet's current employee: what is written for an active
// employee, with and without an earlier termination row, for one already inactive, after No, and
// at the access levels that may not delete pay sheets.

#include "PaySheetDialogFixture.h"

#include "employees/forms/Ontslag.h"

#include "platform/ui/DataControls.h"
#include "platform/ui/testing/LayoutCheck.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>

// Runs the termination dialog over an open pay sheet and compares the tables and the on-screen
// transcript with what is expected. The fixture fixes the dialog's clock and seeds employee 6 as a
// bystander, whose rows must survive. Each test then adds employee 7 with a pay sheet and opens
// it. Three of them go through terminate(), which queues the answer and presses the button, and
// the last works on the dialog itself. The results are read back with master(), terminations(),
// paySheets() or whole-table snapshots.
class TerminationTest : public PaySheetDialogTest
{
protected:
    void SetUp() override
    {
        PaySheetDialogTest::SetUp();
        // The clock is a replaceable static function. With it fixed, the date picker and the
        // stored Ontslagdatum can be compared with a constant date.
        TFormOntslag::now = [] { return QDateTime(QDate(2026, 3, 20), QTime(10, 30)); };
        addEmployee(6, QStringLiteral("Adams K"));
        addPaySheet(6);
    }
    void TearDown() override
    {
        // Being static, the fixed clock would outlast this test and reach later ones, so the real
        // one is put back.
        TFormOntslag::now = [] { return QDateTime::currentDateTime(); };
        PaySheetDialogTest::TearDown();
    }

    // Chooses the status and reason, clicks "&Ontslaan" with the answer given; true when the
    // dialog closed.
    bool terminate(const QString &status, const QString &reason, platform::ui::Answer answer)
    {
        TFormOntslag form(&paySheet.widget);
        form.show();
        QApplication::processEvents();
        EXPECT_EQ(form.DateTimePicker1->date(), QDate(2026, 3, 20));
        form.ComboBox1->setCurrentText(status);
        form.ComboBox2->setCurrentText(reason);
        // The answer has to be queued before the click, because the question is put while click()
        // is still running.
        ui.answer(answer);
        form.BitBtn1->click();
        return !form.isVisible();
    }

    QVariant master(int number, const char *field)
    {
        return valueOf(QStringLiteral("AANSTEL.DB"), QStringLiteral("Nommer"), number,
                       QString::fromUtf8(field));
    }
    // Collects one field from the rows of employee 7, in table order, so last() at the callers
    // means the last row the table gives. The list is empty when there is no such row.
    QVariantList terminations(const char *field)
    {
        QVariantList values;
        platform::db::Table t(payroll, QStringLiteral("Ontslag.db"));
        t.open();
        for (t.first(); !t.eof(); t.next())
            if (t.fieldByName(QStringLiteral("Nommer")).asInteger() == 7)
                values << t.fieldByName(QString::fromUtf8(field)).value();
        return values;
    }
    QVariantList paySheets() { return column(QStringLiteral("BSTAAT.DB"), QStringLiteral("Nommer")); }

    // The name is part of the text, so a test that compares with it must add employee 7 as "Botha
    // JP".
    const QString question = QStringLiteral(
        "warning: Botha JP word ontslaan - is u seker? . Die persoon se betaall\u00EAer word verwyder en op "
        "onaktief gestel. Die ontslagdatum sal geag word as vandag se datum maar kan geredigeer word.");
};

TEST_F(TerminationTest, AnActiveEmployeeIsMarkedInactiveAndLosesThePaySheet)
{
    const QString status = QStringLiteral("16 = Voluntary severance package");
    const struct
    {
        const char *name;
        int earlierRows; // ONTSLAG rows of the employee before
    } cases[] = {{"no termination row yet", 0}, {"two rows, the last written", 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        addEmployee(7, QStringLiteral("Botha JP"), QStringLiteral("Aktief"),
                    {{QStringLiteral("Diensstatus"), QStringLiteral("01 = Employed")}});
        addPaySheet(7);
        // With two earlier rows the discharge dates are 1 January 2011 and 1 January 2012; the
        // second is the one to be overwritten.
        for (int i = 0; i < c.earlierRows; ++i)
            addRow(QStringLiteral("Ontslag.db"), {{QStringLiteral("Nommer"), 7},
                                                  {QStringLiteral("Indiensdatum"), QDate(2010 + i, 1, 1)},
                                                  {QStringLiteral("Ontslagdatum"), QDate(2011 + i, 1, 1)}});
        openPaySheet(7);
        // Drops whatever opening the pay sheet put in the transcript, so that the comparison below
        // sees just the dialog's lines.
        ui.clearTranscript();
        EXPECT_TRUE(terminate(status, QStringLiteral("Other"), platform::ui::Answer::Yes));

        EXPECT_EQ(ui.lines(),
                  (QStringList{question + QStringLiteral(" -> Yes"),
                               QStringLiteral("message: Botha JP se betaall\u00EAer is verwyder")}));
        // The chosen status has 32 characters and the master row keeps the first 30. The
        // termination row, checked below, holds the full text.
        EXPECT_EQ(master(7, "Diensstatus"), QStringLiteral("16 = Voluntary severance packa"));
        EXPECT_EQ(master(7, "Aktief"), QStringLiteral("Onaktief"));
        EXPECT_EQ(master(7, "Terminated"), true);
        EXPECT_EQ(paySheets(), QVariantList{6});
        // No earlier row gives one new row; two earlier rows stay two, as the last is updated and
        // no third is added. The size is asserted because last() must not be called on an empty
        // list.
        const int rows = std::max(c.earlierRows, 1);
        ASSERT_EQ(terminations("Ontslagdatum").size(), rows);
        EXPECT_EQ(terminations("Ontslagdatum").last(), QDate(2026, 3, 20));
        EXPECT_EQ(terminations("RedeVirOntslag").last(), status);
        EXPECT_EQ(terminations("EquityReason").last(), QStringLiteral("Other"));
        if (c.earlierRows == 2) {
            EXPECT_EQ(terminations("Ontslagdatum").first(), QDate(2011, 1, 1));
        }
        EXPECT_EQ(master(6, "Aktief"), QStringLiteral("Aktief"));

        dm->closeAll();
        for (const char *table : {"AANSTEL.DB", "Ontslag.db"}) {
            platform::db::Table t(payroll, QString::fromUtf8(table));
            t.open();
            // Locating repeats until nothing is found, since the second case leaves two
            // termination rows. The next pass can then add employee 7 afresh; the pay sheet row is
            // already gone.
            while (t.locate({QStringLiteral("Nommer")}, {7}))
                t.deleteRecord();
        }
    }
}

TEST_F(TerminationTest, AnInactiveEmployeeOnlyLosesThePaySheet)
{
    addEmployee(7, QStringLiteral("Botha JP"), QStringLiteral("Onaktief"),
                {{QStringLiteral("Diensstatus"), QStringLiteral("06 = Resigned")}});
    addPaySheet(7);
    openPaySheet(7);
    // Taken after the pay sheet is open, so the comparison covers the termination alone. "06 =
    // Resigned" must stay although "02 = Deceased" is chosen.
    const QList<QVariantList> employees = contents(QStringLiteral("AANSTEL.DB"));
    EXPECT_TRUE(
        terminate(QStringLiteral("02 = Deceased"), QStringLiteral("Other"), platform::ui::Answer::Yes));
    EXPECT_EQ(contents(QStringLiteral("AANSTEL.DB")), employees);
    EXPECT_EQ(terminations("Nr"), QVariantList{});
    EXPECT_EQ(paySheets(), QVariantList{6});
}

TEST_F(TerminationTest, NoAndALowAccessLevelChangeNothing)
{
    addEmployee(7, QStringLiteral("Botha JP"));
    addPaySheet(7);
    // Level 5 is paired with No, so there the answer alone stops the change. The lower levels
    // answer Yes, which shows that the question comes first and the refusal after it.
    const struct
    {
        int level;
        platform::ui::Answer answer;
        QStringList after; // what is shown after the question
    } cases[] = {
        {5, platform::ui::Answer::No, {}},
        {4, platform::ui::Answer::Yes, {QStringLiteral("error: Ongemagtigde operasie - te lae wagwoord")}},
        {2, platform::ui::Answer::Yes, {QStringLiteral("error: Ongemagtigde operasie - te lae wagwoord")}},
        {1, platform::ui::Answer::Yes, {QStringLiteral("error: Ongemagtigde operasie - te lae wagwoord")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.level);
        data::shellState.AccessLevel = c.level;
        openPaySheet(7);
        ui.clearTranscript();
        QList<QList<QVariantList>> before;
        for (const char *table : {"AANSTEL.DB", "Ontslag.db", "BSTAAT.DB"})
            before << contents(QString::fromUtf8(table));
        // False here means that the dialog stays open, after No as well as after the refusal.
        EXPECT_FALSE(terminate(QStringLiteral("04 = Dismissed"), QStringLiteral("Misconduct"), c.answer));
        QList<QList<QVariantList>> after;
        for (const char *table : {"AANSTEL.DB", "Ontslag.db", "BSTAAT.DB"})
            after << contents(QString::fromUtf8(table));
        EXPECT_EQ(after, before);
        const QString answered =
            c.answer == platform::ui::Answer::Yes ? QStringLiteral(" -> Yes") : QStringLiteral(" -> No");
        EXPECT_EQ(ui.lines(), QStringList{question + answered} + c.after);
    }
}

TEST_F(TerminationTest, TheListsAreAsGivenAndTheDialogIsWhole)
{
    addEmployee(7, QStringLiteral("Botha JP"));
    addPaySheet(7);
    openPaySheet(7);
    TFormOntslag form(&paySheet.widget);
    // Eighteen entries fit the numbers 02 to 19 without a gap; a status 01 is not offered.
    EXPECT_EQ(form.ComboBox1->count(), 18);
    EXPECT_EQ(form.ComboBox1->itemText(0), QStringLiteral("02 = Deceased"));
    EXPECT_EQ(form.ComboBox1->itemText(17), QStringLiteral("19 = Parental Leave"));
    EXPECT_EQ(form.ComboBox2->count(), 6);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    form.show();
    // Lets the pending show and layout events run before the text and the layout are examined.
    QApplication::processEvents();
    EXPECT_EQ(form.DBText2->text(), QStringLiteral("Botha JP"));
    EXPECT_EQ(platform::ui::checkLayout(form).lines(), QStringList{});
    form.BitBtn2->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(paySheets(), (QVariantList{6, 7}));
}
