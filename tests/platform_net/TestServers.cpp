/*
 * Supplies network tests with short-lived servers on the loopback address and with the
 * certificates they present. A Python server is launched by start(), after which waitUntilReady()
 * has to be called, because the port is known only once the child has printed it. Ending it
 * normally means closing its stdin, with signals as the fallback. Setup problems detected here are
 * thrown as std::runtime_error, so a test does not go on without its server.
 */
#include "TestServers.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>

#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nettest {

namespace {

[[noreturn]] void fail(const QString &what)
{
    throw std::runtime_error(what.toStdString());
}

} // namespace

TestServer::~TestServer()
{
    stop();
}

// Returns at once, without checking that the process came up. Standard output stays a pipe for the
// READY line, while standard error goes to the log file named in later failure messages. Python's
// -I keeps environment variables and the user's own packages from influencing the script.
void TestServer::start(const QString &script, const QStringList &args, const QString &logFile)
{
    logFile_ = logFile;
    process_.setProgram(QStringLiteral("/usr/bin/python3"));
    process_.setArguments(
        QStringList{QStringLiteral("-I"), script} + args +
        QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--watch-stdin")});
    process_.setStandardErrorFile(logFile);
    process_.start();
}

// The 15 seconds are one budget for starting and for the READY line: the timer runs from the top,
// and each pass waits only for what is left.
void TestServer::waitUntilReady()
{
    const int timeoutMs = 15000;
    QElapsedTimer timer;
    timer.start();
    if (!process_.waitForStarted(timeoutMs))
        fail(QStringLiteral("cannot start ") + process_.arguments().value(1));
    while (!process_.canReadLine()) {
        const int left = timeoutMs - int(timer.elapsed());
        if (left <= 0)
            fail(QStringLiteral("no READY line in time, see ") + logFile_);
        // A false result can also mean that the time ran out, so only a process that is no longer
        // running counts as an exit here; a timeout is caught by the next pass.
        if (!process_.waitForReadyRead(left) && process_.state() != QProcess::Running)
            fail(QStringLiteral("server exited before READY, see ") + logFile_);
    }
    const QByteArray line = process_.readLine().trimmed();
    if (!line.startsWith("READY "))
        fail(QStringLiteral("unexpected line: ") + QString::fromUtf8(line));
    // Skips the six characters of "READY ", so "READY 40123" gives 40123.
    port_ = line.mid(6).toInt();
}

void TestServer::stop()
{
    // Lets the destructor call this again after an explicit stop(), or when start() was never
    // called.
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.closeWriteChannel();
    // Each step gets three seconds before a harsher one follows: end of input, then SIGTERM, then
    // SIGKILL, so stopping takes about nine seconds at worst.
    if (!process_.waitForFinished(3000)) {
        process_.terminate();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
}

void makeCertificate(const QString &folder, const QString &name, const QString &commonName,
                     const QString &subjectAltName)
{
    QProcess openssl;
    openssl.start(QStringLiteral("/usr/bin/openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                   QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-sha256"), QStringLiteral("-days"), QStringLiteral("2"),
                   QStringLiteral("-subj"), QStringLiteral("/CN=") + commonName, QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=") + subjectAltName, QStringLiteral("-keyout"),
                   QDir(folder).filePath(name + QStringLiteral(".key")), QStringLiteral("-out"),
                   QDir(folder).filePath(name + QStringLiteral(".crt"))});
    // waitForFinished() also returns false when the program could not be started, so that case
    // ends in the same error.
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit ||
        openssl.exitCode() != 0)
        fail(QStringLiteral("openssl failed: ") + QString::fromLocal8Bit(openssl.readAllStandardError()));
}

QString serverScript(const QString &fileName)
{
    return QDir(testsupport::sourceDir()).filePath(QStringLiteral("tests/platform_net/servers/") + fileName);
}

SilentServer::SilentServer()
{
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in the zeroed address is 0, which lets the kernel choose; getsockname() then
    // overwrites the address with the real one. The calls in the condition depend on each other
    // and stop at the first failure.
    socklen_t length = sizeof address;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
        ::listen(fd_, 8) != 0 || ::getsockname(fd_, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        fail(QStringLiteral("cannot open a listening socket"));
    port_ = ntohs(address.sin_port);
}

SilentServer::~SilentServer()
{
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace nettest
