// Record rules and calculated fields of the employee records: the employee master (AANSTEL)
// with its notes (AANSTEL1), and the service-contract types (DKTipes) with their languages
// (DKTAAL).

#include "data/logic/Unitdata.h"
#include "data/logic/EmployeeFields.h"
#include "data/logic/RecordAccess.h"

#include "platform/core/Language.h"

#include <array>

using data::record::num;
using data::record::set;
using data::record::setText;
using platform::db::Dataset;
using platform::db::FieldType;
using platform::db::Table;

namespace {

// The fields the employee calculation reads and writes, found once per open dataset (as the
// pay sheet's PaySheetFields): the calculation runs on every fetch of AANSTEL, which follows the
// pay sheet. A field the dataset does not have stays null here and is asked for by name where it
// is used, which raises as before.
struct EmployeeFields
{
    static constexpr std::array<const char *, 11> kScores{
        "Bekwaamheid", "Kwaliteit",  "Werktempo", "Netheid", "Teenwoordig", "Gedrag",
        "Houding",     "Lojaliteit", "Fisiek",    "Geestes", "Betroubaar"};
    enum Name
    {
        Werksure,
        Pers,
        Benutting,
        Verlofopgehoop,
        BV,
        Beskikb,
        Verlofbal,
        Verlofinkrement,
        Tot,
        Uurtarief,
        Totaal,
        Geboortedatum,
        IdNommer,
        IDGebore,
        Ouderdom1,
        Evalpunt,
        DatumIndiens,
        ETICandidate,
        Count
    };
    static constexpr std::array<const char *, Count> kNames{"Werksure",
                                                            "Pers",
                                                            "Benutting",
                                                            "Verlofopgehoop",
                                                            "BV",
                                                            "Beskikb",
                                                            "Verlofbal",
                                                            "Verlofinkrement",
                                                            "Tot",
                                                            "Uurtarief",
                                                            "Totaal",
                                                            "Geboortedatum",
                                                            "ID nommer",
                                                            "IDGebore",
                                                            "Ouderdom1",
                                                            "evalpunt",
                                                            "Datum indiens",
                                                            "ETICandidate"};

    Dataset *dataset = nullptr;
    bool valid = false;
    std::array<platform::db::Field *, Count> field{};
    std::array<platform::db::Field *, kScores.size()> score{};
    QMetaObject::Connection onActive, onDestroyed;

    platform::db::Field &operator()(Name n) const
    {
        return field[size_t(n)] ? *field[size_t(n)]
                                : dataset->fieldByName(QString::fromUtf8(kNames[size_t(n)]));
    }
    platform::db::Field &scoreField(size_t i) const
    {
        return score[i] ? *score[i] : dataset->fieldByName(QString::fromUtf8(kScores[i]));
    }
};

EmployeeFields &employeeFields(Dataset &d)
{
    static EmployeeFields c;
    if (c.valid && c.dataset == &d)
        return c;
    if (c.dataset != &d) {
        QObject::disconnect(c.onActive);
        QObject::disconnect(c.onDestroyed);
        // Field references last while the dataset stays open.
        c.onActive = QObject::connect(&d, &Dataset::activeChanged, [] { c.valid = false; });
        c.onDestroyed = QObject::connect(&d, &QObject::destroyed, [] {
            c.dataset = nullptr;
            c.valid = false;
        });
    }
    c.dataset = &d;
    for (size_t i = 0; i < c.field.size(); ++i)
        c.field[i] = d.findField(QString::fromUtf8(EmployeeFields::kNames[i]));
    for (size_t i = 0; i < c.score.size(); ++i)
        c.score[i] = d.findField(QString::fromUtf8(EmployeeFields::kScores[i]));
    c.valid = d.active();
    return c;
}

} // namespace

