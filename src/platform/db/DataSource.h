#pragma once

#include "platform/db/Dataset.h"

#include <QPointer>

namespace platform::db {

// The link between a dataset and the controls (and detail datasets) bound to it: one per
// table object of the data module, and the source of the data-aware widgets of platform::ui.
// Controls listen here, so a screen can point a data source at another dataset without
// rebinding its controls.
//   DataSource DataSource12; DataSource12.setDataSet(&Table12);
//   grid->setDataSource(&DataSource12);
class DataSource : public QObject
{
    Q_OBJECT

public:
    explicit DataSource(QObject *parent = nullptr);
    explicit DataSource(Dataset *dataset, QObject *parent = nullptr);

    void setDataSet(Dataset *dataset);
    Dataset *dataSet() const { return dataset_; }
    // A dataset that is open, through an enabled source.
    bool active() const { return enabled_ && dataset_ && dataset_->active(); }

    // Disabled: bound controls show nothing and send nothing (the data module's "Enabled").
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }

    // Typing into a bound control puts the dataset into edit state first (default on).
    void setAutoEdit(bool on) { autoEdit_ = on; }
    bool autoEdit() const { return autoEdit_; }

    // For controls: start editing when allowed; false when the dataset cannot be edited now.
    bool edit();
    // Asks every bound control to write its pending change into its field.
    void updateRecord();
    // updateRecord, then post; nothing when not editing. Errors are thrown.
    void post();
    // Moves to the record at the 1-based position, posting a pending edit first; the dataset's
    // after-scroll event runs once. False when there is no active dataset; errors are thrown.
    bool moveTo(int recNo);

signals:
    void dataSetChanged();
    void activeChanged(bool active);
    void stateChanged(DatasetState state);
    void dataChanged();
    void currentChanged();
    void fieldChanged(int index);
    void updateRecordRequested();

private:
    QPointer<Dataset> dataset_;
    QList<QMetaObject::Connection> links_;
    bool enabled_ = true;
    bool autoEdit_ = true;
};

} // namespace platform::db
