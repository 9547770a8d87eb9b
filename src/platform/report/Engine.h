#pragma once

#include "platform/report/Document.h"
#include "platform/report/Formats.h"
#include "platform/report/Report.h"
#include "platform/report/RowSource.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace platform::report {

// A fault in a report definition: an unknown source or field, a bad expression.
class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// The named sources a report reads. The report walks the data bands' sources from their first
// record; the other sources are read at their current record.
class Sources
{
public:
    Sources &add(const QString &name, RowSource &source);
    int indexOf(const QString &name) const; // -1 when absent; without regard to case
    int size() const { return int(m_sources.size()); }
    const QString &name(int i) const { return m_sources[std::size_t(i)].first; }
    RowSource &source(int i) const { return *m_sources[std::size_t(i)].second; }

private:
    std::vector<std::pair<QString, RowSource *>> m_sources;
};

struct RunOptions
{
    Regional regional = Regional::current();
    QDateTime now; // [Date] and [Time]; the current time when invalid
};

namespace detail {
struct Snapshot;
struct Scope;
struct Run;
} // namespace detail

// What a predicate or text function sees: the band's record and the other sources' records
// as they were when it was read, and sums over the records in scope.
class Values
{
public:
    // A field of the band's own source, else of the first source that has it.
    QVariant value(const QString &field) const;
    QVariant value(const QString &source, const QString &field) const;
    QVariant operator[](const QString &field) const { return value(field); }
    int line() const; // the record's number within its band, from 1
    double sum(const QString &field) const;
    double sum(const QString &source, const QString &field) const;
    int count() const;
    const Regional &regional() const;
    QDateTime now() const;

    // By source and field index, for the engine.
    QVariant valueAt(int source, int field) const;
    double sumAt(int source, int field) const;

    Values(const detail::Run &run, const detail::Snapshot *frame, const detail::Scope *scope, int ownSource)
        : m_run(run), m_frame(frame), m_scope(scope), m_own(ownSource)
    {
    }

private:
    const detail::Run &m_run;
    const detail::Snapshot *m_frame;
    const detail::Scope *m_scope;
    int m_own;
};

// Reads the sources and lays the report out on pages. Throws ReportError for a faulty
// definition. Needs a QGuiApplication (the offscreen platform will do) for font metrics.
Document prepare(const Report &report, const Sources &sources, const RunOptions &options = {});

// As prepare, each page handed to `sink` once it is complete and then dropped: a long report
// written straight to a file is never held whole.
using PageSink = std::function<void(const Page &page)>;
void preparePages(const Report &report, const Sources &sources, const PageSink &sink,
                  const RunOptions &options = {});

} // namespace platform::report
