/*
 * Creates pay sheet records from the employee master and gives the employee a zero balance row for
 * accounts that lack one. The work lies in functions that take the employee as a dataset, so it
 * can run on the data module's master or on a separately opened one. While the pay sheet is open,
 * a missing record is not made: its number waits in employeeState.PayFilesToFollow until
 * createFollowingPayFiles works the list off. Transactions belong to the outer functions, and
 * messages are shown after the commit.
 */
#include "employees/logic/PayFile.h"

#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Language.h"
#include "platform/db/Cleanup.h"
#include "platform/db/Errors.h"
#include "platform/db/Transaction.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace employees {

using platform::core::lang;
using platform::db::Dataset;
using platform::db::Table;

namespace {

QString name(const char *field)
{
    return QString::fromUtf8(field);
}

QVariant value(Dataset &d, const char *field)
{
    return d.fieldByName(name(field)).value();
}

void copy(Dataset &to, const QString &toField, Dataset &from, const char *fromField)
{
    to.fieldByName(toField).setValue(value(from, fromField));
}

// Goes through the text form of the value, where copy passes the value itself.
void copyText(Dataset &to, const QString &toField, Dataset &from, const char *fromField)
{
    to.fieldByName(toField).setAsString(from.fieldByName(name(fromField)).asString());
}

void copyText(Dataset &to, const char *toField, Dataset &from, const char *fromField)
{
    copyText(to, name(toField), from, fromField);
}

// Builds the name of a numbered field: "Hoev" and 3 give Hoev3. The Kode fields have two digits
// and are named separately.
QString numbered(const char *stem, int i)
{
    return name(stem) + QString::number(i);
}

void openIfClosed(Table &t)
{
    if (!t.active())
        t.open();
}

// Whether BSTAAT holds a record of the number, read from the file by its key.
bool hasPayFile(TFormdata &dm, const QVariant &number)
{
    // A table object of its own leaves the record, filter and index of the data module's pay sheet
    // untouched.
    Table sheets(dm.payrollFolder(), dm.Table16.tableName());
    sheets.open();
    return sheets.findKey({number});
}

// A zero balance row on every account of REKENING that has none for the employee.
void addMissingBalances(TFormdata &dm, const QVariant &number)
{
    // The loop walks the data module's own account table and leaves it at its end.
    Table &accounts = dm.Table1;
    openIfClosed(accounts);
    Table balances(dm.payrollFolder(), dm.Table18.tableName());
    balances.open();
    for (accounts.first(); !accounts.eof(); accounts.next()) {
        const QVariant account = value(accounts, "No");
        // Accounts that already have a row for the employee are skipped, so existing balances stay
        // and a second call adds nothing.
        if (balances.findKey({number, account}))
            continue;
        balances.append();
        balances.fieldByName(QStringLiteral("Klok")).setValue(number);
        balances.fieldByName(QStringLiteral("Balans")).setAsFloat(0);
        balances.fieldByName(QStringLiteral("Rekening")).setValue(account);
        balances.post();
    }
    // The rows were added through another table object, so the data module's one has to reread to
    // show them. It is left alone while being edited.
    if (dm.Table18.active() && !dm.Table18.isEditing())
        dm.Table18.refresh();
}

// Cancels what a failed step left in insert or edit state, so the screens do not offer it.
class CancelOnFailure
{
public:
    explicit CancelOnFailure(std::initializer_list<Dataset *> datasets) : datasets_(datasets) {}
    // Acts when done() was not reached, whether by an exception or an early return. Datasets that
    // are closed or merely browsing are passed over. The guard holds plain pointers, so the
    // datasets must outlive it.
    ~CancelOnFailure()
    {
        if (done_)
            return;
        for (Dataset *d : datasets_)
            if (d->active() && d->isEditing())
                d->cancel();
    }
    CancelOnFailure(const CancelOnFailure &) = delete;
    CancelOnFailure &operator=(const CancelOnFailure &) = delete;
    void done() { done_ = true; }

private:
    std::vector<Dataset *> datasets_;
    bool done_ = false;
};

void refreshBrowsing(std::initializer_list<Dataset *> datasets)
{
    for (Dataset *d : datasets)
        if (d->active() && !d->isEditing())
            d->refresh();
}

// Appends one record without looking for an existing one; the callers do that first. Values come
// from the master, from the line settings in paySheetState and from the account table. In the
// settings, indexes 1 to 10 belong to the first block of lines and 11 to 20 to the second.
void createPayFileOf(TFormdata &dm, Dataset &employee)
{
    Table &sheet = dm.Table16;
    const data::PaySheetState &lines = data::paySheetState;
    openIfClosed(sheet);
    sheet.append();
    // Set up after the append, so an error while the fields are filled cancels the half-made
    // record.
    CancelOnFailure cancel{&sheet};
    copy(sheet, QStringLiteral("Nommer"), employee, "Nommer");
    copyText(sheet, "Naam", employee, "Van & voorletters");
    copyText(sheet, "Werkspan", employee, "Werkspan");
    sheet.fieldByName(QStringLiteral("Betaal")).setAsString(QStringLiteral("Betaal"));
    copyText(sheet, "Taal", employee, "Taalvoorkeur");
    for (int i = 1; i <= 10; ++i)
        sheet.fieldByName(numbered("Vas", i)).setAsInteger(lines.PayLineFlags[i].fixed);
    copy(sheet, QStringLiteral("Hoev1"), employee, "Werksure");
    for (int i = 2; i <= 10; ++i)
        sheet.fieldByName(numbered("Hoev", i)).setAsFloat(0);
    copy(sheet, QStringLiteral("Tarief1"), employee, "Uurtarief");
    for (int i = 2; i <= 10; ++i)
        sheet.fieldByName(numbered("Tarief", i)).setAsFloat(0);
    for (int i = 1; i <= 10; ++i)
        sheet.fieldByName(numbered("Beskr", i)).setAsString(lines.PayLineTexts[i].description);
    // The second block is offset by ten: A_Vas3 comes from PayLineFlags[13].
    for (int i = 1; i <= 10; ++i)
        sheet.fieldByName(numbered("A_Vas", i)).setAsInteger(lines.PayLineFlags[i + 10].fixed);
    for (int i = 1; i <= 10; ++i)
        sheet.fieldByName(numbered("Bedrag", i)).setAsFloat(0);
    for (int i = 1; i <= 10; ++i)
        sheet.fieldByName(numbered("ABeskr", i)).setAsString(lines.PayLineTexts[i + 10].description);
    copy(sheet, QStringLiteral("Verlofink"), employee, "Verlofinkrement");
    for (const char *f : {"LBS", "WVF", "Vakbond"})
        copyText(sheet, f, employee, f);
    for (int i = 1; i <= 10; ++i)
        sheet.fieldByName(numbered("Bal", i)).setAsFloat(0);
    copyText(sheet, "Magneetnr", employee, "Magneetnr");
    // The number is padded to two digits, so 7 gives Kode07 and 12 gives Kode12. Both blocks of
    // lines share this one series.
    for (int i = 1; i <= 20; ++i)
        sheet.fieldByName(QStringLiteral("Kode%1").arg(i, 2, 10, QLatin1Char('0')))
            .setAsString(lines.PayLineTexts[i].code);

    Table &accounts = dm.Table1;
    openIfClosed(accounts);
    for (accounts.first(); !accounts.eof(); accounts.next()) {
        const int no = accounts.fieldByName(QStringLiteral("No")).asInteger();
        // The account number decides the field: account 3 fills Ind3 and account 14 fills
        // Klaring4. Accounts outside 1 to 20 leave the record as it is.
        if (no >= 1 && no <= 10)
            copyText(sheet, numbered("Ind", no), accounts, "Indikator");
        else if (no >= 11 && no <= 20)
            copyText(sheet, numbered("Klaring", no - 10), accounts, "Klaringno");
    }

    sheet.fieldByName(QStringLiteral("Opstelling")).setAsBoolean(false);
    copyText(sheet, "Posnaam", employee, "Posbenaming");
    copyText(sheet, "Geslag", employee, "Geslag");
    copyText(sheet, "Betaalmetode", employee, "Betaalmetode");
    sheet.post();
    // Comes after the post, as a failed post would leave the record in insert state for the guard
    // to cancel.
    cancel.done();
}

// Runs in the caller's transaction and opens none itself. It returns Existed, Created or Follows,
// and the balance rows are completed in the first two cases.
PayFileOutcome ensurePayFileOf(TFormdata &dm, Dataset &employee)
{
    const QVariant number = value(employee, "Nommer");
    PayFileOutcome outcome = PayFileOutcome::Existed;
    if (!hasPayFile(dm, number)) {
        // The open pay sheet works on the same table object, so the record is put off. A number is
        // queued once, and an empty one is not queued. The balance rows wait as well and are added
        // when the number is worked off.
        if (data::paySheetState.PaySheetOpen) {
            std::vector<int> &waiting = data::employeeState.PayFilesToFollow;
            if (!number.isNull() &&
                std::find(waiting.begin(), waiting.end(), number.toInt()) == waiting.end())
                waiting.push_back(number.toInt());
            return PayFileOutcome::Follows;
        }
        createPayFileOf(dm, employee);
        outcome = PayFileOutcome::Created;
    }
    // Done for an existing pay file too, so accounts that have been added since get their row.
    addMissingBalances(dm, number);
    return outcome;
}

PayFileOutcome createPayFileOfIfMissing(TFormdata &dm, Dataset &employee)
{
    // Declared before the transaction and so destroyed after it: on failure the transaction ends
    // first, and then the pending record is cancelled.
    CancelOnFailure cancel{&dm.Table16};
    platform::db::Transaction tx(dm.payrollFolder(), {dm.Table16.tableName(), dm.Table18.tableName()});
    const PayFileOutcome outcome = ensurePayFileOf(dm, employee);
    tx.commit();
    cancel.done();
    return outcome;
}

} // namespace

