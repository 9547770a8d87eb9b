// The first clock screen's reports and exports: the printed week's columns, the weekly hours
// list and its heading, the clock times report over a range, the clock detail PDF, the range
// dialog, the pay-period days drawn bold, and the clock-history file.

#include "ClockScreenFixture.h"

#include "support/GoldenFile.h"
#include "support/PdfText.h"
#include "support/TestSupport.h"
#include "support/UnwritableFolder.h"

#include "attendance/forms/AttendanceOptions.h"
#include "attendance/logic/ClockReports.h"

#include "data/forms/PeriodCalendarDelegate.h"
#include "data/logic/Unitdata.h"

#include "platform/core/RegionalSettings.h"
#include "platform/db/MemDataset.h"
#include "platform/db/Table.h"
#include "platform/report/preview/PreviewWindow.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/testing/LayoutCheck.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

using attendance::testing::ClockScreen;
using platform::ui::Answer;

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

const QDate kMarch1(2023, 3, 1); // a Wednesday
const QDate kMarch31(2023, 3, 31);

// ===== The printed week's columns =====

struct WeekCase
{
    const char *name;
    int firstDayIndex, week;
    std::array<const char *, 7> fields, headings;
};

class ClockReportsWeek : public ::testing::TestWithParam<WeekCase>
{
};

