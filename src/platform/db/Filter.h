#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

namespace platform::db {

// A selection of records as a typed predicate: values are bound as parameters, never
// pasted into SQL text, so a work group called O'Brien is just a value.
//
//   table.setFilter(where("Betaal") == "Betaal" && where("Werkspan") == QStringLiteral("O'Brien"));
//   table.setFiltered(true);
//
// Comparisons follow SQL: a comparison with an empty field is false; use isNull().
class Filter
{
public:
    enum class Op
    {
        All,
        Eq,
        Ne,
        Lt,
        Le,
        Gt,
        Ge,
        IsNull,
        NotNull,
        StartsWith,
        In,
        And,
        Or,
        Not
    };

    Filter() = default; // selects every record

    struct Node
    {
        Op op = Op::All;
        QString field;
        bool caseInsensitive = false;
        QVariant value;
        QVariantList values;
        std::shared_ptr<const Node> left, right;
    };

    bool isAll() const { return !node_ || node_->op == Op::All; }
    const Node *node() const { return node_.get(); }

    static Filter make(Node node);

    friend Filter operator&&(const Filter &a, const Filter &b);
    friend Filter operator||(const Filter &a, const Filter &b);
    friend Filter operator!(const Filter &a);

private:
    std::shared_ptr<const Node> node_;
};

// The field side of a filter condition: where("Naam").noCase().startsWith("van").
class FieldRef
{
public:
    explicit FieldRef(QString name) : name_(std::move(name)) {}
    FieldRef noCase() const
    {
        FieldRef r = *this;
        r.caseInsensitive_ = true;
        return r;
    }

    Filter operator==(const QVariant &v) const { return cmp(Filter::Op::Eq, v); }
    Filter operator!=(const QVariant &v) const { return cmp(Filter::Op::Ne, v); }
    Filter operator<(const QVariant &v) const { return cmp(Filter::Op::Lt, v); }
    Filter operator<=(const QVariant &v) const { return cmp(Filter::Op::Le, v); }
    Filter operator>(const QVariant &v) const { return cmp(Filter::Op::Gt, v); }
    Filter operator>=(const QVariant &v) const { return cmp(Filter::Op::Ge, v); }
    Filter between(const QVariant &lo, const QVariant &hi) const { return *this >= lo && *this <= hi; }
    Filter isNull() const { return cmp(Filter::Op::IsNull, {}); }
    Filter isNotNull() const { return cmp(Filter::Op::NotNull, {}); }
    Filter startsWith(const QString &prefix) const { return cmp(Filter::Op::StartsWith, prefix); }
    Filter in(const QVariantList &values) const;

private:
    Filter cmp(Filter::Op op, const QVariant &v) const;
    QString name_;
    bool caseInsensitive_ = false;
};

inline FieldRef where(const QString &fieldName)
{
    return FieldRef(fieldName);
}

} // namespace platform::db
