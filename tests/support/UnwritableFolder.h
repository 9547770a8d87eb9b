/*
 * Makes a folder refuse new entries while an object lives. Permission bits do that for ordinary
 * users, but root passes over them, so for root the immutable flag is set as well. Not every file
 * system has that flag, so a test must check ok() first.
 */
#pragma once

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace testsupport {

// A folder nobody can write into, root included (the immutable flag); undone when it goes.
class UnwritableFolder
{
public:
    explicit UnwritableFolder(const QString &folder) : m_folder(folder)
    {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        if (::geteuid() != 0) {
            m_ok = true;
            return;
        }
        m_fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        // Reads the flags first and adds one bit, so the folder's other flags survive.
        m_ok = m_fd >= 0 && ::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) == 0 &&
               ::ioctl(m_fd, FS_IOC_SETFLAGS, &(flags |= FS_IMMUTABLE_FL)) == 0;
    }
    ~UnwritableFolder()
    {
        // The flag has to go first: an immutable folder refuses a change of permissions even from
        // root.
        if (m_fd >= 0) {
            int flags = 0;
            if (::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(m_fd, FS_IOC_SETFLAGS, &flags);
            }
            ::close(m_fd);
        }
        QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    UnwritableFolder(const UnwritableFolder &) = delete;
    UnwritableFolder &operator=(const UnwritableFolder &) = delete;
    bool ok() const { return m_ok; }

private:
    QString m_folder;
    int m_fd = -1;
    bool m_ok = false;
};

} // namespace testsupport
