#include "attendance/logic/ClockReports.h"

#include "attendance/logic/ClockText.h"
#include "attendance/logic/ClockWork.h"

#include "data/logic/RegisterFields.h"
#include "data/logic/ShellState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/IoError.h"
#include "platform/core/Paths.h"
#include "platform/core/RegionalSettings.h"
#include "platform/db/ControlsDisabled.h"
#include "platform/db/MemDataset.h"
#include "platform/db/Table.h"
#include "platform/report/Render.h"
#include "platform/sheet/CsvWriter.h"

#include <QDir>
#include <QHash>

namespace attendance {

namespace {

using namespace platform::report;
using platform::db::Dataset;
using platform::db::Table;

const std::array<QString, 7> kDayNames{QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
                                       QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat"),
                                       QStringLiteral("Sun")};

QString name(const char *s)
{
    return QString::fromLatin1(s);
}

} // namespace

WeekColumns weekColumns(int firstDayIndex, int week)
{
    WeekColumns c;
    for (int k = 0; k < 7; ++k) {
        const int day = (firstDayIndex + k) % 7;
        int w = week + (firstDayIndex + k) / 7;
        // Week 6 is stored in the week-1 fields.
        if (w > 5)
            w -= 5;
        c.fields[std::size_t(k)] = data::registerDayField(w, day);
        c.headings[std::size_t(k)] = kDayNames[std::size_t(day)];
    }
    return c;
}

std::optional<int> calendarDayIndex(Table &calendar, const QDate &day)
{
    static const QStringList codes{name("M"), name("T"), name("W"), name("Th"),
                                   name("F"), name("S"), name("Su")};
    const OpenWhile open(calendar);
    const platform::db::ControlsDisabled quiet(calendar);
    for (calendar.first(); !calendar.eof(); calendar.next()) {
        if (calendar.fieldByName(name("Date")).asDate() != day)
            continue;
        const QString code = calendar.fieldByName(name("Day")).asString().trimmed();
        const int at = codes.indexOf(code.mid(1), 0);
        calendar.first();
        return at < 0 ? 0 : at;
    }
    calendar.first();
    return std::nullopt;
}

WeeklyHeading fillWeeklyList(TFormdata &dm, int week, const QDate &periodBegin, const QString &workgroup)
{
    WeeklyHeading h;
    h.workgroup = workgroup.isEmpty() ? name("All workgroups") : workgroup;
    int index = 0;
    if (const std::optional<int> found = calendarDayIndex(dm.TableBSUre, periodBegin)) {
        index = *found;
        const QDate first = periodBegin.addDays(7 * (week - 1));
        h.firstDate = platform::core::formatShortDate(first);
        h.lastDate = platform::core::formatShortDate(first.addDays(6));
    }
    const WeekColumns columns = weekColumns(index, week);
    h.headings = columns.headings;

    Table &sheet = dm.Table16, &list = dm.Table27;
    const OpenWhile openSheet(sheet), openList(list);
    const platform::db::ControlsDisabled quietSheet(sheet), quietList(list);
    platform::db::Transaction unit = unitOf({&list});
    list.first();
    while (!list.isEmpty())
        list.deleteRecord();
    static const std::array<QString, 7> targets{name("Ma"), name("Di"), name("Wo"), name("Do"),
                                                name("Vr"), name("Sa"), name("So")};
    for (sheet.first(); !sheet.eof(); sheet.next()) {
        naming(
            [&] { return employeeText(sheet); },
            [&] {
                list.append();
                list.fieldByName(name("No")).setValue(sheet.fieldByName(name("Nommer")).asInteger());
                list.fieldByName(name("Naam")).setAsString(sheet.fieldByName(name("Naam")).asString());
                list.fieldByName(name("Magneetnr"))
                    .setAsString(sheet.fieldByName(name("Magneetnr")).asString());
                for (std::size_t k = 0; k < 7; ++k)
                    list.fieldByName(targets[k]).setAsFloat(sheet.fieldByName(columns.fields[k]).asFloat());
                list.fieldByName(name("NUre")).setAsFloat(sheet.fieldByName(name("Hoev1")).asFloat());
                list.fieldByName(name("Otr1")).setAsFloat(sheet.fieldByName(name("Hoev2")).asFloat());
                list.fieldByName(name("Otr2")).setAsFloat(sheet.fieldByName(name("Hoev3")).asFloat());
                list.post();
            });
    }
    unit.commit();
    sheet.first();
    list.first();
    return h;
}

void defineWeeklyHeading(Dataset &heading)
{
    auto &mem = static_cast<platform::db::MemDataset &>(heading);
    mem.addField(name("Label7"), platform::db::FieldType::Alpha, 30);
    for (int i = 11; i <= 17; ++i)
        mem.addField(QStringLiteral("Label%1").arg(i), platform::db::FieldType::Alpha, 30);
    mem.addField(name("Label4"), platform::db::FieldType::Alpha, 30);
    mem.addField(name("Label5"), platform::db::FieldType::Alpha, 30);
}

void putWeeklyHeading(Dataset &heading, const WeeklyHeading &values)
{
    heading.append();
    heading.fieldByName(name("Label7")).setAsString(values.workgroup);
    for (int i = 0; i < 7; ++i)
        heading.fieldByName(QStringLiteral("Label%1").arg(11 + i))
            .setAsString(values.headings[std::size_t(i)]);
    heading.fieldByName(name("Label4")).setAsString(values.firstDate);
    heading.fieldByName(name("Label5")).setAsString(values.lastDate);
    heading.post();
}

namespace {

const Font kText = Font{}.withSize(9);
const Font kBold = kText.withBold();
const Font kTitle = Font{}.withSize(14).withBold();

TextObject &text(Band &band, double x, double y, double w, double h, const QString &content,
                 const Font &font = kText, HAlign align = HAlign::Left)
{
    TextObject &t = band.addText(QRectF(x, y, w, h), content, font, align);
    t.clip = true;
    return t;
}

TextObject &number(Band &band, double x, double y, double w, double h, const QString &content, int decimals)
{
    TextObject &t = text(band, x, y, w, h, content, kText, HAlign::Right);
    t.format = ValueFormat::number(decimals);
    return t;
}

} // namespace

Report FR_KlokReport()
{
    Report r;
    r.title = name("REPORT : WORKING HOURS CLOCKED");
    r.page = PageSetup::a4(QPageLayout::Landscape);
    const double w = r.page.contentRect().width();

    Band &t = r.reportTitle;
    t.height = 26;
    text(t, 0, 0, w, 8, name("REPORT : WORKING HOURS CLOCKED"), kTitle);
    text(t, 0, 9, w, 5, name("[Firma.FirmaNaam]"), kBold);
    text(t, 0, 15, w, 5, name("Period : from [KlokReport.Label4] to [KlokReport.Label5]"));
    text(t, 0, 20, w, 5, name("Workgroup : [KlokReport.Label7]"));

    // No, Name, Clockno, seven days, NHrs, Ot1, Ot2.
    const double widths[] = {14, 70, 25, 17, 17, 17, 17, 17, 17, 17, 20, 20, 20};
    Band &head = r.pageHeader;
    head.height = 7;
    DataBand &rows = r.addData(name("Name"), 5);
    double x = 0;
    const QString heads[] = {name("No"), name("Name"), name("Clockno")};
    const QString values[] = {name("[No]"), name("[Naam]"), name("[Magneetnr]")};
    for (int i = 0; i < 3; ++i) {
        text(head, x, 1, widths[i], 5, heads[i], kBold);
        text(rows.band, x, 0, widths[i], 5, values[i]);
        x += widths[i];
    }
    static const char *days[] = {"Ma", "Di", "Wo", "Do", "Vr", "Sa", "So"};
    for (int d = 0; d < 7; ++d) {
        text(head, x, 1, widths[3 + d], 5, QStringLiteral("[KlokReport.Label%1]").arg(11 + d), kBold,
             HAlign::Right);
        number(rows.band, x, 0, widths[3 + d], 5, QStringLiteral("[%1]").arg(name(days[d])), 1);
        x += widths[3 + d];
    }
    const QString totalHeads[] = {name("NHrs"), name("Ot1"), name("Ot2")};
    const QString totals[] = {name("[NUre]"), name("[Otr1]"), name("[Otr2]")};
    for (int i = 0; i < 3; ++i) {
        text(head, x, 1, widths[10 + i], 5, totalHeads[i], kBold, HAlign::Right);
        number(rows.band, x, 0, widths[10 + i], 5, totals[i], 2);
        x += widths[10 + i];
    }
    head.addLine(QPointF(0, 6.5), QPointF(x, 6.5));
    return r;
}

std::vector<ClockEmployee> clockTimesRows(TFormdata &dm)
{
    Table &sheet = dm.Table16, &reg = dm.TableRegister;
    const OpenWhile openSheet(sheet), openReg(reg);
    const platform::db::ControlsDisabled quietSheet(sheet), quietReg(reg);
    const int at = sheet.recNo();
    std::vector<ClockEmployee> rows;
    std::array<int, 9> in{}, out{};
    bool indexed = false;
    for (sheet.first(); !sheet.eof(); sheet.next()) {
        ClockEmployee e;
        e.nommer = sheet.fieldByName(name("Nommer")).asInteger();
        e.naam = sheet.fieldByName(name("Naam")).asString();
        if (!indexed) {
            for (int k = 0; k < 9; ++k) {
                in[std::size_t(k)] = reg.fieldIndex(QStringLiteral("In%1").arg(k));
                out[std::size_t(k)] = reg.fieldIndex(QStringLiteral("Out%1").arg(k));
            }
            indexed = true;
        }
        for (reg.first(); !reg.eof(); reg.next()) {
            ClockLine l;
            l.date = reg.fieldByName(name("Date")).asDate();
            l.normal = reg.fieldByName(name("WHrs")).asFloat();
            l.overtime = reg.fieldByName(name("OT1")).asFloat();
            l.doubleTime = reg.fieldByName(name("OT2")).asFloat();
            l.holiday = reg.fieldByName(name("HHrs")).asFloat();
            for (std::size_t k = 0; k < 9; ++k) {
                l.in[k] = reg.field(in[k]).asTime();
                l.out[k] = reg.field(out[k]).asTime();
            }
            e.lines.push_back(l);
        }
        rows.push_back(std::move(e));
    }
    sheet.first();
    if (at > 1)
        sheet.moveBy(at - 1);
    return rows;
}

class ClockTimesSources::Employees final : public RowSource
{
public:
    explicit Employees(const std::vector<ClockEmployee> &rows) : rows_(rows) {}
    QStringList fieldNames() const override { return {name("Nommer"), name("Naam")}; }
    void first() override { pos_ = 0; }
    void next() override { ++pos_; }
    bool eof() const override { return pos_ >= rows_.size(); }
    QVariant value(int index) const override
    {
        const ClockEmployee &e = rows_[pos_];
        return index == 0 ? QVariant(e.nommer) : QVariant(e.naam);
    }
    const ClockEmployee *current() const { return eof() ? nullptr : &rows_[pos_]; }

private:
    const std::vector<ClockEmployee> &rows_;
    std::size_t pos_ = 0;
};

class ClockTimesSources::Lines final : public RowSource
{
public:
    explicit Lines(const Employees &employees) : employees_(employees) {}
    QStringList fieldNames() const override
    {
        QStringList f{name("Date"), name("WHrs"), name("OT1"), name("OT2"), name("HHrs")};
        for (int k = 0; k < 9; ++k)
            f << QStringLiteral("In%1").arg(k) << QStringLiteral("Out%1").arg(k);
        return f;
    }
    void first() override
    {
        lines_ = employees_.current() ? &employees_.current()->lines : nullptr;
        pos_ = 0;
    }
    void next() override { ++pos_; }
    bool eof() const override { return !lines_ || pos_ >= lines_->size(); }
    QVariant value(int index) const override
    {
        const ClockLine &l = (*lines_)[pos_];
        switch (index) {
        case 0:
            return l.date;
        case 1:
            return l.normal;
        case 2:
            return l.overtime;
        case 3:
            return l.doubleTime;
        case 4:
            return l.holiday;
        default: {
            const std::size_t k = std::size_t(index - 5) / 2;
            const QTime &t = (index - 5) % 2 == 0 ? l.in[k] : l.out[k];
            return t.isValid() ? QVariant(t) : QVariant();
        }
        }
    }

private:
    const Employees &employees_;
    const std::vector<ClockLine> *lines_ = nullptr;
    std::size_t pos_ = 0;
};

ClockTimesSources::ClockTimesSources(const std::vector<ClockEmployee> &rows)
    : employees_(std::make_unique<Employees>(rows)), lines_(std::make_unique<Lines>(*employees_))
{
    sources_.add(name("Employee"), *employees_).add(name("Line"), *lines_);
}

ClockTimesSources::~ClockTimesSources() = default;

namespace {

Report clockTimes(const PageSetup &page, int pairs)
{
    Report r;
    r.title = name("REPORT -  CLOCK TIMES :");
    r.page = page;
    const double w = r.page.contentRect().width();

    Band &t = r.reportTitle;
    t.height = 10;
    text(t, 0, 0, w, 8, name("REPORT -  CLOCK TIMES :"), kTitle);

    Band &head = r.pageHeader;
    head.height = 6;
    text(head, 0, 0, 60, 5, name("Page : [Page#]"));
    text(head, w - 90, 0, 90, 5, name("Printed : [Date], [Time]"), kText, HAlign::Right);

    DataBand &employees = r.addData(name("Employee"), 13);
    Band &e = employees.band;
    text(e, 0, 1, 20, 5, name("[Nommer]"), kBold);
    text(e, 20, 1, 120, 5, name("[Naam]"), kBold);
    const double dateWidth = 24, hoursWidth = 20;
    const double timeWidth = std::min(18.0, (w - dateWidth - 4 * hoursWidth) / (2 * pairs));
    double x = 0;
    text(e, x, 7, dateWidth, 5, name("Date"), kBold);
    x += dateWidth;
    for (const char *h : {"Normal", "Overtime", "Double", "Holiday"}) {
        text(e, x, 7, hoursWidth, 5, name(h), kBold, HAlign::Right);
        x += hoursWidth;
    }
    for (int k = 0; k < pairs; ++k) {
        text(e, x, 7, timeWidth, 5, name("IN"), kBold, HAlign::Center);
        text(e, x + timeWidth, 7, timeWidth, 5, name("OUT"), kBold, HAlign::Center);
        x += 2 * timeWidth;
    }
    e.addLine(QPointF(0, 12.5), QPointF(x, 12.5));

    DataBand &lines = employees.addDetail(name("Line"), 5);
    Band &l = lines.band;
    x = 0;
    text(l, x, 0, dateWidth, 5, name("[Date]")).format = ValueFormat::date();
    x += dateWidth;
    for (const char *f : {"[WHrs]", "[OT1]", "[OT2]", "[HHrs]"}) {
        number(l, x, 0, hoursWidth, 5, name(f), 2);
        x += hoursWidth;
    }
    for (int k = 0; k < pairs; ++k) {
        for (const char *f : {"[In%1]", "[Out%1]"}) {
            TextObject &time = text(l, x, 0, timeWidth, 5, name(f).arg(k), kText, HAlign::Center);
            time.format = ValueFormat::time(name("HH:mm"));
            x += timeWidth;
        }
    }
    return r;
}

} // namespace

Report FR_KlokReport2()
{
    return clockTimes(PageSetup::a4(QPageLayout::Landscape), 4);
}

Report FR_PDFKlokDetail()
{
    PageSetup page = PageSetup::custom(QSizeF(297, 450), QMarginsF(10, 10, 10, 10));
    page.orientation = QPageLayout::Landscape;
    return clockTimes(page, 9);
}

QString clockDetailFileName(const QDate &first, const QDate &last, const QString &suffix)
{
    return name("Clk_") + StripSymbols(platform::core::formatShortDate(first)) + name("_") +
           StripSymbols(platform::core::formatShortDate(last)) + suffix;
}

QString clockDetailFolder()
{
    return QDir(platform::core::programFolder()).filePath(data::shellState.Stelsel + name("/PDFKlokDetail"));
}

QString clockDetailPdf(TFormdata &dm, const QString &suffix)
{
    Dataset &firma = dm.Tablemagt;
    const OpenWhile openFirma(firma);
    firma.first();
    const QString folder = clockDetailFolder();
    if (!QDir().mkpath(folder))
        throw platform::core::IoError(name("The folder cannot be made."), folder);
    const QString path =
        QDir(folder).filePath(clockDetailFileName(firma.fieldByName(name("BPerDatum")).asDate(),
                                                  firma.fieldByName(name("EPerDatum")).asDate(), suffix));
    const std::vector<ClockEmployee> rows = clockTimesRows(dm);
    const ClockTimesSources sources(rows);
    QString error;
    if (!exportPdf(FR_PDFKlokDetail(), sources.sources(), path, &error))
        throw platform::core::IoError(error.isEmpty() ? name("The PDF file cannot be written.") : error,
                                      path);
    return path;
}

void writeClockHistory(const QString &path, Dataset &punches)
{
    const platform::db::ControlsDisabled quiet(punches);
    platform::sheet::CsvWriter csv(path);
    csv.writeRawLine(name("Clock Data History"));
    csv.writeRawLine(name("Date,Time,ClockNr,Name,Status"));
    const int datum = punches.fieldIndex(name("Datum")), tyd = punches.fieldIndex(name("Tyd")),
              nr = punches.fieldIndex(name("Magneetnr")), naam = punches.fieldIndex(name("Naam")),
              status = punches.fieldIndex(name("Status"));
    // A month of punches repeats few dates and times: each is formatted once.
    QHash<QDate, QString> dates;
    QHash<int, QString> times;
    for (punches.first(); !punches.eof(); punches.next()) {
        const QDate d = punches.field(datum).asDate();
        const QTime t = punches.field(tyd).asTime();
        auto date = dates.find(d);
        if (date == dates.end())
            date = dates.insert(d, d.isValid() ? platform::core::formatShortDate(d) : QString());
        const int ms = t.isValid() ? t.msecsSinceStartOfDay() : -1;
        auto time = times.find(ms);
        if (time == times.end())
            time = times.insert(ms, t.isValid() ? platform::core::formatLongTime(t) : QString());
        csv.writeRecord({*date, *time, punches.field(nr).asString(), punches.field(naam).asString(),
                         punches.field(status).asString()});
    }
    csv.commit();
    punches.first();
}

} // namespace attendance
