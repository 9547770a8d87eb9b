/*
 * Connects Qt widgets to single dataset fields, in both directions. Signals of the data source
 * reach a FieldLink, which calls its control's refresh to show the field; a user's change goes
 * back through beginChange, which puts the dataset into edit state, and then write. The link's
 * refreshing and writing flags keep these two directions from setting each other off, and its
 * modified flag marks input not yet in the field. Controls whose input may be unfinished, such as
 * a half-typed number or date, hand the link a commit action that runs when the data source asks
 * for the record's pending input.
 */
#include "platform/ui/DataControls.h"

#include "platform/core/RegionalSettings.h"
#include "platform/ui/Seam.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTreeView>

namespace platform::ui {

using platform::db::DataSource;
using platform::db::Field;
using platform::db::FieldType;

namespace {

// Text fields take any half-typed content, so callers write them on each keystroke; other types
// wait until the input is complete. A null field counts as no text field.
bool isTextField(const Field *f)
{
    return f && (f->type() == FieldType::Alpha || f->type() == FieldType::Memo);
}

} // namespace

// ---- FieldLink ----

FieldLink::FieldLink(QWidget *control, std::function<void()> refresh, std::function<bool()> commit)
    : QObject(control), control_(control), refresh_(std::move(refresh)), commit_(std::move(commit))
{
}

// Passing null is allowed: bind drops the old connections, field() then gives nullptr and the
// refresh shows the control without a field.
void FieldLink::setDataSource(DataSource *source)
{
    source_ = source;
    bind();
    refresh();
}

void FieldLink::setDataField(const QString &name)
{
    fieldName_ = name;
    refresh();
}

void FieldLink::bind()
{
    // The old connections go first; otherwise a former source would keep refreshing this control,
    // and setting the same source twice would refresh it twice for each signal.
    for (const QMetaObject::Connection &c : connections_)
        disconnect(c);
    connections_.clear();
    if (!source_)
        return;
    auto again = [this] { refresh(); };
    connections_.push_back(connect(source_, &DataSource::activeChanged, this, again));
    connections_.push_back(connect(source_, &DataSource::stateChanged, this, again));
    connections_.push_back(connect(source_, &DataSource::dataChanged, this, again));
    connections_.push_back(connect(source_, &DataSource::currentChanged, this, again));
    connections_.push_back(connect(source_, &DataSource::dataSetChanged, this, again));
    // The index tells which field changed. A link to field 3 refreshes at once on index 3; on
    // index 5 it does nothing unless its own field is calculated, in which case it refreshes later
    // through the timer.
    connections_.push_back(connect(source_, &DataSource::fieldChanged, this, [this](int index) {
        Field *f = field();
        if (!f)
            return;
        if (f->index() == index)
            refresh();
        else if (f->isCalculated())
            followCalculation();
    }));
    // Only a control with pending input writes here. The check matters because a commit action may
    // write unconditionally, as DbComboBox's does, and would then put an untouched control's shown
    // text into the field.
    connections_.push_back(connect(source_, &DataSource::updateRecordRequested, this, [this] {
        if (modified_)
            commit_();
    }));
}

// The timer is made on first use and belongs to the link. Each start() restarts the zero interval,
// so ten field changes made by one handler end in one refresh.
void FieldLink::followCalculation()
{
    if (!calculated_) {
        calculated_ = new QTimer(this);
        calculated_->setSingleShot(true);
        calculated_->setInterval(0);
        connect(calculated_, &QTimer::timeout, this, [this] { refresh(); });
    }
    calculated_->start();
}

// The field is looked up by name at each call and not kept, so no pointer outlives a dataset that
// is closed or replaced. source_ is a QPointer, so a deleted source reads as null here.
Field *FieldLink::field() const
{
    if (!source_ || !source_->active() || fieldName_.isEmpty())
        return nullptr;
    return source_->dataSet()->findField(fieldName_);
}

bool FieldLink::canModify() const
{
    const Field *f = field();
    return f && !readOnly_ && !f->isCalculated() && source_->dataSet()->canModify();
}

// Call this before write. edit() makes the source signal a state change, and a refresh at that
// moment would replace what the user just typed with the old field value; writing_ holds it off.
// Both an exception and a plain false from edit() count as refusal, and then the refresh puts the
// field's value back into the control.
bool FieldLink::beginChange()
{
    if (!canModify()) {
        refresh();
        return false;
    }
    writing_ = true;
    bool editing = false;
    const bool ok = handleErrors([&] { editing = source_->edit(); }) && editing;
    writing_ = false;
    if (!ok) {
        refresh();
        return false;
    }
    return true;
}

// While the action runs, refreshes are ignored, so the control keeps its text and cursor. A caller
// that wants the stored value shown must call refresh itself. After a refused write modified_
// stays as it was, so pending input can be committed again.
bool FieldLink::write(const std::function<void(Field &)> &action)
{
    Field *f = field();
    if (!f)
        return false;
    writing_ = true;
    const bool ok = handleErrors([&] { action(*f); });
    writing_ = false;
    if (ok)
        modified_ = false;
    return ok;
}

void FieldLink::refresh()
{
    if (writing_)
        return;
    // This refresh already shows the calculated value, so a waiting one is no longer needed.
    if (calculated_)
        calculated_->stop();
    // Setting a widget's content can emit its change signal; the handlers test refreshing() so
    // that showing a value is not taken for the user's input. Afterwards the control matches the
    // field, so nothing is pending.
    refreshing_ = true;
    refresh_();
    refreshing_ = false;
    modified_ = false;
}

// ---- DbEdit ----

DbEdit::DbEdit(QWidget *parent)
    : QLineEdit(parent), link_(
                             this, [this] { refresh(); }, [this] { return commit(); })
{
    // textEdited comes from the user's typing and not from setText. The modified flag must be set
    // before commit, which returns early without it. For a number, "12" on the way to "125" stays
    // pending until editingFinished or the source's request.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (link_.refreshing() || !link_.beginChange())
            return;
        link_.setModified(true);
        if (isTextField(link_.field()))
            commit(); // text cannot be refused, so it goes in at once
    });
    connect(this, &QLineEdit::editingFinished, this, [this] { commit(); });
}

