// The data module's local queries: paid employees of the pay sheet within the company's
// current selection, by payment method, and the active employees.

#include "shell/logic/Unitdata.h"

using platform::db::Filter;
using platform::db::FieldDef;
using platform::db::where;

// The rows are copies taken when the query opens, so an edit made here would not reach the source
// table.
TDataQuery::TDataQuery(QObject *parent) : MemDataset(parent)
{
    setReadOnly(true);
}

// Only stores the description; nothing is read until doOpen(). An empty field list leaves the
// source's fields unrestricted, and an unset condition gives a default Filter.
void TDataQuery::setSource(const QString &tableName, const QStringList &fields, Condition condition)
{
    table_ = tableName;
    fields_ = fields;
    condition_ = std::move(condition);
}

// Opens a filtered table of its own, takes over its field definitions and copies the matching rows
// into memory. The source is local, so it is gone once the rows are in.
void TDataQuery::doOpen()
{
    platform::db::Table source(folder_, table_);
    if (!fields_.isEmpty())
        source.setFieldNames(fields_);
    // The condition is called at each open, not when it is declared, so it can read bounds that
    // have changed since the last open.
    source.setFilter(condition_ ? condition_(folder_) : Filter());
    source.setFiltered(true);
    source.open();
    QList<FieldDef> defs;
    for (int i = 0; i < source.fieldCount(); ++i)
        defs << source.field(i).def();
    // The definitions must be in place before the base class opens, and the rows can follow only
    // then. Each row is filled in the same field order as defs.
    setFieldDefs(defs);
    MemDataset::doOpen();
    for (source.first(); !source.eof(); source.next()) {
        std::vector<QVariant> row;
        row.reserve(size_t(defs.size()));
        for (int i = 0; i < source.fieldCount(); ++i)
            row.push_back(source.field(i).value());
        addRecord(std::move(row));
    }
}

namespace {

// Paid employees of the pay sheet within the company's employee-number and work-group bounds.
Filter paidWithin(const QString &folder, const QString &method)
{
    // The bounds come from the first company record and are read afresh each time a query opens.
    // They are taken out as values because this table does not outlive the function.
    platform::db::Table firma(folder, QStringLiteral("FIRMA.DB"));
    firma.open();
    firma.first();
    const QVariant bKlok = firma.fieldByName(QStringLiteral("BKlok")).value();
    const QVariant eKlok = firma.fieldByName(QStringLiteral("EKlok")).value();
    const QVariant bSpan = firma.fieldByName(QStringLiteral("BWspan")).value();
    const QVariant eSpan = firma.fieldByName(QStringLiteral("EWspan")).value();
    // A paid record carries the text "Betaal" in the field of the same name; all four conditions
    // must hold together.
    return where(QStringLiteral("Betaal")) == QStringLiteral("Betaal") &&
           where(QStringLiteral("Betaalmetode")) == method && where(QStringLiteral("Nommer")).between(bKlok, eKlok) &&
           where(QStringLiteral("Werkspan")).between(bSpan, eSpan);
}

QStringList fieldList(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *n : list)
        out << QString::fromUtf8(n);
    return out;
}

} // namespace

// Gives the five queries their sources without opening them, so it has to run before any of them
// is opened.
void TFormdata::declareQueries()
{
    const QString bstaat = QStringLiteral("BSTAAT.DB");
    // The first four queries read the same table with the same condition; they differ only in the
    // fields they show and the payment method they select.
    const struct
    {
        TDataQuery *query;
        const char *name;
        QStringList fields;
        const char *method;
    } paid[] = {
        {&Query1, "Query1", fieldList({"Nommer", "Naam", "Werkspan", "Betaalmetode", "Bedrag"}), "Tjekbetaling"},
        {&Query2, "Query2", fieldList({"Nommer", "Naam", "Werkspan", "Hoev1", "Tarief1", "Betaalmetode", "Bedrag"}),
         "Kontantuitbetaling"},
        {&Query3, "Query3", fieldList({"Nommer", "Naam", "Werkspan", "Betaalmetode", "Bedrag"}), "eWallet"},
        {&Query4, "Query4", fieldList({"Nommer", "Naam", "Werkspan", "Betaalmetode", "Betaal", "Bedrag"}),
         "Bankoorplasing"},
    };
    for (const auto &q : paid) {
        q.query->setObjectName(QString::fromUtf8(q.name));
        const QString method = QString::fromUtf8(q.method);
        // The method is captured by value because the condition runs later, when the query opens
        // and this loop's variables no longer exist.
        q.query->setSource(bstaat, q.fields, [method](const QString &folder) { return paidWithin(folder, method); });
    }
    Query5.setObjectName(QStringLiteral("Query5"));
    // The empty field list means that the source's fields are not narrowed.
    Query5.setSource(QStringLiteral("AANSTEL.DB"), {}, [](const QString &) {
        return where(QStringLiteral("Aktief")) == QStringLiteral("Aktief");
    });
}
