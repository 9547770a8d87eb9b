#pragma once

// Data-aware edit controls: each shows one field of its data source's current record and writes
// the user's change into it. Set the data source and the field name (the component's DataField):
//     auto *e = new DbEdit(this); e->setObjectName("DBEdit1");
//     e->setDataSource(DataSource1); e->setDataField("Naam");

#include "platform/ui/DataAware.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTimer>

namespace platform::ui {

// The tie between one control and one field, shared by the controls below.
class FieldLink : public QObject
{
    Q_OBJECT

public:
    FieldLink(QWidget *control, std::function<void()> refresh, std::function<bool()> commit);

    void setDataSource(platform::db::DataSource *source);
    platform::db::DataSource *dataSource() const { return source_; }
    void setDataField(const QString &name);
    const QString &dataField() const { return fieldName_; }
    void setReadOnly(bool on) { readOnly_ = on; }
    bool readOnly() const { return readOnly_; }

    platform::db::Field *field() const; // nullptr when inactive or when there is no such field
    bool canModify() const;             // a field, not read-only, not calculated
    // The user changed the control: starts editing; false (and the control shown again) when
    // the dataset cannot be edited.
    bool beginChange();
    bool modified() const { return modified_; }
    void setModified(bool on) { modified_ = on; }
    // Writes through the given action with errors shown; the control is not refreshed from it.
    bool write(const std::function<void(platform::db::Field &)> &action);
    bool refreshing() const { return refreshing_; }
    void refresh();

private:
    void bind();
    // A calculated field follows every change of its record: shown again once control returns
    // to the event loop, so a run of changes is worked out once.
    void followCalculation();

    QWidget *control_;
    std::function<void()> refresh_;
    std::function<bool()> commit_;
    QPointer<platform::db::DataSource> source_;
    std::vector<QMetaObject::Connection> connections_;
    QString fieldName_;
    bool readOnly_ = false;
    bool modified_ = false;
    bool refreshing_ = false;
    bool writing_ = false;
    QTimer *calculated_ = nullptr;
};

// Text of any field; numbers and dates are checked when the edit is left.
class DbEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit DbEdit(QWidget *parent = nullptr);
    FieldLink &link() { return link_; }
    void setDataSource(platform::db::DataSource *s) { link_.setDataSource(s); }
    void setDataField(const QString &f) { link_.setDataField(f); }
    void setReadOnly(bool on);
    bool commit(); // writes a pending change; false when the field refused it
    // The text shown for the current record instead of the field's own (a read-only box).
    void setDisplay(std::function<QString(platform::db::Dataset &record)> display);

private:
    void refresh();
    FieldLink link_;
    std::function<QString(platform::db::Dataset &)> display_;
};

// A text or memo field over several lines; shown and written as plain text.
class DbMemo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit DbMemo(QWidget *parent = nullptr);
    FieldLink &link() { return link_; }
    void setDataSource(platform::db::DataSource *s) { link_.setDataSource(s); }
    void setDataField(const QString &f) { link_.setDataField(f); }
    void setReadOnly(bool on);

private:
    void refresh();
    FieldLink link_;
};

// A logical field, or a text field with the values for checked and unchecked.
class DbCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit DbCheckBox(QWidget *parent = nullptr);
    FieldLink &link() { return link_; }
    void setDataSource(platform::db::DataSource *s) { link_.setDataSource(s); }
    void setDataField(const QString &f) { link_.setDataField(f); }
    void setReadOnly(bool on) { link_.setReadOnly(on); }
    void setValues(const QString &checked, const QString &unchecked);

private:
    void refresh();
    FieldLink link_;
    QString valueChecked_ = QStringLiteral("True");
    QString valueUnchecked_ = QStringLiteral("False");
};

// A field chosen from fixed items (addItems); editable when setEditable(true). A stored value
// that is none of the items is shown as it is.
class DbComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit DbComboBox(QWidget *parent = nullptr);
    FieldLink &link() { return link_; }
    void setDataSource(platform::db::DataSource *s) { link_.setDataSource(s); }
    void setDataField(const QString &f) { link_.setDataField(f); }
    void setReadOnly(bool on) { link_.setReadOnly(on); }

private:
    void refresh();
    FieldLink link_;
};

