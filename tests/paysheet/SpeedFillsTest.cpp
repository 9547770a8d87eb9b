// The speed entry's column fills: hours worked from a number or from the earning lines, and the
// piece-work hours of the employee masters.

#include "SpeedEntryFixture.h"

#include "paysheet/logic/SpeedEntryFills.h"

using platform::ui::Answer;

using SpeedFills = SpeedEntryTest;

// Three attempts run against one filtered pay sheet: a text that is refused, a question that is
// declined and one that is accepted. The column must still be null after the first two, so that
// check stands before the attempt that writes.
TEST_F(SpeedFills, HoursWorkedTakeANumberWithAPointOnly)
{
    addStaff();
    open();
    ASSERT_TRUE(filter({.workgroupOn = true, .workgroup = QStringLiteral("A")}));
    const QString prompt = QStringLiteral("input Ure gewerk: Lees die verlangde ure gewerk in -> ");
    const QString refusal = QStringLiteral("message: Die blokkie bevat nie 'n geldige waarde nie!");

    // Only a text is queued here, with no answer, because a decimal comma is refused before the
    // question is put. The next attempt has a usable number and so needs an answer as well.
    ui.answerText(QStringLiteral("7,5"));
    EXPECT_FALSE(paysheet::fillHoursWorked(dm->Table16, dialogue));
    ui.answerText(QStringLiteral("7.5")).answer(Answer::No);
    EXPECT_FALSE(paysheet::fillHoursWorked(dm->Table16, dialogue));
    for (const int n : {1, 2, 4})
        EXPECT_TRUE(paySheetField(n, QStringLiteral("UreGewerk")).isNull()) << n;

    ui.answerText(QStringLiteral("7.5")).answer(Answer::Yes);
    EXPECT_TRUE(paysheet::fillHoursWorked(dm->Table16, dialogue));
    for (const int n : {1, 2, 4})
        EXPECT_EQ(paySheetField(n, QStringLiteral("UreGewerk")), 7.5) << n;
    // Records 3 and 5 are outside work group A. The fill goes through the filtered table, so they
    // must stay empty.
    for (const int n : {3, 5})
        EXPECT_TRUE(paySheetField(n, QStringLiteral("UreGewerk")).isNull()) << n;
    const QString question = QStringLiteral("confirmation: Maak die \"Uregewerk\" kolom gelyk aan die 7.5 ?");
    // The transcript is not cleared between attempts and covers all three: prompt and refusal for
    // "7,5", then prompt and question for each "7.5". A question after the refusal would add a
    // line and fail here.
    EXPECT_EQ(ui.lines(),
              (QStringList{prompt + QStringLiteral("7,5"), refusal, prompt + QStringLiteral("7.5"),
                           question + QStringLiteral(" -> No"), prompt + QStringLiteral("7.5"),
                           question + QStringLiteral(" -> Yes")}));
}

TEST_F(SpeedFills, PieceWorkHoursGoToTheMastersOfTheWorkGroupShown)
{
    addStaff();
    open();
    // This has to come before filter(). A master that follows the pay sheet is left unfiltered,
    // while a detached one takes the work group itself, and the fill below gets no other hint of
    // which masters to reach.
    dm->detachEmployeeMaster(); // as the piece-work page shows the masters
    ASSERT_TRUE(filter({.workgroupOn = true, .workgroup = QStringLiteral("A")}));

    ui.answerText(QStringLiteral("abc"));
    EXPECT_FALSE(paysheet::fillPieceWorkHours(dm->Table12, dialogue));
    ui.cancelText().answer(Answer::Yes); // Cancel gives the initial "0"
    EXPECT_TRUE(paysheet::fillPieceWorkHours(dm->Table12, dialogue));
    EXPECT_EQ(masterField(1, QStringLiteral("Verlofbegin")), 0.0);
    // The leading blank is accepted by the number check, and the question quotes the text as
    // typed. That is why the expected lines below hold two blanks before 4.25.
    ui.answerText(QStringLiteral(" 4.25")).answer(Answer::Yes);
    EXPECT_TRUE(paysheet::fillPieceWorkHours(dm->Table12, dialogue));
    for (const int n : {1, 2, 4})
        EXPECT_EQ(masterField(n, QStringLiteral("Verlofbegin")), 4.25) << n;
    for (const int n : {3, 5})
        EXPECT_TRUE(masterField(n, QStringLiteral("Verlofbegin")).isNull()) << n;
    EXPECT_EQ(ui.lines(),
              (QStringList{QStringLiteral("input Number: Number for PieceWHrs -> abc"),
                           QStringLiteral("message: Please fill in a valid number."),
                           QStringLiteral("input Number: Number for PieceWHrs -> Cancel"),
                           QStringLiteral("confirmation: Fill all PieceWHrs Records with 0 ? -> Yes"),
                           QStringLiteral("input Number: Number for PieceWHrs ->  4.25"),
                           QStringLiteral("confirmation: Fill all PieceWHrs Records with  4.25 ? -> Yes")}));
}

