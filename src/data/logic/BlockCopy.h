#pragma once

#include <QString>

#include <functional>

class QIODevice;

namespace data {

// Table, index, memo, settings and marker files are copied one by one, byte for byte, through
// a fixed block. Paths are used as given: absolute, or resolved against the current folder.
// Only the contents are copied, and synced to the disk before the copy returns (a folder of
// copies is synced by whoever renames it into place). Every failure other than the
// source-opening case of the logging and quiet members throws platform::core::IoError; a
// destination that was already created then stays behind, complete or partial. A write that
// transfers fewer bytes than were read (a full disk) is such a failure.

inline constexpr int CopyBlockSize = 8194;

// What CopyFileBlocks shows: the owning dialog sets its status label to the caption, lets
// pending messages through once and repaints.
using CopyStatus = std::function<void(const QString &caption)>;

// "Kopieër ... " followed by the destination, or "Copying ... " when eng is set.
QString CopyingCaption(const QString &destination, bool eng);

// Shows the caption once, then copies; a source that cannot be opened throws before the
// destination is touched.
void CopyFileBlocks(const CopyStatus &showStatus, const QString &source, const QString &destination,
                    bool eng);

// A source that cannot be opened adds one line holding the source path as given (Windows-1252,
// CR LF) to errorLog, and nothing is created.
void CopyFileLogged(const QString &source, const QString &destination, QIODevice &errorLog);

// A source that cannot be opened is passed over: nothing is created and nothing is said.
void CopyFileByBlocks(const QString &source, const QString &destination);

} // namespace data
