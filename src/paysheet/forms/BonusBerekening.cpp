/*
 * Builds a modal dialog that gathers ranges of periods, employees and work groups, two accounts
 * and a tariff, then hands them to the annual bonus calculation. The constructor creates the
 * controls and fills the lists from the payroll folder's tables, so Formdata must exist before the
 * dialog does. Choices travel as the text shown on screen, which makes the item format built while
 * filling the lists part of what the calculation receives. Calculating leaves the dialog open, and
 * closing it calculates nothing.
 */
#include "paysheet/forms/BonusBerekening.h"

#include "paysheet/forms/BstateWidgets.h"
#include "paysheet/logic/AnnualBonus.h"

#include "data/logic/Unitdata.h"

#include "platform/core/RegionalSettings.h"
#include "platform/db/Table.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace paysheet::widgets;

namespace {

constexpr int kWidth = 560;
constexpr int kRow = 30;

} // namespace

TBonusBerekeningForm::TBonusBerekeningForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BonusBerekeningForm"));
    platform::ui::setCaption(*this, QStringLiteral("Bonus Berekening"));
    int y = 12;
    // Captures y by reference, so each call places its row below the previous one and the order of
    // the calls is the order on screen. The eight calls move y from 12 to 252, where the tariff
    // row goes.
    auto row = [this, &y](const char *name, const QString &caption) {
        label(this, QStringLiteral("Label") + QString::fromUtf8(name), caption, {12, y, 230, 22});
        auto *list = named(new QComboBox(this), QString::fromUtf8(name));
        // The width leaves a right margin of 12: 250 + (560 - 262) = 548.
        list->setGeometry(250, y, kWidth - 262, 22);
        y += kRow;
        return list;
    };
    BeginPeriode = row("BeginPeriode", QStringLiteral("Begin by periode"));
    EindPeriode = row("EindPeriode", QStringLiteral("Eindig by periode"));
    BeginWerknemer = row("BeginWerknemer", QStringLiteral("Begin by werknemer"));
    EindWerknemer = row("EindWerknemer", QStringLiteral("Eindig by werknemer"));
    BeginWerkspan = row("BeginWerkspan", QStringLiteral("Begin by werkspan"));
    EindWerkspan = row("EindWerkspan", QStringLiteral("Eindig by werkspan"));
    VanRekening = row("VanRekening", QStringLiteral("Totale hoeveelheid vanaf rekening"));
    NaRekening = row("NaRekening", QStringLiteral("Dra oor na rekening"));
    label(this, QStringLiteral("LabelTarief"), QStringLiteral("Tarief van rekening"), {12, y, 230, 22});
    Tarief = lineEdit(this, QStringLiteral("Tarief"), {250, y, 120, 22});
    y += kRow + 10;
    Bereken = button(this, QStringLiteral("Bereken"), QStringLiteral("Bereken"), {kWidth - 232, y, 105, 28});
    Voltooi = button(this, QStringLiteral("Voltooi"), QStringLiteral("Voltooi"), {kWidth - 117, y, 105, 28});
    setFixedSize(kWidth, y + 40);
    connect(Bereken, &QPushButton::clicked, this, [this] { BerekenClick(); });
    connect(Voltooi, &QPushButton::clicked, this, [this] { VoltooiClick(); });
    // Runs after all the lists exist, because filling writes to them through the member pointers.
    platform::ui::handleErrors([this] { fillLists(); });
    platform::ui::centreOnScreen(*this);
}

