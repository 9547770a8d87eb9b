// The returns dialog's creation, showing and closing, and the handlers of its pages.

#include "returns/forms/Joernl.h"

#include "returns/logic/ReturnsSettings.h"

#include "data/logic/PaySheetState.h"
#include "data/logic/ShellState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Codec.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Paths.h"
#include "platform/db/DataSource.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/Seam.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

using namespace platform::ui;
using platform::core::joinPath;

void TTabbedJoernaalDlg::FormCreate()
{
    TFormdata &dm = *Formdata;
    payrollFolder_ = dm.payrollFolder();
    data::shellState.ExitPayRoll = false;
    dm.Table45.close();

    Label75->setText(QDir::toNativeSeparators(platform::core::homeFolder()) + QDir::separator());
    session.reset();

    const QString help =
        platform::core::findEntryNoCase(platform::core::programFolder(), QStringLiteral("IRP5.hlp"));
    QFile helpFile(help);
    if (!help.isEmpty() && helpFile.open(QIODevice::ReadOnly))
        HelpMemo->setPlainText(platform::core::fromWindows1252(helpFile.readAll()));
    else
        showMessage(QStringLiteral("Hulplêer kan nie gevind word nie!"));

    Edit3->clear();
    handleErrors([&] {
        dm.Tablemagt.open();
        dm.Tablemagt.first();
    });

    returns::ReturnsSettings settings(payrollFolder_);
    {
        const QSignalBlocker quiet(ComboBox2);
        ComboBox2->setCurrentText(settings.uifSuffix());
    }
    const QString period = settings.reconciliationPeriod();
    PreviousDeclaration->setText(settings.previousDeclaration());
    ComboBox3->setCurrentIndex(ComboBox3->findText(period, Qt::MatchExactly));
    handleErrors([&] { settings.writeYearKeys(); });
    Edit1->setText(uifFilePath());

    englishCaptions();
    Edit19->setText(settings.employerId());
}

QList<platform::db::Dataset *> TTabbedJoernaalDlg::shownTables()
{
    TFormdata &dm = *Formdata;
    // Details before their masters.
    return {&TableSchedule, &Table3,     &table_bstaat1_nuut, &Table2,     &dm.TableNam,
            &dm.Table_ETI,  &dm.Table49, &dm.Table48,         &dm.Table47, &dm.Table46,
            &dm.Table44,    &dm.Table45, &dm.Table43,         &dm.Table21, &dm.Table1,
            &dm.Table6,     &dm.Table20, &dm.TableOntslag,    &dm.Table12, &dm.Table16};
}

void TTabbedJoernaalDlg::FormShow()
{
    TFormdata &dm = *Formdata;
    // Each table on its own: one that cannot be opened is reported and keeps no other closed.
    const auto openEach = [](std::initializer_list<platform::db::Dataset *> tables) {
        for (platform::db::Dataset *table : tables)
            handleErrors([table] { table->open(); });
    };
    openEach({&dm.Table20, &dm.Table6, &dm.Table1, &dm.Table21});
    // The certificate codes of the program folder, not the payroll's copy.
    handleErrors([&] {
        dm.Table43.close();
        dm.Table43.setDatabaseName(platform::core::programFolder());
        dm.Table43.open();
    });
    openEach({&dm.Table44, &dm.Table45, &dm.Table46, &dm.Table47, &dm.Table48, &dm.Table49, &dm.Table_ETI});
    if (dm.Table45.active())
        dm.Table45.first();

    for (platform::db::Table *table : {&Table2, &Table3, &TableSchedule, &table_bstaat1_nuut})
        table->setDatabaseName(payrollFolder_);
    Table2.setTableName(QStringLiteral("Rekon.db"));
    Table3.setTableName(QStringLiteral("UI19_schedule.db"));
    TableSchedule.setTableName(QStringLiteral("UI19_schedule.db"));
    TableSchedule.setIndexName(QStringLiteral("numeries"));
    TableSchedule.setMasterLink(&dm.Table12, {QStringLiteral("Nommer")}, {QStringLiteral("KL_Nom")});
    table_bstaat1_nuut.setTableName(QStringLiteral("Bstaat1.DB"));
    table_bstaat1_nuut.setIndexName(QStringLiteral("PerNumeries"));
    openEach({&Table2, &dm.TableNam, &Table3, &TableSchedule, &table_bstaat1_nuut});

    // The certificate code of each pay line as the account setup has it now, and the UIF
    // ceiling of line 12. Accounts are found by number, so a missing one shifts no other.
    handleErrors([&] {
        for (int line = 1; line <= 20; ++line) {
            const bool found = dm.Table1.active() && dm.Table1.locate({QStringLiteral("No")}, {line});
            data::paySheetState.PayLineTexts[line].code =
                found ? dm.Table1.fieldByName(QStringLiteral("Kode")).asString().left(20) : QString();
            if (line == 12 && found)
                Edit2->setText(
                    platform::core::formatGeneral(dm.Table1.fieldByName(QStringLiteral("Plafon")).asFloat()));
        }
        dm.Table1.first();
    });
    handleErrors([&] { ComboBox2Change(); });
}

