// The period summary over the pay sheet.

#include "payrun/logic/PeriodSummary.h"

#include "payrun/logic/TableGuards.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Language.h"
#include "platform/db/Table.h"

#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace payrun {

using platform::db::Field;
using platform::db::Table;

// Totals the current pay sheet, or one employee's posted history, into the Debiet and Krediet
// columns of the accounts table. Both calculations overwrite the same columns, so the table shows
// whichever ran last. The pay sheet run first checks the account numbers, then sums the records,
// writes the accounts and finally stores the payment totals and a balance check in the company
// row. Its summary is published at the very end, so a run that throws leaves the previous one in
// place. The small helpers format the figures and clean up when a table operation throws.
AccountRangeError::AccountRangeError(int account)
    : std::out_of_range("pay account " + std::to_string(account) + " is outside 1 to 20"), account_(account)
{
}

// Pads on the left but never cuts: fixedText(354.24, 12, 2) gives six spaces and 354.24, while a
// number longer than the width comes back whole and breaks the column alignment.
QString fixedText(double value, int width, int decimals)
{
    return QString::number(value, 'f', decimals).rightJustified(width);
}

QString unbalancedText()
{
    return platform::core::lang(QStringLiteral("Payments is not the same as totals"),
                                QStringLiteral("Uitbetalings klop nie met totaal nie"));
}

namespace {

QString numbered(const char *stem, int n)
{
    return QString::fromLatin1(stem) + QString::number(n);
}

class ProgressRelease
{
public:
    explicit ProgressRelease(SummaryProgress &p) : progress_(p) {}
    // Destructors are noexcept by default, so an exception leaving this one would end the program;
    // it is swallowed here.
    ~ProgressRelease()
    {
        try {
            progress_.release();
        } catch (...) {
        }
    }
    ProgressRelease(const ProgressRelease &) = delete;
    ProgressRelease &operator=(const ProgressRelease &) = delete;

private:
    SummaryProgress &progress_;
};

// Runs inside catch blocks just before the rethrow. An exception escaping from the cancel would
// replace the one that explains the failure, so it is dropped.
void cancelQuietly(Table &t)
{
    try {
        if (t.isEditing())
            t.cancel();
    } catch (...) {
    }
}

} // namespace

