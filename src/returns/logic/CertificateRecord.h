#pragma once

// The employee part of a certificate record of the income-tax certificate file: certificate
// type and nature, identity and contact fields, the business, residential and postal addresses,
// the employment period, the pay periods, the directive and the bank fields, in the order
// written after field 3010. Each block is a function over the plain fields of one employee, so
// a table of cases drives it without tables:
//
//   returns::CodeFieldWriters w;
//   w.setEmployee(employee.name, employee.number);
//   returns::RecordLine line{u"3010,\"...\","_s, codeTotal};
//   const double periods = returns::writeEmployeeFields(line, w, employee, year);
//   file.add(line.end());                            // "9999" closes the record
//
// Every written field adds its code to the run's code total; the checks' lines go to the
// writers' list, in their place among the writers' own lines.

#include "returns/logic/CodeFieldWriters.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <array>
#include <unordered_map>
#include <vector>

namespace platform::db {
class Dataset;
}

namespace returns {

// A record being built: each fragment followed by ",", each written code counted.
struct RecordLine
{
    QString text;
    qint64 &codeTotal;

    void add(const QString &fragment)
    {
        text += fragment + QLatin1Char(',');
        codeTotal += fragment.left(4).toLongLong();
    }
    QString end()
    {
        codeTotal += 9999;
        return text + QStringLiteral("9999");
    }
};

// One ONTSLAG record; an unset date is an invalid QDate.
struct EmploymentSpell
{
    QDate started; // Indiensdatum
    QDate left;    // Ontslagdatum, unset while employed
};

// A lump sum of the certificate that was paid under the employee's directive: its income code,
// the whole rands written, and the directive's issue date as typed in the certificate line's
// clearance column (IndKlaring), CCYYMMDD.
struct DirectiveIncome
{
    int code = 0;
    qint64 rands = 0;
    QString issued;
};

// The fields of one employee that the record writes, as the tables hold them.
struct CertificateEmployee
{
    QString name; // BSTAAT.Naam, for the lines
    int number = 0;

    QString certificate;                            // Certificate: "IRP5", "IT3(a)" ...
    QString nature;                                 // AardPersoon, the whole text
    QString eti;                                    // ETI
    QString tradingName;                            // Handelsnaam
    QString firstNames;                             // Volle voorname
    QString initials;                               // Voorletters
    QString idNumber;                               // ID nommer
    QString passport;                               // Paspoortno
    QString passportCountry;                        // PasspCountry
    QString altId;                                  // AltID
    QString altIdNumber;                            // AltIDNo
    QDate birthDate;                                // Geboortedatum, invalid when unset
    QString taxNumber;                              // Belasting nr, a whole number
    QString sic, sez;                               // SIC, SEZ
    QString email, homePhone, workPhone, fax, cell; // Epos, Huistelefoon, Werktel, Fax, Cell

    QString busUnit, busComplex, busStreetNumber, busStreet, busSuburb, busCity, busPostal;
    QString countryCode; // CountryCode, of the business address
    QString resUnit, resComplex, resStreetNumber, resStreet, resSuburb, resCity, resPostal;
    QString countryCodeRes; // CCodeRes

    QString postalIsCareOf;                              // PostalisCO
    QString careOfPerson;                                // CareOfPerson
    QString postalStructure;                             // Postal3218, "1" to "4"
    QString boxOrBag, postalBoxNumber, postOfficeBranch; // BoxOrBag, PostalBoxNo, POBranch
    QString postalCode;                                  // Poskode
    QString countryCodePostal;                           // CCodePostal
    QString postalUnit;                                  // PostalUnitNo
    std::array<QString, 4> postalLine;                   // Posadreslyn1 to Posadreslyn4
    QString postalCodeStreet;                            // PoskodeRes
    QString countryCodeStreet;                           // CCodeStreet

    QString directive;  // Aanwysingsnommer
    QString reasonCode; // RedeKode, the whole text ("05 - Exempt foreign income")

    QString accountType; // AccountType as text, empty when unset
    QString accountNumber, branchCode, bank, branchName, accountHolder; // Bankrekeningnr, Taknommer ...
    QString holderRelation; // HolderRelation as text, empty when unset

