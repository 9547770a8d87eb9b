#include "returns/logic/CertificateFileCheck.h"

#include "returns/logic/CertificateCodeRules.h"

#include "platform/core/Codec.h"
#include "platform/core/Language.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace returns {

using platform::core::lang;

namespace {

struct Field
{
    QString code;
    QString value;
    bool quoted = false;
};

struct Record
{
    int line = 0;
    std::vector<Field> fields;
};

int number(const QString &code)
{
    return code.toInt();
}

bool within(int code, int from, int to)
{
    return code >= from && code <= to;
}

bool oneOf(int code, std::initializer_list<int> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Amounts in whole rands or in rands and cents, on the certificate.
bool amountCode(int code)
{
    return within(code, 3601, 4589) && code != 4150;
}

bool zeroAllowed(int code)
{
    return oneOf(code, {4115, 4118, 4120, 4141, 4142, 4149, 6030}) || within(code, 7002, 7008);
}

bool numericCode(int code)
{
    return oneOf(code, {2020, 2030, 2031, 2080, 3025, 3060, 3065, 3080, 3100, 3170, 3180, 3190, 3200,
                        3210, 3231, 3232, 3233, 3240, 3241, 3242, 3246, 4150, 6010, 6020, 6030}) ||
           amountCode(code) || within(code, 7002, 7008);
}

bool alphaCode(int code)
{
    return oneOf(code, {2010, 2015, 2022, 2024, 2025, 2026, 2027, 2028, 2029, 2036, 2037, 2038,
                        2039, 2040, 2081, 2082, 3010, 3015, 3020, 3026, 3030, 3040, 3050, 3066,
                        3070, 3075, 3125, 3160, 3195, 3220, 3230, 3243, 3244, 3245, 3249, 3251,
                        3253, 3254, 3263, 3264, 3279, 3283, 3285, 3286, 3287}) ||
           within(code, 2061, 2066) || within(code, 3135, 3138) || within(code, 3144, 3151) ||
           within(code, 3211, 3217) || within(code, 3255, 3262) || within(code, 3289, 3294);
}

// "1234.50" or "1234" as whole cents.
std::optional<qint64> cents(const QString &value)
{
    static const QRegularExpression shape(QStringLiteral("^(\\d+)(?:\\.(\\d\\d))?$"));
    const QRegularExpressionMatch m = shape.match(value);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toLongLong() * 100 + (m.captured(2).isEmpty() ? 0 : m.captured(2).toLongLong());
}

QString rands(qint64 c)
{
    return QString::number(c / 100) + QLatin1Char('.') +
           QStringLiteral("%1").arg(c % 100, 2, 10, QLatin1Char('0'));
}

bool validDate(const QString &value)
{
    static const QRegularExpression eight(QStringLiteral("^\\d{8}$"));
    return eight.match(value).hasMatch() && QDate::fromString(value, QStringLiteral("yyyyMMdd")).isValid();
}

bool phoneNumber(const QString &value)
{
    static const QRegularExpression shape(QStringLiteral("^0\\d{9,14}$"));
    return shape.match(value).hasMatch();
}

// The breaches of one run, each with the record it concerns.
class Checker
{
public:
    std::vector<CertificateFileBreach> breaches;

    void setRecord(int line, const QString &certificate, const QString &employee)
    {
        line_ = line;
        certificate_ = certificate;
        employee_ = employee;
    }

    void breach(const QString &code, const QString &english, const QString &afrikaans)
    {
        breaches.push_back({line_, code, certificate_, employee_, lang(english, afrikaans)});
    }

private:
    int line_ = 0;
    QString certificate_, employee_;
};

// A line as fields: "code,value" pairs up to "9999". A quoted value that holds a comma spans
// more than one piece and is joined again (and reported).
Record parse(int lineNumber, const QString &line, Checker &check)
{
    Record record{lineNumber, {}};
    const QStringList pieces = line.split(QLatin1Char(','));
    static const QRegularExpression fourDigits(QStringLiteral("^\\d{4}$"));
    qsizetype i = 0;
    bool ended = false;
    while (i < pieces.size()) {
        const QString code = pieces[i];
        if (code == QLatin1String("9999")) {
            ended = true;
            if (i != pieces.size() - 1)
                check.breach(code, QStringLiteral("Nothing may follow 9999, the record's last code"),
                             QStringLiteral("Niks mag op 9999, die rekord se laaste kode, volg nie"));
            break;
        }
        if (!fourDigits.match(code).hasMatch()) {
            check.breach(code,
                         QStringLiteral("\"%1\" stands where a four-digit field code belongs").arg(code),
                         QStringLiteral("\"%1\" staan waar 'n veldkode van vier syfers hoort").arg(code));
            ++i;
            continue;
        }
        if (i + 1 >= pieces.size()) {
            check.breach(
                code, QStringLiteral("The code has no value and the record does not end with 9999"),
                QStringLiteral("Die kode het geen waarde nie en die rekord eindig nie met 9999 nie"));
            break;
        }
        QString value = pieces[i + 1];
        i += 2;
        Field field{code, value, false};
        if (value.startsWith(QLatin1Char('"'))) {
            bool commas = false;
            while (!(value.size() >= 2 && value.endsWith(QLatin1Char('"'))) && i < pieces.size()) {
                value += QLatin1Char(',') + pieces[i++];
                commas = true;
            }
            if (commas)
                check.breach(code, QStringLiteral("A comma inside the value"),
                             QStringLiteral("'n Komma binne die waarde"));
            field.quoted = true;
            field.value = value.mid(1, value.size() - 2);
        }
        if (field.value.contains(QLatin1Char('|')))
            check.breach(code, QStringLiteral("A pipe (|) inside the value"),
                         QStringLiteral("'n Pyp (|) binne die waarde"));
        record.fields.push_back(field);
    }
    if (!ended)
        check.breach(QStringLiteral("9999"), QStringLiteral("The record does not end with 9999"),
                     QStringLiteral("Die rekord eindig nie met 9999 nie"));
    return record;
}

// The checks every field of any record gets by its code alone.
void checkFormats(const Record &r, Checker &check)
{
    static const QRegularExpression whole(QStringLiteral("^\\d+$"));
    static const QRegularExpression twoDecimals(QStringLiteral("^\\d+\\.\\d\\d$"));
    static const QRegularExpression fourDecimals(QStringLiteral("^\\d+\\.\\d{4}$"));
    for (const Field &f : r.fields) {
        const int code = number(f.code);
        if (f.quoted && numericCode(code))
            check.breach(f.code, QStringLiteral("A numeric value must not stand between quotes"),
                         QStringLiteral("'n Numeriese waarde mag nie tussen aanhalingstekens staan nie"));
        if (!f.quoted && alphaCode(code) && !f.value.isEmpty())
            check.breach(f.code, QStringLiteral("A text value must stand between quotes"),
                         QStringLiteral("'n Tekswaarde moet tussen aanhalingstekens staan"));
        if (f.quoted)
            continue;
        if (f.value.startsWith(QLatin1Char('-'))) {
            check.breach(f.code, QStringLiteral("No amount may be negative"),
                         QStringLiteral("Geen bedrag mag negatief wees nie"));
            continue;
        }
        if (amountCode(code) || within(code, 7002, 7004) || code == 7008 || code == 6030 || code == 3233) {
            if (rules::centsCode(code) && !twoDecimals.match(f.value).hasMatch())
                check.breach(f.code, QStringLiteral("The amount must carry rands and cents (0.00)"),
                             QStringLiteral("Die bedrag moet rande en sente dra (0.00)"));
            else if (!rules::centsCode(code) && !whole.match(f.value).hasMatch())
                check.breach(f.code, QStringLiteral("The amount must be whole rands, its cents dropped"),
                             QStringLiteral("Die bedrag moet heel rande wees, die sente weggelaat"));
            else if (!zeroAllowed(code) && cents(f.value) == 0)
                check.breach(f.code, QStringLiteral("A field of zero value must not be completed"),
                             QStringLiteral("'n Veld met 'n waarde van nul mag nie ingevul word nie"));
        }
        if (oneOf(code, {3080, 3170, 3180, 3190, 3231}) && !validDate(f.value))
            check.breach(f.code, QStringLiteral("The date must be CCYYMMDD"),
                         QStringLiteral("Die datum moet EEJJMMDD wees"));
        if (code == 2031 && !validDate(f.value + QStringLiteral("01")))
            check.breach(f.code, QStringLiteral("The period must be CCYYMM"),
                         QStringLiteral("Die periode moet EEJJMM wees"));
        if ((code == 3200 || code == 3210) && !fourDecimals.match(f.value).hasMatch())
            check.breach(f.code, QStringLiteral("The value must have four decimals"),
                         QStringLiteral("Die waarde moet vier desimale hê"));
    }
}

struct Allowed
{
    int code;
    QStringList values;
};

void checkValues(const Record &r, Checker &check)
{
    static const std::vector<Allowed> allowed{
        {2015, {QStringLiteral("TEST"), QStringLiteral("LIVE")}},
        {3015, {QStringLiteral("IRP5"), QStringLiteral("IT3(a)"), QStringLiteral("ITREG")}},
        {3020, QStringLiteral("A B C D E F G H M N R").split(QLatin1Char(' '))},
        {3026, {QStringLiteral("Y"), QStringLiteral("N")}},
        {3195, {QStringLiteral("Y"), QStringLiteral("N")}},
        {3220, {QStringLiteral("Y"), QStringLiteral("N")}},
        {3279, {QStringLiteral("Y"), QStringLiteral("N")}},
        {3288, QStringLiteral("1 2 3 4").split(QLatin1Char(' '))},
        {3240, QStringLiteral("0 1 2 3 4 5 6 7").split(QLatin1Char(' '))},
        {3246, QStringLiteral("1 2 3").split(QLatin1Char(' '))},
        {7005, QStringLiteral("0 1 2 3").split(QLatin1Char(' '))},
        {7006, QStringLiteral("01 02 03 04 05 06 07 08 09 10 11 12").split(QLatin1Char(' '))},
    };
    static const QRegularExpression letters(QStringLiteral("^[A-Za-z]+$"));
    for (const Field &f : r.fields) {
        const int code = number(f.code);
        for (const Allowed &a : allowed)
            if (a.code == code && !a.values.contains(f.value))
                check.breach(f.code,
                             QStringLiteral("\"%1\" is not one of the allowed values %2")
                                 .arg(f.value, a.values.join(QStringLiteral(", "))),
                             QStringLiteral("\"%1\" is nie een van die toegelate waardes %2 nie")
                                 .arg(f.value, a.values.join(QStringLiteral(", "))));
        if (code == 3050 && !letters.match(f.value).hasMatch())
            check.breach(f.code, QStringLiteral("Initials may hold only the letters A to Z"),
                         QStringLiteral("Voorletters mag net die letters A tot Z bevat"));
        if ((code == 2026 || within(code, 3135, 3138)) && !phoneNumber(f.value))
            check.breach(f.code,
                         QStringLiteral("A telephone number is 10 to 15 digits without spaces or +, "
                                        "beginning with 0"),
                         QStringLiteral("'n Telefoonnommer is 10 tot 15 syfers sonder spasies of +, "
                                        "wat met 0 begin"));
    }
}

// The fields of a certificate by code, in order.
class Certificate
{
public:
    explicit Certificate(const Record &r) : record_(r)
    {
        for (const Field &f : r.fields)
            byCode_[number(f.code)].push_back(&f);
    }

    bool has(int code) const { return byCode_.contains(code); }
    QString value(int code) const { return has(code) ? byCode_.at(code).front()->value : QString(); }
    // The amount in cents, 0 when absent or not an amount.
    qint64 amount(int code) const { return has(code) ? cents(value(code)).value_or(0) : 0; }
    qint64 sum(std::initializer_list<int> codes) const
    {
        qint64 s = 0;
        for (const int c : codes)
            s += amount(c);
        return s;
    }
    const std::map<int, std::vector<const Field *>> &codes() const { return byCode_; }
    // The amount of each amount code, in cents.
    std::map<int, qint64> amounts() const
    {
        std::map<int, qint64> a;
        for (const auto &[code, fields] : byCode_)
            if (amountCode(code))
                a[code] = amount(code);
        return a;
    }
    const Record &record() const { return record_; }

private:
    const Record &record_;
    std::map<int, std::vector<const Field *>> byCode_;
};

void checkCertificate(const Record &r, int transactionYear, Checker &check)
{
    const Certificate c(r);
    const int year = c.value(3025).toInt();
    const QString nature = c.value(3020);
    const QString type = c.value(3015);

    static const QRegularExpression certificateNumber(QStringLiteral("^[A-Z0-9]{30}$"));
    if (!certificateNumber.match(c.value(3010)).hasMatch())
        check.breach(QStringLiteral("3010"),
                     QStringLiteral("The certificate number must be 30 characters A to Z and 0 to 9"),
                     QStringLiteral("Die sertifikaatnommer moet 30 karakters A tot Z en 0 tot 9 wees"));

    if (c.has(3200) && c.has(3210) && c.value(3210).toDouble() > c.value(3200).toDouble())
        check.breach(QStringLiteral("3210"),
                     QStringLiteral("3210 may not exceed the pay periods of the year 3200"),
                     QStringLiteral("3210 mag nie die jaar se betaalperiodes 3200 oorskry nie"));

    // A code more than once, outside the directive groups and the incentive months.
    for (const auto &[code, fields] : c.codes())
        if (fields.size() > 1 && !within(code, 3230, 3233) && !within(code, 7002, 7008))
            check.breach(QString::number(code), QStringLiteral("The code stands more than once"),
                         QStringLiteral("Die kode staan meer as een keer"));

    // The certificate type and the tax codes.
    const bool taxed = c.amount(4101) > 0 || c.amount(4102) > 0 || c.amount(4115) > 0;
    const bool taxCodes = c.has(4101) || c.has(4102) || c.has(4115);
    if (type == QLatin1String("IRP5") && (!taxed || c.has(4150)))
        check.breach(QStringLiteral("3015"),
                     QStringLiteral("An IRP5 needs 4101, 4102 or 4115 above zero and no 4150"),
                     QStringLiteral("'n IRP5 moet 4101, 4102 of 4115 bo nul hê en geen 4150 nie"));
    if (type == QLatin1String("IT3(a)") && (taxCodes || !c.has(4150)))
        check.breach(
            QStringLiteral("3015"),
            QStringLiteral("An IT3(a) needs a reason code 4150 and none of 4101, 4102 and 4115"),
            QStringLiteral("'n IT3(a) moet 'n rede-kode 4150 hê en geen van 4101, 4102 en 4115 nie"));
    if (c.has(4150)) {
        const QString reason = c.value(4150);
        static const QRegularExpression shape(QStringLiteral("^0?[1-9]$"));
        const int n = reason.toInt();
        const auto reasonBreach = [&](const QString &english, const QString &afrikaans) {
            check.breach(QStringLiteral("4150"), english.arg(reason), afrikaans.arg(reason));
        };
        if (taxCodes)
            reasonBreach(QStringLiteral("Reason code %1 is not allowed beside 4101, 4102 or 4115"),
                         QStringLiteral("Rede-kode %1 word nie langs 4101, 4102 of 4115 toegelaat nie"));
        if (!shape.match(reason).hasMatch() || n == 1)
            reasonBreach(QStringLiteral("\"%1\" is not a valid reason code"),
                         QStringLiteral("\"%1\" is nie 'n geldige rede-kode nie"));
        else if (n == 3 && !c.has(3616) && !c.has(3666) && !c.has(3620) && !c.has(3670))
            reasonBreach(QStringLiteral("Reason code %1 needs 3616/3666 or 3620/3670 on the certificate"),
                         QStringLiteral("Rede-kode %1 vereis 3616/3666 of 3620/3670 op die sertifikaat"));
        else if (n == 4 && year >= 2024 && !c.has(3230) && !(c.amount(3696) > 0 && c.amount(3699) == 0))
            reasonBreach(QStringLiteral("Reason code %1 needs a directive or non-taxable income only"),
                         QStringLiteral("Rede-kode %1 vereis 'n aanwysing of slegs nie-belasbare inkomste"));
        else if (n == 7 && (year < 2005 || (year >= 2017 && !c.has(3619) && !c.has(3669))))
            reasonBreach(QStringLiteral("Reason code %1 needs 3619/3669 from 2017"),
                         QStringLiteral("Rede-kode %1 vereis 3619/3669 vanaf 2017"));
        else if (n == 8 && (year < 2013 || year > 2016 || !c.has(4116)))
            reasonBreach(QStringLiteral("Reason code %1 is valid only 2013 to 2016 and with 4116"),
                         QStringLiteral("Rede-kode %1 is slegs geldig 2013 tot 2016 en met 4116"));
    } else if (type == QLatin1String("IT3(a)") || !taxCodes) {
        if (type != QLatin1String("ITREG"))
            check.breach(QStringLiteral("4150"),
                         QStringLiteral("Without 4101, 4102 or 4115 the reason code 4150 is mandatory"),
                         QStringLiteral("Sonder 4101, 4102 of 4115 is die rede-kode 4150 verpligtend"));
    }

    // 4149: the total of the tax, skills-levy and unemployment-insurance amounts written.
    const bool anyTax = c.has(4101) || c.has(4102) || c.has(4115) || c.has(4141) || c.has(4142);
    const qint64 total = c.sum({4101, 4102, 4115, 4141, 4142});
    if (anyTax && !c.has(4149))
        check.breach(QStringLiteral("4149"),
                     QStringLiteral("4149 is mandatory beside 4101, 4102, 4115, 4141 or 4142"),
                     QStringLiteral("4149 is verpligtend langs 4101, 4102, 4115, 4141 of 4142"));
    else if (c.has(4149) && c.amount(4149) != total)
        check.breach(QStringLiteral("4149"),
                     QStringLiteral("4149 is %1 but 4101 + 4102 + 4115 + 4141 + 4142 is %2")
                         .arg(c.value(4149), rands(total)),
                     QStringLiteral("4149 is %1 maar 4101 + 4102 + 4115 + 4141 + 4142 is %2")
                         .arg(c.value(4149), rands(total)));

    // 3696 and 3699: the non-taxable and the taxable income, from 2017.
    if (year >= 2017) {
        const rules::IncomeTotals income = rules::incomeTotals(c.amounts());
        const struct
        {
            int code;
            qint64 expected;
        } totals[] = {{3696, income.nonTaxable}, {3699, income.taxable}};
        for (const auto &t : totals)
            if (c.amount(t.code) != t.expected)
                check.breach(QString::number(t.code),
                             QStringLiteral("%1 is %2 but the income codes it gathers sum to %3")
                                 .arg(t.code)
                                 .arg(c.has(t.code) ? c.value(t.code) : QStringLiteral("absent"))
                                 .arg(t.expected / 100),
                             QStringLiteral("%1 is %2 maar die inkomstekodes wat dit versamel, tel op tot %3")
                                 .arg(t.code)
                                 .arg(c.has(t.code) ? c.value(t.code) : QStringLiteral("afwesig"))
                                 .arg(t.expected / 100));
        if (year >= 2021 && c.value(3195) == QLatin1String("N") && c.amount(4102) > c.amount(3699) + 99)
            check.breach(QStringLiteral("4102"),
                         QStringLiteral("4102 may not exceed the taxable income 3699"),
                         QStringLiteral("4102 mag nie die belasbare inkomste 3699 oorskry nie"));
    }

    // 4582 and 4583: the remuneration part of the allowances, 20% to 80% of their base, from 2019.
    if (year >= 2019) {
        const struct
        {
            int code;
            qint64 base;
        } parts[] = {{4582, rules::allowanceBase(c.amounts(), 4582)},
                     {4583, rules::allowanceBase(c.amounts(), 4583)}};
        for (const auto &p : parts) {
            const qint64 v = c.amount(p.code);
            if (p.base == 0 && c.has(p.code))
                check.breach(QString::number(p.code),
                             QStringLiteral("%1 must not be completed without its allowances").arg(p.code),
                             QStringLiteral("%1 mag nie sonder sy toelaes ingevul word nie").arg(p.code));
            else if (p.base > 0 && !rules::allowancePartWithin(v, p.base))
                check.breach(QString::number(p.code),
                             QStringLiteral("%1 must be 20% to 80% of its allowances (%2)")
                                 .arg(p.code)
                                 .arg(p.base / 100),
                             QStringLiteral("%1 moet 20% tot 80% van sy toelaes (%2) wees")
                                 .arg(p.code)
                                 .arg(p.base / 100));
        }
    }

    // The incentive.
    const QString incentive = c.value(3026);
    qint64 monthly = 0;
    int status = -1;
    for (const Field &f : r.fields) {
        const int code = number(f.code);
        if (code == 7005)
            status = f.value.toInt();
        if (code == 7004) {
            const qint64 a = cents(f.value).value_or(0);
            monthly += a;
            if (status == 0 && a != 0)
                check.breach(f.code, QStringLiteral("7004 must be 0.00 where 7005 is 0"),
                             QStringLiteral("7004 moet 0.00 wees waar 7005 0 is"));
            if (year >= 2023 && ((status == 1 && a > 150000) || (status == 2 && a > 75000)))
                check.breach(f.code, QStringLiteral("7004 exceeds the month's maximum for its 7005"),
                             QStringLiteral("7004 oorskry die maand se maksimum vir sy 7005"));
        }
        if (code == 7005 && year >= 2023 && (status == 1 || status == 2) &&
            c.value(3190) < QLatin1String("20131001"))
            check.breach(f.code, QStringLiteral("7005 options 1 and 2 need 3190 on or after 1 October 2013"),
                         QStringLiteral("7005 opsies 1 en 2 vereis 3190 op of na 1 Oktober 2013"));
    }
    if (incentive == QLatin1String("Y")) {
        if (!c.has(4118))
            check.breach(QStringLiteral("4118"), QStringLiteral("4118 is mandatory where 3026 is Y"),
                         QStringLiteral("4118 is verpligtend waar 3026 Y is"));
        else if (c.amount(4118) != monthly)
            check.breach(
                QStringLiteral("4118"),
                QStringLiteral("4118 is %1 but the 7004 lines sum to %2").arg(c.value(4118), rands(monthly)),
                QStringLiteral("4118 is %1 maar die 7004-lyne tel op tot %2")
                    .arg(c.value(4118), rands(monthly)));
        if (!c.has(3190))
            check.breach(QStringLiteral("3190"), QStringLiteral("3190 is mandatory where 3026 is Y"),
                         QStringLiteral("3190 is verpligtend waar 3026 Y is"));
    } else {
        if (c.has(4118))
            check.breach(QStringLiteral("4118"),
                         QStringLiteral("4118 must not be completed unless 3026 is Y"),
                         QStringLiteral("4118 mag nie ingevul word tensy 3026 Y is nie"));
        if (c.has(7006))
            check.breach(QStringLiteral("7006"),
                         QStringLiteral("Incentive lines must not be completed unless 3026 is Y"),
                         QStringLiteral("Aansporingslyne mag nie ingevul word tensy 3026 Y is nie"));
    }
    if (c.has(3190) && incentive.isEmpty())
        check.breach(QStringLiteral("3190"), QStringLiteral("3190 must not be completed without 3026"),
                     QStringLiteral("3190 mag nie sonder 3026 ingevul word nie"));
    if (c.has(3190) && c.has(3170) && c.value(3190) > c.value(3170))
        check.breach(QStringLiteral("3190"), QStringLiteral("3190 may not be later than 3170"),
                     QStringLiteral("3190 mag nie later as 3170 wees nie"));

    // Codes a year no longer takes.
    const struct
    {
        int code, from;
    } retired[] = {{4101, 2014}, {3697, 2017}, {3698, 2017}, {4004, 2010},
                   {4025, 2010}, {4485, 2010}, {4486, 2010}, {4487, 2010}};
    for (const auto &old : retired)
        if (c.has(old.code) && year >= old.from)
            check.breach(QString::number(old.code),
                         QStringLiteral("%1 must not be completed from the %2 year of assessment")
                             .arg(old.code)
                             .arg(old.from),
                         QStringLiteral("%1 mag nie vanaf die %2 aanslagjaar ingevul word nie")
                             .arg(old.code)
                             .arg(old.from));
    if (c.has(3699) && year >= 2010 && year <= 2016)
        check.breach(QStringLiteral("3699"), QStringLiteral("3699 must not be completed for 2010 to 2016"),
                     QStringLiteral("3699 mag nie vir 2010 tot 2016 ingevul word nie"));

    // The directive groups.
    const bool groups = c.has(3231) || c.has(3232) || c.has(3233);
    if (groups && transactionYear < 2022)
        check.breach(QStringLiteral("3231"),
                     QStringLiteral("3231 to 3233 apply only from transaction year 2022"),
                     QStringLiteral("3231 tot 3233 geld eers vanaf transaksiejaar 2022"));
    std::set<int> named;
    {
        int members = 0; // of the group begun by the last 3230
        bool open = false;
        const auto close = [&] {
            if (open && members != 0 && members != 3)
                check.breach(
                    QStringLiteral("3230"),
                    QStringLiteral("A lump-sum directive needs all of 3230, 3231, 3232 and 3233"),
                    QStringLiteral("'n Enkelbedrag-aanwysing vereis al vier van 3230, 3231, 3232 en 3233"));
        };
        for (const Field &f : r.fields) {
            const int code = number(f.code);
            if (code == 3230) {
                close();
                open = true;
                members = 0;
            } else if (within(code, 3231, 3233)) {
                if (!open)
                    check.breach(f.code, QStringLiteral("%1 must follow its directive number 3230").arg(code),
                                 QStringLiteral("%1 moet op sy aanwysingsnommer 3230 volg").arg(code));
                ++members;
                if (code == 3232) {
                    const int source = f.value.toInt();
                    named.insert(source);
                    if (!rules::directiveSourceCode(source, year) || !c.has(source))
                        check.breach(
                            f.code,
                            QStringLiteral("%1 is not a directive income code listed on the certificate")
                                .arg(f.value),
                            QStringLiteral("%1 is nie 'n aanwysing-inkomstekode op die sertifikaat nie")
                                .arg(f.value));
                }
            } else if (open) {
                close();
                open = false;
            }
        }
        close();
    }
    for (const auto &[code, fields] : c.codes())
        if (rules::lumpSumDirectiveCode(code) && c.amount(code) > 0) {
            if (!c.has(3230))
                check.breach(QStringLiteral("3230"),
                             QStringLiteral("The directive number is mandatory beside %1").arg(code),
                             QStringLiteral("Die aanwysingsnommer is verpligtend langs %1").arg(code));
            else if (transactionYear >= 2022 && !named.contains(code))
                check.breach(
                    QStringLiteral("3232"),
                    QStringLiteral("The lump sum under %1 needs its directive group 3230-3233").arg(code),
                    QStringLiteral("Die enkelbedrag onder %1 vereis sy aanwysingsgroep 3230-3233").arg(code));
        }

    // Codes that depend on the nature of the person.
    const bool pensioner = nature == QLatin1String("N");
    if (pensioner && c.has(3263))
        check.breach(QStringLiteral("3263"),
                     QStringLiteral("3263 must not be completed for nature of person N"),
                     QStringLiteral("3263 mag nie vir aard van persoon N ingevul word nie"));
    if (!pensioner && !c.has(3263))
        check.breach(QStringLiteral("3263"),
                     QStringLiteral("3263 is mandatory unless the nature of person is N"),
                     QStringLiteral("3263 is verpligtend tensy die aard van persoon N is"));
    const bool born = QStringLiteral("ABCMNR").contains(nature) && nature.size() == 1;
    if (QStringLiteral("DEFGH").contains(nature) && nature.size() == 1 && c.has(3080))
        check.breach(QStringLiteral("3080"),
                     QStringLiteral("3080 must not be completed for nature of person %1").arg(nature),
                     QStringLiteral("3080 mag nie vir aard van persoon %1 ingevul word nie").arg(nature));
    if (born && !c.has(3080))
        check.breach(QStringLiteral("3080"),
                     QStringLiteral("3080 is mandatory for nature of person %1").arg(nature),
                     QStringLiteral("3080 is verpligtend vir aard van persoon %1").arg(nature));
    if (QStringLiteral("BDEFGHM").contains(nature) && nature.size() == 1 && c.has(3060))
        check.breach(QStringLiteral("3060"),
                     QStringLiteral("3060 must not be completed for nature of person %1").arg(nature),
                     QStringLiteral("3060 mag nie vir aard van persoon %1 ingevul word nie").arg(nature));

    // The postal address by its structure.
    const QString structure = c.value(3288);
    const auto needs = [&](int code, const char *condition) {
        if (!c.has(code))
            check.breach(QString::number(code),
                         QStringLiteral("%1 is mandatory where %2").arg(code).arg(QLatin1String(condition)),
                         QStringLiteral("%1 is verpligtend waar %2").arg(code).arg(QLatin1String(condition)));
    };
    if (structure == QLatin1String("2")) {
        needs(3249, "3288 is 2");
        needs(3253, "3288 is 2");
        needs(3254, "3288 is 2");
        if (c.has(3249))
            needs(3262, "3249 is completed");
    } else if (structure == QLatin1String("3")) {
        needs(3287, "3288 is 3");
        if (c.value(3287).toUpper() == QLatin1String("ZA"))
            needs(3261, "3287 is ZA");
    }
    const struct
    {
        int postal, country;
    } codes[] = {{3150, 3151}, {3217, 3285}, {3254, 3286}, {3261, 3287}, {3293, 3294}};
    static const QRegularExpression four(QStringLiteral("^\\d{4}$"));
    for (const auto &p : codes)
        if (c.has(p.postal) && c.value(p.country).toUpper() == QLatin1String("ZA") &&
            (!four.match(c.value(p.postal)).hasMatch() || c.value(p.postal) == QLatin1String("0000")))
            check.breach(QString::number(p.postal),
                         QStringLiteral("A South African postal code is 4 digits, not 0000"),
                         QStringLiteral("'n Suid-Afrikaanse poskode is 4 syfers, nie 0000 nie"));

    // At most 20 income and 12 deduction codes.
    int income = 0, deductions = 0;
    for (const auto &[code, fields] : c.codes()) {
        income += rules::incomeCode(code) ? 1 : 0;
        deductions += rules::deductionCode(code) ? 1 : 0;
    }
    if (income > 20)
        check.breach(QString(), QStringLiteral("%1 income codes: at most 20 are allowed").arg(income),
                     QStringLiteral("%1 inkomstekodes: hoogstens 20 word toegelaat").arg(income));
    if (deductions > 12)
        check.breach(QString(), QStringLiteral("%1 deduction codes: at most 12 are allowed").arg(deductions),
                     QStringLiteral("%1 aftrekkingskodes: hoogstens 12 word toegelaat").arg(deductions));
}

} // namespace

QString CertificateFileBreach::text() const
{
    QString where = lang(QStringLiteral("record %1"), QStringLiteral("rekord %1")).arg(record);
    if (!certificate.isEmpty())
        where +=
            lang(QStringLiteral(", certificate %1"), QStringLiteral(", sertifikaat %1")).arg(certificate);
    if (!employee.isEmpty())
        where += lang(QStringLiteral(", employee %1"), QStringLiteral(", werknemer %1")).arg(employee);
    return (code.isEmpty() ? QString() : code + QStringLiteral(" - ")) + rule + QStringLiteral(" (") + where +
           QLatin1Char(')');
}

std::vector<CertificateFileBreach> checkCertificateFile(const QByteArray &bytes)
{
    return checkCertificateLines(platform::core::decodeLines(bytes));
}

std::vector<CertificateFileBreach> checkCertificateLines(const QStringList &lines)
{
    Checker check;
    int records = 0;
    int transactionYear = 0;
    bool trailer = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNumber = int(i) + 1;
        const QString &line = lines[i];
        check.setRecord(lineNumber, {}, {});
        if (trailer) {
            check.breach(QString(), QStringLiteral("Nothing may follow the trailer record"),
                         QStringLiteral("Niks mag op die sluitrekord volg nie"));
            break;
        }
        const QString first = line.left(4);
        if (first == QLatin1String("3010")) {
            const int open = int(line.indexOf(QLatin1Char('"'), 5));
            const int close = open < 0 ? -1 : int(line.indexOf(QLatin1Char('"'), open + 1));
            const int employee = int(line.indexOf(QLatin1String(",3160,\"")));
            check.setRecord(lineNumber, close > open ? line.mid(open + 1, close - open - 1) : QString(),
                            employee < 0 ? QString()
                                         : line.mid(employee + 7).section(QLatin1Char('"'), 0, 0));
        }
        const Record r = parse(lineNumber, line, check);
        checkFormats(r, check);
        checkValues(r, check);
        if (first == QLatin1String("2010")) {
            if (i != 0)
                check.breach(QStringLiteral("2010"),
                             QStringLiteral("The employer record must be the first and only one"),
                             QStringLiteral("Die werkgewerrekord moet die eerste en enigste wees"));
            for (const Field &f : r.fields)
                if (f.code == QLatin1String("2030"))
                    transactionYear = f.value.toInt();
            ++records;
        } else if (first == QLatin1String("3010")) {
            if (i == 0)
                check.breach(QStringLiteral("2010"),
                             QStringLiteral("The file must begin with the employer record 2010"),
                             QStringLiteral("Die lêer moet met die werkgewerrekord 2010 begin"));
            checkCertificate(r, transactionYear, check);
            ++records;
        } else if (first == QLatin1String("6010")) {
            trailer = true;
            const std::vector<Field> &f = r.fields;
            if (f.size() != 3 || f[0].code != QLatin1String("6010") || f[1].code != QLatin1String("6020") ||
                f[2].code != QLatin1String("6030"))
                check.breach(QStringLiteral("6010"),
                             QStringLiteral("The trailer must be 6010, 6020, 6030 and 9999"),
                             QStringLiteral("Die sluitrekord moet 6010, 6020, 6030 en 9999 wees"));
            if (!f.empty() && f[0].code == QLatin1String("6010") && f[0].value.toInt() != records)
                check.breach(
                    QStringLiteral("6010"),
                    QStringLiteral("6010 is %1 but the file has %2 records").arg(f[0].value).arg(records),
                    QStringLiteral("6010 is %1 maar die lêer het %2 rekords").arg(f[0].value).arg(records));
        } else {
            check.breach(first, QStringLiteral("A record must begin with 2010, 3010 or 6010"),
                         QStringLiteral("'n Rekord moet met 2010, 3010 of 6010 begin"));
        }
    }
    if (!trailer) {
        check.setRecord(int(lines.size()), {}, {});
        check.breach(QStringLiteral("6010"), QStringLiteral("The file must end with the trailer record 6010"),
                     QStringLiteral("Die lêer moet met die sluitrekord 6010 eindig"));
    }
    return std::move(check.breaches);
}

} // namespace returns
