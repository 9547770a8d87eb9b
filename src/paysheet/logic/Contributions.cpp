/*
 * Builds the employer and employee contribution report in two steps. The first walks the shared
 * pay sheet, keeps the paid employees inside the company's bounds who have an amount, and looks up
 * their names in a separately opened master table. The second needs no database: it turns the
 * finished rows into a laid-out document and adds up the totals itself. Both steps take the same
 * account pair, the first for its account numbers and the second for its heading.
 */
#include "paysheet/logic/Contributions.h"

#include "data/logic/Unitdata.h"

#include "platform/core/NumberFormat.h"
#include "platform/core/RegionalSettings.h"
#include "platform/db/Table.h"
#include "platform/report/Engine.h"
#include "platform/report/RowSource.h"

namespace paysheet {

// Account 3 gives "Bedr3" and account 13 gives "Bedrag3". The empty result for other accounts is a
// signal that contributionRows turns into an amount of 0.
QString contributionAmountField(int account)
{
    if (account >= 1 && account <= 10)
        return QStringLiteral("Bedr%1").arg(account);
    if (account >= 11 && account <= 20)
        return QStringLiteral("Bedrag%1").arg(account - 10);
    return {};
}

// Amounts are floating point, so a remainder such as 0.004 is treated as nothing, while a full
// cent of either sign still counts.
bool countsAsZero(double amount)
{
    return amount > -0.01 && amount < 0.01;
}

QString randText(double amount)
{
    return QStringLiteral("R ") + platform::core::formatGeneral(amount);
}

QList<ContributionRow> contributionRows(TFormdata &dm, const ContributionPair &pair)
{
    QList<ContributionRow> rows;
    const QString employerField = contributionAmountField(pair.werkgewer);
    const QString employeeField = contributionAmountField(pair.werknemer);
    platform::db::Table &company = dm.Tablemagt;
    auto bound = [&company](const char *name) { return company.fieldByName(QString::fromUtf8(name)); };
    const auto &bWspan = bound("BWspan");
    const auto &eWspan = bound("EWspan");
    const auto &bKlok = bound("BKlok");
    const auto &eKlok = bound("EKlok");
    const QString firstGroup = bWspan.asString();
    const QString lastGroup = eWspan.asString();
    // An empty lower group needs no flag of its own, since no text sorts before the empty text. An
    // empty upper bound would shut out every named group, so it is switched off explicitly.
    const bool toLastGroup = lastGroup.isEmpty();
    // An empty lower bound becomes 0, so numbers from 0 upwards pass.
    const int firstNumber = bKlok.isNull() ? 0 : bKlok.asInteger();
    const bool toLastNumber = eKlok.isNull();
    // The 0 is only a filler; the test below does not look at lastNumber when toLastNumber is set.
    const int lastNumber = toLastNumber ? 0 : eKlok.asInteger();

    platform::db::Table &sheet = dm.Table16;
    // The walk moves the sheet, so an edit in progress is posted first and not left open on a
    // record being left.
    if (sheet.isEditing())
        sheet.post();
    const QVariant current =
        sheet.isEmpty() ? QVariant() : sheet.fieldByName(QStringLiteral("Nommer")).value();
    struct BackOnCurrent
    {
        platform::db::Table &sheet;
        QVariant current;
        // Runs on each way out, including a throw from opening the master table or reading a
        // field. An empty sheet leaves current null, and then there is nothing to find again.
        ~BackOnCurrent()
        {
            if (!current.isNull())
                sheet.locate({QStringLiteral("Nommer")}, {current});
        }
    } back{sheet, current};

    // A local table with its own position and index, so the lookups do not move a table that
    // others share. It lasts only as long as this call.
    platform::db::Table master(dm.payrollFolder(), QStringLiteral("AANSTEL.DB"));
    master.setIndexName(QStringLiteral("SNumeries"));
    master.open();
    // An account outside 1 to 20 has no field and counts as 0, so a pair with only one valid
    // account still gives rows for that side.
    auto amount = [&sheet](const QString &field) {
        return field.isEmpty() ? 0.0 : sheet.fieldByName(field).asFloat();
    };
    for (sheet.first(); !sheet.eof(); sheet.next()) {
        const int nommer = sheet.fieldByName(QStringLiteral("Nommer")).asInteger();
        const QString group = sheet.fieldByName(QStringLiteral("Werkspan")).asString();
        if (group < firstGroup || (!toLastGroup && group > lastGroup))
            continue;
        if (nommer < firstNumber || (!toLastNumber && nommer > lastNumber))
            continue;
        if (sheet.fieldByName(QStringLiteral("Betaal")).asString() != QLatin1String("Betaal"))
            continue;
        ContributionRow r;
        r.nommer = nommer;
        r.werkgewer = amount(employerField);
        r.werknemer = amount(employeeField);
        // Both sides must be nothing for the record to be left out: 0 and 150 stays in, 0 and
        // 0.004 does not.
        if (countsAsZero(r.werkgewer) && countsAsZero(r.werknemer))
            continue;
        // An employee missing from the master keeps the row, with empty name and ID, so the
        // amounts still reach the totals.
        if (master.findKey({nommer})) {
            r.naam = master.fieldByName(QStringLiteral("Van & voorletters")).asString();
            r.idNommer = master.fieldByName(QStringLiteral("ID nommer")).asString();
        }
        rows << r;
    }
    return rows;
}

// Expects rows already filtered: each one is printed, summed and counted as a contributor. The
// result is prepared in full before the function returns, so the local row source need not outlive
// it.
platform::report::Document contributionReport(const QList<ContributionRow> &rows,
                                              const ContributionPair &pair, const QString &firmaNaam,
                                              const QDate &begin, const QDate &end, const QDateTime &now)
{
    using namespace platform::report;
    // The names here are the ones the data band quotes in square brackets, and append below gives
    // its values in this same order. A change to one needs the same change to the others.
    MemoryRowSource source({QStringLiteral("Nommer"), QStringLiteral("Naam"), QStringLiteral("ID"),
                            QStringLiteral("Werkgewer"), QStringLiteral("Werknemer")});
    double employerTotal = 0;
    double employeeTotal = 0;
    for (const ContributionRow &r : rows) {
        source.append(
            {QString::number(r.nommer), r.naam, r.idNommer, randText(r.werkgewer), randText(r.werknemer)});
        // The totals add the amounts themselves, not their printed texts.
        employerTotal += r.werkgewer;
        employeeTotal += r.werknemer;
    }
    Report report;
    report.title = QStringLiteral("EMPLOYER AND EMPLOYEE CONTRIBUTIONS");
    report.page = PageSetup::a4();
    const Font bold = Font{}.withBold();
    // Wraps a text that is already final in a function that ignores the row values. The text is
    // captured by value, so the totals must be complete before they are passed in.
    auto fixed = [](const QString &text) { return [text](const Values &) { return text; }; };
    using platform::core::formatShortDate;

    report.reportTitle.height = 24;
    report.reportTitle.addText({0, 0, 190, 8}, QStringLiteral("EMPLOYER AND EMPLOYEE CONTRIBUTIONS"),
                               bold.withSize(14));
    report.reportTitle.addText({0, 9, 190, 6}, fixed(firmaNaam), bold);
    report.reportTitle.addText({0, 16, 190, 6}, fixed(QStringLiteral("Period: ") + formatShortDate(begin) +
                                                      QStringLiteral(" to ") + formatShortDate(end)));

    report.pageHeader.height = 14;
    // The description is centred over both amount columns, from 120 to 190, and clipped so that a
    // long one stays inside that width.
    report.pageHeader.addText({120, 0, 70, 6}, fixed(pair.beskrywing), bold, HAlign::Center).clip = true;
    report.pageHeader.addText({0, 7, 90, 6}, QStringLiteral("Number, Name"), bold);
    report.pageHeader.addText({92, 7, 36, 6}, QStringLiteral("ID Number"), bold);
    report.pageHeader.addText({120, 7, 34, 6}, QStringLiteral("Employer"), bold, HAlign::Right);
    report.pageHeader.addText({156, 7, 34, 6}, QStringLiteral("Employee"), bold, HAlign::Right);
    report.pageHeader.addLine({0, 13.5}, {190, 13.5});

    // The band is tied to its rows by the name "Rows", which must match the name given to
    // sources.add below.
    DataBand &lines = report.addData(QStringLiteral("Rows"), 6);
    lines.band.addText({0, 0, 14, 6}, QStringLiteral("[Nommer]"));
    // Names have no fixed length, so they are cut at the column's edge and do not run into the ID.
    lines.band.addText({16, 0, 74, 6}, QStringLiteral("[Naam]")).clip = true;
    lines.band.addText({92, 0, 36, 6}, QStringLiteral("[ID]")).clip = true;
    lines.band.addText({120, 0, 34, 6}, QStringLiteral("[Werkgewer]"), {}, HAlign::Right);
    lines.band.addText({156, 0, 34, 6}, QStringLiteral("[Werknemer]"), {}, HAlign::Right);

    report.reportSummary.height = 22;
    report.reportSummary.addLine({120, 1}, {190, 1});
    report.reportSummary.addText({60, 2, 58, 6}, QStringLiteral(" TOTAL "), bold);
    report.reportSummary.addText({120, 2, 34, 6}, fixed(randText(employerTotal)), bold, HAlign::Right);
    report.reportSummary.addText({156, 2, 34, 6}, fixed(randText(employeeTotal)), bold, HAlign::Right);
    report.reportSummary.addText({60, 9, 94, 6}, QStringLiteral(" TOTAL AMOUNT PAYABLE"), bold);
    // With employer amounts of 100 and 200 and employee amounts of 50 and 75, the totals above
    // read 300 and 125, and this one 425.
    report.reportSummary.addText({156, 9, 34, 6}, fixed(randText(employerTotal + employeeTotal)), bold,
                                 HAlign::Right);
    report.reportSummary.addText({60, 16, 94, 6}, QStringLiteral("NUMBER OF CONTRIBUTORS"), bold);
    report.reportSummary.addText({156, 16, 34, 6}, fixed(QString::number(rows.size())), bold, HAlign::Right);

    report.pageFooter.height = 8;
    report.pageFooter.addLine({0, 1}, {190, 1});
    report.pageFooter.addText({0, 2, 120, 5}, QStringLiteral("Printed: [Date], [Time]"));
    report.pageFooter.addText({120, 2, 70, 5}, QStringLiteral("Page: [Page#]"), {}, HAlign::Right);
    Sources sources;
    sources.add(QStringLiteral("Rows"), source);
    RunOptions options;
    // The moment of printing comes from the caller; this function does not read the clock.
    options.now = now;
    return prepare(report, sources, options);
}

} // namespace paysheet
