#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Throw-away servers on 127.0.0.1 for the network tests.
namespace nettest {

// A launcher from tests/platform_net/servers run with Debian's Python on a port the kernel
// picks; it prints "READY <port>" and stops when its stdin closes.
class TestServer
{
public:
    ~TestServer();
    void start(const QString &script, const QStringList &args, const QString &logFile);
    void waitUntilReady(); // throws std::runtime_error when the server does not come up
    void stop();
    int port() const { return port_; }

private:
    QProcess process_;
    QString logFile_;
    int port_ = 0;
};

// A self-signed certificate and key for the given names, in folder/<name>.crt and .key.
void makeCertificate(const QString &folder, const QString &name, const QString &commonName,
                     const QString &subjectAltName);

QString serverScript(const QString &fileName);

// A socket that accepts connections (in the kernel backlog) and never says a word.
class SilentServer
{
public:
    SilentServer();
    ~SilentServer();
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

} // namespace nettest
