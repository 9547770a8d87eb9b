// Packing the punches into the attendance register on the first clock screen: "Reset and
// Process" and "Process sel. Data" with their questions, the slots each punch takes, the day
// hours and punch counts on the pay sheet, the clean-up of repeated times, the raw clock report,
// a failure part-way; then "Trim" and "Clear attendance from date".

#include "ClockScreenFixture.h"

#include "support/PdfText.h"

#include "attendance/forms/ClearAttendance.h"
#include "attendance/logic/ClockResets.h"
#include "attendance/logic/Packing.h"

#include "data/logic/Unitdata.h"

#include "platform/db/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/LayoutCheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QPushButton>

#include <gtest/gtest.h>

#include <stdexcept>

using attendance::testing::ClockScreen;
using platform::ui::Answer;

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

const QDate kMarch1(2023, 3, 1);
const QDate kMarch31(2023, 3, 31);
const QDate kMonday(2023, 3, 6);  // 2M
const QDate kTuesday(2023, 3, 7); // 2T

struct PunchAt
{
    QDate day;
    QTime time;
    const char *status;
    const char *number = "7";
};

// A payroll of the March 2023 period with employee 7 (clock number "7", work group "Boord").
class Screen : public ClockScreen
{
public:
    Screen()
    {
        addWorkGroup(text("Boord"));
        addWorkGroup(text("O'Brien"));
        setPeriod(1, kMarch1, kMarch31);
    }
    void employee(int nommer, const char *naam, const char *magneetnr, const char *alfanommer = "",
                  const char *werkspan = "Boord")
    {
        addEmployee(nommer, text(naam), text(magneetnr), text(werkspan));
        setSheet(nommer, text("Alfanommer"), text(alfanommer));
    }
    void punches(const std::vector<PunchAt> &list)
    {
        for (const PunchAt &p : list)
            addPunch(text(p.number), p.day, p.time, text(p.status));
    }
    void setSheet(int nommer, const QString &field, const QVariant &value) const
    {
        platform::db::Table t(open.folder(), text("BSTAAT.DB"));
        t.open();
        ASSERT_TRUE(t.locate({text("Nommer")}, {nommer}));
        t.edit();
        t.fieldByName(field).setValue(value);
        t.post();
    }
    QVariant sheet(int nommer, const char *field) const
    {
        platform::db::Table t(open.folder(), text("BSTAAT.DB"));
        t.open();
        if (!t.locate({text("Nommer")}, {nommer}))
            return text("<none>");
        return t.fieldByName(text(field)).value();
    }
    // A register row made by hand, with times "In0" ... given.
    void addRow(int nommer, const QDate &day, const char *dagno,
                const std::vector<std::pair<const char *, QTime>> &times = {})
    {
        platform::db::Table reg(open.folder(), text("register.db"));
        reg.open();
        reg.append();
        reg.fieldByName(text("No")).setAsInteger(nommer);
        reg.fieldByName(text("Date")).setAsDate(day);
        reg.fieldByName(text("Dagno")).setAsString(text(dagno));
        reg.fieldByName(text("WHrs")).setAsFloat(3);
        for (const auto &[field, time] : times)
            reg.fieldByName(text(field)).setAsTime(time);
        reg.post();
    }
    // The filled slots of an employee's row of that day: "In0 08:00:00.000 Out0 ...".
    QString slotsOf(int nommer, const QDate &day) const
    {
        platform::db::Table reg(open.folder(), text("register.db"));
        reg.open();
        QStringList filled;
        for (reg.first(); !reg.eof(); reg.next()) {
            if (reg.fieldByName(text("No")).asInteger() != nommer ||
                reg.fieldByName(text("Date")).asDate() != day)
                continue;
            for (int k = 0; k < 10; ++k)
                for (const QString &field : {QStringLiteral("In%1").arg(k), QStringLiteral("Out%1").arg(k)})
                    if (!reg.fieldByName(field).isNull())
                        filled << field + QLatin1Char(' ') +
                                      reg.fieldByName(field).asTime().toString(text("HH:mm:ss.zzz"));
            return filled.join(QLatin1Char(' '));
        }
        return text("<no row>");
    }
    int registerRows(int nommer) const { return count(text("register.db"), nommer); }
    int detailRows(int nommer) const { return count(text("Klokdetail.db"), nommer); }
    int punchCount() const { return rows(open.home(), text("Data.db"), {text("Nr")}).size(); }
    QStringList punchDays() const { return rows(open.home(), text("Data.db"), {text("Datum")}); }
    QString pdfFolder() const { return QDir(open.home()).filePath(open.name() + text("/PDFKlokDetail")); }

