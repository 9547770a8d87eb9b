#pragma once

// The contribution report of one pair of pay-sheet accounts (BYDRAES): per paid employee inside
// the company's report selection, the employer's and the employee's amount, with totals.
//
//   const auto rows = paysheet::contributionRows(*Formdata, pair);
//   PreviewWindow(paysheet::contributionReport(rows, pair, firma, begin, end, now));

#include "platform/report/Document.h"

#include <QDateTime>
#include <QList>
#include <QString>

class TFormdata;

namespace paysheet {

struct ContributionPair
{
    QString beskrywing;
    int werkgewer = 0; // account 1 to 20
    int werknemer = 0;
};

// The pay-sheet amount of account 1 to 10 (Bedr n) or 11 to 20 (Bedrag n-10); empty otherwise.
QString contributionAmountField(int account);

struct ContributionRow
{
    int nommer = 0;
    QString naam;     // Van & voorletters
    QString idNommer; // ID nommer
    double werkgewer = 0;
    double werknemer = 0;
};

// An amount strictly between -0.01 and 0.01.
bool countsAsZero(double amount);

// "R " and the amount's shortest decimal text.
QString randText(double amount);

// The rows of the shared pay sheet (Table16) in its order and filter with Werkspan from BWspan to
// EWspan, Nommer from BKlok to EKlok (FIRMA, Tablemagt; an empty bound does not limit) and Betaal
// "Betaal", leaving out those whose two amounts both count as zero. Names from AANSTEL. The pay
// sheet stays on its record.
QList<ContributionRow> contributionRows(TFormdata &dm, const ContributionPair &pair);

// "EMPLOYER AND EMPLOYEE CONTRIBUTIONS", A4 portrait.
platform::report::Document contributionReport(const QList<ContributionRow> &rows,
                                              const ContributionPair &pair, const QString &firmaNaam,
                                              const QDate &begin, const QDate &end, const QDateTime &now);

} // namespace paysheet
