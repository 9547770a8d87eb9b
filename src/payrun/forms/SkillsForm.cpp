/*
 * Lets the user tick pay lines and enter a percentage, and keeps both in the ini file that
 * skillsSettingsPath names. The constructor lays out the dialog, lists the lines from Formdata's
 * Table1 and then loads the saved ticks, which go by position in the list. The accept button
 * saves, puts Table6 on the company's current period and closes.
 */
#include "payrun/forms/SkillsForm.h"

#include "payrun/logic/WizardSettings.h"

#include "data/logic/Unitdata.h"

#include "platform/core/Language.h"
#include "platform/db/Dataset.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/Seam.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

const QString kRekeninge = QStringLiteral("REKENINGE");
const QString kAlgemeen = QStringLiteral("ALGEMEEN");

// Counts from 0 like the list: the first item is kept under REK0, the tenth under REK9.
QString rekKey(int i)
{
    return QStringLiteral("REK%1").arg(i);
}

} // namespace

TSkillsForm::TSkillsForm(QWidget *parent) : QDialog(parent)
{
    const bool english = platform::core::english();
    setObjectName(QStringLiteral("SkillsForm"));
    setWindowTitle(english ? QStringLiteral("Skills Development")
                           : QStringLiteral("Vaardigheidsontwikkeling Heffing"));
    setFixedSize(440, 390);

    Label2 = new QLabel(english ? QStringLiteral("Select all accounts applicable")
                                : QStringLiteral("Merk alle rekeninge wat van toepassing is:"),
                        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(12, 10, 416, 20);

    RekList = new QTreeWidget(this);
    RekList->setObjectName(QStringLiteral("RekList"));
    RekList->setGeometry(12, 34, 416, 256);
    RekList->setColumnCount(1);
    RekList->setHeaderLabels({english ? QStringLiteral("Account") : QStringLiteral("Rekening")});
    RekList->setRootIsDecorated(false);

    Label1 = new QLabel(english ? QStringLiteral("Percentage") : QStringLiteral("Persentasie:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(12, 304, 110, 24);
    PersentasieEdit = new QLineEdit(this);
    PersentasieEdit->setObjectName(QStringLiteral("PersentasieEdit"));
    PersentasieEdit->setGeometry(128, 304, 80, 24);

    BitBtn1 = new QPushButton(english ? QStringLiteral("Accept") : QStringLiteral("Gaan Voort"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(220, 348, 100, 30);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(english ? QStringLiteral("Cancel") : QStringLiteral("Kanselleer"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(328, 348, 100, 30);
    // Wrapped in handleErrors because an exception must not escape from a slot into Qt's event
    // loop.
    connect(BitBtn1, &QPushButton::clicked, this,
            [this] { platform::ui::handleErrors([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    // The pay lines 1 to 10 in account order.
    platform::db::Dataset &rekening = Formdata->Table1;
    if (!rekening.active())
        rekening.open();
    // Walks the shared table with its own cursor, which stands at the end afterwards.
    for (rekening.first(); !rekening.eof(); rekening.next()) {
        // Skips the row instead of ending the loop, so a higher number in between does not cut off
        // the lines that follow it.
        if (rekening.fieldByName(QStringLiteral("No")).asInteger() > 10)
            continue;
        auto *item =
            new QTreeWidgetItem(RekList, {rekening.fieldByName(QStringLiteral("Beskrywing")).asString()});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    path_ = payrun::skillsSettingsPath(Formdata->payrollFolder());
    // Comes last because it needs path_ and the filled list; with no items there would be nothing
    // to tick.
    LoadSkillsSettings();
}

void TSkillsForm::LoadSkillsSettings()
{
    const platform::ini::IniFile ini(path_);
    // A missing key is ticked, as the pay-run wizard reads it.
    const payrun::SkillsSettings s = payrun::readSkillsSettings(ini, payrun::wizardSkillsDefaults());
    // The position in the list picks the setting, not the No field: the third item takes lines[2].
    // The first limit covers a list shorter than ten, the second stops at the ten lines this
    // dialog handles.
    for (int i = 0; i < RekList->topLevelItemCount() && i < 10; ++i)
        RekList->topLevelItem(i)->setCheckState(0, s.lines[std::size_t(i)] ? Qt::Checked : Qt::Unchecked);
    PersentasieEdit->setText(s.percentage);
}

void TSkillsForm::SaveSkillsSettings()
{
    platform::ini::IniFile ini(path_);
    // Writes keys just for the items listed. With 8 items REK0 to REK7 are written, and REK8 and
    // REK9 keep what the file held.
    for (int i = 0; i < RekList->topLevelItemCount() && i < 10; ++i)
        ini.writeBool(kRekeninge, rekKey(i), RekList->topLevelItem(i)->checkState(0) == Qt::Checked);
    ini.writeString(kAlgemeen, QStringLiteral("PERSENTASIE"), PersentasieEdit->text());
}

void TSkillsForm::BitBtn1Click()
{
    // Saved before the tables are touched, so an exception here leaves the period cursor alone and
    // the dialog open.
    SaveSkillsSettings();
    TFormdata &dm = *Formdata;
    platform::db::Dataset &periods = dm.Table6;
    if (!dm.Tablemagt.active())
        dm.Tablemagt.open();
    if (!periods.active())
        periods.open();
    // Without a company record there is no current period to look for, and the cursor stays where
    // it was. The result of locate is not needed: the dialog closes either way.
    if (!dm.Tablemagt.isEmpty())
        periods.locate({QStringLiteral("Periodenr")},
                       {dm.Tablemagt.fieldByName(QStringLiteral("Periode")).value()});
    accept();
}

namespace payrun {

void showSkillsForm(QWidget *parent)
{
    TSkillsForm form(parent);
    platform::ui::showModal(form);
}

} // namespace payrun
