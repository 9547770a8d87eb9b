#include <gtest/gtest.h>

#include "platform/core/FileWrite.h"
#include "platform/core/IoError.h"
#include "support/FileSizeLimit.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <system_error>

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

using namespace platform::core;

namespace {

QString systemText(int error)
{
    return QString::fromStdString(std::generic_category().message(error));
}

} // namespace

// The file-size limit stops a write part of the way into a block: the error carries the
// system's "File too large", not the "Unknown error" Qt gives the short write.
TEST(FileWrite, AWriteStoppedByTheFileSizeLimitSaysSo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct
    {
        const char *what;
        qsizetype bytes; // written in one go, then flushed
    } cases[] = {
        {"a block larger than Qt's buffer, written straight through", 200000},
        {"a block that stays in Qt's buffer until the flush", 6000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QString::fromLatin1(c.what).left(8));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        try {
            testsupport::FileSizeLimit limit(4096);
            writeAll(file, QByteArray(c.bytes, 'x'), path);
            flushAll(file, path);
            ADD_FAILURE() << "no error";
        } catch (const IoError &e) {
            EXPECT_EQ(e.systemText(), systemText(EFBIG));
            EXPECT_EQ(e.path(), path);
        }
        file.close();
    }
    // Without the limit every byte is written.
    const QString path = dir.filePath(QStringLiteral("whole"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    writeAll(file, QByteArray(200000, 'y'), path);
    writeAll(file, QByteArray(10, 'z'), path);
    flushAll(file, path);
    file.close();
    EXPECT_EQ(QFileInfo(path).size(), 200010);
}

// A program ends by SIGXFSZ at the limit unless it ignores the signal; the program's start
// makes the write fail with its error instead.
TEST(FileWrite, TheProgramOutlivesAWriteBeyondTheFileSizeLimit)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("big")));
    for (const bool started : {false, true}) {
        SCOPED_TRACE(started);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::signal(SIGXFSZ, SIG_DFL);
            if (started)
                failWritesBeyondTheFileSizeLimit();
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 100;
            setrlimit(RLIMIT_FSIZE, &limit);
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            char block[200] = {};
            const ssize_t first = ::write(fd, block, sizeof block); // 100 of them
            const ssize_t second = ::write(fd, block, sizeof block);
            ::_exit(first == 100 && second < 0 && errno == EFBIG ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (started) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
        }
    }
}