void DbEdit::setReadOnly(bool on)
{
    link_.setReadOnly(on);
    refresh();
}

// True also means that nothing was pending, so leaving an untouched edit writes nothing. A text
// field is not refreshed after writing, because setText would move the cursor to the end at each
// keystroke. Other types are, so that money typed with one decimal appears with two.
bool DbEdit::commit()
{
    if (!link_.modified())
        return true;
    const bool text = isTextField(link_.field());
    const bool ok = link_.write([this](Field &f) { setFieldText(f, this->text()); });
    if (ok && !text)
        link_.refresh(); // the value as the field holds it
    return ok;
}

void DbEdit::setDisplay(std::function<QString(platform::db::Dataset &)> display)
{
    display_ = std::move(display);
    refresh();
}

void DbEdit::refresh()
{
    const Field *f = link_.field();
    if (f && display_)
        setText(display_(*link_.dataSource()->dataSet()));
    else
        setText(f ? fieldText(f->def(), f->value()) : QString());
    // An Alpha field of size 20 stops the typing at 20 characters; other fields get 32767,
    // QLineEdit's own default.
    setMaxLength(f && f->type() == FieldType::Alpha && f->size() > 0 ? f->size() : 32767);
    // The base class is named on purpose: DbEdit::setReadOnly calls refresh and would recurse
    // without end. The link's flag keeps the caller's wish apart from the state of the moment, so
    // the box opens again once a field is there.
    QLineEdit::setReadOnly(link_.readOnly() || !f || f->isCalculated());
}

// ---- DbMemo ----

DbMemo::DbMemo(QWidget *parent)
    : QPlainTextEdit(parent), link_(
                                  this, [this] { refresh(); }, [] { return true; })
{
    // textChanged also comes from setPlainText, hence the refreshing test. Each change is written
    // at once, so the link's commit action has nothing left to do.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (link_.refreshing() || !link_.beginChange())
            return;
        link_.write([this](Field &f) { f.setAsString(toPlainText()); });
    });
}

void DbMemo::setReadOnly(bool on)
{
    link_.setReadOnly(on);
    refresh();
}

void DbMemo::refresh()
{
    const Field *f = link_.field();
    const QString text = f ? f->asString() : QString();
    // setPlainText resets the cursor and the undo history, so equal text is left alone.
    if (text != toPlainText())
        setPlainText(text);
    QPlainTextEdit::setReadOnly(link_.readOnly() || !f || f->isCalculated());
}

// ---- DbCheckBox ----

