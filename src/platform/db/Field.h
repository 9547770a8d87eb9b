#pragma once

#include "platform/db/TableLayout.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVariant>

namespace platform::db {

class Dataset;

// One field of a dataset's current record. Owned by the dataset; a reference stays valid
// while the dataset is open. An empty field reads as 0, "" or an invalid date.
class Field
{
public:
    const QString &name() const { return def_.name; }
    FieldType type() const { return def_.type; }
    int size() const { return def_.size; }
    const FieldDef &def() const { return def_; }
    int index() const { return index_; } // position in the dataset's field list
    bool isCalculated() const { return calculated_; }

    QVariant value() const; // null QVariant when empty
    bool isNull() const;
    QString asString() const;
    int asInteger() const;
    double asFloat() const; // dates and times as day numbers (days since 30 Dec 1899)
    bool asBoolean() const;
    QDate asDate() const;
    QTime asTime() const;
    QDateTime asDateTime() const;
    QByteArray asBytes() const;

    // Setters need the dataset in edit or insert state (calculated fields: any open state).
    void setValue(const QVariant &v);
    void setAsString(const QString &v); // "" empties a non-text field; A n keeps n characters
    void setAsInteger(int v) { setValue(v); }
    void setAsFloat(double v) { setValue(v); }
    void setAsBoolean(bool v) { setValue(v); }
    void setAsDate(const QDate &v) { setValue(v); }
    void setAsTime(const QTime &v) { setValue(v); }
    void setAsDateTime(const QDateTime &v) { setValue(v); }
    void setAsBytes(const QByteArray &v) { setValue(v); }
    void clear() { setValue(QVariant()); }
    void assign(const Field &other) { setValue(other.value()); } // value as is, blobs included

private:
    friend class Dataset;
    Field(Dataset *ds, int index, FieldDef def, bool calculated)
        : ds_(ds), index_(index), def_(std::move(def)), calculated_(calculated)
    {
    }
    Dataset *ds_;
    int index_;
    FieldDef def_;
    bool calculated_;
};

} // namespace platform::db
