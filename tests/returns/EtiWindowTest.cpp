#include "EtiFixture.h"

#include "returns/logic/EtiMonths.h"

#include "data/logic/EtiState.h"
#include "data/logic/SharedState.h"

#include "platform/core/Paths.h"
#include "platform/core/RegionalSettings.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Window.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

using platform::core::joinPath;
using platform::core::RegionalSettings;
using platform::ui::DbGrid;
using platform::ui::GridColumn;

namespace {

class EtiWindow : public EtiFixture
{
protected:
    QString etiIni() const { return joinPath(folder(), QStringLiteral("ETIini.ini")); }
    QString minimumWageInFile() const
    {
        return platform::ini::IniFile(etiIni()).readString(QStringLiteral("ETI"), QStringLiteral("MinWage"),
                                                           QStringLiteral("<none>"));
    }
    void setDeeltal(const QString &text) const
    {
        platform::ini::IniFile(joinPath(folder(), QStringLiteral("RESET.INI")))
            .writeString(QStringLiteral("RESET"), QStringLiteral("DEELTAL"), text);
    }
};

// Each column of a grid as "field|title|ro|colour" ("-" for the view's own background).
QStringList describe(const DbGrid *grid)
{
    QStringList columns;
    for (const GridColumn &c : grid->datasetModel()->columns())
        columns << QStringList{c.field, c.title,
                               c.readOnly || grid->isReadOnly() ? QStringLiteral("ro") : QStringLiteral("rw"),
                               c.background.isValid() ? c.background.name() : QStringLiteral("-")}
                       .join(QLatin1Char('|'));
    return columns;
}

} // namespace

TEST_F(EtiWindow, OpensMaximisedOnTheProcedurePageWithTheHiddenTabsAndItsCaption)
{
    QStringList tabs, hidden;
    QString current, caption;
    bool maximised = false;
    showEti([&](TFormETI &w) {
        caption = w.windowTitle();
        maximised = w.windowState().testFlag(Qt::WindowMaximized);
        for (int i = 0; i < w.PageControl1->count(); ++i) {
            tabs << w.PageControl1->tabText(i);
            if (!w.PageControl1->isTabVisible(i))
                hidden << QString::number(i + 1);
        }
        current = w.PageControl1->currentWidget()->objectName();
    });
    EXPECT_EQ(caption, QStringLiteral("ETI Monthly distribution"));
    EXPECT_TRUE(maximised);
    EXPECT_EQ(
        tabs,
        (QStringList{QStringLiteral("Procedure / Prosedure vir die Covid19 Periode"),
                     QStringLiteral("ETI Account Setup"), QStringLiteral("Pay Periods"),
                     QStringLiteral("Employees"), QStringLiteral("Per Period Information"),
                     QStringLiteral("Personal file summary"), QStringLiteral("Paysheet file summary"),
                     QStringLiteral("Summary all Employees"), QStringLiteral("ETI Corrections and POST ETI"),
                     QStringLiteral("Report"), QStringLiteral("YouTube Tutoriale"),
                     QStringLiteral("PART TIME ETI NOTICE / COVID19 RELIEF NOTICE")}));
    EXPECT_EQ(hidden, (QStringList{QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("12")}));
    EXPECT_EQ(current, QStringLiteral("TabSheet1"));
    EXPECT_EQ(ui->problems(), QStringList{});
}

