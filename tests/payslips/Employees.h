#pragma once

// The two employees of the golden files, with their company, as plain records.

#include "payslips/logic/TextStatements.h"

namespace statements {

inline payslips::StatementValues company()
{
    payslips::StatementValues v;
    v.firmaNaam = QStringLiteral("Kleinplaas Boerdery (Edms) Bpk");
    v.bPerDatum = QDate(2023, 4, 1);
    v.ePerDatum = QDate(2023, 4, 30);
    v.wvfNommer = QStringLiteral("U123456789");
    v.vraesteller = QStringLiteral("M. van Wyk");
    v.telefoon = QStringLiteral("021 555 0123");
    v.adreslyn1 = QStringLiteral("Posbus 12");
    v.adreslyn2 = QStringLiteral("Wellington");
    v.poskode = QStringLiteral("7655");
    v.ryhoogte = 3;
    return v;
}

// Three earning lines, four deductions with a refund and a balance that rounds to -0.00, leave,
// hours and two weeks of day hours.
inline payslips::StatementValues mokoena()
{
    payslips::StatementValues v = company();
    v.nommer = 7;
    v.naam = QStringLiteral("Mokoena T");
    v.werkspan = QStringLiteral("Wingerd");
    v.posbenaming = QStringLiteral("Trekkerdrywer");
    v.idNommer = QStringLiteral("8001015009087");
    v.lines[0] = {QStringLiteral("Normal hours"), 25.5, 160, 4080, QStringLiteral("PAYE"), 245.5, 0};
    v.lines[1] = {QStringLiteral("Overtime 1.5x"), 38.25, 7.25, 277.31, QStringLiteral("UIF"), 43.57, 0};
    v.lines[2] = {QStringLiteral("Sunday time with extra"), 51,  8,   408,
                  QStringLiteral("Loan Repayment Monthly"), 150, 1350};
    v.lines[3] = {QString(), 0, 0, 0, QStringLiteral("Shop account"), -15.5, -0.001};
    v.totVerd = 4765.31;
    v.totAft = 423.57;
    v.kontver = 4765.31;
    v.netto = 4341.74;
    v.nKleing = 4342;
    v.verlofbal = 12.5;
    v.ureGewerk = 175.25;
    v.koevertBoodskap = QStringLiteral("Thank you for a good harvest!");
    v.dayHours[0] = {8, 8, 8, 8, 7.5, 0, 0};
    v.dayHours[1] = {9, 9, 9, 9, 8, 4.25, 0};
    return v;
}

// A four-digit number, a job title outside ASCII, no hours, no message, two lines.
inline payslips::StatementValues botha()
{
    payslips::StatementValues v = company();
    v.nommer = 1234;
    v.naam = QStringLiteral("Botha JP");
    v.werkspan = QStringLiteral("Kantoor");
    v.posbenaming = QStringLiteral("Kassi\u00e8re");
    v.idNommer = QStringLiteral("9203120045081");
    v.lines[0] = {QStringLiteral("Salaris"), 12000, 1, 12000, QStringLiteral("LBS"), 1850.25, 0};
    v.lines[1] = {QStringLiteral("Bonus"), 500, 1, 500, QStringLiteral("WVF"), 120, 0};
    v.totVerd = 12500;
    v.totAft = 1970.25;
    v.kontver = 12500;
    v.netto = 10529.75;
    v.nKleing = 10529.75;
    v.verlofbal = 3;
    return v;
}

} // namespace statements
