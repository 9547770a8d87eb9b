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
#include <QHash>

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
// The rows the corrections append: the levy's and the UIF's account and code.
constexpr int kSdlAccount = 21;
constexpr int kUifAccount = 12;
const QString kSdlCode = QStringLiteral("4142");
const QString kUifCode = QStringLiteral("4141");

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

// The page's table object closed while a unit of work appends to its file, and opened again
// after, also after an error, with its filter and order: its view, up to the whole history, is
// then not read whole for the unit. Its controls stay as they are meanwhile.
class ViewClosed
{
public:
    explicit ViewClosed(Table &view) : view_(view), quiet_(view), open_(view.active())
    {
        if (open_)
            view_.close();
    }
    ~ViewClosed()
    {
        try {
            reopen();
        } catch (...) {
            // The error that ended the unit is the one reported.
        }
    }
    ViewClosed(const ViewClosed &) = delete;
    ViewClosed &operator=(const ViewClosed &) = delete;
    void reopen()
    {
        if (open_) {
            open_ = false;
            view_.open();
        }
    }

private:
    Table &view_;
    platform::db::ControlsDisabled quiet_;
    bool open_;
};

// The fields "Add" and "Add Period" copy: every field of the history but its row number.
const char *const kCopiedFields[] = {"Klok",   "Rekening", "Periode",   "Datum",     "Hoev",
                                     "Tarief", "Debiet",   "Krediet",   "Verwysing", "Bygewerk",
                                     "Kode",   "Ind",      "Klaringno", "Beskrywing"};

// The values of the fields as one key, the same for the same values stored alike: numbers to
// the last bit, texts letter for letter, an empty field only as another.
QByteArray contentKey(const std::vector<QVariant> &values)
{
    QByteArray key;
    key.reserve(160);
    const auto add = [&key](char tag, const void *data, qsizetype size) {
        key.append(tag);
        key.append(static_cast<const char *>(data), size);
    };
    for (const QVariant &v : values) {
        switch (v.isNull() ? QMetaType::UnknownType : v.metaType().id()) {
        case QMetaType::UnknownType:
            key.append('0');
            break;
        case QMetaType::Int: {
            const qint64 n = v.toInt();
            add('i', &n, sizeof n);
            break;
        }
        case QMetaType::Double: {
            const double d = v.toDouble();
            add('d', &d, sizeof d);
            break;
        }
        case QMetaType::QDate: {
            const qint64 day = v.toDate().toJulianDay();
            add('D', &day, sizeof day);
            break;
        }
        default: {
            const QString text = v.toString();
            const qint64 size = text.size();
            add('s', &size, sizeof size);
            key.append(reinterpret_cast<const char *>(text.constData()), size * qsizetype(sizeof(QChar)));
            break;
        }
        }
    }
    return key;
}

// The first and last employee number of a period of the source.
struct NumberRange
{
    QVariant first, last; // empty when the period's rows have no number
};

// The employee numbers of each period of the source table (of `period` only, when given): one
// grouped query. The history's rows of a period that can hold a source row lie within them.
std::map<std::optional<int>, NumberRange> sourceNumbers(const MergeSource &from, std::optional<int> period)
{
    platform::db::Query q;
    q.setObjectName(QStringLiteral("MergeNumbers"));
    q.setDatabaseName(from.folder);
    q.setUnorderedTables(true);
    QString sql = QStringLiteral("SELECT Periode, MIN(Klok) AS First, MAX(Klok) AS Last FROM %1")
                      .arg(QFileInfo(from.tableFile).completeBaseName());
    if (period) {
        sql += QStringLiteral(" WHERE Periode = :period");
        q.setParam(QStringLiteral("period"), *period);
    }
    q.setSql(sql + QStringLiteral(" GROUP BY Periode"));
    q.open();
    std::map<std::optional<int>, NumberRange> numbers;
    platform::db::Field &periode = q.fieldByName(kPeriode);
    platform::db::Field &first = q.fieldByName(QStringLiteral("First"));
    platform::db::Field &last = q.fieldByName(QStringLiteral("Last"));
    for (q.first(); !q.eof(); q.next())
        numbers[periode.isNull() ? std::nullopt : std::optional<int>(periode.asInteger())] = {first.value(),
                                                                                              last.value()};
    q.close();
    return numbers;
}

