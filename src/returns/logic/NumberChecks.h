#pragma once

// The number checks and code descriptions the statutory files share. None of them writes,
// shows or keeps anything: a check answers true or false and the caller reports.

#include <QString>

namespace returns {

// True for 13 decimal digits whose last is the identity number's check digit: the odd places
// 1 to 11 summed, the even places 2 to 12 read as one number, doubled and its digits summed;
// 10 minus the last digit of the total (0 for 10).
bool CheckIdNumber(const QString &idNumber);

// True when places 2 to 10 are decimal digits and the tenth is the check digit of the
// revenue authority's reference numbers (PAYE, skills levy, UIF): a modulus-10 check over ten
// places whose first counts as 4, whatever it holds. Places after the tenth are not read.
bool CheckReferenceNumber(const QString &reference);

// The label of a field code of the revenue authority's reconciliation and certificate file
// ("4102" gives "PAYE"), the code compared whole and case-sensitively; empty for any other text.
QString SarsCodeDescription(const QString &code);

// The decimal digits of text, in their order: the first `count` of them, with zeros in front
// up to `count`. Empty for a count of 0 or less.
QString DigitsOnlyPadded(int count, const QString &text);

} // namespace returns