    // "Reset and Process" with the answers to its three questions.
    void full(Answer weeks, Answer registers, const std::function<void(TForm3800P &)> &before = {})
    {
        ui.answer(Answer::Yes).answer(weeks).answer(registers);
        ASSERT_TRUE(run([&](TForm3800P &form) {
            if (before)
                before(form);
            form.BitBtn3->click();
            EXPECT_EQ(form.ProgressBar1->value(), 0);
        }));
    }
    // "Process sel. Data" from the day given, answered Yes.
    void fromDate(const QDate &day, const std::function<void(TForm3800P &)> &before = {})
    {
        ui.answer(Answer::Yes);
        ASSERT_TRUE(run([&](TForm3800P &form) {
            if (before)
                before(form);
            form.DateTimePicker2->setDate(day);
            form.BitBtn9->click();
        }));
    }
    // What the screen said and asked, without the screen's own opening and closing.
    QStringList said() const
    {
        QStringList lines = ui.lines();
        lines.removeIf([](const QString &line) { return line.startsWith(QStringLiteral("form ")); });
        return lines;
    }

private:
    int count(const QString &table, int nommer) const
    {
        return rows(open.folder(), table, {text("No")}).filter(QStringLiteral("No=%1").arg(nommer)).size();
    }
};

std::string all(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n')).toStdString();
}

// ===== the slots a day's punches take =====

struct SlotCase
{
    const char *name;
    std::vector<PunchAt> punches;
    std::vector<std::pair<QDate, const char *>> days;   // each day's slots afterwards
    std::vector<std::pair<const char *, double>> hours; // the day fields
    int detail;
};

class PackingSlots : public ::testing::TestWithParam<SlotCase>
{
};

TEST_P(PackingSlots, EachPunchTakesTheSlotItsRuleGives)
{
    const SlotCase &c = GetParam();
    Screen f;
    f.employee(7, "Botha JP", "7");
    f.punches(c.punches);
    f.full(Answer::Yes, Answer::Yes);
    for (const auto &[day, filled] : c.days)
        EXPECT_EQ(f.slotsOf(7, day), text(filled)) << day.toString(Qt::ISODate).toStdString();
    for (const auto &[field, hours] : c.hours)
        EXPECT_NEAR(f.sheet(7, field).toDouble(), hours, 1e-9) << field;
    EXPECT_EQ(f.detailRows(7), c.detail);
    EXPECT_EQ(f.registerRows(7), 31);
    EXPECT_EQ(f.ui.problems(), QStringList());
}

std::vector<PunchAt> elevenIns()
{
    std::vector<PunchAt> list;
    for (int h = 8; h <= 18; ++h)
        list.push_back({kMonday, QTime(h, 0), "IN"});
    return list;
}

INSTANTIATE_TEST_SUITE_P(
    Packing, PackingSlots,
    ::testing::Values(
        SlotCase{"TwoPairs",
                 {{kMonday, QTime(8, 0), "IN"},
                  {kMonday, QTime(12, 0), "OUT"},
                  {kMonday, QTime(13, 0), "IN"},
                  {kMonday, QTime(17, 0), "OUT"}},
                 {{kMonday, "In0 08:00:00.000 Out0 12:00:00.000 In1 13:00:00.000 Out1 17:00:00.000"}},
                 {{"2M", 8}},
                 4},
        SlotCase{"TwoInsThenAnOut",
                 {{kMonday, QTime(8, 0), "IN"}, {kMonday, QTime(9, 0), "IN"}, {kMonday, QTime(12, 0), "OUT"}},
                 {{kMonday, "In0 08:00:00.000 Out0 12:00:00.000 In1 09:00:00.000"}},
                 {{"2M", 4}},
                 3},
        SlotCase{"AnOvernightShiftSplitsAtTheEndOfTheDay",
                 {{kMonday, QTime(22, 0), "IN"}, {kTuesday, QTime(6, 0), "OUT"}},
                 {{kMonday, "In0 22:00:00.000 Out0 23:59:25.440"},
                  {kTuesday, "In0 00:00:00.000 Out0 06:00:00.000"}},
                 {{"2M", 1.9904}, {"2T", 6}},
                 2},
        SlotCase{
            "AFirstOutWithoutAnOpenInTheDayBefore",
            {{kMonday, QTime(8, 0), "IN"}, {kMonday, QTime(12, 0), "OUT"}, {kTuesday, QTime(6, 0), "OUT"}},
            {{kMonday, "In0 08:00:00.000 Out0 12:00:00.000"}, {kTuesday, "Out0 06:00:00.000"}},
            {{"2M", 4}, {"2T", 0}},
            3},
        SlotCase{"AFirstOutOnTheFirstDay",
                 {{kMarch1, QTime(6, 0), "OUT"}},
                 {{kMarch1, "Out0 06:00:00.000"}},
                 {{"1W", 0}},
                 1},
        SlotCase{
            "AnOutAfterEveryEarlierOutTakesTheFirstEmptyOut",
            {{kMonday, QTime(8, 0), "IN"}, {kMonday, QTime(9, 0), "OUT"}, {kMonday, QTime(10, 0), "OUT"}},
            {{kMonday, "In0 08:00:00.000 Out0 09:00:00.000 Out1 10:00:00.000"}},
            {{"2M", 1}},
            3},
        SlotCase{"TheEleventhInIsNotPlacedButRecorded",
                 elevenIns(),
                 {{kMonday, "In0 08:00:00.000 In1 09:00:00.000 In2 10:00:00.000 In3 11:00:00.000 "
                            "In4 12:00:00.000 In5 13:00:00.000 In6 14:00:00.000 In7 15:00:00.000 "
                            "In8 16:00:00.000 In9 17:00:00.000"}},
                 {{"2M", 0}},
                 11}),
    [](const auto &param) { return std::string(param.param.name); });

