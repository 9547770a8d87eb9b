#pragma once

// The annual bonus: per selected paid employee of the pay sheet, the quantity one earning account
// carried over a range of posted periods (TRSAKSIE) becomes the quantity of a target line, with a
// tariff typed by the user.
//
//   paysheet::BonusChoice c{...};              // read from the window's lists
//   paysheet::computeAnnualBonus(*Formdata, c); // throws BonusError

#include <QString>

#include <stdexcept>

class TFormdata;

namespace paysheet {

class BonusError : public std::runtime_error
{
public:
    explicit BonusError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// The number at the start of a list item ("12 - Anna" gives 12): the text up to two characters
// before its first "-", as a whole number. BonusError when that is no whole number.
int itemNumber(const QString &item);

// The window's choices, each list item as it is shown.
struct BonusChoice
{
    QString firstEmployee, lastEmployee;
    QString firstGroup, lastGroup; // the work groups themselves
    QString firstPeriod, lastPeriod;
    QString sourceAccount, targetLine;
    QString tariff; // regional number text; empty leaves the tariff empty
};

// For every record of the shared pay sheet (Table16) in its order and filter with Nommer and
// Werkspan in the ranges and Betaal "Betaal": Hoev of the target line := the sum of TRSAKSIE.Hoev of
// the source account and the employee over the periods, Tarief := the tariff; each record posted.
// The numbers of the items are read before any record changes; a tariff that is no number stops
// at the first selected record, before it changes. TRSAKSIE (Table21) is closed afterwards unless
// it was open before. Returns the number of records changed.
int computeAnnualBonus(TFormdata &dm, const BonusChoice &choice);

} // namespace paysheet
