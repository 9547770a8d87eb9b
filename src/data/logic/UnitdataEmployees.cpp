// Record rules and calculated fields of the employee records: the employee master (AANSTEL)
// with its notes (AANSTEL1), and the service-contract types (DKTipes) with their languages
// (DKTAAL).

#include "data/logic/Unitdata.h"
#include "data/logic/RecordAccess.h"

#include "platform/core/Language.h"

using data::record::num;
using data::record::set;
using data::record::setText;
using platform::db::Dataset;
using platform::db::FieldType;
using platform::db::Table;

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

void TFormdata::Table12AfterPost(Dataset &)
{
    if (!data::employeeState.FormIndiens)
        return;
    try {
        data::employeeState.FormIndiens();
    } catch (...) {
        // The refresh of the pay file is a courtesy; the employee record is posted.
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
    const double werksure = num(d, "Werksure");
    set(d, "Pers", num(d, "Benutting") / (werksure == 0 ? 0.001 : werksure) * 100);
    const double beskikb = num(d, "Verlofopgehoop") - num(d, "BV");
    set(d, "Beskikb", beskikb);
    set(d, "Verlofbal", beskikb + num(d, "Verlofinkrement"));
    set(d, "Tot", werksure * num(d, "Uurtarief"));
    if (data::paySheetState.PaySheetOpen && Table16.active())
        set(d, "Totaal",
            Table16.fieldByName(QStringLiteral("TotVerd")).asFloat() - werksure * num(d, "Uurtarief"));

    const QDate birth = d.fieldByName(QStringLiteral("Geboortedatum")).asDate();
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
    const QString idStart = d.fieldByName(QStringLiteral("ID nommer")).asString().left(6);
    d.fieldByName(QStringLiteral("IDGebore"))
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
    set(d, "Ouderdom1", age);

    double scores = 0;
    for (const char *f : {"Bekwaamheid", "Kwaliteit", "Werktempo", "Netheid", "Teenwoordig", "Gedrag",
                          "Houding", "Lojaliteit", "Fisiek", "Geestes", "Betroubaar"})
        scores += num(d, f);
    set(d, "evalpunt", scores / 11);

    const QDate started = d.fieldByName(QStringLiteral("Datum indiens")).asDate();
    d.fieldByName(QStringLiteral("ETICandidate"))
        .setAsBoolean(started.isValid() && started >= QDate(2013, 10, 1));
}
