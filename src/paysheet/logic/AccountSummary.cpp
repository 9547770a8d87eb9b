/*
 * Lists what each selected employee has on one account in this period and lays the list out as an
 * A4 report with a total. accountSummaryRows borrows the data module's shared pay sheet: it
 * filters it, walks it and gives it back unfiltered on the employee it stood on. References for
 * deduction accounts come from a separate handle on the master table. accountSummaryReport needs
 * only the finished rows and touches no table.
 */
#include "paysheet/logic/AccountSummary.h"

#include "data/logic/Unitdata.h"

#include "platform/db/Cleanup.h"
#include "platform/db/Filter.h"
#include "platform/db/Table.h"
#include "platform/report/Engine.h"
#include "platform/report/RowSource.h"

namespace paysheet {

namespace {

using platform::db::where;

// Account 3 is read from Bedr3 and account 13 from Bedrag3. The empty name for a number outside 1
// to 20 tells accountSummaryRows to return before it touches a table.
QString amountField(int account)
{
    if (account >= 1 && account <= 10)
        return QStringLiteral("Bedr%1").arg(account);
    if (account >= 11 && account <= 20)
        return QStringLiteral("Bedrag%1").arg(account - 10);
    return {};
}

} // namespace

QList<AccountSummaryRow> accountSummaryRows(TFormdata &dm, int account)
{
    QList<AccountSummaryRow> rows;
    const QString field = amountField(account);
    if (field.isEmpty())
        return rows;
    platform::db::Table &company = dm.Tablemagt;
    auto value = [&company](const char *name) {
        return company.fieldByName(QString::fromUtf8(name)).value();
    };
    // The selection as the options dialog left it; a bound it left empty does not limit.
    platform::db::Filter selection = where(QStringLiteral("Betaal")) == QStringLiteral("Betaal");
    const std::pair<const char *, const char *> bounds[] = {
        {"Werkspan", "BWspan"}, {"Werkspan", "EWspan"}, {"Nommer", "BKlok"}, {"Nommer", "EKlok"}};
    for (const auto &[on, bound] : bounds) {
        // Null and empty text both mean no limit. A numeric 0 does limit, since its text is "0":
        // an EKlok of 0 would keep only numbers up to 0.
        const QVariant v = value(bound);
        if (v.isNull() || v.toString().isEmpty())
            continue;
        const auto f = where(QString::fromUtf8(on));
        // The first letter of the bound's name picks the comparison, B for the lower end and E for
        // the upper, so a new bound must follow that naming. With BKlok 100 and EKlok 200 the
        // condition becomes Nommer >= 100 and Nommer <= 200, both ends included.
        selection = selection && (bound[0] == 'B' ? f >= v : f <= v);
    }
    // The shared pay sheet, whose earning amounts are calculated; unfiltered afterwards and back
    // on its employee.
    platform::db::Table &sheet = dm.Table16;
    // Taken before the filter is set, because filtering can move the sheet off this employee. An
    // empty sheet leaves a null value, and nothing is searched for afterwards.
    const QVariant current =
        sheet.isEmpty() ? QVariant() : sheet.fieldByName(QStringLiteral("Nommer")).value();
    // The destructor does the restoring, so it also happens when a read below throws. It lifts the
    // filter first, because the remembered employee may lie outside the selection, for instance
    // when marked as not paid. The object is created before the filter is set, which covers a
    // failure there as well.
    struct Restore
    {
        platform::db::Table &sheet;
        QVariant current;
        ~Restore()
        {
            platform::db::liftFilter(sheet);
            platform::db::cleanUp("the pay sheet's current record", [this] {
                if (!current.isNull())
                    sheet.locate({QStringLiteral("Nommer")}, {current});
            });
        }
    } restore{sheet, current};
    sheet.setFilter(selection);
    sheet.setFiltered(true);
    platform::db::Table master(dm.payrollFolder(), QStringLiteral("AANSTEL.DB"));
    // findKey below searches by this index, so the key passed to it must be the employee number.
    master.setIndexName(QStringLiteral("SNumeries"));
    master.open();
    for (sheet.first(); !sheet.eof(); sheet.next()) {
        AccountSummaryRow r;
        r.nommer = sheet.fieldByName(QStringLiteral("Nommer")).asInteger();
        r.naam = sheet.fieldByName(QStringLiteral("Naam")).asString();
        r.bedrag = sheet.fieldByName(field).asFloat();
        // Earning accounts skip the search and keep an empty reference. A deduction row whose
        // employee has no master record is still listed, with its amount and a blank reference.
        // Account 13 reads Verw13 here although its amount is in Bedrag3: the reference keeps the
        // full account number.
        if (account >= 11 && master.findKey({r.nommer}))
            r.verwysing = master.fieldByName(QStringLiteral("Verw%1").arg(account)).asString().left(50);
        rows << r;
    }
    return rows;
}

// The rows are printed in the order given, with no sorting or selection here. The column captions
// sit in the page header and so return on each page.
platform::report::Document accountSummaryReport(const QList<AccountSummaryRow> &rows, const QString &account,
                                                const QDate &begin, const QDate &end, const QDateTime &now)
{
    using namespace platform::report;
    MemoryRowSource source({QStringLiteral("Nommer"), QStringLiteral("Naam"), QStringLiteral("Verwysing"),
                            QStringLiteral("Bedrag")});
    for (const AccountSummaryRow &r : rows)
        source.append({r.nommer, r.naam, r.verwysing, r.bedrag});
    Report report;
    report.title = QStringLiteral(" Account Report");
    report.page = PageSetup::a4();
    const Font bold = Font{}.withBold();
    const Regional regional = Regional::current();
    auto date = [&regional](const QDate &d) { return formatValue(d, ValueFormat::date(), regional); };
    report.reportTitle.height = 24;
    report.reportTitle.addText({0, 0, 190, 8}, QStringLiteral(" Account Report"), bold.withSize(14));
    // The description is passed as a value through a function, because square brackets in a plain
    // text mark a field.
    report.reportTitle.addText(
        {0, 9, 190, 6}, [account](const Values &) { return account; }, bold);
    const QString period = QStringLiteral("Period: ") + date(begin) + QStringLiteral(" to ") + date(end);
    report.reportTitle.addText({0, 16, 190, 6}, [period](const Values &) { return period; });
    report.pageHeader.height = 8;
    report.pageHeader.addText({0, 1, 20, 6}, QStringLiteral("No"), bold);
    report.pageHeader.addText({22, 1, 80, 6}, QStringLiteral("Name"), bold);
    report.pageHeader.addText({104, 1, 50, 6}, QStringLiteral("Reference Number"), bold);
    report.pageHeader.addText({156, 1, 34, 6}, QStringLiteral("Amount"), bold, HAlign::Right);
    report.pageHeader.addLine({0, 7.5}, {190, 7.5});
    DataBand &lines = report.addData(QStringLiteral("Rows"), 6);
    lines.band.addText({0, 0, 20, 6}, QStringLiteral("[Nommer]"));
    lines.band.addText({22, 0, 80, 6}, QStringLiteral("[Naam]")).clip = true;
    lines.band.addText({104, 0, 50, 6}, QStringLiteral("[Verwysing]")).clip = true;
    lines.band.addText({156, 0, 34, 6}, QStringLiteral("[Bedrag]"), {}, HAlign::Right).format =
        ValueFormat::number(2);
    // The report summary is printed once, after the last row, so its sum covers the whole list and
    // not a single page.
    report.reportSummary.height = 8;
    report.reportSummary.addLine({156, 1}, {190, 1});
    report.reportSummary.addText({156, 1.5, 34, 6}, QStringLiteral("[SUM(Bedrag)]"), bold, HAlign::Right)
        .format = ValueFormat::number(2);
    report.pageFooter.height = 8;
    report.pageFooter.addLine({0, 1}, {190, 1});
    report.pageFooter.addText({0, 2, 120, 5}, QStringLiteral("Printed: [Date] [Time]"));
    report.pageFooter.addText({120, 2, 70, 5}, QStringLiteral("Page: [Page#]"), {}, HAlign::Right);
    Sources sources;
    sources.add(QStringLiteral("Rows"), source);
    RunOptions options;
    options.now = now;
    return prepare(report, sources, options);
}

} // namespace paysheet