TEST_P(ClockReportsWeek, ColumnsRunFromThePeriodsFirstWeekdayIntoTheNextWeek)
{
    const WeekCase &c = GetParam();
    const attendance::WeekColumns columns = attendance::weekColumns(c.firstDayIndex, c.week);
    for (std::size_t k = 0; k < 7; ++k) {
        EXPECT_EQ(columns.fields[k], text(c.fields[k])) << k;
        EXPECT_EQ(columns.headings[k], text(c.headings[k])) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(ClockReports, ClockReportsWeek,
                         ::testing::Values(WeekCase{"WednesdayWeek1",
                                                    2,
                                                    1,
                                                    {"1W", "1Th", "1F", "1S", "1Su", "2M", "2T"},
                                                    {"Wed", "Thu", "Fri", "Sat", "Sun", "Mon", "Tue"}},
                                           WeekCase{"MondayWeek3",
                                                    0,
                                                    3,
                                                    {"3M", "3T", "3W", "3Th", "3F", "3S", "3Su"},
                                                    {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}},
                                           // Week 6 is kept in the week-1 fields.
                                           WeekCase{"WednesdayWeek5",
                                                    2,
                                                    5,
                                                    {"5W", "5Th", "5F", "5S", "5Su", "1M", "1T"},
                                                    {"Wed", "Thu", "Fri", "Sat", "Sun", "Mon", "Tue"}},
                                           WeekCase{"SaturdayWeek5",
                                                    5,
                                                    5,
                                                    {"5S", "5Su", "1M", "1T", "1W", "1Th", "1F"},
                                                    {"Sat", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri"}}),
                         [](const auto &param) { return std::string(param.param.name); });

// ===== The screen =====

// Employees 2 to 8 (3 in work group "O'Brien", the others in "Boord"), a period from Wednesday
// 1 March to 31 March 2023. Employee 3 has day values and quantities 40, 5 and 2 and three
// register days; 5 has nothing.
class Screen : public ClockScreen
{
public:
    Screen()
    {
        addWorkGroup(text("Boord"));
        addWorkGroup(text("O'Brien"));
        for (int n = 2; n <= 8; ++n)
            addEmployee(n, n == 3 ? text("O'Brien P") : QStringLiteral("Worker %1").arg(n),
                        QString::number(100 + n), n == 3 ? text("O'Brien") : text("Boord"));
        setPeriod(1, kMarch1, kMarch31);
        platform::db::Table sheet(open.folder(), text("BSTAAT.DB"));
        sheet.open();
        for (sheet.first(); !sheet.eof(); sheet.next()) {
            const int n = sheet.fieldByName(text("Nommer")).asInteger();
            if (n == 5)
                continue;
            sheet.edit();
            const double base = n == 3 ? 0 : n * 10;
            sheet.fieldByName(text("Hoev1")).setAsFloat(40 + base);
            sheet.fieldByName(text("Hoev2")).setAsFloat(5);
            sheet.fieldByName(text("Hoev3")).setAsFloat(2);
            // Week 1 from Wednesday, and the Monday and Tuesday of week 2; 1M and 1T are outside.
            const std::pair<const char *, double> days[] = {{"1M", 99},   {"1T", 98},   {"1W", 8},
                                                            {"1Th", 8.5}, {"1F", 7.25}, {"1S", 4},
                                                            {"1Su", 0},   {"2M", 9},    {"2T", 6}};
            for (const auto &[field, value] : days)
                sheet.fieldByName(text(field)).setAsFloat(value);
            sheet.post();
        }
        addDay(3, QDate(2023, 3, 1), 8, QTime(7, 0), QTime(15, 30));
        addDay(3, QDate(2023, 3, 2), 8.5, QTime(6, 45), QTime(16, 0));
        addDay(7, QDate(2023, 3, 1), 7, QTime(8, 0), QTime(15, 0));
    }
    void addDay(int nommer, const QDate &day, double whrs, const QTime &in, const QTime &out)
    {
        platform::db::Table reg(open.folder(), text("register.db"));
        reg.open();
        reg.append();
        reg.fieldByName(text("No")).setAsInteger(nommer);
        reg.fieldByName(text("Date")).setAsDate(day);
        reg.fieldByName(text("WHrs")).setAsFloat(whrs);
        reg.fieldByName(text("In0")).setAsTime(in);
        reg.fieldByName(text("Out0")).setAsTime(out);
        // The ninth pair, which only the detail PDF prints.
        reg.fieldByName(text("In8")).setAsTime(QTime(20, 0));
        reg.fieldByName(text("Out8")).setAsTime(QTime(21, 0));
        reg.post();
    }
    // The text of every page of the previews shown, one preview an entry.
    QStringList previews;
    void recordPreviews(const std::function<void()> &during = {})
    {
        ui.onForm(text("PreviewWindow"), [this, during](QDialog &form) {
            const auto &doc = static_cast<platform::report::PreviewWindow &>(form).document();
            QStringList all;
            for (const auto &p : doc.pages)
                all << p.textLines();
            previews << all.join(QLatin1Char('\n'));
            if (during)
                during();
        });
    }
    QString pdfFolder() const { return QDir(open.home()).filePath(open.name() + text("/PDFKlokDetail")); }
};

QStringList numbersShown(platform::db::Dataset &sheet)
{
    QStringList out;
    for (const QVariant &v : attendance::testing::shown(sheet, text("Nommer")))
        out << v.toString();
    return out;
}

// ===== "Print" =====

struct PrintCase
{
    const char *name;
    bool filtered;
    const char *workgroup;
    QStringList numbers;
};

class ClockReportsPrint : public ::testing::TestWithParam<PrintCase>
{
};

TEST_P(ClockReportsPrint, FillsTheWeeklyListAndHoldsTheHeadingWhileThePreviewShows)
{
    const PrintCase &c = GetParam();
    Screen f;
    QStringList heading;
    platform::db::MemDataset *cds = nullptr;
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        if (c.filtered) {
            form.WorkgroupBox->setCurrentText(text("O'Brien"));
            form.CheckBox6->click();
        }
        form.WeekToPrintBox->setCurrentIndex(0);
        f.recordPreviews([&] {
            cds = form.findChild<platform::db::MemDataset *>(text("CDS_KlokReport"));
            ASSERT_NE(cds, nullptr);
            cds->first();
            ASSERT_FALSE(cds->eof());
            for (const char *field : {"Label7", "Label11", "Label17", "Label4", "Label5"})
                heading << cds->fieldByName(text(field)).asString();
        });
        form.PrintButton->click();
        ASSERT_NE(cds, nullptr);
        EXPECT_TRUE(cds->isEmpty());
    }));
    EXPECT_EQ(heading, (QStringList{text(c.workgroup), text("Wed"), text("Tue"), text("2023/03/01"),
                                    text("2023/03/07")}));
    ASSERT_EQ(f.previews.size(), 1);
    EXPECT_TRUE(f.previews[0].contains(text("REPORT : WORKING HOURS CLOCKED")));
    EXPECT_TRUE(f.previews[0].contains(text("Period : from 2023/03/01 to 2023/03/07")));
    EXPECT_TRUE(f.previews[0].contains(text("Workgroup : ") + text(c.workgroup)));

    const QStringList fields{text("No"), text("Ma"), text("Di"),   text("Wo"),   text("Do"),  text("Vr"),
                             text("Sa"), text("So"), text("NUre"), text("Otr1"), text("Otr2")};
    QStringList expected;
    for (const QString &n : c.numbers) {
        if (n == text("3"))
            expected << text("No=3 Ma=8 Di=8.5 Wo=7.25 Do=4 Vr=0 Sa=9 So=6 NUre=40 Otr1=5 Otr2=2");
        else if (n == text("5"))
            expected << text("No=5 Ma=0 Di=0 Wo=0 Do=0 Vr=0 Sa=0 So=0 NUre=0 Otr1=0 Otr2=0");
        else
            expected << QStringLiteral("No=%1 Ma=8 Di=8.5 Wo=7.25 Do=4 Vr=0 Sa=9 So=6 NUre=%2 Otr1=5 Otr2=2")
                            .arg(n)
                            .arg(40 + n.toInt() * 10);
    }
    EXPECT_EQ(f.rows(f.open.folder(), text("Name.DB"), fields), expected);
}

INSTANTIATE_TEST_SUITE_P(ClockReports, ClockReportsPrint,
                         ::testing::Values(PrintCase{"OBrienTicked", true, "O'Brien", {text("3")}},
                                           PrintCase{"AllWorkgroups",
                                                     false,
                                                     "All workgroups",
                                                     {text("2"), text("3"), text("4"), text("5"), text("6"),
                                                      text("7"), text("8")}}),
                         [](const auto &param) { return std::string(param.param.name); });

// ===== "Detail" and the range dialog =====

struct DetailCase
{
    const char *name;
    int from, to;
    bool workGroupTicked;
    QStringList listed;
};

class ClockReportsDetail : public ::testing::TestWithParam<DetailCase>
{
};

TEST_P(ClockReportsDetail, ListsTheRangeThenLeavesThePaySheetAndItsBoxUnfiltered)
{
    const DetailCase &c = GetParam();
    Screen f;
    f.ui.onForm(text("FormAttendanceOptions"), [&](QDialog &d) {
        auto &options = static_cast<TFormAttendanceOptions &>(d);
        for (auto *box : {options.DBLookupComboBox1, options.DBLookupComboBox2}) {
            const int n = box == options.DBLookupComboBox1 ? c.from : c.to;
            const int at = box->findData(n);
            ASSERT_GE(at, 0) << n;
            box->setCurrentIndex(at);
            emit box->activated(at);
        }
        options.BitBtn1->click();
    });
    f.recordPreviews();
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        if (c.workGroupTicked) {
            form.WorkgroupBox->setCurrentText(text("O'Brien"));
            form.CheckBox6->click();
            ASSERT_EQ(numbersShown(Formdata->Table16), QStringList{text("3")});
        }
        form.BitBtn12->click();
        EXPECT_FALSE(form.CheckBox6->isChecked());
        EXPECT_EQ(numbersShown(Formdata->Table16).size(), 7);
    }));
    EXPECT_EQ(f.company(text("BKlok")).toInt(), c.from);
    EXPECT_EQ(f.company(text("EKlok")).toInt(), c.to);
    ASSERT_EQ(f.previews.size(), 1);
    const QString &doc = f.previews[0];
    EXPECT_TRUE(doc.contains(text("REPORT -  CLOCK TIMES :")));
    for (int n = 2; n <= 8; ++n) {
        const QString name = n == 3 ? text("O'Brien P") : QStringLiteral("Worker %1").arg(n);
        EXPECT_EQ(doc.contains(name), c.listed.contains(QString::number(n))) << n;
    }
    if (!c.listed.isEmpty()) {
        EXPECT_EQ(doc.count(text("OUT")), 4 * c.listed.size());
        EXPECT_TRUE(doc.contains(text("07:00")));
        EXPECT_FALSE(doc.contains(text("20:00"))); // the ninth pair is the PDF's alone
    }
}

