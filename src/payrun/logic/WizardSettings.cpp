/*
 * Carries the wizard's choices and the skills-levy lines between their structs and INI keys, and
 * works out employee numbers and tax years from text. Reading starts from a default-constructed
 * struct and passes its values as fallbacks, so a missing key generally keeps the default. List
 * positions are checked against the current list lengths when read, and a flag stored beside each
 * end position lets it follow a list that changes length. Reader and writer must use the same
 * sections and keys for a choice to survive the round trip.
 */
#include "payrun/logic/WizardSettings.h"

#include "payrun/logic/TaxTableExchange.h"

#include "platform/core/Paths.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace payrun {

namespace {

// These names are the stored format, so changing one makes existing files fall back to defaults.
// KEUSE and BONUS each serve both as a section and as a key inside the other.
const QString kOpsies = QStringLiteral("OPSIES");
const QString kKeuse = QStringLiteral("KEUSE");
const QString kRegister = QStringLiteral("REGISTER");
const QString kBonus = QStringLiteral("BONUS");
const QString kVerslae = QStringLiteral("VERSLAE");
const QString kRekeninge = QStringLiteral("REKENINGE");
const QString kAlgemeen = QStringLiteral("ALGEMEEN");

// With 5 items, position 4 is kept and 5 becomes -1; an empty list gives -1 for any position.
int inList(int position, int count)
{
    return position >= 0 && position < count ? position : -1;
}

// The LAASTE flag wins over the stored number. An end saved as 9 in a list of 10 becomes 11 once
// the list has 12 items, but stays 9 without the flag. An empty list gives -1 either way.
int endPosition(const platform::ini::IniFile &ini, const QString &key, int count)
{
    if (ini.readBool(kOpsies, key + QStringLiteral("LAASTE"), false))
        return count - 1;
    return inList(ini.readInteger(kOpsies, key, count - 1), count);
}

QString rekKey(int item)
{
    return QStringLiteral("REK") + QString::number(item);
}

} // namespace

WizardSettings readWizardSettings(const platform::ini::IniFile &ini, int employees, int groups)
{
    WizardSettings s;
    // The fallback 0 also passes through inList, so an empty list yields no choice rather than its
    // first item.
    s.beginEmployee = inList(ini.readInteger(kOpsies, QStringLiteral("BEGINKLOK"), 0), employees);
    s.endEmployee = endPosition(ini, QStringLiteral("EINDKLOK"), employees);
    s.beginGroup = inList(ini.readInteger(kOpsies, QStringLiteral("BEGINWERKSPAN"), 0), groups);
    s.endGroup = endPosition(ini, QStringLiteral("EINDWERKSPAN"), groups);

    s.bonus = ini.readBool(kKeuse, QStringLiteral("BONUS"), s.bonus);
    s.leaveByHours = ini.readBool(kKeuse, QStringLiteral("VERLOF17"), s.leaveByHours);
    s.leaveFromEmployee = ini.readBool(kKeuse, QStringLiteral("VERLOFADD"), s.leaveFromEmployee);

    s.convertToDays = ini.readBool(kRegister, QStringLiteral("OMSKAKEL"), s.convertToDays);
    // Quantities, amounts and percentages are kept as text and not checked here, so code that
    // calculates with them must handle text that is no number.
    s.hoursPerDay = ini.readString(kRegister, QStringLiteral("UREPERDAG"), s.hoursPerDay);
    s.hoursPerLeaveHour = ini.readString(kRegister, QStringLiteral("VERLOFFAKTOR"), s.hoursPerLeaveHour);

    s.bonusFormula = ini.readInteger(kBonus, QStringLiteral("KEUSE"), s.bonusFormula);
    s.payLater = ini.readBool(kBonus, QStringLiteral("LATER"), s.payLater);
    s.minimumQuantity = ini.readString(kBonus, QStringLiteral("HOEV"), s.minimumQuantity);
    s.fixedAmount = ini.readString(kBonus, QStringLiteral("BEDRAG"), s.fixedAmount);
    s.percentage = ini.readString(kBonus, QStringLiteral("PERSENTASIE"), s.percentage);

    // The report choices not read here come back as true whatever the file holds, and the next
    // write stores that unless the caller changes them.
    s.eWallet = ini.readBool(kVerslae, QStringLiteral("TJEKLYS"), s.eWallet);
    s.transferList = ini.readBool(kVerslae, QStringLiteral("OORPLASINGSLYS"), s.transferList);
    return s;
}

