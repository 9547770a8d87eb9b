#pragma once

// The weekly hours register's right-click menu on the speed-entry screen: "Reset register",
// "Speed entries", "Calc totals", "Post to paysheet" and the week exports, put in the places of
// the screen's placeholders, with their handlers.
//
//   TSpoedForm::attendanceCommands = [](data::SpeedEntryContext &screen) {
//       attendance::installRegisterCommands(screen);
//   };

#include "attendance/logic/WeeklyRegister.h"

namespace attendance {
class RegisterDialogue;
}

#include <QObject>

#include <functional>

namespace data {
class SpeedEntryContext;
}

namespace attendance {

class RegisterCommands : public QObject
{
public:
    // The submenus built into the screen's register menu; owned by that menu.
    explicit RegisterCommands(data::SpeedEntryContext &screen);

    // The 35 speed fills ("Monday1" ... "Sunday5"): week 1 to 5, day 0 (Monday) to 6.
    void SpeedFillClick(int week, int day);
    // The 9 resets: week 0 "Reset all" ("Alleweke1"), weeks 1 to 8 "Week11" ... "Resetweek72".
    void ResetRegisterClick(int week);
    // "Calc totals": "Overtime daily basis" and "Overtime after full hours".
    void Overtimedaytotday1Click();
    void Overtimeafterfullhours1Click();
    // "Post to paysheet": "Post and convert hrs to days" and "Post and do not convert hrs".
    void Converthrstodays1Click();
    void Donotconverthrs1Click();
    // "Calc totals": "Deduct lunch hours", "Special calculation", "Add week6 Special Calc".
    void Deductlunchhours1Click();
    void Specialcalculation1Click();
    void Addweek61Click();
    // "Post to paysheet": "Special Post".
    void SpecialPost1Click();
    // "ETI Hrs - column": "Fill column with normal working hrs" (hidden).
    void LeaveCalcClick();

private:
    void buildResets();
    void buildSpeedEntries();
    void buildCalculations();
    void buildPostings();
    void buildExports();
    void buildHoursWorkedFill();
    void overtimeTotals(OvertimeMethod method);
    void postTotals(bool convert);
    // Runs a pass on the pay sheet with the screen's dialogue, then reloads the grids.
    void run(const std::function<void(RegisterDialogue &)> &pass);

    data::SpeedEntryContext &screen_;
};

// The commands into the screen's register menu (a RegisterCommands owned by it).
void installRegisterCommands(data::SpeedEntryContext &screen);

} // namespace attendance