// ===== the punch counts =====

TEST(Packing, TickedCountsBecomeTheNumberOfDetailRowsAndUntickedOnesKeepTheirQuantity)
{
    Screen f;
    f.employee(7, "Botha JP", "7");
    for (const auto &[field, value] :
         {std::pair{"Hoev5", 7.0}, std::pair{"Hoev6", 4.0}, std::pair{"Hoev7", 5.0}})
        f.setSheet(7, text(field), value);
    f.punches({{kMonday, QTime(10, 0), "BO5"},
               {kTuesday, QTime(10, 0), "BO5"},
               {kMarch31, QTime(10, 0), "BO5"},
               {kMonday, QTime(11, 0), "BI6"}});
    f.full(Answer::Yes, Answer::Yes, [](TForm3800P &form) {
        form.PieceWorkChecks[0]->setChecked(true);  // Qty5
        form.PieceWorkChecks[1]->setChecked(false); // Qty6
        form.PieceWorkChecks[2]->setChecked(true);  // Qty7, no punch of its status
    });
    const std::pair<const char *, double> expected[] = {{"Hoev5", 3}, {"Hoev6", 4}, {"Hoev7", 0}};
    for (const auto &[field, value] : expected)
        EXPECT_EQ(f.sheet(7, field).toDouble(), value) << field;
    // The counted punches take no slot.
    EXPECT_EQ(f.slotsOf(7, kMonday), QString());
    EXPECT_EQ(f.detailRows(7), 4);
}

// ===== week 6 in either mode =====

struct WeekSixCase
{
    const char *name;
    bool full;
    double oneT, fiveSu;
};

class PackingWeekSix : public ::testing::TestWithParam<WeekSixCase>
{
};

TEST_P(PackingWeekSix, AWeekSixRowWritesWeekOneOnlyInFullMode)
{
    const WeekSixCase &c = GetParam();
    Screen f;
    f.employee(7, "Botha JP", "7");
    f.setSheet(7, text("1T"), 9.5);
    f.addRow(7, kMonday, "6T");
    f.addRow(7, kTuesday, "5Su");
    f.punches({{kMonday, QTime(8, 0), "IN"},
               {kMonday, QTime(10, 0), "OUT"},
               {kTuesday, QTime(8, 0), "IN"},
               {kTuesday, QTime(11, 0), "OUT"}});
    if (c.full)
        f.full(Answer::No, Answer::No);
    else
        f.fromDate(kMarch1);
    EXPECT_EQ(f.sheet(7, "1T").toDouble(), c.oneT);
    EXPECT_EQ(f.sheet(7, "5Su").toDouble(), c.fiveSu);
    EXPECT_EQ(f.slotsOf(7, kMonday), text("In0 08:00:00.000 Out0 10:00:00.000"));
}

INSTANTIATE_TEST_SUITE_P(Packing, PackingWeekSix,
                         ::testing::Values(WeekSixCase{"Full", true, 2, 3},
                                           WeekSixCase{"FromDate", false, 9.5, 3}),
                         [](const auto &param) { return std::string(param.param.name); });

// ===== whose punches, and which days =====

