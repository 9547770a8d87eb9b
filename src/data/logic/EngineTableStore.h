#pragma once

#include "data/logic/Installation.h"

namespace data {

// The installation's table files, made through the table engine.
class EngineTableStore : public TableStore
{
public:
    bool tableExists(const QString &folder, const QString &fileName) override;
    // Builds the table with its rows in a hidden staging folder beside the target and moves it
    // in when complete, so an interrupted installation leaves no half-filled table behind.
    void createTable(const QString &folder, const platform::db::TableLayout &layout,
                     const QList<TableRow> &rows) override;
};

} // namespace data
