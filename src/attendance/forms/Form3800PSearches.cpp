// The first clock screen's searches of the pay sheet, the filters of its pages, the page change
// and the calendar edit.

#include "attendance/forms/Form3800P.h"

#include "attendance/forms/Form3800PWidgets.h"

#include "attendance/logic/Punches.h"

#include "data/logic/Unitdata.h"

#include "platform/db/ControlsDisabled.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DbGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTabWidget>

using namespace attendance::form3800p;
using platform::ui::handleErrors;

namespace {

const QString kNumeries = QStringLiteral("Numeries");

void employeeNumberOrder(platform::db::Dataset &sheet)
{
    if (sheet.indexName().compare(kNumeries, Qt::CaseInsensitive) != 0)
        sheet.setIndexName(kNumeries);
}

void clearFilter(platform::db::Dataset &table)
{
    table.setFilter({});
    table.setFiltered(false);
}

} // namespace

void TForm3800P::connectSearches()
{
    connect(SearchNoEdit, &QLineEdit::textChanged, this, [this] { SearchNoChange(); });
    connect(SearchNumberEdit, &QLineEdit::textChanged, this, [this] { SearchNumberChange(); });
    connect(SearchNameEdit, &QLineEdit::textChanged, this, [this] { SearchNameChange(); });
    connect(CheckBox5, &QCheckBox::clicked, this, [this] { CheckBox5Click(); });
    connect(CheckBox7, &QCheckBox::clicked, this, [this] { CheckBox7Click(); });
    connect(CheckBox6, &QCheckBox::clicked, this, [this] { CheckBox6Click(); });
    connect(StatusFilterBox, &QComboBox::activated, this, [this] { StatusFilterChange(); });
    connect(CheckBox8, &QCheckBox::clicked, this, [this] { CheckBox8Click(); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
}

bool TForm3800P::moveToEmployee(const QString &text)
{
    bool whole = false;
    const int number = text.toInt(&whole);
    if (!whole)
        return false;
    bool found = false;
    handleErrors([&] { found = Formdata->Table16.locate({QStringLiteral("Nommer")}, {number}); });
    return found;
}

void TForm3800P::SearchNoChange()
{
    moveToEmployee(SearchNoEdit->text());
}

void TForm3800P::SearchNumberChange()
{
    if (handleErrors([] { employeeNumberOrder(Formdata->Table16); }))
        moveToEmployee(SearchNumberEdit->text());
}

void TForm3800P::SearchNameChange()
{
    const QString typed = SearchNameEdit->text();
    handleErrors([&typed] {
        platform::db::Table &sheet = Formdata->Table16;
        employeeNumberOrder(sheet);
        if (sheet.isEditing())
            sheet.post();
        {
            const platform::db::ControlsDisabled frozen(sheet);
            const QStringList fields = sheet.fieldNames();
            const std::vector<std::vector<QVariant>> rows =
                platform::ui::readAllRows(sheet, {int(fields.indexOf(QStringLiteral("Nommer"))),
                                                  int(fields.indexOf(QStringLiteral("Naam")))});
            const auto match =
                std::find_if(rows.begin(), rows.end(), [&typed](const std::vector<QVariant> &row) {
                    return row[1].toString().contains(typed, Qt::CaseInsensitive);
                });
            if (match == rows.end() || !sheet.locate({QStringLiteral("Nommer")}, {match->front()}))
                sheet.first();
        }
        sheet.refresh();
    });
}

void TForm3800P::filterPunches(bool onTheDay)
{
    const QString from = FromClockEdit->text(), to = ToClockEdit->text();
    Tablekdata.setFilter(onTheDay ? attendance::clockNumberRangeOn(from, to, FilterDateEdit->date())
                                  : attendance::clockNumberRange(from, to));
    Tablekdata.setFiltered(true);
}

void TForm3800P::CheckBox5Click()
{
    handleErrors([this] {
        if (CheckBox5->isChecked())
            filterPunches(false);
        else
            clearFilter(Tablekdata);
    });
}

void TForm3800P::CheckBox7Click()
{
    handleErrors([this] {
        if (CheckBox7->isChecked())
            filterPunches(true);
        else
            clearFilter(Tablekdata);
    });
}

void TForm3800P::CheckBox6Click()
{
    handleErrors([this] {
        platform::db::Table &sheet = Formdata->Table16;
        if (CheckBox6->isChecked()) {
            sheet.setFilter(attendance::workGroupFilter(WorkgroupBox->currentText()));
            sheet.setFiltered(true);
        } else {
            clearFilter(sheet);
        }
    });
}

void TForm3800P::StatusFilterChange()
{
    handleErrors([this] {
        Formdata->Tableklokdetail.setFilter(attendance::detailStatusFilter(StatusFilterBox->currentText()));
    });
}

void TForm3800P::CheckBox8Click()
{
    handleErrors([this] { Formdata->Tableklokdetail.setFiltered(CheckBox8->isChecked()); });
}

void TForm3800P::PageControl1Change()
{
    CheckBox8->setChecked(false);
    CheckBox6->setChecked(false);
    handleErrors([] {
        clearFilter(Formdata->Tableklokdetail);
        clearFilter(Formdata->Table16);
    });
}

void TForm3800P::EditTableClick()
{
    DBGrid5->setColumns({column("Day", "", 46), column("Date", "", 90), hoursColumn("Nhrs", "", 60),
                         column("Holiday", "", 64)});
}

void TForm3800P::showPage(Page page, QWidget *focus)
{
    PageControl1->setCurrentIndex(page);
    if (focus)
        focus->setFocus();
}