TEST(Packing, APunchGoesToEveryEmployeeOwningItsNumberWithinThePeriodOnly)
{
    Screen f;
    f.employee(3, "O'Brien P", "3", "A7");
    f.employee(8, "Nel J", "A7");
    f.employee(9, "Geen Nommer", "");
    f.punches({{kMonday, QTime(8, 0), "IN", "A7"},
               {kMonday, QTime(12, 0), "OUT", "A7"},
               {kMonday, QTime(8, 0), "IN", ""},
               {kMarch1, QTime(7, 0), "IN", "3"},
               {kMarch31, QTime(16, 0), "OUT", "3"},
               {QDate(2023, 2, 28), QTime(7, 0), "IN", "3"},
               {QDate(2023, 4, 1), QTime(7, 0), "IN", "3"}});
    f.full(Answer::Yes, Answer::Yes);
    for (int nommer : {3, 8})
        EXPECT_EQ(f.slotsOf(nommer, kMonday), text("In0 08:00:00.000 Out0 12:00:00.000")) << nommer;
    EXPECT_EQ(f.slotsOf(9, kMonday), QString());
    EXPECT_EQ(f.detailRows(9), 0);
    EXPECT_EQ(f.slotsOf(3, kMarch1), text("In0 07:00:00.000"));
    EXPECT_EQ(f.slotsOf(3, kMarch31), text("Out0 16:00:00.000"));
    // Two of the card, the first and the last day; the days around leave no trace.
    EXPECT_EQ(f.detailRows(3), 4);
    EXPECT_EQ(f.detailRows(8), 2);
    const QStringList detail =
        f.rows(f.open.folder(), text("Klokdetail.db"),
               {text("No"), text("Datum"), text("Tyd"), text("Status"), text("Clockno")});
    EXPECT_TRUE(detail.contains(text("No=8 Datum=2023/03/06 Tyd=08:00:00 Status=IN Clockno=A7")))
        << all(detail);
}

// ===== the runs and their questions =====

struct NoCase
{
    const char *name;
    bool full;
};

class PackingAnsweredNo : public ::testing::TestWithParam<NoCase>
{
};

