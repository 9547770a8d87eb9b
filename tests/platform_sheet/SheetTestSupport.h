#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <csignal>

#include <sys/resource.h>

namespace platform::sheet {
class Sheet;
}

namespace sheettest {

// The sheet's values, row by row: "A1 n 1 | B1 t a,b | A2 b TRUE" (n number, t text, b boolean,
// e error), empty cells left out.
QString describe(const platform::sheet::Sheet &sheet);

// Runs one of this folder's scripts with Debian's Python (isolated mode) and gives its standard
// output; a failing run fails the test that asked (ADD_FAILURE) and gives an empty result.
QByteArray runScript(const QString &script, const QStringList &arguments);

// The workbook as openpyxl reads it (dump_xlsx.py).
QJsonObject dumpWorkbook(const QString &path);

// Writes beyond `bytes` fail with EFBIG for as long as it lives; root is held to it too.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

// Every entry of a folder, hidden ones included, by name.
QStringList entries(const QString &folder);

} // namespace sheettest
