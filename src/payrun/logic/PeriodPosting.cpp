/*
 * Posts the current pay period to the permanent tables, with all writes in one transaction.
 * postPeriod puts one group of guards before the last warning and the rest after it, then hands
 * over to writePass. That computes the summary, marks the period row, posts each paid employee,
 * advances the period number and copies the pay sheets to history. The PassContext carries the
 * balances saved by the employee pass to the history copy, so that order is fixed. An error in the
 * pass cancels open edits and is rolled back in postPeriod.
 */
#include "payrun/logic/PeriodPosting.h"

#include "payrun/logic/PaySheetReset.h"
#include "payrun/logic/PeriodSummary.h"
#include "payrun/logic/TableGuards.h"

#include "data/logic/Age.h"
#include "data/logic/PeriodDates.h"
#include "data/logic/ShellState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Language.h"
#include "platform/db/Cleanup.h"
#include "platform/db/Errors.h"
#include "platform/db/Filter.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QVariant>

#include <algorithm>
#include <exception>
#include <unordered_map>

namespace payrun {

using platform::core::lang;
using platform::db::Field;
using platform::db::Table;

namespace {

// From this age the medical contribution gets code 4493 instead of 4474, and account 25 is posted.
constexpr int seniorAge = 65;

// These rows stand for employer amounts and carry only a debit. The ledger mark is not set, as
// only deduction rows do that, so postEmployee writes them to the transactions alone.
AccountRow employerRow(int account, double rate, const char *description, const char *code, double debit)
{
    AccountRow row;
    row.account = account;
    row.rate = rate;
    row.quantity = 1;
    row.description = QLatin1String(description);
    row.code = QLatin1String(code);
    row.debit = debit;
    return row;
}

} // namespace

// Turns one pay sheet into its rows in account order: earnings 1 to 10, deductions 11 to 20, then
// the employer accounts from 21. It works on copied values only, so it needs no open table.
// Earnings and deductions of zero give no row.
std::vector<AccountRow> accountRows(const PostingSource &source)
{
    std::vector<AccountRow> rows;
    double medical = 0;
    for (int i = 0; i < 10; ++i) {
        const double amount = source.bedr[static_cast<size_t>(i)];
        const QString &code = source.kode[static_cast<size_t>(i)];
        // Checked before zero amounts are skipped, so a later line with this code and amount 0
        // also replaces an earlier amount and leaves no employer row.
        if (code == QLatin1String("3810"))
            medical = amount; // the last such line wins
        if (amount == 0)
            continue;
        AccountRow row;
        row.account = i + 1;
        row.rate = source.tarief[static_cast<size_t>(i)];
        row.quantity = source.hoev[static_cast<size_t>(i)];
        row.description = source.beskr[static_cast<size_t>(i)];
        row.code = code;
        // A negative earning stays a negative credit; only deductions change sides by sign.
        row.credit = amount;
        row.ind = source.ind[static_cast<size_t>(i)];
        rows.push_back(row);
    }
    for (int j = 0; j < 10; ++j) {
        const double amount = source.bedrag[static_cast<size_t>(j)];
        if (amount == 0)
            continue;
        AccountRow row;
        row.account = j + 11;
        // A deduction has no quantity or tariff of its own, so it is shown as 1 at its full
        // amount. The rate keeps the sign even when the amount moves to the credit side.
        row.rate = amount;
        row.quantity = 1;
        row.description = source.abeskr[static_cast<size_t>(j)];
        // The twenty codes lie in one array, with those of the deductions after the ten of the
        // earnings.
        row.code = source.kode[static_cast<size_t>(j + 10)];
        // Deduction 3 of 150 gives account 13 a debit of 150; at -150 it gives a credit of 150.
        // Neither side is ever negative.
        row.debit = amount >= 0 ? amount : 0;
        row.credit = amount < 0 ? -amount : 0;
        row.clearing = source.klaring[static_cast<size_t>(j)];
        row.ledger = true;
        rows.push_back(row);
    }
    const bool senior = source.age >= seniorAge;
    if (source.sdlAmount > 0)
        rows.push_back(
            employerRow(21, source.sdlAmount, "Employer SDL contribution", "4142", source.sdlAmount));
    if (medical > 0)
        rows.push_back(
            employerRow(22, medical, "Employer med contribution", senior ? "4493" : "4474", medical));
    if (source.creditGranted > 0)
        rows.push_back(employerRow(23, 0, "Medical Tax Credit", "4116", source.creditGranted));
    // Both conditions are needed: an amount for a younger employee gives no row.
    if (source.eti > 0 && senior)
        rows.push_back(employerRow(25, 0, "Additional Med Tax Credit", "4120", source.eti));
    return rows;
}

// The transaction in postPeriod is opened on these tables. A table that the pass newly writes has
// to be added here to be part of the same unit of work.
QStringList postingTables()
{
    return {QStringLiteral("BSTAAT.DB"),   QStringLiteral("REKENING.DB"), QStringLiteral("FIRMA.DB"),
            QStringLiteral("PERIODES.DB"), QStringLiteral("TRSAKSIE.DB"), QStringLiteral("SKULD2.DB"),
            QStringLiteral("LEAVE.DB"),    QStringLiteral("BSTAAT1.DB"),  QStringLiteral("AANSTEL.DB")};
}

namespace {

const QString Paid = QStringLiteral("Betaal");
const QString Posted = QStringLiteral("JA");
const QString Generated = QStringLiteral("GEGENEREER");

QString numbered(const char *stem, int n)
{
    return QString::fromLatin1(stem) + QString::number(n);
}

// Moves the table to its first record, which holds the company's current period.
int currentPeriod(TFormdata &dm)
{
    dm.Tablemagt.first();
    return dm.Tablemagt.fieldByName(QStringLiteral("Periode")).asInteger();
}

// Moves PERIODES to the row of the period; false when there is none.
bool findPeriodRow(Table &periods, int period)
{
    // The callers read or edit the row the cursor is left on, so nothing may move the table
    // between the search and that use. Rows without a number are passed over, so they cannot
    // match.
    Field &number = periods.fieldByName(QStringLiteral("Periodenr"));
    for (periods.first(); !periods.eof(); periods.next())
        if (!number.isNull() && number.asInteger() == period)
            return true;
    return false;
}

std::optional<PostingRefusal> accessGuard(PostingCheck &c)
{
    // The two levels are an exact list, not a threshold, so a new level has to be added here
    // before it can post.
    if (c.accessLevel == 3 || c.accessLevel == 5)
        return std::nullopt;
    return PostingRefusal{PostingMessage::Warning, lang(QStringLiteral("Password level too low"),
                                                        QStringLiteral("Wagwoord vlak te laag"))};
}

// Pay sheets without an employee record could be neither posted nor reset.
std::optional<PostingRefusal> orphanGuard(PostingCheck &c)
{
    const QList<int> orphans = orphanPaySheets(c.dm);
    if (orphans.isEmpty())
        return std::nullopt;
    return PostingRefusal{PostingMessage::Error, orphanPaySheetsText(orphans)};
}

// Every record counts, paid or not.
std::optional<PostingRefusal> negativePayGuard(PostingCheck &c)
{
    Table &sheet = c.dm.Table16;
    c.screen.showProgress(sheet.recordCount());
    c.screen.showStatus(QStringLiteral("Toets of daar betaalstrokies met negatiewe netto uitbetalings is"));
    Field &netto = sheet.fieldByName(QStringLiteral("Netto"));
    bool negative = false;
    // Stops at the first negative net pay. postPeriod has dropped the filter beforehand, which is
    // why unpaid records are seen too.
    for (sheet.first(); !sheet.eof() && !negative; sheet.next()) {
        c.screen.stepProgress();
        negative = netto.asFloat() < 0;
    }
    // The bar stays up: postPeriod either starts it afresh for the posting or hides it when a
    // guard refuses.
    c.screen.hideStatus();
    sheet.first();
    if (!negative)
        return std::nullopt;
    return PostingRefusal{PostingMessage::Error,
                          QStringLiteral("There are negative payments - Please correct")};
}

// Refuses before anything is written; markPeriod makes the same search again inside the
// transaction and throws there.
std::optional<PostingRefusal> periodRowGuard(PostingCheck &c)
{
    const int period = currentPeriod(c.dm);
    if (findPeriodRow(c.dm.Table6, period))
        return std::nullopt;
    return PostingRefusal{
        PostingMessage::Error,
        lang(QStringLiteral("Period %1 is not in the period table - nothing was posted"),
             QStringLiteral("Periode %1 is nie in die periodetabel nie - niks is gepos nie"))
            .arg(period)};
}

std::optional<PostingRefusal> frequencyGuard(PostingCheck &c)
{
    c.dm.Tablemagt.first();
    // markPeriod may have to work out the dates of a new period from this setting, so one without
    // a known length is refused here.
    if (data::periodLength(c.dm.Tablemagt.fieldByName(QStringLiteral("BetaalPeriode")).asString()) > 0)
        return std::nullopt;
    return PostingRefusal{PostingMessage::Warning,
                          lang(QStringLiteral("First select the pay period, eg. Weekly"),
                               QStringLiteral("Kies eers die betaal periode, bv. weekliks"))};
}

// The photo is drawn again however the posting ends; an error travelling out also takes the
// progress display away.
class PhotoSuspended
{
public:
    explicit PhotoSuspended(PostingScreen &screen) : screen_(screen) { screen_.suspendPhoto(); }
    ~PhotoSuspended()
    {
        // Compares with the count taken at construction, so only an exception begun during this
        // object's life counts. A plain test for any exception would also be true if the object
        // had been made while another one was unwinding.
        if (std::uncaught_exceptions() > exceptions_) {
            screen_.hideStatus();
            screen_.hideProgress();
        }
        screen_.restorePhoto();
    }
    PhotoSuspended(const PhotoSuspended &) = delete;
    PhotoSuspended &operator=(const PhotoSuspended &) = delete;

private:
    PostingScreen &screen_;
    int exceptions_ = std::uncaught_exceptions();
};

// The pay sheet restricted to the paid employees for the summary, unfiltered again however it
// ends.
class PaidOnly
{
public:
    explicit PaidOnly(Table &sheet) : sheet_(sheet)
    {
        // The filter is set first and switched on afterwards, so the summary sees only records
        // with the paid status.
        sheet_.setFilter(platform::db::where(QStringLiteral("Betaal")) == Paid);
        sheet_.setFiltered(true);
    }
    ~PaidOnly() { platform::db::liftFilter(sheet_); }
    PaidOnly(const PaidOnly &) = delete;
    PaidOnly &operator=(const PaidOnly &) = delete;

private:
    Table &sheet_;
};

// Keeps the summary from driving a bar of its own while the posting's bar is on the screen.
struct NoSummaryProgress : SummaryProgress
{
    void open(int) override {}
    void step() override {}
    void release() override {}
};

// Used on the error path for tables that may not have been opened yet, hence the test for active.
// Its own failures are swallowed so that the first error is the one reported.
void cancelEdit(platform::db::Dataset &d)
{
    try {
        if (d.active() && d.isEditing())
            d.cancel();
    } catch (...) {
    }
}

// The pay-sheet fields the employee pass reads, found once.
struct SheetFields
{
    explicit SheetFields(Table &sheet)
    {
        const auto f = [&](const QString &name) { return &sheet.fieldByName(name); };
        for (int n = 1; n <= 10; ++n) {
            const auto i = size_t(n - 1);
            tarief[i] = f(numbered("Tarief", n));
            hoev[i] = f(numbered("Hoev", n));
            bedr[i] = f(numbered("Bedr", n));
            beskr[i] = f(numbered("Beskr", n));
            ind[i] = f(numbered("Ind", n));
            bedrag[i] = f(numbered("Bedrag", n));
            abeskr[i] = f(numbered("ABeskr", n));
            klaring[i] = f(numbered("Klaring", n));
            // Deduction line 1 keeps its balance in Bal9, line 2 in Bal10, 3 to 10 in Bal1 to Bal8.
            balance[i] = f(numbered("Bal", n <= 2 ? n + 8 : n - 2));
        }
        // These names have two digits, Kode01 to Kode20, unlike the other numbered fields, so
        // numbered cannot build them.
        for (int n = 1; n <= 20; ++n)
            kode[size_t(n - 1)] = f(QStringLiteral("Kode%1").arg(n, 2, 10, QLatin1Char('0')));
        nommer = f(QStringLiteral("Nommer"));
        betaal = f(QStringLiteral("Betaal"));
        verlofink = f(QStringLiteral("Verlofink"));
        sdlAmount = f(QStringLiteral("SDLAmount"));
        eti = f(QStringLiteral("ETI"));
        // This column may be absent; the pointer is then null and source reports a credit of 0,
        // which gives no row on account 23.
        creditGranted = sheet.findField(QStringLiteral("MedCreditGranted"));
    }

