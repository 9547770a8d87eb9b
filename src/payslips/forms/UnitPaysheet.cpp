/*
 * Shows the posted pay sheets of the payroll in a grid, narrowed by period, employee and work
 * group, and previews or exports them. The form has its own dataset, Posted, while the period and
 * work group choices are kept in the company record through bound combo boxes. Each click on a box
 * rebuilds the whole filter from the three boxes, and dates_ follows the period choice and is
 * handed to the report. Preview and export run inside walk(), which returns the grid to its
 * record. The ways of closing meet in done(), which posts what is still being edited.
 */
#include "payslips/forms/UnitPaysheet.h"

#include "payslips/forms/ReportPreview.h"
#include "payslips/logic/PaysheetHistory.h"

#include "data/logic/ShellState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/RegionalSettings.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Seam.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace payslips {

using platform::ui::DbLookupComboBox;
using platform::ui::handleErrors;

namespace {

// The Betaal column stands out.
class HighlightDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base fills the option from the model first; the brush is set after it, or it could
        // be overwritten.
        QStyledItemDelegate::initStyleOption(option, index);
        option->backgroundBrush = QColor(0xFF, 0xFF, 0xC0);
    }
};

// The order is the column order of the grid. Betaal stands at index 4, the column that gets the
// highlight delegate in the constructor, so moving it means changing that number too.
const char *const kFirstColumns[] = {"Periode", "Nommer",  "Naam",   "Werkspan", "Betaal",  "UreGewerk",
                                     "Totverd", "Kontver", "Totaft", "Netto",    "Nkleing", "Betaalmetode"};

} // namespace

