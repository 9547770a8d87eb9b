#include "attendance/logic/Packing.h"

#include "attendance/logic/ClockResets.h"
#include "attendance/logic/PayPeriodCalendar.h"
#include "attendance/logic/PunchStatus.h"
#include "attendance/logic/Punches.h"

#include "data/logic/Unitdata.h"

#include "platform/db/ControlsDisabled.h"
#include "platform/db/Table.h"

#include <QHash>

#include <algorithm>

namespace attendance {

namespace {

using platform::db::Field;
using platform::db::Table;

const QString kIn = QStringLiteral("IN");
const QString kOut = QStringLiteral("OUT");
const std::array<QString, 4> kCounted{QStringLiteral("BO5"), QStringLiteral("BI6"), QStringLiteral("OI7"),
                                      QStringLiteral("OO8")};

QVariant moment(const QDate &date, const QTime &time, SlotKind kind)
{
    if (!time.isValid())
        return {};
    if (kind == SlotKind::TimeOfDay)
        return time;
    return QDateTime(date, time);
}

std::optional<size_t> firstSlot(const RegisterDay &day, bool needEmptyIn, bool needFilledIn,
                                bool needEmptyOut)
{
    for (size_t k = 0; k < 10; ++k) {
        const bool in = slotFilled(day.in[k]), out = slotFilled(day.out[k]);
        if ((needEmptyIn && in) || (needFilledIn && !in) || (needEmptyOut && out))
            continue;
        return k;
    }
    return std::nullopt;
}

// A punch of the table as the run keeps it: its place in the table's order, day, time, status.
struct Punch
{
    qint64 julianDay;
    int msecs;  // -1: no time
    int status; // index into the run's statuses
};

// The punches the table shows dated from..to, grouped by their clock number, each group in the
// table's order; one read of the table.
class PunchGroups
{
public:
    PunchGroups(Table &punches, const QDate &from, const QDate &to)
    {
        if (!from.isValid() || !to.isValid() || from > to)
            return;
        const platform::db::ControlsDisabled quiet(punches);
        if (punches.indexName().compare(QStringLiteral("Tydorder"), Qt::CaseInsensitive) != 0)
            punches.setIndexName(QStringLiteral("Tydorder"));
        Field &datum = punches.fieldByName(QStringLiteral("Datum"));
        Field &tyd = punches.fieldByName(QStringLiteral("Tyd"));
        Field &magneetnr = punches.fieldByName(QStringLiteral("Magneetnr"));
        Field &status = punches.fieldByName(QStringLiteral("Status"));
        qint64 seq = 0;
        for (punches.findNearest({from}); !punches.eof(); punches.next()) {
            const QDate day = datum.asDate();
            if (!day.isValid() || day < from)
                continue;
            if (day > to)
                break;
            const QString number = magneetnr.asString();
            if (number.isEmpty())
                continue; // an empty number belongs to nobody
            const QTime time = tyd.asTime();
            groups_[number].push_back(
                {seq++, Punch{day.toJulianDay(), time.isValid() ? time.msecsSinceStartOfDay() : -1,
                              statusIndex(status.asString())}});
        }
    }

    using Entry = std::pair<qint64, Punch>; // its place in the walk, the punch

    // The punches of one employee's two numbers in the table's order, each once.
    std::vector<std::pair<const QString *, const Punch *>> of(const QString &magneetnr,
                                                              const QString &alfanommer) const
    {
        std::vector<std::pair<const QString *, const Punch *>> out;
        const auto a = groups_.constFind(magneetnr);
        const auto b = alfanommer == magneetnr ? groups_.constEnd() : groups_.constFind(alfanommer);
        const std::vector<Entry> none;
        const std::vector<Entry> &x = a == groups_.constEnd() ? none : *a;
        const std::vector<Entry> &y = b == groups_.constEnd() ? none : *b;
        const QString *xs = a == groups_.constEnd() ? nullptr : &a.key();
        const QString *ys = b == groups_.constEnd() ? nullptr : &b.key();
        out.reserve(x.size() + y.size());
        size_t i = 0, j = 0;
        while (i < x.size() || j < y.size()) {
            if (j == y.size() || (i < x.size() && x[i].first < y[j].first))
                out.emplace_back(xs, &x[i++].second);
            else
                out.emplace_back(ys, &y[j++].second);
        }
        return out;
    }

    const QString &status(int index) const { return statuses_[size_t(index)]; }

private:
    int statusIndex(const QString &status)
    {
        const auto it = statusIndex_.constFind(status);
        if (it != statusIndex_.constEnd())
            return *it;
        statuses_.push_back(status);
        const int index = int(statuses_.size()) - 1;
        statusIndex_.insert(status, index);
        return index;
    }

