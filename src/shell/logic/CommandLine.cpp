/*
 * Tests the first argument after the program name, ignoring case.
 */
#include "shell/logic/CommandLine.h"

namespace shell {

bool englishRequested(const QStringList &arguments)
{
    return arguments.size() > 1 && arguments.at(1).toUpper() == QLatin1String("/ENG");
}

} // namespace shell
