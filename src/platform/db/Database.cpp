#include "platform/db/Database.h"

#include "platform/db/Errors.h"
#include "platform/db/detail/TableStore.h"

#include "platform/core/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace platform::db {

namespace {
int gLockWait = 10000;
}

std::shared_ptr<Database> Database::forFolder(const QString &folder)
{
    static QHash<QString, std::weak_ptr<Database>> registry;
    QFileInfo info(folder.isEmpty() ? QDir::currentPath() : folder);
    QString key = info.canonicalFilePath();
    if (key.isEmpty())
        key = info.absoluteFilePath();
    if (auto db = registry.value(key).lock())
        return db;
    auto db = std::make_shared<Database>(key);
    registry.insert(key, db);
    return db;
}

Database::Database(QString folder) : folder_(std::move(folder)) {}

QString Database::pathOf(const QString &fileName) const
{
    return platform::core::entryPath(folder_, fileName);
}

bool Database::exists(const QString &fileName) const
{
    return !platform::core::findEntryNoCase(folder_, fileName).isEmpty();
}

void Database::setLockWait(int ms)
{
    gLockWait = ms;
}

int Database::lockWait()
{
    return gLockWait;
}

std::shared_ptr<detail::TableStore> Database::openStore(const QString &fileName) const
{
    return stores_.value(fileName.toLower()).lock();
}

std::shared_ptr<detail::TableStore> Database::store(const QString &fileName)
{
    if (auto s = openStore(fileName))
        return s;
    const QString path = platform::core::findEntryNoCase(folder_, fileName);
    if (path.isEmpty())
        throw DbError(QStringLiteral("Table file not found in %1").arg(QDir::toNativeSeparators(folder_)),
                      fileName, QString(), QStringLiteral("open"));
    auto s = std::make_shared<detail::TableStore>(path, QFileInfo(path).fileName(), gLockWait);
    stores_.insert(fileName.toLower(), s);
    return s;
}

} // namespace platform::db
