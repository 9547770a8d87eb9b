// The speed-entry screen's bulk commands: carry balances, one amount or tariff for all, the pay
// status, the order keys F3 and F4, the record moves of the right-click menus and the day
// calendar's holiday marking.

#include "paysheet/forms/Spoed.h"

#include "paysheet/logic/SpeedEntry.h"

#include "data/forms/Progress.h"
#include "data/logic/DayCalendar.h"
#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/NumberFormat.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Language.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QComboBox>
#include <QScopeGuard>

#include <memory>
#include <optional>

using platform::ui::handleErrors;
using platform::ui::lang;

namespace {

// The one route from this file to the pay-sheet table. It returns the data module's shared Table16
// itself, not a copy, so a move, edit or new order made through it acts on the same records that
// the screen's grids show. Formdata must exist before any command runs.
platform::db::Table &paySheet()
{
    return Formdata->Table16;
}

// The grids' updates suspended while it lives, resumed however the scope is left.
class Suspended
{
public:
    // Constructor and destructor form a pair: each disableControls is matched by exactly one
    // enableControls, also when a pass throws.
    Suspended() { paySheet().disableControls(); }
    ~Suspended() { paySheet().enableControls(); }
    // Copying is barred because a second object would call enableControls again without a
    // disableControls of its own.
    Suspended(const Suspended &) = delete;
    Suspended &operator=(const Suspended &) = delete;
};

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The value of an input box in the regional number format, asked once before any record.
std::optional<double> askNumber(const QString &caption, const QString &prompt, const QString &invalid)
{
    const std::optional<QString> text = platform::ui::inputQuery(caption, prompt);
    // Cancel ends here without a message. The caller gets the same empty result as for text that
    // is no number, so one test covers both.
    if (!text)
        return std::nullopt;
    const std::optional<double> value = platform::core::parseNumber(*text);
    // The message is the typed text followed directly by invalid, which is why the callers' texts
    // begin with a space: "12x" gives "12x is not a valid tariff".
    if (!value)
        platform::ui::error(*text + invalid);
    return value;
}

} // namespace

// Zero-based index in the account list, or -1 when nothing is chosen. The limits in the commands
// count from 0 too: index 9 is the tenth entry.
int TSpoedForm::accountPosition() const
{
    return AccountList->currentIndex();
}

QString TSpoedForm::accountText() const
{
    return AccountList->currentText();
}

void TSpoedForm::CarryBalancesClick()
{
    const int position = accountPosition();
    // Indexes 0 to 9 are earnings and carry no balance; -1, no choice, is turned away by the same
    // test. TariffForAllClick splits the list at the same place from the other side: index 9 is
    // refused here and accepted there, index 10 the reverse. Change both together.
    if (position <= 9) {
        platform::ui::warning(QStringLiteral("Balanse kan slegs vir aftrekkings oorgedra word"));
        return;
    }
    const paysheet::AccountLine account = paysheet::accountLine(position);
    if (!platform::ui::askYesNo(
            QStringLiteral("Dra ") + quoted(accountText()) +
            QStringLiteral(" balanse oor na betaalstate vir persone soos gefilter.  Is u seker ?")))
        return;
    if (account.line == 0)
        return;
    handleErrors([&] {
        auto progress = std::make_unique<TProgressForm>(this);
        ProgressForm = progress.get();
        // Clears the global pointer before the window is destroyed, so ProgressForm never points
        // to a freed form. The guard runs on an exception as well.
        const auto free = qScopeGuard([&] {
            ProgressForm = nullptr;
            progress.reset();
        });
        // An empty sheet still gets a maximum of 1, so the bar's range is never zero.
        progress->Progress->setMaximum(std::max(1, paySheet().recordCount()));
        progress->show();
        // Lets the window paint before the pass occupies the event loop; the callback below does
        // the same after each step.
        platform::ui::processPendingMessages();
        paysheet::carryBalances(paySheet(), account.line, [&] {
            progress->Progress->stepIt();
            platform::ui::processPendingMessages();
        });
    });
}

// Takes earnings and deductions alike, so the list position goes to the pass as it is, without the
// limit at 9 that the other two commands have. Both questions and the number come before the table
// is touched, so backing out at any of them changes nothing.
void TSpoedForm::AmountForAllClick()
{
    const int position = accountPosition();
    if (!platform::ui::askYesNo(
            QStringLiteral("Hoeveelheid kolom verandering of aftrekbedrag verandering .Die "
                           "geselekteerde rekening is ") +
            quoted(accountText()) + QStringLiteral(", Is u seker?")))
        return;
    if (!platform::ui::askYesNo(lang(QStringLiteral("Enter amount/quantity for all employees ?"),
                                     QStringLiteral("Vul bedrag/hoeveelheid in vir alle werknemers ?"))))
        return;
    const std::optional<double> value = askNumber(
        lang(QStringLiteral("Amount/Quantity"), QStringLiteral("Bedrag/Hoeveelheid")),
        lang(QStringLiteral("Enter the amount/quantity"), QStringLiteral("Lees die bedrag/hoeveelheid in")),
        lang(QStringLiteral(" is not a valid amount/quantity"),
             QStringLiteral(" is nie 'n geldige bedrag/hoeveelheid nie")));
    if (!value)
        return;
    handleErrors([&] {
        // Declared inside the lambda, so the grids resume as soon as the pass leaves it, by return
        // or by exception.
        const Suspended suspended;
        paysheet::amountForAll(paySheet(), position, *value);
    });
}

