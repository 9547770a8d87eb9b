#pragma once

// The Namibian certificate values of "NAM Verwerk": for every pay-sheet employee in the company
// record's ranges, the year's posted history (TRSAKSIE) summed per certificate code, rounded and
// totalled, stored as the employee's NamKodes.db amounts, with the certificate kind, reason and
// dates in the employee master. Sums are kept in Currency, exact at four decimals.
//
//   returns::NamCodeAmounts amounts;
//   returns::addNamHistoryRow(amounts, u"3601"_s, 1, Currency(0), Currency(1000.75));
//   returns::roundNamCodeAmounts(amounts);   // 1000
//   returns::setNamTotals(amounts);          // 3699 = 1000
//
//   const auto result = returns::computeNamibianCertificates(*Formdata, {.warning = warning});
//   if (result.outcome == returns::NamCertificateOutcome::Refused) information(result.message);

#include "platform/core/Currency.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <functional>
#include <utility>
#include <vector>

class TFormdata;

namespace returns {

inline constexpr int kNamLastCode = 9999;

// One employee's amounts per certificate code 1 to 9999, all zero when made and after clear().
// It keeps the codes it was given, so that a pass over them need not visit all 9999.
class NamCodeAmounts
{
public:
    NamCodeAmounts() : amounts_(size_t(kNamLastCode) + 1), given_(size_t(kNamLastCode) + 1) {}
    platform::core::Currency operator[](int code) const { return amounts_[size_t(code)]; }
    void set(int code, platform::core::Currency amount)
    {
        if (!given_[size_t(code)]) {
            given_[size_t(code)] = 1;
            codes_.push_back(code);
        }
        amounts_[size_t(code)] = amount;
    }
    void add(int code, platform::core::Currency amount) { set(code, amounts_[size_t(code)] + amount); }
    // The codes given an amount since the last clear, in the order they were first given one.
    const std::vector<int> &codes() const { return codes_; }
    void clear()
    {
        for (const int code : codes_) {
            amounts_[size_t(code)] = {};
            given_[size_t(code)] = 0;
        }
        codes_.clear();
    }

private:
    std::vector<platform::core::Currency> amounts_; // [0] unused
    std::vector<char> given_;
    std::vector<int> codes_;
};

// What became of one history row.
enum class NamRowCode
{
    Added,   // its amount went to its code
    Empty,   // no code: passed over silently
    Invalid, // not a whole number from 1 to 9999: passed over with a warning
};

// Adds one TRSAKSIE row to the code amounts: Krediet - Debiet for accounts up to 10, Debiet -
// Krediet above 10.
NamRowCode addNamHistoryRow(NamCodeAmounts &amounts, const QString &code, int account,
                            platform::core::Currency debit, platform::core::Currency credit);
// The warning for a row whose code is Invalid.
QString namInvalidCodeText(const QString &code);

// To cents, halves away from zero.
platform::core::Currency roundCentsHalfAway(platform::core::Currency amount);
// To cents, halves away from zero, then to whole units toward zero: 123.995 gives 124, 123.99
// gives 123, -12.60 gives -12.
platform::core::Currency roundWholeUnits(platform::core::Currency amount);
// Codes 4101 to 4999 to cents, 4141 then doubled; every other code to whole units.
void roundNamCodeAmounts(NamCodeAmounts &amounts);
// 3699 = codes 3601 to 3999 but 3699; 4497 = 4472 + 4473 + 4474 + 4475 + 4101; whatever they held.
void setNamTotals(NamCodeAmounts &amounts);

// The certificate's dates from the employee's ONTSLAG spells (start, end; a null end: still
// employed) in table order, each kept within the financial year first..last at its own end; the
// last spell gives them. Without a spell, the whole year.
struct NamCertificateDates
{
    QDate start, end;
    bool operator==(const NamCertificateDates &) const = default;
};
NamCertificateDates namCertificateDates(const QList<std::pair<QDate, QDate>> &spells, const QDate &first,
                                        const QDate &last);

// The employee master's certificate fields for the year's tax (code 4101) and its reason code:
// "IRP5" when tax was deducted, "IT3(a)" when not and the reason begins with "00", else no
// change.
struct NamCertificateKind
{
    bool changes = false;
    QString reason;      // RedeKode
    QString certificate; // Certificate
};
NamCertificateKind namCertificateKind(platform::core::Currency tax, const QString &reasonCode);

// The NamKodes.db amount fields in the grid's order, each with its code.
struct NamField
{
    const char *name;
    int code;
};
inline constexpr std::array<NamField, 18> kNamFields{{{"C3601", 3601},
                                                      {"C3606", 3606},
                                                      {"C3805", 3805},
                                                      {"C3602", 3602},
                                                      {"C3603", 3603},
                                                      {"C3604", 3604},
                                                      {"C3605", 3605},
                                                      {"C3816", 3816},
                                                      {"C3701", 3701},
                                                      {"C3713", 3713},
                                                      {"C3607", 3607},
                                                      {"T3699", 3699},
                                                      {"D4472", 4472},
                                                      {"D4473", 4473},
                                                      {"D4475", 4475},
                                                      {"D4474", 4474},
                                                      {"T4497", 4497},
                                                      {"D4101", 4101}}};

// True when a code with an amount other than zero is one of `listed` (KODES Kode, compared with
// the code written without leading zeros): the amounts then go to NamKodes.db.
bool namValuesWanted(const NamCodeAmounts &amounts, const QSet<QString> &listed);

struct NamCertificateUi
{
    std::function<void(const QString &text)> warning; // a code that is not a number (warning, OK)
    // Before each employee in range: how many were done, of those in range.
    std::function<void(int done, int total)> progress;
};

enum class NamCertificateOutcome
{
    Done,    // also when no employee was in range: then nothing was read or changed
    Refused, // the financial year's dates are not set (message): nothing changed
    Failed,  // a table error (message, naming the employee): nothing changed
};

struct NamCertificateResult
{
    NamCertificateOutcome outcome = NamCertificateOutcome::Done;
    QString message;   // for Refused and Failed
    int employees = 0; // in range and processed
};

// The run over the data module's tables of the open payroll: the pay sheet in number order, the
// employees whose Werkspan lies from BWspan to EWspan (by character code) and whose Nommer lies
// from BKlok to EKlok, as FIRMA holds them (typed values not yet stored count). The financial
// year comes from SKEPPER, the listed codes from KODES of the program folder. AANSTEL and
// NamKodes.db are written as one unit of work. An employee whose amounts are all zero, or none
// listed, keeps its NamKodes.db record with 18 zero amounts, or gets none. Afterwards the pay
// sheet is on its first record and the history (Table21) unfiltered; a refusal, or a range
// without anyone, leaves both as they were.
NamCertificateResult computeNamibianCertificates(TFormdata &dm, const NamCertificateUi &ui);

} // namespace returns
