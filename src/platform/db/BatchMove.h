#pragma once

#include <QString>
#include <QVariant>

#include <functional>

namespace platform::db {

class Dataset;

// Records copied by position: field i of the source goes into field i of the destination,
// blobs included; destination fields beyond those copied stay empty. Copying more fields than
// the destination has is refused, since their values would be lost.
namespace BatchMove {

using Progress = std::function<void(int recordsDone)>;
// The value field i of the destination takes for the source's value (a field whose type changed).
using Convert = std::function<QVariant(int field, const QVariant &value)>;

struct Options
{
    int fields = -1;        // only the source's first so many stored fields (-1: all of them)
    int records = -1;       // at most so many records (-1: all of them)
    Progress progress = {}; // after each record posted, with the count so far
    Convert convert = {};   // none: every value goes over as it is
};

// Appends the records of source (from its first, in its order, range and filter) to
// destination through the two dataset objects, so their events run. Returns the count.
int appendRecords(Dataset &source, Dataset &destination, const Options &options = {});

// Appends every record of one table file to another (the year-end's ledger, a rebuild),
// as one transaction on the destination: an error part-way leaves it as it was.
int append(const QString &srcFolder, const QString &srcTable, const QString &dstFolder,
           const QString &dstTable, const Progress &progress = {});

// Replaces the records of dstTable by those of srcTable (a copy into a newer layout), as one
// transaction on the destination.
int copy(const QString &srcFolder, const QString &srcTable, const QString &dstFolder, const QString &dstTable,
         const Progress &progress = {});

} // namespace BatchMove

} // namespace platform::db
