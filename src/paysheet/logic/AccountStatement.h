#pragma once

#include "platform/report/Document.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class TFormdata;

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

// The payslip type that prints account statements as text: "A5 Teksstaat" exactly, or
// "URB FORMAAT" in any letter case.
bool textStatementSelected(const QString &koevert);

// The statement of the account REKENING stands on, from the data module's open tables: every
// pay-sheet employee in number order (all) or the current one, each with the account's balance
// row (SKULD1) and its ledger lines (SKULD2); an employee without a balance row is left out.
AccountStatement collectAccountStatement(TFormdata &dm, bool all);

// The graphic account report of a statement: "Report" with the period, per employee the number,
// name and balance, the ledger lines and their sums.
platform::report::Document accountDetailReport(const AccountStatement &statement, const QDate &begin,
                                               const QDate &end, const QDateTime &now);

} // namespace paysheet
