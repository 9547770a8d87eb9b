#include "attendance/logic/BlankRegisters.h"

#include "attendance/logic/ClockError.h"
#include "attendance/logic/ClockWork.h"

#include "data/logic/Unitdata.h"

#include "platform/core/NumberFormat.h"
#include "platform/core/Paths.h"
#include "platform/core/RegionalSettings.h"
#include "platform/db/ControlsDisabled.h"
#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"

#include <QFileInfo>

namespace attendance {

namespace {

const QString kDaySection = QStringLiteral("WEEKSDAG");
const QString kTimeSection = QStringLiteral("TYD");
const QString kWorkKey = QStringLiteral("AAN");
const QString kBreakKey = QStringLiteral("AF");

QString dayKey(std::size_t index)
{
    return QStringLiteral("DAG%1").arg(index + 1);
}

platform::ini::IniFile settingsFile(const QString &folder)
{
    return platform::ini::IniFile(platform::core::joinPath(folder, RegisterSettingsFileName));
}

} // namespace

void ensureRegisterSettings(const QString &folder)
{
    const platform::ini::IniFile ini = settingsFile(folder);
    if (!QFileInfo::exists(ini.resolvedPath()))
        writeRegisterSettings(folder, RegisterSettings{});
}

RegisterSettings readRegisterSettings(const QString &folder)
{
    const platform::ini::IniFile ini = settingsFile(folder);
    const RegisterSettings defaults;
    RegisterSettings s;
    for (std::size_t d = 0; d < s.days.size(); ++d)
        s.days[d] = ini.readString(kDaySection, dayKey(d), defaults.days[d]);
    s.workTime = ini.readString(kTimeSection, kWorkKey, defaults.workTime);
    s.breakTime = ini.readString(kTimeSection, kBreakKey, defaults.breakTime);
    return s;
}

void writeRegisterSettings(const QString &folder, const RegisterSettings &settings)
{
    platform::ini::IniFile ini = settingsFile(folder);
    for (std::size_t d = 0; d < settings.days.size(); ++d)
        ini.writeString(kDaySection, dayKey(d), settings.days[d]);
    ini.writeString(kTimeSection, kWorkKey, settings.workTime);
    ini.writeString(kTimeSection, kBreakKey, settings.breakTime);
}

QString ShortDayName(int day, const QDate &start)
{
    static const char *const names[] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
    const QDate date = start.addDays(day - 1);
    if (!date.isValid())
        return {};
    return QLatin1String(names[date.dayOfWeek() % 7]); // dayOfWeek: 1 Monday ... 7 Sunday
}

std::optional<double> readPayGroup(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const std::optional<double> value = platform::core::parseNumber(text);
    if (!value)
        throw notANumber(text);
    return value;
}

std::vector<RegisterRow> registerRows(platform::db::Dataset &paySheet, const RegisterSelection &selection)
{
    const OpenWhile open(paySheet);
    const platform::db::ControlsDisabled quiet(paySheet);
    const int at = paySheet.recNo();
    const int nommer = paySheet.fieldIndex(QStringLiteral("Nommer"));
    const int naam = paySheet.fieldIndex(QStringLiteral("Naam"));
    const int werkspan = paySheet.fieldIndex(QStringLiteral("Werkspan"));
    const int betaalGrp = paySheet.fieldIndex(QStringLiteral("BetaalGrp"));
    const double group = selection.payGroup.value_or(0); // an empty pay group reads as 0
    std::vector<RegisterRow> rows;
    for (paySheet.first(); !paySheet.eof(); paySheet.next()) {
        switch (selection.option) {
        case RegisterOption::Everyone:
            break;
        case RegisterOption::PerWorkgroup:
            if (paySheet.field(werkspan).asString() != selection.workgroup)
                continue;
            break;
        case RegisterOption::PerGroup:
            if (paySheet.field(betaalGrp).asFloat() != group)
                continue;
            break;
        }
        rows.push_back({paySheet.field(nommer).asInteger(), paySheet.field(naam).asString()});
    }
    paySheet.first();
    if (at > 1)
        paySheet.moveBy(at - 1);
    return rows;
}

QString registerDateLine(const QDate &from, const QDate &to)
{
    if (!from.isValid() || !to.isValid())
        return {};
    return platform::core::formatShortDate(from) + QStringLiteral(" To ") +
           platform::core::formatShortDate(to);
}

RegisterRun readRegister(TFormdata &dm, const RegisterChoices &choices)
{
    const std::optional<double> payGroup = readPayGroup(choices.payGroup);
    platform::db::Table &company = dm.Tablemagt;
    const OpenWhile openCompany(company);
    RegisterRun run;
    RegisterHeadings &h = run.headings;
    h.company = company.fieldByName(QStringLiteral("FirmaNaam")).asString();
    const QString bwspan = company.fieldByName(QStringLiteral("BWspan")).asString();

    QDate from = choices.from, to = choices.to;
    if (!choices.alternativeDates) {
        from = to = QDate();
        const OpenWhile openPeriods(dm.Table6);
        const int period = company.fieldByName(QStringLiteral("Periode")).asInteger();
        if (dm.Table6.locate({QStringLiteral("Periodenr")}, {period})) {
            from = dm.Table6.fieldByName(QStringLiteral("Begindatum")).asDate();
            to = dm.Table6.fieldByName(QStringLiteral("Einddatum")).asDate();
        }
    }
    h.dateLine = registerDateLine(from, to);

    const RegisterSettings &texts = choices.texts;
    if (!texts.workTime.isEmpty())
        h.workTime = QStringLiteral("Time Worked : ") + texts.workTime;
    if (!texts.breakTime.isEmpty())
        h.breakTime = QStringLiteral("Time Off : ") + texts.breakTime;
    if (choices.option == RegisterOption::PerWorkgroup)
        h.workgroup = QStringLiteral("Workgroup : ") + bwspan;
    h.days = texts.days;
    for (int d = 1; d <= 31; ++d)
        h.monthDays[std::size_t(d - 1)] = ShortDayName(d, choices.from);
    for (std::size_t d = 0; d < 5; ++d) {
        h.commentHeadings[d * 3] = texts.days[d];
        h.commentHeadings[d * 3 + 1] = QStringLiteral("A");
        h.commentHeadings[d * 3 + 2] = QStringLiteral("B");
    }

    run.rows = registerRows(dm.Table16, {choices.option, bwspan, payGroup});
    return run;
}

QString registerDefinition(RegisterKind kind, RegisterOption option, bool landscape)
{
    const int o = int(option);
    switch (kind) {
    case RegisterKind::Weekly: {
        static const char *const names[] = {"FR_WeeklyReg2", "FR_WeeklyReg", "FR_WeeklyReg3"};
        return QLatin1String(names[o]) + (landscape ? QStringLiteral("L") : QString());
    }
    case RegisterKind::TwoWeekly: {
        static const char *const names[] = {"FR_TwoWeekly", "FR_TwoWeekly2", "FR_TwoWeekly3"};
        return QLatin1String(names[o]);
    }
    case RegisterKind::Monthly: {
        static const char *const names[] = {"FR_Maandliks", "FR_Maandliks2", "FR_Maandliks3"};
        return QLatin1String(names[o]);
    }
    case RegisterKind::NameList: {
        static const char *const names[] = {"FR_Naamlys", "FR_Naamlys2", "FR_Naamlys3"};
        return QLatin1String(names[o]);
    }
    case RegisterKind::WithComments: {
        static const char *const names[] = {"FR_RegWCom", "FR_RegWCom2", "FR_RegWCom3"};
        return QLatin1String(names[o]);
    }
    }
    return {};
}

platform::report::MemoryRowSource registerSource(const std::vector<RegisterRow> &rows)
{
    platform::report::MemoryRowSource source({QStringLiteral("Nommer"), QStringLiteral("Naam")});
    for (const RegisterRow &r : rows)
        source.append({r.nommer, r.naam});
    return source;
}

} // namespace attendance
