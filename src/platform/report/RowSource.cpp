/*
 * Looks up a record's fields by name without regard to case, and keeps in-memory rows behind a
 * forward cursor.
 */
#include "platform/report/RowSource.h"

namespace platform::report {

int RowSource::fieldIndex(const QString &name) const
{
    const QStringList names = fieldNames();
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant RowSource::value(const QString &name) const
{
    const int i = fieldIndex(name);
    return i < 0 ? QVariant() : value(i);
}

MemoryRowSource::MemoryRowSource(QStringList fields) : m_fields(std::move(fields)) {}

void MemoryRowSource::append(QVariantList row)
{
    // Every stored row gets one entry per field, so value() checks the index against m_fields
    // alone; added entries are invalid QVariants.
    row.resize(m_fields.size());
    m_rows.append(std::move(row));
}

void MemoryRowSource::clear()
{
    m_rows.clear();
    m_pos = 0;
}

void MemoryRowSource::next()
{
    // Stops one past the last row, where eof() holds.
    if (m_pos < m_rows.size())
        ++m_pos;
}

QVariant MemoryRowSource::value(int index) const
{
    if (m_pos >= m_rows.size() || index < 0 || index >= m_fields.size())
        return {};
    return m_rows.at(m_pos).at(index);
}

} // namespace platform::report
