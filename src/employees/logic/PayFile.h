#pragma once

// The employee's pay file: its pay-sheet record (BSTAAT) made from the employee master's current
// record (Table12) and the pay lines, the zero balance rows of its accounts, the reappointment
// of an employee and the pay files of a tax year for its certificates. Each acts on the data
// module's datasets; the questions before them belong to the screen.

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TFormdata;

namespace employees {

// Shows a message to the user; empty: nothing is shown.
using Notify = std::function<void(const QString &text)>;

// The plain creation: appends and posts the pay-sheet record of the current employee, without
// checking for one. A second one fails on the table's key (the error propagates and the record
// is cancelled); while the pay sheet is open the data module's silent abort propagates.
void createPayFile(TFormdata &dm);

enum class PayFileOutcome
{
    Created,
    Existed,
    Follows, // the pay sheet is open: made when it closes (createFollowingPayFiles)
};

// The conditional creation as one step of a larger unit: the plain creation when the employee
// has no pay-sheet record, then a zero SKULD1 row on every REKENING account that has none for
// the employee. The caller holds the transaction over BSTAAT and SKULD1. While the pay sheet is
// open, which takes no new record, an employee without a pay file is put on
// employeeState.PayFilesToFollow instead and nothing is written.
PayFileOutcome ensurePayFile(TFormdata &dm);

// The conditional creation on its own, in one transaction; afterwards notify, when set, gets
// payFileMessage() of the outcome. Errors propagate, with nothing written.
PayFileOutcome createPayFileIfMissing(TFormdata &dm, const Notify &notify);

// Once the pay sheet has closed: the conditional creation, without messages, for every employee
// on employeeState.PayFilesToFollow that still exists, each in its own transaction, with the
// employee master, the pay sheet, REKENING and SKULD1 opened for it where closed and closed
// again. The list is emptied; an employee whose pay file fails is named with the error in
// failed (one line each) and the others still get theirs. The number of pay files made.
int createFollowingPayFiles(TFormdata &dm, QStringList *failed);

// The text of the outcome, in the interface language: "'n Nuwe betaallêer is geskep.",
// "Daar bestaan reeds 'n betaallêer", or that the pay file follows when the pay sheet closes.
QString payFileMessage(PayFileOutcome outcome);

// The question asked before the reappointment of the current employee.
QString reappointQuestion(TFormdata &dm);

// The reappointment, in one transaction: an employee whose Aktief is "Onaktief" gets a service
// row starting today and is set active; every employee then gets the conditional creation,
// whose outcome notify gets after the commit.
PayFileOutcome reappoint(TFormdata &dm, const QDate &today, const Notify &notify);

// The question asked before the tax year's pay files (Afrikaans only).
QString taxYearQuestion();

// The tax year's pay files: walks the employee list as it is shown and gives a pay file (plain
// creation, no messages, no balance rows) to every employee without one who was in service
// after the tax year's first day (SKEPPER's FindatumEerste): no service row, or a last one (the
// highest Nr) without a dismissal date or with one later than that day. The number created.
int createTaxYearPayFiles(TFormdata &dm);

} // namespace employees
