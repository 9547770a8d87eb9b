#include "returns/logic/CertificateRecord.h"

#include "returns/logic/NumberChecks.h"

#include "platform/core/Language.h"
#include "platform/db/Dataset.h"

#include <QMetaType>

#include <array>
#include <cmath>

namespace returns {

using platform::core::lang;

namespace {

QString code(const char *text)
{
    return QString::fromLatin1(text);
}

bool present(const QString &value)
{
    return !value.isEmpty();
}

QString nature(const CertificateEmployee &e)
{
    return e.nature.left(1);
}

bool natureIn(const CertificateEmployee &e, const char *letters)
{
    const QString n = nature(e);
    return n.size() == 1 && QString::fromLatin1(letters).contains(n[0]);
}

bool notN(const CertificateEmployee &e)
{
    return nature(e) != QLatin1String("N");
}

bool isZA(const QString &countryCode)
{
    return countryCode.toUpper() == QLatin1String("ZA");
}

bool onIrp5(const CertificateEmployee &e)
{
    return e.certificate == QLatin1String("IRP5");
}

QString employeeSuffix(const CertificateEmployee &e)
{
    return QStringLiteral("/") + e.name + QStringLiteral("/") + QString::number(e.number);
}

// An alphanumeric field whose mandatory test and writing are decided apart: the writer checks
// whenever it is mandatory, the field goes in only when written.
void alpha(RecordLine &line, CodeFieldWriters &w, int length, const char *c, const QString &value,
           bool mandatory, bool written)
{
    if (!mandatory && !written)
        return;
    const QString fragment = w.VA(length, code(c), value, mandatory);
    if (written)
        line.add(fragment);
}

// An alphanumeric field that is tested and written only when its value is present.
void whenPresent(RecordLine &line, CodeFieldWriters &w, int length, const char *c, const QString &value)
{
    if (present(value))
        line.add(w.VA(length, code(c), value, true));
}

QString dateDigits(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString();
}

QString text(platform::db::Dataset &d, const char *name)
{
    return d.fieldByName(QString::fromLatin1(name)).asString();
}

QString integerText(platform::db::Dataset &d, const char *name)
{
    auto &field = d.fieldByName(QString::fromLatin1(name));
    return field.isNull() ? QString() : QString::number(field.asInteger());
}

} // namespace

QString wholeNumberText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QString::number(value.toDouble(), 'f', 0);
    const QString text = value.toString().trimmed();
    bool digits = !text.isEmpty();
    for (const QChar c : text)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (digits)
        return text;
    // A number once kept in a float field ("123456789.0", "1.23456789e+08").
    bool number = false;
    const double parsed = text.toDouble(&number);
    if (number && std::isfinite(parsed) && parsed == std::floor(parsed))
        return QString::number(parsed, 'f', 0);
    return text;
}

std::unordered_map<int, std::vector<EmploymentSpell>> employmentSpells(platform::db::Dataset &spells)
{
    std::unordered_map<int, std::vector<EmploymentSpell>> byEmployee;
    auto &owner = spells.fieldByName(QStringLiteral("Nommer"));
    auto &started = spells.fieldByName(QStringLiteral("Indiensdatum"));
    auto &left = spells.fieldByName(QStringLiteral("Ontslagdatum"));
    for (spells.first(); !spells.eof(); spells.next())
        if (!owner.isNull())
            byEmployee[owner.asInteger()].push_back({started.asDate(), left.asDate()});
    return byEmployee;
}

