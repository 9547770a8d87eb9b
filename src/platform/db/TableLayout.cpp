#include "platform/db/TableLayout.h"

namespace platform::db {

int TableLayout::fieldIndex(const QString &name) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

std::optional<FieldDef> parseFieldType(const QString &name, const QString &typeLetters)
{
    const QString t = typeLetters.trimmed().toUpper();
    FieldDef def;
    def.name = name;
    auto withWidth = [&](FieldType type, int defaultWidth) -> std::optional<FieldDef> {
        def.type = type;
        const QString digits = t.mid(1);
        if (digits.isEmpty()) {
            def.size = defaultWidth;
            return def;
        }
        bool ok = false;
        const int width = digits.toInt(&ok);
        if (!ok || width <= 0)
            return std::nullopt;
        def.size = width;
        return def;
    };
    auto plain = [&](FieldType type) -> std::optional<FieldDef> {
        def.type = type;
        def.size = 0;
        return def;
    };
    if (t.startsWith(QLatin1Char('A')))
        return withWidth(FieldType::Alpha, 20);
    if (t.startsWith(QLatin1Char('M')))
        return withWidth(FieldType::Memo, 1);
    if (t == QLatin1String("S"))
        return plain(FieldType::Short);
    if (t == QLatin1String("I"))
        return plain(FieldType::Integer);
    if (t == QLatin1String("+"))
        return plain(FieldType::AutoInc);
    if (t == QLatin1String("N"))
        return plain(FieldType::Number);
    if (t == QLatin1String("$"))
        return plain(FieldType::Money);
    if (t == QLatin1String("L"))
        return plain(FieldType::Logical);
    if (t == QLatin1String("D"))
        return plain(FieldType::Date);
    if (t == QLatin1String("T"))
        return plain(FieldType::Time);
    if (t == QLatin1String("DT") || t == QLatin1String("@"))
        return plain(FieldType::DateTime);
    if (t == QLatin1String("G"))
        return plain(FieldType::Graphic);
    return std::nullopt;
}

QString typeLetters(const FieldDef &field)
{
    switch (field.type) {
    case FieldType::Alpha:
        return QStringLiteral("A%1").arg(field.size);
    case FieldType::Short:
        return QStringLiteral("S");
    case FieldType::Integer:
        return QStringLiteral("I");
    case FieldType::AutoInc:
        return QStringLiteral("+");
    case FieldType::Number:
        return QStringLiteral("N");
    case FieldType::Money:
        return QStringLiteral("$");
    case FieldType::Logical:
        return QStringLiteral("L");
    case FieldType::Date:
        return QStringLiteral("D");
    case FieldType::Time:
        return QStringLiteral("T");
    case FieldType::DateTime:
        return QStringLiteral("DT");
    case FieldType::Memo:
        return QStringLiteral("M%1").arg(field.size);
    case FieldType::Graphic:
        return QStringLiteral("G");
    }
    return {};
}

} // namespace platform::db
