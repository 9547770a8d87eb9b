#include "TemplateHome.h"

#include "support/PayrollFixture.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace fixture {

TemplateHome::TemplateHome()
{
    const QDir source(fixture::templateHome());
    for (const QString &name : source.entryList(QDir::Files))
        if (!QFile::copy(source.filePath(name), dir.filePath(name)))
            throw std::runtime_error("cannot copy the template set");
    testsupport::writeFile(dir.filePath(QStringLiteral("VERWERK.INI")), "[Verwerk]\r\n");
}

QStringList TemplateHome::entries() const
{
    // The table engine keeps a lock file beside each table it has opened; it is no entry of ours.
    QStringList names;
    for (const QString &name :
         QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (!name.endsWith(QStringLiteral("-lock")))
            names << name;
    names.sort();
    return names;
}

} // namespace fixture
