#include "platform/db/TableFiles.h"

#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/detail/Sqlite.h"
#include "platform/db/detail/TableStore.h"
#include "platform/db/detail/Value.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <functional>
#include <optional>
#include <vector>

#include <sqlite3.h>

namespace platform::db::TableFiles {

using detail::Connection;
using detail::Context;

namespace {

struct StoredIndex
{
    bool unique = false;
    QStringList columns;
    QList<bool> descending;
    QStringList collations;
};

QString joined(const QStringList &names)
{
    return QLatin1Char('(') + names.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The indexes SQLite keeps on the records table, as its schema declares them now.
QHash<QString, StoredIndex> storedIndexes(Connection &c, const Context &ctx)
{
    QHash<QString, StoredIndex> found;
    sqlite3_stmt *list = c.prepare(
        QStringLiteral("SELECT name, \"unique\" FROM pragma_index_list('records') WHERE origin = 'c'"), ctx);
    QList<std::pair<QString, bool>> names;
    while (detail::step(c.handle(), list, ctx))
        names.append({detail::columnText(list, 0), sqlite3_column_int(list, 1) != 0});
    sqlite3_reset(list);
    for (const auto &[name, unique] : names) {
        StoredIndex ix;
        ix.unique = unique;
        sqlite3_stmt *info = c.prepare(
            QStringLiteral(
                "SELECT name, \"desc\", coll FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno"),
            ctx);
        const QByteArray utf8 = name.toUtf8();
        sqlite3_bind_text(info, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        while (detail::step(c.handle(), info, ctx)) {
            ix.columns << detail::columnText(info, 0);
            ix.descending << (sqlite3_column_int(info, 1) != 0);
            ix.collations << detail::columnText(info, 2).toUpper();
        }
        sqlite3_reset(info);
        found.insert(name, ix);
    }
    return found;
}

void compareIndex(const QString &what, const QString &sqlName, const QStringList &fields, bool unique,
                  bool nocase, bool desc, QHash<QString, StoredIndex> &stored, QStringList &problems)
{
    const auto it = stored.constFind(sqlName);
    if (it == stored.constEnd()) {
        problems << QStringLiteral("%1 is missing").arg(what);
        return;
    }
    const StoredIndex &ix = *it;
    if (ix.columns != fields)
        problems << QStringLiteral("%1 is kept over %2 instead of %3")
                        .arg(what, joined(ix.columns), joined(fields));
    if (ix.unique != unique)
        problems << (unique ? QStringLiteral("%1 does not refuse duplicates").arg(what)
                            : QStringLiteral("%1 refuses duplicates it should allow").arg(what));
    const QString collation = nocase ? QStringLiteral("NOCASE") : QStringLiteral("BINARY");
    for (int i = 0; i < ix.columns.size(); ++i) {
        if (ix.collations.value(i) != collation || ix.descending.value(i) != desc) {
            problems << QStringLiteral("%1 keeps another order than its layout declares").arg(what);
            break;
        }
    }
    stored.remove(sqlName);
}

// What a TableDamaged or a layout that cannot be read says, without its opening words.
QString damageText(const DbError &e)
{
    static const QString opening = QStringLiteral("The table file is damaged: ");
    QString text = e.message();
    if (text.startsWith(opening))
        text = text.mid(opening.size());
    if (!e.field().isEmpty())
        text += QStringLiteral(" (field %1)").arg(e.field());
    return text;
}

// SQLite's heading above the problems of one database file.
bool isSchemaHeading(const QString &line)
{
    return line.startsWith(QLatin1String("*** in database ")) && line.endsWith(QLatin1String(" ***"));
}

// An index of the records table by its SQL name, as the layout names it.
QString indexInWords(const QString &sqlName, const TableLayout *layout)
{
    if (sqlName == detail::indexSqlName(0))
        return QStringLiteral("the primary index");
    if (layout) {
        for (int i = 0; i < layout->indexes.size(); ++i)
            if (sqlName == detail::indexSqlName(i + 1))
                return QStringLiteral("index '%1'").arg(layout->indexes[i].name);
    }
    return QStringLiteral("index %1").arg(sqlName);
}

// One line of SQLite's integrity check, told as what is wrong with the table.
QString inWords(const QString &line, const TableLayout *layout)
{
    struct Form
    {
        QRegularExpression pattern;
        std::function<QString(const QRegularExpressionMatch &)> say;
    };
    static const std::vector<Form> forms = [] {
        std::vector<Form> f;
        auto add = [&f](const char *pattern, std::function<QString(const QRegularExpressionMatch &)> say) {
            f.push_back({QRegularExpression(QString::fromLatin1(pattern)), std::move(say)});
        };
        add("^On tree page (\\d+) cell (\\d+): (.*)$", [](const QRegularExpressionMatch &m) {
            return QStringLiteral("page %1 of the file is damaged (entry %2: %3)")
                .arg(m.captured(1), m.captured(2), m.captured(3));
        });
        add("^On page (\\d+) at right child: (.*)$", [](const QRegularExpressionMatch &m) {
            return QStringLiteral("page %1 of the file is damaged (%2)").arg(m.captured(1), m.captured(2));
        });
        add("^Multiple uses for byte (\\d+) of page (\\d+)$", [](const QRegularExpressionMatch &m) {
            return QStringLiteral("page %1 of the file is damaged (its entries overlap at byte %2)")
                .arg(m.captured(2), m.captured(1));
        });
        add("^Page (\\d+) is never used$", [](const QRegularExpressionMatch &m) {
            return QStringLiteral("page %1 of the file belongs to nothing").arg(m.captured(1));
        });
        add("^Page (\\d+): (.*)$", [](const QRegularExpressionMatch &m) {
            return QStringLiteral("page %1 of the file cannot be read (%2)")
                .arg(m.captured(1), m.captured(2));
        });
        return f;
    }();
    static const QRegularExpression missing(QStringLiteral("^row (\\d+) missing from index (\\S+)$"));
    static const QRegularExpression count(QStringLiteral("^wrong # of entries in index (\\S+)$"));
    static const QRegularExpression twice(QStringLiteral("^non-unique entry in index (\\S+)$"));
    if (const auto m = missing.match(line); m.hasMatch())
        return QStringLiteral("record %1 is missing from %2")
            .arg(m.captured(1), indexInWords(m.captured(2), layout));
    if (const auto m = count.match(line); m.hasMatch())
        return QStringLiteral("%1 does not hold one entry for each record")
            .arg(indexInWords(m.captured(1), layout));
    if (const auto m = twice.match(line); m.hasMatch())
        return QStringLiteral("%1 holds a key twice that it must hold once")
            .arg(indexInWords(m.captured(1), layout));
    for (const Form &form : forms)
        if (const auto m = form.pattern.match(line); m.hasMatch())
            return form.say(m);
    return line;
}

constexpr int kMaxValueProblems = 20;

// Reads every stored value as its field's type; each one that cannot be read so goes to found,
// up to kMaxValueProblems, and then how many more there are.
void checkValues(Connection &c, const TableLayout &layout, const Context &ctx,
                 const std::function<void(const QString &)> &found)
{
    if (layout.fields.isEmpty())
        return;
    QStringList cols;
    for (const FieldDef &f : layout.fields)
        cols << detail::quoteIdent(f.name);
    sqlite3_stmt *st = c.prepare(QStringLiteral("SELECT korvel_id, %1 FROM records ORDER BY korvel_id")
                                     .arg(cols.join(QStringLiteral(", "))),
                                 ctx);
    int misfits = 0;
    while (detail::step(c.handle(), st, ctx)) {
        for (int i = 0; i < layout.fields.size(); ++i) {
            try {
                detail::readValue(st, i + 1, layout.fields[i]);
            } catch (const detail::Misfit &m) {
                if (++misfits <= kMaxValueProblems)
                    found(QStringLiteral("field %1 of record %2: %3")
                              .arg(layout.fields[i].name, QString::number(sqlite3_column_int64(st, 0)),
                                   m.reason));
            }
        }
    }
    sqlite3_reset(st);
    if (misfits > kMaxValueProblems)
        found(QStringLiteral("%1 more values cannot be read as their fields' types")
                  .arg(misfits - kMaxValueProblems));
}

} // namespace

QStringList verify(const QString &folder, const QString &fileName)
{
    const QString op = QStringLiteral("verify");
    const QString path = find(folder, fileName);
    if (path.isEmpty())
        throw DbError(QStringLiteral("Table file not found in %1").arg(QDir::toNativeSeparators(folder)),
                      fileName, QString(), op);
    const QString name = QFileInfo(path).fileName();
    const Context ctx{name, op, {}};
    const QString shortName = QFileInfo(name).completeBaseName();
    auto damaged = [&](const QString &what) {
        return QStringLiteral("Table %1 is damaged: %2").arg(shortName, what);
    };
    try {
        // Before anything opens it: a FIFO would be waited on.
        detail::requireRegularFile(path, name, op);
    } catch (const NotOurTable &e) {
        return {e.message()};
    }
    Connection c(path, Connection::Mode::ReadOnly, Database::lockWait(), ctx);
    // Every damaged entry told, not only the first page that does not pass the check of a read.
    c.exec(QStringLiteral("PRAGMA cell_size_check = OFF"), ctx);
    try {
        detail::checkTableFile(c, QStringLiteral("main"), name, op);
    } catch (const NotOurTable &e) {
        return {e.message()};
    } catch (const TableDamaged &e) {
        return {damaged(damageText(e))};
    }
    // One read transaction, so every check sees the file at one moment.
    c.exec(QStringLiteral("BEGIN"), ctx);
    struct EndRead
    {
        Connection &c;
        ~EndRead() { sqlite3_exec(c.handle(), "ROLLBACK", nullptr, nullptr, nullptr); }
    } endRead{c};
    QStringList problems;

    std::optional<TableLayout> layout;
    QString layoutProblem;
    try {
        layout = detail::readLayout(c, QStringLiteral("main"), name, ctx);
    } catch (const LockTimeout &) {
        throw;
    } catch (const DbError &e) {
        layoutProblem = damaged(damageText(e));
    }

    try {
        sqlite3_stmt *st = c.prepare(QStringLiteral("PRAGMA integrity_check"), ctx);
        while (detail::step(c.handle(), st, ctx)) {
            for (const QString &line :
                 detail::columnText(st, 0).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                if (line != QLatin1String("ok") && !isSchemaHeading(line))
                    problems << damaged(inWords(line, layout ? &*layout : nullptr));
            }
        }
        sqlite3_reset(st);
    } catch (const TableDamaged &e) {
        problems << damaged(damageText(e));
    }
    if (!layout) {
        problems << layoutProblem;
        return problems;
    }

    QStringList expected = {QStringLiteral("korvel_id"), QStringLiteral("korvel_version")};
    for (const FieldDef &f : layout->fields)
        expected << f.name;
    QStringList columns;
    sqlite3_stmt *st =
        c.prepare(QStringLiteral("SELECT name FROM pragma_table_info('records') ORDER BY cid"), ctx);
    while (detail::step(c.handle(), st, ctx))
        columns << detail::columnText(st, 0);
    sqlite3_reset(st);
    if (columns != expected)
        problems << QStringLiteral("The records are kept in the columns %1, not those of the layout %2")
                        .arg(joined(columns), joined(expected));

    QHash<QString, StoredIndex> stored = storedIndexes(c, ctx);
    if (!layout->primaryKey.isEmpty())
        compareIndex(QStringLiteral("The primary index"), detail::indexSqlName(0), layout->primaryKey, true,
                     false, false, stored, problems);
    for (int i = 0; i < layout->indexes.size(); ++i) {
        const IndexDef &ix = layout->indexes[i];
        compareIndex(QStringLiteral("Index '%1'").arg(ix.name), detail::indexSqlName(i + 1), ix.fields,
                     ix.unique, ix.caseInsensitive, ix.descending, stored, problems);
    }
    QStringList extra = stored.keys();
    extra.sort();
    for (const QString &n : extra)
        problems << QStringLiteral("The file holds an index '%1' that the layout does not declare").arg(n);

    // Every stored value as the layout says it is: one that cannot be read as its field's type
    // (text in an integer field, a date that is no date) would stop every screen that reads it.
    if (columns == expected) {
        try {
            checkValues(c, *layout, ctx, [&](const QString &what) { problems << damaged(what); });
        } catch (const TableDamaged &e) {
            problems << damaged(damageText(e));
        }
    }
    return problems;
}

} // namespace platform::db::TableFiles
