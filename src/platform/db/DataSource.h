#pragma once

#include "platform/db/Dataset.h"

#include <QPointer>

namespace platform::db {

// The link between a dataset and the controls (and detail datasets) bound to it: one per
// table object of the data module. Controls listen here, so a screen can point a data
// source at another dataset without rebinding its controls.
//   DataSource DataSource12; DataSource12.setDataSet(&Table12);
//   connect(&DataSource12, &DataSource::currentChanged, grid, ...);
class DataSource : public QObject
{
    Q_OBJECT

public:
    explicit DataSource(QObject *parent = nullptr);
    explicit DataSource(Dataset *dataset, QObject *parent = nullptr);

    void setDataSet(Dataset *dataset);
    Dataset *dataSet() const { return dataset_; }

    // Disabled: bound controls show nothing and send nothing (the data module's "Enabled").
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }

    // Typing into a bound control puts the dataset into edit state first (default on).
    void setAutoEdit(bool on) { autoEdit_ = on; }
    bool autoEdit() const { return autoEdit_; }

    // For controls: start editing when allowed; false when the dataset cannot be edited now.
    bool edit();

signals:
    void dataSetChanged();
    void activeChanged(bool active);
    void stateChanged(DatasetState state);
    void dataChanged();
    void currentChanged();
    void fieldChanged(int index);

private:
    QPointer<Dataset> dataset_;
    QList<QMetaObject::Connection> links_;
    bool enabled_ = true;
    bool autoEdit_ = true;
};

} // namespace platform::db
