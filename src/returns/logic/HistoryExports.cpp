#include "returns/logic/HistoryExports.h"

#include "platform/core/NumberFormat.h"
#include "platform/core/Paths.h"
#include "platform/core/RegionalSettings.h"
#include "platform/db/ControlsDisabled.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/peer/CsvRecord.h"
#include "platform/peer/PeerFile.h"

#include <QFileInfo>

#include <array>
#include <map>
#include <stdexcept>

namespace returns {

using platform::db::Field;
using platform::peer::CsvRecord;

namespace {

// User files: a character Windows-1252 lacks is written as "?".
platform::peer::PeerFileOptions exportOptions()
{
    return {.unmappable = platform::peer::Unmappable::Replace};
}

QString exportPath(const QString &folder, const QString &fileName)
{
    return platform::core::entryPath(folder, fileName);
}

// The shortest general form with ".", up to 15 significant digits; empty for an empty amount.
QString general(const std::optional<Currency> &value)
{
    return value ? platform::core::formatGeneral(value->toDouble(), QLatin1Char('.')) : QString();
}

// A line of fields joined by ",", built in place; a text holding a comma, a quote or a line
// break is quoted as CsvRecord quotes it.
class CsvLine
{
public:
    explicit CsvLine(QString &line) : line_(line) {}

    CsvLine &plain(QStringView field)
    {
        separate();
        line_ += field;
        return *this;
    }
    CsvLine &text(const QString &field)
    {
        separate();
        bool quoted = false;
        for (const QChar c : field)
            if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\r') ||
                c == QLatin1Char('\n')) {
                quoted = true;
                break;
            }
        line_ += quoted ? CsvRecord().text(field).toString() : field;
        return *this;
    }
    CsvLine &whole(const std::optional<int> &value)
    {
        separate();
        if (value)
            line_ += QString::number(*value);
        return *this;
    }
    // Fixed decimals with "." right-aligned in the width; an empty amount as 0.
    CsvLine &fixed(const std::optional<double> &value, int width, int decimals)
    {
        separate();
        line_ += platform::core::formatFixed(value.value_or(0.0), decimals, width);
        return *this;
    }

private:
    void separate()
    {
        if (count_++ > 0)
            line_ += QLatin1Char(',');
    }

    QString &line_;
    int count_ = 0;
};

std::optional<int> wholeOf(const Field &field)
{
    return field.isNull() ? std::nullopt : std::optional<int>(field.asInteger());
}

std::optional<double> amountOf(const Field &field)
{
    return field.isNull() ? std::nullopt : std::optional<double>(field.asFloat());
}

std::optional<Currency> currencyOf(const Field &field)
{
    return field.isNull() ? std::nullopt : std::optional<Currency>(Currency(field.asFloat()));
}

// A query over the payroll folder's tables, its rows in the order its text gives.
void openQuery(platform::db::Query &q, const QString &folder, const QString &sql)
{
    q.setDatabaseName(folder);
    q.setUnorderedTables(true);
    q.setSql(sql);
    q.open();
}

struct PaySheetEmployee
{
    int number = 0;
    QString name;
};

// The pay sheet's records in number order, those without a number left out.
std::vector<PaySheetEmployee> paySheetEmployees(const QString &folder)
{
    platform::db::Query q;
    q.setObjectName(QStringLiteral("PaySheetEmployees"));
    openQuery(q, folder,
              QStringLiteral("SELECT Nommer, Naam FROM BSTAAT WHERE Nommer IS NOT NULL ORDER BY Nommer"));
    std::vector<PaySheetEmployee> employees;
    const Field &number = q.fieldByName(QStringLiteral("Nommer"));
    const Field &name = q.fieldByName(QStringLiteral("Naam"));
    for (q.first(); !q.eof(); q.next())
        employees.push_back({number.asInteger(), name.asString()});
    return employees;
}

// The history row the view's cursor is on.
class HistoryFields
{
public:
    explicit HistoryFields(platform::db::Dataset &view)
        : periode_(view.fieldByName(QStringLiteral("Periode"))),
          klok_(view.fieldByName(QStringLiteral("Klok"))),
          rekening_(view.fieldByName(QStringLiteral("Rekening"))),
          datum_(view.fieldByName(QStringLiteral("Datum"))),
          verwysing_(view.fieldByName(QStringLiteral("Verwysing"))),
          beskrywing_(view.fieldByName(QStringLiteral("Beskrywing"))),
          bygewerk_(view.fieldByName(QStringLiteral("Bygewerk"))),
          kode_(view.fieldByName(QStringLiteral("Kode"))), ind_(view.fieldByName(QStringLiteral("Ind"))),
          klaringno_(view.fieldByName(QStringLiteral("Klaringno"))),
          hoev_(view.fieldByName(QStringLiteral("Hoev"))),
          tarief_(view.fieldByName(QStringLiteral("Tarief"))),
          debiet_(view.fieldByName(QStringLiteral("Debiet"))),
          krediet_(view.fieldByName(QStringLiteral("Krediet")))
    {
    }

