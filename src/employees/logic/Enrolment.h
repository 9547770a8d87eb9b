#pragma once

// What the add-employee wizard writes, without its pages: the choices given to every employee
// of one pass, the name-list entries, the smallest free number and the records of one employee.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TFormdata;

namespace employees {

// The choices of one pass, given to every employee it writes.
struct EnrolmentChoices
{
    QString workGroup;
    bool paye = true; // the four registrations: true for "Registered"
    bool uif = true;
    bool formula = false;
    bool sdl = true;
    QString position;
    double hours = 0;
    double tariff = 0;
    double leaveIncrement = 0;
    QString payMethod = QStringLiteral("Kontantuitbetaling");
    QString language = QStringLiteral("Afrikaans");
    QDate inService;
    QStringList duties; // Plig of the position's PosDet rows when the position was picked
};

// One name-list entry: the number text (empty when none) and the name.
struct NameEntry
{
    QString number;
    QString name;
    bool operator==(const NameEntry &) const = default;
};

// An entry typed as "12 Jan Smit": the text before the first blank is the number when it
// converts to an integer, and the rest is the name; otherwise the whole text is the name.
NameEntry parseNameEntry(const QString &text);

// An employee number typed as text: an integer from 1 to 32767, else nothing.
std::optional<int> employeeNumber(const QString &text);

// Hours, a tariff or a leave increment typed as text, with the regional decimal separator or
// ".", else nothing.
std::optional<double> enrolmentNumber(const QString &text);

// Whether AANSTEL holds the number (read from the file, whatever the list's filter).
bool employeeExists(TFormdata &dm, int number);

// KryOopNommer: the smallest number from 1 that AANSTEL does not hold.
int KryOopNommer(TFormdata &dm);

// The duties of a position: Plig of its PosDet rows in their perPosnaam order.
QStringList positionDuties(TFormdata &dm, const QString &position);

// SkryfRekord: the records of one employee, in one transaction: the number's leftover duty,
// fingerprint and service rows are deleted; the employee is appended through Table12 (its
// new-record defaults first) with the choices, its duty rows and the position's benefits; a
// service row starts on the date in service; then the conditional creation of its pay file,
// which, while the pay sheet is open, waits for the pay sheet to close (ensurePayFile).
void SkryfRekord(TFormdata &dm, const EnrolmentChoices &choices, int number, const QString &name);

// AddName's writing: the entries with a number first, in list order, then the others in list
// order, each with KryOopNommer afresh. passStarts runs before each pass, written after each
// employee written. Stops at the first failure, which propagates.
void writeNameList(TFormdata &dm, const EnrolmentChoices &choices, const QList<NameEntry> &entries,
                   const std::function<void()> &passStarts, const std::function<void()> &written);

} // namespace employees
