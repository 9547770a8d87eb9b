#pragma once

// A table file with one damaged page, as a bad sector or a torn write leaves it: the page of
// records stays where it is, but the place of one of its entries points off the page. SQLite
// reads the other entries of the page as long as it does not check the page as a whole.

#include <QFile>
#include <QString>

#include <sqlite3.h>

namespace testsupport {

namespace detail {

inline quint64 readVarint(const unsigned char *p, int *length)
{
    quint64 v = 0;
    for (int i = 0; i < 9; ++i) {
        if (i == 8) {
            *length = 9;
            return (v << 8) | p[i];
        }
        v = (v << 7) | (p[i] & 0x7f);
        if (!(p[i] & 0x80)) {
            *length = i + 1;
            return v;
        }
    }
    return v;
}

} // namespace detail

// Damages the fullest page of the records of a table file of ours (one that holds at least two
// pages of records): the place of its last entry is set off the page. Returns the record id of
// its first entry, which a read that does not check the page still finds; 0 when the file has
// no such page.
inline qint64 damageARecordPage(const QString &tablePath)
{
    sqlite3 *db = nullptr;
    int page = 0, pageSize = 0;
    if (sqlite3_open_v2(QFile::encodeName(tablePath).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        int most = 0;
        if (sqlite3_prepare_v2(db,
                               "SELECT pageno, pgsize, ncell FROM dbstat WHERE name = 'records' AND "
                               "pagetype = 'leaf'",
                               -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                if (sqlite3_column_int(st, 2) < most)
                    continue;
                most = sqlite3_column_int(st, 2);
                page = sqlite3_column_int(st, 0);
                pageSize = sqlite3_column_int(st, 1);
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    if (page <= 1 || pageSize <= 0)
        return 0;
    QFile file(tablePath);
    if (!file.open(QIODevice::ReadWrite) || !file.seek(qint64(page - 1) * pageSize))
        return 0;
    QByteArray bytes = file.read(pageSize);
    if (bytes.size() != pageSize || bytes.at(0) != char(13))
        return 0;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const int cells = (p[3] << 8) | p[4];
    if (cells < 2)
        return 0;
    const int first = (p[8] << 8) | p[9];
    int length = 0;
    detail::readVarint(p + first, &length); // the size of the entry
    const auto record = qint64(detail::readVarint(p + first + length, &length));
    const int last = 8 + 2 * (cells - 1);
    bytes[last] = char(0xff);
    bytes[last + 1] = char(0xf0);
    if (!file.seek(qint64(page - 1) * pageSize) || file.write(bytes) != pageSize)
        return 0;
    return record;
}

} // namespace testsupport