    double periodsWorked = 0;                     // Betaalpergewerk
    std::vector<EmploymentSpell> employment;      // in the order added, oldest first
    std::vector<DirectiveIncome> directiveIncome; // the run's, from the certificate lines
};

// What the record takes from the company and creator records and the run.
struct CertificateYear
{
    QString taxYear;              // FIRMA.Belastingjaar as a whole number
    QString payFrequency;         // FIRMA.BetaalPeriode
    QString reconciliationPeriod; // "YYYYMM"
    QDate first, last;            // SKEPPER.FindatumEerste and FindatumLaaste
};

// The employee's fields from the employee master's current record and the pay-sheet row's name
// and number; the employment spells are the caller's.
CertificateEmployee certificateEmployee(platform::db::Dataset &master, const QString &name, int number);

// The ONTSLAG records of every employee, each employee's in table order.
std::unordered_map<int, std::vector<EmploymentSpell>> employmentSpells(platform::db::Dataset &spells);

// A float or text field as a whole number without blanks, decimals or exponent; empty when unset.
QString wholeNumberText(const QVariant &value);

// Field 3080's value: the century ("20" for a year from 2000 or below 35, else "19"), then
// yymmdd; empty for an unset date. birthDateDigits is the yymmdd part.
QString birthDateDigits(const QDate &date);
QString birthDateField(const QDate &date);

// 3170: the start of the oldest spell that overlaps the year (begun on or before `last`, not
// ended before `first`), else the start of the newest spell begun on or before `first`, else
// the oldest spell's start; the later of that and `first`.
QDate dateEmployedFrom(const std::vector<EmploymentSpell> &spells, const QDate &first, const QDate &last);
// 3180: the newest spell's end or `last`, the earlier of the two.
QDate dateEmployedTo(const std::vector<EmploymentSpell> &spells, const QDate &last);
// 3190: the oldest spell's start; invalid without spells.
QDate firstEmploymentDate(const std::vector<EmploymentSpell> &spells);

// 3200: the pay periods a year of the pay frequency, halved for an August ("08") period; 0 for a
// frequency the table does not know.
double payPeriodsPerYear(const QString &payFrequency, const QString &reconciliationPeriod);
// 3200 and 3210's value: exactly four decimals, half up on the decimal value (1.00135 gives
// 1.0014, though its double lies just below).
QString fourDecimals(double value);

// The blocks, in the order written.
void writeCertificateType(RecordLine &line, CodeFieldWriters &w, const CertificateEmployee &e,
                          const CertificateYear &year);                                         // 3015-3026
void writeIdentity(RecordLine &line, CodeFieldWriters &w, const CertificateEmployee &e);        // 3030-3080
void writeTaxReference(RecordLine &line, CodeFieldWriters &w, const CertificateEmployee &e);    // 3100
void writeIndustry(RecordLine &line, CodeFieldWriters &w, const CertificateEmployee &e);        // 3263, 3264
void writeContact(RecordLine &line, CodeFieldWriters &w, const CertificateEmployee &e);         // 3125-3138
void writeBusinessAddress(RecordLine &line, CodeFieldWriters &w, const CertificateEmployee &e); // 3144-3151
void writeEmployeeNumber(RecordLine &line, CodeFieldWriters &w, const CertificateEmployee &e);  // 3160
void writeEmploymentDates(RecordLine &line, CodeFieldWriters &w, const CertificateEmployee &e,
                          const CertificateYear &year); // 3170-3195
// 3200, 3210 and 3220; returns the pay periods a year written as 3200.
double writePayPeriods(RecordLine &line, CodeFieldWriters &w, const CertificateEmployee &e,
                       const CertificateYear &year);
void writeResidentialAddress(RecordLine &line, CodeFieldWriters &w,
                             const CertificateEmployee &e);                                   // 3211-3285
void writePostalAddress(RecordLine &line, CodeFieldWriters &w, const CertificateEmployee &e); // 3279-3294
// 3230; from transaction year 2022 a group 3230-3233 for each lump sum paid under the directive.
void writeDirective(RecordLine &line, CodeFieldWriters &w, const CertificateEmployee &e,
                    const CertificateYear &year);
void writeBankFields(RecordLine &line, CodeFieldWriters &w, const CertificateEmployee &e); // 3240-3246

// Every block in order; returns the pay periods a year, for AANSTEL.Betaalper.
double writeEmployeeFields(RecordLine &line, CodeFieldWriters &w, const CertificateEmployee &e,
                           const CertificateYear &year);

} // namespace returns
