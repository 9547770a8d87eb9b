/*
 * Turns a report definition and its sources into pages of placed items. Templates, field
 * references and links are resolved first, so an unknown field name raises an error before a row
 * is read. The rows are then copied into a tree of snapshots, and the bands are laid out from
 * these copies into one flat list in print order. Pagination walks that list, cuts or moves bands
 * at page ends, and adds page headers, footers and page numbers once the page count is known.
 * Scopes and instances hold plain pointers into the row tree, so the tree must stay unchanged once
 * bands are emitted.
 */
#include "platform/report/EngineInternal.h"
#include "platform/report/TextLayout.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <unordered_map>

namespace platform::report {

using namespace detail;

namespace {

// Slack for length comparisons, so that rounding in summed heights does not push out or split a
// band that fits exactly.
constexpr double kEps = 0.001; // mm

// An item of a laid-out band, relative to the band's top left corner.
struct LaidItem
{
    // Not explicit, so that a bare item can be pushed into a list in braces.
    LaidItem(Item i) : item(std::move(i)) {}

    Item item;
    const TextObject *text = nullptr;       // set for a text whose value depends on the page
    const Template *pageTemplate = nullptr; // idem
    // Kept with the template because paginate() expands such a text a second time, long after
    // layoutBand() has returned.
    std::optional<Values> values;
};

// The result of laying out one band. The items carry no page position yet; place() or bandAt() in
// paginate() moves them to one.
struct Laid
{
    double height = 0;
    std::vector<LaidItem> items;
};

// One printed band in the flat list that paginate() walks.
struct Instance
{
    Laid laid;
    // Not owned: points at a row's frame in m_tops or at the start frame in m_frames.
    const Snapshot *frame = nullptr;
    const RowNode *record = nullptr; // a record of the first data band, for the page's count
    bool breakBefore = false;
    bool breakAfter = false;
};

// A run of instances to keep on one page. Both ends are indexes into m_instances and both are
// included.
struct Span
{
    std::size_t first;
    std::size_t last;
};

QRectF boundsOf(const Item &item)
{
    return std::visit(
        [](const auto &i) -> QRectF {
            using T = std::decay_t<decltype(i)>;
            // A line may run upwards or to the left, which would give a negative size; normalizing
            // makes top and bottom usable for the split tests.
            if constexpr (std::is_same_v<T, LineItem>)
                return QRectF(i.line.p1(), i.line.p2()).normalized();
            else
                return i.rect;
        },
        item);
}

void translate(Item &item, double dx, double dy)
{
    std::visit(
        [&](auto &i) {
            using T = std::decay_t<decltype(i)>;
            if constexpr (std::is_same_v<T, LineItem>)
                i.line.translate(dx, dy);
            else
                i.rect.translate(dx, dy);
        },
        item);
}

// Decides whether a detail row belongs to a master row. One numeric side is enough to compare as
// numbers, so an integer 1 matches a double 1.0, which a text comparison could miss if the two
// were formatted differently. Otherwise the texts must match exactly, including case.
bool sameValue(const QVariant &a, const QVariant &b)
{
    const auto numeric = [](const QVariant &v) {
        const int t = v.metaType().id();
        return t == QMetaType::Double || t == QMetaType::Float || t == QMetaType::Int ||
               t == QMetaType::UInt || t == QMetaType::LongLong || t == QMetaType::ULongLong ||
               t == QMetaType::Short || t == QMetaType::UShort;
    };
    if (numeric(a) || numeric(b))
        return toNumber(a) == toNumber(b);
    return a.toString() == b.toString();
}

// Gives a null image for an empty value; layoutBand() then draws no picture. Bytes that cannot be
// decoded are cached as a null image too, so they are tried once.
QImage imageFrom(const QVariant &v, QHash<QByteArray, QImage> &cache)
{
    if (!v.isValid() || v.isNull())
        return {};
    // A value that already is an image needs no decoding and bypasses the cache.
    if (v.metaType().id() == QMetaType::QImage)
        return v.value<QImage>();
    const QByteArray bytes = v.toByteArray();
    if (bytes.isEmpty())
        return {};
    auto it = cache.find(bytes);
    if (it == cache.end())
        it = cache.insert(bytes, QImage::fromData(bytes)); // one image per picture, so a PDF holds it once
    return it.value();
}

// Serves a single run: templates, rows, scopes and instances pile up in the members and are not
// cleared afterwards. The report is held by reference and its objects' addresses are map keys, so
// it must outlive the engine and stay unchanged meanwhile.
class Engine
{
public:
    Engine(const Report &report, const Sources &sources, const RunOptions &options)
        : m_report(report), m_run{sources, options, {}}
    {
        // Fixed once here, so that a run that goes on past midnight does not print two dates.
        if (!m_run.options.now.isValid())
            m_run.options.now = QDateTime::currentDateTime();
        for (int s = 0; s < sources.size(); ++s)
            m_run.fieldNames.push_back(sources.source(s).fieldNames());
        // Title, page bands and summary belong to no data band, so their fields are resolved with
        // the first data band's source as their own; -1 means there is none.
        m_pageOwn = report.data.empty() ? -1 : sourceOf(m_run, report.data.front());
    }

