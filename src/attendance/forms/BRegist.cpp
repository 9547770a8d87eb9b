#include "attendance/forms/BRegist.h"

#include "attendance/forms/HandFormParts.h"

#include "data/logic/Unitdata.h"

#include "platform/db/DataSource.h"
#include "platform/report/Engine.h"
#include "platform/report/preview/PreviewWindow.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using attendance::RegisterKind;
using attendance::RegisterOption;
using namespace attendance::parts;

namespace {

QLabel *caption(QWidget *parent, const QString &text, const QRect &geometry)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(geometry);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

QLineEdit *edit(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *e = named(new QLineEdit(parent), name);
    e->setGeometry(geometry);
    return e;
}

} // namespace

TAboutBox::TAboutBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Bywoningsregisters"));
    setFixedSize(640, 448);

    TFormdata &dm = *Formdata;
    companySource_ = new platform::db::DataSource(&dm.Tablemagt, this);
    workGroupSource_ = new platform::db::DataSource(&dm.Table4, this);

    // The options and the group of each.
    Opsies = named(new QGroupBox(QStringLiteral(" Options"), this), "Opsies");
    Opsies->setGeometry(8, 8, 200, 104);
    auto *choices = new QVBoxLayout(Opsies);
    Everyone = named(new QRadioButton(QStringLiteral("Everyone"), Opsies), "Everyone");
    PerWorkgroup = named(new QRadioButton(QStringLiteral("Per Workgroup"), Opsies), "PerWorkgroup");
    PerGroup = named(new QRadioButton(QStringLiteral("Per Group"), Opsies), "PerGroup");
    for (QRadioButton *b : {Everyone, PerWorkgroup, PerGroup})
        choices->addWidget(b);
    Everyone->setChecked(true);

    caption(this, QStringLiteral("Workgroup"), {224, 12, 90, 24});
    WerkspanList = named(new platform::ui::DbLookupComboBox(this), "WerkspanList");
    WerkspanList->setGeometry(320, 12, 220, 24);
    WerkspanList->setListSource(workGroupSource_);
    WerkspanList->setKeyField(QStringLiteral("Werkspan"));
    WerkspanList->setDataSource(companySource_);
    WerkspanList->setDataField(QStringLiteral("BWspan"));
    caption(this, QStringLiteral("Group"), {224, 44, 90, 24});
    Edit10 = edit(this, "Edit10", {320, 44, 80, 24});

    // The day-column names.
    QLineEdit **days[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7};
    for (int d = 0; d < 7; ++d) {
        const int y = 124 + d * 30;
        caption(this, QStringLiteral("Day %1").arg(d + 1), {8, y, 56, 24});
        const QByteArray name = "Edit" + QByteArray::number(d + 1);
        *days[d] = edit(this, name.constData(), {64, y, 144, 24});
    }

    CheckBox1 = named(new QCheckBox(QStringLiteral("Alternative Dates"), this), "CheckBox1");
    CheckBox1->setGeometry(224, 80, 200, 24);
    caption(this, QStringLiteral("Date: From"), {224, 110, 90, 24});
    caption(this, QStringLiteral("To"), {224, 142, 90, 24});
    const QString longDate = QLocale().dateFormat(QLocale::LongFormat);
    const QDate today = now().date();
    platform::ui::DateEdit **pickers[] = {&DateTimePicker1, &DateTimePicker2};
    for (int p = 0; p < 2; ++p) {
        const QByteArray name = "DateTimePicker" + QByteArray::number(p + 1);
        auto *picker = named(new platform::ui::DateEdit(this), name.constData());
        picker->setGeometry(320, 110 + p * 32, 280, 24);
        picker->setDisplayFormat(longDate);
        picker->setDate(today);
        picker->setEnabled(false);
        *pickers[p] = picker;
    }

    GroupBox1 = named(new QGroupBox(QStringLiteral("Attendance register"), this), "GroupBox1");
    GroupBox1->setGeometry(224, 178, 408, 132);
    SpeedButton3 = button(GroupBox1, "SpeedButton3", QStringLiteral("Weekly"), {12, 28, 120, 28});
    SpeedButton4 = button(GroupBox1, "SpeedButton4", QStringLiteral("Two Weekly"), {144, 28, 120, 28});
    Button2 = button(GroupBox1, "Button2", QStringLiteral("Monthly"), {276, 28, 120, 28});
    caption(GroupBox1, QStringLiteral("Time Worked:"), {12, 66, 100, 24});
    Edit8 = edit(GroupBox1, "Edit8", {116, 66, 200, 24});
    caption(GroupBox1, QStringLiteral("Time off:"), {12, 98, 100, 24});
    Edit9 = edit(GroupBox1, "Edit9", {116, 98, 200, 24});

    GroupBox2 = named(new QGroupBox(QStringLiteral("Name list"), this), "GroupBox2");
    GroupBox2->setGeometry(224, 318, 408, 68);
    SpeedButton5 = button(GroupBox2, "SpeedButton5", QStringLiteral("Name list"), {12, 28, 120, 28});
    SpeedButton1 =
        button(GroupBox2, "SpeedButton1", QStringLiteral("Register with Comments"), {144, 28, 252, 28});

    Button1 = button(this, "Button1", QStringLiteral("Save"), {412, 408, 100, 30});
    Button1->hide();
    Button3 = button(this, "Button3", QStringLiteral("Done"), {532, 408, 100, 30});

    const auto on = [this](QPushButton *b, void (TAboutBox::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    on(Button1, &TAboutBox::Button1Click);
    on(Button3, &TAboutBox::Button3Click);
    on(SpeedButton3, &TAboutBox::SpeedButton3Click);
    on(SpeedButton4, &TAboutBox::SpeedButton4Click);
    on(Button2, &TAboutBox::Button2Click);
    on(SpeedButton5, &TAboutBox::SpeedButton5Click);
    on(SpeedButton1, &TAboutBox::SpeedButton1Click);
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });

    platform::ui::centreOnScreen(*this);
    FormCreate();
}

