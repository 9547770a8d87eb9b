#include "returns/logic/UifDeclarationFile.h"

#include "returns/logic/DeclarationParts.h"
#include "returns/logic/NumberChecks.h"
#include "returns/logic/ReturnsSettings.h"
#include "returns/logic/WarningsList.h"

#include "data/logic/InstallationSettings.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Codec.h"
#include "platform/core/Language.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Paths.h"
#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"
#include "platform/peer/PeerFile.h"

#include <QDir>

#include <array>
#include <exception>
#include <utility>

namespace returns {

using platform::core::lang;
using platform::db::Field;

namespace {

const QString kSlash = QStringLiteral("/");
const QChar kComma = QLatin1Char(',');

QString requiredText()
{
    return lang(QStringLiteral(" - Required field is empty or starts with a space"),
                QStringLiteral(" - Verpligte veld is leeg of begin met 'n spasie"));
}

bool trimmedAway(QChar c)
{
    return c.unicode() <= 0x20 || c.isSpace() || c.category() == QChar::Other_Control;
}

// The value without leading and trailing blanks and control characters.
QString trimControls(const QString &value)
{
    qsizetype begin = 0, end = value.size();
    while (begin < end && trimmedAway(value.at(begin)))
        ++begin;
    while (end > begin && trimmedAway(value.at(end - 1)))
        --end;
    return value.mid(begin, end - begin);
}

bool digitsOnly(const QString &value)
{
    for (const QChar c : value)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

bool startsWithWord(const QString &text, const QString &word)
{
    return text.left(word.size()).toUpper() == word;
}

QString dateText(Field &field)
{
    return declarationDate(field);
}

QString amountText(Field &field)
{
    return declarationAmount(field.asFloat());
}

// A float field as its plain digits; empty when not set.
QString plainNumber(Field &field)
{
    if (field.isNull())
        return {};
    return platform::core::formatGeneral(field.asFloat(), QLatin1Char('.'));
}

struct EmployeeFields
{
    Field &registration, &number, &id, &passport, &surname, &firstNames, &birth, &start, &end, &active,
        &status, &reason, &bbb, &buif, &uif2, &branch, &account, &accountType, &name;

    static EmployeeFields of(platform::db::Table &t)
    {
        const auto f = [&t](const char *name) -> Field & { return t.fieldByName(QString::fromUtf8(name)); };
        return {f("WVF"),
                f("Nommer"),
                f("ID nommer"),
                f("Paspoortno"),
                f("Handelsnaam"),
                f("Volle voorname"),
                f("Geboortedatum"),
                f("Datum indiens"),
                f("Datum ontslag"),
                f("Aktief"),
                f("Diensstatus"),
                f("UIFRedekode"),
                f("BBB"),
                f("BUIF"),
                f("UIF2"),
                f("Taknommer"),
                f("Bankrekeningnr"),
                f("Tipe rekening"),
                f("Van & voorletters")};
    }
};

} // namespace

QString DeclarationFieldWriters::TEKSSTRING(int maximum, int number, const QString &message, QString value,
                                            bool mandatory)
{
    const QString end = nameEnd() + kSlash + QString::number(number);
    if (value.contains(QLatin1Char('"'))) {
        value.remove(QLatin1Char('"'));
        warn(message +
             lang(QStringLiteral(" - A double quote in the value was left out"),
                  QStringLiteral(" - 'n Dubbele aanhalingsteken in die waarde is uitgelaat")) +
             end);
    }
    if (!separator_.isNull() && value.contains(separator_)) {
        value.remove(separator_);
        warn(message +
             lang(QStringLiteral(" - A \"%1\" in the value was left out"),
                  QStringLiteral(" - 'n \"%1\" in die waarde is uitgelaat"))
                 .arg(separator_) +
             end);
    }
    if (mandatory) {
        value = trimControls(value);
        if (value.isEmpty())
            add(message + requiredText() + end, false);
    }
    if (value.isEmpty())
        return {};
    value.truncate(maximum);
    if (!platform::core::isWindows1252(value))
        warn(message +
             lang(QStringLiteral(" - A character the file cannot hold is written as \"?\""),
                  QStringLiteral(" - 'n Karakter wat die lêer nie kan hou nie, is as \"?\" geskryf")) +
             end);
    return QLatin1Char('"') + value + QLatin1Char('"');
}

QString DeclarationFieldWriters::TEKSGETAL(int maximum, const QString &message, QString value, bool mandatory)
{
    if (mandatory) {
        value = trimControls(value);
        if (value.isEmpty())
            add(message + requiredText() + nameEnd() + kSlash + QString::number(number_), true);
    }
    if (!digitsOnly(value)) {
        QString line = message + lang(QStringLiteral(" - Numeric field that has letters in it"),
                                      QStringLiteral(" - Numeriese veld maar bevat alfa karakters"));
        if (mandatory)
            line = lang(QStringLiteral("Aborted - "), QStringLiteral("Verwerp agv alfakarakters - ")) + line +
                   nameEnd();
        add(line, true);
        value.clear();
    }
    if (value.isEmpty())
        return {};
    if (value.size() > maximum) {
        add(message +
                lang(QStringLiteral(" - Value is too long.  Please correct"),
                     QStringLiteral(" - Getal is te lank. Stel reg")) +
                nameEnd(),
            true);
        value.truncate(maximum);
    }
    return value;
}

void DeclarationFieldWriters::add(const QString &text, bool abortRejects)
{
    const bool rejects = startsWithWord(text, QStringLiteral("VERWERP")) ||
                         (abortRejects && startsWithWord(text, QStringLiteral("ABORT")));
    lines_.append({text, rejects ? DeclarationSeverity::Reject : DeclarationSeverity::Warning});
}

QStringList DeclarationFieldWriters::texts() const
{
    QStringList texts;
    for (const DeclarationLine &line : lines_)
        texts.append(line.text);
    return texts;
}

bool DeclarationFieldWriters::rejected() const
{
    for (const DeclarationLine &line : lines_)
        if (line.severity == DeclarationSeverity::Reject)
            return true;
    return false;
}

QString uifAccountTypeCode(const QString &accountType)
{
    static const std::array<std::pair<const char *, const char *>, 9> keywords{{{"LOPEN", "01"},
                                                                                {"CURRE", "01"},
                                                                                {"SPAAR", "02"},
                                                                                {"SAVIN", "02"},
                                                                                {"TRANS", "03"},
                                                                                {"VERBA", "04"},
                                                                                {"BOND ", "04"},
                                                                                {"AANDE", "06"},
                                                                                {"SHARE", "06"}}};
    QString code;
    for (int start = 0; start < 5; ++start) {
        const QString five = accountType.mid(start, 5).toUpper();
        for (const auto &[keyword, value] : keywords)
            if (five == QLatin1String(keyword))
                code = QString::fromLatin1(value);
    }
    return code;
}

bool uifSuffixAllowed(const QString &suffix)
{
    if (suffix.isEmpty())
        return false;
    for (const QChar c : suffix)
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) &&
            !(c >= QLatin1Char('A') && c <= QLatin1Char('Z')) &&
            !(c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            return false;
    return true;
}

QString uifSuffixRefusedText(const QString &suffix)
{
    return lang(QStringLiteral("The suffix \"%1\" cannot name a UIF file: use letters and digits only."),
                QStringLiteral(
                    "Die agtervoegsel \"%1\" kan nie 'n WVF lêer benoem nie: gebruik net letters en "
                    "syfers."))
        .arg(suffix);
}

UifFileResult writeUifDeclaration(TFormdata &dm, const QString &month, const QString &suffix)
{
    const QString folder = dm.payrollFolder();
    if (!uifSuffixAllowed(suffix))
        return {UifFileOutcome::Refused, uifSuffixRefusedText(suffix), {}, false, 0, {}, {}};

    platform::db::Table &company = dm.Tablemagt;
    QString filePath;
    try {
        if (!company.active())
            company.open();
        company.first();
        const auto companyText = [&](const char *name) {
            return company.fieldByName(QString::fromLatin1(name)).asString();
        };
        const QString wvfNumber = companyText("WVFNommer");
        filePath = platform::core::entryPath(folder, uifFileName(wvfNumber, suffix));
        ReturnsSettings(folder).setUifSuffix(suffix);

        platform::db::Table creator(folder, dm.Table45.tableName());
        creator.open();
        creator.first();
        const auto creatorText = [&](const char *name) {
            return creator.fieldByName(QString::fromLatin1(name)).asString();
        };

        const QString reference = DigitsOnlyPadded(9, wvfNumber);
        const QString mail = companyText("Epos");
        DeclarationFieldWriters w;
        platform::peer::PeerFile file({.unmappable = platform::peer::Unmappable::Replace});

        // The creator record.
        w.setEmployee({}, 0);
        file.add(QStringList{
            w.TEKSSTRING(4, 0, QStringLiteral("Verwerp agv Rekord tipe"), QStringLiteral("UICR"), true),
            w.TEKSSTRING(2, 0, QStringLiteral("Verwerp agv Formaat tipe"), QStringLiteral("U2"), true),
            w.TEKSSTRING(3, 0, QStringLiteral("Verwerp agv Weergawe nr"), QStringLiteral("E03"), true),
            reference,
            w.TEKSSTRING(4, 0, QStringLiteral("Verwerp agv Indikator"), creatorText("Indikator"), true),
            w.TEKSSTRING(30, 0, QStringLiteral("Kontakpersoon"), creatorText("Kontakpersoon"), true),
            w.TEKSSTRING(16, 0, QStringLiteral("Telefoon nommer"), creatorText("Telefoon"), true),
            w.TEKSSTRING(50, 0, QStringLiteral("Epos adres"), mail, false),
            w.TEKSGETAL(6, QStringLiteral("Verwerp agv Betaalmaand"), month, true)}
                     .join(kComma));

        // An employee record per registered employee, in the table's order.
        platform::db::Table &employees = dm.Table12;
        int count = 0;
        {
            const TableWalk walk(employees);
            const EmployeeFields e = EmployeeFields::of(employees);
            for (employees.first(); !employees.eof(); employees.next()) {
                if (e.registration.asString() != QLatin1String("Geregistreer"))
                    continue;
                const int number = e.number.asInteger();
                w.setEmployee(e.name.asString(), number);
                const bool active = e.active.asString() == QLatin1String("Aktief");
                QString status = e.status.asString().left(2);
                if (status == QLatin1String("00"))
                    status.clear();
                const QString reason = e.reason.asString().left(2);
                const bool contributor = reason == QLatin1String("00");
                file.add(QStringList{
                    w.TEKSSTRING(4, number, QStringLiteral("Verwerp agv Rekord tipe"), QStringLiteral("UIWK"),
                                 true),
                    reference, DigitsOnlyPadded(13, e.id.asString()),
                    w.TEKSSTRING(16, number, QStringLiteral("Paspoortnr"), e.passport.asString(), false),
                    w.TEKSSTRING(25, number, QStringLiteral("Verwerp agv Rekenaar nommer"),
                                 QString::number(number), true),
                    w.TEKSSTRING(120, number, QStringLiteral("Van"), e.surname.asString(), true),
                    w.TEKSSTRING(90, number, QStringLiteral("Eerste twee name"), e.firstNames.asString(),
                                 true),
                    w.TEKSGETAL(8, QStringLiteral("Geboortedatum"), dateText(e.birth), true),
                    w.TEKSGETAL(8, QStringLiteral("Datum indiens"), dateText(e.start), true),
                    active
                        ? w.TEKSGETAL(8, QStringLiteral("Ontslagdatum"), {}, false)
                        : w.TEKSGETAL(8, QStringLiteral("Verwerp agv Ontslagdatum"), dateText(e.end), true),
                    w.TEKSGETAL(2, QStringLiteral("Diensstatus"), status, true),
                    w.TEKSGETAL(2, QStringLiteral("UIF Redekode"), contributor ? QString() : reason,
                                !contributor),
                    amountText(e.bbb), amountText(e.buif), amountText(e.uif2),
                    w.TEKSGETAL(8, QStringLiteral("Taknommer"), e.branch.asString(), false),
                    w.TEKSGETAL(16, QStringLiteral("Bank rekeningnommer"), e.account.asString(), false),
                    w.TEKSGETAL(2, QStringLiteral("Tipe rekening"),
                                uifAccountTypeCode(e.accountType.asString()), false)}
                             .join(kComma));
                ++count;
            }
        }

        // The employer record.
        w.setEmployee({}, 0);
        const auto companyAmount = [&](const char *name) {
            return amountText(company.fieldByName(QString::fromLatin1(name)));
        };
        file.add(QStringList{
            w.TEKSSTRING(4, 0, QStringLiteral("Verwerp agv Rekord tipe"), QStringLiteral("UIEM"), true),
            reference,
            w.TEKSGETAL(10, QStringLiteral("LBS nommer"),
                        plainNumber(company.fieldByName(QStringLiteral("LBSnommer"))), false),
            companyAmount("TBBB"), companyAmount("TBUIF"), companyAmount("TUIF2"),
            w.TEKSGETAL(15, QStringLiteral("Aantal werknemers"), QString::number(count), true),
            w.TEKSSTRING(50, 0, QStringLiteral("Epos adres"), mail, false)}
                     .join(kComma));

        writeDeclarationFiles(company, folder, filePath,
                              platform::core::entryPath(folder, kUifReportCopyName), file, w.texts(), count);
        return {UifFileOutcome::Done,
                {},
                QDir::toNativeSeparators(filePath),
                w.rejected(),
                count,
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

QString uifUploaderProgram(const QString &programFolder)
{
    return platform::ini::IniFile(platform::core::joinPath(programFolder, data::InstallationSettingsFile))
        .readString(QStringLiteral("SendData"), QStringLiteral("Program"))
        .trimmed();
}

} // namespace returns
