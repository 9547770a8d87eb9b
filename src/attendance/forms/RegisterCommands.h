#pragma once

// The weekly hours register's right-click menu on the speed-entry screen: "Reset register",
// "Speed entries", "Calc totals", "Post to paysheet" and the week exports, put in the places of
// the screen's placeholders, with their handlers.
//
//   TSpoedForm::attendanceCommands = [](data::SpeedEntryContext &screen) {
//       attendance::installRegisterCommands(screen);
//   };

#include "attendance/logic/WeeklyRegister.h"

#include <QObject>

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

private:
    void buildResets();
    void buildSpeedEntries();
    void buildCalculations();
    void buildPostings();
    void buildExports();
    void overtimeTotals(OvertimeMethod method);
    void postTotals(bool convert);

    data::SpeedEntryContext &screen_;
};

// The commands into the screen's register menu (a RegisterCommands owned by it).
void installRegisterCommands(data::SpeedEntryContext &screen);

} // namespace attendance
