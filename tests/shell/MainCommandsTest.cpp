#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QApplication>
#include <QMouseEvent>

#include "platform/core/Paths.h"
#include "platform/core/Launcher.h"
#include "shell/forms/Main.h"
#include "support/TestSupport.h"

namespace {

// Records what would be started or opened, and starts and opens nothing.
class RecordingLauncher : public platform::core::Launcher
{
public:
    RecordingLauncher() { platform::core::setLauncher(this); }
    ~RecordingLauncher() override { platform::core::setLauncher(nullptr); }

    bool startProgram(const QString &program, const QStringList &arguments, const QString &,
                      QString *) override
    {
        lines << (QStringList{QStringLiteral("start"), program} + arguments).join(QLatin1Char(' '));
        return true;
    }
    bool openDocument(const QString &pathOrUrl, QString *) override
    {
        lines << QStringLiteral("open ") + pathOrUrl;
        return true;
    }

    QStringList lines;
};

// A left click on a link label, as the mouse gives it.
void clickLabel(QLabel *label)
{
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, label->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(label, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, label->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(label, &release);
}

class MainCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(program.isValid());
        savedHome = platform::core::homeFolder();
        savedCurrent = QDir::currentPath();
        platform::core::setHomeFolder(home.path());
        platform::core::setProgramFolder(program.path());
    }

    void TearDown() override
    {
        QDir::setCurrent(savedCurrent);
        platform::core::setHomeFolder(savedHome);
        platform::core::setProgramFolder(QString());
    }

    void configureLinks()
    {
        testsupport::writeFile(QDir(program.path()).filePath(QStringLiteral("KorvelLone.ini")),
                               "[MainWindow]\r\nUpgradesPage=https://example.org/upgrades\r\n"
                               "HomePage=https://example.org\r\nTableUtility=/opt/tables/dtutil\r\n");
        testsupport::writeFile(QDir(home.path()).filePath(QStringLiteral("BackupRestoreProcedure.pdf")),
                               "%PDF-1.4\n");
    }

    QTemporaryDir home;
    QTemporaryDir program;
    QString savedHome;
    QString savedCurrent;
};

} // namespace

TEST_F(MainCommandsTest, OutsideLinksDoNothingWhenNoneIsConfigured)
{
    RecordingLauncher ui;
    TMainForm form({QStringLiteral("korvel")});
    form.show();
    form.BitBtn5->setEnabled(true);
    form.BitBtn5->click();
    form.BitBtn9->click();
    clickLabel(form.Label12);
    EXPECT_EQ(form.Label12->text(), QString());
    EXPECT_EQ(ui.lines, QStringList{});
    EXPECT_TRUE(form.isVisible());

    // "Check for Updates" ends the program all the same.
    clickLabel(form.Label11);
    EXPECT_EQ(ui.lines, QStringList{});
    EXPECT_FALSE(form.isVisible());
}

TEST_F(MainCommandsTest, OutsideLinksOpenWhatIsConfigured)
{
    configureLinks();
    RecordingLauncher ui;
    TMainForm form({QStringLiteral("korvel")});
    form.show();
    EXPECT_EQ(form.Label12->text(), QStringLiteral("https://example.org"));
    form.BitBtn5->setEnabled(true);
    form.BitBtn5->click();
    form.BitBtn9->click();
    clickLabel(form.Label12);
    clickLabel(form.Label11);
    EXPECT_EQ(ui.lines,
              (QStringList{QStringLiteral("start /opt/tables/dtutil"),
                           QStringLiteral("open ") +
                               QDir(home.path()).filePath(QStringLiteral("BackupRestoreProcedure.pdf")),
                           QStringLiteral("open https://example.org"),
                           QStringLiteral("open https://example.org/upgrades")}));
    EXPECT_FALSE(form.isVisible());
}