    // Pages go to `sink` as they are completed when it is set, else into the document.
    Document run(const PageSink *sink = nullptr);

private:
    // Definition checks and template compilation.
    void compileBand(const Band &band, int own);
    void compileData(const DataBand &db);
    const Template &templateOf(const TextObject &t) const { return m_templates.at(&t); }

    // Reading.
    Snapshot snapshot() const;
    // Returns the kept rows with their detail rows nested inside; master is null for a top level
    // band.
    std::vector<RowNode> readRows(const DataBand &db, const Snapshot *master);

    // Band instances.
    Laid layoutBand(const Band &band, const Values &values, int page, int totalPages);
    bool emitBand(const Band &band, const Snapshot *frame, const Scope *scope, int own,
                  bool breakBefore = false);
    void emitData(const DataBand &db, const std::vector<RowNode> &rows, const Snapshot *context);
    void emitGroups(const DataBand &db, int src, std::size_t level, const RowNode *begin, const RowNode *end);
    const Scope *makeScope(const DataBand &db, int src, const RowNode *begin, const RowNode *end);

    // Pages.
    void paginate(Document &doc, const PageSink *sink);

    const Report &m_report;
    Run m_run;
    int m_pageOwn = -1;
    // Has an entry for each compiled text without a textFn; templateOf() throws for other texts,
    // so test textFn before calling it.
    std::unordered_map<const TextObject *, Template> m_templates;
    std::unordered_map<const Group *, Template> m_groupKeys;
    // Source index and field index of the picture's value.
    std::unordered_map<const PictureObject *, std::pair<int, int>> m_pictureFields;
    // For a detail band, its link pairs: the master's source and field, then the field index in
    // the detail's own source.
    std::unordered_map<const DataBand *, std::vector<std::pair<std::pair<int, int>, int>>> m_links;
    QHash<QByteArray, QImage> m_images;

