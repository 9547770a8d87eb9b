#pragma once

#include <QString>
#include <QTemporaryDir>

namespace fixture {

// A home folder holding a fresh copy of the installed template set, its marker masters and
// one settings file; removed with the fixture.
class TemplateHome
{
public:
    TemplateHome();
    QString path() const { return dir.path(); }
    QString filePath(const QString &name) const { return dir.filePath(name); }
    // Names of the home folder's entries, hidden ones included, without the table engine's lock files.
    QStringList entries() const;

private:
    QTemporaryDir dir;
};

} // namespace fixture