void TSpoedForm::TariffForAllClick()
{
    const int position = accountPosition();
    if (!platform::ui::askYesNo(QStringLiteral("Tariefverandering - Die geselekteerde rekening is ") +
                                quoted(accountText()) + QStringLiteral(", Is u seker?")))
        return;
    const paysheet::AccountLine account = paysheet::accountLine(position);
    if (position > 9) {
        platform::ui::error(lang(QStringLiteral("Only earnings can have tariffs"),
                                 QString::fromUtf8("Slegs verdienstes kan tariewe hê")));
        return;
    }
    if (!platform::ui::askYesNo(lang(QStringLiteral("Enter tariff for all employees ?"),
                                     QStringLiteral("Vul tarief in vir alle werknemers ?"))))
        return;
    const std::optional<double> value = askNumber(
        lang(QStringLiteral("Amount/Quantity/Tariff"), QStringLiteral("Bedrag/Hoeveelheid/Tarief")),
        lang(QStringLiteral("Enter the tariff"), QStringLiteral("Lees die tarief in")),
        lang(QStringLiteral(" is not a valid tariff"), QStringLiteral(" is nie 'n geldige tarief nie")));
    // The optional is tested for presence, not for its value, so a tariff of 0 counts as an entry
    // and goes on to the pass.
    if (!value || account.line == 0)
        return;
    handleErrors([&] {
        const Suspended suspended;
        paysheet::tariffForAll(paySheet(), account.line, *value);
    });
}

// change is both the index into the questions and the number cast to PayStatus. The texts must
// therefore stay in the enum's order, and a further status needs its own text here.
void TSpoedForm::payStatus(int change)
{
    static const char *const questions[3] = {"Verander alle werknemers na 'n 'Betaal' status ?",
                                             "Verander alle werknemers na 'n 'Betaal nie' status ?",
                                             "Verander alle werknemers na 'n omgekeerde betaal status ?"};
    if (!platform::ui::askYesNo(QString::fromUtf8(questions[change])))
        return;
    // The grid follows along, record by record.
    handleErrors([change] { paysheet::setPayStatus(paySheet(), paysheet::PayStatus(change)); });
}

void TSpoedForm::BetaalClick()
{
    payStatus(int(paysheet::PayStatus::Pay));
}

void TSpoedForm::BetaalNieClick()
{
    payStatus(int(paysheet::PayStatus::DontPay));
}

void TSpoedForm::OmgekeerdClick()
{
    payStatus(int(paysheet::PayStatus::Reverse));
}

void TSpoedForm::ChangeBetaalStatusClick()
{
    // Left in edit: posted when the user leaves the record or the next command posts it.
    handleErrors([] {
        platform::db::Table &sheet = paySheet();
        // Without a current record there is nothing to edit.
        if (sheet.isEmpty())
            return;
        sheet.edit();
        platform::db::Field &betaal = sheet.fieldByName(QStringLiteral("Betaal"));
        // The new value is worked out from the record's present one by the Reverse rule, so this
        // is the single-record counterpart of OmgekeerdClick and asks no question.
        betaal.setAsString(paysheet::payStatusAfter(paysheet::PayStatus::Reverse, betaal.asString()));
    });
}

void TSpoedForm::F3ButtonClick()
{
    handleErrors([] {
        const Suspended suspended;
        // The flag picks the order: false by number, true by name as in F4ButtonClick. Updates are
        // suspended because the pass renumbers the records.
        paysheet::orderAndNumber(paySheet(), false);
    });
}

void TSpoedForm::F4ButtonClick()
{
    handleErrors([] {
        const Suspended suspended;
        paysheet::orderAndNumber(paySheet(), true);
    });
}

void TSpoedForm::FirstRecordClick()
{
    handleErrors([] { paySheet().first(); });
}

void TSpoedForm::LastRecordClick()
{
    handleErrors([] { paySheet().last(); });
}

void TSpoedForm::NormalWorkDayClick()
{
    // Works on the day calendar's table, not on the pay sheet; HolidayClick differs only in the
    // flag.
    handleErrors([] { paysheet::setHoliday(Formdata->TableBSUre, false); });
}

void TSpoedForm::HolidayClick()
{
    handleErrors([] { paysheet::setHoliday(Formdata->TableBSUre, true); });
}

bool TSpoedForm::DBGrid5DrawColumnCell(int row) const
{
    const platform::ui::DatasetModel *model = DBGrid5->datasetModel();
    // The column is found by field name, so moving the calendar's columns does not affect the
    // test.
    const QVariant date = model->valueAt(row, model->columnOf(QStringLiteral("Date")));
    // The period is read from the shared state on each call, so a changed period counts from the
    // next drawing.
    return data::withinPeriod(date.toDate(), data::shellState.PeriodBeginDate,
                              data::shellState.PeriodEndDate);
}
