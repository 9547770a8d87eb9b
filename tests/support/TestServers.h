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

// Debian's vsftpd on 127.0.0.1, requiring TLS for log-in and data and the data connections to
// resume the control connection's TLS session. It logs in a local user that it creates, with
// its home folder as the FTP root, and removes again; that needs root.
class VsftpdServer
{
public:
    static QString whyNot(); // empty when this machine can run it

    ~VsftpdServer();
    // Works in folder (made reachable for the user); tls12Only caps the server at TLS 1.2.
    void start(const QString &folder, const QString &certificate, const QString &key, bool tls12Only);
    void stop();
    int port() const { return port_; }
    QString user() const { return user_; }
    QString password() const { return password_; }
    QString root() const; // the user's home folder
    QString log() const;  // commands, replies and TLS details of every session

private:
    bool tryStart(const QString &config);

    QProcess process_;
    QString folder_;
    QString user_;
    QString password_;
    int port_ = 0;
};

// Debian's Exim on 127.0.0.1 with STARTTLS and AUTH PLAIN for one account, refusing MAIL
// without AUTH and RCPT for one address; what it accepts stays in its queue. It runs without
// privilege: as the caller, or as nobody when the caller is root.
class EximServer
{
public:
    ~EximServer();
    void start(const QString &folder, const QString &certificate, const QString &key, const QString &user,
               const QString &password, const QString &refusedRecipient);
    void stop();
    int port() const { return port_; }

private:
    QProcess process_;
    int port_ = 0;
};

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