TFormPaysheet::TFormPaysheet(QWidget *parent)
    : QDialog(parent), Posted(Formdata->payrollFolder(), QStringLiteral("Bstaat1.DB")),
      postedSource_(&Posted), companySource_(&Formdata->Tablemagt), periodSource_(&Formdata->Table6),
      workGroupSource_(&Formdata->Table4)
{
    setObjectName(QStringLiteral("FormPaysheet"));
    setWindowTitle(QStringLiteral("Paysheet History"));
    resize(1000, 620);
    TFormdata &dm = *Formdata;
    // Chosen before the opening, so the rows come in the order of this index from the start.
    Posted.setIndexName(QStringLiteral("PerNumeries"));
    Posted.open();
    if (!dm.Table4.active())
        dm.Table4.open();
    // The record's fields must be defined before the dataset is opened.
    definePayRepRecord(CDS_PayRep);
    CDS_PayRep.open();

    auto *layout = new QVBoxLayout(this);
    auto *top = new QGridLayout;
    layout->addLayout(top);
    const auto box = [this](const char *name, const char *caption) {
        auto *b = new QCheckBox(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    // The first of the list fields is also the key, so fields must not be empty. Choosing a period
    // writes its Periodenr to BPeriode, choosing a work group its Werkspan to BWspan, both in the
    // company record.
    const auto lookup = [this](const char *name, const char *field, platform::db::DataSource *list,
                               const QStringList &fields) {
        auto *c = new DbLookupComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setListSource(list);
        c->setKeyField(fields.first());
        c->setListFields(fields);
        c->setDataSource(&companySource_);
        c->setDataField(QString::fromLatin1(field));
        c->setMinimumWidth(220);
        return c;
    };
    CheckBox1 = box("CheckBox1", "Period");
    DBLookupComboBox1 =
        lookup("DBLookupComboBox1", "BPeriode", &periodSource_,
               {QStringLiteral("Periodenr"), QStringLiteral("Begindatum"), QStringLiteral("Einddatum")});
    CheckBox2 = box("CheckBox2", "Employee");
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    CheckBox3 = box("CheckBox3", "Workgroup");
    DBLookupComboBox2 =
        lookup("DBLookupComboBox2", "BWspan", &workGroupSource_, {QStringLiteral("Werkspan")});
    top->addWidget(CheckBox1, 0, 0);
    top->addWidget(DBLookupComboBox1, 0, 1);
    top->addWidget(CheckBox2, 1, 0);
    top->addWidget(Edit1, 1, 1);
    top->addWidget(CheckBox3, 2, 0);
    top->addWidget(DBLookupComboBox2, 2, 1);

    auto *dates = new QHBoxLayout;
    const auto label = [this, dates](const char *name, const char *caption) {
        auto *l = new QLabel(QString::fromLatin1(caption), this);
        l->setObjectName(QString::fromLatin1(name));
        dates->addWidget(l);
    };
    const auto dateBox = [this, dates](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        e->setFixedWidth(100);
        dates->addWidget(e);
        return e;
    };
    label("Label1", "Report dates :  From");
    DateEdit1 = dateBox("DateEdit1");
    label("Label2", "to");
    DateEdit2 = dateBox("DateEdit2");
    Button1 = new QPushButton(QStringLiteral("Datums"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    dates->addWidget(Button1);
    dates->addStretch(1);
    top->addLayout(dates, 0, 2, 1, 1);
    top->setColumnStretch(2, 1);

    auto *actions = new QHBoxLayout;
    const auto button = [this, actions](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        actions->addWidget(b);
        return b;
    };
    BitBtn1 = button("BitBtn1", QStringLiteral("\"Betaal\" Only"));
    Button2 = button("Button2", QStringLiteral("Export"));
    Button3 = button("Button3", QStringLiteral("Edit"));
    actions->addStretch(1);
    BitBtn2 = button("BitBtn2", QStringLiteral("Close"));
    top->addLayout(actions, 2, 2);

    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    QList<platform::ui::GridColumn> columns;
    QStringList shown;
    for (const char *field : kFirstColumns)
        shown << QString::fromLatin1(field);
    for (int k = 1; k <= 10; ++k)
        shown << QStringLiteral("Bedr%1").arg(k);
    // The table's remaining fields follow the fixed ones. The comparison ignores case, so a field
    // the table spells differently is not shown twice.
    for (const QString &field : Posted.fieldNames())
        if (!shown.contains(field, Qt::CaseInsensitive))
            shown << field;
    // Wide enough for its title.
    const QFontMetrics header = DBGrid1->horizontalHeader()->fontMetrics();
    // A title 60 pixels wide gets the minimum of 100, one of 90 gets 114.
    for (const QString &field : shown)
        columns.append({.field = field, .width = std::max(100, header.horizontalAdvance(field) + 24)});
    DBGrid1->setDataSource(&postedSource_);
    DBGrid1->setColumns(columns);
    DBGrid1->setReadOnly(true);
    DBGrid1->setItemDelegateForColumn(4, new HighlightDelegate(DBGrid1));
    layout->addWidget(DBGrid1, 1);

    // Bound to clicked, which setChecked does not emit, so the code below can change the boxes
    // without running CheckBoxClick again.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBoxClick(1); });
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { CheckBoxClick(2); });
    connect(CheckBox3, &QCheckBox::clicked, this, [this] { CheckBoxClick(3); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { handleErrors([this] { BitBtn1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { handleErrors([this] { Button2Click(); }); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });

    // No box is ticked yet, so the dates begin with those of all periods.
    Button1Click();
}

void TFormPaysheet::showDates()
{
    // The two read-only boxes are display alone; the report takes its dates from dates_.
    DateEdit1->setText(platform::core::formatShortDate(dates_.begin));
    DateEdit2->setText(platform::core::formatShortDate(dates_.end));
}

void TFormPaysheet::Button1Click()
{
    dates_ = allPeriodDates(Formdata->Table6);
    showDates();
}

// The number tells which box to flip back on a refusal and whether the dates change; the filter
// depends on all three boxes.
void TFormPaysheet::CheckBoxClick(int box)
{
    QCheckBox *const boxes[3] = {CheckBox1, CheckBox2, CheckBox3};
    platform::db::Dataset &firma = Formdata->Tablemagt;
    // Period and work group are read from the company record the combo boxes are bound to, the
    // employee number straight from Edit1.
    const HistoryChoice choice{.period = CheckBox1->isChecked(),
                               .periode = firma.fieldByName(QStringLiteral("BPeriode")).asInteger(),
                               .employee = CheckBox2->isChecked(),
                               .employeeText = Edit1->text(),
                               .workGroup = CheckBox3->isChecked(),
                               .workGroupText = firma.fieldByName(QStringLiteral("BWspan")).asString()};
    QString refusal;
    const std::optional<platform::db::Filter> filter = historyFilter(choice, &refusal);
    // No filter at all means a refusal with its text in refusal. That differs from a filter that
    // lets everything through, which is handled below.
    if (!filter) {
        // The filter stays as it was, and so does the box.
        QCheckBox *clicked = boxes[box - 1];
        // The click has already changed the box, so turning it over once more gives the state the
        // current filter was built from.
        clicked->setChecked(!clicked->isChecked());
        platform::ui::error(refusal);
        return;
    }
    // Unticking the period brings back the dates of all periods. A ticked period that is not found
    // in Table6 leaves the dates as they were.
    if (box == 1) {
        if (!choice.period)
            Button1Click();
        else if (const std::optional<PeriodDates> dates = periodDates(Formdata->Table6, choice.periode)) {
            dates_ = *dates;
            showDates();
        }
    }
    handleErrors([&] {
        // With no box limiting the rows an empty filter is set and filtering is off, so no old
        // condition stays behind.
        Posted.setFilter(filter->isAll() ? platform::db::Filter() : *filter);
        Posted.setFiltered(!filter->isAll());
    });
}

// Runs an action that moves through Posted, with the controls off, and then goes back to the same
// row. The key is Periode and Nommer together, because an employee can have a pay sheet in several
// periods: number 5 in period 3 is another row than number 5 in period 4. An empty table gives an
// empty key and no search.
void TFormPaysheet::walk(const std::function<void()> &action)
{
    QVariantList key;
    if (!Posted.isEmpty())
        key = {Posted.fieldByName(QStringLiteral("Periode")).value(),
               Posted.fieldByName(QStringLiteral("Nommer")).value()};
    Posted.disableControls();
    const auto back = [&] {
        if (!key.isEmpty())
            Posted.locate({QStringLiteral("Periode"), QStringLiteral("Nommer")}, key);
        Posted.enableControls();
    };
    try {
        action();
    } catch (...) {
        // The row and the controls are restored before the exception goes on, or the grid would
        // stay frozen.
        back();
        throw;
    }
    back();
}

void TFormPaysheet::BitBtn1Click()
{
    // Posted first, so that an edit still open in the grid is stored before the report moves off
    // its row.
    if (Posted.isEditing())
        Posted.post();
    // Emptied before the append, so the report finds exactly one record here. The work group is
    // taken from the current row and is passed as empty when there are no rows.
    CDS_PayRep.emptyDataSet();
    CDS_PayRep.append();
    CDS_PayRep.fieldByName(QStringLiteral("Workgroup"))
        .setAsString(payRepWorkgroup(
            CheckBox3->isChecked(),
            Posted.isEmpty() ? QString() : Posted.fieldByName(QStringLiteral("Werkspan")).asString()));
    CDS_PayRep.post();
    const platform::report::Report report = FR_PayRep();
    const PayRepSources sources(Posted, Formdata->Tablemagt, CDS_PayRep, dates_);
    try {
        // previewReport switches the controls of the same table off and on again inside walk, so
        // the two pairs nest.
        walk([&] { previewReport(report, sources.sources(), Posted, this); });
    } catch (...) {
        // Emptied on this path as well, so no record is left over after a failed preview.
        CDS_PayRep.emptyDataSet();
        throw;
    }
    CDS_PayRep.emptyDataSet();
}

void TFormPaysheet::Button2Click()
{
    // Closing the question counts as a refusal, since nothing but Yes goes on.
    if (platform::ui::ask({.kind = platform::ui::MessageKind::Warning,
                           .text = QStringLiteral("Export data - are you sure?"),
                           .buttons = platform::ui::Buttons::YesNo}) != platform::ui::Answer::Yes)
        return;
    if (Posted.isEditing())
        Posted.post();
    // The path is built from the payroll folder. walk brings the grid back to its row after the
    // export.
    walk([this] { writePaysheetExport(Posted, paysheetExportPath(Formdata->payrollFolder())); });
}

void TFormPaysheet::Button3Click()
{
    // The grid starts read-only, and after this it stays open for editing until the dialog is
    // gone. Edits still pending are posted by the preview, the export or done().
    DBGrid1->setReadOnly(false);
}

void TFormPaysheet::BitBtn2Click()
{
    // The boxes unticked at once: an employee number changed since its box was ticked cannot
    // refuse the close.
    for (QCheckBox *b : {CheckBox1, CheckBox2, CheckBox3})
        b->setChecked(false);
    // setChecked did not run CheckBoxClick, so the dates and the filter are reset here by hand.
    Button1Click();
    handleErrors([this] {
        Posted.setFiltered(false);
        Posted.setFilter({});
    });
    // Closing a visible dialog goes through reject() to done(), so a pending edit is still posted,
    // and a refused one keeps the dialog open with the filter already removed.
    close();
}

void TFormPaysheet::done(int result)
{
    // A change the table refuses keeps the dialog open, so it is not lost.
    if (!handleErrors([this] {
            if (Posted.isEditing())
                Posted.post();
        }))
        return;
    // An error in this part no longer holds the dialog open. The company record carries the period
    // and work group choices and is posted before its Periode is read for the search.
    handleErrors([] {
        TFormdata &dm = *Formdata;
        if (dm.Tablemagt.isEditing())
            dm.Tablemagt.post();
        // PERIODES on the current period, unless the pay sheet shows a posted period through it.
        if (!data::shellState.ShowPreviousPeriod)
            dm.Table6.locate({QStringLiteral("Periodenr")},
                             {dm.Tablemagt.fieldByName(QStringLiteral("Periode")).value()});
    });
    QDialog::done(result);
}

} // namespace payslips
