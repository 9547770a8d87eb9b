/*
 * Builds a folder of twenty small tables, moves one employee's number through them as a wide
 * change, and checks the result from outside. The table list is shared: the folder is filled from
 * it, its names go into the change's JSON parameters, and the final check walks it again. The
 * steps are built from nothing but the folder and that JSON, so a plan kept in the journal yields
 * the same steps in another process. Checks read the files straight through SQLite, which lets
 * them look at a folder that is locked or half changed.
 */
#pragma once

// The change the wide-change tests run, in the test program and in its worker alike: an
// employee's number moved in twenty per-employee tables, a few tables to a step.
#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "platform/db/Transaction.h"
#include "platform/db/WideChange.h"

#include <QDir>
#include <QJsonArray>

#include <sqlite3.h>

namespace widetest {

// The journal stores this text as the plan's kind and the completion messages repeat it, so a
// process that resumes the change must have registered moveSteps under the same text.
inline const QString kMove = QStringLiteral("move employee number");

struct Numbered
{
    QString file;
    QString field; // the employee number
    bool keyed;    // primary key (number, Reel); otherwise an index on the number
};

// The order matters, because steps are cut from this list front to back. LEAVE.DB falls in the
// first step and OORTYD.DB in the last; with 4 tables to a step, SKULD1.DB, the tenth, falls in
// the third (tables 9 to 12). Tests count on these places.
inline const QList<Numbered> &numberedTables()
{
    static const QList<Numbered> tables = {
        {"LEAVE.DB", "KlokNr", false},    {"BRIEWE.DB", "No", false},      {"PLIGTE.DB", "KlokNr", false},
        {"KURSUSSE.DB", "KlokNr", false}, {"VORDER.DB", "KlokNr", false},  {"ONTSLAG.DB", "Nommer", true},
        {"WAARSKU.DB", "KlokNr", false},  {"AANPRYS.DB", "KlokNr", false}, {"PERSOPM.DB", "KlokNr", false},
        {"SKULD1.DB", "Klok", true},      {"SKULD2.DB", "Klok", false},    {"EIENSKAP.DB", "Persoon", false},
        {"PROJEKTE.DB", "Persoon", true}, {"TRSAKSIE.DB", "Klok", false},  {"BSTAAT.DB", "Nommer", true},
        {"BSTAAT1.DB", "Nommer", true},   {"AANSTEL1.DB", "Nommer", true}, {"EVALUEER.DB", "Persoon", false},
        {"KONTRAK.DB", "Nommer", true},   {"OORTYD.DB", "Nommer", false}};
    return tables;
}

// Every table holds three rows of each of the employees 3, `number` and 9.
inline constexpr int kRowsEach = 3;
// Neither number may be the source or target of a move: wholeAt expects exactly three rows under
// each.
inline const QList<int> kBystanders = {3, 9};

// `number` must differ from 3 and 9, or a keyed table would get the same (number, Reel) twice. The
// tables are filled in batches because one transaction takes no more than kMaxTables files.
inline void buildFolder(const QString &folder, int number)
{
    using namespace platform::db;
    QStringList names;
    for (const Numbered &n : numberedTables()) {
        TableLayout l;
        l.fileName = n.file;
        l.fields = {*parseFieldType(n.field, "S"), *parseFieldType("Reel", "I"),
                    *parseFieldType("Bedrag", "$"), *parseFieldType("Nota", "A20")};
        // A keyed table can refuse a move when the new number already has that Reel. The index has
        // to accept repeats, since each employee has three rows.
        if (n.keyed)
            l.primaryKey = {n.field, "Reel"};
        else
            l.indexes = {{QStringLiteral("Numeries"), {n.field}, false, false, false}};
        TableFiles::create(folder, l);
        names << n.file;
    }
    for (int part = 0; part < names.size(); part += Transaction::kMaxTables) {
        Transaction tx(folder, names.mid(part, Transaction::kMaxTables));
        for (const Numbered &n : numberedTables().mid(part, Transaction::kMaxTables)) {
            Table t(folder, n.file);
            t.open();
            for (int who : {kBystanders[0], number, kBystanders[1]})
                for (int reel = 1; reel <= kRowsEach; ++reel) {
                    t.append();
                    t.fieldByName(n.field).setAsInteger(who);
                    t.fieldByName("Reel").setAsInteger(reel);
                    // Employee 5 gets Bedrag 51 to 53 and Nota n5-1 to n5-3. A move rewrites only
                    // the number, so Nota still tells where a row came from after 5 has become 7.
                    t.fieldByName("Bedrag").setAsFloat(who * 10 + reel);
                    t.fieldByName("Nota").setAsString(QStringLiteral("n%1-%2").arg(who).arg(reel));
                    t.post();
                }
        }
        tx.commit();
    }
}

inline QJsonObject moveParameters(int from, int to, int perStep)
{
    QJsonArray tables;
    for (const Numbered &n : numberedTables())
        tables.append(n.file + ':' + n.field);
    return {{"from", from}, {"to", to}, {"perStep", perStep}, {"tables", tables}};
}

// Cuts the table list into slices of perStep, the last taking what is left: 20 tables at 7 give
// steps of 7, 7 and 6. perStep must be at least 1, as it is the loop's stride.
inline std::vector<platform::db::WideStep> moveSteps(const QString &folder, const QJsonObject &p)
{
    const int from = p["from"].toInt(), to = p["to"].toInt(), per = p["perStep"].toInt();
    const QJsonArray tables = p["tables"].toArray();
    std::vector<platform::db::WideStep> steps;
    for (int first = 0; first < tables.size(); first += per) {
        platform::db::WideStep s;
        QList<QStringList> work;
        for (int i = first; i < std::min(int(tables.size()), first + per); ++i) {
            const QStringList fileField = tables[i].toString().split(':');
            s.tables << fileField[0];
            work << fileField;
        }
        s.name = s.tables.join(", ");
        // Captured by value, because the step runs after this function has returned.
        s.run = [folder, work, from, to] {
            for (const QStringList &w : work)
                platform::db::moveValue(folder, w[0], w[1], from, to);
        };
        steps.push_back(std::move(s));
    }
    return steps;
}

// Reads a table file as it lies, past the folder lock: an observer, not a workstation.
class RawFile
{
public:
    RawFile(const QString &folder, const QString &file)
    {
        // Names SQLite's own VFS instead of the process default. Without the create flag a missing
        // file is not made.
        sqlite3_open_v2(QDir(folder).filePath(file).toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE,
                        "unix");
    }
    ~RawFile() { sqlite3_close(db_); }
    RawFile(const RawFile &) = delete;
    RawFile &operator=(const RawFile &) = delete;

