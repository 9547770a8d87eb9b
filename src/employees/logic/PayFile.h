#pragma once

// The employee's pay file: its pay-sheet record (BSTAAT) made from the employee master's current
// record (Table12) and the pay lines, the zero balance rows of its accounts, the reappointment
// of an employee and the pay files of a tax year for its certificates. Each acts on the data
// module's datasets; the questions before them belong to the screen.

#include <QDate>
#include <QString>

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
};

// The conditional creation as one step of a larger unit: the plain creation when the employee
// has no pay-sheet record, then a zero SKULD1 row on every REKENING account that has none for
// the employee. The caller holds the transaction over BSTAAT and SKULD1.
PayFileOutcome ensurePayFile(TFormdata &dm);

// The conditional creation on its own, in one transaction; afterwards notify, when set, gets
// "'n Nuwe betaallêer is geskep." or "Daar bestaan reeds 'n betaallêer" (English by the
// interface language). Errors and the silent abort propagate, with nothing written.
PayFileOutcome createPayFileIfMissing(TFormdata &dm, const Notify &notify);

// The text of the outcome, in the interface language.
QString payFileMessage(PayFileOutcome outcome);

// The question asked before the reappointment of the current employee.
QString reappointQuestion(TFormdata &dm);

// The reappointment, in one transaction: an employee whose Aktief is "Onaktief" gets a service
// row starting today and is set active; every employee then gets the conditional creation,
// whose outcome notify gets after the commit. While the pay sheet is open the data module
// refuses a new pay-sheet record: the rest is kept, nothing is shown and nothing is returned.
std::optional<PayFileOutcome> reappoint(TFormdata &dm, const QDate &today, const Notify &notify);

// The question asked before the tax year's pay files (Afrikaans only).
QString taxYearQuestion();

// The tax year's pay files: walks the employee list as it is shown and gives a pay file (plain
// creation, no messages, no balance rows) to every employee without one who was in service
// after the tax year's first day (SKEPPER's FindatumEerste): no service row, or a last one (the
// highest Nr) without a dismissal date or with one later than that day. The number created.
int createTaxYearPayFiles(TFormdata &dm);

} // namespace employees