// Each table lives in its own block, so it is destroyed before the next one is opened. Items are
// only appended and never cleared, so a second call would duplicate them.
void TBonusBerekeningForm::fillLists()
{
    using platform::db::Table;
    const QString folder = Formdata->payrollFolder();
    {
        Table periods(folder, QStringLiteral("PERIODES.DB"));
        periods.open();
        for (periods.first(); !periods.eof(); periods.next()) {
            const QString item =
                periods.fieldByName(QStringLiteral("Periodenr")).asString() + QStringLiteral(" - ") +
                platform::core::formatShortDate(periods.fieldByName(QStringLiteral("Begindatum")).asDate()) +
                QStringLiteral(" tot ") +
                platform::core::formatShortDate(periods.fieldByName(QStringLiteral("Einddatum")).asDate());
            BeginPeriode->addItem(item);
            EindPeriode->addItem(item);
        }
        // Both period lists start on the first record, so the default range is a single period. An
        // empty table gives -1, no selection.
        BeginPeriode->setCurrentIndex(BeginPeriode->count() > 0 ? 0 : -1);
        EindPeriode->setCurrentIndex(EindPeriode->count() > 0 ? 0 : -1);
    }
    {
        Table sheet(folder, QStringLiteral("BSTAAT.DB"));
        sheet.open();
        for (sheet.first(); !sheet.eof(); sheet.next()) {
            const QString item = sheet.fieldByName(QStringLiteral("Nommer")).asString() +
                                 QStringLiteral(" - ") + sheet.fieldByName(QStringLiteral("Naam")).asString();
            BeginWerknemer->addItem(item);
            EindWerknemer->addItem(item);
        }
        BeginWerknemer->setCurrentIndex(BeginWerknemer->count() > 0 ? 0 : -1);
        // Selects the last record read, so the default range runs from first to last in table
        // order. With no records, count() - 1 is already -1.
        EindWerknemer->setCurrentIndex(EindWerknemer->count() - 1);
    }
    {
        Table groups(folder, QStringLiteral("WSPAN.DB"));
        groups.open();
        for (groups.first(); !groups.eof(); groups.next()) {
            const QString group = groups.fieldByName(QStringLiteral("Werkspan")).asString();
            BeginWerkspan->addItem(group);
            EindWerkspan->addItem(group);
        }
        BeginWerkspan->setCurrentIndex(BeginWerkspan->count() > 0 ? 0 : -1);
        EindWerkspan->setCurrentIndex(EindWerkspan->count() - 1);
    }
    {
        Table lines(folder, QStringLiteral("REKENING.DB"));
        lines.open();
        for (lines.first(); !lines.eof(); lines.next()) {
            const auto &no = lines.fieldByName(QStringLiteral("No"));
            // The null test comes first, so asInteger is not called on an empty number. Account 10
            // is listed, 11 is skipped.
            if (no.isNull() || no.asInteger() >= 11)
                continue;
            const QString item = no.asString() + QStringLiteral(" - ") +
                                 lines.fieldByName(QStringLiteral("Beskrywing")).asString();
            VanRekening->addItem(item);
            NaRekening->addItem(item);
        }
        VanRekening->setCurrentIndex(VanRekening->count() > 0 ? 0 : -1);
        NaRekening->setCurrentIndex(NaRekening->count() > 0 ? 0 : -1);
    }
}

void TBonusBerekeningForm::BerekenClick()
{
    paysheet::BonusChoice c;
    // The whole item is passed, number, separator and name together, as in "12 - Name". A list
    // without a selection gives an empty string.
    c.firstEmployee = BeginWerknemer->currentText();
    c.lastEmployee = EindWerknemer->currentText();
    c.firstGroup = BeginWerkspan->currentText();
    c.lastGroup = EindWerkspan->currentText();
    c.firstPeriod = BeginPeriode->currentText();
    c.lastPeriod = EindPeriode->currentText();
    c.sourceAccount = VanRekening->currentText();
    c.targetLine = NaRekening->currentText();
    // Passed on as typed; nothing here checks or converts it.
    c.tariff = Tarief->text();
    platform::ui::handleErrors([&c] { paysheet::computeAnnualBonus(*Formdata, c); });
}

void TBonusBerekeningForm::VoltooiClick()
{
    accept();
}

namespace paysheet {

void showBonusBerekening(QWidget *parent)
{
    // Being a local object, the form is destroyed with its child controls on return, before the
    // parent could delete it. The dialog's result is not used.
    TBonusBerekeningForm form(parent);
    platform::ui::showModal(form);
}

} // namespace paysheet