    QHash<QString, std::vector<Entry>> groups_;
    std::vector<QString> statuses_;
    QHash<QString, int> statusIndex_;
};

// What the packing pass leaves for the later passes of one employee.
struct Packed
{
    std::vector<std::pair<int, double>> dayHours; // a pay-sheet field's index and the row's Ure
    std::array<int, 4> counts{};                  // his punch-detail rows of the four statuses
    bool repeats = false;                         // a row with repeated times
};

// The register's slot fields.
struct SlotFields
{
    explicit SlotFields(Table &reg)
    {
        for (size_t k = 0; k < 10; ++k) {
            in[k] = &reg.fieldByName(QStringLiteral("In%1").arg(k));
            out[k] = &reg.fieldByName(QStringLiteral("Out%1").arg(k));
        }
    }
    std::array<Field *, 10> in{}, out{};
};

bool hasRepeats(const RegisterDay &day)
{
    std::vector<QVariant> in(day.in.begin(), day.in.end()), out(day.out.begin(), day.out.end());
    const bool a = removeRepeatedTimes(in);
    const bool b = removeRepeatedTimes(out);
    return a || b;
}

class Run
{
public:
    Run(TFormdata &dm, Table &reg, Table &punches, const PackingRun &run, PackingProgress &progress)
        : dm_(dm), sheet_(dm.Table16), reg_(reg), run_(run), progress_(progress), slots_(reg),
          groups_(punches, std::max(run.start, run.period.begin), run.period.end),
          detail_(dm.payrollFolder(), dm.Tableklokdetail.tableName())
    {
        detail_.setIndexName(QString());
        detail_.open();
    }

    void dayGridReset()
    {
        const platform::db::ControlsDisabled quiet(sheet_);
        Field &nommer = sheet_.fieldByName(QStringLiteral("Nommer"));
        progress_.start(run_.dayGridRecords);
        for (sheet_.first(); !sheet_.eof(); sheet_.next()) {
            if (!run_.resetDayGrid->contains(nommer.asInteger()))
                continue;
            naming([&] { return employeeText(sheet_); },
                   [&] {
                       emptyDayGrid(sheet_);
                       progress_.step();
                   });
        }
        sheet_.first();
    }

    void packing()
    {
        const platform::db::ControlsDisabled quiet(sheet_), quietReg(reg_), quietDetail(dm_.Tableklokdetail);
        Field &magneetnr = sheet_.fieldByName(QStringLiteral("Magneetnr"));
        Field &alfanommer = sheet_.fieldByName(QStringLiteral("Alfanommer"));
        const int records = sheet_.recordCount();
        progress_.startAt(records + run_.progressHead, run_.progressHead + 1);
        packed_.clear();
        packed_.reserve(size_t(records));
        for (sheet_.first(); !sheet_.eof(); sheet_.next())
            naming([&] { return employeeText(sheet_); },
                   [&] {
                       packed_.push_back(packEmployee(magneetnr.asString(), alfanommer.asString()));
                       progress_.step();
                   });
        sheet_.first();
    }

    void dayHours()
    {
        const platform::db::ControlsDisabled quiet(sheet_);
        std::array<Field *, 4> quantities{};
        for (size_t c = 0; c < 4; ++c)
            quantities[c] = &sheet_.fieldByName(QStringLiteral("Hoev%1").arg(c + 5));
        progress_.startAt(sheet_.recordCount(), 1);
        size_t i = 0;
        for (sheet_.first(); !sheet_.eof() && i < packed_.size(); sheet_.next(), ++i)
            naming([&] { return employeeText(sheet_); },
                   [&] {
                       const Packed &p = packed_[i];
                       sheet_.edit();
                       for (const auto &[field, hours] : p.dayHours)
                           sheet_.field(field).setAsFloat(hours);
                       for (size_t c = 0; c < 4; ++c)
                           if (run_.counts[c])
                               quantities[c]->setAsFloat(double(p.counts[c]));
                       sheet_.post();
                       progress_.step();
                   });
        sheet_.first();
    }

