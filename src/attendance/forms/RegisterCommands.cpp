/*
 * Builds the register submenus into the speed-entry screen's menus and turns a click into a pass
 * over Formdata->Table16. The build steps run once, in the constructor, and connect the menu
 * entries to the click handlers. A handler puts a ScreenDialogue on the stack, through which the
 * pass asks, reports and moves the screen's progress bar, runs the pass inside handleErrors and
 * then has the screen reload its pay sheet grids. Formdata and the hours-per-day text are read at
 * the click, not when the menus are built.
 */
#include "attendance/forms/RegisterCommands.h"

#include "attendance/logic/RegisterPasses.h"

#include "data/forms/SpeedEntryContext.h"
#include "data/logic/RegisterFields.h"
#include "data/logic/Unitdata.h"

#include "platform/ui/DataAware.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace attendance {

namespace {

// Indexed by the day number that SpeedFillClick takes, so Monday must stay at 0. The same text
// serves as the menu entry and, with the week number behind it, as the object name.
const char *const kDayNames[data::RegisterDays] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                   "Friday", "Saturday", "Sunday"};

// The register commands' questions and messages through the seam, the screen's bar for progress.
class ScreenDialogue final : public RegisterDialogue
{
public:
    explicit ScreenDialogue(platform::ui::ProgressBar *bar) : bar_(bar) {}

    void tell(RegisterMessage kind, const QString &text) override
    {
        platform::ui::ask({.kind = kindOf(kind), .text = text});
    }
    bool askYesNo(RegisterMessage kind, const QString &text) override
    {
        return platform::ui::ask(
                   {.kind = kindOf(kind), .text = text, .buttons = platform::ui::Buttons::YesNo}) ==
               platform::ui::Answer::Yes;
    }
    std::optional<QString> inputBox(const QString &caption, const QString &prompt,
                                    const QString &defaultText) override
    {
        // An optional without a value stays distinct from an entered empty text, so a caller can
        // tell the two apart.
        return platform::ui::inputQuery(caption, prompt, defaultText);
    }
    void showProgress(int maximum) override
    {
        // A maximum of 0 is raised to 1, because a Qt progress bar with the range 0 to 0 shows a
        // busy indicator instead of a position.
        bar_->setRange(0, std::max(1, maximum));
        bar_->setValue(0);
        bar_->show();
    }
    void stepProgress() override
    {
        // Steps beyond the announced maximum leave the bar full: with a maximum of 3, a fourth
        // step sets 3 again.
        bar_->setValue(std::min(bar_->value() + 1, bar_->maximum()));
        // The pass holds the thread that also draws the window, so pending messages are handled
        // here to let the bar repaint between steps.
        platform::ui::processPendingMessages();
    }
    void hideProgress() override { bar_->hide(); }

private:
    // The two lists of message kinds name the same kinds in the same order.
    static platform::ui::MessageKind kindOf(RegisterMessage kind)
    {
        // Only Confirmation is checked at compile time; a kind added to or moved in one list must
        // be matched in the other, or the cast yields another kind.
        static_assert(int(RegisterMessage::Confirmation) == int(platform::ui::MessageKind::Confirmation));
        return static_cast<platform::ui::MessageKind>(kind);
    }

    platform::ui::ProgressBar *bar_;
};

QAction *item(QMenu *menu, const QString &name, const QString &text)
{
    QAction *a = menu->addAction(text);
    a->setObjectName(name);
    return a;
}

// A submenu in the place of the placeholder item of that name (after the menu's last item when
// there is none).
QMenu *inPlaceOf(QMenu *menu, const char *placeholder, const char *name, const QString &title)
{
    auto *sub = new QMenu(title, menu);
    sub->setObjectName(QString::fromUtf8(name));
    // Looks for actions directly under this menu, so a like-named entry inside a submenu is not
    // taken. The new submenu is a QMenu, so it cannot be mistaken for the placeholder even where
    // both have one name, as with Speedentries1.
    QAction *old = menu->findChild<QAction *>(QString::fromUtf8(placeholder), Qt::FindDirectChildrenOnly);
    // Must come before the removal, since the old action marks the position; with a null action
    // insertMenu appends.
    menu->insertMenu(old, sub);
    if (old) {
        menu->removeAction(old);
        delete old;
    }
    return sub;
}

// Commands whose work comes later: shown, disabled.
void later(QMenu *menu, const QString &name, const QString &text)
{
    // No handler is connected, so enabling the entry alone would not make it do anything.
    item(menu, name, text)->setEnabled(false);
}

} // namespace

