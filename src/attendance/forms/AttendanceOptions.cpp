#include "attendance/forms/AttendanceOptions.h"

#include "data/logic/Unitdata.h"

#include "platform/ui/DataControls.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/Window.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using platform::ui::DbLookupComboBox;

TFormAttendanceOptions::TFormAttendanceOptions(QWidget *parent)
    : QDialog(parent), companySource_(&Formdata->Tablemagt), paySheetSource_(&Formdata->Table16)
{
    setObjectName(QStringLiteral("FormAttendanceOptions"));
    setWindowTitle(QStringLiteral("Options"));
    auto *grid = new QGridLayout(this);
    const auto list = [this](const char *name, const char *field) {
        auto *box = new DbLookupComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setListSource(&paySheetSource_);
        box->setKeyField(QStringLiteral("Nommer"));
        box->setListFields({QStringLiteral("Nommer"), QStringLiteral("Naam")});
        box->setShowAllListFields(true);
        box->setDataSource(&companySource_);
        box->setDataField(QString::fromLatin1(field));
        box->setMaxVisibleItems(12);
        box->view()->setMinimumWidth(400);
        box->setMinimumWidth(220);
        return box;
    };
    grid->addWidget(new QLabel(QStringLiteral("From"), this), 0, 0);
    DBLookupComboBox1 = list("DBLookupComboBox1", "BKlok");
    grid->addWidget(DBLookupComboBox1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("to"), this), 1, 0);
    DBLookupComboBox2 = list("DBLookupComboBox2", "EKlok");
    grid->addWidget(DBLookupComboBox2, 1, 1);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    grid->addWidget(BitBtn1, 2, 1, Qt::AlignRight);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    platform::ui::centreOnScreen(*this);
    platform::ui::handleErrors([] { Formdata->Tablemagt.first(); });
}

void TFormAttendanceOptions::done(int result)
{
    platform::ui::handleErrors([] {
        if (Formdata->Tablemagt.isEditing())
            Formdata->Tablemagt.post();
    });
    QDialog::done(result);
}
