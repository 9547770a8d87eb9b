#include "platform/db/DataSource.h"

namespace platform::db {

DataSource::DataSource(QObject *parent) : QObject(parent) {}

DataSource::DataSource(Dataset *dataset, QObject *parent) : QObject(parent)
{
    setDataSet(dataset);
}

void DataSource::setDataSet(Dataset *dataset)
{
    if (dataset_ == dataset)
        return;
    for (const auto &c : std::as_const(links_))
        disconnect(c);
    links_.clear();
    dataset_ = dataset;
    if (dataset_) {
        auto forward = [this](auto signal, auto mine) {
            links_ << connect(dataset_, signal, this, [this, mine](auto... args) {
                if (enabled_)
                    emit(this->*mine)(args...);
            });
        };
        forward(&Dataset::activeChanged, &DataSource::activeChanged);
        forward(&Dataset::stateChanged, &DataSource::stateChanged);
        forward(&Dataset::dataChanged, &DataSource::dataChanged);
        forward(&Dataset::currentChanged, &DataSource::currentChanged);
        forward(&Dataset::fieldChanged, &DataSource::fieldChanged);
    }
    emit dataSetChanged();
    emit dataChanged();
    emit currentChanged();
}

void DataSource::setEnabled(bool on)
{
    if (enabled_ == on)
        return;
    enabled_ = on;
    emit dataChanged();
    emit currentChanged();
}

bool DataSource::edit()
{
    if (!dataset_ || !enabled_ || !dataset_->active())
        return false;
    if (dataset_->isEditing())
        return true;
    if (!autoEdit_ || !dataset_->canModify())
        return false;
    if (dataset_->isEmpty())
        dataset_->append();
    else
        dataset_->edit();
    return dataset_->isEditing();
}

} // namespace platform::db