DbCheckBox::DbCheckBox(QWidget *parent)
    : QCheckBox(parent), link_(
                             this, [this] { refresh(); }, [] { return true; })
{
    // clicked does not come from setChecked, so no refreshing test is needed. The box has already
    // toggled when this runs; after a refused write the refresh turns it back.
    connect(this, &QAbstractButton::clicked, this, [this](bool checked) {
        if (!link_.beginChange())
            return;
        if (!link_.write([&](Field &f) {
                if (f.type() == FieldType::Logical)
                    f.setAsBoolean(checked);
                else
                    f.setAsString(checked ? valueChecked_ : valueUnchecked_);
            }))
            link_.refresh();
    });
}

void DbCheckBox::setValues(const QString &checked, const QString &unchecked)
{
    valueChecked_ = checked;
    valueUnchecked_ = unchecked;
    link_.refresh();
}

void DbCheckBox::refresh()
{
    const Field *f = link_.field();
    // A missing or null field shows unchecked. For a text field case is ignored, so "TRUE" matches
    // the default "True", and any other text shows unchecked.
    bool on = false;
    if (f && !f->isNull())
        on = f->type() == FieldType::Logical ? f->asBoolean()
                                             : f->asString().compare(valueChecked_, Qt::CaseInsensitive) == 0;
    setChecked(on);
}

// ---- DbComboBox ----

DbComboBox::DbComboBox(QWidget *parent)
    : QComboBox(parent),
      link_(
          this, [this] { refresh(); },
          [this] { return link_.write([this](Field &f) { setFieldText(f, currentText()); }); })
{
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (!link_.beginChange())
            return;
        if (!link_.write([&](Field &f) { setFieldText(f, itemText(index)); }))
            link_.refresh();
    });
    // Also emitted when refresh sets the edit text, hence the refreshing test. Text goes into the
    // field at each keystroke; for other types the modified flag leaves the writing to the commit
    // action.
    connect(this, &QComboBox::editTextChanged, this, [this](const QString &text) {
        if (link_.refreshing() || !isEditable() || !link_.beginChange())
            return;
        link_.setModified(true);
        if (isTextField(link_.field()))
            link_.write([&](Field &f) { f.setAsString(text); });
    });
}

void DbComboBox::refresh()
{
    const Field *f = link_.field();
    const QString text = f ? fieldText(f->def(), f->value()) : QString();
    // With items "A" and "B" and a stored "C" the index is -1: a fixed box shows "C" as its
    // placeholder, an editable one in its edit. The edit text is set after the index, since
    // changing the index replaces it.
    const int index = findText(text);
    setCurrentIndex(index);
    if (isEditable())
        setEditText(text);
    else
        setPlaceholderText(index < 0 ? text : QString());
}

// ---- DbLookupComboBox ----

DbLookupComboBox::DbLookupComboBox(QWidget *parent)
    : QComboBox(parent), link_(
                             this, [this] { refresh(); }, [] { return true; })
{
    // A tree view serves as a flat list here because it can show several columns side by side, one
    // for each list field.
    auto *list = new QTreeView(this);
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setAllColumnsShowFocus(true);
    setModel(new QStandardItemModel(this));
    setView(list);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (!link_.beginChange())
            return;
        const QVariant key = itemData(index);
        if (!link_.write([&](Field &f) { f.setValue(key); }))
            link_.refresh();
    });
    // A burst of signals from the list dataset restarts this timer, so the records are read once,
    // after the burst.
    pending_ = new QTimer(this);
    pending_->setSingleShot(true);
    pending_->setInterval(0);
    connect(pending_, &QTimer::timeout, this, [this] { reloadList(); });
}

void DbLookupComboBox::setListSource(DataSource *source)
{
    for (const QMetaObject::Connection &c : listConnections_)
        disconnect(c);
    listConnections_.clear();
    list_ = source;
    if (source) {
        listConnections_.push_back(
            connect(source, &DataSource::dataChanged, pending_, qOverload<>(&QTimer::start)));
        listConnections_.push_back(
            connect(source, &DataSource::activeChanged, pending_, qOverload<>(&QTimer::start)));
    }
    reloadList();
}

void DbLookupComboBox::setKeyField(const QString &name)
{
    keyField_ = name;
    reloadList();
}

void DbLookupComboBox::setListFields(const QStringList &names)
{
    listFields_ = names;
    reloadList();
}

// Only the painting of the closed box depends on this, so a repaint is enough and the list is not
// read again.
void DbLookupComboBox::setShowAllListFields(bool on)
{
    showAll_ = on;
    update();
}