    void cleanUp()
    {
        const platform::db::ControlsDisabled quiet(sheet_), quietReg(reg_);
        progress_.reset();
        size_t i = 0;
        for (sheet_.first(); !sheet_.eof() && i < packed_.size(); sheet_.next(), ++i)
            naming([&] { return employeeText(sheet_); },
                   [&] {
                       if (packed_[i].repeats)
                           removeRepeatedTimesOfRows(reg_);
                       if (run_.stepCleanUp)
                           progress_.step();
                   });
        sheet_.first();
    }

private:
    Packed packEmployee(const QString &magneetnr, const QString &alfanommer)
    {
        Packed p;
        // His days as stored.
        std::vector<RegisterDay> days;
        Field &date = reg_.fieldByName(QStringLiteral("Date"));
        for (reg_.first(); !reg_.eof(); reg_.next()) {
            RegisterDay d;
            d.date = date.asDate();
            for (size_t k = 0; k < 10; ++k) {
                d.in[k] = slots_.in[k]->value();
                d.out[k] = slots_.out[k]->value();
            }
            days.push_back(std::move(d));
        }
        // His punch detail as it stands: the counts, and the punches it already records.
        QSet<QString> recorded;
        platform::db::Dataset &detail = dm_.Tableklokdetail;
        if (!detail.isEmpty()) {
            Field &datum = detail.fieldByName(QStringLiteral("Datum"));
            Field &tyd = detail.fieldByName(QStringLiteral("Tyd"));
            Field &clockno = detail.fieldByName(QStringLiteral("Clockno"));
            Field &status = detail.fieldByName(QStringLiteral("Status"));
            for (detail.first(); !detail.eof(); detail.next()) {
                count(p, status.asString());
                recorded.insert(
                    detailKey(datum.asDate(), tyd.asTime(), clockno.asString(), status.asString()));
            }
        }
        const int nommer = sheet_.fieldByName(QStringLiteral("Nommer")).asInteger();
        for (const auto &[number, punch] : groups_.of(magneetnr, alfanommer)) {
            const QDate day = QDate::fromJulianDay(punch->julianDay);
            const QTime time = punch->msecs < 0 ? QTime() : QTime::fromMSecsSinceStartOfDay(punch->msecs);
            const QString &status = groups_.status(punch->status);
            if (!placePunch(days, day, time, status, run_.slotKind))
                continue;
            if (!recorded.isEmpty() && recorded.contains(detailKey(day, time, *number, status)))
                continue;
            detail_.append();
            detailNo().setAsInteger(nommer);
            detailDatum().setAsDate(day);
            if (time.isValid())
                detailTyd().setAsTime(time);
            detailStatus().setAsString(status);
            detailClockno().setAsString(*number);
            detail_.post();
            count(p, status);
        }
        // The rows changed written; the day hours taken from the stored rows.
        Field &dagno = reg_.fieldByName(QStringLiteral("Dagno"));
        Field &ure = reg_.fieldByName(QStringLiteral("Ure"));
        size_t i = 0;
        for (reg_.first(); !reg_.eof() && i < days.size(); reg_.next(), ++i) {
            const RegisterDay &d = days[i];
            if (d.changed) {
                reg_.edit();
                for (size_t k = 0; k < 10; ++k) {
                    slots_.in[k]->setValue(d.in[k]);
                    slots_.out[k]->setValue(d.out[k]);
                }
                reg_.post();
            }
            const QString field = dayField(dagno.asString(), run_.week6);
            if (!field.isEmpty())
                p.dayHours.emplace_back(sheetField(field), ure.asFloat());
            p.repeats = p.repeats || (run_.cleanUp && hasRepeats(d));
        }
        return p;
    }

    static QString detailKey(const QDate &day, const QTime &time, const QString &clockno,
                             const QString &status)
    {
        return QString::number(day.toJulianDay()) + QLatin1Char('|') +
               QString::number(time.isValid() ? time.msecsSinceStartOfDay() : -1) + QLatin1Char('|') +
               clockno + QLatin1Char('|') + status;
    }

    static void count(Packed &p, const QString &status)
    {
        for (size_t c = 0; c < 4; ++c)
            if (status == kCounted[c])
                ++p.counts[c];
    }

    int sheetField(const QString &name)
    {
        const auto it = fieldIndex_.constFind(name);
        if (it != fieldIndex_.constEnd())
            return *it;
        const int index = sheet_.fieldIndex(name);
        fieldIndex_.insert(name, index);
        return index;
    }

    Field &detailNo() { return detailField(0, "No"); }
    Field &detailDatum() { return detailField(1, "Datum"); }
    Field &detailTyd() { return detailField(2, "Tyd"); }
    Field &detailStatus() { return detailField(3, "Status"); }
    Field &detailClockno() { return detailField(4, "Clockno"); }
    Field &detailField(size_t i, const char *name)
    {
        if (!detailFields_[i])
            detailFields_[i] = &detail_.fieldByName(QString::fromLatin1(name));
        return *detailFields_[i];
    }