TEST_F(EtiWindow, ControlsStartHiddenDisabledOrChosenAsTheWindowGivesThem)
{
    struct State
    {
        const char *name;
        const char *caption;
        bool hidden;
        bool enabled;
    };
    const State states[] = {
        {"Button15", "Disable ETI for workers with no ID", false, true},
        {"BitBtn1", "Help file", true, true},
        {"BitBtn4", "Reset", true, true},
        {"Button2", "Ignore Working Hrs", true, true},
        {"BitBtn2", "Prepare ETI data", false, true},
        {"BitBtn7", "Process ETI from Mar 2022", false, true},
        {"Button3", "Generate Report", false, false},
        {"BitBtn9", "GENERATE REPORT", true, true},
        {"Button7", "Button7", true, true},
        {"Button4", "Calc EMonth", false, false},
        {"BitBtn13", "Process ETI ", false, false},
        {"Button8", "ETI Calc R6000 Limit", false, false},
        {"Button6", "ONLY FOR COVID RELIEF  : Process ETI Apr2020-Jul2020", false, false},
        {"Button9", "ONLY FOR COVID RELIEF  : Process ETI Aug2021-Nov2021", false, false},
        {"Button13", "PREVIOUS YEAR 2021- PROCESS ETI", false, true},
        {"Button10", "PREVIOUS YEAR - Enable  Emergency Covid", false, true},
        {"Button11", "TWO YEARS AGO -Enable Covid Relief ETI", false, true},
        {"Button12", "THREE YEARS AGO - Enable ETI limit R6000", false, true},
        {"BitBtn3", "Post or Adjust  ETI  for employees and months selected above", false, true},
        {"BitBtn14", "Post ETI", false, true}, // on the hidden panel
        {"Button14", "ETI Query Report", false, true},
    };
    showEti([&](TFormETI &w) {
        for (const State &s : states) {
            auto *b = w.findChild<QPushButton *>(QString::fromUtf8(s.name));
            ASSERT_NE(b, nullptr) << s.name;
            EXPECT_EQ(b->text(), QString::fromUtf8(s.caption)) << s.name;
            EXPECT_EQ(b->isHidden(), s.hidden) << s.name;
            EXPECT_EQ(b->isEnabled(), s.enabled) << s.name;
        }
        EXPECT_EQ(w.Button3->toolTip(), QStringLiteral("Prepared but did not post or have any corrections"));
        EXPECT_EQ(w.BitBtn4->toolTip(), QStringLiteral("Create new working tables"));
        EXPECT_TRUE(w.ProgressLabel->isHidden());
        EXPECT_TRUE(w.ProgressBar1->isHidden());
        EXPECT_TRUE(w.ProgressBar2->isHidden());
        EXPECT_TRUE(w.PanelPostMonth->isHidden());
        EXPECT_TRUE(w.RadioButton1->isChecked());
        EXPECT_FALSE(w.RadioButton2->isChecked());
        for (QLineEdit *e : {w.Edit3, w.Edit4, w.Edit5, w.Edit6})
            EXPECT_EQ(e->text(), QStringLiteral("0")) << e->objectName().toStdString();
        EXPECT_TRUE(w.DBEdit1->isReadOnly());
        EXPECT_TRUE(w.DBEdit2->isReadOnly());
        EXPECT_EQ(w.LabelMinWage->text(), QStringLiteral("Minimum Wage pm     R"));
        EXPECT_EQ(w.ComboBoxFrom->count(), 12);
        EXPECT_EQ(w.ComboBoxFrom->currentIndex(), -1);
        EXPECT_EQ(w.ComboBoxReportMonth->itemText(11), QStringLiteral("12"));
        // The hidden menus: "May" is absent from "Prepare ETI".
        EXPECT_TRUE(w.MainMenu1->isHidden());
        QStringList months;
        for (QAction *a : w.PrepareETI1->actions())
            months << a->text();
        EXPECT_EQ(
            months,
            (QStringList{QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
                         QStringLiteral("April"), QStringLiteral("June"), QStringLiteral("July"),
                         QStringLiteral("August"), QStringLiteral("September"), QStringLiteral("October"),
                         QStringLiteral("November"), QStringLiteral("December")}));
        QStringList popups;
        for (QMenu *m : {w.PopupMenu1, w.PopupMenu2})
            for (QAction *a : m->actions())
                popups << a->text();
        EXPECT_EQ(popups,
                  (QStringList{QStringLiteral("Make Start Date the First Employment Date"),
                               QStringLiteral("Make Start Date the Last Employment Date"),
                               QStringLiteral("Make Start Date the First Employment Date after 1 Oct 2013"),
                               QStringLiteral("EnableReport"), QStringLiteral("DisableReport")}));
    });
    EXPECT_EQ(ui->problems(), QStringList{});
}

