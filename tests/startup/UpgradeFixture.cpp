/*
 * Builds payroll folders on disk in the current or the oldest table structure, and reads tables
 * back so the effect of an upgrade can be checked. The table set supplies the layouts, createTable
 * makes a table from one and hands its rows to addRows, and payrollTables puts a whole payroll
 * together that way. makeHome has to run before a payroll with markers is made, because
 * writeMarkers copies the marker files out of the home folder. RecordingProgress turns the
 * progress calls of an upgrade into lines of text that can be compared in order.
 */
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

db::TableLayout layoutOf(const QString &table)
{
    const data::TableDef *tableDef = data::findTable(table);
    if (!tableDef)
        throw std::runtime_error("no such table in the set: " + table.toStdString());
    return tableDef->layout;
}

db::TableLayout firstLayoutOf(const QString &table)
{
    // The oldest layout is the one before the first entry of the version list, so that list must
    // not be empty.
    const std::optional<db::TableLayout> layout = data::layoutBefore(table, data::dataVersions().first());
    if (!layout)
        throw std::runtime_error("no such table in the set: " + table.toStdString());
    return *layout;
}

void addRows(const QString &folder, const QString &table, const QList<Row> &rows)
{
    db::Table t(folder, table);
    t.open();
    for (const Row &row : rows) {
        // Each row is appended and posted by itself, and fields that a row does not name are not
        // set here.
        t.append();
        for (const auto &[field, value] : row)
            t.fieldByName(field).setValue(value);
        t.post();
    }
}

void createTable(const QString &folder, const db::TableLayout &layout, const QList<Row> &rows)
{
    db::TableFiles::create(folder, layout, true);
    // The rows go to the name held in the layout, so a caller that changes fileName gets both the
    // file and its rows under the new name.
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
    for (const char *name :
         {"FIRMA2.DB", "FIRMA3.DB", "AANSTEL.DB", "AANSTEL1.DB", "BSTAAT.DB", "BSTAAT2.DB", "BSTAAT1.DB",
          "PERIODES.DB", "REKENING.DB", "REKON.DB", "ETIReport.DB", "ETIReport1.DB", "ETImaand.DB",
          "ETI_split.DB", "KODES.DB", "UI19_schedule.db", "NamKodes.DB", "SKEPPER.DB"})
        createTable(home, layoutOf(QString::fromLatin1(name)));
    // These rows differ from what payrollTables writes: KODES.DB holds Grp 1 and Kode 3601 here
    // but Grp 7 and "own" in a payroll. A test can tell by them whether a table came from the
    // templates or was kept.
    addRows(home, QStringLiteral("KODES.DB"),
            {{{QStringLiteral("Grp"), 1}, {QStringLiteral("Kode"), QStringLiteral("3601")}}});
    addRows(home, QStringLiteral("ETIReport.DB"), {{{QStringLiteral("No"), 99}}});
    addRows(home, QStringLiteral("NamKodes.DB"), {{{QStringLiteral("Empl"), 42}}});
    for (const QString &marker : data::markerMasters())
        testsupport::writeFile(platform::core::joinPath(home, marker), "Korvel Lone data version\r\n");
}

namespace {

// With old set, the tables that go through the layout helper take their structure from before the
// first data version. AANSTEL1.DB and KODES.DB call layoutOf directly and so have the current
// structure in both kinds of payroll.
void payrollTables(const QString &folder, const QString &companyName, bool old)
{
    const auto layout = [old](const char *table) {
        const QString name = QString::fromLatin1(table);
        return old ? firstLayoutOf(name) : layoutOf(name);
    };
    db::TableLayout company = layout("FIRMA.DB");
    // The payroll spells this file "Firma.db" while the template in the home folder is "FIRMA.DB".
    // On a file system that tells case apart these are different names.
    company.fileName = QStringLiteral("Firma.db");
    createTable(folder, company,
                {{{QStringLiteral("FirmaNaam"), companyName},
                  {QStringLiteral("Complex"), QStringLiteral("Eikehof")}}});
    createTable(folder, layoutOf(QStringLiteral("AANSTEL1.DB")));
    // Number 2 is added before number 1, here and in BSTAAT.DB below, so the order of adding
    // differs from the order of the numbers. The number and name pairs must stay the same in both
    // tables.
    createTable(
        folder, layout("AANSTEL.DB"),
        {{{QStringLiteral("Nommer"), 2}, {QStringLiteral("Van & voorletters"), QStringLiteral("Botha J")}},
         {{QStringLiteral("Nommer"), 1}, {QStringLiteral("Van & voorletters"), QStringLiteral("Adams P")}}});
    createTable(folder, layout("BSTAAT.DB"),
                {{{QStringLiteral("Nommer"), 2},
                  {QStringLiteral("Naam"), QStringLiteral("Botha J")},
                  {QStringLiteral("Tarief1"), 25.5}},
                 {{QStringLiteral("Nommer"), 1},
                  {QStringLiteral("Naam"), QStringLiteral("Adams P")},
                  {QStringLiteral("Tarief1"), 31.25}}});
    createTable(folder, layout("BSTAAT1.DB"));
    createTable(folder, layout("PERIODES.DB"),
                {{{QStringLiteral("Periodenr"), 1}, {QStringLiteral("Begindatum"), QDate(2023, 3, 1)}}});
    createTable(folder, layout("REKENING.DB"),
                {{{QStringLiteral("No"), 1}, {QStringLiteral("Beskrywing"), QStringLiteral("Salaris")}}});
    createTable(folder, layout("REKON.DB"),
                {{{QStringLiteral("Month"), QStringLiteral("Maart")}, {QStringLiteral("Rek11Tot"), 1200.0}}});
    createTable(folder, layoutOf(QStringLiteral("KODES.DB")),
                {{{QStringLiteral("Grp"), 7}, {QStringLiteral("Kode"), QStringLiteral("own")}}});
}

// Copies the content of each marker from the home folder under the same name, so the payroll's
// marker equals its master.
void writeMarkers(const QString &home, const QString &folder, const QStringList &markers)
{
    for (const QString &m : markers)
        testsupport::writeFile(platform::core::joinPath(folder, m),
                               testsupport::readFile(platform::core::joinPath(home, m)));
}

} // namespace

// The payroll becomes the folder called name inside home. With the default empty list it gets no
// marker at all.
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
    // Names are sorted as text, so Ver10.txt would come before Ver2.txt. A folder that does not
    // exist gives an empty list.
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
    // The count starts again for each table, while payrollSteps runs on over the whole recording.
    recordSteps = 0;
    log << QStringLiteral("table %1 %2").arg(line).arg(records);
}

// Logs the record count once per started table, and a call with no table started adds nothing. For
// example startTable("Firma", 1), one stepRecord and endTable leave "table Firma 1" and "records
// 1".
void RecordingProgress::endTable()
{
    if (!inTable)
        return;
    inTable = false;
    log << QStringLiteral("records %1").arg(recordSteps);
}

} // namespace upgradetest