    // One row tree for each top level data band, in report order. They are filled completely
    // before the first pointer into them is stored.
    std::vector<std::vector<RowNode>> m_tops;
    std::deque<Snapshot> m_frames;
    // A deque, because adding at its end leaves earlier elements in place. makeScope() hands out
    // pointers that deferred page texts may use until the end of pagination.
    std::deque<Scope> m_scopes;
    std::vector<Instance> m_instances;
    // Collected in the order the spans end, so inner ones come before outer ones; paginate() sorts
    // them.
    std::vector<Span> m_spans;
    // Held apart from m_instances until paginate(), because the page header and column header of
    // page 1 go below the title.
    std::optional<Instance> m_title;
    // The values before the rows are read. It serves the title, and stands in wherever no row has
    // been printed yet.
    const Snapshot *m_startFrame = nullptr;
};

void Engine::compileBand(const Band &band, int own)
{
    for (const TextObject &t : band.texts) {
        if (!t.textFn)
            m_templates.emplace(&t, compileTemplate(t.text, m_run, own));
    }
    for (const PictureObject &p : band.pictures) {
        if (p.field.isEmpty())
            continue;
        std::pair<int, int> ref{-1, -1};
        // For "Orders.Photo" the dot is at 6, so the source is "Orders" and the field "Photo". If
        // the part before the dot is not a source, the whole text is resolved as a field name
        // instead.
        const int dot = int(p.field.indexOf(QLatin1Char('.')));
        if (dot > 0 && m_run.sourceIndex(p.field.left(dot)) >= 0) {
            const int s = m_run.sourceIndex(p.field.left(dot));
            ref = {s, m_run.fieldIndex(s, p.field.mid(dot + 1))};
        } else {
            ref = m_run.resolve(p.field, own);
        }
        if (ref.second < 0)
            throw ReportError(QStringLiteral("Unknown picture field \"%1\"").arg(p.field));
        m_pictureFields.emplace(&p, ref);
    }
}

// Compiles a data band and, by recursion, its details. A link's master field is resolved from the
// master's point of view, while the detail field must be in the detail's own source.
void Engine::compileData(const DataBand &db)
{
    const int own = sourceOf(m_run, db);
    compileBand(db.band, own);
    compileBand(db.header, own);
    compileBand(db.footer, own);
    for (const Group &g : db.groups) {
        if (!g.keyFn)
            m_groupKeys.emplace(&g, compileTemplate(g.key, m_run, own));
        compileBand(g.header, own);
        compileBand(g.footer, own);
    }
    for (const DataBand &d : db.details) {
        const int ds = sourceOf(m_run, d);
        // Made even when the band has no link pairs; readRows() then finds an empty list and keeps
        // the rows that pass the filter.
        auto &links = m_links[&d];
        for (const auto &[masterField, detailField] : d.link) {
            const auto m = m_run.resolve(masterField, own);
            const int df = m_run.fieldIndex(ds, detailField);
            if (m.first < 0 || df < 0)
                throw ReportError(
                    QStringLiteral("Unknown link field \"%1\" = \"%2\"").arg(masterField, detailField));
            links.push_back({m, df});
        }
        compileData(d);
    }
}

// Copies the current record of all sources, not just the one being read, so that a detail row also
// carries its master's values. This makes printing independent of where the cursors move later.
Snapshot Engine::snapshot() const
{
    Snapshot f;
    const int n = m_run.sources.size();
    f.values.resize(std::size_t(n));
    for (int s = 0; s < n; ++s) {
        const RowSource &rs = m_run.sources.source(s);
        // A source at its end has no record to read; its value list stays empty.
        if (rs.eof())
            continue;
        const int count = int(m_run.fieldNames[std::size_t(s)].size());
        QVariantList &vals = f.values[std::size_t(s)];
        vals.reserve(count);
        for (int i = 0; i < count; ++i)
            vals.append(rs.value(i));
    }
    return f;
}

// Walks the source from start to end and calls itself for the details of each kept row. A detail
// source is therefore read once per master row: 100 master rows and 1000 detail rows mean 100,000
// snapshots.
std::vector<RowNode> Engine::readRows(const DataBand &db, const Snapshot *master)
{
    const int src = sourceOf(m_run, db);
    RowSource &rs = m_run.sources.source(src);
    const auto linkIt = m_links.find(&db);
    std::vector<RowNode> nodes;
    int line = 0;
    for (rs.first(); !rs.eof(); rs.next()) {
        RowNode node;
        // Must be taken before the details are read, because reading them moves their sources'
        // cursors.
        node.frame = snapshot();
        bool keep = true;
        if (master && linkIt != m_links.end()) {
            for (const auto &[m, df] : linkIt->second) {
                if (!sameValue(lookup(master, m.first, m.second), lookup(&node.frame, src, df))) {
                    keep = false;
                    break;
                }
            }
        }
        // The filter runs after the link test and gets no scope, since the set of rows is not
        // known yet.
        if (keep && db.filter)
            keep = db.filter(Values(m_run, &node.frame, nullptr, src));
        if (!keep)
            continue;
        // Counts kept rows only: if the second of three rows is dropped, the others get 1 and 2.
        // It starts again at 1 for each master row.
        node.frame.line = ++line;
        // One entry per detail band, in the order of db.details; emitGroups() pairs the two by
        // index.
        for (const DataBand &d : db.details)
            node.details.push_back(readRows(d, &node.frame));
        // The node may move again as the list grows, so no lasting pointer to it may be taken
        // before readRows() is done.
        nodes.push_back(std::move(node));
    }
    return nodes;
}

// Works in three passes: measure the objects, push down what lies below grown texts, then produce
// items. A totalPages of 0 means that the page count is not known yet.
Laid Engine::layoutBand(const Band &band, const Values &values, int page, int totalPages)
{
    struct Box
    {
        QRectF orig;
        double delta = 0; // growth of a stretched text
        // How far grown texts above push this object down.
        double shift = 0;
        std::size_t object;
        bool hidden = false;
        QString text;
        QStringList lines;
        double lineHeight = 0;
        QImage image;
    };
    std::vector<Box> boxes;
    boxes.reserve(band.objects.size());
    bool anyDelta = false;
    for (std::size_t oi = 0; oi < band.objects.size(); ++oi) {
        // The band's objects list gives the order across kinds; o.index points into the vector of
        // that kind.
        const Band::Object &o = band.objects[oi];
        Box b;
        b.object = oi;
        switch (o.kind) {
        case Band::Object::Kind::Text: {
            const TextObject &t = band.texts[o.index];
            if (t.printWhen && !t.printWhen(values)) {
                b.hidden = true;
                break;
            }
            b.orig = t.rect;
            b.text = t.textFn ? t.textFn(values)
                              : expandTemplate(templateOf(t), values, t.format, page, totalPages);
            b.lines =
                breakLines(b.text, t.font, t.rect.width() - 2 * t.padding, t.wordWrap, t.clip, t.hAlign);
            b.lineHeight = lineHeight(t.font);
            // Three lines of 4 mm need 12 mm; in a box 8 mm high a stretching text gets a delta of
            // 4. Without stretch the box keeps its height.
            const double needed = b.lines.size() * b.lineHeight;
            if (t.stretch && needed > t.rect.height() + kEps) {
                b.delta = needed - t.rect.height();
                anyDelta = true;
            }
            break;
        }
        case Band::Object::Kind::Line: {
            const LineObject &l = band.lines[o.index];
            b.hidden = l.printWhen && !l.printWhen(values);
            b.orig = QRectF(l.from, l.to).normalized();
            break;
        }
        case Band::Object::Kind::Rect: {
            const RectObject &r = band.rects[o.index];
            b.hidden = r.printWhen && !r.printWhen(values);
            b.orig = r.rect;
            break;
        }
        case Band::Object::Kind::Picture: {
            const PictureObject &p = band.pictures[o.index];
            b.hidden = p.printWhen && !p.printWhen(values);
            b.orig = p.rect;
            if (!b.hidden) {
                if (p.field.isEmpty()) {
                    b.image = p.image;
                } else {
                    const auto ref = m_pictureFields.at(&p);
                    b.image = imageFrom(values.valueAt(ref.first, ref.second), m_images);
                }
            }
            break;
        }
        }
        boxes.push_back(std::move(b));
    }

    // Objects below a stretched text move down with it.
    if (anyDelta) {
        // Going from top to bottom makes an object's shift final before lower objects look at it.
        // If a text grows by 4 and one below it by 2, an object under the second moves down by 6.
        std::vector<std::size_t> order(boxes.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return boxes[a].orig.top() < boxes[b].orig.top();
        });
        for (std::size_t k = 0; k < order.size(); ++k) {
            Box &bi = boxes[order[k]];
            if (bi.hidden)
                continue;
            for (std::size_t j = 0; j < k; ++j) {
                const Box &bj = boxes[order[j]];
                if (bj.hidden || bj.delta + bj.shift <= 0)
                    continue;
                // Counts only a text that ended above this object and shares some of its width.
                // The largest push wins, not the sum: two texts side by side that grow by 4 and 6
                // move the object by 6.
                if (bj.orig.bottom() <= bi.orig.top() + kEps && bj.orig.left() < bi.orig.right() &&
                    bi.orig.left() < bj.orig.right())
                    bi.shift = std::max(bi.shift, bj.shift + bj.delta);
            }
        }
    }

