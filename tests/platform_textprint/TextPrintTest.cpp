// Text files handed to the print command of a port, waited for, and the program's private folder.

#include <gtest/gtest.h>

#include "platform/core/IoError.h"
#include "platform/core/Language.h"
#include "platform/textprint/TextPrint.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

using platform::core::IoError;
using platform::textprint::Settings;

namespace {

// A print command of the test's own: it keeps a copy of the file it is given, after a moment,
// in the folder "printed", or fails with its message when the queue is "broken".
class TextPrint : public ::testing::Test
{
protected:
    // Writes the print command as a shell script. It takes its second argument as the queue name
    // and its last as the file to print; the empty loop is there to leave that last argument in a
    // variable.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkdir(QStringLiteral("printed"));
        QFile script(dir.filePath(QStringLiteral("lp")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(
            "#!/bin/sh\n"
            "if [ \"$2\" = broken ]; then echo \"lp: The printer or class does not exist.\" >&2; exit 1; fi\n"
            "sleep 0.2\n"
            "for last; do :; done\n"
            "cp \"$last\" \"" +
            QFile::encodeName(dir.filePath(QStringLiteral("printed"))) + "/$2\"\n");
        // Closing writes out the buffered text, and the script must be complete before it is run.
        // A new file is not executable, hence the permissions that follow.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The full path makes sure that this script runs and not the lp of the system.
        settings.command = script.fileName();
        settings.lpt1 = QStringLiteral("kantoor");
        settings.lpt2 = QStringLiteral("broken");
    }
    // The language is shared by the whole process, and the first test leaves it on English.
    void TearDown() override { platform::core::setEnglish(false); }

    QString printed(const QString &queue) const { return dir.filePath(QStringLiteral("printed/") + queue); }

    QTemporaryDir dir;
    Settings settings;
};

} // namespace

TEST_F(TextPrint, TheCommandIsWaitedForAndItsFailureReportedInTheInterfaceLanguage)
{
    const QString slip = dir.filePath(QStringLiteral("slip.txt"));
    testsupport::writeFile(slip, "Werker 1\r\n");
    QString error;
    ASSERT_TRUE(platform::textprint::printFile(slip, QStringLiteral("LPT1"), settings, &error))
        << error.toStdString();
    // The command has taken the file by the time the call returns.
    EXPECT_EQ(testsupport::readFile(printed(QStringLiteral("kantoor"))), "Werker 1\r\n");

    // English comes last on purpose: the messages checked after the loop are expected in that
    // language.
    for (const bool english : {false, true}) {
        platform::core::setEnglish(english);
        EXPECT_FALSE(platform::textprint::printFile(slip, QStringLiteral("LPT2"), settings, &error));
        EXPECT_EQ(error,
                  (english ? QStringLiteral("Could not print: ") : QStringLiteral("Kon nie druk nie: ")) +
                      QStringLiteral("lp: The printer or class does not exist."));
    }
    settings.command = QStringLiteral("no-such-print-command-korvel");
    EXPECT_FALSE(platform::textprint::printFile(slip, QStringLiteral("LPT1"), settings, &error));
    EXPECT_EQ(error, QStringLiteral("Could not print: Program not found: no-such-print-command-korvel"));
    // The command still does not exist at this point, yet the error is about the port, so the port
    // is checked first.
    EXPECT_FALSE(platform::textprint::printFile(slip, QStringLiteral("LPT3"), settings, &error));
    EXPECT_EQ(error, QStringLiteral("Unknown printer port LPT3"));
}

TEST_F(TextPrint, ThePrivateFolderIsTheOwnersAlone)
{
    // lstat looks at a link itself and not at its target. The mask 07777 keeps the set-id and
    // sticky bits as well, so 0700 has to match exactly.
    const auto mode = [](const QString &path) {
        struct stat st
        {
        };
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
        return st.st_mode & 07777;
    };
    const QString folder = platform::textprint::privateFolder(dir.path(), QStringLiteral("PrintJobs"));
    EXPECT_EQ(folder, dir.filePath(QStringLiteral("PrintJobs")));
    EXPECT_EQ(mode(folder), 0700u);
    // Loosened by hand: tightened again.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    // Calling it again for an existing folder is allowed: it gives the same path and restores the
    // mode.
    EXPECT_EQ(platform::textprint::privateFolder(dir.path(), QStringLiteral("PrintJobs")), folder);
    EXPECT_EQ(mode(folder), 0700u);

    // A link in its place, or a file, is refused.
    QTemporaryDir elsewhere;
    // The link leads to a real folder, and is refused all the same.
    ASSERT_TRUE(QFile::link(elsewhere.path(), dir.filePath(QStringLiteral("Linked"))));
    EXPECT_THROW(platform::textprint::privateFolder(dir.path(), QStringLiteral("Linked")), IoError);
    testsupport::writeFile(dir.filePath(QStringLiteral("AFile")), "x");
    EXPECT_THROW(platform::textprint::privateFolder(dir.path(), QStringLiteral("AFile")), IoError);
    // Only the last folder is created; a missing parent is an error.
    EXPECT_THROW(platform::textprint::privateFolder(dir.filePath(QStringLiteral("missing/deeper")),
                                                    QStringLiteral("PrintJobs")),
                 IoError);
}
