#pragma once

// Data-aware widgets reach a dataset through a DataSource, as the data module's data sources:
//
//     DataSource *source = new DataSource(this);  source->setDataSet(&Formdata->Tablewagwd);
//     auto *grid = new DbGrid(this);             grid->setDataSource(source);
//     grid->setColumns({{"Gebruiker", "User"}, {"Toegang", "Access"}});
//     auto *edit = new DbEdit(this);             edit->setDataSource(source); edit->setDataField("Naam");
//     auto *nav = new DbNavigator(this);         nav->setDataSource(source);
//
// A change typed into a widget puts the dataset into edit state and is written into the field;
// the post goes through the dataset, so its rules run. An error of the table engine or of a rule
// is shown as an error message; the silent abort shows nothing.

#include "platform/db/Dataset.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <vector>

namespace platform::ui {

// Runs an action of the user's; an exception is shown as an error message (the silent abort
// shows nothing). False when it failed or was aborted.
bool handleErrors(const std::function<void()> &action);

class DataSource : public QObject
{
    Q_OBJECT

public:
    explicit DataSource(QObject *parent = nullptr);

    void setDataSet(platform::db::Dataset *dataSet);
    platform::db::Dataset *dataSet() const { return dataSet_; }
    bool active() const { return dataSet_ && dataSet_->active(); }

    // A change typed into a widget starts editing by itself (on by default).
    void setAutoEdit(bool on) { autoEdit_ = on; }
    bool autoEdit() const { return autoEdit_; }

    // Puts the dataset into edit state for a widget's change (appending on an empty dataset);
    // true when it is editing.
    bool edit();
    // Asks every widget to write its pending change into its field.
    void updateRecord();
    // updateRecord, then post; errors shown; true when posted (or nothing to post).
    bool post();
    // Moves to the record at the 1-based position, posting a pending edit first; the dataset's
    // after-scroll event runs once. False when the post was refused.
    bool moveTo(int recNo);

signals:
    void activeChanged();
    void stateChanged();
    void dataChanged();
    void currentChanged();
    void fieldChanged(int field);
    void updateRecordRequested();
    void dataSetChanged();

private:
    QPointer<platform::db::Dataset> dataSet_;
    std::vector<QMetaObject::Connection> connections_;
    bool autoEdit_ = true;
};

// Reads fields of every record in the dataset's current order and returns to the record that
// was current, with no after-scroll event. Browse state only. While it runs, data-aware widgets
// ignore the dataset's signals.
std::vector<std::vector<QVariant>> readAllRows(platform::db::Dataset &dataSet, const std::vector<int> &fields);
bool readingRows();

// Fires once the outermost readAllRows has finished, for widgets that deferred their update.
class RowReadNotifier : public QObject
{
    Q_OBJECT

public:
    static RowReadNotifier &instance();

signals:
    void finished();
};

// A field's value as the user sees and types it: numbers with the regional decimal separator,
// dates in the short date format, money with two decimals when shown.
QString fieldText(const platform::db::FieldDef &def, const QVariant &value, bool forEditing = false);
// Writes typed text into a field; an empty text empties it. DbError when the text is no value
// of the field's type.
void setFieldText(platform::db::Field &field, const QString &text);

} // namespace platform::ui