TEST_P(PackingAnsweredNo, NoToProcessClockDataChangesNothingNotEvenTheDoubles)
{
    Screen f;
    f.employee(7, "Botha JP", "7");
    f.addRow(7, kMonday, "2M");
    f.punches({{kMonday, QTime(8, 0), "IN"}, {kMonday, QTime(8, 1), "IN"}, {kMonday, QTime(12, 0), "OUT"}});
    f.ui.answer(Answer::No);
    ASSERT_TRUE(f.run([&](TForm3800P &form) { (GetParam().full ? form.BitBtn3 : form.BitBtn9)->click(); }));
    EXPECT_EQ(f.said(), QStringList{text("information: Process clock data? -> No")});
    EXPECT_EQ(f.punchCount(), 3);
    EXPECT_EQ(f.slotsOf(7, kMonday), QString());
    EXPECT_EQ(f.detailRows(7), 0);
    EXPECT_EQ(f.ui.problems(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Packing, PackingAnsweredNo,
                         ::testing::Values(NoCase{"Full", true}, NoCase{"FromDate", false}),
                         [](const auto &param) { return std::string(param.param.name); });

TEST(Packing, FullModeAsksItsQuestionsRemovesTheDoublesAndSavesTheRawReport)
{
    Screen f;
    f.employee(7, "Botha JP", "7");
    f.punches({{kMonday, QTime(8, 0), "IN"}, {kMonday, QTime(8, 1), "IN"}, {kMonday, QTime(12, 0), "OUT"}});
    f.full(Answer::Yes, Answer::Yes);
    EXPECT_EQ(f.said(), (QStringList{text("information: Process clock data? -> Yes"),
                                     text("information: Reset all weeks of register? -> Yes"),
                                     text("information: Reset the attendance register? -> Yes"),
                                     text("message: Done")}));
    // The IN a minute after the first is a double clocking of the default 6 minutes.
    EXPECT_EQ(f.punchCount(), 2);
    EXPECT_EQ(f.slotsOf(7, kMonday), text("In0 08:00:00.000 Out0 12:00:00.000"));
    EXPECT_EQ(QDir(f.pdfFolder()).entryList(QDir::Files), QStringList{text("Clk_20230301_20230331_RAW.pdf")});
}

TEST(Packing, NoToBothResetsStillPacksIntoTheRowsThere)
{
    Screen f;
    f.employee(7, "Botha JP", "7");
    f.setSheet(7, text("3M"), 4.0);
    f.addRow(7, kMonday, "2M", {{"In0", QTime(6, 0)}, {"Out0", QTime(7, 0)}});
    f.punches({{kMonday, QTime(8, 0), "IN"}, {kMonday, QTime(12, 0), "OUT"}});
    f.full(Answer::No, Answer::No);
    EXPECT_EQ(f.slotsOf(7, kMonday),
              text("In0 06:00:00.000 Out0 07:00:00.000 In1 08:00:00.000 Out1 12:00:00.000"));
    EXPECT_EQ(f.registerRows(7), 1);
    EXPECT_EQ(f.sheet(7, "2M").toDouble(), 5);
    EXPECT_EQ(f.sheet(7, "3M").toDouble(), 4);
}

TEST(Packing, ASecondRunOverTheSamePunchesPacksNoneOfThemTwice)
{
    Screen f;
    f.employee(7, "Botha JP", "7");
    f.punches({{kMonday, QTime(8, 0), "IN"},
               {kMonday, QTime(12, 0), "OUT"},
               {kTuesday, QTime(8, 0), "IN"},
               {kTuesday, QTime(12, 0), "OUT"},
               {kTuesday, QTime(13, 0), "IN"},
               {kTuesday, QTime(17, 0), "OUT"},
               {kTuesday, QTime(10, 0), "BO5"},
               {QDate(2023, 3, 8), QTime(22, 0), "IN"},
               {QDate(2023, 3, 9), QTime(6, 0), "OUT"}});
    const auto tick = [](TForm3800P &form) { form.PieceWorkChecks[0]->setChecked(true); };
    f.full(Answer::Yes, Answer::Yes, tick);
    f.full(Answer::No, Answer::No, tick);
    f.fromDate(kMarch1, tick);
    EXPECT_EQ(f.slotsOf(7, kMonday), text("In0 08:00:00.000 Out0 12:00:00.000"));
    EXPECT_EQ(f.slotsOf(7, kTuesday),
              text("In0 08:00:00.000 Out0 12:00:00.000 In1 13:00:00.000 Out1 17:00:00.000"));
    EXPECT_EQ(f.slotsOf(7, QDate(2023, 3, 8)), text("In0 22:00:00.000 Out0 23:59:25.440"));
    EXPECT_EQ(f.slotsOf(7, QDate(2023, 3, 9)), text("In0 00:00:00.000 Out0 06:00:00.000"));
    EXPECT_EQ(f.detailRows(7), 9);
    EXPECT_EQ(f.sheet(7, "Hoev5").toDouble(), 1);
    EXPECT_EQ(f.sheet(7, "2M").toDouble(), 4);
    EXPECT_EQ(f.sheet(7, "2T").toDouble(), 8);
}

TEST(Packing, PunchesEmptiedByClearArePackedAgainWithoutASecondDetailRow)
{
    Screen f;
    f.employee(7, "Botha JP", "7");
    f.punches({{kMonday, QTime(8, 0), "IN"}, {kMonday, QTime(12, 0), "OUT"}});
    f.full(Answer::Yes, Answer::Yes);
    f.ui.onForm(text("TFormClearAttendance"), [](QDialog &form) {
        auto &clear = static_cast<TFormClearAttendance &>(form);
        clear.DateTimePicker1->setDate(kMonday);
        clear.DateTimePicker2->setDate(kMonday);
        clear.BitBtn2->click();
    });
    ASSERT_TRUE(f.run([](TForm3800P &form) { form.Clearattendancefromdate1->trigger(); }));
    ASSERT_EQ(f.slotsOf(7, kMonday), QString());
    f.fromDate(kMonday);
    EXPECT_EQ(f.slotsOf(7, kMonday), text("In0 08:00:00.000 Out0 12:00:00.000"));
    EXPECT_EQ(f.detailRows(7), 2);
}

TEST(Packing, FromDateModePacksFromTheDayChosenWithinThePeriodAndSaysDone)
{
    struct Case
    {
        const char *name;
        QDate from;
        const char *monday, *march1;
    };
    for (const Case &c : {Case{"AfterTheLastPunch", QDate(2023, 3, 20), "", ""},
                          Case{"BeforeThePeriod", QDate(2023, 2, 1), "In0 08:00:00.000 Out0 12:00:00.000",
                               "In0 07:00:00.000"},
                          Case{"OnTheMonday", kMonday, "In0 08:00:00.000 Out0 12:00:00.000", ""}}) {
        Screen f;
        f.employee(7, "Botha JP", "7");
        f.ui.answer(Answer::Yes);
        ASSERT_TRUE(f.run([](TForm3800P &form) { form.ResetAllRegistersClick(); }));
        f.ui.clearTranscript();
        f.punches({{QDate(2023, 2, 28), QTime(7, 0), "IN"},
                   {kMarch1, QTime(7, 0), "IN"},
                   {kMonday, QTime(8, 0), "IN"},
                   {kMonday, QTime(12, 0), "OUT"}});
        f.fromDate(c.from, [](TForm3800P &form) {
            EXPECT_EQ(form.DateTimePicker2->date(), attendance::testing::kToday);
        });
        EXPECT_EQ(f.slotsOf(7, kMonday), text(c.monday)) << c.name;
        EXPECT_EQ(f.slotsOf(7, kMarch1), text(c.march1)) << c.name;
        EXPECT_EQ(f.said(),
                  (QStringList{text("information: Process clock data? -> Yes"), text("message: Done!")}))
            << c.name;
        EXPECT_EQ(QDir(f.pdfFolder()).entryList(QDir::Files),
                  QStringList{text("Clk_20230301_20230331_RAW2.pdf")})
            << c.name;
    }
}

TEST(Packing, TheWorkGroupShownBoundsFromDateModeAndTheReportButNotFullMode)
{
    for (const bool full : {false, true}) {
        Screen f;
        f.employee(3, "O'Brien P", "3", "", "O'Brien");
        f.employee(7, "Botha JP", "7");
        f.ui.answer(Answer::Yes);
        ASSERT_TRUE(f.run([](TForm3800P &form) { form.ResetAllRegistersClick(); }));
        f.ui.clearTranscript();
        for (int nommer : {3, 7})
            f.setSheet(nommer, text("W3tot"), 4.0);
        f.punches({{kMonday, QTime(8, 0), "IN", "3"},
                   {kMonday, QTime(12, 0), "OUT", "3"},
                   {kMonday, QTime(8, 0), "IN"},
                   {kMonday, QTime(12, 0), "OUT"}});
        const auto filter = [](TForm3800P &form) {
            form.PageControl1->setCurrentIndex(TForm3800P::AttendancePage);
            form.WorkgroupBox->setCurrentText(text("O'Brien"));
            form.CheckBox6->click();
        };
        if (full)
            f.full(Answer::Yes, Answer::No, filter);
        if (full)
            EXPECT_EQ(f.said().size(), 4) << all(f.said());
        else
            f.fromDate(kMarch1, filter);
        const QString packed = text("In0 08:00:00.000 Out0 12:00:00.000");
        EXPECT_EQ(f.slotsOf(3, kMonday), packed) << full;
        EXPECT_EQ(f.slotsOf(7, kMonday), full ? packed : QString()) << full;
        // The day grid of the group shown alone emptied.
        EXPECT_EQ(f.sheet(3, "W3tot").isNull(), full) << full;
        EXPECT_EQ(f.sheet(7, "W3tot").toDouble(), 4.0) << full;
        const QString pdf = QDir(f.pdfFolder())
                                .filePath(full ? text("Clk_20230301_20230331_RAW.pdf")
                                               : text("Clk_20230301_20230331_RAW2.pdf"));
        const QString report = pdftext::pages(pdf).join(QLatin1Char('\n'));
        EXPECT_TRUE(report.contains(text("O'Brien P"))) << full;
        EXPECT_EQ(report.contains(text("Botha JP")), full) << full;
    }
}

TEST(Packing, TheRawReportNamesTheEmployeeWithHisTimesAndASecondRunReplacesIt)
{
    Screen f;
    f.employee(7, "Botha JP", "7");
    f.punches({{kMonday, QTime(8, 0), "IN"}, {kMonday, QTime(12, 30), "OUT"}});
    f.full(Answer::Yes, Answer::Yes);
    const QString path = QDir(f.pdfFolder()).filePath(text("Clk_20230301_20230331_RAW.pdf"));
    const QDateTime first = QFileInfo(path).lastModified();
    f.full(Answer::Yes, Answer::Yes);
    EXPECT_EQ(QDir(f.pdfFolder()).entryList(QDir::Files), QStringList{text("Clk_20230301_20230331_RAW.pdf")});
    EXPECT_GE(QFileInfo(path).lastModified(), first);
    const QString report = pdftext::pages(path).join(QLatin1Char('\n'));
    for (const char *expected : {"Botha JP", "08:00", "12:30"})
        EXPECT_TRUE(report.contains(text(expected))) << expected << "\n" << report.toStdString();
    EXPECT_TRUE(QRegularExpression(text("\\b7\\b")).match(report).hasMatch()) << report.toStdString();
}

// A progress that fails at its nth step.
class FailingProgress final : public attendance::PackingProgress
{
public:
    explicit FailingProgress(int failAt) : failAt_(failAt) {}
    void start(int) override {}
    void startAt(int, int) override {}
    void step() override
    {
        if (++steps_ == failAt_)
            throw std::runtime_error("the disk is full");
    }
    void reset() override {}

private:
    int failAt_;
    int steps_ = 0;
};

TEST(Packing, AFailurePartWayLeavesTheThreeTablesAsBeforeAndNamesTheEmployee)
{
    Screen f;
    for (int n = 1; n <= 5; ++n)
        f.employee(n, "Werker", QByteArray::number(n).constData());
    for (int n = 1; n <= 5; ++n)
        f.punches({{kMonday, QTime(8, 0), "IN", QByteArray::number(n).constData()},
                   {kMonday, QTime(12, 0), "OUT", QByteArray::number(n).constData()}});
    f.ui.answer(Answer::Yes);
    ASSERT_TRUE(f.run([](TForm3800P &form) { form.ResetAllRegistersClick(); }));
    for (int n = 1; n <= 5; ++n)
        f.setSheet(n, text("2M"), 1.5);
    const QStringList fields{text("No"), text("Date"), text("In0"), text("Out0")};
    const QStringList registerBefore = f.rows(f.open.folder(), text("register.db"), fields);
    std::string failure;
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        attendance::PackingRun run;
        run.start = kMarch1;
        run.period = {kMarch1, kMarch31};
        run.counts = {true, true, true, true};
        run.resetDayGrid = attendance::shownEmployees(Formdata->Table16);
        run.dayGridRecords = 5;
        run.resetRegisters = [] {
            FailingProgress quiet(0);
            attendance::resetAllRegistersWithin(*Formdata, {kMarch1, kMarch31}, quiet);
        };
        // Steps: five of the day grid, then the packing's: its third the third employee's.
        FailingProgress progress(5 + 3);
        try {
            attendance::PackPunches(*Formdata, Formdata->TableRegister, form.Tablekdata, run, progress);
        } catch (const std::exception &e) {
            failure = e.what();
        }
    }));
    EXPECT_EQ(failure, "Employee 3: the disk is full");
    EXPECT_EQ(f.rows(f.open.folder(), text("register.db"), fields), registerBefore);
    EXPECT_EQ(f.rows(f.open.folder(), text("Klokdetail.db"), {text("No")}), QStringList());
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(f.sheet(n, "2M").toDouble(), 1.5) << n;
}

