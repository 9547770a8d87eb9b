// Speed of the table engine against the SQLite C API doing the same work:
//   1. append 100,000 records of a 250-field pay-sheet-like layout in one transaction;
//   2. scan them in a secondary index order, reading three fields of each;
//   3. walk a master of 5,000 records with a detail of 20 rows each.
// Raw SQLite has the same indexes as the table: the unique primary key on Nr and the two
// secondary indexes (the engine's own columns, the record id and its version, are its cost).
// Prints each time and the ratio raw/ours (speed of ours relative to raw; target >= 0.9).
// Usage: bench_db [records [rounds]]   (default 100000 and 3; the master has records / 20 rows)
#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sqlite3.h>

using namespace platform::db;

namespace {

constexpr int kFields = 250;
constexpr int kDetailPerMaster = 20;

// The pay-sheet layout both runs share: ours creates its table from it, and raw takes the column
// names and the type of each bound value from it.
TableLayout historyLayout()
{
    TableLayout l;
    l.fileName = "BSTAAT1.DB";
    l.fields << *parseFieldType("Nr", "+") << *parseFieldType("Periode", "S")
             << *parseFieldType("Nommer", "S") << *parseFieldType("Naam", "A30")
             << *parseFieldType("Werkspan", "A20") << *parseFieldType("Betaalmetode", "A20");
    const char *cycle[] = {"$", "N", "$", "S", "$", "N", "$", "$", "N", "A10"};
    // The type follows the field's position, not a count from the first generated field: F6 takes
    // cycle[6], "$", and F9 takes cycle[9], "A10".
    for (int i = int(l.fields.size()); i < kFields; ++i)
        l.fields << *parseFieldType(QStringLiteral("F%1").arg(i), QLatin1String(cycle[i % 10]));
    // Field 10 was generated as F10 with type "$". The scan and the walk read it by its new name,
    // so it must stay a number for the checksum to mean anything.
    l.fields[10].name = "Bedrag";
    l.primaryKey = {"Nr"};
    l.indexes = {{"PerNumeries", {"Periode", "Nommer"}, false, false, false},
                 {"Numeries", {"Nommer", "Periode"}, false, false, false}};
    return l;
}

TableLayout masterLayout()
{
    TableLayout l;
    l.fileName = "AANSTEL.DB";
    l.fields = {*parseFieldType("Nommer", "S"), *parseFieldType("Van & voorletters", "A30")};
    l.primaryKey = {"Nommer"};
    return l;
}

// The value of field i of record r: the same in both runs.
QVariant valueOf(const FieldDef &f, int i, int r)
{
    // Record 100, field 9 gives "T3-9", since 100 % 97 = 3; record 1005, field 13 gives 1018 %
    // 1000 = 18. The longest text, such as "T96-249", has 7 characters and fits the A10 fields,
    // and the short values stay within 0 to 999.
    switch (f.type) {
    case FieldType::Alpha:
        return QStringLiteral("T%1-%2").arg(r % 97).arg(i);
    case FieldType::Short:
        return (r + i) % 1000;
    default:
        return (r % 1000) * 0.25 + i;
    }
}

struct Times
{
    double append = 0, scan = 0, walk = 0;
    double check = 0; // sum read, to compare the two runs
};

double seconds(QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e9;
}

// Runs the three pieces of work through the table engine. The files and the master rows are made
// before the timer starts, as in raw, so the append figure covers the pay-sheet rows alone.
Times ours(const QString &folder, int records)
{
    Times times;
    const TableLayout layout = historyLayout();
    TableFiles::create(folder, layout);
    TableFiles::create(folder, masterLayout());
    const int masters = records / kDetailPerMaster;
    {
        Table m(folder, "AANSTEL.DB");
        m.open();
        Transaction tx(folder, {"AANSTEL.DB"});
        for (int n = 1; n <= masters; ++n) {
            m.append();
            m.fieldByName("Nommer").setAsInteger(n);
            m.fieldByName("Van & voorletters").setAsString(QStringLiteral("Employee %1").arg(n));
            m.post();
        }
        tx.commit();
    }

    Table t(folder, "BSTAAT1.DB");
    t.open();
    QElapsedTimer timer;
    timer.start();
    {
        Transaction tx(folder, {"BSTAAT1.DB"});
        for (int r = 0; r < records; ++r) {
            t.append();
            // With 5,000 masters, record 7003 gets Periode 2 and Nommer 2004. Records therefore
            // arrive in PerNumeries order, while the 20 rows of one master lie 5,000 records
            // apart, which makes the walk jump through the table.
            t.fieldByName("Periode").setAsInteger(1 + r / masters);
            t.fieldByName("Nommer").setAsInteger(1 + r % masters);
            // Starts at 3 because Periode and Nommer are set above and Nr is left alone; raw binds
            // r + 1 for Nr itself.
            for (int i = 3; i < kFields; ++i)
                t.field(i).setValue(valueOf(layout.fields[i], i, r));
            t.post();
        }
        tx.commit();
    }
    times.append = seconds(timer);
    // Events still pending are handled between two measurements, after one time is taken and
    // before the timer restarts, so they count towards neither.
    QCoreApplication::processEvents();

    timer.restart();
    t.setIndexName("PerNumeries");
    // The fields are looked up by name once, outside the loop, so the scan does not pay for a
    // search on each record.
    Field &nommer = t.fieldByName("Nommer");
    Field &periode = t.fieldByName("Periode");
    Field &bedrag = t.fieldByName("Bedrag");
    for (t.first(); !t.eof(); t.next())
        times.check += nommer.asInteger() + periode.asInteger() + bedrag.asFloat();
    times.scan = seconds(timer);
    t.close();
    QCoreApplication::processEvents();

    // Opening both tables and linking them is part of the walk's time, as preparing the two
    // statements is in raw.
    timer.restart();
    Table m(folder, "AANSTEL.DB");
    Table d(folder, "BSTAAT1.DB");
    m.open();
    d.setIndexName("Numeries");
    d.open();
    // The link limits d to the rows whose Nommer equals that of m's current record. Numeries
    // starts with Nommer and continues with Periode, so each master's rows come in period order,
    // as raw asks for with ORDER BY.
    d.setMasterLink(&m, {"Nommer"}, {"Nommer"});
    // The fields found once, as the scan does and as raw SQLite reads columns by position.
    Field &detailPeriode = d.fieldByName("Periode");
    Field &detailBedrag = d.fieldByName("Bedrag");
    double walk = 0;
    // Moving m changes which rows d shows, so d.first() has to run again for each master. With the
    // default size that makes 5,000 restarts and 100,000 detail rows.
    for (m.first(); !m.eof(); m.next())
        for (d.first(); !d.eof(); d.next())
            walk += detailPeriode.asInteger() + detailBedrag.asFloat();
    times.walk = seconds(timer);
    times.check += walk;
    return times;
}

// Ends the program on any result other than the three that mean success: OK from most calls, ROW
// or DONE from a step.
void ok(int rc, sqlite3 *db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// Does the same work as ours with the C API, in the same order and with the same values, so that
// the times and the checksum can be set side by side.
Times raw(const QString &folder, int records)
{
    Times times;
    const TableLayout layout = historyLayout();
    const int masters = records / kDetailPerMaster;
    sqlite3 *db = nullptr;
    ok(sqlite3_open(QDir(folder).filePath("raw.db").toUtf8().constData(), &db), db);
    ok(sqlite3_exec(db, "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr), db); // as our layer sets it
    QStringList cols;
    for (const FieldDef &f : layout.fields)
        cols << QStringLiteral("\"%1\"").arg(f.name);
    // The columns have no declared type, so SQLite keeps each value in the form it was bound in,
    // without converting it.
    ok(sqlite3_exec(db, QStringLiteral("CREATE TABLE h(%1)").arg(cols.join(",")).toUtf8().constData(),
                    nullptr, nullptr, nullptr),
       db);
    ok(sqlite3_exec(db,
                    "CREATE UNIQUE INDEX h0 ON h(Nr); CREATE INDEX h1 ON h(Periode, Nommer);"
                    "CREATE INDEX h2 ON h(Nommer, Periode);"
                    "CREATE TABLE m(Nommer, Naam); CREATE UNIQUE INDEX m0 ON m(Nommer)",
                    nullptr, nullptr, nullptr),
       db);
    sqlite3_stmt *st = nullptr;
    ok(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    ok(sqlite3_prepare_v2(db, "INSERT INTO m VALUES(?, ?)", -1, &st, nullptr), db);
    for (int n = 1; n <= masters; ++n) {
        sqlite3_bind_int(st, 1, n);
        const QByteArray name = QStringLiteral("Employee %1").arg(n).toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy, because name is destroyed at the end of
        // each turn. The texts of the pay-sheet rows below need it for the same reason.
        sqlite3_bind_text(st, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        ok(sqlite3_step(st), db);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    ok(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);

    QStringList marks;
    for (int i = 0; i < kFields; ++i)
        marks << "?";
    QElapsedTimer timer;
    timer.start();
    // A negative size counts KiB, so this allows 64 MiB for the append; the 16 MiB setting returns
    // before the scan.
    ok(sqlite3_exec(db, "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr), db); // as a transaction's
    ok(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    ok(sqlite3_prepare_v2(
           db, QStringLiteral("INSERT INTO h VALUES(%1)").arg(marks.join(",")).toUtf8().constData(), -1, &st,
           nullptr),
       db);
    for (int r = 0; r < records; ++r) {
        // Parameters count from 1 and fields from 0, so field i is bound at i + 1.
        sqlite3_bind_int(st, 1, r + 1);
        sqlite3_bind_int(st, 2, 1 + r / masters);
        sqlite3_bind_int(st, 3, 1 + r % masters);
        for (int i = 3; i < kFields; ++i) {
            const QVariant v = valueOf(layout.fields[i], i, r);
            if (layout.fields[i].type == FieldType::Alpha) {
                const QString s = v.toString();
                // The length is in bytes, two for each UTF-16 unit: "T3-9" passes 8.
                sqlite3_bind_text16(st, i + 1, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
            } else if (layout.fields[i].type == FieldType::Short) {
                sqlite3_bind_int(st, i + 1, v.toInt());
            } else {
                sqlite3_bind_double(st, i + 1, v.toDouble());
            }
        }
        ok(sqlite3_step(st), db);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    ok(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    times.append = seconds(timer);
    ok(sqlite3_exec(db, "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr), db);

    timer.restart();
    // The sort order is that of index h1, and the columns are read below by their position in this
    // list. The sum adds the same three values as the scan in ours.
    ok(sqlite3_prepare_v2(db, "SELECT Nommer, Periode, Bedrag FROM h ORDER BY Periode, Nommer", -1, &st,
                          nullptr),
       db);
    while (sqlite3_step(st) == SQLITE_ROW)
        times.check += sqlite3_column_int(st, 0) + sqlite3_column_int(st, 1) + sqlite3_column_double(st, 2);
    sqlite3_finalize(st);
    times.scan = seconds(timer);

    timer.restart();
    sqlite3_stmt *ms = nullptr;
    ok(sqlite3_prepare_v2(db, "SELECT Nommer FROM m ORDER BY Nommer", -1, &ms, nullptr), db);
    ok(sqlite3_prepare_v2(db, "SELECT Periode, Bedrag FROM h WHERE Nommer = ? ORDER BY Nommer, Periode", -1,
                          &st, nullptr),
       db);
    double walk = 0;
    while (sqlite3_step(ms) == SQLITE_ROW) {
        // The detail statement is prepared once and bound anew for each master. The reset after
        // the inner loop is required, since SQLite refuses to bind to a statement that has been
        // stepped and not reset.
        sqlite3_bind_int(st, 1, sqlite3_column_int(ms, 0));
        while (sqlite3_step(st) == SQLITE_ROW)
            walk += sqlite3_column_int(st, 0) + sqlite3_column_double(st, 1);
        sqlite3_reset(st);
    }
    // Both statements are finalized before the close, because sqlite3_close refuses to close a
    // connection that still has statements.
    sqlite3_finalize(st);
    sqlite3_finalize(ms);
    times.walk = seconds(timer);
    times.check += walk;
    sqlite3_close(db);
    return times;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int records = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    // Each figure is the best of a few rounds, ours and raw taking turns, so a busy machine
    // disturbs both alike.
    Times o{1e9, 1e9, 1e9, 0}, r{1e9, 1e9, 1e9, 0};
    // Each round gets two new folders, so neither run finds tables or cached pages of an earlier
    // round's files.
    for (int round = 0; round < rounds; ++round) {
        QTemporaryDir dirOurs, dirRaw;
        const Times a = ours(dirOurs.path(), records);
        const Times b = raw(dirRaw.path(), records);
        // Each minimum is taken on its own, so the three best times may come from different
        // rounds. The checksum is simply the last round's, as the values do not depend on the
        // round.
        o = {std::min(o.append, a.append), std::min(o.scan, a.scan), std::min(o.walk, a.walk), a.check};
        r = {std::min(r.append, b.append), std::min(r.scan, b.scan), std::min(r.walk, b.walk), b.check};
    }
    std::printf("records %d, fields %d, master %d with %d detail rows each\n", records, kFields,
                records / kDetailPerMaster, kDetailPerMaster);
    std::printf("%-32s %10s %10s %8s\n", "work", "ours (s)", "raw (s)", "raw/ours");
    // The ratio is above 1 when ours is faster. Ours at 0.600 s against raw at 0.500 s gives 0.83
    // and is marked as below the target.
    const auto line = [](const char *what, double ours, double raw) {
        std::printf("%-32s %10.3f %10.3f %8.2f%s\n", what, ours, raw, raw / ours,
                    raw / ours < 0.9 ? "  BELOW 0.9" : "");
    };
    line("append in one transaction", o.append, r.append);
    line("scan in secondary index order", o.scan, r.scan);
    line("walk master-detail", o.walk, r.walk);
    // The tolerance is relative to the size of the sum, as both are floating-point totals over
    // many rows. A difference is reported but does not change the exit code.
    if (std::abs(o.check - r.check) > 1e-6 * std::abs(r.check))
        std::printf("checksums differ: %.3f vs %.3f\n", o.check, r.check);
    return 0;
}