// The result is the factor times the first line, plus the other ticked lines as they are, plus the
// piece-work hours if chosen. With factor 8 that is 2 * 8 + 3 + 1.5 = 20.5; the 5.0 of the
// unticked second line stays out.
TEST_F(SpeedFills, AccountHoursCombineTheTickedLines)
{
    // UreGewerk starts at 99, which no combination below produces, so a record still showing 99
    // was not written.
    const Values hours{{QStringLiteral("Hoev1"), 2.0},
                       {QStringLiteral("Hoev2"), 5.0},
                       {QStringLiteral("Hoev3"), 3.0},
                       {QStringLiteral("Hoev10"), 1.5},
                       {QStringLiteral("UreGewerk"), 99.0}};
    addEmployee(1, QStringLiteral("Een"), hours, true, {{QStringLiteral("Verlofbegin"), 6.0}});
    addEmployee(2, QStringLiteral("Twee"), hours, false); // no master: no piece-work hours
    addEmployee(3, QStringLiteral("Drie"), hours + Values{{QStringLiteral("Werkspan"), QStringLiteral("B")}});
    open();
    dm->Table16.setFilter(platform::db::where(QStringLiteral("Nommer")) <= 2); // 3 is not shown
    dm->Table16.setFiltered(true);

    paysheet::AccountHoursChoice choice;
    // The ticks count from zero: 0, 2 and 9 stand for Hoev1, Hoev3 and Hoev10.
    choice.lines[0] = choice.lines[2] = choice.lines[9] = true;
    const struct
    {
        const char *factor;
        bool pieceWork;
        Answer answer;
        bool combined;
        double een, twee;
    } cases[] = {
        {"8,5", false, Answer::Yes, false, 99, 99}, // refused before the question
        {"8", false, Answer::No, false, 99, 99},
        {"8", false, Answer::Yes, true, 2 * 8 + 3 + 1.5, 2 * 8 + 3 + 1.5},
        {" 0.5", true, Answer::Yes, true, 1 + 3 + 1.5 + 6, 1 + 3 + 1.5},
    };
    // The cases share their records, so their order matters: the two that change nothing must run
    // while the fields still hold 99. The last one then replaces 20.5 by 1 + 3 + 1.5 + 6 = 11.5
    // for record 1 and by 5.5 for record 2, which has no master to add from.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.factor);
        ui.clearTranscript();
        // An answer is queued only where the question will be asked. The refused factor never gets
        // that far.
        if (c.combined || c.answer == Answer::No)
            ui.answer(c.answer);
        choice.pieceWork = c.pieceWork;
        EXPECT_EQ(paysheet::combineAccountHours(dm->Table16, dm->Table12, QString::fromUtf8(c.factor), choice,
                                                dialogue),
                  c.combined);
        EXPECT_EQ(paySheetField(1, QStringLiteral("UreGewerk")).toDouble(), c.een);
        EXPECT_EQ(paySheetField(2, QStringLiteral("UreGewerk")).toDouble(), c.twee);
        EXPECT_EQ(paySheetField(3, QStringLiteral("UreGewerk")).toDouble(), 99);
        // One line per call, whatever the outcome: the question or the refusal. A record without a
        // master therefore adds no message of its own.
        EXPECT_EQ(ui.lines().size(), 1);
        for (const QString &line : ui.lines())
            EXPECT_EQ(line,
                      c.combined || c.answer == Answer::No
                          ? QStringLiteral("confirmation: Combine the totals of the earning accounts? -> ") +
                                (c.answer == Answer::Yes ? QStringLiteral("Yes") : QStringLiteral("No"))
                          : QStringLiteral("message: Die deeltal bevat nie 'n geldige waarde nie!"));
    }
}
