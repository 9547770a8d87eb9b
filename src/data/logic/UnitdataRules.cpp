// Record rules of the data module: defaults of new records, silent dropping of records
// without a key, the pay-sheet delete right and the rows that follow other rows.

#include "data/logic/Unitdata.h"

using platform::db::Dataset;
using platform::db::DatasetState;
using platform::db::Table;

namespace {

// Cancels a record whose key field is empty and ends the post silently.
void dropWithoutKey(Dataset &d, const QString &keyField)
{
    if (d.fieldByName(keyField).asString().isEmpty()) {
        d.cancel();
        platform::db::abortSilently();
    }
}

void setText(Dataset &d, const char *field, const char *value)
{
    d.fieldByName(QString::fromUtf8(field)).setAsString(QString::fromUtf8(value));
}

} // namespace

void TFormdata::bindRules()
{
    Table16.onNewRecord = [this](Dataset &d) { Table16NewRecord(d); };
    Table16.afterEdit = [this](Dataset &d) { Table16AfterEdit(d); };
    Table16.beforePost = [this](Dataset &d) { Table16BeforePost(d); };
    Table16.beforeDelete = [this](Dataset &d) { Table16BeforeDelete(d); };
    Table16.onCalcFields = [this](Dataset &d) { Table16CalcFields(d); };

    Table12.onNewRecord = [this](Dataset &d) { Table12NewRecord(d); };
    Table12.beforePost = [](Dataset &d) { dropWithoutKey(d, QStringLiteral("Nommer")); };
    Table12.afterPost = [this](Dataset &d) { Table12AfterPost(d); };
    Table12.beforeDelete = [this](Dataset &d) { Table12BeforeDelete(d); };
    Table12.onCalcFields = [this](Dataset &d) { Table12CalcFields(d); };

    Table6.onNewRecord = [](Dataset &d) { setText(d, "Opdateer", "NEE"); };
    Table6.beforePost = [](Dataset &d) { dropWithoutKey(d, QStringLiteral("Periodenr")); };

    Tablemagt.beforePost = [](Dataset &d) {
        if (d.fieldByName(QStringLiteral("BelastingTabelle")).asString().isEmpty())
            setText(d, "BelastingTabelle", "R.S.A.");
    };

    Table30.afterPost = [this](Dataset &d) { Table30AfterPost(d); };
    Table54.beforeEdit = [this](Dataset &d) { Table54BeforeEdit(d); };

    Table24.onFilterRecord = [](Dataset &d) {
        const int period = d.fieldByName(QStringLiteral("Periode")).asInteger();
        return data::paySheetState.FilterBeginPeriod <= period &&
               period <= data::paySheetState.FilterEndPeriod;
    };
    Table24.setFiltered(true);

    TableBSUre.onNewRecord = [](Dataset &d) { d.fieldByName(QStringLiteral("Holiday")).setAsBoolean(false); };
}

void TFormdata::Table16NewRecord(Dataset &d)
{
    if (data::paySheetState.PaySheetOpen)
        platform::db::abortSilently(); // the engine cancels the insertion
    d.fieldByName(QStringLiteral("Opstelling")).setAsBoolean(false);
    setText(d, "Betaal", "Betaal");
}

void TFormdata::Table16BeforeDelete(Dataset &d)
{
    const int level = data::shellState.AccessLevel;
    if (level == 1 || level == 2 || level == 4)
        throw ongemagtig(QStringLiteral("Ongemagtigde operasie - te lae wagwoord"));

    // The clock-card number goes back to the employee's own master record, found by number.
    const QVariant nommer = d.fieldByName(QStringLiteral("Nommer")).value();
    const QVariant magneetnr = d.fieldByName(QStringLiteral("Magneetnr")).value();
    if (nommer.isNull())
        return;
    if (Table12.active() && Table12.isEditing() &&
        Table12.fieldByName(QStringLiteral("Nommer")).value() == nommer) {
        Table12.fieldByName(QStringLiteral("Magneetnr")).setValue(magneetnr);
        Table12.post();
        return;
    }
    Table master(folder_, Table12.tableName());
    master.open();
    if (master.findKey({nommer})) {
        master.edit();
        master.fieldByName(QStringLiteral("Magneetnr")).setValue(magneetnr);
        master.post();
        if (Table12.active() && !Table12.isEditing())
            Table12.refresh();
    }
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
