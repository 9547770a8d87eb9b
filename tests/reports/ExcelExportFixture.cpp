/*
 * Sets up a small payroll with known staff, service dates and history, drives the Excel export
 * window over it as a user would, and compares a workbook with a hand-written description. A test
 * builds the fixture, adds or clears history, and passes runWindow a callback that presses the
 * buttons while the window is open. The workbook is then found in the payroll's folder, dumped to
 * JSON by the caller and given to differencesFromDescription, which returns one text for each
 * mismatch. The regional settings are shared by the process, so the fixture replaces them for its
 * lifetime and puts them back at the end.
 */
#include "ExcelExportFixture.h"

#include "StartUp.h"

#include "shell/forms/Main.h"

#include "platform/db/Filter.h"
#include "platform/db/Table.h"
#include "platform/sheet/CellReference.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/TestSeam.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <map>

namespace reports::testing {

namespace {

// Shortens the many field names and texts below to one letter's call; the literals are read as
// UTF-8.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

using Values = QList<std::pair<QString, QVariant>>;

// The first record of the history: a value of its own in every field the sheet takes.
Values everyField()
{
    Values v{{s("Naam"), s("Adams J")},
             {s("Werkspan"), s("Span A")},
             {s("Betaalmetode"), s("Kontant")},
             {s("Betaal"), s("Betaal")},
             {s("Totverd"), 1000.5},
             {s("Kontver"), 990.25},
             {s("Totaft"), 200.75},
             {s("Netto"), 799.75},
             {s("Nkleing"), 800.0},
             {s("BelasbareBedr"), 950.0},
             {s("SDLCalcTot"), 1000.5},
             {s("SDLAmount"), 10.01},
             {s("Medcapped"), 364.0},
             {s("ETI"), 500.0},
             {s("UreGewerk"), 173.33},
             {s("Verlofink"), 1.5},
             {s("Verlofbal"), 15.756},
             {s("Bal9"), 11.0},
             {s("Bal10"), 22.0},
             {s("Hoev1"), 1.23456},
             {s("Koevert_boodskap"), s("Baie dankie")}};
    // Numbers the repeated fields so that each value tells which column it belongs to: Bedr3 is
    // 103, Bedrag3 is 203, Tarief3 is 33.25 and Bal3 is 35. Hoev1, Bal9 and Bal10 have their
    // values in the list above, and the two conditions keep the loop from adding those fields a
    // second time.
    for (int k = 1; k <= 10; ++k) {
        v.append({QStringLiteral("Bedr%1").arg(k), 100.0 + k});
        v.append({QStringLiteral("Bedrag%1").arg(k), 200.0 + k});
        v.append({QStringLiteral("Tarief%1").arg(k), 30.25 + k});
        if (k >= 2)
            v.append({QStringLiteral("Hoev%1").arg(k), double(k)});
        if (k <= 8)
            v.append({QStringLiteral("Bal%1").arg(k), 32.0 + k});
    }
    return v;
}

// One cell, as the description wants it or as the dump holds it. Both sides are brought into this
// form so that they can be compared and printed alike.
struct Expected
{
    QJsonValue value;
    QString type;
    bool quotePrefix = false;
    QString format; // the number format; not compared when the description gives none