TEST_F(EtiWindow, GridsShowTheirColumnsReadOnlyOrEditableInTheirColours)
{
    QStringList employees, months, summary;
    showEti([&](TFormETI &w) {
        employees = describe(w.DBGridEmployees);
        months = describe(w.DBGridMonths);
        summary = describe(w.DBGridSummary);
        EXPECT_TRUE(w.DBGridSummary->isReadOnly());
        EXPECT_TRUE(w.DBGridAccounts->isReadOnly());
        EXPECT_TRUE(w.DBGridPeriods->isReadOnly());
        EXPECT_TRUE(w.DBGridReport->isReadOnly());
        EXPECT_FALSE(w.DBGridEmployees->isReadOnly());
        EXPECT_FALSE(w.DBGridMonths->isReadOnly());
    });
    const QString yellow = QColor(Qt::yellow).name();
    EXPECT_EQ(employees, (QStringList{"Nommer|Nommer|ro|-",
                                      "Van & voorletters|Van & voorletters|ro|-",
                                      "Posbenaming|Posbenaming|ro|-",
                                      "Aktief|Aktief|ro|-",
                                      "Ouderdom1|Ouderdom1|ro|-",
                                      "Datum indiens|Datum indiens|ro|-",
                                      "Datum ontslag|Datum ontslag|ro|-",
                                      "Bklere9|1Oct13|ro|-",
                                      "Tool1|Jan|rw|" + yellow,
                                      "Tool2|Feb|rw|" + yellow,
                                      "Tool3|Mar|rw|" + yellow,
                                      "Tool4|Apr|rw|" + yellow,
                                      "Tool5|May|rw|" + yellow,
                                      "Tool6|Jun|rw|" + yellow,
                                      "Tool7|Jul|rw|" + yellow,
                                      "Tool8|Aug|rw|" + yellow,
                                      "Tool9|Sep|rw|" + yellow,
                                      "Tool0|Oct|rw|" + yellow,
                                      "BKlere1|Nov|rw|" + yellow,
                                      "Bklere2|Dec|rw|" + yellow,
                                      "Oorpakgrootte|EMonth|rw|-",
                                      "Bklere0|PartTime|rw|-"}));
    const QString green = QColor(Qt::green).name();
    const QString aqua = QColor(Qt::cyan).name();
    EXPECT_EQ(months, (QStringList{"Month|Month|ro|-", "Gross|Gross|ro|-", "Gross_m|Gross_m|ro|-",
                                   "ETI|ETI|ro|" + green, "ETI_m|ETI_m|rw|" + yellow,
                                   "Difference|Difference|ro|" + aqua, "Minimum|Minimum|ro|-",
                                   "StartPer|StartPer|ro|-", "EndPer|EndPer|ro|-", "DisQ|DisQ|rw|-",
                                   "Hrs|Hrs|rw|-", "MNo|MNo|rw|-", "FullHrs|Dismissed|rw|-",
                                   "StartDate|StartDate|ro|-", "PerEndDate|PerEndDate|ro|-"}));
    EXPECT_EQ(summary,
              (QStringList{"Nommer|Nommer|ro|-", "Maand|Maand|ro|-", "BPer|BPer|ro|-", "EPer|EPer|ro|-",
                           "ETI_per|ETI|ro|-", "ETI_m|ETI_new|ro|-", "Difference|Difference|ro|" + aqua}));
}

TEST_F(EtiWindow, NavigatorMovesTheEmployeeBoxes)
{
    addEmployee(1, QStringLiteral("Mokoena T"));
    addEmployee(2, QStringLiteral("Dlamini S"));
    addEmployee(3, QStringLiteral("Van Wyk A"));
    QStringList seen;
    showEti([&](TFormETI &w) {
        const auto boxes = [&] { seen << w.DBEdit1->text() + QStringLiteral(" ") + w.DBEdit2->text(); };
        boxes();
        w.DBNavigator1->click(platform::ui::NavButton::Next);
        boxes();
        w.DBNavigator1->click(platform::ui::NavButton::Last);
        boxes();
        w.DBNavigator1->click(platform::ui::NavButton::Prior);
        boxes();
        w.DBNavigator1->click(platform::ui::NavButton::First);
        boxes();
        EXPECT_FALSE(w.DBNavigator1->button(platform::ui::NavButton::Insert)->isVisibleTo(w.DBNavigator1));
    });
    EXPECT_EQ(seen, (QStringList{QStringLiteral("1 Mokoena T"), QStringLiteral("2 Dlamini S"),
                                 QStringLiteral("3 Van Wyk A"), QStringLiteral("2 Dlamini S"),
                                 QStringLiteral("1 Mokoena T")}));
}

