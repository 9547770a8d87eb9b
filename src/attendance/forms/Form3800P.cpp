// The first clock screen's creation, showing and closing, the settings shown in its controls,
// and its opener.

#include "attendance/forms/Form3800P.h"

#include "attendance/forms/Form3800PWidgets.h"

#include "attendance/logic/ClockDriver.h"
#include "attendance/logic/ClockWork.h"

#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/core/RegionalSettings.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

using platform::ui::handleErrors;

namespace attendance {

ClockTimeEdit::ClockTimeEdit(QWidget *parent) : QTimeEdit(parent)
{
    setDisplayFormat(platform::core::RegionalSettings::current().longTimeFormat);
}

void show3800P(QWidget *parent)
{
    platform::ui::runModal<TForm3800P>(parent);
}

} // namespace attendance

TForm3800P::TForm3800P(QWidget *parent) : QDialog(parent)
{
    using attendance::form3800p::named;
    setObjectName(QStringLiteral("Form3800P"));
    platform::ui::setCaption(*this, QStringLiteral("3800P BIOMETRIC CLOCK DOWNLOAD"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    QFont compact(QStringLiteral("Liberation Sans"));
    compact.setPixelSize(12);
    setFont(compact);

    TFormdata &dm = *Formdata;
    Tablekdata.setObjectName(QStringLiteral("Tablekdata"));
    Tablekdata.setTableName(QStringLiteral("Data.db"));
    Tablekdata.setIndexName(QStringLiteral("Tydorder"));
    DataSourcekdata = named(new DataSource(&Tablekdata, this), "DataSourcekdata");
    DataSource16 = named(new DataSource(&dm.Table16, this), "DataSource16");
    DSRegister = named(new DataSource(&dm.TableRegister, this), "DSRegister");
    SKlokdetail = named(new DataSource(&dm.Tableklokdetail, this), "SKlokdetail");
    DSUre = named(new DataSource(&dm.TableBSUre, this), "DSUre");
    DataSource59 = named(new DataSource(&dm.Table27, this), "DataSource59");

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->setSpacing(4);
    buildMenus();
    layout->setMenuBar(MainMenu1);
    PageControl1 = named(new QTabWidget(this), "PageControl1");
    buildProcedurePage();
    buildClockDataPage();
    buildPayPeriodPage();
    buildAttendancePage();
    buildDetailPage();
    buildGeneralSetupPage();
    buildMobileSetupPage();
    buildPieceworkPage();
    buildClockManualsPage();
    layout->addWidget(PageControl1);
    resize(1000, 700);

    FilterDateEdit->setDate(today());
    buildImportMenus();
    connectCommands();
    connectImports();
    connectHours();
    connectReports();
    connectPacking();
    handleErrors([this] { FormCreate(); });
    // After the creation, so that showing the settings runs no command.
    connectSearches();
}

TForm3800P::~TForm3800P() = default;

attendance::ClockFolders TForm3800P::folders() const
{
    return {Formdata->payrollFolder(), platform::core::homeFolder()};
}

void TForm3800P::FormCreate()
{
    TFormdata &dm = *Formdata;
    // 1. The settings; a time that does not convert stops the creation here.
    const auto shown = qScopeGuard([this] { showSettings(); });
    settings_.load(folders());
    // 2. and 3. The punch detail, the register and the punch table of the home folder.
    dm.Tableklokdetail.open();
    dm.TableRegister.open();
    Tablekdata.close();
    Tablekdata.setDatabaseName(platform::core::homeFolder());
    Tablekdata.open();
    // 4. The current period's dates, also into the company record when the period table has it.
    const data::PeriodDates period = attendance::payPeriodBounds(dm);
    PeriodBegin = period.begin;
    PeriodEnd = period.end;
    // 5. and 6. The piece-work flags, the counter and the holiday account, shown above.
}

void TForm3800P::showSettings()
{
    const attendance::ClockSettings &s = settings_;
    DeeltalEdit->setText(s.conversionFactor);
    LunchEdit->setText(s.lunchMinutes);
    LunchThresholdEdit->setText(s.lunchThresholdHours);
    FullHoursEdit->setText(s.fullHours);
    MobileFileEdit->setText(s.mobileFileName);
    LatitudeEdit->setText(s.latitude);
    LongitudeEdit->setText(s.longitude);
    DoubleEdit->setText(s.doubleClockingMinutes);
    {
        const QSignalBlocker quiet(HolidayAccountBox);
        CheckBox9->setChecked(s.holidaySeparate);
        HolidayAccountBox->setCurrentIndex(
            s.holidayAccount >= 0 && s.holidayAccount < HolidayAccountBox->count() ? s.holidayAccount : -1);
    }
    AllowanceEdit->setText(s.allowanceMinutes);
    StartingTimePicker->setTime(s.startingTime);
    ClosingTimePicker->setTime(s.closingTime);
    ClockLunchBox->setCurrentIndex(s.clockLunch == 1 ? 1 : 0);
    const attendance::TimeSlots &t = s.timeSlots;
    const std::array<QTime, 8> times{t.in1From,  t.in1To,  t.in2From,  t.in2To,
                                     t.out1From, t.out1To, t.out2From, t.out2To};
    for (size_t i = 0; i < times.size(); ++i)
        TimeSlotPickers[i]->setTime(times[i]);
    for (size_t i = 0; i < PieceWorkChecks.size(); ++i)
        PieceWorkChecks[i]->setChecked(s.pieceWork[i]);
    BackupCounter = s.backupCounter;
    CounterEdit->setText(QString::number(BackupCounter));
    CheckBox9Click();
}

void TForm3800P::takeSettings()
{
    attendance::ClockSettings &s = settings_;
    s.conversionFactor = DeeltalEdit->text();
    s.lunchMinutes = LunchEdit->text();
    s.lunchThresholdHours = LunchThresholdEdit->text();
    s.fullHours = FullHoursEdit->text();
    s.mobileFileName = MobileFileEdit->text();
    s.latitude = LatitudeEdit->text();
    s.longitude = LongitudeEdit->text();
    s.doubleClockingMinutes = DoubleEdit->text();
    s.holidaySeparate = CheckBox9->isChecked();
    s.holidayAccount = std::max(HolidayAccountBox->currentIndex(), 0);
    s.allowanceMinutes = AllowanceEdit->text();
    s.startingTime = StartingTimePicker->time();
    s.closingTime = ClosingTimePicker->time();
    s.clockLunch = ClockLunchBox->currentIndex() == 1 ? 1 : 0;
    s.timeSlots = shownTimeSlots();
    for (size_t i = 0; i < PieceWorkChecks.size(); ++i)
        s.pieceWork[i] = PieceWorkChecks[i]->isChecked();
    s.backupCounter = BackupCounter;
}

void TForm3800P::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous() || showed_)
        return;
    showed_ = true;
    FormShow();
}