void writeWizardSettings(platform::ini::IniFile &ini, const WizardSettings &s, int employees, int groups)
{
    ini.writeInteger(kOpsies, QStringLiteral("BEGINKLOK"), s.beginEmployee);
    ini.writeInteger(kOpsies, QStringLiteral("EINDKLOK"), s.endEmployee);
    // The count test matters for an empty list: there -1 equals 0 - 1, and without it the flag
    // would be stored and select the last item once the list had entries.
    ini.writeBool(kOpsies, QStringLiteral("EINDKLOKLAASTE"), employees > 0 && s.endEmployee == employees - 1);
    ini.writeInteger(kOpsies, QStringLiteral("BEGINWERKSPAN"), s.beginGroup);
    ini.writeInteger(kOpsies, QStringLiteral("EINDWERKSPAN"), s.endGroup);
    ini.writeBool(kOpsies, QStringLiteral("EINDWERKSPANLAASTE"), groups > 0 && s.endGroup == groups - 1);

    ini.writeBool(kKeuse, QStringLiteral("BONUS"), s.bonus);
    ini.writeBool(kKeuse, QStringLiteral("VERLOF17"), s.leaveByHours);
    ini.writeBool(kKeuse, QStringLiteral("VERLOFADD"), s.leaveFromEmployee);

    ini.writeBool(kRegister, QStringLiteral("OMSKAKEL"), s.convertToDays);
    ini.writeString(kRegister, QStringLiteral("UREPERDAG"), s.hoursPerDay);
    ini.writeString(kRegister, QStringLiteral("VERLOFFAKTOR"), s.hoursPerLeaveHour);

    ini.writeInteger(kBonus, QStringLiteral("KEUSE"), s.bonusFormula);
    ini.writeBool(kBonus, QStringLiteral("LATER"), s.payLater);
    ini.writeString(kBonus, QStringLiteral("HOEV"), s.minimumQuantity);
    ini.writeString(kBonus, QStringLiteral("BEDRAG"), s.fixedAmount);
    ini.writeString(kBonus, QStringLiteral("PERSENTASIE"), s.percentage);

    ini.writeBool(kVerslae, QStringLiteral("KLEINGELD"), s.coinAnalysis);
    ini.writeBool(kVerslae, QStringLiteral("OPOMMING"), s.summary);
    ini.writeBool(kVerslae, QStringLiteral("TJEKLYS"), s.eWallet);
    ini.writeBool(kVerslae, QStringLiteral("KONTANTLYS"), s.cashList);
    ini.writeBool(kVerslae, QStringLiteral("OORPLASINGSLYS"), s.transferList);
}

SkillsDefaults wizardSkillsDefaults()
{
    SkillsDefaults d;
    // Item 10 meets neither test and keeps its empty optional, which readSkillsSettings takes as
    // an item to skip; items 0 to 9 become true and 11 to 19 false.
    for (size_t i = 0; i < d.size(); ++i) {
        if (i < 10)
            d[i] = true;
        else if (i > 10)
            d[i] = false;
    }
    return d;
}

QString skillsSettingsPath(const QString &payLineFolder)
{
    return platform::core::joinPath(payLineFolder, SkillsSettingsFileName);
}

SkillsSettings readSkillsSettings(const platform::ini::IniFile &ini, const SkillsDefaults &defaults)
{
    SkillsSettings s;
    for (size_t i = 0; i < defaults.size(); ++i) {
        // A skipped item keeps the false from the array's initialisation, even if the file has a
        // value for it.
        if (defaults[i])
            s.lines[i] = ini.readBool(kRekeninge, rekKey(int(i)), *defaults[i]);
    }
    s.percentage = ini.readString(kAlgemeen, QStringLiteral("PERSENTASIE"), s.percentage);
    return s;
}

void writeSkillsSettings(platform::ini::IniFile &ini, const SkillsSettings &s)
{
    // Items skipped on reading are written too, as false unless the caller has set them, and
    // replace what the file held.
    for (size_t i = 0; i < s.lines.size(); ++i)
        ini.writeBool(kRekeninge, rekKey(int(i)), s.lines[i]);
    ini.writeString(kAlgemeen, QStringLiteral("PERSENTASIE"), s.percentage);
}

int employeeNumberOfItem(const QString &item)
{
    // Cutting at the first dash keeps names with dashes harmless: "12 - Smith-Jones" gives 12.
    // Without a dash the whole text is converted, and text starting with a dash gives 0.
    const qsizetype dash = item.indexOf(QLatin1Char('-'));
    return (dash < 0 ? item : item.left(dash)).trimmed().toInt();
}

QStringList taxYearChoices(const QString &tablesFolder)
{
    // The lower limit for the last year: a missing or empty folder still gives the eight choices
    // 2016 to 2023.
    int last = 2023;
    // The second year is optional and the match must reach the end of the name.
    // "NAM-2014-2024.txt" captures both years and counts as 2024; "RSA-2027.txt" has no second
    // capture, so the first one counts.
    static const QRegularExpression years(QStringLiteral("-(\\d{4})(?:-(\\d{4}))?\\.txt$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QStringList files = QDir(tablesFolder).entryList(QDir::Files);
    for (const QString &file : files) {
        const QRegularExpressionMatch m = years.match(file);
        // Taking the maximum makes the order of the files irrelevant and keeps an older table from
        // lowering the limit.
        if (m.hasMatch())
            last = std::max(last, (m.capturedLength(2) > 0 ? m.captured(2) : m.captured(1)).toInt());
    }
    QStringList choices;
    for (int year = 2016; year <= last; ++year)
        choices << QString::number(year);
    return choices;
}

QString shippedTaxTablesFolder()
{
    // The exchange is built just for its resolved path; no session is opened, so no lock is taken.
    // Whether the folder exists is not checked, and taxYearChoices treats a missing one as empty.
    return QFileInfo(TaxTableExchange().libraryPath()).dir().filePath(QStringLiteral("taxtables"));
}

} // namespace payrun