// ===== "Reset Spoed ure" =====

TEST(Packing, ResetSpoedUreEmptiesTheDayGridOfTheRecordsShownAfterItsQuestion)
{
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        Screen f;
        f.employee(7, "Botha JP", "7");
        f.setSheet(7, text("2M"), 8.0);
        f.setSheet(7, text("W2tot"), 40.0);
        f.setSheet(7, text("Hoev5"), 3.0);
        f.ui.answer(answer);
        ASSERT_TRUE(f.run([](TForm3800P &form) { form.Button3->click(); }));
        EXPECT_EQ(f.said(), QStringList{text("information: Reset all weeks of register? -> ") +
                                        (answer == Answer::Yes ? text("Yes") : text("No"))});
        const bool reset = answer == Answer::Yes;
        EXPECT_EQ(f.sheet(7, "2M").isNull(), reset);
        EXPECT_EQ(f.sheet(7, "W2tot").isNull(), reset);
        EXPECT_EQ(f.sheet(7, "Hoev5").toDouble(), 3.0);
    }
}

// ===== "Trim" =====

TEST(TrimAndClear, TrimKeepsThePeriodsPunchesFromItsFirstToItsLastDay)
{
    struct Case
    {
        const char *name;
        std::vector<PunchAt> punches;
        QStringList left;
    };
    for (const Case &c : {Case{"AroundThePeriod",
                               {{QDate(2023, 2, 28), QTime(7, 0), "IN"},
                                {kMarch1, QTime(7, 0), "IN"},
                                {kMarch31, QTime(17, 0), "OUT"},
                                {QDate(2023, 4, 1), QTime(7, 0), "IN"}},
                               {text("Datum=2023/03/01"), text("Datum=2023/03/31")}},
                          Case{"Empty", {}, {}}}) {
        Screen f;
        f.employee(7, "Botha JP", "7");
        f.punches(c.punches);
        f.ui.answer(Answer::Yes);
        ASSERT_TRUE(f.run([](TForm3800P &form) {
            form.BitBtn10->click();
            EXPECT_EQ(form.ProgressBar1->value(), 0);
        }));
        EXPECT_EQ(f.punchDays(), c.left) << c.name;
        EXPECT_EQ(f.said(), (QStringList{text("information: Trim Clock Data to Pay Period dates? -> Yes"),
                                         text("message: Done")}))
            << c.name;
    }
}

