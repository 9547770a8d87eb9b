#include "attendance/logic/PunchStatus.h"

#include "attendance/logic/ClockWork.h"

#include "data/logic/Unitdata.h"

#include "platform/core/NumberFormat.h"
#include "platform/db/ControlsDisabled.h"
#include "platform/db/Table.h"

#include <QHash>
#include <QSet>

#include <array>

namespace attendance {

namespace {

const QString kIn = QStringLiteral("IN");
const QString kOut = QStringLiteral("OUT");
const QString kStatus = QStringLiteral("Status");
const QString kNaam = QStringLiteral("Naam");

bool within(const QTime &time, const QTime &from, const QTime &to)
{
    return from.isValid() && to.isValid() && time >= from && time <= to;
}

// The time to the whole second.
QTime wholeSecond(const QTime &time)
{
    return QTime(time.hour(), time.minute(), time.second());
}

void setStatus(platform::db::Table &punches, platform::db::Field &status, const QString &value)
{
    if (status.asString() == value)
        return;
    naming([&] { return punchText(punches); },
           [&] {
               punches.edit();
               status.setAsString(value);
               punches.post();
           });
}

void unfilter(platform::db::Dataset &table)
{
    table.setFilter({});
    table.setFiltered(false);
}

} // namespace

QString statusByTimeSlots(const QTime &time, const TimeSlots &windows, const QString &status)
{
    const QTime t = wholeSecond(time);
    QString result = status;
    if (within(t, windows.in1From, windows.in1To))
        result = kIn;
    if (within(t, windows.in2From, windows.in2To))
        result = kIn;
    if (within(t, windows.out2From, windows.out2To))
        result = kOut;
    if (within(t, windows.out1From, windows.out1To))
        result = kOut;
    return result;
}

void SetStatusByTimeSlots(platform::db::Table &punches, const TimeSlots &windows, ClockProgress &progress)
{
    const OpenWhile open(punches);
    const platform::db::ControlsDisabled frozen(punches);
    platform::db::Transaction unit = unitOf({&punches});
    platform::db::Field &tyd = punches.fieldByName(QStringLiteral("Tyd"));
    platform::db::Field &status = punches.fieldByName(kStatus);
    progress.start(punches.recordCount());
    for (punches.first(); !punches.eof(); punches.next()) {
        if (!tyd.isNull())
            setStatus(punches, status, statusByTimeSlots(tyd.asTime(), windows, status.asString()));
        progress.step();
    }
    unit.commit();
    punches.first();
    progress.reset();
}

void EnterStatusChronologically(platform::db::Table &punches, platform::db::Dataset &paySheet)
{
    QSet<QString> names;
    {
        const OpenWhile open(paySheet);
        const platform::db::ControlsDisabled frozen(paySheet);
        platform::db::Field &naam = paySheet.fieldByName(kNaam);
        for (paySheet.first(); !paySheet.eof(); paySheet.next())
            if (!naam.asString().isEmpty())
                names.insert(naam.asString());
        paySheet.first();
    }
    const OpenWhile open(punches);
    unfilter(punches);
    const platform::db::ControlsDisabled frozen(punches);
    platform::db::Transaction unit = unitOf({&punches});
    platform::db::Field &naam = punches.fieldByName(kNaam);
    platform::db::Field &status = punches.fieldByName(kStatus);
    QHash<QString, int> counted;
    for (punches.first(); !punches.eof(); punches.next()) {
        const QString name = naam.asString();
        if (!names.contains(name))
            continue;
        int &seen = counted[name];
        setStatus(punches, status, seen % 2 == 0 ? kIn : kOut);
        ++seen;
    }
    unit.commit();
    punches.first();
}

QString swappedStatus(const QString &status)
{
    if (status == kIn)
        return kOut;
    if (status == kOut)
        return kIn;
    return status;
}

void ChangeCurrentStatus(platform::db::Table &punches)
{
    if (!punches.active() || punches.isEmpty())
        return;
    platform::db::Field &status = punches.fieldByName(kStatus);
    setStatus(punches, status, swappedStatus(status.asString()));
}

void ChangeFollowingStatuses(platform::db::Table &punches)
{
    if (!punches.active() || punches.isEmpty())
        return;
    const QVariant from = punches.fieldByName(QStringLiteral("Nr")).value();
    const QString name = punches.fieldByName(kNaam).asString();
    unfilter(punches);
    {
        const platform::db::ControlsDisabled frozen(punches);
        platform::db::Transaction unit = unitOf({&punches});
        platform::db::Field &nr = punches.fieldByName(QStringLiteral("Nr"));
        platform::db::Field &naam = punches.fieldByName(kNaam);
        platform::db::Field &status = punches.fieldByName(kStatus);
        bool reached = false;
        for (punches.first(); !punches.eof(); punches.next()) {
            reached = reached || nr.value() == from;
            if (reached && naam.asString() == name)
                setStatus(punches, status, swappedStatus(status.asString()));
        }
        unit.commit();
        punches.locate({QStringLiteral("Nr")}, {from});
    }
}

std::vector<bool> doubleClockings(const std::vector<PunchStamp> &punches, double windowSeconds)
{
    std::vector<bool> doubles(punches.size(), false);
    if (punches.empty())
        return doubles;
    size_t reference = 0;
    for (size_t i = 1; i < punches.size(); ++i) {
        const PunchStamp &ref = punches[reference], &p = punches[i];
        if (p.magneetnr != ref.magneetnr || !p.seconds || !ref.seconds ||
            double(*p.seconds - *ref.seconds) >= windowSeconds) {
            reference = i;
            continue;
        }
        doubles[i] = true;
        // The punch after the double becomes the reference without being compared.
        if (++i < punches.size())
            reference = i;
    }
    return doubles;
}

double doubleClockingMinutes(const QString &text)
{
    const std::optional<double> minutes = platform::core::parseNumber(text);
    if (!minutes)
        throw notANumber(text);
    return *minutes;
}

int RemoveDoubleClockings(platform::db::Table &punches, double windowMinutes, ClockProgress &progress)
{
    const OpenWhile open(punches);
    const platform::db::ControlsDisabled frozen(punches);
    platform::db::Field &nr = punches.fieldByName(QStringLiteral("Nr"));
    platform::db::Field &datum = punches.fieldByName(QStringLiteral("Datum"));
    platform::db::Field &tyd = punches.fieldByName(QStringLiteral("Tyd"));
    platform::db::Field &magneetnr = punches.fieldByName(QStringLiteral("Magneetnr"));
    std::vector<PunchStamp> stamps;
    std::vector<QVariant> keys;
    progress.start(punches.recordCount());
    for (punches.first(); !punches.eof(); punches.next()) {
        PunchStamp s{magneetnr.asString(), std::nullopt};
        if (!datum.isNull() && !tyd.isNull())
            s.seconds = datum.asDate().toJulianDay() * 86400 + tyd.asTime().msecsSinceStartOfDay() / 1000;
        stamps.push_back(std::move(s));
        keys.push_back(nr.value());
        progress.step();
    }
    const std::vector<bool> doubles = doubleClockings(stamps, windowMinutes * 60);
    QSet<qint64> gone;
    for (size_t i = 0; i < doubles.size(); ++i)
        if (doubles[i])
            gone.insert(keys[i].toLongLong());
    if (!gone.isEmpty()) {
        platform::db::Transaction unit = unitOf({&punches});
        punches.first();
        while (!punches.eof()) {
            if (!gone.contains(nr.value().toLongLong())) {
                punches.next();
                continue;
            }
            naming([&] { return punchText(punches); }, [&] { punches.deleteRecord(); });
        }
        unit.commit();
    }
    punches.first();
    progress.reset();
    return int(gone.size());
}

bool removeRepeatedTimes(std::vector<QVariant> &times)
{
    const std::vector<QVariant> read = times;
    bool removed = false;
    for (size_t k = read.size(); k-- > 1;) {
        const QVariant &a = read[k], &b = read[k - 1];
        if (a.isValid() && !a.isNull() && b.isValid() && !b.isNull() && a == b) {
            times[k] = QVariant();
            removed = true;
        }
    }
    return removed;
}

void removeRepeatedTimesOfRows(platform::db::Table &reg)
{
    std::array<platform::db::Field *, 10> ins{}, outs{};
    for (size_t k = 0; k < 10; ++k) {
        ins[k] = &reg.fieldByName(QStringLiteral("In%1").arg(k));
        outs[k] = &reg.fieldByName(QStringLiteral("Out%1").arg(k));
    }
    const auto read = [](const std::array<platform::db::Field *, 10> &fields) {
        std::vector<QVariant> times;
        for (platform::db::Field *f : fields)
            times.push_back(f->value());
        return times;
    };
    for (reg.first(); !reg.eof(); reg.next()) {
        std::vector<QVariant> in = read(ins), out = read(outs);
        const bool inChanged = removeRepeatedTimes(in);
        const bool outChanged = removeRepeatedTimes(out);
        if (!inChanged && !outChanged)
            continue;
        reg.edit();
        for (size_t k = 0; k < 10; ++k) {
            ins[k]->setValue(in[k]);
            outs[k]->setValue(out[k]);
        }
        reg.post();
    }
}

void RemoveRegisterDoubles(TFormdata &dm)
{
    platform::db::Table &sheet = dm.Table16;
    platform::db::Table &reg = dm.TableRegister;
    const OpenWhile openSheet(sheet), openRegister(reg);
    const platform::db::ControlsDisabled frozenSheet(sheet), frozenRegister(reg);
    platform::db::Transaction unit = unitOf({&reg});
    for (sheet.first(); !sheet.eof(); sheet.next())
        naming([&] { return employeeText(sheet); }, [&] { removeRepeatedTimesOfRows(reg); });
    unit.commit();
    sheet.first();
}

void AutocreateClockNumbers(platform::db::Table &paySheet, ClockProgress &progress)
{
    const OpenWhile open(paySheet);
    const platform::db::ControlsDisabled frozen(paySheet);
    platform::db::Transaction unit = unitOf({&paySheet});
    platform::db::Field &nommer = paySheet.fieldByName(QStringLiteral("Nommer"));
    platform::db::Field &magneetnr = paySheet.fieldByName(QStringLiteral("Magneetnr"));
    progress.start(paySheet.recordCount());
    for (paySheet.first(); !paySheet.eof(); paySheet.next()) {
        naming([&] { return employeeText(paySheet); },
               [&] {
                   const QString number = QString::number(nommer.asInteger());
                   if (magneetnr.asString() != number) {
                       paySheet.edit();
                       magneetnr.setAsString(number);
                       paySheet.post();
                   }
               });
        progress.step();
    }
    unit.commit();
    paySheet.first();
    progress.reset();
}

} // namespace attendance