// Works on the master's current record and makes no check, so the caller must know that the
// employee has no pay sheet record yet.
void createPayFile(TFormdata &dm)
{
    createPayFileOf(dm, dm.Table12);
}

// For callers that already hold a transaction over the pay sheet and balance tables, as reappoint
// does.
PayFileOutcome ensurePayFile(TFormdata &dm)
{
    return ensurePayFileOf(dm, dm.Table12);
}

QString payFileMessage(PayFileOutcome outcome)
{
    switch (outcome) {
    case PayFileOutcome::Created:
        return lang(QStringLiteral("A new pay sheet has been created for this person"),
                    QStringLiteral("'n Nuwe betaallêer is geskep."));
    case PayFileOutcome::Existed:
        return lang(QStringLiteral("A pay sheet already exists for this employee"),
                    QStringLiteral("Daar bestaan reeds 'n betaallêer"));
    // Leaves the switch for the return at the end, which gives the function a result on every
    // path.
    case PayFileOutcome::Follows:
        break;
    }
    return lang(QStringLiteral("The pay sheet is open: the pay file of this person is created when the pay "
                               "sheet is closed."),
                QStringLiteral("Die betaalstaat is oop: die persoon se betaallêer word geskep wanneer die "
                               "betaalstaat gesluit word."));
}

