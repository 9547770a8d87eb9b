#include "paysheet/logic/AccountStatement.h"

#include "data/logic/Unitdata.h"

#include "platform/core/Language.h"
#include "platform/core/Paths.h"
#include "platform/core/RegionalSettings.h"
#include "platform/db/Table.h"
#include "platform/peer/PeerFile.h"

namespace paysheet {

namespace {

// Cut to width and padded on the right with blanks.
QString column(const QString &text, int width)
{
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

// Two decimals with a full stop, right-aligned; wider when it does not fit.
QString amount(double value, int width)
{
    return QString::number(value, 'f', 2).rightJustified(width, QLatin1Char(' '));
}

} // namespace

QStringList accountStatementLines(const AccountStatement &statement)
{
    using platform::core::lang;
    const QString dot = QStringLiteral(".");
    QStringList lines{statement.firmaNaam, dot, statement.account, dot, dot};
    for (const StatementHolder &h : statement.holders) {
        const QString number = QString::number(h.nommer).left(5);
        const QString name = h.naam.left(40);
        lines << (statement.allEmployees ? column(number, 5) : number) + QLatin1Char(' ') +
                     (statement.allEmployees ? column(name, 40) : name) +
                     lang(QStringLiteral("Balance : "), QStringLiteral("Balans : ")) + amount(h.balans, 12);
        lines << lang(
            QStringLiteral("Date      Reference      Description                  Debit    Credit "),
            QStringLiteral("Datum     Verwysing      Besonderhede                 Debiet   Krediet"));
        for (const StatementEntry &e : h.entries)
            lines << column(platform::core::formatShortDate(e.datum), 10) + column(e.verw, 15) +
                         column(e.besonderhede, 25) + amount(e.debiet, 10) + amount(e.krediet, 10);
        lines << dot << dot;
    }
    return lines;
}

QString writeAccountStatement(const QString &folder, const AccountStatement &statement)
{
    // Free text of the tables: a character the code page lacks prints as "?" rather than no statement.
    platform::peer::PeerFile file({.unmappable = platform::peer::Unmappable::Replace});
    for (const QString &line : accountStatementLines(statement))
        file.add(line);
    const QString path = platform::core::entryPath(folder, QStringLiteral("RSTAAT.TXT"));
    file.write(path);
    return path;
}

bool textStatementSelected(const QString &koevert)
{
    return koevert == QLatin1String("A5 Teksstaat") ||
           koevert.compare(QLatin1String("URB FORMAAT"), Qt::CaseInsensitive) == 0;
}

AccountStatement collectAccountStatement(TFormdata &dm, bool all)
{
    AccountStatement s;
    s.firmaNaam = dm.Tablemagt.fieldByName(QStringLiteral("FirmaNaam")).asString();
    s.account = dm.Table1.fieldByName(QStringLiteral("Beskrywing")).asString();
    s.allEmployees = all;
    auto add = [&](int nommer, const QString &naam) {
        if (!dm.Table18.locate({QStringLiteral("Klok")}, {nommer}))
            return;
        StatementHolder h{nommer, naam, dm.Table18.fieldByName(QStringLiteral("Balans")).asFloat(), {}};
        platform::db::Table &ledger = dm.Table19;
        for (ledger.first(); !ledger.eof(); ledger.next())
            h.entries << StatementEntry{ledger.fieldByName(QStringLiteral("Datum")).asDate(),
                                        ledger.fieldByName(QStringLiteral("Verw")).asString(),
                                        ledger.fieldByName(QStringLiteral("Besonderhede")).asString(),
                                        ledger.fieldByName(QStringLiteral("Debiet")).asFloat(),
                                        ledger.fieldByName(QStringLiteral("Krediet")).asFloat()};
        s.holders << h;
    };
    if (!all) {
        if (!dm.Table16.isEmpty())
            add(dm.Table16.fieldByName(QStringLiteral("Nommer")).asInteger(),
                dm.Table16.fieldByName(QStringLiteral("Naam")).asString());
        return s;
    }
    // A handle of its own: the shared pay sheet keeps its place, order and filter.
    platform::db::Table sheet(dm.payrollFolder(), QStringLiteral("BSTAAT.DB"));
    sheet.setIndexName(QStringLiteral("Numeries"));
    sheet.open();
    for (sheet.first(); !sheet.eof(); sheet.next())
        add(sheet.fieldByName(QStringLiteral("Nommer")).asInteger(),
            sheet.fieldByName(QStringLiteral("Naam")).asString());
    return s;
}

} // namespace paysheet
