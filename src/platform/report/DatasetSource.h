#pragma once

#include "platform/report/RowSource.h"

namespace platform::db {
class Dataset;
}

namespace platform::report {

// A table, query or in-memory dataset of platform::db as a report source. The report moves
// the dataset's cursor (from its first record to its end for a data band) and sees its
// range, filter and master link as they are set; calculated fields are included.
class DatasetSource : public RowSource
{
public:
    explicit DatasetSource(db::Dataset &dataset) : m_dataset(dataset) {}

    QStringList fieldNames() const override;
    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(int index) const override;

private:
    db::Dataset &m_dataset;
};

} // namespace platform::report
