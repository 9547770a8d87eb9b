/*
 * Prepares the UI-19 declaration and the employees' work schedules for printing. The read
 * functions copy the datasets into plain structs; ui19Declaration and ui19WorkSchedules join
 * people and schedule rows by employee number; the Rows functions turn the result into a row
 * source, and the Report functions build the layout. Row source and layout meet through column
 * names: a cell's "[Surname]" needs a column of that name. After the read functions nothing here
 * touches the database.
 */
#include "returns/logic/Ui19Reports.h"

#include "data/logic/Unitdata.h"

#include "platform/core/NumberFormat.h"
#include "platform/db/Dataset.h"

#include <algorithm>
#include <unordered_map>

namespace returns {

using platform::report::Band;
using platform::report::Font;
using platform::report::HAlign;
using platform::report::TextObject;
using platform::report::ValueFormat;

// A sign is accepted, so "-5" gives -5. An empty text, or a number too large for int such as
// "5000000000", fails. The error text is set on failure alone, quotes the input with its blanks,
// and may be left out by passing null.
std::optional<int> wholeNumber(const QString &text, QString *error)
{
    bool ok = false;
    // Leading blanks are allowed, nothing after the digits.
    int start = 0;
    while (start < text.size() && text.at(start) == QLatin1Char(' '))
        ++start;
    const int value = text.mid(start).toInt(&ok);
    if (ok)
        return value;
    if (error)
        *error = QStringLiteral("'%1' is not a valid integer value").arg(text);
    return std::nullopt;
}

namespace {

QString text(platform::db::Dataset &d, const char *field)
{
    return d.fieldByName(QString::fromLatin1(field)).asString();
}

// A null field becomes an invalid QDate, which dateValue later turns into an empty variant for the
// row source.
QDate date(platform::db::Dataset &d, const char *field)
{
    const auto &f = d.fieldByName(QString::fromLatin1(field));
    return f.isNull() ? QDate() : f.asDate();
}

QVariant dateValue(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// A text printed as it stands (no fields), cut at the object's width.
TextObject &fixed(Band &band, double x, double y, double w, double h, const QString &content,
                  const Font &font, HAlign align = HAlign::Left)
{
    // The lambda holds its own copy of the content, because it is called after the caller's
    // strings are gone. Passing a function instead of a string also keeps square brackets in, say,
    // a company name from being taken for a field as "[Surname]" is in the data cells.
    auto &t = band.addText(
        QRectF(x, y, w, h), [content](const platform::report::Values &) { return content; }, font, align);
    t.clip = true;
    // Callers adjust wrapping, clipping or frame through this reference before they add the next
    // object to the band. Keep that order, since another addition may move the band's objects.
    return t;
}

QStringList nonEmpty(QStringList lines)
{
    // Comparing with QString() removes null and empty strings alike, so an address of "1 Main Rd",
    // "", "Town" joins as "1 Main Rd, Town". A line holding only blanks stays.
    lines.removeAll(QString());
    return lines;
}

} // namespace

// Stops at the first text that fails, so when both are wrong the message is about `from`. The two
// numbers are not compared with each other.
std::optional<Ui19Range> ui19Range(const QString &from, const QString &to, QString *error)
{
    const std::optional<int> first = wholeNumber(from, error);
    if (!first)
        return std::nullopt;
    const std::optional<int> last = wholeNumber(to, error);
    if (!last)
        return std::nullopt;
    return Ui19Range{*first, *last};
}

// Reads the record each dataset stands on without moving it. A dataset that is closed or empty
// leaves its part of the result blank, so the forms can still be printed with empty boxes.
Ui19Employer readUi19Employer(TFormdata &dm)
{
    Ui19Employer e;
    platform::db::Dataset &company = dm.Tablemagt;
    if (company.active() && !company.isEmpty()) {
        e.uifReference = text(company, "WVFNommer");
        const auto &paye = company.fieldByName(QStringLiteral("LBSnommer"));
        // The field is numeric and is printed as a number's text; the null test keeps a missing
        // reference blank instead of formatting it.
        e.payeReference = paye.isNull() ? QString() : platform::core::formatGeneral(paye.asFloat());
        e.tradingName = text(company, "FirmaNaam");
        e.physical = {text(company, "Adreslyn1"), text(company, "Adreslyn2"), text(company, "Adreslyn3"),
                      text(company, "Adreslyn4"), text(company, "Poskode")};
        e.registration = text(company, "MaatskappyNo");
        e.email = text(company, "Epos");
    }
    platform::db::Dataset &owner = dm.Table45;
    if (owner.active() && !owner.isEmpty()) {
        // The postal address, telephone and contact come from the creator record, the physical
        // address from the company record.
        e.postal = {text(owner, "Adreslyn1"), text(owner, "Adreslyn2"), text(owner, "Poskode")};
        e.phone = text(owner, "Telefoon");
        e.contact = text(owner, "Kontakpersoon");
    }
    return e;
}

// Walks the whole dataset and leaves it at its end, so a caller that needs its position must
// restore it. The values are placed by position: a change to the order of Ui19Person's members
// needs the same change here.
std::vector<Ui19Person> readUi19People(platform::db::Dataset &employees)
{
    std::vector<Ui19Person> people;
    for (employees.first(); !employees.eof(); employees.next())
        people.push_back({employees.fieldByName(QStringLiteral("Nommer")).asInteger(),
                          text(employees, "Handelsnaam"), text(employees, "Voorletters"),
                          text(employees, "ID nommer"), text(employees, "Paspoortno"),
                          text(employees, "Van & voorletters"), date(employees, "Datum indiens"),
                          date(employees, "Datum ontslag")});
    // The stable sort keeps the dataset's order for people with the same number, so repeated runs
    // over the same data print alike.
    std::stable_sort(people.begin(), people.end(),
                     [](const Ui19Person &a, const Ui19Person &b) { return a.number < b.number; });
    return people;
}

// Keeps the dataset's order, which becomes the order of an employee's lines in both reports. Like
// readUi19People, it leaves the dataset at its end and fills the struct by position.
std::vector<Ui19ScheduleRow> readUi19ScheduleRows(platform::db::Dataset &schedule)
{
    std::vector<Ui19ScheduleRow> rows;
    for (schedule.first(); !schedule.eof(); schedule.next())
        rows.push_back({schedule.fieldByName(QStringLiteral("KL_Nom")).asInteger(),
                        schedule.fieldByName(QStringLiteral("Year")).asInteger(), text(schedule, "Month"),
                        schedule.fieldByName(QStringLiteral("Renumeration")).asFloat(),
                        schedule.fieldByName(QStringLiteral("Hours")).asFloat(),
                        text(schedule, "Contributor"), text(schedule, "ReasonCode")});
    return rows;
}

// The reason field holds two codes parted by '#', the termination code first. "11#6" gives "11"
// and "6#" gives "6"; without a '#' the first two characters of the whole text are taken.
QString ui19TerminationCode(const QString &reasonCode)
{
    return reasonCode.section(QLatin1Char('#'), 0, 0).left(2);
}

// Takes at most two characters after the first '#': "11#6" gives "6", and "4# 6" gives "6" after
// trimming. Without a '#' there is no such code and the result is empty, whereas
// ui19TerminationCode still returns one.
QString ui19NonContributingCode(const QString &reasonCode)
{
    const qsizetype hash = reasonCode.indexOf(QLatin1Char('#'));
    return hash < 0 ? QString() : reasonCode.mid(hash + 1, 2).trimmed();
}

namespace {

// Groups the rows by employee number, in their given order, so that each person is looked up
// without a pass over all rows. The map points into `rows`: that vector must outlive the map and
// must not grow or be reordered while it is in use. Both callers keep the map local for this
// reason.
std::unordered_map<int, std::vector<const Ui19ScheduleRow *>>
byEmployee(const std::vector<Ui19ScheduleRow> &rows)
{
    std::unordered_map<int, std::vector<const Ui19ScheduleRow *>> map;
    for (const Ui19ScheduleRow &row : rows)
        map[row.number].push_back(&row);
    return map;
}

} // namespace

// Lines follow the order of `people` and, within a person, that of `rows`. A person without a
// matching row gets no line. The year is carried along for the heading and is not compared with
// the rows.
Ui19Declaration ui19Declaration(const std::vector<Ui19Person> &people,
                                const std::vector<Ui19ScheduleRow> &rows, const QString &month,
                                const QString &year, const QString &employerId, const Ui19Employer &employer)
{
    Ui19Declaration d{year, month, employerId, employer, {}};
    const auto schedule = byEmployee(rows);
    for (const Ui19Person &p : people) {
        const auto found = schedule.find(p.number);
        if (found == schedule.end())
            continue;
        for (const Ui19ScheduleRow *row : found->second) {
            // Both tests are exact, case included: the month must be spelled as the schedule
            // stores it, and "Yes" would not count as a contributor.
            if (row->month != month || row->contributor != QLatin1String("YES"))
                continue;
            // The passport number stands in when the identity number is empty, as the form has one
            // column for both.
            d.lines.push_back({p.surname, p.initials, p.idNumber.isEmpty() ? p.passport : p.idNumber,
                               row->remuneration, row->hours, p.employed, p.dismissed,
                               ui19TerminationCode(row->reasonCode), row->contributor});
        }
    }
    return d;
}

platform::report::MemoryRowSource ui19DeclarationRows(const Ui19Declaration &declaration)
{
    // These names are the ones the report's columns put in brackets, and the values appended below
    // must keep the same order. Renaming one here without its column breaks the link between them.
    platform::report::MemoryRowSource rows(
        {QStringLiteral("Surname"), QStringLiteral("Initials"), QStringLiteral("IdNumber"),
         QStringLiteral("Renumeration"), QStringLiteral("Hours"), QStringLiteral("Employed"),
         QStringLiteral("Dismissed"), QStringLiteral("Termination"), QStringLiteral("Contributor")});
    // Dates pass through dateValue, so someone still employed has an empty dismissal cell instead
    // of an invalid date.
    for (const Ui19DeclarationLine &l : declaration.lines)
        rows.append({l.surname, l.initials, l.idOrPassport, l.remuneration, l.hours, dateValue(l.employed),
                     dateValue(l.dismissed), l.terminationCode, l.contributor});
    return rows;
}

namespace {

// These texts are printed as a legend and are not used to look up or check a code. Their number
// sets the height of the page footer, so a longer list leaves less of each page for employee
// lines.
const char *const kTerminationCodes[] = {"2. Deceased",
                                         "3. Retired",
                                         "4. Dismissed",
                                         "5. Contract Expired",
                                         "6. Resigned",
                                         "7. Constructive Dismissel",
                                         "8. Insolvency / Lquidation",
                                         "9. Maternity / Adoption",
                                         "10. Illness/ Medical boarded",
                                         "11. Retrenced / Staff reduction",
                                         "12. Transfer to another branch",
                                         "13. Absconded",
                                         "14. Business closed",
                                         "15. Death of domestic employer",
                                         "16. Voluntary Serrverance Package"};
const char *const kNonContributingCodes[] = {
    "1. Temporary Employee (Less than 24 hours per month)",
    "2. Learners in terms of Skills Development Act",
    "3. Employees in the National and Provincial spheres of Goverment",
    "4. Employees who are repatriated at the end of their contract of service",
    "5. Employees who earn commission only",
    "6. No income paid for payroll period",
    "7. Employees in receipt of an Old Age Pension from the state",
    "8. Employees who receive a pension payment from the Employer",
    "9. Above the ceiling (Old Act)"};

} // namespace

// Lays out the form from top to bottom, with `y` as the running position inside the band being
// filled. A band's height is set after its contents, from where `y` ended. The employee lines are
// not in the layout; they come from the source registered under kUi19DeclarationSource.
platform::report::Report ui19DeclarationReport(const Ui19Declaration &declaration)
{
    platform::report::Report r;
    r.title = QStringLiteral("FR_UI19");
    r.page = platform::report::PageSetup::a4(QPageLayout::Portrait, 10);
    const double width = r.page.contentRect().width();
    const Font normal = Font().withSize(8);
    const Font bold = normal.withBold();
    const Font small = Font().withSize(7);
    const double line = 4;

    Band &title = r.reportTitle;
    double y = 0;
    fixed(title, 0, y, width, 7, QStringLiteral("UNEMPLOYMENT INSURANCE ACT 63 OF 2001"),
          Font().withSize(12).withBold(), HAlign::Center);
    y += 8;
    fixed(title, 0, y, width, 6,
          QStringLiteral("EMPLOYERS DECLARATION OF EMPLOYEES FOR THE MONTH OF : ") + declaration.year +
              QLatin1Char(' ') + declaration.month,
          Font().withSize(10).withBold(), HAlign::Center);
    y += 7;
    auto &note = fixed(
        title, 0, y, width, 11,
        QStringLiteral(
            "An employer must by the seventh of each month inform the Commissioner of any changes arising "
            "during the previous month regarding the employer's details or employees renumeration "
            "details including new appointments and termination of service. The employer must forward "
            "this form to the Unempoyment insurance Fund."),
        small);
    // `fixed` clips to a single box by default; this paragraph needs several lines, so wrapping
    // goes on and clipping off.
    note.wordWrap = true;
    note.clip = false;
    y += 12;
    fixed(title, 0, y, width, line + 1, QStringLiteral("1. EMPLOYER DETAILS"), bold);
    y += line + 1;
    const Ui19Employer &e = declaration.employer;
    const QString physical = nonEmpty(e.physical).join(QStringLiteral(", "));
    const QString postal = nonEmpty(e.postal).join(QStringLiteral(", "));
    const double captionWidth = 75;
    // Draws one caption with its framed value and moves `y` on by the height plus 0.5, so a normal
    // row takes 4.5. A row higher than 4 wraps its caption instead of clipping it. The value box
    // is returned so that the caller can still change its size.
    const auto detail = [&](const char *caption, const QString &value, double height = 4) {
        auto &c = fixed(title, 0, y, captionWidth, height, QString::fromLatin1(caption), normal);
        c.wordWrap = height > 4;
        c.clip = height <= 4;
        auto &v = fixed(title, captionWidth + 2, y, width - captionWidth - 2, height, value, normal);
        v.frame = platform::report::Frame::box();
        y += height + 0.5;
        return &v;
    };
    TextObject *reference = detail("1.1 UIF Employer Reference Nr", e.uifReference);
    // Makes room for the branch number on the same row: the narrowed box ends at 75 + 2 + 60 = 137
    // and the next caption starts at 75 + 64 = 139.
    reference->rect.setWidth(60);
    // `detail` has already moved `y` to the next row; taking off 4.5, its step for a normal row,
    // returns to the row just drawn. These two calls must therefore follow directly on a row of
    // height 4.
    fixed(title, captionWidth + 64, y - 4.5, 20, 4, QStringLiteral("Branch Nr"), normal);
    fixed(title, captionWidth + 85, y - 4.5, width - captionWidth - 85, 4, QString(), normal).frame =
        platform::report::Frame::box();
    detail("1.2 PAYE Reference Nr", e.payeReference);
    detail("1.3 Trading name of Business", e.tradingName);
    detail("1.4 Physical address", physical);
    // An empty value still draws its frame, leaving a box to be filled in by hand.
    detail("1.5 Address where employees are listed in item2 - if different to address in 1.4", QString(), 7);
    detail("1.6 Postal Address", postal);
    detail("1.7 Co. Reg.Nr (CIPRO Nr)", e.registration);
    detail("1.8 Email address", e.email);
    detail("1.9 Fax Nr", QString());
    detail("1.10 Phone Nr", e.phone);
    detail("1.11 Authorized Person", e.contact);
    y += 1;
    fixed(title, 0, y, width, line + 1, QStringLiteral("2. EMPLOYEE DETAILS"), bold);
    y += line + 1;
    // Has to stay after the last object of the band, because `y` now holds the full height used.
    title.height = y;

    // One table column: two heading lines, the row source's column, and how the cell prints. A
    // null `field` gives a cell that is framed but empty, as the last column has.
    struct Column
    {
        const char *top, *bottom, *field;
        double width;
        ValueFormat format;
        HAlign align;
    };
    // The widths add up to 190, the 210 mm of an A4 page less 10 at each side. Widening one column
    // means narrowing another.
    const Column columns[] = {
        {"A", "Surname", "Surname", 30, ValueFormat::general(), HAlign::Left},
        {"B", "Initials", "Initials", 12, ValueFormat::general(), HAlign::Left},
        {"C ID Number/", "Passport Nr", "IdNumber", 26, ValueFormat::general(), HAlign::Left},
        {"D Monthly", "Renumeration", "Renumeration", 21, ValueFormat::number(2), HAlign::Right},
        {"E", "Hours", "Hours", 12, ValueFormat::number(1), HAlign::Right},
        {"F Enployment", "Date", "Employed", 19, ValueFormat::date(), HAlign::Left},
        {"G Termination", "Date", "Dismissed", 19, ValueFormat::date(), HAlign::Left},
        {"H Termination", "Reason Code", "Termination", 19, ValueFormat::general(), HAlign::Left},
        {"I Con-", "tributor", "Contributor", 14, ValueFormat::general(), HAlign::Left},
        {"J ", "Reason", nullptr, 18, ValueFormat::general(), HAlign::Left},
    };
    // The headings repeat on every page; each cell draws its left and bottom edge, the last its
    // right one too, so a long declaration draws no edge twice.
    auto &data = r.addData(QString::fromLatin1(kUi19DeclarationSource), 4.5);
    Band &headings = r.columnHeader;
    headings.height = 8;
    double x = 0;
    const Column *last = std::end(columns) - 1;
    // The loop must take each column by reference: the last one is recognised by its address, and
    // a copy would never equal `last`, leaving the table without its right edge.
    for (const Column &c : columns) {
        auto &top = fixed(headings, x, 0, c.width, 4, QString::fromLatin1(c.top), small.withBold(), c.align);
        // The upper heading leaves out its bottom edge and the lower one its top edge, so the two
        // lines read as one box.
        top.frame = {true, true, &c == last, false, 0.25, Qt::black};
        auto &bottom =
            fixed(headings, x, 4, c.width, 4, QString::fromLatin1(c.bottom), small.withBold(), c.align);
        bottom.frame = {true, false, &c == last, true, 0.25, Qt::black};
        // The cell is laid out once and filled for every row, with the bracketed name replaced by
        // that row's value; the format then applies to the value, such as two decimals for the
        // remuneration.
        auto &cell = data.band.addText(
            QRectF(x, 0, c.width, 4.5),
            c.field ? QStringLiteral("[%1]").arg(QString::fromLatin1(c.field)) : QString(), small, c.align);
        cell.clip = true;
        cell.format = c.format;
        cell.frame = {true, false, &c == last, true, 0.25, Qt::black};
        x += c.width;
    }

    Band &summary = r.reportSummary;
    // Positions count from the top of their own band, so `y` starts again for the summary.
    y = 3;
    auto &declare =
        fixed(summary, 0, y, width, 8,
              QStringLiteral("I, ") + e.contact + QStringLiteral(", ID Nr") + declaration.employerId +
                  QStringLiteral(", declare that the above information is true and correct."),
              normal);
    declare.wordWrap = true;
    declare.clip = false;
    y += 8;
    fixed(summary, 0, y, width, line,
          QStringLiteral("I understand that it is an affence to make a false statement."), normal);
    // The extra 10 leaves space to sign above the two lines, which come at 3 + 8 + 4 + 10 = 25.
    y += line + 10;
    summary.addLine(QPointF(0, y), QPointF(80, y));
    summary.addLine(QPointF(110, y), QPointF(170, y));
    fixed(summary, 0, y + 0.5, 80, line, QStringLiteral("EMPLOYER SIGNATURE"), bold);
    fixed(summary, 110, y + 0.5, 60, line, QStringLiteral("DATE"), bold);
    summary.height = y + line + 1;

    Band &footer = r.pageFooter;
    const double half = width / 2;
    const double item = 3.2;
    // Draws a heading and a list downwards from the given left edge and returns where the list
    // ends. The items parameter is generic because the two arrays differ in length and must arrive
    // as arrays for the range loop.
    const auto legend = [&](double left, const auto &items) {
        fixed(footer, left, 0, half - 2, item + 0.5, QStringLiteral("REASON FOR TERMINATION CODES"),
              small.withBold());
        double at = item + 0.5;
        for (const char *i : items) {
            fixed(footer, left, at, half - 2, item, QString::fromLatin1(i), small);
            at += item;
        }
        return at;
    };
    const double left = legend(0, kTerminationCodes);
    const double right = legend(half, kNonContributingCodes);
    // The longer list decides: 15 items end at 3.7 + 15 x 3.2 = 51.7 and 9 items at 32.5, so the
    // footer is 52.7 high.
    footer.height = std::max(left, right) + 1;
    return r;
}

// Gives one schedule for each person, in the order of `people`, even when there are no rows; such
// a schedule has no lines. Unlike the declaration it takes the rows of every month, contributing
// or not.
std::vector<Ui19WorkSchedule> ui19WorkSchedules(const std::vector<Ui19Person> &people,
                                                const std::vector<Ui19ScheduleRow> &rows)
{
    const auto schedule = byEmployee(rows);
    std::vector<Ui19WorkSchedule> out;
    out.reserve(people.size());
    for (const Ui19Person &p : people) {
        // The person is copied into the schedule, so the result does not depend on `people`
        // staying alive.
        Ui19WorkSchedule s{p, {}};
        const auto found = schedule.find(p.number);
        if (found != schedule.end())
            for (const Ui19ScheduleRow *row : found->second)
                s.lines.push_back({row->year, row->month, row->remuneration, row->hours, row->contributor,
                                   ui19NonContributingCode(row->reasonCode)});
        out.push_back(std::move(s));
    }
    return out;
}

platform::report::MemoryRowSource ui19WorkScheduleRows(const Ui19WorkSchedule &schedule)
{
    // As with the declaration, names and order must match the report's columns and the values
    // appended below.
    platform::report::MemoryRowSource rows(
        {QStringLiteral("Year"), QStringLiteral("Month"), QStringLiteral("Renumeration"),
         QStringLiteral("Hours"), QStringLiteral("Contributor"), QStringLiteral("NonContributing")});
    for (const Ui19WorkScheduleLine &l : schedule.lines)
        rows.append({l.year, l.month, l.remuneration, l.hours, l.contributor, l.nonContributing});
    return rows;
}

// Builds the layout for one employee. The person's details are fixed texts in the page header, so
// they repeat on each page and the report has to be built anew for the next employee.
platform::report::Report ui19WorkScheduleReport(const Ui19WorkSchedule &schedule,
                                                const Ui19Employer &employer)
{
    platform::report::Report r;
    r.title = QStringLiteral("FR_WorkSched");
    r.page = platform::report::PageSetup::a4(QPageLayout::Portrait, 10);
    const double width = r.page.contentRect().width();
    const Font normal = Font().withSize(9);
    const Font bold = normal.withBold();
    const double line = 5;

    Band &title = r.reportTitle;
    fixed(title, 0, 0, width, 7,
          QStringLiteral("WORK SCHEDULE FOR INDIVIDUAL EMPLOYEES WITH FLUCTUATING SALARY AND HOURS"),
          Font().withSize(11).withBold(), HAlign::Center);
    title.height = 10;

    Band &header = r.pageHeader;
    const Ui19Person &p = schedule.person;
    // Each entry is one printed line with a left and a right pair of caption and value; adding an
    // entry makes the header taller by itself.
    const std::pair<const char *, QString> cells[][2] = {
        {{"Employer Name :", employer.tradingName}, {"Employer UIF Ref Nr :", employer.uifReference}},
        {{"Contact Person :", employer.contact}, {"Contact Number :", employer.phone}},
        {{"Email Address :", employer.email}, {"Employee ID Nr :", p.idNumber}},
        {{"Employee Name :", p.name}, {"Employee Passport Nr :", p.passport}},
    };
    const double half = width / 2;
    double y = 0;
    for (const auto &row : cells) {
        for (int side = 0; side < 2; ++side) {
            const double x = side * half;
            fixed(header, x, y, 38, line, QString::fromLatin1(row[side].first), bold);
            // With a half of 95 the value is 54 wide and ends at 39 + 54 = 93, which keeps a gap
            // of 2 before the right-hand caption.
            fixed(header, x + 39, y, half - 41, line, row[side].second, normal);
        }
        y += line;
    }
    header.height = y + 3;

    struct Column
    {
        const char *top, *bottom, *field;
        double width;
        ValueFormat format;
        HAlign align;
    };
    // The widths add up to 183 and do not follow `width`, so the table ends a little before the
    // right edge of the page area.
    const Column columns[] = {
        {"", "Year", "Year", 20, ValueFormat::general(), HAlign::Left},
        {"", "Month", "Month", 35, ValueFormat::general(), HAlign::Left},
        {"", "Renumeration", "Renumeration", 32, ValueFormat::number(2), HAlign::Right},
        {"", "Hours Worked", "Hours", 28, ValueFormat::number(1), HAlign::Right},
        {"Contributor", "Y/N", "Contributor", 28, ValueFormat::general(), HAlign::Center},
        {"Reason Code for", "Non Contributing", "NonContributing", 40, ValueFormat::general(),
         HAlign::Center},
    };
    auto &data = r.addData(QString::fromLatin1(kUi19WorkScheduleSource), line);
    // The headings belong to the data here, not to the report's column header as in the
    // declaration; they take two lines of 5.
    data.header.height = 2 * line;
    double x = 0;
    for (const Column &c : columns) {
        auto &top = fixed(data.header, x, 0, c.width, line, QString::fromLatin1(c.top), bold, c.align);
        top.frame = {true, true, true, false, 0.25, Qt::black};
        auto &bottom =
            fixed(data.header, x, line, c.width, line, QString::fromLatin1(c.bottom), bold, c.align);
        bottom.frame = {true, false, true, true, 0.25, Qt::black};
        // Each column of this table names a field, so the brackets are added without the null test
        // that the declaration's loop has. A column without a field would need that test.
        auto &cell =
            data.band.addText(QRectF(x, 0, c.width, line),
                              QStringLiteral("[%1]").arg(QString::fromLatin1(c.field)), normal, c.align);
        cell.clip = true;
        cell.format = c.format;
        cell.frame = platform::report::Frame::box();
        x += c.width;
    }

    Band &summary = r.reportSummary;
    fixed(summary, 0, 12, 20, line, QStringLiteral("Date :"), bold);
    // The line lies at 12 + 5 = 17, level with the bottom of the captions, and the 12 above it
    // leaves room for writing.
    summary.addLine(QPointF(21, 12 + line), QPointF(80, 12 + line));
    fixed(summary, 100, 12, 25, line, QStringLiteral("Signature :"), bold);
    summary.addLine(QPointF(126, 12 + line), QPointF(width, 12 + line));
    summary.height = 12 + line + 2;

    r.pageFooter.height = 6;
    r.pageFooter.addLine(QPointF(0, 0.5), QPointF(width, 0.5));
    // Added directly instead of through `fixed`, which would print "[date]" as it stands; here the
    // report is meant to fill it in.
    r.pageFooter.addText(QRectF(0, 1, 90, 4.5), QStringLiteral("Printed : [date]"), Font().withSize(8));
    return r;
}

} // namespace returns
