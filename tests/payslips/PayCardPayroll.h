/*
 * Builds a payroll with five pay-card payees on top of the base payroll: four to be paid and one
 * marked not to be. SetUp puts its own date format in force, writes the pay-sheet and master rows,
 * and opens the tables last, so that tests start with everything in place. One helper writes the
 * two matching rows of a payee, and another stops payment of all four through the open tables. The
 * regional settings are shared beyond the fixture, so they are kept before the change and put back
 * in TearDown.
 */
#pragma once

// The Standard Bank payroll with pay-card payees, their holder details in the employee master:
//   8 ADAMS J, eWallet, 1234.50, branch 250655, card 5000111122: male, Coloured, identity
//     number, cell 0821234567, box 123 at Parow
//   9 BOTHA M, eWallet, 250.00, no branch, card 5000333344: female, Non designated, a passport
//     without its country, 5 Main Road, a comma in the suburb
//  10 CELE T, ProCard, 1234.50, card 4000111122: identity number, a comma in the address
//  11 DUBE N, ProCard, 99.99, card 4000333344: a passport without its country, no birth date
//  12 ESAU P, eWallet, "Betaal nie"
// Short dates are "dd/MM/yyyy".

#include "StandardBankPayroll.h"

#include "platform/core/RegionalSettings.h"

#include <QDate>

namespace bankfixture {

class PayCardPayroll : public StandardBankPayroll
{
protected:
    void SetUp() override
    {
        // The base goes first because the rows below are added to the payroll it prepares.
        StandardBankPayroll::SetUp();
        // The copy has to be taken before setCurrent; afterwards it would hold the test's own
        // format, and TearDown would restore that.
        savedSettings = platform::core::RegionalSettings::current();
        // Starts from default settings and not from the saved ones, so whatever was in force
        // before has no influence on these tests.
        platform::core::RegionalSettings settings;
        settings.shortDateFormat = QStringLiteral("dd/MM/yyyy");
        platform::core::RegionalSettings::setCurrent(settings);

        // These are values as stored in the tables, so they stay Afrikaans whatever language the
        // program shows.
        const QString eWallet = QStringLiteral("eWallet"), proCard = QStringLiteral("ProCard"),
                      paid = QStringLiteral("Betaal"), office = QStringLiteral("Kantoor");
        // The only payee here with a branch. It also carries a postal box and a street address
        // together, so code that prefers one to the other has both to choose from.
        holder({8,
                QStringLiteral("ADAMS J"),
                eWallet,
                paid,
                1234.50,
                QStringLiteral("250655"),
                QStringLiteral("5000111122"),
                {},
                office},
               {{QStringLiteral("Volle voorname"), QStringLiteral("Johan")},
                {QStringLiteral("Voorletters"), QStringLiteral("J")},
                {QStringLiteral("Handelsnaam"), QStringLiteral("Adams")},
                {QStringLiteral("Geslag"), QStringLiteral("Manlik")},
                {QStringLiteral("Designation"), QStringLiteral("Coloured")},
                {QStringLiteral("ID nommer"), QStringLiteral("8001015009087")},
                {QStringLiteral("Geboortedatum"), QDate(1980, 1, 1)},
                {QStringLiteral("Werktel"), QStringLiteral("0215551234")},
                {QStringLiteral("Cell"), QStringLiteral("0821234567")},
                {QStringLiteral("PostalBoxNo"), QStringLiteral("123")},
                {QStringLiteral("POBranch"), QStringLiteral("Parow")},
                {QStringLiteral("BusStreetnr"), QStringLiteral("9")},
                {QStringLiteral("BusStreet"), QStringLiteral("Voortrekker Road")},
                {QStringLiteral("BusSuburb"), QStringLiteral("Goodwood")},
                {QStringLiteral("Poskode"), QStringLiteral("7500")}});
        // The empty branch still reaches the master as an empty Taknommer. With employee 8 the
        // eWallet payments come to 1234.50 + 250.00 = 1484.50.
        holder({9,
                QStringLiteral("BOTHA M"),
                eWallet,
                paid,
                250.00,
                {},
                QStringLiteral("5000333344"),
                {},
                office},
               {{QStringLiteral("Volle voorname"), QStringLiteral("Maria")},
                {QStringLiteral("Voorletters"), QStringLiteral("M")},
                {QStringLiteral("Handelsnaam"), QStringLiteral("Botha")},
                {QStringLiteral("Geslag"), QStringLiteral("Vroulik")},
                {QStringLiteral("Designation"), QStringLiteral("Non designated")},
                {QStringLiteral("Paspoortno"), QStringLiteral("M1234567")},
                {QStringLiteral("Geboortedatum"), QDate(1990, 5, 17)},
                {QStringLiteral("Cell"), QStringLiteral("0731112222")},
                {QStringLiteral("BusStreetnr"), QStringLiteral("5")},
                {QStringLiteral("BusStreet"), QStringLiteral("Main Road")},
                {QStringLiteral("BusSuburb"), QStringLiteral("Sea Point, Cape Town")},
                {QStringLiteral("Poskode"), QStringLiteral("8005")}});
        // The address is in the Posadreslyn fields and ResCity, not in the BusStreet fields of
        // employees 8 and 9. The amount equals that of employee 8, so an amount alone does not
        // tell the two cards apart; the ProCard payments come to 1234.50 + 99.99 = 1334.49.
        holder({10,
                QStringLiteral("CELE T"),
                proCard,
                paid,
                1234.50,
                {},
                QStringLiteral("4000111122"),
                {},
                office},
               {{QStringLiteral("Volle voorname"), QStringLiteral("Thabo")},
                {QStringLiteral("Voorletters"), QStringLiteral("T")},
                {QStringLiteral("Handelsnaam"), QStringLiteral("Cele")},
                {QStringLiteral("Geslag"), QStringLiteral("Manlik")},
                {QStringLiteral("ID nommer"), QStringLiteral("7502025009081")},
                {QStringLiteral("Geboortedatum"), QDate(1975, 2, 2)},
                {QStringLiteral("Posadreslyn1"), QStringLiteral("12 Kerk Street, Parow")},
                {QStringLiteral("Posadreslyn2"), QStringLiteral("Bellville")},
                {QStringLiteral("ResCity"), QStringLiteral("Cape Town")},
                {QStringLiteral("Poskode"), QStringLiteral("7530")},
                {QStringLiteral("Epos"), QStringLiteral("thabo@example.co.za")},
                {QStringLiteral("Werktel"), QStringLiteral("0215550000")},
                {QStringLiteral("Cell"), QStringLiteral("0829998888")}});
        // The barest record: names, sex and passport number, with no address, telephone or
        // designation, so code that reads those fields meets them unset.
        holder({11,
                QStringLiteral("DUBE N"),
                proCard,
                paid,
                99.99,
                {},
                QStringLiteral("4000333344"),
                {},
                office},
               {{QStringLiteral("Volle voorname"), QStringLiteral("Nomsa")},
                {QStringLiteral("Voorletters"), QStringLiteral("N")},
                {QStringLiteral("Handelsnaam"), QStringLiteral("Dube")},
                {QStringLiteral("Geslag"), QStringLiteral("Vroulik")},
                {QStringLiteral("Paspoortno"), QStringLiteral("A9876543")}});
        // The 300.00 must stay out of both card totals. This payee has no extra details, so it
        // does not go through holder.
        addEmployee({12,
                     QStringLiteral("ESAU P"),
                     eWallet,
                     QStringLiteral("Betaal nie"),
                     300.00,
                     {},
                     QStringLiteral("5000555566"),
                     {},
                     office});
        // Comes after the last row, so the tables are opened on the complete payroll.
        openTables();
    }
    void TearDown() override
    {
        // Put back before the base takes its payroll down, so the next test does not inherit
        // dd/MM/yyyy.
        platform::core::RegionalSettings::setCurrent(savedSettings);
        StandardBankPayroll::TearDown();
    }

