#include "TemplateHome.h"

#include "support/TestSupport.h"

#include "shell/logic/Installation.h"
#include "shell/logic/TableSet.h"

#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"

#include <QDir>
#include <QFile>

namespace {

class EngineStore : public shell::TableStore
{
public:
    bool tableExists(const QString &folder, const QString &fileName) override
    {
        return platform::db::TableFiles::exists(folder, fileName);
    }
    void createTable(const QString &folder, const platform::db::TableLayout &layout,
                     const QList<shell::TableRow> &rows) override
    {
        platform::db::TableFiles::create(folder, layout);
        if (rows.isEmpty())
            return;
        platform::db::Table t(folder, layout.fileName);
        t.open();
        for (const shell::TableRow &row : rows) {
            t.append();
            for (const auto &[field, value] : row)
                t.fieldByName(field).setValue(value);
            t.post();
        }
    }
};

QString installedOnce()
{
    static QTemporaryDir home;
    static bool made = false;
    if (!made) {
        EngineStore store;
        shell::installTableSet(store, {home.path(), home.path(), {}});
        made = true;
    }
    return home.path();
}

} // namespace

namespace fixture {

TemplateHome::TemplateHome()
{
    const QDir source(installedOnce());
    for (const QString &name : source.entryList(QDir::Files))
        if (!QFile::copy(source.filePath(name), dir.filePath(name)))
            throw std::runtime_error("cannot copy the template set");
    testsupport::writeFile(dir.filePath(QStringLiteral("VERWERK.INI")), "[Verwerk]\r\n");
}

QStringList TemplateHome::entries() const
{
    QStringList names = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

} // namespace fixture