    // A Pastel line needs an amount in Krediet: the rows without one are passed over unread.
    bool hasCredit() const { return !krediet_.isNull() && krediet_.asFloat() != 0; }

    HistoryExportRow row() const
    {
        HistoryExportRow r;
        r.periode = wholeOf(periode_);
        r.klok = wholeOf(klok_);
        r.rekening = wholeOf(rekening_);
        r.datum = datum_.isNull() ? QDate() : datum_.asDate();
        r.verwysing = verwysing_.asString();
        r.beskrywing = beskrywing_.asString();
        r.bygewerk = bygewerk_.asString();
        r.kode = kode_.asString();
        r.ind = ind_.asString();
        r.klaringno = klaringno_.asString();
        r.hoev = amountOf(hoev_);
        r.tarief = amountOf(tarief_);
        r.debiet = amountOf(debiet_);
        r.krediet = amountOf(krediet_);
        return r;
    }

private:
    Field &periode_, &klok_, &rekening_, &datum_, &verwysing_, &beskrywing_, &bygewerk_, &kode_, &ind_,
        &klaringno_, &hoev_, &tarief_, &debiet_, &krediet_;
};

const char *const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
const char *const kMonthShortNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

} // namespace

QString historyFileName(HistoryFile file)
{
    return file == HistoryFile::Pastel ? QStringLiteral("Pastel.csv") : QStringLiteral("History_Export.csv");
}

namespace {

// The row's line with its date as given in the regional short format.
std::optional<QString> lineWithDate(HistoryFile file, const HistoryExportRow &row, const QString &date)
{
    QString line;
    line.reserve(128);
    CsvLine out(line);
    if (file == HistoryFile::Pastel) {
        if (!row.krediet || *row.krediet == 0)
            return std::nullopt;
        out.whole(row.klok).whole(row.rekening).plain(u"001").plain(u"002");
        out.fixed(row.hoev, 8, 1).fixed(row.tarief, 8, 2).fixed(row.krediet, 8, 2).plain(u"N");
        return line;
    }
    out.whole(row.periode).whole(row.klok).whole(row.rekening);
    out.text(row.datum.isValid() ? platform::core::formatShortDate(row.datum) : QString())
        .text(row.verwysing);
    out.fixed(row.hoev, 8, 1).fixed(row.tarief, 10, 2).fixed(row.debiet, 10, 2).fixed(row.krediet, 10, 2);
    out.text(row.beskrywing).text(row.bygewerk).text(row.kode).text(row.ind).text(row.klaringno);
    return line;
}

// The short dates of a walk: the rows of a period mostly share one.
class ShortDates
{
public:
    const QString &of(const QDate &date)
    {
        if (date != last_) {
            last_ = date;
            text_ = date.isValid() ? platform::core::formatShortDate(date) : QString();
        }
        return text_;
    }

private:
    QDate last_;
    QString text_;
};

} // namespace

std::optional<QString> historyFileLine(HistoryFile file, const HistoryExportRow &row)
{
    return lineWithDate(file, row, ShortDates().of(row.datum));
}

qint64 writeHistoryFile(platform::db::Dataset &view, HistoryFile file, const QString &folder)
{
    platform::peer::PeerFileStream out(exportPath(folder, historyFileName(file)), exportOptions());
    if (file == HistoryFile::Pastel) {
        out.add(QStringLiteral("PASTEL EXPORT DATA"));
        out.add(QStringLiteral(
            "Employee nr,Transaction Code,Job Code,Cost Centre,Quantity,Rate,Amount,Override"));
    } else {
        out.add(QStringLiteral("MAIN EXPORT DATA"));
        out.add(
            QStringLiteral("Period,EmployeeNr,Account,Date,Reference,Quantity,Rate,Debit,Credit,Description,"
                           "Admin,Code,Ind,Klaring"));
    }
    const platform::db::ControlsDisabled quiet(view);
    const HistoryFields fields(view);
    ShortDates dates;
    qint64 written = 0;
    for (view.first(); !view.eof(); view.next()) {
        if (file == HistoryFile::Pastel && !fields.hasCredit())
            continue;
        const HistoryExportRow row = fields.row();
        const std::optional<QString> line = lineWithDate(file, row, dates.of(row.datum));
        if (!line)
            continue;
        out.add(*line);
        ++written;
    }
    out.commit();
    return written;
}