INSTANTIATE_TEST_SUITE_P(
    ClockReports, ClockReportsDetail,
    ::testing::Values(
        DetailCase{"ThreeToSeven", 3, 7, false, {text("3"), text("4"), text("5"), text("6"), text("7")}},
        DetailCase{"SevenToThreeListsNobody", 7, 3, false, {}},
        DetailCase{"AfterTheWorkGroupFilter", 3, 3, true, {text("3")}}),
    [](const auto &param) { return std::string(param.param.name); });

TEST(ClockReports, TheRangeDialogPostsItsChoiceAlsoWhenClosedFromTheTitleBar)
{
    for (const bool ok : {true, false}) {
        Screen f;
        f.ui.onForm(text("FormAttendanceOptions"), [&](QDialog &d) {
            auto &options = static_cast<TFormAttendanceOptions &>(d);
            const int at = options.DBLookupComboBox2->findData(6);
            ASSERT_GE(at, 0);
            emit options.DBLookupComboBox2->activated(at);
            EXPECT_TRUE(Formdata->Tablemagt.isEditing());
            EXPECT_EQ(platform::ui::checkLayout(d).lines().join(QLatin1Char('\n')).toStdString(), "");
            if (ok)
                options.BitBtn1->click();
            else
                platform::ui::closeFromTitleBar(d);
        });
        f.recordPreviews();
        ASSERT_TRUE(f.run([&](TForm3800P &form) {
            form.BitBtn12->click();
            EXPECT_FALSE(Formdata->Tablemagt.isEditing());
        }));
        EXPECT_EQ(f.company(text("EKlok")).toInt(), 6) << ok;
        EXPECT_EQ(f.previews.size(), 1);
    }
}

