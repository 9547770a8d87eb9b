// The first clock screen's menu bar. Opening "Clock_data_menu", "Attendance_menu" or "Setup",
// or choosing "Detail", shows its page.

#include "attendance/forms/Form3800P.h"

#include "attendance/forms/Form3800PWidgets.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenuBar>

using namespace attendance::form3800p;

void TForm3800P::buildMenus()
{
    MainMenu1 = named(new QMenuBar(this), "MainMenu1");

    Clock_data_menu1 = named(MainMenu1->addMenu(text("Clock_data_menu")), "Clock_data_menu1");
    Clock_data_menu1->menuAction()->setObjectName(QStringLiteral("Clock_data_menu1"));
    QMenu *m = Clock_data_menu1;
    Resetalldata1 = item(m, "Resetalldata1", "&Reset all data");
    Downloadfromflashdrive1 = item(m, "Downloadfromflashdrive1", "&Download from flashdrive");
    Loadfromclockdataharddisk1 = item(m, "Loadfromclockdataharddisk1", "&Load from clockdata harddisk");
    Fillnames1 = item(m, "Fillnames1", "&Fill names");
    ImportCSVFileFormat1 = item(m, "ImportCSVFileFormat1", "Import CSV File Format");
    Removedoubleclockings1 = item(m, "Removedoubleclockings1", "Remove do&uble clockings");
    Resettodate1 = named(m->addMenu(text("Reset to date")), "Resettodate1");
    Resettodate1->menuAction()->setObjectName(QStringLiteral("Resettodate1"));
    SelectTOdate1 = item(Resettodate1, "SelectTOdate1", "Select TO date");
    Resettodate2 = item(Resettodate1, "Resettodate2", "Reset to date");
    ResetandProcess1 = item(m, "ResetandProcess1", "Reset and &Process");
    Processseldata1 = named(m->addMenu(text("Process sel. Data")), "Processseldata1");
    Processseldata1->menuAction()->setObjectName(QStringLiteral("Processseldata1"));
    SelectFROMdate1 = item(Processseldata1, "SelectFROMdate1", "Select FROM date");
    Processseldate1 = item(Processseldata1, "Processseldate1", "Process sel. data");
    ResetCounter1 = item(m, "ResetCounter1", "Reset &Counter");
    Exportclockhistorytoexcel1 =
        named(m->addMenu(text("E&xport clock history to Excel")), "Exportclockhistorytoexcel1");
    Exportclockhistorytoexcel1->menuAction()->setObjectName(QStringLiteral("Exportclockhistorytoexcel1"));
    EnterFROMclocknumber1 =
        item(Exportclockhistorytoexcel1, "EnterFROMclocknumber1", "Enter FROM clock number");
    EnterTOclocknumber1 = item(Exportclockhistorytoexcel1, "EnterTOclocknumber1", "Enter TO clock number");
    Filter1 = item(Exportclockhistorytoexcel1, "Filter1", "Filter");
    ExporttoExcel1 = item(Exportclockhistorytoexcel1, "ExporttoExcel1", "Export to Excel");

    Attendance_menu1 = named(MainMenu1->addMenu(text("Attendance_menu")), "Attendance_menu1");
    Attendance_menu1->menuAction()->setObjectName(QStringLiteral("Attendance_menu1"));
    m = Attendance_menu1;
    Autocreateclocknumber1 = item(m, "Autocreateclocknumber1", "Autocreate clock number");
    AutocreateMobilenumberasclocknumber1 =
        item(m, "AutocreateMobilenumberasclocknumber1", "Autocreate Mobile number as clock number");
    Calcworkinghours1 =
        item(m, "Calcworkinghours1", "Determine working an overtime hours and deduct lunch hours");
    Determineovertimeafterworkingthefulltime1 = item(m, "Determineovertimeafterworkingthefulltime1",
                                                     "Determine overtime after working the full time");
    Resetattendanceregisterofall1 =
        item(m, "Resetattendanceregisterofall1", "Reset attendance register of all");
    Resetattendanceregisterofcurrentperson1 =
        item(m, "Resetattendanceregisterofcurrentperson1",
             "Reset attendance register of current person - NO WARNING");
    ReadCoin1 = item(m, "ReadCoin1", "ReadCoin and place in Magneetnr");
    ReadCoin2 = item(m, "ReadCoin2", "Read Coin and place in Alfanr");
    Clearattendancefromdate1 = item(m, "Clearattendancefromdate1", "Clear attendance from date");
    RemoveDubbleClockings1 = item(m, "RemoveDubbleClockings1", "Remove Double Clockings");
    PDFDetail1 = item(m, "PDFDetail1", "Save Clock Data");

    Detail1 = named(MainMenu1->addAction(text("Detail")), "Detail1");
    Setup1 = named(MainMenu1->addMenu(text("Setup")), "Setup1");
    Setup1->menuAction()->setObjectName(QStringLiteral("Setup1"));
    EditTable1 = item(Setup1, "EditTable1", "EditTable");
    Exit1 = named(MainMenu1->addAction(text("E&xit")), "Exit1");

    connect(Clock_data_menu1, &QMenu::aboutToShow, this, [this] { showPage(ClockDataPage); });
    connect(Attendance_menu1, &QMenu::aboutToShow, this, [this] { showPage(AttendancePage); });
    connect(Setup1, &QMenu::aboutToShow, this, [this] { showPage(GeneralSetupPage); });
    connect(Detail1, &QAction::triggered, this, [this] { showPage(DetailPage); });
    connect(Exit1, &QAction::triggered, this, &QDialog::reject);

    connect(SelectTOdate1, &QAction::triggered, this, [this] { showPage(ClockDataPage); });
    connect(SelectFROMdate1, &QAction::triggered, this, [this] { showPage(ProcedurePage, DateTimePicker2); });
    connect(EnterFROMclocknumber1, &QAction::triggered, this,
            [this] { showPage(ClockDataPage, FromClockEdit); });
    connect(EnterTOclocknumber1, &QAction::triggered, this, [this] { showPage(ClockDataPage, ToClockEdit); });
    connect(Filter1, &QAction::triggered, this, [this] { showPage(ClockDataPage, CheckBox5); });
    connect(EditTable1, &QAction::triggered, this, [this] { EditTableClick(); });
}
