/*
 * Relays a dataset's signals to the controls bound to it and gives those controls a way to start,
 * finish and leave an edit. The forwarding connections are made anew for each dataset, so
 * listeners stay connected to the source alone. Disabling the source stops that relay and makes
 * edit, post and moveTo do nothing. Posting has a fixed order: controls first write their pending
 * input into the fields, then the dataset posts.
 */
#include "platform/db/DataSource.h"

namespace platform::db {

namespace {

// The dataset's after-scroll event is held back while the cursor steps towards a record.
class HeldScroll
{
public:
    explicit HeldScroll(Dataset &ds) : ds_(ds), saved_(std::move(ds.afterScroll))
    {
        ds_.afterScroll = nullptr;
    }
    ~HeldScroll() { ds_.afterScroll = std::move(saved_); }
    HeldScroll(const HeldScroll &) = delete;
    HeldScroll &operator=(const HeldScroll &) = delete;

private:
    Dataset &ds_;
    Dataset::Event saved_;
};

} // namespace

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
        // Not held back by enabled_: listeners must let go of a dying dataset even while the
        // source is disabled.
        links_ << connect(dataset_, &QObject::destroyed, this, [this] { emit dataSetChanged(); });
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
    if (!active())
        return false;
    if (dataset_->isEditing())
        return true;
    if (!autoEdit_ || !dataset_->canModify())
        return false;
    if (dataset_->isEmpty())
        dataset_->append();
    else
        dataset_->edit();
    return dataset_ && dataset_->isEditing();
}

void DataSource::updateRecord()
{
    if (active() && dataset_->isEditing())
        emit updateRecordRequested();
}

void DataSource::post()
{
    if (!active() || !dataset_->isEditing())
        return;
    updateRecord();
    dataset_->post();
}

bool DataSource::moveTo(int recNo)
{
    if (!active())
        return false;
    post();
    Dataset &ds = *dataset_;
    // Counted after the post, which may have given the record another place in the order.
    const int delta = recNo - ds.recNo();
    if (delta == 0)
        return true;
    const int sign = delta > 0 ? 1 : -1;
    {
        // From record 2 to 7 delta is 5: four steps run with the event held back, and the fifth,
        // outside this block, runs it once.
        HeldScroll held(ds);
        ds.moveBy(delta - sign);
    }
    ds.moveBy(sign);
    return true;
}

} // namespace platform::db