void TForm3800P::FormShow()
{
    // 1. and 2.
    DateTimePicker2->setDate(today());
    WeekToPrintBox->setCurrentIndex(0);
    readClockDriver();
    // 3. The day calendar dated from the period's first week, every Sunday a holiday.
    handleErrors([this] {
        Formdata->TableBSUre.open();
        fillPayPeriodCalendar(attendance::HolidayMode::Sunday);
    });
    // 4.
    PageControl1->setCurrentIndex(ProcedurePage);
}

void TForm3800P::fillPayPeriodCalendar(attendance::HolidayMode mode)
{
    platform::db::Table &company = Formdata->Tablemagt;
    const attendance::OpenWhile open(company);
    company.first();
    attendance::FillPayPeriodCalendar(Formdata->TableBSUre,
                                      company.fieldByName(QStringLiteral("BPerDatum")).asDate(), mode);
}

void TForm3800P::readClockDriver()
{
    ClockDriverPath =
        attendance::clockDriverPath(platform::core::programFolder(), platform::core::homeFolder());
}

void TForm3800P::done(int result)
{
    if (!closed_) {
        closed_ = true;
        FormClose();
    }
    QDialog::done(result);
}

void TForm3800P::FormClose()
{
    takeSettings();
    handleErrors([this] { settings_.save(folders()); });
    TFormdata &dm = *Formdata;
    // A change still being edited in a grid or box is stored, not dropped with the table.
    for (platform::db::Dataset *table : std::initializer_list<platform::db::Dataset *>{
             &dm.Table16, &dm.TableRegister, &dm.TableBSUre, &Tablekdata, &dm.Tableklokdetail})
        handleErrors([table] {
            if (table->isEditing())
                table->post();
        });
    // The page's filters of the pay sheet and the punch detail go with the screen that shows them.
    PageControl1Change();
    for (platform::db::Dataset *table : std::initializer_list<platform::db::Dataset *>{
             &dm.Tableklokdetail, &Tablekdata, &dm.TableBSUre, &dm.TableRegister})
        handleErrors([table] { table->close(); });
}