PayFileOutcome createPayFileIfMissing(TFormdata &dm, const Notify &notify)
{
    const PayFileOutcome outcome = createPayFileOfIfMissing(dm, dm.Table12);
    // The message waits for the commit: no table stays held while it is shown.
    if (notify)
        notify(payFileMessage(outcome));
    return outcome;
}

QString reappointQuestion(TFormdata &dm)
{
    return dm.Table12.fieldByName(QStringLiteral("Van & voorletters")).asString() +
           QStringLiteral(
               " word heraangestel - is u seker? . Die persoon se betaallêer word geskep en op aktief "
               "gestel. Die indiensdatum sal geag word as vandag se datum maar kan geredigeer word.");
}

// Brings an inactive employee back with a new service row and an active master record, and makes
// sure of the pay file, all in one transaction. For an employee who is not inactive just the pay
// file is seen to.
PayFileOutcome reappoint(TFormdata &dm, const QDate &today, const Notify &notify)
{
    Table &employee = dm.Table12;
    PayFileOutcome outcome = PayFileOutcome::Existed;
    {
        CancelOnFailure cancel{&employee, &dm.Table16};
        // Names the four tables that can be written below: service rows, master, pay sheet and
        // balances.
        platform::db::Transaction tx(dm.payrollFolder(), {dm.TableOntslag.tableName(), employee.tableName(),
                                                          dm.Table16.tableName(), dm.Table18.tableName()});
        if (employee.fieldByName(QStringLiteral("Aktief")).asString() == QLatin1String("Onaktief")) {
            Table service(dm.payrollFolder(), dm.TableOntslag.tableName());
            service.open();
            service.append();
            copy(service, QStringLiteral("Nommer"), employee, "Nommer");
            // The dismissal date is not set, and createTaxYearPayFiles reads a last service row
            // without one as still in service.
            service.fieldByName(QStringLiteral("Indiensdatum")).setAsDate(today);
            service.post();
            // The record may already be in edit state from the screen; the post below then saves
            // those entries along with the new status.
            if (!employee.isEditing())
                employee.edit();
            employee.fieldByName(QStringLiteral("Aktief")).setAsString(QStringLiteral("Aktief"));
            employee.fieldByName(QStringLiteral("Diensstatus")).setAsString(QStringLiteral("01 = Aktief"));
            employee.fieldByName(QStringLiteral("UIFRedekode")).setAsString(QStringLiteral("00 = Bydraer"));
            employee.post();
        }
        outcome = ensurePayFile(dm);
        tx.commit();
        cancel.done();
    }
    // The service row was written through a separate table object, so the data module's one is
    // reread, after the commit has made the row final.
    refreshBrowsing({&dm.TableOntslag});
    if (notify)
        notify(payFileMessage(outcome));
    return outcome;
}

