/*
 * Turns one account's balance and ledger rows into a printable statement, as fixed-width text or
 * as an A4 report. Collecting comes first: collectAccountStatement reads the data module's open
 * tables into a plain AccountStatement, and it is the one step here that touches tables. Both
 * outputs then work from that value alone. The text path runs through accountStatementLines, which
 * lays out the lines, and writeAccountStatement, which puts them in a file; the graphic path
 * splits the same value into two linked row sources for the report engine.
 */
#include "paysheet/logic/AccountStatement.h"

#include "data/logic/Unitdata.h"

#include "platform/core/Language.h"
#include "platform/core/Paths.h"
#include "platform/core/RegionalSettings.h"
#include "platform/db/Table.h"
#include "platform/peer/PeerFile.h"
#include "platform/report/Engine.h"
#include "platform/report/RowSource.h"

namespace paysheet {

namespace {

// Cut to width and padded on the right with blanks.
QString column(const QString &text, int width)
{
    // leftJustified pads but does not shorten unless told to, so without the cut a long reference
    // would push the columns after it to the right.
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

// Two decimals with a full stop, right-aligned; wider when it does not fit.
QString amount(double value, int width)
{
    // QString::number ignores the regional settings, which keeps the full stop on every machine.
    // For example, 1234.5 in width 10 becomes three blanks and "1234.50".
    return QString::number(value, 'f', 2).rightJustified(width, QLatin1Char(' '));
}

} // namespace

QStringList accountStatementLines(const AccountStatement &statement)
{
    using platform::core::lang;
    const QString dot = QStringLiteral(".");
    // These five lines come out even when there are no holders, so the text is never empty.
    QStringList lines{statement.firmaNaam, dot, statement.account, dot, dot};
    for (const StatementHolder &h : statement.holders) {
        // The cut applies to a single employee too; padding is added below only for the list of
        // all employees. Number 123456 prints as "12345" either way.
        const QString number = QString::number(h.nommer).left(5);
        const QString name = h.naam.left(40);
        lines << (statement.allEmployees ? column(number, 5) : number) + QLatin1Char(' ') +
                     (statement.allEmployees ? column(name, 40) : name) +
                     lang(QStringLiteral("Balance : "), QStringLiteral("Balans : ")) + amount(h.balans, 12);
        // The headings are spaced by hand to the widths used for the entries below: 10, 15, 25, 10
        // and 10, together 70 characters. The words of both languages must keep to them, and a
        // changed width has to be changed in all three places.
        lines << lang(
            QStringLiteral("Date      Reference      Description                  Debit    Credit "),
            QStringLiteral("Datum     Verwysing      Besonderhede                 Debiet   Krediet"));
        // The amounts bring no separator of their own. 1234567.89 fills its ten places and touches
        // the column before it, and a longer amount moves the rest of the line.
        for (const StatementEntry &e : h.entries)
            lines << column(platform::core::formatShortDate(e.datum), 10) + column(e.verw, 15) +
                         column(e.besonderhede, 25) + amount(e.debiet, 10) + amount(e.krediet, 10);
        lines << dot << dot;
    }
    return lines;
}

QString writeAccountStatement(const QString &folder, const AccountStatement &statement)
{
    // Free text of the tables: a character the code page lacks prints as "?" rather than no statement.
    platform::peer::PeerFile file({.unmappable = platform::peer::Unmappable::Replace});
    for (const QString &line : accountStatementLines(statement))
        file.add(line);
    const QString path = platform::core::entryPath(folder, QStringLiteral("RSTAAT.TXT"));
    file.write(path);
    return path;
}

bool textStatementSelected(const QString &koevert)
{
    return koevert == QLatin1String("A5 Teksstaat") ||
           koevert.compare(QLatin1String("URB FORMAAT"), Qt::CaseInsensitive) == 0;
}

// Both modes share the lambda add and differ only in which employees they hand to it. The searches
// move Table18 and the reading moves Table19, and neither is put back, so a caller that needs
// their places must keep them itself.
AccountStatement collectAccountStatement(TFormdata &dm, bool all)
{
    AccountStatement s;
    s.firmaNaam = dm.Tablemagt.fieldByName(QStringLiteral("FirmaNaam")).asString();
    s.account = dm.Table1.fieldByName(QStringLiteral("Beskrywing")).asString();
    s.allEmployees = all;
    auto add = [&](int nommer, const QString &naam) {
        // The search must come before the reading below. It puts Table18 on the employee's balance
        // row, and Table19 is then read from end to end with no filter set here, so its rows are
        // this employee's only because that table follows Table18.
        if (!dm.Table18.locate({QStringLiteral("Klok")}, {nommer}))
            return;
        StatementHolder h{nommer, naam, dm.Table18.fieldByName(QStringLiteral("Balans")).asFloat(), {}};
        platform::db::Table &ledger = dm.Table19;
        for (ledger.first(); !ledger.eof(); ledger.next())
            h.entries << StatementEntry{ledger.fieldByName(QStringLiteral("Datum")).asDate(),
                                        ledger.fieldByName(QStringLiteral("Verw")).asString(),
                                        ledger.fieldByName(QStringLiteral("Besonderhede")).asString(),
                                        ledger.fieldByName(QStringLiteral("Debiet")).asFloat(),
                                        ledger.fieldByName(QStringLiteral("Krediet")).asFloat()};
        // Added once the ledger has been read, because the list takes a copy; entries appended to
        // h later would not reach it. An employee with a balance row but no ledger rows is still
        // added, with an empty list.
        s.holders << h;
    };
    // An empty pay sheet gives a statement with the company and account names and no holders.
    // Table16 is only read here and stays on its record.
    if (!all) {
        if (!dm.Table16.isEmpty())
            add(dm.Table16.fieldByName(QStringLiteral("Nommer")).asInteger(),
                dm.Table16.fieldByName(QStringLiteral("Naam")).asString());
        return s;
    }
    // A handle of its own: the shared pay sheet keeps its place, order and filter.
    platform::db::Table sheet(dm.payrollFolder(), QStringLiteral("BSTAAT.DB"));
    // The holders are appended as the sheet delivers them, so this index alone decides their order
    // in the text and in the report.
    sheet.setIndexName(QStringLiteral("Numeries"));
    sheet.open();
    for (sheet.first(); !sheet.eof(); sheet.next())
        add(sheet.fieldByName(QStringLiteral("Nommer")).asInteger(),
            sheet.fieldByName(QStringLiteral("Naam")).asString());
    return s;
}

platform::report::Document accountDetailReport(const AccountStatement &statement, const QDate &begin,
                                               const QDate &end, const QDateTime &now)
{
    using namespace platform::report;
    MemoryRowSource holders({QStringLiteral("Klok"), QStringLiteral("Naam"), QStringLiteral("Balans")});
    MemoryRowSource lines({QStringLiteral("Klok"), QStringLiteral("Datum"), QStringLiteral("Verw"),
                           QStringLiteral("Besonderhede"), QStringLiteral("Debiet"),
                           QStringLiteral("Krediet")});
    // The nested entries are flattened into two tables. Each ledger row repeats its holder's
    // number as Klok, the field the detail band is linked by: holder 12 with three entries gives
    // one row in holders and three in lines, all with Klok 12.
    for (const StatementHolder &h : statement.holders) {
        holders.append({h.nommer, h.naam, h.balans});
        for (const StatementEntry &e : h.entries)
            lines.append({h.nommer, e.datum, e.verw, e.besonderhede, e.debiet, e.krediet});
    }
    Report report;
    report.title = QStringLiteral("Report");
    report.page = PageSetup::a4();
    const Font bold = Font{}.withBold();
    const Regional regional = Regional::current();
    auto date = [&regional](const QDate &d) { return formatValue(d, ValueFormat::date(), regional); };
    const QString company = statement.firmaNaam;
    const QString account = statement.account;
    report.pageHeader.height = 8;
    // Square brackets in a text mark a field, as in "[Page#]" below. The company name is therefore
    // supplied by a function, as a value. The function holds its own copy, so it does not depend
    // on the statement.
    report.pageHeader
        .addText(
            {0, 0, 110, 6}, [company](const Values &) { return company; }, bold)
        .clip = true;
    report.pageHeader.addText({110, 0, 40, 6}, QStringLiteral("Page: [Page#]"));
    report.pageHeader.addText({150, 0, 40, 6}, QStringLiteral("[Date]"), {}, HAlign::Right);
    report.reportTitle.height = 22;
    report.reportTitle.addText({0, 0, 190, 8}, QStringLiteral("Report"), bold.withSize(14));
    report.reportTitle.addText(
        {0, 9, 190, 6}, [account](const Values &) { return account; }, bold);
    const QString period = QStringLiteral("Period : ") + date(begin) + QStringLiteral(" -- ") + date(end);
    report.reportTitle.addText({0, 15, 190, 6}, [period](const Values &) { return period; });
    const ValueFormat money = ValueFormat::number(2);
    DataBand &holder = report.addData(QStringLiteral("Holders"), 8);
    holder.band.addText({0, 2, 20, 6}, QStringLiteral("[Klok]"), bold);
    holder.band.addText({22, 2, 100, 6}, QStringLiteral("[Naam]"), bold).clip = true;
    holder.band.addText({124, 2, 26, 6}, QStringLiteral("Balans :"), bold);
    holder.band.addText({150, 2, 40, 6}, QStringLiteral("[Balans]"), bold, HAlign::Right).format = money;
    DataBand &ledger = holder.addDetail(QStringLiteral("Lines"), 6);
    // Ties the ledger rows to the holder being printed; the column headings and the sums in this
    // band's footer thereby belong to one employee.
    ledger.link = {{QStringLiteral("Klok"), QStringLiteral("Klok")}};
    ledger.header.height = 6;
    ledger.header.addText({0, 0, 24, 6}, QStringLiteral("Date"), bold);
    ledger.header.addText({26, 0, 30, 6}, QStringLiteral("Reference"), bold);
    ledger.header.addText({58, 0, 72, 6}, QStringLiteral("Detail"), bold);
    ledger.header.addText({130, 0, 30, 6}, QStringLiteral("Debit"), bold, HAlign::Right);
    ledger.header.addText({160, 0, 30, 6}, QStringLiteral("Credit"), bold, HAlign::Right);
    // The column positions are repeated in the header, band and footer, with debit at 130 and
    // credit at 160, each 30 wide. Move them together, or the sums no longer stand under their
    // amounts.
    ledger.band.addText({0, 0, 24, 6}, QStringLiteral("[Datum]"));
    ledger.band.addText({26, 0, 30, 6}, QStringLiteral("[Verw]")).clip = true;
    ledger.band.addText({58, 0, 72, 6}, QStringLiteral("[Besonderhede]")).clip = true;
    ledger.band.addText({130, 0, 30, 6}, QStringLiteral("[Debiet]"), {}, HAlign::Right).format = money;
    ledger.band.addText({160, 0, 30, 6}, QStringLiteral("[Krediet]"), {}, HAlign::Right).format = money;
    ledger.footer.height = 7;
    ledger.footer.addLine({130, 0.5}, {190, 0.5});
    ledger.footer.addText({130, 1, 30, 6}, QStringLiteral("[SUM(Debiet)]"), bold, HAlign::Right).format =
        money;
    ledger.footer.addText({160, 1, 30, 6}, QStringLiteral("[SUM(Krediet)]"), bold, HAlign::Right).format =
        money;
    report.pageFooter.height = 8;
    report.pageFooter.addLine({0, 1}, {190, 1});
    report.pageFooter.addText({0, 2, 120, 5}, QStringLiteral("Printed : [Date] [Time]"));
    Sources sources;
    sources.add(QStringLiteral("Holders"), holders).add(QStringLiteral("Lines"), lines);
    RunOptions options;
    // The moment of printing is the caller's and is not read from the clock here.
    options.now = now;
    return prepare(report, sources, options);
}

} // namespace paysheet