void TFormdata::declareEmployeeCalcFields()
{
    for (const char *f : {"Pers", "Beskikb", "Verlofbal"})
        Table12.addCalcField(QString::fromUtf8(f), FieldType::Number);
    Table12.addCalcField(QStringLiteral("Tot"), FieldType::Money);
    Table12.addCalcField(QStringLiteral("Totaal"), FieldType::Money);
    Table12.addCalcField(QStringLiteral("IDGebore"), FieldType::Alpha, 60);
    Table12.addCalcField(QStringLiteral("Ouderdom1"), FieldType::Number);
    Table12.addCalcField(QStringLiteral("evalpunt"), FieldType::Number);
    Table12.addCalcField(QStringLiteral("ETICandidate"), FieldType::Logical);
}

void TFormdata::linkEmployeeMasterToPaySheet()
{
    Table12.setIndexName(QStringLiteral("Snumeries"));
    Table12.setMasterLink(&Table16, {QStringLiteral("Nommer")}, {QStringLiteral("Nommer")});
}

void TFormdata::detachEmployeeMaster()
{
    Table12.clearMasterLink();
    if (Table12.indexName().isEmpty()) // an order by a field list, or the primary key's
        Table12.setIndexName(QString());
}

void TFormdata::Table12NewRecord(Dataset &d)
{
    setText(d, "LBS", "Ongeregistreer");
    setText(d, "WVF", "Geregistreer");
    setText(d, "Vakbond", "Ongeregistreer");
    setText(d, "Betaalmetode", "Kontantuitbetaling");
    setText(d, "Aktief", "Aktief");
    setText(d, "Taalvoorkeur", "Afrikaans");
    d.fieldByName(QStringLiteral("Geboortedatum")).setAsDate(today().addDays(-7670));
    for (const char *f : {"Terminated", "Promoted", "Permanent", "Trained", "Disabled"})
        d.fieldByName(QString::fromUtf8(f)).setAsBoolean(false);
    for (const char *f : {"Recruited", "Equity"})
        d.fieldByName(QString::fromUtf8(f)).setAsBoolean(true);
}

void TFormdata::Table12AfterEdit(Dataset &d)
{
    employeeChecksAsRead_.clear();
    for (const QString &name : data::checkedEmployeeFields()) {
        const platform::db::Field *field = d.findField(name);
        employeeChecksAsRead_ << (field ? field->asString() : QString());
    }
}

void TFormdata::Table12BeforePost(Dataset &d)
{
    const QStringList &fields = data::checkedEmployeeFields();
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const platform::db::Field *field = d.findField(fields.at(i));
        if (!field)
            continue;
        const QString value = field->asString();
        if (d.state() == platform::db::DatasetState::Edit && value == employeeChecksAsRead_.value(i))
            continue;
        if (const QString fault = data::employeeFieldFault(fields.at(i), value); !fault.isEmpty())
            throw platform::db::DbError(fault);
    }
}

void TFormdata::Table12AfterPost(Dataset &)
{
    if (!data::employeeState.FormIndiens)
        return;
    try {
        data::employeeState.FormIndiens();
    } catch (...) {
        // The screen reports a refresh that fails; the employee record stays posted.
    }
}

void TFormdata::Table12BeforeDelete(Dataset &d)
{
    // The employee's notes, by number, whatever the notes object shows.
    const QVariant nommer = d.fieldByName(QStringLiteral("Nommer")).value();
    if (Table17.active() && Table17.isEditing())
        Table17.cancel();
    if (!nommer.isNull()) {
        Table notes(folder_, Table17.tableName());
        notes.setIndexFieldNames({QStringLiteral("Kloknr")});
        notes.open();
        notes.setRange({nommer}, {nommer});
        for (notes.first(); !notes.eof(); notes.first())
            notes.deleteRecord();
    }
    if (Table17.active())
        Table17.refresh();
}