CertificateEmployee certificateEmployee(platform::db::Dataset &master, const QString &name, int number)
{
    CertificateEmployee e;
    e.name = name;
    e.number = number;
    e.certificate = text(master, "Certificate");
    e.nature = text(master, "AardPersoon");
    e.eti = text(master, "ETI");
    e.reasonCode = text(master, "RedeKode");
    e.tradingName = text(master, "Handelsnaam");
    e.firstNames = text(master, "Volle voorname");
    e.initials = text(master, "Voorletters");
    e.idNumber = text(master, "ID nommer");
    e.passport = text(master, "Paspoortno");
    e.passportCountry = text(master, "PasspCountry");
    e.altId = text(master, "AltID");
    e.altIdNumber = text(master, "AltIDNo");
    e.birthDate = master.fieldByName(QStringLiteral("Geboortedatum")).asDate();
    e.taxNumber = wholeNumberText(master.fieldByName(QStringLiteral("Belasting nr")).value());
    e.sic = text(master, "SIC");
    e.sez = text(master, "SEZ");
    e.email = text(master, "Epos");
    e.homePhone = text(master, "Huistelefoon");
    e.workPhone = text(master, "Werktel");
    e.fax = text(master, "Fax");
    e.cell = text(master, "Cell");
    e.busUnit = text(master, "BusUnitnr");
    e.busComplex = text(master, "BusComplex");
    e.busStreetNumber = text(master, "BusStreetnr");
    e.busStreet = text(master, "BusStreet");
    e.busSuburb = text(master, "BusSuburb");
    e.busCity = text(master, "BusCity");
    e.busPostal = text(master, "BusPostal");
    e.countryCode = text(master, "CountryCode");
    e.resUnit = text(master, "ResUnitnr");
    e.resComplex = text(master, "ResComplex");
    e.resStreetNumber = text(master, "ResStreetnr");
    e.resStreet = text(master, "ResStreet");
    e.resSuburb = text(master, "ResSuburb");
    e.resCity = text(master, "ResCity");
    e.resPostal = text(master, "ResPostal");
    e.countryCodeRes = text(master, "CCodeRes");
    e.postalIsCareOf = text(master, "PostalisCO");
    e.careOfPerson = text(master, "CareOfPerson");
    e.postalStructure = text(master, "Postal3218");
    e.boxOrBag = text(master, "BoxOrBag");
    e.postalBoxNumber = text(master, "PostalBoxNo");
    e.postOfficeBranch = text(master, "POBranch");
    e.postalCode = text(master, "Poskode");
    e.countryCodePostal = text(master, "CCodePostal");
    e.postalUnit = text(master, "PostalUnitNo");
    for (int i = 0; i < 4; ++i)
        e.postalLine[size_t(i)] = master.fieldByName(QStringLiteral("Posadreslyn%1").arg(i + 1)).asString();
    e.postalCodeStreet = text(master, "PoskodeRes");
    e.countryCodeStreet = text(master, "CCodeStreet");
    e.directive = text(master, "Aanwysingsnommer");
    e.accountType = integerText(master, "AccountType");
    e.accountNumber = text(master, "Bankrekeningnr");
    e.branchCode = text(master, "Taknommer");
    e.bank = text(master, "Bank");
    e.branchName = text(master, "Branchname");
    e.accountHolder = text(master, "AccountHolder");
    e.holderRelation = integerText(master, "HolderRelation");
    e.periodsWorked = master.fieldByName(QStringLiteral("Betaalpergewerk")).asFloat();

    return e;
}

QString birthDateDigits(const QDate &date)
{
    if (!date.isValid())
        return {};
    const QString year = QString::number(date.year());
    return (year.size() == 4 ? year.right(2) : year) + date.toString(QStringLiteral("MMdd"));
}

QString birthDateField(const QDate &date)
{
    if (!date.isValid())
        return {};
    const int year = date.year();
    return QString::fromLatin1(year >= 2000 || year < 35 ? "20" : "19") + birthDateDigits(date);
}

QDate dateEmployedFrom(const std::vector<EmploymentSpell> &spells, const QDate &first, const QDate &last)
{
    // An unset date is the date zero, before every other.
    const auto day = [](const QDate &d) { return d.isValid() ? d : QDate(1899, 12, 30); };
    QDate start;
    bool found = false;
    for (const EmploymentSpell &s : spells)
        if (day(s.started) <= last && (!s.left.isValid() || s.left >= first)) {
            start = day(s.started);
            found = true;
            break;
        }
    if (!found) {
        for (auto s = spells.rbegin(); s != spells.rend() && !found; ++s)
            if (day(s->started) <= first) {
                start = day(s->started);
                found = true;
            }
        if (!found)
            start = spells.empty() ? day(QDate()) : day(spells.front().started);
    }
    return std::max(start, first);
}

