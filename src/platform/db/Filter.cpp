/*
 * Builds filter trees out of immutable, shared nodes, so combining two filters links their nodes
 * and copies neither tree. A filter that selects everything is folded away where it can be.
 */
#include "platform/db/Filter.h"

namespace platform::db {

Filter Filter::make(Node node)
{
    Filter f;
    f.node_ = std::make_shared<const Node>(std::move(node));
    return f;
}

Filter operator&&(const Filter &a, const Filter &b)
{
    if (a.isAll())
        return b;
    if (b.isAll())
        return a;
    Filter::Node n;
    n.op = Filter::Op::And;
    n.left = a.node_;
    n.right = b.node_;
    return Filter::make(std::move(n));
}

Filter operator||(const Filter &a, const Filter &b)
{
    // One side already selects every record, so the other cannot add any.
    if (a.isAll() || b.isAll())
        return Filter();
    Filter::Node n;
    n.op = Filter::Op::Or;
    n.left = a.node_;
    n.right = b.node_;
    return Filter::make(std::move(n));
}

Filter operator!(const Filter &a)
{
    Filter::Node n;
    n.op = Filter::Op::Not;
    // A default filter has no node, so an explicit All node stands in and Not has an operand to
    // evaluate.
    n.left = a.isAll() ? Filter::make({}).node_ : a.node_;
    return Filter::make(std::move(n));
}

Filter FieldRef::cmp(Filter::Op op, const QVariant &v) const
{
    Filter::Node n;
    n.op = op;
    n.field = name_;
    n.caseInsensitive = caseInsensitive_;
    n.value = v;
    return Filter::make(std::move(n));
}

Filter FieldRef::in(const QVariantList &values) const
{
    Filter::Node n;
    n.op = Filter::Op::In;
    n.field = name_;
    n.caseInsensitive = caseInsensitive_;
    n.values = values;
    return Filter::make(std::move(n));
}

} // namespace platform::db