    // Copies the current record into plain values, so the rows made from it no longer depend on
    // where the table stands.
    PostingSource source(int age) const
    {
        PostingSource s;
        for (size_t i = 0; i < 10; ++i) {
            s.tarief[i] = tarief[i]->asFloat();
            s.hoev[i] = hoev[i]->asFloat();
            s.bedr[i] = bedr[i]->asFloat();
            s.beskr[i] = beskr[i]->asString();
            s.ind[i] = ind[i]->asString();
            s.bedrag[i] = bedrag[i]->asFloat();
            s.abeskr[i] = abeskr[i]->asString();
            s.klaring[i] = klaring[i]->asString();
        }
        for (size_t i = 0; i < 20; ++i)
            s.kode[i] = kode[i]->asString();
        s.sdlAmount = sdlAmount->asFloat();
        s.creditGranted = creditGranted ? creditGranted->asFloat() : 0;
        s.eti = eti->asFloat();
        s.age = age;
        return s;
    }

    std::array<Field *, 10> tarief{}, hoev{}, bedr{}, beskr{}, ind{}, bedrag{}, abeskr{}, klaring{},
        balance{};
    std::array<Field *, 20> kode{};
    Field *nommer = nullptr, *betaal = nullptr, *verlofink = nullptr, *sdlAmount = nullptr, *eti = nullptr,
          *creditGranted = nullptr;
};

void setText(Table &t, const char *field, const QString &value)
{
    t.fieldByName(QString::fromLatin1(field)).setAsString(value);
}

void setValue(Table &t, const char *field, const QVariant &value)
{
    t.fieldByName(QString::fromLatin1(field)).setValue(value);
}

// Step 9: the period row marked with the statistics, and the number of the next period.
int markPeriod(TFormdata &dm, int posted, int records)
{
    // Returns the number the company record moves on to. The summary must have been computed just
    // before, as its shared result is read here.
    Table &periods = dm.Table6;
    if (!findPeriodRow(periods, posted))
        throw platform::db::DbError(QStringLiteral("Period %1 is not in the period table").arg(posted),
                                    QStringLiteral("PERIODES.DB"));
    const PeriodSummary &s = periodSummary;
    // Read before the mark is set to posted below. On a first posting the figures replace what the
    // row holds; on a repeated one they are added, so 12 records followed by a second posting of 3
    // make 15.
    const bool open = periods.fieldByName(QStringLiteral("Opdateer")).asString() == QLatin1String("NEE");
    periods.edit();
    const auto count = [&](const char *field, int value) {
        Field &f = periods.fieldByName(QString::fromLatin1(field));
        f.setAsInteger(open ? value : f.asInteger() + value);
    };
    const auto amount = [&](const char *field, double value) {
        Field &f = periods.fieldByName(QString::fromLatin1(field));
        f.setAsFloat(open ? value : f.asFloat() + value);
    };
    setText(periods, "Opdateer", Posted);
    // Counts all pay sheets, paid or not, while the other figures come from the summary of paid
    // employees.
    count("NrWkn", records);
    count("NrUif", s.NrUif);
    count("NrSdl", s.NrSdl);
    amount("PayableUIF", s.PayableUIF);
    amount("PayableSDL", s.PayableSDL);
    amount("LeviableUIF", s.LeviableUIF);
    amount("LeviableSDL", s.LeviableSDL);
    amount("PAYE", s.PAYE);
    setValue(periods, "NrETI", 0);
    setValue(periods, "ETI", 0.0);
    periods.post();

    Field &number = periods.fieldByName(QStringLiteral("Periodenr"));
    // The row is searched again after the post, so the step to the following row starts from the
    // posted period wherever the post left the cursor.
    if (findPeriodRow(periods, posted)) {
        periods.next();
        // A following row that already exists is used as it stands, with its own number, which
        // need not be one higher.
        if (!periods.eof())
            return number.asInteger();
    }
    periods.last();
    // The last number and end date are taken before the append, as the same field object reads the
    // new, empty row afterwards.
    const int last = number.asInteger();
    const QDate end = periods.fieldByName(QStringLiteral("Einddatum")).asDate();
    dm.Tablemagt.first();
    const data::PeriodDates next =
        data::nextPeriod(end, dm.Tablemagt.fieldByName(QStringLiteral("BetaalPeriode")).asString());
    periods.append();
    number.setAsInteger(last + 1);
    setValue(periods, "Begindatum", next.begin);
    setValue(periods, "Einddatum", next.end);
    // Marked as not yet posted, so that the first posting of the new period replaces its figures
    // instead of adding to them.
    setText(periods, "Opdateer", QStringLiteral("NEE"));
    periods.post();
    return last + 1;
}

// State shared by the steps of one posting. postPeriod fills it by position, so the order of the
// members matters. An employee number found in balancesBefore also tells copyPaySheets that the
// employee was paid.
struct PassContext
{
    TFormdata &dm;
    const PostingOptions &options;
    PostingScreen &screen;
    int posted = 0;
    QDate begin, end;
    // Each paid employee's balances before the pass lowered them: what the posted pay sheet keeps.
    std::unordered_map<int, std::array<QVariant, 10>> balancesBefore{};
};

// The fields of the rows the employee pass appends, found once.
struct RowFields
{
    RowFields(Table &transactions, Table &ledger, Table &leave)
    {
        const auto f = [](Table &t, const char *name) { return &t.fieldByName(QString::fromLatin1(name)); };
        // The first entry names std::pair so that the list gets its element type; the others
        // follow it. Each pair ties a member to a column, and the loop looks them up in the table.
        for (const auto &[field, name] : {std::pair{&periode, "Periode"},
                                          {&klok, "Klok"},
                                          {&rekening, "Rekening"},
                                          {&datum, "Datum"},
                                          {&verwysing, "Verwysing"},
                                          {&beskrywing, "Beskrywing"},
                                          {&hoev, "Hoev"},
                                          {&tarief, "Tarief"},
                                          {&debiet, "Debiet"},
                                          {&krediet, "Krediet"},
                                          {&bygewerk, "Bygewerk"},
                                          {&kode, "Kode"},
                                          {&ind, "Ind"},
                                          {&klaringno, "Klaringno"}})
            *field = f(transactions, name);
        for (const auto &[field, name] : {std::pair{&lKlok, "Klok"},
                                          {&lRekening, "Rekening"},
                                          {&lDatum, "Datum"},
                                          {&lVerw, "Verw"},
                                          {&lBesonderhede, "Besonderhede"},
                                          {&lDebiet, "Debiet"},
                                          {&lKrediet, "Krediet"},
                                          {&lBygewerk, "Bygewerk"}})
            *field = f(ledger, name);
        for (const auto &[field, name] : {std::pair{&kKlokNr, "KlokNr"},
                                          {&kBDatum, "BDatum"},
                                          {&kEDatum, "EDatum"},
                                          {&kInkrement, "Inkrement"},
                                          {&kVerlofRede, "VerlofRede"}})
            *field = f(leave, name);
        // The five kinds of leave taken, which postEmployee sets to 0 on the increment row.
        for (const char *kind : {"BV", "OV", "SV", "MV", "ASV"})
            kTaken.push_back(f(leave, kind));
    }

