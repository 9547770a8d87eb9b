#include "returns/logic/NumberChecks.h"

#include <QHash>

#include <utility>

namespace returns {

namespace {

bool isDecimalDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int digitAt(const QString &text, qsizetype index)
{
    return text.at(index).unicode() - '0';
}

int checkDigitOf(int total)
{
    return (10 - total % 10) % 10;
}

// Every code of the certificate file with its label, in the file's order.
const std::pair<const char *, const char *> kCodes[] = {
    {"2010", "Trading name of employer / Besigheid of Boerdery se naam"},
    {"2015", "TEST or LIVE submission indicator"},
    {"2020", "The reference number of the employer"},
    {"2022", "Skills Development Levy reference number of the Employer"},
    {"2024", "UIF Reference Number"},
    {"2025", "Employer contact person"},
    {"2026", "Employer contact telephone number"},
    {"2027", "Employer contact e-mail address"},
    {"2028", "Payroll software package"},
    {"2030", "Transaction year"},
    {"2031", "Period of reconciliation"},
    {"2035", "Employer trade classification"},
    {"2061", "Employer Physical Address: Unit Number"},
    {"2062", "Employer Physical Address: Complex"},
    {"2063", "Employer Physical Address: Street Number"},
    {"2064", "Employer Physical Address: Street / Name of Farm"},
    {"2065", "Employer Physical Address: Suburb / District"},
    {"2066", "Employer Physical Address: City / Town"},
    {"2080", "Employer Physical Address: Postal Code"},
    {"3010", "Certificate Number"},
    {"3015", "Type of certificate"},
    {"3020", "Nature of person"},
    {"3025", "Year of assessment"},
    {"3030", "Employee surname or trading name"},
    {"3040", "Employee first two names"},
    {"3050", "Employee initials"},
    {"3060", "Identity number"},
    {"3070", "Passport number"},
    {"3075", "Passport country of issue"},
    {"3080", "Date of birth"},
    {"3100", "Income tax reference number"},
    {"3125", "Employee e-mail address"},
    {"3135", "Employee home telephone number"},
    {"3136", "Employee business telephone number"},
    {"3137", "Employee fax number"},
    {"3138", "Employee cell number"},
    {"3144", "Employee Address Details - Business: Unit Number"},
    {"3145", "Employee Address Details - Business: Complex"},
    {"3146", "Employee Address Details - Business: Street Number"},
    {"3147", "Employee Address Details - Business: Street/Name of Farm"},
    {"3148", "Employee Address Details - Business: Suburb/District"},
    {"3149", "Employee Address Details - Business: City/Town"},
    {"3150", "Employee Address Details - Business: Postal Code"},
    {"3160", "Employee number"},
    {"3170", "Date employed from"},
    {"3180", "Date employed to"},
    {"3200", "Pay periods in year"},
    {"3210", "Pay periods worked"},
    {"3211", "Employee Address Details - Residential: Unit number"},
    {"3212", "Employee Address Details - Residential: Complex"},
    {"3213", "Employee Address Details - Residential: Street Number"},
    {"3214", "Employee Address Details - Residential: Street/Name of Farm"},
    {"3215", "Employee Address Details -"},
    {"3216", "Employee Address Details - Residential: City/Town"},
    {"3217", "Employee Address Details - Residential: Postal Code"},
    {"3218", "Mark here with an ?\"X\" if same as above or complete your Postal Address"},
    {"3221", "Employee postal address line 1"},
    {"3222", "Employee postal address line 2"},
    {"3223", "Employee postal address line 3"},
    {"3229", "Employee postal code"},
    {"3230", "Directive number"},
    {"3240", "Bank account type"},
    {"3241", "Bank account number"},
    {"3242", "Bank branch number"},
    {"3243", "Bank name"},
    {"3244", "Bank branch name"},
    {"3245", "Account holder name"},
    {"3246", "Account holder relationship"},
    {"3601", "Income received"},
    {"3696", "Gross non-taxable income"},
    {"3697", "Gross retirement funding employment income"},
    {"3698", "Gross non-retirement funding employment income"},
    {"4001", "Pension fund contributions"},
    {"4497", "Total deductions and contributions"},
    {"4101", "SITE"},
    {"4102", "PAYE"},
    {"4115", "Tax on retirement lump sum benefits"},
    {"4141", "Employee & Employer UIF Contribution"},
    {"4142", "Employer SDL Contribution"},
    {"4149", "Total Tax, SDL & UIF (employer and employee contribution)"},
    {"4150", "Reason code for IT3(a)"},
    {"6010", "Employer total number records"},
    {"6020", "Employer total code value"},
    {"6030", "Employer total amount"},
};
static_assert(std::size(kCodes) == 84);

} // namespace

bool CheckIdNumber(const QString &idNumber)
{
    if (idNumber.size() != 13)
        return false;
    for (const QChar c : idNumber)
        if (!isDecimalDigit(c))
            return false;
    int odd = 0;
    for (qsizetype i = 0; i < 12; i += 2)
        odd += digitAt(idNumber, i);
    int even = 0;
    for (qsizetype i = 1; i < 12; i += 2)
        even = even * 10 + digitAt(idNumber, i);
    int evenDigits = 0;
    for (int doubled = even * 2; doubled > 0; doubled /= 10)
        evenDigits += doubled % 10;
    return checkDigitOf(odd + evenDigits) == digitAt(idNumber, 12);
}

bool CheckReferenceNumber(const QString &reference)
{
    if (reference.size() < 10)
        return false;
    for (qsizetype i = 1; i < 10; ++i)
        if (!isDecimalDigit(reference.at(i)))
            return false;
    int total = 0;
    for (qsizetype i = 0; i < 9; ++i) {
        const int value = i == 0 ? 4 : digitAt(reference, i);
        if (i % 2 == 0) { // places 1, 3, 5, 7 and 9
            const int doubled = value * 2;
            total += doubled >= 10 ? doubled / 10 + doubled % 10 : doubled;
        } else {
            total += value;
        }
    }
    return checkDigitOf(total) == digitAt(reference, 9);
}

QString SarsCodeDescription(const QString &code)
{
    static const QHash<QString, QString> descriptions = [] {
        QHash<QString, QString> all;
        for (const auto &[key, text] : kCodes)
            all.insert(QString::fromLatin1(key), QString::fromUtf8(text));
        return all;
    }();
    return descriptions.value(code);
}

QString DigitsOnlyPadded(int count, const QString &text)
{
    if (count <= 0)
        return {};
    QString digits;
    for (const QChar c : text) {
        if (digits.size() == count)
            break;
        if (isDecimalDigit(c))
            digits += c;
    }
    return digits.rightJustified(count, QLatin1Char('0'));
}

} // namespace returns