// A field whose value is the key of a record of another dataset, chosen from that dataset's
// records shown by their list fields (without a field: the key chosen, kept while the list is
// read again):
//     c->setListSource(DataSourceToegangd); c->setKeyField("Toegangsvlak");
//     c->setListFields({"Toegangsvlak", "Beskrywing"});
class DbLookupComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit DbLookupComboBox(QWidget *parent = nullptr);
    FieldLink &link() { return link_; }
    void setDataSource(platform::db::DataSource *s) { link_.setDataSource(s); }
    void setDataField(const QString &f) { link_.setDataField(f); }
    void setReadOnly(bool on) { link_.setReadOnly(on); }
    void setListSource(platform::db::DataSource *source);
    void setKeyField(const QString &name);
    void setListFields(const QStringList &names); // the first is shown in the box
    // The box shows every list field of the chosen record, not the first alone ("5  Beskrywing").
    void setShowAllListFields(bool on);
    // What the closed box shows.
    QString boxText() const;
    // Reads the list again now; changes of the list dataset are read once control returns to
    // the event loop.
    void reloadList();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    FieldLink link_;
    bool showAll_ = false;
    QPointer<platform::db::DataSource> list_;
    std::vector<QMetaObject::Connection> listConnections_;
    QTimer *pending_ = nullptr;
    QString keyField_;
    QStringList listFields_;
    QVariant chosen_; // the key chosen in a box without a field, kept over list reloads
};

// A date box that shows and reads dates in the regional settings' short date format, with a
// calendar to pick from. Every date a form shows or reads in a box goes through it. A date is
// typed as plain text (day, month and year in the short date format, over a selection, over the
// day, month or year the cursor was put in, or into an empty box) and taken when the box is left or Enter is
// pressed; Up, Down and the calendar change it at once.
class DateEdit : public QDateEdit
{
    Q_OBJECT

public:
    explicit DateEdit(QWidget *parent = nullptr);
    // True while typed text waits to be taken.
    bool typing() const { return typing_; }
    // Takes the typed text now; false when it was refused (the box then shows its date again).
    bool takeTyped();

protected:
    // The typed text: a date in the short date format is set; anything else leaves the date
    // as it was. False when the text was refused.
    virtual bool acceptTyped(const QString &text);
    // Typing has begun; false refuses it (the key is dropped).
    virtual bool beginTyping() { return true; }
    // Shows the box's date again, the typed text dropped.
    void dropTyped();

    QValidator::State validate(QString &input, int &pos) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool typeKey(QKeyEvent *event);
    bool typing_ = false;
    bool passing_ = false;
};

// A date field; the empty date shows as a blank box. A typed date goes into the field through
// the table engine, which refuses an impossible one with its message; an emptied box empties
// the field.
class DbDateEdit : public DateEdit
{
    Q_OBJECT

public:
    explicit DbDateEdit(QWidget *parent = nullptr);
    FieldLink &link() { return link_; }
    void setDataSource(platform::db::DataSource *s) { link_.setDataSource(s); }
    void setDataField(const QString &f) { link_.setDataField(f); }
    void setReadOnly(bool on);
    static QDate emptyDate(); // the box's value for an empty field

protected:
    bool acceptTyped(const QString &text) override;
    bool beginTyping() override;

private:
    void refresh();
    FieldLink link_;
};

// A field's text shown read-only, as plain text (numbers and dates as DbEdit shows them).
class DbText : public QLabel
{
    Q_OBJECT

public:
    explicit DbText(QWidget *parent = nullptr);
    FieldLink &link() { return link_; }
    void setDataSource(platform::db::DataSource *s) { link_.setDataSource(s); }
    void setDataField(const QString &f) { link_.setDataField(f); }

private:
    void refresh();
    FieldLink link_;
};

// A picture field ("G"), shown whole and scaled to fit; the bytes of an image file are stored as
// they are. Loading and clearing put the dataset into edit state; the caller posts.
class DbImage : public QLabel
{
    Q_OBJECT

public:
    explicit DbImage(QWidget *parent = nullptr);
    FieldLink &link() { return link_; }
    void setDataSource(platform::db::DataSource *s) { link_.setDataSource(s); }
    void setDataField(const QString &f) { link_.setDataField(f); }
    void setReadOnly(bool on) { link_.setReadOnly(on); }

    // Writes the file's bytes into the field; false (with the error shown) when the file cannot
    // be read or the field cannot be changed.
    bool loadFromFile(const QString &path);
    // Empties the field; false when it cannot be changed.
    bool clearImage();
    // The picture shown, null when the field is empty or holds no picture Qt can read.
    const QPixmap &picture() const { return picture_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void showScaled();
    FieldLink link_;
    QPixmap picture_;
};

} // namespace platform::ui
