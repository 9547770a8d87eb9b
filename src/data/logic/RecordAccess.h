#pragma once

// Short field access for the data module's record rules and calculated fields, by the field
// names the rules spell as literals.

#include "platform/db/Dataset.h"

#include <QString>

namespace data::record {

inline double num(platform::db::Dataset &d, const char *field)
{
    return d.fieldByName(QString::fromUtf8(field)).asFloat();
}

inline void set(platform::db::Dataset &d, const char *field, double value)
{
    d.fieldByName(QString::fromUtf8(field)).setAsFloat(value);
}

inline void setText(platform::db::Dataset &d, const char *field, const char *value)
{
    d.fieldByName(QString::fromUtf8(field)).setAsString(QString::fromUtf8(value));
}

} // namespace data::record