TEST(TrimAndClear, NoToTrimDeletesNothing)
{
    Screen f;
    f.employee(7, "Botha JP", "7");
    f.punches({{QDate(2023, 2, 28), QTime(7, 0), "IN"}});
    f.ui.answer(Answer::No);
    ASSERT_TRUE(f.run([](TForm3800P &form) { form.Resettodate2->trigger(); }));
    EXPECT_EQ(f.punchCount(), 1);
    EXPECT_EQ(f.said(), QStringList{text("information: Trim Clock Data to Pay Period dates? -> No")});
}

// ===== "Clear attendance from date" =====

struct ClearCase
{
    const char *name;
    QDate from, to;
    bool filtered;
    const char *monday3, *tuesday3, *monday7;
};

class TrimAndClearClear : public ::testing::TestWithParam<ClearCase>
{
};

TEST_P(TrimAndClearClear, ClearEmptiesTheSlotsOfTheDaysChosenKeepingTheHours)
{
    const ClearCase &c = GetParam();
    Screen f;
    f.employee(3, "O'Brien P", "3", "", "O'Brien");
    f.employee(7, "Botha JP", "7");
    for (int nommer : {3, 7}) {
        f.addRow(nommer, kMonday, "2M",
                 {{"In0", QTime(8, 0)}, {"Out0", QTime(12, 0)}, {"In9", QTime(20, 0)}});
        f.addRow(nommer, kTuesday, "2T", {{"In0", QTime(8, 0)}, {"Out0", QTime(12, 0)}});
    }
    QStringList opened;
    f.ui.onForm(text("TFormClearAttendance"), [&](QDialog &form) {
        auto &clear = static_cast<TFormClearAttendance &>(form);
        opened << clear.windowTitle() << clear.DateTimePicker1->date().toString(Qt::ISODate)
               << clear.DateTimePicker2->date().toString(Qt::ISODate);
        clear.DateTimePicker1->setDate(c.from);
        clear.DateTimePicker2->setDate(c.to);
        clear.BitBtn2->click();
        EXPECT_FALSE(clear.isVisible());
    });
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        if (c.filtered) {
            form.PageControl1->setCurrentIndex(TForm3800P::AttendancePage);
            form.WorkgroupBox->setCurrentText(text("O'Brien"));
            form.CheckBox6->click();
        }
        form.Clearattendancefromdate1->trigger();
    }));
    EXPECT_EQ(opened, (QStringList{text("Clear Attendance"), text("2023-03-15"), text("2023-03-15")}));
    const QString full = text("In0 08:00:00.000 Out0 12:00:00.000 In9 20:00:00.000");
    const QString pair = text("In0 08:00:00.000 Out0 12:00:00.000");
    const auto expect = [&](const char *which, const QString &whole) { return *which ? whole : QString(); };
    EXPECT_EQ(f.slotsOf(3, kMonday), expect(c.monday3, full));
    EXPECT_EQ(f.slotsOf(3, kTuesday), expect(c.tuesday3, pair));
    EXPECT_EQ(f.slotsOf(7, kMonday), expect(c.monday7, full));
    EXPECT_EQ(f.rows(f.open.folder(), text("register.db"), {text("WHrs"), text("Dagno")})
                  .filter(text("WHrs=3"))
                  .size(),
              4);
    EXPECT_EQ(f.said(), QStringList{text("message: Done")});
}