    // A pay-sheet record and its master record with the bank fields of addEmployee and `details`.
    void holder(const Employee &e, QList<std::pair<QString, QVariant>> details)
    {
        // With false, the master row is left to the addRow call below, which can then carry the
        // details too.
        addEmployee(e, false);
        // The list was passed by value, so appending leaves the caller's alone. Number, name,
        // method, branch and account are taken from the same Employee as the pay-sheet row, which
        // keeps the two records in agreement.
        details.append({{QStringLiteral("Nommer"), e.nommer},
                        {QStringLiteral("Van & voorletters"), e.name},
                        {QStringLiteral("Betaalmetode"), e.method},
                        {QStringLiteral("Taknommer"), e.branch},
                        {QStringLiteral("Bankrekeningnr"), e.account}});
        addRow(QStringLiteral("AANSTEL.DB"), details);
    }

    // No payee of either card left.
    void nobodyPaid()
    {
        // Employee 12 is not in the list because it already has "Betaal nie". The change goes
        // through the open Table16, so call this only after SetUp; other employees of the payroll
        // are not touched.
        for (int nommer : {8, 9, 10, 11})
            change(dm->Table16, nommer, QStringLiteral("Betaal"), QStringLiteral("Betaal nie"));
    }

    // Filled in SetUp and read in TearDown; a derived fixture that overrides either has to call
    // this class's version.
    platform::core::RegionalSettings savedSettings;
};

} // namespace bankfixture