// Empty cells are skipped and leave no gap: "5", "" and "Noord" give "5  Noord".
QString DbLookupComboBox::boxText() const
{
    if (!showAll_ || currentIndex() < 0)
        return currentText();
    QStringList parts;
    for (int c = 0; c < model()->columnCount(); ++c) {
        const QString part = model()->index(currentIndex(), c).data().toString();
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QStringLiteral("  "));
}

void DbLookupComboBox::paintEvent(QPaintEvent *event)
{
    if (!showAll_) {
        QComboBox::paintEvent(event);
        return;
    }
    // As QComboBox paints itself, with the box's own text.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // initStyleOption has filled in the first column's text; this replaces it before the label is
    // drawn.
    option.currentText = boxText();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void DbLookupComboBox::reloadList()
{
    // This call reads the list now, so a waiting read would only repeat it.
    pending_->stop();
    if (link_.dataField().isEmpty() && currentIndex() >= 0)
        chosen_ = itemData(currentIndex()); // an unbound box keeps its choice
    auto *items = static_cast<QStandardItemModel *>(model());
    items->clear();
    // readAllRows needs browse state, so a list dataset that is closed or being edited leaves the
    // list empty until a later signal or call reads it again.
    if (!list_ || !list_->active() || keyField_.isEmpty() || list_->dataSet()->isEditing()) {
        link_.refresh();
        return;
    }
    platform::db::Dataset &ds = *list_->dataSet();
    std::vector<int> fields;
    const QStringList shown = listFields_.isEmpty() ? QStringList{keyField_} : listFields_;
    // The key field goes in front of the shown ones. With key Toegangsvlak and list fields
    // Toegangsvlak and Beskrywing each row holds three values: row[0] is the key, and row[1] and
    // row[2] fill the two columns. A name the dataset lacks leaves the list empty.
    for (const QString &name : QStringList{keyField_} + shown) {
        Field *f = ds.findField(name);
        if (!f) {
            link_.refresh();
            return;
        }
        fields.push_back(f->index());
    }
    std::vector<std::vector<QVariant>> rows;
    handleErrors([&] { rows = readAllRows(ds, fields); });
    items->setColumnCount(int(shown.size()));
    for (const std::vector<QVariant> &row : rows) {
        QList<QStandardItem *> cells;
        for (int c = 1; c < int(row.size()); ++c) {
            auto *cell = new QStandardItem(fieldText(ds.field(fields[size_t(c)]).def(), row[size_t(c)]));
            cell->setEditable(false);
            cells << cell;
        }
        // itemData reads the first column, so the key is stored there, unformatted. There is at
        // least one cell, because the shown fields fall back to the key field.
        cells.first()->setData(row[0], Qt::UserRole);
        items->appendRow(cells);
    }
    if (auto *tree = qobject_cast<QTreeView *>(view())) {
        for (int c = 0; c < items->columnCount(); ++c)
            tree->resizeColumnToContents(c);
    }
    // QComboBox selects the first row put into an empty box by itself; this sets the selection
    // from the field again.
    link_.refresh();
}

void DbLookupComboBox::refresh()
{
    if (link_.dataField().isEmpty()) {
        int found = -1;
        for (int i = 0; i < count() && found < 0 && chosen_.isValid(); ++i)
            if (itemData(i).toString() == chosen_.toString())
                found = i;
        setCurrentIndex(found);
        return;
    }
    const Field *f = link_.field();
    int found = -1;
    if (f && !f->isNull()) {
        // Exact text goes first, so a key "05" finds an item "05" even when "5" stands before it.
        // Only without such a match are numbers compared, and then "05" does find "5". A key that
        // is no number skips the second search, and no match leaves the box without a selection.
        const QString key = f->asString();
        for (int i = 0; i < count() && found < 0; ++i) {
            const QVariant item = itemData(i);
            if (item.isValid() && !item.isNull() && item.toString() == key)
                found = i;
        }
        if (found < 0) {
            // Numbers compare by value ("5" and 5.0).
            bool ok = false;
            const double k = key.toDouble(&ok);
            for (int i = 0; ok && i < count() && found < 0; ++i) {
                bool itemOk = false;
                const double v = itemData(i).toString().toDouble(&itemOk);
                if (itemOk && v == k)
                    found = i;
            }
        }
    }
    setCurrentIndex(found);
}

// ---- DateEdit ----

DateEdit::DateEdit(QWidget *parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(platform::core::RegionalSettings::current().shortDateFormat);
    lineEdit()->installEventFilter(this);
}

QValidator::State DateEdit::validate(QString &input, int &pos) const
{
    // Typed text is plain text until it is taken.
    if (typing_)
        return QValidator::Intermediate;
    return QDateEdit::validate(input, pos);
}

// True when no text is waiting, so Enter followed by leaving the box takes the text only once.
// typing_ is cleared before acceptTyped, so that validate treats the date set there in the normal
// way again.
bool DateEdit::takeTyped()
{
    if (!typing_)
        return true;
    const QString text = lineEdit()->text();
    typing_ = false;
    if (acceptTyped(text))
        return true;
    dropTyped();
    return false;
}

// The whole text must fit the format: with dd/MM/yyyy, "31/02/2024" is no date and is refused.
// Dates outside the box's range are refused here too, before setDate sees them.
bool DateEdit::acceptTyped(const QString &text)
{
    const QDate typed = QDate::fromString(text.trimmed(), displayFormat());
    if (!typed.isValid() || typed < minimumDate() || typed > maximumDate())
        return false;
    setDate(typed);
    return true;
}

void DateEdit::dropTyped()
{
    typing_ = false;
    setDate(date()); // shows the date again
}

// The keys of typing go to the text as they would to a plain line edit, without the date
// box's own handling of its sections, which would put back the year being typed over.
bool DateEdit::typeKey(QKeyEvent *event)
{
    const int key = event->key();
    // True means the key is used up; false passes it on to QDateEdit. Enter and the stepping keys
    // take the text first and are then passed on, so a step starts from the date just typed.
    // Escape is used up only when there is typed text to drop.
    switch (key) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        takeTyped();
        return false;
    case Qt::Key_Escape:
        if (!typing_)
            return false;
        dropTyped();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false; // focusNextPrevChild
    default:
        break;
    }
    if (!typing_) {
        // Shift and the keypad flag do not count, so keypad digits start typing while Ctrl
        // combinations go to QDateEdit. Once typing has begun, the keys not handled above all go
        // to the line edit.
        const Qt::KeyboardModifiers modifiers =
            event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        const QString text = event->text();
        const bool character = modifiers == Qt::NoModifier && !text.isEmpty() && text.at(0).isPrint();
        const bool erase = modifiers == Qt::NoModifier && (key == Qt::Key_Backspace || key == Qt::Key_Delete);
        if (!character && !erase)
            return false;
        // A refusal, such as a dataset that cannot be edited, swallows the key so that QDateEdit
        // does not act on it either.
        if (!beginTyping())
            return true;
        // The blank box is the minimum date shown as the special text, so a box without a special
        // text never counts as empty.
        const bool empty = !specialValueText().isEmpty() && date() == minimumDate();
        // Typed after a click into the day, month or year: it replaces that part.
        if (!empty && !lineEdit()->hasSelectedText())
            setSelectedSection(currentSection());
        typing_ = true;
        if (empty) {
            const QSignalBlocker quiet(lineEdit());
            lineEdit()->clear(); // the empty box: typing starts from nothing
        }
    }
    // QDateEdit listens to its line edit and would interpret and rewrite the unfinished text; with
    // the signals blocked it does not notice the typing.
    const QSignalBlocker quiet(lineEdit());
    passing_ = true;
    QCoreApplication::sendEvent(lineEdit(), event);
    passing_ = false;
    return true;
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    if (!isReadOnly() && typeKey(event))
        return;
    QDateEdit::keyPressEvent(event);
}