EtiMonthFile etiMonthFile(int month)
{
    if (month < 1 || month > 12)
        throw std::out_of_range("no calendar month");
    const QString shortName = QLatin1String(kMonthShortNames[month - 1]);
    return {shortName, QStringLiteral("ETI%1.csv").arg(shortName),
            QStringLiteral("ETI ") + QLatin1String(kMonthNames[month - 1]),
            QStringLiteral("Totaal vir %1: R").arg(shortName)};
}

std::vector<EtiExportRow> etiMonthRows(const QString &folder, int month)
{
    platform::db::Query q;
    q.setObjectName(QStringLiteral("EtiMonthRows"));
    q.setParam(QStringLiteral("month"), month);
    openQuery(q, folder,
              QStringLiteral("SELECT No, ETI FROM \"ETIReport.DB\" WHERE Month = :month AND No IS NOT NULL "
                             "ORDER BY No, Nr"));
    std::map<int, std::vector<std::optional<Currency>>> amounts;
    const Field &number = q.fieldByName(QStringLiteral("No"));
    const Field &eti = q.fieldByName(QStringLiteral("ETI"));
    for (q.first(); !q.eof(); q.next())
        amounts[number.asInteger()].push_back(currencyOf(eti));
    std::vector<EtiExportRow> rows;
    for (const PaySheetEmployee &employee : paySheetEmployees(folder)) {
        const auto found = amounts.find(employee.number);
        if (found == amounts.end())
            continue;
        for (const std::optional<Currency> &amount : found->second)
            rows.push_back({employee.number, employee.name, amount});
    }
    return rows;
}

void writeEtiMonth(const QString &folder, int month, const std::vector<EtiExportRow> &rows)
{
    const EtiMonthFile names = etiMonthFile(month);
    platform::peer::PeerFile out(exportOptions());
    out.add(names.title);
    out.add(QStringLiteral("Number,Name,ETI"));
    Currency total;
    for (const EtiExportRow &row : rows) {
        out.add(CsvRecord().integer(row.number).text(row.name).text(general(row.eti)).toString());
        if (row.eti)
            total += *row.eti;
    }
    out.add(names.totalLabel + general(total));
    out.write(exportPath(folder, names.fileName));
}

std::vector<CertificateDataRow> certificateDataRows(const QString &folder)
{
    enum Column
    {
        Paye,
        Uif,
        Sdl
    };
    platform::db::Query q;
    q.setObjectName(QStringLiteral("CertificateDataLines"));
    q.setParams(
        {QStringLiteral("4101"), QStringLiteral("4102"), QStringLiteral("4141"), QStringLiteral("4142")});
    openQuery(q, folder,
              QStringLiteral(
                  "SELECT Nommer, Kode, Bedrag FROM TAX WHERE Nommer IS NOT NULL AND Kode IN (?, ?, ?, ?) "
                  "ORDER BY Nommer, Nr"));
    std::map<int, std::array<std::optional<Currency>, 3>> lines;
    const Field &number = q.fieldByName(QStringLiteral("Nommer"));
    const Field &kode = q.fieldByName(QStringLiteral("Kode"));
    const Field &bedrag = q.fieldByName(QStringLiteral("Bedrag"));
    for (q.first(); !q.eof(); q.next()) {
        const QString code = kode.asString();
        const Column column = code == QLatin1String("4141")   ? Uif
                              : code == QLatin1String("4142") ? Sdl
                                                              : Paye;
        // The last line walked wins, an empty amount too.
        lines[number.asInteger()][column] = currencyOf(bedrag);
    }
    std::vector<CertificateDataRow> rows;
    for (const PaySheetEmployee &employee : paySheetEmployees(folder)) {
        CertificateDataRow row{employee.number, employee.name, {}, {}, {}};
        const auto found = lines.find(employee.number);
        if (found != lines.end()) {
            row.paye = found->second[Paye];
            row.uif = found->second[Uif];
            row.sdl = found->second[Sdl];
        }
        rows.push_back(row);
    }
    return rows;
}

void writeCertificateData(const QString &folder, const std::vector<CertificateDataRow> &rows)
{
    platform::peer::PeerFile out(exportOptions());
    out.add(QStringLiteral("IRP5 Certificate Data"));
    out.add(QStringLiteral("Number,Name,PAYE,UIF,SDL"));
    Currency paye, uif, sdl;
    for (const CertificateDataRow &row : rows) {
        out.add(CsvRecord()
                    .integer(row.number)
                    .text(row.name)
                    .text(general(row.paye))
                    .text(general(row.uif))
                    .text(general(row.sdl))
                    .toString());
        paye += row.paye.value_or(Currency());
        uif += row.uif.value_or(Currency());
        sdl += row.sdl.value_or(Currency());
    }
    out.add(QStringLiteral("Totale: R,,") + general(paye) + QLatin1Char(',') + general(uif) +
            QLatin1Char(',') + general(sdl));
    out.write(exportPath(folder, kCertificateDataFile));
}

