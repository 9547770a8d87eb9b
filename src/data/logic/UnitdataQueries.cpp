// The data module's local queries: paid employees of the pay sheet within the company's
// current selection, by payment method, and the active employees.

#include "data/logic/Unitdata.h"

void TFormdata::declareQueries()
{
    // Bounds inclusive; the work group compares as text.
    const QString paid =
        QStringLiteral(" FROM BSTAAT b, FIRMA f WHERE b.Betaal = :betaal AND b.Betaalmetode = :metode"
                       " AND b.Nommer BETWEEN f.BKlok AND f.EKlok"
                       " AND b.Werkspan BETWEEN f.BWspan AND f.EWspan");
    const struct
    {
        platform::db::Query *query;
        const char *name, *fields, *method;
    } queries[] = {
        {&Query1, "Query1", "b.Nommer, b.Naam, b.Werkspan, b.Betaalmetode, b.Bedrag", "Tjekbetaling"},
        {&Query2, "Query2", "b.Nommer, b.Naam, b.Werkspan, b.Hoev1, b.Tarief1, b.Betaalmetode, b.Bedrag",
         "Kontantuitbetaling"},
        {&Query3, "Query3", "b.Nommer, b.Naam, b.Werkspan, b.Betaalmetode, b.Bedrag", "eWallet"},
        {&Query4, "Query4", "b.Nommer, b.Naam, b.Werkspan, b.Betaalmetode, b.Betaal, b.Bedrag",
         "Bankoorplasing"},
    };
    for (const auto &q : queries) {
        q.query->setObjectName(QString::fromUtf8(q.name));
        q.query->setSql(QStringLiteral("SELECT ") + QString::fromUtf8(q.fields) + paid);
        q.query->setParam(QStringLiteral("betaal"), QStringLiteral("Betaal"));
        q.query->setParam(QStringLiteral("metode"), QString::fromUtf8(q.method));
    }
    Query5.setObjectName(QStringLiteral("Query5"));
    Query5.setSql(QStringLiteral("SELECT * FROM AANSTEL WHERE Aktief = :aktief"));
    Query5.setParam(QStringLiteral("aktief"), QStringLiteral("Aktief"));
}