// The register menu is the QObject parent and deletes this object, while screen_ is a plain
// reference that has to stay valid as long as the entries can be clicked. Construct once for a
// menu: a second object would find the placeholders gone and append a second set of submenus.
// Where placeholders are absent, the order of these calls becomes the order in the menu.
RegisterCommands::RegisterCommands(data::SpeedEntryContext &screen)
    : QObject(screen.registerMenu()), screen_(screen)
{
    setObjectName(QStringLiteral("RegisterCommands"));
    buildResets();
    buildSpeedEntries();
    buildCalculations();
    buildPostings();
    buildExports();
    buildHoursWorkedFill();
}

void RegisterCommands::buildResets()
{
    QMenu *resets = inPlaceOf(screen_.registerMenu(), "Resetregister1", "Maakregisterskoon1",
                              QStringLiteral("Reset register"));
    // Indexed by week, with the reset of all weeks at 0. The names follow no single pattern: week
    // 6 is Re1 with the text "Reset week 6". A higher RegisterWeeks would need further names here.
    static const char *const names[] = {"Alleweke1", "Week11", "Week21",      "Week31",     "Week41",
                                        "Week51",    "Re1",    "Resetweek71", "Resetweek72"};
    for (int week = 0; week <= data::RegisterWeeks; ++week) {
        const QString text =
            week == 0 ? QStringLiteral("Reset all") : QStringLiteral("Reset week %1").arg(week);
        connect(item(resets, QString::fromUtf8(names[week]), text), &QAction::triggered, this,
                [this, week] { ResetRegisterClick(week); });
    }
}

void RegisterCommands::buildSpeedEntries()
{
    QMenu *speed =
        inPlaceOf(screen_.registerMenu(), "Speedentries1", "Speedentries1", QStringLiteral("Speed entries"));
    for (int week = 1; week <= 5; ++week) {
        // An entry carries its week and day into the handler: Thursday of week 2 is named
        // Thursday2 and calls SpeedFillClick(2, 3).
        QMenu *days =
            speed->addMenu(week == 5 ? QStringLiteral("Week5") : QStringLiteral("Week %1").arg(week));
        days->setObjectName(QStringLiteral("Speedweek%1").arg(week));
        for (int day = 0; day < data::RegisterDays; ++day)
            connect(item(days, QLatin1String(kDayNames[day]) + QString::number(week),
                         QLatin1String(kDayNames[day])),
                    &QAction::triggered, this, [this, week, day] { SpeedFillClick(week, day); });
    }
    later(speed, QStringLiteral("Aspersetup1"), QStringLiteral("As per setup"));
}

void RegisterCommands::buildCalculations()
{
    QMenu *calc =
        inPlaceOf(screen_.registerMenu(), "Calctotals1", "Calculation1", QStringLiteral("Calc totals"));
    connect(item(calc, QStringLiteral("Overtimedaytotday1"), QStringLiteral("Overtime daily basis")),
            &QAction::triggered, this, &RegisterCommands::Overtimedaytotday1Click);
    connect(
        item(calc, QStringLiteral("Overtimeafterfullhours1"), QStringLiteral("Overtime after full hours")),
        &QAction::triggered, this, &RegisterCommands::Overtimeafterfullhours1Click);
    connect(item(calc, QStringLiteral("Deductlunchhours1"), QStringLiteral("Deduct lunch hours")),
            &QAction::triggered, this, &RegisterCommands::Deductlunchhours1Click);
    connect(item(calc, QStringLiteral("Specialcalculation1"), QStringLiteral("Special calculation")),
            &QAction::triggered, this, &RegisterCommands::Specialcalculation1Click);
    connect(item(calc, QStringLiteral("Addweek61"), QStringLiteral("Add week6 Special Calc")),
            &QAction::triggered, this, &RegisterCommands::Addweek61Click);
}

void RegisterCommands::buildPostings()
{
    QMenu *post = inPlaceOf(screen_.registerMenu(), "Posttopaysheet1", "Posttopayshee1",
                            QStringLiteral("Post to paysheet"));
    connect(item(post, QStringLiteral("Converthrstodays1"), QStringLiteral("Post and convert hrs to days")),
            &QAction::triggered, this, &RegisterCommands::Converthrstodays1Click);
    connect(item(post, QStringLiteral("Donotconverthrs1"), QStringLiteral("Post and do not convert hrs")),
            &QAction::triggered, this, &RegisterCommands::Donotconverthrs1Click);
    connect(item(post, QStringLiteral("SpecialPost1"), QStringLiteral("Special Post")), &QAction::triggered,
            this, &RegisterCommands::SpecialPost1Click);
}

