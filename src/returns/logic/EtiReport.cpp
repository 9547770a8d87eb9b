#include "returns/logic/EtiReport.h"

#include "returns/logic/EtiSchedules.h"

#include "data/logic/Unitdata.h"

#include "platform/core/NumberFormat.h"
#include "platform/db/Filter.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/sheet/CsvWriter.h"

#include <cmath>

namespace returns {

namespace {

using platform::core::Currency;
using platform::db::Field;
using platform::db::Table;
using platform::report::Band;
using platform::report::Font;
using platform::report::HAlign;
using platform::report::ValueFormat;

constexpr int kNameWidth = 40;
constexpr double kFullMonthHours = 160;

const QStringList kLineFields{
    QStringLiteral("No"),        QStringLiteral("Name"),      QStringLiteral("IDNumber"),
    QStringLiteral("StartDate"), QStringLiteral("BirthDate"), QStringLiteral("Month"),
    QStringLiteral("Gross"),     QStringLiteral("ETI"),       QStringLiteral("HrsWorked"),
    QStringLiteral("FullHours"), QStringLiteral("Taxnumber")};

QDate dateOf(const Field &field)
{
    return field.isNull() ? QDate() : field.asDate();
}

double numberOf(const Field &field)
{
    return field.isNull() ? 0 : field.asFloat();
}

Currency unitsOf(const Field &field)
{
    return Currency::fromUnits(field.isNull() ? 0 : std::llround(field.asFloat()));
}

QVariant dateValue(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}

QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    return digits;
}

// The wage test in force at the month's end; before the first schedule, or without a date, the
// first schedule's.
Currency wageTestOf(int month, const QDate &perEndDate)
{
    if (const EtiSchedule *schedule = etiScheduleOn(etiMonthEnd(month, perEndDate)))
        return schedule->wageTest;
    return etiSchedules().front().wageTest;
}

bool underWageTest(Currency gross, double hours, Currency wageTest)
{
    if (hours == 0)
        return true;
    return gross.toDouble() / hours * kFullMonthHours < wageTest.toDouble();
}

} // namespace

EtiReportList etiReportList(const QString &payrollFolder, int month)
{
    platform::db::Query q;
    q.setDatabaseName(payrollFolder);
    // Money summed in ten-thousandths, whole numbers; StartDate and PerEndDate of the row with the
    // highest Nr, the employee's last of the month.
    q.setSql(QStringLiteral(
        "SELECT a.Nommer AS No, a.\"Van & voorletters\" AS Name, a.\"ID nommer\" AS IDNumber, "
        "a.Geboortedatum AS BirthDate, a.\"Belasting nr\" AS Taxnumber, "
        "SUM(COALESCE(r.Hrs, 0)) AS Hours, SUM(COALESCE(r.FullHrs, 0)) AS FullHours, "
        "SUM(CAST(ROUND(COALESCE(r.Gross, 0) * 10000) AS INTEGER)) AS Gross, "
        "SUM(CAST(ROUND(COALESCE(r.ETI, 0) * 10000) AS INTEGER)) AS Eti, "
        "MAX(r.Nr) AS LastNr, r.StartDate AS StartDate, r.PerEndDate AS PerEndDate "
        "FROM AANSTEL a JOIN \"ETIReport.DB\" r ON r.No = a.Nommer "
        "WHERE r.Month = :month GROUP BY a.Nommer "
        "HAVING SUM(CAST(ROUND(COALESCE(r.ETI, 0) * 10000) AS INTEGER)) > 0 ORDER BY a.Nommer"));
    q.setParam(QStringLiteral("month"), month);
    q.setUnorderedTables(true);
    q.open();
    const Field &no = q.fieldByName(QStringLiteral("No"));
    const Field &name = q.fieldByName(QStringLiteral("Name"));
    const Field &id = q.fieldByName(QStringLiteral("IDNumber"));
    const Field &birth = q.fieldByName(QStringLiteral("BirthDate"));
    const Field &tax = q.fieldByName(QStringLiteral("Taxnumber"));
    const Field &hours = q.fieldByName(QStringLiteral("Hours"));
    const Field &fullHours = q.fieldByName(QStringLiteral("FullHours"));
    const Field &gross = q.fieldByName(QStringLiteral("Gross"));
    const Field &eti = q.fieldByName(QStringLiteral("Eti"));
    const Field &start = q.fieldByName(QStringLiteral("StartDate"));
    const Field &perEnd = q.fieldByName(QStringLiteral("PerEndDate"));
    EtiReportList list;
    for (q.first(); !q.eof(); q.next()) {
        EtiReportLine line;
        line.number = no.asInteger();
        const QString fullName = name.asString();
        line.name = fullName.left(kNameWidth);
        line.idNumber = id.asString();
        line.startDate = dateOf(start);
        line.birthDate = dateOf(birth);
        line.month = month;
        line.gross = unitsOf(gross);
        line.eti = unitsOf(eti);
        line.hours = numberOf(hours);
        line.fullHours = numberOf(fullHours);
        line.taxNumber = digitsOf(tax.asString());
        const Currency wageTest = wageTestOf(month, dateOf(perEnd));
        if (underWageTest(line.gross, line.hours, wageTest))
            list.underWageTest << fullName + QStringLiteral(" gross is less than R") +
                                      platform::core::formatGeneral(wageTest.toDouble());
        list.lines.push_back(std::move(line));
    }
    return list;
}

