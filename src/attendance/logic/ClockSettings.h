#pragma once

// The settings of the first clock screen: read when it opens, written back whole when it
// closes. The screen shows them in its controls and its commands take the values shown.
//
//   RESET.INI (payroll folder)   [RESET] DEELTAL; [KLOK] ETETEE, MINURE, VOLURE, DOUBLE, HOLIDAY,
//                                HOLIDAYACC, ALLOWINCE, STARTINGTIME, CLOSINGTIME, CLOCKLUNCH,
//                                V_IN1 to V_IN4, V_UIT1 to V_UIT4; [MOBILE_CLOCK] FILENAME,
//                                LATITUDE, LONGITUDE
//   verwerk.ini (payroll folder) [BIOKLOK] STUKW1 to STUKW4
//   klok.ini (home folder)       [COUNTER] TELLER
//   PKLOK.INI (program folder)   [KLOK] HUIDIGEDLL, read only
//
// Numbers are kept as the text typed; times are read and written in the regional long time
// format. File names are found without regard to case.

#include <QSet>
#include <QString>
#include <QTime>

#include <array>

namespace attendance {

struct ClockFolders
{
    QString payroll; // RESET.INI and verwerk.ini
    QString home;    // klok.ini
};

// The IN and OUT time slots of the status command: two IN and two OUT slots, each from .. to.
struct TimeSlots
{
    QTime in1From, in1To, in2From, in2To;     // V_IN1, V_IN2, V_IN3, V_IN4
    QTime out1From, out1To, out2From, out2To; // V_UIT1, V_UIT2, V_UIT3, V_UIT4
    bool operator==(const TimeSlots &) const = default;
};

// "Default Time Slots": IN 03:00:00-09:00:00 and 08:00:00-08:00:00, OUT 15:00:00-23:00:00 and
// 16:00:00-16:00:00 (not the defaults of a settings file without the keys).
TimeSlots defaultTimeSlots();

// The pay-sheet quantity line named by a position in the holiday account list (an empty entry,
// then "3" to "10"): 0 for none, 1 to 8 for lines 3 to 10, 0 for any other position.
int holidayAccountLine(int position);

// The reference work site of the mobile clock when RESET.INI names none (Pretoria, in decimal
// degrees; south and east as the signs say).
inline constexpr const char *kReferenceLatitude = "-25.7545";
inline constexpr const char *kReferenceLongitude = "28.1896";

class ClockSettings
{
public:
    // [RESET]
    QString conversionFactor = QStringLiteral("9"); // DEELTAL: clock hours to days on payslips
    // [KLOK]
    QString lunchMinutes = QStringLiteral("60");         // ETETEE: unpaid lunch and tea breaks a day
    QString lunchThresholdHours = QStringLiteral("5");   // MINURE: lunch only from a longer day
    QString fullHours = QStringLiteral("45");            // VOLURE: hours of the period before overtime
    QString doubleClockingMinutes = QStringLiteral("6"); // DOUBLE
    bool holidaySeparate = false;                        // HOLIDAY: holiday hours kept apart
    int holidayAccount = 0;                              // HOLIDAYACC: position in the list
    QString allowanceMinutes = QStringLiteral("30");     // ALLOWINCE
    QTime startingTime = QTime(8, 0);                    // STARTINGTIME
    QTime closingTime = QTime(17, 0);                    // CLOSINGTIME
    int clockLunch = 0;                                  // CLOCKLUNCH: 0 "No", 1 "Yes"
    TimeSlots timeSlots{QTime(7, 0),  QTime(9, 0),  QTime(7, 0),  QTime(9, 0),
                        QTime(17, 0), QTime(18, 0), QTime(17, 0), QTime(18, 0)};
    // [MOBILE_CLOCK]
    QString mobileFileName;                                       // FILENAME
    QString latitude = QString::fromLatin1(kReferenceLatitude);   // LATITUDE
    QString longitude = QString::fromLatin1(kReferenceLongitude); // LONGITUDE
    // verwerk.ini [BIOKLOK] STUKW1 to STUKW4: count BO5, BI6, OI7, OO8 punches into Hoev5 to Hoev8.
    std::array<bool, 4> pieceWork{};
    // klok.ini [COUNTER] TELLER: the backup counter.
    int backupCounter = 1;

    // Reads RESET.INI in the screen's order (DEELTAL, ETETEE, MINURE, VOLURE, FILENAME, LATITUDE,
    // LONGITUDE, DOUBLE, HOLIDAY, HOLIDAYACC, ALLOWINCE, STARTINGTIME, CLOSINGTIME, CLOCKLUNCH, the
    // eight slots), then verwerk.ini and klok.ini. A missing file or key gives its default. A time
    // that does not convert raises its conversion error (ClockError); what was read before it is
    // kept, the time keeps its value, and the keys after it keep theirs and are not read.
    void load(const ClockFolders &folders);

    // Writes every key back, the rest of each file kept: numbers as the text typed, times in the
    // long time format, HOLIDAY and STUKW1-4 as Booleans, HOLIDAYACC, CLOCKLUNCH and TELLER as
    // integers. A key that a failed load did not reach is written only when its value was changed
    // since, so a value in the file that was never shown is not overwritten by a default.
    void save(const ClockFolders &folders) const;

    // The clock-driver library named in PKLOK.INI [KLOK] HUIDIGEDLL of the program folder;
    // empty when none is named.
    static QString clockDriver(const QString &programFolder);

private:
    QSet<QString> unread_; // "file/section/key" of the keys a failed load did not reach
};

} // namespace attendance
