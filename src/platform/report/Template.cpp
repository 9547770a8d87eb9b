/*
 * Compiles a report text with bracketed expressions into segments, which can then be expanded for
 * different values and pages without parsing again. compileTemplate separates literal text from
 * expressions, and compileExpression picks each segment's kind and has resolveRef turn names into
 * source and field indexes. An unknown field therefore throws ReportError while compiling, and
 * expandTemplate only walks the segments in order and reads Values by index.
 */
#include "platform/report/EngineInternal.h"

namespace platform::report::detail {

namespace {

QString unquote(QString s)
{
    // Blanks outside the quotes go, those inside stay. The size check keeps a lone quote from
    // counting as both the opening and the closing one.
    s = s.trimmed();
    if (s.size() >= 2 && s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"')))
        s = s.mid(1, s.size() - 2);
    return s;
}

// "Field", "Source.Field", "Source."Field name"" -> {source, field}.
std::pair<int, int> resolveRef(const QString &refText, const Run &run, int own, const QString &whole)
{
    const QString ref = refText.trimmed();
    const int dot = int(ref.indexOf(QLatin1Char('.')));
    // The dot splits the reference only if the part before it names a source. Otherwise the whole
    // text is tried as a field name below, so a field name may itself contain a dot.
    if (dot > 0) {
        const int src = run.sourceIndex(unquote(ref.left(dot)));
        if (src >= 0) {
            const QString fieldName = unquote(ref.mid(dot + 1));
            const int f = run.fieldIndex(src, fieldName);
            if (f < 0)
                throw ReportError(QStringLiteral("Unknown field \"%1\" of source \"%2\" in \"%3\"")
                                      .arg(fieldName, run.sources.name(src), whole));
            return {src, f};
        }
    }
    const auto r = run.resolve(unquote(ref), own);
    if (r.first < 0)
        throw ReportError(QStringLiteral("Unknown field \"%1\" in \"%2\"").arg(ref, whole));
    return r;
}

Segment compileExpression(const QString &expr, const Run &run, int own, const QString &whole)
{
    const QString e = expr.trimmed();
    const QString upper = e.toUpper();
    Segment s;
    // Keywords win over fields: a field called Date is reached as Source.Date or in quotes, since
    // neither form equals the bare keyword.
    if (upper == QLatin1String("PAGE#")) {
        s.kind = Segment::Kind::Page;
    } else if (upper == QLatin1String("TOTALPAGES#")) {
        s.kind = Segment::Kind::TotalPages;
    } else if (upper == QLatin1String("LINE#")) {
        s.kind = Segment::Kind::Line;
    } else if (upper == QLatin1String("DATE")) {
        s.kind = Segment::Kind::Date;
    } else if (upper == QLatin1String("TIME")) {
        s.kind = Segment::Kind::Time;
    } else if (upper == QLatin1String("COUNT") || upper == QLatin1String("COUNT()")) {
        s.kind = Segment::Kind::Count;
    } else if (upper.startsWith(QLatin1String("SUM(")) && upper.endsWith(QLatin1Char(')'))) {
        s.kind = Segment::Kind::Sum;
        // Drops "SUM(" and the closing bracket: Sum(Amount) has 11 characters, so 6 are taken from
        // position 4, giving Amount.
        const auto r = resolveRef(e.mid(4, e.size() - 5), run, own, whole);
        s.source = r.first;
        s.field = r.second;
    } else {
        s.kind = Segment::Kind::Field;
        const auto r = resolveRef(e, run, own, whole);
        s.source = r.first;
        s.field = r.second;
    }
    return s;
}

} // namespace

Template compileTemplate(const QString &text, const Run &run, int own)
{
    Template t;
    QString literal;
    auto flush = [&] {
        if (!literal.isEmpty()) {
            Segment s;
            s.text = literal;
            t.segments.push_back(s);
            literal.clear();
        }
    };
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('[')) {
            // A doubled bracket stands for one literal "[": the text "[[A]" prints as "[A]",
            // because a "]" outside an expression is ordinary text.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('[')) {
                literal.append(c);
                i += 2;
                continue;
            }
            const qsizetype close = text.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0)
                throw ReportError(QStringLiteral("Unclosed \"[\" in \"%1\"").arg(text));
            // The literal collected so far has to go in before the expression's segment, or the
            // output order would change.
            flush();
            Segment s = compileExpression(text.mid(i + 1, close - i - 1), run, own, text);
            // Page numbers reach expandTemplate as arguments rather than through Values, so a text
            // using them is marked here.
            if (s.kind == Segment::Kind::Page || s.kind == Segment::Kind::TotalPages)
                t.pageDependent = true;
            t.segments.push_back(s);
            i = close + 1;
            continue;
        }
        literal.append(c);
        ++i;
    }
    flush();
    return t;
}

QString expandTemplate(const Template &t, const Values &values, const ValueFormat &format, int page,
                       int totalPages)
{
    QString out;
    const Regional &regional = values.regional();
    for (const Segment &s : t.segments) {
        switch (s.kind) {
        case Segment::Kind::Literal:
            out += s.text;
            break;
        case Segment::Kind::Field:
            out += formatValue(values.valueAt(s.source, s.field), format, regional);
            break;
        case Segment::Kind::Sum:
            out += formatValue(values.sumAt(s.source, s.field), format, regional);
            break;
        case Segment::Kind::Count:
            out += QString::number(values.count());
            break;
        case Segment::Kind::Page:
            out += QString::number(page);
            break;
        case Segment::Kind::TotalPages:
            out += QString::number(totalPages);
            break;
        case Segment::Kind::Line:
            out += QString::number(values.line());
            break;
        case Segment::Kind::Date:
            // Date and time come from the run's options, not the clock, so all texts of a run show
            // the same moment.
            out += values.now().date().toString(regional.shortDate);
            break;
        case Segment::Kind::Time:
            out += values.now().time().toString(regional.longTime);
            break;
        }
    }
    return out;
}

} // namespace platform::report::detail