TAboutBox::~TAboutBox()
{
    FormClose();
}

void TAboutBox::FormCreate()
{
    platform::ui::handleErrors([this] {
        TFormdata &dm = *Formdata;
        for (platform::db::Table *t : {&dm.Tablemagt, &dm.Table4, &dm.Table16, &dm.Table6})
            t->open();
        dm.Table16.first();
    });
    platform::ui::handleErrors([this] {
        const QString folder = Formdata->payrollFolder();
        attendance::ensureRegisterSettings(folder);
        const attendance::RegisterSettings s = attendance::readRegisterSettings(folder);
        for (int d = 0; d < 7; ++d)
            dayBox(d)->setText(s.days[std::size_t(d)]);
        Edit8->setText(s.workTime);
        Edit9->setText(s.breakTime);
    });
}

void TAboutBox::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TAboutBox::FormClose()
{
    if (closed_)
        return;
    closed_ = true;
    TFormdata &dm = *Formdata;
    // The work group chosen served this form's registers only.
    platform::ui::handleErrors([&dm] {
        if (dm.Tablemagt.isEditing())
            dm.Tablemagt.cancel();
    });
    for (platform::db::Table *t : {&dm.Tablemagt, &dm.Table4, &dm.Table16, &dm.Table6}) {
        try {
            t->close();
        } catch (...) { // a table that will not close is closed with the payroll
        }
    }
}

QLineEdit *TAboutBox::dayBox(int index) const
{
    QLineEdit *const boxes[] = {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7};
    return boxes[index];
}

attendance::RegisterSettings TAboutBox::boxTexts() const
{
    attendance::RegisterSettings s;
    for (int d = 0; d < 7; ++d)
        s.days[std::size_t(d)] = dayBox(d)->text();
    s.workTime = Edit8->text();
    s.breakTime = Edit9->text();
    return s;
}

RegisterOption TAboutBox::option() const
{
    if (PerWorkgroup->isChecked())
        return RegisterOption::PerWorkgroup;
    if (PerGroup->isChecked())
        return RegisterOption::PerGroup;
    return RegisterOption::Everyone;
}

attendance::RegisterChoices TAboutBox::choices() const
{
    attendance::RegisterChoices c;
    c.option = option();
    c.payGroup = Edit10->text();
    c.texts = boxTexts();
    c.alternativeDates = CheckBox1->isChecked();
    c.from = DateTimePicker1->date();
    c.to = DateTimePicker2->date();
    return c;
}

void TAboutBox::CheckBox1Click()
{
    const bool on = CheckBox1->isChecked();
    DateTimePicker1->setEnabled(on);
    DateTimePicker2->setEnabled(on);
    if (on) {
        const QDate today = now().date();
        DateTimePicker1->setDate(today);
        DateTimePicker2->setDate(today);
    }
}

void TAboutBox::Button1Click()
{
    platform::ui::handleErrors(
        [this] { attendance::writeRegisterSettings(Formdata->payrollFolder(), boxTexts()); });
}

void TAboutBox::Button3Click()
{
    // A file that cannot be written keeps the form open with its message.
    if (platform::ui::handleErrors(
            [this] { attendance::writeRegisterSettings(Formdata->payrollFolder(), boxTexts()); }))
        accept();
}

void TAboutBox::SpeedButton3Click()
{
    showRegister(RegisterKind::Weekly);
}

void TAboutBox::SpeedButton4Click()
{
    showRegister(RegisterKind::TwoWeekly);
}

void TAboutBox::Button2Click()
{
    platform::ui::showMessage(QStringLiteral("The monthly list only works correctly if the first alternative "
                                             "date is selected from the first day of the relevant month!"));
    showRegister(RegisterKind::Monthly);
}

void TAboutBox::SpeedButton5Click()
{
    showRegister(RegisterKind::NameList);
}

void TAboutBox::SpeedButton1Click()
{
    showRegister(RegisterKind::WithComments);
}

void TAboutBox::showRegister(RegisterKind kind)
{
    platform::ui::handleErrors([this, kind] {
        TFormdata &dm = *Formdata;
        const attendance::RegisterRun run = attendance::readRegister(dm, choices());
        const bool landscape =
            kind == RegisterKind::Weekly && platform::ui::askYesNo(QStringLiteral("Print Landscape?"));
        const QString definition = attendance::registerDefinition(kind, option(), landscape);
        platform::report::MemoryRowSource rows = attendance::registerSource(run.rows);
        platform::report::Sources sources;
        sources.add(QString::fromLatin1(attendance::kRegisterSource), rows);
        platform::report::RunOptions options;
        options.now = now();
        platform::report::PreviewWindow window(
            platform::report::prepare(attendance::blankRegister(kind, definition, run.headings, landscape),
                                      sources, options),
            this);
        window.setObjectName(QStringLiteral("PreviewWindow"));
        platform::ui::showModal(window);
    });
}

void showAttendanceRegisters(QWidget *parent)
{
    TAboutBox form(parent);
    platform::ui::showModal(form);
}
