// The reports of the employee master form's personnel pages: the subjects of "Ander", the
// warnings of "Waarskuwings" and the confidential notes of "Nota's", for every employee in the
// current order and filter or for the current one. Each report reads rows gathered here first and
// is shown in the preview, from which it is printed or saved as PDF.

#include "employees/forms/Indiens.h"

#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/report/Engine.h"
#include "platform/report/Formats.h"
#include "platform/report/preview/PreviewWindow.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/Seam.h"

#include <QHash>

using platform::db::Table;
using platform::report::DataBand;
using platform::report::Font;
using platform::report::HAlign;
using platform::report::MemoryRowSource;
using platform::report::Report;
using platform::report::TextObject;
using platform::report::Values;

namespace {

// Rows of a detail table by employee number, each the values of its columns, in the table's order.
QHash<qint64, QList<QVariantList>> detailRows(const QString &folder, const QString &table,
                                              const QString &index, const QString &numberField,
                                              const QStringList &fields)
{
    Table t(folder, table);
    t.setIndexName(index);
    t.open();
    QHash<qint64, QList<QVariantList>> rows;
    for (t.first(); !t.eof(); t.next()) {
        QVariantList row;
        for (const QString &f : fields)
            row << t.fieldByName(f).value();
        rows[t.fieldByName(numberField).value().toLongLong()] << row;
    }
    return rows;
}

struct Person
{
    qint64 number = 0;
    QString name;
};

// The employees of a report: every one in the current order and filter, or the current one.
// Walking leaves the current employee where it was, or on the first when told to.
QList<Person> people(Table &employees, bool all, bool endOnFirst)
{
    QList<Person> out;
    if (!employees.active() || employees.isEmpty())
        return out;
    const auto person = [&] {
        return Person{employees.fieldByName(QStringLiteral("Nommer")).value().toLongLong(),
                      employees.fieldByName(QStringLiteral("Van & voorletters")).asString()};
    };
    if (!all) {
        out << person();
        return out;
    }
    const QVariant current = employees.fieldByName(QStringLiteral("Nommer")).value();
    employees.disableControls();
    struct Enable
    {
        Table &t;
        ~Enable() { t.enableControls(); }
    } enable{employees};
    for (employees.first(); !employees.eof(); employees.next())
        out << person();
    if (endOnFirst)
        employees.first();
    else
        employees.locate({QStringLiteral("Nommer")}, {current});
    return out;
}

// A text object printing a value of its band's record as it stands, over several lines.
TextObject &valueText(platform::report::Band &band, const QRectF &rect, const QString &field,
                      const Font &font = {})
{
    TextObject &t = band.addText(
        rect,
        [field](const Values &v) { return platform::report::formatValue(v.value(field), {}, v.regional()); },
        font);
    t.wordWrap = true;
    t.stretch = true;
    return t;
}

// The frame every personnel report shares: its title lines, the employee's name per employee, and
// the footer of print time and page; the caller adds the detail band's objects.
DataBand &frame(Report &report, const QString &title, const QStringList &heading, const QString &detailSource)
{
    report.title = title;
    const Font bold = Font{}.withBold();
    double y = 0;
    report.reportTitle.addText({0, y, 190, 8}, title, bold.withSize(14));
    y += 9;
    for (const QString &line : heading) {
        TextObject &t = report.reportTitle.addText({0, y, 190, 6}, [line](const Values &) { return line; });
        t.clip = true;
        y += 6;
    }
    report.reportTitle.height = y + 3;

    report.pageFooter.height = 8;
    report.pageFooter.addLine({0, 1}, {190, 1});
    report.pageFooter.addText({0, 2, 120, 5}, QStringLiteral("Printed: [Date], [Time]"));
    report.pageFooter.addText({120, 2, 70, 5}, QStringLiteral("Page: [Page#]"), {}, HAlign::Right);

    DataBand &employees = report.addData(QStringLiteral("Employees"), 9);
    employees.band
        .addText(
            {0, 2, 190, 6},
            [](const Values &v) {
                return v.value(QStringLiteral("Nommer")).toString() + QStringLiteral("  ") +
                       v.value(QStringLiteral("Naam")).toString();
            },
            bold.withSize(11))
        .clip = true;
    DataBand &detail = employees.addDetail(detailSource, 6);
    detail.link = {{QStringLiteral("Nommer"), QStringLiteral("Nommer")}};
    detail.band.stretch = true;
    return detail;
}

// Shows a prepared report in the preview, named as the report.
void preview(QWidget *parent, const QString &name, const Report &report, MemoryRowSource &employees,
             MemoryRowSource &rows, const QString &rowsName, const QDateTime &now)
{
    platform::report::Sources sources;
    sources.add(QStringLiteral("Employees"), employees).add(rowsName, rows);
    platform::report::RunOptions options;
    options.now = now;
    platform::report::PreviewWindow window(platform::report::prepare(report, sources, options), parent);
    window.setObjectName(name);
    platform::ui::showModal(window);
}

// The rows of a report: the employees and their detail rows, with the employee's number first.
void gather(Table &employees, bool all, bool endOnFirst, const QString &table, const QString &index,
            const QStringList &fields, MemoryRowSource &employeeRows, MemoryRowSource &detail)
{
    const QHash<qint64, QList<QVariantList>> rows =
        detailRows(Formdata->payrollFolder(), table, index, QStringLiteral("KlokNr"), fields);
    for (const Person &p : people(employees, all, endOnFirst)) {
        employeeRows.append({p.number, p.name});
        for (const QVariantList &row : rows.value(p.number))
            detail.append(QVariantList{p.number} + row);
    }
}

QString companyName()
{
    Table &company = Formdata->Tablemagt;
    if (!company.active() || company.isEmpty())
        return {};
    return company.fieldByName(QStringLiteral("FirmaNaam")).asString();
}

} // namespace