// ===== The clock detail PDF =====

struct PdfCase
{
    const char *name;
    const char *shortDate;
    const char *file;
};

class ClockReportsPdf : public ::testing::TestWithParam<PdfCase>
{
};

TEST_P(ClockReportsPdf, SavedTwiceKeepsOneFileNamedAfterThePeriod)
{
    const PdfCase &c = GetParam();
    Screen f;
    platform::core::RegionalSettings regional;
    regional.shortDateFormat = text(c.shortDate);
    platform::core::RegionalSettings::setCurrent(regional);
    f.ui.answer(Answer::Yes);
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        form.Button7->click();
        form.PDFDetail1->trigger();
    }));
    platform::core::RegionalSettings::setCurrent({});
    EXPECT_EQ(f.ui.lines().filter(text("Done")).size(), 2)
        << f.ui.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(QDir(f.pdfFolder()).entryList(QDir::Files), QStringList{text(c.file)});
    const QString path = QDir(f.pdfFolder()).filePath(text(c.file));
    const QString all = pdftext::pages(path).join(QLatin1Char('\n'));
    // pdftotext gives the title's two blanks as one.
    EXPECT_TRUE(all.contains(text("REPORT - CLOCK TIMES :")));
    for (int n = 2; n <= 8; ++n)
        EXPECT_TRUE(all.contains(n == 3 ? text("O'Brien P") : QStringLiteral("Worker %1").arg(n))) << n;
    EXPECT_TRUE(all.contains(text("20:00")));
    EXPECT_EQ(all.count(text("OUT")), 9 * 7);
    // 450 x 297 mm is 1275.59 x 841.89 points; the PDF writer keeps whole points.
    const QRegularExpressionMatch size =
        QRegularExpression(text("Page size: +([0-9.]+) x ([0-9.]+) pts")).match(pdftext::info(path));
    ASSERT_TRUE(size.hasMatch()) << pdftext::info(path).toStdString();
    EXPECT_NEAR(size.captured(1).toDouble(), 1275.59, 0.5);
    EXPECT_NEAR(size.captured(2).toDouble(), 841.89, 0.5);
}