INSTANTIATE_TEST_SUITE_P(
    TrimAndClear, TrimAndClearClear,
    ::testing::Values(ClearCase{"OneDay", kMonday, kMonday, false, "", "kept", ""},
                      ClearCase{"TwoDays", kMonday, kTuesday, false, "", "", ""},
                      ClearCase{"FromAfterTo", kTuesday, kMonday, false, "kept", "kept", "kept"},
                      ClearCase{"TheGroupShown", kMonday, kTuesday, true, "", "", "kept"}),
    [](const auto &param) { return std::string(param.param.name); });

TEST(TrimAndClear, CancelClosesTheDialogWithoutChange)
{
    Screen f;
    f.employee(7, "Botha JP", "7");
    f.addRow(7, kMonday, "2M", {{"In0", QTime(8, 0)}});
    f.ui.onForm(text("TFormClearAttendance"), [](QDialog &form) {
        auto &clear = static_cast<TFormClearAttendance &>(form);
        clear.DateTimePicker1->setDate(kMonday);
        clear.DateTimePicker2->setDate(kMonday);
        clear.BitBtn1->click();
    });
    ASSERT_TRUE(f.run([](TForm3800P &form) { form.Clearattendancefromdate1->trigger(); }));
    EXPECT_EQ(f.slotsOf(7, kMonday), text("In0 08:00:00.000"));
    EXPECT_EQ(f.said(), QStringList());
}

TEST(TrimAndClear, TheClearDialogPassesTheLayoutCheck)
{
    Screen f;
    f.employee(7, "Botha JP", "7");
    ASSERT_TRUE(f.run([](TForm3800P &form) {
        TFormClearAttendance clear(&form);
        clear.show();
        EXPECT_EQ(platform::ui::checkLayout(clear).lines().join(QLatin1Char('\n')).toStdString(), "");
    }));
}

} // namespace
