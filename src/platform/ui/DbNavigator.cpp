/*
 * Builds a row of tool buttons and ties each one to an operation on the dataset behind a data
 * source. A press goes to click(), which runs the operation through handleErrors() and then has
 * updateButtons() work out the enabled states afresh. The data source's signals lead to
 * updateButtons() too, so the buttons also follow changes made elsewhere, such as in a grid. The
 * position in buttons_, the position in the table of looks and the value of NavButton are one and
 * the same number.
 */
#include "platform/ui/DbNavigator.h"
#include "platform/ui/DbGrid.h"

#include "platform/ui/Seam.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace platform::ui {

using platform::db::Dataset;
using platform::db::DataSource;

namespace {

struct ButtonLook
{
    const char *name;
    // UTF-8, because the tick and the circular arrow lie outside Latin-1; the constructor decodes
    // it with fromUtf8().
    const char *text;
    QStyle::StandardPixmap icon;
};

// Must keep the order of NavButton and one entry per button: the constructor uses the same index
// for both, so entry 7, "nbPost", gets NavButton(7), which is Post.
constexpr ButtonLook looks[] = {
    {"nbFirst", "|<", QStyle::SP_MediaSkipBackward},    {"nbPrior", "<", QStyle::SP_MediaSeekBackward},
    {"nbNext", ">", QStyle::SP_MediaSeekForward},       {"nbLast", ">|", QStyle::SP_MediaSkipForward},
    {"nbInsert", "+", QStyle::SP_FileDialogNewFolder},  {"nbDelete", "-", QStyle::SP_TrashIcon},
    {"nbEdit", "^", QStyle::SP_FileDialogDetailedView}, {"nbPost", "\u2713", QStyle::SP_DialogApplyButton},
    {"nbCancel", "x", QStyle::SP_DialogCancelButton},   {"nbRefresh", "\u21bb", QStyle::SP_BrowserReload},
};

} // namespace

DbNavigator::DbNavigator(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (size_t i = 0; i < buttons_.size(); ++i) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(looks[i].name));
        b->setText(QString::fromUtf8(looks[i].text));
        b->setIcon(style()->standardIcon(looks[i].icon));
        b->setAutoRaise(false);
        layout->addWidget(b);
        const auto which = NavButton(i);
        connect(b, &QToolButton::clicked, this, [this, which] { click(which); });
        buttons_[i] = b;
    }
    // Only after the loop, since updateButtons() uses every pointer in buttons_. With no source
    // yet, it disables them all.
    updateButtons();
}

void DbNavigator::setDataSource(DataSource *source)
{
    // Without this the old source would go on triggering updates, and setting the same source
    // twice would connect it twice.
    for (const QMetaObject::Connection &c : connections_)
        disconnect(c);
    connections_.clear();
    source_ = source;
    if (source) {
        auto again = [this] { updateButtons(); };
        connections_.push_back(connect(source, &DataSource::activeChanged, this, again));
        connections_.push_back(connect(source, &DataSource::stateChanged, this, again));
        connections_.push_back(connect(source, &DataSource::dataChanged, this, again));
        connections_.push_back(connect(source, &DataSource::currentChanged, this, again));
        connections_.push_back(connect(source, &DataSource::dataSetChanged, this, again));
    }
    // Needed for a null source as well: no signal will come from it, and the buttons must go grey.
    updateButtons();
}

void DbNavigator::setVisibleButtons(std::initializer_list<NavButton> shown)
{
    // Hiding all first makes the list complete: a button not named in it ends up hidden, and an
    // empty list hides the whole row.
    for (QToolButton *b : buttons_)
        b->setVisible(false);
    for (NavButton which : shown)
        button(which)->setVisible(true);
}

void DbNavigator::setButtonVisible(NavButton which, bool visible)
{
    button(which)->setVisible(visible);
}

void DbNavigator::setHints(const QStringList &hints)
{
    // Surplus hints are ignored, and buttons past the end of a short list keep the tooltip they
    // had.
    for (qsizetype i = 0; i < hints.size() && i < qsizetype(buttons_.size()); ++i)
        buttons_[size_t(i)]->setToolTip(hints[i]);
}

void DbNavigator::click(NavButton which)
{
    // Code may call this directly, without an enabled button having been pressed, so the source is
    // checked here too.
    if (!source_ || !source_->active())
        return;
    Dataset *ds = source_->dataSet();
    switch (which) {
    case NavButton::First:
    case NavButton::Prior:
    case NavButton::Next:
    case NavButton::Last:
        // The move happens only if the post succeeded; otherwise the user stays on the record that
        // could not be saved.
        if (!handleErrors([this] { source_->post(); }))
            break;
        handleErrors([ds, which] {
            if (which == NavButton::First)
                ds->first();
            else if (which == NavButton::Prior)
                ds->prior();
            else if (which == NavButton::Next)
                ds->next();
            else
                ds->last();
        });
        break;
    case NavButton::Insert:
        if (handleErrors([ds] { ds->insert(); }))
            focusInsertedRow();
        break;
    case NavButton::Delete:
        // Tested before the question, so that nobody is asked to confirm deleting nothing.
        if (ds->isEmpty())
            break;
        if (confirmDelete_ && !askYesNo(QStringLiteral("Delete record?")))
            break;
        handleErrors([ds] { ds->deleteRecord(); });
        break;
    case NavButton::Edit:
        handleErrors([ds] { ds->edit(); });
        break;
    case NavButton::Post:
        handleErrors([this] { source_->post(); });
        break;
    case NavButton::Cancel:
        handleErrors([ds] { ds->cancel(); });
        break;
    case NavButton::Refresh:
        // As with a move, a failed post stops here and the refresh is skipped.
        if (!handleErrors([this] { source_->post(); }))
            break;
        handleErrors([ds] { ds->refresh(); });
        break;
    }
    // Reached after a failure or a declined question as well, because those cases leave the switch
    // with break.
    updateButtons();
}

void DbNavigator::focusInsertedRow()
{
    // The grid of the same data source in this window, the one shown first.
    for (DbGrid *grid : window()->findChildren<DbGrid *>())
        if (grid->dataSource() == source_ && grid->isVisible()) {
            grid->takeInsertedRow();
            return;
        }
}

void DbNavigator::updateButtons()
{
    const bool active = source_ && source_->active();
    Dataset *ds = active ? source_->dataSet() : nullptr;
    const bool editing = ds && ds->isEditing();
    // These start as true so that a failed read errs towards disabled: if isEmpty() fails, the
    // four move buttons, Delete and Edit all stay off.
    bool empty = true, bof = true, eof = true;
    if (ds) {
        handleErrors([&] {
            empty = ds->isEmpty();
            bof = ds->bof();
            eof = ds->eof();
        });
    }
    const bool modifiable = ds && ds->canModify();
    button(NavButton::First)->setEnabled(active && !bof);
    button(NavButton::Prior)->setEnabled(active && !bof);
    button(NavButton::Next)->setEnabled(active && !eof);
    button(NavButton::Last)->setEnabled(active && !eof);
    // Insert, Delete and Edit give way to Post and Cancel while a record is being edited. An
    // empty, modifiable dataset that is not being edited offers Insert but neither Delete nor
    // Edit.
    button(NavButton::Insert)->setEnabled(modifiable && !editing);
    button(NavButton::Delete)->setEnabled(modifiable && !empty && !editing);
    button(NavButton::Edit)->setEnabled(modifiable && !empty && !editing);
    button(NavButton::Post)->setEnabled(editing);
    button(NavButton::Cancel)->setEnabled(editing);
    button(NavButton::Refresh)->setEnabled(active);
}

} // namespace platform::ui
