// The run reports' rows and layouts.

#include "payrun/logic/RunReports.h"

#include "data/logic/Unitdata.h"

#include "platform/db/Filter.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/report/Formats.h"
#include "platform/report/RowSource.h"

#include <functional>

namespace payrun::reports {

using platform::db::Field;
using platform::db::Table;
using platform::db::where;
using platform::report::Band;
using platform::report::DataBand;
using platform::report::Font;
using platform::report::HAlign;
using platform::report::MemoryRowSource;
using platform::report::PageSetup;
using platform::report::Report;
using platform::report::Sources;
using platform::report::Values;

namespace {

QString text(Table &t, const char *field)
{
    return t.fieldByName(QString::fromLatin1(field)).asString();
}
double money(Table &t, const char *field)
{
    return t.fieldByName(QString::fromLatin1(field)).asFloat();
}

// These names serve twice, as FIRMA field names in readCompany() and as printed labels in the coin
// analysis. Their order fixes the meaning of Company::coins, so coins[0] is R200 and coins[13] is
// 1c; a change here must keep the count of 14 used by both loops.
const char *const kCoinFields[14] = {"R200", "R100", "R50", "R20", "R10", "R5", "R2",
                                     "R1",   "50c",  "20c", "10c", "5c",  "2c", "1c"};

// Fixed text and text worked out when printing: amounts and dates follow the regional settings.
using Text = std::function<QString(const platform::report::Regional &)>;

Text fixed(const QString &s)
{
    return [s](const platform::report::Regional &) { return s; };
}
// Takes the value now and formats it with two decimals when the text is printed, because the
// regional settings are known only then.
Text amount(double v)
{
    return
        [v](const platform::report::Regional &r) { return platform::report::formatNumber(v, 2, r, false); };
}
Text date(const QDate &d)
{
    return [d](const platform::report::Regional &r) {
        return platform::report::formatValue(d, platform::report::ValueFormat::date(), r);
    };
}
// The parts are copied into a vector that the returned function owns, since the elements of an
// initializer list are gone once the call's full expression ends. They are printed in the order
// given, under the same regional settings.
Text join(std::initializer_list<Text> parts)
{
    std::vector<Text> list(parts);
    return [list](const platform::report::Regional &r) {
        QString s;
        for (const Text &t : list)
            s += t(r);
        return s;
    };
}

// Places a text that is worked out at print time, handing it the settings of the values being
// printed. Clipping cuts a long name at its rectangle instead of letting it run into the next
// column.
platform::report::TextObject &put(Band &band, const QRectF &rect, const Text &t, const Font &font = {},
                                  HAlign align = HAlign::Left)
{
    platform::report::TextObject &o = band.addText(
        rect, [t](const Values &v) { return t(v.regional()); }, font, align);
    o.clip = true;
    return o;
}

const Font kBold = Font{}.withBold();
const Font kTitle = Font{}.withBold().withSize(14);

// A column of the data band: a field of the row, an amount when `decimals` is set.
struct Column
{
    QString head;
    double x, width;
    // Left empty for a column to be filled in by hand, such as a signature: table() then prints
    // the heading and no value.
    QString field;
    bool isAmount = false;
};

// Heading lines, the column heads and one band per row of `rows`.
DataBand &table(Report &report, const QList<Column> &columns, double width)
{
    report.columnHeader.height = 7;
    for (const Column &c : columns)
        put(report.columnHeader, {c.x, 0, c.width, 6}, fixed(c.head), kBold,
            c.isAmount ? HAlign::Right : HAlign::Left);
    report.columnHeader.addLine({0, 6.5}, {width, 6.5});
    // The band finds its rows by this name, so it must be the same as the one under which run()
    // registers the source.
    DataBand &band = report.addData(QStringLiteral("Rows"), 6);
    for (const Column &c : columns) {
        // The function below runs when the report is prepared, after this loop has ended, so it
        // holds its own copies of the field name and the amount flag.
        const QString field = c.field;
        if (field.isEmpty())
            continue;
        const bool isAmount = c.isAmount;
        platform::report::TextObject &o = band.band.addText(
            {c.x, 0, c.width, 6},
            [field, isAmount](const Values &v) {
                // The value is looked up by column name, so each named field of `columns` must
                // also be a name in the row source. For an amount, a value that cannot be read as
                // a number prints as 0.
                const QVariant value = v.value(field);
                return isAmount ? platform::report::formatNumber(value.toDouble(), 2, v.regional(), false)
                                : platform::report::formatValue(value, {}, v.regional());
            },
            {}, isAmount ? HAlign::Right : HAlign::Left);
        o.clip = true;
    }
    // The caller gets the band back to fill its footer with totals; the report keeps the band
    // itself.
    return band;
}

// The line goes in as plain text with its bracketed marks, such as [Date], unlike the texts of
// put(), which are functions.
void printedLine(Report &report, const QString &line, double width)
{
    report.pageFooter.height = 8;
    report.pageFooter.addLine({0, 1}, {width, 1});
    report.pageFooter.addText({0, 2, width, 5}, line).clip = true;
}

// Prepares the document while the caller's row source, a local of the report function, still
// exists. The report must be complete by now: bands, footers and heights set after this call would
// not reach the document.
Document run(const Report &report, MemoryRowSource &rows, const Options &options)
{
    Sources sources;
    sources.add(QStringLiteral("Rows"), rows);
    return platform::report::prepare(report, sources, options);
}

// `to` brings its own colon, and one blank is added after it: "To:" gives "Date: From: ", the
// first date, "  To: " and the last date.
Text dateLine(const QString &to, const Company &c)
{
    return join({fixed(QStringLiteral("Date: From: ")), date(c.begin),
                 fixed(QStringLiteral("  ") + to + QLatin1Char(' ')), date(c.end)});
}

} // namespace

// Takes a copy of the first FIRMA row and leaves the table open on that row, which bankTransfers()
// relies on for its employee range. The payment totals are those that the last period summary
// stored, so a report that needs fresh ones must call this after the summary.
Company readCompany(TFormdata &dm)
{
    Table &f = dm.Tablemagt;
    if (!f.active())
        f.open();
    f.first();
    Company c;
    c.name = text(f, "FirmaNaam");
    c.address1 = text(f, "Adreslyn1");
    c.address2 = text(f, "Adreslyn2");
    c.postalCode = text(f, "Poskode");
    c.telephone = text(f, "Telefoon");
    c.fax = text(f, "Faks");
    c.banker = text(f, "Bankier");
    c.bankAddress1 = text(f, "Bankadres1");
    c.bankAddress2 = text(f, "Bankadres2");
    c.firstGroup = text(f, "BWspan");
    c.lastGroup = text(f, "EWspan");
    c.begin = f.fieldByName(QStringLiteral("BPerDatum")).asDate();
    c.end = f.fieldByName(QStringLiteral("EPerDatum")).asDate();
    for (size_t i = 0; i < 14; ++i)
        c.coins[i] = money(f, kCoinFields[i]);
    c.coinTotal = money(f, "Kleingeldtotaal");
    c.cash = money(f, "Gnote");
    c.cheque = money(f, "Tjek");
    c.bank = money(f, "Bankoorp");
    c.net = money(f, "Net");
    c.cashEarnings = money(f, "Knt");
    return c;
}

// Picks one of three queries by list; whichever it is, its result must have the fields Nommer,
// Naam, Werkspan and Bedrag. The rows are copied out in the query's order and the query is closed
// again.
QList<Payee> payees(TFormdata &dm, PayeeList list)
{
    platform::db::Query &q = list == PayeeList::Cheque ? dm.Query1
                             : list == PayeeList::Cash ? dm.Query2
                                                       : dm.Query3;
    // A query that is still open would return its old result, so it is closed first and run again
    // on the present data.
    if (q.active())
        q.close();
    q.open();
    QList<Payee> out;
    for (q.first(); !q.eof(); q.next())
        out << Payee{q.fieldByName(QStringLiteral("Nommer")).asInteger(),
                     q.fieldByName(QStringLiteral("Naam")).asString(),
                     q.fieldByName(QStringLiteral("Werkspan")).asString(),
                     q.fieldByName(QStringLiteral("Bedrag")).asFloat()};
    q.close();
    return out;
}

// Names come in table order, with repeats and empty ones kept. printRunReports() asks for the
// transfers of each entry in turn.
QStringList banks(const QString &payrollFolder)
{
    Table t(payrollFolder, QStringLiteral("Bank.db"));
    t.open();
    QStringList out;
    for (t.first(); !t.eof(); t.next())
        out << t.fieldByName(QStringLiteral("Bank")).asString();
    return out;
}

// Joins pay sheet and employee master by number: the filter picks the paid transfer rows within
// the selected workgroups and employees, then the master record decides whether the row belongs to
// `bank`. Both tables are opened here as own objects, so the shared pay sheet keeps its filter and
// position.
QList<BankTransfer> bankTransfers(TFormdata &dm, const QString &bank)
{
    const Company c = readCompany(dm);
    Table &f = dm.Tablemagt;
    // Needs no check that FIRMA is open, because readCompany() has just opened it and moved it to
    // its first row.
    const int firstEmployee = f.fieldByName(QStringLiteral("BKlok")).asInteger();
    const int lastEmployee = f.fieldByName(QStringLiteral("EKlok")).asInteger();

    Table sheet(dm.payrollFolder(), QStringLiteral("BSTAAT.DB"));
    sheet.open();
    // Both ranges include their ends: with BKlok 100 and EKlok 200, employees 100 and 200 are in
    // the list. A first number above the last leaves no rows.
    sheet.setFilter(where(QStringLiteral("Betaalmetode")) == QStringLiteral("Bankoorplasing") &&
                    where(QStringLiteral("Werkspan")) >= c.firstGroup &&
                    where(QStringLiteral("Werkspan")) <= c.lastGroup &&
                    where(QStringLiteral("Nommer")) >= firstEmployee &&
                    where(QStringLiteral("Nommer")) <= lastEmployee &&
                    where(QStringLiteral("Betaal")) == QStringLiteral("Betaal"));
    sheet.setFiltered(true);
    Table employee(dm.payrollFolder(), QStringLiteral("AANSTEL.DB"));
    // findKey() searches the active index, so the index by number must be chosen before the
    // lookups below.
    employee.setIndexName(QStringLiteral("Snumeries"));
    employee.open();

    QList<BankTransfer> out;
    for (sheet.first(); !sheet.eof(); sheet.next()) {
        const int number = sheet.fieldByName(QStringLiteral("Nommer")).asInteger();
        // The order of the two tests matters: the bank is read only once findKey() has moved to
        // the employee, otherwise it would be the bank of the record found before. An employee
        // without a master record is left out, and the bank name must match exactly, capitals
        // included.
        if (!employee.findKey({number}) || text(employee, "Bank") != bank)
            continue;
        // Name and amount come from the pay sheet, the bank details from the master record.
        out << BankTransfer{number,
                            text(sheet, "Naam"),
                            text(employee, "Bank"),
                            text(employee, "Taknommer"),
                            text(employee, "Bankrekeningnr"),
                            text(employee, "Tipe rekening"),
                            money(sheet, "Bedrag")};
    }
    return out;
}

// Reads the shared REKENING table in its present order and under its present filter, then returns
// to the first row so that later users do not find it at its end. The amounts are those of
// whichever summary wrote the table last.
QList<AccountLine> accountLines(TFormdata &dm)
{
    Table &t = dm.Table1;
    if (!t.active())
        t.open();
    QList<AccountLine> out;
    for (t.first(); !t.eof(); t.next())
        out << AccountLine{text(t, "Beskrywing"), money(t, "Debiet"), money(t, "Krediet")};
    t.first();
    return out;
}

// Reads the shared figures that computePeriodSummary() leaves, so it must be called after it. The
// values are passed by position: counts, payable texts, then leviable texts, UIF before SDL in
// each pair.
SummaryFigures summaryFigures()
{
    const PeriodSummary &s = periodSummary;
    return {QString::number(s.NrUif), QString::number(s.NrSdl), s.PayableUIFText,
            s.PayableSDLText,         s.LeviableUIFText,        s.LeviableSDLText};
}

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. payeeListReport() prints one entry per line without wrapping, so a longer text has to be
// split over entries by hand.
const QStringList &cashDeclaration()
{
    static const QStringList lines{
        QStringLiteral(
            "Employees must sign against their name in recognition of the correctness and receipt of the "
            "amount in CASH"),
        QStringLiteral(
            "which appears opposite his / her name. The employee also acknowledges that he / she is "
            "completely satisfied"),
        QStringLiteral(
            "with the NET REMUNERATION and that it is in accordance with the compensation package."),
        QStringLiteral(
            "The employee must sign against their name to give permission for store debt or any agreed "
            "installment"),
        QStringLiteral("of debt has been correctly offset and may be deducted from the wage."),
        QStringLiteral("This document must be kept safe as proof of receipt of cash."),
    };
    return lines;
}

// Lays the whole letter out in the report title band, from top to bottom with a running `y`,
// because it has no rows to repeat. The amounts come from the company record; nothing is added up
// here.
Document coinAnalysisReport(const QString &payrollName, const Company &c, const Options &options)
{
    Report r;
    r.title = QStringLiteral("WAGES COIN ANALYSIS");
    r.page = PageSetup::a4();
    Band &t = r.reportTitle;
    double y = 0;
    // Prints at the present height and then moves `y` down by the line's own height, so the order
    // of the calls is the order on paper.
    const auto line = [&](const Text &s, const Font &font = {}, double h = 6) {
        put(t, {0, y, 190, h}, s, font);
        y += h;
    };
    put(t, {0, y, 190, 8}, fixed(r.title), kTitle, HAlign::Center);
    y += 9;
    line(fixed(payrollName), kBold);
    line(fixed(c.name), kBold);
    line(fixed(c.address1));
    line(fixed(c.address2));
    line(fixed(c.postalCode));
    line(fixed(QStringLiteral("Telephone : ") + c.telephone));
    line(fixed(QStringLiteral("Fax : ") + c.fax));
    // Set beside the two lines just printed: `y` is already below them, so y - 12 is the telephone
    // line and y - 6 the fax line. A line added between them and this point would shift the match.
    t.addText({120, y - 12, 70, 6}, QStringLiteral("Page : [Page#]"), {}, HAlign::Right);
    t.addText({120, y - 6, 70, 6}, QStringLiteral("[Date]"), {}, HAlign::Right);
    y += 4;
    line(fixed(QStringLiteral("Bank Manager ") + c.banker), kBold);
    line(fixed(c.bankAddress1));
    line(fixed(c.bankAddress2));
    line(fixed(QStringLiteral("Workgroup ") + c.firstGroup + QStringLiteral(" - ") + c.lastGroup));
    y += 4;
    line(fixed(QStringLiteral("Attention for : The cashiers")));
    line(fixed(QStringLiteral("Mr / Mrs")));
    line(join({fixed(QStringLiteral("Subject : Wage check number :___________________________ Amount : ")),
               amount(c.coinTotal)}));
    line(fixed(QStringLiteral("Please pay client the above check in cash and as set out below.")));
    y += 4;
    // Each coin takes one line of 6, so the fourteen lines need a height of 84.
    for (size_t i = 0; i < 14; ++i) {
        put(t, {20, y, 25, 6}, fixed(QString::fromLatin1(kCoinFields[i])));
        put(t, {45, y, 80, 6}, fixed(QStringLiteral("_______________________________")));
        put(t, {125, y, 40, 6}, amount(c.coins[i]), {}, HAlign::Right);
        y += 6;
    }
    put(t, {20, y, 25, 6}, fixed(QStringLiteral("Total")), kBold);
    // The stored total is printed, not a sum of the lines above, so it equals the amount in the
    // subject line.
    put(t, {125, y, 40, 6}, amount(c.coinTotal), kBold, HAlign::Right);
    y += 12;
    line(fixed(QStringLiteral("Thank You")));
    line(fixed(QStringLiteral("Sincerely")));
    y += 8;
    line(fixed(QStringLiteral("________________________")));
    // Known only now that all lines are placed; set earlier, the band would be too short for its
    // contents.
    t.height = y;
    printedLine(r, QStringLiteral("Printed on : [Date], [Time]"), 190);
    // run() needs a row source even though this report has no data band, so it gets one with a
    // single column and no rows.
    MemoryRowSource none{{QStringLiteral("x")}};
    return run(r, none, options);
}

// Prints the accounts as rows and everything else in the data band's footer. The two account
// totals are summed here from `lines`, the payment figures come from the company record and the
// statutory ones from `f`, so all three must stem from the same summary.
Document periodSummaryReport(const QString &payrollName, const Company &c, const QList<AccountLine> &lines,
                             const SummaryFigures &f, const Options &options)
{
    Report r;
    r.title = QStringLiteral("PAY PERIOD SUMMARY");
    r.page = PageSetup::a4();
    Band &h = r.pageHeader;
    put(h, {0, 0, 190, 8}, fixed(r.title), kTitle, HAlign::Center);
    put(h, {0, 9, 130, 6}, fixed(c.name), kBold);
    put(h, {0, 15, 130, 6}, fixed(payrollName));
    h.addText({130, 9, 60, 6}, QStringLiteral("Page : [Page#]"), {}, HAlign::Right);
    put(h, {0, 21, 190, 6},
        join({fixed(QStringLiteral("Date: From: ")), date(c.begin), fixed(QStringLiteral("  To: ")),
              date(c.end)}));
    h.height = 29;
    DataBand &band = table(r,
                           {{QStringLiteral("Account"), 0, 110, QStringLiteral("Beskrywing")},
                            {QStringLiteral("Debit"), 110, 40, QStringLiteral("Debiet"), true},
                            {QStringLiteral("Credit"), 150, 40, QStringLiteral("Krediet"), true}},
                           190);
    double debit = 0, credit = 0;
    MemoryRowSource rows{{QStringLiteral("Beskrywing"), QStringLiteral("Debiet"), QStringLiteral("Krediet")}};
    for (const AccountLine &l : lines) {
        // Values go in by position and must follow the column names given to the source above.
        rows.append({l.description, l.debit, l.credit});
        debit += l.debit;
        credit += l.credit;
    }
    Band &foot = band.footer;
    double y = 2;
    foot.addLine({0, 1}, {190, 1});
    // Takes a Text so that amounts, formatted when printed, and ready-made figures can share one
    // layout. Each call moves `y` down by 6.
    const auto figure = [&](const QString &label, const Text &value) {
        put(foot, {0, y, 110, 6}, fixed(label));
        put(foot, {110, y, 40, 6}, value, {}, HAlign::Right);
        y += 6;
    };
    // The debit column's sum is shown as the deductions; the credit column's sum follows further
    // down as the gross earnings.
    figure(QStringLiteral("Total Deductions"), amount(debit));
    figure(QStringLiteral("Cash pay outs"), amount(c.cash));
    figure(QStringLiteral("Payment by Cheque"), amount(c.cheque));
    figure(QStringLiteral("Bank transfers"), amount(c.bank));
    // The company's Net field is printed as the rounding difference and can be negative: -0.35
    // means that payments were rounded up by 0.35.
    figure(QStringLiteral("Rounded off"), amount(c.net));
    put(foot, {0, y, 190, 6}, fixed(QStringLiteral("a Minus amount means that it has been rounded up")),
        Font{}.withItalic().withSize(8));
    y += 6;
    figure(QStringLiteral("Total cash earnings"), amount(c.cashEarnings));
    figure(QStringLiteral("Total gross earnings"), amount(credit));
    y += 4;
    figure(QStringLiteral("Nr of uif contributors"), fixed(f.teluif));
    // The statutory figures arrive as finished text, so they print as they are and do not follow
    // the regional settings.
    figure(QStringLiteral("Uif payable amount"), fixed(f.spayuif));
    figure(QStringLiteral("Uif leviable amount"), fixed(f.slevuif));
    figure(QStringLiteral("Nr of contributors"), fixed(f.telsdl));
    figure(QStringLiteral("SDL payable amount"), fixed(f.spaysdl));
    figure(QStringLiteral("SDL leviable amount"), fixed(f.slevsdl));
    // The footer grows with its lines: 2 at the start, 13 lines of 6 and a gap of 4 come to 84,
    // and the rounding note's 6 makes it 90 when every line is counted.
    foot.height = y;
    printedLine(r, QStringLiteral("Printed: [Date], [Time]"), 190);
    return run(r, rows, options);
}

// One layout serves three lists. The cash list differs most: it leaves out the payroll name, has a
// wide signature column and carries the declaration, while cheque and eWallet lists share their
// columns and differ in wording.
Document payeeListReport(PayeeList list, const QString &payrollName, const Company &c,
                         const QList<Payee> &payees, const Options &options)
{
    Report r;
    r.page = PageSetup::a4();
    const bool cash = list == PayeeList::Cash;
    r.title = list == PayeeList::EWallet  ? QStringLiteral("eWALLET PAYMENTS")
              : list == PayeeList::Cheque ? QStringLiteral("CHEQUE PAYMENT LIST")
                                          : QStringLiteral("CASH PAYMENT LIST");
    Band &h = r.pageHeader;
    put(h, {0, 0, 190, 8}, fixed(r.title), kTitle, HAlign::Center);
    put(h, {0, 9, 130, 6}, fixed(c.name), kBold);
    double y = 15;
    if (!cash) {
        put(h, {0, y, 130, 6}, fixed(payrollName));
        y += 6;
    }
    h.addText({130, 9, 60, 6},
              list == PayeeList::EWallet  ? QStringLiteral("Page: [page#] ")
              : list == PayeeList::Cheque ? QStringLiteral("Page : [Page#]")
                                          : QStringLiteral("Page : [page#]"),
              {}, HAlign::Right);
    put(h, {0, y, 190, 6}, dateLine(cash ? QStringLiteral("To: ") : QStringLiteral("To:"), c));
    // The header ends 8 below the date line: at 23 for the cash list and at 29 for the others,
    // which print the payroll name first.
    h.height = y + 8;

    QList<Column> columns{{QStringLiteral("Nr"), 0, 15, QStringLiteral("Nommer")},
                          {QStringLiteral("Name"), 15, 60, QStringLiteral("Naam")},
                          {QStringLiteral("Workgroup"), 75, 25, QStringLiteral("Werkspan")}};
    if (cash) {
        // Columns without a field stay blank for handwriting. The positions are chosen per list,
        // so the total in the footer has to use the same amount width.
        columns << Column{QStringLiteral("Net"), 100, 30, QStringLiteral("Bedrag"), true}
                << Column{QStringLiteral("Signature"), 135, 55, QString()};
    } else {
        columns << Column{QStringLiteral("Amount"), 100, 25, QStringLiteral("Bedrag"), true}
                << Column{QStringLiteral("Ref Nr"), 128, 20, QString()}
                << Column{QStringLiteral("Date"), 148, 20, QString()}
                << Column{QStringLiteral("Signature"), 168, 22, QString()};
    }
    DataBand &band = table(r, columns, 190);
    // A thin line under each row, from the amount to the right edge, gives the blank columns
    // something to write on.
    band.band.addLine({100, 5.8}, {190, 5.8}, 0.1);

    MemoryRowSource rows{{QStringLiteral("Nommer"), QStringLiteral("Naam"), QStringLiteral("Werkspan"),
                          QStringLiteral("Bedrag")}};
    double total = 0;
    // `payees` is the parameter here and hides the function of the same name.
    for (const Payee &p : payees) {
        rows.append({p.number, p.name, p.group, p.amount});
        total += p.amount;
    }
    Band &foot = band.footer;
    foot.addLine({0, 1}, {190, 1});
    const QString label = list == PayeeList::EWallet  ? QStringLiteral("Total payouts :")
                          : list == PayeeList::Cheque ? QStringLiteral("Total Payouts :")
                                                      : QStringLiteral("Total:");
    put(foot, {40, 2, 60, 6}, fixed(label), kBold);
    // The width follows the amount column, 30 for cash and 25 otherwise, so that the total lines
    // up with the amounts above it on the right.
    put(foot, {100, 2, cash ? 30.0 : 25.0, 6}, amount(total), kBold, HAlign::Right);
    y = 10;
    if (cash) {
        for (const QString &line : cashDeclaration()) {
            put(foot, {0, y, 190, 5}, fixed(line), Font{}.withSize(8));
            y += 5;
        }
        y += 2;
    }
    put(foot, {0, y, 60, 6}, fixed(QStringLiteral("Total number of people")), kBold);
    put(foot, {60, y, 20, 6}, fixed(QString::number(payees.size())), kBold, HAlign::Right);
    // With the six lines of the declaration, `y` goes from 10 to 40 and then 42, so the cash
    // footer is 48 high; the other lists need 16.
    foot.height = y + 6;
    printedLine(r,
                list == PayeeList::Cheque ? QStringLiteral("Printed : [Date], [Time]")
                                          : QStringLiteral("Printed : [date], [time]"),
                190);
    return run(r, rows, options);
}

// Prints the list of one bank on landscape paper. It takes `transfers` as given and does not
// compare them with `bank`, so the caller passes the result of bankTransfers() for the same name.
Document bankTransferReport(const QString &payrollName, const Company &c, const QString &bank,
                            const QList<BankTransfer> &transfers, const Options &options)
{
    Report r;
    r.page = PageSetup::a4(QPageLayout::Landscape);
    r.title = QStringLiteral("LIST OF BANK TRANSFERS");
    const double w = 277;
    Band &h = r.pageHeader;
    put(h, {0, 0, w, 8}, fixed(r.title), kTitle, HAlign::Center);
    put(h, {0, 9, 200, 6}, fixed(c.name), kBold);
    put(h, {0, 15, 200, 6}, fixed(payrollName));
    put(h, {0, 21, 200, 6}, fixed(bank), kBold);
    h.addText({200, 9, 77, 6}, QStringLiteral("Page : [page#]"), {}, HAlign::Right);
    put(h, {0, 27, w, 6}, dateLine(QStringLiteral("To:"), c));
    h.height = 35;
    // The column widths add up to the full 277, and each column starts where the one before ends.
    // To widen one, another must shrink and the ones between must move.
    DataBand &band = table(r,
                           {{QStringLiteral("Nr"), 0, 15, QStringLiteral("Nommer")},
                            {QStringLiteral("Name"), 15, 65, QStringLiteral("Naam")},
                            {QStringLiteral("Bank"), 80, 45, QStringLiteral("Bank")},
                            {QStringLiteral("Branch Nr"), 125, 30, QStringLiteral("Taknommer")},
                            {QStringLiteral("Bank Account Nr"), 155, 40, QStringLiteral("Bankrekeningnr")},
                            {QStringLiteral("Type of Account"), 195, 42, QStringLiteral("Tipe")},
                            {QStringLiteral("Amount"), 237, 40, QStringLiteral("Bedrag"), true}},
                           w);
    // These names belong to the row source and need only match the columns above: "Tipe" here
    // stands for the table field "Tipe rekening".
    MemoryRowSource rows{{QStringLiteral("Nommer"), QStringLiteral("Naam"), QStringLiteral("Bank"),
                          QStringLiteral("Taknommer"), QStringLiteral("Bankrekeningnr"),
                          QStringLiteral("Tipe"), QStringLiteral("Bedrag")}};
    double total = 0;
    for (const BankTransfer &t : transfers) {
        rows.append({t.number, t.name, t.bank, t.branch, t.account, t.accountType, t.amount});
        total += t.amount;
    }
    Band &foot = band.footer;
    foot.addLine({0, 1}, {w, 1});
    put(foot, {155, 2, 82, 6}, fixed(QStringLiteral("Total amount ")), kBold);
    put(foot, {237, 2, 40, 6}, amount(total), kBold, HAlign::Right);
    put(foot, {0, 8, 60, 6}, fixed(QStringLiteral("Total number of people")), kBold);
    put(foot, {60, 8, 20, 6}, fixed(QString::number(transfers.size())), kBold, HAlign::Right);
    foot.height = 14;
    printedLine(r, QStringLiteral("Printed : [date], [time]"), w);
    return run(r, rows, options);
}

// Works as accountLines() does, with the account number added for the history reports, and
// likewise returns the shared table to its first row.
QList<NumberedLine> numberedLines(TFormdata &dm)
{
    Table &t = dm.Table1;
    if (!t.active())
        t.open();
    QList<NumberedLine> out;
    for (t.first(); !t.eof(); t.next())
        out << NumberedLine{t.fieldByName(QStringLiteral("No")).asInteger(), text(t, "Beskrywing"),
                            money(t, "Debiet"), money(t, "Krediet")};
    t.first();
    return out;
}

namespace {

// The account table of both history summaries, its totals under it.
Document historyReport(Report &r, const QStringList &heads, const QString &totals,
                       const QList<NumberedLine> &lines, const Options &options)
{
    // `heads` must hold four texts in the order number, account, debit, credit. The caller has to
    // finish page header and page footer first, because this function ends by preparing the
    // document.
    DataBand &band = table(r,
                           {{heads[0], 0, 20, QStringLiteral("No")},
                            {heads[1], 20, 90, QStringLiteral("Beskrywing")},
                            {heads[2], 110, 40, QStringLiteral("Debiet"), true},
                            {heads[3], 150, 40, QStringLiteral("Krediet"), true}},
                           190);
    MemoryRowSource rows{{QStringLiteral("No"), QStringLiteral("Beskrywing"), QStringLiteral("Debiet"),
                          QStringLiteral("Krediet")}};
    double debit = 0, credit = 0;
    // The totals are summed from the rows printed, so they agree with the columns above even if
    // `lines` is empty, when both are 0.
    for (const NumberedLine &l : lines) {
        rows.append({l.number, l.description, l.debit, l.credit});
        debit += l.debit;
        credit += l.credit;
    }
    Band &foot = band.footer;
    foot.addLine({0, 1}, {190, 1});
    put(foot, {20, 2, 90, 6}, fixed(totals), kBold);
    put(foot, {110, 2, 40, 6}, amount(debit), kBold, HAlign::Right);
    put(foot, {150, 2, 40, 6}, amount(credit), kBold, HAlign::Right);
    foot.height = 9;
    return run(r, rows, options);
}

} // namespace

// Sets up the page header and footer and leaves the account table to historyReport(). The dates
// are for print only: they do not select any lines.
Document mainSummaryReport(const QString &payrollName, const QString &companyName, const QDate &begin,
                           const QDate &end, const QList<NumberedLine> &lines, const Options &options)
{
    Report r;
    r.title = QStringLiteral("MAIN SALARY AND WAGE SUMMARY");
    r.page = PageSetup::a4();
    Band &h = r.pageHeader;
    put(h, {0, 0, 190, 8}, fixed(r.title), kTitle, HAlign::Center);
    put(h, {0, 9, 130, 6}, fixed(companyName), kBold);
    put(h, {0, 15, 130, 6}, fixed(payrollName));
    h.addText({130, 9, 60, 6}, QStringLiteral("Page nr : [PAGE#]"), {}, HAlign::Right);
    put(h, {0, 21, 190, 6},
        join({fixed(QStringLiteral("Date : From : ")), date(begin), fixed(QStringLiteral("  To : ")),
              date(end)}));
    h.height = 29;
    printedLine(r, QStringLiteral("Printed : [Date], [Time]"), 190);
    return historyReport(r,
                         {QStringLiteral("Number"), QStringLiteral("Account"), QStringLiteral("Debit"),
                          QStringLiteral("Credit")},
                         QStringLiteral("Totals :"), lines, options);
}

// Nothing here ties `lines` to `employee`, so the caller must read them after summariseEmployee()
// has stored that employee's sums in REKENING and before another summary replaces them.
Document employeeSummaryReport(const QString &payrollName, const QString &companyName, const QDate &begin,
                               const QDate &end, int employee, const QString &name,
                               const QList<NumberedLine> &lines, const Options &options)
{
    Report r;
    r.title = QStringLiteral("EMPLOYEE SALARY/WAGE SUMMARY");
    r.page = PageSetup::a4();
    Band &h = r.pageHeader;
    put(h, {0, 0, 190, 8}, fixed(r.title), kTitle, HAlign::Center);
    put(h, {0, 9, 190, 6}, fixed(companyName), kBold);
    put(h, {0, 15, 190, 6}, fixed(payrollName));
    put(h, {0, 21, 190, 6},
        join({fixed(QStringLiteral("Date from: ")), date(begin), fixed(QStringLiteral(" to ")), date(end)}));
    put(h, {0, 27, 190, 6}, fixed(QString::number(employee) + QStringLiteral("  ") + name), kBold);
    // The line naming the employee makes this header 6 higher than the 29 of the main summary.
    h.height = 35;
    printedLine(r, QStringLiteral("Printed: [date], [Time]"), 190);
    return historyReport(
        r,
        {QStringLiteral("No"), QStringLiteral("Account"), QStringLiteral("Debit"), QStringLiteral("Credit")},
        QStringLiteral("Totals:"), lines, options);
}

// Shows the chosen reports one after another in a fixed order. The coin analysis comes before the
// summary and so prints the company figures as they stand, while the lists after it see what the
// summary stored.
void printRunReports(TFormdata &dm, const QString &payrollName, const Choices &choices,
                     const Printer &printer)
{
    // The employee master should follow the pay sheet, as the period summary expects. This
    // restores the link if the master table now follows something else, and does nothing while the
    // pay sheet is closed.
    const auto relink = [&dm] {
        if (dm.Table16.active() && dm.Table12.master() != &dm.Table16)
            dm.linkEmployeeMasterToPaySheet();
    };
    if (choices.coins) {
        // Holding the pointer keeps the window until the end of this block, through the preview.
        // Without a callback it is null and the report is shown all the same.
        const std::shared_ptr<void> window = printer.coinAnalysis ? printer.coinAnalysis() : nullptr;
        printer.preview(coinAnalysisReport(payrollName, readCompany(dm), printer.options));
    }
    if (choices.summary) {
        // computePeriodSummary() takes its progress window by reference, so a caller that supplies
        // none gets this one, which does nothing.
        struct NoProgress : SummaryProgress
        {
            void open(int) override {}
            void step() override {}
            void release() override {}
        } none;
        {
            // The summary writes to these three tables and opens no unit of work itself. The inner
            // block ends the transaction before the preview, so the tables are not held while the
            // report is shown.
            platform::db::Transaction tx(
                dm.payrollFolder(),
                {QStringLiteral("BSTAAT.DB"), QStringLiteral("REKENING.DB"), QStringLiteral("FIRMA.DB")});
            computePeriodSummary(dm, printer.progress ? *printer.progress : none);
            tx.commit();
        }
        // Must come after the commit, since it reads back the figures just written. The arguments
        // may be evaluated in any order, which does no harm: they read FIRMA, REKENING and the
        // shared figures separately.
        printer.preview(periodSummaryReport(payrollName, readCompany(dm), accountLines(dm), summaryFigures(),
                                            printer.options));
    }
    // This order decides the order of the previews, whatever the order in which the choices were
    // made.
    const std::pair<bool, PayeeList> lists[] = {{choices.eWallet, PayeeList::EWallet},
                                                {choices.cheque, PayeeList::Cheque},
                                                {choices.cash, PayeeList::Cash}};
    for (const auto &[chosen, list] : lists) {
        if (!chosen)
            continue;
        printer.preview(
            payeeListReport(list, payrollName, readCompany(dm), payees(dm, list), printer.options));
        relink();
    }
    if (choices.transfers) {
        // Read once for the headings of all banks; bankTransfers() reads the record again for its
        // own ranges.
        const Company company = readCompany(dm);
        // One list for each bank with payees in the selection; a bank without any shows none.
        for (const QString &bank : banks(dm.payrollFolder())) {
            // Goes through the selected pay sheet rows again for each bank, so the time grows with
            // the number of banks.
            const QList<BankTransfer> transfers = bankTransfers(dm, bank);
            if (!transfers.isEmpty())
                printer.preview(bankTransferReport(payrollName, company, bank, transfers, printer.options));
        }
        relink();
    }
}

} // namespace payrun::reports
