#pragma once

#include "platform/db/Dataset.h"

namespace platform::db {

// Bound controls of a dataset stay as they are while it lives (a walk over every record does
// not repaint a grid for each one); detail datasets still follow.
//
//   const platform::db::ControlsDisabled quiet(paySheet);
class ControlsDisabled
{
public:
    explicit ControlsDisabled(Dataset &dataset) : m_dataset(dataset) { m_dataset.disableControls(); }
    ~ControlsDisabled() { m_dataset.enableControls(); }
    ControlsDisabled(const ControlsDisabled &) = delete;
    ControlsDisabled &operator=(const ControlsDisabled &) = delete;

private:
    Dataset &m_dataset;
};

} // namespace platform::db