    TFormdata &dm_;
    Table &sheet_;
    Table &reg_;
    const PackingRun &run_;
    PackingProgress &progress_;
    SlotFields slots_;
    const PunchGroups groups_;
    Table detail_; // the punch detail's new rows, appended in the table's own order
    std::array<Field *, 5> detailFields_{};
    QHash<QString, int> fieldIndex_;
    std::vector<Packed> packed_;
};

} // namespace

bool slotFilled(const QVariant &slot)
{
    return slot.isValid() && !slot.isNull();
}

bool placePunch(std::vector<RegisterDay> &days, const QDate &date, const QTime &time, const QString &status,
                SlotKind kind)
{
    const auto found =
        std::find_if(days.begin(), days.end(), [&](const RegisterDay &d) { return d.date == date; });
    if (found == days.end())
        return false;
    RegisterDay &day = *found;
    const QVariant at = moment(date, time, kind);
    // A punch packed before (its time in a slot of its kind) is not placed again.
    const auto holds = [&at](const std::array<QVariant, 10> &times) {
        return slotFilled(at) && std::find(times.begin(), times.end(), at) != times.end();
    };
    if (status == kIn && holds(day.in))
        return true;
    if (status == kOut && (holds(day.out) || (kind == SlotKind::DateAndTime && found != days.begin() &&
                                              holds((found - 1)->out))))
        return true;
    if (status == kOut && !slotFilled(day.in[0]) && found != days.begin()) {
        RegisterDay &before = *(found - 1);
        if (const std::optional<size_t> open = firstSlot(before, false, true, true)) {
            if (kind == SlotKind::DateAndTime) {
                before.out[*open] = at;
                before.changed = true;
                return true;
            }
            before.out[*open] = kOvernightClose;
            before.changed = true;
            day.in[0] = kMidnightOpen;
            day.changed = true;
        }
    }
    if (status == kIn) {
        if (const std::optional<size_t> free = firstSlot(day, true, false, true)) {
            day.in[*free] = at;
            day.changed = true;
        }
    } else if (status == kOut) {
        if (const std::optional<size_t> free = firstSlot(day, false, false, true)) {
            day.out[*free] = at;
            day.changed = true;
        }
    }
    return true;
}

void PackPunches(TFormdata &dm, Table &reg, Table &punches, const PackingRun &run, PackingProgress &progress)
{
    const OpenWhile openSheet(dm.Table16), openReg(reg), openDetail(dm.Tableklokdetail), openPunches(punches);
    const Unfiltered allRows(reg), allDetail(dm.Tableklokdetail);
    platform::db::Transaction unit = unitOf({&dm.Table16, &reg, &dm.Tableklokdetail});
    Run work(dm, reg, punches, run, progress);
    if (run.resetDayGrid)
        work.dayGridReset();
    if (run.resetRegisters)
        run.resetRegisters();
    work.packing();
    work.dayHours();
    if (run.cleanUp)
        work.cleanUp();
    unit.commit();
}

QSet<int> shownEmployees(Table &paySheet)
{
    const OpenWhile open(paySheet);
    const platform::db::ControlsDisabled quiet(paySheet);
    QSet<int> numbers;
    Field &nommer = paySheet.fieldByName(QStringLiteral("Nommer"));
    for (paySheet.first(); !paySheet.eof(); paySheet.next())
        numbers.insert(nommer.asInteger());
    paySheet.first();
    return numbers;
}

int TrimClockData(Table &punches, const data::PeriodDates &period, ClockProgress &progress)
{
    const OpenWhile open(punches);
    const platform::db::ControlsDisabled frozen(punches);
    platform::db::Transaction unit = unitOf({&punches});
    Field &datum = punches.fieldByName(QStringLiteral("Datum"));
    progress.start(punches.recordCount());
    int deleted = 0;
    punches.first();
    while (!punches.eof()) {
        const QDate day = datum.asDate();
        const bool outside = day.isValid() && (day < period.begin || day > period.end);
        if (outside) {
            naming([&] { return punchText(punches); }, [&] { punches.deleteRecord(); });
            ++deleted;
        } else {
            punches.next();
        }
        progress.step();
    }
    unit.commit();
    punches.first();
    progress.reset();
    return deleted;
}

void ClearAttendance(TFormdata &dm, const QDate &from, const QDate &to)
{
    Table &sheet = dm.Table16;
    Table &reg = dm.TableRegister;
    const OpenWhile openSheet(sheet), openReg(reg);
    const Unfiltered allRows(reg);
    const platform::db::ControlsDisabled quiet(sheet), quietReg(reg);
    platform::db::Transaction unit = unitOf({&reg});
    const SlotFields slotFields(reg);
    Field &date = reg.fieldByName(QStringLiteral("Date"));
    for (sheet.first(); !sheet.eof(); sheet.next())
        naming([&] { return employeeText(sheet); },
               [&] {
                   for (reg.first(); !reg.eof(); reg.next()) {
                       const QDate day = date.asDate();
                       if (!day.isValid() || day < from || day > to)
                           continue;
                       reg.edit();
                       for (size_t k = 0; k < 10; ++k) {
                           slotFields.in[k]->clear();
                           slotFields.out[k]->clear();
                       }
                       reg.post();
                   }
               });
    unit.commit();
    sheet.first();
}

} // namespace attendance