std::optional<AccountTotalsFile> accountTotalsFile(int account)
{
    switch (account) {
    case 11:
        return AccountTotalsFile{11, QStringLiteral("PAYEPerEmployee.csv"),
                                 QStringLiteral("PAYE Per Employee"), QStringLiteral("Number,PAYE")};
    case 12:
        return AccountTotalsFile{12, QStringLiteral("UIFPerEmployee.csv"), QStringLiteral("UIF Per Employee"),
                                 QStringLiteral("Number,UIF")};
    case 21:
        return AccountTotalsFile{21, QStringLiteral("SDLPerEmployee.csv"), QStringLiteral("SDL Per Employee"),
                                 QStringLiteral("Number,SDL")};
    default:
        return std::nullopt;
    }
}

std::optional<std::pair<int, int>> viewNumberRange(platform::db::Dataset &view)
{
    const platform::db::ControlsDisabled quiet(view);
    const Field &klok = view.fieldByName(QStringLiteral("Klok"));
    std::optional<std::pair<int, int>> range;
    const QStringList order = view.indexFieldNames();
    if (!order.isEmpty() && order.front().compare(QLatin1String("Klok"), Qt::CaseInsensitive) == 0) {
        // In number order: the first and the last row with a number.
        for (view.first(); !view.eof() && klok.isNull(); view.next()) {
        }
        if (view.eof())
            return std::nullopt;
        const int first = klok.asInteger();
        for (view.last(); !view.bof() && klok.isNull(); view.prior()) {
        }
        const int last = klok.asInteger();
        view.last();
        return std::pair{first, last};
    }
    for (view.first(); !view.eof(); view.next()) {
        if (klok.isNull())
            continue;
        const int n = klok.asInteger();
        if (!range)
            range = std::pair{n, n};
        else
            range = std::pair{std::min(range->first, n), std::max(range->second, n)};
    }
    return range;
}

std::vector<NumberTotal> accountTotalsPerNumber(const QString &folder, const QString &historyFile,
                                                int account, std::optional<std::pair<int, int>> range)
{
    std::vector<NumberTotal> rows;
    if (!range)
        return rows;
    platform::db::Query q;
    q.setObjectName(QStringLiteral("AccountTotalsPerNumber"));
    q.setParam(QStringLiteral("account"), account);
    q.setParam(QStringLiteral("first"), range->first);
    q.setParam(QStringLiteral("last"), range->second);
    // Summed in whole ten-thousandths, so that no cent is lost to rounding.
    openQuery(
        q, folder,
        QStringLiteral("SELECT Klok, SUM(CAST(ROUND(COALESCE(Debiet, 0) * 10000) AS INTEGER)) AS Debits, "
                       "SUM(CAST(ROUND(COALESCE(Krediet, 0) * 10000) AS INTEGER)) AS Credits FROM %1 "
                       "WHERE Rekening = :account AND Klok BETWEEN :first AND :last GROUP BY Klok")
            .arg(QFileInfo(historyFile).completeBaseName()));
    std::map<int, Currency> totals;
    const Field &klok = q.fieldByName(QStringLiteral("Klok"));
    const Field &debits = q.fieldByName(QStringLiteral("Debits"));
    const Field &credits = q.fieldByName(QStringLiteral("Credits"));
    for (q.first(); !q.eof(); q.next())
        totals[klok.asInteger()] = Currency::fromUnits(debits.value().toLongLong()) -
                                   Currency::fromUnits(credits.value().toLongLong());
    rows.reserve(size_t(range->second - range->first + 1));
    for (int n = range->first; n <= range->second; ++n) {
        const auto found = totals.find(n);
        rows.push_back({n, found == totals.end() ? Currency() : found->second});
    }
    return rows;
}

void writeAccountTotals(const QString &folder, const AccountTotalsFile &file,
                        const std::vector<NumberTotal> &rows)
{
    platform::peer::PeerFile out(exportOptions());
    out.add(file.title);
    out.add(file.header);
    Currency total;
    for (const NumberTotal &row : rows) {
        out.add(QString::number(row.number) + QLatin1Char(',') + general(row.total));
        total += row.total;
    }
    out.add(QStringLiteral("TOTAL = ,") + general(total));
    out.write(exportPath(folder, file.fileName));
}

} // namespace returns
