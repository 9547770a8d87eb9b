/*
 * Builds the error text once, when a DbError is constructed, and keeps the parts beside it for
 * callers that need them singly. The silent abort goes another way: Abort is no DbError, so a
 * handler for DbError lets it through.
 */
#include "platform/db/Errors.h"

#include <QStringList>

namespace platform::db {

namespace {

std::string compose(const QString &message, const QString &table, const QString &field, qint64 record,
                    const QString &operation)
{
    QStringList where;
    if (!table.isEmpty())
        where << QStringLiteral("table %1").arg(table);
    if (!field.isEmpty())
        where << QStringLiteral("field %1").arg(field);
    // Record 0 adds nothing. For example, table T, field F, record 12 and operation post give
    // "(table T, field F, record 12, post)".
    if (record == DbError::kNewRecord)
        where << QStringLiteral("new record");
    else if (record > 0)
        where << QStringLiteral("record %1").arg(record);
    if (!operation.isEmpty())
        where << operation;
    QString text = message;
    if (!where.isEmpty())
        text += QStringLiteral(" (%1)").arg(where.join(QStringLiteral(", ")));
    // UTF-8, which text() relies on when it decodes what().
    return text.toStdString();
}

} // namespace

DbError::DbError(const QString &message, const QString &table, const QString &field, const QString &operation)
    : DbError(message, table, field, 0, operation)
{
}

DbError::DbError(const QString &message, const QString &table, const QString &field, qint64 record,
                 const QString &operation)
    : std::runtime_error(compose(message, table, field, record, operation)), message_(message), table_(table),
      field_(field), operation_(operation), record_(record)
{
}

void abortSilently()
{
    throw Abort();
}

} // namespace platform::db
