#pragma once

#include <QString>

#include <stdexcept>

namespace platform::peer {

// A value that a record cannot hold as it stands: too wide, negative where the field has no
// sign, not a number. what() names the field and the value.
class RecordError : public std::runtime_error
{
public:
    RecordError(const QString &field, const QString &problem)
        : std::runtime_error(
              (QStringLiteral("Field \"") + field + QStringLiteral("\": ") + problem).toStdString()),
          m_field(field)
    {
    }

    QString field() const { return m_field; }

private:
    QString m_field;
};

} // namespace platform::peer
