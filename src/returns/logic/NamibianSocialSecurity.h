#pragma once

// The Namibian social-security declaration file: the header SSCR, an SSCC line per registered
// employee in number order and the trailer SSCM, fields joined by "|", CR LF, Windows-1252. Its
// fields go through the UIF file's writers; the findings go to FOUTE.TXT, a finding of the
// rejecting kind marks a file the office will reject. SSExcelReport.csv holds the same bytes.
//
//   const returns::SsBuild built = returns::buildSocialSecurityFile(company, employees, u"202302"_s);
//   const auto result = returns::writeSocialSecurityDeclaration(*Formdata, u"202302"_s, u"001"_s);
//   if (result.outcome == returns::UifFileOutcome::Done && !result.rejected) ...

#include "returns/logic/ReturnsSettings.h"
#include "returns/logic/UifDeclarationFile.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TFormdata;

namespace returns {

inline const QChar kSsSeparator = QLatin1Char('|');
inline const QString kSsReportCopyName = QStringLiteral("SSExcelReport.csv");

// The file's name: the UIF file's rule, so with the same suffix either file replaces the other.
inline QString socialSecurityFileName(const QString &wvfNumber, const QString &suffix)
{
    return uifFileName(wvfNumber, suffix);
}

// What the header and trailer take from FIRMA and SKEPPER.
struct SsCompany
{
    QString wvfNumber;               // FIRMA WVFNommer
    QString indicator;               // SKEPPER Indikator, "LIVE" or "TEST"
    QString contact;                 // SKEPPER Kontakpersoon
    QString telephone;               // SKEPPER Telefoon
    QString mail;                    // FIRMA Epos
    std::optional<double> lbsNumber; // FIRMA LBSnommer
    double totalGross = 0;           // TBBB
    double totalUif = 0;             // TBUIF
    double totalContribution = 0;    // TUIF2
};

// What an SSCC line takes from an AANSTEL record.
struct SsEmployee
{
    int number = 0;               // Nommer
    QString name;                 // Van & voorletters, at the end of its findings
    QString socialSecurityNumber; // Magneetnr
    QString idNumber;             // ID nommer
    QString passport;             // Paspoortno
    QString surname;              // Handelsnaam
    QString firstNames;           // Volle voorname
    QDate birth, start, end;      // Geboortedatum, Datum indiens, Datum ontslag; null for none
    bool active = false;          // Aktief is "Aktief"
    QString status;               // Diensstatus
    QString reason;               // UIFRedekode
    double gross = 0;             // BBB
    double uifRemuneration = 0;   // BUIF
    double contribution = 0;      // UIF2
    QString branch;               // Taknommer
    QString account;              // Bankrekeningnr
    QString accountType;          // Tipe rekening
};

// The three records, each checked by `w` on the way (the company's lines name no employee).
QString ssHeaderLine(DeclarationFieldWriters &w, const SsCompany &company, const QString &month);
QString ssEmployeeLine(DeclarationFieldWriters &w, const SsCompany &company, const SsEmployee &employee);
QString ssTrailerLine(DeclarationFieldWriters &w, const SsCompany &company, int count);

struct SsBuild
{
    QStringList lines; // the file's lines without their ends
    QList<DeclarationLine> findings;
    bool rejected = false;
    int count = 0; // SSCC lines
};

// The whole file for the month (CCYYMM, the text of "Verslag maand") over the employees given,
// in that order.
SsBuild buildSocialSecurityFile(const SsCompany &company, const QList<SsEmployee> &employees,
                                const QString &month);

// The build over the data module's tables of the open payroll: every AANSTEL record whose WVF
// is exactly "Geregistreer", inactive ones too, in number order; AANSTEL (Table12) ends on its
// first record. A suffix of anything but letters and digits is refused before anything is
// written; the suffix is stored as VERWERK.INI AGTERVOEGSEL. The SS file, FOUTE.TXT and
// SSExcelReport.csv are each written whole and FIRMA Aantal is posted after them; a failure
// leaves all of them as they were.
UifFileResult writeSocialSecurityDeclaration(TFormdata &dm, const QString &month, const QString &suffix);

} // namespace returns
