/*
 * Works out what each employee has on one account over a range of periods, stores it in the
 * employee table and lays it out as a printed summary. storeAccountSummary() fills Bedrag and
 * Verwysing for the account that summaryAccount() settled on; accountSummaryRows() reads those
 * columns back, and accountSummaryReport() prints the rows that are not practically zero. The
 * columns hold one account at a time, so storing must come before reading, and a further run
 * overwrites the figures of the last.
 */
#include "reports/logic/AccountSummary.h"

#include "reports/logic/ReportParts.h"

#include "data/logic/Unitdata.h"

#include "platform/db/ControlsDisabled.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/report/RowSource.h"

namespace reports {

using platform::db::Dataset;
using platform::db::Field;
using namespace platform::report;
using namespace reports::parts;

// Takes the number from the first two characters of the chosen item: "21 Loan" gives 21, and "5
// Loan" gives 5 once the blank is trimmed. The whole item then serves as the description. An item
// that does not start with a number gives no account.
std::optional<SummaryAccount> summaryAccount(bool useOther, const QString &chosenItem, int startAccount,
                                             const QString &startDescription)
{
    if (!useOther)
        return SummaryAccount{startAccount, startDescription};
    bool ok = false;
    const int number = chosenItem.left(2).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return SummaryAccount{number, chosenItem};
}

QString noAccountChosenText()
{
    return QStringLiteral("Choose one of the accounts 21 to 24 in the list.");
}

// The sign depends on the side an account normally grows on. With a debit of 100 and a credit of
// 30, account 11 gives 70 and account 10 gives -70.
Currency netAmount(int account, const DebitCredit &sums)
{
    return account >= 11 ? sums.debit - sums.credit : sums.credit - sums.debit;
}

// Rewrites every employee's amount and reference and returns the net total. An error on the way is
// passed on to the caller.
Currency storeAccountSummary(TFormdata &dm, const SummaryAccount &account, PeriodRange periods,
                             const SummaryProgress &progress)
{
    const std::map<int, DebitCredit> sums =
        transactionTotalsPerEmployee(dm.payrollFolder(), account.number, periods);

    platform::db::Table &staff = dm.Table12;
    if (!staff.active())
        staff.open();
    // Controls on both tables are kept quiet while the loop walks through the staff. The guards
    // release them on leaving the function, also after an exception.
    const platform::db::ControlsDisabled quietHistory(dm.Table21);
    const platform::db::ControlsDisabled quiet(staff);
    if (progress.start)
        progress.start(staff.recordCount());

    // Accounts 11 to 20 have a reference field of their own, Verw11 to Verw20. For other accounts
    // the pointer stays null and Verwysing is emptied, so no reference from an earlier run
    // remains.
    const bool ownReference = account.number >= 11 && account.number <= 20;
    Field &nommer = staff.fieldByName(QStringLiteral("Nommer"));
    Field &bedrag = staff.fieldByName(QStringLiteral("Bedrag"));
    Field &verwysing = staff.fieldByName(QStringLiteral("Verwysing"));
    Field *reference =
        ownReference ? &staff.fieldByName(QStringLiteral("Verw%1").arg(account.number)) : nullptr;

    // All the changes form one unit on the employee table, committed only after the last employee
    // has been posted.
    platform::db::Transaction unit(dm.payrollFolder(), {QStringLiteral("AANSTEL.DB")});
    DebitCredit grand;
    try {
        for (staff.first(); !staff.eof(); staff.next()) {
            if (progress.step)
                progress.step();
            // An employee without transactions gets zero and is still written, which replaces an
            // amount left by a run for another account.
            const auto found = sums.find(nommer.asInteger());
            const DebitCredit own = found == sums.end() ? DebitCredit{} : found->second;
            staff.edit();
            bedrag.setAsFloat(netAmount(account.number, own).toDouble());
            verwysing.setAsString(reference ? reference->asString() : QString());
            staff.post();
            // Debits and credits are added up separately and netted at the end by the same sign
            // rule as the rows. Totals for a number that is not in the table are not counted.
            grand += own;
        }
        unit.commit();
    } catch (...) {
        // A row caught halfway is dropped here, before the rethrow ends the transaction object
        // declared above the try.
        if (staff.isEditing())
            staff.cancel();
        throw;
    }
    staff.first();
    return netAmount(account.number, grand);
}

// Copies the dataset into plain rows, so the report does not depend on the table's position. A
// closed dataset gives no rows, a null amount counts as zero, and the dataset ends on its first
// record.
std::vector<AccountSummaryRow> accountSummaryRows(Dataset &employees)
{
    std::vector<AccountSummaryRow> rows;
    if (!employees.active())
        return rows;
    const platform::db::ControlsDisabled quiet(employees);
    const Field &nommer = employees.fieldByName(QStringLiteral("Nommer"));
    const Field &naam = employees.fieldByName(QStringLiteral("Van & voorletters"));
    const Field &id = employees.fieldByName(QStringLiteral("ID nommer"));
    const Field &verwysing = employees.fieldByName(QStringLiteral("Verwysing"));
    const Field &bedrag = employees.fieldByName(QStringLiteral("Bedrag"));
    for (employees.first(); !employees.eof(); employees.next())
        rows.push_back({nommer.asInteger(), naam.asString(), id.asString(), verwysing.asString(),
                        bedrag.isNull() ? Currency() : Currency(bedrag.asFloat())});
    employees.first();
    return rows;
}

bool printsInSummary(const AccountSummaryRow &row)
{
    // An amount of 0.009 is 90 units and is left out; 0.01 is 100 units and is printed, as is
    // -0.01.
    constexpr qint64 kAtMost = 90; // 0.009 in ten-thousandths
    return row.bedrag.units() > kAtMost || row.bedrag.units() < -kAtMost;
}

// ---- the layout ----

namespace {

// These names tie the layout to its data: the expressions in the bands use them, and
// accountSummaryReport() must add its sources under the same ones.
const QString kRows = QStringLiteral("AANSTEL");
const QString kCompany = QStringLiteral("FIRMA");
const QString kHeading = QStringLiteral("DSKrit");

const Font kText{QStringLiteral("Arial"), 9};
const Font kBold = kText.withBold();
const Font kTitle = Font{QStringLiteral("Arial"), 12}.withBold();

// Each entry gives the heading, the field, the left edge and the width. The last column ends at
// 159 + 31 = 190, the width of an A4 page of 210 mm less two margins of 10, so widening one column
// means narrowing another.
const Column kColumns[] = {
    {"Nommer", "Nommer", 0, 16, HAlign::Left, ValueFormat::general()},
    {"Name", "Naam", 17, 62, HAlign::Left, ValueFormat::general()},
    {"ID Number", "IdNommer", 80, 32, HAlign::Left, ValueFormat::general()},
    {"Reference", "Verwysing", 113, 45, HAlign::Left, ValueFormat::general()},
    {"Amount", "Bedrag", 159, 31, HAlign::Right, ValueFormat::money(2)},
};

} // namespace

QString periodsLine(const Values &v)
{
    const auto part = [&](const char *period, const char *date) {
        const QString number = v.value(source::Dates, QString::fromLatin1(period)).toString();
        // Without a date only the period number is shown, with no trailing blank.
        const QString shown =
            formatValue(v.value(source::Dates, QString::fromLatin1(date)), ValueFormat::date(), v.regional());
        return shown.isEmpty() ? number : number + QLatin1Char(' ') + shown;
    };
    // Both parts go into a single arg() call, so a percent sign in the first could not be taken
    // for a place marker.
    return QStringLiteral("Periods : From : %1 To : %2")
        .arg(part("BPeriode", "BeginDate"), part("EPeriode", "EndDate"));
}

Report accountSummaryLayout()
{
    Report r;
    r.title = QStringLiteral("SUMMARY PER ACCOUNT");
    r.page = PageSetup::a4(QPageLayout::Portrait, 10);
    const double w = r.page.contentRect().width();

    Band &t = r.reportTitle;
    t.height = 20;
    put(t, {0, 0, 62, 6}, r.title, kTitle);
    put(t, {63, 0, 80, 6}, QStringLiteral("[%1.Rekopskrif]").arg(kHeading), kTitle);
    put(t, {w - 40, 0, 40, 6}, QStringLiteral("[Date]"), kText, HAlign::Right);
    // The function itself is handed over and not a finished text, because the periods are known
    // only when the report is run.
    t.addText({0, 7, w, 5}, periodsLine, kText).clip = true;
    put(t, {0, 13, w / 2, 5}, QStringLiteral("[%1.FirmaNaam]").arg(kCompany), kBold);
    put(t, {w / 2, 13, w / 2, 5}, QStringLiteral("[%1.StelselNaam]").arg(source::PayrollName), kBold,
        HAlign::Right);

    r.columnHeader.height = 7;
    putHeadings(r.columnHeader, kColumns, 0.5, 5, kBold);
    r.columnHeader.addLine({0, 6}, {w, 6});

    DataBand &rows = r.addData(kRows, 5);
    putFields(rows.band, kColumns, 0, 5, kText);
    rows.footer.height = 8;
    rows.footer.addLine({0, 0.5}, {w, 0.5});
    put(rows.footer, {kColumns[3].x, 1.5, kColumns[3].width, 5}, QStringLiteral("Total :"), kBold,
        HAlign::Right);
    // The sum covers the rows given to the report, so the tiny amounts left out by
    // printsInSummary() are missing from this total too.
    put(rows.footer, {kColumns[4].x, 1.5, kColumns[4].width, 5}, QStringLiteral("[SUM(Bedrag)]"), kBold,
        HAlign::Right, ValueFormat::money(2));

    r.pageFooter.height = 7;
    put(r.pageFooter, {w - 40, 1, 40, 5}, QStringLiteral("Page : [Page#]"), kText, HAlign::Right);
    return r;
}

Document accountSummaryReport(const AccountSummaryHeading &heading,
                              const std::vector<AccountSummaryRow> &rows, const PageSetup &page,
                              const RunOptions &options)
{
    Report r = accountSummaryLayout();
    // The caller's page replaces the default after the bands have been placed, so their positions
    // still follow the A4 portrait width.
    r.page = page;

    MemoryRowSource company{{QStringLiteral("FirmaNaam")}};
    company.append({heading.company});
    MemoryRowSource title{{QStringLiteral("Rekopskrif")}};
    title.append({heading.rekopskrif.left(20)});
    MemoryRowSource dates{{QStringLiteral("BPeriode"), QStringLiteral("BeginDate"),
                           QStringLiteral("EPeriode"), QStringLiteral("EndDate")}};
    // An invalid date is passed as an empty value, which periodsLine() then leaves out.
    dates.append(
        {heading.periods.first, heading.dates.begin.isValid() ? QVariant(heading.dates.begin) : QVariant(),
         heading.periods.last, heading.dates.end.isValid() ? QVariant(heading.dates.end) : QVariant()});
    MemoryRowSource payroll{{QStringLiteral("StelselNaam")}};
    payroll.append({heading.payroll.left(50)});

    MemoryRowSource printed{{QStringLiteral("Nommer"), QStringLiteral("Naam"), QStringLiteral("IdNommer"),
                             QStringLiteral("Verwysing"), QStringLiteral("Bedrag")}};
    // Small amounts are dropped before the layout sees them, which keeps rows and total in step.
    for (const AccountSummaryRow &row : rows)
        if (printsInSummary(row))
            printed.append({row.nommer, row.naam, row.idNommer, row.verwysing, row.bedrag.toDouble()});

    Sources sources;
    sources.add(kRows, printed);
    sources.add(kCompany, company);
    sources.add(kHeading, title);
    sources.add(source::Dates, dates);
    sources.add(source::PayrollName, payroll);
    return prepare(r, sources, options);
}

} // namespace reports
