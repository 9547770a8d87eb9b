#include "returns/logic/CertificatePreparation.h"

#include "returns/logic/CertificateCodeRules.h"
#include "returns/logic/TaxYear.h"
#include "returns/logic/WarningsList.h"

#include "data/logic/Age.h"
#include "data/logic/Numeric.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Language.h"
#include "platform/core/Paths.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/ini/IniFile.h"

#include <QHash>
#include <QSet>

#include <array>
#include <cmath>
#include <exception>
#include <map>
#include <vector>

namespace returns {

using platform::core::lang;
using platform::db::Field;
using platform::db::Table;

namespace {

constexpr int kLastCode = 9999;
const QString kIrp5 = QStringLiteral("IRP5");
const QString kNotApplicable = QStringLiteral("00 - Nie van toepassing");
const QString kBelowThreshold = QStringLiteral("02 - Vergoeding is minder as belastingdrempel");

struct CodeEntry
{
    int group = 0;
    QString description;
};

struct MasterRecord
{
    QDate birth;
    QString reason;
};

// A maximum of VERWERK.INI [IRP5]: the current-year key, or without it the tax year's own key
// as "Change year" would copy it. Nothing when it is not a whole number.
struct Maximum
{
    QString key, text;
    std::optional<int> value;
};

Maximum maximum(const QString &folder, const QString &key, const QString &taxYear, bool aged)
{
    const platform::ini::IniFile ini(platform::core::joinPath(folder, QStringLiteral("VERWERK.INI")));
    Maximum m{key, {}, {}};
    if (ini.keyExists(kIrp5, key)) {
        m.text = ini.readString(kIrp5, key);
    } else if (const std::optional<TaxYearRow> row = taxYearRow(taxYear)) {
        const TaxYearValues values = taxYearValues(*row, folder);
        m.key = aged ? row->max65Key : row->maxKey;
        m.text = aged ? values.max65 : values.max;
    } else {
        m.text = QStringLiteral("0");
    }
    bool ok = false;
    const int value = m.text.trimmed().toInt(&ok);
    if (ok)
        m.value = value;
    return m;
}

QString employeeLine(const QString &text, const QString &name, int number)
{
    return text + QStringLiteral("  /") + name + QStringLiteral(" / ") + QString::number(number);
}

double sumOf(const std::vector<double> &totals, std::initializer_list<int> codes)
{
    double sum = 0;
    for (const int code : codes)
        sum += totals[size_t(code)];
    return sum;
}

double sumRange(const std::vector<double> &totals, int from, int to)
{
    double sum = 0;
    for (int code = from; code <= to; ++code)
        sum += totals[size_t(code)];
    return sum;
}

// Rounding and the derived totals of one employee's code totals.
void finishTotals(std::vector<double> &t, double limit, bool keepHistory3699)
{
    for (int code = 1; code <= kLastCode; ++code) {
        double &total = t[size_t(code)];
        if (total == 0)
            continue;
        const double cents = data::RoundCentsAt18Digits(total);
        if (code >= 4101 && code <= 4999)
            total = code == 4141 ? cents * 2 : cents;
        else
            total = std::trunc(cents);
    }

    // The non-taxable and the taxable income by the revenue authority's current composition.
    std::map<int, qint64> income;
    for (int code = 3601; code <= 3999; ++code)
        if (rules::incomeCode(code) && t[size_t(code)] != 0)
            income[code] = std::llround(t[size_t(code)] * 100);
    const rules::IncomeTotals totals = rules::incomeTotals(income);
    t[3696] = double(totals.nonTaxable) / 100;
    if (!keepHistory3699)
        t[3699] = double(totals.taxable) / 100;
    if (t[4101] > limit) {
        t[4102] = t[4101] - limit;
        t[4101] = limit;
    } else {
        t[4102] = 0;
    }
    t[4149] = t[4142] + t[4141] + t[4101] + t[4102] + t[4115];
    t[4497] = sumRange(t, 4001, 4099) + sumRange(t, 4401, 4495) + sumRange(t, 4501, 4589);
    // The remuneration part of the allowances: 80% of the local and of the foreign ones.
    t[4582] = 0.8 * sumOf(t, {3701, 3802, 3816});
    t[4583] = 0.8 * sumOf(t, {3751, 3852, 3866});
}

// A failure while one employee was processed, with whom it concerns.
class EmployeeFailure : public std::exception
{
public:
    EmployeeFailure(QString name, int number, QString reason)
        : name_(std::move(name)), number_(number), reason_(std::move(reason)), what_(reason_.toUtf8())
    {
    }
    const char *what() const noexcept override { return what_.constData(); }
    QString message() const
    {
        return lang(QStringLiteral("The certificates were not prepared and nothing was changed. Error at "
                                   "employee %1 / %2: %3"),
                    QStringLiteral("Die sertifikate is nie voorberei nie en niks is verander nie. Fout by "
                                   "werknemer %1 / %2: %3"))
            .arg(name_, QString::number(number_), reason_);
    }

private:
    QString name_;
    int number_;
    QString reason_;
    QByteArray what_;
};

} // namespace

std::optional<double> periodsAYear(const QString &payFrequency)
{
    static const QHash<QString, double> periods{
        {QStringLiteral("Weekliks"), 53},           {QStringLiteral("Twee Weekliks"), 26},
        {QStringLiteral("Drie Weekliks"), 17.3333}, {QStringLiteral("Vier Weekliks"), 13},
        {QStringLiteral("Maandeliks"), 12},         {QStringLiteral("Jaarliks"), 1},
        {QStringLiteral("Daagliks"), 365}};
    const auto it = periods.constFind(payFrequency);
    if (it == periods.cend())
        return std::nullopt;
    return *it;
}

EmployeeSelection employeeSelection(platform::db::Dataset &company)
{
    return {company.fieldByName(QStringLiteral("BWspan")).asString(),
            company.fieldByName(QStringLiteral("EWspan")).asString(),
            company.fieldByName(QStringLiteral("BKlok")).asInteger(),
            company.fieldByName(QStringLiteral("EKlok")).asInteger()};
}

QHash<int, QList<std::pair<QDate, QDate>>> employmentSpellsByNumber(const QString &folder,
                                                                    const QString &table)
{
    QHash<int, QList<std::pair<QDate, QDate>>> spells;
    Table ontslag(folder, table);
    ontslag.open();
    Field &number = ontslag.fieldByName(QStringLiteral("Nommer"));
    Field &in = ontslag.fieldByName(QStringLiteral("Indiensdatum"));
    Field &out = ontslag.fieldByName(QStringLiteral("Ontslagdatum"));
    for (ontslag.first(); !ontslag.eof(); ontslag.next())
        spells[number.asInteger()].append({in.asDate(), out.asDate()});
    return spells;
}

int daysEmployed(const QList<std::pair<QDate, QDate>> &spells, const QDate &first, const QDate &last)
{
    qint64 days = 0;
    for (const auto &[in, out] : spells) {
        QDate start = in.isValid() ? in : first; // an empty date is day zero, before any year
        QDate end = out.isValid() ? out : last;
        if (start < first)
            start = first;
        if (end > last)
            end = last;
        if (end < first || start > last)
            continue;
        days += start.daysTo(end) + 1;
    }
    return int(days);
}

PreparationResult prepareCertificates(TFormdata &dm, const QString &reconciliationPeriod,
                                      ReturnsSession &session, const CertificatePreparationUi &ui)
{
    const QString folder = dm.payrollFolder();
    session.CertificateErrorsFound = false;
    WarningsList warnings(folder);
    try {
        warnings.write(); // the list of this run, empty until it ends
    } catch (const std::exception &e) {
        return {PreparationOutcome::Failed, QString::fromUtf8(e.what()), 0};
    }

    if (!ui.confirm(
            lang(QStringLiteral("Generate SARS reports accordingly the options (Start and End "
                                "workgroup/employee)? - WARNING ! PAY ENVELOPES OUTSIDE THE OPTIONS "
                                "WILL BE REMOVED !!! Are you sure ?"),
                 QStringLiteral("Genereer SARS verslae volgens die opsies hierlangsaan (Begin- en eind "
                                "werknemers/werkspanne) ? - WAARSKUWING BETAALLêERS BUITE DIE OPSIES GAAN "
                                "UITGEHAAL WORD !!! Is u seker ?"))))
        return {PreparationOutcome::Declined, {}, 0};
    if (!ui.confirm(
            lang(QStringLiteral("Start and End workgroup/employee selection must include all - WARNING ! "
                                "PAY ENVELOPES OUTSIDE THE OPTIONS WILL BE REMOVED !!! Are you sure ?"),
                 QStringLiteral("Begin- en eind werknemers/werkspanne moet almal insluit  ? - WAARSKUWING "
                                "BETAALLêERS BUITE DIE OPSIES GAAN UITGEHAAL WORD !!! Is u seker ?"))))
        return {PreparationOutcome::Declined, {}, 0};

    try {
        // The company record as the dialog holds it (a selection typed but not yet posted counts).
        Table companyOwn(folder, dm.Tablemagt.tableName());
        platform::db::Dataset *company = &dm.Tablemagt;
        if (!dm.Tablemagt.active()) {
            companyOwn.open();
            companyOwn.first();
            company = &companyOwn;
        }
        const auto text = [&](const char *field) {
            return company->fieldByName(QString::fromLatin1(field)).asString();
        };
        const QString frequency = text("BetaalPeriode");
        const EmployeeSelection selection = employeeSelection(*company);
        const QString taxYear = text("Belastingjaar").trimmed();

        Table creator(folder, dm.Table45.tableName());
        creator.open();
        creator.first();
        const QDate firstDay = creator.fieldByName(QStringLiteral("FindatumEerste")).asDate();
        const QDate lastDay = creator.fieldByName(QStringLiteral("FindatumLaaste")).asDate();
        creator.close();

        // Everything that can refuse the run is checked before anything changes.
        const QDate floor(2000, 1, 1);
        if (!firstDay.isValid() || !lastDay.isValid() || firstDay <= floor || lastDay <= floor)
            return {
                PreparationOutcome::Refused,
                QStringLiteral("Finansiële jaar se datum nie reg op bladsy SKEPPER INFO nie. Stel eers reg."),
                0};
        std::optional<double> perYear = periodsAYear(frequency);
        if (!perYear)
            return {PreparationOutcome::Refused,
                    lang(QStringLiteral(
                             "The pay frequency \"%1\" of the company setup is not one of the seven the "
                             "certificates know: nothing was changed."),
                         QStringLiteral(
                             "Die betaalperiode \"%1\" van die firma-opstelling is nie een van die sewe "
                             "wat die sertifikate ken nie: niks is verander nie."))
                        .arg(frequency),
                    0};
        const Maximum under65 = maximum(folder, QStringLiteral("SIBWMAKS"), taxYear, false);
        const Maximum aged = maximum(folder, QStringLiteral("SIBWMAKS65"), taxYear, true);
        for (const Maximum *m : {&under65, &aged})
            if (!m->value)
                return {
                    PreparationOutcome::Refused,
                    lang(QStringLiteral("VERWERK.INI [IRP5] %1 = \"%2\" is not a whole number: nothing was "
                                        "changed. Use \"Change year\" on the page \"Creator info\"."),
                         QStringLiteral(
                             "VERWERK.INI [IRP5] %1 = \"%2\" is nie 'n heelgetal nie: niks is "
                             "verander nie. Gebruik \"Change year\" op die bladsy \"Creator info\"."))
                        .arg(m->key, m->text),
                    0};
        if (reconciliationPeriod.mid(4, 2) == QLatin1String("08"))
            *perYear /= 2;
        const qint64 yearDays = firstDay.daysTo(lastDay) + 1;
        QDate ageDay = data::taxYearEnd(taxYear.toInt());
        if (!ageDay.isValid())
            ageDay = lastDay;
        const bool keepHistory3699 = reconciliationPeriod == QLatin1String("201602");

        // The code list, the employment spells and the employee master, read once.
        QHash<QString, CodeEntry> codes;
        {
            Table kodes(platform::core::programFolder(), dm.Table43.tableName());
            kodes.open();
            kodes.setIndexName(QStringLiteral("Numeries"));
            Field &kode = kodes.fieldByName(QStringLiteral("Kode"));
            Field &group = kodes.fieldByName(QStringLiteral("Grp"));
            Field &description = kodes.fieldByName(QStringLiteral("Beskrywing"));
            for (kodes.first(); !kodes.eof(); kodes.next())
                if (!codes.contains(kode.asString()))
                    codes.insert(kode.asString(), {group.asInteger(), description.asString()});
        }
        const QHash<int, QList<std::pair<QDate, QDate>>> spells =
            employmentSpellsByNumber(folder, dm.TableOntslag.tableName());

        platform::db::Transaction unit(
            folder, {dm.Table44.tableName(), dm.Table12.tableName(), dm.Table16.tableName()});
        QHash<int, MasterRecord> masters;
        Table master(folder, dm.Table12.tableName());
        master.open();
        {
            Field &number = master.fieldByName(QStringLiteral("Nommer"));
            Field &birth = master.fieldByName(QStringLiteral("Geboortedatum"));
            Field &reason = master.fieldByName(QStringLiteral("RedeKode"));
            for (master.first(); !master.eof(); master.next())
                masters.insert(number.asInteger(), {birth.asDate(), reason.asString()});
        }
        Table added(folder, dm.Table44.tableName()); // new lines go in here, in the table's own order
        added.open();
        Field &addNumber = added.fieldByName(QStringLiteral("Nommer"));
        Field &addGroup = added.fieldByName(QStringLiteral("Grp"));
        Field &addCode = added.fieldByName(QStringLiteral("Kode"));
        Field &addClearance = added.fieldByName(QStringLiteral("IndKlaring"));
        Field &addAmount = added.fieldByName(QStringLiteral("Bedrag"));
        Field &addDescription = added.fieldByName(QStringLiteral("Beskrywing"));
        Table history(folder, dm.Table21.tableName());
        history.open();
        history.setIndexName(QStringLiteral("klokrekper"));
        Field &account = history.fieldByName(QStringLiteral("Rekening"));
        Field &codeField = history.fieldByName(QStringLiteral("Kode"));
        Field &debit = history.fieldByName(QStringLiteral("Debiet"));
        Field &credit = history.fieldByName(QStringLiteral("Krediet"));

        // The pay sheet in its current order, and who is selected.
        struct SheetEmployee
        {
            int number;
            QString name;
            bool selected;
        };
        QList<SheetEmployee> employees;
        QSet<int> selected;
        {
            Table sheet(folder, dm.Table16.tableName());
            sheet.open();
            if (dm.Table16.active())
                sheet.setIndexName(dm.Table16.indexName());
            Field &numberField = sheet.fieldByName(QStringLiteral("Nommer"));
            Field &nameField = sheet.fieldByName(QStringLiteral("Naam"));
            Field &groupField = sheet.fieldByName(QStringLiteral("Werkspan"));
            for (sheet.first(); !sheet.eof(); sheet.next()) {
                const int number = numberField.asInteger();
                const QString group = groupField.asString();
                const bool chosen = selection.selects(number, group);
                employees.append({number, nameField.asString(), chosen});
                if (chosen)
                    selected.insert(number);
            }
        }

        // The selected employees' earlier lines go; the others' stay.
        QSet<int> withLines;
        {
            Table lines(folder, dm.Table44.tableName());
            lines.open();
            Field &number = lines.fieldByName(QStringLiteral("Nommer"));
            for (lines.first(); !lines.eof();) {
                if (selected.contains(number.asInteger())) {
                    lines.deleteRecord();
                } else {
                    withLines.insert(number.asInteger());
                    lines.next();
                }
            }
        }

        const int sheetRecords = int(employees.size());
        std::vector<double> totals(size_t(kLastCode) + 1);
        int done = 0;
        for (const SheetEmployee &employee : std::as_const(employees)) {
            if (!employee.selected)
                continue;
            const int number = employee.number;
            const QString &name = employee.name;
            try {
                if (ui.progress)
                    ui.progress(done, sheetRecords);
                ++done;

                const int days = daysEmployed(spells.value(number), firstDay, lastDay);
                double worked = 0; // also for an employee reported here
                if (yearDays <= 0 || days <= 0) {
                    warnings.add(employeeLine(
                        QStringLiteral("Indiens- en ontslagdatums buite finansiele jaar"), name, number));
                } else {
                    worked = double(days) / double(yearDays) * *perYear;
                }
                const auto found = masters.constFind(number);
                const bool hasMaster = found != masters.cend();
                if (!hasMaster)
                    warnings.add(
                        employeeLine(lang(QStringLiteral("Not in the employee master, its fields are not "
                                                         "set"),
                                          QStringLiteral("Nie in die personeellêer nie, sy velde is nie "
                                                         "gestel nie")),
                                     name, number));
                const bool is65 = hasMaster && data::ageOn(found->birth, ageDay) >= 65;
                // From the 2014 year all tax is PAYE (4102): the revenue authority takes no 4101.
                const double limit = taxYear.toInt() >= 2014
                                         ? 0
                                         : double(is65 ? *aged.value : *under65.value) * worked / *perYear;

                std::fill(totals.begin(), totals.end(), 0.0);
                history.setRange({number}, {number});
                for (history.first(); !history.eof(); history.next()) {
                    const QString kode = codeField.asString().trimmed();
                    if (kode.isEmpty())
                        continue;
                    bool ok = false;
                    const int code = kode.toInt(&ok);
                    if (!ok || code < 1 || code > kLastCode) {
                        if (ui.warning)
                            ui.warning(QStringLiteral("Kode is ongeldig (") + codeField.asString() +
                                       QStringLiteral(")"));
                        continue;
                    }
                    double amount = credit.asFloat() - debit.asFloat();
                    if (account.asInteger() > 10)
                        amount = -amount;
                    totals[size_t(code)] += amount;
                }
                history.cancelRange();

                finishTotals(totals, limit, keepHistory3699);

                if (hasMaster) {
                    QString reason = found->reason;
                    QList<std::pair<QString, QVariant>> values{{QStringLiteral("Betaalpergewerk"), worked}};
                    if (totals[4101] > 0 || totals[4102] > 0 || totals[4115] > 0) {
                        values.append({QStringLiteral("RedeKode"), kNotApplicable});
                        values.append({QStringLiteral("Certificate"), QStringLiteral("IRP5")});
                    } else if (reason.startsWith(QLatin1String("00"))) {
                        values.append({QStringLiteral("RedeKode"), kBelowThreshold});
                        values.append({QStringLiteral("Certificate"), QStringLiteral("IT3(a)")});
                    }
                    values.append({QStringLiteral("ETI"),
                                   totals[4118] > 0 ? QStringLiteral("Y") : QStringLiteral("N")});
                    master.setRange({number}, {number}); // a view of one: the change rereads no more
                    master.updateWhere(platform::db::where(QStringLiteral("Nommer")) == number, values);
                }

                for (int code = 1; code <= kLastCode; ++code) {
                    const double amount = totals[size_t(code)];
                    if (amount == 0 && code != 4141 && code != 4142)
                        continue;
                    const QString kode = QString::number(code);
                    const auto entry = codes.constFind(kode);
                    if (entry == codes.cend()) {
                        if (amount != 0)
                            warnings.add(employeeLine(
                                lang(QStringLiteral(
                                         "Code %1 of %2 is not in the code list (KODES) and is left "
                                         "off the certificate"),
                                     QStringLiteral(
                                         "Kode %1 van %2 is nie in die kodelys (KODES) nie en is van "
                                         "die sertifikaat uitgelaat"))
                                    .arg(kode, QString::number(amount, 'f', 2)),
                                name, number));
                        continue;
                    }
                    added.append();
                    addNumber.setAsInteger(number);
                    addGroup.setAsInteger(entry->group);
                    addCode.setAsString(kode);
                    addClearance.setAsString(QString());
                    addAmount.setAsFloat(amount);
                    addDescription.setAsString(entry->description);
                    added.post();
                    withLines.insert(number);
                }
            } catch (const EmployeeFailure &) {
                throw;
            } catch (const std::exception &e) {
                throw EmployeeFailure(name, number, QString::fromUtf8(e.what()));
            }
        }

        // Pay-sheet records without a line go, selected or not, through the pay sheet's delete rule.
        QList<int> without;
        for (const SheetEmployee &employee : std::as_const(employees))
            if (!withLines.contains(employee.number))
                without.append(employee.number);
        history.close();
        added.close();
        master.close();
        const bool sheetWasOpen = dm.Table16.active();
        if (!without.isEmpty() && !sheetWasOpen)
            dm.Table16.open();
        for (const int number : without)
            if (dm.Table16.locate({QStringLiteral("Nommer")}, {number}))
                dm.Table16.deleteRecord();
        unit.commit();

        if (!without.isEmpty() && !sheetWasOpen)
            dm.Table16.close();
        for (Table *t : {&dm.Table44, &dm.Table12})
            if (t->active() && !t->isEditing())
                t->refresh();
        if (dm.Table21.active())
            dm.Table21.setFiltered(false);
        if (dm.Table16.active())
            dm.Table16.first();

        warnings.write();
        session.CertificateErrorsFound = !warnings.isEmpty();
        return {PreparationOutcome::Done, {}, int(warnings.lines().size())};
    } catch (const EmployeeFailure &e) {
        return {PreparationOutcome::Failed, e.message(), 0};
    } catch (const std::exception &e) {
        return {PreparationOutcome::Failed,
                lang(QStringLiteral("The certificates were not prepared and nothing was changed: %1"),
                     QStringLiteral("Die sertifikate is nie voorberei nie en niks is verander nie: %1"))
                    .arg(QString::fromUtf8(e.what())),
                0};
    }
}

} // namespace returns
