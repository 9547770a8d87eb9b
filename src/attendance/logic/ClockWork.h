#pragma once

// What every clock command shares: the tables it opens for its own run, its one unit of work,
// the screen's progress bar, and errors that name the employee or punch they stopped at.

#include "attendance/logic/ClockError.h"

#include "platform/db/Errors.h"
#include "platform/db/Transaction.h"

#include <QString>

#include <exception>
#include <initializer_list>

namespace platform::db {
class Dataset;
class Table;
} // namespace platform::db

namespace attendance {

// A dataset open for the length of a command: opened when it was closed, and then closed again.
class OpenWhile
{
public:
    explicit OpenWhile(platform::db::Dataset &dataset);
    ~OpenWhile();
    OpenWhile(const OpenWhile &) = delete;
    OpenWhile &operator=(const OpenWhile &) = delete;

private:
    platform::db::Dataset &dataset_;
    bool opened_ = false;
};

// A dataset whose filter is off for the length of a command, which then works on every row.
class Unfiltered
{
public:
    explicit Unfiltered(platform::db::Dataset &dataset);
    ~Unfiltered();
    Unfiltered(const Unfiltered &) = delete;
    Unfiltered &operator=(const Unfiltered &) = delete;

private:
    platform::db::Dataset &dataset_;
    bool was_;
};

// One unit of work over tables of one folder (that of the first).
platform::db::Transaction unitOf(std::initializer_list<const platform::db::Table *> tables);

// The progress bar of the screen a command runs on.
class ClockProgress
{
public:
    virtual ~ClockProgress() = default;
    virtual void start(int maximum) = 0; // from 0 to maximum, at 0
    virtual void step() = 0;
    virtual void reset() = 0; // back at 0
};

// "Employee 3" and "Punch 17 of 2023/03/01 07:00:00" (regional formats), as the errors begin.
QString employeeText(platform::db::Dataset &paySheet);
QString punchText(platform::db::Dataset &punches);

// Runs work; a failure comes out as a ClockError that begins with what() tells ("Employee 3:
// ..."), worked out only then. The silent abort and a ClockError already naming its subject go
// on as they are.
template <typename What, typename Work> void naming(What &&what, Work &&work)
{
    try {
        work();
    } catch (const platform::db::Abort &) {
        throw;
    } catch (const ClockError &) {
        throw;
    } catch (const std::exception &e) {
        throw ClockError(what() + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
}

} // namespace attendance