void RegisterCommands::buildExports()
{
    QMenu *exports = screen_.registerExportMenu();
    if (!exports)
        return;
    // The digit 3 closes every object name here, so the entry for week 2 is Week23.
    for (int week = 1; week <= 5; ++week)
        later(exports, QStringLiteral("Week") + QString::number(week) + QLatin1Char('3'),
              QStringLiteral("Week %1").arg(week));
}

// Carried hidden: no command shows it.
void RegisterCommands::buildHoursWorkedFill()
{
    QMenu *eti = screen_.etiHoursMenu();
    if (!eti)
        return;
    QAction *fill =
        item(eti, QStringLiteral("LeaveCalc"), QStringLiteral("Fill column with normal working hrs"));
    // Connected like the other commands, so LeaveCalcClick needs no further wiring if the entry is
    // shown.
    fill->setVisible(false);
    connect(fill, &QAction::triggered, this, &RegisterCommands::LeaveCalcClick);
}

void RegisterCommands::SpeedFillClick(int week, int day)
{
    ScreenDialogue dialogue(screen_.progressBar());
    platform::ui::handleErrors([&] { fillRegisterDay(Formdata->Table16, week, day, dialogue); });
    // Outside handleErrors, so that the reload does not depend on the pass reaching its end.
    screen_.reloadPaySheetGrids();
}

void RegisterCommands::ResetRegisterClick(int week)
{
    ScreenDialogue dialogue(screen_.progressBar());
    platform::ui::handleErrors([&] { resetRegister(Formdata->Table16, week, dialogue); });
    screen_.reloadPaySheetGrids();
}

void RegisterCommands::Overtimedaytotday1Click()
{
    overtimeTotals(OvertimeMethod::Daily);
}

void RegisterCommands::Overtimeafterfullhours1Click()
{
    overtimeTotals(OvertimeMethod::FullHours);
}

void RegisterCommands::Converthrstodays1Click()
{
    postTotals(true);
}

void RegisterCommands::Donotconverthrs1Click()
{
    postTotals(false);
}

void RegisterCommands::overtimeTotals(OvertimeMethod method)
{
    ScreenDialogue dialogue(screen_.progressBar());
    platform::ui::handleErrors(
        [&] { computeOvertimeTotals(Formdata->Table16, Formdata->TableBSUre, method, dialogue); });
    screen_.reloadPaySheetGrids();
}

void RegisterCommands::postTotals(bool convert)
{
    ScreenDialogue dialogue(screen_.progressBar());
    // The hours-per-day text is fetched inside the guarded call, so an error in reading it is
    // handled like an error of the pass.
    platform::ui::handleErrors(
        [&] { postRegisterTotals(Formdata->Table16, convert, screen_.hoursPerDayText(), dialogue); });
    screen_.reloadPaySheetGrids();
}

void RegisterCommands::Deductlunchhours1Click()
{
    run([](RegisterDialogue &dialogue) { deductLunch(Formdata->Table16, dialogue); });
}

void RegisterCommands::Specialcalculation1Click()
{
    run([](RegisterDialogue &dialogue) {
        computeSpecialTotals(Formdata->Table16, Formdata->TableBSUre, dialogue);
    });
}

void RegisterCommands::Addweek61Click()
{
    run([](RegisterDialogue &dialogue) {
        addWeekOneSpecial(Formdata->Table16, Formdata->TableBSUre, dialogue);
    });
}

void RegisterCommands::SpecialPost1Click()
{
    run([this](RegisterDialogue &dialogue) {
        specialPost(Formdata->Table16, screen_.hoursPerDayText(), dialogue);
    });
}

void RegisterCommands::LeaveCalcClick()
{
    run([this](RegisterDialogue &dialogue) {
        fillHoursWorked(Formdata->Table16, screen_.hoursPerDayText(), dialogue);
    });
}

// The pass gets the dialogue by reference and must not keep it, since it is destroyed when run
// returns.
void RegisterCommands::run(const std::function<void(RegisterDialogue &)> &pass)
{
    ScreenDialogue dialogue(screen_.progressBar());
    platform::ui::handleErrors([&] { pass(dialogue); });
    screen_.reloadPaySheetGrids();
}

void installRegisterCommands(data::SpeedEntryContext &screen)
{
    // The pointer is not kept: the constructor has made the register menu the owner.
    new RegisterCommands(screen);
}

} // namespace attendance