    // Gives one string per row, columns joined by '|'. A failure becomes a line beginning "error:
    // ", so a comparison with expected rows fails and shows the reason. Binds go in as integers,
    // numbered from 1.
    QStringList rows(const QString &sql, const QVariantList &binds = {}) const
    {
        QStringList out;
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            return {QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db_))};
        for (int i = 0; i < binds.size(); ++i)
            sqlite3_bind_int64(st, i + 1, binds[i].toLongLong());
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList cols;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                cols << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
            out << cols.join('|');
        }
        if (rc != SQLITE_DONE)
            out << QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_finalize(st);
        return out;
    }
    int count(const QString &sql, const QVariantList &binds = {}) const
    {
        // No row, or an error line, reads as 0. wholeAt therefore runs its integrity check first,
        // which returns the error text.
        return rows(sql, binds).value(0).toInt();
    }

private:
    sqlite3 *db_ = nullptr;
};

// Empty when every table holds the employee's rows under `at` and none under `away`, the other
// employees' rows as built, and passes SQLite's integrity check; else the first fault.
inline QString wholeAt(const QString &folder, int at, int away, int original)
{
    for (const Numbered &n : numberedTables()) {
        RawFile f(folder, n.file);
        const QString col = '"' + n.field + '"';
        const QString where = n.file + QStringLiteral(": ");
        const QString check = f.rows("PRAGMA integrity_check").join(' ');
        if (check != "ok")
            return where + check;
        if (const int c = f.count("SELECT count(*) FROM records WHERE " + col + " = ?", {away}))
            return where + QStringLiteral("%1 rows still under %2").arg(c).arg(away);
        // Nota is compared with `original`, not `at`: after a move from 5 to 7 the rows under 7
        // must still read n5-1, n5-2, n5-3.
        const QStringList mine = f.rows("SELECT Nota FROM records WHERE " + col + " = ? ORDER BY Reel", {at});
        QStringList wanted;
        for (int reel = 1; reel <= kRowsEach; ++reel)
            wanted << QStringLiteral("n%1-%2").arg(original).arg(reel);
        if (mine != wanted)
            return where + QStringLiteral("under %1: %2").arg(at).arg(mine.join(','));
        // In SQLite || binds tighter than =, so Nota is compared with the whole joined text, such
        // as n3-2. Six rows must match, and the total of nine rules out extra rows under some
        // other number.
        const int others = f.count("SELECT count(*) FROM records WHERE " + col +
                                       " IN (?, ?) AND Nota = 'n' || " + col + " || '-' || Reel",
                                   {kBystanders[0], kBystanders[1]});
        if (others != kRowsEach * int(kBystanders.size()) ||
            f.count("SELECT count(*) FROM records") != kRowsEach * 3)
            return where + QStringLiteral("the other employees' rows changed");
    }
    return {};
}

// The journal's plans as "kind|parameters|steps|done" lines.
inline QStringList plans(const QString &folder)
{
    // A folder without the journal table has no plans, and opening it anyway would give an error
    // line instead of an empty list.
    if (!platform::db::TableFiles::exists(folder, platform::db::wideChangeJournal()))
        return {};
    return RawFile(folder, platform::db::wideChangeJournal())
        .rows("SELECT Kind, Parameters, Steps, Done FROM records ORDER BY Plan");
}

} // namespace widetest