INSTANTIATE_TEST_SUITE_P(ClockReports, ClockReportsPdf,
                         ::testing::Values(PdfCase{"YearFirst", "yyyy/MM/dd", "Clk_20230301_20230331.pdf"},
                                           PdfCase{"DayFirst", "dd-MM-yyyy",
                                                   "Clk_01-03-2023_31-03-2023.pdf"}),
                         [](const auto &param) { return std::string(param.param.name); });

TEST(ClockReports, NoToSaveClockDetailWritesNoFile)
{
    Screen f;
    f.ui.answer(Answer::No);
    ASSERT_TRUE(f.run([](TForm3800P &form) { form.Button7->click(); }));
    EXPECT_TRUE(f.ui.lines().contains(text("confirmation: Save Clock Detail? -> No")))
        << f.ui.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir(f.pdfFolder()).filePath(text("Clk_20230301_20230331.pdf"))));
    EXPECT_TRUE(f.ui.lines().filter(text("Done")).isEmpty());
}

TEST(ClockReports, APdfThatCannotBeWrittenShowsItsErrorAndNoDone)
{
    Screen f;
    ASSERT_TRUE(QDir().mkpath(f.pdfFolder()));
    {
        const testsupport::UnwritableFolder locked(f.pdfFolder());
        ASSERT_TRUE(f.run([](TForm3800P &form) { form.PDFDetail1->trigger(); }));
    }
    const QStringList lines = f.ui.lines();
    EXPECT_FALSE(lines.filter(text("error:")).isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.filter(text("Done")).isEmpty());
    EXPECT_TRUE(QDir(f.pdfFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// ===== The day calendar =====

TEST(ClockReports, TheCalendarDrawsThePeriodsDaysBoldAndTheDaysAroundItPlain)
{
    Screen f;
    ASSERT_TRUE(f.run([](TForm3800P &form) {
        auto *delegate = dynamic_cast<data::PeriodCalendarDelegate *>(form.DBGrid5->itemDelegate());
        ASSERT_NE(delegate, nullptr);
        platform::ui::DatasetModel *model = form.DBGrid5->datasetModel();
        model->reload();
        const int dateColumn = model->columnOf(text("Date"));
        int bold = 0, plainBefore = 0, plainAfter = 0;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QDate day = model->valueAt(row, dateColumn).toDate();
            const bool inPeriod = day >= kMarch1 && day <= kMarch31;
            const std::optional<QString> cell = delegate->boldCell(model->index(row, dateColumn));
            EXPECT_EQ(cell.has_value(), inPeriod) << day.toString(Qt::ISODate).toStdString();
            bold += inPeriod;
            plainBefore += day == kMarch1.addDays(-1) && !cell;
            plainAfter += day == kMarch31.addDays(1) && !cell;
        }
        EXPECT_EQ(bold, 31);
        EXPECT_EQ(plainBefore, 1);
        EXPECT_EQ(plainAfter, 1);
    }));
}

// ===== The clock-history export =====

class ClockHistory : public Screen
{
public:
    ClockHistory()
    {
        addPunch(text("101"), kMarch1, QTime(7, 0), text("IN"), text("Botha, J"));
        addPunch(text("250"), kMarch1, QTime(7, 5), text("IN"), text("Kêrel"));
        addPunch(text("101"), kMarch1, QTime(16, 0), text("OUT"), text("Botha, J"));
        addPunch(text("150"), QDate(2023, 3, 2), QTime(7, 0), QString(), text("Smit"));
    }
    QString file() const { return QDir(open.folder()).filePath(attendance::ClockHistoryFileName); }
    QByteArray bytes() const
    {
        QFile in(file());
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
};

QByteArray golden()
{
    QFile in(testsupport::fixturePath(QStringLiteral("attendance/Klok_geskiedenis.csv")));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

TEST(ClockHistoryExport, WritesEveryPunchInTimeOrderAndOpensTheFile)
{
    ClockHistory f;
    ASSERT_TRUE(f.run([](TForm3800P &form) { form.Button1->click(); }));
    EXPECT_TRUE(testsupport::matchesGolden(f.bytes(), text("attendance/Klok_geskiedenis.csv")));
    EXPECT_TRUE(f.ui.lines().contains(text("open ") + f.file()))
        << f.ui.lines().join(QLatin1Char('\n')).toStdString();
}

TEST(ClockHistoryExport, TheClockNumberRangeSelectsThePunchesAndBothBoxesAreUntickedAfter)
{
    for (const bool onTheDay : {false, true}) {
        ClockHistory f;
        ASSERT_TRUE(f.run([&](TForm3800P &form) {
            form.FromClockEdit->setText(text("100"));
            form.ToClockEdit->setText(text("199"));
            form.FilterDateEdit->setDate(kMarch1);
            (onTheDay ? form.CheckBox7 : form.CheckBox5)->click();
            form.ExporttoExcel1->trigger();
            EXPECT_FALSE(form.CheckBox5->isChecked());
            EXPECT_FALSE(form.CheckBox7->isChecked());
            EXPECT_FALSE(form.Tablekdata.filtered());
            EXPECT_EQ(form.Tablekdata.recordCount(), 4);
        }));
        QList<QByteArray> expected = golden().split('\n');
        expected.removeLast(); // after the last CR LF
        expected.removeAt(3);  // clock number 250
        if (onTheDay)
            expected.removeLast(); // 2 March
        QByteArray joined;
        for (const QByteArray &line : expected)
            joined += line + '\n';
        EXPECT_TRUE(testsupport::sameBytes(joined, f.bytes())) << onTheDay;
    }
}

TEST(ClockHistoryExport, AFolderThatTakesNoFileStopsTheExportAndKeepsTheFilter)
{
    ClockHistory f;
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        form.FromClockEdit->setText(text("100"));
        form.ToClockEdit->setText(text("199"));
        form.CheckBox5->click();
        {
            const testsupport::UnwritableFolder locked(f.open.folder());
            form.Button1->click();
        }
        EXPECT_TRUE(form.CheckBox5->isChecked());
        EXPECT_TRUE(form.Tablekdata.filtered());
    }));
    const QStringList lines = f.ui.lines();
    EXPECT_FALSE(lines.filter(text("error:")).isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.filter(text("open ")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(f.file()));
}

TEST(ClockHistoryExport, ASpreadsheetProgramThatCannotStartIsNamedAndTheFileAndFilterStay)
{
    ClockHistory f;
    f.ui.failLaunches(text("no program for .csv"));
    ASSERT_TRUE(f.run([&](TForm3800P &form) {
        form.CheckBox5->click();
        form.Button1->click();
        EXPECT_TRUE(form.CheckBox5->isChecked());
        EXPECT_TRUE(form.Tablekdata.filtered());
    }));
    EXPECT_TRUE(f.ui.lines().contains(
        text("error: The file was written but could not be opened: no program for .csv")))
        << f.ui.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(testsupport::matchesGolden(f.bytes(), text("attendance/Klok_geskiedenis.csv")));
}

} // namespace
