#pragma once

#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace dbtest {

inline platform::db::FieldDef fd(const QString &name, const QString &type)
{
    return *platform::db::parseFieldType(name, type);
}

// A small LEAVE-like table: no primary key, index on KlokNr.
inline platform::db::TableLayout leaveLayout()
{
    platform::db::TableLayout l;
    l.fileName = QStringLiteral("LEAVE.DB");
    l.fields = {fd("BDatum", "D"), fd("BV", "N"), fd("VerlofRede", "A10"), fd("KlokNr", "S")};
    l.indexes = {{QStringLiteral("Numeries"), {QStringLiteral("KlokNr")}, false, false, false}};
    return l;
}

// Employees keyed on Nommer, with awkward field names and a case-insensitive name index.
inline platform::db::TableLayout staffLayout()
{
    platform::db::TableLayout l;
    l.fileName = QStringLiteral("AANSTEL.DB");
    l.fields = {fd("Nommer", "S"),     fd("Van & voorletters", "A30"),
                fd("Werkspan", "A20"), fd("Uurtarief", "$"),
                fd("1M", "N"),         fd("50c", "I"),
                fd("Aktief", "L"),     fd("Datum indiens", "D")};
    l.primaryKey = {QStringLiteral("Nommer")};
    l.indexes = {{QStringLiteral("Snumeries"), {QStringLiteral("Van & voorletters")}, false, true, false},
                 {QStringLiteral("Span"),
                  {QStringLiteral("Werkspan"), QStringLiteral("Nommer")},
                  false,
                  false,
                  false}};
    return l;
}

struct Folder
{
    QTemporaryDir dir;
    QString path() const { return dir.path(); }
    void create(const platform::db::TableLayout &l) const { platform::db::TableFiles::create(dir.path(), l); }
};

inline void addStaff(platform::db::Dataset &t, int nommer, const QString &name, const QString &span,
                     double rate = 0)
{
    t.append();
    t.fieldByName("Nommer").setAsInteger(nommer);
    t.fieldByName("Van & voorletters").setAsString(name);
    t.fieldByName("Werkspan").setAsString(span);
    t.fieldByName("Uurtarief").setAsFloat(rate);
    t.post();
}

inline QList<int> column(platform::db::Dataset &d, const QString &field)
{
    QList<int> values;
    for (d.first(); !d.eof(); d.next())
        values << d.fieldByName(field).asInteger();
    return values;
}

} // namespace dbtest
