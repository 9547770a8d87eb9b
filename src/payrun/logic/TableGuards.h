#pragma once

// Scope guards the pay run's passes share over the data module's tables.

#include "data/logic/Unitdata.h"

#include "platform/db/Table.h"

#include <initializer_list>
#include <vector>

namespace payrun {

// Opens the tables that are closed, and closes them again at the end.
class OpenTables
{
public:
    explicit OpenTables(std::initializer_list<platform::db::Table *> tables)
    {
        for (platform::db::Table *t : tables) {
            if (!t->active()) {
                t->open();
                opened_.push_back(t);
            }
        }
    }
    ~OpenTables()
    {
        for (auto it = opened_.rbegin(); it != opened_.rend(); ++it) {
            try {
                (*it)->close();
            } catch (...) {
            }
        }
    }
    OpenTables(const OpenTables &) = delete;
    OpenTables &operator=(const OpenTables &) = delete;

private:
    std::vector<platform::db::Table *> opened_;
};

// AANSTEL follows the pay sheet by employee number, as the pay-sheet screen links it; a link
// made here is taken away again.
class EmployeeLink
{
public:
    explicit EmployeeLink(TFormdata &dm) : employee_(dm.Table12)
    {
        if (employee_.master() != &dm.Table16) {
            employee_.setMasterLink(&dm.Table16, {QStringLiteral("Nommer")}, {QStringLiteral("Nommer")});
            linked_ = true;
        }
    }
    ~EmployeeLink()
    {
        if (!linked_)
            return;
        try {
            employee_.clearMasterLink();
        } catch (...) {
        }
    }
    EmployeeLink(const EmployeeLink &) = delete;
    EmployeeLink &operator=(const EmployeeLink &) = delete;

private:
    platform::db::Table &employee_;
    bool linked_ = false;
};

} // namespace payrun