void TFormIndiens::PrintSubjects(bool all)
{
    TFormdata &dm = *Formdata;
    platform::ui::handleErrors([&] {
        DataSource12->post();
        DataSource17->post();
        const QStringList fields{QStringLiteral("Onderwerp"), QStringLiteral("Besonderhede")};
        MemoryRowSource employees({QStringLiteral("Nommer"), QStringLiteral("Naam")});
        MemoryRowSource rows(QStringList{QStringLiteral("Nommer")} + fields);
        // The subjects table names its employee-number field "Kloknr"; names are read without
        // regard to case.
        gather(dm.Table12, all, false, dm.Table17.tableName(), QStringLiteral("Kloknr"), fields, employees,
               rows);
        Report report;
        DataBand &detail = frame(report, QStringLiteral("Subjects"),
                                 {companyName(), data::shellState.Stelsel}, QStringLiteral("Subjects"));
        valueText(detail.band, {5, 0, 60, 5}, QStringLiteral("Onderwerp"), Font{}.withBold());
        valueText(detail.band, {67, 0, 123, 5}, QStringLiteral("Besonderhede"));
        preview(this, all ? QStringLiteral("FR_Onderwerp") : QStringLiteral("FRDS_Onderwerp2"), report,
                employees, rows, QStringLiteral("Subjects"), ReportTime);
    });
}

namespace {

// A detail band of a date and a remark, then captioned texts each on its own lines.
void datedEntries(DataBand &detail, const char *remark,
                  std::initializer_list<std::pair<const char *, const char *>> texts)
{
    const Font bold = Font{}.withBold();
    valueText(detail.band, {5, 0, 25, 5}, QStringLiteral("Datum"));
    double y = 0;
    if (remark)
        valueText(detail.band, {32, 0, 158, 5}, QString::fromUtf8(remark));
    y += 6;
    for (const auto &[title, field] : texts) {
        detail.band.addText({5, y, 185, 5}, QString::fromUtf8(title), bold);
        valueText(detail.band, {10, y + 5, 180, 5}, QString::fromUtf8(field));
        y += 11;
    }
    detail.band.height = y + 3;
}

} // namespace

void TFormIndiens::PrintWarnings(bool all)
{
    TFormdata &dm = *Formdata;
    platform::ui::handleErrors([&] {
        DataSource12->post();
        DataSource13->post();
        const QStringList fields{QStringLiteral("Datum"), QStringLiteral("Opmerking"),
                                 QStringLiteral("Oortreding"), QStringLiteral("Dissiplinere stappe")};
        MemoryRowSource employees({QStringLiteral("Nommer"), QStringLiteral("Naam")});
        MemoryRowSource rows(QStringList{QStringLiteral("Nommer")} + fields);
        gather(dm.Table12, all, true, dm.Table13.tableName(), QStringLiteral("KlokNr"), fields, employees,
               rows);
        Report report;
        DataBand &detail = frame(report, QStringLiteral("Warning"), {companyName(), data::shellState.Stelsel},
                                 QStringLiteral("Warnings"));
        datedEntries(detail, "Opmerking",
                     {{"INFRINGEMENT", "Oortreding"}, {"DISCIPLINARY STEPS", "Dissiplinere stappe"}});
        preview(this, all ? QStringLiteral("FR_Waarskuwing") : QStringLiteral("FR_Waarskuwing2"), report,
                employees, rows, QStringLiteral("Warnings"), ReportTime);
    });
}

void TFormIndiens::PrintNotes(bool all)
{
    if (!platform::ui::askYesNo(QStringLiteral("Druk almal uit ?")))
        return;
    TFormdata &dm = *Formdata;
    platform::ui::handleErrors([&] {
        DataSource12->post();
        DataSource15->post();
        const QStringList fields{QStringLiteral("Datum"), QStringLiteral("Debiete"),
                                 QStringLiteral("Krediete")};
        MemoryRowSource employees({QStringLiteral("Nommer"), QStringLiteral("Naam")});
        MemoryRowSource rows(QStringList{QStringLiteral("Nommer")} + fields);
        gather(dm.Table12, all, false, dm.Table15.tableName(), QStringLiteral("KlokNr"), fields, employees,
               rows);
        Report report;
        DataBand &detail = frame(report, QStringLiteral("Confidential notes"),
                                 {companyName(), data::shellState.Stelsel}, QStringLiteral("Notes"));
        datedEntries(detail, nullptr, {{"Debiete", "Debiete"}, {"Krediete", "Krediete"}});
        preview(this, all ? QStringLiteral("FR_Notas") : QStringLiteral("FR_Notas2"), report, employees, rows,
                QStringLiteral("Notes"), ReportTime);
    });
}