bool TTabbedJoernaalDlg::FormClose(bool force)
{
    TFormdata &dm = *Formdata;
    returns::ReturnsSettings settings(payrollFolder_);
    handleErrors([&] { settings.setReconciliationPeriod(ComboBox3->currentText()); });
    handleErrors([&] { settings.setEmployerId(Edit19->text()); });
    // A change to the company or creator record, a certificate code or a history row that
    // cannot be stored keeps the dialog open with the change, so that it is not lost unseen;
    // only the dialog's end drops it.
    for (platform::db::DataSource *source : {DataSourceMagt, DataSource45, DataSource43, DataSource21}) {
        platform::db::Dataset *record = source->dataSet();
        if (!record->isEditing() || handleErrors([&] { source->post(); }))
            continue;
        if (!force)
            return false;
        record->cancel();
    }
    closed_ = true;
    handleErrors([&] {
        dm.Table21.setFiltered(false);
        dm.Table21.setFilter(platform::db::Filter());
    });
    setHistoryEditable(false);
    for (platform::db::Dataset *table : shownTables())
        handleErrors([&] { table->close(); });
    TableSchedule.clearMasterLink();
    handleErrors([&] { dm.Table43.setDatabaseName(payrollFolder_); });
    return true;
}

void TTabbedJoernaalDlg::pageShown(int index)
{
    QWidget *page = PageControl3->widget(index);
    if (page == TabSheet10)
        TabSheet10Show();
    else if (page == TabSheet13)
        TabSheet13Show();
    else if (page == TabSheet14)
        TabSheet14Show();
}

// The employee master and its employment spells follow the employee chosen in the pay sheet.
void TTabbedJoernaalDlg::TabSheet10Show()
{
    TFormdata &dm = *Formdata;
    handleErrors([&] {
        for (platform::db::Dataset *table : {&dm.TableOntslag, &dm.Table12, &dm.Table16})
            table->close();
        dm.linkEmployeeMasterToPaySheet();
        for (platform::db::Dataset *table : {&dm.Table16, &dm.Table12, &dm.TableOntslag})
            table->open();
        dm.Table12.refresh();
        dm.Table16.refresh();
    });
}

void TTabbedJoernaalDlg::TabSheet13Show()
{
    TabSheet10Show();
}

// Every employee: the declaration lists the whole employee master, the pay sheet closed.
void TTabbedJoernaalDlg::TabSheet14Show()
{
    TFormdata &dm = *Formdata;
    handleErrors([&] {
        for (platform::db::Dataset *table : {&dm.TableOntslag, &dm.Table12, &dm.Table16})
            table->close();
        dm.detachEmployeeMaster();
        dm.Table12.setIndexName(QStringLiteral("SNumeries"));
        dm.Table12.open();
        dm.TableOntslag.open();
        dm.Table12.refresh();
    });
}
