/*
 * Builds the text statements line by line from the current records of the company, pay sheet and
 * employee tables. A Write function reads one employee through readStatementValues, hands the
 * values to its Lines function, and append encodes the lines and writes them to the device. The
 * Lines functions touch neither tables nor files, and they convert the texts with inCodePage
 * before cutting them. Both A5 layouts share a5Body, while the A6 statement and the payslip have
 * layouts of their own. Moving the pay sheet from one employee to the next is left to the caller.
 */
#include "payslips/logic/TextStatements.h"

#include "data/logic/InstallationSettings.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Codec.h"
#include "platform/core/IoError.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Paths.h"
#include "platform/core/RegionalSettings.h"
#include "platform/ini/IniFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

namespace payslips {

using platform::core::fitLeft;
using platform::core::formatInteger;
using platform::core::padRight;

namespace {

// A negative count gives no blanks, so callers may subtract a text's length without checking the
// result.
QString blanks(int count)
{
    return QString(std::max(count, 0), QLatin1Char(' '));
}

QString hyphens(int count)
{
    return QString(count, QLatin1Char('-'));
}

// Texts as the code page holds them, so cuts and padding count the bytes written.
QString inCodePage(const QString &text)
{
    return platform::core::fromWindows1252(platform::core::toWindows1252(text));
}

// Works on a copy and leaves the caller's values alone. A text field added to StatementValues has
// to join this list, or the layouts would cut and pad it by characters that may not match the
// bytes written.
StatementValues inCodePage(const StatementValues &values)
{
    StatementValues v = values;
    for (QString *text : {&v.firmaNaam, &v.wvfNommer, &v.vraesteller, &v.telefoon, &v.adreslyn1, &v.adreslyn2,
                          &v.poskode, &v.naam, &v.werkspan, &v.koevertBoodskap, &v.posbenaming, &v.idNommer})
        *text = inCodePage(*text);
    for (StatementPayLine &line : v.lines) {
        line.description = inCodePage(line.description);
        line.deductionDescription = inCodePage(line.deductionDescription);
    }
    return v;
}

QString date(const QDate &day)
{
    return platform::core::formatShortDate(day).left(12);
}

// A null UreGewerk prints as nothing, which keeps it apart from a stored zero.
QString hours(const StatementValues &v)
{
    return v.ureGewerk ? platform::core::formatGeneral(*v.ureGewerk) : QString();
}

// Where a column follows, the two texts are padded to the same length: "TOTAL DEDUCTIONS  " and
// "TOTALE AFTREKKINGS" both take 18 characters. A changed text has to keep that length or the
// amounts after it move.
QString lang(const StatementOptions &o, const char *english, const char *afrikaans)
{
    return QString::fromLatin1(o.english ? english : afrikaans);
}

QString heading(const StatementValues &v, const StatementOptions &o)
{
    return lang(o, "PAY SHEET    ", "BETAALSTAAT    ") + v.firmaNaam.left(60);
}

QString periodLine(const StatementValues &v, const StatementOptions &o, const QString &idNumber)
{
    return lang(o, "Period   : From  : ", "Periode  : Vanaf : ") + date(v.bPerDatum) +
           lang(o, " to  ", " tot ") + date(v.ePerDatum) + QStringLiteral("   ") +
           lang(o, "IDNo : ", "IDnr : ") + idNumber;
}

QString balanceHeader(const StatementOptions &o)
{
    return lang(o, "EARNINGS          TARIFF   QUAN    SUBTOT C |DEDUCTIONS      AMOUNT BALANCE",
                "VERDIENSTES       TARIEF   HOEV    SUBTOT K |AFTREKKINGS     BEDRAG BALANSE");
}

QString payLine(const StatementPayLine &line, bool withBalance)
{
    // The widths 16 + 8 + 6 + 10 and the bar's 2 put the bar in column 42; 16 + 9 more end the
    // deduction at 67, and the balance ends at 77, the length of the hyphen line. Descriptions are
    // cut to 15 so that a blank is left before the next column.
    QString text = fitLeft(line.description.left(15), 16) + statementNumber(line.tariff, 2, 8) +
                   statementNumber(line.quantity, 1, 6) + statementNumber(line.amount, 2, 10) +
                   QStringLiteral(" |") + fitLeft(line.deductionDescription.left(15), 16) +
                   statementNumber(line.deduction, 2, 9);
    if (withBalance)
        text += statementNumber(line.balance, 2, 10);
    return text;
}

QString firstTotalsLine(const StatementValues &v, const QString &grossLabel, const StatementOptions &o)
{
    // Every grossLabel passed in has 14 characters: 16 + 14 + 10 + 2 puts the bar in column 42,
    // below that of the pay lines.
    return blanks(16) + grossLabel + statementNumber(v.totVerd, 2, 10) + QStringLiteral(" |") + blanks(7) +
           lang(o, "TOTAL DEDUCTIONS  ", "TOTALE AFTREKKINGS") + statementNumber(v.totAft, 2, 10);
}

QString cashEarnings(const StatementValues &v, const StatementOptions &o)
{
    return blanks(12) + lang(o, "CASH EARNINGS     ", "KONTANT VERDIENSTE") +
           statementNumber(v.kontver, 2, 10) + QStringLiteral(" |");
}

// The A5 layouts' lines from the employee line to the hours line, without the spacing lines
// that the statement puts between them.
struct A5Body
{
    QStringList top;    // employee, period, work group, hyphens, header, pay lines, totals, net
    QString message;    // envelope message
    QStringList footer; // UIF, address, hours
};

A5Body a5Body(const StatementValues &v, const StatementOptions &o, const QString &grossLabel)
{
    A5Body body;
    const QString name = v.naam.left(60);
    // The job title starts in a fixed column as long as the name is shorter than 42 characters. A
    // longer name is kept, up to 60, and pushes the title right with one blank between them: a
    // name of 50 puts 51 characters before the title.
    body.top << formatInteger(v.nommer, 3) + blanks(2) +
                    (name.size() < 42 ? padRight(name, 42) : name + blanks(1)) + v.posbenaming.left(60);
    body.top << periodLine(v, o, v.idNommer.left(60));
    body.top << lang(o, "Work group : ", "Werkspan : ") + v.werkspan;
    body.top << hyphens(77);
    // The same option picks the header and, in payLine, the balance column, so the two have to
    // change together.
    body.top << (o.balances ? balanceHeader(o)
                            : lang(o, "EARNINGS          TARIFF   QUAN    SUBTOT C |DEDUCTIONS      AMOUNT",
                                   "VERDIENSTES       TARIEF   HOEV    SUBTOT K |AFTREKKINGS     BEDRAG"));
    for (const StatementPayLine &line : v.lines)
        body.top << payLine(line, o.balances);
    body.top << firstTotalsLine(v, grossLabel, o);
    body.top << cashEarnings(v, o) + blanks(12) + lang(o, "NET CALCULATED", "NETTO BEREKEN") +
                    statementNumber(v.netto, 2, 10);
    const QString rounded = statementNumber(v.nKleing, 2, 10);
    // The last line of this block has three forms, and the day tariff wins over the leave balance
    // when both apply. The three put the bar in column 42 and end with the rounded net. The test
    // for an empty setting keeps a company without a name from matching when no firm is set.
    if (!o.dayTariffFirm.isEmpty() && v.firmaNaam == o.dayTariffFirm) {
        const StatementPayLine &first = v.lines[0];
        // The day tariff is the first and seventh amounts together, divided by the first quantity
        // in units of nine. With a quantity of 45 and amounts of 1000 and 250 this is 1250 / 5 =
        // 250. A quantity of zero gives 0 instead of a division by zero.
        const double tariff =
            first.quantity == 0 ? 0.0 : (first.amount + v.lines[6].amount) / (first.quantity / 9);
        body.top << blanks(12) + QStringLiteral("         DAGTARIEF") + statementNumber(tariff, 2, 10) +
                        QStringLiteral(" |") + blanks(7) + QStringLiteral("    NETTO AFGEROND") + rounded;
    } else if (o.balances) {
        body.top << lang(o, "Leave available :", "Verlof beskikb : ") + statementNumber(v.verlofbal, 1, 5) +
                        blanks(19) + QStringLiteral("|") + blanks(11) +
                        lang(o, "NETTO ROUNDED ", "NETTO AFGEROND") + rounded;
    } else {
        body.top << blanks(41) + QStringLiteral("|") + blanks(11) +
                        lang(o, "NETTO ROUNDED ", "NETTO AFGEROND") + rounded;
    }
    body.message = v.koevertBoodskap.left(60);
    // The cut to 60 counts the label and the separators too, so long entries lose the end of the
    // telephone number first.
    body.footer << (o.english ? QStringLiteral("UIF Nr: ") + v.wvfNommer + QStringLiteral(" - Contact : ") +
                                    v.vraesteller + QStringLiteral(" - Tel: ") + v.telefoon
                              : QStringLiteral("WVFNo: ") + v.wvfNommer + QStringLiteral(" - Kontak: ") +
                                    v.vraesteller + QStringLiteral(" - Tel: ") + v.telefoon)
                       .left(60);
    // Here the postal code stands last and is the first to go when the address is long.
    body.footer << (lang(o, "Address : ", "Adres : ") + v.adreslyn1 + QStringLiteral(" , ") + v.adreslyn2 +
                    QStringLiteral(" , ") + v.poskode)
                       .left(60);
    body.footer << (lang(o, "Hours worked : ", "Ure gewerk : ") + hours(v)).left(60);
    return body;
}

// A count below one gives no lines, so the A5 statement may pass ryhoogte - 2 even when that is
// negative.
QStringList fullStops(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral(".");
    return lines;
}

// A payslip field: the text and width - length blanks, at least one.
QString field(const QString &text, int width)
{
    // The text itself is not cut. Seven characters in a width of 8 get one blank; nine characters
    // in a width of 8 take ten and move the rest of the line two places right. Callers therefore
    // cut or round first where they can.
    return text + blanks(std::max(width - int(text.size()), 1));
}

// The payslip's cells are mostly held to 7 characters. In the second column, 7 wide, a full cell
// still gets its one blank and takes 8, which moves the columns after it by one.
constexpr std::array<int, 10> kColumns = {9, 7, 8, 8, 8, 8, 8, 8, 8, 8};

// The cell function gets the column's index from 0 to 9 and returns its text. The result starts
// with 4 blanks and ends with the padding of the last cell, so a caller can add a further field
// directly.
template <typename Cell> QString row(const std::array<int, 10> &widths, Cell cell)
{
    QString text = blanks(4);
    for (int i = 0; i < 10; ++i)
        text += field(cell(i), widths[std::size_t(i)]);
    return text;
}

// The failed call's error of a file, with the system's error number it left.
platform::core::IoError fileError(const QFileDevice &file, int errorCode)
{
    // The number has to be read from errno right after the failed call, since later calls may
    // change it. A 0 is passed on as it is and makes the message fall back on the system's text.
    const platform::core::IoError e = platform::core::IoError::fromFile(file);
    return platform::core::IoError(e.systemText(), e.path(), errorCode);
}

void append(QIODevice &target, const QStringList &lines)
{
    // A statement is encoded whole and written in one call, and a short write counts as a failure.
    // Clearing errno first keeps a number left by some earlier call from being blamed for this
    // one.
    const QByteArray bytes = platform::core::encodeLines(lines);
    errno = 0;
    if (target.write(bytes) != bytes.size()) {
        const int code = errno;
        // A device that is not a file has no path to report, so its error carries the text alone.
        if (const auto *file = qobject_cast<QFileDevice *>(&target))
            throw fileError(*file, code);
        throw platform::core::IoError(target.errorString());
    }
}

// Runs once for each statement, so both settings are asked for again with every employee.
StatementOptions writerOptions(const StatementRecords &records, bool english)
{
    StatementOptions o;
    o.english = english;
    o.balances = readBalancesOption(records.payrollFolder);
    o.dayTariffFirm = readDayTariffFirm(platform::core::programFolder());
    return o;
}

// Each table is read at the record it stands on; nothing here moves or searches.
StatementValues currentValues(const StatementRecords &records)
{
    return readStatementValues(records.firma, records.paySheet, records.employee);
}

} // namespace

QString statementNumber(double value, int decimals, int width)
{
    QString text = platform::core::formatFixed(value, decimals);
    // A small negative that rounds to zero keeps its minus: -0.004 with two decimals prints as a
    // negative zero. The sign goes in before the padding, so it counts towards the width.
    if (value < 0 && !text.startsWith(QLatin1Char('-')))
        text.prepend(QLatin1Char('-'));
    return platform::core::padLeft(text, width);
}

QString fittedNumber(double value, int width)
{
    // Decimals are given up one at a time until the text fits. In a width of 7, 12345.67 needs 8
    // characters with two decimals and fits with one, as 12345.7. When even the whole number is
    // too long, the two-decimal text is returned uncut and overruns the width, so no digits are
    // lost.
    for (int decimals = 2; decimals >= 0; --decimals) {
        const QString text = statementNumber(value, decimals, 0);
        if (text.size() <= width)
            return text;
    }
    return statementNumber(value, 2, 0);
}

QStringList textStatementA5Lines(const StatementValues &values, const StatementOptions &o)
{
    const StatementValues v = inCodePage(values);
    const A5Body body = a5Body(v, o, lang(o, "BRUTO INCOME  ", "BRUTO INKOMSTE"));
    // Two of the filler lines stand at the top, which is why the end gets ryhoogte - 2. With a
    // ryhoogte of 6 that makes 2 above and 4 below; with 0 or 1 the top two are still written.
    QStringList lines{QStringLiteral("."), QStringLiteral("."), heading(v, o), QString()};
    lines << body.top << QString() << body.message << hyphens(77) << body.footer;
    lines << fullStops(v.ryhoogte - 2);
    return lines;
}

QStringList hoursEnvelopeA5Lines(const StatementValues &values, const StatementOptions &o)
{
    const StatementValues v = inCodePage(values);
    const A5Body body = a5Body(v, o, lang(o, "GROSS EARNINGS", "BRUTO INKOMSTE"));
    QStringList lines{heading(v, o)};
    lines << body.top << body.message << body.footer << hyphens(77);
    // The heading's first 20 characters match the 10 blanks and 10-character week label of the
    // rows below. Each day name takes 8 characters, the width of an hours figure, so the names
    // stand over their columns.
    QString grid = QStringLiteral("   Ure gewerk") + blanks(7);
    for (const char *day :
         {" Ma/Mon ", " Di/Tue ", " Wo/Wed ", " Do/Thu ", " Vr/Fri ", " Sa/Sat ", " So/Sun "})
        grid += QString::fromLatin1(day);
    lines << grid;
    for (int week = 0; week < 5; ++week) {
        QString text = blanks(10) + QStringLiteral("   Week%1  ").arg(week + 1);
        for (const double h : v.dayHours[std::size_t(week)])
            text += statementNumber(h, 1, 8);
        lines << text;
    }
    lines << fullStops(v.ryhoogte);
    return lines;
}

// Just the first four pay lines are shown, while the totals come from the pay sheet's own total
// fields and may cover more than these lines. The balance column is always on here, in header and
// pay lines alike.
QStringList textStatementA6Lines(const StatementValues &values, const StatementOptions &o)
{
    const StatementValues v = inCodePage(values);
    const QString separator = QStringLiteral("  -  ");
    QStringList lines{QStringLiteral("."), heading(v, o)};
    lines << formatInteger(v.nommer, 3) + separator + v.naam + separator + v.posbenaming + separator +
                 v.werkspan;
    lines << periodLine(v, o, v.idNommer);
    lines << hyphens(77) << balanceHeader(o);
    for (int i = 0; i < 4; ++i)
        lines << payLine(v.lines[std::size_t(i)], true);
    lines << firstTotalsLine(v, lang(o, "BRUTO INCODE  ", "BRUTO INKOMSTE"), o);
    lines << cashEarnings(v, o) + lang(o, "          NET ROUNDED", "           NETTO AFGEROND") +
                 statementNumber(v.nKleing, 2, 10);
    // The hyphens follow the hours text directly, so where they start depends on the length of
    // that text.
    lines << (lang(o, "No of hours worked : ", "Ure gewerk : ") + hours(v)).left(60) + hyphens(47);
    lines << (lang(o, "UIF Number : ", "WVFNommer : ") + v.wvfNommer +
              lang(o, " - Contact : ", " - Kontak : ") + v.vraesteller +
              lang(o, " - Telephone : ", " - Telefoon : ") + v.telefoon)
                 .left(60);
    lines << (lang(o, "Address : ", "Adres : ") + v.adreslyn1 + QStringLiteral(" , ") + v.adreslyn2 +
              QStringLiteral(" , ") + v.poskode)
                 .left(60);
    // Four statements on a page share the filler lines: every one gets q, and the remainder r
    // goes to the positions of its set.
    const int n = v.ryhoogte;
    // Without this test a ryhoogte of 0 would still give the first position a filler line, since p
    // == 1 makes extra true.
    if (n > 0) {
        // r runs from 1 to 4, not from 0 to 3. With n = 6, r is 2 and q is (6 - 2) / 4 = 1:
        // positions 1 and 3 get 2 lines, positions 2 and 4 get 1, together 6. With n = 4, r is 4
        // and q is 0, and all four positions get 1.
        const int r = ((n - 1) % 4) + 1;
        const int p = o.statementOnPage;
        const bool extra = p == 1 || (r == 2 && p == 3) || (r == 3 && (p == 2 || p == 3)) || r == 4;
        lines << fullStops((n - r) / 4 + (extra ? 1 : 0));
    }
    return lines;
}

// Writes values without labels and in no particular language. What a figure means follows from its
// line and column alone, so the blank lines and the widths are part of the layout: one line more
// or less moves everything below it.
QStringList textPayslipLines(const StatementValues &values)
{
    const StatementValues v = inCodePage(values);
    const auto &pay = v.lines;
    const QString single = blanks(1);
    QStringList lines;
    lines << blanks(56) + field(v.werkspan.left(13), 16) + field(QString::number(v.nommer).left(12), 24) +
                 field(fittedNumber(pay[0].tariff, 10), 10) + single;
    lines << single << single << single;
    // A date of ten characters fills its field and still gets a blank, so the texts after it start
    // one column further right.
    lines << blanks(4) + field(v.naam.left(38), 50) +
                 field(platform::core::formatShortDate(v.ePerDatum).left(11), 10) +
                 field(v.idNommer.left(31), 32) + field(fittedNumber(v.totVerd, 10), 10) + single;
    lines << single << single;
    lines << row(kColumns, [&](int i) { return pay[std::size_t(i)].description.left(7); });
    lines << single;
    // Quantities use 8 for the second column where kColumns has 7, so a full cell of 7 characters
    // fits here without moving the rest.
    lines << row({9, 8, 8, 8, 8, 8, 8, 8, 8, 8},
                 [&](int i) { return fittedNumber(pay[std::size_t(i)].quantity, 7); });
    lines << single;
    // The last column is widened to 21 to carry the total deductions on the same line. While the
    // cells stay within their widths, that total starts after 4 + 9 + 7 + 56 + 21 = 97 characters.
    lines << row({9, 7, 8, 8, 8, 8, 8, 8, 8, 21}, [&](int i) {
                 return fittedNumber(pay[std::size_t(i)].tariff, 7);
             }) + field(statementNumber(v.totAft, 2, 0), 8);
    lines << single;
    lines << row(kColumns, [&](int i) { return statementNumber(pay[std::size_t(i)].amount, 2, 0); });
    lines << single;
    const QString net = statementNumber(v.netto, 2, 0);
    // Right-aligns the net pay to end in column 103: a figure of 5 characters gets 98 blanks
    // before it.
    lines << blanks(std::max(103 - int(net.size()), 1)) + net;
    lines << single << single << single;
    // Kept in a variable because the same titles are written twice, above the deductions and again
    // above their balances.
    const QString deductionTitles =
        row(kColumns, [&](int i) { return pay[std::size_t(i)].deductionDescription.left(7); });
    lines << deductionTitles;
    lines << single;
    lines << row(kColumns, [&](int i) { return fittedNumber(pay[std::size_t(i)].deduction, 7); });
    for (int i = 0; i < 7; ++i)
        lines << single;
    lines << deductionTitles;
    lines << single;
    lines << row(kColumns, [&](int i) { return fittedNumber(pay[std::size_t(i)].balance, 7); });
    for (int i = 0; i < v.ryhoogte; ++i)
        lines << single;
    return lines;
}

StatementValues readStatementValues(platform::db::Dataset &firma, platform::db::Dataset &paySheet,
                                    platform::db::Dataset &employee)
{
    const auto text = [](platform::db::Dataset &d, const char *name) {
        return d.fieldByName(QString::fromLatin1(name)).asString();
    };
    const auto number = [](platform::db::Dataset &d, const QString &name) {
        return d.fieldByName(name).asFloat();
    };
    const auto num = [&number](platform::db::Dataset &d, const char *name) {
        return number(d, QString::fromLatin1(name));
    };

    StatementValues v;
    v.firmaNaam = text(firma, "FirmaNaam");
    v.bPerDatum = firma.fieldByName(QStringLiteral("BPerDatum")).asDate();
    v.ePerDatum = firma.fieldByName(QStringLiteral("EPerDatum")).asDate();
    v.wvfNommer = text(firma, "WVFNommer");
    v.vraesteller = text(firma, "Vraesteller");
    v.telefoon = text(firma, "Telefoon");
    v.adreslyn1 = text(firma, "Adreslyn1");
    v.adreslyn2 = text(firma, "Adreslyn2");
    v.poskode = text(firma, "Poskode");
    v.ryhoogte = firma.fieldByName(QStringLiteral("Ryhoogte")).asInteger();

    v.nommer = paySheet.fieldByName(QStringLiteral("Nommer")).asInteger();
    v.naam = text(paySheet, "Naam");
    v.werkspan = text(paySheet, "Werkspan");
    // The field names count from 1 and the array from 0, so Beskr1 goes to lines[0] and Beskr10 to
    // lines[9].
    for (int i = 1; i <= 10; ++i) {
        StatementPayLine &line = v.lines[std::size_t(i - 1)];
        const QString n = QString::number(i);
        line.description = paySheet.fieldByName(QStringLiteral("Beskr") + n).asString();
        line.tariff = number(paySheet, QStringLiteral("Tarief") + n);
        line.quantity = number(paySheet, QStringLiteral("Hoev") + n);
        line.amount = number(paySheet, QStringLiteral("Bedr") + n);
        line.deductionDescription = paySheet.fieldByName(QStringLiteral("ABeskr") + n).asString();
        line.deduction = number(paySheet, QStringLiteral("Bedrag") + n);
        // Deduction lines 1 and 2 keep their balances in Bal9 and Bal10, lines 3 to 10 in Bal1 to Bal8.
        line.balance = number(paySheet, QStringLiteral("Bal%1").arg(i <= 2 ? i + 8 : i - 2));
    }
    v.totVerd = num(paySheet, "TotVerd");
    v.totAft = num(paySheet, "TotAft");
    v.kontver = num(paySheet, "Kontver");
    v.netto = num(paySheet, "Netto");
    v.nKleing = num(paySheet, "NKleing");
    v.verlofbal = num(paySheet, "Verlofbal");
    const platform::db::Field &hoursWorked = paySheet.fieldByName(QStringLiteral("UreGewerk"));
    // asFloat is called just for a field that holds a value, so a null stays an unset optional and
    // hours() can leave it out.
    if (!hoursWorked.isNull())
        v.ureGewerk = hoursWorked.asFloat();
    v.koevertBoodskap = text(paySheet, "Koevert_boodskap");
    // The suffixes run from Monday to Sunday in the order of the hours envelope's grid, and the
    // week number goes in front: "1M" is the first Monday and "5Su" the last Sunday. Reordering
    // them would put hours under the wrong day.
    const char *days[] = {"M", "T", "W", "Th", "F", "S", "Su"};
    for (int week = 1; week <= 5; ++week)
        for (int day = 0; day < 7; ++day)
            v.dayHours[std::size_t(week - 1)][std::size_t(day)] =
                number(paySheet, QString::number(week) + QString::fromLatin1(days[day]));

    // Without an employee record the job title and ID number stay empty and the statement is still
    // written.
    if (!employee.isEmpty()) {
        v.posbenaming = text(employee, "Posbenaming");
        v.idNommer = text(employee, "ID nommer");
    }
    return v;
}

StatementRecords dataModuleRecords(TFormdata &dataModule)
{
    // The values are matched to the members by position, so their order counts. The tables are
    // passed on by reference, which means the data module has to live as long as the records are
    // used.
    return {dataModule.Tablemagt, dataModule.Table16, dataModule.Table12, dataModule.payrollFolder()};
}

bool readBalancesOption(const QString &payrollFolder)
{
    const platform::ini::IniFile ini(platform::core::joinPath(payrollFolder, QStringLiteral("VERWERK.INI")));
    return ini.readBool(QStringLiteral("TEKSSTAAT"), QStringLiteral("BALANSE"), false);
}

QString readDayTariffFirm(const QString &programFolder)
{
    // This setting comes from the program folder and not from the payroll folder, so it is the
    // same for all payroll folders of an installation.
    const platform::ini::IniFile ini(platform::core::joinPath(programFolder, data::InstallationSettingsFile));
    return ini.readString(QStringLiteral("TEKSSTAAT"), QStringLiteral("DAGTARIEFFIRMA"));
}

void WriteTextStatementA5(QIODevice &target, const StatementRecords &records, bool english)
{
    append(target, textStatementA5Lines(currentValues(records), writerOptions(records, english)));
}

void WriteHoursEnvelopeA5(QIODevice &target, const StatementRecords &records, bool english)
{
    append(target, hoursEnvelopeA5Lines(currentValues(records), writerOptions(records, english)));
}

void WriteTextStatementA6(QIODevice &target, const StatementRecords &records, bool english,
                          int statementOnPage)
{
    // The balance option and the day tariff firm stay at their defaults because the A6 layout does
    // not look at them, and the INI files are not read for it.
    StatementOptions o;
    o.english = english;
    o.statementOnPage = statementOnPage;
    append(target, textStatementA6Lines(currentValues(records), o));
}

void WriteTextPayslip(const QString &targetName, const StatementRecords &records)
{
    // The lines are built before the file is opened, so an error while reading the records leaves
    // the file untouched.
    const QStringList lines = textPayslipLines(currentValues(records));
    QFile target(targetName);
    errno = 0;
    // Appending adds this payslip after those already written in the run. ExistingOnly makes a
    // missing file an error instead of starting a new one that would lack the earlier payslips.
    if (!target.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly))
        throw fileError(target, errno);
    append(target, lines);
    // This file is buffered, so the write in append may succeed before the bytes reach the system.
    // Flushing here brings a full disk to light while errno still belongs to it, and errno is
    // cleared again because append may have left a number behind.
    errno = 0;
    if (!target.flush())
        throw fileError(target, errno);
    target.close();
}

} // namespace payslips