QDate dateEmployedTo(const std::vector<EmploymentSpell> &spells, const QDate &last)
{
    if (spells.empty() || !spells.back().left.isValid())
        return last;
    return std::min(spells.back().left, last);
}

QDate firstEmploymentDate(const std::vector<EmploymentSpell> &spells)
{
    return spells.empty() ? QDate() : spells.front().started;
}

double payPeriodsPerYear(const QString &payFrequency, const QString &reconciliationPeriod)
{
    static const std::array<std::pair<const char *, double>, 7> kPeriods{{{"Weekliks", 53},
                                                                          {"Twee Weekliks", 26},
                                                                          {"Drie Weekliks", 17.3333},
                                                                          {"Vier Weekliks", 13},
                                                                          {"Jaarliks", 1},
                                                                          {"Daagliks", 365},
                                                                          {"Maandeliks", 12}}};
    double periods = 0;
    for (const auto &[frequency, count] : kPeriods)
        if (payFrequency == QLatin1String(frequency))
            periods = count;
    if (reconciliationPeriod.mid(4, 2) == QLatin1String("08"))
        periods /= 2;
    return periods;
}

QString fourDecimals(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0.0000");
    // The decimal form to nine places holds what was meant (8.66665, not 8.666649999...);
    // its fifth decimal then rounds, by magnitude.
    const QString exact = QString::number(std::fabs(value), 'f', 9);
    const qsizetype point = exact.indexOf(QLatin1Char('.'));
    const qint64 scaled = (exact.left(point) + exact.mid(point + 1)).toLongLong();
    const qint64 tenThousandths = (scaled + 50000) / 100000;
    const QString digits = QString::number(tenThousandths).rightJustified(5, QLatin1Char('0'));
    const QString text = digits.left(digits.size() - 4) + QLatin1Char('.') + digits.right(4);
    return value < 0 && tenThousandths != 0 ? QLatin1Char('-') + text : text;
}

void writeCertificateType(RecordLine &line, CodeFieldWriters &w, const CertificateEmployee &e,
                          const CertificateYear &year)
{
    line.add(w.VA(6, code("3015"), e.certificate, true));
    line.add(w.VA(1, code("3020"), nature(e), true));
    line.add(w.VNPresies(4, code("3025"), year.taxYear, true));
    if (e.eti == QLatin1String("Y") || e.eti == QLatin1String("N"))
        line.add(w.VA(1, code("3026"), e.eti, false));
}

void writeIdentity(RecordLine &line, CodeFieldWriters &w, const CertificateEmployee &e)
{
    line.add(w.VA(120, code("3030"), e.tradingName, true));
    const bool person = natureIn(e, "ABCMNR");
    alpha(line, w, 90, "3040", e.firstNames, person, person || present(e.firstNames));
    // Initials are letters only: "J.P." is written as "JP".
    QString initials;
    for (const QChar c : e.initials)
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            initials += c;
    if (initials != e.initials)
        w.note(code("3050"),
               lang(QStringLiteral("The initials \"%1\" are written as \"%2\": letters only"),
                    QStringLiteral("Die voorletters \"%1\" word as \"%2\" geskryf: net letters"))
                   .arg(e.initials, initials));
    alpha(line, w, 5, "3050", initials, person, person || present(initials));

    if (!CheckIdNumber(e.idNumber))
        w.note(QStringLiteral("3060 - IDNo of employee is invalid") + employeeSuffix(e));
    const bool idNeeded = (natureIn(e, "AC") && !present(e.passport)) || natureIn(e, "R");
    if (idNeeded || present(e.idNumber))
        line.add(w.VNPresies(13, code("3060"), e.idNumber, idNeeded));
    const bool passportNeeded = natureIn(e, "AC") && !present(e.idNumber);
    alpha(line, w, 18, "3070", e.passport, passportNeeded, passportNeeded || present(e.passport));

    // An unset birth date matches no identity number.
    const QString digits = birthDateDigits(e.birthDate);
    if (digits.isEmpty() || digits != e.idNumber.left(6))
        w.note(QStringLiteral("IDnommer korrespondeer nie met die geboortedatum nie /") + e.name +
               QStringLiteral(" / ") + QString::number(e.number));

    if (present(e.passport))
        line.add(w.VA(3, code("3075"), e.passportCountry, true));
    if (natureIn(e, "M")) {
        line.add(w.VN(1, code("3065"), e.altId, true));
        line.add(w.VA(30, code("3066"), e.altIdNumber, true));
    }
    // A person's birth date is mandatory; a trust, company, partnership or corporation has none.
    const bool birthNeeded = natureIn(e, "ABCMNR");
    if (birthNeeded || (e.birthDate.isValid() && !natureIn(e, "DEFGH"))) {
        const QString fragment = w.VNPresies(8, code("3080"), birthDateField(e.birthDate), birthNeeded);
        if (e.birthDate.isValid())
            line.add(fragment);
    }
}

