#pragma once

#include <QString>
#include <QStringList>

namespace shell {

// True when the first command-line argument is "/ENG" in any letter case.
// `arguments` is the full command line, the program itself first (QCoreApplication::arguments()).
bool englishRequested(const QStringList &arguments);

} // namespace shell