    Laid laid;
    laid.items.reserve(boxes.size());
    double contentBottom = 0;
    for (const Box &b : boxes) {
        if (!b.hidden)
            contentBottom = std::max(contentBottom, b.orig.bottom() + b.shift + b.delta);
    }
    // A stretching band grows to its lowest visible object and does not shrink below its defined
    // height. Hidden objects take no part.
    laid.height = band.stretch ? std::max(band.height, contentBottom) : band.height;
    const double bandDelta = laid.height - band.height;

    for (const Box &b : boxes) {
        if (b.hidden)
            continue;
        const Band::Object &o = band.objects[b.object];
        switch (o.kind) {
        case Band::Object::Kind::Text: {
            const TextObject &t = band.texts[o.index];
            QRectF r = t.rect.translated(0, b.shift);
            r.setHeight(r.height() + b.delta);
            // Added before the text, so that the fill lies behind it when items are painted in
            // order.
            if (t.fill.isValid())
                laid.items.push_back({RectItem{r, 0, Qt::black, t.fill}});
            LaidItem li{TextItem{r, b.lines, t.font, t.hAlign, t.vAlign, t.padding, b.lineHeight, t.color}};
            // The page number is unknown in this pass, so the text is marked for paginate(). Its
            // box has already been measured from the provisional expansion and is not measured
            // again.
            if (!t.textFn && templateOf(t).pageDependent && totalPages == 0) {
                li.text = &t;
                li.pageTemplate = &templateOf(t);
                li.values.emplace(values);
            }
            laid.items.push_back(std::move(li));
            const Frame &f = t.frame;
            // The frame sides are separate lines so that each can be switched on alone. They
            // follow the grown box, not the defined one.
            if (f.left)
                laid.items.push_back({LineItem{QLineF(r.topLeft(), r.bottomLeft()), f.width, f.color}});
            if (f.top)
                laid.items.push_back({LineItem{QLineF(r.topLeft(), r.topRight()), f.width, f.color}});
            if (f.right)
                laid.items.push_back({LineItem{QLineF(r.topRight(), r.bottomRight()), f.width, f.color}});
            if (f.bottom)
                laid.items.push_back({LineItem{QLineF(r.bottomLeft(), r.bottomRight()), f.width, f.color}});
            break;
        }
        case Band::Object::Kind::Line: {
            const LineObject &l = band.lines[o.index];
            QLineF line(l.from, l.to);
            line.translate(0, b.shift);
            if (l.stretchToBand) {
                // The lower end follows the band's growth whichever way the line was drawn: in a
                // band that grew by 4, a line from (5,10) to (5,0) becomes (5,14) to (5,0).
                if (line.p1().y() > line.p2().y())
                    line.setP1(line.p1() + QPointF(0, bandDelta));
                else
                    line.setP2(line.p2() + QPointF(0, bandDelta));
            }
            laid.items.push_back({LineItem{line, l.width, l.color}});
            break;
        }
        case Band::Object::Kind::Rect: {
            const RectObject &rc = band.rects[o.index];
            QRectF r = rc.rect.translated(0, b.shift);
            if (rc.stretchToBand)
                r.setHeight(r.height() + bandDelta);
            laid.items.push_back({RectItem{r, rc.lineWidth, rc.lineColor, rc.fill}});
            break;
        }
        case Band::Object::Kind::Picture: {
            const PictureObject &p = band.pictures[o.index];
            const QRectF box = p.rect.translated(0, b.shift);
            if (!b.image.isNull()) {
                QRectF target = box;
                if (p.keepAspect) {
                    // An image of 200 by 100 pixels in a box of 30 by 30 mm becomes 30 by 15 mm,
                    // at the top or, when centred, with 7.5 mm free above and below.
                    const QSizeF s = QSizeF(b.image.size()).scaled(box.size(), Qt::KeepAspectRatio);
                    target = QRectF(box.topLeft(), s);
                    if (p.center)
                        target.moveCenter(box.center());
                }
                laid.items.push_back({ImageItem{target, b.image}});
            }
            const Frame &f = p.frame;
            if (f.any())
                laid.items.push_back({RectItem{box, f.width, f.color, QColor()}});
            break;
        }
        }
    }
    return laid;
}

// Returns true exactly when an instance was added. Callers rely on this before they touch
// m_instances.back().
bool Engine::emitBand(const Band &band, const Snapshot *frame, const Scope *scope, int own, bool breakBefore)
{
    // A band that is not printed leaves no instance, so its page breaks do not take effect either.
    if (band.isEmpty())
        return false;
    const Values values(m_run, frame, scope, own);
    if (band.printWhen && !band.printWhen(values))
        return false;
    Instance inst;
    inst.laid = layoutBand(band, values, 0, 0);
    inst.frame = frame;
    inst.breakBefore = band.pageBreakBefore || breakBefore;
    inst.breakAfter = band.pageBreakAfter;
    m_instances.push_back(std::move(inst));
    return true;
}

// The row range is half open, and the returned pointer stays valid as long as the engine.
const Scope *Engine::makeScope(const DataBand &db, int src, const RowNode *begin, const RowNode *end)
{
    m_scopes.push_back(Scope{{ScopePart{&db, src, begin, end}}});
    return &m_scopes.back();
}

// Prints header, groups or rows, and footer of one data band. context supplies the values when
// there are no rows but printIfEmpty asks for the bands.
void Engine::emitData(const DataBand &db, const std::vector<RowNode> &rows, const Snapshot *context)
{
    if (rows.empty() && !db.printIfEmpty)
        return;
    const int src = sourceOf(m_run, db);
    const RowNode *begin = rows.data();
    const RowNode *end = rows.data() + rows.size();
    const Scope *all = makeScope(db, src, begin, end);
    // The header shows fields of the first row and the footer those of the last, while both get
    // all rows as their scope.
    emitBand(db.header, rows.empty() ? context : &rows.front().frame, all, src);
    emitGroups(db, src, 0, begin, end);
    emitBand(db.footer, rows.empty() ? context : &rows.back().frame, all, src);
}

// Handles one group level per call and goes one level deeper for each run of equal keys; past the
// last level it prints the rows themselves.
void Engine::emitGroups(const DataBand &db, int src, std::size_t level, const RowNode *begin,
                        const RowNode *end)
{
    if (level == db.groups.size()) {
        // Only rows of the first top level data band are tied to pages, as the page scope built in
        // paginate() covers that band alone.
        const bool counted = !m_report.data.empty() && &db == &m_report.data.front();
        for (const RowNode *n = begin; n != end; ++n) {
            const std::size_t first = m_instances.size();
            // The record must be set before the details add their instances, while back() is still
            // this row's band.
            if (emitBand(db.band, &n->frame, makeScope(db, src, n, n + 1), src) && counted)
                m_instances.back().record = n;
            for (std::size_t di = 0; di < db.details.size(); ++di)
                emitData(db.details[di], n->details[di], &n->frame);
            // Covers the row and its details. A lone instance needs no span, since paginate()
            // already moves a band that does not fit.
            if (db.band.keepTogether && m_instances.size() > first + 1)
                m_spans.push_back({first, m_instances.size() - 1});
        }
        return;
    }
    const Group &g = db.groups[level];
    const auto keyOf = [&](const RowNode &n) {
        const Values v(m_run, &n.frame, nullptr, src);
        return g.keyFn ? g.keyFn(v) : expandTemplate(m_groupKeys.at(&g), v, ValueFormat::general(), 0, 0);
    };
    bool firstRun = true;
    for (const RowNode *runBegin = begin; runBegin != end;) {
        const QString key = keyOf(*runBegin);
        const RowNode *runEnd = runBegin + 1;
        // Only neighbouring rows are compared, so the rows must arrive sorted by the key: A, B, A
        // gives three groups.
        while (runEnd != end && keyOf(*runEnd) == key)
            ++runEnd;
        const Scope *scope = makeScope(db, src, runBegin, runEnd);
        const std::size_t first = m_instances.size();
        // The first run at this level does not ask for a page, and that holds anew inside each
        // outer group.
        const bool newPage = g.startNewPage && !firstRun;
        emitBand(g.header, &runBegin->frame, scope, src);
        emitGroups(db, src, level + 1, runBegin, runEnd);
        emitBand(g.footer, &(runEnd - 1)->frame, scope, src);
        // Set on whatever was printed first, because the group header may be empty or suppressed.
        if (newPage && m_instances.size() > first)
            m_instances[first].breakBefore = true;
        if (g.keepTogether && m_instances.size() > first + 1)
            m_spans.push_back({first, m_instances.size() - 1});
        firstRun = false;
        runBegin = runEnd;
    }
}

// Splits a band that is taller than the room left at `cut` mm, between text lines where a
// text crosses the cut.
std::pair<Laid, Laid> splitLaid(const Laid &laid, double cut)
{
    double cutAt = cut;
    for (const LaidItem &li : laid.items) {
        const auto *t = std::get_if<TextItem>(&li.item);
        if (!t || t->lineHeight <= 0 || t->rect.top() >= cut || t->rect.bottom() <= cut)
            continue;
        // With the cut at 20, a text starting at 5 and lines of 4 mm, 15 / 4 gives 3 whole lines,
        // so the cut moves up to 17. The smallest such position over all crossing texts is used.
        const double n = std::floor((cut - t->rect.top()) / t->lineHeight + kEps);
        const double at = t->rect.top() + n * t->lineHeight;
        if (at > kEps)
            cutAt = std::min(cutAt, at);
    }
    if (cutAt <= kEps)
        cutAt = cut;
    Laid head;
    Laid tail;
    // The two heights add up to the band's height, so splitting does not change the total to be
    // placed.
    head.height = cutAt;
    tail.height = laid.height - cutAt;
    for (const LaidItem &li : laid.items) {
        const QRectF b = boundsOf(li.item);
        if (b.bottom() <= cutAt + kEps) {
            head.items.push_back(li);
            continue;
        }
        if (b.top() >= cutAt - kEps) {
            LaidItem moved = li;
            // The tail is a band of its own, so its items are measured from the cut.
            translate(moved.item, 0, -cutAt);
            tail.items.push_back(std::move(moved));
            continue;
        }
        if (const auto *t = std::get_if<TextItem>(&li.item)) {
            // The cut may have been set by another text; rounding to a whole line gives each line
            // to exactly one half.
            const int total = int(t->lines.size());
            const int n =
                t->lineHeight > 0
                    ? std::clamp(int(std::lround((cutAt - t->rect.top()) / t->lineHeight)), 0, total)
                    : total;
            TextItem h = *t;
            h.lines = t->lines.mid(0, n);
            h.rect.setBottom(cutAt);
            TextItem r = *t;
            r.lines = t->lines.mid(n);
            // At least high enough for the lines left: with 2 of 5 lines of 4 mm remaining, 8 mm.
            r.rect = QRectF(t->rect.left(), 0, t->rect.width(),
                            std::max(t->rect.bottom() - cutAt, (total - n) * t->lineHeight));
            head.items.push_back({h});
            tail.items.push_back({r});
        } else if (const auto *rc = std::get_if<RectItem>(&li.item)) {
            // Both halves keep the border settings, so a bordered box is closed at the cut and
            // opened again on the next page.
            RectItem h = *rc;
            h.rect.setBottom(cutAt);
            RectItem r = *rc;
            r.rect = QRectF(rc->rect.left(), 0, rc->rect.width(), rc->rect.bottom() - cutAt);
            head.items.push_back({h});
            tail.items.push_back({r});
        } else if (const auto *l = std::get_if<LineItem>(&li.item); l && std::abs(l->line.dx()) < kEps) {
            const double x = l->line.x1();
            head.items.push_back({LineItem{QLineF(x, b.top(), x, cutAt), l->width, l->color}});
            tail.items.push_back({LineItem{QLineF(x, 0, x, b.bottom() - cutAt), l->width, l->color}});
        } else {
            // An image or a slanted line cannot be divided here, so it stays whole in the head and
            // may reach below the cut.
            head.items.push_back(li);
        }
    }
    return {std::move(head), std::move(tail)};
}

// Runs in two passes. The first places the bodies and only reserves room for page and column
// headers; the second fills in those bands once the number of pages is known.
void Engine::paginate(Document &doc, const PageSink *sink)
{
    const bool hasTitle = m_title.has_value();
    const QRectF content = m_report.page.contentRect();
    const double left = content.left();
    const double pageTop = content.top();
    // The repeated bands get their defined height as room, also where printWhen later hides them
    // or they stretch. The footer's room is kept on the last page even if no footer is printed
    // there.
    const double footerHeight = m_report.pageFooter.isEmpty() ? 0 : m_report.pageFooter.height;
    const double bottom = content.bottom() - footerHeight;
    const double headerHeight = m_report.pageHeader.isEmpty() ? 0 : m_report.pageHeader.height;
    const double columnHeight = m_report.columnHeader.isEmpty() ? 0 : m_report.columnHeader.height;

    struct PageState
    {
        std::vector<LaidItem> body;
        // Frames of the first and last bands placed on the page; the header and column header use
        // the first, the footer the last.
        const Snapshot *first = nullptr;
        const Snapshot *last = nullptr;
        const RowNode *firstRecord = nullptr;
        const RowNode *lastRecord = nullptr;
        // A negative position means that the band has no place on this page.
        double headerY = -1;
        double columnY = -1;
    };
    std::vector<PageState> pages;
    double y = 0;
    bool bodyOnPage = false;

    const auto place = [&](Laid &&laid, const Snapshot *frame) {
        PageState &p = pages.back();
        for (LaidItem &li : laid.items) {
            translate(li.item, left, y);
            p.body.push_back(std::move(li));
        }
        y += laid.height;
        if (frame) {
            if (!p.first)
                p.first = frame;
            p.last = frame;
        }
    };
    // The report title comes first on page 1, the page header and column header below it.
    const auto reserveHeaders = [&] {
        const bool header = headerHeight > 0 && (pages.size() > 1 || m_report.pageHeaderOnFirstPage);
        if (header) {
            pages.back().headerY = y;
            y += headerHeight;
        }
        if (columnHeight > 0) {
            pages.back().columnY = y;
            y += columnHeight;
        }
    };
    const auto startPage = [&] {
        pages.emplace_back();
        y = pageTop;
        bodyOnPage = false;
        // On page 1 with a title the headers must wait until the title's height has been used up;
        // the main loop reserves them then.
        if (pages.size() > 1 || !hasTitle)
            reserveHeaders();
    };
    // Room on a page after the first: with the bottom at 280, the top at 10 and headers of 15 and
    // 8, it is 247.
    const double freshRoom = bottom - (pageTop + headerHeight + columnHeight);

    if (hasTitle) {
        m_instances.insert(m_instances.begin(), std::move(*m_title));
        m_title.reset();
        // The title now takes index 0, so the span indexes move up by one with their instances.
        for (Span &sp : m_spans) {
            ++sp.first;
            ++sp.last;
        }
    }
    startPage();
    bool pendingBreak = false;
    std::size_t spanIndex = 0;
    // Of spans that start together the longest comes first, so an inner one gets its turn when the
    // outer is too tall for a page.
    std::sort(m_spans.begin(), m_spans.end(), [](const Span &a, const Span &b) {
        return a.first != b.first ? a.first < b.first : a.last > b.last;
    });
    for (std::size_t i = 0; i < m_instances.size(); ++i) {
        Instance &inst = m_instances[i];
        // A break on a page without body is dropped, which avoids blank pages.
        if ((pendingBreak || inst.breakBefore) && bodyOnPage)
            startPage();
        pendingBreak = false;
        // Keep a span on one page when it fits on one (outermost span first).
        bool broke = false;
        for (; spanIndex < m_spans.size() && m_spans[spanIndex].first <= i; ++spanIndex) {
            const Span &sp = m_spans[spanIndex];
            if (sp.first != i || broke)
                continue;
            double h = 0;
            for (std::size_t k = sp.first; k <= sp.last; ++k)
                h += m_instances[k].laid.height;
            // With 40 mm left and 247 mm on a fresh page, a span of 60 moves to a new page; one of
            // 300 would not fit there either, so it flows on from here.
            if (bodyOnPage && h > bottom - y + kEps && h <= freshRoom + kEps) {
                startPage();
                broke = true;
            }
        }
        // A band that does not fit first gets a new page. It is split below only if it is too tall
        // for that one as well.
        if (inst.laid.height > bottom - y + kEps && bodyOnPage)
            startPage();
        // Noted after any page change and before splitting, so a split record counts on the page
        // where it begins.
        if (inst.record) {
            PageState &p = pages.back();
            if (!p.firstRecord)
                p.firstRecord = inst.record;
            p.lastRecord = inst.record;
        }
        // Each band's items move onto their page: a long report's items are held once.
        Laid rest = std::move(inst.laid);
        // With 247 mm of room per page, a band of 600 becomes 247, 247 and 106, unless text lines
        // move the cuts. The 1 mm limit stops the loop when headers and footer leave no room; the
        // band is then placed and runs over.
        while (rest.height > bottom - y + kEps && bottom - y > 1.0) {
            auto [head, tail] = splitLaid(rest, bottom - y);
            place(std::move(head), inst.frame);
            startPage();
            rest = std::move(tail);
        }
        place(std::move(rest), inst.frame);
        if (inst.breakAfter)
            pendingBreak = true;
        if (i == 0 && hasTitle) {
            // If the title itself ran on to another page, startPage() has already reserved the
            // headers there.
            if (pages.size() == 1)
                reserveHeaders();
            // A title alone does not make the first band's page break start a new page.
            bodyOnPage = inst.breakAfter;
            continue;
        }
        bodyOnPage = true;
    }

    // Page headers, footers and page numbers, now that the page count is known.
    const int total = int(pages.size());
    // With a sink the document keeps just its title and page setup, and finished pages do not pile
    // up in memory.
    if (!sink)
        doc.pages.resize(pages.size());
    // Carries the last printed values forward for a page on which no band has left a frame.
    const Snapshot *previous = m_startFrame;
    for (int p = 0; p < total; ++p) {
        PageState &ps = pages[std::size_t(p)];
        Page handed;
        Page &page = sink ? handed : doc.pages[std::size_t(p)];
        page.items.reserve(ps.body.size());
        const Snapshot *headFrame = ps.first ? ps.first : previous;
        const Snapshot *footFrame = ps.last ? ps.last : headFrame;
        // The page header and footer count and sum the first data band's records on the page.
        Scope pageScope;
        // Records of the first data band sit next to each other in one vector, so the first and
        // last on the page describe the whole range. A page where no record begins gets an empty
        // range.
        if (!m_report.data.empty())
            pageScope.parts.push_back(ScopePart{&m_report.data.front(), m_pageOwn, ps.firstRecord,
                                                ps.firstRecord ? ps.lastRecord + 1 : nullptr});
        const auto bandAt = [&](const Band &band, const Snapshot *frame, double at) {
            const Values values(m_run, frame, &pageScope, m_pageOwn);
            if (band.printWhen && !band.printWhen(values))
                return;
            // Both page numbers are known here, so the texts are final and need no second
            // expansion.
            Laid laid = layoutBand(band, values, p + 1, total);
            for (LaidItem &li : laid.items) {
                translate(li.item, left, at);
                page.items.push_back(std::move(li.item));
            }
        };
        if (ps.headerY >= 0)
            bandAt(m_report.pageHeader, headFrame, ps.headerY);
        if (ps.columnY >= 0)
            bandAt(m_report.columnHeader, headFrame, ps.columnY);
        for (LaidItem &li : ps.body) {
            // Only the lines are replaced; the box and the items around it stay where the first
            // pass put them.
            if (li.pageTemplate) {
                auto &t = std::get<TextItem>(li.item);
                const QString text =
                    expandTemplate(*li.pageTemplate, *li.values, li.text->format, p + 1, total);
                t.lines = breakLines(text, t.font, t.rect.width() - 2 * t.padding, li.text->wordWrap,
                                     li.text->clip, t.hAlign);
            }
            page.items.push_back(std::move(li.item));
        }
        std::vector<LaidItem>().swap(ps.body); // its items are on their page now
        if (footerHeight > 0 && (p + 1 < total || m_report.pageFooterOnLastPage))
            bandAt(m_report.pageFooter, footFrame, bottom);
        previous = footFrame;
        // In this case the page is a local of this loop step, so the sink must use or copy it
        // before returning.
        if (sink)
            (*sink)(page);
    }
}

Document Engine::run(const PageSink *sink)
{
    compileBand(m_report.reportTitle, m_pageOwn);
    compileBand(m_report.pageHeader, m_pageOwn);
    compileBand(m_report.columnHeader, m_pageOwn);
    compileBand(m_report.pageFooter, m_pageOwn);
    compileBand(m_report.reportSummary, m_pageOwn);
    for (const DataBand &db : m_report.data)
        compileData(db);

    // Rows first, as plain data.
    for (const DataBand &db : m_report.data)
        m_run.sources.source(sourceOf(m_run, db)).first();
    // Taken with the top level sources on their first records, so the title can show fields of the
    // first row.
    m_frames.push_back(snapshot());
    m_startFrame = &m_frames.back();
    for (const DataBand &db : m_report.data)
        m_tops.push_back(readRows(db, nullptr));

    // Then the bands they print.
    Scope &summaryScope = m_scopes.emplace_back();
    // The scope is complete before the title is laid out, so title and summary can both total all
    // rows. The reference stays valid while more scopes are added to the deque.
    for (std::size_t i = 0; i < m_report.data.size(); ++i) {
        const auto &rows = m_tops[i];
        summaryScope.parts.push_back(ScopePart{&m_report.data[i], sourceOf(m_run, m_report.data[i]),
                                               rows.data(), rows.data() + rows.size()});
    }
    // emitBand() puts the title into m_instances like other bands; it is taken out again at once
    // so that the list starts with the first data band.
    if (emitBand(m_report.reportTitle, m_startFrame, &summaryScope, m_pageOwn)) {
        m_title = std::move(m_instances.back());
        m_instances.pop_back();
    }
    const Snapshot *lastFrame = m_startFrame;
    for (std::size_t i = 0; i < m_report.data.size(); ++i) {
        // A band without rows gets the last row of the nearest earlier band that had some, or the
        // start frame.
        emitData(m_report.data[i], m_tops[i], lastFrame);
        if (!m_tops[i].empty())
            lastFrame = &m_tops[i].back().frame;
    }
    emitBand(m_report.reportSummary, lastFrame, &summaryScope, m_pageOwn);

    Document doc;
    doc.title = m_report.title;
    doc.page = m_report.page;
    paginate(doc, sink);
    return doc;
}

} // namespace

Document prepare(const Report &report, const Sources &sources, const RunOptions &options)
{
    Engine engine(report, sources, options);
    return engine.run();
}

// Same result as prepare(), but the pages go to the sink one by one in page order. All rows and
// laid out bands are still held in memory until pagination.
void preparePages(const Report &report, const Sources &sources, const PageSink &sink,
                  const RunOptions &options)
{
    Engine engine(report, sources, options);
    engine.run(&sink);
}

QStringList Page::textLines() const
{
    std::vector<const TextItem *> texts;
    for (const Item &item : items) {
        if (const auto *t = std::get_if<TextItem>(&item))
            texts.push_back(t);
    }
    std::stable_sort(texts.begin(), texts.end(), [](const TextItem *a, const TextItem *b) {
        // Tops within the tolerance count as one row, so 10.0004 and 10 are ordered by their left
        // edges. Equal positions keep the placing order.
        if (std::abs(a->rect.top() - b->rect.top()) > kEps)
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList out;
    for (const TextItem *t : texts)
        out += t->lines;
    return out;
}

} // namespace platform::report