// Meant to run once the pay sheet is closed: while PaySheetOpen is still set, ensurePayFileOf
// would put the numbers back in the queue. Returns how many records were created.
int createFollowingPayFiles(TFormdata &dm, QStringList *failed)
{
    std::vector<int> waiting;
    // Swapping empties the shared queue before the work starts, so a number queued during the loop
    // lands in the new list and not in the one being walked. A number that fails is reported but
    // not queued again.
    std::swap(waiting, data::employeeState.PayFilesToFollow);
    if (waiting.empty())
        return 0;
    // Remembers the tables opened here, so that the guard below closes those and leaves open what
    // a screen already had open.
    std::vector<Table *> opened;
    for (Table *t : {&dm.Table16, &dm.Table1})
        if (!t->active()) {
            t->open();
            opened.push_back(t);
        }
    struct Close
    {
        std::vector<Table *> &tables;
        ~Close()
        {
            for (Table *t : tables)
                platform::db::cleanUp("a table opened for the pay files", [t] { t->close(); });
        }
    } close{opened};
    // Each employee read by number, whatever order, filter or master link a screen left on the
    // data module's employee table.
    Table employee(dm.payrollFolder(), dm.Table12.tableName());
    // The search by number below goes through this index.
    employee.setIndexName(QStringLiteral("SNumeries"));
    employee.open();
    int made = 0;
    for (const int number : waiting) {
        try {
            // An employee no longer in the master is passed over, and one who has a pay file by
            // now is not counted.
            if (employee.findKey({number}) &&
                createPayFileOfIfMissing(dm, employee) == PayFileOutcome::Created)
                ++made;
        } catch (const platform::db::DbError &e) {
            if (failed)
                *failed << QStringLiteral("%1: %2").arg(number).arg(e.text());
        }
    }
    return made;
}

QString taxYearQuestion()
{
    return QStringLiteral("Skep alle uitstaande betaallêers binne die finansiële jaar vir IRP5 doeleindes? "
                          "Ontslagdatums word gebruik .");
}

// Creates a pay sheet record for employees who have none and were still in service after the first
// day on file. Returns the number created.
int createTaxYearPayFiles(TFormdata &dm)
{
    QDate firstDay;
    {
        Table creator(dm.payrollFolder(), dm.Table45.tableName());
        creator.open();
        // With an empty table the first day stays invalid, and inService then accepts any
        // dismissal date.
        if (!creator.isEmpty()) {
            creator.first();
            firstDay = creator.fieldByName(QStringLiteral("FindatumEerste")).asDate();
        }
    }
    Table sheets(dm.payrollFolder(), dm.Table16.tableName());
    sheets.open();
    Table service(dm.payrollFolder(), dm.TableOntslag.tableName());
    service.setIndexName(QStringLiteral("Nommer"));
    service.open();

    // Whether the employee was in service after the first day, by its last service row.
    const auto inService = [&](const QVariant &number) {
        service.setRange({number}, {number});
        std::optional<qint64> lastNr;
        QDate dismissed;
        for (service.first(); !service.eof(); service.next()) {
            const qint64 nr = service.fieldByName(QStringLiteral("Nr")).asInteger();
            // The highest Nr decides which row is the last, so the order of the rows within the
            // range does not matter.
            if (!lastNr || nr > *lastNr) {
                lastNr = nr;
                dismissed = service.fieldByName(QStringLiteral("Ontslagdatum")).asDate();
            }
        }
        // Without a first day, every dismissal counts as later.
        return !dismissed.isValid() || !firstDay.isValid() || dismissed > firstDay;
    };

    // This must be the data module's master, because createPayFile reads the employee from its
    // current record. The loop leaves it at the end.
    Table &employees = dm.Table12;
    openIfClosed(employees);
    int created = 0;
    for (employees.first(); !employees.eof(); employees.next()) {
        const QVariant number = value(employees, "Nommer");
        // The cheaper tests come first, and the service rows are read just for numbered employees
        // without a pay sheet record.
        if (number.isNull() || sheets.findKey({number}) || !inService(number))
            continue;
        // The test above has ruled out an existing record, as createPayFile requires. Balance rows
        // are not added on this path.
        createPayFile(dm);
        ++created;
    }
    return created;
}

} // namespace employees