bool DateEdit::focusNextPrevChild(bool next)
{
    // After typing, Tab takes the text and leaves the box rather than entering its next section.
    if (!typing_)
        return QDateEdit::focusNextPrevChild(next);
    takeTyped();
    return QWidget::focusNextPrevChild(next);
}

void DateEdit::focusOutEvent(QFocusEvent *event)
{
    // Taken before the base class runs, which emits editingFinished; its listeners then see the
    // new date.
    takeTyped();
    QDateEdit::focusOutEvent(event);
}

bool DateEdit::eventFilter(QObject *watched, QEvent *event)
{
    // A click into text being typed places the cursor, as in a line edit.
    if (watched == lineEdit() && typing_ && !passing_) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            // sendEvent comes back through this same filter; passing_ lets the event through the
            // second time instead of sending it again without end.
            const QSignalBlocker quiet(lineEdit());
            passing_ = true;
            QCoreApplication::sendEvent(lineEdit(), event);
            passing_ = false;
            return true;
        }
        default:
            break;
        }
    }
    return QDateEdit::eventFilter(watched, event);
}

// ---- DbDateEdit ----

DbDateEdit::DbDateEdit(QWidget *parent)
    : DateEdit(parent), link_(
                            this, [this] { refresh(); }, [this] { return takeTyped(); })
{
    // QDateEdit shows the special text whenever the date is the minimum, which makes that date
    // stand for an empty field. These values are set before dateChanged is connected, so building
    // the box writes nothing.
    setMinimumDate(emptyDate());
    setSpecialValueText(QStringLiteral(" "));
    setDate(emptyDate());
    // Serves the calendar and the stepping keys; typed text is written by acceptTyped. Choosing
    // the empty date empties the field.
    connect(this, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        if (link_.refreshing() || !link_.beginChange())
            return;
        if (!link_.write([&](Field &f) {
                if (d == emptyDate())
                    f.clear();
                else
                    f.setAsDate(d);
            }))
            link_.refresh();
    });
}