SummaryTotals computePeriodSummary(TFormdata &dm, SummaryProgress &progress)
{
    Table &sheet = dm.Table16;
    Table &accounts = dm.Table1;
    Table &company = dm.Tablemagt;
    const OpenTables open{&company, &accounts, &dm.Table12, &sheet};
    const EmployeeLink link(dm);

    progress.open(sheet.recordCount());
    // Declared after open succeeds, so the progress is released on a normal return and on every
    // later throw, but not when open itself fails.
    const ProgressRelease release(progress);

    // Every account must lie within 1 to 20 before anything is written.
    Field &no = accounts.fieldByName(QStringLiteral("No"));
    // The account number later indexes the debit and credit arrays directly, so this check also
    // keeps those accesses within bounds.
    for (accounts.first(); !accounts.eof(); accounts.next()) {
        const int account = no.asInteger();
        if (account < 1 || account > 20)
            throw AccountRangeError(account);
    }

    PeriodSummary s;
    // 21 elements let the account number serve as the index; element 0 stays unused.
    std::array<double, 21> debit{}, credit{};
    double cheque = 0, cash = 0, bank = 0, unheld = 0, netto = 0, kontver = 0, paid = 0, sdlAmount = 0,
           sdlBase = 0;
    const QString registered = QStringLiteral("Geregistreer");

    Field &wvf = sheet.fieldByName(QStringLiteral("WVF"));
    Field &method = sheet.fieldByName(QStringLiteral("Betaalmetode"));
    Field &fNetto = sheet.fieldByName(QStringLiteral("Netto"));
    Field &fKontver = sheet.fieldByName(QStringLiteral("Kontver"));
    Field &fNKleing = sheet.fieldByName(QStringLiteral("NKleing"));
    Field &fBedrag = sheet.fieldByName(QStringLiteral("Bedrag"));
    Field &fSdl = sheet.fieldByName(QStringLiteral("SDLAmount"));
    Field &fSdlTot = sheet.fieldByName(QStringLiteral("SDLCalcTot"));
    Field &skillsDev = dm.Table12.fieldByName(QStringLiteral("SkillsDev"));
    std::array<Field *, 10> bedr{}, bedrag{};
    for (int n = 1; n <= 10; ++n) {
        bedr[size_t(n - 1)] = &sheet.fieldByName(numbered("Bedr", n));
        bedrag[size_t(n - 1)] = &sheet.fieldByName(numbered("Bedrag", n));
    }

    try {
        for (sheet.first(); !sheet.eof(); sheet.next()) {
            if (wvf.asString() == registered)
                ++s.NrUif;
            // The emptiness test comes first so that SkillsDev is not read when Table12 has no
            // row.
            if (!dm.Table12.isEmpty() && skillsDev.asString() == registered)
                ++s.NrSdl;
            const double nKleing = fNKleing.asFloat();
            const QString m = method.asString();
            if (m == QLatin1String("Tjekbetaling"))
                cheque += nKleing;
            else if (m == QLatin1String("Kontantuitbetaling"))
                cash += nKleing;
            else if (m == QLatin1String("ProCard") || m == QLatin1String("Bankoorplasing"))
                bank += nKleing;
            else
                unheld += nKleing;
            netto += fNetto.asFloat();
            kontver += fKontver.asFloat();
            paid += nKleing;

            sheet.edit();
            fBedrag.setAsFloat(nKleing);
            sheet.post();

            // Earning line n is credited to account n and deduction line n debited to account n +
            // 10, so Bedr3 goes to account 3 and Bedrag2 to account 12.
            for (int n = 1; n <= 10; ++n) {
                credit[size_t(n)] += bedr[size_t(n - 1)]->asFloat();
                debit[size_t(n + 10)] += bedrag[size_t(n - 1)]->asFloat();
            }
            sdlAmount += fSdl.asFloat();
            sdlBase += fSdlTot.asFloat();
            progress.step();
        }
    } catch (...) {
        cancelQuietly(sheet);
        throw;
    }
    sheet.first();

    SummaryTotals totals;
    Field &fDebiet = accounts.fieldByName(QStringLiteral("Debiet"));
    Field &fKrediet = accounts.fieldByName(QStringLiteral("Krediet"));
    try {
        for (accounts.first(); !accounts.eof(); accounts.next()) {
            const auto account = size_t(no.asInteger());
            accounts.edit();
            fDebiet.setAsFloat(debit[account]);
            fKrediet.setAsFloat(credit[account]);
            accounts.post();
            // Only accounts that have a row count towards the totals; a sum for an account missing
            // from the table is left out, and the balance check then shows the gap.
            totals.debit += debit[account];
            totals.credit += credit[account];
        }
    } catch (...) {
        cancelQuietly(accounts);
        throw;
    }
    accounts.first();

    s.PayableSDL = sdlAmount;
    s.LeviableSDL = sdlBase;
    // Account 12 holds the employees' share, doubled here to add an equal employer share. Halving
    // it again and multiplying by 100 treats that share as 1% of the base: a debit of 177.12 gives
    // 354.24 payable and 17712.00 leviable.
    s.PayableUIF = 2 * debit[12];
    s.PAYE = debit[11];
    s.LeviableUIF = s.PayableUIF / 2 * 100;
    s.PayableUIFText = fixedText(s.PayableUIF, 12, 2);
    s.LeviableUIFText = fixedText(s.LeviableUIF, 12, 2);
    s.PayableSDLText = fixedText(s.PayableSDL, 12, 2);
    s.LeviableSDLText = fixedText(s.LeviableSDL, 12, 2);

    try {
        company.first();
        company.edit();
        // Net holds the net pay not covered by the payments. Adding it to the payments gives the
        // net pay again, so the check compares net pay plus deductions with Kontver: 7900 paid,
        // 100 in Net and 2000 deducted match a Kontver of 10000.
        company.fieldByName(QStringLiteral("Net")).setAsFloat(netto - paid);
        company.fieldByName(QStringLiteral("Knt")).setAsFloat(kontver);
        company.fieldByName(QStringLiteral("Gnote")).setAsFloat(cash);
        company.fieldByName(QStringLiteral("Bankoorp")).setAsFloat(bank);
        company.fieldByName(QStringLiteral("Tjek")).setAsFloat(cheque);
        company.post();

        // On the values as stored; the net pay of rows no payment total holds counts as paid.
        const auto stored = [&](const char *name) {
            return company.fieldByName(QString::fromLatin1(name)).asFloat();
        };
        const double x =
            stored("Tjek") + totals.debit + stored("Gnote") + stored("Bankoorp") + stored("Net") + unheld;
        const double difference = std::fabs(x - stored("Knt"));
        company.edit();
        // The limit sits just under one cent, so floating-point noise passes while a one-cent
        // difference, even one stored as 0.00999, brings the message. Below it the difference
        // itself is written, such as 0.0000 padded to ten characters.
        company.fieldByName(QStringLiteral("FBoodsk"))
            .setAsString(difference >= 0.009 ? unbalancedText() : fixedText(difference, 10, 4));
        company.post();
    } catch (...) {
        cancelQuietly(company);
        throw;
    }

    periodSummary = s;
    return totals;
}