    // The cell found agrees with this one, the description's.
    bool admits(const Expected &found) const
    {
        // Not symmetric: this must be the description's cell, because its empty format means that
        // any format will do, while an empty format on the cell found is compared like the rest.
        return value == found.value && type == found.type && quotePrefix == found.quotePrefix &&
               (format.isEmpty() || format == found.format);
    }
};

// The text of a cell for a failure message, such as: n 1000.5 as #,##0.00. Quotes around a string
// tell the text "5" from the number 5.
QString describe(const Expected &e)
{
    QString value;
    if (e.value.isString())
        value = QLatin1Char('"') + e.value.toString() + QLatin1Char('"');
    else if (e.value.isDouble())
        value = QString::number(e.value.toDouble(), 'g', 17);
    else
        value = s("null");
    return e.type + QLatin1Char(' ') + value + (e.quotePrefix ? s(" quoted") : QString()) +
           (e.format.isEmpty() ? QString() : s(" as ") + e.format);
}

// The columns of "F" or "F:J".
std::pair<int, int> columnRange(const QString &key)
{
    // A single column gives a list of one, whose first and last are the same. The row number 1 is
    // added because the parser reads cell names, not columns: "F:J" becomes F1 and J1 and gives 6
    // and 10.
    const QStringList ends = key.split(QLatin1Char(':'));
    const auto first = platform::sheet::parseCellName(ends.first() + QLatin1Char('1'));
    const auto last = platform::sheet::parseCellName(ends.last() + QLatin1Char('1'));
    if (!first || !last || ends.size() > 2)
        return {0, -1};
    return {first->column, last->column};
}

// Turns a value of the description into a cell. A bare number or text says nothing of the format;
// an object names the kind under one key and, for a currency or a number, fixes the format as
// well. A date is written as a day alone and gets midnight added, as the dump is expected to hold
// it.
Expected expectedCell(const QJsonValue &v)
{
    if (v.isDouble())
        return {v, s("n"), false, {}};
    if (v.isString())
        return {v, s("s"), false, {}};
    const QJsonObject o = v.toObject();
    if (o.contains(s("date")))
        return {o[s("date")].toString() + s("T00:00:00"), s("d"), false, {}};
    if (o.contains(s("currency")))
        return {o[s("currency")], s("n"), false, s("#,##0.00")};
    if (o.contains(s("number")))
        return {o[s("number")], s("n"), false, s("General")};
    // Reached when none of the keys above is present, so what remains is read as a text with the
    // quote mark.
    const QString marked = o[s("marked")].toString();
    // A marked empty text is a blank cell that keeps the mark.
    return marked.isEmpty() ? Expected{QJsonValue(), s("n"), true, {}} : Expected{marked, s("s"), true, {}};
}

} // namespace

ExcelExportFixture::ExcelExportFixture(const fixture::OpenPayrollOptions &options)
    : f(options), savedRegional_(platform::core::RegionalSettings::current())
{
    // Default settings in place of the machine's own, so the results do not depend on where the
    // tests run. The earlier ones were already saved in the initializer list.
    platform::core::RegionalSettings::setCurrent({});
    installExcelExport();
    f.setCompany({{s("FirmaNaam"), s("Brandwag Boerdery BK")}});
    f.addPeriod(1, {2023, 3, 1}, {2023, 3, 31});
    f.addPeriod(2, {2023, 4, 1}, {2023, 4, 30});

    // The three differ where the sheet has a choice to make: 102 is not on the pay sheet and is
    // the one with a passport number, and 103 has no birth date, tax number or equity group.
    const struct
    {
        int number;
        const char *name, *id, *passport, *tax;
        QDate birth;
        const char *gender, *equity, *position;
        bool onPaySheet;
    } staff[] = {
        {101,
         "Adams J",
         "0012315800087",
         "",
         "1234567890",
         {2000, 12, 31},
         "Manlik",
         "African",
         "Plukker",
         true},
        {102,
         "Dube S",
         "8501015800088",
         "P1234567",
         "0987654321",
         {1985, 1, 1},
         "Vroulik",
         "Coloured",
         "Voorman",
         false},
        {103, "Khumalo T", "9002025800089", "", "", {}, "Manlik", "", "Trekkerdrywer", true},
    };
    for (const auto &e : staff) {
        Values master{{s("Nommer"), e.number},          {s("Van & voorletters"), s(e.name)},
                      {s("Aktief"), s("Aktief")},       {s("ID nommer"), s(e.id)},
                      {s("Paspoortno"), s(e.passport)}, {s("Belasting nr"), s(e.tax)},
                      {s("Geslag"), s(e.gender)},       {s("Designation"), s(e.equity)},
                      {s("Posbenaming"), s(e.position)}};
        // An invalid date adds no field at all, so the record's birth date is left unset.
        if (e.birth.isValid())
            master.append({s("Geboortedatum"), e.birth});
        f.addRow(s("AANSTEL.DB"), master);
        if (e.onPaySheet)
            f.addRow(s("BSTAAT.DB"),
                     {{s("Nommer"), e.number}, {s("Naam"), s(e.name)}, {s("Betaal"), s("Betaal")}});
    }
    // Employee 101 has two spells of service, ended on 10 March 2023 and begun again on the 20th.
    // Both touch period 1, which runs from 1 to 31 March. An empty end date means still in
    // service.
    const struct
    {
        int number;
        QDate engaged, terminated;
    } services[] = {{101, {2020, 1, 15}, {2023, 3, 10}}, {101, {2023, 3, 20}, {}}, {103, {2022, 6, 1}, {}}};
    for (const auto &r : services) {
        Values row{{s("Nommer"), r.number}, {s("Indiensdatum"), r.engaged}};
        if (r.terminated.isValid())
            row.append({s("Ontslagdatum"), r.terminated});
        f.addRow(s("Ontslag.db"), row);
    }

    // Out of order, so the sheet's order is the index's.
    addHistory(2, 101,
               {{s("Naam"), s("Adams J")},
                {s("Werkspan"), s("Span A")},
                {s("Betaalmetode"), s("Kontant")},
                {s("Betaal"), s("Betaal")},
                {s("Totverd"), 1200.0},
                {s("Verlofink"), 1.5},
                {s("Bal9"), 11.0}});
    addHistory(3, 103,
               {{s("Naam"), s("Khumalo T")},
                {s("Werkspan"), s("Span A")},
                {s("Betaalmetode"), s("Kontant")},
                {s("Betaal"), s("Betaal")},
                {s("Netto"), 650.0}});
    // The one record of the fixture's history that is not paid, for the employee who is not on the
    // pay sheet.
    addHistory(1, 102,
               {{s("Naam"), s("Dube S")},
                {s("Werkspan"), s("Span B")},
                {s("Betaalmetode"), s("Bank")},
                {s("Betaal"), s("Betaal nie")},
                {s("Koevert_boodskap"), s("Nie betaal nie")}});
    addHistory(1, 101, everyField());
}

ExcelExportFixture::~ExcelExportFixture()
{
    // Without this the default settings would stay in force for the tests that run after this one.
    platform::core::RegionalSettings::setCurrent(savedRegional_);
}

// Registers the callback for the window's name first and then presses the main window's button,
// since the callback has to be waiting when the window comes up. Returns what the click returns,
// so callers assert on it.
bool ExcelExportFixture::runWindow(const std::function<void(TFormExcelExport &)> &during)
{
    f.ui.onForm(s("TFormExcelExport"), [during](QDialog &form) {
        // Shown on the screen before the user acts, so what the window repaints is drawn.
        QApplication::processEvents();
        // The cast is unchecked and rests on the name given to onForm being that of this class.
        during(static_cast<TFormExcelExport &>(form));
    });
    return platform::ui::click(*f.open.main, s("SpeedButton6"));
}

// Picks a period the way a user does. setCurrentIndex alone does not emit activated, which Qt
// keeps for a user's choice, so the signal is sent by hand for the window to react to it.
void ExcelExportFixture::choose(platform::ui::DbLookupComboBox &box, int period)
{
    const int index = box.findData(period);
    // findData gives -1 for a period that is not in the list. The ASSERT leaves this function
    // only, so the caller goes on with the box unchanged.
    ASSERT_GE(index, 0) << period;
    box.setCurrentIndex(index);
    emit box.activated(index);
}

// Differs from exportSummary in the first button alone; the choice of periods and the start of the
// export are shared.
void ExcelExportFixture::exportHistory(TFormExcelExport &form, int first, int last)
{
    exportPeriods(form, s("Button1"), first, last);
}

void ExcelExportFixture::exportSummary(TFormExcelExport &form, int first, int last)
{
    exportPeriods(form, s("Button3"), first, last);
}

// Presses the button for the kind of export, sets the two bounds and starts it with Button4. A
// period of 0 leaves its box untouched, which is how a test tries an export without a bound.
void ExcelExportFixture::exportPeriods(TFormExcelExport &form, const QString &button, int first, int last)
{
    ASSERT_TRUE(platform::ui::click(form, button));
    const std::pair<platform::ui::DbLookupComboBox *, int> bounds[] = {{form.DBLookupComboBox1, first},
                                                                       {form.DBLookupComboBox2, last}};
    for (const auto &[box, period] : bounds) {
        if (period == 0)
            continue;
        if (box->findData(period) >= 0) {
            choose(*box, period);
        } else {
            // A period the list does not hold (gone from PERIODES since): its key as the look-up
            // writes it.
            ASSERT_TRUE(form.DS_Datums.edit());
            form.CDS_Datum.fieldByName(box == form.DBLookupComboBox1 ? s("BeginPer") : s("EindPer"))
                .setAsInteger(period);
        }
    }
    ASSERT_TRUE(platform::ui::click(form, s("Button4")));
}

// Period and employee number come from the arguments, so the list passed should not name them
// again. A field left out is not set in the record.
void ExcelExportFixture::addHistory(int period, int employee,
                                    const QList<std::pair<QString, QVariant>> &values)
{
    Values row{{s("Periode"), period}, {s("Nommer"), employee}};
    row.append(values);
    f.addRow(s("BSTAAT1.DB"), row);
}

// Empties the table through a filter without conditions; the table itself stays in place for the
// rows a test adds next.
void ExcelExportFixture::clearTable(const QString &table)
{
    platform::db::Table rows(f.open.folder(), table);
    rows.open();
    rows.deleteWhere(platform::db::Filter());
    rows.close();
}

// Hidden files are listed too, so a hidden workbook left by a failed export would be seen. Sorting
// by name gives the tests a fixed order to compare with.
QStringList ExcelExportFixture::workbooks() const
{
    return QDir(f.open.folder()).entryList({s("*.xlsx")}, QDir::Files | QDir::Hidden, QDir::Name);
}

QString ExcelExportFixture::workbook(const QString &name) const
{
    return QDir(f.open.folder()).filePath(name);
}

// Watches the label, as its repaints mark the steps of the export. Qt removes the filter when the
// recorder is destroyed, so the recorder may end before the window does, but the form must outlive
// its use here.
PaintRecorder::PaintRecorder(TFormExcelExport &form) : form_(form)
{
    form.Label1->installEventFilter(this);
}

bool PaintRecorder::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the event before the label draws, and the state noted is the one about to
    // appear. Handing the event on to QObject lets the painting go ahead.
    if (event->type() == QEvent::Paint)
        painted.push_back({form_.Label1->text(), form_.ProgressBar1->value(), form_.ProgressBar1->maximum(),
                           form_.Panel1->isVisible(), form_.Panel2->isVisible()});
    return QObject::eventFilter(watched, event);
}

