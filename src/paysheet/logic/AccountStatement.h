#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace paysheet {

// One ledger line of an employee's account (SKULD2); a missing amount is 0.
struct StatementEntry
{
    QDate datum;
    QString verw;
    QString besonderhede;
    double debiet = 0;
    double krediet = 0;
};

// An employee's balance row of the account (SKULD1) with its ledger lines in index order.
struct StatementHolder
{
    int nommer = 0;
    QString naam; // from the pay sheet
    double balans = 0;
    QList<StatementEntry> entries;
};

struct AccountStatement
{
    QString firmaNaam;
    QString account; // the account's description
    bool allEmployees = false;
    QList<StatementHolder> holders;
};

// The lines of the text account statement RSTAAT.TXT, headings in the interface language.
QStringList accountStatementLines(const AccountStatement &statement);

// RSTAAT.TXT written into the folder (Windows-1252, CR LF); its path.
QString writeAccountStatement(const QString &folder, const AccountStatement &statement);

} // namespace paysheet
