/*
 * Passes a report's row and field requests on to a database dataset, whose cursor it moves
 * directly.
 */
#include "platform/report/DatasetSource.h"

#include "platform/db/Dataset.h"

namespace platform::report {

QStringList DatasetSource::fieldNames() const
{
    return m_dataset.fieldNames();
}

void DatasetSource::first()
{
    m_dataset.first();
}

void DatasetSource::next()
{
    m_dataset.next();
}

bool DatasetSource::eof() const
{
    // A closed dataset counts as finished, so a loop over it sees no rows.
    return !m_dataset.active() || m_dataset.eof();
}

QVariant DatasetSource::value(int index) const
{
    // An index out of range gives an invalid QVariant.
    if (index < 0 || index >= m_dataset.fieldCount())
        return {};
    return m_dataset.field(index).value();
}

} // namespace platform::report
