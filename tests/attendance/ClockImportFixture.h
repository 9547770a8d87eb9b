#pragma once

// The punch table of a home folder as the imports leave it, each punch one text, and the paths of
// the fixture files and test drivers.

#include "ClockFixture.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QStringList>

namespace attendance::testing {

// "number|date|time|naam|status|lat|lon|distance", an empty field giving nothing between its bars.
inline QStringList storedPunches(const QString &home)
{
    platform::db::Table t(home, QStringLiteral("Data.db"));
    t.setIndexName(QStringLiteral("Tydorder"));
    t.open();
    QStringList rows;
    const auto number = [&](const char *field) {
        const platform::db::Field &f = t.fieldByName(QString::fromLatin1(field));
        return f.isNull() ? QString() : QString::number(f.asFloat(), 'f', 3);
    };
    for (t.first(); !t.eof(); t.next())
        rows
            << QStringList{t.fieldByName(QStringLiteral("Magneetnr")).asString(),
                           t.fieldByName(QStringLiteral("Datum")).asDate().toString(Qt::ISODate),
                           t.fieldByName(QStringLiteral("Tyd")).asTime().toString(QStringLiteral("HH:mm:ss")),
                           t.fieldByName(QStringLiteral("Naam")).asString(),
                           t.fieldByName(QStringLiteral("Status")).asString(),
                           number("Lat"),
                           number("Lon"),
                           number("Distance")}
                   .join(QLatin1Char('|'));
    return rows;
}

inline QString clockFixture(const QString &name)
{
    return testsupport::fixturePath(QStringLiteral("attendance/") + name);
}

// A library built beside the tests.
inline QString builtLibrary(const char *fileName)
{
    return QDir(testsupport::binDir()).filePath(QString::fromLatin1(fileName));
}

} // namespace attendance::testing
