/*
 * Turns payment-history rows into certificate amounts per employee and stores them in the employee
 * master and the values table within one transaction. Small functions without table access add up,
 * round and total the amounts and choose dates and certificate kind. computeNamibianCertificates
 * feeds them while it walks the selected employees and the history side by side, both in number
 * order. Rounding has to come before the totals, because the totals are sums of rounded amounts.
 * Exceptions inside its two try blocks become a Failed result with a text for the user.
 */
#include "returns/logic/NamibianCertificate.h"

#include "returns/logic/CertificatePreparation.h"
#include "returns/logic/PaymentHistory.h"

#include "data/logic/Unitdata.h"

#include "platform/core/Language.h"
#include "platform/core/Paths.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QHash>

#include <exception>
#include <optional>

namespace returns {

using platform::core::Currency;
using platform::core::lang;
using platform::db::Field;
using platform::db::Table;

namespace {

const QString kNotApplicable = QStringLiteral("00 - Nie van toepassing");
const QString kBelowThreshold = QStringLiteral("02 - Vergoeding is minder as belastingdrempel");
// One cent in Currency's integer units, which keeps the rounding below free of floating point.
constexpr qint64 kCent = Currency::Scale / 100;

// An employee in range, in the pay sheet's number order.
struct InRange
{
    int number;
    QString name;
};

Currency amountOf(Field &field)
{
    return Currency(field.asFloat());
}

} // namespace

// A blank code is passed over as Empty. Text that is no whole number, or a number outside 1 to
// kNamLastCode, gives Invalid and leaves the amounts untouched.
NamRowCode addNamHistoryRow(NamCodeAmounts &amounts, const QString &code, int account, Currency debit,
                            Currency credit)
{
    if (code.trimmed().isEmpty())
        return NamRowCode::Empty;
    const std::optional<int> number = wholeNumber(code);
    if (!number || *number < 1 || *number > kNamLastCode)
        return NamRowCode::Invalid;
    // The sign depends on the account: with debit 500 and credit 20, account 11 adds 480 and
    // account 3 adds -480.
    amounts.add(*number, account > 10 ? debit - credit : credit - debit);
    return NamRowCode::Added;
}

QString namInvalidCodeText(const QString &code)
{
    return QStringLiteral("Kode is ongeldig (") + code + QStringLiteral(")");
}

// Integer division cuts toward zero and the remainder keeps the sign, so a half moves outward on
// either side. If a cent were 100 units, 1250 would give 12 rest 50 and so 13 cents, and -1250
// would give -13.
Currency roundCentsHalfAway(Currency amount)
{
    const qint64 units = amount.units();
    qint64 cents = units / kCent;      // toward zero
    const qint64 rest = units % kCent; // the sign of units
    if (rest >= kCent / 2)
        ++cents;
    else if (rest <= -kCent / 2)
        --cents;
    return Currency::fromUnits(cents * kCent);
}

// Rounds to cents first and then cuts the cents off toward zero. So 99.996 becomes 100.00 and
// stays 100, while 99.99 becomes 99 and -99.99 becomes -99.
Currency roundWholeUnits(Currency amount)
{
    const qint64 units = roundCentsHalfAway(amount).units();
    return Currency::fromUnits(units / Currency::Scale * Currency::Scale);
}

// Codes 4101 to 4999 keep their cents; the others are cut to whole units. Call it once per set of
// amounts, since a second call would double 4141 again.
void roundNamCodeAmounts(NamCodeAmounts &amounts)
{
    for (const int code : amounts.codes()) {
        const Currency amount = amounts[code];
        if (amount == Currency())
            continue;
        if (code >= 4101 && code <= 4999) {
            const Currency cents = roundCentsHalfAway(amount);
            // Doubling follows the rounding: 10.005 becomes 10.01 and then 20.02, not 20.01.
            amounts.set(code, code == 4141 ? cents * 2 : cents);
        } else {
            amounts.set(code, roundWholeUnits(amount));
        }
    }
}

// Both totals replace whatever history rows booked under 3699 or 4497. Neither code is part of its
// own sum, so a repeated call gives the same totals.
void setNamTotals(NamCodeAmounts &amounts)
{
    Currency income;
    for (const int code : amounts.codes())
        if (code >= 3601 && code <= 3999 && code != 3699)
            income += amounts[code];
    amounts.set(3699, income);
    Currency deductions;
    for (const int code : {4472, 4473, 4474, 4475, 4101})
        deductions += amounts[code];
    amounts.set(4497, deductions);
}

// Each spell sets both dates afresh, so the last one in the list decides, and without spells the
// whole year stands. For a year from 1 March to 28 February, a last spell starting 15 June with no
// end gives 15 June to 28 February.
NamCertificateDates namCertificateDates(const QList<std::pair<QDate, QDate>> &spells, const QDate &first,
                                        const QDate &last)
{
    NamCertificateDates dates{first, last};
    for (const auto &[in, out] : spells) {
        // An empty start is day zero, before any year.
        dates.start = in.isValid() && in > first ? in : first;
        dates.end = out.isValid() && out < last ? out : last;
    }
    return dates;
}

// Positive tax decides regardless of the reason code. Without it, only a reason starting with "00"
// is turned into the threshold reason; for another reason the caller leaves the master record
// alone, dates included.
NamCertificateKind namCertificateKind(Currency tax, const QString &reasonCode)
{
    if (tax > Currency())
        return {true, kNotApplicable, QStringLiteral("IRP5")};
    if (reasonCode.startsWith(QLatin1String("00")))
        return {true, kBelowThreshold, QStringLiteral("IT3(a)")};
    return {};
}

// The comparison is by text, so a listed code has to be in plain decimal form: "3601" matches code
// 3601, "03601" does not.
bool namValuesWanted(const NamCodeAmounts &amounts, const QSet<QString> &listed)
{
    for (const int code : amounts.codes())
        if (amounts[code] != Currency() && listed.contains(QString::number(code)))
            return true;
    return false;
}

// Up to the date check this only reads. An empty selection returns a default-constructed result
// before the year's dates are looked at.
NamCertificateResult computeNamibianCertificates(TFormdata &dm, const NamCertificateUi &ui)
{
    const QString folder = dm.payrollFolder();
    const auto failed = [](const QString &reason) {
        return NamCertificateResult{
            NamCertificateOutcome::Failed,
            lang(QStringLiteral(
                     "The Namibian certificate values were not computed and nothing was changed: %1"),
                 QStringLiteral("Die Namibiese sertifikaatwaardes is nie bereken nie en niks is verander "
                                "nie: %1"))
                .arg(reason),
            0};
    };

    std::vector<InRange> employees;
    QDate firstDay, lastDay;
    try {
        // The company record as the dialog holds it (a range typed but not yet stored counts).
        Table companyOwn(folder, dm.Tablemagt.tableName());
        // companyOwn is declared outside the branch because this pointer may refer to it until the
        // selection has been read.
        platform::db::Dataset *company = &dm.Tablemagt;
        if (!dm.Tablemagt.active()) {
            companyOwn.open();
            companyOwn.first();
            company = &companyOwn;
        }
        const EmployeeSelection selection = employeeSelection(*company);

        Table sheet(folder, dm.Table16.tableName());
        // Number order is required here: the history is read forward only, so an employee out of
        // order would find the cursor already past their rows.
        sheet.setIndexName(QStringLiteral("Numeries"));
        sheet.open();
        Field &number = sheet.fieldByName(QStringLiteral("Nommer"));
        Field &name = sheet.fieldByName(QStringLiteral("Naam"));
        Field &group = sheet.fieldByName(QStringLiteral("Werkspan"));
        for (sheet.first(); !sheet.eof(); sheet.next()) {
            const int n = number.asInteger();
            const QString g = group.asString();
            if (selection.selects(n, g))
                employees.push_back({n, name.asString()});
        }
        if (employees.empty())
            return {};

        Table creatorOwn(folder, dm.Table45.tableName());
        platform::db::Dataset *creator = &dm.Table45;
        if (!dm.Table45.active()) {
            creatorOwn.open();
            creatorOwn.first();
            creator = &creatorOwn;
        }
        firstDay = creator->fieldByName(QStringLiteral("FindatumEerste")).asDate();
        lastDay = creator->fieldByName(QStringLiteral("FindatumLaaste")).asDate();
    } catch (const std::exception &e) {
        return failed(QString::fromUtf8(e.what()));
    }
    const QDate floor(2000, 1, 1);
    // The floor itself is refused; 2 January 2000 is the earliest day accepted.
    if (!firstDay.isValid() || !lastDay.isValid() || firstDay <= floor || lastDay <= floor)
        return {NamCertificateOutcome::Refused,
                QStringLiteral("Finansiële jaar se datum nie reg op bladsy SKEPPER INFO nie. Stel eers reg."),
                0};

    // Whatever the run ends with, the history shows unfiltered and the pay sheet its first record.
    struct Afterwards
    {
        TFormdata &dm;
        ~Afterwards()
        {
            // A destructor is noexcept by default, so an exception escaping from here would
            // terminate the program.
            try {
                if (dm.Table21.active())
                    clearHistoryFilter(dm.Table21);
                if (dm.Table16.active())
                    dm.Table16.first();
            } catch (...) {
                // The run's own outcome is what the caller reports.
            }
        }
    } afterwards{dm};

    // Names the employee for the error text. It is empty before the loop and again after it, so a
    // failure while opening tables or committing gets the general message.
    std::optional<InRange> current;
    try {
        // A value being typed into the Namibian values or the employee master is stored first, so
        // that the run does not overwrite it or the user's store fail after it.
        for (Table *t : {&dm.TableNam, &dm.Table12})
            if (t->active() && t->isEditing())
                t->post();

        QSet<QString> listed;
        {
            Table kodes(platform::core::programFolder(), dm.Table43.tableName());
            kodes.open();
            Field &kode = kodes.fieldByName(QStringLiteral("Kode"));
            for (kodes.first(); !kodes.eof(); kodes.next())
                listed.insert(kode.asString());
        }
        const QHash<int, QList<std::pair<QDate, QDate>>> spells =
            employmentSpellsByNumber(folder, dm.TableOntslag.tableName());

        // master and values are declared after the unit, so when an exception unwinds the block
        // they are destroyed before it.
        platform::db::Transaction unit(folder, {dm.Table12.tableName(), dm.TableNam.tableName()});
        Table master(folder, dm.Table12.tableName());
        master.open();
        Field &reasonField = master.fieldByName(QStringLiteral("RedeKode"));
        Field &certificateField = master.fieldByName(QStringLiteral("Certificate"));
        Field &startField = master.fieldByName(QStringLiteral("Datum indiens"));
        Field &endField = master.fieldByName(QStringLiteral("Datum ontslag"));
        // Reasons are collected in one pass, so the loop looks up a master record only when it
        // will change it. If a number occurs twice, the later record's reason replaces the earlier
        // one.
        QHash<int, QString> reasons;
        {
            Field &nommer = master.fieldByName(QStringLiteral("Nommer"));
            for (master.first(); !master.eof(); master.next())
                reasons.insert(nommer.asInteger(), reasonField.asString());
        }
        Table values(folder, dm.TableNam.tableName());
        values.setIndexName(QStringLiteral("namorder"));
        values.open();
        Field &empl = values.fieldByName(QStringLiteral("Empl"));
        // Runs parallel to kNamFields, so index i gives both the field and its code in the loop
        // below.
        std::array<Field *, kNamFields.size()> valueFields{};
        for (size_t i = 0; i < kNamFields.size(); ++i)
            valueFields[i] = &values.fieldByName(QString::fromLatin1(kNamFields[i].name));

        // The history in employee order, walked once beside the pay sheet's numbers.
        Table history(folder, dm.Table21.tableName());
        history.setIndexName(QStringLiteral("klokrekper"));
        history.setFieldNames({QStringLiteral("Klok"), QStringLiteral("Rekening"), QStringLiteral("Periode"),
                               QStringLiteral("Kode"), QStringLiteral("Debiet"), QStringLiteral("Krediet")});
        history.open();
        Field &klok = history.fieldByName(QStringLiteral("Klok"));
        Field &account = history.fieldByName(QStringLiteral("Rekening"));
        Field &codeField = history.fieldByName(QStringLiteral("Kode"));
        Field &debit = history.fieldByName(QStringLiteral("Debiet"));
        Field &credit = history.fieldByName(QStringLiteral("Krediet"));
        history.first();

        NamCodeAmounts amounts;
        const int total = int(employees.size());
        int done = 0;
        for (const InRange &employee : employees) {
            current = employee;
            // Reported before the work on the employee: with three employees the callback hears 0,
            // 1 and 2 of 3.
            if (ui.progress)
                ui.progress(done, total);
            ++done;
            const int n = employee.number;
            // A number without spells yields an empty list and so the full year.
            const NamCertificateDates dates = namCertificateDates(spells.value(n), firstDay, lastDay);

            amounts.clear();
            // Passes over rows without a number and rows of employees not selected. With employees
            // 3 and 7 and history numbers 1, 3, 3, 5, 7, it skips 1 before employee 3 and 5 before
            // employee 7.
            while (!history.eof() && (klok.isNull() || klok.asInteger() < n))
                history.next();
            for (; !history.eof() && klok.asInteger() == n; history.next()) {
                const QString code = codeField.asString();
                const NamRowCode read =
                    addNamHistoryRow(amounts, code, account.asInteger(), amountOf(debit), amountOf(credit));
                // An invalid code costs only its own row; the run goes on.
                if (read == NamRowCode::Invalid && ui.warning)
                    ui.warning(namInvalidCodeText(code));
            }
            roundNamCodeAmounts(amounts);
            setNamTotals(amounts);

            const auto reason = reasons.constFind(n);
            // An employee without a master record skips this step but still gets their values
            // below.
            if (reason != reasons.cend()) {
                const NamCertificateKind kind = namCertificateKind(amounts[4101], *reason);
                if (kind.changes && master.findKey({n})) {
                    master.edit();
                    reasonField.setAsString(kind.reason);
                    certificateField.setAsString(kind.certificate);
                    startField.setAsDate(dates.start);
                    endField.setAsDate(dates.end);
                    master.post();
                }
            }

            // The first record of the employee takes the amounts; without any listed amount an
            // earlier run's amounts give way to zeros, and no record is made.
            const bool wanted = namValuesWanted(amounts, listed);
            values.setRange({n}, {n});
            values.first();
            if (values.eof()) {
                if (!wanted)
                    continue;
                values.append();
                empl.setAsInteger(n);
            } else {
                values.edit();
            }
            // One listed amount other than zero is enough for all the fields to take their
            // amounts, including those whose own code is not listed.
            for (size_t i = 0; i < kNamFields.size(); ++i)
                valueFields[i]->setAsFloat(wanted ? amounts[kNamFields[i].code].toDouble() : 0.0);
            values.post();
        }
        current.reset();
        history.close();
        values.close();
        master.close();
        unit.commit();
    } catch (const std::exception &e) {
        const QString reason = QString::fromUtf8(e.what());
        if (!current)
            return failed(reason);
        return {NamCertificateOutcome::Failed,
                lang(QStringLiteral("The Namibian certificate values were not computed and nothing was "
                                    "changed. Error at employee %1 / %2: %3"),
                     QStringLiteral("Die Namibiese sertifikaatwaardes is nie bereken nie en niks is verander "
                                    "nie. Fout by werknemer %1 / %2: %3"))
                    .arg(current->name, QString::number(current->number), reason),
                0};
    }

    // The run wrote through its own Table objects, so the dialog's open ones are read again to
    // show the result. One being edited is passed over.
    for (Table *t : {&dm.Table12, &dm.TableNam})
        if (t->active() && !t->isEditing())
            t->refresh();
    // Counts the employees selected, including those for whom no values record was made.
    return {NamCertificateOutcome::Done, {}, int(employees.size())};
}

} // namespace returns