void writeTaxReference(RecordLine &line, CodeFieldWriters &w, const CertificateEmployee &e)
{
    if (!present(e.taxNumber)) {
        w.note(QStringLiteral("3100 - LBSVERWYSINGSNOMMER IS NIE INGEVUL NIE") + employeeSuffix(e));
        return;
    }
    line.add(QStringLiteral("3100,") + e.taxNumber.rightJustified(10, QLatin1Char('0')));
}

void writeIndustry(RecordLine &line, CodeFieldWriters &w, const CertificateEmployee &e)
{
    // A pensioner's certificate has no industry code.
    alpha(line, w, 5, "3263", e.sic, notN(e), notN(e));
    if (onIrp5(e))
        line.add(w.VA(3, code("3264"), e.sez, false));
}

void writeContact(RecordLine &line, CodeFieldWriters &w, const CertificateEmployee &e)
{
    whenPresent(line, w, 70, "3125", e.email);
    const auto number = [&](const char *c, const QString &value) {
        return present(value) ? w.phone(code(c), value) : value;
    };
    whenPresent(line, w, 15, "3135", number("3135", e.homePhone));
    const QString work = number("3136", e.workPhone);
    alpha(line, w, 15, "3136", work, true, present(work));
    whenPresent(line, w, 15, "3137", number("3137", e.fax));
    whenPresent(line, w, 15, "3138", number("3138", e.cell));
}

void writeBusinessAddress(RecordLine &line, CodeFieldWriters &w, const CertificateEmployee &e)
{
    whenPresent(line, w, 8, "3144", e.busUnit);
    whenPresent(line, w, 26, "3145", e.busComplex);
    whenPresent(line, w, 6, "3146", e.busStreetNumber);
    const bool written = notN(e);
    alpha(line, w, 26, "3147", e.busStreet, written, written);
    alpha(line, w, 33, "3148", e.busSuburb, true, written);
    alpha(line, w, 21, "3149", e.busCity, written, written);
    alpha(line, w, 9, "3150", e.busPostal, true, written && isZA(e.countryCode));
    alpha(line, w, 2, "3151", e.countryCode, true, written);
}

void writeEmployeeNumber(RecordLine &line, CodeFieldWriters &w, const CertificateEmployee &e)
{
    line.add(w.VA(25, code("3160"), QString::number(e.number), natureIn(e, "BN")));
}

void writeEmploymentDates(RecordLine &line, CodeFieldWriters &w, const CertificateEmployee &e,
                          const CertificateYear &year)
{
    line.add(w.VN(8, code("3170"), dateDigits(dateEmployedFrom(e.employment, year.first, year.last)), true));
    line.add(w.VN(8, code("3180"), dateDigits(dateEmployedTo(e.employment, year.last)), true));
    // The date of first employment goes with the incentive indicator only: mandatory beside "Y",
    // optional beside "N", and never without 3026 or as an unset date.
    const bool incentive = e.eti == QLatin1String("Y");
    if (incentive || e.eti == QLatin1String("N")) {
        const QString first = dateDigits(firstEmploymentDate(e.employment));
        const QString fragment = w.VN(8, code("3190"), first, incentive);
        if (present(first))
            line.add(fragment);
    }
    if (onIrp5(e))
        line.add(w.VA(1, code("3195"), QStringLiteral("N"), true));
}

