/*
 * Sets up a company with pay period Maandeliks and five employees who differ in identity, postal
 * address, bank account and employment dates, so that a test starts from a varied payroll. SetUp
 * lets the base class go first, then sets the company, then adds the employees. Each employee is
 * placed on the pay sheet, takes a shared set of fields, takes personal fields over those, and
 * last gets one or two spells of employment. The employee number, 1 to 5, ties these calls
 * together, so a changed number has to change in each call for that person.
 */
#pragma once

// The five employees of the hand-written certificate records on the payroll of the certificate
// file's fixture: every one on the pay sheet in work group "A" and selected.

#include "CertificateFileFixture.h"

// The members are protected because TEST_F turns each test into a subclass, which has to reach
// them. Google Test builds a new object and runs SetUp for each test, so the employees are entered
// afresh every time.
class FiveCertificateEmployees : public CertificateFile
{
protected:
    void SetUp() override
    {
        // Google Test calls only the most derived SetUp, so without this line the base class would
        // never prepare the payroll that the calls below write to.
        CertificateFile::SetUp();
        setCompany({{QStringLiteral("BetaalPeriode"), QStringLiteral("Maandeliks")}});
        addFiveEmployees();
    }

    // The five employees of the hand-written file.
    void addFiveEmployees()
    {
        // Fields that all five start from. A value here stands for everyone who does not list the
        // same field: Betaalpergewerk stays 12.0 for employees 1, 2 and 4, while 3 sets 7.0 and 5
        // sets 10.0. Changing an entry can therefore change several employees at once.
        const Values common{{QStringLiteral("SIC"), QStringLiteral("01110")},
                            {QStringLiteral("BusStreet"), QStringLiteral("Hoofweg")},
                            {QStringLiteral("BusSuburb"), QStringLiteral("Paarl-Noord")},
                            {QStringLiteral("BusCity"), QStringLiteral("Paarl")},
                            {QStringLiteral("BusPostal"), QStringLiteral("7646")},
                            {QStringLiteral("CountryCode"), QStringLiteral("ZA")},
                            {QStringLiteral("ResCity"), QStringLiteral("Paarl")},
                            {QStringLiteral("CCodeRes"), QStringLiteral("ZA")},
                            {QStringLiteral("PostalisCO"), QStringLiteral("N")},
                            {QStringLiteral("Betaalpergewerk"), 12.0}};
        // Capturing by reference is sound because the lambda is called only inside this function,
        // while common is alive. Keep name to plain ASCII: fromLatin1 reads it byte by byte, so an
        // accented letter in a UTF-8 source would become two wrong characters. QStringLiteral in
        // the field lists has no such limit, as Anél shows.
        const auto person = [&](int number, const char *name, const Values &values) {
            placeOnSheet(number, QString::fromLatin1(name));
            setEmployee(number, common);
            // Has to follow the shared fields, so that a field in both lists ends with the
            // person's own value. For employee 2, CountryCode is first ZA and then za, and
            // PostalisCO first N and then Y; the other order would bring the shared values back.
            setEmployee(number, values);
        };
        // The identity number and birth date agree: 850305 is 5 March 1985, and the last digit
        // passes the Luhn check with a sum of 40, so change them together. Belasting nr has nine
        // digits here against ten for the other four. Postal3218 is 1 and no separate postal
        // address is given, while the bank details are filled in, with AccountType 1.
        person(1, "Botha AM",
               {{QStringLiteral("Certificate"), QStringLiteral("IRP5")},
                {QStringLiteral("AardPersoon"),
                 QStringLiteral("A = Individual with an identity or passport number")},
                {QStringLiteral("ETI"), QStringLiteral("N")},
                {QStringLiteral("Handelsnaam"), QStringLiteral("Botha")},
                {QStringLiteral("Volle voorname"), QStringLiteral("Anél Maria")},
                {QStringLiteral("Voorletters"), QStringLiteral("AM")},
                {QStringLiteral("ID nommer"), QStringLiteral("8503055009083")},
                {QStringLiteral("Geboortedatum"), QDate(1985, 3, 5)},
                {QStringLiteral("Belasting nr"), QStringLiteral("123456789")},
                {QStringLiteral("Epos"), QStringLiteral("anel@example.co.za")},
                {QStringLiteral("Werktel"), QStringLiteral("0215550110")},
                {QStringLiteral("Cell"), QStringLiteral("0825550111")},
                {QStringLiteral("BusStreetnr"), QStringLiteral("12")},
                {QStringLiteral("ResStreetnr"), QStringLiteral("5")},
                {QStringLiteral("ResStreet"), QStringLiteral("Kerkstraat")},
                {QStringLiteral("ResSuburb"), QStringLiteral("Dal Josafat")},
                {QStringLiteral("ResPostal"), QStringLiteral("7646")},
                {QStringLiteral("Postal3218"), QStringLiteral("1")},
                {QStringLiteral("AccountType"), 1},
                {QStringLiteral("Bankrekeningnr"), QStringLiteral("62012345678")},
                {QStringLiteral("Taknommer"), QStringLiteral("250655")},
                {QStringLiteral("Bank"), QStringLiteral("FNB")},
                {QStringLiteral("Branchname"), QStringLiteral("Paarl")},
                {QStringLiteral("AccountHolder"), QStringLiteral("A M Botha")},
                {QStringLiteral("HolderRelation"), 1}});
        // Only a start date is given, so this spell has no stated end.
        addSpell(1, QDate(2019, 4, 1));
        // Identified by passport and country instead of an identity number, and ETI is left unset.
        // The tax number starts with 0, which survives only as text. Postal3218 is 2, which goes
        // with the box fields: BoxOrBag, PostalBoxNo, POBranch and Poskode. AccountType is 0 and
        // no bank fields follow.
        person(2, "Moyo T",
               {{QStringLiteral("Certificate"), QStringLiteral("IRP5")},
                {QStringLiteral("AardPersoon"),
                 QStringLiteral("A = Individual with an identity or passport number")},
                {QStringLiteral("Handelsnaam"), QStringLiteral("Moyo")},
                {QStringLiteral("Volle voorname"), QStringLiteral("Tendai")},
                {QStringLiteral("Voorletters"), QStringLiteral("T")},
                {QStringLiteral("Paspoortno"), QStringLiteral("P1234567")},
                {QStringLiteral("PasspCountry"), QStringLiteral("ZWE")},
                {QStringLiteral("Geboortedatum"), QDate(1990, 7, 15)},
                {QStringLiteral("Belasting nr"), QStringLiteral("0234567890")},
                {QStringLiteral("Huistelefoon"), QStringLiteral("0215550120")},
                {QStringLiteral("Werktel"), QStringLiteral("0215550121")},
                {QStringLiteral("Fax"), QStringLiteral("0215550122")},
                {QStringLiteral("BusUnitnr"), QStringLiteral("3")},
                {QStringLiteral("BusComplex"), QStringLiteral("Werf")},
                {QStringLiteral("CountryCode"), QStringLiteral("za")},
                {QStringLiteral("ResStreet"), QStringLiteral("Plaaspad")},
                {QStringLiteral("ResPostal"), QStringLiteral("7646")},
                {QStringLiteral("PostalisCO"), QStringLiteral("Y")},
                {QStringLiteral("CareOfPerson"), QStringLiteral("J Botha")},
                {QStringLiteral("Postal3218"), QStringLiteral("2")},
                {QStringLiteral("BoxOrBag"), QStringLiteral("PO Box")},
                {QStringLiteral("PostalBoxNo"), QStringLiteral("123")},
                {QStringLiteral("POBranch"), QStringLiteral("Paarl")},
                {QStringLiteral("Poskode"), QStringLiteral("7620")},
                {QStringLiteral("CCodePostal"), QStringLiteral("ZA")},
                {QStringLiteral("AccountType"), 0}});
        addSpell(2, QDate(2024, 6, 1));
        // Has no identity, passport or other number, in line with type B, and is the one employee
        // with ETI set to Y. Postal3218 is 3, which goes with Posadreslyn2 to Posadreslyn4,
        // PoskodeRes and CCodeStreet. AccountType is 7, again without bank fields.
        person(3, "Dlamini S",
               {{QStringLiteral("Certificate"), QStringLiteral("IRP5")},
                {QStringLiteral("AardPersoon"),
                 QStringLiteral("B = Individual without an identity or passport number")},
                {QStringLiteral("ETI"), QStringLiteral("Y")},
                {QStringLiteral("Handelsnaam"), QStringLiteral("Dlamini")},
                {QStringLiteral("Volle voorname"), QStringLiteral("Sipho")},
                {QStringLiteral("Voorletters"), QStringLiteral("S")},
                {QStringLiteral("Geboortedatum"), QDate(2001, 11, 20)},
                {QStringLiteral("Belasting nr"), QStringLiteral("3456789012")},
                {QStringLiteral("Cell"), QStringLiteral("0825550130")},
                {QStringLiteral("ResStreetnr"), QStringLiteral("7")},
                {QStringLiteral("ResStreet"), QStringLiteral("Bergstraat")},
                {QStringLiteral("ResSuburb"), QStringLiteral("Mbekweni")},
                {QStringLiteral("ResPostal"), QStringLiteral("7626")},
                {QStringLiteral("Postal3218"), QStringLiteral("3")},
                {QStringLiteral("Posadreslyn2"), QStringLiteral("Bergstraat 7")},
                {QStringLiteral("Posadreslyn3"), QStringLiteral("Mbekweni")},
                {QStringLiteral("Posadreslyn4"), QStringLiteral("Paarl")},
                {QStringLiteral("PoskodeRes"), QStringLiteral("7626")},
                {QStringLiteral("CCodeStreet"), QStringLiteral("ZA")},
                {QStringLiteral("AccountType"), 7},
                {QStringLiteral("Betaalpergewerk"), 7.0}});
        // A closed spell: April to October 2025 is seven calendar months, which matches the 7.0 in
        // Betaalpergewerk above. Move the dates and that number together.
        addSpell(3, QDate(2025, 4, 1), QDate(2025, 10, 31));
        // Identified by AltID and AltIDNo, the only employee who uses them. Postal3218 is 4, which
        // goes with free address lines, Poskode and CCodePostal, and AccountType is not set at
        // all, unlike the 0 of employee 2.
        person(4, "Habimana J",
               {{QStringLiteral("Certificate"), QStringLiteral("IRP5")},
                {QStringLiteral("AardPersoon"), QStringLiteral("M = Asylum Seekers")},
                {QStringLiteral("Handelsnaam"), QStringLiteral("Habimana")},
                {QStringLiteral("Volle voorname"), QStringLiteral("Jean")},
                {QStringLiteral("Voorletters"), QStringLiteral("J")},
                {QStringLiteral("AltID"), QStringLiteral("1")},
                {QStringLiteral("AltIDNo"), QStringLiteral("A1234")},
                {QStringLiteral("Geboortedatum"), QDate(1995, 1, 9)},
                {QStringLiteral("Belasting nr"), QStringLiteral("4567890123")},
                {QStringLiteral("Werktel"), QStringLiteral("0215550140")},
                {QStringLiteral("ResStreet"), QStringLiteral("Stasieweg")},
                {QStringLiteral("ResPostal"), QStringLiteral("7646")},
                {QStringLiteral("Postal3218"), QStringLiteral("4")},
                {QStringLiteral("Posadreslyn1"), QStringLiteral("Posbus 55")},
                {QStringLiteral("Posadreslyn2"), QStringLiteral("Paarl")},
                {QStringLiteral("Poskode"), QStringLiteral("7620")},
                {QStringLiteral("CCodePostal"), QStringLiteral("ZA")}});
        // Twelve months from 1 March 2025 run to the end of February 2026, in line with the shared
        // 12.0.
        addSpell(4, QDate(2025, 3, 1));
        // The one IT3(a) certificate and the one with an Aanwysingsnommer. BusSuburb and
        // CountryCode are listed with null strings so that the shared Paarl-Noord and ZA do not
        // stand. The identity number again begins with the birth date, 550101 for 1 January 1955.
        // Postal3218 is 2 as for employee 2, but with a Private Bag.
        person(5, "Van Wyk P",
               {{QStringLiteral("Certificate"), QStringLiteral("IT3(a)")},
                {QStringLiteral("AardPersoon"), QStringLiteral("N = Pensioner")},
                {QStringLiteral("Handelsnaam"), QStringLiteral("Van Wyk")},
                {QStringLiteral("Volle voorname"), QStringLiteral("Pieter")},
                {QStringLiteral("Voorletters"), QStringLiteral("P")},
                {QStringLiteral("ID nommer"), QStringLiteral("5501015800081")},
                {QStringLiteral("Geboortedatum"), QDate(1955, 1, 1)},
                {QStringLiteral("Belasting nr"), QStringLiteral("5678901234")},
                {QStringLiteral("Werktel"), QStringLiteral("0215550150")},
                {QStringLiteral("BusSuburb"), QString()},
                {QStringLiteral("CountryCode"), QString()},
                {QStringLiteral("ResStreetnr"), QStringLiteral("9")},
                {QStringLiteral("ResStreet"), QStringLiteral("Lusthof")},
                {QStringLiteral("ResPostal"), QStringLiteral("7646")},
                {QStringLiteral("Postal3218"), QStringLiteral("2")},
                {QStringLiteral("BoxOrBag"), QStringLiteral("Private Bag")},
                {QStringLiteral("PostalBoxNo"), QStringLiteral("X1")},
                {QStringLiteral("POBranch"), QStringLiteral("Paarl")},
                {QStringLiteral("Poskode"), QStringLiteral("7620")},
                {QStringLiteral("CCodePostal"), QStringLiteral("ZA")},
                {QStringLiteral("Aanwysingsnommer"), QStringLiteral("DIR12345")},
                {QStringLiteral("AccountType"), 2},
                {QStringLiteral("Bankrekeningnr"), QStringLiteral("1234567890")},
                {QStringLiteral("Taknommer"), QStringLiteral("632005")},
                {QStringLiteral("Bank"), QStringLiteral("ABSA")},
                {QStringLiteral("Branchname"), QStringLiteral("Paarl")},
                {QStringLiteral("AccountHolder"), QStringLiteral("P van Wyk")},
                {QStringLiteral("HolderRelation"), 3},
                {QStringLiteral("Betaalpergewerk"), 10.0}});
        // The only employee with two spells, almost ten years apart, so code that takes the first
        // spell and code that takes the latest give different start dates.
        addSpell(5, QDate(2010, 1, 1), QDate(2015, 6, 30));
        // Ten months from May 2025 run to the end of February 2026, which fits the 10.0 above and
        // leaves the earlier spell out of the count.
        addSpell(5, QDate(2025, 5, 1));
    }
};