EtiReportList generateEtiReport(TFormdata &dm, int month)
{
    const QString folder = dm.payrollFolder();
    EtiReportList list = etiReportList(folder, month);
    std::vector<std::vector<QVariant>> records;
    records.reserve(list.lines.size());
    for (const EtiReportLine &l : list.lines)
        records.push_back({l.number, l.name, l.idNumber, dateValue(l.startDate), dateValue(l.birthDate),
                           l.month, l.gross.toDouble(), l.eti.toDouble(), l.hours, l.fullHours,
                           l.taxNumber.isEmpty() ? QVariant() : QVariant(l.taxNumber)});
    {
        const QString table = dm.Table_etirep1.tableName();
        platform::db::Transaction unit(folder, {table});
        Table report(folder, table);
        report.open();
        report.deleteWhere(platform::db::Filter());
        report.appendRecords(kLineFields, records);
        report.close();
        unit.commit();
    }
    if (dm.Table_etirep1.active())
        dm.Table_etirep1.refresh();
    return list;
}

std::vector<EtiReportLine> readEtiReportLines(const QString &payrollFolder)
{
    Table t(payrollFolder, QStringLiteral("ETIReport1.DB"));
    t.setIndexName(QStringLiteral("numeries"));
    t.open();
    std::vector<EtiReportLine> lines;
    const auto f = [&t](const char *name) -> const Field & {
        return t.fieldByName(QString::fromLatin1(name));
    };
    for (t.first(); !t.eof(); t.next()) {
        EtiReportLine l;
        l.number = f("No").isNull() ? 0 : f("No").asInteger();
        l.name = f("Name").asString();
        l.idNumber = f("IDNumber").asString();
        l.startDate = dateOf(f("StartDate"));
        l.birthDate = dateOf(f("BirthDate"));
        l.month = f("Month").isNull() ? 0 : f("Month").asInteger();
        l.gross = f("Gross").isNull() ? Currency() : Currency(f("Gross").asFloat());
        l.eti = f("ETI").isNull() ? Currency() : Currency(f("ETI").asFloat());
        l.hours = numberOf(f("HrsWorked"));
        l.fullHours = numberOf(f("FullHours"));
        l.taxNumber = f("Taxnumber").asString();
        lines.push_back(std::move(l));
    }
    return lines;
}