double writePayPeriods(RecordLine &line, CodeFieldWriters &w, const CertificateEmployee &e,
                       const CertificateYear &year)
{
    const double periods = payPeriodsPerYear(year.payFrequency, year.reconciliationPeriod);
    if (periods == 0)
        w.note(QStringLiteral("3200 - Betaal periodes is nie opgestel nie"));
    line.add(QStringLiteral("3200,") + fourDecimals(periods));
    if (e.periodsWorked <= 0 || year.last == year.first)
        w.note(QStringLiteral("3210 - Betaalperiodes gewerk is nul of kleiner/") + e.name);
    line.add(QStringLiteral("3210,") + fourDecimals(e.periodsWorked));
    if (onIrp5(e))
        line.add(w.VA(1, code("3220"), QStringLiteral("N"), true));
    return periods;
}

void writeResidentialAddress(RecordLine &line, CodeFieldWriters &w, const CertificateEmployee &e)
{
    whenPresent(line, w, 8, "3211", e.resUnit);
    whenPresent(line, w, 26, "3212", e.resComplex);
    whenPresent(line, w, 8, "3213", e.resStreetNumber);
    alpha(line, w, 26, "3214", e.resStreet, true, present(e.resStreet));
    whenPresent(line, w, 33, "3215", e.resSuburb);
    alpha(line, w, 21, "3216", e.resCity, true, present(e.resCity));
    const bool postal = notN(e) && isZA(e.countryCodeRes);
    alpha(line, w, 10, "3217", e.resPostal, postal, postal);
    alpha(line, w, 2, "3285", e.countryCodeRes, notN(e), notN(e));
}

void writePostalAddress(RecordLine &line, CodeFieldWriters &w, const CertificateEmployee &e)
{
    line.add(w.VA(1, code("3279"), e.postalIsCareOf, true));
    if (e.postalIsCareOf == QLatin1String("Y"))
        line.add(w.VA(21, code("3283"), e.careOfPerson, true));
    line.add(w.VA(1, code("3288"), e.postalStructure, true));

    const bool country = notN(e);
    // A post box or bag and a postal street address carry their postal and country codes for
    // every nature, the pensioner's included.
    if (e.postalStructure == QLatin1String("2")) {
        line.add(w.VA(12, code("3249"), e.boxOrBag, true));
        alpha(line, w, 8, "3262", e.postalBoxNumber, present(e.boxOrBag), present(e.postalBoxNumber));
        alpha(line, w, 22, "3253", e.postOfficeBranch, true, present(e.postOfficeBranch));
        alpha(line, w, 10, "3254", e.postalCode, true, present(e.postalCode));
        alpha(line, w, 2, "3286", e.countryCodePostal, true, present(e.countryCodePostal));
    } else if (e.postalStructure == QLatin1String("3")) {
        whenPresent(line, w, 8, "3255", e.postalUnit);
        line.add(w.VA(26, code("3258"), e.postalLine[1], true));
        whenPresent(line, w, 33, "3259", e.postalLine[2]);
        line.add(w.VA(21, code("3260"), e.postalLine[3], true));
        const bool postal = isZA(e.countryCodeStreet);
        alpha(line, w, 10, "3261", e.postalCodeStreet, postal, postal);
        alpha(line, w, 2, "3287", e.countryCodeStreet, true, present(e.countryCodeStreet));
    } else if (e.postalStructure == QLatin1String("4")) {
        line.add(w.VA(35, code("3289"), e.postalLine[0], true));
        whenPresent(line, w, 35, "3290", e.postalLine[1]);
        whenPresent(line, w, 35, "3291", e.postalLine[2]);
        whenPresent(line, w, 35, "3292", e.postalLine[3]);
        const bool postal = country && isZA(e.countryCodePostal);
        alpha(line, w, 10, "3293", e.postalCode, postal, postal);
        alpha(line, w, 2, "3294", e.countryCodePostal, country, country);
    }
}