void TFormdata::Table30AfterPost(Dataset &)
{
    Table types(folder_, Table30.tableName());
    Table languages(folder_, Table54.tableName());
    languages.setIndexName(Table54.indexName());
    types.open();
    languages.open();
    bool added = false;
    for (types.first(); !types.eof(); types.next()) {
        const QVariant type = types.fieldByName(QStringLiteral("SoortDK")).value();
        languages.setRange({type}, {type});
        if (!languages.isEmpty())
            continue;
        for (const char *taal : {"Afrikaans", "Engels", "Tswana"}) {
            languages.append();
            languages.fieldByName(QStringLiteral("DKTipe")).setValue(type);
            setText(languages, "Taal", taal);
            languages.post();
        }
        added = true;
    }
    if (added && Table54.active() && !Table54.isEditing())
        Table54.refresh();
}

void TFormdata::Table54BeforeEdit(Dataset &d)
{
    const QString taal = d.fieldByName(QStringLiteral("Taal")).asString();
    QString message;
    if (taal == QLatin1String("Afrikaans"))
        message = QStringLiteral("Die Afrikaanse dienskontrak se taal kan nie verander word nie");
    else if (taal == QLatin1String("Engels"))
        message = QStringLiteral("Die Engelse dienskontrak se taal kan nie verander word nie");
    else
        return;
    if (showMessage)
        showMessage(message);
    platform::db::abortSilently();
}

void TFormdata::Table12CalcFields(Dataset &d)
{
    using F = EmployeeFields;
    const EmployeeFields &c = employeeFields(d);
    const double werksure = c(F::Werksure).asFloat();
    c(F::Pers).setAsFloat(c(F::Benutting).asFloat() / (werksure == 0 ? 0.001 : werksure) * 100);
    const double beskikb = c(F::Verlofopgehoop).asFloat() - c(F::BV).asFloat();
    c(F::Beskikb).setAsFloat(beskikb);
    c(F::Verlofbal).setAsFloat(beskikb + c(F::Verlofinkrement).asFloat());
    c(F::Tot).setAsFloat(werksure * c(F::Uurtarief).asFloat());
    if (data::paySheetState.PaySheetOpen && Table16.active())
        c(F::Totaal).setAsFloat(Table16.fieldByName(QStringLiteral("TotVerd")).asFloat() -
                                werksure * c(F::Uurtarief).asFloat());

    const QDate birth = c(F::Geboortedatum).asDate();
    QString birthText;
    if (birth.isValid()) {
        const int year = birth.year();
        birthText =
            (year >= 1000 && year <= 9999 ? QString::number(year % 100).rightJustified(2, QLatin1Char('0'))
                                          : QString::number(year)) +
            QStringLiteral("%1%2")
                .arg(birth.month(), 2, 10, QLatin1Char('0'))
                .arg(birth.day(), 2, 10, QLatin1Char('0'));
    }
    const QString idStart = c(F::IdNommer).asString().left(6);
    c(F::IDGebore)
        .setAsString(idStart == birthText ? QString()
                     : platform::core::english()
                         ? QStringLiteral("ID number does not correspond with date of birth !")
                         : QStringLiteral("ID korrespondeer nie met die geboortedatum nie !"));

    // Age; an employee counts as 65 for the whole tax year of the 65th birthday.
    const QDate now = today();
    double age = 0;
    if (birth.isValid()) {
        const double a = double(birth.daysTo(now)) / 365.25;
        if (a <= 99) {
            const QDate end(now.month() >= 3 ? now.year() + 1 : now.year(), 2, 28);
            const double b = double(birth.daysTo(end)) / 365.25;
            age = b >= 65 ? b : a;
        }
    }
    c(F::Ouderdom1).setAsFloat(age);

    double scores = 0;
    for (size_t i = 0; i < F::kScores.size(); ++i)
        scores += c.scoreField(i).asFloat();
    c(F::Evalpunt).setAsFloat(scores / 11);

    const QDate started = c(F::DatumIndiens).asDate();
    c(F::ETICandidate).setAsBoolean(started.isValid() && started >= QDate(2013, 10, 1));
}
