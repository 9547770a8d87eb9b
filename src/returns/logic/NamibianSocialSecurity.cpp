#include "returns/logic/NamibianSocialSecurity.h"

#include "returns/logic/DeclarationParts.h"
#include "returns/logic/NumberChecks.h"
#include "returns/logic/WarningsList.h"

#include "data/logic/Unitdata.h"

#include "platform/core/Codec.h"
#include "platform/core/Paths.h"
#include "platform/db/Table.h"
#include "platform/peer/PeerFile.h"

#include <QDir>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <exception>

namespace returns {

using platform::db::Field;

namespace {

QString joined(const QStringList &fields)
{
    return fields.join(kSsSeparator);
}

// A whole number as its digits, never with an exponent; a fraction keeps its point, which the
// number writer reports.
QString plainNumber(const std::optional<double> &value)
{
    if (!value || !std::isfinite(*value))
        return {};
    return QString::number(*value, 'f', QLocale::FloatingPointShortest);
}

} // namespace

QString ssHeaderLine(DeclarationFieldWriters &w, const SsCompany &company, const QString &month)
{
    w.setEmployee({}, 0);
    return joined(
        {w.TEKSSTRING(4, 0, QStringLiteral("Verwerp agv Rekord tipe"), QStringLiteral("SSCR"), true),
         w.TEKSSTRING(2, 0, QStringLiteral("Verwerp agv Formaat tipe"), QStringLiteral("S1"), true),
         w.TEKSSTRING(3, 0, QStringLiteral("Verwerp agv Weergawe nr"), QStringLiteral("V01"), true),
         DigitsOnlyPadded(9, company.wvfNumber),
         w.TEKSSTRING(4, 0, QStringLiteral("Verwerp agv Indikator"), company.indicator, true),
         w.TEKSSTRING(30, 0, QStringLiteral("Kontakpersoon"), company.contact, true),
         w.TEKSSTRING(16, 0, QStringLiteral("Telefoon nommer"), company.telephone, true),
         w.TEKSSTRING(50, 0, QStringLiteral("Epos adres"), company.mail, false),
         w.TEKSGETAL(6, QStringLiteral("Verwerp agv Betaalmaand"), month, true)});
}

QString ssEmployeeLine(DeclarationFieldWriters &w, const SsCompany &company, const SsEmployee &e)
{
    const int number = e.number;
    w.setEmployee(e.name, number);
    QString status = e.status.left(2);
    if (status == QLatin1String("00"))
        status.clear();
    const QString reason = e.reason.left(2);
    const bool contributor = reason == QLatin1String("00");
    return joined(
        {w.TEKSSTRING(4, number, QStringLiteral("SSCC"), QStringLiteral("SSCC"), true),
         w.TEKSSTRING(8, number, QStringLiteral("SS Nommer Employer"), company.wvfNumber, true),
         w.TEKSSTRING(8, number, QStringLiteral("SS Nommer Employee"), e.socialSecurityNumber, true),
         DigitsOnlyPadded(16, e.idNumber),
         w.TEKSSTRING(25, number, QStringLiteral("Paspoortnr"), e.passport, false),
         w.TEKSSTRING(30, number, QStringLiteral("Van"), e.surname, true),
         w.TEKSSTRING(90, number, QStringLiteral("Eerste twee name"), e.firstNames, true),
         w.TEKSGETAL(8, QStringLiteral("Geboortedatum"), declarationDate(e.birth), true),
         w.TEKSGETAL(8, QStringLiteral("Datum indiens"), declarationDate(e.start), true),
         e.active ? w.TEKSGETAL(8, QStringLiteral("Ontslagdatum"), {}, false)
                  : w.TEKSGETAL(8, QStringLiteral("Verwerp agv Ontslagdatum"), declarationDate(e.end), true),
         w.TEKSGETAL(2, QStringLiteral("Diensstatus"), status, true),
         w.TEKSGETAL(2, QStringLiteral("UIF Redekode"), contributor ? QString() : reason, !contributor),
         declarationAmount(e.gross), declarationAmount(e.uifRemuneration), declarationAmount(e.contribution),
         w.TEKSGETAL(8, QStringLiteral("Taknommer"), e.branch, false),
         w.TEKSGETAL(16, QStringLiteral("Bank rekeningnommer"), e.account, false),
         w.TEKSGETAL(2, QStringLiteral("Tipe rekening"), uifAccountTypeCode(e.accountType), false)});
}

QString ssTrailerLine(DeclarationFieldWriters &w, const SsCompany &company, int count)
{
    w.setEmployee({}, 0);
    return joined(
        {w.TEKSSTRING(4, 0, QStringLiteral("Verwerp agv Rekord tipe"), QStringLiteral("SSCM"), true),
         w.TEKSSTRING(8, 0, QStringLiteral("SS Nommer Employer"), company.wvfNumber, true),
         w.TEKSGETAL(10, QStringLiteral("LBS nommer"), plainNumber(company.lbsNumber), false),
         declarationAmount(company.totalGross), declarationAmount(company.totalUif),
         declarationAmount(company.totalContribution),
         w.TEKSGETAL(15, QStringLiteral("Aantal werknemers"), QString::number(count), true),
         w.TEKSSTRING(50, 0, QStringLiteral("Epos adres"), company.mail, false)});
}

SsBuild buildSocialSecurityFile(const SsCompany &company, const QList<SsEmployee> &employees,
                                const QString &month)
{
    DeclarationFieldWriters w;
    w.setSeparator(kSsSeparator);
    SsBuild built;
    built.lines.reserve(employees.size() + 2);
    built.lines.append(ssHeaderLine(w, company, month));
    for (const SsEmployee &employee : employees)
        built.lines.append(ssEmployeeLine(w, company, employee));
    built.count = int(employees.size());
    built.lines.append(ssTrailerLine(w, company, built.count));
    built.findings = w.lines();
    built.rejected = w.rejected();
    return built;
}

namespace {

QDate dateOf(Field &field)
{
    return field.isNull() ? QDate() : field.asDate();
}

// The registered employees of AANSTEL in number order; the table ends on its first record.
QList<SsEmployee> registeredEmployees(platform::db::Table &employees)
{
    QList<SsEmployee> list;
    const TableWalk walk(employees);
    const auto f = [&employees](const char *name) -> Field & {
        return employees.fieldByName(QString::fromUtf8(name));
    };
    Field &registration = f("WVF"), &number = f("Nommer"), &name = f("Van & voorletters"),
          &magnet = f("Magneetnr"), &id = f("ID nommer"), &passport = f("Paspoortno"),
          &surname = f("Handelsnaam"), &firstNames = f("Volle voorname"), &birth = f("Geboortedatum"),
          &start = f("Datum indiens"), &end = f("Datum ontslag"), &active = f("Aktief"),
          &status = f("Diensstatus"), &reason = f("UIFRedekode"), &bbb = f("BBB"), &buif = f("BUIF"),
          &uif2 = f("UIF2"), &branch = f("Taknommer"), &account = f("Bankrekeningnr"),
          &accountType = f("Tipe rekening");
    for (employees.first(); !employees.eof(); employees.next()) {
        if (registration.asString() != QLatin1String("Geregistreer"))
            continue;
        list.append({.number = number.asInteger(),
                     .name = name.asString(),
                     .socialSecurityNumber = magnet.asString(),
                     .idNumber = id.asString(),
                     .passport = passport.asString(),
                     .surname = surname.asString(),
                     .firstNames = firstNames.asString(),
                     .birth = dateOf(birth),
                     .start = dateOf(start),
                     .end = dateOf(end),
                     .active = active.asString() == QLatin1String("Aktief"),
                     .status = status.asString(),
                     .reason = reason.asString(),
                     .gross = bbb.asFloat(),
                     .uifRemuneration = buif.asFloat(),
                     .contribution = uif2.asFloat(),
                     .branch = branch.asString(),
                     .account = account.asString(),
                     .accountType = accountType.asString()});
    }
    // Whatever the table's index, the file lists them by number.
    std::stable_sort(list.begin(), list.end(),
                     [](const SsEmployee &a, const SsEmployee &b) { return a.number < b.number; });
    return list;
}

} // namespace

UifFileResult writeSocialSecurityDeclaration(TFormdata &dm, const QString &month, const QString &suffix)
{
    const QString folder = dm.payrollFolder();
    if (!uifSuffixAllowed(suffix))
        return {UifFileOutcome::Refused, uifSuffixRefusedText(suffix), {}, false, 0, {}, {}};

    platform::db::Table &companyTable = dm.Tablemagt;
    QString filePath;
    try {
        if (!companyTable.active())
            companyTable.open();
        companyTable.first();
        const auto companyField = [&](const char *name) -> Field & {
            return companyTable.fieldByName(QString::fromLatin1(name));
        };
        SsCompany company;
        company.wvfNumber = companyField("WVFNommer").asString();
        filePath = platform::core::entryPath(folder, socialSecurityFileName(company.wvfNumber, suffix));
        ReturnsSettings(folder).setUifSuffix(suffix);

        platform::db::Table creator(folder, dm.Table45.tableName());
        creator.open();
        creator.first();
        company.indicator = creator.fieldByName(QStringLiteral("Indikator")).asString();
        company.contact = creator.fieldByName(QStringLiteral("Kontakpersoon")).asString();
        company.telephone = creator.fieldByName(QStringLiteral("Telefoon")).asString();
        company.mail = companyField("Epos").asString();
        if (Field &lbs = companyField("LBSnommer"); !lbs.isNull())
            company.lbsNumber = lbs.asFloat();
        company.totalGross = companyField("TBBB").asFloat();
        company.totalUif = companyField("TBUIF").asFloat();
        company.totalContribution = companyField("TUIF2").asFloat();

        const SsBuild built = buildSocialSecurityFile(company, registeredEmployees(dm.Table12), month);
        platform::peer::PeerFile file({.unmappable = platform::peer::Unmappable::Replace});
        for (const QString &line : built.lines)
            file.add(line);
        QStringList warnings;
        warnings.reserve(built.findings.size());
        for (const DeclarationLine &line : built.findings)
            warnings.append(line.text);
        writeDeclarationFiles(companyTable, folder, filePath,
                              platform::core::entryPath(folder, kSsReportCopyName), file, warnings,
                              built.count);
        return {UifFileOutcome::Done,
                {},
                QDir::toNativeSeparators(filePath),
                built.rejected,
                built.count,
                platform::core::decodeLines(file.toBytes()).join(QLatin1Char('\n')),
                WarningsList::load(folder)};
    } catch (const std::exception &e) {
        const QString named = filePath.isEmpty() ? folder : filePath;
        return {UifFileOutcome::Failed,
                declarationFailedText(named, QString::fromUtf8(e.what())),
                QDir::toNativeSeparators(filePath),
                false,
                0,
                {},
                {}};
    }
}

} // namespace returns