TEST_F(EtiWindow, MinimumWageIsReadAndWrittenBackAsTypedWithoutACommand)
{
    QString shown;
    showEti([&](TFormETI &w) { shown = w.Edit10->text(); });
    EXPECT_EQ(shown, QStringLiteral("0"));
    EXPECT_EQ(minimumWageInFile(), QStringLiteral("0"));

    platform::ini::IniFile(etiIni()).writeString(QStringLiteral("ETI"), QStringLiteral("MinWage"),
                                                 QStringLiteral("2000.00"));
    showEti([&](TFormETI &w) {
        shown = w.Edit10->text();
        w.Edit10->setText(QStringLiteral("2500,50"));
    });
    EXPECT_EQ(shown, QStringLiteral("2000.00"));
    EXPECT_EQ(minimumWageInFile(), QStringLiteral("2500,50"));
}

TEST_F(EtiWindow, StartUpInstanceReadsNoPayrollAndNeverWrites)
{
    platform::ini::IniFile(etiIni()).writeString(QStringLiteral("ETI"), QStringLiteral("MinWage"),
                                                 QStringLiteral("2000.00"));
    const QString stelsel = data::shellState.Stelsel;
    data::shellState.Stelsel.clear(); // as at start-up, before any payroll is open
    {
        TFormETI startUp;
        data::shellState.Stelsel = stelsel;
        EXPECT_EQ(startUp.Edit10->text(), QStringLiteral("0"));
        EXPECT_TRUE(startUp.TabSheet12->isVisibleTo(&startUp) == false);
        startUp.Edit10->setText(QStringLiteral("1"));
    }
    EXPECT_EQ(minimumWageInFile(), QStringLiteral("2000.00"));
}

TEST_F(EtiWindow, WorkingDayHoursComeFromTheFirstFiveCharactersOfDeeltal)
{
    const struct
    {
        const char *text; // nullptr: no key
        QChar separator;
        double hours;
        const char *message; // nullptr: none
    } cases[] = {
        {"123456", QLatin1Char('.'), 12345, nullptr},
        {nullptr, QLatin1Char('.'), 9, nullptr},
        {"7,5", QLatin1Char(','), 7.5, nullptr},
        {"7.5", QLatin1Char(','), 7.5, nullptr},
        {"8.25", QLatin1Char('.'), 8.25, nullptr},
        {"0", QLatin1Char('.'), 0, nullptr},
        {"abc", QLatin1Char('.'), 9, "error: 'abc' is not a valid floating point value"},
    };
    addEmployee(1, QStringLiteral("Mokoena T"));
    const RegionalSettings saved = RegionalSettings::current();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text ? c.text : "<no key>");
        if (c.text)
            setDeeltal(QString::fromUtf8(c.text));
        else
            platform::ini::IniFile(joinPath(folder(), QStringLiteral("RESET.INI")))
                .eraseKey(QStringLiteral("RESET"), QStringLiteral("DEELTAL"));
        RegionalSettings comma = saved;
        comma.decimalSeparator = c.separator;
        RegionalSettings::setCurrent(comma);
        data::etiState.EtiDeeltal = -1;
        ui->clearTranscript();
        bool showingWentOn = false;
        showEti([&](TFormETI &w) { showingWentOn = w.PageControl1->currentWidget() == w.TabSheet1; });
        RegionalSettings::setCurrent(saved);
        EXPECT_DOUBLE_EQ(data::etiState.EtiDeeltal, c.hours);
        EXPECT_TRUE(showingWentOn);
        QStringList messages = ui->lines();
        messages.removeIf([](const QString &l) { return l.startsWith(QLatin1String("form ")); });
        EXPECT_EQ(messages, c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
    }
}

TEST_F(EtiWindow, AccountFlagsAreTheEtiValuesOfEarningLinesOneToTen)
{
    for (int line = 1; line <= 20; ++line)
        setAccount(line, 0);
    setAccount(1, 1);
    setAccount(4, 2);
    setAccount(11, 1);
    removeAccount(3);
    data::etiState.EtiAccountFlags.fill(7);
    showEti([](TFormETI &) {});
    EXPECT_EQ(data::etiState.EtiAccountFlags, (std::array<int, 10>{1, 0, 0, 2, 0, 0, 0, 0, 0, 0}));
}

