/*
 * Turns the history browser's boxes into a filter over the posted pay sheets, and gives those
 * records out as a CSV file or as a summary report. historyFilter only returns the filter; the
 * export walks the dataset it is handed, so the filter has to be set on that dataset beforehand.
 * FR_PayRep builds a layout without data: its bracketed expressions name sources and fields, and
 * PayRepSources registers the datasets under those same names, so a name must change on both sides
 * together. The report's dates come in as PeriodDates, which allPeriodDates can supply for the
 * whole PERIODES table.
 */
#include "payslips/logic/PaysheetHistory.h"

#include "payslips/logic/PayslipOptions.h"
#include "payslips/logic/ReportPayslips.h"

#include "platform/core/Paths.h"
#include "platform/db/Dataset.h"
#include "platform/db/MemDataset.h"
#include "platform/sheet/CsvWriter.h"

namespace payslips {

using platform::db::Dataset;
using platform::db::Filter;
using platform::db::where;

// Starts from a filter that selects everything and narrows it by one condition per ticked box.
// Callers must tell the two plain results apart: an empty optional means the employee text was
// refused, while a filter with isAll() true means no box was ticked. `error` is left untouched on
// success.
std::optional<Filter> historyFilter(const HistoryChoice &choice, QString *error)
{
    Filter f;
    // The first condition replaces the select-all filter and later ones are joined by AND, so
    // period 3 and employee 12 give just those two conditions.
    const auto join = [&f](const Filter &condition) { f = f.isAll() ? condition : f && condition; };
    if (choice.period)
        join(where(QStringLiteral("Periode")) == choice.periode);
    if (choice.employee) {
        const std::optional<int> nommer = wholeNumber(choice.employeeText);
        if (!nommer) {
            if (error)
                *error = notAnIntegerMessage(choice.employeeText);
            return std::nullopt;
        }
        join(where(QStringLiteral("Nommer")) == *nommer);
    }
    if (choice.workGroup)
        join(where(QStringLiteral("Werkspan")) == choice.workGroupText.trimmed());
    return f;
}

namespace {

// Reads a field of the record at a position through recordAt, so the dataset's current record
// plays no part. A field that is not found, or a row shorter than the field's index, gives a null
// QVariant, whose toDate() is an invalid date.
QVariant valueAt(Dataset &d, int position, const char *field)
{
    const int at = d.fieldIndex(QLatin1String(field));
    const std::vector<QVariant> row = d.recordAt(position);
    return at >= 0 && std::size_t(at) < row.size() ? row[std::size_t(at)] : QVariant();
}

} // namespace

PeriodDates allPeriodDates(Dataset &periodes)
{
    const int count = periodes.recordCount();
    if (count == 0)
        return {};
    // The span relies on the table's order and compares no dates; with a single record both ends
    // come from position 0.
    return {valueAt(periodes, 0, "Begindatum").toDate(), valueAt(periodes, count - 1, "Einddatum").toDate()};
}

QString paysheetExportPath(const QString &payrollFolder)
{
    return platform::core::joinPath(payrollFolder, QStringLiteral("Paysheet_Export.csv"));
}

// Moves the dataset's own cursor from first to last and leaves it at the end, so a caller that
// needs the current record must restore it.
void writePaysheetExport(Dataset &posted, const QString &path)
{
    using platform::sheet::csvFixed;
    platform::sheet::CsvWriter csv(path);
    csv.writeRawLine(QStringLiteral("EXPORT DATA FROM KORVEL LONE"));
    // The values in writeRecord below follow this heading by position: UIF stands before PAYE,
    // hence Bedrag2 before Bedrag1.
    csv.writeRawLine(QStringLiteral("Period,Number,Name,Surname,Gross,UIF,PAYE,SDL"));
    const auto number = [&posted](const char *field) {
        return csvFixed(posted.fieldByName(QLatin1String(field)).asFloat(), 2, 10);
    };
    for (posted.first(); !posted.eof(); posted.next()) {
        const QString naam = posted.fieldByName(QStringLiteral("Naam")).asString();
        csv.writeRecord({QString::number(posted.fieldByName(QStringLiteral("Periode")).asInteger()),
                         QString::number(posted.fieldByName(QStringLiteral("Nommer")).asInteger()), naam,
                         naam, number("Totverd"), number("Bedrag2"), number("Bedrag1"), number("SDLAmount")});
    }
    // Reached only after the last record; an exception while reading or writing a row skips it.
    csv.commit();
}

// Adds the one field that FR_PayRep's heading reads; opening the dataset and filling the record
// are left to the caller.
void definePayRepRecord(platform::db::MemDataset &cds)
{
    cds.addField(QStringLiteral("Workgroup"), platform::db::FieldType::Alpha, 50);
}

QString payRepWorkgroup(bool workGroupTicked, const QString &werkspan)
{
    return workGroupTicked ? QStringLiteral("Workgroup : ") + werkspan : QString();
}

namespace {

using platform::report::Band;
using platform::report::Font;
using platform::report::HAlign;
using platform::report::Report;
using platform::report::TextObject;
using platform::report::ValueFormat;

const QString kPayRepSource = QStringLiteral("FRDS_PayRep");
const QString kReportDatesSource = QStringLiteral("FRDS_ReportDates");

// Adds a text object that is cut off at its rectangle. The reference returned lets a caller change
// that or set a number format afterwards.
TextObject &text(Band &band, double x, double y, double w, double h, const QString &content, const Font &font,
                 HAlign align = HAlign::Left)
{
    TextObject &t = band.addText(QRectF(x, y, w, h), content, font, align);
    t.clip = true;
    return t;
}

} // namespace

Report FR_PayRep()
{
    const Font small = Font().withSize(7);
    const Font smallBold = small.withBold();
    const Font bold = Font().withSize(9).withBold();
    Report r;
    r.title = QStringLiteral("REPORT : SUMMARY EARNINGS");
    r.page = platform::report::PageSetup::a4(QPageLayout::Landscape, 10);
    const double w = r.page.contentRect().width();
    const QString posted = kPostedSource;

    Band &t = r.reportTitle;
    t.height = 22;
    text(t, 0, 0, 150, 7, QStringLiteral("REPORT : SUMMARY EARNINGS"), Font().withSize(14).withBold());
    text(t, w - 120, 0, 120, 6, QStringLiteral("[%1.FirmaNaam]").arg(source::Company), bold, HAlign::Right);
    text(t, 0, 9, 160, 5,
         QStringLiteral("Period Nr : [%1.BPerDatum]   To [%1.EPerDatum]").arg(kReportDatesSource),
         Font().withSize(9));
    text(t, 0, 15, 160, 5, QStringLiteral("[%1.Workgroup]").arg(kPayRepSource), bold);

    // Nr, Name, the ten earning lines, Gross and Cash Portion.
    const double nr = 12, name = 45, amount = 18, total = 20; // 277 mm
    // Left edge of earning column k, counted from 1: column 1 starts at 12 + 45 = 57 mm, and k =
    // 11 gives 237 mm, where Gross begins. Cash Portion then runs from 257 to 277 mm, the full
    // width, so widening one column means narrowing another.
    const auto amountX = [&](int k) { return nr + name + (k - 1) * amount; };
    const double grossX = amountX(11), cashX = grossX + total;
    r.pageHeader.height = 10;
    Band &h = r.pageHeader;
    text(h, 0, 0, nr, 8, QStringLiteral("Nr"), smallBold);
    text(h, nr, 0, name, 8, QStringLiteral("Name"), smallBold);
    for (int k = 1; k <= 10; ++k) {
        // Column 3 has a fixed heading; the other nine take the description held in the posted
        // record.
        const QString head =
            k == 3 ? QStringLiteral("OT2") : QStringLiteral("[%1.Beskr%2]").arg(posted).arg(k);
        TextObject &o = text(h, amountX(k), 0, amount, 8, head, smallBold, HAlign::Right);
        // Descriptions vary in length, so these headings may wrap and run past their box instead
        // of being cut off.
        o.wordWrap = true;
        o.clip = false;
    }
    text(h, grossX, 0, total, 8, QStringLiteral("Gross"), smallBold, HAlign::Right);
    text(h, cashX, 0, total, 8, QStringLiteral("Cash Portion"), smallBold, HAlign::Right);
    h.addLine(QPointF(0, 9), QPointF(cashX + total, 9));

    // Rows are 4.5 mm high, the same height as their texts. Fields in this band are written
    // without a source name, unlike those in the page header.
    auto &data = r.addData(posted, 4.5);
    Band &d = data.band;
    text(d, 0, 0, nr, 4.5, QStringLiteral("[Nommer]"), small);
    text(d, nr, 0, name, 4.5, QStringLiteral("[Naam]"), small);
    const auto money = [&](Band &band, double x, double y, double width, const QString &content,
                           const Font &f) {
        text(band, x, y, width, 4.5, content, f, HAlign::Right).format = ValueFormat::money(2);
    };
    for (int k = 1; k <= 10; ++k)
        money(d, amountX(k), 0, amount, QStringLiteral("[Bedr%1]").arg(k), small);
    money(d, grossX, 0, total, QStringLiteral("[Totverd]"), small);
    money(d, cashX, 0, total, QStringLiteral("[Kontver]"), small);

    Band &s = r.reportSummary;
    s.height = 12;
    s.addLine(QPointF(0, 0.5), QPointF(cashX + total, 0.5));
    text(s, 0, 6, nr + name, 4.5, QStringLiteral("Totals"), bold);
    const char *const captions[9] = {"Basic", "Overtime", "OT2",       "Loan",  "Extra",
                                     "Bonus", "Spray",    "Nagtarief", "Crates"};
    for (int k = 1; k <= 10; ++k) {
        // `captions` holds nine entries, so k = 10 must be caught before the array is indexed; its
        // caption comes from Beskr10.
        const QString caption =
            k == 10 ? QStringLiteral("[%1.Beskr10]").arg(posted) : QString::fromLatin1(captions[k - 1]);
        text(s, amountX(k), 1.5, amount, 4.5, caption, smallBold, HAlign::Right);
        // The total stands at the same amountX(k) as the rows above it, which keeps the figures in
        // one column.
        money(s, amountX(k), 6, amount, QStringLiteral("[SUM(Bedr%1)]").arg(k), smallBold);
    }
    text(s, grossX, 1.5, total, 4.5, QStringLiteral("Gross"), smallBold, HAlign::Right);
    money(s, grossX, 6, total, QStringLiteral("[SUM(Totverd)]"), smallBold);
    text(s, cashX, 1.5, total, 4.5, QStringLiteral("Cash Portion"), smallBold, HAlign::Right);
    money(s, cashX, 6, total, QStringLiteral("[SUM(Kontver)]"), smallBold);

    r.pageFooter.height = 6;
    r.pageFooter.addLine(QPointF(0, 0.5), QPointF(w, 0.5));
    text(r.pageFooter, 0, 1, 90, 4.5, QStringLiteral("Printed : [Date], [Time]"), small);
    text(r.pageFooter, w - 40, 1, 40, 4.5, QStringLiteral("Page : [Page#]"), small, HAlign::Right);
    return r;
}

PayRepSources::PayRepSources(Dataset &posted, Dataset &company, platform::db::MemDataset &payRep,
                             const PeriodDates &dates)
    : m_posted(posted), m_company(company), m_payRep(payRep),
      m_dates({QStringLiteral("BPerDatum"), QStringLiteral("EPerDatum")})
{
    // One row, its values in the order of the field names given to the constructor: BPerDatum,
    // then EPerDatum.
    m_dates.append({dates.begin, dates.end});
    m_sources.add(kPostedSource, m_posted)
        .add(source::Company, m_company)
        .add(kPayRepSource, m_payRep)
        .add(kReportDatesSource, m_dates);
}

} // namespace payslips