// Both period bounds are inclusive; a first period after the last matches nothing and sets every
// account to zero. The period summary is not touched.
SummaryTotals summariseEmployee(TFormdata &dm, int employee, int firstPeriod, int lastPeriod)
{
    using platform::db::where;
    Table &accounts = dm.Table1;
    const OpenTables open{&accounts};
    // A table object of its own, so the data module's TRSAKSIE keeps its filter.
    Table history(dm.payrollFolder(), QStringLiteral("TRSAKSIE.DB"));
    history.open();

    std::map<int, std::pair<double, double>> sums;
    history.setFilter(where(QStringLiteral("Klok")) == employee &&
                      where(QStringLiteral("Periode")) >= firstPeriod &&
                      where(QStringLiteral("Periode")) <= lastPeriod);
    history.setFiltered(true);
    Field &account = history.fieldByName(QStringLiteral("Rekening"));
    Field &hDebiet = history.fieldByName(QStringLiteral("Debiet"));
    Field &hKrediet = history.fieldByName(QStringLiteral("Krediet"));
    for (history.first(); !history.eof(); history.next()) {
        // A new map entry starts with both sums at zero, and the references add straight into it.
        // Being a map, it takes any account number, so no range check is needed here.
        auto &[d, c] = sums[account.asInteger()];
        d += hDebiet.asFloat();
        c += hKrediet.asFloat();
    }
    history.close();

    SummaryTotals totals;
    Field &no = accounts.fieldByName(QStringLiteral("No"));
    Field &fDebiet = accounts.fieldByName(QStringLiteral("Debiet"));
    Field &fKrediet = accounts.fieldByName(QStringLiteral("Krediet"));
    try {
        for (accounts.first(); !accounts.eof(); accounts.next()) {
            const auto it = sums.find(no.asInteger());
            // Accounts without history in the range are written as zero, which clears figures left
            // by an earlier run.
            const double d = it == sums.end() ? 0 : it->second.first;
            const double c = it == sums.end() ? 0 : it->second.second;
            accounts.edit();
            fDebiet.setAsFloat(d);
            fKrediet.setAsFloat(c);
            accounts.post();
            totals.debit += d;
            totals.credit += c;
        }
    } catch (...) {
        cancelQuietly(accounts);
        throw;
    }
    accounts.first();
    return totals;
}

} // namespace payrun
