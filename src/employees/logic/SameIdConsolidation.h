#pragma once

// "Consolidate workers with same ID": employees sharing an identity number become one, the
// lowest number of each group (the keeper), which receives the others' rows in every table by
// the merge of NumberMoves.h. Each other member's master record is parked on a free number from
// 10000, marked with where its rows went, for the user to delete.

#include "employees/logic/NumberMoves.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace platform::db {
class Dataset;
}

namespace employees {

struct IdEntry
{
    int number = 0;
    QString idNumber; // as stored
};

struct ConsolidationPlan
{
    std::vector<MergeMove> moves;               // keepers in order, each one's duplicates in number order
    std::vector<std::pair<int, int>> notMerged; // keeper, duplicate: both have a pay sheet
};

// Groups by the first 20 characters of the identity number, exactly (no blanks or case
// ignored); empty numbers stay out. Parked numbers count from 10000, passing over taken ones.
ConsolidationPlan planConsolidation(std::vector<IdEntry> employees, const QSet<int> &taken,
                                    const QSet<int> &withPaySheet);

struct ConsolidationResult
{
    ConsolidationPlan plan;
    QStringList messages; // of unfinished changes completed first
};

// Walks the list as it is shown (its filter; the caller puts it in number order) from its first
// record, plans, and merges as one change. The data module's objects are reread after it.
ConsolidationResult consolidateSameId(const QString &folder, platform::db::Dataset &list,
                                      const MoveProgress &progress = {});

// The closing message, with a line for each pair left apart.
QString consolidationMessage(const ConsolidationPlan &plan);

} // namespace employees
