#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform::report {

// What a report reads its records from: fields by name, a forward cursor.
// Names are compared without regard to case.
class RowSource
{
public:
    virtual ~RowSource() = default;

    virtual QStringList fieldNames() const = 0;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // The current record's value of field `index` (an index into fieldNames()).
    virtual QVariant value(int index) const = 0;

    int fieldIndex(const QString &name) const; // -1 when absent
    QVariant value(const QString &name) const; // invalid QVariant when absent
};

// Rows held in memory, for report data filled in code and for tests.
class MemoryRowSource : public RowSource
{
public:
    explicit MemoryRowSource(QStringList fields = {});

    void append(QVariantList row); // padded or cut to the field count
    void clear();
    int rowCount() const { return int(m_rows.size()); }

    QStringList fieldNames() const override { return m_fields; }
    void first() override { m_pos = 0; }
    void next() override;
    bool eof() const override { return m_pos >= m_rows.size(); }
    QVariant value(int index) const override;

private:
    QStringList m_fields;
    QList<QVariantList> m_rows;
    qsizetype m_pos = 0;
};

} // namespace platform::report
