#include "UpgradeFixture.h"

#include "data/logic/TableSet.h"

#include "platform/core/Paths.h"
#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"

#include "support/TestSupport.h"

#include <QDate>
#include <QDir>

#include <stdexcept>

namespace upgradetest {

namespace db = platform::db;

db::TableLayout layoutOf(const QString &table, int dropLast, const QList<std::pair<QString, int>> &narrower)
{
    const data::TableDef *tableDef = data::findTable(table);
    if (!tableDef)
        throw std::runtime_error("no such table in the set: " + table.toStdString());
    db::TableLayout layout = tableDef->layout;
    layout.fields = layout.fields.mid(0, layout.fields.size() - dropLast);
    const auto kept = [&](const QStringList &fields) {
        for (const QString &f : fields)
            if (layout.fieldIndex(f) < 0)
                return false;
        return true;
    };
    if (!kept(layout.primaryKey))
        layout.primaryKey.clear();
    QList<db::IndexDef> indexes;
    for (const db::IndexDef &ix : layout.indexes)
        if (kept(ix.fields))
            indexes << ix;
    layout.indexes = indexes;
    for (const auto &[name, width] : narrower)
        layout.fields[layout.fieldIndex(name)].size = width;
    return layout;
}

void addRows(const QString &folder, const QString &table, const QList<Row> &rows)
{
    db::Table t(folder, table);
    t.open();
    for (const Row &row : rows) {
        t.append();
        for (const auto &[field, value] : row)
            t.fieldByName(field).setValue(value);
        t.post();
    }
}

void createTable(const QString &folder, const db::TableLayout &layout, const QList<Row> &rows)
{
    db::TableFiles::create(folder, layout, true);
    addRows(folder, layout.fileName, rows);
}

int recordCount(const QString &folder, const QString &table)
{
    db::Table t(folder, table);
    t.open();
    return t.recordCount();
}

QVariantList column(const QString &folder, const QString &table, const QString &field)
{
    db::Table t(folder, table);
    t.open();
    QVariantList values;
    for (t.first(); !t.eof(); t.next())
        values << t.fieldByName(field).value();
    return values;
}

QStringList fieldNames(const QString &folder, const QString &table)
{
    QStringList names;
    for (const db::FieldDef &f : db::TableFiles::readLayout(folder, table).fields)
        names << f.name;
    return names;
}

void makeHome(const QString &home)
{
    QDir().mkpath(home);
    createTable(home, layoutOf(QStringLiteral("FIRMA.DB")),
                {{{QStringLiteral("FirmaNaam"), QStringLiteral("Sjabloon")}}});
    for (const char *name : {"FIRMA2.DB", "FIRMA3.DB", "AANSTEL.DB", "AANSTEL1.DB", "BSTAAT.DB", "BSTAAT1.DB",
                             "PERIODES.DB", "REKENING.DB", "REKON.DB", "ETIReport.DB", "ETIReport1.DB",
                             "ETImaand.DB", "ETI_split.DB", "KODES.DB", "UI19_schedule.db", "NamKodes.DB"})
        createTable(home, layoutOf(QString::fromLatin1(name)));
    addRows(home, QStringLiteral("KODES.DB"),
            {{{QStringLiteral("Grp"), 1}, {QStringLiteral("Kode"), QStringLiteral("3601")}}});
    addRows(home, QStringLiteral("ETIReport.DB"), {{{QStringLiteral("No"), 99}}});
    addRows(home, QStringLiteral("NamKodes.DB"), {{{QStringLiteral("Empl"), 42}}});
    for (const QString &marker : data::markerMasters())
        testsupport::writeFile(platform::core::joinPath(home, marker), "Korvel Lone data version\r\n");
}

namespace {

void payrollTables(const QString &folder, const QString &companyName, bool old)
{
    using P = std::pair<QString, int>;
    const QString firma = QStringLiteral("FIRMA2.DB");
    db::TableLayout company =
        old ? layoutOf(firma, 2, {P{QStringLiteral("Complex"), 25}}) : layoutOf(QStringLiteral("FIRMA.DB"));
    company.fileName = QStringLiteral("Firma.db");
    createTable(folder, company,
                {{{QStringLiteral("FirmaNaam"), companyName},
                  {QStringLiteral("Complex"), QStringLiteral("Eikehof")}}});
    createTable(folder, layoutOf(QStringLiteral("AANSTEL1.DB")));
    const int aanstelAppended = old ? 23 : 0;
    createTable(
        folder, layoutOf(QStringLiteral("AANSTEL.DB"), aanstelAppended),
        {{{QStringLiteral("Nommer"), 2}, {QStringLiteral("Van & voorletters"), QStringLiteral("Botha J")}},
         {{QStringLiteral("Nommer"), 1}, {QStringLiteral("Van & voorletters"), QStringLiteral("Adams P")}}});
    // Before 2014 the pay sheet ended before ETI; the week 6 to 8 fields came in 2015u.
    const db::TableLayout bstaatNow = layoutOf(QStringLiteral("BSTAAT.DB"));
    const int bstaatAppended =
        old ? int(bstaatNow.fields.size()) - bstaatNow.fieldIndex(QStringLiteral("ETI")) : 0;
    createTable(folder, layoutOf(QStringLiteral("BSTAAT.DB"), bstaatAppended),
                {{{QStringLiteral("Nommer"), 2},
                  {QStringLiteral("Naam"), QStringLiteral("Botha J")},
                  {QStringLiteral("Tarief1"), 25.5}},
                 {{QStringLiteral("Nommer"), 1},
                  {QStringLiteral("Naam"), QStringLiteral("Adams P")},
                  {QStringLiteral("Tarief1"), 31.25}}});
    createTable(folder, layoutOf(QStringLiteral("BSTAAT1.DB"), old ? 1 : 0));
    createTable(folder, layoutOf(QStringLiteral("PERIODES.DB"), old ? 2 : 0),
                {{{QStringLiteral("Periodenr"), 1}, {QStringLiteral("Begindatum"), QDate(2023, 3, 1)}}});
    createTable(folder, layoutOf(QStringLiteral("REKENING.DB"), old ? 1 : 0),
                {{{QStringLiteral("No"), 1}, {QStringLiteral("Beskrywing"), QStringLiteral("Salaris")}}});
    createTable(folder, layoutOf(QStringLiteral("REKON.DB"), old ? 2 : 0),
                {{{QStringLiteral("Month"), QStringLiteral("Maart")}, {QStringLiteral("Rek11Tot"), 1200.0}}});
    createTable(folder, layoutOf(QStringLiteral("KODES.DB")),
                {{{QStringLiteral("Grp"), 7}, {QStringLiteral("Kode"), QStringLiteral("own")}}});
}

void writeMarkers(const QString &home, const QString &folder, const QStringList &markers)
{
    for (const QString &m : markers)
        testsupport::writeFile(platform::core::joinPath(folder, m),
                               testsupport::readFile(platform::core::joinPath(home, m)));
}

} // namespace

void makeOldPayroll(const QString &home, const QString &name, const QString &companyName,
                    const QStringList &markers)
{
    const QString folder = platform::core::joinPath(home, name);
    QDir().mkpath(folder);
    payrollTables(folder, companyName, true);
    writeMarkers(home, folder, markers);
}

void makeCurrentPayroll(const QString &home, const QString &name, const QString &companyName)
{
    const QString folder = platform::core::joinPath(home, name);
    QDir().mkpath(folder);
    payrollTables(folder, companyName, false);
    writeMarkers(home, folder, data::markersCopiedToNewPayroll());
}

QStringList markersIn(const QString &folder)
{
    QStringList found = QDir(folder).entryList({QStringLiteral("Ver*.txt")}, QDir::Files, QDir::Name);
    return found;
}

void RecordingProgress::startPayrolls(int count, const QString &line)
{
    log << QStringLiteral("payrolls %1: %2").arg(count).arg(line);
}

void RecordingProgress::startTable(const QString &line, int records)
{
    inTable = true;
    recordSteps = 0;
    log << QStringLiteral("table %1 %2").arg(line).arg(records);
}

void RecordingProgress::endTable()
{
    if (!inTable)
        return;
    inTable = false;
    log << QStringLiteral("records %1").arg(recordSteps);
}

} // namespace upgradetest
