#pragma once

// "Process payment history" of the certificate page: the posted history (TRSAKSIE) of each
// selected pay-sheet employee becomes the employee's certificate lines in Tax.db, one a code,
// with the certificate fields of the employee master (Betaalpergewerk, RedeKode, Certificate,
// ETI); pay-sheet records left without a line are deleted, and the findings go to the warnings
// list. The whole run is one unit of work over Tax.db, AANSTEL and BSTAAT.
//
//   returns::CertificatePreparationUi ui{.confirm = askYesNo, .warning = warning};
//   const auto result = returns::prepareCertificates(*Formdata, "202602", session, ui);
//   if (result.outcome == returns::PreparationOutcome::Failed) error(result.message);

#include "returns/logic/ReturnsSession.h"

#include "platform/db/Dataset.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class TFormdata;

namespace returns {

struct CertificatePreparationUi
{
    std::function<bool(const QString &question)> confirm; // Yes/No; Yes goes on
    std::function<void(const QString &text)> warning;     // a code that is not a number
    // Before each selected employee: how many were done, of the pay sheet's records.
    std::function<void(int done, int total)> progress;
};

enum class PreparationOutcome
{
    Declined, // a question answered No: only the empty warnings list was written
    Refused,  // the settings do not allow a run (message): nothing changed
    Failed,   // a table or file error (message, naming the employee): nothing changed
    Done,
};

struct PreparationResult
{
    PreparationOutcome outcome = PreparationOutcome::Done;
    QString message;      // for Refused and Failed
    int warningLines = 0; // lines written to the warnings list
};

// The run over the data module's tables of the open payroll for the reconciliation period
// ("YYYYMM"). It clears and sets session.CertificateErrorsFound.
PreparationResult prepareCertificates(TFormdata &dm, const QString &reconciliationPeriod,
                                      ReturnsSession &session, const CertificatePreparationUi &ui);

// Pay periods a year of FIRMA.BetaalPeriode ("Weekliks" 53 ... "Daagliks" 365); nothing for
// any other text.
std::optional<double> periodsAYear(const QString &payFrequency);

// Days of the spells (start, end; an invalid end: open) within first..last, added as they are.
int daysEmployed(const QList<std::pair<QDate, QDate>> &spells, const QDate &first, const QDate &last);

// The employees the company record (FIRMA) selects: work groups BWspan..EWspan and numbers
// BKlok..EKlok.
struct EmployeeSelection
{
    QString fromGroup, toGroup;
    int fromNumber = 0, toNumber = 0;
    bool selects(int number, const QString &group) const
    {
        return fromGroup <= group && group <= toGroup && fromNumber <= number && number <= toNumber;
    }
};
EmployeeSelection employeeSelection(platform::db::Dataset &company);

// Every employee's employment spells (start, end; a null end: still employed) of the ONTSLAG
// table of folder, in its record order.
QHash<int, QList<std::pair<QDate, QDate>>> employmentSpellsByNumber(const QString &folder,
                                                                    const QString &table);

} // namespace returns