QString etiMonthName(int month)
{
    static const char *const names[] = {"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                                        "MAY",       "JUNE",     "JULY",     "AUGUST",
                                        "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};
    if (month < 1 || month > 12)
        return QStringLiteral("not select");
    return QString::fromLatin1(names[month - 1]);
}

QString etiReportPeriod(const QString &payrollFolder, int month)
{
    const QString name = etiMonthName(month);
    int lastPeriod = 0;
    {
        Table months(payrollFolder, QStringLiteral("ETImaand.DB"));
        months.open();
        if (!months.locate({QStringLiteral("Nommer")}, {month}))
            return name;
        const Field &ePer = months.fieldByName(QStringLiteral("EPer"));
        lastPeriod = ePer.isNull() ? 0 : ePer.asInteger();
    }
    Table periods(payrollFolder, QStringLiteral("PERIODES.DB"));
    periods.open();
    if (!periods.locate({QStringLiteral("Periodenr")}, {lastPeriod}))
        return name;
    const QDate end = dateOf(periods.fieldByName(QStringLiteral("Einddatum")));
    if (!end.isValid())
        return name;
    return name + QLatin1Char(' ') + QString::number(end.year());
}

platform::report::Report etiReport()
{
    platform::report::Report r;
    r.title = QStringLiteral("FR_ETIRep");
    r.page = platform::report::PageSetup::a4(QPageLayout::Landscape, 10);
    const double width = r.page.contentRect().width();
    // 21, 16 and 13 pixels at 96 dpi.
    const Font title = Font().withSize(15.75);
    const Font heading = Font().withSize(12);
    const Font normal = Font().withSize(9.75);

    r.reportTitle.height = 8;
    r.reportTitle.addText(QRectF(0, 0, width, 8),
                          QStringLiteral("ETI REPORT - BASED ON MONTHLY CACULATIONS   Period : [%1.Label14]")
                              .arg(QString::fromLatin1(kEtiReportTitleSource)),
                          title, HAlign::Center);

    struct Column
    {
        const char *heading, *field;
        double left, width;
        HAlign headingAlign, valueAlign;
        ValueFormat format;
    };
    const Column columns[] = {
        {"Number", "No", 0, 18, HAlign::Center, HAlign::Left, ValueFormat::general()},
        {"   Name", "Name", 18, 57, HAlign::Left, HAlign::Left, ValueFormat::general()},
        {"ID Number", "IDNumber", 75, 27, HAlign::Center, HAlign::Center, ValueFormat::general()},
        {"Date in Service", "StartDate", 102, 32, HAlign::Center, HAlign::Center, ValueFormat::date()},
        {"DOB", "BirthDate", 134, 21, HAlign::Center, HAlign::Center, ValueFormat::date()},
        {"Gross", "Gross", 155, 21, HAlign::Center, HAlign::Right, ValueFormat::number(2)},
        {"ETI", "ETI", 176, 21, HAlign::Center, HAlign::Right, ValueFormat::number(2)},
        {"HrsWorked", "HrsWorked", 197, 27, HAlign::Center, HAlign::Center, ValueFormat::general()},
        {"Dismissed", "FullHours", 224, 27, HAlign::Center, HAlign::Center, ValueFormat::general()},
        {"Tax Number", "Taxnumber", 251, 26, HAlign::Center, HAlign::Center, ValueFormat::general()},
    };
    r.pageHeader.height = 5;
    platform::report::DataBand &lines = r.addData(QString::fromLatin1(kEtiReportSource), 6);
    for (const Column &c : columns) {
        const QString headingText = QString::fromLatin1(c.heading);
        r.pageHeader.addText(
            QRectF(c.left, 0, c.width, 5),
            [headingText](const platform::report::Values &) { return headingText; }, heading, c.headingAlign);
        auto &value = lines.band.addText(QRectF(c.left, 0, c.width, 6),
                                         QStringLiteral("[%1]").arg(QString::fromLatin1(c.field)), normal,
                                         c.valueAlign);
        value.format = c.format;
        value.clip = true;
        if (qstrcmp(c.field, "Name") == 0) {
            // A name wider than its column goes on to a second line rather than being cut.
            value.clip = false;
            value.wordWrap = true;
            value.stretch = true;
        }
    }
    lines.band.stretch = true;
    lines.printIfEmpty = true;
    lines.footer.height = 9;
    const double etiLeft = 176;
    lines.footer.addText(QRectF(etiLeft - 25, 0, 25, 6), QStringLiteral("Total ETI :"), normal,
                         HAlign::Right);
    auto &total =
        lines.footer.addText(QRectF(etiLeft, 0, 25, 6), QStringLiteral("R[SUM(ETI)]"), normal, HAlign::Right);
    total.format = ValueFormat::number(2);

    r.pageFooter.height = 5;
    r.pageFooter.addText(QRectF(width / 2, 0, width / 2, 5), QStringLiteral("Printed : [Date], [Time]"),
                         normal, HAlign::Right);
    return r;
}

platform::report::MemoryRowSource etiReportRows(const std::vector<EtiReportLine> &lines)
{
    platform::report::MemoryRowSource rows(kLineFields);
    for (const EtiReportLine &l : lines)
        rows.append({l.number, l.name, l.idNumber, dateValue(l.startDate), dateValue(l.birthDate), l.month,
                     l.gross.toDouble(), l.eti.toDouble(), l.hours, l.fullHours, l.taxNumber});
    return rows;
}

void writeEtiCsv(const QString &path, const std::vector<EtiReportLine> &lines)
{
    using namespace platform::sheet;
    CsvWriter csv(path);
    csv.writeRecord({QStringLiteral("ETI CSV FILE")});
    csv.writeRecord({QStringLiteral("Number"), QStringLiteral("Name"), QStringLiteral("IDNumber"),
                     QStringLiteral("StartDate"), QStringLiteral("BirthDate"), QStringLiteral("Month"),
                     QStringLiteral("Gross"), QStringLiteral("ETI"), QStringLiteral("HrsWorked")});
    for (const EtiReportLine &l : lines)
        csv.writeRecord({csvInteger(l.number), l.name, l.idNumber, csvDate(l.startDate), csvDate(l.birthDate),
                         csvInteger(l.month), csvNumber(l.gross.toDouble()), csvNumber(l.eti.toDouble()),
                         csvNumber(l.hours)});
    csv.commit();
}

} // namespace returns