// Compares the sheet names, the active sheet, the widths and the cells, in that order, and gives
// an empty list when they agree. It goes on after a mismatch, so one failure shows the whole
// extent of the difference.
QStringList differencesFromDescription(const QJsonObject &dump, const QJsonObject &description)
{
    QStringList differences;
    const QJsonArray sheets = description[s("sheets")].toArray();
    if (dump[s("sheets")].toArray() != sheets)
        differences << s("sheets: ") +
                           QJsonDocument(dump[s("sheets")].toArray()).toJson(QJsonDocument::Compact);
    // The description has to name at least one sheet. Its first is the one expected to be active
    // and the one whose widths and cells are compared; further sheets are compared by name alone.
    const QString sheet = sheets.first().toString();
    if (dump[s("active")].toString() != sheet)
        differences << s("active sheet: ") + dump[s("active")].toString();

    // The file keeps a width with the padding of a cell: 5 pixels at 7 pixels a character.
    std::map<int, int> wantWidths, gotWidths;
    const QJsonObject widths = description[s("widths")].toObject();
    for (auto it = widths.begin(); it != widths.end(); ++it) {
        const auto [first, last] = columnRange(it.key());
        for (int c = first; c <= last; ++c)
            wantWidths[c] = it.value().toInt();
    }
    const QJsonObject stored = dump[s("widths")][sheet].toObject();
    for (auto it = stored.begin(); it != stored.end(); ++it)
        gotWidths[columnRange(it.key()).first] = int(std::lround(it.value().toDouble() - 5.0 / 7.0));
    // Goes over the columns of both sides, so a width that only one of them sets is reported as
    // "none" on the other.
    for (int c = 1; c <= platform::sheet::MaxColumns; ++c) {
        const auto want = wantWidths.find(c);
        const auto got = gotWidths.find(c);
        if (want == wantWidths.end() && got == gotWidths.end())
            continue;
        const QString wanted = want == wantWidths.end() ? s("none") : QString::number(want->second);
        const QString found = got == gotWidths.end() ? s("none") : QString::number(got->second);
        if (wanted != found)
            differences
                << s("width of %1: %2 instead of %3").arg(platform::sheet::columnName(c), found, wanted);
    }

    // Keyed by row and column as numbers, so the differences come out in sheet order; as JSON
    // keys, row "10" would come before row "2".
    std::map<std::pair<int, int>, Expected> want, got;
    const QJsonObject rows = description[s("rows")].toObject();
    for (auto r = rows.begin(); r != rows.end(); ++r) {
        const int row = r.key().toInt();
        const QJsonObject cells = r.value().toObject();
        for (auto c = cells.begin(); c != cells.end(); ++c) {
            const auto [first, last] = columnRange(c.key());
            // A mistyped column key would otherwise drop its cells from the comparison without a
            // word, as the loop below does nothing for it.
            if (first > last)
                differences << s("row %1: \"%2\" is no column or range").arg(row).arg(c.key());
            // A range gives the same value to each of its columns: "F:J" in row 3 sets five cells.
            for (int column = first; column <= last; ++column)
                want[{row, column}] = expectedCell(c.value());
        }
    }
    const QJsonObject cells = dump[s("cells")][sheet].toObject();
    for (auto c = cells.begin(); c != cells.end(); ++c) {
        // The result is used unchecked, so the dump's keys have to be plain cell names.
        const auto at = platform::sheet::parseCellName(c.key());
        const QJsonObject cell = c.value().toObject();
        got[{at->row, at->column}] = {cell[s("value")], cell[s("type")].toString(),
                                      cell[s("quotePrefix")].toBool(), cell[s("format")].toString()};
    }
    // Joins the cells of both sides, the wanted text first and the found text second. A cell that
    // one side lacks keeps an empty text there and is reported as "empty".
    std::map<std::pair<int, int>, std::pair<QString, QString>> both;
    for (const auto &[at, e] : want)
        both[at].first = describe(e);
    for (const auto &[at, e] : got) {
        const auto w = want.find(at);
        // The format of a cell found is shown only where the description names one.
        Expected shown = e;
        // Leaving out a format that nobody asked for keeps the message to what is actually
        // compared.
        if (w == want.end() || w->second.format.isEmpty())
            shown.format.clear();
        both[at].second = describe(shown);
    }
    for (const auto &[at, texts] : both) {
        const auto w = want.find(at);
        const auto g = got.find(at);
        // The decision rests on the cells themselves and not on their texts; a cell missing on
        // either side counts as a difference.
        if (w != want.end() && g != got.end() && w->second.admits(g->second))
            continue;
        differences << s("%1: %2 instead of %3")
                           .arg(platform::sheet::cellName(at.first, at.second),
                                texts.second.isEmpty() ? s("empty") : texts.second,
                                texts.first.isEmpty() ? s("empty") : texts.first);
    }
    return differences;
}

} // namespace reports::testing