    Field *periode = nullptr, *klok = nullptr, *rekening = nullptr, *datum = nullptr, *verwysing = nullptr,
          *beskrywing = nullptr, *hoev = nullptr, *tarief = nullptr, *debiet = nullptr, *krediet = nullptr,
          *bygewerk = nullptr, *kode = nullptr, *ind = nullptr, *klaringno = nullptr;
    Field *lKlok = nullptr, *lRekening = nullptr, *lDatum = nullptr, *lVerw = nullptr,
          *lBesonderhede = nullptr, *lDebiet = nullptr, *lKrediet = nullptr, *lBygewerk = nullptr;
    Field *kKlokNr = nullptr, *kBDatum = nullptr, *kEDatum = nullptr, *kInkrement = nullptr,
          *kVerlofRede = nullptr;
    std::vector<Field *> kTaken;
};

// Step 10 for one paid record: balances, the leave row, the transaction and ledger rows.
void postEmployee(PassContext &c, const SheetFields &f, const RowFields &r, Table &leave, Table &ledger)
{
    Table &sheet = c.dm.Table16;
    Table &staff = c.dm.Table12;
    const int employee = f.nommer->asInteger();
    // Creates the employee's entry, which is kept until the history copy. It is made for paid
    // records only.
    std::array<QVariant, 10> &before = c.balancesBefore[employee];
    sheet.edit();
    for (size_t i = 0; i < 10; ++i) {
        // Saved before the subtraction, and as a variant so that an empty balance is not turned
        // into 0. With a balance of 900 and a deduction of 300, the history gets 900 and the pay
        // sheet goes on with 600.
        before[i] = f.balance[i]->value();
        f.balance[i]->setAsFloat(f.balance[i]->asFloat() - f.bedrag[i]->asFloat());
    }
    sheet.post();

    // Each paid employee gets one leave row for the period with the increment earned, and nothing
    // in the columns for leave taken.
    leave.append();
    r.kKlokNr->setAsInteger(employee);
    r.kBDatum->setAsDate(c.begin);
    r.kEDatum->setAsDate(c.end);
    r.kInkrement->setAsFloat(f.verlofink->asFloat());
    for (Field *taken : r.kTaken)
        taken->setAsFloat(0);
    r.kVerlofRede->setAsString(QStringLiteral("Normale verlof inkrement"));
    leave.post();

    // The certificate codes of the aged are South Africa's: the age on the last day of February.
    const int age = staff.isEmpty()
                        ? 0
                        : data::taxAge(staff.fieldByName(QStringLiteral("Geboortedatum")).asDate(),
                                       data::taxYearOf(c.end));
    Table &transactions = c.dm.Table21;
    // Writes one transaction for each row, and for a deduction a ledger entry as well. All carry
    // the period's end date and the generated reference.
    for (const AccountRow &row : accountRows(f.source(age))) {
        transactions.append();
        // The period being posted, not the next one that markPeriod has already prepared.
        r.periode->setAsInteger(c.posted);
        r.klok->setAsInteger(employee);
        r.rekening->setAsInteger(row.account);
        r.datum->setAsDate(c.end);
        r.verwysing->setAsString(Generated);
        r.beskrywing->setAsString(row.description);
        r.hoev->setAsFloat(row.quantity);
        r.tarief->setAsFloat(row.rate);
        r.debiet->setAsFloat(row.debit);
        r.krediet->setAsFloat(row.credit);
        r.bygewerk->setAsString(c.options.user);
        r.kode->setAsString(row.code);
        // Earnings carry an indicator and deductions a clearing number; the employer accounts
        // above 20 have neither, so both fields stay untouched for them.
        if (row.account <= 10)
            r.ind->setAsString(row.ind);
        else if (row.account <= 20)
            r.klaringno->setAsString(row.clearing);
        transactions.post();
        if (!row.ledger)
            continue;
        ledger.append();
        r.lKlok->setAsInteger(employee);
        r.lRekening->setAsInteger(row.account);
        r.lDatum->setAsDate(c.end);
        r.lVerw->setAsString(Generated);
        r.lBesonderhede->setAsString(QStringLiteral("Betaling/Aftrekking"));
        // Debit and credit change places in the ledger: a deduction of 300 is a debit of 300 in
        // the transactions and a credit of 300 here, which reduces what the employee owes.
        r.lDebiet->setAsFloat(row.credit);
        r.lKrediet->setAsFloat(row.debit);
        r.lBygewerk->setAsString(c.options.user);
        ledger.post();
    }
}

// Step 12: every record, paid or not, into BSTAAT1 under the posted period; every field of
// BSTAAT1 but its counter and period is copied from the pay-sheet field of that name. The posted
// balances are those after this period's deduction, as the pay sheet showed them: for a paid
// record those from before the employee pass took the deduction off again for the next period.
void copyPaySheets(PassContext &c)
{
    Table &sheet = c.dm.Table16;
    Table &history = c.dm.Table25;
    const OpenTables open{&history};
    const SheetFields fields(sheet);
    // Fields are matched by name once, before the loop, so a column added to both tables is copied
    // without a change here.
    std::vector<std::pair<Field *, Field *>> copies;
    std::array<Field *, 10> postedBalance{};
    for (int i = 0; i < history.fieldCount(); ++i) {
        Field &to = history.field(i);
        // The counter is left to the table and the period is set for each row, so neither may be
        // taken from a pay-sheet field of the same name.
        if (to.name().compare(QLatin1String("Nr"), Qt::CaseInsensitive) == 0 ||
            to.name().compare(QLatin1String("Periode"), Qt::CaseInsensitive) == 0)
            continue;
        Field *from = sheet.findField(to.name());
        // A history column that the pay sheet lacks is not written.
        if (!from)
            continue;
        // Balances are held apart from the plain copies, since for paid employees their value
        // comes from the saved set and not from the sheet.
        const auto balance = std::find(fields.balance.begin(), fields.balance.end(), from);
        if (balance != fields.balance.end())
            postedBalance[size_t(balance - fields.balance.begin())] = &to;
        else
            copies.emplace_back(&to, from);
    }
    Field &period = history.fieldByName(QStringLiteral("Periode"));
    c.screen.showProgress(sheet.recordCount());
    c.screen.showStatus(QStringLiteral("Betaalstrokies vir latere naslaan en druk word geskep"));
    for (sheet.first(); !sheet.eof(); sheet.next()) {
        c.screen.stepProgress();
        history.append();
        period.setAsInteger(c.posted);
        for (const auto &[to, from] : copies)
            to->setValue(from->value());
        const auto before = c.balancesBefore.find(fields.nommer->asInteger());
        // Unpaid employees have no saved entry; their balances were not lowered, so the current
        // ones are right. A balance column missing from the history is skipped.
        for (size_t i = 0; i < 10; ++i)
            if (Field *to = postedBalance[i])
                to->setValue(before != c.balancesBefore.end() ? before->second[i]
                                                              : fields.balance[i]->value());
        history.post();
    }
    sheet.first();
}

// Steps 8 to 12 inside the caller's unit of work.
int writePass(PassContext &c)
{
    // The order of the steps counts: the summary feeds the period row, and the employee pass saves
    // the balances for the history copy. It returns the next period and commits nothing itself.
    TFormdata &dm = c.dm;
    Table &sheet = dm.Table16;
    Table leave(dm.payrollFolder(), QStringLiteral("LEAVE.DB"));
    Table ledger(dm.payrollFolder(), QStringLiteral("SKULD2.DB"));
    const OpenTables open{&dm.Table21};
    try {
        {
            // The inner block ends the filter before the next step, whose record count has to
            // include unpaid employees.
            const PaidOnly paid(sheet);
            data::shellState.CallerCode = 2;
            NoSummaryProgress quiet;
            computePeriodSummary(dm, quiet);
        }
        const int next = markPeriod(dm, c.posted, sheet.recordCount());

        dm.Tablemagt.first();
        // The dates on all rows come from the company record, not from the row in the period
        // table.
        c.begin = dm.Tablemagt.fieldByName(QStringLiteral("BPerDatum")).asDate();
        c.end = dm.Tablemagt.fieldByName(QStringLiteral("EPerDatum")).asDate();
        leave.open();
        ledger.open();
        {
            // The link lives only for this block, so the master no longer follows the sheet when
            // the history copy walks through it. It has to be in place before the first record is
            // read.
            const EmployeeLink link(dm); // for the age
            const SheetFields fields(sheet);
            const RowFields rowFields(dm.Table21, ledger, leave);
            for (sheet.first(); !sheet.eof(); sheet.next()) {
                c.screen.stepProgress();
                // The filter is off by now, so the paid status is tested for each record, while
                // the bar advances for unpaid ones too.
                if (fields.betaal->asString() == Paid)
                    postEmployee(c, fields, rowFields, leave, ledger);
            }
            sheet.first();
        }

        dm.Tablemagt.first();
        dm.Tablemagt.edit();
        // The company moves to the next period inside the same transaction, so a rollback leaves
        // it on the period that was not posted.
        dm.Tablemagt.fieldByName(QStringLiteral("Periode")).setAsInteger(next);
        dm.Tablemagt.post();
        c.screen.hideStatus();

        copyPaySheets(c);
        // The caller's last step runs before the commit: if it throws, the whole posting is undone
        // with it.
        if (c.options.beforeCommit)
            c.options.beforeCommit();
        return next;
    } catch (...) {
        // Every table the pass may have been editing is released here, before postPeriod rolls
        // back. Those not in edit state are skipped.
        for (platform::db::Dataset *d : std::initializer_list<platform::db::Dataset *>{
                 &sheet, &dm.Table6, &dm.Tablemagt, &dm.Table1, &dm.Table21, &dm.Table25, &dm.Table12, &leave,
                 &ledger})
            cancelEdit(*d);
        throw;
    }
}

} // namespace

// The flag tells whether a guard runs before the last warning or after the user has agreed to it.
// Within a group they run in this order and the first refusal ends the check, so the user sees one
// message at a time.
const std::vector<PostingGuard> &postingGuards()
{
    // clang-format off
    static const std::vector<PostingGuard> guards{
        {true, accessGuard},
        {true, orphanGuard},
        {false, negativePayGuard},
        {false, periodRowGuard},
        {false, frequencyGuard},
    };
    // clang-format on
    return guards;
}

// Checks, asks and posts, and reports the outcome in its result. Failures derived from
// std::exception during the transaction become a failed outcome with an error text; they are not
// thrown to the caller.
PostingResult postPeriod(TFormdata &dm, const PostingOptions &options, PostingScreen &screen,
                         PostingDialogue &dialogue)
{
    // Stays false on every early return and becomes true only after the commit, so other screens
    // cannot take a refused or failed posting for a finished one.
    data::shellState.PostConfirmed = false;
    PostingResult result;
    const OpenTables open{&dm.Tablemagt, &dm.Table6, &dm.Table12, &dm.Table16};
    // The guards, the record counts and the employee pass all rely on seeing the whole pay sheet.
    dm.Table16.setFiltered(false);
    result.postedPeriod = currentPeriod(dm);
    // Declared after the opened tables, so the photo is restored while they are still open.
    const PhotoSuspended photo(screen);

    PostingCheck check{dm, options.accessLevel, screen};
    const auto refused = [&](bool beforeLastWarning) {
        for (const PostingGuard &guard : postingGuards()) {
            if (guard.beforeLastWarning != beforeLastWarning)
                continue;
            if (const std::optional<PostingRefusal> refusal = guard.check(check)) {
                dialogue.tell(refusal->kind, refusal->text);
                return true;
            }
        }
        return false;
    };
    // Used once the status and bar may be showing; the returns before that leave the screen as it
    // was.
    const auto stop = [&](PostingOutcome outcome) {
        screen.hideStatus();
        screen.hideProgress();
        result.outcome = outcome;
        return result;
    };

    if (refused(true))
        return result;
    if (!dialogue.askYesNo(PostingMessage::Warning,
                           QStringLiteral("LAST WARNING - Are you want to update this period ?"))) {
        result.outcome = PostingOutcome::Declined;
        return result;
    }
    if (refused(false))
        return stop(PostingOutcome::Refused);

    screen.showProgress(dm.Table16.recordCount());
    screen.showStatus(
        QStringLiteral("Die inligting op die betaalstrokies word oorgedra na permanente lêers"));

    // The result can be ignored, as periodRowGuard has already made sure of the row. The call is
    // needed to place the table on it for the test below.
    findPeriodRow(dm.Table6, result.postedPeriod);
    // Posting again to the same period is allowed after a second confirmation; its figures are
    // then added to those in the row.
    if (dm.Table6.fieldByName(QStringLiteral("Opdateer")).asString() == Posted) {
        const QString again =
            lang(QStringLiteral(
                     "This period has already been updated. Are you sure this is not an incorrect double "
                     "update and that it is required to add another update to this period to complete "
                     "it?"),
                 QStringLiteral(
                     "Hierdie periode is reeds OPDATEER. Is u seker dit is nie 'n foutiewelike dubbel pos "
                     "nie en dat u wil voortgaan om weer na hierdie periode te pos?"));
        dialogue.tell(PostingMessage::Plain, again);
        if (!dialogue.askYesNo(PostingMessage::Information, again))
            return stop(PostingOutcome::Declined);
    }

    PassContext pass{dm, options, screen, result.postedPeriod, {}, {}, {}};
    // Held as an optional so that the handler can tell a transaction that never began from one to
    // roll back, as opening it can fail too.
    std::optional<platform::db::Transaction> unit;
    try {
        unit.emplace(dm.payrollFolder(), postingTables());
        result.nextPeriod = writePass(pass);
        unit->commit();
    } catch (const std::exception &e) {
        // A failing rollback is ignored so that the original error is still the one shown.
        if (unit && unit->active()) {
            try {
                unit->rollback();
            } catch (...) {
            }
        }
        // The transaction is released before the dialogue opens, so that it is not held while the
        // user reads the message.
        unit.reset();
        const auto *dbError = dynamic_cast<const platform::db::DbError *>(&e);
        // An abort gives the same failed outcome and error text, but no message is shown.
        const bool silent = dynamic_cast<const platform::db::Abort *>(&e) != nullptr;
        result.error = dbError ? dbError->text() : QString::fromUtf8(e.what());
        stop(PostingOutcome::Failed);
        if (!silent)
            dialogue.tell(PostingMessage::Error, result.error);
        return result;
    }
    screen.hideProgress();
    // Reached only when the commit has succeeded.
    data::shellState.PostConfirmed = true;
    result.outcome = PostingOutcome::Posted;
    return result;
}

} // namespace payrun
