#include "attendance/logic/ClockSettings.h"

#include "attendance/logic/ClockError.h"

#include "platform/core/Paths.h"
#include "platform/core/RegionalSettings.h"
#include "platform/ini/IniFile.h"

#include <variant>
#include <vector>

namespace attendance {

namespace {

using platform::ini::IniFile;
using S = ClockSettings;

enum class File
{
    Reset,   // RESET.INI of the payroll folder
    Verwerk, // verwerk.ini of the payroll folder
    Klok,    // klok.ini of the home folder
};

using TextRef = QString &(*)(S &);
using BoolRef = bool &(*)(S &);
using IntRef = int &(*)(S &);
using TimeRef = QTime &(*)(S &);

struct Key
{
    File file;
    const char *section;
    const char *name;
    std::variant<TextRef, BoolRef, IntRef, TimeRef> field;

    QString id() const
    {
        return QString::number(int(file)) + QLatin1Char('/') + QString::fromLatin1(section) +
               QLatin1Char('/') + QString::fromLatin1(name);
    }

    // The text the key is written with.
    QString text(const S &settings) const
    {
        S &s = const_cast<S &>(settings); // read through the same references, never written
        if (const auto *text = std::get_if<TextRef>(&field))
            return (*text)(s);
        if (const auto *flag = std::get_if<BoolRef>(&field))
            return (*flag)(s) ? QStringLiteral("1") : QStringLiteral("0");
        if (const auto *number = std::get_if<IntRef>(&field))
            return QString::number((*number)(s));
        return platform::core::formatLongTime(std::get<TimeRef>(field)(s));
    }