// The earliest date QDateEdit allows by default, so no other date in the box's range lies before
// it.
QDate DbDateEdit::emptyDate()
{
    return QDate(1752, 9, 14);
}

void DbDateEdit::setReadOnly(bool on)
{
    link_.setReadOnly(on);
    refresh();
}

// Editing starts with the first key, not when the text is taken. The modified flag makes the
// source's request for pending input reach takeTyped, so a post does not pass over text still
// being typed.
bool DbDateEdit::beginTyping()
{
    if (!link_.beginChange())
        return false;
    link_.setModified(true);
    return true;
}

bool DbDateEdit::acceptTyped(const QString &text)
{
    if (!link_.field())
        return false;
    // The engine reads the text in the short date format and refuses what is no date.
    const bool ok = link_.write([&](Field &f) { setFieldText(f, text); });
    // Needed after success and refusal alike: write holds refreshes off, so this shows either the
    // stored date or the former one.
    link_.refresh();
    return ok;
}

void DbDateEdit::refresh()
{
    const Field *f = link_.field();
    // A refresh, for instance on moving to another record, discards text still being typed, so it
    // cannot end up in the wrong record.
    dropTyped();
    setDate(f && !f->isNull() ? f->asDate() : emptyDate());
    QDateEdit::setReadOnly(link_.readOnly() || !f || f->isCalculated());
}

// ---- DbText ----

DbText::DbText(QWidget *parent)
    : QLabel(parent), link_(
                          this, [this] { refresh(); }, [] { return true; })
{
    // Without this QLabel could take a value holding tags for rich text and show it formatted.
    setTextFormat(Qt::PlainText);
}

void DbText::refresh()
{
    const Field *f = link_.field();
    setText(f ? fieldText(f->def(), f->value()) : QString());
}

// ---- DbImage ----

DbImage::DbImage(QWidget *parent)
    : QLabel(parent), link_(
                          this, [this] { refresh(); }, [] { return true; })
{
    setAlignment(Qt::AlignCenter);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    // An explicit minimum lets a layout make the label smaller than the pixmap it shows, which
    // QLabel otherwise asks room for.
    setMinimumSize(32, 32);
}

bool DbImage::loadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error(file.errorString());
        return false;
    }
    // The file is read before beginChange, so an unreadable file leaves the dataset's state as it
    // was.
    const QByteArray bytes = file.readAll();
    if (!link_.beginChange())
        return false;
    const bool ok = link_.write([&](Field &f) { f.setAsBytes(bytes); });
    link_.refresh();
    return ok;
}

bool DbImage::clearImage()
{
    if (!link_.beginChange())
        return false;
    const bool ok = link_.write([](Field &f) { f.clear(); });
    link_.refresh();
    return ok;
}

void DbImage::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    showScaled();
}

void DbImage::refresh()
{
    const Field *f = link_.field();
    // Cleared first, so an empty field or bytes that Qt cannot read do not leave the previous
    // record's picture standing.
    picture_ = QPixmap();
    if (f && !f->isNull())
        picture_.loadFromData(f->asBytes());
    showScaled();
}

void DbImage::showScaled()
{
    if (picture_.isNull()) {
        clear();
        return;
    }
    // Scaled from the full picture each time, so repeated resizing loses no quality. A 400 by 200
    // picture in a 100 by 100 area becomes 100 by 50.
    setPixmap(picture_.scaled(contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace platform::ui
