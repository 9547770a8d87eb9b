// The tab "Two or more updates to the same period" of the function panel: the company's current
// period set back to one of the list, so that the same pay period is posted once more.

#include "paysheet/forms/Bstate.h"
#include "paysheet/forms/BstateWidgets.h"

#include "data/logic/Unitdata.h"

#include "platform/ui/DataAware.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Seam.h"

#include <QTimer>

using namespace paysheet::widgets;

namespace {

// A lookup list that reports every closing of its drop-down, once the choice has been written.
class CloseUpLookup : public platform::ui::DbLookupComboBox
{
public:
    // The callback is kept for the life of the box and runs on each closing, including one where
    // nothing was chosen.
    CloseUpLookup(QWidget *parent, std::function<void()> closedUp)
        : DbLookupComboBox(parent), closedUp_(std::move(closedUp))
    {
    }

    void hidePopup() override
    {
        DbLookupComboBox::hidePopup();
        // The zero timer puts the callback off until control is back in the event loop, after the
        // handlers of the current event. Passing this as context drops the call if the box is
        // destroyed first.
        QTimer::singleShot(0, this, closedUp_);
    }

private:
    std::function<void()> closedUp_;
};

} // namespace

void TFormbstaat::buildSamePeriodTab()
{
    TFormdata &dm = *Formdata;
    QLabel *why =
        label(TabSheet44, QStringLiteral("SamePeriodNote"),
              QStringLiteral("Sometimes it is necessary to update more than once to the same pay period - "
                             "i.e. when user want to print seperate slips for normal pay and bonus"),
              {16, 16, 960, 40}, Qt::AlignLeft | Qt::AlignTop);
    why->setWordWrap(true);
    label(TabSheet44, QStringLiteral("SamePeriodChange"),
          QStringLiteral("Change the periode to the desired period"), {16, 64, 600, 20});
    label(TabSheet44, QStringLiteral("SamePeriodStep1"), QStringLiteral("Step1 :"), {16, 100, 60, 20});
    // Created as the derived class to get the closing callback, but kept in the member as a plain
    // lookup box, since nothing else needs the extra type.
    auto *list = new CloseUpLookup(TabSheet44, [this] { DBLookupComboBox7CloseUp(); });
    DBLookupComboBox7 = named<platform::ui::DbLookupComboBox>(list, QStringLiteral("DBLookupComboBox7"));
    // The box joins two sources: the Periodenr of the chosen row in DataSource6 is the value for
    // the Periode field of DataSource1. Choosing the row numbered 5 gives Periode 5.
    DBLookupComboBox7->setDataSource(DataSource1);
    DBLookupComboBox7->setDataField(QStringLiteral("Periode"));
    DBLookupComboBox7->setListSource(DataSource6);
    DBLookupComboBox7->setKeyField(QStringLiteral("Periodenr"));
    DBLookupComboBox7->setListFields(
        {QStringLiteral("Periodenr"), QStringLiteral("Begindatum"), QStringLiteral("Einddatum")});
    DBLookupComboBox7->setMaxVisibleItems(12);
    DBLookupComboBox7->setGeometry(84, 98, 160, 24);
    label(TabSheet44, QStringLiteral("SamePeriodChoose"), QStringLiteral("Choose the period here"),
          {252, 100, 300, 20});
    label(TabSheet44, QStringLiteral("SamePeriodStep2"),
          QStringLiteral("Step2  :  Update the period normally"), {16, 140, 600, 20});
    // The list stands on the period chosen.
    connect(DBLookupComboBox7, &QComboBox::activated, this, [this, &dm](int index) {
        platform::ui::handleErrors([&] {
            // Each item carries its key as item data, so the search does not depend on the
            // displayed text or on the list order.
            const QVariant key = DBLookupComboBox7->itemData(index);
            // An item without a key, a closed table or a period row being edited leaves the list
            // where it is. DBLookupComboBox7CloseUp then compares that position with the company's
            // period.
            if (key.isValid() && !key.isNull() && dm.Table6.active() && !dm.Table6.isEditing())
                dm.Table6.findKey({key});
        });
    });
}

// Takes the period number already chosen and brings the company's begin and end dates into line
// with it. It runs after the drop-down closes, when the list should stand on the same period.
void TFormbstaat::DBLookupComboBox7CloseUp()
{
    platform::ui::handleErrors([] {
        TFormdata &dm = *Formdata;
        platform::db::Table &company = dm.Tablemagt;
        platform::db::Table &periods = dm.Table6;
        // A choice still pending in the company record is posted first, because the record is
        // repositioned and read back below.
        if (company.isEditing())
            company.post();
        company.first();
        const int current = company.fieldByName(QStringLiteral("Periode")).asInteger();
        // The table state is tested before the field is read. The dates are copied only if both
        // sides agree: with Periode 5 and the list on 7, the message appears and the old dates
        // remain.
        if (!periods.active() || periods.isEmpty() ||
            periods.fieldByName(QStringLiteral("Periodenr")).asInteger() != current) {
            platform::ui::showMessage(QStringLiteral("Fout met die datums?"));
            return;
        }
        // Both dates go into one edit and one post, so the record is not stored with the begin of
        // one period and the end of another.
        company.edit();
        company.fieldByName(QStringLiteral("BPerDatum"))
            .setValue(periods.fieldByName(QStringLiteral("Begindatum")).value());
        company.fieldByName(QStringLiteral("EPerDatum"))
            .setValue(periods.fieldByName(QStringLiteral("Einddatum")).value());
        company.post();
    });
}