    // A missing key keeps the value it has.
    void read(S &s, const IniFile &ini) const
    {
        const QString sec = QString::fromLatin1(section), key = QString::fromLatin1(name);
        if (const auto *text = std::get_if<TextRef>(&field)) {
            (*text)(s) = ini.readString(sec, key, (*text)(s));
        } else if (const auto *flag = std::get_if<BoolRef>(&field)) {
            (*flag)(s) = ini.readBool(sec, key, (*flag)(s));
        } else if (const auto *number = std::get_if<IntRef>(&field)) {
            (*number)(s) = ini.readInteger(sec, key, (*number)(s));
        } else if (ini.keyExists(sec, key)) {
            const QString value = ini.readString(sec, key);
            const std::optional<QTime> time = platform::core::parseLongTime(value);
            if (!time)
                throw notATime(value);
            std::get<TimeRef>(field)(s) = *time;
        }
    }
};

template <typename F> auto ref(F f)
{
    return +f;
}

// Every key, in the order the screen reads them.
const std::vector<Key> &keys()
{
    static const std::vector<Key> list{
        {File::Reset, "RESET", "DEELTAL", ref([](S &s) -> QString & { return s.conversionFactor; })},
        {File::Reset, "KLOK", "ETETEE", ref([](S &s) -> QString & { return s.lunchMinutes; })},
        {File::Reset, "KLOK", "MINURE", ref([](S &s) -> QString & { return s.lunchThresholdHours; })},
        {File::Reset, "KLOK", "VOLURE", ref([](S &s) -> QString & { return s.fullHours; })},
        {File::Reset, "MOBILE_CLOCK", "FILENAME", ref([](S &s) -> QString & { return s.mobileFileName; })},
        {File::Reset, "MOBILE_CLOCK", "LATITUDE", ref([](S &s) -> QString & { return s.latitude; })},
        {File::Reset, "MOBILE_CLOCK", "LONGITUDE", ref([](S &s) -> QString & { return s.longitude; })},
        {File::Reset, "KLOK", "DOUBLE", ref([](S &s) -> QString & { return s.doubleClockingMinutes; })},
        {File::Reset, "KLOK", "HOLIDAY", ref([](S &s) -> bool & { return s.holidaySeparate; })},
        {File::Reset, "KLOK", "HOLIDAYACC", ref([](S &s) -> int & { return s.holidayAccount; })},
        {File::Reset, "KLOK", "ALLOWINCE", ref([](S &s) -> QString & { return s.allowanceMinutes; })},
        {File::Reset, "KLOK", "STARTINGTIME", ref([](S &s) -> QTime & { return s.startingTime; })},
        {File::Reset, "KLOK", "CLOSINGTIME", ref([](S &s) -> QTime & { return s.closingTime; })},
        {File::Reset, "KLOK", "CLOCKLUNCH", ref([](S &s) -> int & { return s.clockLunch; })},
        {File::Reset, "KLOK", "V_IN1", ref([](S &s) -> QTime & { return s.timeSlots.in1From; })},
        {File::Reset, "KLOK", "V_IN2", ref([](S &s) -> QTime & { return s.timeSlots.in1To; })},
        {File::Reset, "KLOK", "V_IN3", ref([](S &s) -> QTime & { return s.timeSlots.in2From; })},
        {File::Reset, "KLOK", "V_IN4", ref([](S &s) -> QTime & { return s.timeSlots.in2To; })},
        {File::Reset, "KLOK", "V_UIT1", ref([](S &s) -> QTime & { return s.timeSlots.out1From; })},
        {File::Reset, "KLOK", "V_UIT2", ref([](S &s) -> QTime & { return s.timeSlots.out1To; })},
        {File::Reset, "KLOK", "V_UIT3", ref([](S &s) -> QTime & { return s.timeSlots.out2From; })},
        {File::Reset, "KLOK", "V_UIT4", ref([](S &s) -> QTime & { return s.timeSlots.out2To; })},
        {File::Verwerk, "BIOKLOK", "STUKW1", ref([](S &s) -> bool & { return s.pieceWork[0]; })},
        {File::Verwerk, "BIOKLOK", "STUKW2", ref([](S &s) -> bool & { return s.pieceWork[1]; })},
        {File::Verwerk, "BIOKLOK", "STUKW3", ref([](S &s) -> bool & { return s.pieceWork[2]; })},
        {File::Verwerk, "BIOKLOK", "STUKW4", ref([](S &s) -> bool & { return s.pieceWork[3]; })},
        {File::Klok, "COUNTER", "TELLER", ref([](S &s) -> int & { return s.backupCounter; })},
    };
    return list;
}

IniFile iniOf(File file, const ClockFolders &folders)
{
    switch (file) {
    case File::Reset:
        return IniFile(platform::core::joinPath(folders.payroll, QStringLiteral("RESET.INI")));
    case File::Verwerk:
        return IniFile(platform::core::joinPath(folders.payroll, QStringLiteral("verwerk.ini")));
    case File::Klok:
        break;
    }
    return IniFile(platform::core::joinPath(folders.home, QStringLiteral("klok.ini")));
}

} // namespace

TimeSlots defaultTimeSlots()
{
    return {QTime(3, 0),  QTime(9, 0),  QTime(8, 0),  QTime(8, 0),
            QTime(15, 0), QTime(23, 0), QTime(16, 0), QTime(16, 0)};
}

int holidayAccountLine(int position)
{
    return position >= 1 && position <= 8 ? position + 2 : 0;
}

void ClockSettings::load(const ClockFolders &folders)
{
    const std::vector<Key> &list = keys();
    unread_.clear();
    for (const Key &key : list)
        unread_.insert(key.id());
    for (const Key &key : list) {
        unread_.remove(key.id()); // one that fails to convert has been shown with its old value
        key.read(*this, iniOf(key.file, folders));
    }
}

void ClockSettings::save(const ClockFolders &folders) const
{
    const ClockSettings defaults;
    for (const Key &key : keys()) {
        const QString text = key.text(*this);
        if (unread_.contains(key.id()) && text == key.text(defaults))
            continue;
        iniOf(key.file, folders)
            .writeString(QString::fromLatin1(key.section), QString::fromLatin1(key.name), text);
    }
}

QString ClockSettings::clockDriver(const QString &programFolder)
{
    return IniFile(platform::core::joinPath(programFolder, QStringLiteral("PKLOK.INI")))
        .readString(QStringLiteral("KLOK"), QStringLiteral("HUIDIGEDLL"));
}

} // namespace attendance
