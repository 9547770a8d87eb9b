#include "returns/logic/PaymentHistory.h"

#include "data/logic/Numeric.h"

#include "platform/core/Paths.h"
#include "platform/db/ControlsDisabled.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/core/Language.h"

#include <QDir>
#include <QFileInfo>

#include <map>
#include <set>
#include <utility>

namespace returns {

using platform::db::Filter;
using platform::db::Table;
using platform::db::where;

namespace {

const QString kPeriode = QStringLiteral("Periode");
const QString kKlok = QStringLiteral("Klok");
const QString kRekening = QStringLiteral("Rekening");
const QString kKode = QStringLiteral("Kode");
const QString kBeskrywing = QStringLiteral("Beskrywing");
const QString kDebiet = QStringLiteral("Debiet");
const QString kHistoryFile = QStringLiteral("trsaksie.db");

// The code as typed, with one pair of single quotes around it taken off.
std::optional<QString> codeValue(const QString &text)
{
    QString code = text.trimmed();
    if (code.size() >= 2 && code.startsWith(QLatin1Char('\'')) && code.endsWith(QLatin1Char('\'')))
        code = code.mid(1, code.size() - 2);
    if (code.isEmpty())
        return std::nullopt;
    return code;
}

// The (period, employee) pairs of the history within the ranges, with the earnings of each:
// one grouped query, as the per-pair test of "has a row of any account" would find them.
std::map<std::pair<int, int>, double> periodEmployees(const QString &folder, const QString &historyFile,
                                                      int fromPeriod, int toPeriod,
                                                      std::optional<std::pair<int, int>> workers)
{
    platform::db::Query q;
    q.setObjectName(QStringLiteral("HistoryPairs"));
    q.setDatabaseName(folder);
    const QString table = QFileInfo(historyFile).completeBaseName();
    QString sql =
        QStringLiteral("SELECT Periode, Klok, "
                       "SUM(CASE WHEN Rekening BETWEEN 1 AND 10 THEN COALESCE(Krediet, 0) ELSE 0 END) "
                       "AS Earnings FROM %1 WHERE +Periode BETWEEN :first AND :last AND Klok IS NOT NULL")
            .arg(table);
    if (workers)
        sql += QStringLiteral(" AND +Klok BETWEEN :fromWorker AND :toWorker");
    sql += QStringLiteral(" GROUP BY Periode, Klok");
    q.setSql(sql);
    q.setParam(QStringLiteral("first"), fromPeriod);
    q.setParam(QStringLiteral("last"), toPeriod);
    if (workers) {
        q.setParam(QStringLiteral("fromWorker"), workers->first);
        q.setParam(QStringLiteral("toWorker"), workers->second);
    }
    q.open();
    std::map<std::pair<int, int>, double> pairs;
    platform::db::Field &period = q.fieldByName(kPeriode);
    platform::db::Field &klok = q.fieldByName(kKlok);
    platform::db::Field &earnings = q.fieldByName(QStringLiteral("Earnings"));
    for (q.first(); !q.eof(); q.next())
        pairs[{period.asInteger(), klok.asInteger()}] = earnings.asFloat();
    q.close();
    return pairs;
}

} // namespace

HistoryView historyView(const HistoryBoxes &boxes)
{
    static const QString fields[kHistoryBoxes] = {kPeriode, kKlok, kRekening, kKode};
    HistoryView view;
    for (int box = 0; box < kHistoryBoxes; ++box) {
        const HistoryBoxState &state = boxes[size_t(box)];
        if (!state.ticked)
            continue;
        QVariant value;
        if (box == CodeBox) {
            if (const std::optional<QString> code = codeValue(state.text))
                value = *code;
        } else if (const std::optional<int> number = wholeNumber(state.text)) {
            value = *number;
        }
        if (!value.isValid()) {
            view.invalid.push_back(HistoryBox(box));
            continue;
        }
        const Filter condition = where(fields[box]) == value;
        view.filter = view.filtered ? view.filter && condition : condition;
        view.filtered = true;
    }
    return view;
}

void applyHistoryView(Table &history, const HistoryView &view)
{
    if (!view.filtered) {
        clearHistoryFilter(history);
        return;
    }
    history.setFilter(view.filter);
    history.setFiltered(true);
}

void clearHistoryFilter(Table &history)
{
    history.setFiltered(false);
    history.setFilter(Filter());
}

std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<int> smallNumber(const QString &text)
{
    const std::optional<int> value = wholeNumber(text);
    if (!value || *value < -32768 || *value > 32767)
        return std::nullopt;
    return value;
}

QString notAnIntegerMessage(const QString &text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

QString invalidFilterMessage(const QString &text)
{
    return platform::core::lang(QStringLiteral("Filter value is not valid: '%1'"),
                                QStringLiteral("Filterwaarde is ongeldig: '%1'"))
        .arg(text);
}

int renumberView(Table &history, int period)
{
    platform::db::Transaction unit(history.databaseName(), {history.tableName()});
    const int changed = history.updateWhere(Filter(), {{kPeriode, period}});
    unit.commit();
    return changed;
}

int deleteView(Table &history)
{
    platform::db::Transaction unit(history.databaseName(), {history.tableName()});
    const int deleted = history.deleteWhere(Filter());
    unit.commit();
    return deleted;
}

MergeSource mergeSource(const QString &homeFolder, const QString &name, const QString &openPayrollFolder)
{
    MergeSource source;
    source.shownPath =
        QDir::toNativeSeparators(homeFolder) + QDir::separator() + name + QDir::separator() + kHistoryFile;
    const bool oneName = !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
                         !name.contains(QLatin1Char('/')) && !name.contains(QDir::separator());
    if (!oneName) {
        source.problem = MergeSource::NotFound;
        return source;
    }
    const QString folder = platform::core::findEntryNoCase(homeFolder, name);
    if (!folder.isEmpty() && !openPayrollFolder.isEmpty() &&
        QFileInfo(folder).canonicalFilePath() == QFileInfo(openPayrollFolder).canonicalFilePath()) {
        source.problem = MergeSource::OpenPayroll;
        return source;
    }
    const QString file = folder.isEmpty() ? QString() : platform::core::findEntryNoCase(folder, kHistoryFile);
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        source.problem = MergeSource::NotFound;
        return source;
    }
    source.folder = folder;
    source.tableFile = QFileInfo(file).fileName();
    return source;
}

int mergeHistory(Table &source, const MergeSource &from, Table &history, std::optional<int> period,
                 const MergeProgress &progress)
{
    struct Closer
    {
        Table &table;
        ~Closer() { table.close(); }
    } closer{source};
    source.close();
    source.setDatabaseName(from.folder);
    source.setTableName(from.tableFile);
    source.setIndexName(QStringLiteral("perklokrek"));
    source.open();
    if (progress.started)
        progress.started(source.recordCount());
    if (period)
        source.setRange({*period}, {*period});

    // Every field but the row number, by name: a source without one of them is no history table.
    std::vector<std::pair<platform::db::Field *, platform::db::Field *>> copied;
    for (const char *name : {"Klok", "Rekening", "Periode", "Datum", "Hoev", "Tarief", "Debiet", "Krediet",
                             "Verwysing", "Bygewerk", "Kode", "Ind", "Klaringno", "Beskrywing"}) {
        const QString field = QString::fromLatin1(name);
        copied.emplace_back(&source.fieldByName(field), &history.fieldByName(field));
    }

    const platform::db::ControlsDisabled quiet(history);
    platform::db::Transaction unit(history.databaseName(), {history.tableName()});
    int appended = 0;
    for (source.first(); !source.eof(); source.next()) {
        history.append();
        for (const auto &[field, target] : copied)
            target->setValue(field->value());
        history.post();
        ++appended;
        if (progress.appended)
            progress.appended();
    }
    unit.commit();
    return appended;
}

std::vector<CorrectionRow> sdlCorrections(const QString &folder, const QString &historyFile,
                                          platform::db::Dataset &paySheet, int fromPeriod, int toPeriod,
                                          bool levy, const CorrectionProgress &progress)
{
    std::vector<CorrectionRow> rows;
    if (toPeriod < fromPeriod)
        return rows;
    // The pay sheet's employees in its order, its current record kept.
    std::vector<int> employees;
    {
        const platform::db::ControlsDisabled quiet(paySheet);
        const int current = paySheet.recNo();
        platform::db::Field &nommer = paySheet.fieldByName(QStringLiteral("Nommer"));
        for (paySheet.first(); !paySheet.eof(); paySheet.next())
            employees.push_back(nommer.isNull() ? 0 : nommer.asInteger());
        if (current > 0) {
            paySheet.first();
            paySheet.moveBy(current - 1);
        }
    }
    const int count = int(employees.size());
    if (progress.started)
        progress.started(toPeriod - fromPeriod + 1, count);
    const std::map<std::pair<int, int>, double> pairs =
        periodEmployees(folder, historyFile, fromPeriod, toPeriod, std::nullopt);
    for (int p = fromPeriod; p <= toPeriod; ++p) {
        if (progress.period)
            progress.period();
        for (int k : employees) {
            if (progress.record)
                progress.record();
            const auto found = pairs.find({p, k});
            if (found == pairs.end())
                continue;
            rows.push_back({p, k, levy ? data::RoundTo2Decimals(found->second * 1 / 100) : 0.0});
        }
    }
    return rows;
}

std::vector<CorrectionRow> uifCorrections(const QString &folder, const QString &historyFile, int fromPeriod,
                                          int toPeriod, int fromWorker, int toWorker)
{
    std::vector<CorrectionRow> rows;
    if (toPeriod < fromPeriod || toWorker < fromWorker)
        return rows;
    // In period order, then employee number: the order of the two loops.
    for (const auto &entry :
         periodEmployees(folder, historyFile, fromPeriod, toPeriod, {{fromWorker, toWorker}}))
        rows.push_back({entry.first.first, entry.first.second, 0.0});
    return rows;
}

int appendCorrections(Table &history, CorrectionKind kind, const std::vector<CorrectionRow> &rows)
{
    const bool sdl = kind == CorrectionKind::Sdl;
    const int account = sdl ? 21 : 12;
    const QString description = sdl ? QStringLiteral("SDL contribution") : QStringLiteral("UIF contribution");
    const QString code = sdl ? QStringLiteral("4142") : QStringLiteral("4141");
    clearHistoryFilter(history);
    if (rows.empty())
        return 0;
    // Appended through a table object of their own in row-number order, so that no row has to
    // find its place in the page's order; the page's object reads the history again at the end.
    Table writer(history.databaseName(), history.tableName());
    writer.open();
    platform::db::Transaction unit(history.databaseName(), {history.tableName()});
    platform::db::Field &periode = writer.fieldByName(kPeriode);
    platform::db::Field &klok = writer.fieldByName(kKlok);
    platform::db::Field &rekening = writer.fieldByName(kRekening);
    platform::db::Field &beskrywing = writer.fieldByName(kBeskrywing);
    platform::db::Field &kode = writer.fieldByName(kKode);
    platform::db::Field &debiet = writer.fieldByName(kDebiet);
    for (const CorrectionRow &row : rows) {
        writer.append();
        periode.setAsInteger(row.period);
        klok.setAsInteger(row.klok);
        rekening.setAsInteger(account);
        beskrywing.setAsString(description);
        kode.setAsString(code);
        debiet.setAsFloat(row.debiet);
        writer.post();
    }
    unit.commit();
    history.refresh();
    return int(rows.size());
}

int removeSdlEntries(Table &history, const RemovalProgress &progress)
{
    const Filter passes[] = {where(kKode) == QStringLiteral("4142"),
                             where(kBeskrywing) == QStringLiteral("SDL contribution"),
                             where(kRekening) == 21};
    platform::db::Transaction unit(history.databaseName(), {history.tableName()});
    int removed = 0;
    for (int pass = 0; pass < 3; ++pass) {
        const int inView = history.recordCount();
        const int gone = history.deleteWhere(passes[pass]);
        removed += gone;
        if (progress.pass)
            progress.pass(pass == 0 ? 1 : 2, inView, gone);
    }
    unit.commit();
    return removed;
}

} // namespace returns
