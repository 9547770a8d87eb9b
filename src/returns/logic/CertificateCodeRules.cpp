#include "returns/logic/CertificateCodeRules.h"

#include <algorithm>
#include <initializer_list>

namespace returns::rules {

namespace {

bool within(int code, int from, int to)
{
    return code >= from && code <= to;
}

bool oneOf(int code, std::initializer_list<int> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

qint64 amountOf(const std::map<int, qint64> &amounts, int code)
{
    const auto it = amounts.find(code);
    return it == amounts.end() ? 0 : it->second;
}

} // namespace

bool incomeCode(int code)
{
    return within(code, 3601, 3695) || within(code, 3701, 3999);
}

bool deductionCode(int code)
{
    return within(code, 4001, 4099) || within(code, 4472, 4496) || within(code, 4582, 4589);
}

bool centsCode(int code)
{
    return oneOf(code, {4101, 4102, 4115, 4116, 4118, 4120, 4141, 4142, 4149, 6030, 7002, 7003, 7004, 7008});
}

bool lumpSumDirectiveCode(int code)
{
    return oneOf(code, {3608, 3658, 3614, 3664, 3908, 3909, 3915, 3920, 3921, 3922, 3923, 3924, 3926}) ||
           (within(code, 3901, 3907) && code != 3906) || (within(code, 3951, 3957) && code != 3956);
}

bool directiveSourceCode(int code, int year)
{
    if (lumpSumDirectiveCode(code))
        return code != 3923 || year <= 2024;
    if (oneOf(code, {3707, 3757, 3718, 3768, 3719, 3769, 3720, 3770, 3721, 3771, 3723, 3773}))
        return true;
    if (oneOf(code, {3623, 3673}))
        return year >= 2025;
    if (oneOf(code, {3603, 3653, 3610, 3660}))
        return year >= 2026;
    return false;
}

IncomeTotals incomeTotals(const std::map<int, qint64> &amounts)
{
    IncomeTotals totals;
    const qint64 small =
        amountOf(amounts, 3622) + amountOf(amounts, 3672) + amountOf(amounts, 3835) + amountOf(amounts, 3885);
    for (const auto &[code, amount] : amounts) {
        if (!incomeCode(code))
            continue;
        bool nonTaxable = oneOf(code, {3602, 3652, 3703, 3753, 3714, 3764, 3815, 3865, 3821, 3871, 3822, 3872,
                                       3830, 3880, 3832, 3882, 3834, 3884, 3908});
        if (oneOf(code, {3622, 3672, 3835, 3885}))
            nonTaxable = small <= 500000;
        if (code == 3922)
            nonTaxable = amount <= 30000000;
        (nonTaxable ? totals.nonTaxable : totals.taxable) += amount;
    }
    return totals;
}

qint64 allowanceBase(const std::map<int, qint64> &amounts, int partCode)
{
    if (partCode == 4583)
        return amountOf(amounts, 3751) + amountOf(amounts, 3852) + amountOf(amounts, 3866);
    return amountOf(amounts, 3701) + amountOf(amounts, 3802) + amountOf(amounts, 3816);
}

bool allowancePartWithin(qint64 part, qint64 base)
{
    return 5 * part >= base && 5 * part <= 4 * base;
}

} // namespace returns::rules
