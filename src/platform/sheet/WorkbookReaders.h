#pragma once

// The two readers behind openWorkbook; each throws IoError naming `path`.

#include "platform/sheet/Workbook.h"

#include <QByteArray>
#include <QString>

namespace platform::sheet::detail {

Sheet readXlsx(const QString &path, qint64 maxPartSize);
Sheet readCsv(const QByteArray &bytes);

// "<file> is damaged and cannot be read (<reason>)."
[[noreturn]] void throwDamaged(const QString &path, const QString &reason);

} // namespace platform::sheet::detail
