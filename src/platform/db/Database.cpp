#include "platform/db/Database.h"

#include "platform/db/Errors.h"
#include "platform/db/detail/TableStore.h"

#include <QDir>
#include <QFileInfo>

namespace platform::db {

namespace {
int gLockWait = 10000;
}

QString findFileNoCase(const QString &folder, const QString &fileName)
{
    const QDir dir(folder);
    const QString direct = dir.filePath(fileName);
    if (QFileInfo::exists(direct))
        return direct;
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &e : entries)
        if (e.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    return {};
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
    const QString found = findFileNoCase(folder_, fileName);
    return found.isEmpty() ? QDir(folder_).filePath(fileName) : found;
}

bool Database::exists(const QString &fileName) const
{
    return !findFileNoCase(folder_, fileName).isEmpty();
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
    const QString path = findFileNoCase(folder_, fileName);
    if (path.isEmpty())
        throw DbError(QStringLiteral("Table file not found in %1").arg(QDir::toNativeSeparators(folder_)),
                      fileName, QString(), QStringLiteral("open"));
    auto s = std::make_shared<detail::TableStore>(path, QFileInfo(path).fileName(), gLockWait);
    stores_.insert(fileName.toLower(), s);
    return s;
}

} // namespace platform::db