// The history's rows that can hold a source row of the period: of its numbers, or without one.
Filter heldRows(const QVariant &period, const NumberRange &numbers)
{
    Filter rows = where(kKlok).isNull();
    if (!numbers.first.isNull())
        rows = rows || where(kKlok).between(numbers.first, numbers.last);
    return (period.isNull() ? where(kPeriode).isNull() : where(kPeriode) == period) && rows;
}

// A (period, employee) pair of the history: the earnings of its rows (Krediet of accounts 1 to
// 10) and whether it holds a row of the correction's account and code already.
struct PairRows
{
    double earnings = 0;
    bool corrected = false;
};

// The (period, employee) pairs of the history within the ranges: one grouped query, as the
// per-pair test of "has a row of any account" would find them.
std::map<std::pair<int, int>, PairRows> periodEmployees(const QString &folder, const QString &historyFile,
                                                        int fromPeriod, int toPeriod,
                                                        std::optional<std::pair<int, int>> workers,
                                                        int account, const QString &code)
{
    platform::db::Query q;
    q.setObjectName(QStringLiteral("HistoryPairs"));
    q.setDatabaseName(folder);
    q.setUnorderedTables(true);
    const QString table = QFileInfo(historyFile).completeBaseName();
    QString sql =
        QStringLiteral("SELECT Periode, Klok, "
                       "SUM(CASE WHEN Rekening BETWEEN 1 AND 10 THEN COALESCE(Krediet, 0) ELSE 0 END) "
                       "AS Earnings, MAX(Rekening = :account AND Kode = :code) AS Corrected "
                       "FROM %1 WHERE +Periode BETWEEN :first AND :last AND Klok IS NOT NULL")
            .arg(table);
    if (workers)
        sql += QStringLiteral(" AND +Klok BETWEEN :fromWorker AND :toWorker");
    sql += QStringLiteral(" GROUP BY Periode, Klok");
    q.setSql(sql);
    q.setParam(QStringLiteral("first"), fromPeriod);
    q.setParam(QStringLiteral("last"), toPeriod);
    q.setParam(QStringLiteral("account"), account);
    q.setParam(QStringLiteral("code"), code);
    if (workers) {
        q.setParam(QStringLiteral("fromWorker"), workers->first);
        q.setParam(QStringLiteral("toWorker"), workers->second);
    }
    q.open();
    std::map<std::pair<int, int>, PairRows> pairs;
    platform::db::Field &period = q.fieldByName(kPeriode);
    platform::db::Field &klok = q.fieldByName(kKlok);
    platform::db::Field &earnings = q.fieldByName(QStringLiteral("Earnings"));
    platform::db::Field &corrected = q.fieldByName(QStringLiteral("Corrected"));
    for (q.first(); !q.eof(); q.next())
        pairs[{period.asInteger(), klok.asInteger()}] = {earnings.asFloat(),
                                                         !corrected.isNull() && corrected.asInteger() != 0};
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

QString mergeSkippedMessage(const MergeResult &result)
{
    return platform::core::lang(
               QStringLiteral("%1 rows added; %2 rows were in the history already and were not added again"),
               QStringLiteral(
                   "%1 rye bygevoeg; %2 rye was reeds in die geskiedenis en is nie weer bygevoeg nie"))
        .arg(result.appended)
        .arg(result.skipped);
}

MergeResult mergeHistory(Table &source, const MergeSource &from, Table &history, std::optional<int> period,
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
    // The table object keeps its range when closed: an "Add" after an "Add Period" reads all.
    if (period)
        source.setRange({*period}, {*period});
    else
        source.cancelRange();

    // Every field but the row number, by name: a source without one of them is no history table.
    QStringList names;
    std::vector<platform::db::Field *> copied;
    for (const char *name : kCopiedFields) {
        names << QString::fromLatin1(name);
        copied.push_back(&source.fieldByName(names.back()));
    }
    platform::db::Field &sourcePeriod = source.fieldByName(kPeriode);
    const std::map<std::optional<int>, NumberRange> numbers = sourceNumbers(from, period);

    ViewClosed away(history);
    platform::db::Transaction unit(history.databaseName(), {history.tableName()});
    // The rows of the history in the period the walk is in that can hold a source row, by their
    // copied values, as often as each is there: a source row that finds one there is merged
    // already and takes it up. The source is walked in period order, so each period's rows are
    // read once. The table object opens within the unit, so its view is never read whole for it;
    // it appends the rows too.
    Table present(history.databaseName(), history.tableName());
    present.setIndexName(QStringLiteral("perklokrek"));
    present.setFilter(where(kPeriode) == sourcePeriod.value());
    present.setFiltered(true);
    present.open();
    std::vector<platform::db::Field *> held;
    for (const QString &name : names)
        held.push_back(&present.fieldByName(name));
    QHash<QByteArray, int> there;
    std::optional<QVariant> thereFor;
    std::vector<std::vector<QVariant>> rows;
    std::vector<QVariant> values(copied.size());
    MergeResult result;
    const auto flush = [&] {
        present.appendRecords(names, rows);
        result.appended += int(rows.size());
        rows.clear();
    };
    const auto read = [&values](const std::vector<platform::db::Field *> &fields) {
        for (size_t i = 0; i < fields.size(); ++i)
            values[i] = fields[i]->value();
    };
    for (source.first(); !source.eof(); source.next()) {
        const QVariant p = sourcePeriod.value();
        if (!thereFor || *thereFor != p) {
            there.clear();
            const auto range = numbers.find(p.isNull() ? std::nullopt : std::optional<int>(p.toInt()));
            present.setFilter(heldRows(p, range == numbers.end() ? NumberRange() : range->second));
            for (present.first(); !present.eof(); present.next()) {
                read(held);
                ++there[contentKey(values)];
            }
            thereFor = p;
        }
        read(copied);
        const auto found = there.find(contentKey(values));
        if (found != there.end() && *found > 0) {
            --*found;
            ++result.skipped;
            continue;
        }
        rows.push_back(values);
        if (progress.appended)
            progress.appended();
        if (rows.size() >= 65536)
            flush();
    }
    flush();
    unit.commit();
    away.reopen();
    return result;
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
    const std::map<std::pair<int, int>, PairRows> pairs =
        periodEmployees(folder, historyFile, fromPeriod, toPeriod, std::nullopt, kSdlAccount, kSdlCode);
    for (int p = fromPeriod; p <= toPeriod; ++p) {
        if (progress.period)
            progress.period();
        for (int k : employees) {
            if (progress.record)
                progress.record();
            const auto found = pairs.find({p, k});
            if (found == pairs.end() || found->second.corrected)
                continue;
            rows.push_back({p, k, levy ? data::RoundTo2Decimals(found->second.earnings * 1 / 100) : 0.0});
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
    for (const auto &[pair, found] : periodEmployees(folder, historyFile, fromPeriod, toPeriod,
                                                     {{fromWorker, toWorker}}, kUifAccount, kUifCode))
        if (!found.corrected)
            rows.push_back({pair.first, pair.second, 0.0});
    return rows;
}

int appendCorrections(Table &history, CorrectionKind kind,
                      const std::function<std::vector<CorrectionRow>()> &corrections)
{
    const bool sdl = kind == CorrectionKind::Sdl;
    const int account = sdl ? kSdlAccount : kUifAccount;
    const QString description = sdl ? QStringLiteral("SDL contribution") : QStringLiteral("UIF contribution");
    const QString code = sdl ? kSdlCode : kUifCode;
    clearHistoryFilter(history);
    // The view is closed first: its reads would keep another workstation's commit waiting for the
    // unit, and the unit waiting for that workstation.
    ViewClosed away(history);
    Table writer(history.databaseName(), history.tableName());
    writer.open();
    platform::db::Transaction unit(history.databaseName(), {history.tableName()});
    const std::vector<CorrectionRow> rows = corrections();
    if (rows.empty())
        return 0;
    std::vector<std::vector<QVariant>> records;
    records.reserve(rows.size());
    for (const CorrectionRow &row : rows)
        records.push_back({row.period, row.klok, account, description, code, row.debiet});
    writer.appendRecords({kPeriode, kKlok, kRekening, kBeskrywing, kKode, kDebiet}, records);
    unit.commit();
    away.reopen();
    return int(rows.size());
}

int removeSdlEntries(Table &history, const RemovalProgress &progress)
{
    const Filter passes[] = {where(kKode) == kSdlCode,
                             where(kBeskrywing) == QStringLiteral("SDL contribution"),
                             where(kRekening) == kSdlAccount};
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
