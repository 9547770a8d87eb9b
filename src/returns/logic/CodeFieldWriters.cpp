#include "returns/logic/CodeFieldWriters.h"

#include "returns/logic/NumberChecks.h"

#include "platform/core/Codec.h"
#include "platform/core/Language.h"

namespace returns {

using platform::core::lang;

namespace {

const QString kSlash = QStringLiteral("/");

QString field(const QString &code, const QString &value)
{
    return code + QLatin1Char(',') + value;
}

QString mandatoryVA(const QString &code)
{
    return code + lang(QStringLiteral(" - Mandatory field / "), QStringLiteral(" - Verpligte veld"));
}

QString mandatoryVN(const QString &code)
{
    return code + lang(QStringLiteral(" - Mandatory field / "), QStringLiteral(" - Verpligte veld / "));
}

QString letters(const QString &code)
{
    return code + lang(QStringLiteral(" - Numeric field that has letters in it"),
                       QStringLiteral(" - Numeriese veld maar bevat alfa karakters"));
}

} // namespace

QString CodeFieldWriters::suffix(const QString &code) const
{
    if (code >= QLatin1String("3000"))
        return kSlash + name_ + kSlash + QString::number(number_);
    return QStringLiteral("/Company or Employer Information");
}

bool CodeFieldWriters::digitsOnly(const QString &value) const
{
    for (const QChar c : value)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString CodeFieldWriters::VA(int maximum, const QString &code, QString value, bool mandatory)
{
    const QString description = SarsCodeDescription(code);
    if (mandatory &&
        (value.isEmpty() || value == QLatin1String(" ") || value.startsWith(QLatin1String("  ")))) {
        lines_.append(mandatoryVA(code) + description + suffix(code));
        value.clear();
    }
    if (value.contains(QLatin1Char('"'))) {
        value.remove(QLatin1Char('"'));
        lines_.append(code +
                      lang(QStringLiteral(" - A double quote in the value was left out"),
                           QStringLiteral(" - 'n Dubbele aanhalingsteken in die waarde is uitgelaat")) +
                      kSlash + description + suffix(code));
    }
    if (value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('|'))) {
        value.remove(QLatin1Char(','));
        value.remove(QLatin1Char('|'));
        lines_.append(code +
                      lang(QStringLiteral(" - A comma or pipe (|) in the value was left out"),
                           QStringLiteral(" - 'n Komma of pyp (|) in die waarde is uitgelaat")) +
                      kSlash + description + suffix(code));
    }
    if (value.isEmpty())
        return code + QLatin1Char(',');
    if (value.size() > maximum)
        value.truncate(maximum);
    if (!platform::core::isWindows1252(value))
        lines_.append(
            code +
            lang(QStringLiteral(" - A character the file cannot hold is written as \"?\""),
                 QStringLiteral(" - 'n Karakter wat die lêer nie kan hou nie, is as \"?\" geskryf")) +
            kSlash + description + suffix(code));
    return field(code, QLatin1Char('"') + value + QLatin1Char('"'));
}

QString CodeFieldWriters::phone(const QString &code, const QString &value)
{
    const QString typed = value.trimmed();
    QString digits;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const QChar c = typed[i];
        if (c.isDigit() && c.unicode() < 128)
            digits += c;
        else if (c == QLatin1Char('+') && digits.isEmpty())
            digits += QStringLiteral("00");
    }
    if (digits != typed)
        note(code, lang(QStringLiteral("The telephone number \"%1\" is written as \"%2\": digits only"),
                        QStringLiteral("Die telefoonnommer \"%1\" word as \"%2\" geskryf: net syfers"))
                       .arg(typed, digits));
    if (!digits.isEmpty() &&
        (digits.size() < 10 || digits.size() > 15 || !digits.startsWith(QLatin1Char('0'))))
        note(code, lang(QStringLiteral("A telephone number must be 10 to 15 digits beginning with 0"),
                        QStringLiteral("'n Telefoonnommer moet 10 tot 15 syfers wees wat met 0 begin")));
    return digits;
}

QString CodeFieldWriters::VN(int maximum, const QString &code, QString value, bool mandatory)
{
    const QString description = SarsCodeDescription(code);
    if (mandatory) {
        value = value.trimmed();
        if (value.isEmpty())
            lines_.append(mandatoryVN(code) + description + suffix(code));
    }
    if (!digitsOnly(value)) {
        lines_.append(letters(code) + kSlash + description + suffix(code));
        value.clear();
    }
    if (value.size() > maximum) {
        lines_.append(code +
                      lang(QStringLiteral(" - Value is too long.  Please correct"),
                           QStringLiteral(" - Getal is te lank. Stel reg")) +
                      kSlash + description + suffix(code));
        value.truncate(maximum);
    }
    return field(code, value);
}

QString CodeFieldWriters::VNPresies(int length, const QString &code, QString value, bool mandatory)
{
    const QString description = SarsCodeDescription(code);
    if (mandatory) {
        value = value.trimmed();
        if (value.isEmpty())
            lines_.append(mandatoryVA(code) + description + suffix(code));
    }
    if (!digitsOnly(value)) {
        lines_.append(letters(code) + nameSuffix());
        value.clear();
    }
    if (value.size() > length) {
        lines_.append(code +
                      lang(QStringLiteral(" - Value is too long."), QStringLiteral(" - Getal is te lank.")) +
                      kSlash + description + nameSuffix());
        value.truncate(length);
    } else if (value.size() < length) {
        lines_.append(code +
                      lang(QStringLiteral(" - Value is too short.  Please correct"),
                           QStringLiteral(" - Getal is te kort. Stel reg")) +
                      kSlash + description + suffix(code));
    }
    return field(code, value);
}

} // namespace returns
