/*
 * Resolves field names and computes the values, sums and counts that report texts ask for. Run
 * turns a name into a pair of source and field indexes, lookup reads that pair from a Snapshot,
 * and scopeSum walks the RowNode tree along the nested bands. Values binds these to a current
 * frame, an own source and a scope. Its methods taking names throw ReportError for an unknown
 * field, while valueAt and sumAt take indexes already resolved.
 */
#include "platform/report/EngineInternal.h"

namespace platform::report {

Sources &Sources::add(const QString &name, RowSource &source)
{
    // Only the address is stored, so the source must outlive the use of this object.
    m_sources.emplace_back(name, &source);
    return *this;
}

int Sources::indexOf(const QString &name) const
{
    // The first match wins if a name was added twice.
    for (std::size_t i = 0; i < m_sources.size(); ++i) {
        if (m_sources[i].first.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

namespace detail {

int Run::fieldIndex(int source, const QString &field) const
{
    if (source < 0 || source >= int(fieldNames.size()))
        return -1;
    const QStringList &names = fieldNames[std::size_t(source)];
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::pair<int, int> Run::resolve(const QString &field, int own) const
{
    // The own source has priority, then the sources in order, so a name found in several goes to
    // the earliest of them. A negative own skips the first step.
    if (own >= 0) {
        const int f = fieldIndex(own, field);
        if (f >= 0)
            return {own, f};
    }
    for (int s = 0; s < int(fieldNames.size()); ++s) {
        const int f = fieldIndex(s, field);
        if (f >= 0)
            return {s, f};
    }
    return {-1, -1};
}

QVariant lookup(const Snapshot *frame, int source, int field)
{
    // A null frame or an index out of range gives an invalid QVariant, which toNumber counts as 0.
    if (!frame || source < 0 || source >= int(frame->values.size()))
        return {};
    const QVariantList &v = frame->values[std::size_t(source)];
    if (field < 0 || field >= v.size())
        return {};
    return v.at(field);
}

double toNumber(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    if (v.metaType().id() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? d : 0;
    }
    return v.toDouble();
}

int sourceOf(const Run &run, const DataBand &band)
{
    const int s = run.sourceIndex(band.source);
    if (s < 0)
        throw ReportError(QStringLiteral("Unknown source \"%1\"").arg(band.source));
    return s;
}

namespace {

bool holdsSource(const Run &run, const DataBand &band, int source)
{
    if (sourceOf(run, band) == source)
        return true;
    // Searches the nested bands depth first, so a source read several levels down is found too.
    for (const DataBand &d : band.details) {
        if (holdsSource(run, d, source))
            return true;
    }
    return false;
}

// Sums over the records of the deepest band reading `source`; a field of another source
// is summed as it was read with each record.
void sumNodes(const Run &run, const DataBand &band, int bandSource, const RowNode *begin, const RowNode *end,
              int source, int field, long double &acc)
{
    // Goes down only through the first detail band that leads to the source, so two sibling bands
    // reading it are not both added. With 2 outer records having 3 and 4 details, a detail field
    // adds 7 values and an outer field 2.
    if (bandSource != source) {
        for (std::size_t di = 0; di < band.details.size(); ++di) {
            const DataBand &d = band.details[di];
            if (!holdsSource(run, d, source))
                continue;
            const int ds = sourceOf(run, d);
            for (const RowNode *n = begin; n != end; ++n) {
                // A node's details run parallel to the band's details, so the same index di picks
                // the matching rows.
                const auto &rows = n->details[di];
                sumNodes(run, d, ds, rows.data(), rows.data() + rows.size(), source, field, acc);
            }
            return;
        }
    }
    for (const RowNode *n = begin; n != end; ++n)
        acc += toNumber(lookup(&n->frame, source, field));
}

} // namespace

double scopeSum(const Run &run, const Scope *scope, int source, int field)
{
    if (!scope || scope->parts.empty())
        return 0;
    // Falls back to the first part when no part reads the source; the field is then summed from
    // that part's frames.
    const ScopePart *part = &scope->parts.front();
    for (const ScopePart &p : scope->parts) {
        if (holdsSource(run, *p.band, source)) {
            part = &p;
            break;
        }
    }
    long double acc = 0;
    sumNodes(run, *part->band, part->source, part->begin, part->end, source, field, acc);
    return double(acc);
}

int scopeCount(const Scope *scope)
{
    if (!scope || scope->parts.empty())
        return 0;
    // Counts the first part's own records, without the detail rows nested under them.
    return int(scope->parts.front().end - scope->parts.front().begin);
}

} // namespace detail

QVariant Values::value(const QString &field) const
{
    const auto r = m_run.resolve(field, m_own);
    if (r.first < 0)
        throw ReportError(QStringLiteral("Unknown field \"%1\"").arg(field));
    return detail::lookup(m_frame, r.first, r.second);
}

QVariant Values::value(const QString &source, const QString &field) const
{
    const int s = m_run.sourceIndex(source);
    // An unknown source gives a negative index, which fieldIndex answers with -1, so the one check
    // below covers both names.
    const int f = m_run.fieldIndex(s, field);
    if (f < 0)
        throw ReportError(QStringLiteral("Unknown field \"%1\" of source \"%2\"").arg(field, source));
    return detail::lookup(m_frame, s, f);
}

int Values::line() const
{
    return m_frame ? m_frame->line : 0;
}

double Values::sum(const QString &field) const
{
    // Resolved exactly as in value(), so the same name means the same field in both; the sum runs
    // over the scope instead of the current frame.
    const auto r = m_run.resolve(field, m_own);
    if (r.first < 0)
        throw ReportError(QStringLiteral("Unknown field \"%1\"").arg(field));
    return detail::scopeSum(m_run, m_scope, r.first, r.second);
}

double Values::sum(const QString &source, const QString &field) const
{
    const int s = m_run.sourceIndex(source);
    const int f = m_run.fieldIndex(s, field);
    if (f < 0)
        throw ReportError(QStringLiteral("Unknown field \"%1\" of source \"%2\"").arg(field, source));
    return detail::scopeSum(m_run, m_scope, s, f);
}

int Values::count() const
{
    return detail::scopeCount(m_scope);
}

const Regional &Values::regional() const
{
    return m_run.options.regional;
}

QDateTime Values::now() const
{
    return m_run.options.now;
}

QVariant Values::valueAt(int source, int field) const
{
    return detail::lookup(m_frame, source, field);
}

double Values::sumAt(int source, int field) const
{
    return detail::scopeSum(m_run, m_scope, source, field);
}

} // namespace platform::report
