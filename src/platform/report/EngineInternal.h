#pragma once

// Internal structures of the report engine.

#include "platform/report/Engine.h"

#include <QList>
#include <QVariant>

#include <vector>

namespace platform::report::detail {

// Every source's record as it was when a band's record was read.
struct Snapshot
{
    std::vector<QVariantList> values; // per source; empty when that source was at its end
    int line = 0;
};

struct RowNode
{
    Snapshot frame;
    std::vector<std::vector<RowNode>> details; // per detail band
};

// The records a sum or count covers.
struct ScopePart
{
    const DataBand *band = nullptr;
    int source = -1;
    const RowNode *begin = nullptr;
    const RowNode *end = nullptr;
};

struct Scope
{
    std::vector<ScopePart> parts; // the first part counts; a sum takes the first part holding its source
};

struct Run
{
    const Sources &sources;
    RunOptions options;
    std::vector<QStringList> fieldNames; // per source

    int sourceIndex(const QString &name) const { return sources.indexOf(name); }
    int fieldIndex(int source, const QString &field) const;
    // Own source first, then every source in order; {-1, -1} when no source has it.
    std::pair<int, int> resolve(const QString &field, int own) const;
};

QVariant lookup(const Snapshot *frame, int source, int field);
double toNumber(const QVariant &v);
int sourceOf(const Run &run, const DataBand &band);

double scopeSum(const Run &run, const Scope *scope, int source, int field);
int scopeCount(const Scope *scope);

// A compiled text with its bracketed expressions.
struct Segment
{
    enum class Kind
    {
        Literal,
        Field,
        Page,
        TotalPages,
        Line,
        Date,
        Time,
        Sum,
        Count
    };
    Kind kind = Kind::Literal;
    QString text;
    int source = -1;
    int field = -1;
};

struct Template
{
    std::vector<Segment> segments;
    bool pageDependent = false;
};

Template compileTemplate(const QString &text, const Run &run, int own);
// The text with its values; page numbers are those given (0: not yet known).
QString expandTemplate(const Template &t, const Values &values, const ValueFormat &format, int page,
                       int totalPages);

} // namespace platform::report::detail