TEST_F(EtiWindow, TutorialButtonsOpenTheirInstallationAddresses)
{
    platform::ini::IniFile settings(joinPath(open->home(), QStringLiteral("KorvelLone.ini")));
    settings.writeString(QStringLiteral("ETIHelp"), QStringLiteral("InitialSetup"),
                         QStringLiteral("https://videos.example/eti-setup"));
    settings.writeString(QStringLiteral("ETIHelp"), QStringLiteral("Corrections"),
                         QStringLiteral("https://videos.example/eti-corrections"));
    showEti([](TFormETI &w) {
        w.PageControl1->setCurrentWidget(w.TabSheet11);
        for (const char *b : {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4"})
            EXPECT_TRUE(platform::ui::click(w, QString::fromUtf8(b))) << b;
        w.BitBtn1Click(); // its button is hidden
    });
    QStringList opened = ui->lines();
    opened.removeIf([](const QString &l) { return !l.startsWith(QLatin1String("open ")); });
    EXPECT_EQ(opened, (QStringList{QStringLiteral("open https://videos.example/eti-setup"),
                                   QStringLiteral("open https://videos.example/eti-corrections"),
                                   QStringLiteral("open ") +
                                       joinPath(open->home(), QStringLiteral("ETIMonthBased.pdf"))}));
}

TEST_F(EtiWindow, WorkingStateOutlivesTheWindowUntilTheReset)
{
    data::etiState.EtiMonthRanges[2] = {1, 5};
    setDeeltal(QStringLiteral("8"));
    setAccount(2, 1);
    showEti([](TFormETI &) {});
    showEti([](TFormETI &) {});
    EXPECT_EQ(data::etiState.EtiMonthRanges[2], (data::EtiMonthRange{1, 5})); // the window leaves them
    EXPECT_DOUBLE_EQ(data::etiState.EtiDeeltal, 8);
    EXPECT_EQ(data::etiState.EtiAccountFlags[1], 1);
    data::resetSharedState();
    EXPECT_EQ(data::etiState.EtiMonthRanges, data::EtiMonthRangeTable{});
    EXPECT_DOUBLE_EQ(data::etiState.EtiDeeltal, 9);
    EXPECT_EQ(data::etiState.EtiAccountFlags, (std::array<int, 10>{}));
}

TEST_F(EtiWindow, PayPeriodsAreReadFromThePeriodTableInKeyOrderWithoutMovingIt)
{
    {
        platform::db::Table periods(folder(), QStringLiteral("PERIODES.DB"));
        periods.open();
        while (!periods.isEmpty()) {
            periods.first();
            periods.deleteRecord();
        }
    }
    // Added out of order; monthly, period 1 ending 31 March 2023, 12 posted, 13 open.
    for (int k : {13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})
        addRow(QStringLiteral("PERIODES.DB"),
               {{QStringLiteral("Periodenr"), k},
                {QStringLiteral("Begindatum"), QDate(2023, 3, 1).addMonths(k - 1)},
                {QStringLiteral("Einddatum"), QDate(2023, 4, 1).addMonths(k - 1).addDays(-1)},
                {QStringLiteral("Opdateer"), k <= 12 ? QStringLiteral("JA") : QStringLiteral("NEE")}});
    data::EtiMonthRangeTable ranges{};
    int currentBefore = 0, currentAfter = 0;
    showEti([&](TFormETI &) {
        platform::db::Table &periods = Formdata->Table6;
        periods.last();
        currentBefore = periods.fieldByName(QStringLiteral("Periodenr")).asInteger();
        ranges = returns::monthPeriodRanges(returns::readPayPeriods(periods));
        currentAfter = periods.fieldByName(QStringLiteral("Periodenr")).asInteger();
    });
    EXPECT_EQ(currentBefore, 13);
    EXPECT_EQ(currentAfter, 13);
    EXPECT_EQ(ranges[1], (data::EtiMonthRange{12, 13})); // February
    EXPECT_EQ(ranges[2], (data::EtiMonthRange{1, 1}));   // March
    EXPECT_EQ(ranges[0], (data::EtiMonthRange{11, 11})); // January
}