void writeDirective(RecordLine &line, CodeFieldWriters &w, const CertificateEmployee &e,
                    const CertificateYear &year)
{
    if (!present(e.directive)) {
        for (const DirectiveIncome &d : e.directiveIncome)
            w.note(code("3230"),
                   lang(QStringLiteral("The lump sum under %1 needs the directive number (Aanwysingsnommer)"),
                        QStringLiteral(
                            "Die enkelbedrag onder %1 vereis die aanwysingsnommer (Aanwysingsnommer)"))
                       .arg(d.code));
        return;
    }
    if (year.taxYear.toInt() < 2022 || e.directiveIncome.empty()) {
        whenPresent(line, w, 15, "3230", e.directive);
        return;
    }
    // A group for each lump sum: number, issue date, income code and amount.
    for (const DirectiveIncome &d : e.directiveIncome) {
        line.add(w.VA(15, code("3230"), e.directive, true));
        QString issued;
        for (const QChar c : d.issued)
            if (c.isDigit())
                issued += c;
        if (issued.size() == 8 && QDate::fromString(issued, QStringLiteral("yyyyMMdd")).isValid())
            line.add(QStringLiteral("3231,") + issued);
        else
            w.note(code("3231"),
                   lang(QStringLiteral(
                            "The directive's issue date for %1 is missing: type it as CCYYMMDD in the "
                            "certificate line's RF/Clearance column"),
                        QStringLiteral(
                            "Die aanwysing se uitreikdatum vir %1 ontbreek: tik dit as EEJJMMDD in die "
                            "sertifikaatlyn se RF/Clearance-kolom"))
                       .arg(d.code));
        line.add(QStringLiteral("3232,") + QString::number(d.code));
        line.add(QStringLiteral("3233,") + QString::number(d.rands));
    }
}

void writeBankFields(RecordLine &line, CodeFieldWriters &w, const CertificateEmployee &e)
{
    const QString type = present(e.accountType) ? e.accountType.left(1) : QStringLiteral("0");
    line.add(w.VN(1, code("3240"), type, true));
    if (type == QLatin1String("0") || type == QLatin1String("7"))
        return;
    line.add(w.VN(16, code("3241"), e.accountNumber, true));
    line.add(w.VN(6, code("3242"), e.branchCode, true));
    line.add(w.VA(50, code("3243"), e.bank, true));
    line.add(w.VA(50, code("3244"), e.branchName, true));
    line.add(w.VA(49, code("3245"), e.accountHolder, true));
    // The employee form stores 1, 2 or 3; unset counts as 1.
    const QString relation = present(e.holderRelation) ? e.holderRelation : QStringLiteral("1");
    if (relation != QLatin1String("1") && relation != QLatin1String("2") && relation != QLatin1String("3"))
        w.note(QStringLiteral("3246") +
               lang(QStringLiteral(" - Account holder relationship must be 1, 2 or 3"),
                    QStringLiteral(" - Rekeninghouer se verwantskap moet 1, 2 of 3 wees")) +
               employeeSuffix(e));
    line.add(w.VN(1, code("3246"), relation, true));
}

double writeEmployeeFields(RecordLine &line, CodeFieldWriters &w, const CertificateEmployee &e,
                           const CertificateYear &year)
{
    writeCertificateType(line, w, e, year);
    writeIdentity(line, w, e);
    writeTaxReference(line, w, e);
    writeIndustry(line, w, e);
    writeContact(line, w, e);
    writeBusinessAddress(line, w, e);
    writeEmployeeNumber(line, w, e);
    writeEmploymentDates(line, w, e, year);
    const double periods = writePayPeriods(line, w, e, year);
    writeResidentialAddress(line, w, e);
    writePostalAddress(line, w, e);
    writeDirective(line, w, e, year);
    writeBankFields(line, w, e);
    return periods;
}

} // namespace returns
